/*
 * Moves a unit through space along its facing, with Y growing downwards and facing and speed as
 * the only source of self-driven motion. Each Update first lets the segment or arrival mode choose
 * a desired facing, then spends the accumulated time in sub-steps that turn, adjust the speed and
 * move. Wall back-off, the final arrival check and the push out of other units follow, in that
 * order, because each works on the position the previous stage left. Gravity is separate:
 * ApplyGravity changes the height only when it is called. The mode bits in m_uiFlags link the seek
 * requests to these stages.
 */
#include "UnitMovement/Steering/ASteerKinematics3D.h"

#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionObject.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/AKinematicsObstruction.h"
#include "UnitMovement/Steering/AKinematicsObstructionUnit.h"
#include "UnitMovement/Steering/ASteer.h"
#include "UnitMovement/Steering/ASteerTraits.h"
#include "Units/Core/AAnimatedUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(ASteerKinematics3D, ASteerKinematics, 0, 1)

namespace {

// Smallest change in squared distance that Update counts as a push.
constexpr TFLOAT kSteerKinematics3DEpsilon = 1.1920929e-7f;
// Squared horizontal length: ends 0.001 or less apart give no usable direction, so SeekSegment
// refuses them.
constexpr TFLOAT kSteerKinematics3DSegmentEndDistanceSq = 1e-6f;
// Squared, so 0.25 units: an arriving unit this close to its goal is no longer pushed by others.
constexpr TFLOAT kSteerKinematics3DGoalResolveDistanceSq = 0.0625f;

// The type test must come before the cast; an obstruction of another class yields null, which
// callers have to expect.
AUnit* SteerKinematics3DUnitOf(AKinematicsObstruction* a_pObstruction)
{
  if (!a_pObstruction->IsA(&TGetClass(AKinematicsObstructionUnit))) return TNULL;
  return static_cast<AKinematicsObstructionUnit*>(a_pObstruction)->GetUnit();
}

// a_fValue moved towards a_fTarget by at most a_fStep.
TFLOAT Approach(TFLOAT a_fValue, TFLOAT a_fTarget, TFLOAT a_fStep)
{
  // Min and Max stop the value at the target, so it cannot overshoot and swing: 0.9 towards 1.0
  // with a step of 0.3 gives 1.0, not 1.2.
  if (a_fValue < a_fTarget) return TMath::Min(a_fValue + a_fStep, a_fTarget);
  if (a_fValue > a_fTarget) return TMath::Max(a_fValue - a_fStep, a_fTarget);
  return a_fValue;
}

}  // namespace

ASteerKinematics3D::ASteerKinematics3D()
    : m_uiFlags(MODE_USER),
      m_vPosition(TVector4::VEC_ZERO),
      m_fVerticalSpeed(0.0f),
      m_fGravityScale(1.0f),
      m_vFacing(TVector4::VEC_POSX),
      m_fSpeed(0.0f),
      m_fAestheticSpeed(0.0f),
      m_fDesiredSpeed(0.0f),
      m_vDesiredFacing(TVector4::VEC_POSX),
      m_fUnsimulatedTime(0.0f),
      m_fArrivalToleranceSq(1.0f),
      m_fSpacingScale(1.0f),
      m_fTurnRate(0.0f),
      m_fAirTime(0.0f),
      m_vGoalPosition(TVector4::VEC_ZERO),
      m_vSegmentStart(TVector4::VEC_ZERO),
      m_vSegmentDirection(TVector4::VEC_ZERO),
      m_vGoalFacing(TVector4::VEC_ZERO),
      m_fTiltA(0.0f),
      m_fTiltB(0.0f),
      m_fTiltTargetA(0.0f),
      m_fTiltTargetB(0.0f)
{
}

// Life cycle

TBOOL ASteerKinematics3D::Initialise(const TVector4& a_rPosition, const TVector4& a_rFacing, ASteerTraits* a_pTraits, TFLOAT a_fSpeed)
{
  ASteerKinematics::Initialise(a_rPosition, a_rFacing, a_pTraits, a_fSpeed);
  m_vPosition = a_rPosition;
  m_vFacing = a_rFacing;
  m_vDesiredFacing = a_rFacing;
  m_fSpeed = a_fSpeed;
  m_fDesiredSpeed = a_fSpeed;
  m_fGravityScale = 1.0f;
  m_fVerticalSpeed = 0.0f;
  m_fUnsimulatedTime = 0.0f;
  m_uiFlags = MODE_USER;
  // The goal starts where the unit stands, so a query made before the first seek request returns a
  // real place.
  m_vGoalPosition = a_rPosition;
  return TTRUE;
}

