/*
 * Moves items between units, the world and the player's money, tests what units hold, and tells
 * GUI listeners about a trigger. For the inventory activity, Parse reduces the keys to one action,
 * an item type and a radius, and Update dispatches on that action. The requirement's Evaluate
 * picks one source (money, shop, the player's inventory or each unit's own) and stores a result
 * per unit. Both use FindPadlockKey to turn "special_gate_key" into a real key for the padlock
 * nearby. The GUI activity only builds a notification, which Send hands to the linked listeners
 * before it returns.
 */
#include <cstring>

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Helpers/AGateManager.h"
#include "Helpers/APickupDrops.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSet.h"
#include "Player/APlayerSimProfile.h"
#include "Services/AEffectService.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Activities/AInventoryActivity.h"
#include "Units/Activities/ATriggerGuiActivity.h"
#include "Units/Components/AInventoryComponentInterface.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Components/AInventoryItem.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/ACarryableUnitHelper.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/Core/AUnitHash.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitType.h"
#include "Units/Core/AVisibleUnit.h"
#include "Units/Interaction/AInteractionCategoryUnits.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Interaction/AInteractionUnitList.h"
#include "Units/Requirements/AInventoryRequirement.h"
#include "Vorlen/T2String8.h"
#include "World/AGopherShopPurchases.h"

using namespace Vorlen;

TDEFINE_CLASS(AInventoryActivity, AInteractionActivity, 0, 1)
TDEFINE_CLASS(AInventoryRequirement, AInteractionRequirement, 0, 1)
TDEFINE_CLASS(ATriggerGuiActivity, AInteractionActivity, 0, 1)

namespace {

// Null when there is no profile manager, so callers have to check.
APlayerSimProfile* InventoryActivitiesProfile()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  return pProfiles ? pProfiles->GetMainProfile() : TNULL;
}

// The player unit is asked for only once a current player set exists. Null otherwise.
AUnit* InventoryActivitiesPlayer()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  return pPlayers && pPlayers->GetCurrentPlayerSet() ? pPlayers->GetPlayerUnit(0) : TNULL;
}

// Falls back to the origin with w = 1 when the unit is null or has no steer. Callers need no check
// of their own, but a search from such a position is centred on the origin.
TVector4 InventoryActivitiesPosition(AUnit* a_pUnit)
{
  TVector4 vPosition(0.0f, 0.0f, 0.0f, 1.0f);
  if (a_pUnit && a_pUnit->GetSteer()) a_pUnit->GetSteer()->GetPosition(vPosition);
  return vPosition;
}

// The gate keys by padlock kind, and the display-name string of each kind's key.
const char* const s_apszInventoryGateKeys[AGateManager::NUM_GATE_TYPES] = {
    "barn_gate_key", "southpath_gate_key", "woods_gate_key", "golf_gate_key", "honey_gate_key",
    "junkyard_gate_key", "oldmill_gate_key", "gulch_gate_key", "nightbarn_gate_key"};
// Indexed by padlock kind, like the key names above: entry i of both tables belongs to the same
// gate type. A change of order in one needs the same change in the other.
const TINT32 s_aiInventoryGateKeyNames[AGateManager::NUM_GATE_TYPES] = {3335, 3334, 3326, 3332, 3331, 3330, 3329, 3328, 3327};

}  // namespace

// The inventory activity

