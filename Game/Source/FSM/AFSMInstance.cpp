/*
 * Runs shared state machines for one unit on a stack of up to six, where only the top one
 * executes. Update makes passes: RunPass checks the caller's exception conditions, runs the
 * every-frame state and then the current state, and RunInstructions turns the outcome into a pop,
 * a state change or a call that pushes another machine. The flags belong to the instance, not to a
 * stack node, so Pop clears the exit flags before the caller resumes.
 */
#include "FSM/AFSMInstance.h"

#include "FSM/AFSM.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

void AFSMTransitionRequest::CopyFrom(const AFSMTransitionRequest& a_rOther)
{
  m_pTargetState = a_rOther.m_pTargetState;
  m_pCallFSM = a_rOther.m_pCallFSM;
  m_bImmediate = a_rOther.m_bImmediate;
  // The old arguments go first, so a_rOther must be a different request or its values would be
  // lost.
  m_oArguments.Clear();
  for (TINT32 i = 0; i < a_rOther.m_oArguments.GetSize(); i++) m_oArguments.PushBack(*a_rOther.m_oArguments.GetValue(i));
}

// AFSMStackNode

AFSMInstance::AFSMStackNode::AFSMStackNode()
    : m_pFSM(TNULL), m_pState(TNULL), m_pGlobals(new PPropertyValue[NUM_GLOBALS]), m_aExceptions(), m_fMachineTime(0.0f), m_fStateTime(0.0f)
{
}

AFSMInstance::AFSMStackNode::~AFSMStackNode()
{
  delete[] m_pGlobals;
}

// The stack

AFSMInstance::AFSMStackNode* AFSMInstance::GetCallerNode() const
{
  AFSMStackNode* pTop = GetTopNode();
  return pTop && pTop != m_oStack.Head() ? pTop->Prev() : TNULL;
}

TBOOL AFSMInstance::Push(AFSM* a_pFSM, const PProperties::PPropertyValueArray* a_pArguments)
{
  const TINT32 iNumArguments = a_pArguments ? a_pArguments->GetSize() : 0;
  if (GetStackDepth() >= MAX_STACK_DEPTH || iNumArguments > NUM_GLOBALS)
  {
    TUtil::Log(TUtil::LogType_Error, "AFSMInstance: FSM '%s' not started: %s\n", a_pFSM ? a_pFSM->GetName().GetCString() : "",
               iNumArguments > NUM_GLOBALS ? "more arguments than globals" : "the stack holds 6 machines");
    return TFALSE;
  }
  AFSMStackNode* pNode = m_oNodePool.NewObject();
  if (!pNode) return TFALSE;
  m_oStack.InsertTail(pNode);
  pNode->m_pFSM = a_pFSM;
  pNode->m_pState = a_pFSM ? a_pFSM->GetFirstState() : TNULL;
  for (TINT32 i = 0; i < iNumArguments; i++) pNode->m_pGlobals[i] = *a_pArguments->GetValue(i);
  return TTRUE;
}

void AFSMInstance::Pop()
{
  // Both flags described the machine now ending; left set, they would make the caller look as if
  // it were exiting too.
  m_eFlags &= ~TUINT32(FLAG_EXITING | FLAG_EXITED);
  AFSMStackNode* pTop = GetTopNode();
  if (!pTop) return;
  m_oStack.Remove(pTop);
  m_oNodePool.DeleteObject(pTop);
  // A pending exit request passes down to the caller: from depth 3, each finished machine starts
  // the exit of the one below, unless the instance is marked uninterruptable.
  if (m_eFlags & FLAG_EXIT_REQUESTED) Exit();
}

void AFSMInstance::PopAll()
{
  while (!m_oStack.IsEmpty()) m_oNodePool.DeleteObject(m_oStack.Remove(m_oStack.Head()));
}

void AFSMInstance::Start(AFSM* a_pFSM, const PProperties::PPropertyValueArray* a_pArguments)
{
  m_eFlags = 0;
  PopAll();
  if (a_pFSM) Push(a_pFSM, a_pArguments);
}

// Exits

void AFSMInstance::Exit()
{
  if (m_eFlags & (FLAG_EXITING | FLAG_NOT_INTERRUPTABLE)) return;
  m_eFlags |= FLAG_EXITING;
  AFSMStackNode* pTop = GetTopNode();
  AFSMState* pStartExit = pTop && pTop->m_pFSM ? pTop->m_pFSM->GetStartExitState() : TNULL;
  if (!pStartExit) return;
  pTop->m_pState = pStartExit;
  pTop->m_fStateTime = 0.0f;
  // An empty state serving as both ends of the exit has nothing to run, so the exit completes here
  // rather than on the next pass.
  if (pStartExit == pTop->m_pFSM->GetEndExitState() && !pStartExit->HasInstructions()) m_eFlags |= FLAG_EXITED;
}