// Takes over the motion in one of three ways: field by field from the same class, through the
// shared interface from another kinematics class, or from the steer itself when it has no
// kinematics. The last two cannot supply vertical motion, tilt or left-over time, so these start
// at zero with normal gravity.
TBOOL ASteerKinematics3D::InitialiseFromSteer(ASteer* a_pSourceSteer)
{
  if (!TVERIFY(a_pSourceSteer != TNULL)) return TFALSE;
  ASteerKinematics::InitialiseFromSteer(a_pSourceSteer);
  ASteerKinematics* pSource = a_pSourceSteer->GetKinematics();
  if (pSource && pSource->IsA(&TGetClass(ASteerKinematics3D)))
  {
    const ASteerKinematics3D* pOther = static_cast<const ASteerKinematics3D*>(pSource);
    m_vFacing = pOther->m_vFacing;
    m_vDesiredFacing = pOther->m_vDesiredFacing;
    m_vPosition = pOther->m_vPosition;
    m_fVerticalSpeed = pOther->m_fVerticalSpeed;
    m_fGravityScale = pOther->m_fGravityScale;
    m_fTiltA = pOther->m_fTiltA;
    m_fTiltB = pOther->m_fTiltB;
    m_fTiltTargetA = pOther->m_fTiltTargetA;
    m_fTiltTargetB = pOther->m_fTiltTargetB;
    m_fSpeed = pOther->m_fSpeed;
    m_fDesiredSpeed = pOther->m_fDesiredSpeed;
    m_fUnsimulatedTime = pOther->m_fUnsimulatedTime;
    m_uiFlags = pOther->m_uiFlags;
    m_vGoalPosition = pOther->m_vGoalPosition;
  }
  else
  {
    if (pSource)
    {
      pSource->CopyFacing(m_vFacing);
      pSource->CopyPosition(m_vPosition);
      m_fSpeed = pSource->GetSpeed();
      m_fDesiredSpeed = pSource->GetDesiredSpeed();
      m_vGoalPosition = pSource->GetGoalPosition();
      m_uiFlags = MODE_USER | (pSource->IsSeeking() ? TUINT32(MODE_SEGMENT) : 0u);
    }
    else
    {
      m_vFacing = a_pSourceSteer->GetFacingRef();
      m_vPosition = a_pSourceSteer->GetPositionRef();
      m_fSpeed = a_pSourceSteer->GetSpeed();
      // A steer without kinematics offers no desired speed, so the unit is asked to keep its
      // current one.
      m_fDesiredSpeed = m_fSpeed;
      m_vGoalPosition = m_vPosition;
      m_uiFlags = MODE_USER;
    }
    m_vDesiredFacing = m_vFacing;
    m_fUnsimulatedTime = 0.0f;
    m_fVerticalSpeed = 0.0f;
    m_fGravityScale = 1.0f;
    m_fTiltA = m_fTiltB = m_fTiltTargetA = m_fTiltTargetB = 0.0f;
  }
  // The tolerance comes from this object's own traits, not from the source, even when all else was
  // copied.
  ResetArrivalToleranceSq();
  return TTRUE;
}

// Queries and requests

TFLOAT ASteerKinematics3D::GetAestheticSpeedRatio()
{
  // Covers missing traits and a maximum speed of zero, which would otherwise be divided by.
  if (!m_pTraits || m_pTraits->m_fMaxSpeed <= 0.0f) return 0.0f;
  return m_fAestheticSpeed / m_pTraits->m_fMaxSpeed;
}

void ASteerKinematics3D::BlendAestheticSpeed(TFLOAT a_fSpeed)
{
  // Closes 90 percent of the gap on each call, whatever the frame time: from 2 towards 4 gives
  // 3.8, then 3.98.
  m_fAestheticSpeed += (a_fSpeed - m_fAestheticSpeed) * 0.9f;
}

TVector4& ASteerKinematics3D::GetVelocity(TVector4& a_rOut)
{
  // The signed speed: backwards against the facing.
  a_rOut = m_vFacing * m_fSpeed;
  return a_rOut;
}