TBOOL AInventoryActivity::Parse(const PBProperties* a_pBlock)
{
  static const struct
  {
    const char* szName;
    TUINT32 uiBit;
  } s_aActions[] = {{"add", ACTION_ADD},
                    {"remove", ACTION_REMOVE},
                    {"delete", ACTION_DELETE},
                    {"pickup", ACTION_PICKUP},
                    {"pickupdirect", ACTION_PICKUPDIRECT},
                    {"pickupfollow", ACTION_PICKUPFOLLOW},
                    {"putawaycarry", ACTION_PUTAWAYCARRY},
                    {"spillmoney", ACTION_SPILLMONEY},
                    {"spillmoneyrand", ACTION_SPILLMONEYRAND},
                    {"deleteall", ACTION_DELETEALL}};
  const PBProperties::PBProperty* pEnd = a_pBlock ? a_pBlock->End() : TNULL;
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  TFLOAT fRadius = 0.0f;
  const char* szCategory = TNULL;
  TBOOL bHasCategory = TFALSE;
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; pProperty && pProperty != pEnd; pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const PBPropertyValue* pValue = pProperty->GetValue();
    const char* szText = AInteractionData::AsString(pValue);
    if (strcmp(szName, "itemtype") == 0 && szText)
    {
      m_ItemType = TPString8(szText);
      // "other" means the other participant and not a type, so m_pItemUnitType is left unset for
      // it. FindTarget, PickUp and the direct pickup depend on this to tell the two cases apart.
      if (strcmp(szText, "other") != 0 && pUnits && pUnits->GetUnitFactory()) m_pItemUnitType = pUnits->GetUnitFactory()->FindUnitType(szText);
    }
    else if (strcmp(szName, "count") == 0 && AInteractionData::IsInt(pValue))
      m_iCount = TINT32(pValue->GetPayload());
    else if (strcmp(szName, "action") == 0 && szText)
    {
      // A name that is not in the table leaves the action as it was.
      for (const auto& rAction : s_aActions)
        if (strcmp(szText, rAction.szName) == 0) m_uiAction = rAction.uiBit;
    }
    else if (strcmp(szName, "maxradius") == 0)
      AInteractionData::ReadNumber(pValue, fRadius, "AInventoryActivity", szName);
    else if (strcmp(szName, "itemcategory") == 0 && szText)
      szCategory = szText;
    else if (strcmp(szName, "bone") == 0 && szText)
      m_Bone = TPString8(szText);
    else if (strcmp(szName, "category") == 0)
      bHasCategory = TTRUE;
  }
  // The radius is settled after the loop because it depends on both the action and the item type,
  // and the keys may come in any order. A "maxradius" of 10 given with "remove" ends up as 0.
  const TUINT32 uiRadiusActions = ACTION_PUTAWAYCARRY | ACTION_PICKUPDIRECT | ACTION_PICKUP | ACTION_PICKUPFOLLOW;
  m_fMaxRadius = (m_uiAction & uiRadiusActions) && m_pItemUnitType ? fRadius : 0.0f;
  // Without "itemcategory", all participants (9) are taken in.
  if (m_uiAction == ACTION_ADD) m_eItemCategory = szCategory ? AInteractionSequence::GetCategoryFromName(szCategory) : 9;
  // The base has to parse first, since it sets the m_eCategory that the last check compares with
  // 9.
  if (!AInteractionActivity::Parse(a_pBlock)) return TFALSE;
  // Adding needs the category of the unit that takes the others in.
  return !(m_uiAction == ACTION_ADD && (!bHasCategory || m_eCategory == 9));
}

// Asks the unit manager for the units in range and keeps the closest one whose type is exactly
// a_pType, comparing squared distances so that no square root is needed. Null when the manager or
// the type is missing or nothing matches.
AUnit* AInventoryActivity::FindNearestUnitOfType(const TVector4& a_rPosition, const AUnitType* a_pType, TFLOAT a_fRadius)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pUnits || !a_pType) return TNULL;
  TUINT32 uiCount = 0;
  AUnitHashResult* pFound = pUnits->FindUnitsInRange(a_rPosition, a_fRadius, uiCount, TFALSE, 420, TFALSE, TNULL);
  AUnit* pNearest = TNULL;
  TFLOAT fNearest = 0.0f;
  for (TUINT32 i = 0; pFound && i < uiCount; i++)
  {
    AUnit* pUnit = pFound[i].m_pUnit;
    if (!pUnit || pUnit->GetUnitType() != a_pType) continue;
    // Hidden units are passed over. A unit that is not an AVisibleUnit has no such state and stays
    // a candidate.
    if (pUnit->IsA(&TGetClass(AVisibleUnit)) && !static_cast<AVisibleUnit*>(pUnit)->IsVisible()) continue;
    const TVector4 vPosition = InventoryActivitiesPosition(pUnit);
    const TFLOAT fX = vPosition.x - a_rPosition.x, fY = vPosition.y - a_rPosition.y, fZ = vPosition.z - a_rPosition.z;
    const TFLOAT fDistanceSq = fX * fX + fY * fY + fZ * fZ;
    // The first match is taken whatever its distance, as fNearest means nothing before that. On a
    // tie the unit found earlier stays.
    if (!pNearest || fDistanceSq < fNearest)
    {
      pNearest = pUnit;
      fNearest = fDistanceSq;
    }
  }
  return pNearest;
}

