#include "UnitMovement/Steering/ABikeSteer.h"

#include "Physics/APhysicsVehicle.h"

using namespace Vorlen;

TDEFINE_CLASS(ABikeSteer, ACommonSteer, 0, 1)

ABikeSteer::ABikeSteer()
    : m_pVehicle(TNULL),
      m_fForwardSpeed(0.0f),
      m_bTrickHeld(TFALSE),
      m_iTrickKind(0),
      m_iRiderState(0),
      m_bJumped(TFALSE),
      m_bSkidding(TFALSE),
      m_bHolding(TFALSE),
      m_iNumCrashFeedbacks(0),
      m_vFacing(TVector4::VEC_POSZ)
{
}

const TVector4& ABikeSteer::GetPositionRef()
{
  return m_pVehicle ? m_pVehicle->GetRigidBody().GetPosition() : TVector4::VEC_ZERO;
}

void ABikeSteer::GetFacing(TVector4& a_rOut)
{
  a_rOut = GetFacingRef();
  a_rOut.w = 1.0f;
}

const TVector4& ABikeSteer::GetFacingRef()
{
  if (m_pVehicle) m_vFacing = m_pVehicle->GetRigidBody().GetMatrix().AsBasisVector4(2);
  return m_vFacing;
}

void ABikeSteer::SetTrick(TBOOL a_bHeld, TINT32 a_iKind)
{
  m_bTrickHeld = a_bHeld;
  if (a_bHeld) m_iTrickKind = a_iKind;
}

TBOOL ABikeSteer::IsAirborne() const
{
  return m_pVehicle && m_pVehicle->GetNumWheelsOnGround() == 0;
}
