/*
 * Turns fire commands into projectiles in flight. A shot goes from ProcessCommand through Fire and
 * Launch to LaunchProjectile, which takes its aim from the owner's steer; a throw goes through
 * FireUnit and LaunchCarriedUnit to LaunchUnitProjectile, which starts at the owner's hand. Both
 * get their projectile from the manager's pools. The fire timer counts up in Update and is set
 * back by LaunchProjectile, so it paces shots, while a throw leaves it alone. The owner is held
 * through a proxy and looked up anew for each use, since it can vanish.
 */
#include "Units/Projectiles/AProjectileLauncher.h"

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Services/ADebugDrawService.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Components/AInventoryComponent.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AObjectTraits.h"
#include "Units/Core/AUnitType.h"
#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/AProjectile.h"
#include "Units/Projectiles/AProjectileWithUnit.h"
#include "Units/Projectiles/ASimpleProjectileManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AProjectileLauncher, TObject, 0, 1)

TINT32 AProjectileLauncher::s_iShotCounter = 0;

namespace projectilelauncher {

// Null when the unit, its type or the traits are missing. GetUnitLaunchSpeed then falls back to
// the default speed, while FireUnit refuses to throw.
AObjectTraits* TraitsOfUnit(AUnit* a_pUnit)
{
  AUnitType* pType = a_pUnit ? a_pUnit->GetUnitType() : TNULL;
  return pType ? static_cast<AObjectTraits*>(pType->GetStaticData(&TGetClass(AObjectTraits))) : TNULL;
}

}  // namespace projectilelauncher

using projectilelauncher::TraitsOfUnit;

// The timer starts at 0 with a delay of 1 s, so a new launcher waits a second unless OnActivate
// readies it. The launch speed of 0 gives a zero base velocity until it is set. The vertical angle
// is 20 degrees in radians.
AProjectileLauncher::AProjectileLauncher()
    : m_fOwnerVelocityShare(0.5f),
      m_fLaunchSpeed(0.0f),
      m_fFireDelay(1.0f),
      m_fFireTimer(0.0f),
      m_fHorizontalScale(1.0f),
      m_fUnitSpeedScale(1.0f),
      m_eGender(2),
      m_pAmmo(TNULL),
      m_pUnitAmmo(TNULL),
      m_bInfiniteAmmo(TFALSE),
      m_fVerticalAngle(0.3490658f),
      m_oHitEmitter(this)
{
}

AProjectileLauncher::~AProjectileLauncher()
{
  m_oOwner = TNULL;
  m_oHitEmitter.Destroy();
}

// Owner

void AProjectileLauncher::SetOwner(AUnit* a_pUnit)
{
  if (a_pUnit)
    a_pUnit->GetProxyRef(m_oOwner);
  else
    m_oOwner = TNULL;
}

AUnit* AProjectileLauncher::GetOwnerUnit() const
{
  AUnitProxy* pProxy = m_oOwner.Get();
  return pProxy ? pProxy->GetUnit() : TNULL;
}

ASteer* AProjectileLauncher::GetOwnerSteer() const
{
  AUnit* pOwner = GetOwnerUnit();
  return pOwner ? pOwner->GetSteer() : TNULL;
}

// On failure the output is left untouched, so GetUnitLaunchPosition can fall back to the launch
// position.
TBOOL AProjectileLauncher::GetOwnerBonePosition(const char* a_szBone, TVector4& a_rOut) const
{
  AUnit* pOwner = GetOwnerUnit();
  if (!pOwner || !pOwner->IsA(&TGetClass(AAnimatedUnit))) return TFALSE;
  AModelInstance* pModel = static_cast<AAnimatedUnit*>(pOwner)->GetModelInstance();
  // A missing model is treated like a missing bone.
  const TINT32 iBone = pModel ? pModel->GetBoneID(TPString8(a_szBone)) : -1;
  if (iBone < 0) return TFALSE;
  TMatrix44 oBone;
  pModel->GetBoneWorldMatrix(iBone, oBone);
  a_rOut = oBone.GetTranslation();
  a_rOut.w = 1.0f;
  return TTRUE;
}

