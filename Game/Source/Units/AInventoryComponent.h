// One category of a unit's items: stacks of item units.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AUnitComponent.h"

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
};
