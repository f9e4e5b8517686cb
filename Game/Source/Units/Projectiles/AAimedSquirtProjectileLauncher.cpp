/*
 * Turns a target point into two stored aims, one for the squirt and one for a thrown unit.
 * ComputeAimDirections and FireAtWithAngle write them, and GetAimDirection and
 * GetUnitLaunchVelocity read them back, bending them toward the owner's facing where needed, so a
 * shot needs its aim solved first. The arcs take y as pointing down: gravity is added to y, and an
 * upward launch has a negative y. TraceTrajectory follows such an arc in straight steps, and
 * CanHitTarget joins solver and tracer to try a shot without firing it.
 */
#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"

#include <cmath>

#include "Assets/AModelInstance.h"
#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionObject.h"
#include "Physics/APhysics.h"
#include "Services/AHudService.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnit.h"
#include "Units/Projectiles/AProjectile.h"

using namespace Vorlen;

TDEFINE_CLASS(AAimedSquirtProjectileLauncher, AMilkSquirtProjectileLauncher, 0, 1)

AAimedSquirtProjectileLauncher::AAimedSquirtProjectileLauncher()
    : m_fScreenWidth(0.0f),
      m_fScreenHeight(0.0f),
      m_fTargetHeightOffset(0.0f),
      m_bEdgeLeft(TFALSE),
      m_bEdgeRight(TFALSE),
      m_bEdgeUp(TFALSE),
      m_bEdgeDown(TFALSE),
      m_bTargetingSuspended(TFALSE),
      m_bHasTarget(TFALSE),
      m_bAimCameraActive(TFALSE),
      m_bFreeCursor(TFALSE),
      m_bSavedInteractionDisabled(TFALSE),
      m_bMoveAimsCursor(TFALSE),
      m_iTargetBone(-1),
      m_vLastTargetPoint(0.0f, 0.0f, 0.0f, 1.0f),
      m_bControlsInteraction(TTRUE),
      m_vCursor(0.0f, 0.0f),
      m_pTargetArrow(TNULL),
      m_bOwnsTargetArrow(TFALSE),
      m_vAimDirection(0.0f, 0.0f, 1.0f, 1.0f),
      m_vUnitAimDirection(0.0f, 0.0f, 1.0f, 1.0f),
      m_vImpactPoint(0.0f, 0.0f, 0.0f, 1.0f),
      m_vTargetPoint(0.0f, 0.0f, 0.0f, 1.0f),
      m_fEdgeAmountX(0.0f),
      m_fEdgeAmountY(0.0f),
      m_pSavedCameraHelper(TNULL),
      m_bEdgeSizesFixed(TFALSE),
      m_fEdgeMargin(0.0f),
      m_fEdgeHalf(0.0f),
      m_fEdgeZone(0.0f)
{
}

AAimedSquirtProjectileLauncher::~AAimedSquirtProjectileLauncher()
{
  SetTargetArrow(TNULL);
}

void AAimedSquirtProjectileLauncher::SetTargetArrow(AGUI2TargetArrow* a_pArrow)
{
  // Only an arrow marked as owned is destroyed; one given from outside is left alone when it is
  // replaced. The destructor passes null to come through here.
  if (m_bOwnsTargetArrow && m_pTargetArrow != a_pArrow) AHudService::Get().DestroyTargetArrow(m_pTargetArrow);
  m_pTargetArrow = a_pArrow;
  m_bOwnsTargetArrow = TFALSE;
}

// The arcs

void AAimedSquirtProjectileLauncher::NormaliseXZ(TVector4& a_rVector)
{
  a_rVector.NormaliseXZ();
}

TFLOAT AAimedSquirtProjectileLauncher::AngleBetween(const TVector4& a_rA, const TVector4& a_rB)
{
  TFLOAT fCos = TVector4::DotProduct3(a_rA, a_rB);
  // Rounding can push the dot product of two unit vectors slightly past 1, where the arc cosine is
  // undefined.
  TMath::Clip(fCos, -1.0f, 1.0f);
  return TMath::ACos(fCos);
}

