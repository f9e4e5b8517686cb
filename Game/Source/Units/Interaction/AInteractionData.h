// Reading the interaction data's property blocks: keys are recognised by
// their first letter, then compared whole and case-sensitively; a value of
// another type than a key takes is reported and ignored, so that damaged
// data never reaches the typed readers' assertions.
#pragma once

#include "Plugins/PPropertyParser/PBProperties.h"

class AInteractionData
{
public:
  // The property's name; "" when it has none.
  static const char* GetName(const PBProperties::PBProperty& a_rProperty);
  // The name is a_szKey (its first letter first).
  static Vorlen::TBOOL IsKey(const char* a_szName, const char* a_szKey) { return a_szName[0] == a_szKey[0] && Equals(a_szName, a_szKey); }

  // Each gives false, logging the owner and the key, when the value is not
  // of the type; the output is left alone then.
  static Vorlen::TBOOL ReadString(const PBPropertyValue* a_pValue, const char*& a_rOut, const char* a_szOwner, const char* a_szKey);
  static Vorlen::TBOOL ReadPString(const PBPropertyValue* a_pValue, Vorlen::TPString8& a_rOut, const char* a_szOwner, const char* a_szKey);
  static Vorlen::TBOOL ReadBool(const PBPropertyValue* a_pValue, Vorlen::TBOOL& a_rOut, const char* a_szOwner, const char* a_szKey);
  static Vorlen::TBOOL ReadInt(const PBPropertyValue* a_pValue, Vorlen::TINT32& a_rOut, const char* a_szOwner, const char* a_szKey);
  // A Float, or an Int converted.
  static Vorlen::TBOOL ReadNumber(const PBPropertyValue* a_pValue, Vorlen::TFLOAT& a_rOut, const char* a_szOwner, const char* a_szKey);
  static const PBProperties* ReadBlock(const PBPropertyValue* a_pValue, const char* a_szOwner, const char* a_szKey);
  static const PBPropertyValueArray* ReadArray(const PBPropertyValue* a_pValue, const char* a_szOwner, const char* a_szKey);

  // Without a log: the value when it has the type.
  static const char* AsString(const PBPropertyValue* a_pValue);
  static Vorlen::TBOOL IsInt(const PBPropertyValue* a_pValue) { return a_pValue && a_pValue->GetType() == PBPropertyValue::Type::Int; }

  static void LogWrongType(const char* a_szOwner, const char* a_szKey);

private:
  static Vorlen::TBOOL Equals(const char* a_szA, const char* a_szB);
};