void AFSMInstance::RequestExit()
{
  if (m_eFlags & FLAG_EXIT_REQUESTED) return;
  m_eFlags |= FLAG_EXIT_REQUESTED;
  Exit();
}

TBOOL AFSMInstance::HasFSMFinished() const
{
  AFSMStackNode* pTop = GetTopNode();
  if (!pTop || !pTop->m_pFSM || !pTop->m_pState) return TTRUE;
  // With an end-exit state, finishing means that state was completed; without one, a begun exit is
  // enough.
  if (pTop->m_pFSM->GetEndExitState()) return (m_eFlags & FLAG_EXITED) != 0;
  return (m_eFlags & FLAG_EXITING) != 0;
}

// Unlike in HasFSMFinished, a machine without an end-exit state may be left at once, before an
// exit has begun.
TBOOL AFSMInstance::CanLeaveFSM() const
{
  AFSMStackNode* pTop = GetTopNode();
  if (!pTop || !pTop->m_pFSM || !pTop->m_pState || !pTop->m_pFSM->GetEndExitState()) return TTRUE;
  return (m_eFlags & FLAG_EXITED) != 0;
}

TBOOL AFSMInstance::IsInterruptable() const
{
  return CanLeaveFSM() && !(m_eFlags & FLAG_NOT_INTERRUPTABLE) && GetStackDepth() <= 1;
}

TBOOL AFSMInstance::IsFinished() const
{
  return HasFSMFinished() && GetStackDepth() <= 1;
}

void AFSMInstance::SetInterruptable(TBOOL a_bInterruptable)
{
  if (a_bInterruptable)
    m_eFlags &= ~TUINT32(FLAG_NOT_INTERRUPTABLE);
  else
    m_eFlags |= FLAG_NOT_INTERRUPTABLE;
}

// Update

TBOOL AFSMInstance::CanRunPass() const
{
  AFSMStackNode* pTop = GetTopNode();
  return pTop && pTop->m_pFSM && pTop->m_pState;
}

void AFSMInstance::Update(ATaggedObjectRef& a_rUnit, TFLOAT a_fDeltaTime)
{
  if (!CanRunPass()) return;
  for (TINT32 iPass = 0; RunPass(a_rUnit) && CanRunPass(); iPass++)
  {
    // The 64th pass in a row that asks for another reaches the limit (iPass is 63, and 63 + 1 is
    // not below 64) and ends the update.
    if (iPass + 1 < MAX_PASSES_PER_UPDATE) continue;
    TUtil::Log(TUtil::LogType_Error, "AFSMInstance: FSM '%s' makes more than %d immediate transitions in one update\n",
               GetCurrentFSM()->GetName().GetCString(), MAX_PASSES_PER_UPDATE);
    break;
  }
  // The top is fetched again because a pass may have pushed or popped; the time goes to whichever
  // machine is now on top, while the timers of those below stand still.
  if (AFSMStackNode* pTop = GetTopNode())
  {
    pTop->m_fMachineTime += a_fDeltaTime;
    pTop->m_fStateTime += a_fDeltaTime;
  }
}

TBOOL AFSMInstance::RunPass(ATaggedObjectRef& a_rUnit)
{
  AFSMStackNode* pTop = GetTopNode();
  AFSM* pFSM = pTop->m_pFSM;
  AFSMState* pState = pTop->m_pState;
  AFSMState* pEveryFrame = pFSM->GetEveryFrameState();
  const TBOOL bStartExit = pState == pFSM->GetStartExitState();
  const TBOOL bEndExit = pState == pFSM->GetEndExitState();
  if (bStartExit) m_eFlags |= FLAG_EXITING;
  // Set before the instructions run, so that RunInstructions can pop a called machine with an
  // empty end state in this very pass.
  if (bEndExit && !pState->HasInstructions()) m_eFlags |= FLAG_EXITED;

  AFSMContext oContext(this, a_rUnit);
  if (GetStackDepth() > 1 && !(m_eFlags & FLAG_EXITING) && EvaluateExceptions(oContext))
  {
    Exit();
    return TFALSE;
  }

  Outcome eOutcome;
  if (pEveryFrame && !bStartExit && !bEndExit)
  {
    eOutcome = RunInstructions(pEveryFrame->GetInstructions(), oContext);
    // Reached only when the every-frame state neither transitioned nor popped the machine; the
    // shared context carries its locals, result and stay flag over.
    if (eOutcome == OUTCOME_NOTHING) eOutcome = RunInstructions(pState->GetInstructions(), oContext);
  }
  else
  {
    eOutcome = RunInstructions(pState->GetInstructions(), oContext);
  }
  // After a pop the flags already belong to the caller, so setting the exited flag then would mark
  // the wrong machine.
  if (bEndExit && eOutcome != OUTCOME_POPPED) m_eFlags |= FLAG_EXITED;
  return eOutcome == OUTCOME_TRANSITION && oContext.m_oTransition.m_bImmediate;
}

