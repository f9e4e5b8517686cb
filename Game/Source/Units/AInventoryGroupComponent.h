// The grouped inventory of the player and the bike: named categories, each
// an inventory component.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AInventoryComponent.h"
#include "Units/AUnitComponent.h"
#include "Vorlen/TPString8.h"

class AGameState;
class AUnit;

class AInventoryGroupComponent : public AUnitComponent
{
  TDECLARE_CLASS(AInventoryGroupComponent, AUnitComponent)

public:
  AInventoryGroupComponent() = default;

  // The category of that name ("Hand"), or null; there are none yet.
  AInventoryComponent* GetGroup(const Vorlen::TPString8& a_rName) const { return TNULL; }
  // True when the item was taken.
  Vorlen::TBOOL PresentPickup(AUnit* a_pItemUnit, AGameState* a_pGameState) { return TFALSE; }
};
