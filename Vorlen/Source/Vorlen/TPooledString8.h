// One reference-counted entry of the pooled-string pool: the text and the
// pool that owns it. Pooled entries and their texts come from the pool's
// allocator; an entry made outside a pool comes from the class's free list.
#pragma once

#include "Vorlen/TFreeList.h"
#include "Vorlen/TRefCounted.h"
#include "Vorlen/TString8.h"

namespace Vorlen {

class T2Allocator;
class TPString8Pool;

class TPooledString8 : public TRefCounted
{
  TDECLARE_FREELIST_ALLOCATOR(TPooledString8)

public:
  // Count 0, text copied on a_pAllocator.
  TPooledString8(const char* a_szString, TPString8Pool* a_pPool, T2Allocator* a_pAllocator);
  // Member by member; a copy's count starts at 0 (TRefCounted), since no
  // handle holds it yet.
  TPooledString8(const TPooledString8& a_rOther);
  TPooledString8(TPooledString8&& a_rOther);
  TPooledString8& operator=(const TPooledString8& a_rOther);
  TPooledString8& operator=(TPooledString8&& a_rOther);
  ~TPooledString8() = default;

  const TString8& GetString8() const { return m_oString; }
  TPString8Pool* GetStringPool() const { return m_pPool; }
  TBOOL IsPooled() const { return m_pPool != TNULL; }

  // Pooled: leaves the pool's index and goes back to the pool's allocator.
  // Otherwise it goes back to the free list.
  void Delete();

private:
  friend class TPString8Pool;

  TString8 m_oString;
  TPString8Pool* m_pPool;
};

}  // namespace Vorlen
