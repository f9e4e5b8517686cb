// A loaded state-machine script: its name and its states. Units run it
// through an AFSMInstance.
// Least version: only what its callers need so far.
#pragma once

#include "FSM/AFSMState.h"
#include "Vorlen/TPString8.h"

class AFSM
{
public:
  // One state, "start", entered when the script starts.
  explicit AFSM(const Vorlen::TPString8& a_rName) : m_strName(a_rName), m_oStartState(Vorlen::TPString8("start")) {}

  const Vorlen::TPString8& GetName() const { return m_strName; }
  const AFSMState* GetStartState() const { return &m_oStartState; }

private:
  Vorlen::TPString8 m_strName;
  AFSMState m_oStartState;
};
