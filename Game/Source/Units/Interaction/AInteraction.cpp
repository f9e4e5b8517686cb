/*
 * Turns the property block of an interaction into conditions, unit counts, flags and table
 * indices, and later weighs the interaction against a list of units. Activities and requirements
 * are kept as 16-bit indices into the interaction manager's tables, so the activity table has to
 * be filled before parsing and both tables must keep their order afterwards. In play,
 * AssignParticipants calls EvaluateRequirements, which narrows the caller's mask and works out the
 * effective priority, and then fills the slots from what is left. A mask weight of 0 means that
 * the interaction cannot start. The effective priority is a member, so it reflects the last unit
 * list that got that far.
 */
#include "Units/Interaction/AInteraction.h"

#include <cstring>

#include "ARandom.h"
#include "Core/TMemory.h"
#include "Units/Activities/AInteractionActivity.h"
#include "Units/Components/AUnitProfileComponent.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitFlagSetsManager.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Interaction/AInteractionUnitList.h"
#include "Units/Interaction/AInteractionUnitMask.h"
#include "Units/Requirements/AInteractionRequirement.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// These values stand when the block leaves a key out: one to ten units, priority 1 and a chance of
// 1, which does not change the weight. "stopanimations" and "pauseplayersteering" differ: their
// flags are off here, but ParseFlags turns them on when the keys are absent, so an interaction
// parsed from a null block ends up without them.
AInteraction::AInteraction()
    : m_aPreconditions(10),
      m_aPostconditions(10),
      m_fChance(1.0f),
      m_iPriority(1),
      m_iEffectivePriority(1),
      m_uiFlags(INTERACTION_SWAP_PRIMARY),
      m_aActivities(4),
      m_aRequirements{},
      m_eMinUnitFailBehaviour(MINUNITFAIL_ASSERT),
      m_iMinUnits(1),
      m_iMaxUnits(10),
      m_iMaxUnitsLoaded(10),
      m_iDisplayOrder(0),
      m_iNumRequirements(0),
      m_iHudText(-1),
      m_pPriorityMods(TNULL)
{
}

AInteraction::~AInteraction()
{
  // The block comes from TMalloc, so it goes back through TFree and not delete.
  TFree(m_pPriorityMods);
}

void AInteraction::SetFlag(TUINT32 a_uiFlag, TBOOL a_bSet)
{
  if (a_bSet)
    m_uiFlags |= a_uiFlag;
  else
    m_uiFlags &= ~a_uiFlag;
}

// The block is made on first need, so an interaction without modifiers holds just a null pointer.
// The zero fill makes a modifier that the data leaves out add nothing, and lets the category and
// chance modifiers share one block. Null when the allocation fails, which callers have to test.
AInteractionPriorityMods* AInteraction::GetOrCreatePriorityMods()
{
  if (!m_pPriorityMods)
  {
    m_pPriorityMods = static_cast<AInteractionPriorityMods*>(TMalloc(sizeof(AInteractionPriorityMods)));
    if (m_pPriorityMods) memset(m_pPriorityMods, 0, sizeof(AInteractionPriorityMods));
  }
  return m_pPriorityMods;
}

// Parsing

namespace {

constexpr const char* kInteractionOwner = "AInteraction";

}  // namespace

