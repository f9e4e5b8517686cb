// The state machine a unit runs: one script at a time, its current state,
// whether it may be interrupted and whether it was asked to exit.
// Least version: only what its callers need so far.
#pragma once

#include "Plugins/PPropertyParser/PPropertyValueArray.h"
#include "Vorlen/TScriptValue.h"

class AFSM;
class AFSMState;

class AFSMInstance
{
public:
  AFSMInstance();
  ~AFSMInstance();

  AFSMInstance(const AFSMInstance&) = delete;
  AFSMInstance& operator=(const AFSMInstance&) = delete;

  // Stops what runs and clears the flags; a script is entered at its start
  // state with a copy of the arguments (null: none).
  void Start(const AFSM* a_pFSM, const PProperties::PPropertyValueArray* a_pArguments);
  // A requested exit is reached here: the script finishes.
  void Update(const Vorlen::TScriptValue& a_rUnit, Vorlen::TFLOAT a_fDeltaTime);
  // True while idle, else unless the current state was made
  // non-interruptable or an exit is on its way.
  Vorlen::TBOOL CanInterrupt() const;
  // The running script goes to its exit at the next update; a second
  // request before the next start does nothing.
  void RequestExit();
  // Nothing runs, or the script has finished.
  Vorlen::TBOOL IsIdle() const { return m_pState == TNULL; }
  // The current state's mark: false makes it non-interruptable.
  void SetInterruptable(Vorlen::TBOOL a_bInterruptable) { m_bNonInterruptable = !a_bInterruptable; }
  // Null while idle.
  const AFSMState* GetCurrentState() const { return m_pState; }

  const AFSM* GetFSM() const { return m_pFSM; }
  // The arguments of the last start (empty without).
  const PProperties::PPropertyValueArray& GetArguments() const { return m_oArguments; }
  Vorlen::TBOOL IsExitRequested() const { return m_bExitRequested; }
  Vorlen::TINT32 GetNumStarts() const { return m_iNumStarts; }
  Vorlen::TINT32 GetNumUpdates() const { return m_iNumUpdates; }

private:
  const AFSM* m_pFSM;
  const AFSMState* m_pState;
  PProperties::PPropertyValueArray m_oArguments;
  Vorlen::TBOOL m_bNonInterruptable;
  Vorlen::TBOOL m_bExitRequested;
  Vorlen::TINT32 m_iNumStarts;
  Vorlen::TINT32 m_iNumUpdates;
};
