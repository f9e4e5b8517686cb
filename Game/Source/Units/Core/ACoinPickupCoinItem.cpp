/*
 * Runs a coin from spawn through collection to its end. Collect only sets the state and starts the
 * motion; UpdateComponents carries it on each frame, either as the coin's own flight with a fade
 * or by waiting for the bone-tracking effect to finish. The collector and the choice of tracking
 * should be set before Collect, which reads both. The effect handle is shared by these steps: zero
 * means none, and whoever releases it clears it.
 */
#include "Units/Core/ACoinPickupCoinItem.h"

#include "Assets/AModelInstance.h"
#include "Physics/ACollisionObject.h"
#include "Render/AShadowManager.h"
#include "Services/AEffectService.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnitManager.h"

using namespace Vorlen;

TDEFINE_CLASS(ACoinPickupCoinItem, AAnimatedUnit, 0, 1)

ACoinPickupCoinItem::ACoinPickupCoinItem()
    : m_pCollector(TNULL),
      m_bCollected(TFALSE),
      m_bArrived(TFALSE),
      m_bUnclaimed(TTRUE),
      m_fOpacity(1.0f),
      m_iValue(0),
      m_bPulse(TFALSE),
      m_bTrackToCollector(TFALSE),
      m_fTime(0.0f),
      m_uiTrackEffect(0),
      m_vHomePosition(0.0f, 0.0f, 0.0f, 1.0f)
{
}

TBOOL ACoinPickupCoinItem::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  if (!AAnimatedUnit::OnSpawn(a_rParams)) return TFALSE;
  AddFlags(STATE_UPDATE_COMPONENTS);
  m_fTime = 0.0f;
  if (AShadowManager* pShadows = AShadowManager::GetSingleton()) pShadows->AddShadow(this, 0.5f, -1, -0.05f, 32, 0);
  if (a_rParams.m_iModelIndex > TRACK_EFFECT_PARAM)
  {
    CreateTrackEffect();
    if (ACollisionObject* pCollision = GetCollisionObject()) pCollision->SetFlags(0x800);
  }
  m_bCollected = TFALSE;
  m_bArrived = TFALSE;
  m_bUnclaimed = TTRUE;
  return TTRUE;
}

void ACoinPickupCoinItem::CreateTrackEffect()
{
  AEffectService& rEffects = AEffectService::Get();
  // When the effects refuse, no handle is stored, which is why the users of m_uiTrackEffect test
  // it first.
  if (!rEffects.HasAniEffects() || !rEffects.CanCreateAniEffects(1)) return;
  const AEffectService::TrackBone oTrack = {0.6f, 0.5f, 40.0f, 20.0f};
  m_uiTrackEffect = rEffects.CreateTrackBoneEffect(this, oTrack);
}

void ACoinPickupCoinItem::OnDespawn()
{
  if (m_uiTrackEffect) AEffectService::Get().ReleaseAniEffect(m_uiTrackEffect);
  // Cleared so that the same handle is not released a second time.
  m_uiTrackEffect = 0;
  AAnimatedUnit::OnDespawn();
}

void ACoinPickupCoinItem::Destroy()
{
  // A coin already marked for deletion is not handed to the manager again.
  if (AUnitManager* pUnits = AUnitManager::GetSingleton())
    if (!IsMarkedForDeletion()) pUnits->DestroyUnit(this);
}

void ACoinPickupCoinItem::SetCollector(AUnit* a_pCollector)
{
  m_pCollector = a_pCollector;
  if (m_uiTrackEffect) AEffectService::Get().SetTrackBoneTarget(m_uiTrackEffect, a_pCollector, TNULL);
}