// A null block is accepted and keeps the defaults. Bad values are skipped one by one and the
// result is true in any case, so it does not tell good data from bad. a_uiActivityBase is the
// place in the manager's activity table from which this block's activity numbers count.
TBOOL AInteraction::Parse(const TPString8&, const PBProperties* a_pBlock, TUINT16 a_uiActivityBase)
{
  if (!a_pBlock) return TTRUE;
  AInteractionManager* pManager = AInteractionManager::GetSingleton();

  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("preconditions"))
    ParseConditions(m_aPreconditions, AInteractionData::ReadArray(pValue, kInteractionOwner, "preconditions"));
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("postconditions"))
    ParseConditions(m_aPostconditions, AInteractionData::ReadArray(pValue, kInteractionOwner, "postconditions"));
  // The constructor has already switched swapping on; "keep" is the one value that turns it off,
  // and another string changes nothing.
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("nextprimary"))
  {
    const char* szValue = TNULL;
    if (AInteractionData::ReadString(pValue, szValue, kInteractionOwner, "nextprimary") && strcmp(szValue, "keep") == 0)
      SetFlag(INTERACTION_SWAP_PRIMARY, TFALSE);
  }
  ParseNumUnits(a_pBlock);
  ParseRequirements(a_pBlock);
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("activities"))
    if (const PBProperties* pActivities = AInteractionData::ReadBlock(pValue, kInteractionOwner, "activities"))
    {
      // Without a manager the empty table makes the range check in ParseActivityIndices turn down
      // every index, so no activity is stored.
      static const TArray<AInteractionActivity*> s_aNoActivities;
      ParseActivityIndices(pManager ? pManager->GetActivityTable() : s_aNoActivities, pActivities, a_uiActivityBase, m_aActivities);
    }
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("trigger")) AInteractionData::ReadPString(pValue, m_Trigger, kInteractionOwner, "trigger");
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("endtrigger"))
    AInteractionData::ReadPString(pValue, m_EndTrigger, kInteractionOwner, "endtrigger");
  // The chance is not rolled here: EvaluateRequirements multiplies the mask's weight by it, so 0.5
  // halves the weight.
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("chance"))
    if (pValue->GetType() == PBPropertyValue::Type::Float || pValue->GetType() == PBPropertyValue::Type::Int) m_fChance = pValue->GetFloat();
  ParsePriority(a_pBlock);
  ParsePriorityMods(a_pBlock);
  ParseFlags(a_pBlock);
  // Has to follow the activities, because it looks up each stored index and asks that activity
  // about overriding.
  ParseOverride(a_pBlock);
  return TTRUE;
}

// A single int sets both bounds and an array of exactly two ints sets least and most: 2 gives
// 2..2, and [1, 3] gives 1..3. Any other shape leaves the counts as they were.
void AInteraction::ParseNumUnits(const PBProperties* a_pBlock)
{
  const PBPropertyValue* pValue = a_pBlock->GetProperty("numunits");
  if (!pValue) return;
  TINT32 iMin = 0;
  TINT32 iMax = 0;
  if (AInteractionData::IsInt(pValue))
    iMin = iMax = pValue->GetInteger();
  else if (pValue->GetType() == PBPropertyValue::Type::Array && pValue->GetArray() && pValue->GetArray()->GetSize() == 2 &&
           AInteractionData::IsInt(pValue->GetArray()->GetValue(0)) && AInteractionData::IsInt(pValue->GetArray()->GetValue(1)))
  {
    iMin = pValue->GetArray()->GetValue(0)->GetInteger();
    iMax = pValue->GetArray()->GetValue(1)->GetInteger();
  }
  else
    return;
  // Tested while the numbers are still full ints, before the narrowing to TINT8, so a large number
  // is refused instead of wrapping to a small count. One bad bound rejects the pair, and neither
  // count changes.
  if (iMin < 0 || iMax < 0 || iMin > MAX_UNITS || iMax > MAX_UNITS)
  {
    TUtil::Log(TUtil::LogType_Warning, "AInteraction: \"numunits\" %d..%d is outside 0..%d; the counts stay\n", iMin, iMax, MAX_UNITS);
    return;
  }
  m_iMinUnits = TINT8(iMin);
  m_iMaxUnits = m_iMaxUnitsLoaded = TINT8(iMax);
}

