/*
 * Gives each unit of the type its own milk launcher component, with the launcher created in
 * Initialise before the component is added to the unit.
 */
#include "Units/Components/ANPCMilkLauncherComponentData.h"

#include "Units/Components/ANPCMilkLauncherComponent.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(ANPCMilkLauncherComponentData, AUnitStaticData, 0, 1)

void ANPCMilkLauncherComponentData::CreateComponent(AUnit* a_pUnit)
{
  if (!a_pUnit) return;
  ANPCMilkLauncherComponent* pComponent = new ANPCMilkLauncherComponent;
  pComponent->Initialise(a_pUnit, this);
  a_pUnit->AddComponent(pComponent);
}
