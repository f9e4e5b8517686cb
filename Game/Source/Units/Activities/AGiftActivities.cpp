/*
 * Hands gifts between participants in two forms, as counted items in inventories and as single
 * gift objects held by a gift component, and tests for them afterwards. Item gifts and swaps are
 * recorded as gift events, which the requirement searches when it has a taker; otherwise it looks
 * at the gift a unit holds now. The item activity can also open a reward screen, whose state it
 * keeps in the sequence's scratch data so that later updates can wait for it. A gift object
 * belongs to whoever took or created it until a component accepts it.
 */
#include <cstring>

#include "Services/AStateStackService.h"
#include "Units/Activities/AGiftActivity.h"
#include "Units/Activities/AGift_DeprecatedActivity.h"
#include "Units/Components/AGiftComponent.h"
#include "Units/Components/AInventoryComponentInterface.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Components/AInventoryItem.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitType.h"
#include "Units/Drives/AUnitBehaviour.h"
#include "Units/Interaction/AGift.h"
#include "Units/Interaction/AInteractionCategoryUnits.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionEventManager.h"
#include "Units/Interaction/AInteractionGiftEvent.h"
#include "Units/Interaction/AInteractionUnitList.h"
#include "Units/Population/AAnimalAttributes.h"
#include "Units/Requirements/AGiftRequirement.h"

using namespace Vorlen;

TDEFINE_CLASS(AGiftActivity, AInteractionActivity, 0, 1)
TDEFINE_CLASS(AGiftRequirement, AInteractionRequirement, 0, 1)
TDEFINE_CLASS(AGift_DeprecatedActivity, AInteractionActivityBoolean, 0, 1)

namespace {

// A gift event between the two units, when the event pool has room.
void GiftActivitiesRecord(AUnit* a_pGiver, AUnit* a_pReceiver, const TPString8& a_rItemType, TINT32 a_iCount)
{
  AInteractionEventManager* pEvents = AInteractionEventManager::GetSingleton();
  AInteractionGiftEvent* pEvent = pEvents ? pEvents->CreateEvent<AInteractionGiftEvent>() : TNULL;
  if (!pEvent) return;
  // A swap can come without a giver unit, in which case no giver is set on the event.
  if (a_pGiver) pEvent->SetGiver(a_pGiver);
  if (a_pReceiver) pEvent->SetReceiver(a_pReceiver);
  pEvent->SetGift(a_rItemType);
  pEvent->SetCount(a_iCount);
}

AGiftComponent* GiftActivitiesComponent(AUnit* a_pUnit)
{
  // The lookup asks for exactly this class, which is what makes the cast valid.
  return a_pUnit ? static_cast<AGiftComponent*>(a_pUnit->GetComponentExact(&TGetClass(AGiftComponent))) : TNULL;
}

}  // namespace

// Giving items

const AGiftActivity::Reward AGiftActivity::s_aRewards[NUM_REWARDS] = {
    {"cookbook", -1, 0},          {"cocktails", 11, 0},          {"scorebook", -1, 0},          {"sunglasses", 12, 0},
    {"barn_gate_key", -1, 0},     {"bikekey", 5, 0},             {"honey_gate_key", -1, 0},     {"southpath_gate_key", -1, 0},
    {"woods_gate_key", -1, 0},    {"metaldetector", 8, 0},       {"golf_gate_key", -1, 0},      {"oldmill_gate_key", -1, 0},
    {"northpath_gate_key", -1, 0}, {"junkyard_gate_key", -1, 0}, {"gulch_gate_key", -1, 0},     {"goldrush_token", 6, 1},
};

// Searches from the last entry down to 1 and leaves out entry 0, which is the answer for a type
// that is not listed. "bikekey" stops at index 5 with reward 5, while an unknown name gets the
// first entry's -1 and 0.
const AGiftActivity::Reward& AGiftActivity::FindReward(const TPString8& a_rItemType)
{
  for (TINT32 i = NUM_REWARDS - 1; i > 0; i--)
    if (strcmp(a_rItemType.GetCString(), s_aRewards[i].m_szItemType) == 0) return s_aRewards[i];
  return s_aRewards[0];
}

