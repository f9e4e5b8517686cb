// The base of the mini-game states.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AGameState.h"

class AMiniGameState : public AGameState
{
  TDECLARE_CLASS(AMiniGameState, AGameState)

public:
  // A mini-game's result: the registered mini-game by index (-1 for one
  // known only by name), its name, and whether the player lost.
  struct S1
  {
    Vorlen::TINT32 m_iMiniGame = -1;
    char m_szName[32] = {};
    Vorlen::TBOOL m_bLost = TFALSE;
  };

  AMiniGameState() = default;
  ~AMiniGameState() override = default;
};
