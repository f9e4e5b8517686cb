#include "Vorlen/TUtil.h"

#include "Vorlen/TDebug.h"

namespace Vorlen {

// No log file exists until the engine is created with its file layer.
void TUtil::Log(const char*, ...) {}
void TUtil::Log(LogType, const char*, ...) {}

// ---- Pooled-string pool holder ----

constinit TPString8Pool** TUtil::ms_poStringPool = TNULL;

void TUtil::CreateTPStringPool()
{
  // A second slot would lose the installed pool: keep the first.
  if (!TVERIFY(ms_poStringPool == TNULL)) return;
  ms_poStringPool = new TPString8Pool*(TNULL);
}

void TUtil::DestroyTPStringPool()
{
  delete ms_poStringPool;
  ms_poStringPool = TNULL;
}

TPString8Pool* TUtil::GetTPStringPool()
{
  if (!TVERIFY(ms_poStringPool != TNULL)) return TNULL;
  return *ms_poStringPool;
}

TPString8Pool* TUtil::SetTPStringPool(TPString8Pool* a_pStringPool)
{
  if (!TVERIFY(ms_poStringPool != TNULL)) return TNULL;
  TPString8Pool* pPrevious = *ms_poStringPool;
  *ms_poStringPool = a_pStringPool;
  return pPrevious;
}

// ---- End of pooled-string pool holder ----

}  // namespace Vorlen