// Goes through the key types in table order and returns the first one held whose display name fits
// the padlock kind. Kind 2 looks for name 3326. With a_bAnyKey, an item named GATE_KEY_ANY_NAME
// fits too, and wins over the exact key if its type comes earlier in the table.
AInventoryItem* AInventoryActivity::FindGateKey(AInventoryComponentInterface* a_pInventory, TINT32 a_iPadlockKind, TBOOL a_bAnyKey)
{
  // The kind indexes a fixed table, so anything outside 0 to NUM_GATE_TYPES - 1 has to be turned
  // away first.
  if (!a_pInventory || a_iPadlockKind < 0 || a_iPadlockKind >= AGateManager::NUM_GATE_TYPES) return TNULL;
  const TINT32 iName = s_aiInventoryGateKeyNames[a_iPadlockKind];
  for (const char* szKey : s_apszInventoryGateKeys)
  {
    AInventoryItem* pItem = a_pInventory->FindItemByTypeName(TPString8(szKey));
    const AUnitType* pType = pItem ? pItem->GetUnitType() : TNULL;
    if (pType && (pType->GetDisplayNameId() == iName || (a_bAnyKey && pType->GetDisplayNameId() == GATE_KEY_ANY_NAME))) return pItem;
  }
  return TNULL;
}

// Uses the padlock the gate manager already has as nearby, and searches for one only when there is
// none and a_bSearch allows it. Without a padlock there is no kind to match, so the result is null
// even if keys are held.
AInventoryItem* AInventoryActivity::FindPadlockKey(AInventoryComponentInterface* a_pInventory, TBOOL a_bSearch, TBOOL a_bAnyKey)
{
  AGateManager* pGates = AGateManager::GetSingleton();
  AGateManager::Gate* pPadlock = pGates ? pGates->GetNearbyPadlock() : TNULL;
  if (pGates && !pPadlock && a_bSearch) pPadlock = pGates->FindNearbyPadlock(16.0f);
  return pPadlock ? FindGateKey(a_pInventory, pPadlock->m_iType, a_bAnyKey) : TNULL;
}

// Splits an amount into ones, fives and twenties, whose total value is always the amount. Larger
// notes come in only when there would be more than 19 of the smaller kind: 19 stays 19 ones, 20
// becomes 4 fives, and 99 becomes 19 fives and 4 ones. 137 gives 27 fives and 2 ones, and the 27
// fives then become 6 twenties and 3 fives: 120 + 15 + 2.
AInventoryActivity::MoneySplit AInventoryActivity::SplitMoney(TINT32 a_iAmount)
{
  MoneySplit oSplit = {a_iAmount, 0, 0};
  if (a_iAmount > 19)
  {
    oSplit.iFives = a_iAmount / 5;
    oSplit.iOnes = a_iAmount % 5;
  }
  if (oSplit.iFives > 19)
  {
    oSplit.iTwenties = oSplit.iFives / 4;
    oSplit.iFives = oSplit.iFives % 4;
  }
  return oSplit;
}

// Depends on the amount held alone: 5 below 26, otherwise half of it, up to 300. 25 gives 5, 26
// gives 13 and 1000 gives 300. The result can exceed what is held (3 also gives 5), so SpillMoney
// has to cap it.
TINT32 AInventoryActivity::GetRandomSpill(TINT32 a_iPickups)
{
  if (a_iPickups < 26) return 5;
  const TINT32 iHalf = a_iPickups / 2;
  return iHalf < 300 ? iHalf : 300;
}

AUnit* AInventoryActivity::SpawnMoneyPickup(const char* a_szType, const TVector4& a_rPosition)
{
  return SpawnPickup(TPString8(a_szType ? a_szType : ""), a_rPosition);
}

