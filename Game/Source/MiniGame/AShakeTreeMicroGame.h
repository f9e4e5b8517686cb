// The tree-shaking micro game: a state on the game-state stack.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AGameState.h"

class AShakeTreeMicroGame : public AGameState
{
  TDECLARE_CLASS(AShakeTreeMicroGame, AGameState)

public:
  AShakeTreeMicroGame() = default;
  ~AShakeTreeMicroGame() override = default;
};
