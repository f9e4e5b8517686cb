/*
 * Turns the car's driving state into cues, controller rumble and spark effects. With a vehicle
 * present, UpdateEngineSound handles landings and contacts first, then the engine state machine,
 * then tyre squeal, and last moves the running cues to the car; without one it drives a single
 * pitched loop. Cue handles are members shared by these routines, and -1 means that no cue is
 * held. StartEngine has to come first, because the state machine does nothing while the state is
 * ENGINE_OFF. UpdateGravel is not part of that chain and needs its own call.
 */
#include "Units/MiniGameUnits/AUnitCarChaseCar.h"

#include "Physics/ACollisionObjectUnit.h"
#include "Physics/APhysicsCar.h"
#include "Player/APlayerManager.h"
#include "Services/AEffectService.h"
#include "Services/ASoundService.h"
#include "UnitMovement/Steering/ARacingCarSteer.h"

using namespace Vorlen;

namespace {

// Cue frequency factors. fTop minus fMin sets the slope over the rev range, fMin is the floor, and
// the ceiling is fHigh above gear 1 or fLow in gear 0. The fFirst pair serves gear 1 alone.
struct CarPitchTable
{
  TFLOAT fMin, fTop, fHigh, fLow, fFirstBottom, fFirstTop;
};
const CarPitchTable kCarPitchPlayer = {0.90000004f, 2.6f, 2.3000002f, 1.9f, 0.70000005f, 2.1f};
const CarPitchTable kCarPitchOther = {0.3f, 2.0f, 1.7f, 1.3f, 0.1f, 1.5f};

// iDown023 is shared by changes down to gears 0, 2 and 3; the other change cues belong to a target
// gear.
struct CarCueSet
{
  TINT32 iStart, iIdle, iUp3, iUp4, iDown023, iDown4, iDown5;
};
const CarCueSet kCarCuesChased = {433, 431, 436, 437, 435, 434, 432};
const CarCueSet kCarCuesOther = {399, 398, 396, 397, 402, 401, 400};

// Only the chased kind has its own cues, so the player's car shares the other set. The pitch
// tables split differently: there the player's kind is the special one.
const CarCueSet& CarCues(TINT32 a_iKind)
{
  return a_iKind == AUnitCarChaseCar::KIND_CHASED ? kCarCuesChased : kCarCuesOther;
}

TFLOAT CarClip(TFLOAT a_fValue, TFLOAT a_fMin, TFLOAT a_fMax)
{
  return a_fValue < a_fMin ? a_fMin : (a_fValue > a_fMax ? a_fMax : a_fValue);
}

TFLOAT CarLerp(TFLOAT a_fFrom, TFLOAT a_fTo, TFLOAT a_fT)
{
  return a_fFrom + (a_fTo - a_fFrom) * a_fT;
}

}  // namespace

// Returns -1 when the change is silent: no change, a change into gear 1, or a change up into gear
// 2. For a chased car, 2 to 3 gives 436, 3 to 5 gives 437 and 5 to 4 gives 434.
TINT32 AUnitCarChaseCar::GearChangeCue(TINT32 a_iKind, TINT32 a_iFromGear, TINT32 a_iToGear)
{
  if (a_iToGear == a_iFromGear || a_iToGear == 1) return -1;
  const CarCueSet& rCues = CarCues(a_iKind);
  if (a_iToGear > a_iFromGear)
  {
    if (a_iToGear == 2) return -1;
    return a_iToGear == 3 ? rCues.iUp3 : rCues.iUp4;
  }
  // Gear 1 has already returned, so this covers 0, 2 and 3.
  if (a_iToGear <= 3) return rCues.iDown023;
  return a_iToGear == 4 ? rCues.iDown4 : rCues.iDown5;
}