// Takes money out of the main profile and drops the same value as pickups at the player's
// position. Spilling 137 spawns 2 "buck_1", 3 "buck_5" and 6 "buck_20".
void AInventoryActivity::SpillMoney()
{
  APlayerSimProfile* pProfile = InventoryActivitiesProfile();
  // The -1 stands for a missing profile. The check below then leaves before pProfile is used.
  const TINT32 iPickups = pProfile ? pProfile->GetDisplayedPickups() : -1;
  if (iPickups < 0) return;
  TINT32 iAmount = m_uiAction == ACTION_SPILLMONEYRAND ? GetRandomSpill(iPickups) : m_iCount;
  // No more can be dropped than is held, which keeps the profile's amount from going below zero.
  if (iAmount > iPickups) iAmount = iPickups;
  TVector4 vDrop = InventoryActivitiesPosition(InventoryActivitiesPlayer());
  vDrop.y -= 1.8f;
  pProfile->AddPickups(-iAmount);
  const MoneySplit oSplit = SplitMoney(iAmount);
  for (TINT32 i = 0; i < oSplit.iOnes; i++) SpawnMoneyPickup("buck_1", vDrop);
  for (TINT32 i = 0; i < oSplit.iFives; i++) SpawnMoneyPickup("buck_5", vDrop);
  for (TINT32 i = 0; i < oSplit.iTwenties; i++) SpawnMoneyPickup("buck_20", vDrop);
}

// Moves nothing itself: it only tells the run loop whether to keep waiting. It is running while
// the "putaway" animation plays, and after that for as long as the hand holds enough items and the
// player can use the hand item. In every other case it is finished.
TINT32 AInventoryActivity::PutAwayCarry(AUnit* a_pUnit, AUnit* a_pOther)
{
  if (!a_pUnit || !a_pUnit->IsA(&TGetClass(AAnimatedUnit))) return RESULT_FINISHED;
  AAnimatableObject* pObject = static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject();
  if (pObject && !pObject->IsAnimationStopped(TPString8("putaway"))) return RESULT_RUNNING;
  AUnit* pTarget = FindTarget(a_pUnit, a_pOther);
  // A unit whose inventory is not grouped has no hand to put away.
  AInventoryComponentInterface* pInventory = AInventoryComponentInterface::FindInventoryComponent(a_pUnit);
  if (!pInventory || !pInventory->IsA(&TGetClass(AInventoryGroupComponent))) return RESULT_FINISHED;
  AInventoryComponent* pHand = static_cast<AInventoryGroupComponent*>(pInventory)->GetGroup(TPString8("Hand"));
  if (!pHand || pHand->GetTotalCount() <= 0) return RESULT_FINISHED;
  // A carried pile needs its whole carry count in the hand.
  TINT32 iNeeded = 1;
  AInventoryItem* pFirst = pHand->GetItem(0);
  AUnit* pHeld = pFirst ? pFirst->GetUnit() : TNULL;
  // The larger number applies only when the held unit is of the same type as the target and has a
  // carryable helper; otherwise one item is enough. With a maximum carry of 4, a hand holding 3
  // finishes the activity, while one holding 4 goes on to the last check.
  if (pHeld && pTarget && pHeld->GetUnitType() == pTarget->GetUnitType() && pHeld->GetCarryableHelper())
    iNeeded = pHeld->GetCarryableHelper()->GetMaxCarry();
  if (pHand->GetTotalCount() < iNeeded) return RESULT_FINISHED;
  return AInventoryGroupComponent::CanPlayerUseHandItem() ? RESULT_RUNNING : RESULT_FINISHED;
}

// Serves both "remove" and "delete", which differ only in a_bDestroy. Each unit of the category
// loses up to its own m_iCount, and units without an inventory are passed over.
void AInventoryActivity::RemoveItems(AInteractionSequence* a_pSequence, TBOOL a_bDestroy)
{
  const TBOOL bGateKey = strcmp(m_ItemType.GetCString(), "special_gate_key") == 0;
  InteractionForEachCategoryUnit(a_pSequence, m_eCategory, [&](AUnit* a_pUnit) {
    AInventoryComponentInterface* pInventory = AInventoryComponentInterface::FindInventoryComponent(a_pUnit);
    if (!pInventory) return;
    // The gate key is looked up separately for each unit, since its real type depends on the
    // padlock nearby and on the keys this unit holds.
    if (bGateKey) RemoveGateKey(pInventory, a_bDestroy);
    pInventory->RemoveItems(m_ItemType, m_iCount, a_bDestroy);
  });
}

