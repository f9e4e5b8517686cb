// The movie player on Bink: a child of the root task.
// Least version: only what its callers need so far.
#pragma once

#include "Movie/AMoviePlayer.h"

class ABINKMoviePlayer : public AMoviePlayer
{
  TDECLARE_CLASS(ABINKMoviePlayer, AMoviePlayer)

public:
  ABINKMoviePlayer() = default;
  ~ABINKMoviePlayer() override = default;

  // No movie plays yet.
  Vorlen::TBOOL IsMoviePlaying() override { return TFALSE; }
  void Render(Vorlen::TFLOAT a_fDeltaTime) override {}
};
