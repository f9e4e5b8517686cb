#include "GUI/AFadeManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AFadeManager, TTask, 0, 1)
