// Conversion of a native's parameter and result types from and to script
// values. For each type T: GetType is the tag a signature reports; a Holder
// is made from argument value i and Get gives the parameter from it (a
// reference parameter refers into the holder or the value); ToValue stores a
// result.
//
//   AFunctionArgTraits<float>::Holder oArg(rValue);
//   float fX = AFunctionArgTraits<float>::Get(oArg);
#pragma once

#include <type_traits>

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"

template <typename T, typename Enable = void>
struct AFunctionArgTraits;

template <>
struct AFunctionArgTraits<int>
{
  static int FromValue(const PPropertyValue& a_rValue)
  {
    const Vorlen::TClass* pType = a_rValue.GetType();
    if (pType == &PPropertyValue::TYPE_INT || pType == &PPropertyValue::TYPE_UINT32 || pType == &PPropertyValue::TYPE_FLOAT)
      return a_rValue.GetInteger();
    return 0;
  }
  struct Holder
  {
    explicit Holder(const PPropertyValue& a_rValue) : m_iValue(FromValue(a_rValue)) {}
    int m_iValue;
  };
  static int Get(Holder& a_rHolder) { return a_rHolder.m_iValue; }
  static Vorlen::TClass* GetType() { return &PPropertyValue::TYPE_INT; }
  static void ToValue(PPropertyValue& a_rOut, int a_iValue) { a_rOut.SetInteger(a_iValue); }
};

template <>
struct AFunctionArgTraits<unsigned int>
{
  static unsigned int FromValue(const PPropertyValue& a_rValue)
  {
    const Vorlen::TClass* pType = a_rValue.GetType();
    if (pType == &PPropertyValue::TYPE_INT || pType == &PPropertyValue::TYPE_UINT32) return a_rValue.GetUINT32();
    return 0;
  }
  struct Holder
  {
    explicit Holder(const PPropertyValue& a_rValue) : m_uiValue(FromValue(a_rValue)) {}
    unsigned int m_uiValue;
  };
  static unsigned int Get(Holder& a_rHolder) { return a_rHolder.m_uiValue; }
  static Vorlen::TClass* GetType() { return &PPropertyValue::TYPE_UINT32; }
  static void ToValue(PPropertyValue& a_rOut, unsigned int a_uiValue) { a_rOut.SetUINT32(a_uiValue); }
};

template <>
struct AFunctionArgTraits<float>
{
  static float FromValue(const PPropertyValue& a_rValue)
  {
    const Vorlen::TClass* pType = a_rValue.GetType();
    if (pType == &PPropertyValue::TYPE_INT || pType == &PPropertyValue::TYPE_UINT32 || pType == &PPropertyValue::TYPE_FLOAT)
      return a_rValue.GetFloat();
    return 0.0f;
  }
  struct Holder
  {
    explicit Holder(const PPropertyValue& a_rValue) : m_fValue(FromValue(a_rValue)) {}
    float m_fValue;
  };
  static float Get(Holder& a_rHolder) { return a_rHolder.m_fValue; }
  static Vorlen::TClass* GetType() { return &PPropertyValue::TYPE_FLOAT; }
  static void ToValue(PPropertyValue& a_rOut, float a_fValue) { a_rOut.SetFloat(a_fValue); }
};

template <>
struct AFunctionArgTraits<bool>
{
  static bool FromValue(const PPropertyValue& a_rValue)
  {
    const Vorlen::TClass* pType = a_rValue.GetType();
    if (pType == &PPropertyValue::TYPE_INT || pType == &PPropertyValue::TYPE_UINT32 || pType == &PPropertyValue::TYPE_FLOAT ||
        pType == &PPropertyValue::TYPE_BOOL)
      return a_rValue.GetBoolean();
    return false;
  }
  struct Holder
  {
    explicit Holder(const PPropertyValue& a_rValue) : m_bValue(FromValue(a_rValue)) {}
    bool m_bValue;
  };
  static bool Get(Holder& a_rHolder) { return a_rHolder.m_bValue; }
  static Vorlen::TClass* GetType() { return &PPropertyValue::TYPE_BOOL; }
  static void ToValue(PPropertyValue& a_rOut, bool a_bValue) { a_rOut.SetBoolean(a_bValue); }
};

