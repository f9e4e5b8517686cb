// One state of a unit's state-machine script.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TPString8.h"

class AFSMState
{
public:
  explicit AFSMState(const Vorlen::TPString8& a_rName) : m_strName(a_rName) {}

  const Vorlen::TPString8& GetName() const { return m_strName; }

private:
  Vorlen::TPString8 m_strName;
};
