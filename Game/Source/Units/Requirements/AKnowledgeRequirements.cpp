/*
 * Tests what units have talked about, heard or learned, and lets one unit's knowledge spread to
 * others. Each Parse reads its own keys and then hands the block to its base class; each
 * requirement's Evaluate walks the unit list and records verdicts through SetUnitResult. The
 * rumour and topic requirements also set the weight of the mask, which they invert themselves
 * because SetUnitResult turns round only the unit bits. APropagateKnowledgeActivity writes the
 * per-unit knowledge that APlayerKnowledgeRequirement reads, both finding the question's index
 * through APlayerKnowledgeManager.
 */
#include <strings.h>

#include "Units/Activities/APropagateKnowledgeActivity.h"
#include "Units/Core/AUnit.h"
#include "Units/Interaction/AInteractionCategoryUnits.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionEvent.h"
#include "Units/Interaction/AInteractionEventManager.h"
#include "Units/Interaction/AInteractionUnitList.h"
#include "Units/Interaction/AUnitGameEventComponent.h"
#include "Units/Player/APlayerKnowledgeManager.h"
#include "Units/Player/AUnitPlayerKnowledgeComponent.h"
#include "Units/Requirements/AConversationRequirement.h"
#include "Units/Requirements/APlayerKnowledgeRequirement.h"
#include "Units/Requirements/ARumourRequirement.h"
#include "Units/Requirements/ATopicTypeRequirement.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AConversationRequirement, AInteractionRequirement, 0, 1)
TDEFINE_CLASS(ARumourRequirement, AInteractionRequirement, 0, 1)
TDEFINE_CLASS(ATopicTypeRequirement, AInteractionRequirement, 0, 1)
TDEFINE_CLASS(APlayerKnowledgeRequirement, AInteractionRequirement, 0, 1)
TDEFINE_CLASS(APropagateKnowledgeActivity, AInteractionActivity, 0, 1)

namespace {

AUnitGameEventComponent* KnowledgeRequirementsStore(const AUnit* a_pUnit)
{
  return a_pUnit ? a_pUnit->GetComponent<AUnitGameEventComponent>() : TNULL;
}

AUnitPlayerKnowledgeComponent* KnowledgeRequirementsKnowledge(const AUnit* a_pUnit)
{
  // The static cast holds because the lookup asks for exactly this class.
  return a_pUnit ? static_cast<AUnitPlayerKnowledgeComponent*>(a_pUnit->GetComponentExact(&TGetClass(AUnitPlayerKnowledgeComponent))) : TNULL;
}

}  // namespace

// Conversations

TBOOL AConversationRequirement::Parse(const PBProperties* a_pBlock)
{
  // Keys may come in any order, and the mode decides which of these values count, so they are only
  // remembered here and read after the loop.
  const PBPropertyValue* pCompare = TNULL;
  const PBPropertyValue* pTime = TNULL;
  const PBPropertyValue* pSpan = TNULL;
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const char* szText = TNULL;
    if (AInteractionData::IsKey(szName, "action"))
    {
      // An action that cannot be read leaves the mode as it was, while a readable but unknown one
      // sets MODE_NONE.
      if (!AInteractionData::ReadString(pProperty->GetValue(), szText, "AConversationRequirement", szName)) continue;
      if (strcmp(szText, "lastplayerinteraction") == 0)
        m_ui8Mode = MODE_TIME_SINCE;
      else if (strcmp(szText, "lastplayerinteractionfreq") == 0)
        m_ui8Mode = MODE_FREQUENCY;
      else
        m_ui8Mode = MODE_NONE;
    }
    else if (AInteractionData::IsKey(szName, "compare"))
      pCompare = pProperty->GetValue();
    else if (AInteractionData::IsKey(szName, "time"))
      pTime = pProperty->GetValue();
    else if (AInteractionData::IsKey(szName, "timespan"))
      pSpan = pProperty->GetValue();
  }
  if (m_ui8Mode != MODE_NONE)
  {
    TPString8 oCompare;
    // An unknown operator name leaves m_ui8Compare unchanged, and parsing goes on.
    if (pCompare && AInteractionData::ReadPString(pCompare, oCompare, "AConversationRequirement", "compare")) ParseComparison(oCompare, m_ui8Compare);
    if (pTime) AInteractionData::ReadNumber(pTime, m_fTime, "AConversationRequirement", "time");
    if (pSpan && m_ui8Mode == MODE_FREQUENCY) AInteractionData::ReadNumber(pSpan, m_fTimeSpan, "AConversationRequirement", "timespan");
  }
  return AInteractionRequirement::Parse(a_pBlock);
}

void AConversationRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  // Without a mode nothing is recorded, so all units keep their set bits, inverted or not.
  if (m_ui8Mode == MODE_NONE) return;
  for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
  {
    AUnit* pUnit = a_rUnits.m_apUnits[i];
    AInteractionComponent* pComponent = pUnit ? pUnit->GetComponent<AInteractionComponent>() : TNULL;
    // A unit without an interaction component fails here, which becomes a pass when the
    // requirement is inverted.
    TBOOL bPasses = TFALSE;
    // m_fTime has two meanings. In MODE_TIME_SINCE it is the time compared with the last
    // conversation; in MODE_FREQUENCY it is a number of conversations. With "greaterthan", "time"
    // 3 and "timespan" 60, a unit with 4 conversations within 60 passes (4 > 3) and one with 3
    // fails.
    if (pComponent && m_ui8Mode == MODE_TIME_SINCE)
      bPasses = Compare(m_ui8Compare, pComponent->GetTimeSinceLastConversation(), m_fTime);
    else if (pComponent)
      bPasses = Compare(m_ui8Compare, TFLOAT(pComponent->CountConversationsWithin(m_fTimeSpan)), m_fTime);
    SetUnitResult(m_eCategory, i, bPasses);
  }
}

// Rumours

ARumourRequirement::ARumourRequirement() : m_bOccurring(TTRUE), m_pEventClass(TNULL), m_eUnitKnows(UNIT_NOT_TESTED), m_iMutateLevel(255)
{
  // Replaces the base default of all roles. The "category" key can still change it, as the base
  // Parse runs later.
  m_eCategory = 0;
}

TBOOL ARumourRequirement::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const PBPropertyValue* pValue = pProperty->GetValue();
    const char* szText = TNULL;
    TBOOL bValue = TFALSE;
    if (AInteractionData::IsKey(szName, "event"))
    {
      // A bad event name ends parsing at once, so later keys and the base keys, such as "name" and
      // "invert", are not read.
      if (!AInteractionData::ReadString(pValue, szText, "ARumourRequirement", szName)) return TFALSE;
      m_pEventClass = AInteractionEventManager::FindEventKind(szText);
      if (!m_pEventClass)
      {
        TUtil::Log(TUtil::LogType_Warning, "ARumourRequirement: \"%s\" names no event kind; dropped\n", szText);
        return TFALSE;
      }
    }
    else if (AInteractionData::IsKey(szName, "occuring"))
      AInteractionData::ReadBool(pValue, m_bOccurring, "ARumourRequirement", szName);
    else if (AInteractionData::IsKey(szName, "unitknows"))
    {
      // Only a readable value turns the test on; without the key the state stays UNIT_NOT_TESTED
      // and knowledge plays no part.
      if (AInteractionData::ReadBool(pValue, bValue, "ARumourRequirement", szName)) m_eUnitKnows = bValue ? UNIT_KNOWS : UNIT_DOES_NOT_KNOW;
    }
    else if (AInteractionData::IsKey(szName, "mutatelevel"))
      AInteractionData::ReadInt(pValue, m_iMutateLevel, "ARumourRequirement", szName);
  }
  return AInteractionRequirement::Parse(a_pBlock);
}

void ARumourRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  AInteractionEventManager* pEvents = AInteractionEventManager::GetSingleton();
  AInteractionEvent* pEvent = pEvents ? pEvents->FindEvent(m_pEventClass) : TNULL;
  TFLOAT fWeight = 0.0f;
  // Three outcomes follow. If no event is wanted and none is found, the weight is 1 and all units
  // keep their bits. If one is wanted and found, the weight is its strength and the units are
  // tested. On a mismatch the weight is 0 and the unit bits stay set, so the weight carries the
  // refusal.
  if (!m_bOccurring && !pEvent)
    fWeight = 1.0f;
  else if (m_bOccurring == (pEvent != TNULL))
  {
    // pEvent is not null here: the branch above has taken the case where both sides are false, so
    // this one is reached only when an event was wanted and found.
    fWeight = pEvent->GetCurrentStrength();
    for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
    {
      TBOOL bPasses = TTRUE;
      if (m_eUnitKnows != UNIT_NOT_TESTED)
      {
        AUnitGameEventComponent* pStore = KnowledgeRequirementsStore(a_rUnits.m_apUnits[i]);
        const TBOOL bKnows = pStore && pStore->HasEvent(pEvent);
        // The level matters only for a unit that knows the event, and only from 0 to 127, the
        // non-negative range of TINT8; the default 255 skips the test. With "mutatelevel" 2, a
        // stored value of 2 passes and 3 fails.
        if (bKnows && m_iMutateLevel >= 0 && m_iMutateLevel <= 127) bPasses = TINT8(m_iMutateLevel & 0xFF) == pStore->GetEventValue(pEvent);
        // Runs after the level test so that it has the last word: a unit that must not know the
        // event fails even if its level matches.
        if ((!bKnows && m_eUnitKnows == UNIT_KNOWS) || (bKnows && m_eUnitKnows == UNIT_DOES_NOT_KNOW)) bPasses = TFALSE;
      }
      SetUnitResult(m_eCategory, i, bPasses);
    }
  }
  // The strength is turned round too: 0.25 becomes 0.75 when inverted.
  m_oMask.m_fWeight = m_bInvert ? 1.0f - fWeight : fWeight;
}

// Topics

TBOOL ATopicTypeRequirement::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const char* szText = TNULL;
    if (strcasecmp(szName, "type") == 0)
    {
      // Bits are added up, so several "type" keys widen the mask instead of replacing it.
      if (AInteractionData::ReadString(pProperty->GetValue(), szText, "ATopicTypeRequirement", szName)) m_uiTypes |= AInteractionEvent::GetCategoryBit(szText);
    }
    else if (strcasecmp(szName, "notopicoftype") == 0)
    {
      if (AInteractionData::ReadString(pProperty->GetValue(), szText, "ATopicTypeRequirement", szName))
        m_uiNotTypes |= AInteractionEvent::GetCategoryBit(szText);
    }
  }
  return AInteractionRequirement::Parse(a_pBlock);
}

void ATopicTypeRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  TFLOAT fAny = 0.0f;
  for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
  {
    AUnitGameEventComponent* pStore = KnowledgeRequirementsStore(a_rUnits.m_apUnits[i]);
    // Wanted types are asked for together, while below a single unwanted type is enough to refuse.
    // Only the low 16 bits of either mask reach the store.
    TBOOL bPasses = pStore && pStore->HasEventWithAllFlags(TUINT16(m_uiTypes));
    if (pStore && m_uiNotTypes != 0)
    {
      if (pStore->HasEventWithAnyFlag(TUINT16(m_uiNotTypes)))
      {
        // An unwanted topic outranks the wanted ones, and skipping the rest keeps this unit from
        // raising the weight.
        SetUnitResult(m_eCategory, i, TFALSE);
        continue;
      }
      // With only "notopicoftype" given, having none of those topics is all that is asked. A unit
      // without an event store still fails.
      if (m_uiTypes == 0) bPasses = TTRUE;
    }
    // Noted before inversion: one passing unit makes the weight 1, or 1 - 1 = 0 when inverted. An
    // empty list gives 0, or 1 when inverted.
    if (bPasses) fAny = 1.0f;
    SetUnitResult(m_eCategory, i, bPasses);
  }
  m_oMask.m_fWeight = m_bInvert ? 1.0f - fAny : fAny;
}

