// A native function that scripts, activities and the console call by name,
// with script values for its arguments and result. AMethodPointer is the
// base of the bound member functions; AFunctionStub is a function declared
// with a signature but no body.
#pragma once

#include <initializer_list>
#include <tuple>
#include <type_traits>
#include <utility>

#include "FSM/AFunctionArgTraits.h"
#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TPString8.h"

class AFunction
{
public:
  // The name is kept lower-cased, as a pooled string.
  explicit AFunction(const char* a_szName);
  AFunction(const AFunction& a_rOther);
  virtual ~AFunction();

  AFunction& operator=(const AFunction&) = delete;

  virtual AFunction* Clone() const = 0;
  // Whether a call needs an owner instance.
  virtual Vorlen::TBOOL IsMethod() const { return TFALSE; }
  // Runs the function: argument i is element i of a_rArgs (a missing one
  // reads as an empty value); a result is stored into a_pResult when given.
  virtual void Call(void* a_pInstance, PPropertyValue* a_pResult, const PProperties::PPropertyValueArray& a_rArgs) = 0;
  // The tag of the result type, and the tags of the argument types appended
  // in order.
  virtual void GetSignature(Vorlen::TClass*& a_rpReturnType, Vorlen::TArray<Vorlen::TClass*>& a_rArgTypes) const = 0;

  const Vorlen::TPString8& GetName() const { return *m_pName; }

  // Calls a_fnCall with the arguments converted for Args, and stores what it
  // returns into a_pResult (nothing for void or without a result).
  template <typename Ret, typename... Args, typename F>
  static void CallConverted(PPropertyValue* a_pResult, const PProperties::PPropertyValueArray& a_rArgs, F&& a_fnCall)
  {
    CallConverted<Ret, Args...>(a_pResult, a_rArgs, std::forward<F>(a_fnCall), std::index_sequence_for<Args...>());
  }

  template <typename Ret, typename... Args>
  static void AppendSignature(Vorlen::TClass*& a_rpReturnType, Vorlen::TArray<Vorlen::TClass*>& a_rArgTypes)
  {
    a_rpReturnType = AFunctionArgTraits<ResultType<Ret>>::GetType();
    (a_rArgTypes.Push(AFunctionArgTraits<Args>::GetType()), ...);
  }

private:
  template <typename Ret>
  using ResultType = std::remove_cv_t<std::remove_reference_t<Ret>>;

  // Argument i, or an empty value past the end of the list.
  static const PPropertyValue& Arg(const PProperties::PPropertyValueArray& a_rArgs, Vorlen::TINT32 a_iIndex);

  template <typename Ret, typename... Args, typename F, std::size_t... I>
  static void CallConverted(PPropertyValue* a_pResult, const PProperties::PPropertyValueArray& a_rArgs, F&& a_fnCall,
                            std::index_sequence<I...>)
  {
    std::tuple<typename AFunctionArgTraits<Args>::Holder...> oHolders(Arg(a_rArgs, Vorlen::TINT32(I))...);
    if constexpr (std::is_void_v<Ret>)
    {
      a_fnCall(AFunctionArgTraits<Args>::Get(std::get<I>(oHolders))...);
    }
    else
    {
      auto&& rResult = a_fnCall(AFunctionArgTraits<Args>::Get(std::get<I>(oHolders))...);
      if (a_pResult) AFunctionArgTraits<ResultType<Ret>>::ToValue(*a_pResult, rResult);
    }
  }

  Vorlen::TPString8* m_pName;
};

class AMethodPointer : public AFunction
{
public:
  explicit AMethodPointer(const char* a_szName) : AFunction(a_szName) {}

  Vorlen::TBOOL IsMethod() const override { return TTRUE; }
};

// Declared with a signature and no body: a call warns once and gives the
// empty value of the return type.
class AFunctionStub : public AFunction
{
public:
  static constexpr Vorlen::TINT32 MAX_NUM_ARGS = 6;

  // More than MAX_NUM_ARGS argument types are refused: the first ones stay.
  AFunctionStub(const char* a_szName, const char* a_szClassName, Vorlen::TClass* a_pReturnType,
                std::initializer_list<Vorlen::TClass*> a_lstArgTypes);
  AFunctionStub(const AFunctionStub& a_rOther);

  AFunction* Clone() const override { return new AFunctionStub(*this); }
  void Call(void* a_pInstance, PPropertyValue* a_pResult, const PProperties::PPropertyValueArray& a_rArgs) override;
  void GetSignature(Vorlen::TClass*& a_rpReturnType, Vorlen::TArray<Vorlen::TClass*>& a_rArgTypes) const override;

private:
  const char* m_szClassName;
  Vorlen::TClass* m_pReturnType;
  Vorlen::TClass* m_apArgTypes[MAX_NUM_ARGS];
  Vorlen::TINT32 m_iNumArgs;
  Vorlen::TBOOL m_bWarned;
};
