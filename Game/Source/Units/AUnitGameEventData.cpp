/*
 * Gives a unit an empty game event component, which the unit then owns.
 */
#include "Units/AUnitGameEventData.h"

#include "Units/AUnit.h"
#include "Units/AUnitGameEventComponent.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitGameEventData, AUnitStaticData, 1, 0)

void AUnitGameEventData::CreateComponent(AUnit* a_pUnit)
{
  if (a_pUnit) a_pUnit->AddComponent(new AUnitGameEventComponent);
}
