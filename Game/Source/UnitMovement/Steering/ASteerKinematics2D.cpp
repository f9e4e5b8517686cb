/*
 * Moves a unit over the ground plane, with height carried along rather than simulated. Update runs
 * a fixed chain: waiting may end the frame early, segment following picks the desired facing,
 * sub-steps turn the unit and then move it along its facing, and arrival, the walk back to the
 * rest spot and pushes from obstructions correct the position last. The mode bits in m_uiFlags
 * link these stages: the seek methods set them, and following and arrival clear them. The blocked,
 * waiting and cool-down bits share one timer, so their order matters.
 */
#include "UnitMovement/Steering/ASteerKinematics2D.h"

#include "Physics/ACollisionObject.h"
#include "UnitMovement/Steering/AKinematicsObstruction.h"
#include "UnitMovement/Steering/AKinematicsObstructionUnit.h"
#include "UnitMovement/Steering/ASteer.h"
#include "UnitMovement/Steering/ASteerTraits.h"
#include "Units/Core/AAnimatedUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(ASteerKinematics2D, ASteerKinematics, 5, 0)

namespace {

constexpr TFLOAT kSteerKinematics2DEpsilon = 1.1920929e-7f;
// Squared, like the other distances here: 1e-6 stands for a length of 0.001.
constexpr TFLOAT kSteerKinematics2DSegmentEndDistanceSq = 1e-6f;
// A quarter of a unit, squared.
constexpr TFLOAT kSteerKinematics2DGoalResolveDistanceSq = 0.0625f;
// The walk back starts beyond 0.7 units (0.49) and ends within about 0.63 (0.4). The gap between
// the two keeps a unit from starting and stopping at one distance.
constexpr TFLOAT kRestReturnStartSq = 0.49f;
constexpr TFLOAT kRestFacingNearSq = 0.4f;
constexpr TFLOAT kRestFacingFarSq = 0.6f;
// Only tested for being above 0, so its size carries no meaning.
constexpr TFLOAT kReturnMarker = 10.0f;

// The unit an obstruction stands for, or null.
AUnit* SteerKinematics2DUnitOf(AKinematicsObstruction* a_pObstruction)
{
  // The obstruction must not be null; one of another class gives null instead of a bad cast.
  if (!a_pObstruction->IsA(&TGetClass(AKinematicsObstructionUnit))) return TNULL;
  return static_cast<AKinematicsObstructionUnit*>(a_pObstruction)->GetUnit();
}

TFLOAT HorizontalDistanceSq(const TVector4& a_rA, const TVector4& a_rB)
{
  return TVector4::DistanceSqXZ(a_rA, a_rB);
}

}  // namespace

// The facings start as a real direction, since turning and moving both read them. The arrival
// tolerance of 1 stands until traits replace it.
ASteerKinematics2D::ASteerKinematics2D()
    : m_vPosition(TVector4::VEC_ZERO),
      m_vFacing(TVector4::VEC_POSX),
      m_fSpeed(0.0f),
      m_fAestheticSpeed(0.0f),
      m_fDesiredSpeed(0.0f),
      m_vDesiredFacing(TVector4::VEC_POSX),
      m_fUnsimulatedTime(0.0f),
      m_uiFlags(MODE_USER),
      m_vGoalPosition(TVector4::VEC_ZERO),
      m_vSegmentStart(TVector4::VEC_ZERO),
      m_vSegmentDirection(TVector4::VEC_ZERO),
      m_vGoalFacing(TVector4::VEC_ZERO),
      m_vAvoidancePush(0.0f, 0.0f),
      m_fAvoidanceScale(0.7f),
      m_fArrivalToleranceSq(1.0f),
      m_fSpacingScale(1.0f),
      m_fTurnRate(0.0f),
      m_fGroundHeight(0.0f),
      m_vRestSpot(TVector4::VEC_ZERO),
      m_vRestFacing(TVector4::VEC_POSX),
      m_bReturning(TFALSE),
      m_fReturnMarker(0.0f),
      m_fWaitTimer(0.0f),
      m_fRecheckTime(0.0f)
{
}

// Life cycle

TBOOL ASteerKinematics2D::Initialise(const TVector4& a_rPosition, const TVector4& a_rFacing, ASteerTraits* a_pTraits, TFLOAT a_fSpeed)
{
  // The base stores the traits, which ResetArrivalToleranceSq reads further down, so this call
  // comes first.
  ASteerKinematics::Initialise(a_rPosition, a_rFacing, a_pTraits, a_fSpeed);
  m_vPosition = a_rPosition;
  m_vFacing = a_rFacing;
  m_vDesiredFacing = a_rFacing;
  m_fSpeed = a_fSpeed;
  m_fDesiredSpeed = a_fSpeed;
  m_vGoalPosition = a_rPosition;
  m_fUnsimulatedTime = 0.0f;
  m_fAestheticSpeed = 0.0f;
  m_uiFlags = MODE_USER;
  ResetArrivalToleranceSq();
  m_fGroundHeight = a_rPosition.y;
  return TTRUE;
}

