/*
 * Turns the unit-action callbacks of the global list into virtual calls: each receiver registers
 * itself as user data, and the static callback casts that pointer back and calls OnUnitAction.
 */
#include "Units/Core/AUnitActionReceiver.h"

#include "Units/Core/AUnitProxy.h"

using namespace Vorlen;

void AUnitActionReceiver::Node::Link(t_Callback a_fnCallback, void* a_pUserData)
{
  if (m_bLinked) return;
  // The pair is kept because Unlink removes the list entry by it. Receivers share one callback, so
  // the user data tells them apart.
  m_fnCallback = a_fnCallback;
  m_pUserData = a_pUserData;
  GetReceiverList().Add(a_fnCallback, a_pUserData);
  m_bLinked = TTRUE;
}

void AUnitActionReceiver::Node::Unlink()
{
  if (!m_bLinked) return;
  GetReceiverList().Remove(m_fnCallback, m_pUserData);
  m_bLinked = TFALSE;
}

AUnitActionReceiver::AUnitActionReceiver()
{
  m_oNode.Link(OnUnitActionCallback, this);
}

AUnitActionReceiver::~AUnitActionReceiver()
{
  m_oNode.Unlink();
}

AUnit* AUnitActionReceiver::GetEventUnit(const Event* a_pEvent)
{
  AUnitProxy* pProxy = a_pEvent ? a_pEvent->GetProxy() : TNULL;
  return pProxy ? pProxy->GetUnit() : TNULL;
}

void AUnitActionReceiver::OnUnitActionCallback(void* a_pReceiver, Event* a_pEvent)
{
  if (a_pReceiver && a_pEvent) static_cast<AUnitActionReceiver*>(a_pReceiver)->OnUnitAction(*a_pEvent);
}
