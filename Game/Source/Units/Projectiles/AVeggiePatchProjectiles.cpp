/*
 * Holds the flight and hit rules shared by the veggie patch's milk squirt and thrown unit,
 * registered as pool types 1 and 3. Both run a base hit test first and then FilterVeggieHit, which
 * drops units that a shot passes through. Both knock thieves out through KnockOutThief, the throw
 * for the unit it hit and the milk for the units near its landing point.
 */
#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "Units/Core/ACarryableUnit.h"
#include "Units/MiniGameUnits/AVeggiePatchThief.h"
#include "Units/MiniGameUnits/AYardUnitSteps.h"
#include "Units/Projectiles/ASimpleProjectileManager.h"
#include "Units/Projectiles/AVeggieDefenderMilkProjectile.h"
#include "Units/Projectiles/AVeggieThrowProjectile.h"

using namespace Vorlen;

// Its pool types in the projectile manager.
const ASimpleProjectileManager::TypeRegistration s_oVeggieMilkType(1, &ASimpleProjectileManager::Make<AVeggieDefenderMilkProjectile>);
const ASimpleProjectileManager::TypeRegistration s_oVeggieThrowType(3, &ASimpleProjectileManager::Make<AVeggieThrowProjectile>);

namespace {

// When the unit is passed through, the reference is cleared as well, so the caller is not left
// holding a unit that was not hit. A null unit is not filtered and the hit stands.
TBOOL FilterVeggieHit(TRef<AUnitProxy>& a_rHitUnit)
{
  AUnit* pUnit = a_rHitUnit.Get() ? a_rHitUnit.Get()->GetUnit() : TNULL;
  if (!AVeggieThrowProjectile::PassesThrough(pUnit)) return TTRUE;
  a_rHitUnit = TNULL;
  return TFALSE;
}

// The unused second parameter is there to fit the callback that ForEachUnitNear takes. Units that
// are not thieves are ignored.
void KnockOutThief(AUnit* a_pUnit, void*)
{
  if (a_pUnit && a_pUnit->IsA(&TGetClass(AVeggiePatchThief))) static_cast<AVeggiePatchThief*>(a_pUnit)->SetState(AVeggiePatchThief::STATE_KNOCKED_OUT);
}

}  // namespace

TBOOL AVeggieThrowProjectile::PassesThrough(const AUnit* a_pUnit)
{
  if (!a_pUnit) return TFALSE;
  if (a_pUnit->IsA(&TGetClass(ACarryableUnit))) return TTRUE;
  return a_pUnit->IsA(&TGetClass(AVeggiePatchThief)) &&
         static_cast<const AVeggiePatchThief*>(a_pUnit)->GetState() == AVeggiePatchThief::STATE_KNOCKED_OUT;
}

TBOOL AVeggieThrowProjectile::Update(TFLOAT a_fDeltaTime)
{
  AUnit* pUnit = GetUnitPointer();
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  // The bit is set again before each base update, for as long as the throw-item steer is not at
  // rest.
  if (pSteer && pSteer->IsA(&TGetClass(AThrowItemSteer)) && !static_cast<AThrowItemSteer*>(pSteer)->IsAtRest()) pUnit->SetStateBit5(TTRUE);
  return AProjectileWithUnit::Update(a_fDeltaTime);
}

TBOOL AVeggieThrowProjectile::CheckUnitHit(TRef<AUnitProxy>& a_rHitUnit)
{
  return AProjectileWithUnit::CheckUnitHit(a_rHitUnit) && FilterVeggieHit(a_rHitUnit);
}

void AVeggieThrowProjectile::OnHitUnit()
{
  KnockOutThief(m_oHitUnit.Get() ? m_oHitUnit.Get()->GetUnit() : TNULL, TNULL);
}

TBOOL AVeggieDefenderMilkProjectile::CheckUnitHit(TRef<AUnitProxy>& a_rHitUnit)
{
  // AProjectile's test is named directly, so a test in AMilkProjectile would not be used.
  return AProjectile::CheckUnitHit(a_rHitUnit) && FilterVeggieHit(a_rHitUnit);
}

void AVeggieDefenderMilkProjectile::OnHit()
{
  AYardUnitSteps::ForEachUnitNear(GetPosition(), KNOCK_OUT_REACH, GetLauncherOwner(), &KnockOutThief, TNULL);
  AMilkProjectile::OnHit();
}
