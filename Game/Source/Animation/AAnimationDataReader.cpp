/*
 * Reads single property values into typed outputs for the animation code. The readers share one
 * order of checks: a null value returns false silently, a value of the wrong type is logged and
 * returns false, and just a match writes the output, so a caller's default survives a failed read.
 */
#include "Animation/AAnimationDataReader.h"

#include "Vorlen/TUtil.h"

using namespace Vorlen;

void AAnimationDataReader::LogWrongKind(const char* a_szReader, const char* a_szKey, const char* a_szKind)
{
  // A null key is logged as empty text, because passing null for %s is undefined.
  TUtil::Log(TUtil::LogType_Warning, "%s: \"%s\" is not %s; skipped\n", a_szReader, a_szKey ? a_szKey : "", a_szKind);
}

TBOOL AAnimationDataReader::ReadFloat(const PBPropertyValue* a_pValue, const char* a_szReader, const char* a_szKey, TFLOAT& a_rOut)
{
  if (!a_pValue) return TFALSE;
  if (a_pValue->GetType() != PBPropertyValue::Type::Float && a_pValue->GetType() != PBPropertyValue::Type::Int)
  {
    LogWrongKind(a_szReader, a_szKey, "a number");
    return TFALSE;
  }
  a_rOut = a_pValue->GetFloat();
  return TTRUE;
}

TBOOL AAnimationDataReader::ReadInt(const PBPropertyValue* a_pValue, const char* a_szReader, const char* a_szKey, TINT32& a_rOut)
{
  if (!a_pValue) return TFALSE;
  if (a_pValue->GetType() != PBPropertyValue::Type::Int)
  {
    LogWrongKind(a_szReader, a_szKey, "an Int");
    return TFALSE;
  }
  a_rOut = a_pValue->GetInteger();
  return TTRUE;
}

TBOOL AAnimationDataReader::ReadBool(const PBPropertyValue* a_pValue, const char* a_szReader, const char* a_szKey, TBOOL& a_rOut)
{
  if (!a_pValue) return TFALSE;
  if (a_pValue->GetType() != PBPropertyValue::Type::Bool)
  {
    LogWrongKind(a_szReader, a_szKey, "a Bool");
    return TFALSE;
  }
  a_rOut = a_pValue->GetBool();
  return TTRUE;
}

TBOOL AAnimationDataReader::ReadString(const PBPropertyValue* a_pValue, const char* a_szReader, const char* a_szKey, const char*& a_rOut)
{
  if (!a_pValue) return TFALSE;
  // A String value whose text is null counts as the wrong kind, so a successful read never hands
  // out null.
  if (a_pValue->GetType() != PBPropertyValue::Type::String || !a_pValue->GetString())
  {
    LogWrongKind(a_szReader, a_szKey, "a String");
    return TFALSE;
  }
  a_rOut = a_pValue->GetString();
  return TTRUE;
}

TBOOL AAnimationDataReader::ReadString(const PBPropertyValue* a_pValue, const char* a_szReader, const char* a_szKey, TPString8& a_rOut)
{
  // The local pointer keeps a_rOut untouched until the read has succeeded.
  const char* szText = TNULL;
  if (!ReadString(a_pValue, a_szReader, a_szKey, szText)) return TFALSE;
  a_rOut = szText;
  return TTRUE;
}
