// The honey-collecting game.
// Least version: only what its callers need so far.
#pragma once

#include "HUD/AHoneyCollectHudElement.h"

class AHoneyCollectingGame : public AHoneyCollectHudOwner
{
public:
  // A sector of the honeycomb was taken: its honey, in jar units.
  void AddHoneyToJar(Vorlen::TFLOAT a_fHoney) override {}
};
