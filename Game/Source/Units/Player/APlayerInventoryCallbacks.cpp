/*
 * Four hooks react as items move between inventory groups and drive the item's unit through its
 * carryable helper. The group's category name picks the path: "Hand" and "Equip" have their own,
 * and other names share the rest. The Can hooks act as well as answer, so when one returns, a unit
 * may already have been released, equipped or hidden. OnAdded works on the item in its group,
 * trading a full stack for a bunch or reporting the item to the HUD or the screen stack. The hooks
 * keep no state of their own between calls.
 */
#include "Units/Player/APlayerInventoryCallbacks.h"

#include <cstdio>

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Quests/AQuestManager.h"
#include "Services/AEffectService.h"
#include "Services/AHudService.h"
#include "Services/AStateStackService.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Components/AInventoryItem.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/ACarryableUnitHelper.h"
#include "Units/Core/AObjectTraits.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitType.h"
#include "Units/Core/AVisibleUnit.h"

using namespace Vorlen;

namespace {

// A null group matches no name, so CanAdd and CanRemove can pass one on and fall through to the
// path for other groups.
TBOOL IsGroup(AInventoryComponent* a_pGroup, const char* a_szName)
{
  return a_pGroup && a_pGroup->GetCategoryName() == TPString8(a_szName);
}

// The helper of the item's unit, told who carries it.
ACarryableUnitHelper* HelperOf(AInventoryItem* a_pItem, AInventoryComponent* a_pGroup)
{
  AUnit* pUnit = a_pItem ? a_pItem->GetUnit() : TNULL;
  ACarryableUnitHelper* pHelper = pUnit ? pUnit->GetCarryableHelper() : TNULL;
  // Set on each lookup that has both a helper and a group, so the carrier is in place before a
  // hook calls Release, PickUp or Equip on the helper.
  if (pHelper && a_pGroup) pHelper->SetCarrier(a_pGroup->GetUnit());
  return pHelper;
}

AAnimatableObject* PlayerInventoryCallbacksObjectOf(AUnit* a_pUnit)
{
  return a_pUnit && a_pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject() : TNULL;
}

TBOOL PlayerInventoryCallbacksIsPuttingAway(AUnit* a_pUnit)
{
  AAnimatableObject* pObject = PlayerInventoryCallbacksObjectOf(a_pUnit);
  const TPString8 oPutAway("putaway");
  // A queued animation counts too, so the answer is already true before the first frame of it
  // plays.
  return pObject && (pObject->IsAnimationQueued(oPutAway) || pObject->IsAnimationPlaying(oPutAway, 0.0f));
}

TINT32 MaxCarryOf(ACarryableUnitHelper* a_pHelper)
{
  AObjectTraits* pTraits = a_pHelper ? a_pHelper->GetObjectTraits() : TNULL;
  // Without traits the limit is 0, which fails both the n < iLimit test in CanAdd and the m > 1
  // test in OnAdded: such a unit neither stacks nor bunches.
  return pTraits ? pTraits->GetMaxCarry() : 0;
}

TBOOL HasHandLocator(AUnit* a_pOwner)
{
  if (!a_pOwner || !a_pOwner->IsA(&TGetClass(AAnimatedUnit))) return TFALSE;
  AModelInstance* pInstance = static_cast<AAnimatedUnit*>(a_pOwner)->GetModelInstance();
  // A negative bone id means the model has no such bone.
  return pInstance && pInstance->GetBoneID(TPString8("cb_rlocator")) >= 0;
}

AInventoryGroupComponent* GroupsOf(AUnit* a_pOwner)
{
  return a_pOwner ? static_cast<AInventoryGroupComponent*>(a_pOwner->GetComponentExact(&TGetClass(AInventoryGroupComponent))) : TNULL;
}

}  // namespace

TBOOL APlayerInventoryCallbacks::CanRemove(AInventoryItem* a_pItem, AInventoryComponent* a_pGroup, TINT32)
{
  ACarryableUnitHelper* pHelper = HelperOf(a_pItem, a_pGroup);
  if (IsGroup(a_pGroup, "Hand"))
  {
    // Release has no say in the answer, so leaving the hand is not refused, while UnEquip below
    // can refuse the removal.
    if (pHelper) pHelper->Release();
    return TTRUE;
  }
  if (IsGroup(a_pGroup, "Equip")) return pHelper ? pHelper->UnEquip() : TTRUE;
  return TTRUE;
}

