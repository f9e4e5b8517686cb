/*
 * Puts one value into the context's result per Execute, while GetType tells validation that
 * value's class without running anything. A missing instance or an index out of range gives null
 * or 0.0 instead of an error.
 */
#include "FSM/AFSMInstructionValue.h"

#include "FSM/AFSM.h"
#include "FSM/AFSMInstance.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

void AFSMInstructionValueConstant::Execute(AFSMContext& a_rContext)
{
  a_rContext.m_oResult = m_oValue;
}

void AFSMInstructionValueCurrentUnit::Execute(AFSMContext& a_rContext)
{
  a_rContext.m_oResult.SetObject(a_rContext.m_oUnit.GetObject());
}

TClass* AFSMInstructionValueCurrentUnit::GetType(TClass* const*) const
{
  return &TGetClass(AUnit);
}

void AFSMInstructionValueGlobal::Execute(AFSMContext& a_rContext)
{
  const PPropertyValue* pValue = a_rContext.m_pInstance ? a_rContext.m_pInstance->GetGlobal(m_iIndex) : TNULL;
  if (pValue)
    a_rContext.m_oResult = *pValue;
  else
    a_rContext.m_oResult.SetNull();
}

TClass* AFSMInstructionValueGlobal::GetType(TClass* const*) const
{
  // No instance exists during validation, so the type comes from the machine given at
  // construction.
  return m_pFSM ? m_pFSM->GetGlobalType(m_iIndex) : TNULL;
}

void AFSMInstructionValueLocal::Execute(AFSMContext& a_rContext)
{
  // Values are bounded by NUM_LOCALS, the type table in GetType by NUM_LOCAL_TYPES.
  if (m_iIndex >= 0 && m_iIndex < AFSMContext::NUM_LOCALS)
    a_rContext.m_oResult = a_rContext.m_aLocals[m_iIndex];
  else
    a_rContext.m_oResult.SetNull();
}

TClass* AFSMInstructionValueLocal::GetType(TClass* const* a_ppLocalTypes) const
{
  // The answer depends on what earlier instructions have recorded in the table so far.
  return a_ppLocalTypes && m_iIndex >= 0 && m_iIndex < NUM_LOCAL_TYPES ? a_ppLocalTypes[m_iIndex] : TNULL;
}

void AFSMInstructionValueMachineTime::Execute(AFSMContext& a_rContext)
{
  a_rContext.m_oResult.SetFloat(a_rContext.m_pInstance ? a_rContext.m_pInstance->GetMachineTime() : 0.0f);
}

void AFSMInstructionValueStateTime::Execute(AFSMContext& a_rContext)
{
  a_rContext.m_oResult.SetFloat(a_rContext.m_pInstance ? a_rContext.m_pInstance->GetStateTime() : 0.0f);
}