void AInteraction::ParseRequirements(const PBProperties* a_pBlock)
{
  const PBPropertyValue* pValue = a_pBlock->GetProperty("requirements");
  if (!pValue) return;
  const PBPropertyValueArray* pNames = AInteractionData::ReadArray(pValue, kInteractionOwner, "requirements");
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  if (!pNames || !pManager) return;
  // The old list is dropped only once there is an array and a manager to read it with.
  m_iNumRequirements = 0;
  for (TUINT32 i = 0; i < pNames->GetSize(); i++)
  {
    const char* szName = AInteractionData::AsString(pNames->GetValue(i));
    if (!szName)
    {
      AInteractionData::LogWrongType(kInteractionOwner, "requirements");
      continue;
    }
    if (m_iNumRequirements >= MAX_REQUIREMENTS)
    {
      TUtil::Log(TUtil::LogType_Warning, "AInteraction: more than %d requirements; \"%s\" is left out\n", MAX_REQUIREMENTS, szName);
      continue;
    }
    // Names without a usable index are passed over and the next one takes the free place, so the
    // first m_iNumRequirements entries have no gaps. The upper limit is there because the index is
    // stored in 16 bits.
    const TINT32 iIndex = pManager->GetRequirementIndex(TPString8(szName));
    if (iIndex < 0 || iIndex > 0xFFFF) continue;
    m_aRequirements[m_iNumRequirements++] = TUINT16(iIndex);
  }
}

// An int is taken as it is, and a string is looked up among the manager's priority types, with -1
// when there is no manager. A value of another type keeps the old priority.
void AInteraction::ParsePriority(const PBProperties* a_pBlock)
{
  const PBPropertyValue* pValue = a_pBlock->GetProperty("priority");
  if (!pValue) return;
  if (AInteractionData::IsInt(pValue))
    m_iPriority = pValue->GetInteger();
  else if (const char* szType = AInteractionData::AsString(pValue))
  {
    AInteractionManager* pManager = AInteractionManager::GetSingleton();
    m_iPriority = pManager ? pManager->GetPriorityType(TPString8(szType)) : -1;
  }
  // Until the first evaluation, readers of the effective priority see the loaded one.
  m_iEffectivePriority = m_iPriority;
}

// Reads two independent modifiers into one shared block: a category with up to three values chosen
// by relationship, and a range for a random addition. "prioritymod" is looked at only when
// "prioritymodcategory" is present and readable, since the values mean nothing without a slot to
// apply them to.
void AInteraction::ParsePriorityMods(const PBProperties* a_pBlock)
{
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("prioritymodcategory"))
  {
    const char* szCategory = TNULL;
    AInteractionPriorityMods* pMods = AInteractionData::ReadString(pValue, szCategory, kInteractionOwner, "prioritymodcategory") ? GetOrCreatePriorityMods() : TNULL;
    if (pMods)
    {
      pMods->m_iCategory = TINT16(AInteractionSequence::GetCategoryFromName(szCategory));
      m_uiFlags |= INTERACTION_PRIORITY_MODIFIED | INTERACTION_PRIORITY_CATEGORY_MOD;
      if (const PBPropertyValue* pMod = a_pBlock->GetProperty("prioritymod"))
        if (const PBPropertyValueArray* pArray = AInteractionData::ReadArray(pMod, kInteractionOwner, "prioritymod"))
        {
          if (pArray->GetSize() > 3) TUtil::Log(TUtil::LogType_Warning, "AInteraction: \"prioritymod\" has %u values; those past 3 are left out\n", pArray->GetSize());
          // The position selects the relationship, so a value of the wrong type leaves its own
          // place alone and does not shift the rest: in a fresh block, [5, "x", -5] gives 5, 0,
          // -5.
          for (TUINT32 i = 0; i < pArray->GetSize() && i < 3; i++)
            if (AInteractionData::IsInt(pArray->GetValue(i)))
              pMods->m_aiMods[i] = TINT16(pArray->GetValue(i)->GetInteger());
            else
              AInteractionData::LogWrongType(kInteractionOwner, "prioritymod");
        }
    }
  }
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("prioritychancemod"))
  {
    const PBPropertyValueArray* pArray = AInteractionData::ReadArray(pValue, kInteractionOwner, "prioritychancemod");
    if (!pArray) return;
    // Checked before the block is created, so a rejected pair sets no flag and allocates nothing.
    if (pArray->GetSize() < 2 || !AInteractionData::IsInt(pArray->GetValue(0)) || !AInteractionData::IsInt(pArray->GetValue(1)))
    {
      TUtil::Log(TUtil::LogType_Warning, "AInteraction: \"prioritychancemod\" needs two ints; ignored\n");
      return;
    }
    if (pArray->GetSize() > 2) TUtil::Log(TUtil::LogType_Warning, "AInteraction: \"prioritychancemod\" has %u values; those past 2 are left out\n", pArray->GetSize());
    AInteractionPriorityMods* pMods = GetOrCreatePriorityMods();
    if (!pMods) return;
    TINT16 iMin = TINT16(pArray->GetValue(0)->GetInteger());
    TINT16 iMax = TINT16(pArray->GetValue(1)->GetInteger());
    // ComputeEffectivePriority draws a random part only when the upper bound is above the lower
    // one. Reversed bounds are therefore put in order: [4, 1] becomes 1..4.
    if (iMax < iMin)
    {
      const TINT16 iSwap = iMin;
      iMin = iMax;
      iMax = iSwap;
    }
    pMods->m_iChanceMin = iMin;
    pMods->m_iChanceMax = iMax;
    m_uiFlags |= INTERACTION_PRIORITY_MODIFIED | INTERACTION_PRIORITY_CHANCE_MOD;
  }
}

