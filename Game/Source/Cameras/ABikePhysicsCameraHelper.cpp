/*
 * Places the current camera on each Update from the target vehicle's rigid-body matrix. The matrix
 * is flattened to a heading frame, the look-at and probe offsets are carried into it, and two
 * springs supply the eye's horizontal distance and height from the look-at point. The eye is then
 * pushed out of geometry and the corrected distances go back into the springs. Commands add to a
 * yaw input that the next Update uses up, or change the mode and snap. OnStart overwrites the
 * offsets, so custom ones must be set after it. Y grows downward, so negative offsets lie above
 * the vehicle.
 */
#include "Cameras/ABikePhysicsCameraHelper.h"

#include "AOptions.h"
#include "Animation/AAnimatableObject.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Cameras/AGTAStyleCameraHelper.h"
#include "GameInterface/Stack/AGameState.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "Input/TInputDeviceMouse.h"
#include "Math/TMath.h"
#include "MiniGame/AMiniGameCallbacks.h"
#include "Physics/APhysicsBike.h"
#include "Physics/APhysicsCar.h"
#include "Physics/APhysicsVehicle.h"
#include "Physics/AVehicleRayCast.h"
#include "Render/ARenderer.h"
#include "UnitMovement/Steering/ABikeSteer.h"
#include "UnitMovement/Steering/ARacingCarSteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ABikePhysicsCameraHelper, ACameraHelper, 0, 1)

namespace {

// In radians: 80 degrees at rest and 90 at full speed. The yaw rate is 72 degrees a second for a
// yaw input of 1.
constexpr TFLOAT kBikeCameraRestFOV = 1.3962634f;
constexpr TFLOAT kBikeCameraTopFOV = 1.5707964f;
constexpr TFLOAT kBikeCameraYawRate = 1.2566371f;

// The point a_rOffset of the frame.
TVector4 BikeCameraApply(const TMatrix44& a_rFrame, const TVector4& a_rOffset)
{
  // With w at 1 the frame's translation applies too, so the result is a world point and not a
  // direction; the offset's own w is ignored.
  TVector4 vOut;
  TMatrix44::TransformVector(vOut, a_rFrame, TVector4(a_rOffset.x, a_rOffset.y, a_rOffset.z, 1.0f));
  vOut.w = 1.0f;
  return vOut;
}

TFLOAT BikeCameraFlatDistance(const TVector4& a_rA, const TVector4& a_rB)
{
  const TFLOAT fX = a_rA.x - a_rB.x, fZ = a_rA.z - a_rB.z;
  return TMath::Sqrt(fX * fX + fZ * fZ);
}

ACamera* BikeCameraCurrent()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  return pCameras ? pCameras->GetCurrentCamera() : TNULL;
}

AGameState* BikeCameraCurrentState()
{
  AGameStateController* pStates = AGameStateController::GetSingleton();
  return pStates ? pStates->GetCurrentState() : TNULL;
}

// The lower speed bound of racing cars: a fifth of the first car's top
// speed, kept for the run.
TFLOAT BikeCameraCarLowSpeed(ARacingCarSteer* a_pCar)
{
  static const TFLOAT s_fLow = 0.2f * a_pCar->GetMaxSpeed();
  return s_fLow;
}

}  // namespace

// The spring settings made here hold only until OnStart, which replaces mass, stiffness and
// damping and rests the springs at the offsets.
ABikePhysicsCameraHelper::ABikePhysicsCameraHelper()
    : m_fFOV(kBikeCameraRestFOV),
      m_fTimeAccumulator(0.0f),
      m_eMode(MODE_CHASE),
      m_bCarChase(TFALSE),
      m_fYawInput(0.0f),
      m_vLookAtOffset(0.0f, -1.0f, 1.0f, 1.0f),
      m_vCameraOffset(0.0f, -2.0f, -4.0f, 1.0f),
      m_vProbeOffset(0.0f, -2.0f, 0.0f, 1.0f),
      m_uiCollisionMask(0x90000),
      m_bFOVBlend(TFALSE),
      m_fFOVBlendTime(0.0f),
      m_fFOVBlendDuration(1.0f),
      m_fFOVBlendStart(kBikeCameraRestFOV),
      m_fFOVBlendTarget(kBikeCameraRestFOV)
{
  m_oDistanceSpring.Init(0.0f, 20.0f, 9.0f);
  m_oHeightSpring.Init(0.0f, 20.0f, 9.0f);
}

