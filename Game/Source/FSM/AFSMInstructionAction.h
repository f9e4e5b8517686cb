// A native call: the bound function, its argument values (constants stored
// once at load time, the others computed by their instructions on each
// call), and an optional target whose object the call is made for (without
// one, the current unit).
#pragma once

#include "FSM/AFSMInstruction.h"
#include "FSM/AFunctionRef.h"

class AFSMInstructionAction : public AFSMInstruction
{
public:
  static constexpr Vorlen::TINT32 MAX_ARGUMENTS = 10;

  AFSMInstructionAction() : m_pTarget(TNULL), m_ppDynamicArguments(TNULL), m_iNumDynamicArguments(0) {}
  ~AFSMInstructionAction() override;

  // Takes ownership.
  void SetTarget(AFSMInstruction* a_pTarget) { m_pTarget = a_pTarget; }
  // What the parser binds with AFunctionRef::Find.
  AFunctionRef& GetFunction() { return m_oFunction; }
  // Constants are folded into the argument values (and deleted); the other
  // instructions are kept. The caller's entries are cleared. True.
  Vorlen::TBOOL SetArguments(AFSMInstruction** a_ppArguments, Vorlen::TINT32 a_iNumArguments);

  void Execute(AFSMContext& a_rContext) override;
  // The native's return type; the empty type when unbound.
  Vorlen::TClass* GetType(Vorlen::TClass* const*) const override;
  // The target an object; the arguments, by count and type, those of the
  // native's signature (an int passes for a float, a derived class for its
  // base, the empty type for anything).
  Vorlen::TBOOL Validate(AFSM* a_pFSM, Vorlen::TClass** a_ppLocalTypes) override;

private:
  Vorlen::TClass* GetArgumentType(Vorlen::TINT32 a_iIndex, Vorlen::TClass* const* a_ppLocalTypes) const;
  void MakeCallContext(AFSMContext& a_rContext, ATaggedObjectRef& a_rOut);

  AFSMInstruction* m_pTarget;
  AFunctionRef m_oFunction;
  PProperties::PPropertyValueArray m_oArguments;
  AFSMInstruction** m_ppDynamicArguments;
  Vorlen::TINT32 m_iNumDynamicArguments;
};