TBOOL ASteerKinematics3D::IsFacingDesired(TFLOAT a_fThreshold)
{
  // The threshold is a cosine and height counts as well: for unit vectors, 0.99 accepts a
  // difference of about 8 degrees.
  return TVector4::DotProduct3(m_vDesiredFacing, m_vFacing) > a_fThreshold;
}

TVector4& ASteerKinematics3D::PredictPosition(TFLOAT a_fSeconds, TVector4& a_rOut)
{
  // A straight extrapolation at the present speed; turning, acceleration and vertical speed are
  // left out.
  a_rOut = m_vPosition + m_vFacing * (a_fSeconds * m_fSpeed);
  return a_rOut;
}

void ASteerKinematics3D::ApplyGravity(TFLOAT a_fDeltaTime)
{
  // This is the speed gained in the step. Half of it goes into the move, which is exact for
  // constant acceleration, so the position must be updated before m_fVerticalSpeed takes the full
  // gain.
  const TFLOAT fAcceleration = a_fDeltaTime * m_fGravityScale * GRAVITY;
  m_vPosition.y += (0.5f * fAcceleration + m_fVerticalSpeed) * a_fDeltaTime;
  m_fVerticalSpeed += fAcceleration;
  m_fAirTime += a_fDeltaTime;
}

void ASteerKinematics3D::UpdateTurn(TFLOAT)
{
  // The frame time is not added here; only time already left in m_fUnsimulatedTime can be spent,
  // and at most one sub-step of it.
  TFLOAT fStep;
  if (AdvanceSubStep(m_fUnsimulatedTime, fStep)) UpdateTurning(fStep);
}

void ASteerKinematics3D::ApplyExternalMove(TFLOAT a_fDeltaTime, const TVector4& a_rFrom, const TVector4& a_rTo)
{
  m_vPosition = a_rTo;
  // Without elapsed time the aesthetic speed keeps its value.
  if (!(a_fDeltaTime > 0.0f)) return;
  const TFLOAT fMoved = TVector4::Distance(a_rFrom, m_vPosition) / a_fDeltaTime;
  // Neither asked to move nor turning: the aesthetic speed simply chases the measured one.
  if (m_fDesiredSpeed <= 1e-5f && TMath::Abs(m_fTurnRate) <= 1e-4f)
  {
    BlendAestheticSpeed(fMoved);
    return;
  }
  const TFLOAT fWalk = m_pTraits ? m_pTraits->GetAnimatedSpeed(ASteer::SPEED_WALK) : 1.0f;
  // Turning on the spot still needs some leg movement, so the turn rate sets a lower limit, capped
  // at walking speed. With a walk of 1.5, a rate of 0.1 asks for 1.0 and a rate of 0.5 for 1.5.
  const TFLOAT fTarget = TMath::Max(fMoved, TMath::Min(fWalk, 10.0f * TMath::Abs(m_fTurnRate)));
  // Rises by up to 20 per second but falls by only 5, stopping at the target: over 0.05 s that is
  // 1.0 up or 0.25 down.
  if (fTarget > m_fAestheticSpeed)
    m_fAestheticSpeed = TMath::Min(m_fAestheticSpeed + 20.0f * a_fDeltaTime, fTarget);
  else if (fTarget < m_fAestheticSpeed)
    m_fAestheticSpeed = TMath::Max(m_fAestheticSpeed - 5.0f * a_fDeltaTime, fTarget);
}

TBOOL ASteerKinematics3D::HeadTowards(const TVector4& a_rTarget)
{
  TVector4 vTo(a_rTarget.x - m_vPosition.x, 0.0f, a_rTarget.z - m_vPosition.z, 1.0f);
  const TFLOAT fDistanceSq = vTo.MagnitudeSqXZ();
  // On arrival the desired facing stays as it was, so a unit at its target does not turn after
  // tiny offsets.
  if (fDistanceSq < m_fArrivalToleranceSq) return TTRUE;
  if (fDistanceSq > 0.0f) m_vDesiredFacing = vTo / TMath::Sqrt(fDistanceSq);
  return TFALSE;
}

