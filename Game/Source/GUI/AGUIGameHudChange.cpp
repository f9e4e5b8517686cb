/*
 * Keeps one listener list shared by all HUD change objects, built on first use so that static
 * construction order doesn't matter.
 */
#include "GUI/AGUIGameHudChange.h"

using namespace Vorlen;

TDEFINE_CLASS(AGUIGameHudChange, TObject, 0, 1)

AThrowableEvent::ListenerList& AGUIGameHudChange::GetListeners()
{
  static ListenerList s_oListeners;
  return s_oListeners;
}

void AGUIGameHudChange::Throw()
{
  GetListeners().Call(this);
  GetAllEventListeners().Call(this);
}
