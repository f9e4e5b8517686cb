// The bike-race mini-game's state.
// Least version: only what its callers need so far.
#pragma once

#include "MiniGame/AMiniGameState.h"

class AUnit;

class ABikeRaceMicroGame : public AMiniGameState
{
  TDECLARE_CLASS(ABikeRaceMicroGame, AMiniGameState)

public:
  ABikeRaceMicroGame() = default;
  ~ABikeRaceMicroGame() override = default;

  // The rivals' units; none so far.
  Vorlen::TINT32 GetNumRivals() const { return 0; }
  AUnit* GetRivalUnit(Vorlen::TINT32) const { return TNULL; }
  S1* GetResults() override { return &GetResultTable(); }
};
