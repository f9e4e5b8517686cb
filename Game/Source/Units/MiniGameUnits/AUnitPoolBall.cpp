/*
 * Moves the model to the steer's position in the component update, and answers questions about the
 * ball from a cached pool-ball steer. InitSteer has to run once the unit has its steer, and again
 * if that steer is replaced, because the getters read the cached pointer. While it is null they
 * give neutral answers: the origin, radius 0, place free, state 0.
 */
#include "Units/MiniGameUnits/AUnitPoolBall.h"

#include "Assets/AModelInstance.h"
#include "UnitMovement/Steering/APoolBallSteer.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitPoolBall, AAnimatedUnit, 1, 0)

TBOOL AUnitPoolBall::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  if (!AAnimatedUnit::OnSpawn(a_rParams)) return TFALSE;
  AddFlags(STATE_UPDATE_COMPONENTS | STATE_MOVEMENT);
  return TTRUE;
}

void AUnitPoolBall::UpdateComponents(TFLOAT a_fDeltaTime)
{
  ASteer* pSteer = GetSteer();
  AModelInstance* pModel = GetModelInstance();
  // Reads the unit's current steer, not the cached one, so the model follows even before
  // InitSteer.
  if (pSteer && pModel) pModel->SetPositionAndDirection(pSteer->GetPositionRef(), TVector4(1.0f, 0.0f, 0.0f, 0.0f));
  AAnimatedUnit::UpdateComponents(a_fDeltaTime);
}

void AUnitPoolBall::InitSteer()
{
  ASteer* pSteer = GetSteer();
  m_pBallSteer = pSteer && pSteer->IsA(&TGetClass(APoolBallSteer)) ? static_cast<APoolBallSteer*>(pSteer) : TNULL;
}

void AUnitPoolBall::GetPosition(TVector4& a_rOut) const
{
  if (m_pBallSteer)
    m_pBallSteer->GetPosition(a_rOut);
  else
    a_rOut = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
}

void AUnitPoolBall::SetPosition(const TVector4& a_rPosition)
{
  if (m_pBallSteer) m_pBallSteer->SetPosition(a_rPosition);
}

TFLOAT AUnitPoolBall::GetRadius() const
{
  return m_pBallSteer ? m_pBallSteer->GetRadius() : 0.0f;
}

TBOOL AUnitPoolBall::IsPlaceFree() const
{
  return !m_pBallSteer || !m_pBallSteer->IsOverlappingAnotherBall();
}

TINT32 AUnitPoolBall::GetSteerState() const
{
  return m_pBallSteer ? m_pBallSteer->GetState() : 0;
}

TINT32 AUnitPoolBall::TakeFirstContactKind()
{
  AUnit* pBall = m_pBallSteer ? m_pBallSteer->GetFirstBallHit() : TNULL;
  if (!pBall) return KIND_NONE;
  // Cleared before the kind is read, so a hit on a unit that is no pool ball is used up too.
  m_pBallSteer->ClearFirstBallHit();
  return pBall->IsA(&TGetClass(AUnitPoolBall)) ? static_cast<AUnitPoolBall*>(pBall)->GetKind() : KIND_NONE;
}
