/*
 * Registers the manager's class; its methods are inline in the header.
 */
#include "Units/Interaction/AConversationManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AConversationManager, TTask, 0, 1)
