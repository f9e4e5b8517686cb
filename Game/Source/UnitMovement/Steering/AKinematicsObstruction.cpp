/*
 * Looks up proxy, unit and steer afresh on every call and caches none of them, so the position
 * follows whatever steer the unit has at that moment.
 */
#include "UnitMovement/Steering/AKinematicsObstruction.h"

#include "UnitMovement/Steering/ASteer.h"
#include "Units/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AKinematicsObstruction, TObject, 0, 1)
TDEFINE_CLASS(AKinematicsObstructionUnit, AKinematicsObstruction, 0, 1)

AUnit* AKinematicsObstructionUnit::GetUnit() const
{
  AUnitProxy* pProxy = m_oUnit.Get();
  return pProxy ? pProxy->GetUnit() : TNULL;
}

const TVector4& AKinematicsObstructionUnit::GetPosition()
{
  AUnit* pUnit = GetUnit();
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  return pSteer ? pSteer->GetPositionRef() : TVector4::VEC_ZERO;
}
