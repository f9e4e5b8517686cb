/*
 * Routes inventory operations to a unit's categories and runs the animated hand-over of the
 * player's items. Initialise builds the category array in the order of the data, and searches walk
 * it from index 0, so the earliest match wins. Adding picks a category by name or by the type's
 * traits, while dropping or transferring a given stack first looks for its holder. On the take-out
 * path m_pPendingItem remembers the stack, DropPendingItem turns it into a unit and
 * PlayTakeOutEffect sends that unit to the player. The player operations start from player 0's
 * unit.
 */
#include "Units/Components/AInventoryGroupComponent.h"

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Helpers/ABikeManager.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Services/ACameraService.h"
#include "Services/AEffectService.h"
#include "Services/AHudService.h"
#include "Services/AStateStackService.h"
#include "Units/Components/AInventoryComponentData.h"
#include "Units/Components/AInventoryGroupComponentData.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/ACarryableUnitHelper.h"
#include "Units/Core/ACoinPickupCoinItem.h"
#include "Units/Core/AObjectTraits.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitType.h"
#include "Units/Player/APlayerControlComponent.h"

using namespace Vorlen;

// The runtime parent is AUnitComponent, as in TDECLARE_CLASS, although the C++ parent is
// AInventoryComponentInterface. The interface declares no runtime class of its own, so components
// are looked up by their concrete class.
TDEFINE_CLASS(AInventoryGroupComponent, AUnitComponent, 0, 1)

namespace {

AUnit* InventoryGroupComponentPlayerUnit()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  return pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
}

AAnimatableObject* InventoryGroupComponentObjectOf(AUnit* a_pUnit)
{
  // The IsA test guards the static_cast, which checks nothing itself. A null or unanimated unit
  // gives null, which IsQueuedOrPlaying treats as not playing.
  return a_pUnit && a_pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject() : TNULL;
}

TBOOL IsQueuedOrPlaying(AAnimatableObject* a_pObject, const TPString8& a_rName)
{
  return a_pObject && (a_pObject->IsAnimationQueued(a_rName) || a_pObject->IsAnimationPlaying(a_rName, 0.0f));
}

// Opaque, animated, its running effects ended.
void PrepareFlight(AUnit* a_pUnit)
{
  AEffectService::Get().RemoveAniEffectsOfUnit(a_pUnit);
  if (AAnimatableObject* pObject = InventoryGroupComponentObjectOf(a_pUnit))
  {
    pObject->SetOpacity(1.0f, TTRUE);
    pObject->SetAnimControllersDisabled(TFALSE);
  }
}

}  // namespace

AInventoryGroupComponent::AInventoryGroupComponent() : m_pData(TNULL), m_pCategories(TNULL), m_iNumCategories(0), m_pPendingItem(TNULL) {}

AInventoryGroupComponent::~AInventoryGroupComponent()
{
  delete[] m_pCategories;
}

void AInventoryGroupComponent::Initialise(AInventoryGroupComponentData* a_pData)
{
  m_pData = a_pData;
  // Lets a repeated call rebuild the categories; on the first call the pointer is null and
  // delete[] does nothing. With null data or a count of 0 the group stays empty and the loops over
  // the categories do not run.
  delete[] m_pCategories;
  m_pCategories = TNULL;
  m_iNumCategories = a_pData ? a_pData->GetCategoryCount() : 0;
  if (m_iNumCategories <= 0) return;
  m_pCategories = new AInventoryComponent[m_iNumCategories];
  // Each category receives GetUnit() here, so the group's unit has to be set before Initialise is
  // called.
  for (TINT32 i = 0; i < m_iNumCategories; i++) m_pCategories[i].Initialise(a_pData->GetCategory(i), GetUnit());
}

// Categories

AInventoryComponent* AInventoryGroupComponent::GetGroup(const TPString8& a_rName) const
{
  if (m_iNumCategories <= 0) return TNULL;
  // Only an empty name falls back to the first category. With "Hand" and "BackPack" in that order,
  // an empty name gives "Hand", but an unknown "Belt" gives null, so an add that names it fails.
  if (a_rName.IsEmpty()) return &m_pCategories[0];
  for (TINT32 i = 0; i < m_iNumCategories; i++)
    if (m_pCategories[i].GetCategoryName() == a_rName) return &m_pCategories[i];
  return TNULL;
}

