/*
 * Gives the parsers of interaction data one checked way to read a property value. Each typed
 * reader tests the value's type before it calls the matching getter; on a mismatch it logs the
 * owner and key and reports failure, so a caller can skip the entry and go on. The string readers
 * build on one another, from AsString, which does not log, through ReadString to ReadPString.
 */
#include "Units/Interaction/AInteractionData.h"

#include "Vorlen/T2String8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

const char* AInteractionData::GetName(const PBProperties::PBProperty& a_rProperty)
{
  // Either the name object or its text may be null. Both cases become "", so IsKey can look at the
  // first letter without a null test.
  const PBPropertyName* pName = a_rProperty.GetName();
  const char* szName = pName ? pName->GetString() : TNULL;
  return szName ? szName : "";
}

TBOOL AInteractionData::Equals(const char* a_szA, const char* a_szB)
{
  return T2String8::Compare(a_szA, a_szB) == 0;
}

void AInteractionData::LogWrongType(const char* a_szOwner, const char* a_szKey)
{
  TUtil::Log(TUtil::LogType_Warning, "%s: \"%s\" has a value of another type; ignored\n", a_szOwner, a_szKey);
}

const char* AInteractionData::AsString(const PBPropertyValue* a_pValue)
{
  // Null stands for a wrong type only. A string value without text gives "" instead, so ReadString
  // accepts it as an empty string.
  if (!a_pValue || a_pValue->GetType() != PBPropertyValue::Type::String) return TNULL;
  const char* szText = a_pValue->GetString();
  return szText ? szText : "";
}

TBOOL AInteractionData::ReadString(const PBPropertyValue* a_pValue, const char*& a_rOut, const char* a_szOwner, const char* a_szKey)
{
  const char* szText = AsString(a_pValue);
  if (!szText)
  {
    LogWrongType(a_szOwner, a_szKey);
    return TFALSE;
  }
  a_rOut = szText;
  return TTRUE;
}

TBOOL AInteractionData::ReadPString(const PBPropertyValue* a_pValue, TPString8& a_rOut, const char* a_szOwner, const char* a_szKey)
{
  const char* szText = TNULL;
  // The text goes into a local first, so a_rOut is not touched on failure; ReadString has already
  // logged the mismatch.
  if (!ReadString(a_pValue, szText, a_szOwner, a_szKey)) return TFALSE;
  a_rOut = TPString8(szText);
  return TTRUE;
}

TBOOL AInteractionData::ReadBool(const PBPropertyValue* a_pValue, TBOOL& a_rOut, const char* a_szOwner, const char* a_szKey)
{
  if (!a_pValue || a_pValue->GetType() != PBPropertyValue::Type::Bool)
  {
    LogWrongType(a_szOwner, a_szKey);
    return TFALSE;
  }
  a_rOut = a_pValue->GetBool();
  return TTRUE;
}

TBOOL AInteractionData::ReadInt(const PBPropertyValue* a_pValue, TINT32& a_rOut, const char* a_szOwner, const char* a_szKey)
{
  if (!IsInt(a_pValue))
  {
    LogWrongType(a_szOwner, a_szKey);
    return TFALSE;
  }
  a_rOut = a_pValue->GetInteger();
  return TTRUE;
}

TBOOL AInteractionData::ReadNumber(const PBPropertyValue* a_pValue, TFLOAT& a_rOut, const char* a_szOwner, const char* a_szKey)
{
  // Whole numbers are accepted too, so data may say 5 or 5.0. ReadInt is stricter and refuses a
  // Float.
  if (!a_pValue || (a_pValue->GetType() != PBPropertyValue::Type::Float && a_pValue->GetType() != PBPropertyValue::Type::Int))
  {
    LogWrongType(a_szOwner, a_szKey);
    return TFALSE;
  }
  a_rOut = a_pValue->GetFloat();
  return TTRUE;
}

const PBProperties* AInteractionData::ReadBlock(const PBPropertyValue* a_pValue, const char* a_szOwner, const char* a_szKey)
{
  // A value of the right type whose block pointer is null is refused as well, so null is the one
  // failure result a caller has to test.
  if (!a_pValue || a_pValue->GetType() != PBPropertyValue::Type::Properties || !a_pValue->GetProperties())
  {
    LogWrongType(a_szOwner, a_szKey);
    return TNULL;
  }
  return a_pValue->GetProperties();
}

const PBPropertyValueArray* AInteractionData::ReadArray(const PBPropertyValue* a_pValue, const char* a_szOwner, const char* a_szKey)
{
  if (!a_pValue || a_pValue->GetType() != PBPropertyValue::Type::Array || !a_pValue->GetArray())
  {
    LogWrongType(a_szOwner, a_szKey);
    return TNULL;
  }
  return a_pValue->GetArray();
}