// Offsets and springs

void ABikePhysicsCameraHelper::MeasureRests()
{
  // Only the targets change here. The car chase offsets, look-at (0, -1, 1) and camera (0, -2,
  // -4), give a distance of 5 and a height of 1; the bike offsets from OnStart give 4 and 0.8.
  m_oDistanceSpring.m_fTarget = BikeCameraFlatDistance(m_vLookAtOffset, m_vCameraOffset);
  m_oHeightSpring.m_fTarget = TMath::Abs(m_vLookAtOffset.y - m_vCameraOffset.y);
}

void ABikePhysicsCameraHelper::RestSprings()
{
  MeasureRests();
  m_oDistanceSpring.Rest();
  m_oHeightSpring.Rest();
}

void ABikePhysicsCameraHelper::SetLookAtOffset(const TVector4& a_rOffset)
{
  m_vLookAtOffset = a_rOffset;
  RestSprings();
}

void ABikePhysicsCameraHelper::SetCameraOffset(const TVector4& a_rOffset)
{
  m_vCameraOffset = a_rOffset;
  RestSprings();
}

// Leaves the springs' positions alone, so the camera glides: moving it from z -4 to -6 with the
// look-at at z 1 raises the distance target from 5 to 7, and later steps close the gap.
void ABikePhysicsCameraHelper::MoveCameraOffset(const TVector4& a_rOffset)
{
  m_vCameraOffset = a_rOffset;
  MeasureRests();
}

// The probe offset plays no part in the rests, but setting it still ends any spring motion in
// progress.
void ABikePhysicsCameraHelper::SetProbeOffset(const TVector4& a_rOffset)
{
  m_vProbeOffset = a_rOffset;
  RestSprings();
}

void ABikePhysicsCameraHelper::StepSprings(TFLOAT a_fDeltaTime)
{
  // Fixed steps keep the spring motion independent of the frame rate. A first frame of 0.04 s runs
  // one step and carries about 0.0067 s over; a short frame may run none, and the springs then
  // hold still.
  m_fTimeAccumulator += a_fDeltaTime;
  const TINT32 iSteps = TINT32(TMath::Floor(m_fTimeAccumulator * 29.999998f));
  m_fTimeAccumulator -= TFLOAT(iSteps) * STEP;
  for (TINT32 i = 0; i < iSteps; i++)
  {
    m_oDistanceSpring.Update(STEP);
    m_oHeightSpring.Update(STEP);
  }
}

void ABikePhysicsCameraHelper::StartFOVBlend(TFLOAT a_fTarget, TFLOAT a_fDuration)
{
  m_bFOVBlend = TTRUE;
  m_fFOVBlendTime = 0.0f;
  m_fFOVBlendDuration = a_fDuration;
  // The blend starts from the rest field of view. When its time is up it holds the target, and
  // speed has no effect on the view until OnAttach or OnStart clears the flag.
  m_fFOVBlendStart = GetFOV();
  m_fFOVBlendTarget = a_fTarget;
}

// Target

