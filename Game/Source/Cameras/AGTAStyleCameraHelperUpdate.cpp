// The chase camera's frame: yaw and pitch, the sweeps that keep it clear of
// walls, terrain and characters, the distance, the placement and the
// target's fade.
#include "Cameras/ABarnStairCamera.h"
#include "Cameras/ACamera.h"
#include "Cameras/AGTAStyleCameraHelper.h"
#include "Math/TMath.h"
#include "Math/TVector3.h"
#include "Render/ARenderer.h"
#include "Services/AGameMode.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnitManager.h"

using namespace Vorlen;

namespace {

constexpr TFLOAT kChaseDegrees = 0.017453292f;
// The steep-pitch reaction to walls.
constexpr TBOOL s_bSteepPitchOnWalls = TTRUE;
constexpr TINT32 kChaseMaxUnitsInView = 32;

// The flat direction lifted to that pitch (degrees, down positive).
TVector4 ChasePitched(const TVector4& a_rFlat, TFLOAT a_fPitch)
{
  // Y grows downwards, so the minus lifts the eye for a positive pitch. The flat part must have
  // length 1: pitch 80 then gives a Y of about -0.95 before normalising.
  TVector4 vDirection(a_rFlat.x, -TMath::ATan(a_fPitch * kChaseDegrees), a_rFlat.z, 1.0f);
  vDirection.Normalise();
  return vDirection;
}

TBOOL ChaseWatchesUnits()
{
  return (AGameMode::IsMainGameLoaded() && !AGameMode::IsInMiniGame()) || AGameMode::IsBarnExploreMiniGame();
}

}  // namespace

// UpdateYawSpeed comes first because it sets the active flags tested below. The two checks fill
// one PitchPlan, which Orbit carries out; UpdateDistance and PlaceCamera run even when Orbit is
// skipped, so distance and heights go on easing.
TBOOL AGTAStyleCameraHelper::Update(TFLOAT a_fDeltaTime)
{
  AUnit* pUnit = GetTargetUnit();
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  if (!pSteer || !m_pCamera)
  {
    m_fIdleTime += a_fDeltaTime;
    return TTRUE;
  }
  m_pCamera->SetFOV(GetFOV());
  const TVector4 vCamera = m_pCamera->GetPosition();
  TVector4 vTarget = m_vTargetPositionOverride;
  // An override of exactly (0, 0, 0, 1) means none is set, so the world origin cannot serve as
  // one.
  if (vTarget.x == 0.0f && vTarget.y == 0.0f && vTarget.z == 0.0f && vTarget.w == 1.0f) pSteer->GetPosition(vTarget);

  const TBOOL bDecaying = UpdateYawSpeed(a_fDeltaTime);
  const TBOOL bMoved = (vTarget - m_vLastTargetPosition).Magnitude() > 0.001f;
  PitchPlan oPlan;
  if (m_bForcePitchCheck || ((bMoved || m_bYawActive) && m_fMaxPitch > m_fMaxPitchDefault)) CheckDefaultPitch(vTarget, oPlan, a_fDeltaTime);
  if (ChaseWatchesUnits()) CheckUnitsInView(vCamera, oPlan);
  if (bMoved || m_bYawActive || oPlan.bUpdate) Orbit(vTarget, oPlan, bMoved, bDecaying, a_fDeltaTime);

  // A pitch target above the default caps the allowed distance at 1. Once it drops back,
  // m_fDistanceOutRate climbs from 0.5 by 2 per second and reaches 3 after 1.25 seconds.
  if (m_fPitchTarget > m_fDefaultPitch)
  {
    m_fAllowedDistance = TMath::Min(m_fAllowedDistance, 1.0f);
    m_fDistanceOutRate = 0.5f;
  }
  else
    m_fDistanceOutRate = TMath::Min(m_fDistanceOutRate + 2.0f * a_fDeltaTime, 3.0f);
  UpdateDistance(a_fDeltaTime);
  const TVector4 vEye = PlaceCamera(vCamera, a_fDeltaTime);

  TBOOL bOnStairs = TFALSE;
  // Runs after PlaceCamera, so the stair camera has the last word. The enabled flag requires
  // m_pBarnStairCamera to be set. While it controls, the near plane is left alone.
  if (m_bBarnStairEnabled && !m_bBarnStairSuspended)
  {
    m_pBarnStairCamera->Update(a_fDeltaTime, pUnit);
    bOnStairs = m_pBarnStairCamera->IsControlling();
  }
  if (bOnStairs)
    m_fTargetOpacity = TMath::Min(m_fTargetOpacity + 5.0f * a_fDeltaTime, 1.0f);
  else
    UpdateCloseness(vTarget, vEye, a_fDeltaTime);
  ApplyTargetOpacity(m_fTargetOpacity);

  // Rotation input and flags last one frame; they must be set again for the next, or the yaw speed
  // runs down.
  m_fYawDelta = 0.0f;
  m_bYawActive = m_bPitchActive = TFALSE;
  m_vRotateInput.Set(0.0f, 0.0f);
  m_vLastTargetPosition = vTarget;
  m_bForcePitchCheck = TFALSE;
  m_fIdleTime += a_fDeltaTime;
  return TTRUE;
}