// The player's answers

TBOOL APlayerKnowledgeRequirement::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    if (AInteractionData::IsKey(szName, "question"))
      AInteractionData::ReadPString(pProperty->GetValue(), m_Question, "APlayerKnowledgeRequirement", szName);
    else if (AInteractionData::IsKey(szName, "answer") &&
             AInteractionData::ReadPString(pProperty->GetValue(), m_Answer, "APlayerKnowledgeRequirement", szName))
    {
      // The two words are matched in exact case and act as switches; other text is compared with
      // the player's answer in Evaluate.
      if (strcmp(m_Answer.GetString(), "any") == 0)
        m_bAnyAnswer = TTRUE;
      else if (strcmp(m_Answer.GetString(), "none") == 0)
        m_bNoAnswer = TTRUE;
    }
  }
  // Must follow the loop, which reads the question's name. Registering it here gives it an index
  // for later lookups, and the search first keeps it from being added twice.
  if (APlayerKnowledgeManager* pKnowledge = APlayerKnowledgeManager::GetSingleton())
    if (pKnowledge->FindQuestion(m_Question) == -1) pKnowledge->AddQuestion(m_Question);
  return AInteractionRequirement::Parse(a_pBlock);
}

void APlayerKnowledgeRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  APlayerKnowledgeManager* pKnowledge = APlayerKnowledgeManager::GetSingleton();
  TPString8 oAnswer;
  if (pKnowledge) pKnowledge->GetAnswer(oAnswer, m_Question);
  // An empty answer counts as not given. That is also the case without a knowledge manager, so
  // "none" then passes.
  const TBOOL bAnswered = !oAnswer.IsEmpty();
  const TINT32 iQuestion = pKnowledge ? pKnowledge->FindQuestion(m_Question) : -1;
  for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
  {
    TBOOL bPasses;
    // "any" and "none" look only at the player's answer, so all units get the same verdict; "any"
    // wins if both are set.
    if (m_bAnyAnswer)
      bPasses = bAnswered;
    else if (m_bNoAnswer)
      bPasses = !bAnswered;
    else
    {
      AUnitPlayerKnowledgeComponent* pKnows = KnowledgeRequirementsKnowledge(a_rUnits.m_apUnits[i]);
      // For a specific answer the unit itself must know the question, and the player's answer must
      // equal the wanted one exactly.
      bPasses = bAnswered && pKnows && pKnows->HasKnowledge(iQuestion) && m_Answer == oAnswer;
    }
    SetUnitResult(m_eCategory, i, bPasses);
  }
}

// Passing answers on

TBOOL APropagateKnowledgeActivity::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    if (AInteractionData::IsKey(szName, "question")) AInteractionData::ReadPString(pProperty->GetValue(), m_Question, "APropagateKnowledgeActivity", szName);
  }
  return AInteractionActivity::Parse(a_pBlock);
}

TINT32 APropagateKnowledgeActivity::Update(AInteractionSequence* a_pSequence)
{
  APlayerKnowledgeManager* pKnowledge = APlayerKnowledgeManager::GetSingleton();
  const TINT32 iQuestion = pKnowledge ? pKnowledge->FindQuestion(m_Question) : -1;
  auto fnLearn = [iQuestion](AUnit* a_pUnit) {
    // Units without the knowledge component are passed over.
    if (AUnitPlayerKnowledgeComponent* pKnows = KnowledgeRequirementsKnowledge(a_pUnit)) pKnows->SetKnowledge(iQuestion);
  };
  // Without a participant 1 there is nobody to tell.
  if (AUnit* pSecond = a_pSequence ? a_pSequence->GetParticipantUnit(1) : TNULL)
  {
    fnLearn(pSecond);
    // The units of category 2 learn as well, but only when participant 1 exists.
    InteractionForEachCategoryUnit(a_pSequence, 2, fnLearn);
  }
  // Finishes on the first update, whether or not a unit learned something.
  return RESULT_FINISHED;
}