TBOOL AGiftActivity::Parse(const PBProperties* a_pBlock)
{
  const char* szReceiver = "";
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const PBPropertyValue* pValue = pProperty->GetValue();
    // The two switches below can only set their flag. A false or unreadable value adds nothing and
    // does not clear a flag set earlier.
    TBOOL bValue = TFALSE;
    if (strcmp(szName, "itemtype") == 0)
      AInteractionData::ReadPString(pValue, m_ItemType, "AGiftActivity", szName);
    else if (strcmp(szName, "inventorycatagory") == 0)
      AInteractionData::ReadPString(pValue, m_InventoryCategory, "AGiftActivity", szName);
    else if (strcmp(szName, "screenname") == 0 && pValue && pValue->GetType() == PBPropertyValue::Type::LocaleString)
      m_iScreenName = pValue->GetLocaleString();
    else if (strcmp(szName, "count") == 0)
      AInteractionData::ReadInt(pValue, m_iCount, "AGiftActivity", szName);
    else if (strcmp(szName, "receiver") == 0)
      AInteractionData::ReadString(pValue, szReceiver, "AGiftActivity", szName);
    else if (strcmp(szName, "genitem") == 0 && AInteractionData::ReadBool(pValue, bValue, "AGiftActivity", szName) && bValue)
      m_ui8Flags |= FLAG_GENITEM;
    else if (strcmp(szName, "showreward") == 0 && AInteractionData::ReadBool(pValue, bValue, "AGiftActivity", szName) && bValue)
      m_ui8Flags |= FLAG_SHOWREWARD;
  }
  // Looked up after the loop, so the last "receiver" read is the one that counts.
  m_eReceiver = AInteractionSequence::GetCategoryFromName(szReceiver);
  return AInteractionActivity::Parse(a_pBlock);
}

TINT32 AGiftActivity::Start(AInteractionSequence* a_pSequence)
{
  // Update takes a pointer found here for an open reward screen, so a value left in the scratch
  // data would make it skip the gift altogether.
  if (a_pSequence && a_pSequence->GetActivityData()) *static_cast<AGameState**>(a_pSequence->GetActivityData()) = TNULL;
  return RESULT_FINISHED;
}

// Adds up what the units of the category hold together: for a count of 5, units with 3 and 2 are
// enough. An item type unknown to the factory fails before an inventory is asked.
TBOOL AGiftActivity::HasEnoughItems(AInteractionSequence* a_pSequence)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pUnits || !pUnits->GetUnitFactory() || !pUnits->GetUnitFactory()->FindUnitType(m_ItemType)) return TFALSE;
  TINT32 iHeld = 0;
  InteractionForEachCategoryUnit(a_pSequence, m_eCategory, [&](AUnit* a_pUnit) {
    if (AInventoryComponentInterface* pInventory = AInventoryComponentInterface::FindInventoryComponent(a_pUnit))
      iHeld += pInventory->GetCountOfType(m_ItemType);
  });
  return iHeld >= m_iCount;
}

// Draws on the givers in turn until the count is met: for 5, with 3 and 4 held, the first hands
// over 3 and the second 2. Returns the first unit that handed something over, or null, and that
// unit alone appears as the giver in the event.
AUnit* AGiftActivity::TakeFromGivers(AInteractionSequence* a_pSequence, AInventoryComponentInterface* a_pInventory)
{
  TINT32 iGiven = 0;
  AUnit* pGiver = TNULL;
  InteractionForEachCategoryUnit(a_pSequence, m_eCategory, [&](AUnit* a_pUnit) {
    AInventoryComponentInterface* pInventory = AInventoryComponentInterface::FindInventoryComponent(a_pUnit);
    // The callback cannot stop the iteration, so once the count is met the remaining units leave
    // here. A missing target inventory also ends here, before anything is taken.
    if (!pInventory || iGiven >= m_iCount || !a_pInventory) return;
    const TINT32 iHanded = pInventory->TransferByName(m_ItemType, a_pInventory, m_iCount - iGiven);
    iGiven += iHanded;
    if (iHanded > 0 && !pGiver) pGiver = a_pUnit;
  });
  return pGiver;
}

