// The mini-game replays: a game-system manager object. Only what start-up,
// the frame loop and shutdown need of it exists so far.
#pragma once

#include "Vorlen/TObject.h"

class AReplayManager : public Vorlen::TObject
{
  TDECLARE_CLASS(AReplayManager, Vorlen::TObject)

public:
  AReplayManager() = default;
  ~AReplayManager() override = default;
};
