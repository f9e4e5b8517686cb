/*
 * Adds a newly allocated event component to the unit it is given and does nothing for a null unit.
 */
#include "Units/Interaction/AUnitGameEventData.h"

#include "Units/Core/AUnit.h"
#include "Units/Interaction/AUnitGameEventComponent.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitGameEventData, AUnitStaticData, 1, 0)

void AUnitGameEventData::CreateComponent(AUnit* a_pUnit)
{
  if (a_pUnit) a_pUnit->AddComponent(new AUnitGameEventComponent);
}
