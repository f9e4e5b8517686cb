// A member function bound under a script name: its arguments and result
// converted between script values and native types (AFunctionArgTraits).
//
//   rTable.AddFunction(AMakeMethodPointer("GetSpeed", &ASteer::GetSpeed));
#pragma once

#include "FSM/AFunction.h"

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
  static_assert(sizeof...(Args) <= 5, "a native takes at most five arguments");

public:
  typedef typename AMethodType<Ret, Class, Args...>::type t_Method;

  AMethodPointerNArgsRT(const char* a_szName, t_Method a_pfnMethod) : AMethodPointer(a_szName), m_pfnMethod(a_pfnMethod) {}

  AFunction* Clone() const override { return new AMethodPointerNArgsRT(*this); }

  void Call(void* a_pInstance, PPropertyValue* a_pResult, const PProperties::PPropertyValueArray& a_rArgs) override
  {
    if (!TVERIFY(a_pInstance != TNULL)) return;
    Class* pObject = static_cast<Class*>(a_pInstance);
    const t_Method pfnMethod = m_pfnMethod;
    CallConverted<Ret, Args...>(a_pResult, a_rArgs, [pObject, pfnMethod](auto&&... a_rArgs) -> Ret {
      return (pObject->*pfnMethod)(static_cast<decltype(a_rArgs)&&>(a_rArgs)...);
    });
  }

  void GetSignature(Vorlen::TClass*& a_rpReturnType, Vorlen::TArray<Vorlen::TClass*>& a_rArgTypes) const override
  {
    AppendSignature<Ret, Args...>(a_rpReturnType, a_rArgTypes);
  }

private:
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
