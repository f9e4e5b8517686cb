/*
 * Steers the alien by turning its facing and its movement separately. SetDesiredVelocity stores
 * the input as a snapped strafe direction and speed; the next OnUpdate turns the facing towards
 * the target, bends the strafe or dodge around it and passes the velocity to APlayerSteer.
 * SetMoveState turns a sideways jump into a dodge, which replaces the strafe until EndDodge.
 * Without aim mode, dodge or kinematics, OnUpdate is the base class's alone.
 */
#include "UnitMovement/Steering/AAlienSteer.h"

#include "Math/TMath.h"
#include "Math/TVector3.h"
#include "UnitMovement/Steering/ASteerKinematics3D.h"

using namespace Vorlen;

TDEFINE_CLASS(AAlienSteer, APlayerSteer, 0, 1)

namespace {

void AlienSteerRotateY(TVector4& a_rVector, TFLOAT a_fAngle)
{
  TVector3 vTurned(a_rVector.x, a_rVector.y, a_rVector.z);
  vTurned.RotateY(a_fAngle);
  a_rVector.Set(vTurned.x, vTurned.y, vTurned.z, a_rVector.w);
}

// The y part of the cross product A x B. Its sign gives the side that the unsigned angle lacks:
// from +Z to +X it is 1, from +Z to -X it is -1.
TFLOAT CrossY(const TVector4& a_rA, const TVector4& a_rB)
{
  return a_rA.z * a_rB.x - a_rA.x * a_rB.z;
}

// The angle between two vectors; 0 when either has no length.
TFLOAT AngleBetween(const TVector4& a_rA, const TVector4& a_rB)
{
  if (a_rA.MagnitudeSq() == 0.0f || a_rB.MagnitudeSq() == 0.0f) return 0.0f;
  return a_rA.GetAngleBetweenVector(a_rB);
}

}  // namespace

AAlienSteer::AAlienSteer()
    : m_bAimMode(TFALSE),
      m_bAimStarted(TFALSE),
      m_bTurning(TFALSE),
      m_bDodging(TFALSE),
      m_vAimTarget(0.0f, 0.0f, 0.0f, 1.0f),
      m_vStrafeDirection(TVector4::VEC_POSZ),
      m_vDodgeDirection(0.0f, 0.0f, 0.0f, 0.0f),
      m_fStrafeSpeed(0.0f),
      m_fStrafeAngle(0.0f),
      m_fAimAngle(0.0f)
{
}

// For example (3, 7, 4) becomes (0.6, 0, 0.8) and returns 5. A return of 0 tells callers that the
// direction is only the default.
TFLOAT AAlienSteer::FlattenNormalise(TVector4& a_rVector)
{
  a_rVector.y = 0.0f;
  const TFLOAT fLength = TMath::Sqrt(a_rVector.x * a_rVector.x + a_rVector.z * a_rVector.z);
  if (fLength != 0.0f)
  {
    a_rVector.x /= fLength;
    a_rVector.z /= fLength;
  }
  else
    a_rVector.Set(0.0f, 0.0f, 1.0f, a_rVector.w);
  return fLength;
}

TINT32 AAlienSteer::GetDirectionOctant(const TVector4& a_rFrom, const TVector4& a_rTo)
{
  TFLOAT fAngle = AngleBetween(a_rFrom, a_rTo);
  // A negative cross product means the other way round, so +Z to -X becomes 270 degrees, octant 6.
  if (CrossY(a_rFrom, a_rTo) < 0.0f) fAngle = TMath::TWO_PI - fAngle;
  const TINT32 iOctant = TINT32(fAngle / (TMath::TWO_PI / 8.0f) + 0.5f);
  // Rounding can reach 8 just short of a full turn: 350 degrees gives 8.28, which is octant 0
  // again.
  return iOctant >= 8 ? 0 : iOctant;
}

