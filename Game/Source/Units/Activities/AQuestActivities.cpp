/*
 * Runs the quest steps of interactions and tests quest progress for the units taking part. The
 * Parse methods read their own keys and then hand the same block to the base class, so a missing
 * block still reaches the base. The two activities change quests through the quest manager and
 * finish in a single Update, even when nothing matched. The two requirements write a pass or fail
 * for the listed units by index, taken from the manager or, in some modes of the quest
 * requirement, from running quest events. Quest state lives in the two manager singletons, and a
 * missing manager is handled as no progress or no events.
 */
#include <cstring>

#include "Quests/AQuest.h"
#include "Quests/AQuestInstance.h"
#include "Quests/AQuestManager.h"
#include "Units/Activities/AQuestActivity.h"
#include "Units/Activities/AQuestElementActivity.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitType.h"
#include "Units/Interaction/AInteractionCategoryUnits.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionEventManager.h"
#include "Units/Interaction/AInteractionQuestEvent.h"
#include "Units/Interaction/AInteractionUnitList.h"
#include "Units/Requirements/AQuestRequirement.h"
#include "Units/Requirements/ATierActRequirement.h"

using namespace Vorlen;

TDEFINE_CLASS(AQuestActivity, AInteractionActivity, 0, 1)
TDEFINE_CLASS(AQuestElementActivity, AInteractionActivity, 0, 1)
TDEFINE_CLASS(AQuestRequirement, AInteractionRequirement, 0, 1)
TDEFINE_CLASS(ATierActRequirement, AInteractionRequirement, 0, 1)

namespace {

// A boolean key: true sets a_uiTrue, false a_uiFalse (either may be 0).
void QuestActivitiesReadFlag(const PBPropertyValue* a_pValue, const char* a_szKey, TUINT16& a_ruiFlags, TUINT16 a_uiTrue, TUINT16 a_uiFalse)
{
  // Bits are added and not cleared, so an unreadable value leaves the flags as they were. If a key
  // with two opposite bits appears once as true and once as false, both bits stay set, and the
  // tests below then follow the true one.
  TBOOL bValue = TFALSE;
  if (!AInteractionData::ReadBool(a_pValue, bValue, "AQuestRequirement", a_szKey)) return;
  a_ruiFlags |= bValue ? a_uiTrue : a_uiFalse;
}

}  // namespace

// Handing quests out

TBOOL AQuestActivity::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const PBPropertyValue* pValue = pProperty->GetValue();
    const char* szText = TNULL;
    TBOOL bValue = TFALSE;
    if (strcmp(szName, "name") == 0)
      AInteractionData::ReadPString(pValue, m_QuestName, "AQuestActivity", szName);
    else if (strcmp(szName, "forcestate") == 0 && AInteractionData::ReadString(pValue, szText, "AQuestActivity", szName))
    {
      // Any other text leaves the forced state as it was, which after construction is FORCE_NONE.
      if (strcmp(szText, "completed") == 0) m_eForceState = FORCE_COMPLETED;
      if (strcmp(szText, "failed") == 0) m_eForceState = FORCE_FAILED;
    }
    else if (strcmp(szName, "thank") == 0 && AInteractionData::ReadBool(pValue, bValue, "AQuestActivity", szName) && bValue)
      m_uiThankFlags |= THANK;
    else if (strcmp(szName, "thankonbehalf") == 0 && AInteractionData::ReadBool(pValue, bValue, "AQuestActivity", szName) && bValue)
      m_uiThankFlags |= THANK_ON_BEHALF;
  }
  // Has to run before the base Parse: the base handles "category" and can then replace this 0. In
  // the other order a category from the block would be lost.
  if (m_uiThankFlags == 0) m_eCategory = 0;
  return AInteractionActivity::Parse(a_pBlock);
}

