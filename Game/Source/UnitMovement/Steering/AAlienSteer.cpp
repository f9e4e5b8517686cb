#include "UnitMovement/Steering/AAlienSteer.h"

using namespace Vorlen;

TDEFINE_CLASS(AAlienSteer, APlayerSteer, 0, 1)

AAlienSteer::AAlienSteer()
    : m_bAimMode(TFALSE),
      m_bAimStarted(TFALSE),
      m_bTurning(TFALSE),
      m_bDodging(TFALSE),
      m_vStrafeDirection(TVector4::VEC_POSZ),
      m_vDodgeDirection(TVector4::VEC_ZERO),
      m_fAimAngle(0.0f)
{
}

TBOOL AAlienSteer::Initialise(AUnit* a_pUnit, const TVector4& a_rPosition, const TVector4& a_rDirection, TINT32 a_iLevel)
{
  if (!APlayerSteer::Initialise(a_pUnit, a_rPosition, a_rDirection, a_iLevel)) return TFALSE;
  m_oKinematics.SetPosition(a_rPosition);
  m_oKinematics.SetFacing(a_rDirection);
  m_oKinematics.SetOwnerSteer(this);
  return TTRUE;
}

void AAlienSteer::SetAimMode(TBOOL a_bOn)
{
  if (a_bOn == m_bAimMode) return;
  m_bAimMode = a_bOn;
  m_bAimStarted = TFALSE;
  if (!a_bOn) m_oKinematics.SetSpeed(0.0f);
}

void AAlienSteer::EndDodge()
{
  m_bDodging = TFALSE;
  m_oKinematics.SetSpeed(0.0f);
}

void AAlienSteer::SetAimState(TBOOL a_bStarted, TBOOL a_bTurning, TFLOAT a_fAimAngle, const TVector4& a_rStrafeDirection)
{
  m_bAimStarted = a_bStarted;
  m_bTurning = a_bTurning;
  m_fAimAngle = a_fAimAngle;
  m_vStrafeDirection = a_rStrafeDirection;
}

void AAlienSteer::StartDodge(const TVector4& a_rDirection)
{
  m_bDodging = TTRUE;
  m_vDodgeDirection = a_rDirection;
}
