/*
 * Lets the owner of a squirt launcher aim with a screen cursor, a lock on a unit and a camera of
 * its own. Activation takes over the camera and may switch off the owner's interaction;
 * deactivation gives both back. In a frame, Update settles the cursor, the lock and the edge
 * flags, turns the camera by those flags, and then finds the aim point from the locked unit or
 * from a ray through the cursor. The launch direction, the owner's turn and the impact trace all
 * start from that point, so they must follow it. While targeting is suspended, just the base
 * launcher's update runs.
 */
#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Input/AInputCommand.h"
#include "Input/TInputDeviceMouse.h"
#include "Math/TMatrix44.h"
#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionObject.h"
#include "Physics/APhysics.h"
#include "Services/ACameraService.h"
#include "Services/AHudService.h"
#include "UnitMovement/Steering/ASteer.h"
#include "UnitMovement/Steering/ASteerKinematics.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnit.h"
#include "Units/Interaction/AInteractionComponent.h"

using namespace Vorlen;

// The player's targeting: the cursor, the lock-on, the aim camera.

namespace aimedtargeting {

// Moves a value toward another by at most the step.
TFLOAT MoveTowards(TFLOAT a_fFrom, TFLOAT a_fTo, TFLOAT a_fStep)
{
  // The result stops at the goal: from 8 to 10 with a step of 3 the sum is 11, so 10 comes back.
  // Equal values take the second return and stay put for a step of 0 or more.
  if (a_fFrom < a_fTo) return a_fFrom + a_fStep < a_fTo ? a_fFrom + a_fStep : a_fTo;
  return a_fFrom - a_fStep > a_fTo ? a_fFrom - a_fStep : a_fTo;
}

const TVector4 kVerticalAxis(0.0f, 1.0f, 0.0f, 0.0f);

}  // namespace aimedtargeting

// Activity

void AAimedSquirtProjectileLauncher::OnActivate()
{
  m_oTarget = TNULL;
  m_bHasTarget = TFALSE;
  AHudService& rHud = AHudService::Get();
  // An arrow from an earlier activation is used again. The ownership flag is set where the arrow
  // is made here, and stays false if the HUD returned none.
  if (!m_pTargetArrow && !m_bTargetingSuspended)
  {
    m_pTargetArrow = rHud.CreateTargetArrow();
    m_bOwnsTargetArrow = m_pTargetArrow != TNULL;
  }
  ShowArrow(TFALSE);
  if (!m_bTargetingSuspended) StartAimCamera();
  if (ASteer* pSteer = GetOwnerSteer())
  {
    // StartAimCamera sets a facing on the steer's kinematics, so the facing is read after it.
    pSteer->GetFacing(m_vAimDirection);
    m_vUnitAimDirection = m_vAimDirection;
  }
  m_fScreenWidth = rHud.GetScreenWidth();
  m_fScreenHeight = rHud.GetScreenHeight();
  m_vCursor.Set(m_fScreenWidth * 0.5f, m_fScreenHeight * 0.5f);
  m_oPointedUnit = TNULL;
  AUnit* pOwner = GetOwnerUnit();
  AInteractionComponent* pInteraction = pOwner ? pOwner->GetComponent<AInteractionComponent>() : TNULL;
  if (m_bControlsInteraction && pInteraction)
  {
    // The old setting is saved before the override, so that OnDeactivate can put it back.
    m_bSavedInteractionDisabled = pInteraction->IsInteractionDisabled();
    pInteraction->SetInteractionDisabled(TTRUE);
  }
  AMilkSquirtProjectileLauncher::OnActivate();
  // Set after the base activation, so that this speed stands whatever the base class chose.
  m_fLaunchSpeed = AIMED_LAUNCH_SPEED;
}

