// One category of a unit's items ("Hand", "Equip", "BackPack"...): entries
// of item units, each a count of one unit type. An optional callbacks object
// is asked before and told after the entries change.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AUnitComponent.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TPString8.h"

class AInventoryItem;
class AUnit;

class AInventoryComponent : public AUnitComponent
{
  TDECLARE_CLASS(AInventoryComponent, AUnitComponent)

public:
  // What a group asks and tells its owner's code about its items.
  class Callbacks
  {
  public:
    Callbacks() = default;
    virtual ~Callbacks() = default;

    // Before items leave the group; false vetoes.
    virtual Vorlen::TBOOL CanRemove(AInventoryItem* a_pItem, AInventoryComponent* a_pGroup, Vorlen::TINT32 a_iCount) { return TTRUE; }
    // Before a new entry joins the group; false refuses it. The item's unit
    // is hidden and taken out of the world.
    virtual Vorlen::TBOOL CanAdd(AInventoryItem* a_pItem, AInventoryComponent* a_pGroup, Vorlen::TINT32 a_iCount);
    // After items joined the group (a new entry or more of one).
    virtual Vorlen::TBOOL OnAdded(AInventoryItem* a_pItem, AInventoryComponent* a_pGroup, Vorlen::TINT32 a_iCount) { return TTRUE; }
    // Before items move between groups; false vetoes.
    virtual Vorlen::TBOOL CanMove(AInventoryItem* a_pItem, AInventoryComponent* a_pFrom, AInventoryComponent* a_pTo, Vorlen::TINT32 a_iCount)
    {
      return TTRUE;
    }
    virtual Vorlen::TBOOL OnMoved(AInventoryItem* a_pItem, AInventoryComponent* a_pFrom, AInventoryComponent* a_pTo, Vorlen::TINT32 a_iCount)
    {
      return TTRUE;
    }
  };

  AInventoryComponent() : m_pCallbacks(TNULL) {}
  // The entries go with it.
  ~AInventoryComponent() override;

  // The general component manager.
  AUnitComponentManager* GetManager() override;

  const Vorlen::TPString8& GetName() const { return m_strName; }
  void SetName(const Vorlen::TPString8& a_rName) { m_strName = a_rName; }
  Callbacks* GetCallbacks() const { return m_pCallbacks; }
  void SetCallbacks(Callbacks* a_pCallbacks) { m_pCallbacks = a_pCallbacks; }
  // The owner: the unit whose inventory holds the group.
  void SetOwner(AUnit* a_pOwner) { SetUnit(a_pOwner); }

  // The number of entries.
  Vorlen::TINT32 GetItemCount() const { return m_apItems.Size(); }
  AInventoryItem* GetItem(Vorlen::TINT32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex < m_apItems.Size() ? m_apItems[a_iIndex] : TNULL; }
  // The entry of that unit type's name, or null.
  AInventoryItem* FindItem(const Vorlen::TPString8& a_rTypeName) const;
  // a_iCount items of the unit's type join: more of an entry of that type
  // (told by OnAdded; the unit leaves the world), else a new entry for the
  // unit (asked by CanAdd, then told); false when refused.
  Vorlen::TBOOL AddUnit(AUnit* a_pUnit, Vorlen::TINT32 a_iCount, const Vorlen::TPString8& a_rName);
  // Removes up to a_iCount items of that unit type (asked by CanRemove);
  // how many were removed. An entry left empty goes; with a_bDestroy its
  // unit is destroyed.
  Vorlen::TINT32 RemoveByName(const Vorlen::TPString8& a_rName, Vorlen::TINT32 a_iCount, Vorlen::TBOOL a_bDestroy);
  // Removes the entry of the unit; false when it is not held or vetoed.
  Vorlen::TBOOL RemoveUnit(AUnit* a_pUnit);
  // Moves a_iCount of the item into the other group (asked by CanMove,
  // told by OnMoved); false when refused.
  Vorlen::TBOOL MoveItem(AInventoryItem* a_pItem, AInventoryComponent* a_pTo, Vorlen::TINT32 a_iCount);
  // Removes the first entry's items and gives its unit; null when there is
  // none.
  AUnit* RemoveFirstItem();

private:
  void DeleteItem(Vorlen::TINT32 a_iIndex, Vorlen::TBOOL a_bDestroy);

  Vorlen::TPString8 m_strName;
  Vorlen::TArray<AInventoryItem*> m_apItems;
  Callbacks* m_pCallbacks;
};