// Searches for a padlock if none is known yet, but takes only the key with that padlock's own
// name. Evaluate calls the same lookup with both switches the other way round.
void AInventoryActivity::RemoveGateKey(AInventoryComponentInterface* a_pInventory, TBOOL a_bDestroy)
{
  AInventoryItem* pKey = FindPadlockKey(a_pInventory, TTRUE, TFALSE);
  // The unit type needs no check here: FindGateKey returns only items that have one.
  if (pKey) a_pInventory->RemoveItems(pKey->GetUnitType()->GetName(), m_iCount, a_bDestroy);
}

// An item type that was found by Parse gives the nearest such unit within m_fMaxRadius, or null
// when none is in range. "other" gives the other participant, and any further name gives null.
AUnit* AInventoryActivity::FindTarget(AUnit* a_pUnit, AUnit* a_pOther) const
{
  if (m_pItemUnitType) return FindNearestUnitOfType(InventoryActivitiesPosition(a_pUnit), m_pItemUnitType, m_fMaxRadius);
  return strcmp(m_ItemType.GetCString(), "other") == 0 ? a_pOther : TNULL;
}

void AInventoryActivity::PickUpFollow(AUnit* a_pUnit, AUnit* a_pOther)
{
  AUnit* pTarget = FindTarget(a_pUnit, a_pOther);
  if (!pTarget) return;
  AEffectService& rEffects = AEffectService::Get();
  // This has to be asked before the state bits are touched, or the target would be left changed
  // without an effect to carry it.
  if (!rEffects.CanCreateAniEffects(2)) return;
  pTarget->SetStateBit6(TFALSE);
  pTarget->SetStateBit5(TTRUE);
  rEffects.FlyItemToBone(pTarget, a_pUnit, m_Bone, 2.5f, 1.0f);
}

// Picks up the other participant, the nearest unit of the item type, or an item by name alone.
// m_iCount matters only in the last case, as a target is added as one unit. a_pUnit must not be
// null, which Update checks before the call.
TINT32 AInventoryActivity::PickUp(AUnit* a_pUnit, AUnit* a_pOther, AInventoryComponentInterface* a_pInventory)
{
  AUnit* pTarget = TNULL;
  if (strcmp(m_ItemType.GetCString(), "other") == 0)
    pTarget = a_pOther;
  else if (m_pItemUnitType)
  {
    pTarget = FindNearestUnitOfType(InventoryActivitiesPosition(a_pUnit), m_pItemUnitType, m_fMaxRadius);
    // Fails, and so ends the run of activities, when an item type is set but no such unit is in
    // range. ACTION_PICKUPDIRECT finishes normally in that case.
    if (!pTarget) return RESULT_FAILED;
  }
  if (!a_pInventory) return RESULT_FINISHED;
  if (!pTarget)
    a_pInventory->AddItemByName(m_ItemType, m_iCount);
  else if (a_pUnit->IsA(&TGetClass(AAnimatedUnit)) && pTarget->IsA(&TGetClass(AAnimatedUnit)))
    a_pInventory->AddUnit(pTarget, 1, TPString8("Hand"));
  else
    a_pInventory->AddUnit(pTarget, 1);
  return RESULT_FINISHED;
}

