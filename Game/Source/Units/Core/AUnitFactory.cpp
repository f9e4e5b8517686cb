/*
 * Builds the list of unit types from a property file, finds types in it by name, and makes and
 * releases units against it. Loading passes each block to AddUnitType, which probes for a
 * duplicate before it parses and appends. Creation and release both work on the type's unit count,
 * so a unit made here has to be released here for the count to stay right.
 */
#include "Units/Core/AUnitFactory.h"

#include "File/TKVZ.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Vorlen/TMissingData.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitFactory, TObject, 0, 1)

TBOOL AUnitFactory::LoadUnitTypes(const char* a_szFileName)
{
  TKVZ oFile;
  if (oFile.Load(a_szFileName, 0) != TKVZ::LOAD_OK) return TFALSE;
  const PBProperties* pMain = PBProperties::GetMainFromKVZ(oFile);
  if (!pMain)
  {
    TUtil::Log(TUtil::LogType_Warning, "AUnitFactory: %s holds no unit types\n", a_szFileName);
    oFile.Close();
    return TFALSE;
  }

  for (const PBProperties::PBProperty* pProperty = pMain->Begin(); pProperty != pMain->End(); pProperty++)
  {
    const PBPropertyName* pName = pProperty->GetName();
    const PBPropertyValue* pValue = pProperty->GetValue();
    const char* szKey = pName ? pName->GetString() : TNULL;
    // A bad entry costs only itself: the loop goes on, and the load still returns true.
    if (!szKey || !pValue || pValue->GetType() != PBPropertyValue::Type::Properties)
    {
      TUtil::Log(TUtil::LogType_Warning, "AUnitFactory: %s: entry '%s' is no unit type block; skipped\n", a_szFileName, szKey ? szKey : "");
      continue;
    }
    AddUnitType(szKey, pValue->GetProperties());
  }
  // The file stays open until here because pMain, read throughout the loop, was obtained from it.
  oFile.Close();
  return TTRUE;
}

AUnitType* AUnitFactory::AddUnitType(const char* a_szKey, const PBProperties* a_pBlock)
{
  TString8 oKey(a_szKey ? a_szKey : "");
  oKey.MakeLower();
  // The quiet probe is used because not finding the type is the normal case here. A duplicate
  // returns null without a log line.
  if (FindUnitTypeIfAny(TPString8(oKey.GetString()))) return TNULL;

  const PBPropertyValue* pUnit = a_pBlock ? a_pBlock->GetProperty("Unit") : TNULL;
  if (!pUnit || pUnit->GetType() != PBPropertyValue::Type::Properties)
  {
    TUtil::Log(TUtil::LogType_Warning, "AUnitFactory: unit type '%s' has no \"Unit\" block; skipped\n", oKey.GetString());
    return TNULL;
  }

  AUnitType* pType = new AUnitType;
  pType->Parse(a_pBlock);
  // Appending keeps file order, which the lookups rely on to return the earliest match.
  m_oUnitTypes.InsertTail(pType);
  return pType;
}

AUnitType* AUnitFactory::FindUnitType(const TPString8& a_rName) const
{
  AUnitType* pType = FindUnitTypeIfAny(a_rName);
  if (!pType) TMissingData::Report(TMissingData::UNIT_TYPE, a_rName.GetString());
  return pType;
}

AUnitType* AUnitFactory::FindUnitTypeIfAny(const TPString8& a_rName) const
{
  // Only a name with upper-case letters pays for a lowered copy and a new pooled string; a
  // lower-case one is compared as it is.
  if (!a_rName.GetString8().IsAllLowerCase())
  {
    TString8 oLower(a_rName.GetString());
    oLower.MakeLower();
    const TPString8 oName(oLower.GetString());
    for (AUnitType* pType = m_oUnitTypes.Begin(); pType != m_oUnitTypes.End(); pType = pType->Next())
      if (pType->GetName() == oName) return pType;
    return TNULL;
  }
  for (AUnitType* pType = m_oUnitTypes.Begin(); pType != m_oUnitTypes.End(); pType = pType->Next())
    if (pType->GetName() == a_rName) return pType;
  return TNULL;
}

AUnitType* AUnitFactory::FindUnitType(const char* a_szName) const
{
  return FindUnitType(TPString8(a_szName ? a_szName : ""));
}

AUnit* AUnitFactory::CreateUnitObject(AUnitType* a_pType)
{
  TClass* pClass = a_pType ? a_pType->GetUnitClass() : TNULL;
  if (!pClass) return TNULL;
  TObject* pObject = pClass->CreateObject();
  if (!pObject) return TNULL;
  // The cast is unchecked, so a type's unit class must derive from AUnit.
  AUnit* pUnit = static_cast<AUnit*>(pObject);
  pUnit->m_pUnitType = a_pType;
  // Counting waits until the object exists, so a failed creation leaves the count alone. The
  // raised count is also the unit's number: going from 2 to 3 numbers the new unit 3.
  a_pType->m_iUnitCount++;
  if (pUnit->DoesHaveUnitCountIdentifier()) pUnit->SetUnitCountIdentifier(TUINT32(a_pType->m_iUnitCount));
  return pUnit;
}

void AUnitFactory::ReleaseUnitObject(AUnit* a_pUnit)
{
  AUnitType* pType = a_pUnit ? a_pUnit->GetUnitType() : TNULL;
  if (!pType) return;
  pType->m_iUnitCount--;
  AUnitManager* pManager = AUnitManager::GetSingleton();
  // Renumbering follows the decrement, so it sees the reduced count. It is skipped when the
  // manager is gone or dying.
  if (a_pUnit->DoesHaveUnitCountIdentifier() && pManager && !pManager->IsDying()) pType->RenumberUnits();
}