// The keys follow two patterns. "interruptible" and "dialoguenext" touch their flag only when a
// bool was read, while "stopanimations" and "pauseplayersteering" write theirs on each call, with
// true for an absent key.
void AInteraction::ParseFlags(const PBProperties* a_pBlock)
{
  TBOOL bValue = TFALSE;
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("interruptible"))
    if (AInteractionData::ReadBool(pValue, bValue, kInteractionOwner, "interruptible")) SetFlag(INTERACTION_INTERRUPTIBLE, bValue);
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("semantic"))
  {
    const char* szSemantic = TNULL;
    if (AInteractionData::ReadString(pValue, szSemantic, kInteractionOwner, "semantic"))
    {
      // Both mission flags are cleared first so that at most one is set afterwards; any other
      // string means neither.
      m_uiFlags &= ~TUINT32(INTERACTION_MISSION_CONVERSATION | INTERACTION_MISSION_OBJECTIVE);
      if (strcmp(szSemantic, "mission conversation") == 0)
        m_uiFlags |= INTERACTION_MISSION_CONVERSATION;
      else if (strcmp(szSemantic, "mission objective") == 0)
        m_uiFlags |= INTERACTION_MISSION_OBJECTIVE;
    }
  }
  // bValue is shared by several keys. Without this reset, an "interruptible" of false would carry
  // over as the default for an absent "stopanimations".
  bValue = TTRUE;
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("stopanimations")) AInteractionData::ReadBool(pValue, bValue, kInteractionOwner, "stopanimations");
  SetFlag(INTERACTION_STOP_ANIMATIONS, bValue);
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("dialoguenext"))
    if (AInteractionData::ReadBool(pValue, bValue, kInteractionOwner, "dialoguenext")) SetFlag(INTERACTION_DIALOGUE_NEXT, bValue);
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("displayorder"))
    if (AInteractionData::IsInt(pValue)) m_iDisplayOrder = TINT8(pValue->GetInteger());
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("interactionset"))
    if (const char* szSet = AInteractionData::AsString(pValue)) m_InteractionSet = TPString8(szSet);
  // An unknown word keeps the behaviour set before, which is the assert one from the constructor
  // unless something changed it.
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("minunitfailbehaviour"))
    if (const char* szBehaviour = AInteractionData::AsString(pValue))
    {
      if (strcmp(szBehaviour, "continue") == 0)
        m_eMinUnitFailBehaviour = MINUNITFAIL_CONTINUE;
      else if (strcmp(szBehaviour, "finish") == 0)
        m_eMinUnitFailBehaviour = MINUNITFAIL_FINISH;
      else if (strcmp(szBehaviour, "assert") == 0)
        m_eMinUnitFailBehaviour = MINUNITFAIL_ASSERT;
    }
  GetOptionalLocaleString(a_pBlock, m_iHudText, "hudtext");
  // Reset again for the same reason: "dialoguenext" may have left false in it.
  bValue = TTRUE;
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("pauseplayersteering"))
    AInteractionData::ReadBool(pValue, bValue, kInteractionOwner, "pauseplayersteering");
  SetFlag(INTERACTION_PAUSE_PLAYER_STEERING, bValue);
}

