#include "GUI/ASubtitleManager.h"

using namespace Vorlen;

TDEFINE_CLASS(ASubtitleManager, TTask, 0, 1)
