// The mini-game replays: a game-system manager object.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class AReplayManager : public Vorlen::TObject, public Vorlen::TSingleton<AReplayManager>
{
  TDECLARE_CLASS(AReplayManager, Vorlen::TObject)

public:
  AReplayManager() = default;
  ~AReplayManager() override = default;

  // The replay markers' per-frame update in the overlay pass; there are none yet.
  void UpdateMarkers(Vorlen::TBOOL a_bHighlight) {}
};
