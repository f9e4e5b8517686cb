/*
 * Tests whether an address lies in the memory of a loaded TKVZ by walking its section list on each
 * call. Nothing is cached, so answers follow the file's current state: with no header the section
 * count is 0 and every test fails. A range or text must fit within a single section.
 */
#include "File/TKVZRange.h"

#include <cstring>

namespace Vorlen {

TBOOL TKVZRange::Contains(const void* a_pAddress, TUINT64 a_uiSize, TUINT32 a_uiAlignment) const
{
  const uintptr_t uiAddress = reinterpret_cast<uintptr_t>(a_pAddress);
  if (!a_pAddress || (a_uiAlignment > 1 && uiAddress % a_uiAlignment != 0)) return TFALSE;
  for (TINT32 i = 0; i < m_rFile.GetNumSections(); i++)
  {
    const TKVZ::SecInfo* pInfo = m_rFile.GetSectionInfo(i);
    if (!pInfo || !pInfo->m_pData) continue;
    const uintptr_t uiStart = reinterpret_cast<uintptr_t>(pInfo->m_pData.Get());
    if (uiAddress < uiStart) continue;
    const TUINT64 uiOffset = uiAddress - uiStart;
    // Subtracting the offset first keeps a huge size from wrapping the sum. In a 64-byte section
    // at offset 60, 4 bytes pass and 8 fail; offset 64 passes only with size 0.
    if (uiOffset <= pInfo->m_uiSize && a_uiSize <= pInfo->m_uiSize - uiOffset) return TTRUE;
  }
  return TFALSE;
}

TBOOL TKVZRange::ContainsString(const char* a_szText) const
{
  const uintptr_t uiAddress = reinterpret_cast<uintptr_t>(a_szText);
  if (!a_szText) return TFALSE;
  for (TINT32 i = 0; i < m_rFile.GetNumSections(); i++)
  {
    const TKVZ::SecInfo* pInfo = m_rFile.GetSectionInfo(i);
    if (!pInfo || !pInfo->m_pData) continue;
    const uintptr_t uiStart = reinterpret_cast<uintptr_t>(pInfo->m_pData.Get());
    if (uiAddress < uiStart || uiAddress - uiStart >= pInfo->m_uiSize) continue;
    // The search stops at the section's end, so an unterminated text is never read beyond it.
    if (memchr(a_szText, 0, pInfo->m_uiSize - (uiAddress - uiStart))) return TTRUE;
  }
  return TFALSE;
}

TBOOL TKVZRange::ContainsString(const TWCHAR* a_wszText) const
{
  const uintptr_t uiAddress = reinterpret_cast<uintptr_t>(a_wszText);
  if (!a_wszText || uiAddress % alignof(TWCHAR) != 0) return TFALSE;
  for (TINT32 i = 0; i < m_rFile.GetNumSections(); i++)
  {
    const TKVZ::SecInfo* pInfo = m_rFile.GetSectionInfo(i);
    if (!pInfo || !pInfo->m_pData) continue;
    const uintptr_t uiStart = reinterpret_cast<uintptr_t>(pInfo->m_pData.Get());
    if (uiAddress < uiStart || uiAddress - uiStart >= pInfo->m_uiSize) continue;
    // Rounds down to whole characters: 7 bytes left give 3.
    const TUINT64 uiCount = (pInfo->m_uiSize - (uiAddress - uiStart)) / sizeof(TWCHAR);
    for (TUINT64 j = 0; j < uiCount; j++)
      if (a_wszText[j] == 0) return TTRUE;
  }
  return TFALSE;
}

}  // namespace Vorlen