// By value: a new handle; the empty string for any other tag.
template <>
struct AFunctionArgTraits<Vorlen::TPString8>
{
  struct Holder
  {
    explicit Holder(const PPropertyValue& a_rValue) : m_strValue(a_rValue.GetTPString8()) {}
    Vorlen::TPString8 m_strValue;
  };
  static Vorlen::TPString8 Get(Holder& a_rHolder) { return a_rHolder.m_strValue; }
  static Vorlen::TClass* GetType() { return &PPropertyValue::TYPE_TPSTRING8; }
  static void ToValue(PPropertyValue& a_rOut, const Vorlen::TPString8& a_rValue) { a_rOut.SetTPString8(a_rValue); }
};

// By const reference: the value's own string, or one shared empty string.
template <>
struct AFunctionArgTraits<const Vorlen::TPString8&>
{
  struct Holder
  {
    explicit Holder(const PPropertyValue& a_rValue) : m_pValue(&a_rValue.GetTPString8()) {}
    const Vorlen::TPString8* m_pValue;
  };
  static const Vorlen::TPString8& Get(Holder& a_rHolder) { return *a_rHolder.m_pValue; }
  static Vorlen::TClass* GetType() { return &PPropertyValue::TYPE_TPSTRING8; }
};

// The argument value itself; its signature type is the empty one.
template <>
struct AFunctionArgTraits<const PPropertyValue&>
{
  struct Holder
  {
    explicit Holder(const PPropertyValue& a_rValue) : m_pValue(&a_rValue) {}
    const PPropertyValue* m_pValue;
  };
  static const PPropertyValue& Get(Holder& a_rHolder) { return *a_rHolder.m_pValue; }
  static Vorlen::TClass* GetType() { return TNULL; }
};

// The value's 32-bit payload, which the native may write: the value keeps its
// tag. Only the number kinds take the written payload back; a value of any
// other kind lends a copy (its payload is a pointer or a counted handle).
template <>
struct AFunctionArgTraits<int&>
{
  struct Holder
  {
    explicit Holder(const PPropertyValue& a_rValue)
        : m_pValue(const_cast<PPropertyValue*>(&a_rValue)), m_iValue(int(Vorlen::TUINT32(a_rValue.GetPayload())))
    {
    }
    ~Holder()
    {
      Vorlen::TClass* pType = m_pValue->GetType();
      if (pType == &PPropertyValue::TYPE_INT || pType == &PPropertyValue::TYPE_UINT32 || pType == &PPropertyValue::TYPE_FLOAT ||
          pType == &PPropertyValue::TYPE_BOOL)
        m_pValue->SetTypeAndPayload(pType, Vorlen::TUINT32(m_iValue));
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    PPropertyValue* m_pValue;
    int m_iValue;
  };
  static int& Get(Holder& a_rHolder) { return a_rHolder.m_iValue; }
  static Vorlen::TClass* GetType() { return &PPropertyValue::TYPE_INT; }
};

// Pointers to run-time objects: the value's pointer when its class is the
// pointed-to class or derives from it, else null; a result is tagged with the
// object's class (TObject's for null).
template <typename T>
struct AFunctionArgTraits<T*, std::enable_if_t<std::is_base_of_v<Vorlen::TObject, T>>>
{
  static T* FromValue(const PPropertyValue& a_rValue)
  {
    const Vorlen::TClass* pType = a_rValue.GetType();
    if (!pType || !pType->IsA(T::GetClassStatic())) return TNULL;
    return static_cast<T*>(static_cast<Vorlen::TObject*>(a_rValue.GetPointer()));
  }
  struct Holder
  {
    explicit Holder(const PPropertyValue& a_rValue) : m_pValue(FromValue(a_rValue)) {}
    T* m_pValue;
  };
  static T* Get(Holder& a_rHolder) { return a_rHolder.m_pValue; }
  static Vorlen::TClass* GetType() { return T::GetClassStatic(); }
  static void ToValue(PPropertyValue& a_rOut, T* a_pValue) { a_rOut.SetObject(a_pValue); }
};

template <>
struct AFunctionArgTraits<void>
{
  static Vorlen::TClass* GetType() { return TNULL; }
};
