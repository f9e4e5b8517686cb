// The inventory of a unit that keeps its things in named categories (the
// player's "Hand", "Equip", "BackPack"...), each a single inventory with
// its own stack slots. Every interface operation goes to the right
// category: the one the caller names, else the one the item type's traits
// name for storing, else the one that holds the stack. Static operations
// move the player's items between the world, the inventory screen and the
// hand, with their animated effects.
#pragma once

#include "Units/Components/AInventoryComponent.h"

class AGameState;
class AInventoryGroupComponentData;
class AObjectTraits;

class AInventoryGroupComponent : public AInventoryComponentInterface
{
  TDECLARE_CLASS(AInventoryGroupComponent, AUnitComponent)

public:
  AInventoryGroupComponent();
  // Deletes the categories.
  ~AInventoryGroupComponent() override;

  // Every category's record, in order.
  void SaveState(AHackedQuickSave::Buffer* a_pBuffer) override;
  void LoadState(AHackedQuickSave::Buffer* a_pBuffer) override;

  void RemoveAllItems() override;
  // False when a category holds the item already.
  Vorlen::TBOOL AddItem(AInventoryItem* a_pItem, Vorlen::TPString8 a_strGroup = Vorlen::TPString8()) override;
  Vorlen::TBOOL AddItemByName(const Vorlen::TPString8& a_rTypeName, Vorlen::TINT32 a_iCount, Vorlen::TPString8 a_strGroup = Vorlen::TPString8()) override;
  // False when a category holds a stack of the unit already.
  Vorlen::TBOOL AddUnit(AUnit* a_pUnit, Vorlen::TINT32 a_iCount, Vorlen::TPString8 a_strGroup = Vorlen::TPString8()) override;
  AUnit* DropItem(AInventoryItem* a_pItem) override;
  AUnit* DropItemByName(const Vorlen::TPString8& a_rTypeName) override;
  // Category by category until the count is reached.
  Vorlen::TINT32 RemoveItems(const Vorlen::TPString8& a_rTypeName, Vorlen::TINT32 a_iCount, Vorlen::TBOOL a_bDestroyUnits) override;
  AInventoryItem* RemoveItem(AInventoryItem* a_pItem) override;
  AInventoryItem* FindItemByUnit(AUnit* a_pUnit) override;
  AInventoryItem* FindItemByTypeName(const Vorlen::TPString8& a_rTypeName) override;
  Vorlen::TINT32 GetTotalCount() override;
  Vorlen::TINT32 GetCountOfType(const Vorlen::TPString8& a_rTypeName) override;
  // Category by category (the target itself skipped) until the count moved.
  Vorlen::TINT32 TransferByName(const Vorlen::TPString8& a_rTypeName, AInventoryComponentInterface* a_pTarget, Vorlen::TINT32 a_iCount) override;
  Vorlen::TINT32 TransferItem(AInventoryItem* a_pItem, AInventoryComponentInterface* a_pTarget, Vorlen::TINT32 a_iCount) override;

  // The data, and one category per category of the data, owned by the
  // group's unit.
  void Initialise(AInventoryGroupComponentData* a_pData);
  AInventoryGroupComponentData* GetData() const { return m_pData; }

  // The first category for an empty name, else the first of that name.
  AInventoryComponent* GetGroup(const Vorlen::TPString8& a_rName) const;
  Vorlen::TINT32 GetGroupCount() const;
  AInventoryComponent* GetGroupAt(Vorlen::TINT32 a_iIndex) const;
  AInventoryComponent* FindGroupContaining(AInventoryItem* a_pItem) const;
  AInventoryComponent* FindGroupWithType(const Vorlen::TPString8& a_rTypeName) const;
  // The unit of the first stack in the "Hand" category, or null.
  AUnit* GetHeldUnit() const;
  Vorlen::TBOOL ContainsItem(AInventoryItem* a_pItem) const;
  Vorlen::TBOOL ContainsUnit(AUnit* a_pUnit) const;
  // The stack of the unit, taken from the first category that gives it up.
  AInventoryItem* RemoveUnit(AUnit* a_pUnit);
  AUnit* DropItemByNameFromGroup(const Vorlen::TPString8& a_rTypeName, const Vorlen::TPString8& a_rGroup);

  // Between the use and the store categories of the item type's traits.
  Vorlen::TBOOL ToggleItemUse(AInventoryItem* a_pItem, Vorlen::TINT32 a_iCount);
  Vorlen::TBOOL MoveItemToUseGroup(AInventoryItem* a_pItem, Vorlen::TINT32 a_iCount);

  void SetPendingItem(AInventoryItem* a_pItem) { m_pPendingItem = a_pItem; }
  AInventoryItem* GetPendingItem() const { return m_pPendingItem; }
  // The unit taken out of the pending stack, or null; the pending stack is
  // forgotten.
  AUnit* DropPendingItem();

  // The player's (player 0's) items.
  // Whether the hand item can be used now: the first item of the "Hand"
  // category is a carried object with a use trigger. The least answer its
  // callers need so far.
  static Vorlen::TBOOL CanPlayerUseHandItem();
  static Vorlen::TBOOL PutAwayHandItem();
  static Vorlen::TBOOL TakeOutItem(AInventoryItem* a_pItem);
  static Vorlen::TBOOL ShowAndTakeOutItem(AInventoryItem* a_pItem, AGameState* a_pGameState);
  // A collected unit flies into the HUD's pickup counter (money) or into
  // the inventory screen, then to the player (or the bike).
  static Vorlen::TBOOL PresentPickup(AUnit* a_pUnit, AGameState* a_pGameState);
  // Money units ("buck_1", "buck_5", "buck_20", the coin "precisioncoin")
  // and what each pays when it lands: a buck its face value, a coin the
  // value its owner gave it.
  static Vorlen::TBOOL IsMoney(const AUnit* a_pUnit);
  static Vorlen::TINT32 GetMoneyValue(const AUnit* a_pUnit);
  // A taken-out unit flies from the inventory screen into the player's hand.
  static Vorlen::TBOOL PlayTakeOutEffect(AUnit* a_pUnit);

  // The player's grouped inventory, or null.
  static AInventoryGroupComponent* GetPlayerInventory();

private:
  // The name when given, else the traits' store category of the type.
  static Vorlen::TPString8 StoreGroupOf(AUnitType* a_pType, const Vorlen::TPString8& a_rGroup);
  static AObjectTraits* TraitsOf(AUnitType* a_pType);

  AInventoryGroupComponentData* m_pData;
  AInventoryComponent* m_pCategories;
  Vorlen::TINT32 m_iNumCategories;
  AInventoryItem* m_pPendingItem;
};
