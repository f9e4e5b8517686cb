/*
 * Keeps the count in one atomic word. A taker decrements first and adds the one back if the result
 * is below zero; Wait then tries again, while Poll gives up.
 */
#include "Thread/TSemaphore.h"

#include "Vorlen/TDebug.h"

namespace Vorlen {

TBOOL TSemaphore::Create(TINT32 a_iInitCount, TINT32 a_iMaxCount)
{
  TASSERT_MSG(a_iInitCount >= 0, "Init count should be greater than zero");
  TASSERT_MSG(a_iMaxCount >= a_iInitCount, "Init count cannot be less than max count");
  m_oCount.Exchange(a_iInitCount);
  return TTRUE;
}

TBOOL TSemaphore::Signal()
{
  m_oCount.FetchAdd(1);
  m_oCount.WakeOne();
  return TTRUE;
}

TBOOL TSemaphore::Wait()
{
  for (;;)
  {
    m_oCount.WaitWhileEquals(0);
    // The expression is the new count: 1 becomes 0 and succeeds, 0 becomes -1 and is undone.
    if (m_oCount.FetchAdd(-1) - 1 >= 0) return TTRUE;
    m_oCount.FetchAdd(1);
  }
}

TBOOL TSemaphore::Poll()
{
  if (m_oCount.Load() <= 0) return TFALSE;
  if (m_oCount.FetchAdd(-1) - 1 >= 0) return TTRUE;
  m_oCount.FetchAdd(1);
  return TFALSE;
}

}  // namespace Vorlen
