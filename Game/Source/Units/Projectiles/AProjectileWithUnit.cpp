/*
 * Carries a thrown unit as a projectile. The unit's own throw steer does the moving; the
 * projectile follows its position, tests for hits and bounces, and decides when the flight is
 * over. SetUnit swaps the steer and remembers the old type, OnLaunched lines up the positions,
 * Update runs each frame, and Release gives the steer back and keeps or removes the unit. The
 * saved steer type links the two ends: when it is null, Release changes no steer.
 */
#include "Units/Projectiles/AProjectileWithUnit.h"

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Services/AEffectService.h"
#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/ACarryableUnit.h"
#include "Units/Core/AObjectTraits.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitType.h"
#include "Units/Projectiles/AProjectileLauncher.h"
#include "Units/Projectiles/ASimpleProjectileManager.h"

using namespace Vorlen;

// Its pool type in the projectile manager.
const ASimpleProjectileManager::TypeRegistration s_oUnitType(2, &ASimpleProjectileManager::Make<AProjectileWithUnit>);

TDEFINE_CLASS(AProjectileWithUnit, AProjectile, 0, 1)

namespace unitprojectile {

// The unit must not be null. Null comes back when its type has no traits or no trigger.
AObjectTraits::ThrowTrigger* ThrowTriggerOf(AUnit* a_pUnit)
{
  AUnitType* pType = a_pUnit->GetUnitType();
  AObjectTraits* pTraits = pType ? static_cast<AObjectTraits*>(pType->GetStaticData(&TGetClass(AObjectTraits))) : TNULL;
  return pTraits ? pTraits->GetThrowTrigger() : TNULL;
}

// Null unless the unit is on a throw steer at this moment, so it also serves as the test for a
// unit that is in flight.
AThrowItemSteer* ThrowSteerOf(AUnit* a_pUnit)
{
  ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL;
  return pSteer && pSteer->IsA(&TGetClass(AThrowItemSteer)) ? static_cast<AThrowItemSteer*>(pSteer) : TNULL;
}

void SetAnimating(AUnit* a_pUnit, TBOOL a_bOn)
{
  if (!a_pUnit->IsA(&TGetClass(AAnimatedUnit))) return;
  if (AAnimatableObject* pObject = static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject()) pObject->SetAnimControllersDisabled(!a_bOn);
}

}  // namespace unitprojectile

using unitprojectile::ThrowSteerOf;

// The radius of 1 stays in use when the unit has no steer to ask.
AProjectileWithUnit::AProjectileWithUnit() : m_pSavedSteerType(TNULL), m_fRadius(1.0f) {}

AUnit* AProjectileWithUnit::GetUnitPointer() const
{
  AUnitProxy* pProxy = m_oUnit.Get();
  return pProxy ? pProxy->GetUnit() : TNULL;
}

AProjectile* AProjectileWithUnit::Reset()
{
  // Only the reference goes. The unit gets its steer back in Release, which therefore has to come
  // first for a unit in flight.
  m_oUnit = TNULL;
  return AProjectile::Reset();
}

void AProjectileWithUnit::SetUnit(const TRef<AUnitProxy>& a_rUnit)
{
  // Setting the same unit twice must do nothing: the second pass would find the throw steer in
  // place and wipe the remembered type, and the unit would never get its own steer back.
  if (a_rUnit.Get() == m_oUnit.Get()) return;
  m_oUnit = a_rUnit;
  AUnit* pUnit = GetUnitPointer();
  if (!pUnit) return;
  pUnit->SetMovement(TTRUE);
  ASteer* pSteer = pUnit->GetSteer();
  // The radius is read from the unit's own steer, before the swap below.
  m_fRadius = pSteer ? pSteer->GetRadius() : m_fRadius;
  if (ThrowSteerOf(pUnit))
    m_pSavedSteerType = TNULL;
  else
  {
    m_pSavedSteerType = pSteer ? pSteer->GetClass() : TNULL;
    pUnit->SetSteerType(&TGetClass(AThrowItemSteer));
  }
  AObjectTraits::ThrowTrigger* pThrow = unitprojectile::ThrowTriggerOf(pUnit);
  // A unit without a throw trigger may spin too.
  if (!pThrow || pThrow->m_bCanSpin)
  {
    unitprojectile::SetAnimating(pUnit, TTRUE);
    // SetSteerType may have changed the steer, so it is looked up again instead of using pSteer.
    if (AThrowItemSteer* pThrowSteer = ThrowSteerOf(pUnit)) pThrowSteer->SetTurnModel(TTRUE);
  }
}