// Does its work in a single call for all actions but two: "putawaycarry" can stay running over
// several frames, and "pickup" can fail. An unknown or unset action finishes without doing
// anything.
TINT32 AInventoryActivity::Update(AInteractionSequence* a_pSequence)
{
  if (!a_pSequence) return RESULT_FINISHED;
  AUnit* pUnit = a_pSequence->GetParticipantUnit(m_eCategory);
  // The counterpart is participant 1 for category 0, and participant 0 for any other category.
  AUnit* pOther = a_pSequence->GetParticipantUnit(m_eCategory == 0 ? 1 : 0);
  AInventoryComponentInterface* pInventory = AInventoryComponentInterface::FindInventoryComponent(pUnit);
  switch (m_uiAction)
  {
    case ACTION_SPILLMONEY:
    case ACTION_SPILLMONEYRAND: SpillMoney(); break;
    case ACTION_PUTAWAYCARRY: return PutAwayCarry(pUnit, pOther);
    case ACTION_DELETEALL:
      InteractionForEachCategoryUnit(a_pSequence, m_eCategory, [&](AUnit* a_pMember) {
        AInventoryComponentInterface* pMemberInventory = AInventoryComponentInterface::FindInventoryComponent(a_pMember);
        // Takes the number held by each unit as the amount to destroy, so m_iCount plays no part
        // here.
        const TINT32 iHeld = pMemberInventory ? pMemberInventory->GetCountOfType(m_ItemType) : 0;
        if (iHeld > 0) pMemberInventory->RemoveItems(m_ItemType, iHeld, TTRUE);
      });
      break;
    case ACTION_REMOVE: RemoveItems(a_pSequence, TFALSE); break;
    case ACTION_DELETE: RemoveItems(a_pSequence, TTRUE); break;
    case ACTION_ADD:
      if (!pInventory) break;
      InteractionForEachCategoryUnit(a_pSequence, m_eItemCategory, [&](AUnit* a_pMember) {
        // The receiver can be in the item category itself, as with the default of 9, and must not
        // be added to its own inventory.
        if (a_pMember != pUnit) pInventory->AddUnit(a_pMember, 1);
      });
      break;
    case ACTION_PICKUPFOLLOW:
      if (pInventory) PickUpFollow(pUnit, pOther);
      break;
    case ACTION_PICKUPDIRECT:
    {
      if (!pInventory) break;
      // The three cases below exclude one another: a unit of the item type, the other participant,
      // or a plain name added m_iCount times. When a type is set but no unit is in range, nothing
      // is added.
      AUnit* pTarget = m_pItemUnitType ? FindNearestUnitOfType(InventoryActivitiesPosition(pUnit), m_pItemUnitType, m_fMaxRadius) : TNULL;
      if (m_pItemUnitType && pTarget)
        pInventory->AddUnit(pTarget, 1);
      else if (!m_pItemUnitType && strcmp(m_ItemType.GetCString(), "other") == 0 && pOther)
        pInventory->AddUnit(pOther, 1);
      else if (!m_pItemUnitType && strcmp(m_ItemType.GetCString(), "other") != 0)
        pInventory->AddItemByName(m_ItemType, m_iCount);
      break;
    }
    case ACTION_PICKUP: return pUnit ? PickUp(pUnit, pOther, pInventory) : RESULT_FINISHED;
    default: break;
  }
  return RESULT_FINISHED;
}

// The inventory requirement

TBOOL AInventoryRequirement::Parse(const PBProperties* a_pBlock)
{
  // The rows "hand", "backpack" and "equip" share bit 0x4 and the three player rows share 0x40,
  // each with one more bit for the group: 0xC is 0x4 | 0x8, and 0x240 is 0x40 | 0x200. SelectGroup
  // tests the group bits.
  static const struct
  {
    const char* szName;
    TUINT16 uiBits;
  } s_aSearches[] = {{"shop", SEARCH_SHOP},       {"hand", 0xC},         {"backpack", 0x14}, {"equip", 0x24},
                     {"playerhand", 0xC0},        {"playerbackpack", 0x140}, {"playerequip", 0x240}, {"playerinventory", SEARCH_PLAYER}};
  const PBProperties::PBProperty* pEnd = a_pBlock ? a_pBlock->End() : TNULL;
  TBOOL bItemType = TFALSE;
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; pProperty && pProperty != pEnd; pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const PBPropertyValue* pValue = pProperty->GetValue();
    const char* szText = AInteractionData::AsString(pValue);
    if (strcmp(szName, "itemtype") == 0 && szText)
    {
      bItemType = TTRUE;
      m_ItemType = TPString8(szText);
      // "none" counts items of every type. With a "count" of 0 the requirement then holds for an
      // empty inventory.
      if (strcmp(szText, "none") == 0) m_uiSearch |= SEARCH_ALL_ITEMS;
    }
    else if (strcmp(szName, "count") == 0 && AInteractionData::IsInt(pValue))
    {
      m_iCount = TINT32(pValue->GetPayload());
      // A count on its own asks for exactly that number. A "compare" key replaces this in the
      // second pass.
      m_uiCompare = COMPARE_EQUAL;
    }
    else if (strcmp(szName, "search") == 0 && szText)
    {
      // A search name that is not in the table falls back to the units' own inventories, while
      // "photos" adds no bits at all.
      TUINT16 uiBits = SEARCH_UNITS;
      for (const auto& rSearch : s_aSearches)
        if (strcmp(szText, rSearch.szName) == 0) uiBits = rSearch.uiBits;
      if (strcmp(szText, "photos") == 0) uiBits = 0;
      m_uiSearch |= uiBits;
    }
  }
  // A second pass is needed because these keys depend on the first, whatever their order in the
  // block. "itemid" counts only if no "itemtype" was given, and "compare" must come after "count",
  // which sets the comparison to equal.
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; pProperty && pProperty != pEnd; pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const PBPropertyValue* pValue = pProperty->GetValue();
    const char* szText = AInteractionData::AsString(pValue);
    if (strcmp(szName, "itemid") == 0 && !bItemType && AInteractionData::IsInt(pValue)) m_iItemId = TINT32(pValue->GetPayload());
    if (strcmp(szName, "compare") == 0 && szText) ParseComparison(TPString8(szText), m_uiCompare);
  }
  return AInteractionRequirement::Parse(a_pBlock);
}