// By default an interaction can be overridden when at least one activity wants it and none forbids
// it. Two activities that both allow it, one of them wanting it, set the flag; if either disallows
// it, the flag is cleared. With no activities bWants stays false, so the flag is off. A bool under
// "overrideable" replaces this result but does not affect INTERACTION_HAS_OVERRIDE_ACTIVITY.
void AInteraction::ParseOverride(const PBProperties* a_pBlock)
{
  TBOOL bWants = TFALSE;
  TBOOL bAllows = TTRUE;
  for (TINT32 i = 0; i < m_aActivities.Size(); i++)
  {
    AInteractionActivity* pActivity = GetActivity(i);
    if (!pActivity) continue;
    bWants |= pActivity->WantsOverride();
    bAllows &= pActivity->AllowsOverride();
  }
  SetFlag(INTERACTION_HAS_OVERRIDE_ACTIVITY, bWants);
  const PBPropertyValue* pValue = a_pBlock->GetProperty("overrideable");
  if (pValue && pValue->GetType() == PBPropertyValue::Type::Bool)
    SetFlag(INTERACTION_OVERRIDEABLE, pValue->GetBool());
  else
    SetFlag(INTERACTION_OVERRIDEABLE, bWants && bAllows);
}

TBOOL AInteraction::ParseConditions(TArray<AInteractionCondition>& a_rOut, const PBPropertyValueArray* a_pNames)
{
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  if (!a_pNames || !pManager) return TTRUE;
  // Replaces the list instead of adding to it, but only when there are names and a manager; a
  // missing array keeps the earlier conditions.
  a_rOut.Clear();
  for (TUINT32 i = 0; i < a_pNames->GetSize(); i++)
  {
    const char* szName = AInteractionData::AsString(a_pNames->GetValue(i));
    if (!szName)
    {
      AInteractionData::LogWrongType(kInteractionOwner, "conditions");
      continue;
    }
    AInteractionCondition oCondition;
    // A condition with a negative latch is left out, so it places no demand on the interaction.
    if (pManager->ParseCondition(oCondition, TPString8(szName)).m_iLatch >= 0) a_rOut.Push(oCondition);
  }
  return TTRUE;
}

// Appends to a_rOut without clearing it. A property that yields no activity takes no place, so an
// activity's position can differ from its property's position in the block. The objects are not
// deleted here; they are left to the holder of the array.
TBOOL AInteraction::CreateActivities(TArray<AInteractionActivity*>& a_rOut, const PBProperties* a_pBlock)
{
  if (!a_pBlock) return TTRUE;
  for (const PBProperties::PBProperty* pProperty = a_pBlock->Begin(); pProperty != a_pBlock->End(); pProperty++)
    if (AInteractionActivity* pActivity = AInteractionManager::CreateActivity(*pProperty)) a_rOut.Push(pActivity);
  return TTRUE;
}

