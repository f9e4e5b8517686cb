/*
 * Binds a script name pair to a table and function once, then calls through the stored pair: the
 * table turns the context into an instance, and the function runs on it.
 */
#include "FSM/AFunctionRef.h"

using namespace Vorlen;

TBOOL AFunctionRef::Find(const TPString8& a_rTableName, const TPString8& a_rFunctionName)
{
  AFunctionTable::t_TableList& rList = AFunctionTable::GetTableList();
  for (AFunctionTable* pTable = rList.Begin(); pTable != rList.End(); pTable = pTable->Next())
  {
    if (pTable->GetName() != a_rTableName) continue;
    AFunction* pFunction = pTable->FindFunction(a_rFunctionName);
    if (!pFunction) return TFALSE;
    // Both pointers are borrowed: initialising or deinitialising the table deletes the function,
    // so Find must run again before the next Invoke.
    m_pTable = pTable;
    m_pFunction = pFunction;
    return TTRUE;
  }
  return TFALSE;
}

TBOOL AFunctionRef::Invoke(const ATaggedObjectRef* a_pContext, PPropertyValue* a_pResult, const PProperties::PPropertyValueArray& a_rArgs) const
{
  if (!m_pTable || !m_pFunction) return TFALSE;
  void* pInstance = m_pTable->GetInstance(a_pContext);
  // Only a method needs an instance; a free function ignores the pointer, so null may go through.
  if (!pInstance && m_pFunction->IsMethod()) return TFALSE;
  m_pFunction->Call(pInstance, a_pResult, a_rArgs);
  return TTRUE;
}

TString8 AFunctionRef::GetFullName() const
{
  TString8 oName;
  oName.Format("%s::%s", m_pTable ? m_pTable->GetName().GetCString() : "UnknownTable",
               m_pFunction ? m_pFunction->GetName().GetCString() : "UnknownFunction");
  return oName;
}
