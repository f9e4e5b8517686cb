/*
 * Looks for the movie's file, then gives the stack over to the next state or pops itself. The next
 * state belongs to this object until that moment, and the destructor deletes it if the moment
 * never came.
 */
#include "GameInterface/AMovieState.h"

#include "File/TFile.h"
#include "GameInterface/AGameStateController.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AMovieState, AGameState, 0, 1)

AMovieState::AMovieState(const char* a_szMovieName, TINT32, AGameState* a_pNextState, TINT32)
    : m_oMovieName(a_szMovieName ? a_szMovieName : ""), m_pNextState(a_pNextState)
{
}

AMovieState::~AMovieState()
{
  // The next state was never handed on.
  delete m_pNextState;
}

TBOOL AMovieState::OnUpdate(TFLOAT)
{
  TString8 oFileName;
  oFileName.Format("Data/Movies/%s.bik", m_oMovieName.GetString());
  if (TFile* pFile = TFile::Create(oFileName, TFILEMODE_READ))
    pFile->Destroy();
  else
    TUtil::Log(TUtil::LogType_Warning, "AMovieState: the movie '%s' is missing\n", oFileName.GetString());

  // The next state takes this one's place; without one the state is popped.
  AGameStateController* pController = AGameStateController::GetSingleton();
  if (!pController) return TTRUE;
  AGameState* pNext = m_pNextState;
  // Cleared before the handover, or this state's destructor would delete the state that has just
  // taken its place.
  m_pNextState = TNULL;
  if (pNext)
    pController->ReplaceState(pNext);
  else
    pController->PopState(this);
  return TTRUE;
}
