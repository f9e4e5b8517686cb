/*
 * Turns one Fire into a short stream of milk projectiles filled with particles. Fire launches the
 * first piece and starts m_fSquirtTime; Update then counts that time down, replaces a piece that
 * has hit, and has EmitParticles spray from four points into the current one. ContinueStream
 * supplies each further piece, also when the current one is too old or full. m_bFreshSquirt marks
 * a squirt whose emitters have no earlier position to blend from yet. Update must find or launch a
 * piece before EmitParticles runs, as that uses m_pStreamProjectile unchecked.
 */
#include "Units/Projectiles/AMilkSquirtProjectileLauncher.h"

#include "ARandom.h"
#include "Helpers/AHintManager.h"
#include "Math/TQuaternion.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "Services/AEffectService.h"
#include "Services/ASoundService.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Units/Projectiles/AMilkProjectile.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AMilkSquirtProjectileLauncher, AProjectileLauncher, 0, 1)

namespace milksquirt {

TFLOAT RandomBetween(TFLOAT a_fMin, TFLOAT a_fMax)
{
  ARandom* pRandom = ARandom::GetSingleton();
  // Without a generator the middle of the range is used, so 0.9 to 1.1 gives 1.0.
  return pRandom ? pRandom->m_oRandom.GetFloatMinMax(a_fMin, a_fMax) : (a_fMin + a_fMax) * 0.5f;
}

// The rotation that takes +Z to the direction.
TQuaternion RotationFromZ(const TVector4& a_rDirection)
{
  TVector4 vTo = a_rDirection;
  vTo.Normalise();
  TQuaternion oRotation;
  oRotation.SetVectorDirection(vTo.AsVector3(), TVector3(0.0f, 0.0f, 1.0f));
  return oRotation;
}

}  // namespace milksquirt

AMilkSquirtProjectileLauncher::AMilkSquirtProjectileLauncher()
    : m_fSquirtTime(NO_SQUIRT), m_pStreamProjectile(TNULL), m_bFreshSquirt(TFALSE)
{
  // The capacity must be set before the amount: SetAmount clamps to it, and the default capacity
  // of 5 would cut the 10 to 5.
  m_oMilkAmmo.SetMaxAmount(20);
  m_oMilkAmmo.SetAmount(10);
  m_oMilkAmmo.SetRechargeRate(0.5f);
  m_oMilkAmmo.SetProjectileType(0);
  SetAmmo(&m_oMilkAmmo);
  m_fLaunchSpeed = 15.0f;
  AEffectService& rEffects = AEffectService::Get();
  m_iOutOfMilkEffect = rEffects.FindEffectType("outofmilksquirt");
  m_iMuzzleFlashEffect = rEffects.FindEffectType("milkmussleflash");
}

void AMilkSquirtProjectileLauncher::StopSquirt()
{
  // IsSquirting counts 0 as running, so the idle value has to lie just below it.
  m_fSquirtTime = NO_SQUIRT;
  m_bFreshSquirt = TFALSE;
}

void AMilkSquirtProjectileLauncher::OnActivate()
{
  StopSquirt();
  AProjectileLauncher::OnActivate();
}

void AMilkSquirtProjectileLauncher::OnDeactivate()
{
  StopSquirt();
  AProjectileLauncher::OnDeactivate();
}

// Aim

void AMilkSquirtProjectileLauncher::GetLaunchPosition(TVector4& a_rOut)
{
  if (!GetOwnerBonePosition(UDDER_BONE, a_rOut)) AProjectileLauncher::GetLaunchPosition(a_rOut);
  a_rOut.w = 1.0f;
}

