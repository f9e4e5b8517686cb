/*
 * Turns a unit type's property block into a name, a steer class name and a list of owned data
 * records. Parse reads the "Unit" block first, then ParseStaticData uses each block's key as a
 * class name to create and fill a record.
 */
#include "Units/AUnitType.h"

#include "Plugins/PPropertyParser/PBProperties.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

namespace {

TPString8 LowerCase(const char* a_szText)
{
  TString8 oText(a_szText);
  oText.MakeLower();
  return TPString8(oText.GetString());
}

}  // namespace

AUnitType::~AUnitType()
{
  while (!m_oStaticData.IsEmpty())
  {
    AUnitStaticData* pData = m_oStaticData.Head();
    // Unlinked before deletion, so the list never points at a dead record and the loop reaches its
    // end.
    pData->Remove();
    pData->Delete();
  }
}

TBOOL AUnitType::Parse(const PBProperties* a_pProperties)
{
  if (!a_pProperties) return TTRUE;
  if (const PBProperties* pUnit = a_pProperties->GetOptionalProperties("Unit"))
  {
    TPString8 oName;
    // The stored name is lower case, so lookups by exact text need a lower-case name too.
    if (pUnit->GetOptionalPString("Name", oName)) m_Name = LowerCase(oName.GetString());
    pUnit->GetOptionalPString("Steer", m_SteerClassName);
  }
  ParseStaticData(a_pProperties);
  return TTRUE;
}

void AUnitType::ParseStaticData(const PBProperties* a_pProperties)
{
  if (!a_pProperties) return;
  TClass* pBase = &TGetClass(AUnitStaticData);
  for (const PBProperties::PBProperty* pProperty = a_pProperties->Begin(); pProperty != a_pProperties->End(); pProperty++)
  {
    const PBPropertyName* pName = pProperty->GetName();
    const PBPropertyValue* pValue = pProperty->GetValue();
    if (!pName || !pName->GetString() || !pValue) continue;
    // Only a block can hold a record's data.
    if (pValue->GetType() != PBPropertyValue::Type::Properties) continue;

    // The search is limited to classes below AUnitStaticData, which makes the cast further down
    // valid.
    TClass* pClass = TClass::Find(pName->GetString(), pBase);
    // "Animations", in any case, is a second key for AUnitModelStaticData. Other keys without a
    // class are passed over.
    if (!pClass && T2String8::CompareNoCase(pName->GetString(), "Animations") == 0) pClass = TClass::Find("AUnitModelStaticData", pBase);
    if (!pClass) continue;

    TObject* pObject = pClass->CreateObject();
    if (!pObject) continue;
    AUnitStaticData* pData = static_cast<AUnitStaticData*>(pObject);
    // The list takes ownership only of a record that parsed; a refused one is deleted here.
    if (pData->Parse(pValue->GetProperties()))
      m_oStaticData.InsertTail(pData);
    else
      pData->Delete();
  }
}

AUnitStaticData* AUnitType::GetStaticData(const TClass* a_pClass) const
{
  for (AUnitStaticData* pData = m_oStaticData.Begin(); pData != m_oStaticData.End(); pData = TDList<AUnitStaticData>::Next(pData))
    if (pData->GetClass() == a_pClass) return pData;
  return TNULL;
}
