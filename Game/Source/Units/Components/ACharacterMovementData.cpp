/*
 * Makes one heap component per call and passes it to the unit; a null unit means nothing is
 * allocated.
 */
#include "Units/Components/ACharacterMovementData.h"

#include "Units/Components/ACharacterMovementComponent.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(ACharacterMovementData, AUnitStaticData, 0, 1)

void ACharacterMovementData::CreateComponent(AUnit* a_pUnit)
{
  if (a_pUnit) a_pUnit->AddComponent(new ACharacterMovementComponent);
}
