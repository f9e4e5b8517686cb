/*
 * Registers the game event component and answers the shared general manager as its manager.
 */
#include "Units/AUnitGameEventComponent.h"

#include "Units/AGeneralUnitComponentManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitGameEventComponent, AUnitComponent, 2, 0)

AUnitComponentManager* AUnitGameEventComponent::GetManager()
{
  return AGeneralUnitComponentManager::GetSingletonSafe();
}