void AMilkSquirtProjectileLauncher::GetAimDirection(TVector4& a_rOut)
{
  TVector4 vFacing(0.0f, 0.0f, 1.0f, 1.0f);
  if (ASteer* pSteer = GetOwnerSteer()) pSteer->GetFacing(vFacing);
  vFacing.NormaliseXZ();
  const TFLOAT fCos = TMath::Cos(m_fVerticalAngle);
  // Up is negative y, so a positive angle raises the aim. At 30 degrees the horizontal part
  // shrinks to 0.866 and y becomes -0.5, which keeps the length at 1.
  a_rOut.Set(vFacing.x * fCos, -TMath::Sin(m_fVerticalAngle), vFacing.z * fCos, vFacing.w);
}

// Shots

TBOOL AMilkSquirtProjectileLauncher::CanFire()
{
  // The rounded amount decides: 0.4 gives no shot, 0.5 gives one. At the initial recharge rate, an
  // empty launcher therefore has a shot again after one second.
  return m_pAmmo && m_pAmmo->GetShots() > 0 && AProjectileLauncher::CanFire();
}

void AMilkSquirtProjectileLauncher::Fire()
{
  if (CanFire())
  {
    AProjectile* pProjectile = Launch();
    if (!pProjectile) return;
    // Only Fire raises the counter. ContinueStream passes on the value it finds, so the later
    // pieces of a squirt can share its number.
    TakeStreamProjectile(pProjectile, ++s_iShotCounter);
    PlayFireAnimation();
    TVector4 vPosition, vAim;
    GetLaunchPosition(vPosition);
    GetAimDirection(vAim);
    AEffectService::Get().CreateEffect(m_iMuzzleFlashEffect, vPosition, vAim);
    m_fSquirtTime = SQUIRT_TIME;
    m_bFreshSquirt = TTRUE;
    TUtil::Log(TUtil::LogType_Info, "[milk] squirt %d, milk %d\n", s_iShotCounter, m_pAmmo->GetShots());
    return;
  }
  // A press refused for another reason, such as the fire delay, gets no reaction while there is
  // still a shot of milk.
  if (!m_pAmmo || m_pAmmo->GetShots() < 1) ReactOutOfMilk();
}

void AMilkSquirtProjectileLauncher::ReactOutOfMilk()
{
  TVector4 vPosition, vFacing(0.0f, 0.0f, 1.0f, 1.0f);
  GetLaunchPosition(vPosition);
  if (ASteer* pSteer = GetOwnerSteer()) pSteer->GetFacing(vFacing);
  AEffectService::Get().CreateEffect(m_iOutOfMilkEffect, vPosition, vFacing);
  const TINT32 iCue = m_eGender == 1 ? CUE_OUT_OF_MILK_ALT : CUE_OUT_OF_MILK;
  ASoundService::Get().PlayCueAtPosition(iCue, vPosition);
  TUtil::Log(TUtil::LogType_Info, "[milk] out of milk, cue %d\n", iCue);
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  APlayerSet* pSet = pPlayers ? pPlayers->GetCurrentPlayerSet() : TNULL;
  AUnit* pOwner = GetOwnerUnit();
  if (pOwner && pSet && pSet->GetHumanPlayerUnit(0) == pOwner)
    if (AHintManager* pHints = AHintManager::GetSingleton()) pHints->ShowOutOfMilkMessage();
}

void AMilkSquirtProjectileLauncher::TakeStreamProjectile(AProjectile* a_pProjectile, TINT32 a_iStreamId)
{
  // A projectile of another class leaves the stream without a piece, which ContinueStream reports
  // as failure.
  m_pStreamProjectile = a_pProjectile && a_pProjectile->IsA(&TGetClass(AMilkProjectile)) ? static_cast<AMilkProjectile*>(a_pProjectile) : TNULL;
  if (m_pStreamProjectile) m_pStreamProjectile->SetStreamId(a_iStreamId);
}

TBOOL AMilkSquirtProjectileLauncher::ContinueStream()
{
  ALaunchAmmo* pAmmo = GetAmmo();
  if (!pAmmo) return TFALSE;
  // The milk goes in before the launch that costs it, so a squirt can go on after its first shot
  // took the last of the milk. From 7 the amount goes to 8 and back to 7.
  pAmmo->Increment();
  AProjectile* pProjectile = Launch();
  TakeStreamProjectile(pProjectile, s_iShotCounter);
  if (m_pStreamProjectile) return TTRUE;
  // No piece came, so the added milk is taken out again.
  pAmmo->Decrement();
  return TFALSE;
}