TBOOL ASteerKinematics2D::InitialiseFromSteer(ASteer* a_pSourceSteer)
{
  // Unlike the base, this refuses null, because the steer is read right after.
  if (!TVERIFY(a_pSourceSteer != TNULL)) return TFALSE;
  ASteerKinematics::InitialiseFromSteer(a_pSourceSteer);
  ASteerKinematics* pSource = a_pSourceSteer->GetKinematics();
  // A source of the same class hands over its fields directly, including the mode bits and the
  // time not yet simulated.
  if (pSource && pSource->IsA(&TGetClass(ASteerKinematics2D)))
  {
    const ASteerKinematics2D* pOther = static_cast<const ASteerKinematics2D*>(pSource);
    m_vFacing = pOther->m_vFacing;
    m_vDesiredFacing = pOther->m_vDesiredFacing;
    m_vPosition = pOther->m_vPosition;
    m_fSpeed = pOther->m_fSpeed;
    m_fDesiredSpeed = pOther->m_fDesiredSpeed;
    m_fUnsimulatedTime = pOther->m_fUnsimulatedTime;
    m_uiFlags = pOther->m_uiFlags;
    m_vGoalPosition = pOther->m_vGoalPosition;
  }
  else if (pSource)
  {
    // Another kind of kinematics is read through its virtual queries; of its modes, only whether
    // it is seeking carries over.
    pSource->CopyFacing(m_vFacing);
    m_vDesiredFacing = m_vFacing;
    pSource->CopyPosition(m_vPosition);
    m_fSpeed = pSource->GetSpeed();
    m_fDesiredSpeed = pSource->GetDesiredSpeed();
    m_fUnsimulatedTime = 0.0f;
    m_vGoalPosition = pSource->GetGoalPosition();
    m_uiFlags = MODE_USER | (pSource->IsSeeking() ? TUINT32(MODE_SEGMENT) : 0u);
  }
  else
  {
    // With no kinematics to read, the steer's own state is taken, and the goal is set to the
    // unit's own position so that nothing is left to reach.
    m_vFacing = a_pSourceSteer->GetFacingRef();
    m_vDesiredFacing = m_vFacing;
    m_vPosition = a_pSourceSteer->GetPositionRef();
    m_fSpeed = a_pSourceSteer->GetSpeed();
    m_fDesiredSpeed = m_fSpeed;
    m_fUnsimulatedTime = 0.0f;
    m_uiFlags = MODE_USER;
    m_vGoalPosition = m_vPosition;
  }
  m_fAestheticSpeed = 0.0f;
  ResetArrivalToleranceSq();
  m_fGroundHeight = m_vPosition.y;
  return TTRUE;
}

// Queries and requests

TFLOAT ASteerKinematics2D::GetAestheticSpeedRatio()
{
  // Without a positive top speed the ratio keeps its last meaning: none.
  if (!m_pTraits || m_pTraits->m_fMaxSpeed <= 0.0f) return 0.0f;
  return m_fAestheticSpeed / m_pTraits->m_fMaxSpeed;
}

void ASteerKinematics2D::BlendAestheticSpeed(TFLOAT a_fSpeed)
{
  // Each call closes nine tenths of the gap, whatever the frame time: from 1 towards 2 it gives
  // 1.9.
  m_fAestheticSpeed += (a_fSpeed - m_fAestheticSpeed) * 0.9f;
}

TVector4& ASteerKinematics2D::GetVelocity(TVector4& a_rOut)
{
  a_rOut = m_vFacing * m_fSpeed;
  return a_rOut;
}

TBOOL ASteerKinematics2D::IsFacingDesired(TFLOAT a_fThreshold)
{
  // For unit vectors this is the cosine of the angle between them, so a threshold of 0.99 allows
  // about 8 degrees.
  return m_vDesiredFacing.x * m_vFacing.x + m_vDesiredFacing.z * m_vFacing.z > a_fThreshold;
}

TVector4& ASteerKinematics2D::PredictPosition(TFLOAT a_fSeconds, TVector4& a_rOut)
{
  // Extends the present facing and speed in a straight line; a turn under way is not counted.
  a_rOut = m_vPosition + m_vFacing * (a_fSeconds * m_fSpeed);
  return a_rOut;
}

void ASteerKinematics2D::UpdateTurn(TFLOAT)
{
  TFLOAT fStep;
  if (AdvanceSubStep(m_fUnsimulatedTime, fStep)) UpdateTurning(fStep);
}

void ASteerKinematics2D::ApplyExternalMove(TFLOAT a_fDeltaTime, const TVector4& a_rFrom, const TVector4& a_rTo)
{
  m_vPosition = a_rTo;
  m_fGroundHeight = a_rTo.y;
  // A height change of up to 0.5 is softened: from 1.0 to 1.5 the position takes 1.3, while the
  // ground height takes the full 1.5. Larger changes are taken at once.
  if (TMath::Abs(a_rTo.y - a_rFrom.y) <= 0.5f) m_vPosition.y = a_rTo.y + (a_rFrom.y - a_rTo.y) * 0.4f;
  // Without elapsed time the aesthetic speed keeps its value.
  if (a_fDeltaTime > 0.0f) BlendAestheticSpeed(TVector4::DistanceXZ(a_rFrom, m_vPosition) / a_fDeltaTime);
}

TBOOL ASteerKinematics2D::HeadTowards(const TVector4& a_rTarget)
{
  TVector4 vTo(a_rTarget.x - m_vPosition.x, 0.0f, a_rTarget.z - m_vPosition.z, 1.0f);
  const TFLOAT fDistanceSq = vTo.MagnitudeSqXZ();
  // Inside the tolerance the desired facing stays as it was, so an arrived unit does not turn
  // about its target.
  if (fDistanceSq < m_fArrivalToleranceSq) return TTRUE;
  if (fDistanceSq > 0.0f) m_vDesiredFacing = vTo / TMath::Sqrt(fDistanceSq);
  return TFALSE;
}

