// What the player's inventory groups ask and tell while their items change:
// an item that enters the hand is held at the hand locator (with more
// models for a bunch), an item put on fires its equip trigger, an item put
// away leaves the world, a full hand swaps its old item out, a full bunch
// becomes one bunch unit, a new kind of item opens the inventory screen and
// collected coins update their counter.
#pragma once

#include "Units/Components/AInventoryComponent.h"

class APlayerInventoryCallbacks : public AInventoryComponent::Callbacks
{
public:
  APlayerInventoryCallbacks() = default;
  ~APlayerInventoryCallbacks() override = default;

  // "Hand": the carried unit leaves the hand; "Equip": the unequip trigger
  // decides.
  Vorlen::TBOOL CanRemove(AInventoryItem* a_pItem, AInventoryComponent* a_pGroup, Vorlen::TINT32 a_iCount) override;
  // "Hand": joins the held bunch, or a full hand swaps its item to its use
  // group and the new one is held afresh; "Equip": the equip trigger
  // decides; other groups hide the unit unless it is being put away.
  Vorlen::TBOOL CanAdd(AInventoryItem* a_pItem, AInventoryComponent* a_pGroup, Vorlen::TINT32 a_iCount) override;
  // A full bunch becomes one "%s_bunch" unit; coins update the counter; a
  // new item in a store group shows on the inventory screen.
  Vorlen::TBOOL OnAdded(AInventoryItem* a_pItem, AInventoryComponent* a_pGroup, Vorlen::TINT32 a_iCount) override;
  // Taking an item out into the hand plays "getiteminv".
  Vorlen::TBOOL CanTransfer(AInventoryItem* a_pItem, AInventoryComponent* a_pFrom, AInventoryComponent* a_pTo, Vorlen::TINT32 a_iCount) override;
};
