#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"

#include "Physics/ACollisionObject.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/AUnit.h"

using namespace Vorlen;

void AAimedSquirtProjectileLauncher::SetTarget(AUnit* a_pUnit)
{
  m_oTarget = TRef<AUnitProxy>();
  m_bHasTarget = a_pUnit != TNULL;
  if (a_pUnit) a_pUnit->GetProxyRef(m_oTarget);
  UpdateTargetScreenPosition();
}

AUnit* AAimedSquirtProjectileLauncher::GetTargetUnit()
{
  AUnit* pUnit = m_bHasTarget && m_oTarget.Get() ? m_oTarget->GetUnit() : TNULL;
  if (!pUnit)
  {
    m_bHasTarget = TFALSE;
    m_oTarget = TRef<AUnitProxy>();
  }
  return pUnit;
}

void AAimedSquirtProjectileLauncher::UpdateTargetScreenPosition()
{
  AUnit* pUnit = GetTargetUnit();
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  if (!pSteer) return;
  pSteer->GetPosition(m_vTargetPoint);
  if (ACollisionObject* pCollision = pUnit->GetCollisionObject()) m_vTargetPoint.y -= pCollision->GetHeight() * 0.5f;
}