// Pitch grows in proportion to revs and is then clipped. For the player in gear 3 with a maximum
// of 6000, 3000 revs give 1.7 / 6000 * 3000 = 0.85, raised to the floor of 0.9, while 6000 revs
// give 1.7. Gear 1 is not clipped and reaches 1.4 at maximum revs with either table.
TFLOAT AUnitCarChaseCar::EnginePitch(TINT32 a_iKind, TINT32 a_iGear, TFLOAT a_fRpm, TFLOAT a_fMaxRpm)
{
  const CarPitchTable& rTable = a_iKind == KIND_PLAYER ? kCarPitchPlayer : kCarPitchOther;
  // Keeps the divisions below from using a zero maximum.
  if (a_fMaxRpm <= 0.0f) return rTable.fMin;
  if (a_iGear == 1) return (rTable.fFirstTop - rTable.fFirstBottom) / a_fMaxRpm * a_fRpm;
  const TFLOAT fPitch = (rTable.fTop - rTable.fMin) / a_fMaxRpm * a_fRpm;
  return CarClip(fPitch, rTable.fMin, a_iGear > 1 ? rTable.fHigh : rTable.fLow);
}

// Gear 0 is driven with the brake pedal, the gears from 1 up with the throttle. Braking in gear 2
// therefore leaves the engine idling.
TBOOL AUnitCarChaseCar::ShouldLeaveIdle(TFLOAT a_fThrottle, TFLOAT a_fBrake, TINT32 a_iGear)
{
  return (a_fThrottle > 0.0f && a_iGear >= 1) || (a_fBrake > 0.0f && a_iGear == 0);
}

// Compares the angle between velocity and normal with a cosine limit, without normalising either:
// both lengths are multiplied into the right-hand side instead. The sign of the dot product is
// dropped, so either direction of the normal gives the same answer. Speed must also exceed the
// squared limit.
TBOOL AUnitCarChaseCar::MakesSparks(const TVector4& a_rRelativeVelocity, const TVector4& a_rNormal)
{
  TVector4 vVelocity = a_rRelativeVelocity;
  vVelocity.w = 0.0f;
  const TFLOAT fSpeedSq = vVelocity.MagnitudeSq();
  if (fSpeedSq <= SPARK_SPEED_SQ) return TFALSE;
  TVector4 vNormal = a_rNormal;
  vNormal.w = 0.0f;
  const TFLOAT fNormalSq = vNormal.MagnitudeSq();
  if (fNormalSq <= 0.0f) return TFALSE;
  const TFLOAT fDot = vVelocity.x * vNormal.x + vVelocity.y * vNormal.y + vVelocity.z * vNormal.z;
  return TMath::Abs(fDot) > SPARK_COS * TMath::Sqrt(fSpeedSq * fNormalSq);
}

// The speed ratio is multiplied by the wheel count and capped at 1. At a quarter of top speed, two
// wheels give 0.5; at half speed, three wheels give 1.5, which becomes 1.
TFLOAT AUnitCarChaseCar::GravelVolume(TFLOAT a_fSpeed, TFLOAT a_fTopSpeed, TINT32 a_iWheelsOnGravel)
{
  if (a_fTopSpeed <= 0.0f) return 0.0f;
  return CarClip(a_fSpeed / a_fTopSpeed * static_cast<TFLOAT>(a_iWheelsOnGravel), 0.0f, 1.0f);
}

const TVector4& AUnitCarChaseCar::GetCarPosition() const
{
  // Static because the function returns a reference, which must outlive the call when there is no
  // steer.
  static const TVector4 s_vOrigin(0.0f, 0.0f, 0.0f, 1.0f);
  ASteer* pSteer = GetSteer();
  return pSteer ? pSteer->GetPositionRef() : s_vOrigin;
}

TFLOAT AUnitCarChaseCar::GetSpeed() const
{
  APhysicsVehicle* pVehicle = GetVehicle();
  if (!pVehicle) return 0.0f;
  TVector4 vVelocity = pVehicle->GetRigidBody().GetVelocity();
  vVelocity.w = 0.0f;
  return vVelocity.Magnitude();
}

TBOOL AUnitCarChaseCar::IsPlayerCar() const
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  return pPlayers && pPlayers->GetPlayer(0) == this;
}

