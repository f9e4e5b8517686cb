/*
 * Holds an interaction until activity time reaches a period and, if a quest is named, until that
 * quest's state lets it go. Parse settles the period once and Update compares it with the
 * sequence's cursor on each call. An exempt unit or a different quest tier ends the wait before
 * the period is looked at.
 */
#include "Units/Activities/AWaitActivity.h"

#include "ARandom.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Quests/AQuestManager.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitType.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TDEFINE_CLASS(AWaitActivity, AInteractionActivity, 0, 1)

namespace {

constexpr const char* kWaitOwner = "AWaitActivity";
// More participants than an interaction takes.
constexpr TINT32 kWaitMaxUnits = 32;

// A missing entry or one that is not a number counts as 0.
TFLOAT WaitArrayNumber(const PBPropertyValue* a_pValue)
{
  if (!a_pValue) return 0.0f;
  return a_pValue->GetType() == PBPropertyValue::Type::Float || a_pValue->GetType() == PBPropertyValue::Type::Int ? a_pValue->GetFloat() : 0.0f;
}

}  // namespace

TBOOL AWaitActivity::Parse(const PBProperties* a_pBlock)
{
  if (!a_pBlock) return TFALSE;
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("quest")) AInteractionData::ReadPString(pValue, m_Quest, kWaitOwner, "quest");
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("unitexempt")) AInteractionData::ReadPString(pValue, m_UnitExempt, kWaitOwner, "unitexempt");
  const PBPropertyValue* pPeriod = a_pBlock->GetProperty("period");
  const PBPropertyValue* pRandom = a_pBlock->GetProperty("random");
  // "period" comes first, then a named quest with no delay, then "random", so "random" is ignored
  // when a quest is given. The quest must therefore be read before this choice.
  if (pPeriod)
    AInteractionData::ReadNumber(pPeriod, m_fPeriod, kWaitOwner, "period");
  else if (!m_Quest.IsEmpty())
    m_fPeriod = 0.0f;
  else if (const PBPropertyValueArray* pRange = pRandom ? AInteractionData::ReadArray(pRandom, kWaitOwner, "random") : TNULL)
  {
    const TFLOAT fLow = pRange->GetSize() > 0 ? WaitArrayNumber(pRange->GetValue(0)) : 0.0f;
    const TFLOAT fHigh = pRange->GetSize() > 1 ? WaitArrayNumber(pRange->GetValue(1)) : fLow;
    ARandom* pRandomSource = ARandom::GetSingleton();
    const TFLOAT t = pRandomSource ? pRandomSource->m_oRandom.GetFloat() : 0.0f;
    // Drawn once here, so repeated runs of this activity wait equally long. A range of 2 to 6 with
    // t at 0.25 gives 3; without a random source the low end is used.
    m_fPeriod = fLow + (fHigh - fLow) * t;
  }
  else
    return TFALSE;
  if (!m_Quest.IsEmpty())
    if (const char* szState = AInteractionData::AsString(a_pBlock->GetProperty("queststate")))
    {
      if (T2String8::CompareNoCase(szState, "complete") == 0)
        m_eQuestState = QUEST_COMPLETE;
      else if (T2String8::CompareNoCase(szState, "fail") == 0)
        m_eQuestState = QUEST_FAIL;
      else if (T2String8::CompareNoCase(szState, "assigned") == 0)
        m_eQuestState = QUEST_ASSIGNED;
    }
  // 255 means any tier, which is also what an absent key gives.
  TINT32 iTier = 255;
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("tier")) AInteractionData::ReadInt(pValue, iTier, kWaitOwner, "tier");
  m_uiTier = TUINT8(iTier);
  AInteractionActivity::Parse(a_pBlock);
  return TTRUE;
}

TINT32 AWaitActivity::Update(AInteractionSequence* a_pSequence)
{
  if (!a_pSequence) return RESULT_FINISHED;
  if (!m_UnitExempt.IsEmpty())
  {
    AUnit* apUnits[kWaitMaxUnits];
    const TINT32 iCount = a_pSequence->GetCategoryUnits(m_eCategory, apUnits, kWaitMaxUnits);
    for (TINT32 i = 0; i < iCount; i++)
    {
      AUnitType* pType = apUnits[i]->GetUnitType();
      if (pType && T2String8::CompareNoCase(pType->GetName().GetCString(), m_UnitExempt.GetCString()) == 0) return RESULT_FINISHED;
    }
  }
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  // Another tier ends the wait instead of prolonging it, and so does a missing quest manager once
  // a tier is set.
  if (m_uiTier != 255 && (!pQuests || pQuests->GetCurAbsQuestTier() != m_uiTier)) return RESULT_FINISHED;
  const TFLOAT fTime = a_pSequence->GetCursor().m_fActivityTime;
  // A period of 0 passes on the first update, leaving only the quest to wait for.
  if (m_fPeriod > fTime) return RESULT_RUNNING;
  if (m_Quest.IsEmpty()) return RESULT_FINISHED;
  switch (m_eQuestState)
  {
    // Without a quest manager the wait keeps running.
    case QUEST_COMPLETE: return pQuests && pQuests->IsQuestComplete(m_Quest, 1) ? RESULT_FINISHED : RESULT_RUNNING;
    case QUEST_ASSIGNED: return pQuests && pQuests->FindAssignedQuest(m_Quest, 1) ? RESULT_FINISHED : RESULT_RUNNING;
    case QUEST_FAIL: return RESULT_FINISHED;
    default: return RESULT_RUNNING;
  }
}
