/*
 * Looks up a unit type at load and compares its current unit count with two bounds at each
 * evaluation, so the answer follows units as they come and go.
 */
#include "Units/Requirements/AUnitExistsRequirement.h"

#include "Units/Core/AUnitType.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Requirements/ASpecificUnitRequirement.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitExistsRequirement, AInteractionRequirement, 0, 1)

TBOOL AUnitExistsRequirement::Parse(const PBProperties* a_pBlock)
{
  const char* szType = TNULL;
  if (const PBPropertyValue* pValue = a_pBlock ? a_pBlock->GetProperty("unittype") : TNULL)
    AInteractionData::ReadString(pValue, szType, "AUnitExistsRequirement", "unittype");
  // This runs even without the key: the name is then null, and so is the type.
  m_pUnitType = ASpecificUnitRequirement::FindUnitType(szType);
  if (const PBPropertyValue* pValue = a_pBlock ? a_pBlock->GetProperty("minpopulation") : TNULL)
    AInteractionData::ReadInt(pValue, m_iMinPopulation, "AUnitExistsRequirement", "minpopulation");
  if (const PBPropertyValue* pValue = a_pBlock ? a_pBlock->GetProperty("maxpopulation") : TNULL)
    AInteractionData::ReadInt(pValue, m_iMaxPopulation, "AUnitExistsRequirement", "maxpopulation");
  return AInteractionRequirement::Parse(a_pBlock);
}

void AUnitExistsRequirement::Evaluate(const AInteractionUnitList&)
{
  TFLOAT fWeight = 0.0f;
  if (m_pUnitType)
  {
    const TINT32 iCount = m_pUnitType->GetUnitCount();
    // Bounds are inclusive. The defaults 1 and -1 accept one unit or more, while 0 and 0 accept
    // only a count of zero.
    const TBOOL bAboveMin = m_iMinPopulation < 0 || iCount >= m_iMinPopulation;
    const TBOOL bBelowMax = m_iMaxPopulation < 0 || iCount <= m_iMaxPopulation;
    if (bAboveMin && bBelowMax) fWeight = 1.0f;
  }
  // Inversion comes last, so it also turns the 0 of a missing type into 1.
  m_oMask.m_fWeight = m_bInvert ? 1.0f - fWeight : fWeight;
}
