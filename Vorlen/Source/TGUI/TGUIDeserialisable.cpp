/*
 * Moves values between a block of named properties and an object, using the property descriptors
 * of the object's class. Deserialise makes a bare object from the block's "type",
 * InstallProperties fills such an object, and Serialise goes the other way, storing the class name
 * under "type". Access by name is a binary search of the name-sorted array, which holds the same
 * descriptor pointers as the declaration-order array, so both have to be filled together through
 * AddPropertySpec. The "type" name is static state set by InitialiseClass, which must run before
 * Deserialise or Serialise.
 */
#include "TGUI/TGUIDeserialisable.h"

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUITextureSection.h"

namespace Vorlen {

// Has no creator because the class is abstract: a derived class supplies GetPropertySpecs and
// GetSortedPropertySpecs.
TDEFINE_CLASS_NOCREATE(TGUIDeserialisable)
TDEFINE_CLASS_RECORD(TGUIDeserialisable, TObject, 0, 1)

TPString8 TGUIDeserialisable::ms_oTypeName;

void TGUIDeserialisable::InitialiseClass()
{
  ms_oTypeName = TPString8("type");
}

// Lets go of the name at class shutdown instead of at static destruction; Serialise and
// Deserialise belong between the two calls.
void TGUIDeserialisable::DeinitialiseClass()
{
  ms_oTypeName = TPString8();
}

// Walks the descriptors, not the block, so a block property without a descriptor is ignored
// without a report. The first bad value ends the walk with false, and properties set before it
// keep their new values. A class without descriptors succeeds with nothing done.
TBOOL TGUIDeserialisable::InstallProperties(const PProperties* a_pProperties)
{
  if (!a_pProperties) return TFALSE;
  const t_SpecArray* pSpecs = GetPropertySpecs();
  if (!pSpecs) return TTRUE;
  for (TINT32 i = 0; i < pSpecs->Size(); i++)
  {
    const TGUIPropertySpec* pSpec = (*pSpecs)[i];
    if (pSpec->GetInstallable() != 1) continue;
    const PPropertyValue* pValue = a_pProperties->FindProperty(pSpec->GetName());
    // A property missing from the block is no error here; the object keeps the value it has.
    if (!pValue) continue;
    const char* szTypeName = PPropertyValue::GetTypeName(pSpec->GetType());

    if (pSpec->IsEnumeration())
    {
      if (!pValue->IsType(&PPropertyValue::TYPE_TPSTRING8))
      {
        TGUIManager::ReportRuntimeError(TString8("InstallProperties: Property '") + pSpec->GetName().GetString() + "' of incorrect type " +
                                        szTypeName);
        return TFALSE;
      }
      // An enumeration is text in the block but an index in the object. With the value names left,
      // centre and right, the text "right" is stored as 2.
      const TINT32 iIndex = pSpec->FindValueIndex(pValue->GetTPString8());
      if (iIndex < 0)
      {
        TGUIManager::ReportRuntimeError(TString8("InstallProperties: Property '") + pSpec->GetName().GetString() +
                                        "' has unknown enumeration value " + pValue->GetTPString8().GetString());
        return TFALSE;
      }
      // Setting by name reaches the first descriptor of that name in name order, which may not be
      // pSpec when two descriptors share a name.
      SetProperty(pSpec->GetName(), PPropertyValue(int(iIndex)));
      continue;
    }

    if (!pValue->CanConvertTo(pSpec->GetType()))
    {
      TGUIManager::ReportRuntimeError(TString8("InstallProperties: Property '") + pSpec->GetName().GetString() +
                                      "' of incorrect type; expected " + szTypeName);
      return TFALSE;
    }
    SetProperty(pSpec->GetName(), *pValue);
  }
  return TTRUE;
}

// Goes through the sorted array, so properties are set in name order. Values that cannot be
// written are left out without failing the call; only a null block gives false.
TBOOL TGUIDeserialisable::Serialise(PProperties* a_pProperties)
{
  if (!a_pProperties) return TFALSE;
  // This is the name Deserialise looks up to choose the class to create.
  a_pProperties->SetProperty(ms_oTypeName, PPropertyValue(TPString8(GetClass()->GetName())));
  const t_SpecArray* pSorted = GetSortedPropertySpecs();
  if (!pSorted) return TTRUE;
  for (TINT32 i = 0; i < pSorted->Size(); i++)
  {
    const TGUIPropertySpec* pSpec = (*pSorted)[i];
    if (!pSpec->IsInstallable()) continue;
    PPropertyValue oValue;
    pSpec->GetValue(oValue, this);

    if (pSpec->IsEnumeration())
    {
      const TINT32 iIndex = oValue.GetInteger();
      // The reverse of the index lookup in InstallProperties. An index outside the value names has
      // no text, so the property is left out.
      if (iIndex >= 0 && iIndex < pSpec->GetNumValueNames())
        a_pProperties->SetProperty(pSpec->GetName(), PPropertyValue(pSpec->GetValueName(iIndex)));
    }
    else if (pSpec->GetType() == &TGetClass(TGUITextureSection) || pSpec->GetType() == &TGetClass(TGUIStyle))
    {
      // Objects are written by name.
      TObject* pObject = static_cast<TObject*>(oValue.GetPointer());
      if (!pObject) continue;
      // The value holds an untyped pointer, so the descriptor's type decides which class to cast
      // to before the name can be read.
      const TPString8& rName = pSpec->GetType() == &TGetClass(TGUIStyle) ? static_cast<TGUIStyle*>(pObject)->GetName()
                                                                         : static_cast<TGUITextureSection*>(pObject)->GetName();
      a_pProperties->SetProperty(pSpec->GetName(), PPropertyValue(rName));
    }
    else if (oValue.IsValid() && !oValue.IsEmpty())
    {
      a_pProperties->SetProperty(pSpec->GetName(), oValue);
    }
  }
  return TTRUE;
}

TINT32 TGUIDeserialisable::GetNumPropertySpecs() const
{
  const t_SpecArray* pSpecs = GetPropertySpecs();
  return pSpecs ? pSpecs->Size() : 0;
}

// Depends on the sorted array really being in CompareNames order; an entry placed by any other
// means could be missed.
TGUIPropertySpec* TGUIDeserialisable::FindPropertySpec(const TPString8& a_rName) const
{
  return FindSortedPropertySpec(GetSortedPropertySpecs(), a_rName);
}

TGUIPropertySpec* TGUIDeserialisable::GetPropertySpec(TINT32 a_iIndex) const
{
  t_SpecArray* pSpecs = GetPropertySpecs();
  // The range is tested again after the assertion, so a bad index still gives null where the
  // assertion does not stop the program.
  TASSERT(pSpecs != TNULL && a_iIndex >= 0 && a_iIndex < pSpecs->Size());
  if (!pSpecs || a_iIndex < 0 || a_iIndex >= pSpecs->Size()) return TNULL;
  return (*pSpecs)[a_iIndex];
}

TBOOL TGUIDeserialisable::IsPropertySpecApplicable(const TGUIPropertySpec* a_pSpec) const
{
  return a_pSpec && GetClass()->IsA(a_pSpec->GetOwnerClass());
}

// Properties by descriptor and by name

TBOOL TGUIDeserialisable::SetProperty(const TGUIPropertySpec* a_pSpec, const PPropertyValue& a_rValue)
{
  // A descriptor passed in may belong to an unrelated class, and its SetValue would then work on
  // the wrong kind of object. The form taking a name needs no such test, because it searches this
  // object's own descriptors.
  if (!IsPropertySpecApplicable(a_pSpec)) return TFALSE;
  a_pSpec->SetValue(this, a_rValue);
  return TTRUE;
}

TBOOL TGUIDeserialisable::SetProperty(const TPString8& a_rName, const PPropertyValue& a_rValue)
{
  const TGUIPropertySpec* pSpec = FindPropertySpec(a_rName);
  if (!pSpec) return TFALSE;
  pSpec->SetValue(this, a_rValue);
  // True means that a descriptor was found; whatever SetValue made of the value is not passed on.
  return TTRUE;
}

TBOOL TGUIDeserialisable::SetProperty(const PProperties::PPropertyName& a_rName, const PPropertyValue& a_rValue)
{
  return SetProperty(a_rName.GetName(), a_rValue);
}

// a_rFound tells a property that does not apply from one whose value is empty, since the output is
// nulled in the first case.
PPropertyValue& TGUIDeserialisable::GetProperty(const TGUIPropertySpec* a_pSpec, PPropertyValue& a_rOut, TBOOL& a_rFound)
{
  a_rFound = IsPropertySpecApplicable(a_pSpec);
  if (!a_rFound)
  {
    a_rOut.SetNull();
    return a_rOut;
  }
  return a_pSpec->GetValue(a_rOut, this);
}

PPropertyValue& TGUIDeserialisable::GetProperty(const TPString8& a_rName, PPropertyValue& a_rOut, TBOOL& a_rFound)
{
  const TGUIPropertySpec* pSpec = FindPropertySpec(a_rName);
  a_rFound = pSpec != TNULL;
  if (!pSpec)
  {
    a_rOut.SetNull();
    return a_rOut;
  }
  return pSpec->GetValue(a_rOut, this);
}

PPropertyValue& TGUIDeserialisable::GetProperty(const PProperties::PPropertyName& a_rName, PPropertyValue& a_rOut, TBOOL& a_rFound)
{
  return GetProperty(a_rName.GetName(), a_rOut, a_rFound);
}

// False covers both an unknown name and a value that does not match.
TBOOL TGUIDeserialisable::CheckProperty(const TPString8& a_rName, TINT32 a_iValue)
{
  const TGUIPropertySpec* pSpec = FindPropertySpec(a_rName);
  return pSpec && pSpec->CheckValue(this, a_iValue);
}

TBOOL TGUIDeserialisable::CheckProperty(const PProperties::PPropertyName& a_rName, TINT32 a_iValue)
{
  return CheckProperty(a_rName.GetName(), a_iValue);
}

// Values of a block

const PPropertyValue* TGUIDeserialisable::GetPropertyOfType(const PProperties* a_pProperties, const PProperties::PPropertyName& a_rName,
                                                            TClass* a_pType, TBOOL a_bRequired) const
{
  // A null block counts as one without the property, so the required form reports it and the
  // optional form stays silent.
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
  // Convertibility was only tested: the value comes back in its stored type, and the caller still
  // has to read it as a_pType.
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
  // A null block is reported in the same way as a block without a "type".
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
  // Tested before anything is created, so there is no object to clean up on refusal. It also makes
  // the downcast at the end valid, because TClass::Find may return a class outside this hierarchy.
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
  // Only the class was taken from the block; the caller receives the object and still has to call
  // InstallProperties.
  return static_cast<TGUIDeserialisable*>(pObject);
}

// Property descriptor arrays

void TGUIDeserialisable::CreatePropertySpecArrays(t_SpecArray*& a_rpSpecs, t_SpecArray*& a_rpSorted, const t_SpecArray* a_pParentSpecs)
{
  a_rpSpecs = new t_SpecArray(4, 0);
  a_rpSorted = new t_SpecArray(4, 0);
  if (!a_pParentSpecs) return;
  // Each class owns clones and not the parent's pointers, because DestroyPropertySpecArrays
  // deletes every descriptor in the array it is given. Sharing them would delete the parent's
  // descriptors twice.
  for (TINT32 i = 0; i < a_pParentSpecs->Size(); i++)
    if (TGUIPropertySpec* pClone = (*a_pParentSpecs)[i]->Clone()) AddPropertySpec(a_rpSpecs, a_rpSorted, pClone);
}

// Finds the first entry whose name sorts after the new one and inserts there. Adding b to a, b, b,
// d tests index 2 (b, go right), then index 3 (d, go left), and inserts at 3. Equal names thus
// keep the order they were added in, so a clone from the parent stays ahead of a later descriptor
// of the same name. Both arrays must already exist, or nothing is added.
void TGUIDeserialisable::AddPropertySpec(t_SpecArray* a_pSpecs, t_SpecArray* a_pSorted, TGUIPropertySpec* a_pSpec)
{
  if (!a_pSpecs || !a_pSorted || !a_pSpec) return;
  a_pSpecs->Push(a_pSpec);
  TINT32 iLow = 0;
  TINT32 iHigh = a_pSorted->Size();
  while (iLow < iHigh)
  {
    const TINT32 iMiddle = (iLow + iHigh) / 2;
    if (TGUIPropertySpec::CompareNames((*a_pSorted)[iMiddle]->GetName(), a_pSpec->GetName()) <= 0)
      iLow = iMiddle + 1;
    else
      iHigh = iMiddle;
  }
  a_pSorted->Insert(t_SpecArray::Iterator(a_pSorted, iLow), a_pSpec);
}

void TGUIDeserialisable::DestroyPropertySpecArrays(t_SpecArray*& a_rpSpecs, t_SpecArray*& a_rpSorted)
{
  // Descriptors are deleted through this array alone; the sorted one holds the same pointers, and
  // deleting through both would free them twice.
  if (a_rpSpecs)
    for (TINT32 i = 0; i < a_rpSpecs->Size(); i++) delete (*a_rpSpecs)[i];
  delete a_rpSpecs;
  delete a_rpSorted;
  a_rpSpecs = TNULL;
  a_rpSorted = TNULL;
}

TGUIPropertySpec* TGUIDeserialisable::FindSortedPropertySpec(const t_SpecArray* a_pSorted, const TPString8& a_rName)
{
  if (!a_pSorted) return TNULL;
  TINT32 iLow = 0;
  TINT32 iHigh = a_pSorted->Size() - 1;
  while (iLow <= iHigh)
  {
    TINT32 iMiddle = (iLow + iHigh) / 2;
    const TINT32 iOrder = TGUIPropertySpec::CompareNames(a_rName, (*a_pSorted)[iMiddle]->GetName());
    // The search may land on any of several equal names, so it steps back to the first. In b, b, c
    // it hits index 1 and returns index 0.
    if (iOrder == 0)
    {
      while (iMiddle > 0 && TGUIPropertySpec::CompareNames(a_rName, (*a_pSorted)[iMiddle - 1]->GetName()) == 0) iMiddle--;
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
