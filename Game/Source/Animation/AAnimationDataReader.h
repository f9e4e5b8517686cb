// Typed reads of the animation data's property values: a value of another
// kind is skipped with a warning naming the reader and the key, never read
// through the asserting getters.
#pragma once

#include "Plugins/PPropertyParser/PBProperties.h"
#include "Vorlen/TPString8.h"

class AAnimationDataReader
{
public:
  // Float or Int.
  static Vorlen::TBOOL ReadFloat(const PBPropertyValue* a_pValue, const char* a_szReader, const char* a_szKey, Vorlen::TFLOAT& a_rOut);
  static Vorlen::TBOOL ReadInt(const PBPropertyValue* a_pValue, const char* a_szReader, const char* a_szKey, Vorlen::TINT32& a_rOut);
  static Vorlen::TBOOL ReadBool(const PBPropertyValue* a_pValue, const char* a_szReader, const char* a_szKey, Vorlen::TBOOL& a_rOut);
  static Vorlen::TBOOL ReadString(const PBPropertyValue* a_pValue, const char* a_szReader, const char* a_szKey, Vorlen::TPString8& a_rOut);
  static Vorlen::TBOOL ReadString(const PBPropertyValue* a_pValue, const char* a_szReader, const char* a_szKey, const char*& a_rOut);

  // The same for the block's property of that name; false without a log
  // line when it is absent.
  static Vorlen::TBOOL ReadFloat(const PBProperties* a_pProperties, const char* a_szReader, const char* a_szKey, Vorlen::TFLOAT& a_rOut)
  {
    return ReadFloat(a_pProperties->GetProperty(a_szKey), a_szReader, a_szKey, a_rOut);
  }
  static Vorlen::TBOOL ReadInt(const PBProperties* a_pProperties, const char* a_szReader, const char* a_szKey, Vorlen::TINT32& a_rOut)
  {
    return ReadInt(a_pProperties->GetProperty(a_szKey), a_szReader, a_szKey, a_rOut);
  }
  static Vorlen::TBOOL ReadBool(const PBProperties* a_pProperties, const char* a_szReader, const char* a_szKey, Vorlen::TBOOL& a_rOut)
  {
    return ReadBool(a_pProperties->GetProperty(a_szKey), a_szReader, a_szKey, a_rOut);
  }
  static Vorlen::TBOOL ReadString(const PBProperties* a_pProperties, const char* a_szReader, const char* a_szKey, Vorlen::TPString8& a_rOut)
  {
    return ReadString(a_pProperties->GetProperty(a_szKey), a_szReader, a_szKey, a_rOut);
  }

  // Logs that the value is not of the kind wanted.
  static void LogWrongKind(const char* a_szReader, const char* a_szKey, const char* a_szKind);
};
