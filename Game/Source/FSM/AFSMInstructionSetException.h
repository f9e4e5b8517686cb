// The exception instructions: arm one of the running machine's four slots
// with a bool condition (the slots are evaluated while a called machine
// runs), read whether a slot was raised, and clear a slot. Also the stay
// instruction, which skips the remaining transitions of the pass.
#pragma once

#include "FSM/AFSMInstruction.h"

class AFSMInstructionSetException : public AFSMInstruction
{
public:
  // Takes ownership of the condition.
  AFSMInstructionSetException(Vorlen::TINT32 a_iSlot, AFSMInstruction* a_pCondition) : m_iSlot(a_iSlot), m_pCondition(a_pCondition) {}
  ~AFSMInstructionSetException() override { Delete(m_pCondition); }

  void Execute(AFSMContext& a_rContext) override;
  Vorlen::TClass* GetType(Vorlen::TClass* const*) const override { return TNULL; }
  // Slot 0-3 and a valid bool condition.
  Vorlen::TBOOL Validate(AFSM* a_pFSM, Vorlen::TClass** a_ppLocalTypes) override;

private:
  Vorlen::TINT32 m_iSlot;
  AFSMInstruction* m_pCondition;
};

class AFSMInstructionCheckException : public AFSMInstruction
{
public:
  explicit AFSMInstructionCheckException(Vorlen::TINT32 a_iSlot) : m_iSlot(a_iSlot) {}

  void Execute(AFSMContext& a_rContext) override;
  Vorlen::TClass* GetType(Vorlen::TClass* const*) const override { return &PPropertyValue::TYPE_BOOL; }

private:
  Vorlen::TINT32 m_iSlot;
};

class AFSMInstructionClearException : public AFSMInstruction
{
public:
  explicit AFSMInstructionClearException(Vorlen::TINT32 a_iSlot) : m_iSlot(a_iSlot) {}

  void Execute(AFSMContext& a_rContext) override;
  Vorlen::TClass* GetType(Vorlen::TClass* const*) const override { return TNULL; }

private:
  Vorlen::TINT32 m_iSlot;
};

class AFSMInstructionStay : public AFSMInstruction
{
public:
  void Execute(AFSMContext& a_rContext) override;
  Vorlen::TClass* GetType(Vorlen::TClass* const*) const override { return TNULL; }
};
