// A loaded state machine: its name, its states (the head of the list is the
// initial state), the optional exit pair and every-frame state, and its
// globals, the first of which are its parameters. Machines are read from the
// script file by the parser and owned by the state-machine manager; units
// run them through an AFSMInstance.
#pragma once

#include "FSM/AFSMState.h"
#include "Vorlen/TNodeList.h"
#include "Vorlen/TPString8.h"

class AFSM : public Vorlen::TNodeList<AFSM>::TNode
{
public:
  static constexpr Vorlen::TINT32 MAX_GLOBALS = 16;

  explicit AFSM(const Vorlen::TPString8& a_rName);
  // The states and their instructions go with it.
  ~AFSM() = default;

  AFSM(const AFSM&) = delete;
  AFSM& operator=(const AFSM&) = delete;

  const Vorlen::TPString8& GetName() const { return m_strName; }
  // The initial state: the head of the list, passing over the every-frame
  // state; null without one.
  AFSMState* GetFirstState() const;
  AFSMState* GetStartExitState() const { return m_pStartExitState; }
  AFSMState* GetEndExitState() const { return m_pEndExitState; }
  AFSMState* GetEveryFrameState() const { return m_pEveryFrameState; }
  Vorlen::TBOOL HasStates() const { return !m_oStates.IsEmpty(); }
  const Vorlen::TNodeList<AFSMState>& GetStates() const { return m_oStates; }

  // The global's index, or -1.
  Vorlen::TINT32 FindGlobal(const Vorlen::TPString8& a_rName) const;
  // The new global's index (of the empty type); -1 (nothing added) when the
  // machine has MAX_GLOBALS.
  Vorlen::TINT32 AddGlobal(const Vorlen::TPString8& a_rName);
  Vorlen::TClass* GetGlobalType(Vorlen::TINT32 a_iIndex) const;
  // Stores the type; true when the slot held the empty type or that type.
  Vorlen::TBOOL SetGlobalType(Vorlen::TINT32 a_iIndex, Vorlen::TClass* a_pType);
  void ResetGlobalTypes();
  // Counts one more parameter: the parameters are the first globals.
  void AddParameter() { m_iNumParams++; }
  Vorlen::TINT32 GetNumParams() const { return m_iNumParams; }
  Vorlen::TINT32 GetNumGlobals() const { return m_iNumGlobals; }

  // Takes ownership. An initial state goes to the head of the list, any
  // other to the tail; the exit flags record it as the exit state.
  void AddState(AFSMState* a_pState, Vorlen::TBOOL a_bInitial, Vorlen::TBOOL a_bStartExit, Vorlen::TBOOL a_bEndExit);
  // Appends the state and records it as the every-frame state.
  void SetEveryFrameState(AFSMState* a_pState);
  // Resets every instruction of every state.
  void Reset();
  // Back to a machine without states, globals or parameters (what a machine
  // that failed to load keeps).
  void Clear();

private:
  Vorlen::TPString8 m_strName;
  Vorlen::TNodeList<AFSMState> m_oStates;
  AFSMState* m_pStartExitState;
  AFSMState* m_pEndExitState;
  AFSMState* m_pEveryFrameState;
  Vorlen::TINT32 m_iNumParams;
  Vorlen::TClass* m_apGlobalTypes[MAX_GLOBALS];
  Vorlen::TINT32 m_iNumGlobals;
  Vorlen::TPString8 m_astrGlobalNames[MAX_GLOBALS];
};