TBOOL APlayerInventoryCallbacks::CanAdd(AInventoryItem* a_pItem, AInventoryComponent* a_pGroup, TINT32 a_iCount)
{
  AUnit* pUnit = a_pItem ? a_pItem->GetUnit() : TNULL;
  if (pUnit)
  {
    // Runs before the group is looked at, so the unit enters whichever group it is with full
    // opacity and without its old effects.
    AEffectService::Get().RemoveAniEffectsOfUnit(pUnit);
    if (AAnimatableObject* pObject = PlayerInventoryCallbacksObjectOf(pUnit)) pObject->SetOpacity(1.0f, TTRUE);
  }
  ACarryableUnitHelper* pHelper = HelperOf(a_pItem, a_pGroup);
  AUnit* pOwner = a_pGroup ? a_pGroup->GetUnit() : TNULL;

  if (IsGroup(a_pGroup, "Hand"))
  {
    TBOOL bFresh = TTRUE;
    const TINT32 n = a_pGroup->GetItemCount();
    if (n > 0)
    {
      AInventoryItem* pFirst = a_pGroup->GetItem(0);
      AUnit* pFirstUnit = pFirst ? pFirst->GetUnit() : TNULL;
      const TBOOL bSameType = pFirst && a_pItem && pFirst->GetUnitType() == a_pItem->GetUnitType();
      // Another type gets a limit of 1, so one held item already makes the hand full. For the same
      // type with a carry limit of 3, holding 2 gives 2 < 3 and the new item joins; holding 3
      // swaps the old ones out.
      const TINT32 iLimit = bSameType ? MaxCarryOf(pHelper) : 1;
      if (n < iLimit)
        bFresh = TFALSE;
      else
      {
        // A full hand: its item goes to its use group first.
        if (ACarryableUnitHelper* pFirstHelper = pFirstUnit ? pFirstUnit->GetCarryableHelper() : TNULL)
        {
          // HelperOf above served only the incoming item, so the held item's helper needs its
          // carrier set here before it is released.
          pFirstHelper->SetCarrier(pOwner);
          pFirstHelper->Release();
        }
        // The whole held count n moves, not just one item, so the hand is cleared for the new type
        // or the next stack.
        if (AInventoryGroupComponent* pGroups = GroupsOf(pOwner)) pGroups->MoveItemToUseGroup(pFirst, n);
      }
    }
    // Into the hand afresh or onto the held bunch, with a_iCount - 1 more
    // models of the bunch; an owner without the hand locator holds nothing.
    if (!pHelper || !HasHandLocator(pOwner)) return TTRUE;
    return pHelper->PickUp(bFresh, a_iCount - 1);
  }
  if (IsGroup(a_pGroup, "Equip")) return pHelper ? pHelper->Equip() : TTRUE;
  if (PlayerInventoryCallbacksIsPuttingAway(pOwner)) return TTRUE;
  if (pUnit && pUnit->IsA(&TGetClass(AVisibleUnit))) static_cast<AVisibleUnit*>(pUnit)->SetVisible(TFALSE);
  return TTRUE;
}

TBOOL APlayerInventoryCallbacks::OnAdded(AInventoryItem* a_pItem, AInventoryComponent* a_pGroup, TINT32)
{
  if (!a_pItem || !a_pGroup) return TTRUE;
  ACarryableUnitHelper* pHelper = HelperOf(a_pItem, a_pGroup);
  AUnit* pOwner = a_pGroup->GetUnit();
  if (IsGroup(a_pGroup, "Equip")) return TTRUE;

  const TINT32 m = MaxCarryOf(pHelper);
  AUnitType* pType = a_pItem->GetUnitType();
  // With a carry limit of 3, a count of 2 stays as it is and a count of 3 is traded for a bunch.
  // The m > 1 test keeps items that are carried singly from bunching.
  if (pHelper && m > 1 && a_pItem->GetCount() >= m && pType)
  {
    char szBunch[128];
    snprintf(szBunch, sizeof(szBunch), "%s_bunch", pType->GetName().GetCString());
    const TPString8 oTypeName = pType->GetName();
    const TBOOL bHand = IsGroup(a_pGroup, "Hand");
    if (bHand)
    {
      // The hand is emptied before RemoveItems because the helper belongs to the item's unit and
      // may not outlive the removal.
      pHelper->PutAway();
      if (pOwner && pOwner->IsA(&TGetClass(AAnimatedUnit))) static_cast<AAnimatedUnit*>(pOwner)->DetachAllAtBone(TPString8("cb_rlocator"));
    }
    // The item may go with the removal: nothing of it is read afterwards.
    const TINT32 iRemoved = a_pGroup->RemoveItems(oTypeName, m, TTRUE);
    // What the removal fell short of: if 2 of 3 were removed, 1 is left, and for the hand it goes
    // to its use group before the bunch is added.
    const TINT32 iRest = m - iRemoved;
    if (bHand && iRest > 0)
      if (AInventoryGroupComponent* pGroups = GroupsOf(pOwner)) pGroups->MoveItemToUseGroup(a_pGroup->FindItemByTypeName(oTypeName), iRest);
    AUnitManager* pUnits = AUnitManager::GetSingleton();
    AUnit* pBunch = pUnits ? pUnits->SpawnUnitByNameAt(szBunch, TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(1.0f, 0.0f, 0.0f, 1.0f)) : TNULL;
    if (pBunch) a_pGroup->AddUnit(pBunch, 1, TPString8());
    return TTRUE;
  }
  // Items in the hand touch neither the coin counter nor the inventory screen.
  if (IsGroup(a_pGroup, "Hand")) return TTRUE;
  if (pType && pType->GetName() == TPString8("precisioncoin"))
  {
    AHudService::Get().SetPickUpCount(a_pItem->GetCount());
    return TTRUE;
  }
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  // A paused quest timer holds back only the screen; the coin counter above has been updated by
  // then.
  if (pQuests && pQuests->IsTimerPaused()) return TTRUE;

  // The inventory screen under the play state (or the barn exploration,
  // else the current state), made when missing, shows the new item.
  AScreenRequest oShow(AScreenRequest::KIND_INVENTORY_ITEM);
  oShow.pUnitType = pType;
  oShow.bFlag = TTRUE;
  AStateStackService::Get().Request(oShow);
  return TTRUE;
}

TBOOL APlayerInventoryCallbacks::CanTransfer(AInventoryItem*, AInventoryComponent* a_pFrom, AInventoryComponent* a_pTo, TINT32)
{
  // Only a move within one unit, from another group into the hand, plays the animation. The
  // transfer itself is allowed in every case.
  if (a_pFrom && a_pTo && a_pFrom->GetUnit() == a_pTo->GetUnit() && !IsGroup(a_pFrom, "Hand") && IsGroup(a_pTo, "Hand"))
    if (AAnimatableObject* pObject = PlayerInventoryCallbacksObjectOf(a_pTo->GetUnit())) pObject->QueueAnimation(TPString8("getiteminv"));
  return TTRUE;
}