TINT32 AInventoryGroupComponent::GetGroupCount() const
{
  return m_pData ? m_pData->GetCategoryCount() : 0;
}

AInventoryComponent* AInventoryGroupComponent::GetGroupAt(TINT32 a_iIndex) const
{
  return a_iIndex >= 0 && a_iIndex < m_iNumCategories ? &m_pCategories[a_iIndex] : TNULL;
}

AInventoryComponent* AInventoryGroupComponent::FindGroupContaining(AInventoryItem* a_pItem) const
{
  for (TINT32 i = 0; i < m_iNumCategories; i++)
    if (m_pCategories[i].ContainsItem(a_pItem)) return &m_pCategories[i];
  return TNULL;
}

AInventoryComponent* AInventoryGroupComponent::FindGroupWithType(const TPString8& a_rTypeName) const
{
  for (TINT32 i = 0; i < m_iNumCategories; i++)
    if (m_pCategories[i].ContainsType(a_rTypeName)) return &m_pCategories[i];
  return TNULL;
}

TBOOL AInventoryGroupComponent::ContainsItem(AInventoryItem* a_pItem) const
{
  return FindGroupContaining(a_pItem) != TNULL;
}

TBOOL AInventoryGroupComponent::ContainsUnit(AUnit* a_pUnit) const
{
  for (TINT32 i = 0; i < m_iNumCategories; i++)
    if (m_pCategories[i].ContainsUnit(a_pUnit)) return TTRUE;
  return TFALSE;
}

AInventoryItem* AInventoryGroupComponent::RemoveUnit(AUnit* a_pUnit)
{
  // A category that finds the unit but returns null from RemoveItem does not end the search; the
  // next one is tried.
  for (TINT32 i = 0; i < m_iNumCategories; i++)
    if (AInventoryItem* pItem = m_pCategories[i].FindItemByUnit(a_pUnit))
      if (AInventoryItem* pRemoved = m_pCategories[i].RemoveItem(pItem)) return pRemoved;
  return TNULL;
}

AUnit* AInventoryGroupComponent::DropItemByNameFromGroup(const TPString8& a_rTypeName, const TPString8& a_rGroup)
{
  AInventoryComponent* pGroup = GetGroup(a_rGroup);
  return pGroup ? pGroup->DropItemByName(a_rTypeName) : TNULL;
}

AObjectTraits* AInventoryGroupComponent::TraitsOf(AUnitType* a_pType)
{
  AUnitStaticData* pData = a_pType ? a_pType->GetStaticData(&TGetClass(AObjectTraits)) : TNULL;
  return static_cast<AObjectTraits*>(pData);
}

TPString8 AInventoryGroupComponent::StoreGroupOf(AUnitType* a_pType, const TPString8& a_rGroup)
{
  // A given name wins without a look at the traits. A null type, or one without traits, yields an
  // empty name, which GetGroup resolves to the first category.
  if (!a_rGroup.IsEmpty()) return a_rGroup;
  AObjectTraits* pTraits = TraitsOf(a_pType);
  return pTraits ? pTraits->GetInventoryForStore() : TPString8();
}

// Routing

TBOOL AInventoryGroupComponent::AddItem(AInventoryItem* a_pItem, TPString8 a_strGroup)
{
  // Looks through every category rather than just the destination, so a stack held in one cannot
  // be added to another by naming a different group.
  if (!a_pItem || ContainsItem(a_pItem)) return TFALSE;
  AInventoryComponent* pGroup = GetGroup(StoreGroupOf(a_pItem->GetUnitType(), a_strGroup));
  return pGroup ? pGroup->AddItem(a_pItem) : TFALSE;
}

TBOOL AInventoryGroupComponent::AddItemByName(const TPString8& a_rTypeName, TINT32 a_iCount, TPString8 a_strGroup)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnitFactory* pFactory = pUnits ? pUnits->GetUnitFactory() : TNULL;
  // An unknown type does not end the call: without a group name the null type leads to the first
  // category, whose AddItemByName decides the result.
  AUnitType* pType = pFactory ? pFactory->FindUnitType(a_rTypeName) : TNULL;
  AInventoryComponent* pGroup = GetGroup(StoreGroupOf(pType, a_strGroup));
  return pGroup ? pGroup->AddItemByName(a_rTypeName, a_iCount) : TFALSE;
}