// Does nothing for cars other than the first player's, so callers need not check.
void AUnitCarChaseCar::Rumble() const
{
  if (!IsPlayerCar()) return;
  AEffectService::Get().RumbleMainPad(ms_oRumble.m_fStrength, ms_oRumble.m_fDuration);
}

// Works only from ENGINE_OFF, so repeated calls cannot stack start and idle cues.
void AUnitCarChaseCar::StartEngine()
{
  if (m_eEngineState != ENGINE_OFF) return;
  ASoundService& rSound = ASoundService::Get();
  const CarCueSet& rCues = CarCues(m_eCarKind);
  m_iStartHandle = rSound.PlayCueAtPosition(rCues.iStart, GetCarPosition());
  m_iIdleHandle = rSound.PlayCueAtPositionEx(rCues.iIdle, GetCarPosition(), 1.0f, TFALSE, 1.0f, -1);
  m_eEngineState = ENGINE_STARTING;
  // Without a vehicle the state machine never runs to set this when the start cue ends, so the car
  // is made ready at once.
  if (!GetVehicle()) m_bDriveReady = TTRUE;
}

// Switching off keeps the handle while the cue fades. Switching on again during that fade finds
// the cue still in use and fades the same one back up, instead of starting a second siren.
void AUnitCarChaseCar::SetSiren(TBOOL a_bOn)
{
  ASoundService& rSound = ASoundService::Get();
  if (!a_bOn)
  {
    rSound.FadeOutCue(m_iSirenHandle, 1.0f, TTRUE, 3.0f);
    return;
  }
  if (m_iSirenHandle == -1 || !rSound.IsCueUsed(m_iSirenHandle))
    m_iSirenHandle = rSound.PlayCueAtPositionEx(CUE_SIREN, GetCarPosition(), 0.0f, TFALSE, 0.0f, -1);
  rSound.FadeCue(m_iSirenHandle, 1.0f, 1.0f, 3.0f);
}

void AUnitCarChaseCar::StopSounds()
{
  ASoundService& rSound = ASoundService::Get();
  // Pointers, so that each member can be reset as well as stopped. The start, gear, squeal and
  // siren cues are not in this list and are left as they are.
  for (TINT32* piHandle : {&m_iEngineLoopHandle, &m_iEngineHandle, &m_iIdleHandle, &m_iSkidHandle, &m_iLandHandle, &m_iImpactHandle, &m_iGravelHandle})
  {
    if (*piHandle != -1) rSound.StopCue(*piHandle);
    *piHandle = -1;
  }
}

void AUnitCarChaseCar::PauseSounds(TBOOL a_bPause)
{
  ASoundService& rSound = ASoundService::Get();
  for (TINT32 iHandle : {m_iEngineLoopHandle, m_iEngineHandle, m_iIdleHandle, m_iSkidHandle, m_iLandHandle, m_iImpactHandle, m_iGravelHandle})
    if (iHandle != -1) rSound.PauseCue(iHandle, a_bPause);
}

void AUnitCarChaseCar::UpdateEngineSound(TFLOAT a_fDeltaTime)
{
  APhysicsVehicle* pVehicle = GetVehicle();
  if (!pVehicle)
  {
    UpdatePlainEngine(a_fDeltaTime);
    return;
  }
  UpdateImpacts(*pVehicle);
  UpdateRacingEngine(*pVehicle);
  UpdateSqueal(*pVehicle);
  // Comes last so that cues started earlier in this update are placed too.
  FollowCues();
}

