/*
 * Keeps the texts of one language in a single block of memory and finds them by number.
 * SetLanguage rewinds the block, has the resource file load itself into it through the allocator
 * callbacks, and accepts the string table after FindStrings has checked its addresses. Lookups
 * then read straight from the loaded file, so a string lives until the next load. Numbers without
 * a text are logged once per language, with a bit set remembering which were reported.
 */
#include "T2Locale/T2Locale.h"

#include <cstring>

#include "Core/TMemory.h"
#include "Vorlen/TUtil.h"

namespace Vorlen {

T2Locale::T2Locale(TINT32 a_iLangCount, TUINT32 a_uiBufferSize, void* a_pBuffer)
    : m_pBuffer(a_pBuffer), m_pBufferPos(a_pBuffer), m_pLocaleStrings(TNULL), m_iLangId(-1), m_bOwnsBuffer(TFALSE), m_pBufferEnd(TNULL),
      m_puiReported(TNULL), m_bReportedOutside(TFALSE)
{
  // Held in 64 bits so that adding the header and symbol table cannot wrap: a sum above 0xFFFFFFFF
  // gives no arena instead of a far too small one.
  TUINT64 uiSize = a_uiBufferSize;
  if (!m_pBuffer)
  {
    uiSize += TKVZ::GetHeaderSize(1) + TKVZ::GetSymbolTableSize(1);
    m_pBuffer = uiSize <= 0xFFFFFFFFu ? TMalloc(TUINT32(uiSize)) : TNULL;
    m_pBufferPos = m_pBuffer;
    m_bOwnsBuffer = TTRUE;
  }
  // Without an arena the end stays null and KVZAlloc refuses each request, so a load fails cleanly
  // instead of writing through null.
  if (m_pBuffer) m_pBufferEnd = static_cast<TUINT8*>(m_pBuffer) + uiSize;
  // KVZAllocator casts this user pointer back to the locale, so the object must stay at its
  // address while the file may allocate.
  m_oLocale.SetMemoryFunctions(KVZAllocator, KVZDeallocator, this);
}

T2Locale::~T2Locale()
{
  // The file's header lies in the arena: close it first.
  m_oLocale.Close();
  if (m_bOwnsBuffer && m_pBuffer) TFree(m_pBuffer);
  m_pBuffer = TNULL;
  m_pLocaleStrings = TNULL;
  if (m_puiReported) TFree(m_puiReported);
  m_puiReported = TNULL;
}

TWCHAR* T2Locale::FindString(TINT32 a_iNumString) const
{
  // The range is tested here first, so the assertion in GetString cannot fire; a null entry inside
  // the table is still reported there.
  if (a_iNumString >= 0 && a_iNumString < GetNumStrings()) return GetString(a_iNumString);
  ReportMissing(a_iNumString);
  return TNULL;
}

void T2Locale::ReportMissing(TINT32 a_iNumString) const
{
  // Numbers that have no bit in the set share one flag, so they give one warning per language
  // between them.
  if (a_iNumString < 0 || a_iNumString >= MAX_REPORTED_STRING)
  {
    if (m_bReportedOutside) return;
    m_bReportedOutside = TTRUE;
  }
  else
  {
    constexpr TUINT32 uiBytes = MAX_REPORTED_STRING / 8;
    if (!m_puiReported)
    {
      m_puiReported = static_cast<TUINT32*>(TMalloc(uiBytes));
      if (m_puiReported) memset(m_puiReported, 0, uiBytes);
    }
    // Number 70 is bit 6 of word 2 (70 / 32 = 2, 70 % 32 = 6). If the set could not be allocated
    // the pointer is null and the warning is logged on each call.
    TUINT32* pWord = m_puiReported ? &m_puiReported[a_iNumString / 32] : TNULL;
    const TUINT32 uiBit = 1u << (a_iNumString % 32);
    if (pWord && (*pWord & uiBit)) return;
    if (pWord) *pWord |= uiBit;
  }
  TUtil::Log(TUtil::LogType_Warning, "T2Locale: missing locale id %d (language %d)\n", a_iNumString, m_iLangId);
}

void T2Locale::SetLanguage(TINT32 a_iLanguage)
{
  if (a_iLanguage == m_iLangId) return;
  m_oLocale.Close();
  // The arena, the table pointer and the language number are left as they were, so strings already
  // handed out can still be read.
  if (a_iLanguage < 0) return;

  // Every load fills the arena from its start.
  m_pBufferPos = m_pBuffer;
  // Cleared before the load, because the old table lies in memory about to be overwritten and a
  // failed load must not leave it reachable.
  m_pLocaleStrings = TNULL;
  // Another language may lack other texts.
  if (m_puiReported) memset(m_puiReported, 0, MAX_REPORTED_STRING / 8);
  m_bReportedOutside = TFALSE;
  const char* szFileName = GetLanguageFilename(a_iLanguage);
  if (szFileName && m_oLocale.Load(szFileName, 0) == TKVZ::LOAD_OK) m_pLocaleStrings = FindStrings(szFileName);
  m_pBufferPos = m_pBuffer;
  // Stored even when the load failed, so asking for the same language again returns at the top
  // without another attempt.
  m_iLangId = a_iLanguage;
}

void* T2Locale::KVZAlloc(TUINT32 a_uiSize)
{
  // Aligned to 4 so that the file's records can be read in place.
  const uintptr_t uiStart = (reinterpret_cast<uintptr_t>(m_pBufferPos) + 3) & ~uintptr_t(3);
  const uintptr_t uiEnd = reinterpret_cast<uintptr_t>(m_pBufferEnd);
  // Rounding up can pass the end by up to 3 bytes, hence the first comparison; without it the
  // subtraction would wrap. The size is compared with the room left, not added to the start, so a
  // huge size cannot wrap either.
  if (!m_pBuffer || uiStart > uiEnd || a_uiSize > uiEnd - uiStart)
  {
    TUtil::Log(TUtil::LogType_Error, "T2Locale: the language file does not fit its arena\n");
    return TNULL;
  }
  // From a cursor at 0x1005 a request of 6 bytes starts at 0x1008 and leaves the cursor at 0x100E;
  // the next one starts at 0x1010.
  m_pBufferPos = reinterpret_cast<void*>(uiStart + a_uiSize);
  return reinterpret_cast<void*>(uiStart);
}

void* T2Locale::KVZAllocator(TUINT8, TUINT32 a_uiSize, TINT16, TUINT32, void* a_pUserData)
{
  return static_cast<T2Locale*>(a_pUserData)->KVZAlloc(a_uiSize);
}

void T2Locale::KVZDeallocator(TUINT8, void*, TINT16, TUINT32, void*) {}

TBOOL T2Locale::IsInSection(const void* a_pStart, TUINT64 a_uiSize, const TUINT8** a_ppSectionEnd) const
{
  const uintptr_t uiStart = reinterpret_cast<uintptr_t>(a_pStart);
  for (TINT32 i = 0; i < m_oLocale.GetNumSections(); i++)
  {
    const TKVZ::SecInfo* pInfo = m_oLocale.GetSectionInfo(i);
    const uintptr_t uiSection = reinterpret_cast<uintptr_t>(pInfo->m_pData.Get());
    if (!uiSection || uiStart < uiSection || uiStart - uiSection > pInfo->m_uiSize) continue;
    // Works on the offset so that no sum can overflow: in a section of 100 bytes, offset 96 leaves
    // 4, so a size of 4 passes and 5 does not.
    if (a_uiSize > pInfo->m_uiSize - (uiStart - uiSection)) continue;
    if (a_ppSectionEnd) *a_ppSectionEnd = pInfo->m_pData.Get() + pInfo->m_uiSize;
    return TTRUE;
  }
  return TFALSE;
}

T2Locale::LocaleStrings* T2Locale::FindStrings(const char* a_szFileName) const
{
  const char* szReason = TNULL;
  // The checks build on each other: the record must lie in a section before its count is read, the
  // count must be valid before the array is measured, and the array must fit before its entries
  // are followed.
  LocaleStrings* pTable = static_cast<LocaleStrings*>(m_oLocale.GetSymbolAddress("LocaleStrings"));
  if (!pTable)
    szReason = "no string table";
  else if ((reinterpret_cast<uintptr_t>(pTable) & 3) || !IsInSection(pTable, sizeof(LocaleStrings), TNULL))
    szReason = "the string table lies outside its section";
  else if (pTable->m_iCount < 0)
    szReason = "a negative string count";
  else if (pTable->m_iCount > 0)
  {
    TPtr32<TWCHAR>* pStrings = pTable->m_pStrings.Get();
    // Entries are 32-bit addresses, 4 bytes each. The product is taken in 64 bits, as a count of
    // 0x40000000 would give 0 in 32 bits and pass.
    if ((reinterpret_cast<uintptr_t>(pStrings) & 3) || !IsInSection(pStrings, 4 * TUINT64(pTable->m_iCount), TNULL))
      szReason = "the strings lie outside the sections";
    for (TINT32 i = 0; !szReason && i < pTable->m_iCount; i++)
    {
      const TWCHAR* pText = pStrings[i].Get();
      // A null entry: the language has no text for the number.
      if (!pText) continue;
      const TUINT8* pEnd = TNULL;
      if ((reinterpret_cast<uintptr_t>(pText) & 1) || !IsInSection(pText, 2, &pEnd))
      {
        szReason = "a string lies outside the sections";
        break;
      }
      // The terminator must come before the section's end.
      const TWCHAR* p = pText;
      while (reinterpret_cast<const TUINT8*>(p + 1) <= pEnd && *p) p++;
      // The scan ends at a zero or where no whole character is left before the section's end; this
      // is true in the second case alone.
      if (reinterpret_cast<const TUINT8*>(p + 1) > pEnd) szReason = "a string is not terminated";
    }
  }
  if (!szReason) return pTable;
  TUtil::Log(TUtil::LogType_Error, "T2Locale::SetLanguage - %s: %s\n", a_szFileName, szReason);
  return TNULL;
}

}  // namespace Vorlen
