// The barn-explore game, played in the main play state.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/ASimState.h"

class ABarnExploreMinigameState : public ASimState
{
  TDECLARE_CLASS(ABarnExploreMinigameState, ASimState)

public:
  ABarnExploreMinigameState() = default;
  ~ABarnExploreMinigameState() override = default;
};