void ABikePhysicsCameraHelper::GetTargetMatrix(TMatrix44& a_rOut) const
{
  a_rOut.Identity();
  AUnit* pUnit = GetTargetUnit();
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  APhysicsVehicle* pVehicle = TNULL;
  if (pSteer && pSteer->IsA(&TGetClass(ABikeSteer))) pVehicle = static_cast<ABikeSteer*>(pSteer)->GetPhysicsVehicle();
  else if (pSteer && pSteer->IsA(&TGetClass(ARacingCarSteer))) pVehicle = static_cast<ARacingCarSteer*>(pSteer)->GetPhysicsCar();
  if (pVehicle) a_rOut = pVehicle->GetRigidBody().GetMatrix();
}

TMatrix44 ABikePhysicsCameraHelper::HeadingFrame(const TMatrix44& a_rMatrix)
{
  // Dropping y from the forward row removes the pitch, and the cross products rebuild a level
  // frame without roll: forward (0, 0, 1) gives side (1, 0, 0) and second row (0, 1, 0). Forward
  // needs some horizontal part, as a vertical one leaves nothing to normalise.
  TMatrix44 oFrame;
  TVector4 vForward = a_rMatrix.AsBasisVector4(2);
  vForward.y = 0.0f;
  vForward.w = 0.0f;
  vForward.Normalise();
  TVector4 vSide, vUp;
  vSide.CrossProduct(TVector4(0.0f, 1.0f, 0.0f, 0.0f), vForward);
  vUp.CrossProduct(vForward, vSide);
  vSide.w = vUp.w = 0.0f;
  oFrame.SetBasisVector4(0, vSide);
  oFrame.SetBasisVector4(1, vUp);
  oFrame.SetBasisVector4(2, vForward);
  oFrame.SetBasisVector4(3, a_rMatrix.GetTranslation());
  return oFrame;
}

void ABikePhysicsCameraHelper::SetTarget(TRef<AUnitProxy> a_oTarget)
{
  if (a_oTarget.Get() != GetTarget().Get()) ACameraHelper::SetTarget(a_oTarget);
}

void ABikePhysicsCameraHelper::SetTargetUnit(AUnit* a_pUnit)
{
  // Setting the same unit again keeps the springs and mode as they are. Null is let through even
  // if there is no target, so clearing also runs OnStart.
  if (a_pUnit && a_pUnit == GetTargetUnit()) return;
  ACameraHelper::SetTargetUnit(a_pUnit);
  OnStart();
}

// Life cycle

void ABikePhysicsCameraHelper::OnAttach()
{
  // Resets input, blend and mode only; offsets and springs wait for OnStart.
  m_fYawInput = 0.0f;
  m_bFOVBlend = TFALSE;
  m_eMode = MODE_CHASE;
}

void ABikePhysicsCameraHelper::OnStart()
{
  const AMiniGameCallbacks* pMiniGame = AMiniGameCallbacks::Find(BikeCameraCurrentState());
  m_bCarChase = pMiniGame && pMiniGame->FollowsACar();
  if (m_bCarChase)
  {
    m_vLookAtOffset = TVector4(0.0f, -1.0f, 1.0f, 1.0f);
    m_vCameraOffset = TVector4(0.0f, -2.0f, -4.0f, 1.0f);
    m_vProbeOffset = TVector4(0.0f, -2.0f, 0.0f, 1.0f);
  }
  else
  {
    m_vLookAtOffset = TVector4(0.0f, -1.2f, 0.0f, 1.0f);
    m_vCameraOffset = TVector4(0.0f, -2.0f, -4.0f, 1.0f);
    m_vProbeOffset = TVector4(0.0f, -1.2f, 0.0f, 1.0f);
  }
  m_fYawInput = 0.0f;
  for (ADampedSpring* pSpring : {&m_oDistanceSpring, &m_oHeightSpring})
  {
    pSpring->m_fMass = 1.0f;
    pSpring->m_fOneOverMass = 1.0f;
    pSpring->m_fStiffness = 10.0f;
    // Critical damping is 2 * sqrt(mass * stiffness), about 6.32 here. The factor 1.02 makes it
    // about 6.45, just above, so the springs settle without oscillating.
    pSpring->m_fDamping = 1.02f * TMath::Sqrt(4.0f * pSpring->m_fMass * pSpring->m_fStiffness);
  }
  // Must follow the offsets above, because the rests are measured from them.
  RestSprings();
  m_bFOVBlend = TFALSE;
  m_eMode = MODE_CHASE;
}