TBOOL AInventoryGroupComponent::AddUnit(AUnit* a_pUnit, TINT32 a_iCount, TPString8 a_strGroup)
{
  if (!a_pUnit || ContainsUnit(a_pUnit)) return TFALSE;
  AInventoryComponent* pGroup = GetGroup(StoreGroupOf(a_pUnit->GetUnitType(), a_strGroup));
  return pGroup ? pGroup->AddUnit(a_pUnit, a_iCount) : TFALSE;
}

AUnit* AInventoryGroupComponent::DropItem(AInventoryItem* a_pItem)
{
  AInventoryComponent* pGroup = FindGroupContaining(a_pItem);
  return pGroup ? pGroup->DropItem(a_pItem) : TNULL;
}

AUnit* AInventoryGroupComponent::DropItemByName(const TPString8& a_rTypeName)
{
  // Only the first category with the type is asked. If indices 1 and 3 both hold it, the unit
  // comes from 1, and 3 is not tried even when that drop returns null.
  AInventoryComponent* pGroup = FindGroupWithType(a_rTypeName);
  return pGroup ? pGroup->DropItemByName(a_rTypeName) : TNULL;
}

TINT32 AInventoryGroupComponent::RemoveItems(const TPString8& a_rTypeName, TINT32 a_iCount, TBOOL a_bDestroyUnits)
{
  TINT32 iRemaining = a_iCount;
  // Each category is asked only for what is still missing. For a count of 5 where the first
  // removes 3, the second is asked for 2; if it removes 1, the result is 5 - 1 = 4. A count of 0
  // or less removes nothing and returns 0.
  for (TINT32 i = 0; i < m_iNumCategories && iRemaining > 0; i++) iRemaining -= m_pCategories[i].RemoveItems(a_rTypeName, iRemaining, a_bDestroyUnits);
  return a_iCount - iRemaining;
}

AInventoryItem* AInventoryGroupComponent::RemoveItem(AInventoryItem* a_pItem)
{
  if (!a_pItem) return TNULL;
  const TPString8 oType = a_pItem->GetTypeName();
  // The type test narrows the search, but a category may hold a different stack of the same type,
  // so a null from RemoveItem moves on to the next category.
  for (TINT32 i = 0; i < m_iNumCategories; i++)
    if (m_pCategories[i].ContainsType(oType))
      if (AInventoryItem* pRemoved = m_pCategories[i].RemoveItem(a_pItem)) return pRemoved;
  return TNULL;
}

AInventoryItem* AInventoryGroupComponent::FindItemByUnit(AUnit* a_pUnit)
{
  for (TINT32 i = 0; i < m_iNumCategories; i++)
    if (AInventoryItem* pItem = m_pCategories[i].FindItemByUnit(a_pUnit)) return pItem;
  return TNULL;
}

AInventoryItem* AInventoryGroupComponent::FindItemByTypeName(const TPString8& a_rTypeName)
{
  for (TINT32 i = 0; i < m_iNumCategories; i++)
    if (AInventoryItem* pItem = m_pCategories[i].FindItemByTypeName(a_rTypeName)) return pItem;
  return TNULL;
}

TINT32 AInventoryGroupComponent::GetTotalCount()
{
  TINT32 iCount = 0;
  for (TINT32 i = 0; i < m_iNumCategories; i++) iCount += m_pCategories[i].GetTotalCount();
  return iCount;
}

TINT32 AInventoryGroupComponent::GetCountOfType(const TPString8& a_rTypeName)
{
  TINT32 iCount = 0;
  for (TINT32 i = 0; i < m_iNumCategories; i++) iCount += m_pCategories[i].GetCountOfType(a_rTypeName);
  return iCount;
}