void AMilkSquirtProjectileLauncher::OnProjectileLaunched(AProjectile* a_pProjectile)
{
  a_pProjectile->OnLaunched();
  TVector4 vPosition;
  GetLaunchPosition(vPosition);
  ASoundService::Get().PlayCueAtPosition(m_eGender == 1 ? CUE_SQUIRT_ALT : CUE_SQUIRT, vPosition);
}

void AMilkSquirtProjectileLauncher::OnUnitLaunched(AProjectile* a_pProjectile)
{
  a_pProjectile->OnLaunched();
}

// The stream

TBOOL AMilkSquirtProjectileLauncher::Update(TFLOAT a_fDeltaTime)
{
  AProjectileLauncher::Update(a_fDeltaTime);
  // The time is taken off before the test, so the frame that brings it below 0 emits nothing. It
  // goes on falling while no squirt runs, which does no more than keep it negative.
  m_fSquirtTime -= a_fDeltaTime;
  if (m_fSquirtTime < 0.0f)
  {
    m_pStreamProjectile = TNULL;
    return TFALSE;
  }
  // A piece that hit has gone back to its pool: the stream goes on in a
  // new one.
  if (m_pStreamProjectile && !m_pStreamProjectile->IsLive()) m_pStreamProjectile = TNULL;
  // A failed launch leaves m_fSquirtTime running, so the next update tries again until the time is
  // up.
  if (!m_pStreamProjectile && !ContinueStream())
  {
    m_bFreshSquirt = TFALSE;
    return TFALSE;
  }
  if (!AEffectService::Get().HasMilkParticles()) return TFALSE;
  // The flag falls only once all four emitters have stored a position and direction for the next
  // frame to blend from.
  if (EmitParticles(a_fDeltaTime)) m_bFreshSquirt = TFALSE;
  return TFALSE;
}

TBOOL AMilkSquirtProjectileLauncher::EmitParticles(TFLOAT a_fDeltaTime)
{
  TVector4 vPosition, vFacing(0.0f, 0.0f, 1.0f, 1.0f), vAim;
  GetLaunchPosition(vPosition);
  if (ASteer* pSteer = GetOwnerSteer()) pSteer->GetFacing(vFacing);
  TVector4 vSide;
  vSide.CrossProduct(vFacing, TVector4(0.0f, -1.0f, 0.0f, 1.0f));
  const TVector4 vUp(0.0f, -0.05f, 0.0f, 0.0f);
  const TVector4 vS = vSide * 0.05f;
  // The points sit at the corners of a small upright rectangle across the facing, the first two
  // higher. Their forward offsets of 0.25, 0.15, 0.05 and 0 stagger them.
  const TVector4 avPoints[NUM_EMITTERS] = {vPosition - vS + vUp + vFacing * 0.25f, vPosition + vS + vUp + vFacing * 0.15f,
                                           vPosition - vS - vUp + vFacing * 0.05f, vPosition + vS - vUp};
  GetAimDirection(vAim);
  // The age is tested before emitting, so this frame's particles already go into the new piece.
  if (m_pStreamProjectile->GetAge() > STREAM_PIECE_AGE && !ContinueStream())
  {
    m_bFreshSquirt = TFALSE;
    return TFALSE;
  }
  for (TINT32 i = 0; i < NUM_EMITTERS; i++)
    if (!EmitFrom(m_aEmitters[i], avPoints[i], vAim, vSide, a_fDeltaTime)) return TFALSE;
  return TTRUE;
}

