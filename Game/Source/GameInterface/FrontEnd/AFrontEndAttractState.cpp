/*
 * Runs the title screen as a loop. OnInsertion builds the scene, OnUpdate counts idle time and
 * blinks the prompt, and at the idle limit a fade out leads through OnFadeOver to StartMovie,
 * which replaces this state with a movie that carries a fresh attract state. The Start command
 * leaves the loop for the main menu instead. The same windmill helper is passed along on both ways
 * out. The linked fade listener doubles as the mark of a pending movie, which blocks input and a
 * second fade.
 */
#include "GameInterface/FrontEnd/AFrontEndAttractState.h"

#include "Cameras/ACameraManager.h"
#include "GUI/AFadeManager.h"
#include "GUI/AGUI2.h"
#include "GUI/T2GUIFontManager.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "GameInterface/FrontEnd/AFrontEndMainMenuState2.h"
#include "GameInterface/FrontEnd/AMovieState.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Input/AInputHandler.h"
#include "GameInterface/Stack/AStateInputMap.h"
#include "Locale/ALocaleManager.h"
#include "Services/AGameMode.h"
#include "Services/AStateStackService.h"
#include "Terrain/ATerrainInterface.h"

using namespace Vorlen;

TDEFINE_CLASS_NOINIT(AFrontEndAttractState)
TDEFINE_CLASS_RECORD(AFrontEndAttractState, AGameState, 0, 1)

TObject* AFrontEndAttractState::CreateTObject()
{
  void* pMem = TClassAllocate<AFrontEndAttractState>();
  return pMem ? new (pMem) AFrontEndAttractState(TNULL) : TNULL;
}

TObject* AFrontEndAttractState::CreateTObjectInPlace(void* a_pMem)
{
  return new (a_pMem) AFrontEndAttractState(TNULL);
}

namespace {

// Without a fade manager this reports no fade, so input and the idle timer still work.
TBOOL AttractIsFading()
{
  AFadeManager* pFades = AFadeManager::GetSingleton();
  return pFades && pFades->HasActiveFades(TTRUE);
}

}  // namespace

// The blink timer starts full, so the first ordinary update already toggles the plank.
AFrontEndAttractState::AFrontEndAttractState(AWindmillHelper* a_pWindmillHelper)
    : m_fBlinkTime(BLINK_PERIOD), m_fIdleTime(0.0f), m_pWindmillHelper(a_pWindmillHelper)
{
  AStateInputMap_Set(*this, "DialogInputMap");
}

void AFrontEndAttractState::OnInsertion()
{
  AGameState::OnInsertion();
  if (ATerrainInterface::GetSingleton()) AGameLoader::Terrain_Set(FRONTEND_TERRAIN, TFALSE, TTRUE, 0, 0, 0, 0);
  AFrontEndMainMenuState2::SetupCamera();

  AGUI2* pGUI = AGUI2::GetSingleton();
  if (pGUI && pGUI->GetRootElement())
  {
    T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord18");
    m_oPromptText.Create(pFont, 300.0f);
    T2GUIFontManager::ReleaseFont(pFont);
    m_oPromptText.SetScale(1.5f);
    const TWCHAR* wszPrompt = ALocaleManager::FindString(290);
    m_oPromptText.SetTextAndFitWidth(wszPrompt ? wszPrompt : u"");
    m_oPromptText.SetTranslation(0.0f, 2.0f);
    m_oPromptPlank.SetTextureSectionAndSize(T2GUITextureSectionManager::GetTextureSection("Wood_Thin"));
    m_oPromptPlank.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
    m_oPromptPlank.SetTranslation(0.0f, -20.0f);
    // The text hangs under the plank, so OnUpdate toggles only the plank to blink both.
    m_oPromptPlank.AddChildTail(m_oPromptText);
    pGUI->GetRootElement()->AddChildTail(m_oPromptPlank);
  }
  // A helper is made only if none was passed in; later rounds of the loop reuse the one they are
  // given.
  if (!m_pWindmillHelper) m_pWindmillHelper = AFrontEndMainMenuState2::CreateWindmillHelper();
  AGameMode::SetRenderWorld(TTRUE);
  AFrontEndMainMenuState2::BuildTitleLogo(m_oTitleLogo, m_oTitleLogoShadow);
}