TINT32 AQuestActivity::Update(AInteractionSequence* a_pSequence)
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  if (!pQuests || !a_pSequence) return RESULT_FINISHED;
  if (m_eForceState == FORCE_NONE)
  {
    // Without a forced state a thank flag makes this a no-op that still finishes, so the sequence
    // moves on.
    if (m_uiThankFlags == 0) pQuests->AssignQuest(a_pSequence->GetParticipantUnit(m_eCategory), m_QuestName);
    return RESULT_FINISHED;
  }
  // With category 9 no participant is looked up, and the search below goes by quest name alone.
  AUnit* pUnit = m_eCategory != 9 ? a_pSequence->GetParticipantUnit(m_eCategory) : TNULL;
  AQuestInstance* pMatch = TNULL;
  // The loop has no early exit, so the last fitting instance wins: with fits at indexes 0 and 2,
  // the one at 2 is changed and the one at 0 stays as it is.
  for (TINT32 i = 0; i < pQuests->GetNumAssignedQuests(); i++)
  {
    AQuestInstance* pInstance = pQuests->GetAssignedQuest(i);
    if (!pInstance) continue;
    AQuest* pQuest = pInstance->GetQuest();
    // Either test is enough: the quest's name, or the participant being the giver. An instance
    // without a quest can therefore still match by its giver.
    if ((pQuest && pQuest->GetName() == m_QuestName) || (pUnit && pInstance->GetGiverUnit() == pUnit)) pMatch = pInstance;
  }
  // The ForceState number is passed straight on as the element result, so 0 and 1 must keep
  // meaning complete and failed on both sides.
  if (pMatch) pMatch->SetAllElementsResult(m_eForceState);
  return RESULT_FINISHED;
}

// Completing an element

TBOOL AQuestElementActivity::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const PBPropertyValue* pValue = pProperty->GetValue();
    if (strcmp(szName, "quest") == 0)
      AInteractionData::ReadPString(pValue, m_QuestName, "AQuestElementActivity", szName);
    else if (strcmp(szName, "questinstancenum") == 0)
      AInteractionData::ReadInt(pValue, m_iInstanceNum, "AQuestElementActivity", szName);
    else if (strcmp(szName, "elementnum") == 0)
      AInteractionData::ReadInt(pValue, m_iElementNum, "AQuestElementActivity", szName);
    else if (strcmp(szName, "completed") == 0)
      AInteractionData::ReadBool(pValue, m_bCompleted, "AQuestElementActivity", szName);
  }
  return AInteractionActivity::Parse(a_pBlock);
}

TINT32 AQuestElementActivity::Update(AInteractionSequence*)
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  AQuestInstance* pInstance = pQuests ? pQuests->FindAssignedQuest(m_QuestName, m_iInstanceNum) : TNULL;
  // "elementnum" counts from 1 and the instance from 0, so 3 in the data completes the element at
  // index 2.
  if (pInstance) pInstance->SetElementResult(m_iElementNum - 1, AQuestInstance::RESULT_COMPLETE, TTRUE);
  return RESULT_FINISHED;
}

// The quest requirement

TBOOL AQuestRequirement::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const PBPropertyValue* pValue = pProperty->GetValue();
    TBOOL bValue = TFALSE;
    if (strcmp(szName, "quest") == 0)
      AInteractionData::ReadPString(pValue, m_QuestName, "AQuestRequirement", szName);
    else if (strcmp(szName, "questelement") == 0)
    {
      // The mode is switched on only by a readable number, as the index is needed to evaluate it.
      if (AInteractionData::ReadInt(pValue, m_iQuestElement, "AQuestRequirement", szName)) m_uiFlags |= FLAG_ELEMENT;
    }
    else if (strcmp(szName, "event") == 0)
      QuestActivitiesReadFlag(pValue, szName, m_uiFlags, FLAG_EVENT, 0);
    else if (strcmp(szName, "exists") == 0)
    {
      // The key's presence selects the mode and its value the expected answer, so "exists" false
      // is a real test that passes when no event is found, not the same as leaving the key out.
      m_uiFlags |= FLAG_EXISTS;
      QuestActivitiesReadFlag(pValue, szName, m_uiFlags, FLAG_MUST_EXIST, 0);
    }
    else if (strcmp(szName, "given") == 0)
    {
      m_uiFlags |= FLAG_GIVEN_MODE;
      QuestActivitiesReadFlag(pValue, szName, m_uiFlags, FLAG_GIVEN, FLAG_NOT_GIVEN);
    }
    else if (strcmp(szName, "givenbyunit") == 0)
    {
      // Unlike the keys read through the helper, false here clears the bit, so the last readable
      // value counts.
      if (AInteractionData::ReadBool(pValue, bValue, "AQuestRequirement", szName))
        m_uiFlags = bValue ? TUINT16(m_uiFlags | FLAG_GIVEN_BY_UNIT) : TUINT16(m_uiFlags & ~FLAG_GIVEN_BY_UNIT);
    }
    else if (strcmp(szName, "satisfied") == 0)
      QuestActivitiesReadFlag(pValue, szName, m_uiFlags, FLAG_SATISFIED, FLAG_NOT_SATISFIED);
    else if (strcmp(szName, "thanked") == 0)
      QuestActivitiesReadFlag(pValue, szName, m_uiFlags, FLAG_THANKED, FLAG_NOT_THANKED);
    else if (strcmp(szName, "interestweight") == 0)
    {
      if (AInteractionData::ReadNumber(pValue, m_fInterestWeight, "AQuestRequirement", szName)) m_uiFlags |= FLAG_STRENGTH;
    }
  }
  return AInteractionRequirement::Parse(a_pBlock);
}

