/*
 * Holds one machine's states and its table of global names and types. One list owns every added
 * state; the exit and every-frame members merely point into it, and Clear drops both together.
 * Global names and types share an index, handed out by AddGlobal and looked up by FindGlobal.
 */
#include "FSM/AFSM.h"

using namespace Vorlen;

AFSM::AFSM(const TPString8& a_rName)
    : m_strName(a_rName),
      m_pStartExitState(TNULL),
      m_pEndExitState(TNULL),
      m_pEveryFrameState(TNULL),
      m_iNumParams(0),
      m_apGlobalTypes(),
      m_iNumGlobals(0)
{
}

// The every-frame state sits in the same list, so it is skipped; a machine with only that state
// yields null.
AFSMState* AFSM::GetFirstState() const
{
  for (AFSMState* pState = m_oStates.Begin(); pState != m_oStates.End(); pState = pState->Next())
    if (pState != m_pEveryFrameState) return pState;
  return TNULL;
}

TINT32 AFSM::FindGlobal(const TPString8& a_rName) const
{
  for (TINT32 i = 0; i < m_iNumGlobals; i++)
    if (m_astrGlobalNames[i] == a_rName) return i;
  return -1;
}

TINT32 AFSM::AddGlobal(const TPString8& a_rName)
{
  if (m_iNumGlobals >= MAX_GLOBALS) return -1;
  m_astrGlobalNames[m_iNumGlobals] = a_rName;
  m_apGlobalTypes[m_iNumGlobals] = TNULL;
  return m_iNumGlobals++;
}

TClass* AFSM::GetGlobalType(TINT32 a_iIndex) const
{
  return a_iIndex >= 0 && a_iIndex < MAX_GLOBALS ? m_apGlobalTypes[a_iIndex] : TNULL;
}

TBOOL AFSM::SetGlobalType(TINT32 a_iIndex, TClass* a_pType)
{
  if (a_iIndex < 0 || a_iIndex >= MAX_GLOBALS) return TFALSE;
  TClass* pOld = m_apGlobalTypes[a_iIndex];
  // The type is stored even on a mismatch: int followed by float returns false and leaves float in
  // the slot.
  m_apGlobalTypes[a_iIndex] = a_pType;
  return !pOld || pOld == a_pType;
}

void AFSM::ResetGlobalTypes()
{
  for (TClass*& rType : m_apGlobalTypes) rType = TNULL;
}

void AFSM::AddState(AFSMState* a_pState, TBOOL a_bInitial, TBOOL a_bStartExit, TBOOL a_bEndExit)
{
  if (a_bInitial)
    m_oStates.InsertHead(a_pState);
  else
    m_oStates.InsertTail(a_pState);
  if (a_bStartExit) m_pStartExitState = a_pState;
  if (a_bEndExit) m_pEndExitState = a_pState;
}

void AFSM::SetEveryFrameState(AFSMState* a_pState)
{
  m_oStates.InsertTail(a_pState);
  m_pEveryFrameState = a_pState;
}

void AFSM::Reset()
{
  for (AFSMState* pState = m_oStates.Begin(); pState != m_oStates.End(); pState = pState->Next())
    AFSMInstruction::ResetList(pState->GetInstructions());
}

void AFSM::Clear()
{
  m_pStartExitState = TNULL;
  m_pEndExitState = TNULL;
  m_pEveryFrameState = TNULL;
  m_oStates.DeleteAll();
  m_iNumParams = 0;
  // Only the used names are cleared, so this must run before the count drops to 0.
  for (TINT32 i = 0; i < m_iNumGlobals; i++) m_astrGlobalNames[i] = TNULL;
  m_iNumGlobals = 0;
  ResetGlobalTypes();
}
