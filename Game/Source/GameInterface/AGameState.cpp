/*
 * Keeps the end mark and owns the following state until it is taken or destroyed with this one.
 */
#include "GameInterface/AGameState.h"

using namespace Vorlen;

TDEFINE_CLASS(AGameState, TObject, 0, 1)

AGameState::~AGameState()
{
  delete m_pFollowingState;
}

void AGameState::EndState(AGameState* a_pFollowing)
{
  // Naming the same state again must not delete it.
  if (m_pFollowingState && m_pFollowingState != a_pFollowing) delete m_pFollowingState;
  m_bEnded = TTRUE;
  m_pFollowingState = a_pFollowing;
}

AGameState* AGameState::TakeFollowingState()
{
  AGameState* pState = m_pFollowingState;
  m_pFollowingState = TNULL;
  return pState;
}
