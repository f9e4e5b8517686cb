#include "UnitMovement/Steering/AFallingCowSteer.h"

using namespace Vorlen;

TDEFINE_CLASS(AFallingCowSteer, ASteer, 0, 1)

AFallingCowSteer::AFallingCowSteer()
    : m_vPosition(TVector4::VEC_ZERO), m_vFacing(TVector4::VEC_POSX), m_bAtRest(TFALSE), m_bHitGround(TFALSE), m_fAirTime(0.0f)
{
}

TBOOL AFallingCowSteer::Initialise(AUnit* a_pUnit, const TVector4& a_rPosition, const TVector4& a_rDirection, TINT32 a_iLevel)
{
  if (!ASteer::Initialise(a_pUnit, a_rPosition, a_rDirection, a_iLevel)) return TFALSE;
  m_vFacing = a_rDirection;
  SetPosition(a_rPosition);
  m_bAtRest = TFALSE;
  m_bHitGround = TFALSE;
  m_fAirTime = 0.0f;
  return TTRUE;
}

TBOOL AFallingCowSteer::SetPosition(const TVector4& a_rPosition)
{
  m_vPosition = a_rPosition;
  return TTRUE;
}

void AFallingCowSteer::SetFallState(TBOOL a_bHitGround, TBOOL a_bAtRest, TFLOAT a_fAirTime)
{
  m_bHitGround = a_bHitGround;
  m_bAtRest = a_bAtRest;
  m_fAirTime = a_fAirTime;
}
