#include "Vorlen/TGenericEmitter.h"

namespace Vorlen {

void TGenericListener::Connect(TGenericEmitter& a_rEmitter, void* a_pCaller, t_Callback a_pCallback, TINT32 a_iPriority)
{
  if (!TVERIFY(IsLinked() == TFALSE)) return;
  m_pCaller = a_pCaller;
  m_pCallback = a_pCallback;
  a_rEmitter.GetListeners().Insert(this, a_iPriority);
}

void TGenericListener::Disconnect()
{
  Remove();
  m_pCaller = TNULL;
  m_pCallback = TNULL;
}

void TGenericEmitter::Destroy()
{
  while (!m_oListeners.IsEmpty()) m_oListeners.Head()->Disconnect();
  m_pOwner = TNULL;
}

void TGenericEmitter::Throw(void* a_pData)
{
  // The walk keeps its place with a marker node (a listener without a
  // callback) moved behind the listener being called, so whatever the
  // callback disconnects, the walk goes on from where it was. Markers of
  // other throws in progress are passed over like disconnected listeners.
  TGenericListener oMarker;
  TGenericListener* pEnd = m_oListeners.End();
  TGenericListener* pListener = m_oListeners.Head();

  while (pListener != pEnd)
  {
    if (!pListener->m_pCallback)
    {
      pListener = t_Listeners::Next(pListener);
      continue;
    }
    oMarker.Remove();
    oMarker.InsertAfter(pListener);
    // Listeners connected now with the same priority go behind the marker.
    oMarker.SetPriority(pListener->GetPriority());
    pListener->Execute(m_pOwner, a_pData);
    // Destroy() from a callback unlinks the marker too: the throw ends.
    if (!oMarker.IsLinked()) break;
    pListener = t_Listeners::Next(&oMarker);
  }
}

}  // namespace Vorlen
