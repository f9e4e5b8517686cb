/*
 * Flies a craft after a target unit by moving a stored position and writes the result into the
 * unit's model matrix. OnUpdate moves the position with the velocity left by the previous update,
 * takes the height from the target and the bob, then adjusts speed, course and heading for the
 * next move. UpdateBody comes last and turns velocity and heading into a leaning set of axes and
 * the matrix. Unless the craft is active and its target has a steer, the movement is skipped and
 * only UpdateBody runs. Negative y is up throughout.
 */
#include "UnitMovement/Steering/ACarHeliSteer.h"

#include <algorithm>

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Math/TMath.h"
#include "Math/TVector3.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable ACarHeliSteer::ms_oFunctionTable(&TGetClass(ACarHeliSteer), &ASteer::ms_oFunctionTable);

TDEFINE_CLASS_CREATE(ACarHeliSteer)
TDEFINE_CLASS_RECORD(ACarHeliSteer, ASteer, 3, 0)

void ACarHeliSteer::InitialiseClass()
{
  ms_oFunctionTable.Initialise(TNULL);
}

void ACarHeliSteer::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

namespace {

const TVector4 kCarHeliSteerUp(0.0f, -1.0f, 0.0f, 1.0f);

// x, y and z turned about Y (TVector3::RotateY), w kept.
void CarHeliSteerRotateY(TVector4& a_rVector, TFLOAT a_fAngle)
{
  TVector3 vTurned(a_rVector.x, a_rVector.y, a_rVector.z);
  vTurned.RotateY(a_fAngle);
  a_rVector.Set(vTurned.x, vTurned.y, vTurned.z, a_rVector.w);
}

TVector4 CarHeliSteerCross(const TVector4& a_rA, const TVector4& a_rB)
{
  TVector4 vOut;
  vOut.CrossProduct(a_rA, a_rB);
  return vOut;
}

}  // namespace

ACarHeliSteer::ACarHeliSteer()
    : m_fHoverHeight(7.0f),
      m_fBobAmplitude(0.5f),
      m_fBobPhase(0.0f),
      m_fNearDistanceSq(100.0f),
      m_fSpeed(10.0f),
      m_fMaxSpeed(70.0f),
      m_fMinSpeed(2.0f),
      m_bActive(TFALSE),
      m_vPosition(0.0f, 0.0f, 0.0f, 0.0f),
      m_vVelocity(0.0f, 0.0f, 0.0f, 0.0f),
      m_vForward(0.0f, 0.0f, 1.0f, 1.0f),
      m_vUp(kCarHeliSteerUp),
      m_vRight(CarHeliSteerCross(TVector4(0.0f, 0.0f, 1.0f, 1.0f), kCarHeliSteerUp)),
      m_mModel(TMatrix44::IDENTITY)
{
}

// The base class goes first, so on failure the position, heading and velocity kept here are not
// overwritten. The course speed is not taken from the old steer; the next active update scales the
// velocity to its own.
TBOOL ACarHeliSteer::TakeOver(ASteer* a_pPrevious, TINT32 a_iLevel)
{
  if (!a_pPrevious || !ASteer::TakeOver(a_pPrevious, a_iLevel)) return TFALSE;
  a_pPrevious->GetPosition(m_vPosition);
  a_pPrevious->GetFacing(m_vForward);
  a_pPrevious->GetVelocityPoint(m_vVelocity);
  return TTRUE;
}

TBOOL ACarHeliSteer::Initialise(AUnit* a_pUnit, const TVector4& a_rPosition, const TVector4& a_rDirection, TINT32 a_iLevel)
{
  if (!ASteer::Initialise(a_pUnit, a_rPosition, a_rDirection, a_iLevel)) return TFALSE;
  m_vPosition = a_rPosition;
  m_vForward = a_rDirection;
  m_vVelocity.Set(0.0f, 0.0f, 0.0f, 0.0f);
  return TTRUE;
}

void ACarHeliSteer::SetTarget(AUnit* a_pTarget)
{
  if (a_pTarget)
    a_pTarget->GetProxyRef(m_oTarget);
  else
    m_oTarget = TNULL;
}

