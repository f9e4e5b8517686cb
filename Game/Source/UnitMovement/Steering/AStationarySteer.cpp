/*
 * Holds position and facing as plain members in place of the kinematics object the base would
 * forward to, and answers pose queries from them. Initialise fills both for a unit given directly,
 * TakeOver copies them from the steer being replaced, and afterwards they change only through the
 * setters and TurnTo.
 */
#include "UnitMovement/Steering/AStationarySteer.h"

#include "UnitMovement/Steering/ASteerPool.h"

using namespace Vorlen;

TDEFINE_CLASS(AStationarySteer, ACommonSteer, 0, 1)

static_assert(sizeof(AStationarySteer) < ASteerPool::LARGE_STEER_SIZE, "the stationary steer takes a small slot");

AStationarySteer::AStationarySteer() : m_vPosition(TVector4::VEC_ZERO), m_vFacing(TVector4::VEC_POSX) {}

TBOOL AStationarySteer::TakeOver(ASteer* a_pPrevious, TINT32 a_iLevel)
{
  // The base call rejects a null previous steer, so it has to come before the two reads through
  // a_pPrevious.
  if (!ASteer::TakeOver(a_pPrevious, a_iLevel)) return TFALSE;
  a_pPrevious->GetPosition(m_vPosition);
  a_pPrevious->GetFacing(m_vFacing);
  return TTRUE;
}

TBOOL AStationarySteer::Initialise(AUnit* a_pUnit, const TVector4& a_rPosition, const TVector4& a_rDirection, TINT32 a_iLevel)
{
  if (!ASteer::Initialise(a_pUnit, a_rPosition, a_rDirection, a_iLevel)) return TFALSE;
  m_vPosition = a_rPosition;
  m_vFacing = a_rDirection;
  return TTRUE;
}

TBOOL AStationarySteer::SetPosition(const TVector4& a_rPosition)
{
  m_vPosition = a_rPosition;
  return TTRUE;
}

TBOOL AStationarySteer::SetPositionVector3(const TVector3& a_rPosition)
{
  m_vPosition.Set(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f);
  return TTRUE;
}

TBOOL AStationarySteer::TurnTo(const TVector3& a_rDirection)
{
  // Goes through SetDirection, so the facing is already the new one when the call returns; no
  // desired facing is kept to turn towards.
  SetDirection(TVector4(a_rDirection.x, a_rDirection.y, a_rDirection.z, 1.0f));
  return TTRUE;
}

void AStationarySteer::GetPositionVector3(TVector3& a_rOut)
{
  a_rOut.Set(m_vPosition.x, m_vPosition.y, m_vPosition.z);
}

TVector4& AStationarySteer::GetGroundPosition(TVector4& a_rOut)
{
  a_rOut = m_vPosition;
  return a_rOut;
}

TVector4& AStationarySteer::PredictPosition(TFLOAT, TVector4& a_rOut)
{
  a_rOut = m_vPosition;
  return a_rOut;
}

void AStationarySteer::GetFacingVector3(TVector3& a_rOut)
{
  a_rOut.Set(m_vFacing.x, m_vFacing.y, m_vFacing.z);
}

TVector4& AStationarySteer::GetVelocity(TVector4& a_rOut)
{
  a_rOut = TVector4::VEC_ZERO;
  return a_rOut;
}
