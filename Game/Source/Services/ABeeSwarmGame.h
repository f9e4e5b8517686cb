// What a bee swarm asks of the game it belongs to: whether the player hides
// or is beaten, and the restart of the game's sting count-down. The honey
// game's state answers to it, and makes itself the swarms' game while it is
// the current state (active).
#pragma once

#include "Core/Types.h"

class ABeeSwarmGame
{
public:
  virtual ~ABeeSwarmGame() { ClearActive(this); }

  // The game of the swarms; null while none is active.
  static ABeeSwarmGame* GetActive() { return ms_pActive; }
  static void SetActive(ABeeSwarmGame* a_pGame) { ms_pActive = a_pGame; }
  // The game stops being the swarms' game (when it is).
  static void ClearActive(ABeeSwarmGame* a_pGame)
  {
    if (ms_pActive == a_pGame) ms_pActive = TNULL;
  }

  // The player is hidden in a hiding place.
  virtual Vorlen::TBOOL IsPlayerHidden() const = 0;
  // The game is lost: the player has no life left.
  virtual Vorlen::TBOOL IsLost() const = 0;
  // A swarm starts stinging: the game's sting interval starts again.
  virtual void ResetStingInterval() = 0;

private:
  static inline ABeeSwarmGame* ms_pActive = TNULL;
};
