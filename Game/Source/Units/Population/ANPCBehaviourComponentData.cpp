/*
 * Adds a new behaviour component, with nothing pending and no current location, to the unit; null
 * is ignored.
 */
#include "Units/Population/ANPCBehaviourComponentData.h"

#include "Units/Core/AUnit.h"
#include "Units/Population/ANPCBehaviourComponent.h"

using namespace Vorlen;

TDEFINE_CLASS(ANPCBehaviourComponentData, AUnitStaticData, 0, 1)

void ANPCBehaviourComponentData::CreateComponent(AUnit* a_pUnit)
{
  if (a_pUnit) a_pUnit->AddComponent(new ANPCBehaviourComponent);
}
