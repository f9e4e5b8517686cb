// The pooled-string pool: interns texts into reference-counted entries, one
// entry per distinct text (byte order, case-sensitive).
//
// The index maps each entry's own text buffer to the entry, so a key lives
// exactly as long as its entry. The constructor with four arguments also
// interns every registered table of constants (TPString8Initialiser).
//
// In front of the index sits a cache of recent lookups: per slot, chosen by a
// hash of the text, the last entry looked up there. An entry leaves the cache
// when it leaves the index; the cache holds no reference, allocates nothing
// and changes no result, it only spares a tree search.
//
// Destroying the pool releases the constants, tears down every entry still
// held elsewhere and marks the pool destroyed: handles that outlive the pool
// then release nothing. Such handles must be gone before another pool is made,
// since a new pool makes releases live again.
#pragma once

#include "Vorlen/T2Map.h"
#include "Vorlen/T2StringComparator.h"
#include "Vorlen/TPooledString8.h"

namespace Vorlen {

class T2Allocator;
class TString8;

class TPString8Pool
{
public:
  typedef T2Map<const char*, TPooledString8*, T2StringComparator<T2StringTraits<char, T2CharTraits<char>>>> Map;
  typedef Map::Iterator Iterator;

  // An empty pool; interns nothing.
  explicit TPString8Pool(T2Allocator* a_pAllocator);
  // An empty pool that then interns every registered table. The two counts
  // are not used; a_pData is kept and not read.
  TPString8Pool(TINT32 a_iUnused1, TINT32 a_iUnused2, T2Allocator* a_pAllocator, void* a_pData);
  ~TPString8Pool();

  // Two pools would tear down the same entries.
  TPString8Pool(const TPString8Pool&) = delete;
  TPString8Pool& operator=(const TPString8Pool&) = delete;

  // The entry of the text with one more reference, made when missing. A null
  // or empty text gives null. *a_pFound is set to true when the entry already
  // existed and left alone otherwise.
  void Get(TPooledString8*& a_rpOutString, const char* a_szString, TBOOL* a_pFound);
  void Get(TPooledString8*& a_rpOutString, const TString8& a_rString, TBOOL* a_pFound);

  // Takes an entry out of the index; the entry itself is not freed.
  void Remove(TPooledString8* a_pString);

  T2Allocator* GetAllocator() const { return m_pAllocator; }
  TUINT32 GetNumEntries() const { return m_oMap.GetNumElements(); }

  // The entries in key order.
  Iterator Begin() const { return m_oMap.Begin(); }
  Iterator End() const { return m_oMap.End(); }

  // True from a pool's destruction until another pool is made.
  static TBOOL IsPoolDestroyed() { return ms_bPoolDestroyed; }

private:
  friend class TPString8;

  struct RecentLookup
  {
    const char* m_szText;  // the entry's own text
    TPooledString8* m_pString;
  };
  static constexpr TUINT32 kNumRecentLookups = 16384;
  static TUINT32 RecentSlot(const char* a_szString);

  T2Allocator* m_pAllocator;
  // Kept, not read.
  [[maybe_unused]] void* m_pData;
  Map m_oMap;
  [[maybe_unused]] TUINT32 m_auiReserved[4];
  // Inside the pool, so that it lives and dies with it whatever memory
  // block was current when the pool was made.
  RecentLookup m_aRecentLookups[kNumRecentLookups];

  static TBOOL ms_bPoolDestroyed;
};

}  // namespace Vorlen
