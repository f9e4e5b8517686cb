/*
 * Counts repeated warnings in a fixed hash table. Adding formats the text, hashes it and either
 * bumps the entry with that hash or takes the first free one. Entries are not removed singly,
 * which keeps the probe chains whole; PDebugWarnings_Clear empties the table at once.
 */
#include "Plugins/PDebug/PDebugWarnings.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Plugins/PDebug/PDebugKeys.h"
#include "Plugins/PDebug/crExecutor.h"

using namespace Vorlen;

namespace PDebugWarningsTable {

PDebugWarning s_aWarnings[PDEBUGWARNINGS_MAX_WARNINGS];
TINT32 s_iNumUsed = 0;

// Probes from the hash's entry upwards (wrapping) for the text's entry or a
// free one.
void Insert(const char* a_szText)
{
  const TUINT32 uiHash = crExecutor_HashString(a_szText);
  TUINT32 uiIndex = uiHash % PDEBUGWARNINGS_MAX_WARNINGS;
  while (s_aWarnings[uiIndex].m_bUsed && s_aWarnings[uiIndex].m_uiHash != uiHash) uiIndex = (uiIndex + 1) % PDEBUGWARNINGS_MAX_WARNINGS;

  PDebugWarning& rEntry = s_aWarnings[uiIndex];
  rEntry.m_iLastFrame = PDebug_GetFrameCount();
  if (rEntry.m_bUsed)
  {
    rEntry.m_iCount++;
    return;
  }
  rEntry.m_bUsed = TTRUE;
  rEntry.m_uiHash = uiHash;
  rEntry.m_iCount = 1;
  crExecutor_StrCopy(rEntry.m_acText, sizeof(rEntry.m_acText), a_szText);
  s_iNumUsed++;
  // At 255 used entries this call fills the 256th; the count is then 256, so the inner call does
  // not recurse again.
  if (s_iNumUsed == PDEBUGWARNINGS_MAX_WARNINGS - 1) Insert("Too many warnings");
}

}  // namespace PDebugWarningsTable

void PDebugWarnings_Add(const char* a_szFormat, ...)
{
  using namespace PDebugWarningsTable;
  // Insert's probe ends only at a matching or a free entry, so a full table must be turned away
  // here; repeats of listed warnings then stop counting too.
  if (s_iNumUsed >= PDEBUGWARNINGS_MAX_WARNINGS || !a_szFormat) return;
  char acText[256];
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  vsnprintf(acText, sizeof(acText), a_szFormat, vArgs);
  va_end(vArgs);
  Insert(acText);
}

void PDebugWarnings_ForEach(void (*a_pfnFunc)(void* a_pUser, const char* a_szText, TINT32 a_iCount, TINT32 a_iLastFrame), void* a_pUser)
{
  if (!a_pfnFunc) return;
  for (const PDebugWarning& rEntry : PDebugWarningsTable::s_aWarnings)
    if (rEntry.m_bUsed) a_pfnFunc(a_pUser, rEntry.m_acText, rEntry.m_iCount, rEntry.m_iLastFrame);
}

TINT32 PDebugWarnings_GetNumUsed()
{
  return PDebugWarningsTable::s_iNumUsed;
}

void PDebugWarnings_Clear()
{
  memset(PDebugWarningsTable::s_aWarnings, 0, sizeof(PDebugWarningsTable::s_aWarnings));
  PDebugWarningsTable::s_iNumUsed = 0;
}