TINT32 AGiftActivity::Update(AInteractionSequence* a_pSequence)
{
  if (!a_pSequence) return RESULT_FINISHED;
  AGameState** ppReward = static_cast<AGameState**>(a_pSequence->GetActivityData());
  // An earlier update has already handled the gift and opened the screen, so all that is left is
  // to wait. The pointer is compared but not followed, since the state may be gone by now.
  if (ppReward && *ppReward)
  {
    if (AStateStackService::Get().GetCurrentState() == *ppReward) return RESULT_RUNNING;
    *ppReward = TNULL;
    return RESULT_FINISHED;
  }
  // Giver and receiver are the same category and no item is to be made, so nothing has to change
  // hands and only the screen is shown.
  if ((m_ui8Flags & FLAG_SHOWREWARD) && !(m_ui8Flags & FLAG_GENITEM) && m_eReceiver == m_eCategory) return ShowReward(a_pSequence);
  // Checked before anything moves, so a count of 5 with 4 held transfers none instead of 4. Items
  // that are to be made need no stock.
  if (!(m_ui8Flags & FLAG_GENITEM) && !HasEnoughItems(a_pSequence)) return RESULT_FINISHED;

  // A receiver category names no participant past the list (9: none).
  AUnit* pReceiver = m_eReceiver < 9 ? a_pSequence->GetParticipantUnit(m_eReceiver) : TNULL;
  AInventoryComponentInterface* pInventory = AInventoryComponentInterface::FindInventoryComponent(pReceiver);
  // A grouped inventory is narrowed to the named group, and the category is ignored for other
  // kinds. Both branches below allow for a null result.
  if (pInventory && !m_InventoryCategory.IsEmpty() && pInventory->IsA(&TGetClass(AInventoryGroupComponent)))
    pInventory = static_cast<AInventoryGroupComponent*>(pInventory)->GetGroup(m_InventoryCategory);
  if (!pReceiver) return RESULT_FINISHED;

  AUnit* pGiver = TNULL;
  TBOOL bCreated = TFALSE;
  if (m_ui8Flags & FLAG_GENITEM)
  {
    if (pInventory)
    {
      pInventory->AddItemByName(m_ItemType, m_iCount);
      // Looks the item up after adding it, because the reward screen at the end depends on the
      // item being there.
      bCreated = pInventory->FindItemByTypeName(m_ItemType) != TNULL;
    }
    // A made item is taken from nobody, so another participant stands as the giver: position 1, or
    // position 0 when the receiver is 1.
    pGiver = a_pSequence->GetParticipantUnit(m_eReceiver != 1 ? 1 : 0);
  }
  else
    pGiver = TakeFromGivers(a_pSequence, pInventory);
  // When nothing was handed over there is no giver, and no event is recorded.
  if (pGiver) GiftActivitiesRecord(pGiver, pReceiver, m_ItemType, m_iCount);

  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnit* pItem = m_iScreenName > 0 && pUnits ? pUnits->FindUnitOfType(m_ItemType) : TNULL;
  // The name is set on the unit type, which other units may share, not on this one item. An id of
  // 0 or less leaves it alone.
  if (pItem && pItem->GetUnitType()) pItem->GetUnitType()->SetDisplayNameId(m_iScreenName);

  // bCreated is set only where items are made, so a transfer between two categories ends here even
  // with "showreward".
  if (!(m_ui8Flags & FLAG_SHOWREWARD) || !bCreated) return RESULT_FINISHED;
  return ShowReward(a_pSequence);
}

