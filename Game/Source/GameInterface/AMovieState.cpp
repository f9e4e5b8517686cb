#include "GameInterface/AMovieState.h"

#include "File/TFile.h"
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
  if (IsEnded()) return TTRUE;
  TString8 oFileName;
  oFileName.Format("Data/Movies/%s.bik", m_oMovieName.GetString());
  if (TFile* pFile = TFile::Create(oFileName, TFILEMODE_READ))
    pFile->Destroy();
  else
    TUtil::Log(TUtil::LogType_Warning, "AMovieState: the movie '%s' is missing\n", oFileName.GetString());

  AGameState* pNext = m_pNextState;
  m_pNextState = TNULL;
  EndState(pNext);
  return TTRUE;
}
