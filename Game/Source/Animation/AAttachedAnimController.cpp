/*
 * Animates a unit that may sit on another unit's head. Each update looks for this unit among the
 * objects at the carrier's "c_head" bone. If it is not there, the character controller's update
 * runs; if it is, UpdateRiding picks an on-head animation from what the carrier is playing. While
 * an override is set, riding waits until one of the controller's own animations plays.
 */
#include "Animation/AAttachedAnimController.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitType.h"
#include "Units/Interaction/AInteractionComponent.h"

using namespace Vorlen;

TDEFINE_CLASS(AAttachedAnimController, AAnimController, 0, 1)

TBOOL AAttachedAnimController::OnCreate()
{
  SetAnimationSet(TPString8());
  return TTRUE;
}

AUnit* AAttachedAnimController::GetCarrier() const
{
  AAnimatableObject* pParent = m_pAnimatableObject ? m_pAnimatableObject->GetAttachedParent() : TNULL;
  return pParent ? pParent->GetUnit() : TNULL;
}

// Null when the object is not attached or the parent has no unit, so a parent that is a plain prop
// gives no carrier.
AAnimatableObject* AAttachedAnimController::GetCarrierObject() const
{
  AAnimatableObject* pParent = m_pAnimatableObject ? m_pAnimatableObject->GetAttachedParent() : TNULL;
  AUnit* pCarrier = pParent ? pParent->GetUnit() : TNULL;
  if (!pCarrier) return TNULL;
  // The carrier's body; the object held when the carrier has none.
  if (pCarrier->IsA(&TGetClass(AAnimatedUnit)))
    if (AAnimatableObject* pBody = static_cast<AAnimatedUnit*>(pCarrier)->GetAnimatableObject()) return pBody;
  return pParent;
}

// Both idle names are tested because UpdateRiding uses the second for a carrier of type "marek".
TBOOL AAttachedAnimController::IsPlayingOwnAnimation()
{
  const AVorlenAnimationInterface& rInterface = GetAnimationInterface();
  if (rInterface.IsAnimationPlaying(TPString8("onhead_idle"), TFALSE) || rInterface.IsAnimationPlaying(TPString8("marek_onhead_idle"), TFALSE))
    return TTRUE;
  return IsPlayingCharacterAnimation(this);
}

void AAttachedAnimController::OnUpdate(TFLOAT a_fDeltaTime)
{
  TBOOL bOnHead = TFALSE;
  // Without a unit there is nothing to match at the bone, so the search is skipped and the
  // character update runs.
  AAnimatableObject* pCarrierObject = m_pUnit ? GetCarrierObject() : TNULL;
  AAnimatableObjectManager* pManager = AAnimatableObjectManager::GetSingleton();
  if (pCarrierObject && pManager)
  {
    const TPString8 strHead("c_head");
    const TINT32 iCount = pManager->CountAttachedObjectsAtBone(pCarrierObject, strHead);
    // Several objects can hang at the bone, so their units are compared one by one until this unit
    // is found.
    for (TINT32 i = 0; i < iCount && !bOnHead; i++)
    {
      AAnimatableObject* pRider = pManager->FindAttachedObjectAtBone(pCarrierObject, strHead, i);
      bOnHead = pRider && pRider->GetUnit() == m_pUnit;
    }
  }
  if (!bOnHead)
  {
    ACharacterAnimController::OnUpdate(a_fDeltaTime);
    return;
  }
  if (m_bOverridden)
  {
    // Once the override ends, riding resumes in this same update.
    if (IsPlayingOwnAnimation()) m_bOverridden = 0;
    if (m_bOverridden) return;
  }
  UpdateRiding(a_fDeltaTime);
}

void AAttachedAnimController::UpdateRiding(TFLOAT)
{
  AUnit* pCarrier = GetCarrier();
  AAnimatableObject* pCarrierObject = GetCarrierObject();
  if (!pCarrier || !pCarrierObject) return;
  const TPString8 strTalk("talk_01");
  const TPString8 strListen("listen_01");
  // Talking or listening on either the rider or the carrier must not be replaced by a riding
  // animation.
  if (m_pAnimatableObject->IsAnimationPlaying(strTalk, 0.0f) || m_pAnimatableObject->IsAnimationPlaying(strListen, 0.0f) ||
      pCarrierObject->IsAnimationPlaying(strTalk, 0.0f) || pCarrierObject->IsAnimationPlaying(strListen, 0.0f))
    return;
  const AInteractionComponent* pInteraction = m_pUnit->GetComponent<AInteractionComponent>();
  if (pInteraction && pInteraction->IsInteracting()) return;

  const TBOOL bMarek = pCarrier->GetUnitType() && pCarrier->GetUnitType()->GetName() == TPString8("marek");
  const TPString8 strIdle(bMarek ? "marek_onhead_idle" : "onhead_idle");
  const AVorlenAnimationInterface& rCarrier = pCarrierObject->GetAnimationInterface();
  const TBOOL bStanding = rCarrier.IsAnimationPlaying(TPString8("bk_ftdn"), TFALSE) || rCarrier.IsAnimationPlaying(TPString8("idle_lp"), TFALSE);
  AVorlenAnimationInterface& rInterface = GetAnimationInterface();
  TPString8 strAnimation = strIdle;
  // A "marek" carrier keeps its idle even while moving. For others, a carrier playing "walk_lp"
  // gives "onhead_walk".
  if (!bMarek && !bStanding)
  {
    const TBOOL bWalking = rCarrier.IsAnimationPlaying(TPString8("walk_lp"), TFALSE) || rInterface.IsAnimationPlaying(TPString8("bk_slow"), TFALSE);
    strAnimation = bWalking ? "onhead_walk" : "onhead_movingfast";
  }
  // Requested just when not already playing, so the animation is not restarted every update.
  if (!rInterface.IsAnimationPlaying(strAnimation, TFALSE)) PlayIfInSet(strAnimation);
}
