/*
 * Ties a controller to its unit, object and type, and starts animations only by names that the
 * object's current set holds.
 */
#include "Animation/AAnimController.h"

#include "Animation/AAnimatableObject.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AAnimController, TObject, 0, 1)

TBOOL AAnimController::Create(AUnit* a_pUnit, AAnimatableObject* a_pObject, AAnimControllerType* a_pType)
{
  m_pUnit = a_pUnit;
  m_pAnimatableObject = a_pObject;
  m_pType = a_pType;
  // Runs last, so that an override of OnCreate can already use the three members.
  return OnCreate();
}

AVorlenAnimationInterface& AAnimController::GetAnimationInterface() const
{
  return m_pAnimatableObject->GetAnimationInterface();
}

AVorlenAnimationRef* AAnimController::PlayIfInSet(const TPString8& a_rName, TFLOAT a_fWeight) const
{
  return PlayIfInSet(GetAnimationInterface(), a_rName, a_fWeight);
}

AVorlenAnimationRef* AAnimController::PlayIfInSet(AVorlenAnimationInterface& a_rInterface, const TPString8& a_rName, TFLOAT a_fWeight)
{
  const ANamedAnimationSet* pSet = a_rInterface.GetCurrentAnimationSet();
  // No current set and an unknown name both end here with null, before the interface is asked to
  // play anything.
  if (!pSet || !pSet->GetNamedAnimation(a_rName)) return TNULL;
  return a_rInterface.PlayAnimation(a_rName, a_fWeight, TFALSE);
}
