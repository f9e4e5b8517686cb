// The mini-game replays: a game-system manager object.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"

class AReplayManager : public Vorlen::TObject
{
  TDECLARE_CLASS(AReplayManager, Vorlen::TObject)

public:
  AReplayManager() = default;
  ~AReplayManager() override = default;
};