// Each property holds an array of ints counted from a_uiBase, and all of them are appended to
// a_rOut in block order; the property name is used only for logging. With a base of 40, [0, 2]
// stores 40 and 42, provided the table has at least 43 entries.
TBOOL AInteraction::ParseActivityIndices(const TArray<AInteractionActivity*>& a_rTable, const PBProperties* a_pBlock, TUINT16 a_uiBase,
                                         TArray<TUINT16>& a_rOut)
{
  if (!a_pBlock) return TTRUE;
  for (const PBProperties::PBProperty* pProperty = a_pBlock->Begin(); pProperty != a_pBlock->End(); pProperty++)
  {
    const PBPropertyValueArray* pArray = AInteractionData::ReadArray(pProperty->GetValue(), kInteractionOwner, AInteractionData::GetName(*pProperty));
    if (!pArray) continue;
    for (TUINT32 i = 0; i < pArray->GetSize(); i++)
    {
      const PBPropertyValue* pValue = pArray->GetValue(i);
      if (!AInteractionData::IsInt(pValue))
      {
        AInteractionData::LogWrongType(kInteractionOwner, "activities");
        continue;
      }
      // Added in 64 bits so that a huge or negative number reaches the range test without
      // overflowing. The test against 0xFFFF protects the 16-bit storage, where a larger index
      // would wrap round to a different activity.
      const TINT64 iIndex = TINT64(a_uiBase) + pValue->GetInteger();
      if (iIndex < 0 || iIndex >= a_rTable.Size() || iIndex > 0xFFFF)
      {
        TUtil::Log(TUtil::LogType_Warning, "AInteraction: activity %lld is not in the activity table (%d); left out\n", (long long)iIndex, a_rTable.Size());
        continue;
      }
      a_rOut.Push(TUINT16(iIndex));
    }
  }
  return TTRUE;
}

// a_rOut is left alone when the key is absent or not a locale string, so the caller's earlier
// value serves as the default; for the HUD text that is -1.
TBOOL AInteraction::GetOptionalLocaleString(const PBProperties* a_pBlock, TINT32& a_rOut, const char* a_szKey)
{
  const PBPropertyValue* pValue = a_pBlock ? a_pBlock->GetProperty(a_szKey) : TNULL;
  if (!pValue || pValue->GetType() != PBPropertyValue::Type::LocaleString) return TFALSE;
  a_rOut = pValue->GetLocaleString();
  return TTRUE;
}

// Play

AInteractionActivity* AInteraction::GetActivity(TINT32 a_iIndex) const
{
  // Two lookups: a_iIndex counts within this interaction's own list, and the entry found there is
  // the index into the manager's table. Null for an index out of range or without a manager, so
  // callers test the result.
  if (a_iIndex < 0 || a_iIndex >= m_aActivities.Size()) return TNULL;
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  return pManager ? pManager->GetActivityByIndex(m_aActivities[a_iIndex]) : TNULL;
}

// m_iMaxUnitsLoaded keeps the count from the data, or the default of 10, so that a changed
// m_iMaxUnits can be put back.
void AInteraction::ResetMaxUnits()
{
  if (m_iMaxUnits != m_iMaxUnitsLoaded) m_iMaxUnits = m_iMaxUnitsLoaded;
}

TBOOL AInteraction::CheckPreconditions(const TUINT32* a_puiLatchWords) const
{
  return AInteractionSequence::CheckConditions(a_puiLatchWords, m_aPreconditions);
}

