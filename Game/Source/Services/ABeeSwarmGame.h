// What a bee swarm asks of the game it belongs to: whether the player hides
// or is beaten, and the restart of the game's sting count-down. The honey
// game's state answers to it; it gives each swarm it spawns itself as the
// swarm's game, and the swarms ask it only while it is the current state
// (active).
#pragma once

#include "Core/Types.h"

class ABeeSwarmGame
{
public:
  virtual ~ABeeSwarmGame() = default;

  // The swarms ask this game while it is active.
  Vorlen::TBOOL IsSwarmsGameActive() const { return m_bSwarmsGameActive; }
  void SetSwarmsGameActive(Vorlen::TBOOL a_bActive) { m_bSwarmsGameActive = a_bActive; }

  // The player is hidden in a hiding place.
  virtual Vorlen::TBOOL IsPlayerHidden() const = 0;
  // The game is lost: the player has no life left.
  virtual Vorlen::TBOOL IsLost() const = 0;
  // A swarm starts stinging: the game's sting interval starts again.
  virtual void ResetStingInterval() = 0;

private:
  Vorlen::TBOOL m_bSwarmsGameActive = TFALSE;
};