// Narrows a grouped inventory to the group the search bits name, trying hand, backpack and equip
// in that order. The caller passes the masks, so one method serves both the units' bits and the
// player's. An inventory without groups, or a search that names no group, is used whole.
AInventoryComponentInterface* AInventoryRequirement::SelectGroup(AInventoryComponentInterface* a_pInventory, TUINT16 a_uiHand, TUINT16 a_uiBackPack,
                                                                 TUINT16 a_uiEquip) const
{
  if (!a_pInventory || !a_pInventory->IsA(&TGetClass(AInventoryGroupComponent))) return a_pInventory;
  AInventoryGroupComponent* pGroups = static_cast<AInventoryGroupComponent*>(a_pInventory);
  if (m_uiSearch & a_uiHand) return pGroups->GetGroup(TPString8("Hand"));
  if (m_uiSearch & a_uiBackPack) return pGroups->GetGroup(TPString8("BackPack"));
  if (m_uiSearch & a_uiEquip) return pGroups->GetGroup(TPString8("Equip"));
  return a_pInventory;
}

// A null inventory counts as 0, so callers may pass on the result of SelectGroup unchecked.
TINT32 AInventoryRequirement::CountIn(AInventoryComponentInterface* a_pInventory) const
{
  if (!a_pInventory) return 0;
  return (m_uiSearch & SEARCH_ALL_ITEMS) ? a_pInventory->GetTotalCount() : a_pInventory->GetCountOfType(m_ItemType);
}

// The sources are tried in a fixed order and the first that applies decides alone: money, shop,
// the player's inventory, then each unit's own. A "money" item type therefore wins over any search
// bits.
void AInventoryRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  if (strcmp(m_ItemType.GetCString(), "money") == 0)
  {
    APlayerSimProfile* pProfile = InventoryActivitiesProfile();
    // Without a profile the result is false whatever the comparison, even for one that an amount
    // of 0 would meet.
    const TBOOL bHolds = pProfile && Compare(m_uiCompare, pProfile->GetDisplayedPickups(), m_iCount);
    // Only player units get a result here; the entries of other units are left untouched.
    for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
      if (a_rUnits.GetUnit(i) && a_rUnits.GetUnit(i)->IsPlayer()) SetUnitResult(m_eCategory, i, bHolds);
    return;
  }
  if (m_uiSearch & SEARCH_SHOP)
  {
    TBOOL bHolds = TFALSE;
    // "all" compares the completion percentage, "music" stays false, and anything else compares
    // the number bought of m_iItemId.
    if (strcmp(m_ItemType.GetCString(), "all") == 0)
      bHolds = Compare(m_uiCompare, AGopherShopPurchases::GetCompletionPercent(), m_iCount);
    else if (strcmp(m_ItemType.GetCString(), "music") != 0)
      bHolds = Compare(m_uiCompare, AGopherShopPurchases::GetNumBought(m_iItemId), m_iCount);
    for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
      if (a_rUnits.GetUnit(i) && a_rUnits.GetUnit(i)->IsPlayer()) SetUnitResult(m_eCategory, i, bHolds);
    return;
  }
  if (m_uiSearch & 0x2) return;
  if (m_uiSearch & SEARCH_PLAYER)
  {
    // A "special_gate_key" counts 1 when a key for the padlock at hand is held.
    AInventoryComponentInterface* pInventory = AInventoryComponentInterface::FindInventoryComponent(InventoryActivitiesPlayer());
    AInventoryComponentInterface* pGroup = SelectGroup(pInventory, SEARCH_PLAYER_HAND, SEARCH_PLAYER_BACKPACK, SEARCH_PLAYER_EQUIP);
    TINT32 iHeld = CountIn(pGroup);
    if (!(m_uiSearch & SEARCH_ALL_ITEMS) && strcmp(m_ItemType.GetCString(), "special_gate_key") == 0)
    {
      // No padlock is searched for, so only one the gate manager already knows counts, and a key
      // named GATE_KEY_ANY_NAME is accepted. Holding several keys still gives 1.
      iHeld = AInventoryActivity::FindPadlockKey(pGroup, TFALSE, TTRUE) ? 1 : 0;
    }
    // A missing inventory fails the requirement even when 0 items are asked for.
    const TBOOL bHolds = pInventory && Compare(m_uiCompare, iHeld, m_iCount);
    // The player's inventory decides for every unit in the list, and the result is stored under
    // category 9 instead of m_eCategory.
    for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++) SetUnitResult(9, i, bHolds);
    return;
  }
  if (!(m_uiSearch & SEARCH_UNITS)) return;
  for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
  {
    AInventoryComponentInterface* pInventory = AInventoryComponentInterface::FindInventoryComponent(a_rUnits.GetUnit(i));
    // Each unit is judged by its own inventory, so results within one category can differ. As
    // above, a unit without an inventory fails.
    const TBOOL bHolds = pInventory && Compare(m_uiCompare, CountIn(SelectGroup(pInventory, SEARCH_HAND, SEARCH_BACKPACK, SEARCH_EQUIP)), m_iCount);
    SetUnitResult(m_eCategory, i, bHolds);
  }
}

