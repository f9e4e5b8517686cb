/*
 * Keeps two lists of activities with their postconditions and runs one of them when a subclass
 * calls RunTrueBranch or RunFalseBranch. Parse builds both lists and the destructor deletes them.
 * Both branches share the one cursor in this object, which Start must reset before a branch runs.
 */
#include "Units/Activities/AInteractionActivityBoolean.h"

#include "Plugins/PPropertyParser/PBProperties.h"
#include "Units/Interaction/AInteraction.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Math/TMath.h"

using namespace Vorlen;

TDEFINE_CLASS(AInteractionActivityBoolean, AInteractionActivity, 0, 1)

AInteractionActivityBoolean::~AInteractionActivityBoolean()
{
  // The lists own their activities: ParseBranch had them created for this object alone.
  for (TINT32 i = 0; i < m_aTrueActivities.Size(); i++) m_aTrueActivities[i]->Delete();
  for (TINT32 i = 0; i < m_aFalseActivities.Size(); i++) m_aFalseActivities[i]->Delete();
}

void AInteractionActivityBoolean::ParseBranch(const PBProperties* a_pBranch, TArray<AInteractionActivity*>& a_rActivities,
                                              TArray<AInteractionCondition>& a_rPostconditions)
{
  if (!a_pBranch) return;
  if (const PBPropertyValue* pValue = a_pBranch->GetProperty("postconditions"))
    AInteraction::ParseConditions(a_rPostconditions, AInteractionData::ReadArray(pValue, "AInteractionActivityBoolean", "postconditions"));
  const PBPropertyValue* pValue = a_pBranch->GetProperty("activities");
  const PBProperties* pActivities = pValue ? AInteractionData::ReadBlock(pValue, "AInteractionActivityBoolean", "activities") : TNULL;
  // Entries for which no activity could be created are left out. The lists thus hold no null,
  // which the destructor and GetDataSize rely on when they call through each entry.
  for (TUINT32 i = 0; pActivities && i < pActivities->GetPropertyCount(); i++)
    if (AInteractionActivity* pActivity = AInteractionManager::CreateActivity((*pActivities)[i])) a_rActivities.Push(pActivity);
}

TBOOL AInteractionActivityBoolean::Parse(const PBProperties* a_pBlock)
{
  if (a_pBlock)
  {
    // A branch that is absent gives a null block and keeps its lists empty. Running it finishes at
    // once.
    for (const char* szBranch : {"true", "false"})
    {
      const PBPropertyValue* pValue = a_pBlock->GetProperty(szBranch);
      const PBProperties* pBranch = pValue ? AInteractionData::ReadBlock(pValue, "AInteractionActivityBoolean", szBranch) : TNULL;
      if (szBranch[0] == 't')
        ParseBranch(pBranch, m_aTrueActivities, m_aTruePostconditions);
      else
        ParseBranch(pBranch, m_aFalseActivities, m_aFalsePostconditions);
    }
  }
  return AInteractionActivity::Parse(a_pBlock);
}

TINT32 AInteractionActivityBoolean::GetDataSize()
{
  TINT32 iSize = 0;
  for (const TArray<AInteractionActivity*>* pList : {&m_aTrueActivities, &m_aFalseActivities})
    for (TINT32 i = 0; i < pList->Size(); i++) iSize = TMath::Max(iSize, (*pList)[i]->GetDataSize());
  // The largest size is enough, not the sum, because the activities of a branch run one after
  // another on the same block: sizes 8, 16 and 4 need 16.
  return iSize;
}

TINT32 AInteractionActivityBoolean::Start(AInteractionSequence* a_pSequence)
{
  // Without this a second run would go on where the last one stopped. After a finished branch of
  // three activities the index is 3, and nothing would run.
  m_Cursor.Reset();
  return AInteractionActivity::Start(a_pSequence);
}

void AInteractionActivityBoolean::RunBranch(AInteractionSequence* a_pSequence, const TArray<AInteractionActivity*>& a_rActivities,
                                            const TArray<AInteractionCondition>& a_rPostconditions)
{
  if (!a_pSequence) return;
  // Break points do not stop a branch. The result is dropped, so the subclass does not learn
  // whether an activity is still running or has failed. A second call without a Start in between
  // resumes at the cursor and applies the postconditions once more.
  RunActivities(TNULL, &a_rActivities, a_pSequence, &m_Cursor, *a_pSequence->GetFrameTime(), TFALSE);
  a_pSequence->ApplyConditions(a_rPostconditions);
}

void AInteractionActivityBoolean::RunTrueBranch(AInteractionSequence* a_pSequence)
{
  RunBranch(a_pSequence, m_aTrueActivities, m_aTruePostconditions);
}

void AInteractionActivityBoolean::RunFalseBranch(AInteractionSequence* a_pSequence)
{
  RunBranch(a_pSequence, m_aFalseActivities, m_aFalsePostconditions);
}
