/*
 * Builds a unit type from its properties and answers questions about it. Parse reads the "Unit"
 * block for the name, display name, unit class and steering, then ParseStaticData turns the blocks
 * named after registered record classes into records. The type owns these records in a list until
 * it is destroyed, and GetStaticData finds them by class. RenumberUnits works on the unit
 * manager's live units of this type.
 */
#include "Units/Core/AUnitType.h"

#include "Plugins/PPropertyParser/PBProperties.h"
#include "T2Locale/T2Locale.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitModelStaticData.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

TPString8 LowerCase(const char* a_szText)
{
  // A null text becomes an empty one, so a missing or mistyped "Name" gives the type an empty
  // name.
  TString8 oText(a_szText ? a_szText : "");
  oText.MakeLower();
  return TPString8(oText.GetString());
}

// The text of a String value; null for a value of another type.
const char* UnitTypeStringOf(const PBPropertyValue* a_pValue)
{
  return a_pValue && a_pValue->GetType() == PBPropertyValue::Type::String ? a_pValue->GetString() : TNULL;
}

}  // namespace

AUnitType::AUnitType() : m_iDisplayNameId(-1), m_pUnitClass(TNULL), m_iUnitCount(0) {}

AUnitType::~AUnitType()
{
  while (!m_oStaticData.IsEmpty())
  {
    AUnitStaticData* pData = m_oStaticData.Head();
    // The record is unlinked before it is deleted, because its list links are part of the record.
    pData->Remove();
    pData->Delete();
  }
}

TBOOL AUnitType::IsClassIdentifier(const char* a_szName)
{
  // Parse passes null here when "TClass" is no string, and that has to count as no identifier.
  if (!a_szName || !a_szName[0]) return TFALSE;
  for (const char* p = a_szName; *p; p++)
  {
    const char c = *p;
    const TBOOL bLetter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const TBOOL bDigit = c >= '0' && c <= '9';
    // "AUnit_2" passes, while "a.b" and "a b" fail. A leading digit is accepted.
    if (!bLetter && !bDigit && c != '_') return TFALSE;
  }
  return TTRUE;
}

TBOOL AUnitType::Parse(const PBProperties* a_pProperties)
{
  if (!a_pProperties) return TTRUE;
  const PBPropertyValue* pUnitValue = a_pProperties->GetProperty("Unit");
  const PBProperties* pUnit =
      pUnitValue && pUnitValue->GetType() == PBPropertyValue::Type::Properties ? pUnitValue->GetProperties() : TNULL;
  if (pUnit)
  {
    m_Name = LowerCase(UnitTypeStringOf(pUnit->GetProperty("Name")));

    const PBPropertyValue* pScreenName = pUnit->GetProperty("ScreenName");
    // Any other value type leaves the id at -1, for which GetDisplayName returns an empty text.
    if (pScreenName && pScreenName->GetType() == PBPropertyValue::Type::LocaleString) m_iDisplayNameId = pScreenName->GetLocaleString();

    if (const PBPropertyValue* pClassValue = pUnit->GetProperty("TClass"))
    {
      const char* szClass = UnitTypeStringOf(pClassValue);
      // Data names a registered class or none: nothing is loaded for it.
      TClass* pClass = IsClassIdentifier(szClass) ? TClass::Find(szClass, &TGetClass(AUnit)) : TNULL;
      // An unknown class is only logged. The class pointer becomes null and parsing goes on, so
      // the type still gets its name and records.
      if (!pClass)
      {
        TUtil::Log(TUtil::LogType_Warning, "Unit type '%s': no unit class '%s'; it makes no units\n", m_Name.GetString(),
                   szClass ? szClass : "");
      }
      else if (!pClass->IsInitialized())
      {
        // The class is initialised before the type stores it, so a class held by a parsed type has
        // been through Initialize.
        pClass->Initialize();
      }
      m_pUnitClass = pClass;
    }

    if (const char* szSteer = UnitTypeStringOf(pUnit->GetProperty("Steer"))) m_SteerClassName = szSteer;
  }
  // The records are read from the outer properties, beside "Unit", so a type without that block
  // still gets them.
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

    TClass* pClass = TClass::Find(pName->GetString(), pBase);
    // "Animations", in any letter case, stands for the model record, but only if no record class
    // has that name itself.
    if (!pClass && T2String8::CompareNoCase(pName->GetString(), "Animations") == 0) pClass = TClass::Find("AUnitModelStaticData", pBase);
    if (!pClass) continue;

    TObject* pObject = pClass->CreateObject();
    if (!pObject) continue;
    AUnitStaticData* pData = static_cast<AUnitStaticData*>(pObject);
    // A record that accepts its block passes to the list, which owns it from then on. A refused
    // one, such as a model record with an empty "Models" array, is deleted at once.
    if (pData->Parse(pValue->GetProperties()))
      m_oStaticData.InsertTail(pData);
    else
      pData->Delete();
  }
}

const TWCHAR* AUnitType::GetDisplayName() const
{
  T2Locale* pLocale = T2Locale::GetSingleton();
  // Valid ids run from 0 to one below the string count: with 100 strings, 99 is looked up and 100
  // gives an empty text.
  if (!pLocale || m_iDisplayNameId < 0 || m_iDisplayNameId >= pLocale->GetNumStrings()) return u"";
  const TWCHAR* pText = pLocale->GetString(m_iDisplayNameId);
  return pText ? pText : u"";
}

AUnitStaticData* AUnitType::GetStaticData(const TClass* a_pClass) const
{
  // The class must match exactly, so asking for a base class does not find a derived record. If a
  // block occurs twice, the first record in data order is returned.
  for (AUnitStaticData* pData = m_oStaticData.Begin(); pData != m_oStaticData.End(); pData = TDList<AUnitStaticData>::Next(pData))
    if (pData->GetClass() == a_pClass) return pData;
  return TNULL;
}

void AUnitType::RenumberUnits()
{
  AUnitManager* pManager = AUnitManager::GetSingleton();
  if (!pManager) return;
  // Numbers start at 1 and have no gaps: of three units with the second marked for deletion, the
  // others get 1 and 2, in list order. Units marked for deletion keep their old number.
  TUINT32 uiOrdinal = 1;
  AUnitManager::UnitList& rUnits = pManager->GetUnitList();
  for (AUnit* pUnit = rUnits.Begin(); pUnit != rUnits.End(); pUnit = pUnit->Next())
    if (!pUnit->IsMarkedForDeletion() && pUnit->GetUnitType() == this) pUnit->SetUnitCountIdentifier(uiOrdinal++);
}
