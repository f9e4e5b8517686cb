// The animated effects that carry their units somewhere: to a point of the
// screen, and to a bone of another unit.
#include "Assets/AModelInstance.h"
#include "FX/AAniEffectUnit.h"
#include "FX/AHudTrackBoneAniEffect.h"
#include "FX/ASwirlTrackHudAniEffect.h"
#include "FX/ATrackBoneAniEffect.h"
#include "Services/ACameraService.h"

using namespace Vorlen;

namespace anieffects {

// The speed after a frame of acceleration, at most the top speed.
TFLOAT Accelerate(TFLOAT a_fSpeed, TFLOAT a_fAcceleration, TFLOAT a_fTopSpeed, TFLOAT a_fDeltaTime)
{
  // A speed of 4 with acceleration 10 over 0.1 seconds gives 5, or 4.5 when that is the top speed.
  // A starting speed well above the top drops to it on the first frame.
  const TFLOAT fSpeed = a_fSpeed + a_fAcceleration * a_fDeltaTime;
  return fSpeed < a_fTopSpeed ? fSpeed : a_fTopSpeed;
}

// Where the effect takes the unit: the bone, else the target unit itself.
TBOOL TargetPosition(AUnit* a_pTarget, const TPString8& a_rBone, TVector4& a_rOut)
{
  // The unit's place is asked for only when the bone gives nothing; a failed bone lookup has not
  // written to a_rOut.
  return GetBonePosition(a_pTarget, a_rBone, a_rOut) || GetUnitPosition(a_pTarget, a_rOut);
}

}  // namespace anieffects

void ASwirlTrackHudAniEffect::Setup(AUnit* a_pUnit, const TVector2& a_rTarget, const TQuaternion& a_rRotation, TFLOAT a_fAcceleration,
                                    TFLOAT a_fTopSpeed, TFLOAT a_fStartSpeed, TFLOAT a_fArrival)
{
  SetUnit(a_pUnit);
  m_vTarget = a_rTarget;
  m_oRotation = a_rRotation;
  // Update reads slots 0, 1 and 3 by number, so this order must stay. The speed that grows during
  // the flight is m_fSpeed, which leaves the start speed in slot 2 as given.
  m_afParams[0] = a_fAcceleration;
  m_afParams[1] = a_fTopSpeed;
  m_afParams[2] = a_fStartSpeed;
  m_afParams[3] = a_fArrival;
  m_fSpeed = a_fStartSpeed;
}

void ASwirlTrackHudAniEffect::Setup(AAnimatableObject* a_pObject, const TVector2& a_rTarget, const TQuaternion& a_rRotation,
                                    TFLOAT a_fAcceleration, TFLOAT a_fTopSpeed, TFLOAT a_fStartSpeed, TFLOAT a_fArrival)
{
  // The cast selects the overload for units. The unit must be null here because the position
  // helpers turn to the object only when there is no unit.
  Setup(static_cast<AUnit*>(TNULL), a_rTarget, a_rRotation, a_fAcceleration, a_fTopSpeed, a_fStartSpeed, a_fArrival);
  SetObject(a_pObject);
}

TBOOL ASwirlTrackHudAniEffect::Update(TFLOAT a_fDeltaTime)
{
  TVector4 vOrigin;
  TVector4 vDirection;
  TVector4 vPosition;
  // Without a camera or a place of its own the unit has nowhere to fly.
  if (!ACameraService::Get().GetScreenRay(m_vTarget, vOrigin, vDirection) || !anieffects::GetPosition(*this, vPosition)) return TTRUE;
  // The ray is asked for anew in each frame, so the target point moves with the camera while the
  // screen position stays the same.
  const TVector4 vTarget(vOrigin.x + vDirection.x * SCREEN_DEPTH, vOrigin.y + vDirection.y * SCREEN_DEPTH, vOrigin.z + vDirection.z * SCREEN_DEPTH, 1.0f);
  m_fSpeed = anieffects::Accelerate(m_fSpeed, m_afParams[0], m_afParams[1], a_fDeltaTime);
  TBOOL bArrived = anieffects::StepTowards(vPosition, vTarget, m_fSpeed * a_fDeltaTime);
  bArrived = bArrived || TVector4::Distance(vPosition, vTarget) <= m_afParams[3];
  anieffects::SetPosition(*this, vPosition);
  m_fSpin += m_fSpinRate * a_fDeltaTime;
  if (AModelInstance* pModel = anieffects::ModelOf(*this))
  {
    // m_fSpin holds the whole angle so far and is applied to a fresh copy of the base rotation;
    // turning m_oRotation itself would add the earlier frames' angles again.
    TQuaternion oRotation = m_oRotation;
    oRotation.RotateAroundAxis(TVector3(0.0f, 0.0f, 1.0f), m_fSpin);
    pModel->SetPositionAndRotation(vPosition, oRotation);
  }
  return bArrived;
}