TBOOL ASteerKinematics2D::HeadTowardsWithin(const TVector4& a_rTarget, void*, TFLOAT a_fArriveDistSq, TFLOAT a_fMinTurnDistSq)
{
  TVector4 vTo(a_rTarget.x - m_vPosition.x, 0.0f, a_rTarget.z - m_vPosition.z, 1.0f);
  const TFLOAT fDistanceSq = vTo.MagnitudeSqXZ();
  // Turning and arriving have separate distances here, so a unit can count as arrived and still
  // turn to the target. The test against 0 avoids a division by zero.
  if (fDistanceSq >= a_fMinTurnDistSq && fDistanceSq > 0.0f) m_vDesiredFacing = vTo / TMath::Sqrt(fDistanceSq);
  return a_fArriveDistSq >= fDistanceSq;
}

TBOOL ASteerKinematics2D::SetPosition(const TVector4& a_rPosition)
{
  m_vPosition = a_rPosition;
  m_fGroundHeight = a_rPosition.y;
  return TTRUE;
}

void ASteerKinematics2D::SetFacing(const TVector4& a_rDirection)
{
  m_vFacing = a_rDirection;
  m_vDesiredFacing = a_rDirection;
}

void ASteerKinematics2D::SetSpeed(TFLOAT a_fSpeed)
{
  m_fSpeed = a_fSpeed;
  m_fDesiredSpeed = a_fSpeed;
}

TBOOL ASteerKinematics2D::SeekSegment(const TVector4& a_rFrom, const TVector4& a_rTo)
{
  // A shorter segment has no usable direction. Refusing it before any write leaves the current
  // goal and modes in place.
  if (HorizontalDistanceSq(a_rFrom, a_rTo) <= kSteerKinematics2DSegmentEndDistanceSq) return TFALSE;
  m_vGoalPosition = a_rTo;
  m_vGoalPosition.y = a_rFrom.y;
  m_vSegmentStart = a_rFrom;
  m_vSegmentDirection.Set(a_rTo.x - a_rFrom.x, 0.0f, a_rTo.z - a_rFrom.z, 1.0f);
  m_vSegmentDirection.Normalise();
  // A new segment also cancels a pending arrival, so a caller that wants one sets MODE_ARRIVE
  // afterwards.
  m_uiFlags &= ~TUINT32(MODE_SEGMENT | MODE_ARRIVE);
  m_uiFlags |= MODE_SEGMENT;
  return TTRUE;
}

TBOOL ASteerKinematics2D::SeekPoint(const TVector4& a_rTo)
{
  const TVector4 vFrom = m_vPosition;
  return SeekSegment(vFrom, a_rTo);
}

TBOOL ASteerKinematics2D::SeekPointFacing(const TVector4& a_rPosition, const TVector4& a_rFacing, TFLOAT)
{
  m_vGoalFacing = a_rFacing;
  // Stored here because SeekPoint leaves the goal alone when the unit already stands on it; the
  // arrival then only has to turn the unit.
  m_vGoalPosition = a_rPosition;
  const TBOOL bSeeking = SeekPoint(a_rPosition);
  // Has to follow SeekPoint, since SeekSegment clears this bit.
  m_uiFlags |= MODE_ARRIVE;
  return bSeeking;
}

void ASteerKinematics2D::ResetArrivalToleranceSq()
{
  // Without traits the present tolerance stays.
  if (m_pTraits) m_fArrivalToleranceSq = m_pTraits->m_fGoalToleranceSq;
}

void ASteerKinematics2D::RememberRestSpot()
{
  m_vRestSpot = m_vPosition;
  m_vRestFacing = m_vFacing;
}

void ASteerKinematics2D::CancelObstructionWait()
{
  // The timer serves all three states, so they are cleared together with it.
  m_uiFlags &= ~TUINT32(FLAG_BLOCKED | FLAG_WAITING | FLAG_WAIT_COOLDOWN);
  m_fWaitTimer = 0.0f;
  m_fRecheckTime = 0.0f;
}

void ASteerKinematics2D::SetReturnToRestSpot(TBOOL a_bEnable)
{
  if (a_bEnable)
  {
    m_uiFlags &= ~TUINT32(FLAG_NO_REST_RETURN);
    return;
  }
  // Switching off also forgets a return under way and the marker that would start one.
  m_uiFlags |= FLAG_NO_REST_RETURN;
  m_bReturning = TFALSE;
  m_fReturnMarker = 0.0f;
}

// The frame

