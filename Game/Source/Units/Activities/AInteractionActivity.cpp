/*
 * Steps a list of activities for one sequence and holds the defaults that activity kinds fall back
 * on. RunActivities keeps no state of its own: the caller's cursor remembers the index, the times
 * and whether Start has run, so a list can spread over many frames. Each activity gets one Start,
 * then an Update per call until it finishes or fails, and listeners hear of it through one reused
 * event object. Parse reads the category by which GetUnit later looks up a participant.
 */
#include "Units/Activities/AInteractionActivity.h"

#include "Units/Activities/AInteractionActivityEvent.h"
#include "Units/Interaction/AInteraction.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionSequence.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AInteractionActivity, TObject, 0, 1)

void AInteractionActivityCursor::Reset()
{
  m_fDeltaTime = 0.0f;
  m_fActivityTime = 0.0f;
  m_iActivityIndex = 0;
  m_uiFlags = 0;
}

void AInteractionActivityCursor::Advance()
{
  m_fDeltaTime = 0.0f;
  m_fActivityTime = 0.0f;
  m_iActivityIndex++;
  m_uiFlags = 0;
}

TBOOL AInteractionActivity::Parse(const PBProperties* a_pBlock)
{
  if (!a_pBlock) return TTRUE;
  for (const PBProperties::PBProperty* pProperty = a_pBlock->Begin(); pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    // Other keys are passed over without complaint, as they belong to the subclass. If the key
    // occurs twice, the later readable one wins.
    if (!AInteractionData::IsKey(szName, "category")) continue;
    const char* szCategory = TNULL;
    if (AInteractionData::ReadString(pProperty->GetValue(), szCategory, GetClass()->GetName(), szName))
      m_eCategory = AInteractionSequence::GetCategoryFromName(szCategory);
  }
  return TTRUE;
}

AUnit* AInteractionActivity::GetUnit(AInteractionSequence* a_pSequence)
{
  if (!a_pSequence) return TNULL;
  AInteractionSequence::t_Participants::Iterator it = a_pSequence->BeginCategory(m_eCategory);
  return it != a_pSequence->GetParticipants().End() ? it->GetUnit() : TNULL;
}

TINT32 AInteractionActivity::RunActivities(AInteraction* a_pInteraction, const TArray<AInteractionActivity*>* a_pList,
                                           AInteractionSequence* a_pSequence, AInteractionActivityCursor* a_pCursor, TFLOAT a_fDeltaTime,
                                           TBOOL a_bStopAtBreakPoints)
{
  // The interaction takes precedence over the list. With neither, the count is 0 and the run
  // reports finished at once.
  const TINT32 iCount = a_pInteraction ? a_pInteraction->GetNumActivities() : (a_pList ? a_pList->Size() : 0);
  AInteractionActivityEvent oEvent(a_pSequence);
  while (a_pCursor->m_iActivityIndex < iCount)
  {
    a_pCursor->m_fDeltaTime = a_fDeltaTime;
    // Each activity reached in this call is credited with the whole frame time before its Start.
    // With a delta of 0.1, three activities finishing in one call each see an activity time of
    // 0.1.
    a_pCursor->m_fActivityTime += a_fDeltaTime;
    const TINT32 iIndex = a_pCursor->m_iActivityIndex;
    AInteractionActivity* pActivity = a_pInteraction ? a_pInteraction->GetActivity(iIndex) : (*a_pList)[iIndex];
    // A table entry without an activity ends the run as a failure.
    if (!TVERIFY(pActivity != TNULL)) return RESULT_FAILED;

    TBOOL bStarted = TFALSE;
    TINT32 iResult;
    if (!(a_pCursor->m_uiFlags & AInteractionActivityCursor::FLAG_STARTED))
    {
      bStarted = TTRUE;
      iResult = pActivity->Start(a_pSequence);
      // The started flag is still clear here, so another call with the same cursor would run Start
      // again.
      if (iResult == RESULT_FAILED) return RESULT_FAILED;
      a_pCursor->m_uiFlags |= AInteractionActivityCursor::FLAG_STARTED;
    }
    iResult = pActivity->Update(a_pSequence);
    // The started event waits until the first Update has run. An activity that finishes at once
    // therefore raises started and then finished, in that order.
    if (bStarted)
    {
      oEvent.Set(pActivity, AInteractionActivityEvent::KIND_STARTED);
      oEvent.Throw();
    }
    if (iResult == RESULT_FAILED)
    {
      oEvent.Set(pActivity, AInteractionActivityEvent::KIND_FAILED);
      oEvent.Throw();
      return RESULT_FAILED;
    }
    if (iResult != RESULT_FINISHED) return RESULT_RUNNING;
    oEvent.Set(pActivity, AInteractionActivityEvent::KIND_FINISHED);
    oEvent.Throw();
    // The cursor stays on the finished break point with its started flag set. The caller has to
    // advance it before the next run, or the same activity is updated again.
    if (a_bStopAtBreakPoints && pActivity->IsBreakPoint()) return RESULT_FINISHED;
    a_pCursor->Advance();
  }
  return RESULT_FINISHED;
}
