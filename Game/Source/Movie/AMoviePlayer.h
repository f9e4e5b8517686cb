// The base of the movie players. Only what start-up, the frame loop and
// shutdown need of it exists so far.
#pragma once

#include "Vorlen/TTask.h"

class AMoviePlayer : public Vorlen::TTask
{
  TDECLARE_CLASS(AMoviePlayer, Vorlen::TTask)

public:
  AMoviePlayer() = default;
  ~AMoviePlayer() override = default;
};