// The factor is applied after EnginePitch has clipped, so a second clip is needed to keep the
// floor. For the player in gear 3, a pitch of 0.9 times 0.8 is 0.72 and goes back to 0.9, while
// 1.7 becomes 1.36. In gear 1 the factor has no effect. m_iEngineHandle must already hold the
// engine cue.
void AUnitCarChaseCar::SetEnginePitch(APhysicsVehicle& a_rVehicle, TFLOAT a_fFactor)
{
  const TFLOAT fRpm = RPM_PER_RADIAN * a_rVehicle.GetEngine().GetEngineSpeed();
  const TINT32 iGear = a_rVehicle.GetGear();
  TFLOAT fPitch = EnginePitch(m_eCarKind, iGear, fRpm, a_rVehicle.GetEngine().GetSetup().m_fMaxRpm);
  if (iGear != 1)
  {
    const CarPitchTable& rTable = m_eCarKind == KIND_PLAYER ? kCarPitchPlayer : kCarPitchOther;
    fPitch = CarClip(fPitch * a_fFactor, rTable.fMin, iGear > 1 ? rTable.fHigh : rTable.fLow);
  }
  ASoundService::Get().SetCueFrequency(m_iEngineHandle, fPitch);
}

// Runs one state per call, so a change of state takes effect on the next call. The gear cue is
// checked afterwards in whatever state the engine is.
void AUnitCarChaseCar::UpdateRacingEngine(APhysicsVehicle& a_rVehicle)
{
  ASoundService& rSound = ASoundService::Get();
  const TFLOAT fThrottle = a_rVehicle.GetThrottle();
  const TFLOAT fBrake = a_rVehicle.GetBrake();
  const TINT32 iGear = a_rVehicle.GetGear();
  switch (m_eEngineState)
  {
    case ENGINE_STARTING:
      // A missing start cue counts as finished, so the car cannot wait for a sound that never
      // played.
      if (m_iStartHandle == -1 || !rSound.IsCueUsed(m_iStartHandle))
      {
        m_bDriveReady = TTRUE;
        m_eEngineState = ENGINE_IDLING;
      }
      if (fThrottle > 0.0f) m_eEngineState = ENGINE_IDLING;
      break;
    case ENGINE_IDLING:
      if (!ShouldLeaveIdle(fThrottle, fBrake, iGear)) break;
      // Crossfade: idle fades out while the engine cue starts silent and fades in. The pitch can
      // be set only after the new handle is stored.
      rSound.FadeOutCue(m_iIdleHandle, 0.5f, TTRUE, 3.0f);
      m_iEngineHandle = rSound.PlayCueAtPositionEx(m_iEngineCue, GetCarPosition(), 0.0f, TFALSE, 0.0f, -1);
      rSound.FadeCue(m_iEngineHandle, 0.2f, 1.0f, 3.0f);
      SetEnginePitch(a_rVehicle, 1.0f);
      m_eEngineState = ENGINE_REVVING;
      break;
    case ENGINE_REVVING:
      // While a pedal mode is active the pitch follows the revs with no reduction. Otherwise this
      // call only changes state, and the pitch is next set in ENGINE_DRIVING.
      if (m_eDriveMode == DRIVE_ACCELERATE || m_eDriveMode == DRIVE_BRAKE)
        SetEnginePitch(a_rVehicle, 1.0f);
      else
        m_eEngineState = ENGINE_DRIVING;
      break;
    case ENGINE_DRIVING:
      // Low revs alone are not enough to go back to idle: the throttle must be released and the
      // gear must be 1.
      if (RPM_PER_RADIAN * a_rVehicle.GetEngine().GetEngineSpeed() < IDLE_RPM && fThrottle <= 0.0f && iGear == 1)
      {
        rSound.FadeOutCue(m_iEngineHandle, 0.5f, TTRUE, 3.0f);
        m_iIdleHandle = rSound.PlayCueAtPositionEx(CarCues(m_eCarKind).iIdle, GetCarPosition(), 0.0f, TFALSE, 0.0f, -1);
        rSound.FadeCue(m_iIdleHandle, 0.5f, 1.0f, 3.0f);
        m_eEngineState = ENGINE_IDLING;
        break;
      }
      // Easing off the pedal lowers the pitch by up to a fifth: full pedal gives 1.0, half gives
      // 0.9, none gives 0.8. Gears above 1 read the throttle, gear 0 the brake.
      SetEnginePitch(a_rVehicle, iGear > 1 ? CarLerp(1.0f, 0.8f, 1.0f - fThrottle) : CarLerp(1.0f, 0.8f, 1.0f - fBrake));
      if ((m_eDriveMode == DRIVE_ACCELERATE && iGear > 1) || (m_eDriveMode == DRIVE_BRAKE && iGear == 0)) m_eEngineState = ENGINE_REVVING;
      break;
    default: break;
  }
  PlayGearSound(a_rVehicle);
}

