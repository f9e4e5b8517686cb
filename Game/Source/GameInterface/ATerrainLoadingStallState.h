// The game state pushed while the viewer stands in a section whose high
// detail is not loaded: it ends itself once the terrain reports loaded.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AGameState.h"

class ATerrainLoadingStallState : public AGameState
{
  TDECLARE_CLASS(ATerrainLoadingStallState, AGameState)

public:
  ATerrainLoadingStallState() = default;
  ~ATerrainLoadingStallState() override = default;

  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
};