void AAimedSquirtProjectileLauncher::OnDeactivate()
{
  m_oTarget = TNULL;
  m_oPointedUnit = TNULL;
  ShowArrow(TFALSE);
  StopAimCamera();
  if (!m_bTargetingSuspended) SetOwnerOpacity(1.0f);
  AUnit* pOwner = GetOwnerUnit();
  AInteractionComponent* pInteraction = pOwner ? pOwner->GetComponent<AInteractionComponent>() : TNULL;
  // Restores the saved setting instead of plainly enabling: an owner whose interaction was already
  // off before the activation stays that way.
  if (m_bControlsInteraction && pInteraction) pInteraction->SetInteractionDisabled(m_bSavedInteractionDisabled);
  AMilkSquirtProjectileLauncher::OnDeactivate();
}

void AAimedSquirtProjectileLauncher::SetTargetingSuspended(TBOOL a_bSuspended)
{
  m_bTargetingSuspended = a_bSuspended;
  if (a_bSuspended) ShowArrow(TFALSE);
}

void AAimedSquirtProjectileLauncher::ShowArrow(TBOOL a_bShow)
{
  // The last argument is a tenth of the screen width for a shown arrow, 128 on a width of 1280,
  // and 0 for a hidden one.
  if (m_pTargetArrow) AHudService::Get().ShowTargetArrow(m_pTargetArrow, a_bShow, a_bShow, a_bShow ? 0.1f * AHudService::Get().GetScreenWidth() : 0.0f);
}

void AAimedSquirtProjectileLauncher::SetOwnerOpacity(TFLOAT a_fOpacity)
{
  AUnit* pOwner = GetOwnerUnit();
  // The type check must come before the static cast below, which tests nothing itself.
  if (!pOwner || !pOwner->IsA(&TGetClass(AAnimatedUnit))) return;
  if (AAnimatableObject* pObject = static_cast<AAnimatedUnit*>(pOwner)->GetAnimatableObject()) pObject->SetOpacity(a_fOpacity, TTRUE);
}

void AAimedSquirtProjectileLauncher::ClearOwnerModelFlag()
{
  AUnit* pOwner = GetOwnerUnit();
  if (!pOwner || !pOwner->IsA(&TGetClass(AAnimatedUnit))) return;
  if (AModelInstance* pModel = static_cast<AAnimatedUnit*>(pOwner)->GetModelInstance()) pModel->ClearFlag0x04();
}

// Commands and the cursor

TBOOL AAimedSquirtProjectileLauncher::ProcessCommand(TINT32 a_iCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL a_bCanFire, TBOOL a_bCanFireUnit)
{
  // While suspended, commands do not reach the base launcher either.
  if (m_bTargetingSuspended) return TFALSE;
  const TBOOL bCursorCommand =
      (m_bFreeCursor && a_iCommand == AInputCommand_RotateCamera) || (a_iCommand == AInputCommand_Move && m_bMoveAimsCursor);
  if (bCursorCommand && a_pEvent)
  {
    TBOOL bConsumed = TFALSE;
    const TBOOL bMouse = a_pEvent->GetSource() && a_pEvent->GetSource()->IsA(&TGetClass(TInputDeviceMouse));
    ProcessCursorInput(bConsumed, bMouse, a_pEvent->GetMagnitudeFloat(0), a_pEvent->GetMagnitudeFloat(1));
    // A cursor command that was not consumed, as when the aim camera is off, goes on to the base
    // class like any other command.
    if (bConsumed) return TTRUE;
  }
  return AMilkSquirtProjectileLauncher::ProcessCommand(a_iCommand, a_pEvent, a_bCanFire, a_bCanFireUnit);
}