void AProjectileLauncher::UpdateGender()
{
  // Without a profile manager the present gender stays.
  if (APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton()) m_eGender = pProfiles->GetMainGender();
}

void AProjectileLauncher::ThrowHitEvent(AUnit* a_pHitUnit)
{
  TRef<AUnitProxy> oHit;
  // Without a hit unit the event is still thrown, with an empty reference, so listeners must check
  // it.
  if (a_pHitUnit) a_pHitUnit->GetProxyRef(oHit);
  m_oHitEmitter.Throw(&oHit);
}

// Activity and commands

void AProjectileLauncher::OnActivate()
{
  // Starting at the full delay satisfies the test in CanFire; starting at 0 would make the owner
  // wait after each switch. The virtual getter lets a derived launcher's own delay count.
  m_fFireTimer = GetFireDelay();
}

void AProjectileLauncher::OnDeactivate()
{
  m_fFireTimer = GetFireDelay();
}

TBOOL AProjectileLauncher::ProcessCommand(TINT32 a_iCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL a_bCanFire, TBOOL a_bCanFireUnit)
{
  const TInputInterface::EVENT_TYPE eType = a_pEvent ? a_pEvent->GetEventType() : TInputInterface::EVENT_TYPE_DOWN;
  if (a_iCommand == COMMAND_SHOOT)
  {
    if (eType == TInputInterface::EVENT_TYPE_DOWN)
    {
      if (!a_bCanFire) return TFALSE;
      Fire();
      // True says that the press was accepted, not that a shot left: Fire checks CanFire again and
      // may do nothing.
      return TTRUE;
    }
    if (eType == TInputInterface::EVENT_TYPE_UP) OnFireReleased();
    return TFALSE;
  }
  if (a_iCommand == COMMAND_SHOOT_ALT)
  {
    // FireUnit runs only when throwing is allowed, and its answer tells whether a throwable unit
    // was in the hand.
    if (eType == TInputInterface::EVENT_TYPE_DOWN) return a_bCanFireUnit && FireUnit();
    if (eType == TInputInterface::EVENT_TYPE_UP) OnFireUnitReleased();
    return TFALSE;
  }
  return TFALSE;
}

TBOOL AProjectileLauncher::Update(TFLOAT a_fDeltaTime)
{
  m_fFireTimer += a_fDeltaTime;
  if (m_pAmmo) m_pAmmo->Recharge(a_fDeltaTime);
  ADebugDrawService& rDebug = ADebugDrawService::Get();
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  // Only the launcher owned by player 0's unit prints its charge, so several launchers do not
  // write over each other's line.
  if (m_pAmmo && rDebug.IsStatsActive() && pPlayers && GetOwnerUnit() && pPlayers->GetPlayerUnit(0) == GetOwnerUnit())
    rDebug.PrintStat(1, 0xFFFFFFFF, "Charge: %f.2, of %f.2 / %f.2", m_pAmmo->GetAmount(), TFLOAT(m_pAmmo->GetMaxAmount()), m_pAmmo->GetRechargeRate());
  return TFALSE;
}

TBOOL AProjectileLauncher::CanFire()
{
  // Only time counts here, not ammunition. With a delay of 1 s, a timer of 0.9 refuses and 1.0
  // fires.
  return m_fFireTimer >= GetFireDelay();
}

TBOOL AProjectileLauncher::CanFireUnit()
{
  return m_pUnitAmmo && m_fFireTimer >= GetFireDelay() && m_pUnitAmmo->GetShots() != 0;
}

void AProjectileLauncher::Fire()
{
  if (!CanFire()) return;
  Launch();
  PlayFireAnimation();
}

// Aim

