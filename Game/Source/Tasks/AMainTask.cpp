/*
 * Registers the frame-time task class under the base task class.
 */
#include "Tasks/AMainTask.h"

using namespace Vorlen;

TDEFINE_CLASS(AMainTask, TTask, 0, 1)