void AAimedSquirtProjectileLauncher::ProcessCursorInput(TBOOL& a_rbConsumed, TBOOL a_bMouse, TFLOAT a_fX, TFLOAT a_fY)
{
  // Without the aim camera an unlocked cursor is held at the screen centre, and the input is left
  // for others to use.
  if (!m_bAimCameraActive)
  {
    if (!m_bHasTarget) m_vCursor.Set(m_fScreenWidth * 0.5f, m_fScreenHeight * 0.5f);
    return;
  }
  // The two devices report on different scales: a mouse move of 10 shifts the cursor by 5, a stick
  // at 0.5 shifts it by 7.5 per event.
  const TFLOAT fScale = a_bMouse ? 0.5f : 15.0f;
  const TFLOAT fBreak = a_bMouse ? MOUSE_BREAK : STICK_BREAK;
  // A locked cursor belongs to the target and ignores the input. A push beyond the limit on either
  // axis breaks the lock, but the cursor moves from the next event on, because the move is tested
  // first.
  if (!m_bHasTarget) m_vCursor.Set(m_vCursor.x + a_fX * fScale, m_vCursor.y + a_fY * fScale);
  if (TMath::Abs(a_fX) > fBreak || TMath::Abs(a_fY) > fBreak) m_bHasTarget = TFALSE;
  a_rbConsumed = TTRUE;
}

// Lock-on

void AAimedSquirtProjectileLauncher::SetTarget(AUnit* a_pUnit)
{
  m_iTargetBone = -1;
  m_fTargetHeightOffset = 0.0f;
  if (a_pUnit)
  {
    a_pUnit->GetProxyRef(m_oTarget);
    m_bHasTarget = TTRUE;
    m_iTargetBone = FindTargetBone(a_pUnit);
    // With no bone to aim at, the point is raised by half the collision height; without a
    // collision object the offset stays 0.
    if (m_iTargetBone < 0)
      if (ACollisionObject* pCollision = a_pUnit->GetCollisionObject()) m_fTargetHeightOffset = pCollision->GetHeight() * 0.5f;
    m_vTargetPoint = GetUnitAimPoint(a_pUnit, m_iTargetBone, m_fTargetHeightOffset);
    // Starting both points equal keeps the first velocity in Aim from counting the jump from the
    // previous target.
    m_vLastTargetPoint = m_vTargetPoint;
  }
  else
  {
    m_bHasTarget = TFALSE;
    m_oTarget = TNULL;
  }
  if (!m_bTargetingSuspended) ShowArrow(TTRUE);
  // A pass with zero time brings the cursor, the aim and the trace up to date at once. Its
  // CheckLockOn also drops a unit that is hidden or not targetable.
  Update(0.0f);
}

AUnit* AAimedSquirtProjectileLauncher::GetTargetUnit()
{
  AUnitProxy* pProxy = m_oTarget.Get();
  AUnit* pUnit = pProxy ? pProxy->GetUnit() : TNULL;
  // The proxy can outlast its unit. When the unit is gone, the reference and the lock are both
  // cleared here, so callers must be ready for the lock to end during this call.
  if (pProxy && !pUnit)
  {
    m_oTarget = TNULL;
    m_bHasTarget = TFALSE;
  }
  // A broken lock may leave the reference in place, so the flag decides whether the unit counts as
  // the target.
  return m_bHasTarget ? pUnit : TNULL;
}

AUnit* AAimedSquirtProjectileLauncher::GetPointedUnit() const
{
  AUnitProxy* pProxy = m_oPointedUnit.Get();
  return pProxy ? pProxy->GetUnit() : TNULL;
}

void AAimedSquirtProjectileLauncher::UpdateTargetScreenPosition()
{
  AUnit* pTarget = GetTargetUnit();
  if (!pTarget) return;
  m_vTargetPoint = GetUnitAimPoint(pTarget, m_iTargetBone, m_fTargetHeightOffset);
  // The cursor itself is moved onto the target, so after the lock breaks it goes on from there.
  ACameraService::Get().WorldToGUI(m_vTargetPoint, m_vCursor);
  if (m_pTargetArrow) AHudService::Get().PlaceTargetArrow(m_pTargetArrow, m_vCursor);
}