void ASteerKinematics2D::Update(TFLOAT a_fDeltaTime, AKinematicsObstructionListSet* a_pLists, AKinematicsObstruction** a_ppIgnore, TINT32 a_iIgnoreCount,
                                TINT32 a_iUpdateFlags)
{
  const TVector4 vStart = m_vPosition;
  const TVector4 vStartFacing = m_vFacing;
  // Leaves before any time is added, so a unit does not make up for its frozen time once released.
  if (m_uiFlags & MODE_FROZEN) return;

  // While the unit waits, the rest of the frame is skipped, pushes included.
  if (!(a_iUpdateFlags & UPDATE_NO_WAITING) && UpdateWaiting(a_fDeltaTime, a_pLists, a_ppIgnore, a_iIgnoreCount)) return;

  // Must come before the sub-steps, which turn towards the desired facing chosen here.
  if (m_uiFlags & (MODE_SEGMENT | MODE_ARRIVE)) UpdateSegmentFollowing(a_fDeltaTime, a_pLists, a_ppIgnore, a_iIgnoreCount, a_iUpdateFlags);

  m_fUnsimulatedTime += a_fDeltaTime;
  TFLOAT fStep;
  // Each step turns first, then adjusts the speed, then moves, so the position uses the new facing
  // and speed. The loop uses up all the time.
  while (AdvanceSubStep(m_fUnsimulatedTime, fStep))
  {
    // The turn returns a factor that lowers the target speed near the end of a segment.
    TFLOAT fTarget = UpdateTurning(fStep) * m_fDesiredSpeed;
    if (fTarget < 0.0f) fTarget = 0.0f;
    if (fTarget > m_fSpeed)
    {
      m_fSpeed += fStep * (m_pTraits ? m_pTraits->m_fAcc : 0.0f);
      // Clamping to the target lets a stopping unit reach exactly 0, which the idle test below
      // relies on.
      if (m_fSpeed > fTarget) m_fSpeed = fTarget;
    }
    else
    {
      m_fSpeed -= fStep * (m_pTraits ? m_pTraits->m_fDec : 0.0f);
      if (m_fSpeed < fTarget) m_fSpeed = fTarget;
    }
    m_vPosition.x += fStep * m_fSpeed * m_vFacing.x;
    m_vPosition.z += fStep * m_fSpeed * m_vFacing.z;
  }

  // Following has already moved the unit on this last stretch, so only the turn and the finish are
  // left.
  if ((m_uiFlags & MODE_ARRIVE) && !(m_uiFlags & MODE_SEGMENT))
  {
    const TFLOAT fDX = m_vGoalPosition.x - m_vPosition.x, fDZ = m_vGoalPosition.z - m_vPosition.z;
    if (IsFacingDesired(0.99f) && fDX * fDX + fDZ * fDZ < ARRIVAL_DISTANCE_SQ)
    {
      // The unit first faces its way, then the goal facing. Within about 11 degrees of the latter
      // (cosine 0.98) it snaps to the goal and the arrival ends.
      if (m_vGoalFacing.x * m_vFacing.x + m_vGoalFacing.z * m_vFacing.z >= 0.98f)
      {
        m_uiFlags &= ~TUINT32(MODE_ARRIVE);
        SetPosition(m_vGoalPosition);
        SetFacing(m_vGoalFacing);
        SetSpeed(0.0f);
      }
      else
      {
        SetDesiredFacing(m_vGoalFacing);
      }
    }
    else if (a_fDeltaTime > 0.0f)
    {
      // The speed reports the goal approach.
      SetSpeed(TVector4::DistanceXZ(vStart, m_vPosition) / a_fDeltaTime);
    }
  }

  // Measured before the return walk and the pushes, so that the three kinds of movement can be
  // told apart.
  const TFLOAT fOwnMovementSq = HorizontalDistanceSq(vStart, m_vPosition);
  TFLOAT fMovedSq = fOwnMovementSq;

  // Back to the rest spot while idle.
  TFLOAT fRestDistanceSq = 0.0f;
  // Exact zeros are meant: any movement of its own ends the idle state and clears the marker, so
  // the next push sets a new rest spot.
  if (!(m_uiFlags & (MODE_SEGMENT | MODE_ARRIVE)) && m_fSpeed == 0.0f && fOwnMovementSq == 0.0f)
  {
    if (!(m_uiFlags & FLAG_NO_REST_RETURN) && m_fReturnMarker > 0.0f)
    {
      TVector4 vBack(m_vRestSpot.x - vStart.x, 0.0f, m_vRestSpot.z - vStart.z, 1.0f);
      const TFLOAT fDistanceSq = vBack.MagnitudeSqXZ();
      // From 0.8 units away the squared distance is 0.64, so the walk starts; m_bReturning then
      // keeps it going below 0.49.
      if (fDistanceSq > kRestReturnStartSq || m_bReturning)
      {
        TFLOAT fDistance = TMath::Sqrt(fDistanceSq);
        if (fDistance > 0.0f)
        {
          fRestDistanceSq = fDistanceSq;
          vBack.Divide(fDistance);
          // Within one unit of the spot the pace falls with the distance, for a soft stop.
          fDistance = TMath::Min(fDistance, 1.0f);
          TVector4 vTo = vStart;
          vTo.x += vBack.x * (a_fDeltaTime * REST_RETURN_SPEED * fDistance);
          vTo.z += vBack.z * (a_fDeltaTime * REST_RETURN_SPEED * fDistance);
          SetPosition(vTo);
          // Counts the walk as expected movement, or the test below would take it for a push.
          fMovedSq = HorizontalDistanceSq(vStart, m_vPosition);
        }
        m_bReturning = TTRUE;
      }
    }
  }
  else
  {
    m_fReturnMarker = 0.0f;
  }

  // Close to its goal an arriving unit is not pushed, so others cannot keep it from settling.
  const TBOOL bNearGoal = (m_uiFlags & MODE_ARRIVE) && HorizontalDistanceSq(m_vPosition, m_vGoalPosition) < kSteerKinematics2DGoalResolveDistanceSq;
  if (!(a_iUpdateFlags & UPDATE_NO_OBSTRUCTIONS) && !bNearGoal) ResolveObstructions(a_fDeltaTime, a_pLists, a_ppIgnore, a_iIgnoreCount);

  // What remains beyond the expected movement came from ResolveObstructions.
  if (TMath::Abs(HorizontalDistanceSq(vStart, m_vPosition) - fMovedSq) >= kSteerKinematics2DEpsilon)
  {
    m_uiFlags |= MODE_PUSHED;
    if (m_fSpeed == 0.0f && fOwnMovementSq == 0.0f)
    {
      // Pushed while standing: remember where to come back to.
      if (m_fReturnMarker <= 0.0f)
      {
        m_vRestSpot = vStart;
        m_vRestFacing = vStartFacing;
      }
      m_fReturnMarker = kReturnMarker;
    }
    // A pushed unit leaves its desired facing alone for this frame.
    return;
  }

  m_uiFlags &= ~TUINT32(MODE_PUSHED);
  if ((m_uiFlags & FLAG_NO_REST_RETURN) || !m_bReturning) return;
  // Near enough: the walk ends here, short of the spot, and only the turn back to the old facing
  // remains.
  if (fRestDistanceSq < kRestFacingNearSq)
  {
    SetDesiredFacing(m_vRestFacing);
    m_bReturning = TFALSE;
    return;
  }
  TVector4 vHome(m_vRestSpot.x - vStart.x, 0.0f, m_vRestSpot.z - vStart.z, 1.0f);
  vHome.Normalise();
  TVector4 vFacing;
  // The two facings swap places in the blend: farther out the way home leads, closer in the rest
  // facing does.
  if (fRestDistanceSq > kRestFacingFarSq)
    vFacing.Lerp3(vHome, m_vRestFacing, a_fDeltaTime);
  else
    vFacing.Lerp3(m_vRestFacing, vHome, a_fDeltaTime);
  vFacing.Normalise();
  SetDesiredFacing(vFacing);
}

