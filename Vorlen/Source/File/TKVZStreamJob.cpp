/*
 * Keeps a target pointer and its own copy of the file name, which Process later hands to
 * TKVZ::Load.
 */
#include "File/TKVZStreamJob.h"

#include <cstring>

#include "File/TKVZ.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

void TKVZStreamJob::Init(TKVZ* a_pKVZ, const char* a_szFileName)
{
  m_pKVZ = a_pKVZ;
  m_szFileName[0] = '\0';
  if (!a_szFileName) return;
  const size_t uiLength = strlen(a_szFileName);
  if (!TVERIFY_MSG(uiLength < kMaxFileName, "TKVZStreamJob::Init - the file name is too long")) return;
  // The extra byte is the terminator, so 63 characters still fit.
  memcpy(m_szFileName, a_szFileName, uiLength + 1);
}

void TKVZStreamJob::Process()
{
  if (m_pKVZ) m_pKVZ->Load(m_szFileName, 0);
}

}  // namespace Vorlen
