// The subtitles: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TTask.h"

class ASubtitleManager : public Vorlen::TTask
{
  TDECLARE_CLASS(ASubtitleManager, Vorlen::TTask)

public:
  ASubtitleManager() = default;
  ~ASubtitleManager() override = default;
};