void AAimedSquirtProjectileLauncher::CheckLockOn()
{
  if (!m_bHasTarget) return;
  AUnit* pTarget = GetTargetUnit();
  if (!pTarget) return;
  const TBOOL bShown = pTarget->IsA(&TGetClass(AVisibleUnit)) && static_cast<AVisibleUnit*>(pTarget)->IsVisible();
  // Clears the flag alone; the reference stays until SetTarget or OnDeactivate clears it, or
  // GetTargetUnit finds the unit gone.
  if (!bShown || !(pTarget->GetFlags() & TARGETABLE_FLAG)) m_bHasTarget = TFALSE;
}

// The frame

TBOOL AAimedSquirtProjectileLauncher::Update(TFLOAT a_fDeltaTime)
{
  if (!m_bTargetingSuspended)
  {
    // The lock is checked before the edge flags and the aim, which both choose their branch by it.
    // The camera is placed before the aim point is worked out, since the screen and world
    // conversions depend on the camera.
    DriftCursor(a_fDeltaTime);
    CheckLockOn();
    UpdateEdgeFlags();
    UpdateAimCamera(a_fDeltaTime);
    if (m_bHasTarget)
      UpdateTargetScreenPosition();
    else
      AimAtCursor();
    Aim(a_fDeltaTime);
    TurnOwnerToward(m_vTargetPoint);
    PredictImpact();
    if (m_pTargetArrow) AHudService::Get().UpdateTargetArrow(m_pTargetArrow, a_fDeltaTime);
  }
  AMilkSquirtProjectileLauncher::Update(a_fDeltaTime);
  return TTRUE;
}

void AAimedSquirtProjectileLauncher::DriftCursor(TFLOAT a_fDeltaTime)
{
  if (m_bFreeCursor || m_bHasTarget) return;
  // The step is a full screen size per second, so a cursor at the edge is back at the centre in
  // half a second: 640 of 1280 pixels.
  m_vCursor.x = aimedtargeting::MoveTowards(m_vCursor.x, m_fScreenWidth * 0.5f, a_fDeltaTime * m_fScreenWidth);
  m_vCursor.y = aimedtargeting::MoveTowards(m_vCursor.y, m_fScreenHeight * 0.5f, a_fDeltaTime * m_fScreenHeight);
}

void AAimedSquirtProjectileLauncher::AimAtCursor()
{
  TVector4 vOrigin, vDirection;
  m_oPointedUnit = TNULL;
  // If no ray can be made, the aim point of the last frame stays.
  if (ACameraService::Get().GetGUIScreenRay(m_vCursor, vOrigin, vDirection))
  {
    const APhysics::ARay oRay(vOrigin, vDirection, RAY_LENGTH);
    AUnit* pOwner = GetOwnerUnit();
    // Starts at the full ray length, so that without a collision manager the aim point lies at the
    // end of the ray.
    TFLOAT fTerrain = RAY_LENGTH;
    AHitResult oNearest;
    ACollisionManager* pCollisions = ACollisionManager::GetSingleton();
    if (pCollisions) pCollisions->CollideRayWithTerrain(pOwner, oRay, fTerrain, TERRAIN_MASK);
    m_vTargetPoint = vOrigin + vDirection * fTerrain;
    // An object counts when it is nearer than the terrain: with terrain at 30, one at 20 takes the
    // aim point and one at 40 is ignored. The point moves to the object even if it has no visible
    // unit to report as pointed at.
    if (pCollisions && pCollisions->CollideRayWithObjects(pOwner, oRay, TNULL, oNearest, TERRAIN_MASK, OBJECT_MASK) && oNearest.m_fDistance < fTerrain)
    {
      m_vTargetPoint = vOrigin + vDirection * oNearest.m_fDistance;
      AUnit* pUnit = oNearest.m_pObject ? oNearest.m_pObject->GetUnit() : TNULL;
      if (pUnit && pUnit->IsA(&TGetClass(AVisibleUnit)) && static_cast<AVisibleUnit*>(pUnit)->IsVisible()) pUnit->GetProxyRef(m_oPointedUnit);
    }
    m_vTargetPoint.w = 1.0f;
  }
  if (m_pTargetArrow) AHudService::Get().PlaceTargetArrow(m_pTargetArrow, m_vCursor);
}

