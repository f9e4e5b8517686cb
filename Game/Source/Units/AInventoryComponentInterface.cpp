#include "Units/AInventoryComponentInterface.h"

#include "Units/AGeneralUnitComponentManager.h"
#include "Units/AInventoryComponent.h"
#include "Units/AInventoryGroupComponent.h"
#include "Units/AUnit.h"

using namespace Vorlen;

AUnitComponentManager* AInventoryComponentInterface::GetManager()
{
  return AGeneralUnitComponentManager::GetSingleton();
}

const TPString8& AInventoryComponentInterface::GetCategoryName()
{
  static const TPString8 s_oEmpty;
  return s_oEmpty;
}

AInventoryComponentInterface* AInventoryComponentInterface::FindInventoryComponent(AUnit* a_pUnit)
{
  if (!a_pUnit) return TNULL;
  if (AUnitComponent* pGroup = a_pUnit->GetComponentExact(&TGetClass(AInventoryGroupComponent)))
    return static_cast<AInventoryGroupComponent*>(pGroup);
  if (AUnitComponent* pSingle = a_pUnit->GetComponentExact(&TGetClass(AInventoryComponent))) return static_cast<AInventoryComponent*>(pSingle);
  return TNULL;
}
