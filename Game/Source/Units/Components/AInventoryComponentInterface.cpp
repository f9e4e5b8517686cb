/*
 * Supplies what the single and the grouped inventory share: the component manager, an empty
 * category name and the lookup that turns a unit into an interface pointer.
 */
#include "Units/Components/AInventoryComponentInterface.h"

#include "Units/Components/AGeneralUnitComponentManager.h"
#include "Units/Components/AInventoryComponent.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

const TPString8 AInventoryComponentInterface::ms_oDefaultName;

AUnitComponentManager* AInventoryComponentInterface::GetManager()
{
  return AGeneralUnitComponentManager::GetSingleton();
}

const TPString8& AInventoryComponentInterface::GetCategoryName()
{
  return ms_oDefaultName;
}

AInventoryComponentInterface* AInventoryComponentInterface::FindInventoryComponent(AUnit* a_pUnit)
{
  if (!a_pUnit) return TNULL;
  // The grouped inventory is asked for first, so a unit carrying both kinds is handled through its
  // group.
  if (AUnitComponent* pGroup = a_pUnit->GetComponentExact(&TGetClass(AInventoryGroupComponent)))
    return static_cast<AInventoryGroupComponent*>(pGroup);
  if (AUnitComponent* pSingle = a_pUnit->GetComponentExact(&TGetClass(AInventoryComponent))) return static_cast<AInventoryComponent*>(pSingle);
  return TNULL;
}
