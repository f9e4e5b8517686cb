// The engine mutex: a recursive T2AtomicMutex that owns no kernel object.
#pragma once

#include "Thread/T2AtomicMutex.h"

namespace Vorlen {

class TMutex
{
public:
  enum LockFlags { LockFlag_Try = 1 };

  constexpr TMutex() = default;
  ~TMutex() { Destroy(); }

  TBOOL Create() { return TTRUE; }
  TBOOL Destroy() { return TTRUE; }

  // Bit 0 of a_uiFlags asks for a try: the result tells whether it was taken.
  TBOOL Lock(TUINT32 a_uiFlags = 0)
  {
    if (a_uiFlags & LockFlag_Try) return m_oMutex.TryLock();
    m_oMutex.Lock();
    return TTRUE;
  }

  TBOOL Unlock()
  {
    m_oMutex.Unlock();
    return TTRUE;
  }

private:
  T2AtomicMutex m_oMutex;
};

class TMutexLock
{
public:
  TMutexLock() : m_pMutex(TNULL) {}
  explicit TMutexLock(TMutex* a_pMutex) : m_pMutex(a_pMutex) { m_pMutex->Lock(0); }
  ~TMutexLock()
  {
    if (m_pMutex) m_pMutex->Unlock();
    m_pMutex = TNULL;
  }
  TMutexLock(const TMutexLock&) = delete;
  TMutexLock& operator=(const TMutexLock&) = delete;

private:
  TMutex* m_pMutex;
};

}  // namespace Vorlen
