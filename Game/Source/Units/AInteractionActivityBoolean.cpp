/*
 * Reads two branches of activities and postconditions from a property block and plays whichever
 * one a caller picks. Parse fills the arrays of both branches, Start rewinds the cursor they
 * share, and RunTrueBranch or RunFalseBranch then hands one pair of arrays to RunBranch. Nothing
 * here makes the choice itself.
 */
#include "Units/AInteractionActivityBoolean.h"

#include "Units/AInteraction.h"
#include "Units/AInteractionData.h"
#include "Units/AInteractionManager.h"
#include "Units/AInteractionSequence.h"

using namespace Vorlen;

TDEFINE_CLASS(AInteractionActivityBoolean, AInteractionActivity, 0, 1)

AInteractionActivityBoolean::AInteractionActivityBoolean()
    : m_aTrueActivities(10), m_aTruePostconditions(10), m_aFalseActivities(10), m_aFalsePostconditions(10)
{
}

AInteractionActivityBoolean::~AInteractionActivityBoolean()
{
  // The arrays hold bare pointers to activities made while parsing, so each must be deleted here;
  // the conditions are held by value.
  for (TINT32 i = 0; i < m_aTrueActivities.Size(); i++) m_aTrueActivities[i]->Delete();
  for (TINT32 i = 0; i < m_aFalseActivities.Size(); i++) m_aFalseActivities[i]->Delete();
}

void AInteractionActivityBoolean::ParseBranch(const PBProperties* a_pBranch, TArray<AInteractionActivity*>& a_rActivities,
                                              TArray<AInteractionCondition>& a_rPostconditions)
{
  // A missing branch is allowed: its arrays stay empty.
  if (!a_pBranch) return;
  if (const PBPropertyValue* pValue = a_pBranch->GetProperty("postconditions"))
    AInteraction::ParseConditions(a_rPostconditions, AInteractionData::ReadArray(pValue, "AInteractionActivityBoolean", "postconditions"));
  const PBPropertyValue* pList = a_pBranch->GetProperty("activities");
  const PBProperties* pActivities = pList ? AInteractionData::ReadBlock(pList, "AInteractionActivityBoolean", "activities") : TNULL;
  // Without an "activities" block pActivities is null and the loop ends before the iterator is
  // compared. Only activities that were really created are pushed, so the destructor may call
  // through each entry unchecked.
  for (const PBProperties::PBProperty* pProperty = pActivities ? pActivities->Begin() : TNULL; pActivities && pProperty != pActivities->End(); pProperty++)
    if (AInteractionActivity* pActivity = AInteractionManager::CreateActivity(*pProperty)) a_rActivities.Push(pActivity);
}

TBOOL AInteractionActivityBoolean::Parse(const PBProperties* a_pBlock)
{
  // Keys other than the two branch names are passed over here; the base class gets the whole block
  // afterwards.
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    if (AInteractionData::IsKey(szName, "true"))
      ParseBranch(AInteractionData::ReadBlock(pProperty->GetValue(), "AInteractionActivityBoolean", szName), m_aTrueActivities, m_aTruePostconditions);
    else if (AInteractionData::IsKey(szName, "false"))
      ParseBranch(AInteractionData::ReadBlock(pProperty->GetValue(), "AInteractionActivityBoolean", szName), m_aFalseActivities, m_aFalsePostconditions);
  }
  return AInteractionActivity::Parse(a_pBlock);
}

TINT32 AInteractionActivityBoolean::Start(AInteractionSequence* a_pSequence)
{
  m_Cursor.Reset();
  return AInteractionActivity::Start(a_pSequence);
}

void AInteractionActivityBoolean::RunBranch(AInteractionSequence* a_pSequence, const TArray<AInteractionActivity*>& a_rActivities,
                                            const TArray<AInteractionCondition>& a_rPostconditions)
{
  if (!a_pSequence) return;
  // The result is dropped, so the postconditions below do not depend on how far the activities
  // got.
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