void AFrontEndAttractState::OnActivate()
{
  AFrontEndMainMenuState2::ShowTitleLogo(m_pWindmillHelper, m_oTitleLogo, m_oTitleLogoShadow);
  AGameState::OnActivate();
}

void AFrontEndAttractState::OnDeactivate()
{
  AGameState::OnDeactivate();
}

void AFrontEndAttractState::OnRemoval()
{
  // The link is cut first, so that a fade ending later cannot call into a removed state.
  m_oFadeListener.Disconnect();
  m_oTitleLogo.RemoveSelf();
  m_oTitleLogoShadow.RemoveSelf();
  m_oPromptText.RemoveSelf();
  m_oPromptPlank.RemoveSelf();
  AGameState::OnRemoval();
}

TBOOL AFrontEndAttractState::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  if (AttractIsFading() || m_oFadeListener.IsLinked()) return TFALSE;
  return AGameState::ProcessInput(a_pEvent);
}

TBOOL AFrontEndAttractState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  if (AttractIsFading() || m_oFadeListener.IsLinked()) return TFALSE;
  if (a_eCommand != AInputCommand_Start) return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  // Without a stack to take the new menu it is deleted here; the command counts as handled either
  // way.
  AFrontEndMainMenuState2* pMenu = new AFrontEndMainMenuState2(m_pWindmillHelper, TTRUE);
  if (AStateStackService* pController = AStateStackService::GetStack())
    pController->ReplaceState(pMenu);
  else
    delete pMenu;
  return TTRUE;
}

TBOOL AFrontEndAttractState::OnUpdate(TFLOAT a_fDeltaTime)
{
  AInputHandler* pInput = AInputHandler::GetSingleton();
  if (pInput && pInput->HadInputLastFrame()) m_fIdleTime = 0.0f;
  m_fIdleTime += a_fDeltaTime;
  // The idle time is not reset when the fade starts, so the listener test keeps later frames from
  // starting another one; those frames go on to the blinking below. If some other fade is running
  // when the limit is reached, the movie waits for its end.
  if (m_fIdleTime >= IDLE_LIMIT && !m_oFadeListener.IsLinked() && !AttractIsFading())
  {
    AFadeManager* pFades = AFadeManager::GetSingleton();
    AFade* pFade = pFades ? pFades->StartFade(AFade::Colour(0, 0, 0, 0), AFade::Colour(255, 0, 0, 0), 0.5f) : TNULL;
    // With no fade there is no end event to wait for, so the movie starts at once.
    if (!pFade) return StartMovie();
    m_oFadeListener.Connect(pFade->GetFadeOverEmitter(), this, &AFrontEndAttractState::OnFadeOver, 0);
    return TTRUE;
  }
  m_fBlinkTime += a_fDeltaTime;
  if (m_fBlinkTime >= BLINK_PERIOD)
  {
    // Starting again from zero drops the overshoot: with steps of 0.1 s the plank toggles every
    // 0.8 s, not every 0.75 s.
    m_fBlinkTime = 0.0f;
    m_oPromptPlank.SetVisible(!m_oPromptPlank.IsVisible());
  }
  return AGameState::OnUpdate(a_fDeltaTime);
}

// A static callback has no object of its own; a_pCaller is the this pointer given to Connect.
TBOOL AFrontEndAttractState::OnFadeOver(void* a_pCaller, void*, void*)
{
  return static_cast<AFrontEndAttractState*>(a_pCaller)->StartMovie();
}

// Reached from the fade's end or directly from OnUpdate. The listener is disconnected before the
// state is replaced, and the second fade swaps the colours of the first to bring the picture back.
TBOOL AFrontEndAttractState::StartMovie()
{
  if (ACameraManager* pCameras = ACameraManager::GetSingleton()) pCameras->DetachCameraHelpers();
  AMovieState* pMovie = new AMovieState("Attract", 1, new AFrontEndAttractState(m_pWindmillHelper), 0);
  m_oFadeListener.Disconnect();
  if (AFadeManager* pFades = AFadeManager::GetSingleton()) pFades->StartFade(AFade::Colour(255, 0, 0, 0), AFade::Colour(0, 0, 0, 0), 1.0f);
  if (AStateStackService* pController = AStateStackService::GetStack())
    pController->ReplaceState(pMovie);
  else
    delete pMovie;
  return TTRUE;
}
