/*
 * Adds a new AAnimalAttributes to the unit it is given; a null unit is passed over.
 */
#include "Units/Population/AAnimalAttributeData.h"

#include "Units/Core/AUnit.h"
#include "Units/Population/AAnimalAttributes.h"

using namespace Vorlen;

TDEFINE_CLASS(AAnimalAttributeData, AUnitStaticData, 0, 1)

void AAnimalAttributeData::CreateComponent(AUnit* a_pUnit)
{
  if (a_pUnit) a_pUnit->AddComponent(new AAnimalAttributes);
}