TBOOL AGTAStyleCameraHelper::UpdateYawSpeed(TFLOAT a_fDeltaTime)
{
  TBOOL bDecaying = TFALSE;
  const TFLOAT fInput = m_vRotateInput.x;
  if (TMath::Abs(fInput) <= 0.0001f)
    bDecaying = !ApproachValue(&m_fYawSpeed, 0.0f, m_fYawSpeed, 8.0f, 8.0f, a_fDeltaTime);
  else
  {
    if ((m_fYawSpeed > 0.0f && fInput < -0.01f) || (m_fYawSpeed < 0.0f && fInput > 0.01f)) m_fYawSpeed = 0.0f;
    ApproachValue(&m_fYawSpeed, fInput, m_fYawSpeed, 10.0f, 10.0f, a_fDeltaTime);
  }
  // Key input turns and tilts the camera even while the target stands.
  if (m_fYawSpeed != 0.0f) m_bYawActive = TTRUE;
  if (m_vRotateInput.y != 0.0f) m_bPitchActive = TTRUE;
  return bDecaying;
}

// The flat unit direction from a_rFrom to the eye of the last orbit, turned by m_fYawDelta. As
// that eye stays behind when the target walks on, the bearing swings round by itself.
TVector4 AGTAStyleCameraHelper::TurnedBearing(const TVector4& a_rFrom) const
{
  TVector4 vBearing = m_vEyePosition - a_rFrom;
  vBearing.NormaliseXZ();
  vBearing.y = 0.0f;
  vBearing.AsVector3().RotateY(m_fYawDelta * kChaseDegrees);
  return vBearing;
}

// Tests whether the default pitch is clear over 1 unit. A hit switches the approach off; otherwise
// the plan heads back to the default and forces an orbit even if nothing moved.
void AGTAStyleCameraHelper::CheckDefaultPitch(const TVector4& a_rTarget, PitchPlan& a_rPlan, TFLOAT a_fDeltaTime)
{
  const TVector4 vFrom = Raised(a_rTarget);
  const TVector4 vDirection = ChasePitched(TurnedBearing(vFrom), m_fDefaultPitch);
  TFLOAT fLength = 1.0f;
  TVector4 vNormal;
  if (SweepFromTarget(vFrom, vDirection, m_fProbeRadius, fLength, vNormal))
  {
    a_rPlan.bApproach = TFALSE;
    return;
  }
  m_fPitchTarget = m_fDefaultPitch;
  LowerCeiling(a_rPlan, a_fDeltaTime);
  a_rPlan.bUpdate = TTRUE;
  a_rPlan.fRate = 2.0f;
}

void AGTAStyleCameraHelper::CheckUnitsInView(const TVector4& a_rCamera, PitchPlan& a_rPlan)
{
  m_bBlockedByUnits = TFALSE;
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pUnits) return;
  TVector4 vFlat = m_vEyePosition - m_vPivot;
  vFlat.NormaliseXZ();
  vFlat.y = 0.0f;
  // At an allowed distance of 4 the search is centred 2 units out with radius 2.8, so it reaches
  // 0.8 past both the pivot and the eye.
  const TVector4 vMiddle = m_vPivot + vFlat * (m_fAllowedDistance * 0.5f);
  const TVector4 vBehind = m_vPivot + vFlat * (m_fAllowedDistance + 1.0f);
  TUINT32 uiCount = 0;
  const AUnitHashResult* pFound =
      pUnits->FindUnitsInRange(vMiddle, m_fAllowedDistance * 0.7f, uiCount, TFALSE, kChaseMaxUnitsInView, TFALSE, TNULL);
  if (!IsViewBlockedByUnits(pFound, uiCount, m_vPivot, vBehind, a_rCamera, GetTargetUnit(), 1.5f)) return;
  if (m_fMaxPitchDefault < m_fMaxPitch) return;
  a_rPlan.bUpdate = TTRUE;
  m_vRotateInput.y = 0.0f;
  a_rPlan.bApproach = TTRUE;
  a_rPlan.fRate = 2.0f;
  m_bBlockedByUnits = TTRUE;
}