// The last gear is stored for gear 1 too, so a change that passes through it is judged from 1.
// Going 3, 1, 2 is silent, while 3 straight to 2 plays the down cue.
void AUnitCarChaseCar::PlayGearSound(APhysicsVehicle& a_rVehicle)
{
  const TINT32 iGear = a_rVehicle.GetGear();
  if (iGear == m_iLastGear) return;
  if (iGear != 1)
  {
    const TINT32 iCue = GearChangeCue(m_eCarKind, m_iLastGear, iGear);
    if (iCue >= 0) m_iGearHandle = ASoundService::Get().PlayCueAtPosition(iCue, GetCarPosition());
  }
  m_iLastGear = iGear;
}

void AUnitCarChaseCar::UpdatePlainEngine(TFLOAT a_fDeltaTime)
{
  ASoundService& rSound = ASoundService::Get();
  if (m_eDriveMode == DRIVE_ACCELERATE)
  {
    // The pitch climbs by 0.75 a second, so 0.3 to 2.0 takes about 2.3 seconds; falling at 0.5 a
    // second takes 3.4.
    m_fEnginePitch = CarClip(m_fEnginePitch + a_fDeltaTime * 0.75f, 0.3f, 2.0f);
    if (m_fEnginePitch >= 2.0f && GetSpeed() < 0.8f * m_fTopSpeed) m_fEnginePitch = 0.3f;
  }
  else if (m_eDriveMode == DRIVE_BRAKE)
    m_fEnginePitch = CarClip(m_fEnginePitch - a_fDeltaTime * 0.5f, 0.3f, 2.0f);
  else if (m_iEngineLoopHandle != -1)
    m_fEnginePitch = CarClip(m_fEnginePitch - a_fDeltaTime * 0.5f, 0.3f, 2.0f);
  if (m_iEngineLoopHandle == -1) m_iEngineLoopHandle = rSound.PlayCueAtPositionEx(m_iEngineCue, GetCarPosition(), 0.2f, TFALSE, 0.0f, -1);
  rSound.SetCuePosition(m_iEngineLoopHandle, GetCarPosition());
  rSound.SetCueFrequency(m_iEngineLoopHandle, m_fEnginePitch);
  rSound.SetCueVolume(m_iEngineLoopHandle, 0.2f);
  // This comparison depends on the order of the drive mode values, so reordering them changes
  // which modes stop the skid cue.
  if (m_eDriveMode <= DRIVE_BRAKE && m_iSkidHandle != -1) rSound.StopCue(m_iSkidHandle);
}

void AUnitCarChaseCar::UpdateSqueal(APhysicsVehicle& a_rVehicle)
{
  // Squeal: a grounded wheel sliding more than 6 degrees (front) or 5 (rear).
  TBOOL bSqueal = TFALSE;
  // Bounded by both the vehicle's wheel count and NUM_WHEELS. One wheel over its limit is enough,
  // provided the vehicle itself reports sliding.
  for (TINT32 i = 0; i < a_rVehicle.GetNumWheels() && i < NUM_WHEELS; i++)
  {
    APhysicsWheel& rWheel = a_rVehicle.GetWheel(i);
    const TFLOAT fSlip = TMath::Abs(rWheel.GetDriftAngle());
    if (rWheel.IsOnGround() && fSlip > (i < 2 ? 0.1047198f : 0.08726647f) && a_rVehicle.IsSliding()) bSqueal = TTRUE;
  }
  ASoundService& rSound = ASoundService::Get();
  if (!bSqueal)
  {
    if (m_iSquealHandle != -1) rSound.StopCue(m_iSquealHandle);
    return;
  }
  // A finished cue is played again while the slide lasts. One still playing is only moved, here
  // and not in FollowCues.
  if (m_iSquealHandle == -1 || !rSound.IsCueUsed(m_iSquealHandle))
    m_iSquealHandle = rSound.PlayCueAtPosition(CUE_SQUEAL, GetCarPosition());
  else
    rSound.SetCuePosition(m_iSquealHandle, GetCarPosition());
}

