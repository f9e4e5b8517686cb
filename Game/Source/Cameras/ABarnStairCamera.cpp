/*
 * Moves the current camera along one of two mirrored stair paths while a unit is on the stairs,
 * and blends from and back to the chase camera. Update picks the path and the unit's nearest
 * position on it, then rides, hands back, steps the blend out or tries to enter. m_bControlling
 * marks a ride and m_bBlendingOut the return from one. Place records the last pose, from which the
 * next blend starts. Player input is switched off by TryEnter and on again when BlendOutStep
 * completes.
 */
#include "Cameras/ABarnStairCamera.h"

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Cameras/AGTAStyleCameraHelper.h"
#include "Math/TMath.h"
#include "Math/TQuaternion.h"
#include "Math/TVector3.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Player/ASimplePlayerControlComponent.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

// The staircase on the side x >= 15; the other is its mirror about x = 15.
const TVector4 kBarnStairPoints[ABarnStairCamera::kNumSegments + 1] = {
    {26.0f, -8.3f, 30.0f, 1.0f},   {36.5f, -8.3f, 35.0f, 1.0f}, {36.5f, -8.3f, 38.0f, 1.0f}, {36.5f, -6.5f, 41.5f, 1.0f}, {35.0f, -6.0f, 43.0f, 1.0f},
    {33.5f, -5.8f, 41.5f, 1.0f},   {33.5f, -4.5f, 38.5f, 1.0f}, {33.5f, -3.02f, 35.03f, 1.0f}, {33.5f, -1.5f, 29.0f, 1.0f}, {35.0f, -1.5f, 28.1f, 1.0f},
    {36.5f, -1.5f, 29.0f, 1.0f},   {36.5f, 1.2f, 32.0f, 1.0f},  {36.0f, 2.25f, 34.5f, 1.0f},  {26.0f, 2.35f, 35.5f, 1.0f}};
const TVector4 kBarnStairTangents[ABarnStairCamera::kNumSegments + 1] = {
    {1.0f, 0.0f, 0.0f, 1.0f},           {0.8f, 0.0f, 2.0f, 1.0f},           {0.0f, 0.0f, 1.0f, 1.0f},
    {0.70710677f, 0.2f, 2.3071068f, 1.0f}, {-2.0f, 0.0f, 0.0f, 1.0f},       {0.70710677f, 0.2f, -2.3071068f, 1.0f},
    {0.0f, 0.3f, -1.7f, 1.0f},          {0.0f, 0.0f, -1.0f, 1.0f},          {0.70710677f, 0.2f, -2.3071068f, 1.0f},
    {2.0f, 0.0f, 0.0f, 1.0f},           {0.70710677f, 0.2f, 2.3071068f, 1.0f}, {0.0f, 0.3f, 1.7f, 1.0f},
    {-1.7071068f, 0.0f, 1.7071068f, 1.0f}, {-1.0f, 0.0f, 0.0f, 1.0f}};

// +Z turned by the rotation part way between the turns onto a and onto b.
TVector4 BarnStairBlendDirection(const TVector4& a_rA, const TVector4& a_rB, TFLOAT a_fT)
{
  // Turning a unit vector by a blended rotation keeps its length at 1, where a straight mix of two
  // nearly opposite directions would shrink towards zero.
  const TVector3 vZ(0.0f, 0.0f, 1.0f);
  TQuaternion oA, oB, oBlend;
  oA.SetVectorDirection(a_rA.AsVector3(), vZ);
  oB.SetVectorDirection(a_rB.AsVector3(), vZ);
  TQuaternion::Slerp(oBlend, oA, oB, a_fT);
  TVector3 vOut;
  TQuaternion::RotateVector(vOut, oBlend, vZ);
  return TVector4(vOut.x, vOut.y, vOut.z, 1.0f);
}

ACamera* BarnStairCurrentCamera()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  return pCameras ? pCameras->GetCurrentCamera() : TNULL;
}

AGTAStyleCameraHelper* BarnStairChaseHelper()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  return pCameras ? static_cast<AGTAStyleCameraHelper*>(pCameras->GetSplitscreenCameraHelper(ACameraManager::SPLITSCREENHELPER_GTASTYLE)) : TNULL;
}

}  // namespace

