#include "FSM/ASSeqController.h"

using namespace Vorlen;

TDEFINE_CLASS(ASSeqController, TTask, 0, 1)