void ABikePhysicsCameraHelper::OnRelease()
{
  FadeRivals(TNULL);
}

void ABikePhysicsCameraHelper::OnDetach()
{
  FadeRivals(TNULL);
}

void ABikePhysicsCameraHelper::SnapToTarget(TBOOL)
{
  // The chase tows the camera from wherever it stands, so the placement made here also decides the
  // side it follows from. No collision test is made; the next Update does that.
  m_oDistanceSpring.Rest();
  m_oHeightSpring.Rest();
  m_fYawInput = 0.0f;
  ACamera* pCamera = BikeCameraCurrent();
  if (!GetTargetUnit() || !pCamera) return;
  TMatrix44 oMatrix;
  GetTargetMatrix(oMatrix);
  const TMatrix44 oFrame = HeadingFrame(oMatrix);
  pCamera->SetPosition(BikeCameraApply(oFrame, m_vCameraOffset));
  // Worked out after SetPosition, so that the direction starts at the new eye.
  TVector4 vLook = BikeCameraApply(oFrame, m_vLookAtOffset) - pCamera->GetPosition();
  vLook.w = 0.0f;
  vLook.Normalise();
  if (PassesPoleGuard(vLook)) pCamera->LookAtDirection(vLook);
  pCamera->SetFOV(GetFOV());
}

// Input

TBOOL ABikePhysicsCameraHelper::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent)
{
  switch (a_eCommand)
  {
    case AInputCommand_Trick1:
      if (!m_bCarChase) return TFALSE;
      if (a_pEvent && a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN)
      {
        m_eMode = MODE_LOOK_BACK;
        SnapToTarget(TFALSE);
        a_pEvent->StartRepeat(0.0f, 0.0f);
      }
      else if (a_pEvent && a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_UP)
      {
        // Looking back leaves the camera in front of the car, and the chase would keep it there,
        // since it holds the camera's present side. The snap brings it behind again.
        m_eMode = MODE_CHASE;
        SnapToTarget(TFALSE);
      }
      return TTRUE;
    case AInputCommand_ZoomOut: SnapToTarget(TFALSE); return TTRUE;
    case AInputCommand_RotateCameraCW:
    case AInputCommand_RotateCameraCCW:
      if (a_pEvent) a_pEvent->StartRepeat(0.0f, 0.0f);
      // Inputs add up until Update clears them, so opposite turns within one frame cancel out.
      m_fYawInput += a_eCommand == AInputCommand_RotateCameraCW ? 1.0f : -1.0f;
      return TTRUE;
    case AInputCommand_RotateCamera:
    {
      if (!a_pEvent) return TFALSE;
      if (a_pEvent->GetSource() && a_pEvent->GetSource()->IsA(&TGetClass(TInputDeviceMouse)))
      {
        if (a_pEvent->GetEventType() != TInputInterface::EVENT_TYPE_MOTION) return TFALSE;
        const AOptions* pOptions = AOptions::GetSingleton();
        // A mouse movement of 10 at sensitivity 1 adds 0.3; other devices add their magnitude
        // unscaled.
        m_fYawInput += a_pEvent->GetMagnitudeFloat(0) * (pOptions ? pOptions->GetSensitivity() : 1.0f) * 0.03f;
      }
      else
        m_fYawInput += a_pEvent->GetMagnitudeFloat(0);
      return TTRUE;
    }
    default: return TFALSE;
  }
}

// Update

