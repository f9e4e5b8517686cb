/*
 * Turns a data block into a drive function by looking up the class its "type" key names, creating
 * an object and letting it parse the same block. The caller owns the result.
 */
#include "Units/Drives/ADriveFunction.h"

#include "Plugins/PPropertyParser/PBProperties.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ADriveFunction, TObject, 0, 1)

TBOOL ADriveFunction::Parse(const PBProperties*, TINT32&)
{
  return TTRUE;
}

ADriveFunction* ADriveFunction::Create(const PBProperties* a_pProperties, TINT32& a_riStateSize)
{
  if (!a_pProperties) return TNULL;
  TPString8 oType;
  if (!a_pProperties->GetOptionalPString("type", oType) || oType.IsEmpty()) return TNULL;
  TClass* pClass = TClass::Find(oType.GetCString(), &TGetClass(ADriveFunction));
  // The abstract base makes nothing.
  if (!pClass || pClass == &TGetClass(ADriveFunction)) return TNULL;
  TObject* pObject = pClass->CreateObject();
  if (!pObject) return TNULL;
  ADriveFunction* pFunction = static_cast<ADriveFunction*>(pObject);
  if (!pFunction->Parse(a_pProperties, a_riStateSize))
  {
    // A half-configured function is never handed out, so callers need only test for null.
    pFunction->Delete();
    return TNULL;
  }
  return pFunction;
}
