// A lock-free counting semaphore on one atomic word.
#pragma once

#include "Thread/T2Atomic32.h"

namespace Vorlen {

class TSemaphore
{
public:
  TSemaphore() : m_oCount(0) {}
  ~TSemaphore() { Destroy(); }

  TBOOL Create(TINT32 a_iInitCount, TINT32 a_iMaxCount);
  TBOOL Destroy() { return TFALSE; }
  TBOOL Signal();
  TBOOL Wait();
  TBOOL Poll();

  TINT32 GetCount() const { return m_oCount.Load(); }

private:
  T2Atomic32 m_oCount;
};

}  // namespace Vorlen