TINT32 AGiftActivity::ShowReward(AInteractionSequence* a_pSequence)
{
  const Reward& rReward = FindReward(m_ItemType);
  AScreenRequest oReward(AScreenRequest::KIND_BARN_REWARD);
  oReward.iValue = rReward.m_iReward;
  oReward.szName = m_ItemType.GetCString();
  oReward.iFlag = rReward.m_iFlag;
  AStateStackService::Get().Request(oReward);
  AGameState* pState = oReward.pState;
  AGameState** ppReward = static_cast<AGameState**>(a_pSequence->GetActivityData());
  // The state is read from the request after the call. Without a state, or without scratch data to
  // keep it in, later updates would have nothing to wait for, so the activity finishes at once.
  if (!pState || !ppReward) return RESULT_FINISHED;
  *ppReward = pState;
  return RESULT_RUNNING;
}

// The gift requirement

TBOOL AGiftRequirement::Parse(const PBProperties* a_pBlock)
{
  const char* szText = TNULL;
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const PBPropertyValue* pValue = pProperty->GetValue();
    if (strcmp(szName, "match") == 0 && AInteractionData::ReadString(pValue, szText, "AGiftRequirement", szName))
    {
      m_Match = TPString8(szText);
      // With this flag Evaluate accepts a held gift whatever its name.
      if (strcmp(szText, "any") == 0) m_bMatchAny = TTRUE;
    }
    else if (strcmp(szName, "taker") == 0 && AInteractionData::ReadString(pValue, szText, "AGiftRequirement", szName))
    {
      m_eTaker = AInteractionSequence::GetCategoryFromName(szText);
      // A taker switches Evaluate from the gifts held now to the recorded events.
      m_bTakerGiver = TTRUE;
    }
    else if (strcmp(szName, "mintimeheld") == 0)
      AInteractionData::ReadNumber(pValue, m_fMinTimeHeld, "AGiftRequirement", szName);
    else if (strcmp(szName, "maxtimeheld") == 0)
      AInteractionData::ReadNumber(pValue, m_fMaxTimeHeld, "AGiftRequirement", szName);
  }
  // The giver counts only with a taker.
  const char* szGiver = TNULL;
  // This is a second pass because "giver" may stand before "taker" in the block.
  for (const PBProperties::PBProperty* pProperty = m_bTakerGiver && a_pBlock ? a_pBlock->Begin() : TNULL; pProperty && pProperty != a_pBlock->End(); pProperty++)
    if (strcmp(AInteractionData::GetName(*pProperty), "giver") == 0) AInteractionData::ReadString(pProperty->GetValue(), szGiver, "AGiftRequirement", "giver");
  if (szGiver) m_eGiver = AInteractionSequence::GetCategoryFromName(szGiver);
  return AInteractionRequirement::Parse(a_pBlock);
}

void AGiftRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  if (m_bTakerGiver)
  {
    EvaluateEvents(a_rUnits);
    return;
  }
  for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
  {
    AGiftComponent* pComponent = GiftActivitiesComponent(a_rUnits.GetUnit(i));
    AGift* pGift = pComponent ? pComponent->GetGift() : TNULL;
    const TFLOAT fHeld = pGift ? pGift->GetAge() : 0.0f;
    // Both limits are exclusive, and a maximum of 0 or less means no upper limit. With 10 and 60,
    // an age of 30 passes while 10 and 60 fail.
    const TBOOL bPasses = pGift && (m_bMatchAny || pGift->GetInteraction() == m_Match) && fHeld > m_fMinTimeHeld &&
                          (m_fMaxTimeHeld <= 0.0f || fHeld < m_fMaxTimeHeld);
    SetUnitResult(m_eCategory, i, bPasses);
  }
}

