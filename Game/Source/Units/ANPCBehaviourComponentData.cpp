/*
 * Adds a new ANPCBehaviourComponent to the unit it is given; a null unit gets nothing.
 */
#include "Units/ANPCBehaviourComponentData.h"

#include "Units/ANPCBehaviourComponent.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(ANPCBehaviourComponentData, AUnitStaticData, 0, 1)

void ANPCBehaviourComponentData::CreateComponent(AUnit* a_pUnit)
{
  if (a_pUnit) a_pUnit->AddComponent(new ANPCBehaviourComponent);
}
