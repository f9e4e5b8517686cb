// The engine's tagged value: a type tag (a class record) and a payload of
// pointer size holding an integer, a float, a boolean, a pooled string, a
// wide string, a locale string number, a nested tree, a property name, an
// array of values or a pointer to a run-time object.
//
// Trees, arrays and pooled strings are shared by counted reference; a name is
// owned; an owned wide string is copied with the value.
#pragma once

#include <cstdint>

#include "Plugins/PPropertyParser/PProperties.h"

class PPropertyValue
{
public:
  // The tags of the built-in kinds: identities with a name, no parent and
  // no creation. A tree's tag is PProperties' class, an object's its class.
  static Vorlen::TClass TYPE_INT;
  static Vorlen::TClass TYPE_UINT32;
  static Vorlen::TClass TYPE_FLOAT;
  static Vorlen::TClass TYPE_BOOL;
  static Vorlen::TClass TYPE_TPSTRING8;
  static Vorlen::TClass TYPE_STRING16;
  static Vorlen::TClass TYPE_STRING16A;
  static Vorlen::TClass TYPE_LOCALEID;
  static Vorlen::TClass TYPE_PROPNAME;
  static Vorlen::TClass TYPE_PROPARRAY;
  static Vorlen::TClass TYPE_MANAGEDPTR;
  static Vorlen::TClass* TYPE_PROPS() { return &PProperties::ms_oClass; }

  PPropertyValue() : m_pType(TNULL), m_uiPayload(0) {}
  PPropertyValue(int a_iValue);
  PPropertyValue(unsigned int a_uiValue);
  PPropertyValue(signed char a_iValue);
  PPropertyValue(unsigned char a_uiValue);
  PPropertyValue(float a_fValue);
  PPropertyValue(bool a_bValue);
  // Owned text (a_bOwned) is freed by the value with TFree.
  PPropertyValue(const Vorlen::TWCHAR* a_wszString, Vorlen::TBOOL a_bOwned = TFALSE);
  PPropertyValue(PProperties* a_pProperties);
  PPropertyValue(const PProperties::PPropertyName& a_rName);
  PPropertyValue(const Vorlen::TPString8& a_rString);
  // A pooled string of the text (a pointer would otherwise make a BOOL).
  PPropertyValue(const char* a_szString);
  PPropertyValue(PProperties::PPropertyValueArray* a_pArray);
  // The object's class and pointer; null gives the null value.
  PPropertyValue(Vorlen::TObject* a_pObject);
  PPropertyValue(const Vorlen::TVector2& a_rVector);
  PPropertyValue(const Vorlen::TVector3& a_rVector);
  PPropertyValue(const Vorlen::TVector4& a_rVector);
  PPropertyValue(const PPropertyValue& a_rOther);
  ~PPropertyValue();

  PPropertyValue& operator=(const PPropertyValue& a_rOther);
  PPropertyValue& operator=(int a_iValue);
  PPropertyValue& operator=(unsigned int a_uiValue);
  PPropertyValue& operator=(signed char a_iValue);
  PPropertyValue& operator=(unsigned char a_uiValue);
  PPropertyValue& operator=(float a_fValue);
  PPropertyValue& operator=(const Vorlen::TPString8& a_rString);
  PPropertyValue& operator=(const char* a_szString);
  PPropertyValue& operator=(const Vorlen::TWCHAR* a_wszString);
  PPropertyValue& operator=(PProperties* a_pProperties);
  PPropertyValue& operator=(const PProperties::PPropertyName& a_rName);
  PPropertyValue& operator=(PProperties::PPropertyValueArray* a_pArray);

  // Copy by the kind's rules.
  void Assign(const PPropertyValue& a_rOther);

  void SetNull();
  // Each returns whether the kind changed.
  Vorlen::TBOOL SetInteger(Vorlen::TINT32 a_iValue);
  Vorlen::TBOOL SetUINT32(Vorlen::TUINT32 a_uiValue);
  Vorlen::TBOOL SetFloat(Vorlen::TFLOAT a_fValue);
  Vorlen::TBOOL SetBoolean(Vorlen::TBOOL a_bValue);
  void SetTPString8(const Vorlen::TPString8& a_rString);
  // Borrowed: the text must outlive the value.
  void SetString(const Vorlen::TWCHAR* a_wszString);
  // Owned: allocated with the engine allocator; the value frees it.
  void SetOwnedString(Vorlen::TWCHAR* a_wszString);
  void SetLocaleID(Vorlen::TINT32 a_iID);
  void SetProperties(PProperties* a_pProperties);
  PProperties::PPropertyName* SetPropertyName(const PProperties::PPropertyName& a_rName);
  void SetArray(PProperties::PPropertyValueArray* a_pArray);
  // No reference is kept; null gives TObject's class.
  void SetObject(Vorlen::TObject* a_pObject);
  void SetVector2(const Vorlen::TVector2& a_rVector);
  void SetVector3(const Vorlen::TVector3& a_rVector);
  void SetVector4(const Vorlen::TVector4& a_rVector);
  void SetTypeAndPayload(Vorlen::TClass* a_pType, uintptr_t a_uiPayload);

  Vorlen::TClass* GetType() const { return m_pType; }
  Vorlen::TBOOL IsType(const Vorlen::TClass* a_pType) const { return m_pType == a_pType; }
  static const char* GetTypeName(const Vorlen::TClass* a_pType);
  Vorlen::TBOOL IsValid() const { return m_pType != TNULL; }
  Vorlen::TBOOL IsEmpty() const;