TBOOL ASteerKinematics3D::HeadTowardsWithin(const TVector4& a_rTarget, void*, TFLOAT a_fArriveDistSq, TFLOAT a_fMinTurnDistSq)
{
  TVector4 vTo(a_rTarget.x - m_vPosition.x, 0.0f, a_rTarget.z - m_vPosition.z, 1.0f);
  const TFLOAT fDistanceSq = vTo.MagnitudeSqXZ();
  // Turning and arriving are judged separately: one call can both turn the unit and report
  // arrival. Closer than the minimum turn distance the old desired facing is kept, and a zero
  // distance is never divided by.
  if (fDistanceSq >= a_fMinTurnDistSq && fDistanceSq > 0.0f) m_vDesiredFacing = vTo / TMath::Sqrt(fDistanceSq);
  return a_fArriveDistSq >= fDistanceSq;
}

TBOOL ASteerKinematics3D::SetPosition(const TVector4& a_rPosition)
{
  m_vPosition = a_rPosition;
  return TTRUE;
}

void ASteerKinematics3D::SetFacing(const TVector4& a_rDirection)
{
  // Both facings are set, otherwise the next sub-step would start turning back to the old desired
  // one.
  m_vFacing = a_rDirection;
  m_vDesiredFacing = a_rDirection;
}

void ASteerKinematics3D::SetSpeed(TFLOAT a_fSpeed)
{
  // The desired speed has to match, or the sub-steps would accelerate or brake away from the new
  // value.
  m_fSpeed = a_fSpeed;
  m_fDesiredSpeed = a_fSpeed;
}

void ASteerKinematics3D::SetDesiredHeading(const TVector4& a_rDirection)
{
  // Y is left alone, so the desired pitch survives a change of heading.
  m_vDesiredFacing.x = a_rDirection.x;
  m_vDesiredFacing.z = a_rDirection.z;
}

TBOOL ASteerKinematics3D::SeekSegment(const TVector4& a_rFrom, const TVector4& a_rTo)
{
  // Tested before anything is written: a refused request leaves the current goal and mode bits as
  // they were.
  if (TVector4::DistanceSqXZ(a_rFrom, a_rTo) <= kSteerKinematics3DSegmentEndDistanceSq) return TFALSE;
  m_vGoalPosition = a_rTo;
  // The goal is placed at the start's height, so the segment is level whatever height the caller
  // passed.
  m_vGoalPosition.y = a_rFrom.y;
  m_vSegmentStart = a_rFrom;
  m_vSegmentDirection.Set(a_rTo.x - a_rFrom.x, 0.0f, a_rTo.z - a_rFrom.z, 1.0f);
  m_vSegmentDirection.Normalise();
  // A plain segment must drop an earlier arrival request; SeekPointFacing sets that bit again
  // afterwards.
  m_uiFlags &= ~TUINT32(MODE_SEGMENT | MODE_ARRIVE);
  m_uiFlags |= MODE_SEGMENT;
  return TTRUE;
}

TBOOL ASteerKinematics3D::SeekPoint(const TVector4& a_rTo)
{
  const TVector4 vFrom = m_vPosition;
  return SeekSegment(vFrom, a_rTo);
}

TBOOL ASteerKinematics3D::SeekPointFacing(const TVector4& a_rPosition, const TVector4& a_rFacing, TFLOAT)
{
  m_vGoalFacing = a_rFacing;
  m_vGoalPosition = a_rPosition;
  const TBOOL bSeeking = SeekPoint(a_rPosition);
  // Has to follow SeekPoint, which clears this bit when it accepts the segment. It is set on
  // refusal too, so a unit already at the point still takes up the goal facing.
  m_uiFlags |= MODE_ARRIVE;
  return bSeeking;
}

void ASteerKinematics3D::ResetArrivalToleranceSq()
{
  // Without traits the tolerance keeps its present value.
  if (m_pTraits) m_fArrivalToleranceSq = m_pTraits->m_fGoalToleranceSq;
}

TBOOL ASteerKinematics3D::GetModelTilt(TFLOAT& a_rfTiltA, TFLOAT& a_rfTiltB)
{
  // Both values are written even when the answer is false; the answer only says whether the tilt
  // applies.
  a_rfTiltA = m_fTiltA;
  a_rfTiltB = m_fTiltB;
  return !(m_uiFlags & FLAG_TILT_OFF);
}

void ASteerKinematics3D::SetModelTiltTarget(TFLOAT a_fTiltA, TFLOAT a_fTiltB, TBOOL a_bSnap)
{
  m_fTiltTargetA = a_fTiltA;
  m_fTiltTargetB = a_fTiltB;
  // Without a snap only the targets change, and UpdateModelTilt brings the tilt there over the
  // next frames.
  if (!a_bSnap) return;
  m_fTiltA = a_fTiltA;
  m_fTiltB = a_fTiltB;
}

