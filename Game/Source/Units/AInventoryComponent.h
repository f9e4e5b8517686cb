// One category of a unit's items: stacks of item units.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AUnitComponent.h"
#include "Vorlen/T2Vector.h"
#include "Vorlen/TPString8.h"

class AUnit;

class AInventoryComponent : public AUnitComponent
{
  TDECLARE_CLASS(AInventoryComponent, AUnitComponent)

public:
  AInventoryComponent() = default;

  // The general component manager.
  AUnitComponentManager* GetManager() override;

  // Stacks by type name: only what the quests' gift elements call (the
  // full inventory comes with its own work).
  static constexpr Vorlen::TINT32 MAX_STACKS = 32;

  // The stacks held.
  Vorlen::TINT32 GetItemCount() const { return m_aStacks.Size(); }
  // Onto the type's stack (a new stack when it has none); false for a count
  // below 1 or when every stack slot is used.
  Vorlen::TBOOL AddItemByName(const Vorlen::TPString8& a_rType, Vorlen::TINT32 a_iCount);
  // The sum of the counts of the type's stacks.
  Vorlen::TINT32 GetCountOfType(const Vorlen::TPString8& a_rType) const;
  // Takes up to a_iCount items of the type off its stacks (an emptied stack
  // goes); the number removed.
  Vorlen::TINT32 RemoveItems(const Vorlen::TPString8& a_rType, Vorlen::TINT32 a_iCount, Vorlen::TBOOL a_bDestroyUnits);
  // Removes the first stack's item and gives its unit; null when there is
  // none.
  AUnit* RemoveFirstItem() { return TNULL; }

private:
  struct Stack
  {
    Vorlen::TPString8 m_strType;
    Vorlen::TINT32 m_iCount;
  };

  Vorlen::T2Vector<Stack, MAX_STACKS> m_aStacks;
};
