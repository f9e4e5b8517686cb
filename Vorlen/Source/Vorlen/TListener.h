// The typed listener: a callback on pointers to the subscriber, the owner
// and the event, connected to a matching TEmitter.
#pragma once

#include "Vorlen/TEmitter.h"

namespace Vorlen {

template <class TCaller, class TOwner, class TEvent>
class TListener : public TGenericListener
{
public:
  typedef TBOOL (*t_Callback)(TCaller* a_pCaller, TOwner* a_pOwner, TEvent* a_pEvent);

  TListener() : m_pTypedCaller(TNULL), m_pTypedCallback(TNULL) {}

  void Connect(TEmitter<TOwner, TEvent>& a_rEmitter, TCaller* a_pCaller, t_Callback a_pCallback, TINT32 a_iPriority)
  {
    // A listener that is still connected is refused by the generic connect
    // and keeps its subscription.
    if (!IsLinked())
    {
      m_pTypedCaller = a_pCaller;
      m_pTypedCallback = a_pCallback;
    }
    // The generic caller is the listener itself, so that the typed callback
    // is called through a function of the generic type.
    TGenericListener::Connect(a_rEmitter, this, a_pCallback ? &Dispatch : TNULL, a_iPriority);
  }

  // Null after Disconnect, like the generic caller.
  TCaller* GetCaller() const { return TGenericListener::GetCaller() ? m_pTypedCaller : TNULL; }

private:
  static TBOOL Dispatch(void* a_pListener, void* a_pOwner, void* a_pEvent)
  {
    TListener* pListener = static_cast<TListener*>(a_pListener);
    return pListener->m_pTypedCallback(pListener->m_pTypedCaller, static_cast<TOwner*>(a_pOwner), static_cast<TEvent*>(a_pEvent));
  }

  TCaller* m_pTypedCaller;
  t_Callback m_pTypedCallback;
};

}  // namespace Vorlen
