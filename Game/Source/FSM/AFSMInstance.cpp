#include "FSM/AFSMInstance.h"

#include "FSM/AFSM.h"

using namespace Vorlen;

AFSMInstance::AFSMInstance()
    : m_pFSM(TNULL), m_pState(TNULL), m_bNonInterruptable(TFALSE), m_bExitRequested(TFALSE), m_iNumStarts(0), m_iNumUpdates(0)
{
}

AFSMInstance::~AFSMInstance() = default;

void AFSMInstance::Start(const AFSM* a_pFSM, const PProperties::PPropertyValueArray* a_pArguments)
{
  m_pFSM = a_pFSM;
  m_pState = a_pFSM ? a_pFSM->GetStartState() : TNULL;
  m_bNonInterruptable = TFALSE;
  m_bExitRequested = TFALSE;
  m_oArguments.Clear();
  if (!a_pFSM) return;
  m_iNumStarts++;
  for (TINT32 i = 0; a_pArguments && i < a_pArguments->GetSize(); i++) m_oArguments.PushBack(*a_pArguments->GetValue(i));
}

void AFSMInstance::Update(const TScriptValue&, TFLOAT)
{
  m_iNumUpdates++;
  if (!m_pState || !m_bExitRequested) return;
  // The exit state is reached and the script ends there.
  m_pState = TNULL;
  m_bExitRequested = TFALSE;
  m_bNonInterruptable = TFALSE;
}

TBOOL AFSMInstance::CanInterrupt() const
{
  if (IsIdle()) return TTRUE;
  return !m_bNonInterruptable && !m_bExitRequested;
}

void AFSMInstance::RequestExit()
{
  if (m_pState) m_bExitRequested = TTRUE;
}
