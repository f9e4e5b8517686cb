/*
 * Two activities that feed the interaction event system, each finishing on its first Update. The
 * generating one makes or activates an event of its kind, lets units witness it and can force an
 * interaction on them for a time. The propagating one finds an event that already exists, works
 * out a level for it and informs the units of its category. Both turn the "event" word into a
 * class at Parse through the same helper, so Update deals only with class pointers.
 */
#include "ARandom.h"
#include "Units/Activities/AGenerateEventActivity.h"
#include "Units/Activities/APropagateEventActivity.h"
#include "Units/Core/AUnit.h"
#include "Units/Interaction/AInteractionCategoryUnits.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionEvent.h"
#include "Units/Interaction/AInteractionEventManager.h"
#include "Units/Interaction/AUnitGameEventComponent.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AGenerateEventActivity, AInteractionActivity, 0, 1)
TDEFINE_CLASS(APropagateEventActivity, AInteractionActivity, 0, 1)

namespace {

// The kind a data value names; logged when it names none.
const TClass* EventActivitiesReadKind(const PBPropertyValue* a_pValue, const char* a_szOwner)
{
  const char* szWord = TNULL;
  // A value that yields no string gives null here, before the warning below, which is kept for
  // words that were read but match no kind.
  if (!AInteractionData::ReadString(a_pValue, szWord, a_szOwner, "event")) return TNULL;
  const TClass* pClass = AInteractionEventManager::FindEventKind(szWord);
  if (!pClass) TUtil::Log(TUtil::LogType_Warning, "%s: \"%s\" names no event kind\n", a_szOwner, szWord);
  return pClass;
}

}  // namespace

// Generating

TBOOL AGenerateEventActivity::Parse(const PBProperties* a_pBlock)
{
  // A null block is guarded in the start value and in the condition, so it reads nothing and keeps
  // the defaults. When a key is repeated, the later one overrides.
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    if (AInteractionData::IsKey(szName, "event"))
      m_pEventClass = EventActivitiesReadKind(pProperty->GetValue(), "AGenerateEventActivity");
    else if (AInteractionData::IsKey(szName, "forceinteractionperiod"))
      AInteractionData::ReadNumber(pProperty->GetValue(), m_fForceInteractionPeriod, "AGenerateEventActivity", szName);
    else if (AInteractionData::IsKey(szName, "createnew"))
      m_bCreateNew = InteractionIsTrue(pProperty->GetValue());
  }
  // An unknown kind does not fail this Parse: Update then makes no event but still forces the
  // interaction.
  return TTRUE;
}

TINT32 AGenerateEventActivity::Update(AInteractionSequence* a_pSequence)
{
  AInteractionEventManager* pEvents = AInteractionEventManager::GetSingleton();
  AInteractionEvent* pEvent = TNULL;
  // Without a kind there is no event to make; the triggers are still given.
  if (pEvents && m_pEventClass)
  {
    // With "createnew" a further event is made even if one of the kind exists. Without it an
    // existing event leaves pEvent null, so nobody witnesses it again; otherwise activation is
    // tried first and creation is the fallback.
    if (m_bCreateNew)
      pEvent = pEvents->CreateEvent(m_pEventClass);
    else if (!pEvents->FindEvent(m_pEventClass))
    {
      pEvent = pEvents->ActivateEvent(m_pEventClass);
      if (!pEvent) pEvent = pEvents->CreateEvent(m_pEventClass);
    }
  }
  static const TPString8 s_oForced("trigger_force_rumour");
  static const TPString8 s_oOverride("trigger_override_rumour");
  InteractionForEachCategoryUnit(a_pSequence, 9, [&](AUnit* a_pUnit) {
    if (pEvent) pEvent->Witness(a_pUnit);
    // Independent of pEvent: a positive period is enough, and units without an interaction
    // component are passed over.
    if (m_fForceInteractionPeriod > 0.0f)
      if (AInteractionComponent* pComponent = a_pUnit->GetComponent<AInteractionComponent>())
        pComponent->SetForcedInteraction(s_oForced, s_oOverride, m_fForceInteractionPeriod);
  });
  return RESULT_FINISHED;
}

