// A free (static) function bound under a script name: no owner instance is
// needed, and the instance a call is given is ignored.
//
//   rTable.AddFunction(new AFunctionPointer1Args<float>("SetGameSpeed", &SetGameSpeed));
#pragma once

#include "FSM/AFunction.h"

template <typename Ret, typename... Args>
class AFunctionPointerNArgs : public AFunction
{
public:
  typedef Ret (*t_Function)(Args...);

  AFunctionPointerNArgs(const char* a_szName, t_Function a_pfnFunction) : AFunction(a_szName), m_pfnFunction(a_pfnFunction) {}

  AFunction* Clone() const override { return new AFunctionPointerNArgs(*this); }

  void Call(void*, PPropertyValue* a_pResult, const PProperties::PPropertyValueArray& a_rArgs) override
  {
    if (!TVERIFY(m_pfnFunction != TNULL)) return;
    CallConverted<Ret, Args...>(a_pResult, a_rArgs, m_pfnFunction);
  }

  void GetSignature(Vorlen::TClass*& a_rpReturnType, Vorlen::TArray<Vorlen::TClass*>& a_rArgTypes) const override
  {
    AppendSignature<Ret, Args...>(a_rpReturnType, a_rArgTypes);
  }

private:
  t_Function m_pfnFunction;
};

template <typename Ret>
using AFunctionPointer0ArgsRT = AFunctionPointerNArgs<Ret>;
template <typename Arg>
using AFunctionPointer1Args = AFunctionPointerNArgs<void, Arg>;
template <typename Ret, typename Arg>
using AFunctionPointer1ArgsRT = AFunctionPointerNArgs<Ret, Arg>;
template <typename Ret, typename Arg1, typename Arg2>
using AFunctionPointer2ArgsRT = AFunctionPointerNArgs<Ret, Arg1, Arg2>;
