#include "Vorlen/TMissingData.h"

#include <cstdlib>
#include <cstring>

#include "Thread/TMutex.h"
#include "Vorlen/TUtil.h"

namespace Vorlen {

namespace {

// The pairs reported so far, in C-library memory: they outlive any engine
// heap and are never freed.
struct Reported
{
  Reported* pNext;
  const char* szName;
  // The kind, then the name.
  char szKind[1];
};

TMutex s_oMutex;
Reported* s_pReported = TNULL;

// False when the pair was reported before; else remembers it.
TBOOL Remember(const char* a_szKind, const char* a_szName)
{
  TMutexLock oLock(&s_oMutex);
  for (const Reported* p = s_pReported; p; p = p->pNext)
    if (strcmp(p->szKind, a_szKind) == 0 && strcmp(p->szName, a_szName) == 0) return TFALSE;
  const size_t uiKind = strlen(a_szKind) + 1;
  const size_t uiName = strlen(a_szName) + 1;
  Reported* pNew = static_cast<Reported*>(malloc(sizeof(Reported) + uiKind + uiName));
  if (!pNew) return TTRUE;
  memcpy(pNew->szKind, a_szKind, uiKind);
  pNew->szName = pNew->szKind + uiKind;
  memcpy(pNew->szKind + uiKind, a_szName, uiName);
  pNew->pNext = s_pReported;
  s_pReported = pNew;
  return TTRUE;
}

}  // namespace

void TMissingData::Forget()
{
  TMutexLock oLock(&s_oMutex);
  while (Reported* pReported = s_pReported)
  {
    s_pReported = pReported->pNext;
    free(pReported);
  }
}

TBOOL TMissingData::Report(const char* a_szKind, const char* a_szName)
{
  // Without a log the line would be dropped: it is reported when there is one.
  if (!TUtil::GetCurrentLogFile()) return TFALSE;
  const char* szKind = a_szKind ? a_szKind : "";
  const char* szName = a_szName ? a_szName : "";
  if (!Remember(szKind, szName)) return TFALSE;
  TUtil::Log(TUtil::LogType_Warning, "missing %s '%s'\n", szKind, szName);
  return TTRUE;
}

}  // namespace Vorlen
