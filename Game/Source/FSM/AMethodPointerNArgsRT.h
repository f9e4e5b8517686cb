// A member function bound under a script name, with the conversions of its
// arguments and result between script values and native types.
// Least version: only what its callers need so far.
#pragma once

#include <type_traits>
#include <utility>

#include "FSM/AFunction.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"

// Conversion of one native type from and to a script value.
template <typename T, typename Enable = void>
struct AFunctionArgTraits;

template <>
struct AFunctionArgTraits<int>
{
  static int FromValue(const PPropertyValue& a_rValue)
  {
    const Vorlen::TClass* pType = a_rValue.GetType();
    if (pType == &PPropertyValue::TYPE_INT) return a_rValue.GetInteger();
    if (pType == &PPropertyValue::TYPE_UINT32) return int(a_rValue.GetUINT32());
    if (pType == &PPropertyValue::TYPE_FLOAT) return int(a_rValue.GetFloat());
    return 0;
  }
  static void ToValue(PPropertyValue& a_rOut, int a_iValue) { a_rOut.SetInteger(a_iValue); }
};

template <>
struct AFunctionArgTraits<float>
{
  static float FromValue(const PPropertyValue& a_rValue)
  {
    const Vorlen::TClass* pType = a_rValue.GetType();
    if (pType == &PPropertyValue::TYPE_INT) return float(a_rValue.GetInteger());
    if (pType == &PPropertyValue::TYPE_UINT32) return float(a_rValue.GetUINT32());
    if (pType == &PPropertyValue::TYPE_FLOAT) return a_rValue.GetFloat();
    return 0.0f;
  }
  static void ToValue(PPropertyValue& a_rOut, float a_fValue) { a_rOut.SetFloat(a_fValue); }
};

template <>
struct AFunctionArgTraits<bool>
{
  static bool FromValue(const PPropertyValue& a_rValue)
  {
    const Vorlen::TClass* pType = a_rValue.GetType();
    if (pType == &PPropertyValue::TYPE_INT) return a_rValue.GetInteger() != 0;
    if (pType == &PPropertyValue::TYPE_UINT32) return a_rValue.GetUINT32() != 0;
    if (pType == &PPropertyValue::TYPE_FLOAT) return a_rValue.GetFloat() != 0.0f;
    if (pType == &PPropertyValue::TYPE_BOOL) return a_rValue.GetBoolean();
    return false;
  }
  static void ToValue(PPropertyValue& a_rOut, bool a_bValue) { a_rOut.SetBoolean(a_bValue); }
};

template <>
struct AFunctionArgTraits<unsigned int>
{
  static unsigned int FromValue(const PPropertyValue& a_rValue)
  {
    const Vorlen::TClass* pType = a_rValue.GetType();
    if (pType == &PPropertyValue::TYPE_UINT32) return a_rValue.GetUINT32();
    if (pType == &PPropertyValue::TYPE_INT) return unsigned(a_rValue.GetInteger());
    return 0;
  }
  static void ToValue(PPropertyValue& a_rOut, unsigned int a_uiValue) { a_rOut.SetUINT32(a_uiValue); }
};

template <>
struct AFunctionArgTraits<Vorlen::TPString8>
{
  static Vorlen::TPString8 FromValue(const PPropertyValue& a_rValue)
  {
    if (a_rValue.GetType() == &PPropertyValue::TYPE_TPSTRING8) return a_rValue.GetTPString8();
    return Vorlen::TPString8();
  }
  static void ToValue(PPropertyValue& a_rOut, const Vorlen::TPString8& a_rValue) { a_rOut.SetTPString8(a_rValue); }
};

// Pointers to run-time objects travel as the object value; no class test.
template <typename T>
struct AFunctionArgTraits<T*, std::enable_if_t<std::is_base_of_v<Vorlen::TObject, T>>>
{
  static T* FromValue(const PPropertyValue& a_rValue)
  {
    return static_cast<T*>(static_cast<Vorlen::TObject*>(a_rValue.GetPointer()));
  }
  static void ToValue(PPropertyValue& a_rOut, T* a_pValue) { a_rOut.SetObject(a_pValue); }
};

// The member-pointer type of a method; a const Class stands for a const method.
template <typename Ret, typename Class, typename... Args>
struct AMethodType
{
  typedef Ret (Class::*type)(Args...);
};

template <typename Ret, typename Class, typename... Args>
struct AMethodType<Ret, const Class, Args...>
{
  typedef Ret (Class::*type)(Args...) const;
};

template <typename Ret, typename Class, typename... Args>
class AMethodPointerNArgsRT : public AMethodPointer
{
public:
  typedef typename AMethodType<Ret, Class, Args...>::type t_Method;

  AMethodPointerNArgsRT(const char* a_szName, t_Method a_pfnMethod) : AMethodPointer(a_szName), m_pfnMethod(a_pfnMethod) {}

  AFunction* Clone() const override { return new AMethodPointerNArgsRT(*this); }

  void Call(void* a_pInstance, PPropertyValue* a_pResult, const PProperties::PPropertyValueArray& a_rArgs) override
  {
    if (!TVERIFY(a_pInstance != TNULL)) return;
    CallWith(static_cast<Class*>(a_pInstance), a_pResult, a_rArgs, std::index_sequence_for<Args...>());
  }

private:
  // Argument i, or an empty value past the end of the list.
  static const PPropertyValue& Arg(const PProperties::PPropertyValueArray& a_rArgs, Vorlen::TINT32 a_iIndex)
  {
    static const PPropertyValue s_oEmpty;
    return a_iIndex < a_rArgs.GetSize() ? *a_rArgs.GetValue(a_iIndex) : s_oEmpty;
  }

  template <std::size_t... I>
  void CallWith(Class* a_pObject, PPropertyValue* a_pResult, const PProperties::PPropertyValueArray& a_rArgs, std::index_sequence<I...>)
  {
    if constexpr (std::is_void_v<Ret>)
    {
      (a_pObject->*m_pfnMethod)(AFunctionArgTraits<std::decay_t<Args>>::FromValue(Arg(a_rArgs, Vorlen::TINT32(I)))...);
    }
    else
    {
      Ret oResult = (a_pObject->*m_pfnMethod)(AFunctionArgTraits<std::decay_t<Args>>::FromValue(Arg(a_rArgs, Vorlen::TINT32(I)))...);
      if (a_pResult) AFunctionArgTraits<std::decay_t<Ret>>::ToValue(*a_pResult, oResult);
    }
  }

  t_Method m_pfnMethod;
};

// Binds a_pfnMethod under a_szName; the types come from the method.
template <typename Ret, typename Class, typename... Args>
AMethodPointerNArgsRT<Ret, Class, Args...>* AMakeMethodPointer(const char* a_szName, Ret (Class::*a_pfnMethod)(Args...))
{
  return new AMethodPointerNArgsRT<Ret, Class, Args...>(a_szName, a_pfnMethod);
}

template <typename Ret, typename Class, typename... Args>
AMethodPointerNArgsRT<Ret, const Class, Args...>* AMakeMethodPointer(const char* a_szName, Ret (Class::*a_pfnMethod)(Args...) const)
{
  return new AMethodPointerNArgsRT<Ret, const Class, Args...>(a_szName, a_pfnMethod);
}
