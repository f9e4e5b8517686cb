// The base of the movie players: a singleton task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AMoviePlayer : public Vorlen::TTask, public Vorlen::TSingleton<AMoviePlayer>
{
  TDECLARE_CLASS(AMoviePlayer, Vorlen::TTask)

public:
  AMoviePlayer() = default;
  ~AMoviePlayer() override = default;

  virtual Vorlen::TBOOL IsMoviePlaying() = 0;
  // Draws the current frame of the movie.
  virtual void Render(Vorlen::TFLOAT a_fDeltaTime) = 0;
};
