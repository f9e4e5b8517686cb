// What a bee swarm asks of the game it belongs to: whether the player hides
// or is beaten, and the restart of the game's sting count-down. The honey
// game's state answers to it.
#pragma once

#include "Core/Types.h"

class ABeeSwarmGame
{
public:
  virtual ~ABeeSwarmGame() = default;

  virtual Vorlen::TBOOL IsPlayerHiding() const = 0;
  virtual Vorlen::TBOOL IsPlayerDefeated() const = 0;
  virtual void ClearStingTimer() = 0;
};
