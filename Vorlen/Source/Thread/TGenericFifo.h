// A bounded queue of fixed-size items in a ring buffer, for several
// producers and consumers: two semaphores count the free slots and the
// waiting items, a lock guards only the copying and the cursors.
#pragma once

#include "Thread/T2AtomicMutex.h"
#include "Thread/TSemaphore.h"

namespace Vorlen {

class TGenericFifo
{
public:
  enum Flags : TUINT32
  {
    Flags_NoWait = 1,
  };

  TGenericFifo()
      : m_iItemSize(0), m_iMaxItems(0), m_pBufferStart(TNULL), m_pBufferEnd(TNULL), m_pReadPos(TNULL), m_pWritePos(TNULL)
  {
  }
  TGenericFifo(const TGenericFifo&) = delete;
  TGenericFifo& operator=(const TGenericFifo&) = delete;

  // The buffer holds a_iMaxItems items of a_iItemSize bytes. A queue set up
  // with a size or count that is not positive refuses every item.
  TBOOL Create(void* a_pBuffer, TINT32 a_iMaxItems, TINT32 a_iItemSize);
  TBOOL Destroy();

  // Flags_NoWait: fail at once when the queue is full (Push) or empty (Pop);
  // otherwise wait for a slot or an item.
  TBOOL Push(const void* a_pItem, TUINT32 a_uiFlags);
  TBOOL Pop(void* a_pItem, TUINT32 a_uiFlags);

private:
  TBOOL IsUsable() const { return m_iMaxItems > 0 && m_iItemSize > 0 && m_pBufferStart; }

  T2AtomicMutex m_oLock;
  TSemaphore m_oFreeSlots;
  TSemaphore m_oUsedSlots;
  TINT32 m_iItemSize;
  TINT32 m_iMaxItems;
  char* m_pBufferStart;
  char* m_pBufferEnd;
  char* m_pReadPos;
  char* m_pWritePos;
};

}  // namespace Vorlen
