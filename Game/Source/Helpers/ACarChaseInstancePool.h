// The car chase's moving model instances: while a pool exists, the instance
// manager holds 50 dynamic instance records and the pool 50 entries of its
// own on a free list. The car-chase state embeds one.
#pragma once

#include "Core/Types.h"
#include "Vorlen/T2SList.h"

class ACarChaseInstancePool
{
public:
  static constexpr Vorlen::TINT32 NUM_ENTRIES = 50;

  // A record of the pool; nothing takes one yet.
  struct Entry : public Vorlen::T2SList<Entry>::Node
  {
  };

  ACarChaseInstancePool();
  ~ACarChaseInstancePool();
  ACarChaseInstancePool(const ACarChaseInstancePool&) = delete;
  ACarChaseInstancePool& operator=(const ACarChaseInstancePool&) = delete;

  const Vorlen::T2SList<Entry>& GetFreeList() const { return m_oFreeList; }
  const Vorlen::T2SList<Entry>& GetUsedList() const { return m_oUsedList; }
  const Entry& GetEntry(Vorlen::TINT32 a_iIndex) const { return m_aEntries[a_iIndex]; }

private:
  Entry m_aEntries[NUM_ENTRIES];
  Vorlen::T2SList<Entry> m_oFreeList;
  Vorlen::T2SList<Entry> m_oUsedList;
};