TBOOL AHudTrackBoneAniEffect::Update(TFLOAT a_fDeltaTime)
{
  TVector4 vPosition;
  TVector4 vTarget;
  if (!anieffects::GetUnitPosition(GetUnit(), vPosition) || !anieffects::TargetPosition(m_pTarget, m_strBone, vTarget)) return TTRUE;
  AModelInstance* pModel = anieffects::ModelOf(GetUnit());
  if (pModel && m_iItemBone >= 0)
  {
    // The item's own bone ends at the target bone.
    TMatrix44 oBone;
    pModel->GetBoneLocalMatrix(m_iItemBone, oBone);
    vTarget = TVector4(vTarget.x - oBone.m_f41, vTarget.y - oBone.m_f42, vTarget.z - oBone.m_f43, 1.0f);
  }
  // A negative start distance means not measured yet. It is taken once, after the bone offset, so
  // that it refers to the same target point as the step below.
  if (m_fStartDistance < 0.0f)
  {
    m_fStartDistance = TVector4::Distance(vPosition, vTarget);
    m_fStartScale = pModel ? pModel->GetScale().x : 1.0f;
  }
  const TBOOL bArrived = anieffects::StepTowards(vPosition, vTarget, m_fSpeed * a_fDeltaTime);
  anieffects::SetUnitPosition(GetUnit(), vPosition);
  if (pModel)
  {
    // The share of the way left: from a start scale of 1 to an m_fScale of 0.2, halfway there
    // gives 0.2 + 0.8 * 0.5 = 0.6. A start distance of 0 takes the end scale at once.
    const TFLOAT fLeft = m_fStartDistance > 0.0f ? TVector4::Distance(vPosition, vTarget) / m_fStartDistance : 0.0f;
    const TFLOAT fScale = m_fScale + (m_fStartScale - m_fScale) * fLeft;
    pModel->SetScale(TVector4(fScale, fScale, fScale, 1.0f));
  }
  return bArrived;
}

TBOOL ATrackBoneAniEffect::Update(TFLOAT a_fDeltaTime)
{
  TVector4 vPosition;
  TVector4 vTarget;
  if (!anieffects::GetUnitPosition(GetUnit(), vPosition) || !anieffects::TargetPosition(m_pTarget, m_strBone, vTarget)) return TTRUE;
  m_fSpeed = anieffects::Accelerate(m_fSpeed, m_fAcceleration, m_fTopSpeed, a_fDeltaTime);
  anieffects::StepTowards(vPosition, vTarget, m_fSpeed * a_fDeltaTime);
  anieffects::SetUnitPosition(GetUnit(), vPosition);
  const TFLOAT fDistance = TVector4::Distance(vPosition, vTarget);
  if (m_fFadeDistance > 0.0f && fDistance < m_fArrivalDistance + m_fFadeDistance)
  {
    // With an arrival distance of 1 and a fade distance of 2, fading starts at 3, gives 0.5 at
    // distance 2 and reaches 0 at 1. A fade distance of 0 skips this and the division with it.
    const TFLOAT fOpacity = (fDistance - m_fArrivalDistance) / m_fFadeDistance;
    anieffects::SetUnitOpacity(GetUnit(), fOpacity > 0.0f ? fOpacity : 0.0f);
  }
  return fDistance <= m_fArrivalDistance;
}