// The handle is the caller's, so landings and impacts block only their own kind. While the earlier
// cue is still playing nothing happens, which keeps a lasting contact from restarting the sound
// and the rumble.
void AUnitCarChaseCar::PlayImpactCue(TINT32& a_riHandle, TINT32 a_iCue, TFLOAT a_fSpeed)
{
  ASoundService& rSound = ASoundService::Get();
  if (a_riHandle != -1 && rSound.IsCueUsed(a_riHandle)) return;
  // Ranges from 0.125 to 0.5. Half of top speed gives 0.25, a twentieth is raised to a quarter and
  // gives 0.125, and a top speed of zero gives 0.5.
  const TFLOAT fVolume = 0.5f * CarClip(m_fTopSpeed > 0.0f ? a_fSpeed / m_fTopSpeed : 1.0f, 0.25f, 1.0f);
  a_riHandle = rSound.PlayCueAtPositionEx(a_iCue, GetCarPosition(), fVolume, TFALSE, 0.0f, -1);
  Rumble();
}

void AUnitCarChaseCar::UpdateImpacts(APhysicsVehicle& a_rVehicle)
{
  UpdateLanding(a_rVehicle);
  TFLOAT fWorld = 0.0f;
  TFLOAT fUnits = 0.0f;
  for (TINT32 i = 0; i < a_rVehicle.GetNumContacts(); i++)
  {
    APhysicsVehicle::Contact* pContact = a_rVehicle.GetContact(i);
    if (!pContact) continue;
    // A contact without an object counts towards the world total.
    const TBOOL bUnit = pContact->pObject && pContact->pObject->IsA(&TGetClass(ACollisionObjectUnit));
    (bUnit ? fUnits : fWorld) += pContact->fMagnitude;
    const TINT32 iKind = pContact->iSurfaceKind;
    if ((iKind == -1 || iKind == 4 || iKind == 5) && MakesSparks(pContact->vRelativeVelocity, pContact->vNormal))
      MakeSparks(a_rVehicle, pContact->vPoint, pContact->vNormal, pContact->vRelativeVelocity);
  }
  const TFLOAT fSpeed = GetSpeed();
  // Magnitudes are summed, so several light contacts can pass a limit together. The world is
  // tested first, and at most one of the two cues is played per update.
  if (fWorld > WORLD_IMPACT)
    PlayImpactCue(m_iImpactHandle, CUE_WORLD_IMPACT, fSpeed);
  else if (fUnits > UNIT_IMPACT)
    PlayImpactCue(m_iImpactHandle, CUE_UNIT_IMPACT, fSpeed);
}