// The frame

void ASteerKinematics3D::Update(TFLOAT a_fDeltaTime, AKinematicsObstructionListSet* a_pLists, AKinematicsObstruction** a_ppIgnore, TINT32 a_iIgnoreCount,
                                TINT32)
{
  // Runs before the frozen test, so the model goes on tilting while the unit is held.
  UpdateModelTilt(a_fDeltaTime);
  const TVector4 vStart = m_vPosition;
  // Leaves before the frame time is added, so a unit does not catch up on the frozen period when
  // released.
  if (m_uiFlags & MODE_FROZEN) return;

  // Steering is chosen once per frame; all sub-steps below then turn towards the same desired
  // facing.
  if (m_uiFlags & (MODE_SEGMENT | MODE_ARRIVE)) UpdateSegmentFollowing(a_fDeltaTime);

  m_fUnsimulatedTime += a_fDeltaTime;
  TFLOAT fStep;
  while (AdvanceSubStep(m_fUnsimulatedTime, fStep))
  {
    const TFLOAT fFactor = UpdateTurning(fStep);
    const TFLOAT fCarry = ((m_uiFlags & FLAG_HEAVY_CARRY) && m_pTraits) ? m_pTraits->m_fHeavyCarrySpeedFactor : 1.0f;
    const TFLOAT fTarget = fFactor * fCarry * m_fDesiredSpeed;
    // The carry factor scales the rate of change as well as the target. Carrying at 0.5 with a
    // desired speed of 4 gives a target of 2; from speed 3 with a deceleration of 6, a step of
    // 1/30 s gives 2.9. Without traits both rates are zero.
    const TFLOAT fSign = m_fSpeed < 0.0f ? -fCarry : fCarry;
    if (TMath::Abs(m_fSpeed) >= TMath::Abs(fTarget))
    {
      m_fSpeed -= fSign * (m_pTraits ? m_pTraits->m_fDec : 0.0f) * fStep;
      if (fTarget > m_fSpeed) m_fSpeed = fTarget;
    }
    else
    {
      m_fSpeed += fSign * (m_pTraits ? m_pTraits->m_fAcc : 0.0f) * fStep;
      if (m_fSpeed > fTarget) m_fSpeed = fTarget;
    }
    TVector4 vVelocity;
    GetVelocity(vVelocity);
    m_vPosition.x += vVelocity.x * fStep;
    m_vPosition.y += vVelocity.y * fStep;
    m_vPosition.z += vVelocity.z * fStep;
  }

  SlideAlongWalls(a_fDeltaTime);

  // Last phase of an arrival, once the segment is done. The unit must be on the goal and settled
  // on its desired facing; then it turns to the goal facing, and only when that is nearly reached
  // are position, facing and speed fixed and the mode ended.
  if ((m_uiFlags & MODE_ARRIVE) && !(m_uiFlags & MODE_SEGMENT))
  {
    if (IsFacingDesired(0.99f) && TVector4::DistanceSq(m_vPosition, m_vGoalPosition) < ARRIVAL_DISTANCE_SQ)
    {
      if (TVector4::DotProduct3(m_vGoalFacing, m_vFacing) < 0.98f)
      {
        SetDesiredFacing(m_vGoalFacing);
      }
      else
      {
        m_uiFlags &= ~TUINT32(MODE_ARRIVE);
        SetPosition(m_vGoalPosition);
        SetFacing(m_vGoalFacing);
        SetSpeed(0.0f);
      }
    }
    else if (a_fDeltaTime > 0.0f)
    {
      // The approach moves the position directly at zero speed, so the speed is derived from the
      // distance covered since the start of the frame, for those who read it.
      SetSpeed(TVector4::Distance(vStart, m_vPosition) / a_fDeltaTime);
    }
  }

  // Measured before the push, so the comparison further down sees only what ResolveObstructions
  // changed.
  const TFLOAT fMovedSq = TVector4::DistanceSq(vStart, m_vPosition);
  const TBOOL bNearGoal = (m_uiFlags & MODE_ARRIVE) && TVector4::DistanceSq(m_vPosition, m_vGoalPosition) < kSteerKinematics3DGoalResolveDistanceSq;
  if (!bNearGoal) ResolveObstructions(a_fDeltaTime, a_pLists, a_ppIgnore, a_iIgnoreCount);

  if (TMath::Abs(TVector4::DistanceSq(vStart, m_vPosition) - fMovedSq) >= kSteerKinematics3DEpsilon)
    m_uiFlags |= MODE_PUSHED;
  else
    m_uiFlags &= ~TUINT32(MODE_PUSHED);
}