TFLOAT ABikePhysicsCameraHelper::GetNearPlane(TFLOAT a_fDistance)
{
  if (a_fDistance < 0.5f) return 0.01f;
  if (a_fDistance >= 1.5f) return 0.25f;
  // Grows linearly between the two ends: 1.0 gives 0.125, and 1.5 meets the upper value of 0.25
  // without a jump. Below 0.54 the slope falls under 0.01, so the minimum holds there.
  const TFLOAT fNear = (a_fDistance - 0.5f) * 0.25f;
  return fNear < 0.01f ? 0.01f : fNear;
}

TFLOAT ABikePhysicsCameraHelper::GetRivalOpacity(TFLOAT a_fDistance)
{
  if (a_fDistance >= 1.25f) return 1.0f;
  // Invisible at 0.75 or nearer, half visible at 1.0 and opaque from 1.25 on.
  TFLOAT fOpacity = 2.0f * (a_fDistance - 0.75f);
  TMath::Clip(fOpacity, 0.0f, 1.0f);
  return fOpacity;
}

TBOOL ABikePhysicsCameraHelper::AdjustForCollision(TVector4& a_rEye, const TVector4& a_rProbe) const
{
  ACamera* pCamera = BikeCameraCurrent();
  // This is the distance from the eye to the edge of a near plane at 0.25, so it grows with the
  // view angle: about 0.33 at 80 degrees and 0.35 at 90.
  const TFLOAT fRadius = 0.25f / TMath::Cos((pCamera ? pCamera->GetFOV() : m_fFOV) * 0.5f);
  const TUINT32 uiTerrainFlags = m_bCarChase ? 0x9F4 : 0x9B4;
  TBOOL bMoved = TFALSE;

  AVehicleRayCast oGround;
  // Y grows downward, so the ray ends 2 units below the eye.
  const TVector4 vBelow(a_rEye.x, a_rEye.y + 2.0f, a_rEye.z, 1.0f);
  if (APhysicsVehicle::ProbeGround(a_rEye, vBelow, &oGround, m_uiCollisionMask, uiTerrainFlags))
  {
    const TFLOAT fDistance = TVector4::Distance(a_rEye, oGround.m_vPoint);
    if (fDistance < fRadius && oGround.m_vNormal.y > -0.5f)
    {
      a_rEye.y -= fRadius - fDistance;
      bMoved = TTRUE;
    }
  }

  // Runs after the ground step so that the sweep starts from the corrected eye. An eye exactly on
  // the probe gives no direction and skips the sweep.
  TVector4 vDirection = a_rEye - a_rProbe;
  vDirection.w = 0.0f;
  TFLOAT fLength = vDirection.Magnitude();
  if (fLength > 0.0f)
  {
    vDirection.Normalise();
    TVector4 vNormal;
    if (AGTAStyleCameraHelper::SweepSphere(a_rProbe, vDirection, fRadius, fLength, vNormal, m_uiCollisionMask, uiTerrainFlags))
    {
      // The sweep leaves the free distance in fLength. At least 0.6 is kept, even with a nearer
      // obstacle, so the eye never ends up on the probe point.
      if (fLength < 0.6f) fLength = 0.6f;
      a_rEye = a_rProbe + vDirection * fLength;
      a_rEye.w = a_rProbe.w;
      bMoved = TTRUE;
    }
  }
  return bMoved;
}

