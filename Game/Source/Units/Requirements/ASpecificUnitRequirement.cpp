/*
 * Resolves a unit type name to a pointer at load, so that testing a unit is a pointer comparison
 * and not a name lookup. The lookup is static and accepts a null name, which lets other
 * requirements share it.
 */
#include "Units/Requirements/ASpecificUnitRequirement.h"

#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionUnitList.h"

using namespace Vorlen;

TDEFINE_CLASS(ASpecificUnitRequirement, AInteractionRequirement, 0, 1)

AUnitType* ASpecificUnitRequirement::FindUnitType(const char* a_szName)
{
  // The result is also null while the manager or its factory does not exist, so a block parsed
  // before them ends up without a type.
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnitFactory* pFactory = pUnits ? pUnits->GetUnitFactory() : TNULL;
  return pFactory && a_szName ? pFactory->FindUnitType(a_szName) : TNULL;
}

TBOOL ASpecificUnitRequirement::Parse(const PBProperties* a_pBlock)
{
  if (const PBPropertyValue* pValue = a_pBlock ? a_pBlock->GetProperty("screenname") : TNULL)
  {
    const char* szName = TNULL;
    if (AInteractionData::ReadString(pValue, szName, "ASpecificUnitRequirement", "screenname")) m_ScreenName = szName;
  }
  if (const PBPropertyValue* pValue = a_pBlock ? a_pBlock->GetProperty("type") : TNULL)
  {
    const char* szType = TNULL;
    // A name that finds no type stores null, which does not reject the block here; Evaluate then
    // fails each unit.
    if (AInteractionData::ReadString(pValue, szType, "ASpecificUnitRequirement", "type")) m_pUnitType = FindUnitType(szType);
  }
  return AInteractionRequirement::Parse(a_pBlock);
}

void ASpecificUnitRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
    SetUnitResult(m_eCategory, i, m_pUnitType && a_rUnits.m_apUnits[i]->GetUnitType() == m_pUnitType);
}
