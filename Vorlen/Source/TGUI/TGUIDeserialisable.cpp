#include "TGUI/TGUIDeserialisable.h"

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUITextureSection.h"

namespace Vorlen {

TDEFINE_CLASS_NOCREATE(TGUIDeserialisable)
TDEFINE_CLASS_RECORD(TGUIDeserialisable, TObject, 0, 1)

TPString8 TGUIDeserialisable::ms_oTypeName;

void TGUIDeserialisable::InitialiseClass()
{
  ms_oTypeName = TPString8("type");
}

void TGUIDeserialisable::DeinitialiseClass()
{
  ms_oTypeName = TPString8();
}

TBOOL TGUIDeserialisable::InstallProperties(const PProperties* a_pProperties)
{
  if (!a_pProperties) return TFALSE;
  const t_DescriptorArray* pDescriptors = GetPropertyDescriptors();
  if (!pDescriptors) return TTRUE;
  for (TINT32 i = 0; i < pDescriptors->Size(); i++)
  {
    const TGUIPropertyDescriptor* pDescriptor = (*pDescriptors)[i];
    if (pDescriptor->GetInstallable() != 1) continue;
    const PPropertyValue* pValue = a_pProperties->FindProperty(pDescriptor->GetName());
    if (!pValue) continue;
    const char* szTypeName = PPropertyValue::GetTypeName(pDescriptor->GetType());

    if (pDescriptor->IsEnumeration())
    {
      if (!pValue->IsType(&PPropertyValue::TYPE_TPSTRING8))
      {
        TGUIManager::ReportRuntimeError(TString8("InstallProperties: Property '") + pDescriptor->GetName().GetString() + "' of incorrect type " +
                                        szTypeName);
        return TFALSE;
      }
      const TINT32 iIndex = pDescriptor->FindValueIndex(pValue->GetTPString8());
      if (iIndex < 0)
      {
        TGUIManager::ReportRuntimeError(TString8("InstallProperties: Property '") + pDescriptor->GetName().GetString() +
                                        "' has unknown enumeration value " + pValue->GetTPString8().GetString());
        return TFALSE;
      }
      SetProperty(pDescriptor->GetName(), PPropertyValue(int(iIndex)));
      continue;
    }

    if (!pValue->CanConvertTo(pDescriptor->GetType()))
    {
      TGUIManager::ReportRuntimeError(TString8("InstallProperties: Property '") + pDescriptor->GetName().GetString() +
                                      "' of incorrect type; expected " + szTypeName);
      return TFALSE;
    }
    SetProperty(pDescriptor->GetName(), *pValue);
  }
  return TTRUE;
}

TBOOL TGUIDeserialisable::Serialise(PProperties* a_pProperties)
{
  if (!a_pProperties) return TFALSE;
  a_pProperties->SetProperty(ms_oTypeName, PPropertyValue(TPString8(GetClass()->GetName())));
  const t_DescriptorArray* pSorted = GetSortedPropertyDescriptors();
  if (!pSorted) return TTRUE;
  for (TINT32 i = 0; i < pSorted->Size(); i++)
  {
    const TGUIPropertyDescriptor* pDescriptor = (*pSorted)[i];
    if (!pDescriptor->IsInstallable()) continue;
    PPropertyValue oValue;
    pDescriptor->GetValue(oValue, this);

    if (pDescriptor->IsEnumeration())
    {
      const TINT32 iIndex = oValue.GetInteger();
      if (iIndex >= 0 && iIndex < pDescriptor->GetNumValueNames())
        a_pProperties->SetProperty(pDescriptor->GetName(), PPropertyValue(pDescriptor->GetValueName(iIndex)));
    }
    else if (pDescriptor->GetType() == &TGetClass(TGUITextureSection) || pDescriptor->GetType() == &TGetClass(TGUIStyle))
    {
      // Objects are written by name.
      TObject* pObject = static_cast<TObject*>(oValue.GetPointer());
      if (!pObject) continue;
      const TPString8& rName = pDescriptor->GetType() == &TGetClass(TGUIStyle) ? static_cast<TGUIStyle*>(pObject)->GetName()
                                                                         : static_cast<TGUITextureSection*>(pObject)->GetName();
      a_pProperties->SetProperty(pDescriptor->GetName(), PPropertyValue(rName));
    }
    else if (oValue.IsValid() && !oValue.IsEmpty())
    {
      a_pProperties->SetProperty(pDescriptor->GetName(), oValue);
    }
  }
  return TTRUE;
}

TINT32 TGUIDeserialisable::GetNumPropertyDescriptors() const
{
  const t_DescriptorArray* pDescriptors = GetPropertyDescriptors();
  return pDescriptors ? pDescriptors->Size() : 0;
}

TGUIPropertyDescriptor* TGUIDeserialisable::FindPropertyDescriptor(const TPString8& a_rName) const
{
  return FindSortedPropertyDescriptor(GetSortedPropertyDescriptors(), a_rName);
}

TGUIPropertyDescriptor* TGUIDeserialisable::GetPropertyDescriptor(TINT32 a_iIndex) const
{
  t_DescriptorArray* pDescriptors = GetPropertyDescriptors();
  TASSERT(pDescriptors != TNULL && a_iIndex >= 0 && a_iIndex < pDescriptors->Size());
  if (!pDescriptors || a_iIndex < 0 || a_iIndex >= pDescriptors->Size()) return TNULL;
  return (*pDescriptors)[a_iIndex];
}

TBOOL TGUIDeserialisable::IsPropertyDescriptorApplicable(const TGUIPropertyDescriptor* a_pDescriptor) const
{
  return a_pDescriptor && GetClass()->IsA(a_pDescriptor->GetOwnerClass());
}

// Properties by descriptor and by name

TBOOL TGUIDeserialisable::SetProperty(const TGUIPropertyDescriptor* a_pDescriptor, const PPropertyValue& a_rValue)
{
  if (!IsPropertyDescriptorApplicable(a_pDescriptor)) return TFALSE;
  a_pDescriptor->SetValue(this, a_rValue);
  return TTRUE;
}

TBOOL TGUIDeserialisable::SetProperty(const TPString8& a_rName, const PPropertyValue& a_rValue)
{
  const TGUIPropertyDescriptor* pDescriptor = FindPropertyDescriptor(a_rName);
  if (!pDescriptor) return TFALSE;
  pDescriptor->SetValue(this, a_rValue);
  return TTRUE;
}

TBOOL TGUIDeserialisable::SetProperty(const PProperties::PPropertyName& a_rName, const PPropertyValue& a_rValue)
{
  return SetProperty(a_rName.GetName(), a_rValue);
}

PPropertyValue& TGUIDeserialisable::GetProperty(const TGUIPropertyDescriptor* a_pDescriptor, PPropertyValue& a_rOut, TBOOL& a_rFound)
{
  a_rFound = IsPropertyDescriptorApplicable(a_pDescriptor);
  if (!a_rFound)
  {
    a_rOut.SetNull();
    return a_rOut;
  }
  return a_pDescriptor->GetValue(a_rOut, this);
}

PPropertyValue& TGUIDeserialisable::GetProperty(const TPString8& a_rName, PPropertyValue& a_rOut, TBOOL& a_rFound)
{
  const TGUIPropertyDescriptor* pDescriptor = FindPropertyDescriptor(a_rName);
  a_rFound = pDescriptor != TNULL;
  if (!pDescriptor)
  {
    a_rOut.SetNull();
    return a_rOut;
  }
  return pDescriptor->GetValue(a_rOut, this);
}

PPropertyValue& TGUIDeserialisable::GetProperty(const PProperties::PPropertyName& a_rName, PPropertyValue& a_rOut, TBOOL& a_rFound)
{
  return GetProperty(a_rName.GetName(), a_rOut, a_rFound);
}

TBOOL TGUIDeserialisable::CheckProperty(const TPString8& a_rName, TINT32 a_iValue)
{
  const TGUIPropertyDescriptor* pDescriptor = FindPropertyDescriptor(a_rName);
  return pDescriptor && pDescriptor->CheckValue(this, a_iValue);
}

TBOOL TGUIDeserialisable::CheckProperty(const PProperties::PPropertyName& a_rName, TINT32 a_iValue)
{
  return CheckProperty(a_rName.GetName(), a_iValue);
}

// Values of a block

const PPropertyValue* TGUIDeserialisable::GetPropertyOfType(const PProperties* a_pProperties, const PProperties::PPropertyName& a_rName,
                                                            TClass* a_pType, TBOOL a_bRequired) const
{
  const PPropertyValue* pValue = a_pProperties ? a_pProperties->FindProperty(a_rName) : TNULL;
  if (!pValue)
  {
    if (a_bRequired)
      TGUIManager::ReportRuntimeError(TString8(GetClass()->GetName()), TString8("Required property '") + a_rName + "' not specified");
    return TNULL;
  }
  if (!pValue->CanConvertTo(a_pType))
  {
    TGUIManager::ReportRuntimeError(TString8(GetClass()->GetName()), TString8("Incorrect type of '") + a_rName + "' property");
    return TNULL;
  }
  return pValue;
}

const PPropertyValue* TGUIDeserialisable::GetRequiredProperty(const PProperties* a_pProperties, const PProperties::PPropertyName& a_rName,
                                                              TClass* a_pType) const
{
  return GetPropertyOfType(a_pProperties, a_rName, a_pType, TTRUE);
}

const PPropertyValue* TGUIDeserialisable::GetRequiredProperty(const PProperties* a_pProperties, const TPString8& a_rName,
                                                              TClass* a_pType) const
{
  return GetPropertyOfType(a_pProperties, PProperties::PPropertyName(a_rName), a_pType, TTRUE);
}

const PPropertyValue* TGUIDeserialisable::GetRequiredProperty(const PProperties* a_pProperties, const TPString8& a_rName,
                                                              const TPString8& a_rSubName, TClass* a_pType) const
{
  return GetPropertyOfType(a_pProperties, PProperties::PPropertyName(a_rName, a_rSubName), a_pType, TTRUE);
}

const PPropertyValue* TGUIDeserialisable::GetOptionalProperty(const PProperties* a_pProperties, const PProperties::PPropertyName& a_rName,
                                                              TClass* a_pType) const
{
  return GetPropertyOfType(a_pProperties, a_rName, a_pType, TFALSE);
}

const PPropertyValue* TGUIDeserialisable::GetOptionalProperty(const PProperties* a_pProperties, const TPString8& a_rName,
                                                              TClass* a_pType) const
{
  return GetPropertyOfType(a_pProperties, PProperties::PPropertyName(a_rName), a_pType, TFALSE);
}

const PPropertyValue* TGUIDeserialisable::GetOptionalProperty(const PProperties* a_pProperties, const TPString8& a_rName,
                                                              const TPString8& a_rSubName, TClass* a_pType) const
{
  return GetPropertyOfType(a_pProperties, PProperties::PPropertyName(a_rName, a_rSubName), a_pType, TFALSE);
}

// Creation by "type"

TGUIDeserialisable* TGUIDeserialisable::Deserialise(const PProperties* a_pProperties)
{
  const PPropertyValue* pType = a_pProperties ? a_pProperties->FindProperty(ms_oTypeName) : TNULL;
  if (!pType)
  {
    TGUIManager::ReportRuntimeError(TString8("Deserialise: Object has no 'type' property specified"));
    return TNULL;
  }
  if (!pType->IsType(&PPropertyValue::TYPE_TPSTRING8))
  {
    TGUIManager::ReportRuntimeError(TString8("Deserialise: Incorrect type for 'type' property"));
    return TNULL;
  }
  const char* szName = pType->GetTPString8().GetString();
  TClass* pClass = TClass::Find(szName);
  if (!pClass)
  {
    TGUIManager::ReportRuntimeError(TString8("Deserialise: Object has unknown type ") + szName);
    return TNULL;
  }
  if (!pClass->IsA(&ms_oClass))
  {
    TGUIManager::ReportRuntimeError(TString8("Deserialise: Type specified for object is not allowed"));
    return TNULL;
  }
  TObject* pObject = pClass->CreateObject();
  if (!pObject)
  {
    TGUIManager::ReportRuntimeError(TString8("Deserialise: Could not create object"));
    return TNULL;
  }
  return static_cast<TGUIDeserialisable*>(pObject);
}

// Descriptor arrays

void TGUIDeserialisable::CreatePropertyDescriptorArrays(t_DescriptorArray*& a_rpDescriptors, t_DescriptorArray*& a_rpSorted, const t_DescriptorArray* a_pParentDescriptors)
{
  a_rpDescriptors = new t_DescriptorArray(4, 0);
  a_rpSorted = new t_DescriptorArray(4, 0);
  if (!a_pParentDescriptors) return;
  for (TINT32 i = 0; i < a_pParentDescriptors->Size(); i++)
    if (TGUIPropertyDescriptor* pClone = (*a_pParentDescriptors)[i]->Clone()) AddPropertyDescriptor(a_rpDescriptors, a_rpSorted, pClone);
}

void TGUIDeserialisable::AddPropertyDescriptor(t_DescriptorArray* a_pDescriptors, t_DescriptorArray* a_pSorted, TGUIPropertyDescriptor* a_pDescriptor)
{
  if (!a_pDescriptors || !a_pSorted || !a_pDescriptor) return;
  a_pDescriptors->Push(a_pDescriptor);
  TINT32 iLow = 0;
  TINT32 iHigh = a_pSorted->Size();
  while (iLow < iHigh)
  {
    const TINT32 iMiddle = (iLow + iHigh) / 2;
    if (TGUIPropertyDescriptor::CompareNames((*a_pSorted)[iMiddle]->GetName(), a_pDescriptor->GetName()) <= 0)
      iLow = iMiddle + 1;
    else
      iHigh = iMiddle;
  }
  a_pSorted->Insert(t_DescriptorArray::Iterator(a_pSorted, iLow), a_pDescriptor);
}

void TGUIDeserialisable::DestroyPropertyDescriptorArrays(t_DescriptorArray*& a_rpDescriptors, t_DescriptorArray*& a_rpSorted)
{
  if (a_rpDescriptors)
    for (TINT32 i = 0; i < a_rpDescriptors->Size(); i++) delete (*a_rpDescriptors)[i];
  delete a_rpDescriptors;
  delete a_rpSorted;
  a_rpDescriptors = TNULL;
  a_rpSorted = TNULL;
}

TGUIPropertyDescriptor* TGUIDeserialisable::FindSortedPropertyDescriptor(const t_DescriptorArray* a_pSorted, const TPString8& a_rName)
{
  if (!a_pSorted) return TNULL;
  TINT32 iLow = 0;
  TINT32 iHigh = a_pSorted->Size() - 1;
  while (iLow <= iHigh)
  {
    TINT32 iMiddle = (iLow + iHigh) / 2;
    const TINT32 iOrder = TGUIPropertyDescriptor::CompareNames(a_rName, (*a_pSorted)[iMiddle]->GetName());
    if (iOrder == 0)
    {
      while (iMiddle > 0 && TGUIPropertyDescriptor::CompareNames(a_rName, (*a_pSorted)[iMiddle - 1]->GetName()) == 0) iMiddle--;
      return (*a_pSorted)[iMiddle];
    }
    if (iOrder < 0)
      iHigh = iMiddle - 1;
    else
      iLow = iMiddle + 1;
  }
  return TNULL;
}

}  // namespace Vorlen
