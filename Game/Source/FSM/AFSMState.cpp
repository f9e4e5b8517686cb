/*
 * Gives a state's locals their indices in order of declaration, finds them again by name, and
 * deletes the instructions with the state.
 */
#include "FSM/AFSMState.h"

using namespace Vorlen;

AFSMState::~AFSMState()
{
  AFSMInstruction::DeleteList(m_oInstructions);
}

TINT32 AFSMState::FindLocal(const TPString8& a_rName) const
{
  for (TINT32 i = 0; i < m_iNumLocals; i++)
    if (m_astrLocalNames[i] == a_rName) return i;
  return -1;
}

TINT32 AFSMState::AddLocal(const TPString8& a_rName)
{
  if (m_iNumLocals >= MAX_LOCALS) return -1;
  m_astrLocalNames[m_iNumLocals] = a_rName;
  return m_iNumLocals++;
}
