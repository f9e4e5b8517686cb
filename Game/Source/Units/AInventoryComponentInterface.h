// The inventory operations on a unit, whatever inventory component it has.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TPString8.h"

class AUnit;
class AInventoryGroupComponent;

class AInventoryComponentInterface
{
public:
  // The unit's inventory, or null.
  static AInventoryGroupComponent* FindInventoryComponent(AUnit* a_pUnit);
  // True when the unit holds an item of the type.
  static Vorlen::TBOOL FindItemByTypeName(AUnit* a_pUnit, const Vorlen::TPString8& a_rType);
  // To the group (the empty name: the item's own).
  static void AddItemByName(AUnit* a_pUnit, const Vorlen::TPString8& a_rType, Vorlen::TINT32 a_iCount, const Vorlen::TPString8& a_rGroup);
  // Items of the type into the group.
  static void TransferByName(AUnit* a_pUnit, const Vorlen::TPString8& a_rType, Vorlen::TINT32 a_iCount, const Vorlen::TPString8& a_rGroup);
};