void AAimedSquirtProjectileLauncher::ComputeLaunchDirection(const TVector4& a_rFrom, const TVector4& a_rTo, TFLOAT a_fSpeed, TVector4& a_rOut)
{
  const TVector4 vOffset = a_rTo - a_rFrom;
  // A launch point or target not yet placed (not finite) keeps the last aim.
  if (!TMath::IsFinite(vOffset.x) || !TMath::IsFinite(vOffset.y) || !TMath::IsFinite(vOffset.z)) return;
  a_rOut = vOffset;
  const TFLOAT fDistance = TVector4::DistanceXZ(a_rFrom, a_rTo);
  if (fDistance <= 0.0f || a_fSpeed <= 0.0f)
  {
    // Right above or below (or no speed): straight at the target.
    a_rOut.Normalise();
    return;
  }
  a_rOut.NormaliseXZ();
  // The flight time takes the whole speed as horizontal speed.
  const TFLOAT fTime = fDistance / a_fSpeed;
  // This solves dy = vy * t + g / 2 * t * t for vy, then divides by the speed to match the
  // unit-length X and Z. With gravity 9.8, a level target 20 away at speed 20 takes 1 s and gives
  // y = -4.9 / 20 = -0.245, which is slightly upward.
  a_rOut.y = ((a_rTo.y - a_rFrom.y) / fTime - AProjectile::GRAVITY * 0.5f * fTime) / a_fSpeed;
  a_rOut.Normalise();
}

TBOOL AAimedSquirtProjectileLauncher::ComputeLaunchVelocityForAngle(TFLOAT a_fAngle, const TVector4& a_rFrom, const TVector4& a_rTo, TVector4& a_rOut)
{
  TVector4 vFlat(a_rTo.x - a_rFrom.x, 0.0f, a_rTo.z - a_rFrom.z, a_rTo.w);
  const TFLOAT fDistance = vFlat.Magnitude();
  vFlat.Normalise();
  const TFLOAT fTan = std::tan(a_fAngle);
  // fRoot is the squared flight time, the factor being 2 / 9.8. For a level target 20 away at 45
  // degrees it is 20 / 4.9 = 4.08, so the flight takes 2.02 s, the horizontal speed is 9.9 and y
  // becomes -9.9.
  const TFLOAT fRoot = (fTan * fDistance + a_rTo.y - a_rFrom.y) * 0.2040816326530612f;
  // Zero or less means the target lies on or above the line of the angle, which a falling arc
  // cannot reach. Written this way, the test also turns down a NaN.
  if (!(fRoot > 0.0f)) return TFALSE;
  const TFLOAT fSpeed = fDistance / TMath::Sqrt(fRoot);
  a_rOut = vFlat * fSpeed;
  a_rOut.y = -fTan * fSpeed;
  return TTRUE;
}

TBOOL AAimedSquirtProjectileLauncher::TraceTrajectory(AUnit* a_pOwner, TVector4& a_rPosition, const TVector4& a_rDirection, TFLOAT a_fSpeed,
                                                       TFLOAT a_fStepLength, TFLOAT a_fLength, TBOOL a_bPickUnit, AUnit*& a_rpHitUnit)
{
  // Cleared ahead of the early return, so that a caller who asked for a unit does not read a stale
  // one.
  if (a_bPickUnit) a_rpHitUnit = TNULL;
  if (a_fSpeed <= 0.0f || a_fStepLength <= 0.0f) return TFALSE;
  ACollisionManager* pCollisions = ACollisionManager::GetSingleton();
  TVector4 vVelocity = a_rDirection * a_fSpeed;
  // Each step lasts a fixed time: 2 units at speed 20 make 0.1 s. The length left is counted in
  // nominal steps, not in the length of the curved path, so 50 units give 25 steps.
  const TFLOAT fStep = a_fStepLength / a_fSpeed;
  for (TFLOAT fLeft = a_fLength; fLeft > 0.0f; fLeft -= a_fStepLength)
  {
    TVector4 vNext = a_rPosition + vVelocity * fStep;
    // The new position uses the velocity from the start of the step plus the gravity term, so the
    // velocity may only be updated afterwards.
    vNext.y += AProjectile::GRAVITY * 0.5f * fStep * fStep;
    vVelocity.y += AProjectile::GRAVITY * fStep;
    TVector4 vSegment = vNext - a_rPosition;
    const TFLOAT fSegment = vSegment.NormaliseMag();
    const APhysics::ARay oRay(a_rPosition, vSegment, fSegment);
    TFLOAT fDistance = fSegment;
    const TBOOL bHit = pCollisions && pCollisions->CollideRay(a_pOwner, oRay, fDistance, TERRAIN_MASK, OBJECT_MASK);
    // The first query yields just a distance; a second one is needed to learn which object was
    // struck. A unit that is not visible is not reported, yet the arc still ends there.
    if (bHit && a_bPickUnit)
    {
      AHitResult oNearest;
      if (pCollisions->CollideRayWithObjects(a_pOwner, oRay, TNULL, oNearest, TERRAIN_MASK, OBJECT_MASK) && oNearest.m_pObject)
      {
        AUnit* pUnit = oNearest.m_pObject->GetUnit();
        if (pUnit && pUnit->IsA(&TGetClass(AVisibleUnit)) && static_cast<AVisibleUnit*>(pUnit)->IsVisible()) a_rpHitUnit = pUnit;
      }
    }
    a_rPosition += vSegment * fDistance;
    if (bHit) return TTRUE;
  }
  return TFALSE;
}

