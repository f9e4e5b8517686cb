#include "Movie/AMoviePlayer.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AMoviePlayer, TTask, 0, 1)
