/*
 * Plays a movie and makes sure its end is handled once. Insertion connects to the player's emitter
 * and starts the movie; after that the player's end event, an update that finds nothing playing,
 * or the end of a skip's fade each lead to Finish. Finish lets the first caller through by
 * m_bFinished, starts the fade back in and gives the stack the next state, or pops this one. Input
 * is turned away while a fade runs or a skip is pending.
 */
#include "GameInterface/FrontEnd/AMovieState.h"
#include "GameInterface/Stack/AStateInputMap.h"

#include "GUI/AFadeManager.h"
#include "Input/TInputDeviceMouse.h"
#include "Movie/AMoviePlayer.h"
#include "Services/AStateStackService.h"
#include "T2Locale/T2Locale.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32File.h"

#include <cstdint>

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AMovieState, AGameState, 0, 1)

AMovieState::AMovieState(const char* a_szMovieName, TINT32 a_iReplace, AGameState* a_pNextState, TINT32 a_iLoop)
    : m_oMovieName(a_szMovieName ? a_szMovieName : ""), m_pNextState(a_pNextState), m_iLoop(a_iLoop),
      m_bFinished(TFALSE)
{
  GetHUDParams().SetFlags(0);
}

AMovieState::~AMovieState()
{
  // Finish clears the pointer before it hands the state to the stack, so this never deletes a
  // state the stack has taken.
  delete m_pNextState;
}

const char* AMovieState::LocalisedName(const char* a_szName, TINT32 a_iLanguage)
{
  static const char* const s_aszAttract[] = {"AttractD", "AttractI", "AttractE", "AttractF", "AttractN"};
  if (!a_szName || T2String8::Compare(a_szName, "Attract") != 0) return a_szName;
  // The table covers languages 3 to 7: 3 picks "AttractD" and 7 "AttractN". The -1 that
  // OnInsertion passes without a locale falls outside and keeps the plain name.
  if (a_iLanguage < 3 || a_iLanguage > 7) return a_szName;
  return s_aszAttract[a_iLanguage - 3];
}

TBOOL AMovieState::IsFading()
{
  AFadeManager* pFades = AFadeManager::GetSingleton();
  return pFades && pFades->HasActiveFades(TTRUE);
}

void AMovieState::OnInsertion()
{
  AStateInputMap_Set(*this, "DialogInputMap");
  AGameState::OnInsertion();
  AMoviePlayer* pPlayer = AMoviePlayer::GetSingleton();
  if (!pPlayer) return;
  // Connected before PlayMovie, so that an end reported while the movie starts is heard too.
  m_oMovieEndListener.Connect(pPlayer->GetEmitter(), this, &AMovieState::OnMovieEnd, 0);
  T2Locale* pLocale = T2Locale::GetSingleton();
  const char* szName = LocalisedName(m_oMovieName.GetString(), pLocale ? pLocale->GetLanguage() : -1);
  // For an unchanged name szName points into m_oMovieName's own text, so a separate string is
  // built from it before the assignment.
  m_oMovieName = TPString8(szName);
  // A movie that does not start ends at the first update.
  if (pPlayer->PlayMovie(m_oMovieName.GetString(), m_iLoop ? 2 : 0)) return;
  // One that is there was refused (the player's layer logs why).
  char szPath[256];
  T2String8::Format(szPath, TINT32(sizeof(szPath)), "Data/Movies/%s.bik", m_oMovieName.GetString());
  const TBOOL bThere = GetFileAttributesA(szPath) != INVALID_FILE_ATTRIBUTES;
  TUtil::Log(TUtil::LogType_Warning, "AMovieState: the movie '%s' is %s\n", szPath, bThere ? "refused" : "missing");
}

void AMovieState::OnRemoval()
{
  // Both listeners go before StopMovie, so that stopping the player cannot call back into Finish
  // during the removal.
  m_oMovieEndListener.Disconnect();
  m_oFadeListener.Disconnect();
  if (AMoviePlayer* pPlayer = AMoviePlayer::GetSingleton()) pPlayer->StopMovie();
  AGameState::OnRemoval();
}

TBOOL AMovieState::OnUpdate(TFLOAT a_fDeltaTime)
{
  AMoviePlayer* pPlayer = AMoviePlayer::GetSingleton();
  if (pPlayer && pPlayer->IsMoviePlaying()) return AGameState::OnUpdate(a_fDeltaTime);
  return Finish();
}

TBOOL AMovieState::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  if (IsFading() || m_oFadeListener.IsLinked()) return TFALSE;
  if (a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN && a_pEvent->GetDoodad() == TInputDeviceMouse::BUTTON_1)
  {
    Skip();
    return TTRUE;
  }
  return AGameState::ProcessInput(a_pEvent);
}

TBOOL AMovieState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent*, TBOOL&)
{
  if (IsFading() || m_oFadeListener.IsLinked()) return TFALSE;
  if (a_eCommand != AInputCommand_OK && a_eCommand != AInputCommand_Cancel && a_eCommand != AInputCommand_Start) return TFALSE;
  Skip();
  return TTRUE;
}

void AMovieState::Skip()
{
  if (m_oFadeListener.IsLinked()) return;
  AFadeManager* pFades = AFadeManager::GetSingleton();
  // The first component is the opacity, raised here from 0 to 255 over black. If no fade can be
  // started, the state ends at once instead of waiting for an event that would not come.
  AFade* pFade = pFades ? pFades->StartFade(AFade::Colour(0, 0, 0, 0), AFade::Colour(255, 0, 0, 0), SKIP_FADE_TIME) : TNULL;
  if (pFade)
    m_oFadeListener.Connect(pFade->GetFadeOverEmitter(), this, &AMovieState::OnSkipFadeOver, 0);
  else
    Finish();
}

TBOOL AMovieState::Finish()
{
  m_oFadeListener.Disconnect();
  // The end may come from the player and from the update in one frame.
  if (m_bFinished) return TTRUE;
  // Set before the stack is touched, so that a second call arising from the change of states
  // returns early.
  m_bFinished = TTRUE;
  if (AFadeManager* pFades = AFadeManager::GetSingleton())
    pFades->StartFade(AFade::Colour(255, 0, 0, 0), AFade::Colour(0, 0, 0, 0), END_FADE_TIME);
  AStateStackService* pController = AStateStackService::GetStack();
  if (!pController) return TTRUE;
  AGameState* pNext = m_pNextState;
  // From here the stack has the next state. When there is no controller, the return above leaves
  // the pointer set and the destructor deletes it.
  m_pNextState = TNULL;
  if (pNext)
    pController->ReplaceState(pNext);
  else
    pController->PopState(this);
  return TTRUE;
}

TBOOL AMovieState::OnMovieEnd(void* a_pCaller, void*, void* a_pData)
{
  // The status is carried in the pointer's own value, so a_pData must not be dereferenced. Values
  // other than 0 and 2 leave the state running.
  const std::intptr_t iStatus = reinterpret_cast<std::intptr_t>(a_pData);
  if (iStatus == 0 || iStatus == 2) return static_cast<AMovieState*>(a_pCaller)->Finish();
  return TTRUE;
}

TBOOL AMovieState::OnSkipFadeOver(void* a_pCaller, void*, void*)
{
  return static_cast<AMovieState*>(a_pCaller)->Finish();
}