TBOOL ASteerKinematics2D::UpdateWaiting(TFLOAT a_fDeltaTime, AKinematicsObstructionListSet* a_pLists, AKinematicsObstruction** a_ppIgnore,
                                        TINT32 a_iIgnoreCount)
{
  if (m_uiFlags & FLAG_BLOCKED)
  {
    // First stage: the unit stands for the time set when it was blocked, then goes over to
    // waiting, which looks for a free way.
    m_fWaitTimer -= a_fDeltaTime;
    if (m_fWaitTimer < 0.0f)
    {
      m_uiFlags &= ~TUINT32(FLAG_BLOCKED);
      m_uiFlags |= FLAG_WAITING | FLAG_WAIT_COOLDOWN;
      // A unit that looks ahead waits the short time here, others the long one.
      m_fWaitTimer = (m_uiFlags & FLAG_LOOK_AHEAD) ? SHORT_WAIT : LONG_WAIT;
      m_fRecheckTime = 0.0f;
    }
    // Only the actual speed is cleared; the desired speed stays, so the unit picks up again by
    // itself.
    m_fSpeed = 0.0f;
    return TTRUE;
  }
  if (m_uiFlags & FLAG_WAITING)
  {
    m_fWaitTimer -= a_fDeltaTime;
    m_fRecheckTime += a_fDeltaTime;
    TBOOL bClear = TFALSE;
    if (m_fRecheckTime > RECHECK_PERIOD)
    {
      // Subtracting instead of zeroing keeps the surplus, so the checks hold their average pace.
      m_fRecheckTime -= RECHECK_PERIOD;
      bClear = !IsBlockedAhead(a_fDeltaTime, m_vFacing, a_pLists, a_ppIgnore, a_iIgnoreCount);
    }
    // A free way, the end of the timer or an interaction of the owner ends the wait.
    if (bClear || m_fWaitTimer < 0.0f || IsOwnerBusy())
    {
      m_uiFlags &= ~TUINT32(FLAG_WAITING);
      // The cool-down of 0x400 runs on the same timer.
      m_fWaitTimer = SHORT_WAIT;
    }
    m_fSpeed = 0.0f;
    return TTRUE;
  }
  if (m_uiFlags & FLAG_WAIT_COOLDOWN)
  {
    // The unit moves during the cool-down, but no new block can begin, so it gets a chance to
    // leave the spot.
    m_fWaitTimer -= a_fDeltaTime;
    if (m_fWaitTimer < 0.0f) m_uiFlags &= ~TUINT32(FLAG_WAIT_COOLDOWN);
  }
  return TFALSE;
}

TFLOAT ASteerKinematics2D::UpdateTurning(TFLOAT a_fStep)
{
  const TVector4& rWant = m_vDesiredFacing;
  const TFLOAT fCos = rWant.x * m_vFacing.x + rWant.z * m_vFacing.z;
  const TFLOAT fSin = m_vFacing.z * rWant.x - m_vFacing.x * rWant.z;
  // The sign gives the side of the turn: facing +Z and wanting +X gives fSin 1 and +90 degrees,
  // the reverse gives -90.
  const TFLOAT fAngle = TMath::ATan2(fSin, fCos);

  TFLOAT fFactor = 1.0f;
  if ((m_uiFlags & MODE_SLOW_ON_APPROACH) && (m_uiFlags & MODE_SEGMENT))
  {
    TFLOAT fAlign = fCos;
    TMath::Clip(fAlign, 0.0f, 1.0f);
    const TFLOAT fDistance = TVector4::DistanceXZ(m_vPosition, m_vGoalPosition);
    if (fDistance < 1.0f)
    {
      // At the end only a unit facing almost exactly along its way moves on.
      const TFLOAT fBase = -(1.0f - fDistance) * 3.0f;
      // At 0.5 from the goal fBase is -1.5: an alignment of 1 gives factor 1, 0.8 gives 0.5, and
      // 0.6 or less stops the unit while it turns.
      fFactor = TMath::Max(0.0f, fBase + (1.0f - fBase) * fAlign);
    }
  }

  m_fTurnRate = StepTurnRate(m_fTurnRate, fAngle, a_fStep);
  if (m_fTurnRate != 0.0f)
  {
    m_vFacing.AsVector3().RotateY(a_fStep * m_fTurnRate);
    // Normalising after each rotation keeps rounding errors from building up in a vector that also
    // scales the movement.
    m_vFacing.Normalise();
  }
  return fFactor;
}

// Segments and the goal