void AProjectileWithUnit::SetVelocity(const TVector4& a_rVelocity)
{
  // The steer moves the unit, while the base keeps the copy that GetVelocity and GetDirection
  // read.
  if (AThrowItemSteer* pSteer = ThrowSteerOf(GetUnitPointer())) pSteer->SetVelocity(a_rVelocity);
  AProjectile::SetVelocity(a_rVelocity);
}

void AProjectileWithUnit::OnLaunched()
{
  AUnit* pUnit = GetUnitPointer();
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  if (pSteer)
  {
    pSteer->GetPosition(m_vPosition);
    // Equal positions make the first sweep start at the launch point.
    m_vPrevPosition = m_vPosition;
  }
  if (pUnit && pUnit->IsA(&TGetClass(ACarryableUnit)))
  {
    ACarryableUnitHelper* pHelper = pUnit->GetCarryableHelper();
    // The thrower is made known to the helper before the throw starts; it may be null when the
    // owner has gone.
    pHelper->SetCarrier(GetLauncherOwner());
    pHelper->Throw();
  }
}

TBOOL AProjectileWithUnit::CheckUnitHit(TRef<AUnitProxy>& a_rHitUnit)
{
  // The carried unit sits where the projectile is, so without this entry every test could hit the
  // thrown unit itself.
  AUnit* apIgnore[2] = {GetUnitPointer(), GetLauncherOwner()};
  return CheckUnitHitIgnoring(a_rHitUnit, apIgnore, 2);
}

TBOOL AProjectileWithUnit::Update(TFLOAT a_fDeltaTime)
{
  m_fAge += a_fDeltaTime;
  AThrowItemSteer* pSteer = ThrowSteerOf(GetUnitPointer());
  // The flight ends when the steer comes to rest, or when the unit or its throw steer is gone. The
  // base step is not called, as the steer already moves the unit.
  if (!pSteer || pSteer->IsAtRest())
  {
    Release();
    return TFALSE;
  }
  const TVector4& rSteerPosition = pSteer->GetPositionRef();
  if (!(m_vPrevPosition == rSteerPosition)) m_vPosition = rSteerPosition;
  TBOOL bResult = TFALSE;
  // The test needs the segment from the last frame's position to this one, so it must run before
  // the previous position catches up at the end. A hit and a bounce can both be reported in one
  // frame.
  if (CheckUnitHit(m_oHitUnit))
  {
    OnHitUnit();
    bResult = TTRUE;
  }
  if (pSteer->HasBouncedThisFrame())
  {
    OnLanded();
    bResult = TTRUE;
  }
  m_vPrevPosition = m_vPosition;
  return bResult;
}

void AProjectileWithUnit::Release()
{
  AUnit* pUnit = GetUnitPointer();
  // A unit that was already on a throw steer when set has no saved type and skips this whole
  // block.
  if (pUnit && m_pSavedSteerType)
  {
    pUnit->SetSteerType(m_pSavedSteerType);
    AObjectTraits::ThrowTrigger* pThrow = unitprojectile::ThrowTriggerOf(pUnit);
    if (AEffectService::Get().HasAniEffects())
    {
      // Only a trigger that says not to destroy keeps the unit; one without a trigger is disposed
      // of.
      if (pThrow && !pThrow->m_bDestroy)
      {
        if (ASteer* pSteer = pUnit->GetSteer())
        {
          TVector4 vPosition = pSteer->GetPositionRef();
          // Up is -Y, so this raises the kept unit by KEEP_LIFT.
          vPosition.y -= KEEP_LIFT;
          pSteer->SetPosition(vPosition);
        }
      }
      else
        DisposeOf(pUnit);
    }
  }
  if (pUnit) unitprojectile::SetAnimating(pUnit, TFALSE);
  m_pSavedSteerType = TNULL;
  m_oUnit = TNULL;
  // The base call hands the projectile back to the pool, so the unit and saved type are dropped
  // first and cannot leak into the next throw.
  AProjectile::Release();
}

void AProjectileWithUnit::DisposeOf(AUnit* a_pUnit)
{
  AEffectService& rEffects = AEffectService::Get();
  // With room for another effect the unit fades out after a random wait, or after the shortest
  // wait when there is no random source. Otherwise it is destroyed at once.
  if (rEffects.CanCreateAniEffects(3))
  {
    ARandom* pRandom = ARandom::GetSingleton();
    const TFLOAT fWait = pRandom ? pRandom->m_oRandom.GetFloatMinMax(DISPOSE_WAIT_MIN, DISPOSE_WAIT_MAX) : DISPOSE_WAIT_MIN;
    rEffects.ScheduleUnitRemoval(a_pUnit, fWait, DISPOSE_FADE);
    return;
  }
  if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnits->DestroyUnit(a_pUnit);
}
