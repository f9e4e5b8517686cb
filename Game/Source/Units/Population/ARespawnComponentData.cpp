/*
 * Sets the goal base name in Parse and hands it on in CreateComponent, so Parse has to come first:
 * the new component copies the name while initialising.
 */
#include "Units/Population/ARespawnComponentData.h"

#include "Units/Core/AUnit.h"
#include "Units/Population/ARespawnComponent.h"

using namespace Vorlen;

TDEFINE_CLASS(ARespawnComponentData, AUnitStaticData, 0, 1)

TBOOL ARespawnComponentData::Parse(const PBProperties*)
{
  m_strGoalName = TPString8("goal");
  return TTRUE;
}

void ARespawnComponentData::CreateComponent(AUnit* a_pUnit)
{
  if (!a_pUnit) return;
  ARespawnComponent* pComponent = new ARespawnComponent;
  pComponent->Initialise(a_pUnit, this);
  a_pUnit->AddComponent(pComponent);
}
