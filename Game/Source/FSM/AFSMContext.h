// What one pass over a state's instructions works on: the state's locals
// (empty at the start of every pass), the unit, the value the last
// instruction left, the transition requested, the instance and the stay flag.
// It lives on the stack of AFSMInstance::Update for one pass.
#pragma once

#include "FSM/ATaggedObjectRef.h"
#include "Plugins/PPropertyParser/PPropertyValue.h"

class AFSM;
class AFSMInstance;
class AFSMState;

// A transition: the state to go to (null: none requested), the machine to
// call before it (null: a plain goto), whether the target runs in the same
// update, and the values the called machine's first globals receive.
struct AFSMTransitionRequest
{
  AFSMTransitionRequest() : m_pTargetState(TNULL), m_pCallFSM(TNULL), m_bImmediate(TFALSE) {}
  AFSMTransitionRequest(const AFSMTransitionRequest&) = delete;
  AFSMTransitionRequest& operator=(const AFSMTransitionRequest&) = delete;

  // Takes all four; the arguments are copied value by value.
  void CopyFrom(const AFSMTransitionRequest& a_rOther);

  AFSMState* m_pTargetState;
  AFSM* m_pCallFSM;
  Vorlen::TBOOL m_bImmediate;
  PProperties::PPropertyValueArray m_oArguments;
};

struct AFSMContext
{
  static constexpr Vorlen::TINT32 NUM_LOCALS = 8;

  AFSMContext(AFSMInstance* a_pInstance, const ATaggedObjectRef& a_rUnit) : m_oUnit(a_rUnit), m_pInstance(a_pInstance), m_bStay(TFALSE) {}
  AFSMContext(const AFSMContext&) = delete;
  AFSMContext& operator=(const AFSMContext&) = delete;

  PPropertyValue m_aLocals[NUM_LOCALS];
  ATaggedObjectRef m_oUnit;
  PPropertyValue m_oResult;
  AFSMTransitionRequest m_oTransition;
  AFSMInstance* m_pInstance;
  Vorlen::TBOOL m_bStay;
};
