/*
 * Lets interaction data write unit attributes and ask a unit's behaviour for an FSM, test an
 * attribute against a range, and produce values for a test drive. The activity's Parse boils its
 * keys down to one attribute, one value, a wait and a set of flags; Start uses them for the single
 * write, Update for the rate and the FSM request. The activity and the requirement both pass over
 * players and treat attribute index -1 as none.
 */
#include <strings.h>

#include "ARandom.h"
#include "Units/Activities/ADriveActivity.h"
#include "Units/Core/AUnit.h"
#include "Units/Drives/ATestDriveFunction.h"
#include "Units/Drives/AUnitBehaviour.h"
#include "Units/Interaction/AInteractionCategoryUnits.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionUnitList.h"
#include "Units/Population/AAnimalAttributes.h"
#include "Units/Requirements/ADriveRequirement.h"

using namespace Vorlen;

TDEFINE_CLASS(ADriveActivity, AInteractionActivity, 0, 1)
TDEFINE_CLASS(ADriveRequirement, AInteractionRequirement, 0, 1)
TDEFINE_CLASS(ATestDriveFunction, ADriveFunction, 0, 1)

namespace {

// -1 for a name of no attribute.
TINT32 DriveActivitiesAttributeIndex(const char* a_szName)
{
  // A null name is given the count itself, which fails the range check below and so ends as -1
  // like an unknown name.
  const TINT32 iIndex = a_szName ? AAnimalAttributes::GetAttributeIndex(a_szName) : AAnimalAttributes::ATTRIBUTE_NUMOF;
  return iIndex >= 0 && iIndex < AAnimalAttributes::ATTRIBUTE_NUMOF ? iIndex : -1;
}

AAnimalAttributes* DriveActivitiesAttributes(const AUnit* a_pUnit)
{
  // May be null for a unit without the component, so callers test the result before using it.
  return static_cast<AAnimalAttributes*>(a_pUnit->GetComponentExact(&TGetClass(AAnimalAttributes)));
}

AUnitBehaviour* DriveActivitiesBehaviour(const AUnit* a_pUnit)
{
  return static_cast<AUnitBehaviour*>(a_pUnit->GetComponentExact(&TGetClass(AUnitBehaviour)));
}

TFLOAT DriveActivitiesRandom()
{
  ARandom* pRandom = ARandom::GetSingleton();
  // Without the random singleton every draw is 0.
  return pRandom ? pRandom->m_oRandom.GetFloat() : 0.0f;
}

}  // namespace

// The activity

TBOOL ADriveActivity::Parse(const PBProperties* a_pBlock)
{
  static const struct
  {
    const char* m_szKey;
    TINT32 m_iAttribute;
    TUINT8 m_uiFlags;
  } s_aRequests[] = {
      {"suggestfsm", AAnimalAttributes::ATTRIBUTE_SUGGESTION, DRIVE_SUGGEST_FSM | DRIVE_SET},
      {"commandfsm", AAnimalAttributes::ATTRIBUTE_COMMAND, DRIVE_COMMAND_FSM | DRIVE_SET},
      {"schedulefsm", AAnimalAttributes::ATTRIBUTE_SCHEDULE, DRIVE_SCHEDULE_FSM | DRIVE_SET},
  };
  // This loop has to run before the other keys are read: it fills in defaults for a request, and
  // "attribute", "wait", "rate", "set" and "change" may then replace them.
  for (const auto& rRequest : s_aRequests)
    if (const PBPropertyValue* pValue = a_pBlock ? a_pBlock->GetProperty(rRequest.m_szKey) : TNULL)
      if (AInteractionData::ReadPString(pValue, m_FSM, "ADriveActivity", rRequest.m_szKey))
      {
        m_iAttribute = rRequest.m_iAttribute;
        m_ui8Flags |= rRequest.m_uiFlags;
        // With DRIVE_SET among the request's flags, Start writes this 1 to the request's attribute
        // unless a later key changes the value.
        m_fValue = 1.0f;
        m_fWait = 0.0f;
      }
  const char* szText = TNULL;
  // An unknown name stores -1, even over the attribute a request chose, and Start then writes
  // nothing.
  if (const PBPropertyValue* pValue = a_pBlock ? a_pBlock->GetProperty("attribute") : TNULL)
    if (AInteractionData::ReadString(pValue, szText, "ADriveActivity", "attribute")) m_iAttribute = DriveActivitiesAttributeIndex(szText);
  if (const PBPropertyValue* pValue = a_pBlock ? a_pBlock->GetProperty("wait") : TNULL) AInteractionData::ReadNumber(pValue, m_fWait, "ADriveActivity", "wait");
  static const struct
  {
    const char* m_szKey;
    TUINT8 m_uiFlag;
  } s_aValues[] = {{"rate", DRIVE_RATE}, {"set", DRIVE_SET}, {"change", DRIVE_CHANGE}};
  // The three keys share m_fValue while their flags add up, so the last one read in table order
  // supplies the number: "rate" 0.2 with "set" 0.5 leaves 0.5 for both.
  for (const auto& rValue : s_aValues)
    if (const PBPropertyValue* pValue = a_pBlock ? a_pBlock->GetProperty(rValue.m_szKey) : TNULL)
      if (AInteractionData::ReadNumber(pValue, m_fValue, "ADriveActivity", rValue.m_szKey)) m_ui8Flags |= rValue.m_uiFlag;
  TBOOL bBlock = TFALSE;
  if (const PBPropertyValue* pValue = a_pBlock ? a_pBlock->GetProperty("block") : TNULL)
    if (AInteractionData::ReadBool(pValue, bBlock, "ADriveActivity", "block") && bBlock) m_ui8Flags |= DRIVE_BLOCK;
  return AInteractionActivity::Parse(a_pBlock);
}

