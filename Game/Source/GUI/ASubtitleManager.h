// The subtitles: a game-system task. Only what start-up, the frame loop and
// shutdown need of it exists so far.
#pragma once

#include "Vorlen/TTask.h"

class ASubtitleManager : public Vorlen::TTask
{
  TDECLARE_CLASS(ASubtitleManager, Vorlen::TTask)

public:
  ASubtitleManager() = default;
  ~ASubtitleManager() override = default;
};
