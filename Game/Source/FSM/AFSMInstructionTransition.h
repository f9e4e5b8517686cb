// An if-block (an optional condition and a body), and the transition built
// on it: when its condition holds it runs its body, and unless the body
// requested a transition itself, it requests its own: a state to go to,
// optionally a machine to call first (named in the script, or by a value at
// run time) with argument values, and whether the target runs in the same
// update.
#pragma once

#include "FSM/AFSMContext.h"
#include "FSM/AFSMInstruction.h"

class AFSMInstructionIfBlock : public AFSMInstruction
{
public:
  AFSMInstructionIfBlock() : m_pCondition(TNULL) {}
  ~AFSMInstructionIfBlock() override;

  // Takes ownership.
  void SetCondition(AFSMInstruction* a_pCondition) { m_pCondition = a_pCondition; }
  // Appends to the body; takes ownership.
  void AddInstruction(AFSMInstruction* a_pInstruction) { m_oBody.PushBack(a_pInstruction); }

  void Execute(AFSMContext& a_rContext) override;
  Vorlen::TClass* GetType(Vorlen::TClass* const*) const override { return TNULL; }
  Vorlen::TBOOL Validate(AFSM* a_pFSM, Vorlen::TClass** a_ppLocalTypes) override;

protected:
  // The condition is missing or reads true.
  Vorlen::TBOOL TestCondition(AFSMContext& a_rContext);

  AFSMInstruction* m_pCondition;
  t_List m_oBody;
};

class AFSMInstructionTransition : public AFSMInstructionIfBlock
{
public:
  static constexpr Vorlen::TINT32 MAX_ARGUMENTS = 16;

  AFSMInstructionTransition() : m_pCallFSMName(TNULL), m_iFSMListIndex(1), m_iNumArguments(0) {}
  ~AFSMInstructionTransition() override;

  void SetTargetState(AFSMState* a_pState) { m_oRequest.m_pTargetState = a_pState; }
  void SetCallFSM(AFSM* a_pFSM) { m_oRequest.m_pCallFSM = a_pFSM; }
  // A value naming the machine to call at run time, in that machine list;
  // takes ownership.
  void SetCallFSMName(AFSMInstruction* a_pName, Vorlen::TINT32 a_iListIndex)
  {
    m_pCallFSMName = a_pName;
    m_iFSMListIndex = a_iListIndex;
  }
  void SetImmediate(Vorlen::TBOOL a_bImmediate) { m_oRequest.m_bImmediate = a_bImmediate; }
  // Appends a value for the called machine; takes ownership.
  void AddArgument(AFSMInstruction* a_pArgument);
  Vorlen::TINT32 GetNumArguments() const { return m_iNumArguments; }

  void Execute(AFSMContext& a_rContext) override;
  Vorlen::TBOOL IsTransition() const override { return TTRUE; }
  Vorlen::TBOOL Validate(AFSM* a_pFSM, Vorlen::TClass** a_ppLocalTypes) override;
  // Releases the storage of the argument values.
  void Reset() override { m_oRequest.m_oArguments.SetCapacity(0); }

private:
  static void AppendArgument(AFSMContext& a_rContext, void* a_pRequest);

  AFSMInstruction* m_pCallFSMName;
  Vorlen::TINT32 m_iFSMListIndex;
  t_List m_oArgumentList;
  Vorlen::TINT32 m_iNumArguments;
  AFSMTransitionRequest m_oRequest;
};
