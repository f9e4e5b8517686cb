// What a bee swarm asks of the game it belongs to: whether the player hides
// or is beaten, and the restart of the game's sting count-down. The honey
// game's state answers to it.
#pragma once

#include "Core/Types.h"

class ABeeSwarmGame
{
public:
  virtual ~ABeeSwarmGame() = default;

  // The player is hidden in a hiding place.
  virtual Vorlen::TBOOL IsPlayerHidden() const = 0;
  // The game is lost: the player has no life left.
  virtual Vorlen::TBOOL IsLost() const = 0;
  // A swarm starts stinging: the game's sting interval starts again.
  virtual void ResetStingInterval() = 0;
};
