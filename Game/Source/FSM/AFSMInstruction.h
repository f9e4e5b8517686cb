// The base of the compiled script: statements (native calls, assignments,
// if-blocks, transitions, exception handling, stay) and values (constants,
// variables, the current unit, the timers, comparisons) are instructions
// executed on a pass's AFSMContext; a value is left in the context's result
// for the enclosing instruction. At load time every instruction is
// type-tested against its machine and the parser's table of local types.
// An instruction owns the instructions it holds.
#pragma once

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "Vorlen/TQList.h"

class AFSM;
struct AFSMContext;

class AFSMInstruction : public Vorlen::TQList<AFSMInstruction>::TNode
{
public:
  typedef Vorlen::TQList<AFSMInstruction> t_List;
  typedef void (*t_Callback)(AFSMContext& a_rContext, void* a_pUserData);
  static constexpr Vorlen::TINT32 NUM_LOCAL_TYPES = 8;

  AFSMInstruction() = default;
  virtual ~AFSMInstruction() = default;

  AFSMInstruction(const AFSMInstruction&) = delete;
  AFSMInstruction& operator=(const AFSMInstruction&) = delete;

  virtual void Execute(AFSMContext& a_rContext) = 0;
  // The type of the value it yields (the empty type for none), with the
  // parser's table of NUM_LOCAL_TYPES local types.
  virtual Vorlen::TClass* GetType(Vorlen::TClass* const* a_ppLocalTypes) const = 0;
  virtual Vorlen::TBOOL IsConstant() const { return TFALSE; }
  virtual Vorlen::TBOOL IsTransition() const { return TFALSE; }
  virtual void GetConstantValue(PPropertyValue& a_rOut) const {}
  virtual void SetConstantValue(const PPropertyValue& a_rValue) {}
  // The load-time type test; it may record local and global types.
  virtual Vorlen::TBOOL Validate(AFSM* a_pFSM, Vorlen::TClass** a_ppLocalTypes) { return TTRUE; }
  virtual void Reset() {}

  // In order; while the stay flag is set transitions are skipped. Stops
  // after the instruction that requested a transition.
  static void ExecuteList(t_List& a_rList, AFSMContext& a_rContext);
  // Every instruction (stay or not), the callback after each; the same stop.
  static void ExecuteListWithCallback(t_List& a_rList, AFSMContext& a_rContext, t_Callback a_fnCallback, void* a_pUserData);
  // Validates all of them; true only when all are valid.
  static Vorlen::TBOOL ValidateList(t_List& a_rList, AFSM* a_pFSM, Vorlen::TClass** a_ppLocalTypes);
  static void ResetList(t_List& a_rList);
  static void DeleteList(t_List& a_rList);
  // Records a local's type; true when the old type was empty, the same, or a
  // base of the new one.
  static Vorlen::TBOOL UpdateLocalType(Vorlen::TClass** a_ppLocalTypes, Vorlen::TINT32 a_iIndex, Vorlen::TClass* a_pType);
  // The run-time class test; false when either type is empty.
  static Vorlen::TBOOL DerivesFrom(const Vorlen::TClass* a_pType, const Vorlen::TClass* a_pBase);
  // Deletes it (when given); null afterwards.
  static void Delete(AFSMInstruction*& a_rpInstruction);
};