AUnit* ACarHeliSteer::GetTarget() const
{
  AUnitProxy* pProxy = m_oTarget.Get();
  return pProxy ? pProxy->GetUnit() : TNULL;
}

TBOOL ACarHeliSteer::SetPosition(const TVector4& a_rPosition)
{
  m_vPosition = a_rPosition;
  return TTRUE;
}

TBOOL ACarHeliSteer::SetPositionVector3(const TVector3& a_rPosition)
{
  return SetPosition(TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f));
}

void ACarHeliSteer::GetPositionVector3(TVector3& a_rOut)
{
  a_rOut = TVector3(m_vPosition.x, m_vPosition.y, m_vPosition.z);
}

void ACarHeliSteer::GetFacingVector3(TVector3& a_rOut)
{
  a_rOut = TVector3(m_vForward.x, m_vForward.y, m_vForward.z);
}

TVector4& ACarHeliSteer::GetVelocity(TVector4& a_rOut)
{
  a_rOut = m_vVelocity;
  return a_rOut;
}

void ACarHeliSteer::SetSpeed(TFLOAT a_fSpeed)
{
  m_fSpeed = a_fSpeed;
  TVector4 vDirection = m_vVelocity;
  vDirection.Normalise();
  m_vVelocity.Set(vDirection.x * a_fSpeed, vDirection.y * a_fSpeed, vDirection.z * a_fSpeed, m_vVelocity.w);
}

TBOOL ACarHeliSteer::OnUpdate(TFLOAT a_fDeltaTime)
{
  AUnit* pTarget = m_bActive ? GetTarget() : TNULL;
  ASteer* pTargetSteer = pTarget ? pTarget->GetSteer() : TNULL;
  if (pTargetSteer)
  {
    m_vPosition.x += m_vVelocity.x * a_fDeltaTime;
    m_vPosition.y += m_vVelocity.y * a_fDeltaTime;
    m_vPosition.z += m_vVelocity.z * a_fDeltaTime;
    const TVector4 vTarget = pTargetSteer->GetPositionRef();

    m_fBobPhase += BOB_RATE * a_fDeltaTime;
    if (m_fBobPhase > 360.0f) m_fBobPhase = 0.0f;
    // Replaces the y moved above, so vertical velocity does not affect the height. With the target
    // at y 10 and the default settings the craft stays between 2.5 and 3.5.
    m_vPosition.y = TMath::Sin(m_fBobPhase * 0.01745329f) * m_fBobAmplitude + (vTarget.y - m_fHoverHeight);

    const TFLOAT fDistanceSq = TVector4::DistanceSq(m_vPosition, vTarget);
    if (fDistanceSq > m_fNearDistanceSq)
    {
      // The distances are squared, so by default far begins at about 14.1 units. Beyond it the
      // craft gains 30 per second; between 10 and 14.1 it loses 150 per second, as it does when
      // near.
      const TBOOL bFar = fDistanceSq > 2.0f * m_fNearDistanceSq;
      m_fSpeed += bFar ? SPEED_RATE * a_fDeltaTime : -5.0f * SPEED_RATE * a_fDeltaTime;
      m_fSpeed = std::clamp(std::clamp(m_fSpeed, m_fMinSpeed, m_fMaxSpeed), 0.0f, m_fMaxSpeed);
      SetSpeed(m_fSpeed);

      TVector4 a(vTarget.x - m_vPosition.x, 0.0f, vTarget.z - m_vPosition.z, 1.0f);
      a.Normalise();
      TVector4 b(m_vVelocity.x, 0.0f, m_vVelocity.z, 1.0f);
      b.Normalise();
      TVector4 c = CarHeliSteerCross(a, b);
      c.Normalise();
      // A dot product under 0.5 means the course is more than 60 degrees off; smaller errors are
      // left alone.
      if (TVector4::DotProduct3(a, b) < COURSE_TURN_GATE)
      {
        TFLOAT fTurn = COURSE_TURN_RATE * a_fDeltaTime * (bFar ? 2.0f : 1.0f);
        // Limited to the angle left, so a long step cannot swing past the target's direction.
        fTurn = std::clamp(fTurn, 0.0f, a.GetAngleBetweenVector(b));
        CarHeliSteerRotateY(m_vVelocity, c.y > 0.7f ? -fTurn : fTurn);
      }
    }
    else
    {
      m_fSpeed = std::clamp(m_fSpeed - 5.0f * SPEED_RATE * a_fDeltaTime, m_fMinSpeed, m_fMaxSpeed);
      SetSpeed(m_fSpeed);
    }

    TVector4 e = CarHeliSteerCross(m_vVelocity, m_vForward);
    e.Normalise();
    if (m_vVelocity.MagnitudeSq() > 0.0f && m_vForward.MagnitudeSq() > 0.0f)
    {
      const TFLOAT fAngle = m_vVelocity.GetAngleBetweenVector(m_vForward);
      // The heading follows only while it is more than 22.5 degrees off, at 30 degrees per second,
      // so it may rest at an angle to the course.
      if (fAngle > HEADING_TURN_GATE)
      {
        const TFLOAT fTurn = std::clamp(HEADING_TURN_RATE * a_fDeltaTime, 0.0f, fAngle);
        CarHeliSteerRotateY(m_vForward, e.y > 0.7f ? -fTurn : fTurn);
        m_vForward.Normalise();
      }
    }
  }
  UpdateBody();
  return TTRUE;
}

