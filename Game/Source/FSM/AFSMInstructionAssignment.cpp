/*
 * Evaluates the owned value and moves the context's result into a local or, when no local index is
 * set, into a global of the running instance. Validation deals with types only: it validates the
 * value first, then records its type for the target, so that reads of the target validated later
 * see that type.
 */
#include "FSM/AFSMInstructionAssignment.h"

#include "FSM/AFSM.h"
#include "FSM/AFSMContext.h"
#include "FSM/AFSMInstance.h"

using namespace Vorlen;

namespace AFSMInstructionAssignmentDetail {

// The null constant: TObject's class with a null pointer.
TBOOL IsNullConstant(const AFSMInstruction* a_pValue)
{
  if (!a_pValue->IsConstant()) return TFALSE;
  PPropertyValue oValue;
  a_pValue->GetConstantValue(oValue);
  return oValue.GetType() == &TGetClass(TObject) && oValue.GetPointer() == TNULL;
}

}  // namespace AFSMInstructionAssignmentDetail

void AFSMInstructionAssignment::Execute(AFSMContext& a_rContext)
{
  if (!m_pValue) return;
  m_pValue->Execute(a_rContext);
  if (m_iLocalIndex != -1)
  {
    if (m_iLocalIndex >= 0 && m_iLocalIndex < AFSMContext::NUM_LOCALS) a_rContext.m_aLocals[m_iLocalIndex] = a_rContext.m_oResult;
  }
  else if (a_rContext.m_pInstance)
  {
    a_rContext.m_pInstance->SetGlobal(m_iGlobalIndex, a_rContext.m_oResult);
  }
  // An assignment yields no value, so the stored one must not stay behind as a result.
  a_rContext.m_oResult.SetNull();
}

TBOOL AFSMInstructionAssignment::Validate(AFSM* a_pFSM, TClass** a_ppLocalTypes)
{
  if (!m_pValue || !m_pValue->Validate(a_pFSM, a_ppLocalTypes)) return TFALSE;
  TClass* pType = m_pValue->GetType(a_ppLocalTypes);
  if (!pType) return TFALSE;
  const TBOOL bNull = AFSMInstructionAssignmentDetail::IsNullConstant(m_pValue);
  // -1 means no local was set; a local index takes precedence over a global one.
  if (m_iLocalIndex != -1)
  {
    if (!a_ppLocalTypes || m_iLocalIndex < 0 || m_iLocalIndex >= NUM_LOCAL_TYPES) return TFALSE;
    // Returning before the update leaves the recorded class alone, so null does not widen it to
    // TObject.
    if (bNull && DerivesFrom(a_ppLocalTypes[m_iLocalIndex], &TGetClass(TObject))) return TTRUE;
    return UpdateLocalType(a_ppLocalTypes, m_iLocalIndex, pType);
  }
  if (m_iGlobalIndex != -1 && a_pFSM)
  {
    if (bNull && DerivesFrom(a_pFSM->GetGlobalType(m_iGlobalIndex), &TGetClass(TObject))) return TTRUE;
    return a_pFSM->SetGlobalType(m_iGlobalIndex, pType);
  }
  return TFALSE;
}