TINT32 AInventoryGroupComponent::TransferByName(const TPString8& a_rTypeName, AInventoryComponentInterface* a_pTarget, TINT32 a_iCount)
{
  TINT32 iRemaining = a_iCount;
  for (TINT32 i = 0; i < m_iNumCategories && iRemaining > 0; i++)
  {
    // The target may be one of this group's own categories; without the skip it would be asked to
    // transfer to itself, and the result would count towards a_iCount.
    if (&m_pCategories[i] == a_pTarget) continue;
    iRemaining -= m_pCategories[i].TransferByName(a_rTypeName, a_pTarget, iRemaining);
  }
  return a_iCount - iRemaining;
}

TINT32 AInventoryGroupComponent::TransferItem(AInventoryItem* a_pItem, AInventoryComponentInterface* a_pTarget, TINT32 a_iCount)
{
  AInventoryComponent* pGroup = FindGroupContaining(a_pItem);
  return pGroup ? pGroup->TransferItem(a_pItem, a_pTarget, a_iCount) : 0;
}

void AInventoryGroupComponent::RemoveAllItems()
{
  for (TINT32 i = 0; i < m_iNumCategories; i++) m_pCategories[i].RemoveAllItems();
}

void AInventoryGroupComponent::SaveState(AHackedQuickSave::Buffer* a_pBuffer)
{
  // No category name or count is written here. LoadState relies on the same number of categories
  // in the same order to give each its own record.
  for (TINT32 i = 0; i < m_iNumCategories; i++) m_pCategories[i].SaveState(a_pBuffer);
}

void AInventoryGroupComponent::LoadState(AHackedQuickSave::Buffer* a_pBuffer)
{
  // Empties the categories before any record is read, so the loaded stacks do not join those held
  // before.
  RemoveAllItems();
  for (TINT32 i = 0; i < m_iNumCategories; i++) m_pCategories[i].LoadState(a_pBuffer);
}

// Use and store

TBOOL AInventoryGroupComponent::ToggleItemUse(AInventoryItem* a_pItem, TINT32 a_iCount)
{
  AObjectTraits* pTraits = a_pItem ? TraitsOf(a_pItem->GetUnitType()) : TNULL;
  if (!pTraits) return TFALSE;
  AInventoryComponent* pHolder = FindGroupContaining(a_pItem);
  // A stack held outside its use category moves there. With use "Hand", store "BackPack", the
  // stack in "BackPack" and a count of 3, the result is true only if all 3 reach "Hand".
  if (pHolder && pHolder->GetCategoryName() != pTraits->GetInventoryForUse())
  {
    if (pTraits->GetInventoryForUse().IsEmpty()) return TFALSE;
    return TransferItem(a_pItem, GetGroup(pTraits->GetInventoryForUse()), a_iCount) == a_iCount;
  }
  // Reached when the stack is in its use category or in no category. Just one piece goes back to
  // the store category, whatever a_iCount says; a stack held nowhere moves 0, so the result is
  // false.
  if (pTraits->GetInventoryForStore().IsEmpty()) return TFALSE;
  return TransferItem(a_pItem, GetGroup(pTraits->GetInventoryForStore()), 1) == 1;
}

TBOOL AInventoryGroupComponent::MoveItemToUseGroup(AInventoryItem* a_pItem, TINT32 a_iCount)
{
  AObjectTraits* pTraits = a_pItem ? TraitsOf(a_pItem->GetUnitType()) : TNULL;
  if (!pTraits || pTraits->GetInventoryForUse().IsEmpty()) return TFALSE;
  AInventoryComponent* pUse = GetGroup(pTraits->GetInventoryForUse());
  // Unlike ToggleItemUse this goes one way: a stack already in its use category stays there and
  // the result is false.
  if (!pUse || pUse->ContainsItem(a_pItem)) return TFALSE;
  return TransferItem(a_pItem, pUse, a_iCount) == a_iCount;
}

AUnit* AInventoryGroupComponent::DropPendingItem()
{
  if (!m_pPendingItem) return TNULL;
  AInventoryComponent* pGroup = FindGroupContaining(m_pPendingItem);
  AInventoryItem* pItem = m_pPendingItem;
  // Forgotten before the drop and even when no category holds the stack, so a pending stack is
  // used at most once and the pointer does not linger after the stack has given up its unit.
  m_pPendingItem = TNULL;
  return pGroup ? pGroup->DropItem(pItem) : TNULL;
}

