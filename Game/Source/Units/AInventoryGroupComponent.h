// The grouped inventory of the player and of the bike.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AUnitComponent.h"
#include "Vorlen/T2Vector.h"
#include "Vorlen/TPString8.h"

class AGameState;
class AInventoryComponent;

class AInventoryGroupComponent : public AUnitComponent
{
  TDECLARE_CLASS(AInventoryGroupComponent, AUnitComponent)

public:
  static constexpr Vorlen::TINT32 MAX_ENTRIES = 64;

  AInventoryGroupComponent() = default;
  ~AInventoryGroupComponent() override = default;

  // The general component manager.
  AUnitComponentManager* GetManager() override;

  // The category of that name ("Hand"), or null; there are none yet.
  AInventoryComponent* GetGroup(const Vorlen::TPString8& a_rName) const { return TNULL; }
  // True when the item was taken.
  Vorlen::TBOOL PresentPickup(AUnit* a_pItemUnit, AGameState* a_pGameState) { return TFALSE; }

  // Adds to the named group (the empty name: the item's own group).
  void AddItem(const Vorlen::TPString8& a_rItem, Vorlen::TINT32 a_iCount, const Vorlen::TPString8& a_rGroup);
  // The item's count over all groups.
  Vorlen::TINT32 GetItemCount(const Vorlen::TPString8& a_rItem) const;
  // The unit held in the hands; for the population's saved units. Nothing
  // is held until carrying comes with its own work.
  AUnit* GetHeldUnit() const { return TNULL; }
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
};
