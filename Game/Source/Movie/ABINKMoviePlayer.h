// The movie player on Bink: a child of the root task. Only what start-up,
// the frame loop and shutdown need of it exists so far.
#pragma once

#include "Movie/AMoviePlayer.h"

class ABINKMoviePlayer : public AMoviePlayer
{
  TDECLARE_CLASS(ABINKMoviePlayer, AMoviePlayer)

public:
  ABINKMoviePlayer() = default;
  ~ABINKMoviePlayer() override = default;
};