ABarnStairCamera::ABarnStairCamera()
    : m_oPathRight(kNumSegments),
      m_oPathLeft(kNumSegments),
      m_pCurrentPath(TNULL),
      m_bEnabled(TFALSE),
      m_fPathPosition(-1.0f),
      m_bControlling(TFALSE),
      m_fPathNudge(0.0f),
      m_vBlendStartPosition(0.0f, 0.0f, 0.0f, 1.0f),
      m_vBlendStartDirection(0.0f, 0.0f, 1.0f, 1.0f),
      m_vLastPosition(0.0f, 0.0f, 0.0f, 1.0f),
      m_vLastDirection(0.0f, 0.0f, 1.0f, 1.0f),
      m_bBlendingIn(TFALSE),
      m_bBlendingOut(TFALSE),
      m_fBlendTime(0.0f)
{
}

// The left path reflects each point as 30 - x, so x = 26 becomes 4 and 36.5 becomes -6.5. Tangents
// are directions, so their x only changes sign: 0.8 becomes -0.8.
void ABarnStairCamera::BuildPaths()
{
  m_oPathRight.Build(kNumSegments, kBarnStairPoints, kBarnStairTangents);
  TVector4 avPoints[kNumSegments + 1], avTangents[kNumSegments + 1];
  for (TINT32 i = 0; i <= kNumSegments; i++)
  {
    avPoints[i] = kBarnStairPoints[i];
    avPoints[i].x = 30.0f - avPoints[i].x;
    avTangents[i] = kBarnStairTangents[i];
    avTangents[i].x = -avTangents[i].x;
  }
  m_oPathLeft.Build(kNumSegments, avPoints, avTangents);
}

void ABarnStairCamera::SetEnabled(TBOOL a_bEnabled)
{
  // Repeating the current state changes nothing, so a second enable does not interrupt a ride. A
  // real enable rebuilds the paths and clears what an earlier ride left behind.
  if (a_bEnabled == m_bEnabled) return;
  m_bEnabled = a_bEnabled;
  m_bControlling = TFALSE;
  if (!a_bEnabled) return;
  BuildPaths();
  m_fPathPosition = -1.0f;
  m_bBlendingIn = m_bBlendingOut = TFALSE;
  m_fPathNudge = 0.0f;
  m_pCurrentPath = TNULL;
  m_fBlendTime = 0.0f;
}

// A negative path position means that no near point was found. Otherwise the x range between the
// two staircases counts as off, and it is narrower once y passes 1: x = 30.5 is off the stairs at
// y = 0 but on them at y = 2.
TBOOL ABarnStairCamera::IsOffStairs(const TVector4& a_rPosition, TFLOAT a_fFraction)
{
  const TFLOAT x = a_rPosition.x;
  if (a_fFraction < 0.0f) return TTRUE;
  if (a_rPosition.y > 1.0f) return -1.0f <= x && x <= 30.0f;
  return -1.0f <= x && x <= 31.0f;
}

void ABarnStairCamera::SetPlayerInput(AUnit* a_pUnit, TBOOL a_bEnabled)
{
  // Units that are not players, and players without the control component, are left as they are.
  if (!a_pUnit || !a_pUnit->IsA(&TGetClass(AUnitPlayer))) return;
  if (ASimplePlayerControlComponent* pControl = a_pUnit->GetComponent<ASimplePlayerControlComponent>()) pControl->SetInputEnabled(a_bEnabled);
}

void ABarnStairCamera::Place(const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  if (ACamera* pCamera = BarnStairCurrentCamera())
  {
    pCamera->SetPosition(a_rPosition);
    pCamera->LookAtDirection(a_rDirection);
  }
  // The pose is recorded even when there is no current camera, so a later blend still has a start.
  m_vLastPosition = a_rPosition;
  m_vLastDirection = a_rDirection;
}