TINT32 AAimedSquirtProjectileLauncher::FindTargetBone(AUnit* a_pUnit)
{
  if (!a_pUnit || !a_pUnit->IsA(&TGetClass(AAnimatedUnit))) return -1;
  AAnimatedUnit* pAnimated = static_cast<AAnimatedUnit*>(a_pUnit);
  AModelInstance* pModel = pAnimated->GetAnimatableObject() ? pAnimated->GetModelInstance() : TNULL;
  if (!pModel) return -1;
  const TINT32 iPelvis = pModel->GetBoneID(TPString8("c_pelvis"));
  return iPelvis >= 0 ? iPelvis : pModel->GetBoneID(TPString8("c_tamsin_pelvis"));
}

TVector4 AAimedSquirtProjectileLauncher::GetUnitAimPoint(AUnit* a_pUnit, TINT32 a_iBone, TFLOAT a_fHeightOffset) const
{
  TVector4 vPoint(0.0f, 0.0f, 0.0f, 1.0f);
  // The cast relies on a_iBone coming from FindTargetBone for this same unit, which returns an
  // index only for animated units.
  AModelInstance* pModel = a_iBone >= 0 ? static_cast<AAnimatedUnit*>(a_pUnit)->GetModelInstance() : TNULL;
  if (pModel)
  {
    TMatrix44 oBone;
    pModel->GetBoneWorldMatrix(a_iBone, oBone);
    vPoint = oBone.GetTranslation();
    vPoint.w = 1.0f;
    return vPoint;
  }
  if (ASteer* pSteer = a_pUnit->GetSteer()) pSteer->GetPosition(vPoint);
  // With y pointing down, subtracting the offset raises the point from the unit's position toward
  // its middle.
  vPoint.y -= a_fHeightOffset;
  return vPoint;
}

// Aim

void AAimedSquirtProjectileLauncher::GetAimDirection(TVector4& a_rOut)
{
  a_rOut = m_vAimDirection;
  ASteer* pSteer = GetOwnerSteer();
  if (m_bTargetingSuspended || !pSteer) return;
  TVector4 vFacing, vAim = m_vAimDirection;
  pSteer->GetFacing(vFacing);
  NormaliseXZ(vFacing);
  NormaliseXZ(vAim);
  const TFLOAT fAngle = AngleBetween(vFacing, vAim);
  // Up to one radian, about 57 degrees, the solved aim is used unchanged.
  if (fAngle < 1.0f) return;
  TVector4 vCross;
  vCross.CrossProduct(vAim, vFacing);
  // The stored aim is turned about the vertical, not its flattened copy, so its elevation
  // survives. The sign of the cross product's y tells which way leads back to the facing.
  TVector4::RotateAroundAxis(m_vAimDirection, TVector4(0.0f, 1.0f, 0.0f, 0.0f), vCross.y > 0.0f ? fAngle : -fAngle, a_rOut);
}

void AAimedSquirtProjectileLauncher::GetUnitLaunchVelocity(TVector4& a_rOut, AUnit*)
{
  a_rOut = m_vUnitAimDirection * m_fLaunchSpeed;
  ASteer* pSteer = GetOwnerSteer();
  if (m_bTargetingSuspended || !pSteer) return;
  TVector4 vFacing;
  pSteer->GetFacing(vFacing);
  // For unit vectors, 0.1 is about 84 degrees apart; beyond that the unit is thrown along the
  // facing.
  if (TVector4::DotProduct3(m_vUnitAimDirection, vFacing) < 0.1f) a_rOut = vFacing * m_fLaunchSpeed;
}

