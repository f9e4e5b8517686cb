#include "UnitMovement/Steering/ASteer.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ASteer, TObject, 0, 1)

ASteer::ASteer() : m_vPosition(TVector4::VEC_ZERO), m_vDirection(TVector4::VEC_POSZ), m_fSpeed(0.0f) {}

void ASteer::GetVelocity(TVector4& a_rOut) const
{
  a_rOut.Multiply(m_vDirection, m_fSpeed);
  a_rOut.w = 0.0f;
}
