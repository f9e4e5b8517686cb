/*
 * Filters units by type, then by class and model where the data gives them. Parse walks the block
 * once and turns the type and class names into pointers, which Evaluate compares with each unit.
 * GetUnitTypes reports the wanted type by name and needs no unit list.
 */
#include "Units/Requirements/AUnitTypeRequirement.h"

#include <cstring>

#include "Assets/AModelInstance.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitType.h"
#include "Units/Core/AVisibleUnit.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionUnitList.h"
#include "Units/Requirements/ASpecificUnitRequirement.h"
#include "Vorlen/TString8.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitTypeRequirement, AInteractionRequirement, 0, 1)

TBOOL AUnitTypeRequirement::Parse(const PBProperties* a_pBlock)
{
  // The block is tested again in the condition because End cannot be called on null. Keys may come
  // in any order, and a repeated key that reads well replaces the earlier value.
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const PBPropertyValue* pValue = pProperty->GetValue();
    const char* szText = TNULL;
    if (strcmp(szName, "match") == 0)
    {
      if (AInteractionData::ReadString(pValue, szText, "AUnitTypeRequirement", szName)) m_pUnitType = ASpecificUnitRequirement::FindUnitType(szText);
    }
    else if (strcmp(szName, "skin") == 0)
      AInteractionData::ReadInt(pValue, m_iSkin, "AUnitTypeRequirement", szName);
    else if (strcmp(szName, "model") == 0)
    {
      if (AInteractionData::ReadString(pValue, szText, "AUnitTypeRequirement", szName))
      {
        TString8 oPath;
        // The name "sheep" becomes "data/models/sheep.zmv", the form in which Evaluate compares it
        // with the instance's model name.
        oPath.Format("data/models/%s.zmv", szText);
        m_ModelName = TPString8(oPath.GetString());
      }
    }
    else if (strcmp(szName, "class") == 0)
    {
      if (AInteractionData::ReadString(pValue, szText, "AUnitTypeRequirement", szName)) m_pClass = TClass::Find(szText, &TGetClass(AUnit));
    }
  }
  return AInteractionRequirement::Parse(a_pBlock);
}

void AUnitTypeRequirement::GetUnitTypes(TPString8 a_aTypes[3])
{
  // The fallback stays in a local: m_pUnitType remains null, so Evaluate still goes by the first
  // unit's type and not by "lamb".
  AUnitType* pType = m_pUnitType;
  if (!pType)
  {
    AUnitManager* pUnits = AUnitManager::GetSingleton();
    pType = pUnits ? pUnits->FindUnitType("lamb") : TNULL;
  }
  if (pType) SetUnitType(a_aTypes, m_eCategory, pType->GetName());
}

void AUnitTypeRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  const AUnitType* pType = m_pUnitType;
  // With no type given and units of types A, B and A, the first and third pass this test and the
  // second fails.
  if (!pType && a_rUnits.m_iNumUnits > 0) pType = a_rUnits.m_apUnits[0]->GetUnitType();
  for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
  {
    AUnit* pUnit = a_rUnits.m_apUnits[i];
    TBOOL bPasses = pType && pUnit->GetUnitType() == pType;
    if (bPasses && m_pClass) bPasses = pUnit->GetClass()->IsA(m_pClass);
    if (bPasses && !m_ModelName.IsEmpty())
    {
      // The class check must precede the cast, since only an AVisibleUnit can be asked for its
      // instance here. Once a model is given, a unit of another class or without an instance
      // fails.
      AModelInstance* pInstance = pUnit->IsA(&TGetClass(AVisibleUnit)) ? static_cast<AVisibleUnit*>(pUnit)->GetModelInstance() : TNULL;
      bPasses = pInstance && pInstance->GetModelName() == m_ModelName;
    }
    SetUnitResult(m_eCategory, i, bPasses);
  }
}
