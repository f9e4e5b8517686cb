/*
 * Resolves what an effect acts on to a steer, a model or an animatable object, and reads or writes
 * place and opacity there. The overloads that take an effect look for its unit first and turn to
 * its object only when there is none. Reads report a missing target through their return value,
 * while writes without one do nothing. No state is kept between calls.
 */
#include "FX/AAniEffectUnit.h"

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "FX/AAniEffect.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AAnimatedUnit.h"

using namespace Vorlen;

namespace anieffects {

AModelInstance* ModelOf(AUnit* a_pUnit)
{
  return a_pUnit && a_pUnit->IsA(&TGetClass(AVisibleUnit)) ? static_cast<AVisibleUnit*>(a_pUnit)->GetModelInstance() : TNULL;
}

TBOOL GetUnitPosition(AUnit* a_pUnit, TVector4& a_rOut)
{
  if (!a_pUnit) return TFALSE;
  if (ASteer* pSteer = a_pUnit->GetSteer())
  {
    pSteer->GetPosition(a_rOut);
    return TTRUE;
  }
  AModelInstance* pModel = ModelOf(a_pUnit);
  if (!pModel) return TFALSE;
  pModel->GetPosition(a_rOut);
  return TTRUE;
}

void SetUnitPosition(AUnit* a_pUnit, const TVector4& a_rPosition)
{
  if (!a_pUnit) return;
  if (ASteer* pSteer = a_pUnit->GetSteer()) pSteer->SetPosition(a_rPosition);
  // The model is moved as well as the steer, not instead of it, so both are given the new place.
  if (AModelInstance* pModel = ModelOf(a_pUnit)) pModel->SetPosition(a_rPosition);
}

TBOOL GetBonePosition(AUnit* a_pUnit, const TPString8& a_rBone, TVector4& a_rOut)
{
  AModelInstance* pModel = ModelOf(a_pUnit);
  const TINT32 iBone = pModel ? pModel->GetBoneID(a_rBone) : -1;
  // A null model has become -1 above, so this one test rejects it together with negative bone
  // indices, and pModel can be used below.
  if (iBone < 0) return TFALSE;
  TMatrix44 oMatrix;
  pModel->GetBoneWorldMatrix(iBone, oMatrix);
  a_rOut = oMatrix.GetTranslation();
  a_rOut.w = 1.0f;
  return TTRUE;
}

void SetUnitOpacity(AUnit* a_pUnit, TFLOAT a_fOpacity)
{
  if (!a_pUnit || !a_pUnit->IsA(&TGetClass(AAnimatedUnit))) return;
  if (AAnimatableObject* pObject = static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject()) pObject->SetOpacity(a_fOpacity, TTRUE);
}

AModelInstance* ModelOf(const AAniEffect& a_rEffect)
{
  if (a_rEffect.GetUnit()) return ModelOf(a_rEffect.GetUnit());
  return a_rEffect.GetObject() ? a_rEffect.GetObject()->GetModelInstance().Get() : TNULL;
}

TBOOL GetPosition(const AAniEffect& a_rEffect, TVector4& a_rOut)
{
  if (a_rEffect.GetUnit()) return GetUnitPosition(a_rEffect.GetUnit(), a_rOut);
  AModelInstance* pModel = ModelOf(a_rEffect);
  if (!pModel) return TFALSE;
  pModel->GetPosition(a_rOut);
  return TTRUE;
}

void SetPosition(const AAniEffect& a_rEffect, const TVector4& a_rPosition)
{
  if (a_rEffect.GetUnit())
    SetUnitPosition(a_rEffect.GetUnit(), a_rPosition);
  else if (AModelInstance* pModel = ModelOf(a_rEffect))
    pModel->SetPosition(a_rPosition);
}

void SetOpacity(const AAniEffect& a_rEffect, TFLOAT a_fOpacity)
{
  if (a_rEffect.GetUnit())
    SetUnitOpacity(a_rEffect.GetUnit(), a_fOpacity);
  else if (a_rEffect.GetObject())
    a_rEffect.GetObject()->SetOpacity(a_fOpacity, TTRUE);
}

TBOOL StepTowards(TVector4& a_rFrom, const TVector4& a_rTo, TFLOAT a_fStep)
{
  TVector4 vDelta(a_rTo.x - a_rFrom.x, a_rTo.y - a_rFrom.y, a_rTo.z - a_rFrom.z, 0.0f);
  const TFLOAT fDistance = vDelta.Magnitude();
  // With a step of 0 or more, a distance of 0 ends here and does not reach the division below.
  // With a step of 4 towards x = 10, a start at x = 0 gets the scale 0.4 and reaches x = 4; a
  // start at x = 8 is only 2 away and lands on 10 exactly.
  if (fDistance <= a_fStep)
  {
    a_rFrom = TVector4(a_rTo.x, a_rTo.y, a_rTo.z, 1.0f);
    return TTRUE;
  }
  const TFLOAT fScale = a_fStep / fDistance;
  a_rFrom = TVector4(a_rFrom.x + vDelta.x * fScale, a_rFrom.y + vDelta.y * fScale, a_rFrom.z + vDelta.z * fScale, 1.0f);
  return TFALSE;
}

}  // namespace anieffects