// The player's items

AInventoryGroupComponent* AInventoryGroupComponent::GetPlayerInventory()
{
  AUnit* pPlayer = InventoryGroupComponentPlayerUnit();
  return pPlayer ? pPlayer->GetComponent<AInventoryGroupComponent>() : TNULL;
}

TBOOL AInventoryGroupComponent::CanPlayerUseHandItem()
{
  AInventoryGroupComponent* pInventory = GetPlayerInventory();
  AInventoryComponent* pHand = pInventory ? pInventory->GetGroup(TPString8("Hand")) : TNULL;
  // The count is checked before the first slot is read. An empty hand ends as a null helper
  // further down and so as false.
  AInventoryItem* pFirst = pHand && pHand->GetTotalCount() > 0 ? pHand->GetItem(0) : TNULL;
  AUnit* pUnit = pFirst ? pFirst->GetUnit() : TNULL;
  ACarryableUnitHelper* pHelper = pUnit ? pUnit->GetCarryableHelper() : TNULL;
  return pHelper && pHelper->GetObjectTraits()->GetUseTrigger() != TNULL;
}

TBOOL AInventoryGroupComponent::PutAwayHandItem()
{
  AUnit* pPlayer = InventoryGroupComponentPlayerUnit();
  const TPString8 oPutAway("putaway");
  AAnimatableObject* pObject = InventoryGroupComponentObjectOf(pPlayer);
  if (IsQueuedOrPlaying(pObject, oPutAway)) return TFALSE;
  AInventoryGroupComponent* pInventory = GetPlayerInventory();
  AInventoryComponent* pHand = pInventory ? pInventory->GetGroup(TPString8("Hand")) : TNULL;
  if (!pHand || pHand->GetTotalCount() <= 0) return TFALSE;
  AInventoryItem* pFirst = pHand->GetItem(0);
  AUnit* pUnit = pFirst ? pFirst->GetUnit() : TNULL;
  if (ACarryableUnitHelper* pHelper = pUnit ? pUnit->GetCarryableHelper() : TNULL)
  {
    AObjectTraits* pTraits = pHelper->GetObjectTraits();
    // An item with no store category, or whose store is also its use category, has nowhere else to
    // go, so it stays in the hand. A unit without a carryable helper skips this test.
    if (pTraits->GetInventoryForStore().IsEmpty() || pTraits->GetInventoryForStore() == pTraits->GetInventoryForUse()) return TFALSE;
  }
  if (!pObject) return TFALSE;
  // This function moves no item itself: true means the animation was queued, not that the hand is
  // already empty.
  pObject->QueueAnimation(oPutAway);
  return TTRUE;
}

TBOOL AInventoryGroupComponent::TakeOutItem(AInventoryItem* a_pItem)
{
  if (!a_pItem) return TFALSE;
  // Refuses a second take-out while the animation of an earlier one is queued or playing.
  if (IsQueuedOrPlaying(InventoryGroupComponentObjectOf(InventoryGroupComponentPlayerUnit()), TPString8("getiteminv"))) return TFALSE;
  AInventoryGroupComponent* pInventory = GetPlayerInventory();
  if (!pInventory) return TFALSE;
  pInventory->SetPendingItem(a_pItem);
  // The drop may give null, which PlayTakeOutEffect accepts. The result is true either way, so it
  // does not tell whether a unit came out or an effect started.
  PlayTakeOutEffect(pInventory->DropPendingItem());
  return TTRUE;
}

TBOOL AInventoryGroupComponent::ShowAndTakeOutItem(AInventoryItem* a_pItem, AGameState* a_pGameState)
{
  if (!a_pItem) return TFALSE;
  if (IsQueuedOrPlaying(InventoryGroupComponentObjectOf(InventoryGroupComponentPlayerUnit()), TPString8("getiteminv"))) return TFALSE;
  // The screen is found or made first, then shows the item once it is
  // pending.
  AStateStackService& rStates = AStateStackService::Get();
  AScreenRequest oScreen(AScreenRequest::KIND_INVENTORY_ITEM);
  oScreen.pState = a_pGameState;
  // This first request carries no unit type; the type follows in the second one, after
  // SetPendingItem.
  rStates.Request(oScreen);
  AInventoryGroupComponent* pInventory = GetPlayerInventory();
  if (!pInventory) return TFALSE;
  pInventory->SetPendingItem(a_pItem);
  AScreenRequest oItem(AScreenRequest::KIND_INVENTORY_ITEM);
  // Read before DropPendingItem below, while the stack is still in its category.
  oItem.pUnitType = a_pItem->GetUnitType();
  oItem.pState = a_pGameState;
  rStates.Request(oItem);
  PlayTakeOutEffect(pInventory->DropPendingItem());
  return TTRUE;
}

