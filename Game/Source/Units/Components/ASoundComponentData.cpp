/*
 * Gives a unit a new sound component holding a plain pointer to this data, which must therefore
 * outlive the component.
 */
#include "Units/Components/ASoundComponentData.h"

#include "Units/Components/ASoundComponent.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(ASoundComponentData, AUnitStaticData, 0, 1)

void ASoundComponentData::CreateComponent(AUnit* a_pUnit)
{
  if (!a_pUnit) return;
  ASoundComponent* pComponent = new ASoundComponent;
  pComponent->SetData(this);
  a_pUnit->AddComponent(pComponent);
}
