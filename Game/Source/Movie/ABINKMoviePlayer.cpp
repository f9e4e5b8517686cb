#include "Movie/ABINKMoviePlayer.h"

using namespace Vorlen;

TDEFINE_CLASS(ABINKMoviePlayer, AMoviePlayer, 0, 1)