void AAimedSquirtProjectileLauncher::Aim(TFLOAT a_fDeltaTime)
{
  if (!m_bHasTarget)
  {
    ComputeAimDirections(m_vTargetPoint);
    return;
  }
  TVector4 vVelocity(0.0f, 0.0f, 0.0f, 0.0f);
  // Zero time would divide by zero. The last point is then kept too, so the movement is counted in
  // the next timed frame: 0.5 units in 0.1 s give a speed of 5.
  if (a_fDeltaTime > 0.0f)
  {
    vVelocity = (m_vTargetPoint - m_vLastTargetPoint) / a_fDeltaTime;
    m_vLastTargetPoint = m_vTargetPoint;
  }
  LeadTarget(m_vTargetPoint, vVelocity);
}

void AAimedSquirtProjectileLauncher::PredictImpact()
{
  GetLaunchPosition(m_vImpactPoint);
  // The path is curved and may run past the target, so the trace gets 2.5 times the straight
  // distance: 25 for a target 10 away.
  const TFLOAT fLength = 2.5f * TVector4::Distance(m_vImpactPoint, m_vTargetPoint);
  AUnit* pHit = TNULL;
  TraceTrajectory(GetOwnerUnit(), m_vImpactPoint, m_vAimDirection, m_fLaunchSpeed, TRACE_STEP, fLength, m_bHasTarget, pHit);
  // Without a lock the pointed unit is the one AimAtCursor found and must not be overwritten. With
  // a lock it becomes the unit the squirt would strike, which may stand in front of the target.
  if (!m_bHasTarget) return;
  if (pHit)
    pHit->GetProxyRef(m_oPointedUnit);
  else
    m_oPointedUnit = TNULL;
}

// Edges

void AAimedSquirtProjectileLauncher::FixEdgeSizes()
{
  // The sizes are worked out once and then kept. A 1280 by 720 screen gives a margin of 115.2, a
  // half width of 640 and a zone height of 216.
  if (m_bEdgeSizesFixed) return;
  m_bEdgeSizesFixed = TTRUE;
  m_fEdgeMargin = 0.16f * m_fScreenHeight;
  m_fEdgeHalf = 0.5f * m_fScreenWidth;
  m_fEdgeZone = 0.3f * m_fScreenHeight;
}

