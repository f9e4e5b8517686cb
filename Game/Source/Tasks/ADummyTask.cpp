/*
 * Defines the class of a task whose callbacks only return TTRUE.
 */
#include "Tasks/ADummyTask.h"

using namespace Vorlen;

TDEFINE_CLASS(ADummyTask, TTask, 0, 1)
