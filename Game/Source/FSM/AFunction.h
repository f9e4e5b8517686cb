// A native function that scripts call by name, and the base of the bound
// member functions.
// Least version: only what its callers need so far.
#pragma once

#include "Plugins/PPropertyParser/PPropertyValue.h"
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
  // Runs the function: arguments are read from a_rArgs (a missing one reads
  // as an empty value), a result is stored into a_pResult when given.
  virtual void Call(void* a_pInstance, PPropertyValue* a_pResult, const PProperties::PPropertyValueArray& a_rArgs) = 0;

  const Vorlen::TPString8& GetName() const { return *m_pName; }

private:
  Vorlen::TPString8* m_pName;
};

class AMethodPointer : public AFunction
{
public:
  explicit AMethodPointer(const char* a_szName) : AFunction(a_szName) {}

  Vorlen::TBOOL IsMethod() const override { return TTRUE; }
};
