// Stores a value into a local of the pass or a global of the running machine.
#pragma once

#include "FSM/AFSMInstruction.h"

class AFSMInstructionAssignment : public AFSMInstruction
{
public:
  AFSMInstructionAssignment() : m_iLocalIndex(-1), m_iGlobalIndex(-1), m_pValue(TNULL) {}
  ~AFSMInstructionAssignment() override { Delete(m_pValue); }

  void SetLocalIndex(Vorlen::TINT32 a_iIndex) { m_iLocalIndex = a_iIndex; }
  void SetGlobalIndex(Vorlen::TINT32 a_iIndex) { m_iGlobalIndex = a_iIndex; }
  // Takes ownership.
  void SetValue(AFSMInstruction* a_pValue) { m_pValue = a_pValue; }

  void Execute(AFSMContext& a_rContext) override;
  Vorlen::TClass* GetType(Vorlen::TClass* const*) const override { return TNULL; }
  // Records the target's type: a local may take a derived class, a global
  // only its own type; null keeps an object type.
  Vorlen::TBOOL Validate(AFSM* a_pFSM, Vorlen::TClass** a_ppLocalTypes) override;

private:
  Vorlen::TINT32 m_iLocalIndex;
  Vorlen::TINT32 m_iGlobalIndex;
  AFSMInstruction* m_pValue;
};
