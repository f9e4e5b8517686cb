#include "Helpers/AHighScoreManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AHighScoreManager, TTask, 0, 1)
