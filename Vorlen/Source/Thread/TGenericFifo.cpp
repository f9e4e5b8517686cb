/*
 * Moves fixed-size items through a ring buffer that the caller supplies. Push takes a free slot,
 * copies under the lock and then signals a used slot; Pop runs the same steps with the two
 * semaphores swapped. Create has to come first, since it sets the cursors and both counts.
 */
#include "Thread/TGenericFifo.h"

#include <cstring>

#include "Vorlen/TDebug.h"

namespace Vorlen {

TBOOL TGenericFifo::Create(void* a_pBuffer, TINT32 a_iMaxItems, TINT32 a_iItemSize)
{
  TASSERT_MSG(a_iMaxItems > 0, "Max items is less than zero");
  TASSERT_MSG(a_iItemSize > 0, "Item size is less than zero");

  m_iItemSize = a_iItemSize;
  m_iMaxItems = a_iMaxItems;
  m_pBufferStart = static_cast<char*>(a_pBuffer);
  m_pReadPos = m_pBufferStart;
  m_pWritePos = m_pBufferStart;
  // With 4 items of 12 bytes the end lies 48 bytes past the start. The count is widened to 64 bits
  // first, so the product cannot overflow 32 bits.
  m_pBufferEnd = IsUsable() ? m_pBufferStart + TINT64(a_iMaxItems) * a_iItemSize : m_pBufferStart;

  const TINT32 iSlots = IsUsable() ? a_iMaxItems : 0;
  TBOOL bResult = m_oFreeSlots.Create(iSlots, iSlots);
  TASSERT_MSG(bResult != TFALSE, "Unable to create semaphore for TGenericFifo");
  bResult = m_oUsedSlots.Create(0, iSlots);
  TASSERT_MSG(bResult != TFALSE, "Unable to create semaphore for TGenericFifo");
  return TTRUE;
}

TBOOL TGenericFifo::Destroy()
{
  m_oFreeSlots.Destroy();
  m_oUsedSlots.Destroy();
  return TTRUE;
}

TBOOL TGenericFifo::Push(const void* a_pItem, TUINT32 a_uiFlags)
{
  // Waiting on a queue that can take nothing would never end.
  if (!IsUsable()) return TFALSE;
  if (!((a_uiFlags & Flags_NoWait) ? m_oFreeSlots.Poll() : m_oFreeSlots.Wait())) return TFALSE;

  m_oLock.Lock();
  memcpy(m_pWritePos, a_pItem, size_t(m_iItemSize));
  m_pWritePos += m_iItemSize;
  // With 4 items of 12 bytes the offset runs 0, 12, 24, 36 and then back to 0.
  if (m_pWritePos >= m_pBufferEnd) m_pWritePos = m_pBufferStart;
  m_oLock.Unlock();

  // Signalled only after the copy, so a consumer that takes this count finds a complete item.
  TBOOL bResult = m_oUsedSlots.Signal();
  TASSERT_MSG(bResult != TFALSE, "TSemaphore::Signal returned TFALSE");
  return TTRUE;
}

TBOOL TGenericFifo::Pop(void* a_pItem, TUINT32 a_uiFlags)
{
  if (!IsUsable()) return TFALSE;
  if (!((a_uiFlags & Flags_NoWait) ? m_oUsedSlots.Poll() : m_oUsedSlots.Wait())) return TFALSE;

  m_oLock.Lock();
  memcpy(a_pItem, m_pReadPos, size_t(m_iItemSize));
  m_pReadPos += m_iItemSize;
  if (m_pReadPos >= m_pBufferEnd) m_pReadPos = m_pBufferStart;
  m_oLock.Unlock();

  TBOOL bResult = m_oFreeSlots.Signal();
  TASSERT_MSG(bResult != TFALSE, "TSemaphore::Signal returned TFALSE");
  return TTRUE;
}

}  // namespace Vorlen
