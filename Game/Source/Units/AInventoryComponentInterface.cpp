/*
 * Looks up a unit's AInventoryGroupComponent and passes the work on to it. Each operation goes
 * through FindInventoryComponent first, so a null unit or one without that component holds
 * nothing, and adding or transferring on it does nothing.
 */
#include "Units/AInventoryComponentInterface.h"

#include "Units/AInventoryGroupComponent.h"
#include "Units/AUnit.h"

using namespace Vorlen;

AInventoryGroupComponent* AInventoryComponentInterface::FindInventoryComponent(AUnit* a_pUnit)
{
  return a_pUnit ? a_pUnit->GetComponent<AInventoryGroupComponent>() : TNULL;
}

TBOOL AInventoryComponentInterface::FindItemByTypeName(AUnit* a_pUnit, const TPString8& a_rType)
{
  AInventoryGroupComponent* pInventory = FindInventoryComponent(a_pUnit);
  // The count runs over all groups, so it does not matter which one holds the item.
  return pInventory && pInventory->GetItemCount(a_rType) > 0;
}

void AInventoryComponentInterface::AddItemByName(AUnit* a_pUnit, const TPString8& a_rType, TINT32 a_iCount, const TPString8& a_rGroup)
{
  if (AInventoryGroupComponent* pInventory = FindInventoryComponent(a_pUnit)) pInventory->AddItem(a_rType, a_iCount, a_rGroup);
}

void AInventoryComponentInterface::TransferByName(AUnit* a_pUnit, const TPString8& a_rType, TINT32 a_iCount, const TPString8& a_rGroup)
{
  if (AInventoryGroupComponent* pInventory = FindInventoryComponent(a_pUnit)) pInventory->TransferItem(a_rType, a_iCount, a_rGroup);
}
