/*
 * Walks instruction lists to run, type-test, reset and delete them, and holds the type helpers
 * that instructions share. Execution and validation both go in list order. A transition target set
 * in the context ends a run early, while the table of local types carries what one instruction
 * records on to the next.
 */
#include "FSM/AFSMInstruction.h"

#include "FSM/AFSMContext.h"

using namespace Vorlen;

void AFSMInstruction::ExecuteList(t_List& a_rList, AFSMContext& a_rContext)
{
  for (AFSMInstruction* pInstruction = a_rList.Begin(); pInstruction != a_rList.End(); pInstruction = pInstruction->Next())
  {
    if (a_rContext.m_bStay && pInstruction->IsTransition()) continue;
    pInstruction->Execute(a_rContext);
    if (a_rContext.m_oTransition.m_pTargetState) return;
  }
}

void AFSMInstruction::ExecuteListWithCallback(t_List& a_rList, AFSMContext& a_rContext, t_Callback a_fnCallback, void* a_pUserData)
{
  for (AFSMInstruction* pInstruction = a_rList.Begin(); pInstruction != a_rList.End(); pInstruction = pInstruction->Next())
  {
    pInstruction->Execute(a_rContext);
    // Called before the stop test, so the callback also sees the instruction that requested the
    // transition.
    if (a_fnCallback) a_fnCallback(a_rContext, a_pUserData);
    if (a_rContext.m_oTransition.m_pTargetState) return;
  }
}

TBOOL AFSMInstruction::ValidateList(t_List& a_rList, AFSM* a_pFSM, TClass** a_ppLocalTypes)
{
  TBOOL bValid = TTRUE;
  // Validate is the left operand so that it runs even after a failure, and later instructions can
  // still record their types.
  for (AFSMInstruction* pInstruction = a_rList.Begin(); pInstruction != a_rList.End(); pInstruction = pInstruction->Next())
    bValid = pInstruction->Validate(a_pFSM, a_ppLocalTypes) && bValid;
  return bValid;
}

void AFSMInstruction::ResetList(t_List& a_rList)
{
  for (AFSMInstruction* pInstruction = a_rList.Begin(); pInstruction != a_rList.End(); pInstruction = pInstruction->Next()) pInstruction->Reset();
}

void AFSMInstruction::DeleteList(t_List& a_rList)
{
  while (!a_rList.IsEmpty())
  {
    AFSMInstruction* pInstruction = a_rList.Begin();
    // Unlinked before deletion, so the list does not hold a freed node and Begin moves on.
    pInstruction->Remove();
    delete pInstruction;
  }
}

TBOOL AFSMInstruction::UpdateLocalType(TClass** a_ppLocalTypes, TINT32 a_iIndex, TClass* a_pType)
{
  if (!a_ppLocalTypes || a_iIndex < 0 || a_iIndex >= NUM_LOCAL_TYPES) return TFALSE;
  TClass* pOld = a_ppLocalTypes[a_iIndex];
  // The new type replaces the old even when the result is false, as when a derived type gives way
  // to its base.
  a_ppLocalTypes[a_iIndex] = a_pType;
  return !pOld || pOld == a_pType || DerivesFrom(a_pType, pOld);
}

TBOOL AFSMInstruction::DerivesFrom(const TClass* a_pType, const TClass* a_pBase)
{
  return a_pType && a_pBase && a_pType->IsA(a_pBase);
}

void AFSMInstruction::Delete(AFSMInstruction*& a_rpInstruction)
{
  delete a_rpInstruction;
  a_rpInstruction = TNULL;
}
