/*
 * Keeps a fixed table of listeners for each event and calls them when the event fires. A parallel
 * table holds the typed callers, so slot i of both tables must always describe the same listener.
 * Unsubscribing only clears the callback; the gap is closed once no fire of that event is running,
 * which keeps the indices of a running loop valid.
 */
#include "Mod/AModEvents.h"

#include "Vorlen/TDebug.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

constinit AModEvents::Event AModEvents::ms_aEvents[AModEventId_NUMOF] = {};
constinit AModEvents::t_Caller AModEvents::ms_aCallers[AModEventId_NUMOF][MAX_NUM_LISTENERS] = {};

TBOOL AModEvents::Subscribe(AModEventId a_eEvent, t_Callback a_fnCallback, void* a_pUserData)
{
  return Add(a_eEvent, a_fnCallback, a_pUserData, TNULL);
}

TBOOL AModEvents::Add(AModEventId a_eEvent, t_Callback a_fnCallback, void* a_pUserData, t_Caller a_fnCaller)
{
  if (!TVERIFY(a_eEvent >= 0 && a_eEvent < AModEventId_NUMOF)) return TFALSE;
  if (!TVERIFY(a_fnCallback != TNULL)) return TFALSE;

  Event& rEvent = ms_aEvents[a_eEvent];
  // Slots cleared during a fire still count here until the outermost fire ends.
  if (rEvent.iNumListeners >= MAX_NUM_LISTENERS)
  {
    TUtil::Log(TUtil::LogType_Error, "AModEvents: Event %d has too many listeners\n", TINT32(a_eEvent));
    return TFALSE;
  }
  rEvent.aListeners[rEvent.iNumListeners].fnCallback = a_fnCallback;
  rEvent.aListeners[rEvent.iNumListeners].pUserData = a_pUserData;
  // Written even when null, since the slot may still hold the caller of an earlier listener.
  ms_aCallers[a_eEvent][rEvent.iNumListeners] = a_fnCaller;
  rEvent.iNumListeners++;
  return TTRUE;
}

TBOOL AModEvents::Unsubscribe(AModEventId a_eEvent, t_Callback a_fnCallback, void* a_pUserData)
{
  if (!TVERIFY(a_eEvent >= 0 && a_eEvent < AModEventId_NUMOF)) return TFALSE;

  Event& rEvent = ms_aEvents[a_eEvent];
  for (TINT32 i = 0; i < rEvent.iNumListeners; i++)
  {
    Listener& rListener = rEvent.aListeners[i];
    // The last test keeps a null callback from matching a slot that is already cleared.
    if (rListener.fnCallback == a_fnCallback && rListener.pUserData == a_pUserData && a_fnCallback)
    {
      rListener.fnCallback = TNULL;
      rEvent.bHasDeadListeners = TTRUE;
      if (rEvent.iFireDepth == 0) RemoveDeadListeners(rEvent);
      return TTRUE;
    }
  }
  return TFALSE;
}

void AModEvents::Fire(AModEventId a_eEvent, void* a_pPayload)
{
  // The typed forms pass fixed ids; anything else is refused.
  if (a_eEvent < 0 || a_eEvent >= AModEventId_NUMOF) return;

  Event& rEvent = ms_aEvents[a_eEvent];
  // Counts nested fires of the same event, so an inner one doesn't move slots under the outer
  // loop.
  rEvent.iFireDepth++;
  // The count is read again at each step: listeners added meanwhile are called too.
  for (TINT32 i = 0; i < rEvent.iNumListeners; i++)
  {
    const Listener oListener = rEvent.aListeners[i];
    const t_Caller fnCaller = ms_aCallers[a_eEvent][i];
    if (!oListener.fnCallback) continue;
    if (fnCaller)
      fnCaller(oListener.fnCallback, a_pPayload, oListener.pUserData);
    else
      oListener.fnCallback(a_pPayload, oListener.pUserData);
  }
  rEvent.iFireDepth--;
  if (rEvent.iFireDepth == 0 && rEvent.bHasDeadListeners) RemoveDeadListeners(rEvent);
}

void AModEvents::RemoveDeadListeners(Event& a_rEvent)
{
  // The index comes from the address, so the event must be an element of ms_aEvents.
  t_Caller* pCallers = ms_aCallers[&a_rEvent - ms_aEvents];
  TINT32 iKept = 0;
  // Closes gaps in order: with A, cleared, C, slot 2 moves to slot 1 and the count becomes 2.
  for (TINT32 i = 0; i < a_rEvent.iNumListeners; i++)
  {
    if (!a_rEvent.aListeners[i].fnCallback) continue;
    pCallers[iKept] = pCallers[i];
    a_rEvent.aListeners[iKept++] = a_rEvent.aListeners[i];
  }
  a_rEvent.iNumListeners = iKept;
  a_rEvent.bHasDeadListeners = TFALSE;
}

void AModEvents::Reset()
{
  for (TINT32 i = 0; i < AModEventId_NUMOF; i++)
  {
    TASSERT(ms_aEvents[ i ].iFireDepth == 0);
    // Old slot contents may stay, because Add overwrites a slot before counting it.
    ms_aEvents[i].iNumListeners = 0;
    ms_aEvents[i].bHasDeadListeners = TFALSE;
  }
}

TBOOL AModEvents::HasListeners(AModEventId a_eEvent)
{
  if (a_eEvent < 0 || a_eEvent >= AModEventId_NUMOF) return TFALSE;
  return ms_aEvents[a_eEvent].iNumListeners > 0;
}
