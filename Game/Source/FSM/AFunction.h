// Script-callable functions: one named native that converts the script's
// argument values to its parameters, runs, and stores its result as a value.
// Names are registered lower-cased, as pooled strings.
// Least version: only what its callers need so far.
#pragma once

#include <utility>

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "Vorlen/TPString8.h"

class AFunction
{
public:
  explicit AFunction(const char* a_szName);
  AFunction(const AFunction& a_rOther);
  AFunction& operator=(const AFunction&) = delete;
  virtual ~AFunction();

  virtual AFunction* Clone() const = 0;
  // True when a call needs an owner instance.
  virtual Vorlen::TBOOL IsMethod() const { return TFALSE; }
  virtual void Call(void* a_pInstance, PPropertyValue* a_pResult, const PProperties::PPropertyValueArray& a_rArgs) = 0;

  const Vorlen::TPString8& GetName() const { return *m_pName; }

private:
  Vorlen::TPString8* m_pName;
};

// The base of the bound member functions.
class AMethodPointer : public AFunction
{
public:
  explicit AMethodPointer(const char* a_szName) : AFunction(a_szName) {}
  Vorlen::TBOOL IsMethod() const override { return TTRUE; }
};

// How one parameter type is read from an argument value, and a result type
// written into the result value. A value of another kind reads as 0, false
// or the empty string.
template <class T>
struct AFunctionArgTraits;

template <>
struct AFunctionArgTraits<bool>
{
  static bool FromValue(const PPropertyValue& a_rValue)
  {
    if (a_rValue.IsType(&PPropertyValue::TYPE_INT) || a_rValue.IsType(&PPropertyValue::TYPE_UINT32) ||
        a_rValue.IsType(&PPropertyValue::TYPE_FLOAT))
      return a_rValue.GetFloat() != 0.0f;
    if (a_rValue.IsType(&PPropertyValue::TYPE_BOOL)) return a_rValue.GetBoolean();
    return false;
  }
  static void ToValue(PPropertyValue& a_rResult, bool a_bValue) { a_rResult.SetBoolean(a_bValue); }
};

template <>
struct AFunctionArgTraits<Vorlen::TPString8>
{
  static Vorlen::TPString8 FromValue(const PPropertyValue& a_rValue) { return a_rValue.GetTPString8(); }
  static void ToValue(PPropertyValue& a_rResult, const Vorlen::TPString8& a_rValue) { a_rResult.SetTPString8(a_rValue); }
};

template <>
struct AFunctionArgTraits<const Vorlen::TPString8&>
{
  static const Vorlen::TPString8& FromValue(const PPropertyValue& a_rValue) { return a_rValue.GetTPString8(); }
};

// Binds Ret (Owner::*)(Args...).
template <class Ret, class Owner, class... Args>
class AMethodPointerNArgsRT : public AMethodPointer
{
public:
  typedef Ret (Owner::*t_Method)(Args...);

  AMethodPointerNArgsRT(const char* a_szName, t_Method a_pfnMethod) : AMethodPointer(a_szName), m_pfnMethod(a_pfnMethod) {}

  AFunction* Clone() const override { return new AMethodPointerNArgsRT(*this); }

  void Call(void* a_pInstance, PPropertyValue* a_pResult, const PProperties::PPropertyValueArray& a_rArgs) override
  {
    CallWith(static_cast<Owner*>(a_pInstance), a_pResult, a_rArgs, std::index_sequence_for<Args...>());
  }

private:
  // An argument the list lacks reads as an empty value.
  static const PPropertyValue& Arg(const PProperties::PPropertyValueArray& a_rArgs, Vorlen::TINT32 a_iIndex)
  {
    static const PPropertyValue s_oEmpty;
    return a_iIndex < a_rArgs.GetSize() ? *a_rArgs.GetValue(a_iIndex) : s_oEmpty;
  }

  template <size_t... I>
  void CallWith(Owner* a_pOwner, PPropertyValue* a_pResult, const PProperties::PPropertyValueArray& a_rArgs, std::index_sequence<I...>)
  {
    if constexpr (std::is_void_v<Ret>)
    {
      (a_pOwner->*m_pfnMethod)(AFunctionArgTraits<Args>::FromValue(Arg(a_rArgs, Vorlen::TINT32(I)))...);
    }
    else
    {
      Ret oResult = (a_pOwner->*m_pfnMethod)(AFunctionArgTraits<Args>::FromValue(Arg(a_rArgs, Vorlen::TINT32(I)))...);
      if (a_pResult) AFunctionArgTraits<Ret>::ToValue(*a_pResult, oResult);
    }
  }

  t_Method m_pfnMethod;
};
