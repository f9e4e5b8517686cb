#include "UnitMovement/Steering/APlayerSteer.h"

#include "UnitMovement/Steering/AKinematicsPool.h"
#include "UnitMovement/Steering/ASteerKinematics3D.h"

using namespace Vorlen;

TDEFINE_CLASS(APlayerSteer, ACommonSteer, 0, 1)

APlayerSteer::APlayerSteer() : m_pKinematics(TNULL), m_eState(STATE_WALKING), m_vLastSteerDirection(TVector4::VEC_POSX) {}

APlayerSteer::~APlayerSteer()
{
  if (m_pKinematics)
    if (AKinematicsPool* pPool = AKinematicsPool::GetSingleton()) pPool->Release(m_pKinematics);
  m_pKinematics = TNULL;
}

TBOOL APlayerSteer::TakeKinematics()
{
  if (m_pKinematics) return TTRUE;
  AKinematicsPool* pPool = AKinematicsPool::GetSingleton();
  ASteerKinematics* pKinematics = pPool ? pPool->Allocate(&TGetClass(ASteerKinematics3D)) : TNULL;
  m_pKinematics = static_cast<ASteerKinematics3D*>(pKinematics);
  return m_pKinematics != TNULL;
}

TBOOL APlayerSteer::TakeOver(ASteer* a_pPrevious, TINT32 a_iLevel)
{
  if (!a_pPrevious || !ACommonSteer::TakeOver(a_pPrevious, a_iLevel) || !TakeKinematics()) return TFALSE;
  m_pKinematics->InitialiseFromSteer(a_pPrevious);
  m_pKinematics->SetOwnerSteer(this);
  m_pKinematics->SetPosition(a_pPrevious->GetPositionRef());
  m_pKinematics->SetFacing(a_pPrevious->GetFacingRef());
  return TTRUE;
}

TBOOL APlayerSteer::Initialise(AUnit* a_pUnit, const TVector4& a_rPosition, const TVector4& a_rDirection, TINT32 a_iLevel)
{
  if (!ACommonSteer::Initialise(a_pUnit, a_rPosition, a_rDirection, a_iLevel) || !TakeKinematics()) return TFALSE;
  m_pKinematics->Initialise(a_rPosition, a_rDirection, m_pTraits, 0.0f);
  m_pKinematics->SetOwnerSteer(this);
  return TTRUE;
}

ASteerKinematics* APlayerSteer::GetKinematics()
{
  return m_pKinematics;
}

TBOOL APlayerSteer::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (m_pKinematics) m_pKinematics->Update(a_fDeltaTime, TNULL, TNULL, 0, 0);
  return TTRUE;
}

TBOOL APlayerSteer::SetDesiredVelocity(const TVector4& a_rVelocity)
{
  if (!m_pKinematics) return TFALSE;
  m_pKinematics->StopSeeking();
  const TFLOAT fSpeed = a_rVelocity.Magnitude();
  m_pKinematics->SetDesiredSpeed(fSpeed);
  if (fSpeed > 0.05f)
  {
    TVector4 vDirection = a_rVelocity * (1.0f / fSpeed);
    vDirection.w = 1.0f;
    m_pKinematics->SetDesiredFacing(vDirection);
    m_vLastSteerDirection = vDirection;
  }
  return TTRUE;
}

TBOOL APlayerSteer::TurnToDirection(const TVector4& a_rDirection)
{
  if (!m_pKinematics) return TFALSE;
  m_pKinematics->StopSeeking();
  m_pKinematics->SetDesiredSpeed(0.0f);
  m_pKinematics->SetDesiredFacing(a_rDirection);
  m_vLastSteerDirection = a_rDirection;
  return TTRUE;
}

TBOOL APlayerSteer::SetMoveState(TINT32 a_iState)
{
  if (a_iState == m_eState) return TFALSE;
  m_eState = a_iState;
  return TTRUE;
}

TBOOL APlayerSteer::EndMoveState(TINT32 a_iState)
{
  if (a_iState != m_eState) return TFALSE;
  m_eState = STATE_WALKING;
  return TTRUE;
}
