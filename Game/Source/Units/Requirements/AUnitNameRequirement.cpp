/*
 * Keeps the name from the data and resolves it to an id at each evaluation, so a registration
 * changed after loading counts from the next call.
 */
#include "Units/Requirements/AUnitNameRequirement.h"

#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitNameManager.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionUnitList.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitNameRequirement, AInteractionRequirement, 0, 1)

TBOOL AUnitNameRequirement::Parse(const PBProperties* a_pBlock)
{
  if (const PBPropertyValue* pValue = a_pBlock ? a_pBlock->GetProperty("match") : TNULL)
    AInteractionData::ReadPString(pValue, m_MatchName, "AUnitNameRequirement", "match");
  return AInteractionRequirement::Parse(a_pBlock);
}

void AUnitNameRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
  // The value -1 means no id, so the loop tests it first; otherwise a unit whose own id is -1
  // could match.
  const TINT32 iId = pNames ? pNames->GetUnitId(m_MatchName) : -1;
  for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++) SetUnitResult(m_eCategory, i, iId != -1 && a_rUnits.m_apUnits[i]->GetId() == iId);
}