TBOOL AMilkSquirtProjectileLauncher::EmitFrom(AMilkSquirtEmitter& a_rEmitter, const TVector4& a_rPoint, const TVector4& a_rAim, const TVector4& a_rSide,
                                             TFLOAT a_fDeltaTime)
{
  AEffectService& rEffects = AEffectService::Get();
  AEffectService::MilkParticleData oData = {0.0f, 0.0f, 0.0f, 0.0f};
  rEffects.GetMilkParticleData(oData);
  TVector4 vCurrent = a_rPoint;
  // Fractions carry over between frames. With 0.5 left and 1.6 added, the sum of 2.1 emits two
  // particles and leaves 0.1.
  a_rEmitter.m_fAccumulator += a_fDeltaTime * oData.fEmissionRate;
  const TINT32 iCount = TINT32(a_rEmitter.m_fAccumulator);
  const TFLOAT fInverse = iCount > 0 ? 1.0f / TFLOAT(iCount) : 0.0f;
  const TFLOAT fTimeStep = fInverse * a_fDeltaTime;
  TVector4 vStep(0.0f, 0.0f, 0.0f, 0.0f);
  TQuaternion oFrom, oTo;
  if (!m_bFreshSquirt)
  {
    // The step leads back from the present point to last frame's. Four particles start at 0, 1/4,
    // 1/2 and 3/4 of that way, which closes the gap a moving owner would leave in the stream.
    vStep = (a_rEmitter.m_vLastPosition - vCurrent) * fInverse;
    oFrom = milksquirt::RotationFromZ(a_rAim);
    oTo = milksquirt::RotationFromZ(a_rEmitter.m_vLastDirection);
  }
  for (TINT32 k = 0; a_rEmitter.m_fAccumulator >= 1.0f; k++)
  {
    // A full piece is replaced before the spawn, since AddParticle would drop the index and nobody
    // would then hand that particle back.
    if (m_pStreamProjectile->GetParticleCount() >= AMilkProjectile::MAX_PARTICLES && !ContinueStream()) return TFALSE;
    TVector4 vDirection = a_rAim;
    if (!m_bFreshSquirt)
    {
      TQuaternion oBlend;
      // The direction turns from the present aim toward the last one at the same pace as the
      // position moves back.
      TQuaternion::Slerp(oBlend, oFrom, oTo, TFLOAT(k) * fInverse);
      TVector3 vRotated;
      TQuaternion::RotateVector(vRotated, oBlend, TVector3(0.0f, 0.0f, 1.0f));
      vDirection.Set(vRotated.x, vRotated.y, vRotated.z, a_rAim.w);
    }
    const TFLOAT fSpeed = m_fLaunchSpeed * milksquirt::RandomBetween(1.0f - oData.fSpeedVariance, 1.0f + oData.fSpeedVariance);
    TVector4 vVelocity = vDirection * fSpeed + a_rSide * milksquirt::RandomBetween(-oData.fSideSpread, oData.fSideSpread);
    vVelocity.y += milksquirt::RandomBetween(-oData.fVerticalSpread, oData.fVerticalSpread);
    const TINT32 iIndex = rEffects.SpawnMilkParticle(vCurrent, vVelocity);
    // A negative index means no particle was spawned. The accumulator is still lowered below, so
    // the loop ends either way.
    if (iIndex >= 0)
    {
      m_pStreamProjectile->AddParticle(iIndex);
      // Later k stand for earlier moments, so each particle is advanced by the time it would
      // already have flown. With four in 0.02 seconds, these are 0, 0.005, 0.01 and 0.015.
      rEffects.AdvanceMilkParticle(iIndex, TFLOAT(k) * fTimeStep);
    }
    if (!m_bFreshSquirt) vCurrent += vStep;
    a_rEmitter.m_fAccumulator -= 1.0f;
  }
  // The undisplaced point is kept, not vCurrent, which has walked back toward the previous frame.
  a_rEmitter.m_vLastPosition = a_rPoint;
  a_rEmitter.m_vLastDirection = a_rAim;
  return TTRUE;
}