void AAimedSquirtProjectileLauncher::UpdateEdgeFlags()
{
  m_bEdgeLeft = m_bEdgeRight = m_bEdgeUp = m_bEdgeDown = TFALSE;
  FixEdgeSizes();
  // With a lock the amounts measure how far the target is from the point at half the width and 0.3
  // of the height. At x 960 on a width of 1280 the amount is 320 / 640 = 0.5 with the right flag
  // set, so the camera turns less as the target nears that point.
  if (m_bHasTarget)
  {
    m_fEdgeAmountX = m_fEdgeHalf > 0.0f ? TMath::Abs(m_fEdgeHalf - m_vCursor.x) / m_fEdgeHalf : 0.0f;
    m_fEdgeAmountY = m_fEdgeZone > 0.0f ? TMath::Abs(m_fEdgeZone - m_vCursor.y) / m_fEdgeZone : 0.0f;
    m_bEdgeRight = m_vCursor.x > m_fEdgeHalf;
    m_bEdgeLeft = m_vCursor.x < m_fEdgeHalf;
    m_bEdgeDown = m_vCursor.y > m_fEdgeZone;
    m_bEdgeUp = m_vCursor.y < m_fEdgeZone;
    return;
  }
  const TFLOAT fMargin = m_fEdgeMargin;
  if (fMargin <= 0.0f) return;
  // Keeping one pixel inside the screen holds the amounts below just under 1.
  TMath::Clip(m_vCursor.x, 1.0f, m_fScreenWidth - 1.0f);
  TMath::Clip(m_vCursor.y, 1.0f, m_fScreenHeight - 1.0f);
  // On a width of 1280 the right band starts at 1164.8. A cursor at 1222.4 is halfway in, so the
  // amount is 0.5 and the cursor is pushed back by 1 + 3 = 4 pixels; it leaves the band unless
  // input holds it there.
  if (m_vCursor.x >= m_fScreenWidth - fMargin)
  {
    m_bEdgeRight = TTRUE;
    m_fEdgeAmountX = (m_vCursor.x - (m_fScreenWidth - fMargin)) / fMargin;
    m_vCursor.x -= 1.0f + 6.0f * m_fEdgeAmountX;
  }
  else if (m_vCursor.x <= fMargin)
  {
    m_bEdgeLeft = TTRUE;
    m_fEdgeAmountX = (fMargin - m_vCursor.x) / fMargin;
    m_vCursor.x += 1.0f + 6.0f * m_fEdgeAmountX;
  }
  if (m_vCursor.y > fMargin && m_vCursor.y >= m_fScreenHeight - fMargin)
  {
    m_bEdgeDown = TTRUE;
    m_fEdgeAmountY = (m_vCursor.y - (m_fScreenHeight - fMargin)) / fMargin;
    // The bottom band also turns the camera sideways, toward the half of the screen the cursor is
    // in, with the vertical amount replacing the horizontal one.
    m_fEdgeAmountX = m_fEdgeAmountY;
    m_vCursor.y -= 1.0f + 6.0f * m_fEdgeAmountY;
    if (m_vCursor.x >= m_fEdgeHalf)
      m_bEdgeRight = TTRUE;
    else
      m_bEdgeLeft = TTRUE;
  }
  else if (m_vCursor.y <= fMargin)
  {
    m_bEdgeUp = TTRUE;
    m_fEdgeAmountY = (fMargin - m_vCursor.y) / fMargin;
    m_vCursor.y += 1.0f + 6.0f * m_fEdgeAmountY;
  }
}

// The aim camera