void ACarHeliSteer::UpdateBody()
{
  TVector4 v = m_vVelocity;
  const TFLOAT fLength = v.Magnitude();
  v.Normalise();
  const TVector4 vSide = CarHeliSteerCross(v, kCarHeliSteerUp);
  // Grows with speed up to the limit: with a top speed of 70, a speed of 10 gives about 0.445, and
  // from roughly 17.4 to 70 it stays at 0.76.
  const TFLOAT fLean = std::clamp(2.0f * TMath::Sin(1.570796f / m_fMaxSpeed * fLength), 0.0f, LEAN_LIMIT);
  // Set after vSide is taken, so the side axis stays level. For flight along positive z, up
  // becomes (0, -1, lean) before it is normalised, which tips it forward.
  v.y = fLean;

  m_vUp = CarHeliSteerCross(vSide, v);
  m_vUp.Normalise();
  // Up is fixed first, then forward is rebuilt square to it. The leaned forward is stored, so it
  // is also what GetFacing returns and what the next update starts from.
  m_vRight = CarHeliSteerCross(m_vForward, m_vUp);
  m_vRight.Normalise();
  m_vForward = CarHeliSteerCross(m_vUp, m_vRight);
  m_vForward.Normalise();
  m_vUp.w = m_vRight.w = m_vForward.w = 1.0f;

  m_mModel = TMatrix44::IDENTITY;
  m_mModel.SetBasisVector4(0, TVector4(m_vRight.x, m_vRight.y, m_vRight.z, 0.0f));
  m_mModel.SetBasisVector4(1, TVector4(m_vForward.x, m_vForward.y, m_vForward.z, 0.0f));
  m_mModel.SetBasisVector4(2, TVector4(m_vUp.x, m_vUp.y, m_vUp.z, 0.0f));
  m_mModel.SetTranslation(TVector4(m_vPosition.x, m_vPosition.y, m_vPosition.z, 1.0f));

  // The matrix is already stored by now, so GetModelMatrix has it even when there is no animated
  // unit.
  AUnit* pUnit = GetUnit();
  if (!pUnit || !pUnit->IsA(&TGetClass(AAnimatedUnit))) return;
  AAnimatableObject* pObject = static_cast<AAnimatedUnit*>(pUnit)->GetAnimatableObject();
  AModelInstance* pInstance = pObject ? static_cast<AModelInstance*>(pObject->GetModelInstance()) : TNULL;
  if (pInstance) pInstance->SetTransform(m_mModel);
}