void ABikePhysicsCameraHelper::FadeRivals(const TVector4* a_pEye)
{
  const ABikeCameraRivals* pRace = ms_pRivals;
  // Without announced rivals nothing is touched, so a call that restores opacity works only while
  // the list is still set.
  if (!pRace) return;
  static const TPString8 s_strRiderBone("body_loc");
  for (TINT32 i = 0; i < pRace->GetNumRivals(); i++)
  {
    AUnit* pRival = pRace->GetRivalUnit(i);
    ASteer* pSteer = pRival ? pRival->GetSteer() : TNULL;
    if (!pSteer || !pSteer->IsA(&TGetClass(ABikeSteer))) continue;
    // Stays at 1 without an eye point, which is how release and detach undo earlier fading.
    TFLOAT fOpacity = 1.0f;
    if (a_pEye)
    {
      TVector4 vRival;
      pSteer->GetPosition(vRival);
      fOpacity = GetRivalOpacity(BikeCameraFlatDistance(*a_pEye, vRival));
    }
    if (!pRival->IsA(&TGetClass(AAnimatedUnit))) continue;
    AAnimatedUnit* pAnimated = static_cast<AAnimatedUnit*>(pRival);
    pAnimated->SetOpacity(fOpacity);
    AAnimatableObject* pBody = pAnimated->GetAnimatableObject();
    if (!pBody) continue;
    // The rider is a separate object attached at the bone, so it needs the opacity set on its own.
    if (AAnimatableObject* pRider = pBody->FindAttachedObjectByBoneName(s_strRiderBone)) pRider->SetOpacity(fOpacity, TFALSE);
  }
}

void ABikePhysicsCameraHelper::UpdateFOV(TFLOAT a_fDeltaTime)
{
  ACamera* pCamera = BikeCameraCurrent();
  if (!pCamera) return;
  if (m_bFOVBlend)
  {
    m_fFOVBlendTime += a_fDeltaTime;
    if (m_fFOVBlendTime > m_fFOVBlendDuration) m_fFOVBlendTime = m_fFOVBlendDuration;
    // A duration of zero goes straight to the target and avoids the division.
    TFLOAT fShare = m_fFOVBlendDuration > 0.0f ? m_fFOVBlendTime / m_fFOVBlendDuration : 1.0f;
    TMath::Clip(fShare, 0.0f, 1.0f);
    pCamera->SetFOV(m_fFOVBlendStart + (m_fFOVBlendTarget - m_fFOVBlendStart) * fShare);
    return;
  }
  AUnit* pUnit = GetTargetUnit();
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  TFLOAT fSpeed = 0.0f, fLow = 0.0f, fHigh = 0.0f;
  if (pSteer && pSteer->IsA(&TGetClass(ABikeSteer)))
  {
    APhysicsBike* pBike = static_cast<ABikeSteer*>(pSteer)->GetPhysicsBike();
    if (!pBike) return;
    fSpeed = pBike->GetRigidBody().GetVelocity().Magnitude();
    // A bike's view stays at rest up to its normal top speed and widens from there to the boost
    // top speed. With limits of 20 and 30, a speed of 25 gives a share of 0.5 and 85 degrees.
    fLow = pBike->GetBikeSetup().m_fNormalTopSpeed;
    fHigh = pBike->GetBikeSetup().m_fBoostTopSpeed;
  }
  else if (pSteer && pSteer->IsA(&TGetClass(ARacingCarSteer)))
  {
    ARacingCarSteer* pCar = static_cast<ARacingCarSteer*>(pSteer);
    fSpeed = pCar->GetSpeed();
    fHigh = pCar->GetMaxSpeed();
    fLow = BikeCameraCarLowSpeed(pCar);
  }
  else
    return;
  // Equal limits: the field of view stays at rest.
  TFLOAT fShare = fHigh != fLow ? (fSpeed - fLow) / (fHigh - fLow) : 0.0f;
  TMath::Clip(fShare, 0.0f, 1.0f);
  pCamera->SetFOV(GetFOV() + (kBikeCameraTopFOV - GetFOV()) * fShare);
}

