// The aimed milk squirt.
// Least version: only what its callers need so far.
#pragma once

#include "Units/Projectiles/AMilkSquirtProjectileLauncher.h"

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
  const Vorlen::TVector4& GetLastTarget() const { return m_vLastTarget; }
  Vorlen::TINT32 GetNumShots() const { return m_iNumShots; }
  Vorlen::TBOOL IsTargetingSuspended() const { return m_bTargetingSuspended; }
  Vorlen::TBOOL DisablesInteraction() const { return m_bDisablesInteraction; }

private:
  Vorlen::TVector4 m_vLastTarget = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TINT32 m_iNumShots = 0;
  Vorlen::TBOOL m_bTargetingSuspended = TFALSE;
  Vorlen::TBOOL m_bDisablesInteraction = TTRUE;
};