// Without an owner: the origin, facing +Z (callers pass unset vectors).
void AProjectileLauncher::GetLaunchPosition(TVector4& a_rOut)
{
  a_rOut = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  if (ASteer* pSteer = GetOwnerSteer()) pSteer->GetPosition(a_rOut);
}

void AProjectileLauncher::GetAimDirection(TVector4& a_rOut)
{
  a_rOut = TVector4(0.0f, 0.0f, 1.0f, 0.0f);
  if (ASteer* pSteer = GetOwnerSteer()) pSteer->GetFacing(a_rOut);
}

void AProjectileLauncher::GetBaseVelocity(TVector4& a_rOut)
{
  GetAimDirection(a_rOut);
  a_rOut.Multiply(m_fLaunchSpeed);
}

void AProjectileLauncher::GetLaunchVelocity(TVector4& a_rOut)
{
  GetBaseVelocity(a_rOut);
  TVector4 vFlat;
  // The base velocity is asked for twice, so an override of GetBaseVelocity must give the same
  // answer both times.
  GetBaseVelocity(vFlat);
  vFlat.y = 0.0f;
  // Adding the flat part times (scale - 1) scales x and z but leaves y alone: base (10, -4, 0)
  // with scale 1.5 gains (5, 0, 0) and becomes (15, -4, 0).
  a_rOut += vFlat * (m_fHorizontalScale - 1.0f);
  if (ASteer* pSteer = GetOwnerSteer())
  {
    TVector4 vOwner;
    pSteer->GetVelocity(vOwner);
    // With the default share of 0.5, an owner running at 6 adds 3 in its direction of travel.
    a_rOut += vOwner * m_fOwnerVelocityShare;
  }
}

void AProjectileLauncher::GetUnitLaunchPosition(TVector4& a_rOut)
{
  if (!GetOwnerBonePosition(HAND_BONE, a_rOut)) GetLaunchPosition(a_rOut);
}

void AProjectileLauncher::GetUnitLaunchDirection(TVector4& a_rOut, AUnit*)
{
  GetAimDirection(a_rOut);
}

TFLOAT AProjectileLauncher::GetUnitLaunchSpeed(AUnit* a_pUnit)
{
  AObjectTraits* pTraits = TraitsOfUnit(a_pUnit);
  AObjectTraits::ThrowTrigger* pThrow = pTraits ? pTraits->GetThrowTrigger() : TNULL;
  // A unit without a throw trigger leaves at 15 times the scale, so a scale of 2 gives 30.
  return m_fUnitSpeedScale * (pThrow ? pThrow->m_fBaseThrowSpeed : DEFAULT_THROW_SPEED);
}

void AProjectileLauncher::GetUnitLaunchVelocity(TVector4& a_rOut, AUnit* a_pUnit)
{
  GetUnitLaunchDirection(a_rOut, a_pUnit);
  a_rOut.Multiply(GetUnitLaunchSpeed(a_pUnit));
}

// Shots

AProjectile* AProjectileLauncher::Launch()
{
  ASimpleProjectileManager* pManager = ASimpleProjectileManager::GetSingleton();
  if (!m_pAmmo || !pManager) return TNULL;
  // The pool may have nothing to give; LaunchProjectile accepts null and passes it on.
  return LaunchProjectile(pManager->AcquireProjectile(m_pAmmo->GetProjectileType()));
}

AProjectile* AProjectileLauncher::LaunchProjectile(AProjectile* a_pProjectile)
{
  if (!a_pProjectile || !m_pAmmo) return TNULL;
  a_pProjectile->Reset();
  // With no shot left the projectile still flies, but neither the timer nor the ammunition
  // changes. Infinite ammunition keeps its amount yet still restarts the timer, so the rate of
  // fire holds.
  if (m_pAmmo->GetShots() > 0)
  {
    m_fFireTimer = 0.0f;
    if (!m_bInfiniteAmmo) m_pAmmo->Decrement();
  }
  TVector4 vVelocity, vPosition;
  GetLaunchVelocity(vVelocity);
  GetLaunchPosition(vPosition);
  a_pProjectile->SetVelocity(vVelocity);
  a_pProjectile->SetLifetime(AProjectile::LAUNCH_LIFETIME);
  a_pProjectile->SetLauncher(this);
  a_pProjectile->SetPosition(vPosition);
  // Both hooks run once velocity, lifetime, launcher and position are set, so they see a complete
  // projectile and whatever they change lasts.
  m_pAmmo->OnLaunch(a_pProjectile);
  OnProjectileLaunched(a_pProjectile);
  return a_pProjectile;
}