// The bearing must be taken after m_vPivot moves and before m_vEyePosition is overwritten, as it
// is built from both.
void AGTAStyleCameraHelper::Orbit(const TVector4& a_rTarget, PitchPlan& a_rPlan, TBOOL a_bMoved, TBOOL a_bDecaying, TFLOAT a_fDeltaTime)
{
  if (a_bMoved || m_bPitchActive || a_rPlan.bUpdate)
  {
    m_fPitch += a_fDeltaTime * m_vRotateInput.y * 90.0f;
    if (a_rPlan.bApproach && (!m_bPitchActive || a_rPlan.bUpdate))
      ApproachValue(&m_fPitch, m_fPitchTarget, m_fPitch, 2.0f * a_rPlan.fRate, 2.0f, a_fDeltaTime);
  }
  // A ceiling sinking through LowerCeiling thus presses a steep pitch down even without an
  // approach.
  TMath::Clip(m_fPitch, m_fMinPitch, m_fMaxPitch);
  m_fYawDelta += a_fDeltaTime * m_fYawSpeed * 120.0f;
  m_vPivot = Raised(a_rTarget);
  TVector4 vFlat = TurnedBearing(m_vPivot);
  if (m_bYawLimitEnabled) ApplyYawLimit(vFlat);
  const TVector4 vDirection = ChasePitched(vFlat, m_fPitch);
  // Stored at full distance whatever walls allow; PlaceCamera takes just its direction and scales
  // that to m_fCurrentDistance.
  m_vEyePosition = m_vPivot + vDirection * m_fDesiredDistance;
  Collide(vFlat, vDirection, a_rPlan, a_bMoved, a_bDecaying, a_fDeltaTime);
}

// The limits are radians for the viewing direction, which is the bearing reversed. Inside the
// range, the dot product with the middle direction is at least the cosine of half the width:
// limits of -1 and 1 need 0.54 or more.
void AGTAStyleCameraHelper::ApplyYawLimit(TVector4& a_rBearing) const
{
  const TFLOAT fHalf = (m_fYawLimitMax - m_fYawLimitMin) * 0.5f;
  const TFLOAT fMiddle = m_fYawLimitMin + fHalf;
  const TVector3 vTowards(-a_rBearing.x, -a_rBearing.y, -a_rBearing.z);
  TVector3 vMiddle(1.0f, 0.0f, 0.0f);
  vMiddle.RotateY(-fMiddle);
  if (TMath::Cos(fHalf) <= TVector3::DotProduct(vTowards, vMiddle)) return;
  const TFLOAT fLimit = vTowards.z * vMiddle.x - vMiddle.z * vTowards.x >= 0.0f ? m_fYawLimitMax : m_fYawLimitMin;
  TVector3 vLimit(1.0f, 0.0f, 0.0f);
  vLimit.RotateY(-fLimit);
  a_rBearing.Set(-vLimit.x, -vLimit.y, -vLimit.z, a_rBearing.w);
}

// CheckDefaultPitch and Collide may both ask in one frame; the flag allows a single step. The
// ceiling falls 20 degrees in half a second and stops at the default.
void AGTAStyleCameraHelper::LowerCeiling(PitchPlan& a_rPlan, TFLOAT a_fDeltaTime)
{
  if (a_rPlan.bCeilingLowered) return;
  a_rPlan.bCeilingLowered = TTRUE;
  m_fMaxPitch = TMath::Max(m_fMaxPitch - 40.0f * a_fDeltaTime, m_fMaxPitchDefault);
}

