#include "Units/AInteractionActivityMessageRegistry.h"

#include "Units/AInteractionActivityMessage.h"

void AInteractionActivityMessageRegistry::Release(AInteractionActivityMessage* a_pMessage)
{
  // Reset is virtual, so a subclass clears its own state too.
  if (a_pMessage) a_pMessage->Reset();
}