// Works in stages: the chance scales the weight, each requirement narrows the mask, a trial fill
// checks the minimum, the priority is worked out from that fill, and last the units held for a
// forced interaction are taken out. A failed requirement or trial fill ends the work early, with
// no new effective priority.
void AInteraction::EvaluateRequirements(const AInteractionUnitList& a_rUnits, AInteractionUnitMask& a_rMask)
{
  a_rMask.m_fWeight *= m_fChance;
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  for (TINT32 i = 0; i < m_iNumRequirements; i++)
  {
    AInteractionRequirement* pRequirement = pManager ? pManager->GetRequirement(m_aRequirements[i]) : TNULL;
    // A requirement that cannot be found blocks the interaction; skipping it would count it as
    // met.
    if (!pRequirement)
    {
      a_rMask.m_fWeight = 0.0f;
      return;
    }
    const AInteractionUnitMask& rVerdicts = pRequirement->EvaluateForList(a_rUnits);
    if (rVerdicts.m_fWeight <= 0.0f)
    {
      a_rMask.m_fWeight = 0.0f;
      return;
    }
    a_rMask.Intersect(rVerdicts);
    if (a_rMask.m_fWeight <= 0.0f) return;
  }

  TINT32 aiIndices[AInteractionUnitList::MAX_UNITS];
  // A trial fill of just the minimum number of slots. With a minimum of 2 and a single fitting
  // unit, iFilled is 1 and the interaction is ruled out. The indices also tell the category
  // modifier which unit sits in which slot; the final fill is made by AssignParticipants.
  const TINT32 iFilled = a_rMask.AssignUnits(aiIndices, a_rUnits.m_iNumUnits, m_iMinUnits);
  if (iFilled < m_iMinUnits)
  {
    a_rMask.m_fWeight = 0.0f;
    return;
  }
  ComputeEffectivePriority(a_rUnits, aiIndices, m_iMinUnits);

  // An overrideable interaction skips the exclusion below and may take waiting units, unless its
  // maximum is a single unit.
  if ((m_uiFlags & INTERACTION_OVERRIDEABLE) && m_iMaxUnits != 1) return;
  // Units waiting for a forced interaction of another trigger are kept for it.
  for (TINT32 j = 0; j < a_rUnits.m_iNumUnits; j++)
  {
    AUnit* pUnit = a_rUnits.m_apUnits[j];
    AInteractionComponent* pComponent = pUnit ? pUnit->GetComponent<AInteractionComponent>() : TNULL;
    if (pComponent && !pComponent->GetOverrideInteraction().IsEmpty() && !pComponent->GetCurrentInteraction() &&
        m_Trigger != pComponent->GetForcedInteraction())
      a_rMask.ExcludeUnit(j);
  }
}

// The evaluation has to run first, since it removes units from the mask that the fill draws on.
// Failure shows in the mask's weight, and units excluded after the trial fill can make this fill
// smaller than the minimum, so the caller needs both the weight and the returned count.
TINT32 AInteraction::AssignParticipants(TINT32* a_piOutUnitIndices, const AInteractionUnitList& a_rUnits, AInteractionUnitMask& a_rMask)
{
  EvaluateRequirements(a_rUnits, a_rMask);
  return a_rMask.AssignUnits(a_piOutUnitIndices, a_rUnits.m_iNumUnits, m_iMaxUnits);
}

