// The aimed milk squirt.
// Least version: only what its callers need so far.
#pragma once

#include "Math/TVector4.h"
#include "Units/AUnitProxy.h"
#include "Units/Projectiles/AMilkSquirtProjectileLauncher.h"

class AGUI2TargetArrow;

class AAimedSquirtProjectileLauncher : public AMilkSquirtProjectileLauncher
{
  TDECLARE_CLASS(AAimedSquirtProjectileLauncher, AMilkSquirtProjectileLauncher)

public:
  AAimedSquirtProjectileLauncher() = default;
  ~AAimedSquirtProjectileLauncher() override = default;

  // A shot at the point; only the target and the count are kept yet.
  void FireAt(const Vorlen::TVector4& a_rPoint, Vorlen::TINT32)
  {
    m_vLastTarget = a_rPoint;
    m_iNumShots++;
  }
  void SetTargetingSuspended(Vorlen::TBOOL a_bSuspended) { m_bTargetingSuspended = a_bSuspended; }
  void SetDisablesInteraction(Vorlen::TBOOL a_bDisables) { m_bDisablesInteraction = a_bDisables; }
  // Targeting. Least behaviour: the arc is not simulated, so the squirt
  // hits what it is locked on to and lands on the target point.
  void SetTarget(AUnit* a_pUnit);
  // The locked-on unit; a target that has gone is dropped.
  AUnit* GetTargetUnit();
  AUnit* GetPointedUnit() { return GetTargetUnit(); }
  // False for null.
  Vorlen::TBOOL CanHitTarget(AUnit* a_pUnit) const { return a_pUnit != TNULL; }
  // With a lock-on, the target point follows the target's middle.
  void UpdateTargetScreenPosition();
  Vorlen::TVector4 GetTargetPoint() const { return m_vTargetPoint; }
  Vorlen::TVector4 GetImpactPoint() const { return m_vTargetPoint; }
  // The launcher's own target arrow; none until its owner gives it one.
  AGUI2TargetArrow* GetTargetArrow() const { return m_pTargetArrow; }
  void SetTargetArrow(AGUI2TargetArrow* a_pArrow) { m_pTargetArrow = a_pArrow; }
  const Vorlen::TVector4& GetLastTarget() const { return m_vLastTarget; }
  Vorlen::TINT32 GetNumShots() const { return m_iNumShots; }
  Vorlen::TBOOL IsTargetingSuspended() const { return m_bTargetingSuspended; }
  Vorlen::TBOOL DisablesInteraction() const { return m_bDisablesInteraction; }

private:
  Vorlen::TVector4 m_vLastTarget = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 m_vTargetPoint = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TRef<AUnitProxy> m_oTarget;
  AGUI2TargetArrow* m_pTargetArrow = TNULL;
  Vorlen::TBOOL m_bHasTarget = TFALSE;
  Vorlen::TINT32 m_iNumShots = 0;
  Vorlen::TBOOL m_bTargetingSuspended = TFALSE;
  Vorlen::TBOOL m_bDisablesInteraction = TTRUE;
};
