// The instructions shown over a mini-game's state before it starts.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AGameState.h"

class AMiniGameInstructionState : public AGameState
{
  TDECLARE_CLASS(AMiniGameInstructionState, AGameState)

public:
  AMiniGameInstructionState() : m_pMiniGameState(TNULL) {}
  // The mini-game's state, which the instructions belong to (not owned).
  explicit AMiniGameInstructionState(AGameState* a_pMiniGameState) : m_pMiniGameState(a_pMiniGameState) {}
  ~AMiniGameInstructionState() override = default;

  AGameState* GetMiniGameState() const { return m_pMiniGameState; }

private:
  AGameState* m_pMiniGameState;
};