void AUnitCarChaseCar::MakeSparks(APhysicsVehicle& a_rVehicle, const TVector4& a_rPoint, const TVector4& a_rNormal, const TVector4& a_rRelativeVelocity)
{
  // Along the contact's tangential velocity, negated.
  TVector4 vNormal = a_rNormal;
  vNormal.w = 0.0f;
  // The projection below needs unit length; a zero normal is left alone because it has no
  // direction to scale.
  if (vNormal.MagnitudeSq() > 0.0f) vNormal.Normalise();
  // Velocity (3, 4, 0) against normal (0, 1, 0) gives 4 along the normal, which leaves (-3, 0, 0)
  // as the spark direction.
  const TFLOAT fAlong = a_rRelativeVelocity.x * vNormal.x + a_rRelativeVelocity.y * vNormal.y + a_rRelativeVelocity.z * vNormal.z;
  TVector4 vDirection(-(a_rRelativeVelocity.x - vNormal.x * fAlong), -(a_rRelativeVelocity.y - vNormal.y * fAlong),
                      -(a_rRelativeVelocity.z - vNormal.z * fAlong), 0.0f);
  // A contact straight along the normal leaves almost no tangential part, so there is no direction
  // to throw sparks in.
  if (vDirection.MagnitudeSq() < 0.001f) return;
  // Kept near the body: at most 1.3 above its origin while upright.
  TMatrix44 oBody;
  if (ARacingCarSteer* pSteer = GetRacingSteer()) pSteer->GetBodyMatrix(oBody);
  const TVector4 vOrigin = oBody.AsBasisVector4(3);
  const TVector4 vOffset(a_rPoint.x - vOrigin.x, a_rPoint.y - vOrigin.y, a_rPoint.z - vOrigin.z, 0.0f);
  // Offset of the contact in the body's own axes, so that it can be limited relative to the car
  // however it is turned.
  TFLOAT afLocal[3];
  for (TINT32 i = 0; i < 3; i++)
  {
    const TVector4& rAxis = oBody.AsBasisVector4(i);
    afLocal[i] = vOffset.x * rAxis.x + vOffset.y * rAxis.y + vOffset.z * rAxis.z;
  }
  // The limit is the cosine of 100 degrees, so the body counts as upright until its Y axis tips
  // further than that from world +Y. Y points down, so a point 2 above the origin has local Y -2
  // and is brought to -1.3.
  if (oBody.AsBasisVector4(1).y >= -0.17364818f)
    afLocal[1] = TMath::Max(afLocal[1], -1.3f);
  else
    afLocal[2] = CarClip(afLocal[2], -1.0f, 1.0f);
  // Back to world space from the limited local offsets.
  TVector4 vAt = vOrigin;
  for (TINT32 i = 0; i < 3; i++)
  {
    const TVector4& rAxis = oBody.AsBasisVector4(i);
    vAt.x += rAxis.x * afLocal[i];
    vAt.y += rAxis.y * afLocal[i];
    vAt.z += rAxis.z * afLocal[i];
  }
  vAt.w = 1.0f;
  (void)a_rVehicle;
  if (m_iSparksEffect >= 0) AEffectService::Get().CreateEffect(m_iSparksEffect, vAt, vDirection);
}

// Needs two of the first three wheels on gravel. Without a vehicle the count stays 0, which stops
// a held cue.
void AUnitCarChaseCar::UpdateGravel()
{
  if (!IsPlayerCar()) return;
  APhysicsVehicle* pVehicle = GetVehicle();
  TINT32 iOnGravel = 0;
  for (TINT32 i = 0; pVehicle && i < 3 && i < pVehicle->GetNumWheels(); i++)
    iOnGravel += pVehicle->GetWheel(i).GetSurfaceKind() == GRAVEL_SURFACE;
  ASoundService& rSound = ASoundService::Get();
  if (iOnGravel < 2)
  {
    if (m_iGravelHandle != -1) rSound.StopCue(m_iGravelHandle);
    return;
  }
  const TFLOAT fVolume = GravelVolume(GetSpeed(), m_fTopSpeed, iOnGravel);
  if (m_iGravelHandle == -1 || !rSound.IsCueUsed(m_iGravelHandle))
    m_iGravelHandle = rSound.PlayCueAtPositionEx(CUE_GRAVEL, GetCarPosition(), fVolume, TFALSE, 0.0f, -1);
  else
  {
    rSound.SetCueVolume(m_iGravelHandle, fVolume);
    rSound.SetCuePosition(m_iGravelHandle, GetCarPosition());
  }
}

// Squeal and gravel cues are moved by their own routines, so they are absent from this list.
void AUnitCarChaseCar::FollowCues()
{
  ASoundService& rSound = ASoundService::Get();
  for (TINT32 iHandle : {m_iStartHandle, m_iIdleHandle, m_iEngineHandle, m_iGearHandle, m_iSirenHandle})
    if (iHandle != -1) rSound.SetCuePosition(iHandle, GetCarPosition());
  // Drops the siren handle once its fade-out has ended the cue.
  if (m_iSirenHandle != -1 && !rSound.IsCueUsed(m_iSirenHandle)) m_iSirenHandle = -1;
}
