// The operations of a unit's inventory, whether it is one category
// (AInventoryComponent) or several named ones (AInventoryGroupComponent).
// Callers find it with FindInventoryComponent and need not know which.
// Group names select a category of a grouped inventory; a single category
// ignores them.
#pragma once

#include "Units/Components/AUnitComponent.h"
#include "Vorlen/TPString8.h"

class AInventoryItem;
class AUnit;

class AInventoryComponentInterface : public AUnitComponent
{
public:
  AInventoryComponentInterface() = default;
  ~AInventoryComponentInterface() override = default;

  // The general component manager.
  AUnitComponentManager* GetManager() override;

  virtual void RemoveAllItems() = 0;
  virtual Vorlen::TBOOL AddItem(AInventoryItem* a_pItem, Vorlen::TPString8 a_strGroup = Vorlen::TPString8()) = 0;
  virtual Vorlen::TBOOL AddItemByName(const Vorlen::TPString8& a_rTypeName, Vorlen::TINT32 a_iCount,
                                      Vorlen::TPString8 a_strGroup = Vorlen::TPString8()) = 0;
  virtual Vorlen::TBOOL AddUnit(AUnit* a_pUnit, Vorlen::TINT32 a_iCount, Vorlen::TPString8 a_strGroup = Vorlen::TPString8()) = 0;
  // The unit that leaves the inventory, or null.
  virtual AUnit* DropItem(AInventoryItem* a_pItem) = 0;
  virtual AUnit* DropItemByName(const Vorlen::TPString8& a_rTypeName) = 0;
  // How many were removed.
  virtual Vorlen::TINT32 RemoveItems(const Vorlen::TPString8& a_rTypeName, Vorlen::TINT32 a_iCount, Vorlen::TBOOL a_bDestroyUnits) = 0;
  virtual AInventoryItem* RemoveItem(AInventoryItem* a_pItem) = 0;
  virtual AInventoryItem* FindItemByUnit(AUnit* a_pUnit) = 0;
  virtual AInventoryItem* FindItemByTypeName(const Vorlen::TPString8& a_rTypeName) = 0;
  virtual Vorlen::TINT32 GetTotalCount() = 0;
  virtual Vorlen::TINT32 GetCountOfType(const Vorlen::TPString8& a_rTypeName) = 0;
  // How many were moved.
  virtual Vorlen::TINT32 TransferByName(const Vorlen::TPString8& a_rTypeName, AInventoryComponentInterface* a_pTarget, Vorlen::TINT32 a_iCount) = 0;
  virtual Vorlen::TINT32 TransferItem(AInventoryItem* a_pItem, AInventoryComponentInterface* a_pTarget, Vorlen::TINT32 a_iCount) = 0;
  // The interface's own: an empty name.
  virtual const Vorlen::TPString8& GetCategoryName();

  // The name passed to inventory operations that name no category: empty.
  static const Vorlen::TPString8 ms_oDefaultName;

  // The unit's grouped inventory, else its single one (exact classes), else
  // null.
  static AInventoryComponentInterface* FindInventoryComponent(AUnit* a_pUnit);
};
