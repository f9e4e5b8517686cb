/*
 * Registers the class records of the launcher base and two squirt launchers, and ties a launcher
 * to its owner through the unit's proxy.
 */
#include "MiniGame/AProjectileLauncher.h"

#include "MiniGame/AAimedSquirtProjectileLauncher.h"
#include "Units/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(AProjectileLauncher, TObject, 0, 1)
TDEFINE_CLASS(AMilkSquirtProjectileLauncher, AProjectileLauncher, 0, 1)
TDEFINE_CLASS(AAimedSquirtProjectileLauncher, AMilkSquirtProjectileLauncher, 0, 1)

void AProjectileLauncher::SetOwner(AUnit* a_pOwner)
{
  if (a_pOwner)
    a_pOwner->GetProxyRef(m_oOwner);
  else
    m_oOwner.Set(TNULL);
}

AUnit* AProjectileLauncher::GetOwner() const
{
  // Callers must expect null, as a launcher may have no owner.
  AUnitProxy* pProxy = m_oOwner.Get();
  return pProxy ? pProxy->GetUnit() : TNULL;
}