TBOOL ABarnStairCamera::Update(TFLOAT a_fDeltaTime, AUnit* a_pUnit)
{
  ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL;
  if (!m_bEnabled || !pSteer) return TTRUE;
  TVector4 vPosition;
  pSteer->GetPosition(vPosition);
  // The path is chosen afresh in each update, with x = 15 itself going to the right one.
  m_pCurrentPath = vPosition.x >= 15.0f ? &m_oPathRight : &m_oPathLeft;
  const TFLOAT fNearest = m_pCurrentPath->FindNearestPosition(vPosition, 81.0f, 0.0f);

  if (IsOffStairs(vPosition, fNearest))
  {
    if (m_bControlling)
      HandBack();
    else if (m_bBlendingOut)
      BlendOutStep(a_fDeltaTime, a_pUnit);
    return TTRUE;
  }
  // During a ride the nudge holds the camera a fixed distance along the path from the unit.
  // Outside a ride it is zero, so t is then the unit's own position.
  const TFLOAT t = fNearest + m_fPathNudge;
  if (m_bControlling)
  {
    Ride(vPosition, t, a_fDeltaTime);
    return TTRUE;
  }
  m_fPathPosition = t;
  m_fPathNudge = 0.0f;
  // The blend step comes before TryEnter. If a blend ends and a new ride starts in the same
  // update, input is switched on and then off, and so stays off for the ride.
  if (m_bBlendingOut) BlendOutStep(a_fDeltaTime, a_pUnit);
  if (!m_bBlendingIn) TryEnter(vPosition, t, a_pUnit);
  return TTRUE;
}

void ABarnStairCamera::HandBack()
{
  TVector4 vLook = m_vLastPosition + m_vLastDirection;
  vLook.w = 1.0f;
  // The chase helper restarts from the last ridden position and a point ahead along the view, so
  // that it takes up where the ride stopped.
  if (AGTAStyleCameraHelper* pChase = BarnStairChaseHelper()) pChase->SetFromTargetAndCamera(m_vLastPosition, vLook, TFALSE);
  m_vBlendStartPosition = m_vLastPosition;
  m_vBlendStartDirection = m_vLastDirection;
  m_bControlling = m_bBlendingIn = TFALSE;
  TUtil::Log(TUtil::LogType_Info, "[camera] barn stairs: handing back at (%.2f, %.2f, %.2f)\n", m_vLastPosition.x, m_vLastPosition.y, m_vLastPosition.z);
  m_fPathNudge = 0.0f;
  // Input stays off here; BlendOutStep gives it back when the blend is over.
  m_bBlendingOut = TTRUE;
  m_fBlendTime = 0.0f;
  Place(m_vLastPosition, m_vLastDirection);
}

void ABarnStairCamera::TryEnter(const TVector4& a_rPosition, TFLOAT a_fFraction, AUnit* a_pUnit)
{
  const TFLOAT x = a_rPosition.x, y = a_rPosition.y, z = a_rPosition.z;
  // Each y band has its own entry zone. In the middle band z decides: at y = -4, z = 30 enters and
  // z = 35 does not. In the outer bands x decides: x = 32 enters at both y = 2 and y = -8.
  const TBOOL bEnter = (-6.5f <= y && y <= 1.0f && (z < 32.0f || z > 37.5f)) || (y > 1.0f && (x < 0.0f || x > 31.0f)) ||
                       (y < -6.5f && (x < -1.0f || x > 31.0f));
  ACamera* pCamera = BarnStairCurrentCamera();
  if (!bEnter || !pCamera) return;
  TVector4 vCamera = m_bBlendingOut ? m_vLastPosition : pCamera->GetPosition();
  vCamera.y += 2.0f;
  const TFLOAT fCameraFraction = m_pCurrentPath->FindNearestPosition(vCamera, 64.0f, 1.0f);
  // A camera too far from the path cannot take over, and a later update tries again.
  if (fCameraFraction < 0.0f) return;
  // The camera stays on the side of the unit where it already is. With the camera at 0.30 and the
  // unit at 0.45, the nudge is -0.08 and the ride starts at 0.37.
  m_fPathNudge = fCameraFraction <= a_fFraction ? -0.08f : 0.08f;
  m_bControlling = m_bBlendingIn = TTRUE;
  TUtil::Log(TUtil::LogType_Info, "[camera] barn stairs: taking over on the %s path at %.3f\n", m_pCurrentPath == &m_oPathRight ? "right" : "left", a_fFraction);
  m_fPathPosition += m_fPathNudge;
  m_fBlendTime = 0.0f;
  // Entering during a blend out goes on from the last placed pose; otherwise the camera's present
  // pose becomes the start.
  if (m_bBlendingOut)
    m_bBlendingOut = TFALSE;
  else
  {
    m_vLastPosition = pCamera->GetPosition();
    m_vLastDirection = pCamera->GetOrientation();
  }
  m_vBlendStartPosition = m_vLastPosition;
  m_vBlendStartDirection = m_vLastDirection;
  SetPlayerInput(a_pUnit, TFALSE);
}

