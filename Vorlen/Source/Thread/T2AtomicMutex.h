// A recursive mutex on one atomic word: contenders spin with exponential
// back-off for their first attempts, then sleep on the word.
#pragma once

#include "Thread/T2Atomic32.h"

namespace Vorlen {

class T2AtomicMutex
{
public:
  constexpr T2AtomicMutex() : m_oState(0), m_uiOwner(0), m_iCount(0) {}

  void Lock();
  TBOOL TryLock();
  void Unlock();

  // Bit 0: held; the rest counts registered threads in steps of 2.
  TINT32 GetState() const { return m_oState.Load(); }
  TUINT32 GetOwner() const { return m_uiOwner; }
  TINT32 GetCount() const { return m_iCount; }

private:
  static constexpr int kMaxSpins = 200;

  T2Atomic32 m_oState;
  volatile TUINT32 m_uiOwner;
  TINT32 m_iCount;
};

class T2AtomicMutexLock
{
public:
  explicit T2AtomicMutexLock(T2AtomicMutex& a_rMutex) : m_rMutex(a_rMutex) { m_rMutex.Lock(); }
  ~T2AtomicMutexLock() { m_rMutex.Unlock(); }
  T2AtomicMutexLock(const T2AtomicMutexLock&) = delete;
  T2AtomicMutexLock& operator=(const T2AtomicMutexLock&) = delete;

private:
  T2AtomicMutex& m_rMutex;
};

}  // namespace Vorlen