void ACoinPickupCoinItem::Collect(TBOOL a_bCollected)
{
  m_bCollected = a_bCollected;
  m_fOpacity = 1.0f;
  m_bArrived = TFALSE;
  ASteer* pSteer = GetSteer();
  if (m_bTrackToCollector)
  {
    if (!m_uiTrackEffect) return;
    AEffectService& rEffects = AEffectService::Get();
    rEffects.SetTrackBoneTarget(m_uiTrackEffect, m_pCollector, "c_spine");
    rEffects.SetAniEffectActive(m_uiTrackEffect, TTRUE);
    return;
  }
  if (a_bCollected)
  {
    if (pSteer) pSteer->SetVelocity(GetThrowVelocity());
    return;
  }
  SetVisible(TTRUE);
  if (pSteer) pSteer->SetPosition(m_vHomePosition);
  SetOpacity(m_fOpacity);
}

TVector4 ACoinPickupCoinItem::GetThrowVelocity() const
{
  TVector4 vDirection(0.0f, -1.0f, 0.0f, 1.0f);
  ASteer* pSteer = GetSteer();
  ASteer* pTarget = m_pCollector ? m_pCollector->GetSteer() : TNULL;
  if (pSteer && pTarget)
  {
    vDirection = pTarget->GetPositionRef() - pSteer->GetPositionRef();
    // The collector's height is replaced before normalising, so the descent depends on the level
    // distance alone. An offset of 3 and 4 gives a length of about 5 and a downward speed of about
    // 0.16; right above the collector the coin drops at the full 4.
    vDirection.y = THROW_HEIGHT;
    vDirection.Normalise();
    vDirection.w = 1.0f;
  }
  return vDirection * THROW_SPEED;
}

void ACoinPickupCoinItem::UpdateComponents(TFLOAT a_fDeltaTime)
{
  m_fTime += a_fDeltaTime;
  if (IsVisible()) UpdateShown(a_fDeltaTime);
  // Being collected is part of the test because an effect that Collect has not switched on yet may
  // be inactive too.
  if (m_bCollected && !m_bArrived && m_uiTrackEffect && !AEffectService::Get().IsAniEffectActive(m_uiTrackEffect))
  {
    m_bArrived = TTRUE;
    // The finished effect (or one the effects ended, its collector gone)
    // is handed back; the coin is done with it.
    AEffectService::Get().ReleaseAniEffect(m_uiTrackEffect);
    m_uiTrackEffect = 0;
  }
  AAnimatedUnit::UpdateComponents(a_fDeltaTime);
}

void ACoinPickupCoinItem::UpdateShown(TFLOAT a_fDeltaTime)
{
  ASteer* pSteer = GetSteer();
  if (!pSteer) return;
  TVector4 vPosition, vFacing;
  pSteer->GetPosition(vPosition);
  pSteer->GetFacing(vFacing);
  if (!m_bArrived)
  {
    vFacing.RotateAroundAxis(TVector4(0.0f, 1.0f, 0.0f, 0.0f), SPIN_SPEED * a_fDeltaTime);
    pSteer->SetDirection(vFacing);
  }
  if (m_bCollected && !m_bTrackToCollector)
  {
    // Aimed anew each frame, so the coin follows a collector that moves.
    pSteer->SetVelocity(GetThrowVelocity());
    // Tested before the step, so the coin is hidden on the frame after its opacity reaches zero,
    // about five seconds from 1 at 0.2 per second. Once hidden, it no longer gets here.
    if (m_fOpacity <= 0.0f)
      SetVisible(TFALSE);
    else
    {
      SetOpacity(m_fOpacity);
      m_fOpacity -= FADE_SPEED * a_fDeltaTime;
    }
  }
  if (m_bPulse)
  {
    TFLOAT fAngle = TMath::PI * PULSE_RATE * m_fTime;
    TMath::NormaliseAngle(fAngle);
    // Maps the cosine from -1..1 to 0..1: opacity is 1 at time 0, 0 at half a second and 1 again
    // at one second. It comes after the fade, so a pulsing coin shows this value while m_fOpacity
    // stays untouched.
    SetOpacity((TMath::Cos(fAngle) + 1.0f) * 0.5f);
  }
  if (AModelInstance* pModel = GetModelInstance()) pModel->SetPositionAndDirection(vPosition, vFacing);
}
