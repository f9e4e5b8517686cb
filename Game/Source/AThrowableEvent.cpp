/*
 * Keeps a fixed-size list of listener and user-datum pairs and calls them in registration order
 * when an event is thrown.
 */
#include "AThrowableEvent.h"

using namespace Vorlen;

TBOOL AThrowableEvent::ListenerList::Add(t_Listener a_fListener, void* a_pUserData)
{
  // A pair already present is added again and is then called twice.
  if (!a_fListener || iCount >= MAX_LISTENERS) return TFALSE;
  afListeners[iCount] = a_fListener;
  apUserData[iCount] = a_pUserData;
  iCount++;
  return TTRUE;
}

void AThrowableEvent::ListenerList::Remove(t_Listener a_fListener, void* a_pUserData)
{
  for (TINT32 i = 0; i < iCount; i++)
  {
    if (afListeners[i] != a_fListener || apUserData[i] != a_pUserData) continue;
    // Shifting the rest down keeps registration order. Only the first matching pair goes.
    for (TINT32 j = i + 1; j < iCount; j++)
    {
      afListeners[j - 1] = afListeners[j];
      apUserData[j - 1] = apUserData[j];
    }
    iCount--;
    return;
  }
}

void AThrowableEvent::ListenerList::Call(AThrowableEvent* a_pEvent) const
{
  // A copy: listeners may remove themselves while they are called.
  const ListenerList oCopy = *this;
  // A listener removed during this loop is still called this time, and one added waits for the
  // next throw.
  for (TINT32 i = 0; i < oCopy.iCount; i++) oCopy.afListeners[i](oCopy.apUserData[i], a_pEvent);
}

AThrowableEvent::ListenerList& AThrowableEvent::GetAllEventListeners()
{
  // Built on first use, so listeners can register during static initialisation whatever the file
  // order.
  static ListenerList s_oListeners;
  return s_oListeners;
}

void AThrowableEvent::Throw()
{
  GetAllEventListeners().Call(this);
}