void AInteraction::ComputeEffectivePriority(const AInteractionUnitList& a_rUnits, const TINT32* a_piUnitIndices, TINT32 a_iSlots)
{
  // Starting from the loaded priority each time keeps modifiers from piling up over repeated
  // evaluations. For example, priority 5 with chance bounds 2 and 2 and a "notfriends" modifier of
  // -9 gives 5 + 2 - 9 = -2, which the last line lifts to 1.
  m_iEffectivePriority = m_iPriority;
  // An unmodified priority leaves here and does not meet the floor of 1, so a loaded 0 or -1 stays
  // as it is.
  if (!(m_uiFlags & INTERACTION_PRIORITY_MODIFIED) || !m_pPriorityMods) return;
  if (m_uiFlags & INTERACTION_PRIORITY_CHANCE_MOD)
  {
    m_iEffectivePriority += m_pPriorityMods->m_iChanceMin;
    // Equal bounds add the bound itself.
    const TINT32 iRange = TINT32(m_pPriorityMods->m_iChanceMax) - m_pPriorityMods->m_iChanceMin;
    // The lower bound is already added, so only the distance above it is drawn: bounds of -2 and 3
    // add -2 and then a draw with a range of 5. Without a random generator the lower bound alone
    // counts.
    ARandom* pRandom = ARandom::GetSingleton();
    if (iRange > 0 && pRandom) m_iEffectivePriority += pRandom->m_oRandom.GetInt(0, TUINT32(iRange));
  }
  // a_iSlots is the size of the trial fill, the minimum unit count. A category that stands for
  // slot 1 therefore has no effect on an interaction whose minimum is 1, even if a second unit
  // joins later.
  const TINT32 iSlot = m_pPriorityMods->m_iCategory;
  // The category names a filled slot (primary or secondary in the data).
  if ((m_uiFlags & INTERACTION_PRIORITY_CATEGORY_MOD) && iSlot >= 0 && iSlot < a_iSlots)
  {
    AUnit* pUnit = a_rUnits.GetUnit(a_piUnitIndices[iSlot]);
    AUnitProfileComponent* pProfile = pUnit ? pUnit->GetComponent<AUnitProfileComponent>() : TNULL;
    if (pProfile)
    {
      // Both masks stay 0 when the relationship flag set is missing, and the unit then gets the
      // middle modifier.
      TUINT32 uiFriends = 0;
      TUINT32 uiNotFriends = 0;
      AUnitFlagSetsManager* pFlagSets = AUnitFlagSetsManager::GetSingleton();
      if (AUnitFlagSet* pSet = pFlagSets ? pFlagSets->GetFlagSet(AUnitFlagSetsManager::FLAGSET_RELATIONSHIPS) : TNULL)
      {
        static const TPString8 s_oFriends("friends");
        static const TPString8 s_oNotFriends("notfriends");
        pSet->GetMaskGroup(uiFriends, s_oFriends);
        pSet->GetMaskGroup(uiNotFriends, s_oNotFriends);
      }
      const TUINT32 uiFlags = pProfile->GetRelationships();
      // The values stand in the data as friends, neither, not friends. A unit with flags from both
      // groups counts as a friend, because that test comes first.
      if (uiFlags & uiFriends)
        m_iEffectivePriority += m_pPriorityMods->m_aiMods[0];
      else if (uiFlags & uiNotFriends)
        m_iEffectivePriority += m_pPriorityMods->m_aiMods[2];
      else
        m_iEffectivePriority += m_pPriorityMods->m_aiMods[1];
    }
  }
  if (m_iEffectivePriority < 1) m_iEffectivePriority = 1;
}

// Requirements that cannot be found are passed over here, unlike in EvaluateRequirements, where
// they block the interaction.
void AInteraction::NotifyRequirementsStart(const AInteractionUnitList& a_rUnits, AInteractionSequence* a_pSequence)
{
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  for (TINT32 i = 0; pManager && i < m_iNumRequirements; i++)
    if (AInteractionRequirement* pRequirement = pManager->GetRequirement(m_aRequirements[i])) pRequirement->OnSequenceStart(a_rUnits, a_pSequence);
}

// Walks the same index list as NotifyRequirementsStart, in the same order, so requirements can
// undo what they set up for the sequence.
void AInteraction::NotifyRequirementsEnd(AInteractionSequence* a_pSequence)
{
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  for (TINT32 i = 0; pManager && i < m_iNumRequirements; i++)
    if (AInteractionRequirement* pRequirement = pManager->GetRequirement(m_aRequirements[i])) pRequirement->OnSequenceEnd(a_pSequence);
}

// The first activity in list order that supplies a text decides; null when none does, or when
// there are no activities.
const TWCHAR* AInteraction::GetOfferText()
{
  const TWCHAR* wszText = TNULL;
  for (TINT32 i = 0; i < m_aActivities.Size(); i++)
  {
    AInteractionActivity* pActivity = GetActivity(i);
    if (pActivity && pActivity->GetText(&wszText, TTRUE)) return wszText;
  }
  return TNULL;
}
