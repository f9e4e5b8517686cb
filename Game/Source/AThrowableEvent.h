// The base of the game's throwable events. Throwing one calls, in
// registration order, every listener registered for all throwable events
// with its user datum and the event.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"

class AThrowableEvent
{
public:
  typedef void (*t_Listener)(void* a_pUserData, AThrowableEvent* a_pEvent);
  static constexpr Vorlen::TINT32 MAX_LISTENERS = 16;

  // A registry of listeners in registration order; full, it refuses.
  struct ListenerList
  {
    Vorlen::TBOOL Add(t_Listener a_fListener, void* a_pUserData);
    void Remove(t_Listener a_fListener, void* a_pUserData);
    void Call(AThrowableEvent* a_pEvent) const;

    t_Listener afListeners[MAX_LISTENERS] = {};
    void* apUserData[MAX_LISTENERS] = {};
    Vorlen::TINT32 iCount = 0;
  };

  virtual ~AThrowableEvent() = default;
  // The listeners of all throwable events.
  virtual void Throw();

  static ListenerList& GetAllEventListeners();
};