TBOOL ABikePhysicsCameraHelper::Update(TFLOAT a_fDeltaTime)
{
  AUnit* pUnit = GetTargetUnit();
  ACamera* pCamera = BikeCameraCurrent();
  if (!pUnit || !pCamera) return TFALSE;
  TMatrix44 oMatrix;
  GetTargetMatrix(oMatrix);
  const TMatrix44 oFrame = HeadingFrame(oMatrix);
  const TVector4 P = oMatrix.GetTranslation();
  TVector4 L, E, B;
  if (m_eMode == MODE_LOOK_BACK)
  {
    // Negating the side and forward rows turns the frame half way round the vertical. With the car
    // offsets at rest, the look-at point lies 1 behind the car and the eye 5 ahead of that, so 4
    // in front of the car.
    TMatrix44 oBack = oFrame;
    TVector4 vRow0 = oBack.AsBasisVector4(0), vRow2 = oBack.AsBasisVector4(2);
    oBack.SetBasisVector4(0, TVector4(-vRow0.x, -vRow0.y, -vRow0.z, vRow0.w));
    oBack.SetBasisVector4(2, TVector4(-vRow2.x, -vRow2.y, -vRow2.z, vRow2.w));
    L = BikeCameraApply(oBack, m_vLookAtOffset);
    StepSprings(a_fDeltaTime);
    E = L - oBack.AsBasisVector4(2) * m_oDistanceSpring.m_fPosition - oBack.AsBasisVector4(1) * m_oHeightSpring.m_fPosition;
    E.w = 1.0f;
    B = BikeCameraApply(oBack, m_vProbeOffset);
  }
  else
  {
    L = BikeCameraApply(oFrame, m_vLookAtOffset);
    StepSprings(a_fDeltaTime);
    // Only the direction from the look-at point to the present camera is kept; the length comes
    // from the spring. The vehicle so drags the camera as if on a rope, and a turn swings it round
    // gradually. A camera straight above or below the point has no flat direction, and world Z
    // stands in.
    TVector4 d = pCamera->GetPosition() - L;
    d.y = 0.0f;
    d.w = 0.0f;
    if (d.MagnitudeSq() > 0.0f)
      d.Normalise();
    else
      d = TVector4(0.0f, 0.0f, 1.0f, 0.0f);
    d.RotateAroundAxis(TVector4(0.0f, 1.0f, 0.0f, 0.0f), kBikeCameraYawRate * m_fYawInput * a_fDeltaTime);
    E = L + d * m_oDistanceSpring.m_fPosition;
    E.y -= m_oHeightSpring.m_fPosition;
    E.w = 1.0f;
    TVector4 vProbe = m_vProbeOffset;
    const TFLOAT fSpeed = pUnit->GetSteer() ? pUnit->GetSteer()->GetSpeed() : 0.0f;
    if (!m_bCarChase && fSpeed > 0.0f)
    {
      // The probe moves up and back with speed and reaches its far point at about 2.78. At speed 1
      // it has gone 36 percent of the way, from (0, -1.2, 0) to (0, -1.272, -0.36).
      const TFLOAT fShare = fSpeed * 0.36f < 1.0f ? fSpeed * 0.36f : 1.0f;
      vProbe = vProbe + (TVector4(0.0f, -1.4f, -1.0f, 1.0f) - vProbe) * fShare;
    }
    B = BikeCameraApply(oFrame, vProbe);
  }
  if (AdjustForCollision(E, B))
  {
    // The springs take over the corrected distances, so the camera eases back out once the
    // obstacle is gone instead of jumping.
    m_oDistanceSpring.m_fPosition = BikeCameraFlatDistance(L, E);
    m_oHeightSpring.m_fPosition = TMath::Abs(L.y - E.y);
  }
  FadeRivals(&E);
  pCamera->SetPosition(E);
  LookAtPoint(L);
  UpdateFOV(a_fDeltaTime);
  // Uses the distance to the vehicle itself, not to the look-at point. The car chase leaves the
  // renderer's near plane alone.
  if (!m_bCarChase)
    if (ARenderer* pRenderer = ARenderer::GetSingleton()) pRenderer->SetNear(GetNearPlane(BikeCameraFlatDistance(E, P)));
  m_fYawInput = 0.0f;
  return TTRUE;
}
