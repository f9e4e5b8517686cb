// Freed heap nodes held back before the heap may hand them out again: a
// FIFO bounded by bytes and by count, oldest out first. The sanitizer
// builds' heap keeps its frees here, poisoned, so that a read of freed
// memory is reported where it happens instead of reading a block that
// already serves someone else.
#pragma once

#include "Core/Types.h"

namespace Vorlen {

// Kept in static storage only: zero-initialised there, with no constructor
// to run, it serves the heap made before any constructor runs.
class TMemoryQuarantine
{
public:
  static constexpr TUINT32 kMaxNodes = 1u << 17;

  // The bound in bytes (0: nothing is held).
  void SetLimit(TUINT64 a_uiBytes) { m_uiLimit = a_uiBytes; }
  TUINT64 GetLimit() const { return m_uiLimit; }
  TUINT64 GetBytes() const { return m_uiBytes; }
  TUINT32 GetCount() const { return m_uiCount; }
  // Whether a node of that many bytes is held at all: one larger than the
  // whole bound is not.
  TBOOL Takes(TUINT32 a_uiBytes) const { return a_uiBytes <= m_uiLimit; }

  // The oldest node taken out while there is no room for a_uiIncoming more
  // bytes (or no free entry); null once there is.
  void* PopForRoom(TUINT32 a_uiIncoming);
  // The oldest node taken out; null when none is held.
  void* PopOldest();
  // The node held as the newest; room must have been made first.
  void Push(void* a_pNode, TUINT32 a_uiBytes);

  // Every node for which a_fnTest holds taken out and handed to a_fnTaken,
  // oldest first; the others keep their order.
  template <class Test, class Taken>
  void Remove(Test a_fnTest, Taken a_fnTaken)
  {
    TUINT32 uiKept = 0;
    for (TUINT32 i = 0; i < m_uiCount; i++)
    {
      const Entry oEntry = m_aEntries[Slot(i)];
      if (!a_fnTest(oEntry.m_pNode))
      {
        m_aEntries[Slot(uiKept++)] = oEntry;
        continue;
      }
      m_uiBytes -= oEntry.m_uiBytes;
      a_fnTaken(oEntry.m_pNode);
    }
    m_uiCount = uiKept;
  }

private:
  struct Entry
  {
    void* m_pNode;
    TUINT32 m_uiBytes;
  };
  TUINT32 Slot(TUINT32 a_uiIndex) const { return (m_uiFirst + a_uiIndex) % kMaxNodes; }

  Entry m_aEntries[kMaxNodes];
  TUINT32 m_uiFirst;
  TUINT32 m_uiCount;
  TUINT64 m_uiBytes;
  TUINT64 m_uiLimit;
};

}  // namespace Vorlen
