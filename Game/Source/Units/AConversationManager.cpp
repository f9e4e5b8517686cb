/*
 * Supplies the class definition of the conversation manager, a TTask.
 */
#include "Units/AConversationManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AConversationManager, TTask, 0, 1)
