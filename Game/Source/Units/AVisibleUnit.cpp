/*
 * Gives a visible unit its kinematics obstruction, tied to the unit's proxy, before the base class
 * spawns the steer and components.
 */
#include "Units/AVisibleUnit.h"

#include "UnitMovement/Steering/AKinematicsObstruction.h"
#include "Units/AUnitManager.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AVisibleUnit, AUnit, 1, 1)

TBOOL AVisibleUnit::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  // An obstruction the unit already has is kept.
  if (a_rParams.m_bCreateObstruction && !m_pKinematicsObstruction)
  {
    TRef<AUnitProxy> oProxy;
    m_pKinematicsObstruction = new AKinematicsObstructionUnit(GetProxyRef(oProxy));
  }
  return AUnit::OnSpawn(a_rParams);
}