TFLOAT ASteerKinematics3D::UpdateTurning(TFLOAT a_fStep)
{
  const TVector4& rWant = m_vDesiredFacing;
  const TFLOAT fCos = TVector4::DotProduct3(rWant, m_vFacing);
  // With the cosine this gives a signed angle about Y: facing +Z and wanting +X yields a sine of 1
  // and a cosine of 0, hence +90 degrees; the reverse yields -90.
  const TFLOAT fSin = m_vFacing.z * rWant.x - m_vFacing.x * rWant.z;
  const TFLOAT fAngle = TMath::ATan2(fSin, fCos);

  TFLOAT fFactor = 1.0f;
  if ((m_uiFlags & MODE_SLOW_ON_APPROACH) && (m_uiFlags & MODE_SEGMENT))
  {
    TFLOAT fAlign = fCos;
    TMath::Clip(fAlign, 0.0f, 1.0f);
    const TFLOAT fDistance = TVector4::Distance(m_vPosition, m_vGoalPosition);
    if (fDistance < 1.0f)
    {
      // Within one unit of the goal, poor alignment costs speed, and more so the closer it is. At
      // distance 0.5 the base is -1.5, so an alignment of 1 keeps full speed, 0.8 gives 0.5, and
      // 0.6 or less gives 0.
      const TFLOAT fBase = -(1.0f - fDistance) * 3.0f;
      fFactor = TMath::Max(0.0f, fBase + (1.0f - fBase) * fAlign);
    }
  }

  if (TMath::Abs(fAngle) <= DEAD_ANGLE)
  {
    // Close enough: take the desired facing exactly.
    m_vFacing = rWant;
    m_vFacing.Normalise();
    // Clears the remaining rate so that the next turn starts from rest.
    m_fTurnRate = 0.0f;
    return fFactor;
  }
  m_fTurnRate = StepTurnRate(m_fTurnRate, fAngle, a_fStep);
  if (m_fTurnRate != 0.0f)
  {
    // Rotation about Y does not steer the pitch; the desired Y is taken over only in the branch
    // above. Normalising keeps rounding from changing the length, which would scale the velocity.
    m_vFacing.AsVector3().RotateY(a_fStep * m_fTurnRate);
    m_vFacing.Normalise();
  }
  return fFactor;
}

void ASteerKinematics3D::UpdateModelTilt(TFLOAT a_fDeltaTime)
{
  const TFLOAT fStep = TILT_RATE * a_fDeltaTime;
  m_fTiltA = Approach(m_fTiltA, m_fTiltTargetA, fStep);
  m_fTiltB = Approach(m_fTiltB, m_fTiltTargetB, fStep);
}

void ASteerKinematics3D::UpdateSegmentFollowing(TFLOAT a_fDeltaTime)
{
  if (m_uiFlags & MODE_SEGMENT)
  {
    TVector4 vHeading = TVector4::VEC_POSX;
    TFLOAT fLateral = 0.0f;
    // False has two meanings: the segment has ended, or it goes on but gave no heading. Without an
    // arrival to follow, the desired facing then drifts towards the segment's direction, by 9
    // percent in a frame of 0.1 s.
    if (ComputeSegmentSteering(a_fDeltaTime, fLateral, vHeading))
    {
      SetDesiredFacing(vHeading);
    }
    else if (!(m_uiFlags & MODE_ARRIVE))
    {
      TVector4 vFacing;
      vFacing.Lerp3(m_vDesiredFacing, m_vSegmentDirection, 0.9f * a_fDeltaTime);
      vFacing.Normalise();
      SetDesiredFacing(vFacing);
    }
  }

  // Tested afresh because the call above may just have cleared MODE_SEGMENT; the approach then
  // begins in the same frame.
  if (!(m_uiFlags & MODE_SEGMENT) && (m_uiFlags & MODE_ARRIVE))
  {
    // Stops the sub-steps from adding motion of their own to the direct move made here.
    SetSpeed(0.0f);
    TVector4 vTo(m_vGoalPosition.x - m_vPosition.x, 0.0f, m_vGoalPosition.z - m_vPosition.z, 0.0f);
    const TFLOAT fDistance = vTo.MagnitudeXZ();
    // The rest of the way fits into this frame, so the unit lands exactly instead of stepping
    // past. A distance of zero also ends up here and never reaches the division.
    if (fDistance <= GOAL_APPROACH_SPEED * a_fDeltaTime)
    {
      SetPosition(m_vGoalPosition);
      SetDesiredFacing(m_vGoalFacing);
    }
    else
    {
      vTo.Divide(fDistance);
      TVector4 vNext = m_vPosition;
      vNext.x += vTo.x * (GOAL_APPROACH_SPEED * a_fDeltaTime);
      vNext.z += vTo.z * (GOAL_APPROACH_SPEED * a_fDeltaTime);
      SetPosition(vNext);
      SetDesiredFacing(vTo);
    }
  }
}