void AAimedSquirtProjectileLauncher::ComputeAimDirections(const TVector4& a_rTarget)
{
  TVector4 vFrom;
  GetLaunchPosition(vFrom);
  ComputeLaunchDirection(vFrom, a_rTarget, m_fLaunchSpeed, m_vAimDirection);
  // A thrown unit starts from a different point than the squirt, so it needs its own solution.
  GetUnitLaunchPosition(vFrom);
  ComputeLaunchDirection(vFrom, a_rTarget, m_fLaunchSpeed, m_vUnitAimDirection);
}

void AAimedSquirtProjectileLauncher::LeadTarget(TVector4& a_rPoint, const TVector4& a_rVelocity)
{
  TVector4 vFrom;
  GetLaunchPosition(vFrom);
  // The flight time is estimated once, to where the target is now. At speed 20 a target 10 away
  // gives 0.5 s, so one moving at 2 per second is led by 1 unit.
  const TFLOAT fTime = m_fLaunchSpeed > 0.0f ? TVector4::DistanceXZ(vFrom, a_rPoint) / m_fLaunchSpeed : 0.0f;
  a_rPoint += a_rVelocity * fTime;
  ComputeAimDirections(a_rPoint);
}

void AAimedSquirtProjectileLauncher::TurnOwnerToward(const TVector4& a_rPoint)
{
  if (!m_bFreeCursor && !m_bHasTarget) return;
  ASteer* pSteer = GetOwnerSteer();
  if (!pSteer) return;
  TVector4 vDirection = a_rPoint - pSteer->GetPositionRef();
  vDirection.NormaliseXZ();
  pSteer->FaceDirection(vDirection);
}

TBOOL AAimedSquirtProjectileLauncher::CanHitTarget(AUnit* a_pUnit)
{
  if (!a_pUnit) return TFALSE;
  const TINT32 iBone = FindTargetBone(a_pUnit);
  ACollisionObject* pCollision = a_pUnit->GetCollisionObject();
  const TVector4 vAim = GetUnitAimPoint(a_pUnit, iBone, pCollision ? pCollision->GetHeight() * 0.5f : 0.0f);
  TVector4 vPosition, vDirection;
  GetLaunchPosition(vPosition);
  ComputeLaunchDirection(vPosition, vAim, m_fLaunchSpeed, vDirection);
  AUnit* pHit = TNULL;
  // The trace moves vPosition to the end of the arc, which the distance test below relies on. The
  // length is one and a half times the straight distance, to leave room for the curve.
  TraceTrajectory(GetOwnerUnit(), vPosition, vDirection, m_fLaunchSpeed, TRACE_STEP, 1.5f * TVector4::Distance(vPosition, vAim), TTRUE, pHit);
  return pHit == a_pUnit || TVector4::DistanceSq(vPosition, vAim) <= 1.0f;
}

// Shots at points

TBOOL AAimedSquirtProjectileLauncher::FireAt(const TVector4& a_rTarget, TBOOL a_bThrowUnit)
{
  TurnOwnerToward(a_rTarget);
  ComputeAimDirections(a_rTarget);
  if (a_bThrowUnit)
    FireUnit();
  else
    AMilkSquirtProjectileLauncher::Fire();
  return TTRUE;
}

TBOOL AAimedSquirtProjectileLauncher::FireAtWithAngle(const TVector4& a_rTarget, TFLOAT a_fAngle, TBOOL a_bThrowUnit)
{
  TurnOwnerToward(a_rTarget);
  const TFLOAT fSpeed = m_fLaunchSpeed;
  TVector4 vStart;
  GetUnitLaunchPosition(vStart);
  // A reference, so the solution lands directly in the stored aim of the kind of shot chosen; the
  // other aim stays as it was.
  TVector4& rAim = a_bThrowUnit ? m_vUnitAimDirection : m_vAimDirection;
  TVector4 vVelocity;
  if (ComputeLaunchVelocityForAngle(a_fAngle, vStart, a_rTarget, vVelocity))
  {
    rAim = vVelocity;
    // The velocity is split into a unit aim and a speed, because GetUnitLaunchVelocity multiplies
    // the two again. The 45 degree example above gives a speed of about 14.
    m_fLaunchSpeed = rAim.NormaliseMag();
  }
  else
    ComputeLaunchDirection(vStart, a_rTarget, m_fLaunchSpeed, rAim);
  if (a_bThrowUnit)
    FireUnit();
  else
    AMilkSquirtProjectileLauncher::Fire();
  // The solved speed holds for this shot only; left in place, it would change the arcs of later
  // ones.
  m_fLaunchSpeed = fSpeed;
  return TTRUE;
}