AUnit* AProjectileLauncher::GetHeldUnit() const
{
  AUnit* pOwner = GetOwnerUnit();
  if (!pOwner || !pOwner->IsA(&TGetClass(AAnimatedUnit))) return TNULL;
  return static_cast<AAnimatedUnit*>(pOwner)->GetAttachedUnit(TPString8(HAND_BONE), -1);
}

TBOOL AProjectileLauncher::FireUnit()
{
  AUnit* pHeld = GetHeldUnit();
  AObjectTraits* pTraits = TraitsOfUnit(pHeld);
  if (!pTraits || !pTraits->GetThrowTrigger()) return TFALSE;
  LaunchCarriedUnit();
  // True means that a throwable unit was held; LaunchCarriedUnit can still back out when no
  // projectile is to be had.
  return TTRUE;
}

void AProjectileLauncher::LaunchCarriedUnit()
{
  AUnit* pHeld = GetHeldUnit();
  ASimpleProjectileManager* pManager = ASimpleProjectileManager::GetSingleton();
  if (!pHeld || !pManager) return;
  // The projectile is acquired before the unit leaves the hand, so a failure here leaves the unit
  // held. LaunchAt relies on that to notice it.
  AProjectile* pProjectile = pManager->AcquireProjectile(m_pUnitAmmo ? m_pUnitAmmo->GetProjectileType() : ASimpleProjectileManager::TYPE_UNIT);
  if (!pProjectile) return;
  pProjectile->Reset();
  // Not null here: GetHeldUnit finds a unit only through an existing animated owner, which also
  // makes the cast below valid.
  AUnit* pOwner = GetOwnerUnit();
  if (AInventoryGroupComponent* pInventory = pOwner->GetComponent<AInventoryGroupComponent>())
    if (AInventoryComponent* pHand = pInventory->GetGroup(TPString8("Hand")))
      if (AUnitType* pType = pHeld->GetUnitType()) pHand->RemoveItems(pType->GetName(), 1, TFALSE);
  // Removing the item from the inventory may already have emptied the hand, so the unit is
  // detached only if it still hangs there.
  if (GetHeldUnit() == pHeld)
  {
    ASteer* pSteer = pOwner->GetSteer();
    static_cast<AAnimatedUnit*>(pOwner)->DetachUnit(pHeld, TTRUE, pSteer && pSteer->GetKinematics() != TNULL);
  }
  LaunchUnitProjectile(pProjectile, pHeld);
}

