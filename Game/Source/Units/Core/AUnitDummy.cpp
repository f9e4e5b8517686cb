/*
 * Clears the hashed flag at construction, which SetHashable cannot set again, and supplies the
 * stationary steer class.
 */
#include "Units/Core/AUnitDummy.h"

#include "UnitMovement/Steering/AStationarySteer.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitDummy, AUnit, 0, 1)

AUnitDummy::AUnitDummy()
{
  SetStateFlag(STATE_HASHED, TFALSE);
}

TClass* AUnitDummy::GetSteerClass()
{
  return &TGetClass(AStationarySteer);
}
