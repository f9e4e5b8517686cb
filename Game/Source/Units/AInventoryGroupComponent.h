// The grouped inventory of the player and of the bike.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AUnitComponent.h"
#include "Vorlen/T2Vector.h"
#include "Vorlen/TPString8.h"

class AGameState;
class AInventoryComponent;
class AInventoryItem;
class AUnit;

class AInventoryGroupComponent : public AUnitComponent
{
  TDECLARE_CLASS(AInventoryGroupComponent, AUnitComponent)

public:
  static constexpr Vorlen::TINT32 MAX_ENTRIES = 64;

  AInventoryGroupComponent() = default;
  // Its groups go with it.
  ~AInventoryGroupComponent() override;

  // The general component manager.
  AUnitComponentManager* GetManager() override;

  // The category of that name ("Hand"), or null.
  AInventoryComponent* GetGroup(const Vorlen::TPString8& a_rName) const;
  // The category of that name, made when there is none; owned.
  AInventoryComponent* AddGroup(const Vorlen::TPString8& a_rName);
  // Offers a unit found on the ground; true when the item was taken. No
  // item is taken yet: the offers are counted and the last is kept.
  Vorlen::TBOOL PresentPickup(AUnit* a_pItemUnit, AGameState* a_pGameState)
  {
    m_iNumPresented++;
    m_pLastPresented = a_pItemUnit;
    return TFALSE;
  }
  Vorlen::TINT32 GetNumPresented() const { return m_iNumPresented; }
  AUnit* GetLastPresented() const { return m_pLastPresented; }
  // Moves a_iCount of the item from its group into the group its type's
  // traits name for use ("InventoryForUse"); false when it cannot.
  Vorlen::TBOOL MoveToUseGroup(AInventoryItem* a_pItem, Vorlen::TINT32 a_iCount);
  // The unit's entry leaves whichever group holds it.
  Vorlen::TBOOL RemoveUnit(AUnit* a_pUnit);
  // An equipped item goes back to its store group, any other into "Equip".
  Vorlen::TBOOL ToggleItemUse(AInventoryItem* a_pItem, Vorlen::TINT32 a_iCount);
  // Whether the hand item may be used where the player stands; no use is
  // known yet.
  Vorlen::TBOOL CanPlayerUseHandItem() const { return TFALSE; }

  // Adds to the named group (the empty name: the item's own group).
  void AddItem(const Vorlen::TPString8& a_rItem, Vorlen::TINT32 a_iCount, const Vorlen::TPString8& a_rGroup);
  // The item's count over all groups.
  Vorlen::TINT32 GetItemCount(const Vorlen::TPString8& a_rItem) const;
  // The stacks of a group, in order, and a stack's count.
  Vorlen::TINT32 GetNumStacks(const Vorlen::TPString8& a_rGroup) const;
  Vorlen::TINT32 GetStackCount(const Vorlen::TPString8& a_rGroup, Vorlen::TINT32 a_iStack) const;
  // Items of the group's n-th stack back to the item's own group.
  void MoveItemToUseGroup(const Vorlen::TPString8& a_rGroup, Vorlen::TINT32 a_iStack, Vorlen::TINT32 a_iCount);
  // Items of the type from any group into the group.
  void TransferItem(const Vorlen::TPString8& a_rItem, Vorlen::TINT32 a_iCount, const Vorlen::TPString8& a_rGroup);
  // The quick-save record: nothing yet; true.
  Vorlen::TBOOL Save(AHackedQuickSave::Buffer*) { return TTRUE; }
  Vorlen::TBOOL Load(AHackedQuickSave::Buffer*) { return TTRUE; }

private:
  // The n-th entry of the group, or -1.
  Vorlen::TINT32 FindStack(const Vorlen::TPString8& a_rGroup, Vorlen::TINT32 a_iStack) const;

  struct Entry
  {
    Vorlen::TPString8 m_strItem;
    Vorlen::TPString8 m_strGroup;
    Vorlen::TINT32 m_iCount;
  };
  Vorlen::T2Vector<Entry, MAX_ENTRIES> m_aEntries;
  Vorlen::T2Vector<AInventoryComponent*, 16> m_apGroups;
  Vorlen::TINT32 m_iNumPresented = 0;
  AUnit* m_pLastPresented = TNULL;
};
