/*
 * Links the new component to this data before handing it to the unit, so the link exists once
 * AddComponent runs.
 */
#include "Units/Components/AGiftComponentData.h"

#include "Units/Components/AGiftComponent.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(AGiftComponentData, AUnitStaticData, 0, 1)

void AGiftComponentData::CreateComponent(AUnit* a_pUnit)
{
  if (!a_pUnit) return;
  AGiftComponent* pComponent = new AGiftComponent;
  pComponent->SetData(this);
  a_pUnit->AddComponent(pComponent);
}