// Does not touch m_bDodging, so a running dodge outlasts the switch.
void AAlienSteer::SetAimMode(TBOOL a_bOn)
{
  if (a_bOn == m_bAimMode) return;
  m_bAimMode = a_bOn;
  m_bAimStarted = TFALSE;
  m_fStrafeAngle = 0.0f;
  m_fStrafeSpeed = 0.0f;
  if (!a_bOn && m_pKinematics) m_pKinematics->SetSpeed(0.0f);
}

void AAlienSteer::EndDodge()
{
  m_bDodging = TFALSE;
  if (m_pKinematics) m_pKinematics->SetSpeed(0.0f);
}

TBOOL AAlienSteer::OnUpdate(TFLOAT a_fDeltaTime)
{
  if ((!m_bAimMode && !m_bDodging) || !m_pKinematics) return APlayerSteer::OnUpdate(a_fDeltaTime);
  m_bAimStarted = TTRUE;
  m_bTurning = TFALSE;

  const TVector4& rPosition = m_pKinematics->GetPosition();
  TVector4 s = m_vAimTarget - rPosition;
  const TFLOAT fRadius = FlattenNormalise(s);
  if (fRadius <= 0.0f) s.Set(0.0f, 0.0f, 1.0f, s.w);

  TVector4 f = m_pKinematics->GetFacing();
  FlattenNormalise(f);
  const TFLOAT fAngle = AngleBetween(f, s);
  // Measured before this update's turn, so it is the error the turn starts from.
  m_fAimAngle = fAngle;
  if (fAngle > 0.0f)
  {
    m_bTurning = TTRUE;
    // The limit keeps the turn from overshooting: at 1/60 s the rate allows about 0.079 radians,
    // but an angle of 0.05 is turned by just 0.05.
    const TFLOAT fTurn = TMath::Min(TURN_RATE * a_fDeltaTime, fAngle);
    AlienSteerRotateY(f, CrossY(s, f) > 0.0f ? -fTurn : fTurn);
  }
  m_pKinematics->SetFacing(f);
  m_pKinematics->SetDesiredFacing(s);

  if (m_bDodging)
  {
    BendAroundTarget(m_vDodgeDirection, fRadius, a_fDeltaTime * DODGE_SPEED);
    // Calls the base version by name, since the override would store this velocity as new strafe
    // input.
    APlayerSteer::SetDesiredVelocity(m_vDodgeDirection * DODGE_SPEED);
  }
  else if (m_fStrafeSpeed > 0.0f)
  {
    BendAroundTarget(m_vStrafeDirection, fRadius, a_fDeltaTime * m_fStrafeSpeed);
    APlayerSteer::SetDesiredVelocity(m_vStrafeDirection * m_fStrafeSpeed);
    // Input lasts for one update; the strafe goes on only if SetDesiredVelocity is called again.
    m_fStrafeSpeed = 0.0f;
  }

  // The kinematics move a unit along its facing: during the player update
  // it faces the way it moves.
  const TVector4 vSaved = m_pKinematics->GetFacing();
  m_pKinematics->SetFacing(m_pKinematics->GetDesiredFacing());
  const TBOOL bResult = APlayerSteer::OnUpdate(a_fDeltaTime);
  // Restores the aim facing, from which the next update goes on turning.
  m_pKinematics->SetFacing(vSaved);
  return bResult;
}

TBOOL AAlienSteer::SetDesiredVelocity(const TVector4& a_rVelocity)
{
  if (!m_bAimMode && !m_bDodging) return APlayerSteer::SetDesiredVelocity(a_rVelocity);
  m_vStrafeDirection = a_rVelocity;
  // No input gives speed 0, and OnUpdate then sets no strafe velocity.
  m_fStrafeSpeed = FlattenNormalise(m_vStrafeDirection);
  SnapStrafeDirection(m_vStrafeDirection);
  return TTRUE;
}

