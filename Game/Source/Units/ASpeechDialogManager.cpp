#include "Units/ASpeechDialogManager.h"

using namespace Vorlen;

TDEFINE_CLASS(ASpeechDialogManager, TTask, 0, 1)
