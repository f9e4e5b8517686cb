// The value instructions: a constant, the current unit, a global of the
// running machine, a local of the pass, and the machine and state times.
#pragma once

#include "FSM/AFSMInstruction.h"

class AFSMInstructionValueConstant : public AFSMInstruction
{
public:
  explicit AFSMInstructionValueConstant(const PPropertyValue& a_rValue) : m_oValue(a_rValue) {}

  void Execute(AFSMContext& a_rContext) override;
  Vorlen::TClass* GetType(Vorlen::TClass* const*) const override { return m_oValue.GetType(); }
  Vorlen::TBOOL IsConstant() const override { return TTRUE; }
  void GetConstantValue(PPropertyValue& a_rOut) const override { a_rOut = m_oValue; }
  void SetConstantValue(const PPropertyValue& a_rValue) override { m_oValue = a_rValue; }

private:
  PPropertyValue m_oValue;
};

// The unit the instance is updated for, as an object value (null when the
// context is not a unit).
class AFSMInstructionValueCurrentUnit : public AFSMInstruction
{
public:
  void Execute(AFSMContext& a_rContext) override;
  Vorlen::TClass* GetType(Vorlen::TClass* const*) const override;
};

// Typed by the machine it was compiled in; read from the running machine
// (from the caller while its exception conditions are evaluated).
class AFSMInstructionValueGlobal : public AFSMInstruction
{
public:
  AFSMInstructionValueGlobal(AFSM* a_pFSM, Vorlen::TINT32 a_iIndex) : m_pFSM(a_pFSM), m_iIndex(a_iIndex) {}

  void Execute(AFSMContext& a_rContext) override;
  Vorlen::TClass* GetType(Vorlen::TClass* const*) const override;

private:
  AFSM* m_pFSM;
  Vorlen::TINT32 m_iIndex;
};

class AFSMInstructionValueLocal : public AFSMInstruction
{
public:
  explicit AFSMInstructionValueLocal(Vorlen::TINT32 a_iIndex) : m_iIndex(a_iIndex) {}

  void Execute(AFSMContext& a_rContext) override;
  Vorlen::TClass* GetType(Vorlen::TClass* const* a_ppLocalTypes) const override;

private:
  Vorlen::TINT32 m_iIndex;
};

class AFSMInstructionValueMachineTime : public AFSMInstruction
{
public:
  void Execute(AFSMContext& a_rContext) override;
  Vorlen::TClass* GetType(Vorlen::TClass* const*) const override { return &PPropertyValue::TYPE_FLOAT; }
};

class AFSMInstructionValueStateTime : public AFSMInstruction
{
public:
  void Execute(AFSMContext& a_rContext) override;
  Vorlen::TClass* GetType(Vorlen::TClass* const*) const override { return &PPropertyValue::TYPE_FLOAT; }
};