void AGiftRequirement::EvaluateEvents(const AInteractionUnitList& a_rUnits)
{
  // The three roles are refused for each unit first, so the early returns below leave a definite
  // answer behind.
  for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
    for (TINT32 iRole = 0; iRole < 3; iRole++) SetUnitResult(iRole, i, TFALSE);
  const TINT32 iLarger = m_eTaker > m_eGiver ? m_eTaker : m_eGiver;
  AInteractionEventManager* pEvents = AInteractionEventManager::GetSingleton();
  // Taker and giver serve as positions in the unit list, so the larger one must lie inside it: a
  // taker of 2 with two units ends here.
  if (iLarger >= a_rUnits.m_iNumUnits || m_eTaker < 0 || m_eGiver < 0 || !pEvents) return;
  AUnit* pTaker = a_rUnits.GetUnit(m_eTaker);
  AUnit* pGiver = a_rUnits.GetUnit(m_eGiver);
  if (!pTaker || !pGiver || !pTaker->GetUnitType() || !pGiver->GetUnitType()) return;
  // Events are matched by the names of unit types, so a gift between two other units of the same
  // types fits as well.
  const TPString8& rTaker = pTaker->GetUnitType()->GetName();
  const TPString8& rGiver = pGiver->GetUnitType()->GetName();
  AInteractionEventManager::Cursor oCursor;
  for (AInteractionEvent* pEvent = pEvents->FirstEvent(&TGetClass(AInteractionGiftEvent), oCursor); pEvent;
       pEvent = pEvents->NextEvent(&TGetClass(AInteractionGiftEvent), oCursor))
  {
    const TFLOAT fAge = pEvent->GetAge();
    // Here the limits themselves still count, unlike in Evaluate: with 10 and 60, events aged 10
    // or 60 are considered.
    if (fAge < m_fMinTimeHeld || (m_fMaxTimeHeld > 0.0f && fAge > m_fMaxTimeHeld)) continue;
    AInteractionGiftEvent* pGift = static_cast<AInteractionGiftEvent*>(pEvent);
    if (pGift->GetReceiver() == rTaker && pGift->GetGiver() == rGiver)
    {
      SetUnitResult(m_eTaker, m_eTaker, TTRUE);
      SetUnitResult(m_eGiver, m_eGiver, TTRUE);
      return;
    }
    // The gift went the other way, so the roles are exchanged. With taker 0 and giver 1, unit 0
    // passes in role 1 and unit 1 in role 0.
    if (pGift->GetReceiver() == rGiver && pGift->GetGiver() == rTaker)
    {
      SetUnitResult(m_eGiver, m_eTaker, TTRUE);
      SetUnitResult(m_eTaker, m_eGiver, TTRUE);
      return;
    }
  }
}

// The older gift activity

TBOOL AGift_DeprecatedActivity::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const PBPropertyValue* pValue = pProperty->GetValue();
    if (strcmp(szName, "object") == 0)
      AInteractionData::ReadPString(pValue, m_Object, "AGift_DeprecatedActivity", szName);
    else if (strcmp(szName, "swap") == 0)
      AInteractionData::ReadBool(pValue, m_bSwap, "AGift_DeprecatedActivity", szName);
    else if (strcmp(szName, "remove") == 0)
      AInteractionData::ReadBool(pValue, m_bRemove, "AGift_DeprecatedActivity", szName);
    else if (strcmp(szName, "suggestfsm") == 0 && AInteractionData::ReadPString(pValue, m_SuggestFSM, "AGift_DeprecatedActivity", szName))
      m_bSuggest = TTRUE;
  }
  // The two triggers are read only together with "suggestfsm", which may stand after them in the
  // block, hence the second pass.
  for (const PBProperties::PBProperty* pProperty = m_bSuggest ? a_pBlock->Begin() : TNULL; pProperty && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    if (strcmp(szName, "forcetrigger") == 0)
      AInteractionData::ReadPString(pProperty->GetValue(), m_ForceTrigger, "AGift_DeprecatedActivity", szName);
    else if (strcmp(szName, "overridetrigger") == 0)
      AInteractionData::ReadPString(pProperty->GetValue(), m_OverrideTrigger, "AGift_DeprecatedActivity", szName);
  }
  return AInteractionActivityBoolean::Parse(a_pBlock);
}