TBOOL AFSMInstance::EvaluateExceptions(AFSMContext& a_rContext)
{
  AFSMStackNode* pCaller = GetCallerNode();
  if (!pCaller) return TFALSE;
  TBOOL bRaised = TFALSE;
  m_eFlags |= FLAG_EVALUATING_EXCEPTIONS;
  // The loop goes on after a raised condition, so that IsExceptionRaised has a current answer for
  // each slot once the caller resumes.
  for (AFSMExceptionSlot& rSlot : pCaller->m_aExceptions)
  {
    rSlot.m_bRaised = TFALSE;
    if (!rSlot.m_pCondition) continue;
    rSlot.m_pCondition->Execute(a_rContext);
    rSlot.m_bRaised = a_rContext.m_oResult.GetBoolean();
    bRaised = bRaised || rSlot.m_bRaised;
  }
  m_eFlags &= ~TUINT32(FLAG_EVALUATING_EXCEPTIONS);
  return bRaised;
}

AFSMInstance::Outcome AFSMInstance::RunInstructions(AFSMInstruction::t_List& a_rList, AFSMContext& a_rContext)
{
  AFSMInstruction::ExecuteList(a_rList, a_rContext);
  const AFSMTransitionRequest& rRequest = a_rContext.m_oTransition;
  // The finish test comes before the request is read, so a transition asked for by a called
  // machine that has finished is dropped.
  if (GetStackDepth() > 1 && HasFSMFinished())
  {
    Pop();
    return OUTCOME_POPPED;
  }
  if (!rRequest.m_pTargetState) return OUTCOME_NOTHING;
  AFSMStackNode* pTop = GetTopNode();
  // The target is stored before the call, so the caller resumes there after the pop; if Push
  // refuses, the change of state still stands as a plain goto.
  pTop->m_pState = rRequest.m_pTargetState;
  pTop->m_fStateTime = 0.0f;
  if (rRequest.m_pCallFSM) Push(rRequest.m_pCallFSM, &rRequest.m_oArguments);
  return OUTCOME_TRANSITION;
}

// Values of the running machine

AFSM* AFSMInstance::GetCurrentFSM() const
{
  AFSMStackNode* pTop = GetTopNode();
  return pTop ? pTop->m_pFSM : TNULL;
}

AFSMState* AFSMInstance::GetCurrentState() const
{
  AFSMStackNode* pTop = GetTopNode();
  return pTop ? pTop->m_pState : TNULL;
}

TFLOAT AFSMInstance::GetMachineTime() const
{
  AFSMStackNode* pTop = GetTopNode();
  return pTop ? pTop->m_fMachineTime : 0.0f;
}

TFLOAT AFSMInstance::GetStateTime() const
{
  AFSMStackNode* pTop = GetTopNode();
  return pTop ? pTop->m_fStateTime : 0.0f;
}

PPropertyValue* AFSMInstance::GetGlobal(TINT32 a_iIndex)
{
  AFSMStackNode* pNode = (m_eFlags & FLAG_EVALUATING_EXCEPTIONS) ? GetCallerNode() : GetTopNode();
  if (!pNode || a_iIndex < 0 || a_iIndex >= NUM_GLOBALS) return TNULL;
  return &pNode->m_pGlobals[a_iIndex];
}

void AFSMInstance::SetGlobal(TINT32 a_iIndex, const PPropertyValue& a_rValue)
{
  AFSMStackNode* pTop = GetTopNode();
  if (!pTop || a_iIndex < 0 || a_iIndex >= NUM_GLOBALS) return;
  pTop->m_pGlobals[a_iIndex] = a_rValue;
}

void AFSMInstance::SetException(TINT32 a_iSlot, AFSMInstruction* a_pCondition)
{
  AFSMStackNode* pTop = GetTopNode();
  if (!pTop || a_iSlot < 0 || a_iSlot >= NUM_EXCEPTION_SLOTS) return;
  // The slot keeps a bare pointer and does not delete it, so the condition must outlive its use
  // here.
  pTop->m_aExceptions[a_iSlot].m_pCondition = a_pCondition;
  pTop->m_aExceptions[a_iSlot].m_bRaised = TFALSE;
}

TBOOL AFSMInstance::IsExceptionRaised(TINT32 a_iSlot) const
{
  AFSMStackNode* pTop = GetTopNode();
  if (!pTop || a_iSlot < 0 || a_iSlot >= NUM_EXCEPTION_SLOTS) return TFALSE;
  return pTop->m_aExceptions[a_iSlot].m_bRaised;
}

void AFSMInstance::ClearException(TINT32 a_iSlot)
{
  AFSMStackNode* pTop = GetTopNode();
  if (!pTop || a_iSlot < 0 || a_iSlot >= NUM_EXCEPTION_SLOTS) return;
  pTop->m_aExceptions[a_iSlot].m_pCondition = TNULL;
  pTop->m_aExceptions[a_iSlot].m_bRaised = TFALSE;
}