// Propagating

APropagateEventActivity::APropagateEventActivity() : m_pEventClass(TNULL), m_pEvent(TNULL), m_fMutateChance(0.0f), m_iForceMutateLevel(-1)
{
  // The category used when the block has no readable "unit" key; a base class member, so it cannot
  // go in the initialiser list.
  m_eCategory = 0;
}

TBOOL APropagateEventActivity::Parse(const PBProperties* a_pBlock)
{
  // Stays true when there is no "event" key at all; a key that gives no kind makes Parse return
  // false.
  TBOOL bKnown = TTRUE;
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const PBPropertyValue* pValue = pProperty->GetValue();
    const char* szText = TNULL;
    TINT32 iLevel = 0;
    if (AInteractionData::IsKey(szName, "unit"))
    {
      if (AInteractionData::ReadString(pValue, szText, "APropagateEventActivity", szName)) m_eCategory = AInteractionSequence::GetCategoryFromName(szText);
    }
    else if (AInteractionData::IsKey(szName, "event"))
    {
      m_pEventClass = EventActivitiesReadKind(pValue, "APropagateEventActivity");
      bKnown = m_pEventClass != TNULL;
    }
    else if (AInteractionData::IsKey(szName, "mutatechance"))
    {
      if (AInteractionData::ReadNumber(pValue, m_fMutateChance, "APropagateEventActivity", szName))
        m_fMutateChance = m_fMutateChance < 0.0f ? 0.0f : (m_fMutateChance > 1.0f ? 1.0f : m_fMutateChance);
    }
    else if (AInteractionData::IsKey(szName, "forcemutatelevel") && AInteractionData::ReadInt(pValue, iLevel, "APropagateEventActivity", szName))
      m_iForceMutateLevel = TINT8(iLevel);
  }
  return bKnown;
}

TINT32 APropagateEventActivity::Update(AInteractionSequence* a_pSequence)
{
  AInteractionEventManager* pEvents = AInteractionEventManager::GetSingleton();
  // Looked up anew on each Update and cleared again at the end, so no event pointer is kept
  // between runs.
  m_pEvent = pEvents ? pEvents->FindEvent(m_pEventClass) : TNULL;
  if (!m_pEvent) return RESULT_FINISHED;

  // The level comes from the first participant, in participant order, that holds the event; when
  // none does it stays 0.
  TINT32 iLevel = 0;
  const TINT32 iParticipants = a_pSequence ? a_pSequence->GetNumParticipants() : 0;
  for (TINT32 i = 0; i < iParticipants; i++)
  {
    AUnit* pUnit = a_pSequence->GetParticipantUnit(i);
    AUnitGameEventComponent* pStore = pUnit ? pUnit->GetComponent<AUnitGameEventComponent>() : TNULL;
    if (!pStore || !pStore->HasEvent(m_pEvent)) continue;
    iLevel = pStore->GetEventValue(m_pEvent);
    break;
  }

  ARandom* pRandom = ARandom::GetSingleton();
  // Without a random source the draw is 1, which is not below even a chance of 1, so the level
  // does not mutate.
  const TFLOAT fDraw = pRandom ? pRandom->m_oRandom.GetFloat() : 1.0f;
  if (fDraw < m_fMutateChance)
  {
    const TINT32 iMax = m_pEvent->GetMaxMutationLevel();
    // A forced level replaces the current one, and its cap is written back to the member: forced 5
    // with a maximum of 3 gives 3 and stays 3 for later runs. Without one the level rises by a
    // single step, so 2 becomes 3 and 3 stays 3.
    if (m_iForceMutateLevel >= 0)
    {
      if (iMax < m_iForceMutateLevel) m_iForceMutateLevel = TINT8(iMax);
      iLevel = m_iForceMutateLevel;
    }
    else if (iLevel < iMax)
      iLevel++;
  }

  InteractionForEachCategoryUnit(a_pSequence, m_eCategory, [&](AUnit* a_pUnit) { m_pEvent->Inform(a_pUnit, iLevel); });
  m_pEvent = TNULL;
  return RESULT_FINISHED;
}