  Vorlen::TBOOL GetBoolean() const;
  Vorlen::TINT32 GetInteger() const;
  Vorlen::TUINT32 GetUINT32() const;
  Vorlen::TFLOAT GetFloat() const;
  // A wide string's text, or the locale text of a locale string number.
  const Vorlen::TWCHAR* GetString() const;
  const Vorlen::TPString8& GetTPString8() const;
  PProperties* GetProperties() const;
  void* GetPointer() const { return m_pType ? reinterpret_cast<void*>(m_uiPayload) : TNULL; }

  // Unchecked views of the payload.
  uintptr_t GetPayload() const { return m_uiPayload; }
  PProperties::PPropertyName* GetPropertyName() const { return reinterpret_cast<PProperties::PPropertyName*>(m_uiPayload); }
  PProperties::PPropertyValueArray* GetArray() const { return reinterpret_cast<PProperties::PPropertyValueArray*>(m_uiPayload); }

  Vorlen::TBOOL CanConvertTo(const Vorlen::TClass* a_pType) const;
  // A wide string or a locale string number whose text equals the text.
  Vorlen::TBOOL EqualsString(const Vorlen::TWCHAR* a_wszText) const;

  // Each converts when CanConvertTo allows it; a_rOut is left alone otherwise.
  Vorlen::TBOOL Get(signed char& a_rOut) const;
  Vorlen::TBOOL Get(unsigned char& a_rOut) const;
  Vorlen::TBOOL Get(int& a_rOut) const;
  Vorlen::TBOOL Get(unsigned int& a_rOut) const;
  Vorlen::TBOOL Get(float& a_rOut) const;
  Vorlen::TBOOL Get(bool& a_rOut) const;
  Vorlen::TBOOL Get(const Vorlen::TWCHAR*& a_rOut) const;
  Vorlen::TBOOL Get(Vorlen::TPString8& a_rOut) const;

  // From an array value: 2; 3 (of 3 or 4); 3 with w = 1 or 4; exactly 4.
  Vorlen::TBOOL GetVector2(Vorlen::TVector2& a_rOut) const;
  Vorlen::TBOOL GetVector3(Vorlen::TVector3& a_rOut) const;
  Vorlen::TBOOL GetVector4(Vorlen::TVector4& a_rOut) const;
  Vorlen::TBOOL GetVector4Strict(Vorlen::TVector4& a_rOut) const;

  void ToString(Vorlen::TString8& a_rOut) const;
  Vorlen::TString8 ToString() const;

  Vorlen::TBOOL operator==(const PPropertyValue& a_rOther) const;
  Vorlen::TBOOL operator!=(const PPropertyValue& a_rOther) const { return !(*this == a_rOther); }
  Vorlen::TBOOL operator<(const PPropertyValue& a_rOther) const;
  Vorlen::TBOOL operator<=(const PPropertyValue& a_rOther) const;
  Vorlen::TBOOL operator>(const PPropertyValue& a_rOther) const { return !(*this <= a_rOther); }
  Vorlen::TBOOL operator>=(const PPropertyValue& a_rOther) const { return !(*this < a_rOther); }

  // True only for the matching kind with equal content.
  Vorlen::TBOOL operator==(int a_iValue) const;
  Vorlen::TBOOL operator==(unsigned int a_uiValue) const;
  Vorlen::TBOOL operator==(signed char a_iValue) const;
  Vorlen::TBOOL operator==(unsigned char a_uiValue) const;
  Vorlen::TBOOL operator==(float a_fValue) const;
  Vorlen::TBOOL operator==(bool a_bValue) const;
  Vorlen::TBOOL operator==(const Vorlen::TWCHAR* a_wszString) const;
  Vorlen::TBOOL operator==(const PProperties::PPropertyName& a_rName) const;
  Vorlen::TBOOL operator==(const PProperties* a_pProperties) const;
  Vorlen::TBOOL operator==(const PProperties::PPropertyValueArray* a_pArray) const;
  Vorlen::TBOOL operator==(const Vorlen::TPString8& a_rString) const;
  Vorlen::TBOOL operator==(const char* a_szString) const;
  Vorlen::TBOOL operator==(const Vorlen::TObject* a_pObject) const;

private:
  // Frees an owned text, then releases the payload unless the tag stays.
  // True when the tag changed.
  Vorlen::TBOOL SetType(Vorlen::TClass* a_pType);
  void Release();
  // Takes the reference a counted payload just copied in stands for.
  void AddHeldRef();
  static Vorlen::TBOOL IsManaged(const Vorlen::TClass* a_pType);

  Vorlen::TUINT32 Word() const { return Vorlen::TUINT32(m_uiPayload); }
  Vorlen::TBOOL Byte() const { return (m_uiPayload & 0xFF) != 0; }
  Vorlen::TFLOAT Float() const;
  Vorlen::TPString8& PString() { return *reinterpret_cast<Vorlen::TPString8*>(&m_uiPayload); }
  const Vorlen::TPString8& PString() const { return *reinterpret_cast<const Vorlen::TPString8*>(&m_uiPayload); }

  Vorlen::TClass* m_pType;
  uintptr_t m_uiPayload;
};

#include "Plugins/PPropertyParser/PPropertyValueArray.h"
#include "Plugins/PPropertyParser/PProperty.h"
