// A native resolved once by table and function name, and called any number
// of times afterwards without looking names up.
//
//   AFunctionRef oRef;
//   if (oRef.Find(TPString8("amiscfunctions"), TPString8("debugprint"))) oRef.Invoke(&oContext, &oResult, oArgs);
#pragma once

#include "FSM/AFunctionTable.h"
#include "Vorlen/TString8.h"

class AFunctionRef
{
public:
  AFunctionRef() : m_pTable(TNULL), m_pFunction(TNULL) {}

  // The first table of that name decides: true when it has the function. A
  // false result leaves the handle as it was. Names are matched exactly (the
  // tables hold them lower-cased).
  Vorlen::TBOOL Find(const Vorlen::TPString8& a_rTableName, const Vorlen::TPString8& a_rFunctionName);
  // Calls the function for the context's instance; false (nothing called)
  // when unbound, or when a member function finds no instance.
  Vorlen::TBOOL Invoke(const ATaggedObjectRef* a_pContext, PPropertyValue* a_pResult, const PProperties::PPropertyValueArray& a_rArgs) const;
  // "table::function", with "UnknownTable" and "UnknownFunction" standing in.
  Vorlen::TString8 GetFullName() const;

  AFunctionTable* GetTable() const { return m_pTable; }
  AFunction* GetFunction() const { return m_pFunction; }

private:
  AFunctionTable* m_pTable;
  AFunction* m_pFunction;
};
