// The flights of items that the inventories ask for: chains of animated
// effects ending in the carrier effect.
#include "FX/AAniEffectManager.h"
#include "FX/AHudTrackBoneAniEffect.h"
#include "FX/AInventoryAniEffect.h"
#include "FX/ASwirlTrackHudAniEffect.h"
#include "FX/ATrackBoneAniEffect.h"
#include "FX/AWaitAniEffect.h"
#include "Math/TQuaternion.h"

using namespace Vorlen;

namespace anieffects {

// The quarter turn of roll the flying items take.
TQuaternion QuarterRoll()
{
  // 1.5707964 radians is half of pi, or 90 degrees, given as roll with no pitch or yaw.
  TQuaternion oRotation;
  oRotation.SetFromEulerRollPitchYaw(1.5707964f, 0.0f, 0.0f);
  return oRotation;
}

}  // namespace anieffects

// The chain is wait, swirl, carrier: 0.1 seconds of waiting, the spin to the screen point, then
// the hand-over to the receiver. The manager owns all three effects, and each link starts when the
// one before it finishes.
void AAniEffectManager::FlyPickupToScreen(AUnit* a_pUnit, AUnit* a_pReceiver, const TVector2& a_rTarget)
{
  AInventoryAniEffect* pCarrier = CreateEffect<AInventoryAniEffect>();
  if (pCarrier)
  {
    pCarrier->SetUnit(a_pUnit);
    pCarrier->SetReceiver(a_pReceiver);
  }
  ASwirlTrackHudAniEffect* pSwirl = CreateEffect<ASwirlTrackHudAniEffect>();
  AWaitAniEffect* pWait = CreateEffect<AWaitAniEffect>();
  if (pSwirl) pSwirl->Setup(a_pUnit, a_rTarget, anieffects::QuarterRoll(), 5.0f, 12.0f, 0.0f, 0.25f);
  if (pWait)
  {
    pWait->SetUnit(a_pUnit);
    pWait->SetDuration(0.1f);
    pWait->SetNext(pSwirl);
  }
  if (pSwirl)
  {
    pSwirl->SetNext(pCarrier);
    pSwirl->SetSpinRate(5.0f);
  }
}

// Runs wait, swirl, bone tracking and carrier in that order. All four effects are made before any
// is set up, so a failure can be undone before the item is touched.
void AAniEffectManager::FlyTakeOutToReceiver(AUnit* a_pUnit, AUnit* a_pReceiver, const AEffectService::TakeOutFlight& a_rFlight)
{
  AInventoryAniEffect* pCarrier = CreateEffect<AInventoryAniEffect>();
  ASwirlTrackHudAniEffect* pSwirl = CreateEffect<ASwirlTrackHudAniEffect>();
  AHudTrackBoneAniEffect* pTrack = CreateEffect<AHudTrackBoneAniEffect>();
  AWaitAniEffect* pWait = CreateEffect<AWaitAniEffect>();
  if (!pCarrier || !pSwirl || !pTrack || !pWait)
  {
    // Room was checked; a chain with a gap would leave the item in the air.
    ReleaseEffect(pCarrier);
    // ReleaseEffect ignores null, so this drops exactly the effects that were made, whichever one
    // failed.
    ReleaseEffect(pSwirl);
    ReleaseEffect(pTrack);
    ReleaseEffect(pWait);
    return;
  }
  // This carrier is put in hand mode, unlike those of the other two flights, which keep the
  // carrier's initial mode.
  pCarrier->SetMode(AInventoryAniEffect::MODE_HAND);
  pCarrier->SetUnit(a_pUnit);
  pCarrier->SetReceiver(a_pReceiver);
  pSwirl->Setup(a_pUnit, a_rFlight.vTarget, anieffects::QuarterRoll(), 4.5f, 10.0f, 0.0f, 0.25f);
  pTrack->Setup(a_pUnit, a_pReceiver, a_rFlight.strReceiverBone, 20.0f, 0);
  pWait->SetUnit(a_pUnit);
  // Linking runs from first to last; a skipped link would end the flight early and the carrier
  // would never start.
  pWait->SetNext(pSwirl);
  pSwirl->SetNext(pTrack);
  pTrack->SetNext(pCarrier);
  // Without traits, the wait time, scale and item bone keep the values the effects already have.
  if (a_rFlight.bTraits)
  {
    pWait->SetDuration(a_rFlight.fWait);
    pTrack->SetScale(a_rFlight.fHoldScale);
    // A negative index means that no item bone was given.
    if (a_rFlight.iItemBone >= 0) pTrack->SetItemBone(a_rFlight.iItemBone);
  }
}

// The shortest flight, with no wait or swirl: the item starts tracking the bone at once, and the
// carrier takes over when it arrives. Speed and value are passed on to the tracking effect
// unchanged.
void AAniEffectManager::FlyItemToBone(AUnit* a_pUnit, AUnit* a_pReceiver, const TPString8& a_rBone, TFLOAT a_fSpeed, TFLOAT a_fValue)
{
  ATrackBoneAniEffect* pTrack = CreateEffect<ATrackBoneAniEffect>();
  AInventoryAniEffect* pCarrier = CreateEffect<AInventoryAniEffect>();
  // As with the take-out flight, it is both or none: a lone tracking effect would never hand the
  // item over.
  if (!pTrack || !pCarrier)
  {
    ReleaseEffect(pTrack);
    ReleaseEffect(pCarrier);
    return;
  }
  pCarrier->SetUnit(a_pUnit);
  pCarrier->SetReceiver(a_pReceiver);
  pTrack->Setup(a_pUnit, a_pReceiver, a_rBone, a_fSpeed, a_fValue);
  pTrack->SetNext(pCarrier);
}