TINT32 ADriveActivity::Start(AInteractionSequence* a_pSequence)
{
  InteractionForEachCategoryUnit(a_pSequence, m_eCategory, [&](AUnit* a_pUnit) {
    AAnimalAttributes* pAttributes = a_pUnit->IsPlayer() ? TNULL : DriveActivitiesAttributes(a_pUnit);
    // Without an attribute there is nothing to write.
    if (!pAttributes || m_iAttribute < 0 || !(m_ui8Flags & (DRIVE_SET | DRIVE_CHANGE))) return;
    // Set wins when both flags are present; the change is then not applied.
    if (m_ui8Flags & DRIVE_SET)
      pAttributes->SetAttribute(m_iAttribute, m_fValue);
    else
      pAttributes->ModifyAttribute(m_iAttribute, m_fValue);
    if (AUnitBehaviour* pBehaviour = DriveActivitiesBehaviour(a_pUnit)) pBehaviour->ForceReevaluate();
  });
  return RESULT_FINISHED;
}

TINT32 ADriveActivity::Update(AInteractionSequence* a_pSequence)
{
  // Shared by all units of the category: a single one that has to wait keeps the whole activity
  // running.
  TBOOL bRunning = TFALSE;
  const TFLOAT fFrameTime = a_pSequence ? *a_pSequence->GetFrameTime() : 0.0f;
  InteractionForEachCategoryUnit(a_pSequence, m_eCategory, [&](AUnit* a_pUnit) {
    // Returning here leaves only the lambda, so the walk goes on with the next unit.
    if (a_pUnit->IsPlayer()) return;
    AAnimalAttributes* pAttributes = DriveActivitiesAttributes(a_pUnit);
    // The rate is scaled by the frame time: a value of 0.5 and a frame time of 0.02 add 0.01 in
    // this update. With no sequence the frame time is 0 and nothing is added.
    if ((m_ui8Flags & DRIVE_RATE) && pAttributes && m_iAttribute >= 0) pAttributes->ModifyAttribute(m_iAttribute, fFrameTime * m_fValue);
    AUnitBehaviour* pBehaviour = DriveActivitiesBehaviour(a_pUnit);
    if (!pBehaviour) return;
    if (m_FSM.IsEmpty())
    {
      pBehaviour->ForceReevaluate();
      return;
    }
    // Starts as true so that a unit for which no request is made never counts as refusing.
    TBOOL bTaken = TTRUE;
    if (m_ui8Flags & DRIVE_COMMAND_FSM)
      bTaken = pBehaviour->StartCommand(m_FSM, TNULL, TTRUE);
    else if (m_ui8Flags & DRIVE_SUGGEST_FSM)
      bTaken = pBehaviour->StartSuggestion(m_FSM, TNULL, TFALSE);
    else if (m_ui8Flags & DRIVE_SCHEDULE_FSM)
      bTaken = pBehaviour->StartSchedule(m_FSM, TNULL, TTRUE);
    // A refused request holds the activity only with "block"; otherwise the refusal is dropped.
    if (!bTaken && (m_ui8Flags & DRIVE_BLOCK)) bRunning = TTRUE;
  });
  // The wait applies with or without "block". A wait of 2 still runs at activity time 1.5 and no
  // longer holds at 2.
  if (a_pSequence && m_fWait > a_pSequence->GetCursor().m_fActivityTime) bRunning = TTRUE;
  return bRunning ? RESULT_RUNNING : RESULT_FINISHED;
}

