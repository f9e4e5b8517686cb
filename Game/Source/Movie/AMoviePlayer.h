// The base of the movie players.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TTask.h"

class AMoviePlayer : public Vorlen::TTask
{
  TDECLARE_CLASS(AMoviePlayer, Vorlen::TTask)

public:
  AMoviePlayer() = default;
  ~AMoviePlayer() override = default;
};