TINT32 AGift_DeprecatedActivity::Update(AInteractionSequence* a_pSequence)
{
  if (!a_pSequence) return RESULT_FINISHED;
  // Removal takes precedence over a swap when both are set. It affects the one participant at the
  // category's position, while plain giving below visits the units of the category.
  if (m_bRemove)
  {
    AGiftComponent* pComponent = GiftActivitiesComponent(a_pSequence->GetParticipantUnit(m_eCategory));
    // TakeGift gives up ownership, so the gift has to be deleted here. Deleting null does nothing
    // when the unit held none.
    if (pComponent) delete pComponent->TakeGift();
  }
  else if (m_bSwap)
    Swap(a_pSequence);
  else
    InteractionForEachCategoryUnit(a_pSequence, m_eCategory, [this](AUnit* a_pUnit) {
      AGiftComponent* pComponent = GiftActivitiesComponent(a_pUnit);
      if (!pComponent) return;
      AGift* pGift = new AGift(m_Object);
      // A component that accepts the gift keeps it, so each unit needs a new one, and a refused
      // gift must be deleted here.
      if (!pComponent->ReceiveGift(pGift)) delete pGift;
    });
  return RESULT_FINISHED;
}

void AGift_DeprecatedActivity::Swap(AInteractionSequence* a_pSequence)
{
  AUnit* pFrom = a_pSequence->GetParticipantUnit(0);
  AUnit* pTo = a_pSequence->GetParticipantUnit(1);
  // The gift goes from participant 0 to participant 1, or the other way round when the category is
  // not 0.
  if (m_eCategory != 0)
  {
    AUnit* pSwap = pFrom;
    pFrom = pTo;
    pTo = pSwap;
  }
  AGiftComponent* pFromComponent = GiftActivitiesComponent(pFrom);
  AGiftComponent* pToComponent = GiftActivitiesComponent(pTo);
  AGift* pGift = pFromComponent ? pFromComponent->TakeGift() : TNULL;
  // A giver that holds no gift, or has no gift component, hands over a new one made from "object".
  if (!pGift) pGift = new AGift(m_Object);
  if (!pToComponent || !pToComponent->ReceiveGift(pGift))
  {
    // No component has accepted the gift, so it is deleted, even if it was taken from the giver,
    // and the sequence continues with the false branch.
    delete pGift;
    RunFalseBranch(a_pSequence);
    return;
  }
  // The receiver's component holds the gift from here on, so it is only read and not deleted.
  GiftActivitiesRecord(pFrom, pTo, pGift->GetInteraction(), 0);
  // The receiver cannot be null at this point, because its component was found through it.
  if (m_bSuggest) ApplySuggestion(pTo);
  RunTrueBranch(a_pSequence);
}

void AGift_DeprecatedActivity::ApplySuggestion(AUnit* a_pUnit)
{
  // The three components are looked up separately, so a unit that lacks one still gets the rest of
  // the suggestion.
  if (AAnimalAttributes* pAttributes = a_pUnit->GetComponent<AAnimalAttributes>()) pAttributes->SetSuggestion(1.0f);
  if (AUnitBehaviour* pBehaviour = a_pUnit->GetComponent<AUnitBehaviour>()) pBehaviour->StartSuggestion(m_SuggestFSM, TNULL, TFALSE);
  AInteractionComponent* pComponent = a_pUnit->GetComponent<AInteractionComponent>();
  // A unit whose interactions are disabled gets the suggestion but no forced trigger.
  if (pComponent && !pComponent->IsInteractionDisabled()) pComponent->SetForcedInteraction(m_ForceTrigger, m_OverrideTrigger, 360.0f);
}