// GUI triggers

T2DList<ATriggerGuiListener>& ATriggerGuiListener::GetList()
{
  static T2DList<ATriggerGuiListener> s_oList;
  return s_oList;
}

void ATriggerGuiListener::Link()
{
  // Linking twice is harmless: a listener already in a list is not pushed again.
  if (!IsLinked()) GetList().PushBack(this);
}

void ATriggerGuiNotification::Send(const ATriggerGuiNotification& a_rNotification)
{
  T2DList<ATriggerGuiListener>& rList = ATriggerGuiListener::GetList();
  for (T2DList<ATriggerGuiListener>::Iterator it = rList.Begin(); it != rList.End();)
  {
    ATriggerGuiListener* pListener = &*it;
    // The iterator moves on before the callback runs, so a listener may unlink itself from within
    // its own callback without breaking the walk.
    ++it;
    // The notification is passed by address and may be a temporary, as in
    // ATriggerGuiActivity::Update. A listener that needs it later must copy it during the
    // callback.
    if (pListener->m_fnCallback) pListener->m_fnCallback(pListener->m_pUserData, &a_rNotification);
  }
}

TBOOL ATriggerGuiActivity::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const char* szText = AInteractionData::AsString(pProperty->GetValue());
    if (strcmp(szName, "behaviour") == 0 && szText)
    {
      // Upper and lower case do not matter here, unlike in the key names. Any other text leaves
      // the behaviour as it was.
      if (T2String8::CompareNoCase(szText, "activate") == 0) m_eBehaviour = 0;
      if (T2String8::CompareNoCase(szText, "deactivate") == 0) m_eBehaviour = 1;
    }
    else if (strcmp(szName, "forceanswertime") == 0)
      AInteractionData::ReadNumber(pProperty->GetValue(), m_fForceAnswerTime, "ATriggerGuiActivity", szName);
  }
  return AInteractionActivity::Parse(a_pBlock);
}

// Notifies the listeners about the first participant of the category only, and sends nothing when
// there is none. It finishes in the same call and does not wait for an answer.
TINT32 ATriggerGuiActivity::Update(AInteractionSequence* a_pSequence)
{
  if (!a_pSequence) return RESULT_FINISHED;
  AInteractionSequence::t_Participants::Iterator it = a_pSequence->BeginCategory(m_eCategory);
  if (it == a_pSequence->EndCategory(m_eCategory) || !it->GetUnit()) return RESULT_FINISHED;
  ATriggerGuiNotification::Send({0, m_eBehaviour, it->GetUnit(), m_fForceAnswerTime});
  return RESULT_FINISHED;
}
