// The requirement and activity kinds data names: found by class name
// ("a<key>requirement", "a<key>activity") or by a few older keys, made and
// parsed. A key of no kind is logged and stands in as a placeholder that
// fails its interactions.
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Requirements/AInteractionRequirement.h"
#include "Units/Requirements/ASpecificUnitRequirement.h"
#include "Units/Activities/APlaceholderActivity.h"
#include "Units/Requirements/APlaceholderRequirement.h"
#include "Units/Requirements/ASpecialEventRequirement.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

// Older keys of two kinds, which files written for this game use.
struct InteractionKindAlias
{
  const char* szKey;
  TClass* pClass;
};

const InteractionKindAlias s_aInteractionKindAliases[] = {
    {"particularunit", &TGetClass(ASpecificUnitRequirement)},
    {"worldevent", &TGetClass(ASpecialEventRequirement)},
};

// The bases and the placeholders: data cannot make them.
TBOOL InteractionKindIsMadeByData(const TClass* a_pClass, const TClass* a_pBase)
{
  return a_pClass != a_pBase && a_pClass != &TGetClass(APlaceholderRequirement) && a_pClass != &TGetClass(APlaceholderActivity);
}

// The kind's class below the base: "a<key><suffix>", else an alias; null
// when the key names no kind data can make.
TClass* InteractionKindFind(const char* a_szKey, const char* a_szSuffix, TClass* a_pBase)
{
  TString8 oClassName;
  oClassName.Format("a%s%s", a_szKey, a_szSuffix);
  TClass* pClass = TClass::Find(oClassName.GetString(), a_pBase);
  for (const InteractionKindAlias& rAlias : s_aInteractionKindAliases)
    if (!pClass && T2String8::Compare(a_szKey, rAlias.szKey) == 0 && rAlias.pClass->IsA(a_pBase)) pClass = rAlias.pClass;
  return pClass && InteractionKindIsMadeByData(pClass, a_pBase) ? pClass : TNULL;
}

enum InteractionKindResult
{
  INTERACTION_KIND_MADE,
  // The key names no kind.
  INTERACTION_KIND_UNKNOWN,
  // A kind, but its value is no block or its Parse refused it.
  INTERACTION_KIND_DROPPED,
};

// An object of the kind the property names, parsed from its block.
template <typename Kind>
Kind* InteractionKindCreate(const PBProperties::PBProperty& a_rProperty, const char* a_szSuffix, InteractionKindResult& a_reResult)
{
  const char* szKey = AInteractionData::GetName(a_rProperty);
  TClass* pClass = InteractionKindFind(szKey, a_szSuffix, &TGetClass(Kind));
  a_reResult = pClass ? INTERACTION_KIND_DROPPED : INTERACTION_KIND_UNKNOWN;
  if (!pClass) return TNULL;
  if (!a_rProperty.GetValue() || a_rProperty.GetValue()->GetType() != PBPropertyValue::Type::Properties || !a_rProperty.GetValue()->GetProperties())
  {
    AInteractionData::LogWrongType("AInteractionManager", szKey);
    return TNULL;
  }
  TObject* pObject = pClass->CreateObject();
  if (!pObject) return TNULL;
  Kind* pKind = static_cast<Kind*>(pObject);
  if (!pKind->Parse(a_rProperty.GetValue()->GetProperties()))
  {
    pKind->Delete();
    return TNULL;
  }
  a_reResult = INTERACTION_KIND_MADE;
  return pKind;
}

}  // namespace

AInteractionRequirement* AInteractionManager::CreateRequirement(const PBProperties::PBProperty& a_rProperty)
{
  InteractionKindResult eResult;
  AInteractionRequirement* pRequirement = InteractionKindCreate<AInteractionRequirement>(a_rProperty, "requirement", eResult);
  if (eResult != INTERACTION_KIND_UNKNOWN) return pRequirement;
  // Under its name, a requirement of no kind refuses every unit.
  const PBPropertyValue* pValue = a_rProperty.GetValue();
  const PBProperties* pBlock = pValue && pValue->GetType() == PBPropertyValue::Type::Properties ? pValue->GetProperties() : TNULL;
  TPString8 oName;
  if (const PBPropertyValue* pNameValue = pBlock ? pBlock->GetProperty("name") : TNULL)
    AInteractionData::ReadPString(pNameValue, oName, "AInteractionManager", "name");
  TUtil::Log(TUtil::LogType_Warning, "AInteractionManager: no requirement kind \"%s\"; the interactions naming \"%s\" never start\n",
             AInteractionData::GetName(a_rProperty), oName.GetCString());
  return oName.IsEmpty() ? TNULL : new APlaceholderRequirement(oName, TTRUE);
}

AInteractionActivity* AInteractionManager::CreateActivity(const PBProperties::PBProperty& a_rProperty)
{
  InteractionKindResult eResult;
  AInteractionActivity* pActivity = InteractionKindCreate<AInteractionActivity>(a_rProperty, "activity", eResult);
  if (eResult != INTERACTION_KIND_UNKNOWN) return pActivity;
  TUtil::Log(TUtil::LogType_Warning, "AInteractionManager: no activity kind \"%s\"; the interactions playing it fail there\n",
             AInteractionData::GetName(a_rProperty));
  return new APlaceholderActivity;
}
