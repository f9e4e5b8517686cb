/*
 * Passes texture swaps to the unit's body and hangs other animated units' bodies on its bones
 * through the animatable object manager.
 */
#include "Units/AAnimatedUnit.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AAnimatedUnit, AVisibleUnit, 1, 1)

TBOOL AAnimatedUnit::ApplyTextureSwap(TINT32 a_iIndex, TBOOL a_bSecondTexture)
{
  return m_pAnimatableObject && m_pAnimatableObject->ApplyTextureSwap(a_iIndex, a_bSecondTexture);
}

void AAnimatedUnit::AttachUnit(AUnit* a_pChild, const TPString8& a_rParentBone)
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  // The type check must come before the cast below; a child that is not an animated unit is
  // ignored without notice.
  if (!pObjects || !m_pAnimatableObject || !a_pChild || !a_pChild->IsA(&TGetClass(AAnimatedUnit))) return;
  AAnimatableObject* pChild = static_cast<AAnimatedUnit*>(a_pChild)->GetAnimatableObject();
  if (pChild) pObjects->AttachObjectToBone(pChild, m_pAnimatableObject, TPString8(), a_rParentBone, TVector4::VEC_ZERO, TQuaternion::IDENTITY, 1.0f);
}