void AQuestRequirement::SetAllUnits(const AInteractionUnitList& a_rUnits, TBOOL a_bPasses)
{
  for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++) SetUnitResult(9, i, a_bPasses);
}

TBOOL AQuestRequirement::MatchesFlags(const AInteractionQuestEvent* a_pEvent) const
{
  // A pair with neither bit set is not checked. With "satisfied" false and no "thanked", an
  // unsatisfied event passes whether it was thanked or not.
  if ((m_uiFlags & (FLAG_SATISFIED | FLAG_NOT_SATISFIED)) && a_pEvent->IsSatisfied() != ((m_uiFlags & FLAG_SATISFIED) != 0)) return TFALSE;
  if ((m_uiFlags & (FLAG_THANKED | FLAG_NOT_THANKED)) && a_pEvent->IsThanked() != ((m_uiFlags & FLAG_THANKED) != 0)) return TFALSE;
  return TTRUE;
}

TBOOL AQuestRequirement::IsElementDone() const
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  if (!pQuests) return TFALSE;
  // A completed quest counts as having its elements done, whatever the index, so the assigned
  // instance is looked up only after this test fails. Both lookups use instance number 1.
  if (pQuests->IsQuestComplete(m_QuestName, 1)) return TTRUE;
  AQuestInstance* pInstance = pQuests->FindAssignedQuest(m_QuestName, 1);
  return pInstance && pInstance->IsElementComplete(m_iQuestElement - 1);
}

TBOOL AQuestRequirement::IsGiven() const
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  if (!pQuests) return TFALSE;
  // With no quest name, any assigned quest will do; completed quests count only when a name is
  // given.
  if (m_QuestName.IsEmpty()) return pQuests->GetNumAssignedQuests() > 0;
  return pQuests->FindAssignedQuest(m_QuestName, 1) || pQuests->IsQuestComplete(m_QuestName, 1);
}

void AQuestRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  AInteractionEventManager* pEvents = AInteractionEventManager::GetSingleton();
  const TClass* pQuestEvent = &TGetClass(AInteractionQuestEvent);
  AInteractionEventManager::Cursor oCursor;
  // The modes exclude each other and the first set bit in this order wins: element, event, exists,
  // given, given by unit. With none set, no result is written here. In element mode a missing
  // "satisfied" acts like false: "questelement" 2 alone passes while the element at index 1 is not
  // done.
  if (m_uiFlags & FLAG_ELEMENT)
    SetAllUnits(a_rUnits, IsElementDone() == ((m_uiFlags & FLAG_SATISFIED) != 0));
  else if (m_uiFlags & FLAG_EVENT)
    for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
    {
      SetUnitResult(9, i, TFALSE);
      // Events are compared by unit type name, not by unit, so two units of the same type get the
      // same answer.
      const TPString8 oType = AInteractionEvent::GetUnitTypeName(a_rUnits.m_apUnits[i]);
      TBOOL bPasses = TFALSE;
      // FirstEvent restarts the walk for each unit, which lets them share one cursor.
      for (AInteractionEvent* pEvent = pEvents ? pEvents->FirstEvent(pQuestEvent, oCursor) : TNULL; pEvent && !bPasses;
           pEvent = pEvents->NextEvent(pQuestEvent, oCursor))
      {
        // The cast relies on the walk being asked for quest events only.
        AInteractionQuestEvent* pQuest = static_cast<AInteractionQuestEvent*>(pEvent);
        bPasses = pQuest->GetUnitName() == oType && pQuest->GetQuest() && pQuest->GetQuest()->GetName() == m_QuestName && MatchesFlags(pQuest);
      }
      SetUnitResult(m_eCategory, i, bPasses);
    }
  else if (m_uiFlags & FLAG_EXISTS)
  {
    // Kept apart from the loop variable, which has already moved to the next event when the loop
    // ends. The first event with the quest's name decides; later ones are not tried if its flags
    // or strength fail.
    AInteractionQuestEvent* pFound = TNULL;
    for (AInteractionEvent* pEvent = pEvents ? pEvents->FirstEvent(pQuestEvent, oCursor) : TNULL; pEvent && !pFound;
         pEvent = pEvents->NextEvent(pQuestEvent, oCursor))
    {
      AInteractionQuestEvent* pQuest = static_cast<AInteractionQuestEvent*>(pEvent);
      if (pQuest->GetQuest() && pQuest->GetQuest()->GetName() == m_QuestName) pFound = pQuest;
    }
    TBOOL bPasses = (pFound != TNULL) == ((m_uiFlags & FLAG_MUST_EXIST) != 0);
    // Reached with an event only when one must exist, so flags and strength play no part in
    // "exists" false. The strength must be above the weight: with 0.5 in the data, exactly 0.5
    // fails.
    if (pFound && bPasses) bPasses = MatchesFlags(pFound) && (!(m_uiFlags & FLAG_STRENGTH) || pFound->GetCurrentStrength() > m_fInterestWeight);
    SetAllUnits(a_rUnits, bPasses);
  }
  else if (m_uiFlags & FLAG_GIVEN_MODE)
    SetAllUnits(a_rUnits, IsGiven() == ((m_uiFlags & FLAG_GIVEN) != 0));
  else if (m_uiFlags & FLAG_GIVEN_BY_UNIT)
  {
    AQuestManager* pQuests = AQuestManager::GetSingleton();
    for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
    {
      TBOOL bPasses = TFALSE;
      for (TINT32 q = 0; pQuests && q < pQuests->GetNumAssignedQuests() && !bPasses; q++)
      {
        AQuestInstance* pInstance = pQuests->GetAssignedQuest(q);
        // The quest name is not compared here: any assigned quest given by the unit passes.
        bPasses = pInstance && pInstance->GetGiverUnit() == a_rUnits.m_apUnits[i];
      }
      SetUnitResult(m_eCategory, i, bPasses);
    }
  }
}

// The story's progress

TBOOL ATierActRequirement::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const PBPropertyValue* pValue = pProperty->GetValue();
    // A value that is not an integer is skipped and the member keeps what it had.
    if (strcmp(szName, "act") == 0 && AInteractionData::IsInt(pValue))
      m_iAct = pValue->GetInteger();
    else if (strcmp(szName, "tier") == 0 && AInteractionData::IsInt(pValue))
      m_iTier = pValue->GetInteger();
  }
  return AInteractionRequirement::Parse(a_pBlock);
}

void ATierActRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  const TINT32 iAct = pQuests ? pQuests->GetAct() : 0;
  const TINT32 iTier = pQuests ? pQuests->GetTier() : 0;
  // The story must be past the given point, not at it. For act 2, tier 3: act 2 tier 3 fails, act
  // 2 tier 4 passes, and act 3 passes at any tier. Without a manager the comparison runs with act
  // 0, tier 0.
  const TBOOL bPasses = iAct > m_iAct || (iAct == m_iAct && iTier > m_iTier);
  for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++) SetUnitResult(9, i, bPasses);
}