void ABarnStairCamera::Ride(const TVector4& a_rPosition, TFLOAT a_fFraction, TFLOAT a_fDeltaTime)
{
  // The speed is nine times the gap, capped at 0.13 per unit of time. A gap of 0.1 would give 0.9
  // and is capped, so a time step of 0.1 moves 0.013; a gap of 0.01 gives 0.09. The Min and Max
  // below stop a long time step from overshooting the target.
  const TFLOAT fStep = TMath::Min(9.0f * TMath::Abs(a_fFraction - m_fPathPosition), 0.13f) * a_fDeltaTime;
  if (m_fPathPosition < a_fFraction)
    m_fPathPosition = TMath::Min(m_fPathPosition + fStep, a_fFraction);
  else
    m_fPathPosition = TMath::Max(m_fPathPosition - fStep, a_fFraction);
  TVector4 vPoint;
  m_pCurrentPath->Evaluate(vPoint, m_fPathPosition);
  TVector4 vDirection(a_rPosition.x - vPoint.x, a_rPosition.y - 1.5f - vPoint.y, a_rPosition.z - vPoint.z, 1.0f);
  vDirection.Normalise();
  if (m_bBlendingIn)
  {
    m_fBlendTime += a_fDeltaTime;
    // The blend ends only once the time exceeds 1: with steps of 0.25 the fourth reaches 1.0
    // exactly and the fifth ends it.
    if (m_fBlendTime > 1.0f)
    {
      m_fBlendTime = 1.0f;
      m_bBlendingIn = TFALSE;
    }
    vPoint.Lerp3(m_vBlendStartPosition, vPoint, m_fBlendTime);
    vDirection = BarnStairBlendDirection(m_vBlendStartDirection, vDirection, m_fBlendTime);
  }
  Place(vPoint, vDirection);
}

void ABarnStairCamera::BlendOutStep(TFLOAT a_fDeltaTime, AUnit* a_pUnit)
{
  ACamera* pCamera = BarnStairCurrentCamera();
  AGTAStyleCameraHelper* pChase = BarnStairChaseHelper();
  if (!m_bBlendingOut || !pCamera) return;
  // The goal is the current camera's pose, which Place overwrote in the previous step. The chase
  // camera must therefore have set it again before this call, or the blend would aim at its own
  // last result.
  const TVector4 vGoal = pCamera->GetPosition();
  const TVector4 vGoalDirection = pCamera->GetOrientation();
  const TFLOAT fHeight = pChase ? pChase->GetHeightOffset() : 0.0f;

  // If the sweep from the unit's eye point to the last camera position hits something, the blend
  // runs three times as fast: a time step of 0.1 adds 0.3, and the fourth such step ends it.
  TFLOAT fFactor = 1.0f;
  TVector4 vPosition;
  a_pUnit->GetSteer()->GetPosition(vPosition);
  const TVector4 vEye(vPosition.x, vPosition.y - fHeight, vPosition.z, 1.0f);
  TVector4 vSight = m_vLastPosition - vEye;
  TFLOAT fLength = vSight.NormaliseMag();
  // A sight line of almost no length has no usable direction, so the sweep is skipped.
  if (fLength > 0.0001f)
  {
    TVector4 vNormal;
    if (AGTAStyleCameraHelper::SweepPastUnit(a_pUnit, vEye, vSight, 0.3f, fLength, vNormal, pChase ? pChase->GetTerrainCollisionFlags() : 0x90000u))
      fFactor = 3.0f;
  }
  m_fBlendTime += fFactor * a_fDeltaTime;
  if (m_fBlendTime > 1.0f)
  {
    m_fBlendTime = 1.0f;
    m_bBlendingOut = TFALSE;
    SetPlayerInput(a_pUnit, TTRUE);
  }
  TVector4 vBlend;
  vBlend.Lerp3(m_vBlendStartPosition, vGoal, m_fBlendTime);
  Place(vBlend, BarnStairBlendDirection(m_vBlendStartDirection, vGoalDirection, m_fBlendTime));
}
