#include "FSM/AFSMManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AFSMManager, TTask, 0, 1)
