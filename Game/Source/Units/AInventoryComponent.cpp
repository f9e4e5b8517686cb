#include "Units/AInventoryComponent.h"

#include "Units/AGeneralUnitComponentManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AInventoryComponent, AUnitComponent, 0, 1)

AUnitComponentManager* AInventoryComponent::GetManager()
{
  return AGeneralUnitComponentManager::GetSingleton();
}
