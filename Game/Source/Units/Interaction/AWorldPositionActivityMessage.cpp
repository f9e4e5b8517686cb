/*
 * Registers the message's own class as a group with the registry it is given; a null registry is
 * ignored.
 */
#include "Units/Interaction/AWorldPositionActivityMessage.h"

#include "Units/Interaction/AInteractionActivityMessageRegistry.h"

using namespace Vorlen;

TDEFINE_CLASS(AWorldPositionActivityMessage, AInteractionActivityMessage, 0, 1)

void AWorldPositionActivityMessage::RegisterGroup(AInteractionActivityMessageRegistry* a_pRegistry)
{
  if (a_pRegistry) a_pRegistry->RegisterGroupOf<AWorldPositionActivityMessage>();
}
