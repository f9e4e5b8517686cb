// One category of a unit's items: a list of stacks held, in order of
// arrival, and a list of spare item objects. The component makes MaxItems
// + 1 item objects once and afterwards only moves them between its two
// lists, so it holds at most that many different types. A callbacks object
// may veto or observe additions, removals and transfers.
#pragma once

#include "Units/Components/AInventoryComponentInterface.h"
#include "Units/Components/AInventoryItem.h"
#include "Vorlen/TQList.h"

class AInventoryComponentData;

class AInventoryComponent : public AInventoryComponentInterface
{
  TDECLARE_CLASS(AInventoryComponent, AUnitComponent)

public:
  // What the owner may veto or observe; every default allows.
  class Callbacks
  {
  public:
    Callbacks() = default;
    virtual ~Callbacks() = default;
    virtual Vorlen::TBOOL CanRemove(AInventoryItem* a_pItem, AInventoryComponent* a_pInventory, Vorlen::TINT32 a_iCount);
    // The default also takes the item's unit out of play.
    virtual Vorlen::TBOOL CanAdd(AInventoryItem* a_pItem, AInventoryComponent* a_pInventory, Vorlen::TINT32 a_iCount);
    virtual Vorlen::TBOOL OnAdded(AInventoryItem* a_pItem, AInventoryComponent* a_pInventory, Vorlen::TINT32 a_iCount);
    virtual Vorlen::TBOOL CanTransfer(AInventoryItem* a_pItem, AInventoryComponent* a_pFrom, AInventoryComponent* a_pTo, Vorlen::TINT32 a_iCount);
    virtual Vorlen::TBOOL OnTransferred(AInventoryItem* a_pItem, AInventoryComponent* a_pFrom, AInventoryComponent* a_pTo, Vorlen::TINT32 a_iCount);

    // The one default object every new component points at.
    static Callbacks* GetDefault();
  };

  AInventoryComponent();
  // Every item object it made is cleared and deleted; the units stay.
  ~AInventoryComponent() override;

  // The number of held stacks, then each of them.
  void SaveState(AHackedQuickSave::Buffer* a_pBuffer) override;
  // Every stack goes back to the spares, then the saved stacks are read
  // into spare items with new units. A count beyond the spare items, or a
  // type no unit can be made of, is logged and skipped.
  void LoadState(AHackedQuickSave::Buffer* a_pBuffer) override;

  void RemoveAllItems() override;
  Vorlen::TBOOL AddItem(AInventoryItem* a_pItem, Vorlen::TPString8 a_strGroup = Vorlen::TPString8()) override;
  Vorlen::TBOOL AddItemByName(const Vorlen::TPString8& a_rTypeName, Vorlen::TINT32 a_iCount, Vorlen::TPString8 a_strGroup = Vorlen::TPString8()) override;
  Vorlen::TBOOL AddUnit(AUnit* a_pUnit, Vorlen::TINT32 a_iCount, Vorlen::TPString8 a_strGroup = Vorlen::TPString8()) override;
  AUnit* DropItem(AInventoryItem* a_pItem) override;
  AUnit* DropItemByName(const Vorlen::TPString8& a_rTypeName) override;
  Vorlen::TINT32 RemoveItems(const Vorlen::TPString8& a_rTypeName, Vorlen::TINT32 a_iCount, Vorlen::TBOOL a_bDestroyUnits) override;
  AInventoryItem* RemoveItem(AInventoryItem* a_pItem) override;
  AInventoryItem* FindItemByUnit(AUnit* a_pUnit) override;
  AInventoryItem* FindItemByTypeName(const Vorlen::TPString8& a_rTypeName) override;
  Vorlen::TINT32 GetTotalCount() override;
  Vorlen::TINT32 GetCountOfType(const Vorlen::TPString8& a_rTypeName) override;
  Vorlen::TINT32 TransferByName(const Vorlen::TPString8& a_rTypeName, AInventoryComponentInterface* a_pTarget, Vorlen::TINT32 a_iCount) override;
  Vorlen::TINT32 TransferItem(AInventoryItem* a_pItem, AInventoryComponentInterface* a_pTarget, Vorlen::TINT32 a_iCount) override;
  // The data's "CategoryName".
  const Vorlen::TPString8& GetCategoryName() override;

  // The owner, the data, MaxItems + 1 spare items, then the data's initial
  // stacks.
  void Initialise(AInventoryComponentData* a_pData, AUnit* a_pOwner);
  void SetCallbacks(Callbacks* a_pCallbacks) { m_pCallbacks = a_pCallbacks; }
  Callbacks* GetCallbacks() const { return m_pCallbacks; }
  AInventoryComponentData* GetData() const { return m_pData; }

  // The index-th held stack in list order, or null.
  AInventoryItem* GetItem(Vorlen::TINT32 a_iIndex) const;
  // The held stacks, counted along the list.
  Vorlen::TINT32 GetItemCount() const;
  Vorlen::TINT32 GetNumSpareItems() const;
  Vorlen::TBOOL ContainsItem(AInventoryItem* a_pItem) const;
  Vorlen::TBOOL ContainsUnit(AUnit* a_pUnit) const;
  Vorlen::TBOOL ContainsType(const Vorlen::TPString8& a_rTypeName) const;

private:
  typedef Vorlen::TQList<AInventoryItem> t_Items;

  // The last spare item, unlinked; null when none is left.
  AInventoryItem* TakeSpare();
  void ToSpare(AInventoryItem* a_pItem);
  void Hold(AInventoryItem* a_pItem);
  // A stack whose count fell below 1 goes back; otherwise OnAdded.
  void AfterAdd(AInventoryItem* a_pStack);
  // The stack takes the other unit; the old one is deleted at the unit
  // manager's next update.
  void MergeInto(AInventoryItem* a_pStack, AUnit* a_pUnit, Vorlen::TINT32 a_iCount);

  AInventoryComponentData* m_pData;
  t_Items m_oItems;
  t_Items m_oSpareItems;
  Callbacks* m_pCallbacks;
  Vorlen::TINT32 m_iItemCount;
  // How many item objects the component made.
  Vorlen::TINT32 m_iNumCreated;
};