void AAimedSquirtProjectileLauncher::UpdateAimCamera(TFLOAT a_fDeltaTime)
{
  if (m_bTargetingSuspended || !m_bAimCameraActive) return;
  ASteer* pSteer = GetOwnerSteer();
  ACameraService& rCameras = ACameraService::Get();
  const TMatrix44* pCamera = rCameras.GetCameraMatrix();
  if (!pSteer || !pCamera) return;
  const TFLOAT fRate = m_bFreeCursor ? 2.0f : 10.0f;
  TVector4 vEye = pSteer->GetPositionRef();
  // Up is negative y here, so subtracting puts the eye above the owner's position.
  vEye.y -= EYE_HEIGHT;
  vEye.w = 1.0f;
  TVector4 vToCamera = pCamera->GetTranslation() - vEye;
  TFLOAT fDistance = vToCamera.NormaliseMag();
  // Squaring makes the turn gentle at the inner rim of the band: an amount of 0.5 gives a quarter
  // of the full rate. Zero time gives no turn.
  const TFLOAT fTurn = m_fEdgeAmountX * m_fEdgeAmountX * fRate * a_fDeltaTime;
  if (m_bEdgeLeft) vToCamera.RotateAroundAxis(aimedtargeting::kVerticalAxis, -fTurn);
  if (m_bEdgeRight) vToCamera.RotateAroundAxis(aimedtargeting::kVerticalAxis, fTurn);
  TMath::Clip(fDistance, CAMERA_MIN_DISTANCE, CAMERA_MAX_DISTANCE);
  // The height above or below the eye moves with the edges and keeps to
  // its band; the camera stays at the distance around the eye, so that a
  // camera nearly above or below the eye cannot leave the band.
  TFLOAT fHeight = vToCamera.y * fDistance;
  const TFLOAT fRise = m_fEdgeAmountY * m_fEdgeAmountY * fRate * a_fDeltaTime;
  // A larger y lowers the camera, so the top edge makes it look up at the eye and the bottom edge
  // makes it look down.
  if (m_bEdgeUp) fHeight += fRise;
  if (m_bEdgeDown) fHeight -= fRise;
  TMath::Clip(fHeight, -CAMERA_ABOVE_EYE, CAMERA_BELOW_EYE);
  TVector4 vFlat = vToCamera;
  vFlat.NormaliseXZ();
  // The flat part of a right triangle: distance 5 and height 3 leave 4 across. The height band
  // must fit within the distance, or the root would get a negative number.
  const TFLOAT fAcross = TMath::Sqrt(fDistance * fDistance - fHeight * fHeight);
  const TVector4 vPlace(vEye.x + vFlat.x * fAcross, vEye.y + fHeight, vEye.z + vFlat.z * fAcross, 1.0f);

  const APhysics::ARay oRay(vEye, vPlace);
  const TVector4 vDirection = oRay.m_vDirection;
  TFLOAT fHit = oRay.m_fLength;
  ACollisionManager* pCollisions = ACollisionManager::GetSingleton();
  if (fDistance > 0.0f && pCollisions && pCollisions->CollideRayWithTerrain(oRay, fHit, TERRAIN_MASK))
  {
    // Stops a little short of the terrain, at 1.92 for a hit at 2. The lower limit is 0 here, so a
    // wall may bring the camera nearer than CAMERA_MIN_DISTANCE.
    fDistance = fHit * 0.96f;
    TMath::Clip(fDistance, 0.0f, CAMERA_MAX_DISTANCE);
  }
  ClearOwnerModelFlag();
  // Uses the distance after the terrain test, so the opacity fits where the camera really ends up.
  SetOwnerOpacity(GetOwnerOpacity(fDistance));
  TVector4 vCamera = vEye + vDirection * fDistance;
  vCamera.w = 1.0f;
  rCameras.PlaceCamera(vCamera, vEye);
}

void AAimedSquirtProjectileLauncher::StartAimCamera()
{
  // A saved helper marks the camera as taken over; a second start would otherwise overwrite it
  // with the state after the detaching.
  if (m_pSavedCameraHelper) return;
  m_bAimCameraActive = TTRUE;
  ACameraService& rCameras = ACameraService::Get();
  m_pSavedCameraHelper = rCameras.GetCurrentCameraHelper();
  rCameras.DetachCameraHelpers();
  ASteer* pSteer = GetOwnerSteer();
  ASteerKinematics* pKinematics = pSteer ? pSteer->GetKinematics() : TNULL;
  const TMatrix44* pCamera = rCameras.GetCameraMatrix();
  if (pKinematics && pCamera)
  {
    // The owner is turned to the camera's forward axis, flattened to the ground plane, and
    // stopped.
    TVector4 vForward = pCamera->AsBasisVector4(2);
    vForward.NormaliseXZ();
    vForward.w = 1.0f;
    pKinematics->SetFacing(vForward);
    pKinematics->SetSpeed(0.0f);
  }
  UpdateAimCamera(0.0f);
}

void AAimedSquirtProjectileLauncher::StopAimCamera()
{
  m_bAimCameraActive = TFALSE;
  if (!m_bTargetingSuspended) ClearOwnerModelFlag();
  if (m_pSavedCameraHelper) ACameraService::Get().RestoreCameraHelper(m_pSavedCameraHelper);
  // Must be cleared, or the next StartAimCamera would return at once.
  m_pSavedCameraHelper = TNULL;
}