void AProjectileLauncher::LaunchUnitProjectile(AProjectile* a_pProjectile, AUnit* a_pUnit)
{
  // Only a projectile that can carry a unit will do, as the cast below depends on it.
  if (!a_pProjectile || !a_pUnit || !a_pProjectile->IsA(&TGetClass(AProjectileWithUnit))) return;
  AProjectileWithUnit* pCarrier = static_cast<AProjectileWithUnit*>(a_pProjectile);
  pCarrier->Reset();
  pCarrier->SetLifetime(UNIT_LIFETIME);
  pCarrier->SetLauncher(this);
  TVector4 vPosition;
  GetUnitLaunchPosition(vPosition);
  pCarrier->SetPosition(vPosition);

  if (a_pUnit->IsA(&TGetClass(AVisibleUnit))) static_cast<AVisibleUnit*>(a_pUnit)->SetVisible(TTRUE);
  TRef<AUnitProxy> oUnit;
  pCarrier->SetUnit(a_pUnit->GetProxyRef(oUnit));
  // The steer must be fetched after SetUnit, which may replace it with a throw steer; a pointer
  // taken earlier would be the old one.
  ASteer* pSteer = a_pUnit->GetSteer();
  if (pSteer) pSteer->SetPosition(vPosition);

  TVector4 vVelocity;
  GetUnitLaunchVelocity(vVelocity, a_pUnit);
  AObjectTraits* pTraits = TraitsOfUnit(a_pUnit);
  // Up is -Y, so the trigger's value is subtracted to lift the throw: y velocity -2 with a value
  // of 3 becomes -5.
  if (AObjectTraits::ThrowTrigger* pThrow = pTraits ? pTraits->GetThrowTrigger() : TNULL) vVelocity.y -= pThrow->m_fUpDirection;
  // The velocity goes to the steer because the steer moves the unit and the carrier follows its
  // position.
  if (pSteer) pSteer->SetVelocity(vVelocity);
  OnUnitLaunched(pCarrier);
}

void AProjectileLauncher::PlayFireAnimation()
{
  AUnit* pOwner = GetOwnerUnit();
  ASteer* pSteer = pOwner ? pOwner->GetSteer() : TNULL;
  if (!pSteer || pSteer->GetSpeed() >= 1.0f || !pOwner->IsA(&TGetClass(AAnimatedUnit))) return;
  AAnimatableObject* pObject = static_cast<AAnimatedUnit*>(pOwner)->GetAnimatableObject();
  const TPString8 oSquirt("squirt");
  if (!pObject || !pObject->HasNamedAnimation(oSquirt)) return;
  // Other steers keep their running animations and simply get the new one queued.
  if (pSteer->IsA(&TGetClass(APlayerSteer)))
  {
    if (static_cast<APlayerSteer*>(pSteer)->GetState() != APlayerSteer::STATE_WALKING) return;
    pObject->KillAllAnimations();
  }
  pObject->QueueAnimation(oSquirt);
}

TBOOL AProjectileLauncher::LaunchAt(const TVector4& a_rTarget, TFLOAT a_fAngle, TBOOL a_bUnit)
{
  AUnit* pHeld = a_bUnit ? GetHeldUnit() : TNULL;
  if (a_bUnit && !pHeld) return TFALSE;
  // The turn comes before the start point is read, since the hand's position can depend on which
  // way the owner faces.
  if (ASteer* pSteer = GetOwnerSteer())
  {
    TVector4 vOwner;
    pSteer->GetPosition(vOwner);
    TVector4 vFacing(a_rTarget.x - vOwner.x, 0.0f, a_rTarget.z - vOwner.z, 0.0f);
    // A target directly above or below gives no direction, so the owner keeps its facing.
    if (vFacing.MagnitudeSq() > 0.0f)
    {
      vFacing.Normalise();
      pSteer->SetDirection(vFacing);
    }
  }
  TVector4 vFrom, vVelocity;
  if (a_bUnit)
    GetUnitLaunchPosition(vFrom);
  else
    GetLaunchPosition(vFrom);
  const TBOOL bArc = AAimedSquirtProjectileLauncher::ComputeLaunchVelocityForAngle(a_fAngle, vFrom, a_rTarget, vVelocity);
  if (!a_bUnit)
  {
    AProjectile* pShot = Launch();
    // Launch has already set the launcher's own velocity; the arc replaces it only when one
    // exists.
    if (pShot && bArc) pShot->SetVelocity(vVelocity);
    return pShot != TNULL;
  }
  LaunchCarriedUnit();
  // The unit still being in the hand means that LaunchCarriedUnit backed out. Otherwise its steer
  // is fetched anew below, because the throw may have swapped it.
  if (GetHeldUnit() == pHeld) return TFALSE;
  if (bArc && pHeld->GetSteer()) pHeld->GetSteer()->SetVelocity(vVelocity);
  return TTRUE;
}