void AGTAStyleCameraHelper::Collide(const TVector4& a_rFlat, const TVector4& a_rDirection, PitchPlan& a_rPlan, TBOOL a_bMoved, TBOOL a_bDecaying,
                                    TFLOAT a_fDeltaTime)
{
  TFLOAT fFree = m_fDesiredDistance;
  TVector4 vNormal(0.0f, 0.0f, 0.0f, 1.0f);
  if (SweepFromTarget(m_vPivot, a_rDirection, m_fProbeRadius, fFree, vNormal))
  {
    // Close hits are swept again with the small probe and capped at 1. The second normal is kept
    // apart, so the wall test below still judges the first hit.
    if (fFree < 1.0f)
    {
      fFree = m_fDesiredDistance;
      TVector4 vSmallNormal;
      SweepFromTarget(m_vPivot, a_rDirection, m_fSmallProbeRadius, fFree, vSmallNormal);
      fFree = TMath::Min(fFree, 1.0f);
    }
    // Below 0.45 the surface stands more than about 63 degrees from level, so floors and ceilings
    // do not trigger the steep view.
    if (s_bSteepPitchOnWalls && TMath::Abs(vNormal.y) < 0.45f)
    {
      m_fPitchTarget = 80.0f;
      ApproachValue(&m_fPitch, 80.0f, m_fPitch, 2.0f, 2.0f, a_fDeltaTime);
      // Without the raised ceiling the next Orbit would clip the steep pitch away.
      m_fMaxPitch = 80.0f;
      // The eye takes the lifted pitch now: a target that stands still
      // does not orbit again, and would keep the camera level at the wall.
      m_vEyePosition = m_vPivot + ChasePitched(a_rFlat, m_fPitch) * m_fDesiredDistance;
    }
    m_fAllowedDistance = TMath::Max(fFree, 0.01f);
    return;
  }
  if (m_fMaxPitch <= m_fMaxPitchDefault)
  {
    m_fAllowedDistance = m_fDesiredDistance;
    return;
  }
  // While the yaw runs down beside a standing target, the steep view and its distance stay as they
  // are.
  if (a_bDecaying && !a_bMoved) return;
  TFLOAT fLength = m_fDesiredDistance;
  if (SweepFromTarget(m_vPivot, ChasePitched(a_rFlat, m_fDefaultPitch), m_fProbeRadius, fLength, vNormal)) return;
  m_fPitchTarget = m_fDefaultPitch;
  LowerCeiling(a_rPlan, a_fDeltaTime);
  m_fAllowedDistance = m_fDesiredDistance;
}

void AGTAStyleCameraHelper::UpdateDistance(TFLOAT a_fDeltaTime)
{
  TFLOAT fRate = 11.0f;
  if (TMath::Abs(m_fAllowedDistance - m_fDesiredDistance) > 0.001f)
  {
    // The nearer the camera is to the pivot, the higher the rate: at 2 of a desired 4, k is 0.5
    // and the rate 14.5, within bounds of 11 and 25.
    TFLOAT k = (m_fDesiredDistance - m_fCurrentDistance) / m_fDesiredDistance;
    TMath::Clip(k, 0.0f, 1.0f);
    fRate = k * k * 14.0f + 11.0f;
  }
  ApproachValue(&m_fCurrentDistance, m_fAllowedDistance, m_fCurrentDistance, fRate, m_fDistanceOutRate, a_fDeltaTime);
}

// X and Z follow at once, while both heights ease from last frame's values, so steps in the ground
// do not jolt the view.
TVector4 AGTAStyleCameraHelper::PlaceCamera(const TVector4& a_rCamera, TFLOAT a_fDeltaTime)
{
  TVector4 vOffset = m_vEyePosition - m_vPivot;
  vOffset.Normalise();
  vOffset *= m_fCurrentDistance;
  TVector4 vEye(m_vPivot.x + vOffset.x, 0.0f, m_vPivot.z + vOffset.z, 1.0f);
  TVector4 vLook(m_vPivot.x, 0.0f, m_vPivot.z, 1.0f);
  ApproachValue(&vEye.y, m_vPivot.y + vOffset.y, a_rCamera.y, 10.0f, 10.0f, a_fDeltaTime);
  ApproachValue(&vLook.y, m_vPivot.y, m_vLookPoint.y, 10.0f, 10.0f, a_fDeltaTime);
  m_pCamera->LookAt(vEye, vLook);
  m_vLookPoint = vLook;
  return vEye;
}

void AGTAStyleCameraHelper::UpdateCloseness(const TVector4& a_rTarget, const TVector4& a_rEye, TFLOAT a_fDeltaTime)
{
  const TFLOAT fDistanceSq = (Raised(a_rTarget) - a_rEye).MagnitudeSq();
  if (fDistanceSq < 0.09f)
    m_fTargetOpacity = TMath::Max(m_fTargetOpacity - 5.0f * a_fDeltaTime, 0.0f);
  else
    m_fTargetOpacity = TMath::Min(m_fTargetOpacity + 5.0f * a_fDeltaTime, 1.0f);
  if (ARenderer* pRenderer = ARenderer::GetSingleton()) pRenderer->SetNear(GetNearPlane(TMath::Sqrt(fDistanceSq)));
}

// From about 0.9 units on, the plane sits at 0.5; nearer, it is a ninth of the distance, 0.05 at
// 0.45, and never below 0.01.
TFLOAT AGTAStyleCameraHelper::GetNearPlane(TFLOAT a_fDistance)
{
  const TFLOAT n = a_fDistance * 1.1111112f;
  return n >= 1.0f ? 0.5f : TMath::Max(n * 0.1f, 0.01f);
}
