/*
 * Calls a function, named by table and function, for participants of the sequence, at most one in
 * each Update. Parse looks up the function and builds its arguments and the expected result; Start
 * stores the first participant's position in the sequence's scratch block, and Update calls with
 * that unit as context and moves the position on. A listener for manager events replaces a
 * requirement name among the arguments by its index once loading is reported.
 */
#include "Units/Activities/AFunctionCallActivity.h"

#include "Plugins/PPropertyParser/PPropertyValueArray.h"
#include "Units/Core/AUnit.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Interaction/AInteractionManagerEvent.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TDEFINE_CLASS(AFunctionCallActivity, AInteractionActivity, 0, 1)

AFunctionCallActivity::AFunctionCallActivity()
    : m_pArguments(new PProperties::PPropertyValueArray), m_pResult(new PPropertyValue), m_bBlockUntilMet(TFALSE)
{
  m_eCategory = AInteractionSequence::CATEGORY_PRIMARY;
  m_oLoadListener.Connect(this, &AFunctionCallActivity::OnManagerEvent);
}

AFunctionCallActivity::~AFunctionCallActivity()
{
  // Disconnected first, so that no manager event can reach the arguments while they are being
  // freed.
  m_oLoadListener.Disconnect();
  delete m_pArguments;
  delete m_pResult;
}

TBOOL AFunctionCallActivity::Parse(const PBProperties* a_pBlock)
{
  if (!a_pBlock) return AInteractionActivity::Parse(a_pBlock);
  const TPString8 oTable(AInteractionData::AsString(a_pBlock->GetProperty("table")));
  const TPString8 oFunction(AInteractionData::AsString(a_pBlock->GetProperty("function")));
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("blockuntilmet"))
    AInteractionData::ReadBool(pValue, m_bBlockUntilMet, "AFunctionCallActivity", "blockuntilmet");
  m_oFunction.Find(oTable, oFunction);

  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("result"))
  {
    // A value that does not convert counts as the empty value.
    PPropertyValue* pResult = pValue->ToPPropertyValue();
    // The converted value belongs to this object and replaces the old one. A failed conversion
    // gets a fresh empty value, so m_pResult is never null when Update compares with it.
    delete m_pResult;
    m_pResult = pResult ? pResult : new PPropertyValue;
  }
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("arguments"))
  {
    PProperties::PPropertyValueArray* pArguments = TNULL;
    // An array supplies one argument per element; any other value becomes a single argument, an
    // empty one if it does not convert, so the function still gets one.
    if (pValue->GetType() == PBPropertyValue::Type::Array && pValue->GetArray())
      pArguments = pValue->GetArray()->ToPPropertyValueArray();
    else
    {
      pArguments = new PProperties::PPropertyValueArray;
      PPropertyValue* pArgument = pValue->ToPPropertyValue();
      pArguments->PushBack(pArgument ? *pArgument : PPropertyValue());
      delete pArgument;
    }
    delete m_pArguments;
    m_pArguments = pArguments ? pArguments : new PProperties::PPropertyValueArray;
  }
  return AInteractionActivity::Parse(a_pBlock);
}

// The category value doubles as a participant index; values outside the primary to auxiliary range
// start at 0. The result is capped at the count, so index 3 with 2 participants gives 2, an empty
// range.
TINT32 AFunctionCallActivity::GetBeginPosition(AInteractionSequence* a_pSequence) const
{
  const TINT32 iCount = a_pSequence->GetNumParticipants();
  const TINT32 iBegin = m_eCategory >= AInteractionSequence::CATEGORY_PRIMARY && m_eCategory <= AInteractionSequence::CATEGORY_AUXILIARY5 ? m_eCategory : 0;
  return iBegin < iCount ? iBegin : iCount;
}

// One past the last participant to call. Primary and secondary cover just their own position,
// while other categories run to the end: starting at index 2 of 4 participants, 2 and 3 are
// called.
TINT32 AFunctionCallActivity::GetEndPosition(AInteractionSequence* a_pSequence) const
{
  const TINT32 iCount = a_pSequence->GetNumParticipants();
  if (m_eCategory == AInteractionSequence::CATEGORY_PRIMARY || m_eCategory == AInteractionSequence::CATEGORY_SECONDARY)
    return m_eCategory + 1 < iCount ? m_eCategory + 1 : iCount;
  return iCount;
}

TINT32 AFunctionCallActivity::Start(AInteractionSequence* a_pSequence)
{
  if (!TVERIFY(a_pSequence && a_pSequence->GetActivityDataSize() >= TINT32(sizeof(TINT32)))) return RESULT_FINISHED;
  *static_cast<TINT32*>(a_pSequence->GetActivityData()) = GetBeginPosition(a_pSequence);
  return RESULT_FINISHED;
}

TINT32 AFunctionCallActivity::Update(AInteractionSequence* a_pSequence)
{
  // The size is checked again because Start may have returned without storing a position.
  if (!a_pSequence || a_pSequence->GetActivityDataSize() < TINT32(sizeof(TINT32))) return RESULT_FINISHED;
  // A reference into the scratch block, so the increment below is what the next Update sees.
  TINT32& riPosition = *static_cast<TINT32*>(a_pSequence->GetActivityData());
  // No participant at the position: nothing more to call.
  if (riPosition < 0 || riPosition >= GetEndPosition(a_pSequence)) return RESULT_FINISHED;
  AUnit* pUnit = a_pSequence->GetParticipantUnit(riPosition);

  ATaggedObjectRef oContext(ATaggedObjectRef::Tag_Unit, static_cast<TObject*>(pUnit));
  PPropertyValue oResult;
  const TBOOL bCalled = m_oFunction.Invoke(&oContext, &oResult, *m_pArguments);
  // A wrong result keeps the position, so the same participant is called again on the next Update,
  // side effects included. A call that fails does not block and counts as done.
  if (bCalled && m_bBlockUntilMet && !(oResult == *m_pResult)) return RESULT_RUNNING;
  riPosition++;
  // Finishes in the same Update as the last call: three participants from 0 give running, running,
  // finished.
  return riPosition >= GetEndPosition(a_pSequence) ? RESULT_FINISHED : RESULT_RUNNING;
}

TBOOL AFunctionCallActivity::OnManagerEvent(void* a_pReceiver, AInteractionManagerEvent* a_pEvent)
{
  // Tests one bit of the code, so an event that carries further bits counts too.
  if (a_pReceiver && a_pEvent && (a_pEvent->GetCode() & AInteractionManagerEvent::BIT_LOADED))
    static_cast<AFunctionCallActivity*>(a_pReceiver)->ResolveRequirementArgument();
  return TTRUE;
}

void AFunctionCallActivity::ResolveRequirementArgument()
{
  // Applies only to functions whose full name contains this text; for others the arguments stay as
  // parsed.
  if (!T2String8::FindString(m_oFunction.GetFullName().GetString(), "forcerequirementsatisfied")) return;
  // Without arguments there is nothing to resolve.
  if (!m_pArguments || m_pArguments->GetSize() < 1) return;
  PPropertyValue* pFirst = m_pArguments->GetValue(0);
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  // The index overwrites the name in place, so later calls pass a number. Without a manager it is
  // -1.
  const TINT32 iIndex = pManager ? pManager->FindRequirement(pFirst->GetTPString8()) : -1;
  *pFirst = PPropertyValue(iIndex);
}
