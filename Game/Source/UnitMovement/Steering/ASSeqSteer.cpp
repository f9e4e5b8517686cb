/*
 * Keeps the pose and the seek goal as plain members, so arrival is a comparison of two stored
 * points.
 */
#include "UnitMovement/Steering/ASSeqSteer.h"

#include <cfloat>

#include "UnitMovement/Steering/ASteerPool.h"

using namespace Vorlen;

TDEFINE_CLASS(ASSeqSteer, ACommonSteer, 0, 1)

static_assert(sizeof(ASSeqSteer) < ASteerPool::LARGE_STEER_SIZE, "the scripted-sequence steer takes a small slot");

// Until the first seek there is nothing to arrive at: any tolerance passes.
ASSeqSteer::ASSeqSteer()
    : m_vPosition(TVector4::VEC_ZERO), m_vGoal(TVector4::VEC_ZERO), m_vFacing(TVector4::VEC_POSX), m_fSpeed(0.0f), m_fGoalToleranceSq(FLT_MAX)
{
}

TBOOL ASSeqSteer::HasArrived()
{
  // Both sides are squared: a tolerance of 4 accepts a distance of exactly 2.
  return TVector4::DistanceSq(m_vGoal, m_vPosition) <= m_fGoalToleranceSq;
}

TBOOL ASSeqSteer::SetPosition(const TVector4& a_rPosition)
{
  m_vPosition = a_rPosition;
  m_fSpeed = 0.0f;
  return TTRUE;
}

TBOOL ASSeqSteer::SeekPoint(const TVector4& a_rPoint, TFLOAT a_fToleranceSq)
{
  // The position stays put, so arrival needs a matching SetPosition unless the unit is already
  // within tolerance.
  m_vGoal = a_rPoint;
  m_fGoalToleranceSq = a_fToleranceSq;
  return TTRUE;
}