void AAlienSteer::SnapStrafeDirection(TVector4& a_rDirection)
{
  const TVector4 vPosition = m_pKinematics ? m_pKinematics->GetPosition() : GetPositionRef();
  TVector4 q = m_vAimTarget - vPosition;
  FlattenNormalise(q);
  TFLOAT fAngle = AngleBetween(q, a_rDirection);
  // Compares with the last accepted angle, so input near a bound does not flicker. After 0.75
  // (towards), 0.80 is still read as 0.75; 0.86 is accepted and becomes sideways.
  if (TMath::Abs(m_fStrafeAngle - fAngle) > SNAP_HYSTERESIS)
    m_fStrafeAngle = fAngle;
  else
    fAngle = m_fStrafeAngle;

  if (fAngle < SNAP_BOUND)
    a_rDirection.Set(q.x, q.y, q.z, a_rDirection.w);
  else if (fAngle < 3.0f * SNAP_BOUND)
  {
    TVector4 vSide = q;
    // Picks the side of the target line that the input leans to.
    AlienSteerRotateY(vSide, CrossY(a_rDirection, q) > 0.0f ? -TMath::HALF_PI : TMath::HALF_PI);
    a_rDirection.Set(vSide.x, vSide.y, vSide.z, a_rDirection.w);
  }
  else
    a_rDirection.Set(-q.x, -q.y, -q.z, a_rDirection.w);
}

void AAlienSteer::BendAroundTarget(TVector4& a_rDirection, TFLOAT a_fRadius, TFLOAT a_fArc)
{
  // Standing on the target there is no circle to keep to.
  if (!(a_fRadius > 0.0f) || !m_pKinematics) return;
  const TVector4& rPosition = m_pKinematics->GetPosition();
  TVector4 p = rPosition - m_vAimTarget;
  const TFLOAT fAngle = a_fArc / a_fRadius;
  // Arc over radius is the angle to move round the target: 0.2 at radius 5 is 0.04 radians. The
  // sign follows the side the direction already points to.
  AlienSteerRotateY(p, CrossY(p, a_rDirection) <= 0.0f ? -fAngle : fAngle);
  TVector4 n = m_vAimTarget + p;
  TVector4 e = n - rPosition;
  // Moves towards or away from the target lie far from the chord and stay straight. So does a step
  // too long for its circle: arc 1 at radius 1 puts the chord 0.5 radians off a sideways
  // direction.
  if (AngleBetween(e, a_rDirection) < BEND_TOLERANCE)
  {
    e.Normalise();
    a_rDirection.Set(e.x, e.y, e.z, a_rDirection.w);
  }
}

TBOOL AAlienSteer::IsStrafingSideways()
{
  if (!m_pKinematics || m_pKinematics->GetSpeed() < 0.01f) return TFALSE;
  const TINT32 iOctant = GetDirectionOctant(m_pKinematics->GetFacing(), m_vStrafeDirection);
  return iOctant == 2 || iOctant == 6;
}

TBOOL AAlienSteer::SetMoveState(TINT32 a_iState)
{
  if (a_iState == STATE_JUMPING)
  {
    // A further jump during a dodge is reported as accepted but changes nothing.
    if (m_bDodging) return TTRUE;
    if (m_bAimMode && IsStrafingSideways())
    {
      m_bDodging = TTRUE;
      // A copy, because input during the dodge still rewrites m_vStrafeDirection.
      m_vDodgeDirection = m_vStrafeDirection;
      return TTRUE;
    }
  }
  return APlayerSteer::SetMoveState(a_iState);
}

TBOOL AAlienSteer::EndMoveState(TINT32 a_iState)
{
  if (a_iState == STATE_JUMPING && m_bDodging) return TTRUE;
  return APlayerSteer::EndMoveState(a_iState);
}

void AAlienSteer::SetAimState(TBOOL a_bStarted, TBOOL a_bTurning, TFLOAT a_fAimAngle, const TVector4& a_rStrafeDirection)
{
  m_bAimStarted = a_bStarted;
  m_bTurning = a_bTurning;
  m_fAimAngle = a_fAimAngle;
  m_vStrafeDirection = a_rStrafeDirection;
}

// Skips the tests of SetMoveState. OnUpdate multiplies the direction by DODGE_SPEED, so it should
// be horizontal and of unit length.
void AAlienSteer::StartDodge(const TVector4& a_rDirection)
{
  m_bDodging = TTRUE;
  m_vDodgeDirection = a_rDirection;
}
