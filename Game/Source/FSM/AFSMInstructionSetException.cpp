/*
 * Passes exception requests on to the instance in the context and raises the context's stay flag.
 * Without an instance, setting and clearing do nothing and a check reads false.
 */
#include "FSM/AFSMInstructionSetException.h"

#include "FSM/AFSMContext.h"
#include "FSM/AFSMInstance.h"

using namespace Vorlen;

void AFSMInstructionSetException::Execute(AFSMContext& a_rContext)
{
  // The condition is handed over unevaluated; this instruction still owns it and deletes it in its
  // destructor.
  if (a_rContext.m_pInstance) a_rContext.m_pInstance->SetException(m_iSlot, m_pCondition);
}

TBOOL AFSMInstructionSetException::Validate(AFSM* a_pFSM, TClass** a_ppLocalTypes)
{
  if (m_iSlot < 0 || m_iSlot >= AFSMInstance::NUM_EXCEPTION_SLOTS || !m_pCondition) return TFALSE;
  if (m_pCondition->GetType(a_ppLocalTypes) != &PPropertyValue::TYPE_BOOL) return TFALSE;
  return m_pCondition->Validate(a_pFSM, a_ppLocalTypes);
}

void AFSMInstructionCheckException::Execute(AFSMContext& a_rContext)
{
  a_rContext.m_oResult.SetBoolean(a_rContext.m_pInstance && a_rContext.m_pInstance->IsExceptionRaised(m_iSlot));
}

void AFSMInstructionClearException::Execute(AFSMContext& a_rContext)
{
  if (a_rContext.m_pInstance) a_rContext.m_pInstance->ClearException(m_iSlot);
}

void AFSMInstructionStay::Execute(AFSMContext& a_rContext)
{
  a_rContext.m_bStay = TTRUE;
}
