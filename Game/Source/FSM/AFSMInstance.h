// A unit's runtime of the shared state machines: a stack of running
// machines (the bottom one the unit's behaviour chose, each above it called
// by the one below), with per-run globals, timers and four exception slots
// that a caller arms before a call. The owner updates it once per frame,
// starts a machine when it picks a new behaviour, and asks whether it may
// switch (IsInterruptable, IsFinished, RequestExit).
//
//   oInstance.Start(pManager->FindFSM(0, TPString8("graze")), TNULL);
//   oInstance.Update(oUnitRef, fDeltaTime);
#pragma once

#include "FSM/AFSMContext.h"
#include "FSM/AFSMInstruction.h"
#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "Vorlen/T2ObjectPool.h"
#include "Vorlen/TNodeList.h"

class AFSM;
class AFSMState;

class AFSMInstance
{
public:
  enum Flags : Vorlen::TUINT32
  {
    FLAG_EXITING = 1,
    FLAG_EXIT_REQUESTED = 2,
    FLAG_EXITED = 4,
    FLAG_EVALUATING_EXCEPTIONS = 8,
    FLAG_NOT_INTERRUPTABLE = 16,
  };

  static constexpr Vorlen::TINT32 MAX_STACK_DEPTH = 6;
  static constexpr Vorlen::TINT32 NUM_GLOBALS = 16;
  static constexpr Vorlen::TINT32 NUM_EXCEPTION_SLOTS = 4;
  // Immediate transitions chained in one update beyond this end the update.
  static constexpr Vorlen::TINT32 MAX_PASSES_PER_UPDATE = 64;

  struct AFSMExceptionSlot
  {
    AFSMInstruction* m_pCondition;
    Vorlen::TBOOL m_bRaised;
  };

  // One running machine; its globals are its own (heap values made and
  // freed with the node).
  struct AFSMStackNode : public Vorlen::TNodeList<AFSMStackNode>::TNode
  {
    AFSMStackNode();
    ~AFSMStackNode();
    AFSMStackNode(const AFSMStackNode&) = delete;
    AFSMStackNode& operator=(const AFSMStackNode&) = delete;

    AFSM* m_pFSM;
    AFSMState* m_pState;
    PPropertyValue* m_pGlobals;
    AFSMExceptionSlot m_aExceptions[NUM_EXCEPTION_SLOTS];
    Vorlen::TFLOAT m_fMachineTime;
    Vorlen::TFLOAT m_fStateTime;
  };

  AFSMInstance() : m_eFlags(0) {}
  ~AFSMInstance() { PopAll(); }

  AFSMInstance(const AFSMInstance&) = delete;
  AFSMInstance& operator=(const AFSMInstance&) = delete;

  // Clears every flag and the stack, then pushes the machine (when given)
  // with the arguments in its first globals.
  void Start(AFSM* a_pFSM, const PProperties::PPropertyValueArray* a_pArguments);
  // One update: passes over the current state (more in the same update after
  // an immediate transition), then the running machine's timers advance.
  void Update(ATaggedObjectRef& a_rUnit, Vorlen::TFLOAT a_fDeltaTime);
  // Begins the exit of the running machine; a second request does nothing.
  void RequestExit();
  // The running machine may be left, is not marked uninterruptable, and is
  // not a called one.
  Vorlen::TBOOL IsInterruptable() const;
  // The running machine has finished and is not a called one.
  Vorlen::TBOOL IsFinished() const;
  void SetInterruptable(Vorlen::TBOOL a_bInterruptable);

  // The running machine and its state; null when nothing runs.
  AFSM* GetCurrentFSM() const;
  AFSMState* GetCurrentState() const;
  Vorlen::TINT32 GetStackDepth() const { return m_oStack.Count(); }
  // The running machine's times; 0 when nothing runs.
  Vorlen::TFLOAT GetMachineTime() const;
  Vorlen::TFLOAT GetStateTime() const;
  Vorlen::TUINT32 GetFlags() const { return m_eFlags; }

  // The running machine's global (the caller's while its exception
  // conditions are evaluated); null for an index outside 0-15 or no machine.
  PPropertyValue* GetGlobal(Vorlen::TINT32 a_iIndex);
  // Always the running machine's.
  void SetGlobal(Vorlen::TINT32 a_iIndex, const PPropertyValue& a_rValue);
  // The running machine's slots 0-3; other slot numbers do nothing.
  void SetException(Vorlen::TINT32 a_iSlot, AFSMInstruction* a_pCondition);
  Vorlen::TBOOL IsExceptionRaised(Vorlen::TINT32 a_iSlot) const;
  void ClearException(Vorlen::TINT32 a_iSlot);

private:
  enum Outcome : Vorlen::TINT32
  {
    OUTCOME_POPPED = 0,
    OUTCOME_TRANSITION = 1,
    OUTCOME_NOTHING = 2,
  };

  AFSMStackNode* GetTopNode() const { return m_oStack.IsEmpty() ? TNULL : m_oStack.Tail(); }
  AFSMStackNode* GetCallerNode() const;
  // A node with the machine in its initial state; refused (logged) when the
  // stack is full or there are more arguments than globals.
  Vorlen::TBOOL Push(AFSM* a_pFSM, const PProperties::PPropertyValueArray* a_pArguments);
  void Pop();
  void PopAll();
  void Exit();
  // True when a pass may run on the running machine (it has a state).
  Vorlen::TBOOL CanRunPass() const;
  // One pass; true when it ended in an immediate transition.
  Vorlen::TBOOL RunPass(ATaggedObjectRef& a_rUnit);
  // The caller's armed conditions; true when one is raised.
  Vorlen::TBOOL EvaluateExceptions(AFSMContext& a_rContext);
  Outcome RunInstructions(AFSMInstruction::t_List& a_rList, AFSMContext& a_rContext);
  Vorlen::TBOOL HasFSMFinished() const;
  Vorlen::TBOOL CanLeaveFSM() const;

  Vorlen::T2ObjectPool<AFSMStackNode, MAX_STACK_DEPTH> m_oNodePool;
  Vorlen::TNodeList<AFSMStackNode> m_oStack;
  Vorlen::TUINT32 m_eFlags;
};