TBOOL AInventoryGroupComponent::IsMoney(const AUnit* a_pUnit)
{
  const AUnitType* pType = a_pUnit ? a_pUnit->GetUnitType() : TNULL;
  if (!pType) return TFALSE;
  const TPString8& rType = pType->GetName();
  return rType == TPString8("buck_1") || rType == TPString8("buck_5") || rType == TPString8("buck_20") || rType == TPString8("precisioncoin");
}

TINT32 AInventoryGroupComponent::GetMoneyValue(const AUnit* a_pUnit)
{
  if (!IsMoney(a_pUnit)) return 0;
  const TPString8& rType = a_pUnit->GetUnitType()->GetName();
  if (rType == TPString8("buck_5")) return 5;
  if (rType == TPString8("buck_20")) return 20;
  // A coin's value is stored in the unit, so the class is checked before the cast; a
  // "precisioncoin" of another class counts as 1. "buck_1" matches none of these tests and reaches
  // the final 1.
  if (rType == TPString8("precisioncoin"))
    return a_pUnit->IsA(&TGetClass(ACoinPickupCoinItem)) ? static_cast<const ACoinPickupCoinItem*>(a_pUnit)->GetValue() : 1;
  return 1;
}

TBOOL AInventoryGroupComponent::PresentPickup(AUnit* a_pUnit, AGameState* a_pGameState)
{
  AEffectService& rEffects = AEffectService::Get();
  if (!rEffects.HasAniEffects() || !a_pUnit) return TFALSE;
  a_pUnit->SetStateBit6(TFALSE);
  a_pUnit->SetStateBit5(TTRUE);
  PrepareFlight(a_pUnit);
  if (!rEffects.CanCreateAniEffects(2)) return TFALSE;

  AUnit* pReceiver = InventoryGroupComponentPlayerUnit();
  ABikeManager* pBikes = ABikeManager::GetSingleton();
  // While a bike is active its unit replaces the player's as the receiver of the flight.
  if (pBikes && pBikes->IsActive()) pReceiver = pBikes->GetCurrentBikeUnit();

  TVector2 vTarget(0.0f, 0.0f);
  if (IsMoney(a_pUnit))
  {
    AHudService& rHud = AHudService::Get();
    // Without a pickup counter the target stays at (0, 0) and the flight still starts.
    if (rHud.HasPickUpCounter())
    {
      APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
      APlayerSimProfile* pProfile = pProfiles ? pProfiles->GetMainProfile() : TNULL;
      if (pProfile) rHud.SetPickUpCount(pProfile->GetDisplayedPickups());
      rHud.GetPickUpScreenPosition(vTarget);
    }
  }
  else
  {
    AScreenRequest oItem(AScreenRequest::KIND_INVENTORY_ITEM);
    oItem.pUnitType = a_pUnit->GetUnitType();
    oItem.pState = a_pGameState;
    // vPosition works both ways: it goes in as (0, 0) and is read back after the request, so the
    // target stays there unless the request changes it.
    oItem.vPosition = TVector4(vTarget.x, vTarget.y, 0.0f, 1.0f);
    AStateStackService::Get().Request(oItem);
    vTarget = TVector2(oItem.vPosition.x, oItem.vPosition.y);
  }

  rEffects.FlyPickupToScreen(a_pUnit, pReceiver, vTarget);
  return TTRUE;
}

