/*
 * Steps a finished mini-game through four phases: fading out, faded, creating the results and
 * showing them. The first step is taken by the fade's end event through SetUpFinishedGame, the
 * later ones by OnUpdate, one phase per update. From then on the result screen is a child state,
 * possibly replaced by further ones, and FinishResults runs once no child is left. What the set-up
 * hides, silences or forces is given back in OnRemoval, so the two must be kept in step.
 */
#include "GameInterface/Party/AAnticGameOverState.h"

#include "GUI/AFadeManager.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUISystem.h"
#include "GameInterface/Party/AAnticScoreState.h"
#include "GameInterface/Party/AAnticTrophyState.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Party/APartyScreen.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "MiniGame/AMiniGameCallbacks.h"
#include "Services/AMiniGameService.h"
#include "Sound/AAmbientSoundManager.h"
#include "Sound/AMusicManager.h"
#include "Sound/ASoundManager.h"
#include "Tasks/ARootTask.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AAnticGameOverState, AGameState, 0, 1)

namespace {

constexpr TUINT32 kGameOverMiniGameHUD = 0x1012;

// Stands in for missing results; the static default lives on, so the returned reference stays
// valid.
const AMiniGameResult& GameOverResults(const AMiniGameResult* a_pResults)
{
  static const AMiniGameResult s_oNoResults;
  return a_pResults ? *a_pResults : s_oNoResults;
}

void GameOverSetPicture(const char* a_szName)
{
  if (AGUISystem* pGUI = AGUISystem::GetSingleton()) pGUI->SetPicture(TPString8(a_szName));
}

void GameOverSetCursor(TBOOL a_bVisible)
{
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->SetCursorVisible(a_bVisible);
}

}  // namespace

AAnticGameOverState::AAnticGameOverState(AMiniGameResult* a_pResults, TBOOL a_bRemoveOnly)
    : m_ePhase(PHASE_FADING_OUT), m_pResults(a_pResults), m_pMiniGameState(TNULL), m_bRemoveOnly(a_bRemoveOnly), m_fVolume(1.0f)
{
}

AAnticGameOverState::~AAnticGameOverState()
{
  m_oFadeListener.Disconnect();
}

TBOOL AAnticGameOverState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent*, TBOOL&)
{
  return a_eCommand == AInputCommand_Start;
}

void AAnticGameOverState::OnInsertion()
{
  AGameStateController::ms_bPausedByMenu = TTRUE;
  GetHUDParams().SetFlags(0);
  m_ePhase = PHASE_FADING_OUT;
  AFadeManager* pFades = AFadeManager::GetSingleton();
  // Fades from transparent to opaque black in 0.5 seconds, which the volume ramp in OnUpdate
  // matches.
  AFade* pFade = pFades ? pFades->StartFade(0x00000000, 0xFF000000, 0.5f) : TNULL;
  if (pFade) m_oFadeListener.Connect(pFade->GetFadeOverEmitter(), this, OnFadeOutFinished, 0);
  m_fVolume = 1.0f;
  AGameState::OnInsertion();
}

TBOOL AAnticGameOverState::OnFadeOutFinished(void* a_pCaller, void*, void* a_pData)
{
  // A true flag in the event data leaves the phase and the listener unchanged.
  if (a_pData && *static_cast<TBOOL*>(a_pData)) return TFALSE;
  static_cast<AAnticGameOverState*>(a_pCaller)->SetUpFinishedGame();
  return TTRUE;
}

// Runs while the screen is black, which hides the change from the game world to the wooden
// picture; the last step fades back in over one second. The listener is disconnected before that
// second fade.
void AAnticGameOverState::SetUpFinishedGame()
{
  if (AAmbientSoundManager* pAmbient = AAmbientSoundManager::GetSingleton()) pAmbient->SetPaused(TTRUE);
  if (ARootTask* pRoot = ARootTask::GetSingleton()) pRoot->SetRenderWorld(TFALSE);
  m_oFadeListener.Disconnect();
  APartyScreen::SetDialogInputMap(*this);
  m_ePhase = PHASE_FADED;
  AMiniGameService* pMiniGames = AMiniGameService::GetLive();
  AStateStackService* pStates = AStateStackService::GetStack();
  const char* szClass = pMiniGames ? pMiniGames->GetMiniGameClassName(pMiniGames->GetCurrentMiniGameIndex()) : "";
  // Stays null without a service, a stack or a matching state, and the later steps test for that.
  m_pMiniGameState = pStates && szClass[0] ? pStates->FindNamedState(szClass, AStateStackService::NAME_ON_STACK) : TNULL;
  if (m_pMiniGameState) m_pMiniGameState->GetHUDParams().SetFlags(0);
  GameOverSetCursor(TTRUE);
  if (AMusicManager* pMusic = AMusicManager::GetSingleton())
  {
    pMusic->SetForcedSound(GameOverResults(m_pResults).IsWon() ? MUSIC_WON : MUSIC_LOST);
    pMusic->ForceUpdate();
  }
  GameOverSetPicture("bkg_End_wood");
  if (AFadeManager* pFades = AFadeManager::GetSingleton()) pFades->StartFade(0xFF000000, 0x00000000, 1.0f);
}

