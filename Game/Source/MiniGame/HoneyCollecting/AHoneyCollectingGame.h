// The honey-collecting game.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"

class AHoneyCollectingGame
{
public:
  virtual ~AHoneyCollectingGame() = default;
  // A sector of the honeycomb was taken: its honey, in jar units.
  virtual void OnSectorTaken(Vorlen::TFLOAT a_fSectorStep) {}
};
