/*
 * Runs instruction lists behind an optional condition and, for a transition, fills in the
 * context's transition request. Condition, arguments and machine name all pass through the one
 * shared result, so each is consumed before the next runs. A transition completes the request it
 * keeps as a member and copies it into the context, unless a target state is already there.
 */
#include "FSM/AFSMInstructionTransition.h"

#include "FSM/AFSMManager.h"

using namespace Vorlen;

// AFSMInstructionIfBlock

AFSMInstructionIfBlock::~AFSMInstructionIfBlock()
{
  Delete(m_pCondition);
  DeleteList(m_oBody);
}

TBOOL AFSMInstructionIfBlock::TestCondition(AFSMContext& a_rContext)
{
  if (!m_pCondition) return TTRUE;
  m_pCondition->Execute(a_rContext);
  return a_rContext.m_oResult.GetBoolean();
}

void AFSMInstructionIfBlock::Execute(AFSMContext& a_rContext)
{
  if (TestCondition(a_rContext)) ExecuteList(m_oBody, a_rContext);
  a_rContext.m_oResult.SetNull();
}

TBOOL AFSMInstructionIfBlock::Validate(AFSM* a_pFSM, TClass** a_ppLocalTypes)
{
  const TBOOL bCondition = !m_pCondition || m_pCondition->Validate(a_pFSM, a_ppLocalTypes);
  // The list comes first in the test so that the body is validated even when the condition has
  // failed.
  return ValidateList(m_oBody, a_pFSM, a_ppLocalTypes) && bCondition;
}

// AFSMInstructionTransition

AFSMInstructionTransition::~AFSMInstructionTransition()
{
  Delete(m_pCallFSMName);
  DeleteList(m_oArgumentList);
}

void AFSMInstructionTransition::AddArgument(AFSMInstruction* a_pArgument)
{
  m_oArgumentList.PushBack(a_pArgument);
  m_iNumArguments++;
}

void AFSMInstructionTransition::AppendArgument(AFSMContext& a_rContext, void* a_pRequest)
{
  static_cast<AFSMTransitionRequest*>(a_pRequest)->m_oArguments.PushBack(a_rContext.m_oResult);
}

void AFSMInstructionTransition::Execute(AFSMContext& a_rContext)
{
  if (TestCondition(a_rContext))
  {
    ExecuteList(m_oBody, a_rContext);
    if (!a_rContext.m_oTransition.m_pTargetState)
    {
      if (m_pCallFSMName)
      {
        m_pCallFSMName->Execute(a_rContext);
        AFSMManager* pManager = AFSMManager::GetSingleton();
        // The name is looked up on each run. If nothing is found, the called machine is null and
        // the target state is still requested.
        m_oRequest.m_pCallFSM = pManager ? pManager->FindFSM(m_iFSMListIndex, a_rContext.m_oResult.GetTPString8()) : TNULL;
      }
      PProperties::PPropertyValueArray& rArguments = m_oRequest.m_oArguments;
      if (rArguments.GetCapacity() < m_iNumArguments) rArguments.SetCapacity(m_iNumArguments);
      // The request outlives the run: with two arguments, a second run would otherwise hold four
      // values.
      rArguments.Clear();
      ExecuteListWithCallback(m_oArgumentList, a_rContext, &AFSMInstructionTransition::AppendArgument, &m_oRequest);
      a_rContext.m_oTransition.CopyFrom(m_oRequest);
    }
  }
  a_rContext.m_oResult.SetNull();
}

TBOOL AFSMInstructionTransition::Validate(AFSM* a_pFSM, TClass** a_ppLocalTypes)
{
  TBOOL bValid = AFSMInstructionIfBlock::Validate(a_pFSM, a_ppLocalTypes);
  // bValid stands last so that the name is validated even after the block has failed.
  if (m_pCallFSMName)
    bValid = m_pCallFSMName->Validate(a_pFSM, a_ppLocalTypes) && m_pCallFSMName->GetType(a_ppLocalTypes) == &PPropertyValue::TYPE_TPSTRING8 && bValid;
  return bValid;
}
