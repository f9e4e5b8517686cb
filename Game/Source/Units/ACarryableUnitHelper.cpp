/*
 * Carries out the handling of a carried unit: holding it in the carrier's hand, letting it go, and
 * firing the use and equip triggers of its type. The triggers come from the type's object traits,
 * and attaching and detaching share one hand locator and the count of bunch models.
 */
#include "Units/ACarryableUnitHelper.h"

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Helpers/AGameTimeManager.h"
#include "Units/AAnimatedUnit.h"
#include "Units/AObjectTraits.h"
#include "Units/AUnit.h"
#include "Units/AUnitType.h"

using namespace Vorlen;

AObjectTraits* ACarryableUnitHelper::GetObjectTraits() const
{
  AUnitType* pType = m_pCarried ? m_pCarried->GetUnitType() : TNULL;
  return pType ? static_cast<AObjectTraits*>(pType->GetStaticData(&TGetClass(AObjectTraits))) : TNULL;
}

TBOOL ACarryableUnitHelper::CanAutoPickup() const
{
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  // The pickup time must have passed, not just been reached. Without a time manager the time
  // counts as 0.
  return m_fPickupTime < (pTime ? pTime->GetTotalTime() : 0.0f);
}

TBOOL ACarryableUnitHelper::OnUse(AUnit* a_pHandler)
{
  AObjectTraits* pTraits = GetObjectTraits();
  AObjectTraits::UseTrigger* pUse = pTraits ? pTraits->GetUseTrigger() : TNULL;
  // Without a unit, type, traits or trigger the result is false, as it is for the equip triggers.
  return pUse ? pUse->Fire(a_pHandler, m_pCarried) : TFALSE;
}

namespace {

const TPString8& HandLocator()
{
  static const TPString8 s_oLocator("cb_rlocator");
  return s_oLocator;
}

AAnimatedUnit* AsAnimated(AUnit* a_pUnit)
{
  return a_pUnit && a_pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(a_pUnit) : TNULL;
}

}  // namespace

TBOOL ACarryableUnitHelper::AttachToHand(TBOOL a_bFresh, TINT32 a_iExtraModels)
{
  AAnimatedUnit* pCarrier = AsAnimated(m_pCarrier);
  AModelInstance* pInstance = pCarrier ? pCarrier->GetModelInstance() : TNULL;
  // Without the hand locator there is nowhere to hold it.
  if (!pInstance || pInstance->GetBoneID(HandLocator()) < 0) return TTRUE;
  // A fresh attach starts the count anew, others add to it: fresh with 2, then 3 more, gives 5.
  // Negative extras add nothing.
  if (a_bFresh) m_iBunchModels = 0;
  // A unit already in the hand is not attached a second time.
  if (pCarrier->GetAttachedUnit(HandLocator(), -1) != m_pCarried) pCarrier->AttachUnit(m_pCarried, HandLocator());
  m_iBunchModels += a_iExtraModels > 0 ? a_iExtraModels : 0;
  return TTRUE;
}

void ACarryableUnitHelper::DetachFromHand()
{
  AAnimatedUnit* pCarrier = AsAnimated(m_pCarrier);
  // Another unit may be in the hand by now; it must stay there, and the count is then kept too.
  if (!pCarrier || !m_pCarried || pCarrier->GetAttachedUnit(HandLocator(), -1) != m_pCarried) return;
  pCarrier->DetachUnit(m_pCarried, TTRUE, TTRUE);
  m_iBunchModels = 0;
}

TBOOL ACarryableUnitHelper::OnEquip()
{
  AObjectTraits* pTraits = GetObjectTraits();
  AObjectTraits::EquipTrigger* pEquip = pTraits ? pTraits->GetEquipTrigger() : TNULL;
  return pEquip ? pEquip->Fire(m_pCarrier, m_pCarried) : TFALSE;
}

TBOOL ACarryableUnitHelper::OnUnEquip()
{
  AObjectTraits* pTraits = GetObjectTraits();
  AObjectTraits::EquipTrigger* pEquip = pTraits ? pTraits->GetEquipTrigger() : TNULL;
  return pEquip ? pEquip->FireUnEquip(m_pCarrier, m_pCarried) : TFALSE;
}

void ACarryableUnitHelper::ReleaseBunch()
{
  AAnimatableObject* pObject = AsAnimated(m_pCarrier) ? AsAnimated(m_pCarrier)->GetAnimatableObject() : TNULL;
  const TPString8 oPutAway("putaway");
  // A queued animation counts as well, since the unit must still be in the hand when it begins.
  const TBOOL bPuttingAway = pObject && (pObject->IsAnimationQueued(oPutAway) || pObject->IsAnimationPlaying(oPutAway, 0.0f));
  if (!bPuttingAway) DetachFromHand();
  AObjectTraits* pTraits = GetObjectTraits();
  // The un-equip trigger fires even while the unit stays in the hand for the animation.
  if (pTraits && pTraits->GetEquipTrigger()) OnUnEquip();
}