TBOOL ASteerKinematics3D::ComputeSegmentSteering(TFLOAT, TFLOAT& a_rfLateral, TVector4& a_rHeading)
{
  m_vGoalPosition.y = m_vSegmentStart.y;
  TVector4 vPoint = m_vPosition;
  // The unit is projected to the segment's height, so the heading is worked out on a level plane.
  vPoint.y = m_vSegmentStart.y;
  TBOOL bPassed = TFALSE;
  a_rHeading = ComputeSegmentHeading(m_vSegmentStart, m_vGoalPosition, vPoint, m_vFacing, a_rfLateral, bPassed,
                                     (m_uiFlags & MODE_SLOW_ON_APPROACH) != 0);
  // This distance includes height: with a tolerance of 1, a unit 2 units off the start's height
  // ends the segment only by passing the goal.
  if (!bPassed && TVector4::DistanceSq(m_vPosition, m_vGoalPosition) > m_fArrivalToleranceSq) return !a_rHeading.IsEqual(TVector4::VEC_ZERO);
  m_uiFlags &= ~TUINT32(MODE_SEGMENT);
  return TFALSE;
}

void ASteerKinematics3D::SlideAlongWalls(TFLOAT a_fDeltaTime)
{
  if (!(m_uiFlags & FLAG_SLIDE_ALONG_WALLS)) return;

  TFLOAT fRate = 0.0f;
  if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton())
  {
    TVector4 vRaised = m_vPosition;
    // Y grows downwards, so subtracting lifts the probe off the ground.
    vRaised.y -= 0.6f;
    TFLOAT fLength = 1.0f, fStepGap = 0.0f;
    TVector4 vOut;
    if (pTerrain->SlideSweptSphere(vRaised, 0.4f, m_vFacing, fLength, 0.15f, 1.0f, fStepGap, vOut, -0.13f, 0.4f)) fRate = 5.0f;
  }
  // The object sweep runs only when the terrain reported nothing.
  if (fRate == 0.0f)
  {
    // No wall of the terrain ahead: the objects in front of the body.
    AUnit* pOwn = GetOwnerUnit();
    ACollisionObject* pBody = pOwn ? pOwn->GetCollisionObject() : TNULL;
    ACollisionManager* pCollision = ACollisionManager::GetSingleton();
    if (!pBody || !pCollision) return;
    TVector4 vNormal;
    TFLOAT fLength = 1.1f;
    ACollisionObject* pHit = pCollision->SweepObject(pBody, vNormal, fLength, m_vFacing, pBody->GetPositionPoint(), ACollisionObject::Flags_Probe, 0.0f, TNULL);
    if (!pHit) return;
    // Other units push back more gently than fixed objects or terrain.
    fRate = (pHit->GetFlags() & ACollisionObject::Flags_Unit) ? 1.0f : 5.0f;
  }
  // The cap keeps a long frame from throwing the unit back: at rate 5, 0.2 s would give 1.0 but
  // yields 0.5. The move goes against the facing, not along the surface hit.
  const TFLOAT fBack = TMath::Min(fRate * a_fDeltaTime, 0.5f);
  m_vPosition.x -= m_vFacing.x * fBack;
  m_vPosition.y -= m_vFacing.y * fBack;
  m_vPosition.z -= m_vFacing.z * fBack;
}