TBOOL AInventoryGroupComponent::PlayTakeOutEffect(AUnit* a_pUnit)
{
  AEffectService& rEffects = AEffectService::Get();
  if (!rEffects.HasAniEffects() || !a_pUnit) return TFALSE;
  PrepareFlight(a_pUnit);
  if (!rEffects.CanCreateAniEffects(4)) return TFALSE;
  a_pUnit->SetStateBit6(TFALSE);
  a_pUnit->SetStateBit5(TTRUE);
  ACameraService& rCameras = ACameraService::Get();
  // Comes after the early returns, so a call that returns false leaves the cameras and the
  // player's control as they were. Neither is switched back on in this function.
  rCameras.SetCamerasActive(TFALSE);

  AUnit* pPlayer = InventoryGroupComponentPlayerUnit();
  if (APlayerControlComponent* pControl = pPlayer ? pPlayer->GetComponent<APlayerControlComponent>() : TNULL) pControl->SetEnabled(TFALSE);

  AObjectTraits* pTraits = TNULL;
  if (ACarryableUnitHelper* pHelper = a_pUnit->GetCarryableHelper())
  {
    pTraits = pHelper->GetObjectTraits();
    pHelper->SetPickupDelay(3.0f);
    // The detector test comes first, so a heavy detector uses "detector" and not "carrylarge".
    const TPString8 oSet(pTraits->IsDetector() ? "detector" : pTraits->IsHeavy() ? "carrylarge" : "carrysmall");
    if (AAnimatableObject* pObject = InventoryGroupComponentObjectOf(pPlayer))
    {
      ANamedAnimationSet* pCurrent = pObject->GetAnimationInterface().GetCurrentAnimationSet();
      if (!pCurrent || pCurrent->GetName() != oSet) pObject->SwitchToNamedAnimationSet(oSet);
    }
  }

  // These values stand for a unit without a carryable helper: no traits, no wait and no item bone
  // (-1). The initialiser is positional, so it has to follow the field order of TakeOutFlight.
  AEffectService::TakeOutFlight oFlight = {TVector2(0.0f, 0.0f), TPString8("cb_rlocator"), TFALSE, 0.0f, 0.0f, -1};
  AScreenRequest oPickup(AScreenRequest::KIND_INVENTORY_PICKUP_POSITION);
  AStateStackService::Get().Request(oPickup);
  if (oPickup.bResult) oFlight.vTarget = TVector2(oPickup.vPosition.x, oPickup.vPosition.y);
  AModelInstance* pInstance = a_pUnit->IsA(&TGetClass(AVisibleUnit)) ? static_cast<AVisibleUnit*>(a_pUnit)->GetModelInstance() : TNULL;
  TVector4 vOrigin;
  TVector4 vDirection;
  // Places the model 6 units along the ray through the screen target. An origin of (0, 0, 10) and
  // a direction of (0, 0, -1) put it at (0, 0, 4).
  if (pInstance && rCameras.GetScreenRay(oFlight.vTarget, vOrigin, vDirection))
    pInstance->SetPosition(TVector4(vOrigin.x + 6.0f * vDirection.x, vOrigin.y + 6.0f * vDirection.y, vOrigin.z + 6.0f * vDirection.z, 1.0f));
  // Added only after the ray was taken: with a y of 200 the model is placed through 200, while the
  // flight is given 275.
  oFlight.vTarget.y += 75.0f;

  if (pTraits)
  {
    oFlight.bTraits = TTRUE;
    // Matches the choice of animation set above: only a heavy item that is not a detector waits
    // 0.2, and a heavy detector gets 0.05 like a small item.
    oFlight.fWait = pTraits->IsHeavy() && !pTraits->IsDetector() ? 0.2f : 0.05f;
    oFlight.fHoldScale = pTraits->GetHoldScale();
    oFlight.iItemBone = pInstance ? pInstance->GetBoneID(TPString8("handle")) : -1;
  }
  rEffects.FlyTakeOutToReceiver(a_pUnit, pPlayer, oFlight);
  return TTRUE;
}

AUnit* AInventoryGroupComponent::GetHeldUnit() const
{
  // A group without a "Hand" category gives null here, not the first category, because the name
  // passed is not empty.
  AInventoryComponent* pHand = GetGroup(TPString8("Hand"));
  AInventoryItem* pItem = pHand ? pHand->GetItem(0) : TNULL;
  return pItem ? pItem->GetUnit() : TNULL;
}