// The requirement

ADriveRequirement::ADriveRequirement() : m_iAttribute(-1), m_fMin(0.0f), m_fMax(1.0f)
{
  m_eCategory = 0;
}

TBOOL ADriveRequirement::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const char* szText = TNULL;
    if (AInteractionData::IsKey(szName, "attribute"))
    {
      if (AInteractionData::ReadString(pProperty->GetValue(), szText, "ADriveRequirement", szName)) m_iAttribute = DriveActivitiesAttributeIndex(szText);
    }
    else if (AInteractionData::IsKey(szName, "range"))
    {
      // A missing bound keeps its default.
      const PBPropertyValueArray* pRange = AInteractionData::ReadArray(pProperty->GetValue(), "ADriveRequirement", szName);
      TFLOAT* apBounds[2] = {&m_fMin, &m_fMax};
      // Entries beyond the second are ignored. A range holding only 0.3 gives 0.3 to 1.
      for (TUINT32 i = 0; pRange && i < 2 && i < pRange->GetSize(); i++)
        AInteractionData::ReadNumber(pRange->GetValue(i), *apBounds[i], "ADriveRequirement", szName);
    }
  }
  return AInteractionRequirement::Parse(a_pBlock);
}

void ADriveRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  // With no attribute no unit result is written at all.
  if (m_iAttribute < 0) return;
  for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
  {
    AUnit* pUnit = a_rUnits.m_apUnits[i];
    // Skipped entries still use up their index, which keeps i in step with the unit's place in the
    // list when the result is set.
    if (!pUnit || pUnit->IsPlayer()) continue;
    AAnimalAttributes* pAttributes = DriveActivitiesAttributes(pUnit);
    const TFLOAT fValue = pAttributes ? pAttributes->GetAttribute(m_iAttribute) : 0.0f;
    // Both ends of the range count as inside, so 0.7 passes for 0.3 to 0.7. A unit without
    // attributes fails even when the range includes 0.
    SetUnitResult(m_eCategory, i, pAttributes && m_fMin <= fValue && fValue <= m_fMax);
  }
}

// The test function

TBOOL ATestDriveFunction::Parse(const PBProperties* a_pProperties, TINT32&)
{
  const char* szText = TNULL;
  if (const PBPropertyValue* pValue = a_pProperties ? a_pProperties->GetProperty("action") : TNULL)
    if (AInteractionData::ReadString(pValue, szText, "ATestDriveFunction", "action"))
    {
      // Case is ignored, and any other text leaves the action as it was.
      if (strcasecmp(szText, "random") == 0) m_eAction = ACTION_RANDOM;
      if (strcasecmp(szText, "fixed") == 0) m_eAction = ACTION_FIXED;
    }
  if (const PBPropertyValue* pValue = a_pProperties ? a_pProperties->GetProperty("value") : TNULL)
    AInteractionData::ReadNumber(pValue, m_fValue, "ATestDriveFunction", "value");
  if (const PBPropertyValue* pValue = a_pProperties ? a_pProperties->GetProperty("nullchance") : TNULL)
    AInteractionData::ReadNumber(pValue, m_fNullChance, "ATestDriveFunction", "nullchance");
  return TTRUE;
}

void ATestDriveFunction::Evaluate(AUnit*, TUINT8*, TFLOAT& a_rfValue)
{
  // This draw is separate from the one that scales the value below. When the draw is 0 for lack of
  // a generator, any positive null chance gives 0.
  if (DriveActivitiesRandom() < m_fNullChance)
  {
    a_rfValue = 0.0f;
    return;
  }
  // With neither action the caller's value is left untouched.
  if (m_eAction == ACTION_RANDOM)
    a_rfValue = DriveActivitiesRandom() * m_fValue;
  else if (m_eAction == ACTION_FIXED)
    a_rfValue = m_fValue;
}