void ASteerKinematics2D::UpdateSegmentFollowing(TFLOAT a_fDeltaTime, AKinematicsObstructionListSet* a_pLists, AKinematicsObstruction** a_ppIgnore,
                                                TINT32 a_iIgnoreCount, TINT32 a_iUpdateFlags)
{
  // A standing unit gets no new heading from its segment; it needs some speed first.
  if (m_fSpeed > kSteerKinematics2DEpsilon && (m_uiFlags & MODE_SEGMENT))
  {
    TVector4 vHeading = TVector4::VEC_POSX;
    TFLOAT fLateral = 0.0f;
    if (ComputeSegmentSteering(a_fDeltaTime, fLateral, vHeading))
    {
      if (!(a_iUpdateFlags & UPDATE_NO_AVOIDANCE))
      {
        // Bends vHeading in place, so the look ahead that follows checks the way the unit will
        // really take.
        AvoidObstructions(a_fDeltaTime, vHeading, a_pLists, a_ppIgnore, a_iIgnoreCount);
        if ((m_uiFlags & FLAG_LOOK_AHEAD) && !(m_uiFlags & (FLAG_BLOCKED | FLAG_WAIT_COOLDOWN)) &&
            IsBlockedAhead(a_fDeltaTime, vHeading, a_pLists, a_ppIgnore, a_iIgnoreCount) && !IsOwnerBusy())
        {
          // Takes effect in UpdateWaiting of the next frame; this frame still runs to its end.
          m_uiFlags |= FLAG_BLOCKED;
          m_fWaitTimer = SHORT_WAIT;
        }
      }
      SetDesiredFacing(vHeading);
    }
    else if (!(m_uiFlags & MODE_ARRIVE))
    {
      TVector4 vFacing;
      // False means on the line or at the end of it, so the facing drifts gently towards the
      // segment's direction.
      vFacing.Lerp3(m_vDesiredFacing, m_vSegmentDirection, 0.9f * a_fDeltaTime);
      vFacing.Normalise();
      SetDesiredFacing(vFacing);
    }
  }

  // Tested after the block above, which may just have ended the segment, so the last stretch can
  // begin in the same frame.
  if (!(m_uiFlags & MODE_SEGMENT) && (m_uiFlags & MODE_ARRIVE))
  {
    // The last stretch, straight at the approach speed.
    SetSpeed(0.0f);
    TVector4 vTo(m_vGoalPosition.x - m_vPosition.x, 0.0f, m_vGoalPosition.z - m_vPosition.z, 1.0f);
    const TFLOAT fDistance = vTo.MagnitudeXZ();
    // The goal is within this frame's reach. Stepping onto it avoids overshooting and also covers
    // a distance of 0, which could not be divided by.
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

TBOOL ASteerKinematics2D::ComputeSegmentSteering(TFLOAT, TFLOAT& a_rfLateral, TVector4& a_rHeading)
{
  // Goal and unit are put at the height of the start, so slopes do not count as distance from the
  // line.
  m_vGoalPosition.y = m_vSegmentStart.y;
  TVector4 vPoint = m_vPosition;
  vPoint.y = m_vSegmentStart.y;
  TBOOL bPassed = TFALSE;
  a_rHeading = ComputeSegmentHeading(m_vSegmentStart, m_vGoalPosition, vPoint, m_vFacing, a_rfLateral, bPassed,
                                     (m_uiFlags & MODE_SLOW_ON_APPROACH) != 0);
  // The segment lasts until the unit passes its end or comes within the tolerance. A zero heading
  // gives false but leaves the segment running.
  if (!bPassed && HorizontalDistanceSq(m_vPosition, m_vGoalPosition) > m_fArrivalToleranceSq) return !a_rHeading.IsEqual(TVector4::VEC_ZERO);
  // MODE_ARRIVE is left alone; if set, it now takes over.
  m_uiFlags &= ~TUINT32(MODE_SEGMENT);
  return TFALSE;
}

// Other units

void ASteerKinematics2D::AvoidObstructions(TFLOAT, TVector4& a_rHeading, AKinematicsObstructionListSet* a_pLists, AKinematicsObstruction** a_ppIgnore,
                                           TINT32 a_iIgnoreCount)
{
  if (!a_pLists) return;
  TVector4 vSum(0.0f, 0.0f, 0.0f, 1.0f);
  TINT32 iCount = 0;
  for (TINT32 l = 0; l < a_pLists->m_iNumLists; l++)
  {
    const AKinematicsObstructionList* pList = a_pLists->m_apLists[l];
    for (TINT32 i = 0; pList && i < pList->Size(); i++)
    {
      AKinematicsObstruction* pObstruction = (*pList)[i];
      if (!pObstruction || IsIgnored(pObstruction, a_ppIgnore, a_iIgnoreCount)) continue;
      const TINT32 iKind = pObstruction->GetKind();
      if (!(iKind & (AKinematicsObstruction::KIND_UNIT | AKinematicsObstruction::KIND_INTERACTION))) continue;
      TVector4 vTo = pObstruction->GetPosition() - m_vPosition;
      const TFLOAT fDistanceSq = vTo.MagnitudeSq();
      if (!(fDistanceSq > 0.0f && fDistanceSq < AVOIDANCE_RANGE_SQ)) continue;
      vTo.Divide(TMath::Sqrt(fDistanceSq));
      // Only what lies ahead bends the heading.
      if (TVector4::DotProduct3(vTo, a_rHeading) > 0.0f)
      {
        // Standing units weigh double and interactions double again, so the weight runs from 1 to
        // 4.
        TFLOAT fWeight = pObstruction->GetSpeed() < 0.1f ? 2.0f : 1.0f;
        if (iKind & AKinematicsObstruction::KIND_INTERACTION) fWeight *= 2.0f;
        // Away inside the neutral distance, towards it beyond.
        vSum += vTo * ((fDistanceSq - AVOIDANCE_NEUTRAL_SQ) * 0.04f * fWeight);
      }
      iCount++;
    }
  }

  if (iCount > 0)
  {
    m_fAvoidanceScale = (m_vAvoidancePush.x * m_vAvoidancePush.x + m_vAvoidancePush.y * m_vAvoidancePush.y >= 0.7f) ? 1.2f : 0.7f;
    if (vSum.MagnitudeSq() > 0.0f) vSum.Normalise();
    // Half a unit at most against a heading of length 1 bends it by up to 30 degrees. A push
    // straight back, (1,0) plus (-0.5,0), leaves the direction unchanged after normalising.
    vSum.Multiply(0.5f);
    TVector4 vHeading(vSum.x + a_rHeading.x, 0.0f, vSum.z + a_rHeading.z, a_rHeading.w);
    const TFLOAT fLength = vHeading.MagnitudeXZ();
    if (fLength > 0.0f)
    {
      vHeading.x /= fLength;
      vHeading.z /= fLength;
      a_rHeading = vHeading;
    }
  }
  m_vAvoidancePush.Set(0.0f, 0.0f);
}

TBOOL ASteerKinematics2D::IsBlockedAhead(TFLOAT, const TVector4& a_rDirection, AKinematicsObstructionListSet* a_pLists,
                                         AKinematicsObstruction** a_ppIgnore, TINT32 a_iIgnoreCount)
{
  if (!a_pLists) return TFALSE;
  for (TINT32 l = 0; l < a_pLists->m_iNumLists; l++)
  {
    const AKinematicsObstructionList* pList = a_pLists->m_apLists[l];
    for (TINT32 i = 0; pList && i < pList->Size(); i++)
    {
      AKinematicsObstruction* pObstruction = (*pList)[i];
      if (!pObstruction || IsIgnored(pObstruction, a_ppIgnore, a_iIgnoreCount)) continue;
      if (!(pObstruction->GetKind() & AKinematicsObstruction::KIND_UNIT)) continue;
      AUnit* pUnit = SteerKinematics2DUnitOf(pObstruction);
      const TBOOL bBusy = pUnit && pUnit->IsInteracting();
      TVector4 vTo = pObstruction->GetPosition() - m_vPosition;
      const TFLOAT fDistanceSq = vTo.MagnitudeSq();
      if (!(fDistanceSq > 0.0f && fDistanceSq < BLOCKED_RANGE_SQ)) continue;
      vTo.Divide(TMath::Sqrt(fDistanceSq));
      // Keeps only units within a cone of about 37 degrees to either side.
      if (TVector4::DotProduct3(vTo, a_rDirection) <= 0.8f) continue;
      TVector4 vForward;
      pObstruction->GetForward(vForward);
      // A unit blocks when it stands busy in an interaction or faces roughly the same way; one
      // that comes towards this unit does not count.
      if ((pObstruction->GetSpeed() < 0.01f && bBusy) || TVector4::DotProduct3(a_rDirection, vForward) > 0.2f) return TTRUE;
    }
  }
  return TFALSE;
}

void ASteerKinematics2D::ResolveObstructions(TFLOAT a_fDeltaTime, AKinematicsObstructionListSet* a_pLists, AKinematicsObstruction** a_ppIgnore,
                                             TINT32 a_iIgnoreCount)
{
  if (!a_pLists) return;
  for (TINT32 l = 0; l < a_pLists->m_iNumLists; l++)
  {
    const AKinematicsObstructionList* pList = a_pLists->m_apLists[l];
    for (TINT32 i = 0; pList && i < pList->Size(); i++)
    {
      AKinematicsObstruction* pObstruction = (*pList)[i];
      if (!pObstruction || IsIgnored(pObstruction, a_ppIgnore, a_iIgnoreCount)) continue;
      if (!(pObstruction->GetKind() & (AKinematicsObstruction::KIND_UNIT | 0x2 | AKinematicsObstruction::KIND_INTERACTION))) continue;
      const TINT32 iShape = pObstruction->GetShape();
      // Each push moves m_vPosition at once, so later obstructions are tested from the shifted
      // place and list order matters.
      if (iShape == AKinematicsObstruction::SHAPE_CIRCLE)
        ResolveUnitObstruction(a_fDeltaTime, pObstruction);
      else if (iShape == AKinematicsObstruction::SHAPE_CAPSULE)
        ResolveShapeObstruction(a_fDeltaTime, pObstruction);
    }
  }

  // Pushed again while hardly moving: stand and wait.
  if ((m_uiFlags & MODE_PUSHED) && m_fAestheticSpeed < 0.3f && !(m_uiFlags & (FLAG_BLOCKED | FLAG_WAIT_COOLDOWN)) && !IsOwnerBusy())
  {
    m_uiFlags |= FLAG_BLOCKED;
    m_fWaitTimer = SHORT_WAIT;
  }
}

TBOOL ASteerKinematics2D::ResolveUnitObstruction(TFLOAT a_fDeltaTime, AKinematicsObstruction* a_pObstruction)
{
  const TINT32 iKind = a_pObstruction->GetKind();
  AUnit* pOther = (iKind & AKinematicsObstruction::KIND_UNIT) ? SteerKinematics2DUnitOf(a_pObstruction) : TNULL;
  const TBOOL bOtherBusy = pOther && pOther->IsInteracting();
  AUnit* pOwn = GetOwnerUnit();

  if (pOther && pOther->IsA(&TGetClass(AAnimatedUnit)))
  {
    ACollisionObject* pOtherBody = pOther->GetCollisionObject();
    ACollisionObject* pOwnBody = pOwn ? pOwn->GetCollisionObject() : TNULL;
    // Without a body of its own the unit skips the height test.
    if (pOtherBody && pOwnBody && pOther->GetSteer())
    {
      const TFLOAT fOtherY = pOther->GetSteer()->GetPositionRef().y;
      if (fOtherY - pOtherBody->GetHeight() > m_vPosition.y || m_vPosition.y - pOwnBody->GetHeight() > fOtherY) return TFALSE;
    }
  }

  TBOOL bPushable = TTRUE;
  // A unit in an interaction gives way only to another that is in one too.
  if (pOwn && pOwn->IsInteracting()) bPushable = bOtherBusy;

  if (pOther && pOther->IsPlayer())
  {
    // Only a standing player pushes, and only a unit that walks into it.
    ASteer* pPlayerSteer = pOther->GetSteer();
    // This test replaces the one for bPushable when the other unit is a player.
    if (!pPlayerSteer || !(pPlayerSteer->GetSpeed() < 0.01f) || !(m_fSpeed > 0.01f)) return TFALSE;
  }
  else if (!bPushable)
  {
    return TFALSE;
  }

  const TFLOAT fOwnRadius = (m_pTraits ? m_pTraits->m_fRadius : 0.0f) * 1.02f;
  const TFLOAT fOtherRadius = a_pObstruction->GetRadius() * 1.02f;
  const TVector4& rOther = a_pObstruction->GetPosition();
  TVector2 vApart(m_vPosition.x - rOther.x, m_vPosition.z - rOther.z);
  const TFLOAT fDistanceSq = vApart.x * vApart.x + vApart.y * vApart.y;
  // The push starts before contact. With both radii 0.5, scaled to 0.51, the gap is 0.125 and the
  // reach 1.27; a clearly smaller neighbour gives the minimum of 0.09.
  const TFLOAT fGap = TMath::Max(0.09f, (fOtherRadius - fOwnRadius + 0.1f) * 1.25f);
  const TFLOAT fReach = 2.0f * fGap + fOtherRadius + fOwnRadius;
  // With both at one point there is no direction to push in.
  if (fDistanceSq >= fReach * fReach || fDistanceSq == 0.0f) return TFALSE;

  TVector2 vMove(m_vFacing.x * m_fSpeed, m_vFacing.z * m_fSpeed);
  const TFLOAT fMoveLength = TMath::Sqrt(vMove.x * vMove.x + vMove.y * vMove.y);
  if (fMoveLength > 0.0f)
    vMove.Set(vMove.x / fMoveLength, vMove.y / fMoveLength);
  else
    vMove.Set(1.0f, 0.0f);
  const TFLOAT fDistance = TMath::Sqrt(fDistanceSq);
  const TFLOAT fDepth = fReach - fDistance;
  vApart.Set(vApart.x / fDistance, vApart.y / fDistance);

  // Splits the push into parts along and across the movement; fCross is the sine of the angle
  // between the movement and the way apart.
  TFLOAT fCross = vMove.x * vApart.y - vMove.y * vApart.x;
  const TFLOAT fAlong = (vMove.x * vApart.x + vMove.y * vApart.y) * fDepth * 0.1f;
  const TVector2 vAlong(vMove.x * fAlong, vMove.y * fAlong);
  // Nearly head-on the sideways part would vanish and the unit would stick, so it is raised: 0.3
  // becomes 1.2, and 0 becomes -1.5. Two such units meeting head-on slip to opposite sides.
  if (TMath::Abs(fCross) < 0.5f) fCross = fCross >= 0.1f ? 1.5f - fCross : -1.5f - fCross;
  const TFLOAT fSide = fCross * fDepth * 0.1f;
  const TVector2 vSide(-vMove.y * fSide, vMove.x * fSide);

  TFLOAT fAlongGain, fSideGain;
  if (bOtherBusy || (fDepth > 0.1f && (iKind & (AKinematicsObstruction::KIND_UNIT | 0x2))))
  {
    // With the factor 0.1 above, this removes depth at about three times its size per second.
    fAlongGain = fSideGain = 30.0f * a_fDeltaTime;
  }
  else if (!(iKind & AKinematicsObstruction::KIND_INTERACTION))
  {
    fAlongGain = fSideGain = 0.5f * a_fDeltaTime;
  }
  else
  {
    // The bracket equals distance over reach, so this push weakens as the unit gets deeper, and
    // the sideways part is twice as strong.
    fAlongGain = (1.0f - fDepth / fReach) * a_fDeltaTime * 3.0f;
    fSideGain = 2.0f * fAlongGain;
  }

  TVector4 vTo = m_vPosition;
  vTo.x += vSide.x * fSideGain + vAlong.x * fAlongGain;
  vTo.z += vSide.y * fSideGain + vAlong.y * fAlongGain;
  SetPosition(vTo);
  return TTRUE;
}

TBOOL ASteerKinematics2D::ResolveShapeObstruction(TFLOAT, AKinematicsObstruction* a_pObstruction)
{
  TFLOAT fDepth = 0.0f;
  const TVector2 vPoint(m_vPosition.x, m_vPosition.z);
  // fDepth is read only after a hit.
  if (!a_pObstruction->Intersects(0.0f, vPoint, m_pTraits ? m_pTraits->m_fRadius : 0.0f, &fDepth)) return TFALSE;
  // Straight out from the shape's position, on the ground plane.
  TVector4 vOut = m_vPosition - a_pObstruction->GetPosition();
  vOut.y = 0.0f;
  // At the shape's own position there is no way out to choose, so the unit stays.
  if (vOut.MagnitudeSqXZ() <= 0.0f) return TFALSE;
  vOut.Normalise();
  TVector4 vTo = m_vPosition;
  // The whole depth is taken in one go, without scaling by frame time.
  vTo.x += vOut.x * fDepth;
  vTo.z += vOut.z * fDepth;
  SetPosition(vTo);
  return TTRUE;
}
