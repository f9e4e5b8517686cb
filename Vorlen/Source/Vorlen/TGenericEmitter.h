// Publish and subscribe: an emitter belongs to an owner and throws events to
// its listeners, synchronously and in priority order.
#pragma once

#include "Vorlen/TGenericListener.h"

namespace Vorlen {

class TGenericEmitter
{
public:
  typedef TPriList<TGenericListener> t_Listeners;

  TGenericEmitter() : m_pOwner(TNULL) {}
  explicit TGenericEmitter(void* a_pOwner) : m_pOwner(a_pOwner) {}
  // Unlinks the listeners; they keep their caller and callback.
  ~TGenericEmitter() { m_oListeners.RemoveAll(); }
  TGenericEmitter(const TGenericEmitter&) = delete;
  TGenericEmitter& operator=(const TGenericEmitter&) = delete;

  void Create(void* a_pOwner) { m_pOwner = a_pOwner; }
  // Disconnects every listener, then forgets the owner.
  void Destroy();

  // Calls every listener with the owner and a_pData. A callback may connect
  // listeners (those placed after the one being called are called in this
  // throw) and disconnect or destroy any listener, its own or another.
  void Throw(void* a_pData);

  // During a throw the list also holds the throw's place marker: a listener
  // without a callback.
  t_Listeners& GetListeners() { return m_oListeners; }
  const t_Listeners& GetListeners() const { return m_oListeners; }
  void* GetOwner() const { return m_pOwner; }

private:
  t_Listeners m_oListeners;
  void* m_pOwner;
};

}  // namespace Vorlen