void ASteerKinematics3D::ResolveObstructions(TFLOAT a_fDeltaTime, AKinematicsObstructionListSet* a_pLists, AKinematicsObstruction** a_ppIgnore,
                                             TINT32 a_iIgnoreCount)
{
  if (!a_pLists) return;
  // Pushes are applied one after another, each starting from the position the previous one left,
  // so the order of the lists can affect the result.
  for (TINT32 l = 0; l < a_pLists->m_iNumLists; l++)
  {
    const AKinematicsObstructionList* pList = a_pLists->m_apLists[l];
    for (TINT32 i = 0; pList && i < pList->Size(); i++)
    {
      AKinematicsObstruction* pObstruction = (*pList)[i];
      if (!pObstruction || IsIgnored(pObstruction, a_ppIgnore, a_iIgnoreCount)) continue;
      // Only circular unit obstructions push here; other shapes are passed over.
      if (pObstruction->GetShape() != AKinematicsObstruction::SHAPE_CIRCLE || !(pObstruction->GetKind() & AKinematicsObstruction::KIND_UNIT)) continue;
      ResolveUnitObstruction(a_fDeltaTime, pObstruction);
    }
  }
}

void ASteerKinematics3D::ResolveUnitObstruction(TFLOAT a_fDeltaTime, AKinematicsObstruction* a_pObstruction)
{
  AUnit* pOther = SteerKinematics3DUnitOf(a_pObstruction);
  if (pOther && pOther->IsA(&TGetClass(AAnimatedUnit)))
  {
    ACollisionObject* pOtherBody = pOther->GetCollisionObject();
    if (!pOtherBody) return;
    // Without a body of its own the unit skips the height test.
    AUnit* pOwn = GetOwnerUnit();
    ACollisionObject* pOwnBody = pOwn ? pOwn->GetCollisionObject() : TNULL;
    if (pOwnBody && pOther->GetSteer())
    {
      const TFLOAT fOtherY = pOther->GetSteer()->GetPositionRef().y;
      // Skips units entirely above or below this one. With Y downwards, position minus height is
      // the top: if the other stands at 3 with height 2, its top is at 1, below a unit standing at
      // 0.
      if (fOtherY - pOtherBody->GetHeight() > m_vPosition.y || m_vPosition.y - pOwnBody->GetHeight() > fOtherY) return;
    }
  }

  const TFLOAT fReach = a_pObstruction->GetRadius() + (m_pTraits ? m_pTraits->m_fRadius : 0.0f);
  const TVector4& rOther = a_pObstruction->GetPosition();
  TVector2 vApart(m_vPosition.x - rOther.x, m_vPosition.z - rOther.z);
  const TFLOAT fDistanceSq = vApart.x * vApart.x + vApart.y * vApart.y;
  // Coinciding centres give no direction to part in and would divide by zero, so they are left
  // alone.
  if (!(fDistanceSq > 0.0f && fDistanceSq < fReach * fReach)) return;

  TVector2 vMove(m_vFacing.x * m_fSpeed, m_vFacing.z * m_fSpeed);
  const TFLOAT fMoveLength = TMath::Sqrt(vMove.x * vMove.x + vMove.y * vMove.y);
  if (fMoveLength > 0.0f)
    vMove.Set(vMove.x / fMoveLength, vMove.y / fMoveLength);
  else
    vMove.Set(1.0f, 0.0f);
  const TFLOAT fDistance = TMath::Sqrt(fDistanceSq);
  const TFLOAT fDepth = fReach - fDistance;
  vApart.Set(vApart.x / fDistance, vApart.y / fDistance);

  // Splits the push into a part along the travel and a part across it, together half the overlap
  // straight away from the other unit. With travel (1, 0), apart (0.6, 0.8) and depth 0.4, the
  // parts are 0.12 and 0.16, a push of 0.2.
  const TFLOAT fCross = vMove.x * vApart.y - vMove.y * vApart.x;
  const TFLOAT fAlong = (vMove.x * vApart.x + vMove.y * vApart.y) * 0.5f * fDepth;
  const TFLOAT fSide = 0.5f * fCross * fDepth;
  // The whole half is applied from 1/60 s upwards; at 1/120 s only 50 percent of it, so high frame
  // rates do not push harder.
  const TFLOAT fGain = TMath::Min(60.0f * a_fDeltaTime, 1.0f);

  TVector4 vTo = m_vPosition;
  vTo.x += (-vMove.y * fSide) * fGain + vMove.x * fAlong * fGain;
  vTo.z += (vMove.x * fSide) * fGain + vMove.y * fAlong * fGain;
  SetPosition(vTo);
}
