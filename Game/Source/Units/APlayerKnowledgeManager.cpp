/*
 * Defines the runtime class of the player knowledge manager, a plain TObject.
 */
#include "Units/APlayerKnowledgeManager.h"

using namespace Vorlen;

TDEFINE_CLASS(APlayerKnowledgeManager, TObject, 0, 1)