AMiniGameCallbacks* AAnticGameOverState::GetOwnerMiniGame() const
{
  return AMiniGameCallbacks::Find(GetOwnerState());
}

// With an owner state there is no fall-back: if no mini-game is found for the owner the result is
// null, even when m_pMiniGameState is set.
AMiniGameCallbacks* AAnticGameOverState::GetReturningMiniGame() const
{
  return GetOwnerState() ? GetOwnerMiniGame() : AMiniGameCallbacks::Find(m_pMiniGameState);
}

TBOOL AAnticGameOverState::CreateResultScreen(TFLOAT a_fDeltaTime)
{
  if (m_pMiniGameState) m_pMiniGameState->GetGUIElement().Hide();
  m_ePhase = PHASE_RESULTS;
  const AMiniGameResult& rResults = GameOverResults(m_pResults);
  if (rResults.m_bShowTrophyScreen)
    AddChildState(new AAnticTrophyState(AAnticTrophyState::GetTrophyType(rResults)));
  else
    AddChildState(new AAnticScoreState(m_pResults));
  // The base update runs with the child already added and before the mini-game hears that its
  // results are shown.
  const TBOOL bResult = AGameState::OnUpdate(a_fDeltaTime);
  if (AMiniGameCallbacks* pMiniGame = AMiniGameCallbacks::Find(m_pMiniGameState)) pMiniGame->OnResultsShown();
  return bResult;
}

void AAnticGameOverState::FinishResults()
{
  if (m_bRemoveOnly)
  {
    Remove();
    return;
  }
  // Fetched before Remove, since it is looked up through the owner state and m_pMiniGameState.
  AMiniGameCallbacks* pMiniGame = GetReturningMiniGame();
  if (!pMiniGame || !pMiniGame->PlaysAgainAfterResults())
  {
    AGameLoader::RestartMiniGame(TTRUE);
    return;
  }
  Remove();
  // The owner plays a fresh round: active, pre-start and pause, and its
  // clock and countdown from the start.
  pMiniGame->PlayAgain();
}

TBOOL AAnticGameOverState::OnUpdate(TFLOAT a_fDeltaTime)
{
  switch (m_ePhase)
  {
    case PHASE_FADING_OUT:
      // Falls by 2 per second: a step of 0.1 seconds takes 1.0 to 0.8, and 0.5 seconds reach 0,
      // where it is held.
      m_fVolume -= 2.0f * a_fDeltaTime;
      if (m_fVolume < 0.0f) m_fVolume = 0.0f;
      if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->SetGlobalVolume(m_fVolume);
      break;
    case PHASE_FADED:
      if (m_pMiniGameState)
      {
        m_pMiniGameState->GetGUIElement().Hide();
        if (AMiniGameCallbacks* pOwner = GetOwnerMiniGame()) pOwner->OnResultsFaded(GameOverResults(m_pResults));
      }
      m_ePhase = PHASE_CREATE_RESULTS;
      break;
    case PHASE_CREATE_RESULTS:
      return CreateResultScreen(a_fDeltaTime);
    default:
      if (GetNumChildStates() > 0)
      {
        AMusicManager* pMusic = AMusicManager::GetSingleton();
        // The check against MUSIC_AFTER keeps the track from being forced anew on each update once
        // it has been chosen.
        if (pMusic && pMusic->IsMusicOver() && pMusic->GetForcedSound() != MUSIC_AFTER)
        {
          pMusic->SetForcedSound(MUSIC_AFTER);
          pMusic->ForceUpdate();
        }
        break;
      }
      FinishResults();
      // The base update is skipped when this state was only to be removed or has no owner; under
      // an owner it still runs.
      if (m_bRemoveOnly || !GetOwnerState()) return TTRUE;
      break;
  }
  return AGameState::OnUpdate(a_fDeltaTime);
}

void AAnticGameOverState::OnRemoval()
{
  AGameStateController::ms_bPausedByMenu = TFALSE;
  if (m_pMiniGameState)
  {
    m_pMiniGameState->GetGUIElement().Show();
    m_pMiniGameState->GetHUDParams().SetFlags(kGameOverMiniGameHUD);
  }
  if (AGUISystem* pGUI = AGUISystem::GetSingleton())
  {
    pGUI->SetPicture(TPString8(""));
    pGUI->ResetPicture();
  }
  GameOverSetCursor(TFALSE);
  if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->ClearForcedSound(TFALSE);
  if (AAmbientSoundManager* pAmbient = AAmbientSoundManager::GetSingleton()) pAmbient->SetPaused(TFALSE);
  if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->RestoreAllCuesVolume();
  if (ARootTask* pRoot = ARootTask::GetSingleton()) pRoot->SetRenderWorld(TTRUE);
  // Covers a removal during the fade, before the end event could disconnect it.
  m_oFadeListener.Disconnect();
  AGameState::OnRemoval();
}
