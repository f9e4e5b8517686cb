/*
 * Interns texts in two stages: Get tries the slot of recent lookups, then the map, and makes an
 * entry when both miss. Get hands out one reference per successful call, while Remove is the way
 * back, called from an entry's Delete. The cache stores bare pointers, so Remove has to clear them
 * before the entry is freed.
 */
#include "Vorlen/TPString8Pool.h"

#include <cstring>
#include <new>

#include "Vorlen/T2Allocator.h"
#include "Vorlen/TPString8Initialiser.h"

namespace Vorlen {

constinit TBOOL TPString8Pool::ms_bPoolDestroyed = TFALSE;

TPString8Pool::TPString8Pool(T2Allocator* a_pAllocator)
    : m_pAllocator(a_pAllocator ? a_pAllocator : GetGlobalAllocator()), m_pData(TNULL), m_oMap(m_pAllocator), m_auiReserved{0, 0, 0, 0}, m_aRecentLookups{}
{
  ms_bPoolDestroyed = TFALSE;
}

TPString8Pool::TPString8Pool(TINT32, TINT32, T2Allocator* a_pAllocator, void* a_pData)
    : m_pAllocator(a_pAllocator ? a_pAllocator : GetGlobalAllocator()), m_pData(a_pData), m_oMap(m_pAllocator), m_auiReserved{0, 0, 0, 0}, m_aRecentLookups{}
{
  ms_bPoolDestroyed = TFALSE;
  // Comes last because the tables intern through this pool, which needs its map and cache ready.
  for (TPString8Initialiser* pTable = TPString8Initialiser::ms_pHead; pTable; pTable = pTable->m_pNext) pTable->Initialise(this);
}

TPString8Pool::~TPString8Pool()
{
  // Must precede the loop below: releasing a last reference calls Remove, which still needs the
  // entry's pool pointer and the map.
  for (TPString8Initialiser* pTable = TPString8Initialiser::ms_pHead; pTable; pTable = pTable->m_pNext) pTable->Deinitialise();

  // Entries still held by handles elsewhere: the handles go inert below.
  for (Iterator it = m_oMap.Begin(); it != m_oMap.End(); ++it)
  {
    TPooledString8* pString = it->second;
    pString->m_pPool = TNULL;
    pString->~TPooledString8();
    m_pAllocator->Free(pString);
  }

  ms_bPoolDestroyed = TTRUE;
  // The map's nodes go with the map; their keys are not read again.
}

TUINT32 TPString8Pool::RecentSlot(const char* a_szString)
{
  TUINT32 uiHash = 2166136261u;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(a_szString); *p; ++p) uiHash = (uiHash ^ *p) * 16777619u;
  // The mask works because the slot count is a power of two: 16384 - 1 keeps the low 14 bits,
  // giving 0 to 16383.
  return (uiHash ^ (uiHash >> 15)) & (kNumRecentLookups - 1);
}

void TPString8Pool::Get(TPooledString8*& a_rpOutString, const char* a_szString, TBOOL* a_pFound)
{
  a_rpOutString = TNULL;
  if (!a_szString || a_szString[0] == '\0') return;

  RecentLookup& rRecent = m_aRecentLookups[RecentSlot(a_szString)];
  // Different texts can share a slot, so the text itself decides.
  if (rRecent.m_pString && strcmp(rRecent.m_szText, a_szString) == 0)
  {
    if (a_pFound) *a_pFound = TTRUE;
    a_rpOutString = rRecent.m_pString;
    a_rpOutString->IncRefCount();
    return;
  }

  Iterator it = m_oMap.Find(a_szString);
  if (it != m_oMap.End())
  {
    if (a_pFound) *a_pFound = TTRUE;
    a_rpOutString = it->second;
  }
  else
  {
    void* pMem = m_pAllocator->Malloc(TUINT32(sizeof(TPooledString8)), TUINT32(alignof(TPooledString8)));
    if (!pMem) return;
    TPooledString8* pString = new (pMem) TPooledString8(a_szString, this, m_pAllocator);
    // The key is the entry's own buffer, since the caller's text may not last. On failure the
    // entry is torn down by hand, as Delete would try to remove it from the index.
    if (!m_oMap.Insert(pString->GetString8().GetString(), pString))
    {
      pString->~TPooledString8();
      m_pAllocator->Free(pString);
      return;
    }
    a_rpOutString = pString;
  }
  rRecent = RecentLookup{a_rpOutString->GetString8().GetString(), a_rpOutString};
  a_rpOutString->IncRefCount();
}

void TPString8Pool::Get(TPooledString8*& a_rpOutString, const TString8& a_rString, TBOOL* a_pFound)
{
  Get(a_rpOutString, a_rString.GetString(), a_pFound);
}

void TPString8Pool::Remove(TPooledString8* a_pString)
{
  TASSERT(a_pString->GetRefCount() == 0);
  const char* szText = a_pString->GetString8().GetString();
  RecentLookup& rRecent = m_aRecentLookups[RecentSlot(szText)];
  // The slot may since have passed to another text, whose entry must stay.
  if (rRecent.m_pString == a_pString) rRecent = RecentLookup{TNULL, TNULL};
  m_oMap.Remove(szText);
}

}  // namespace Vorlen
