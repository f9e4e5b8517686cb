// One category of a unit's items: stacks of item units.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AUnitComponent.h"
#include "Vorlen/TPString8.h"

class AUnit;

class AInventoryComponent : public AUnitComponent
{
  TDECLARE_CLASS(AInventoryComponent, AUnitComponent)

public:
  AInventoryComponent() = default;

  // The general component manager.
  AUnitComponentManager* GetManager() override;

  // The stacks held; none yet.
  Vorlen::TINT32 GetItemCount() const { return 0; }
  // Removes the first stack's item and gives its unit; null when there is
  // none.
  AUnit* RemoveFirstItem() { return TNULL; }
  // Removes up to a_iCount items of that unit type; how many were removed
  // (none are held yet).
  Vorlen::TINT32 RemoveByName(const Vorlen::TPString8& a_rName, Vorlen::TINT32 a_iCount, Vorlen::TBOOL a_bDestroy) { return 0; }
};
