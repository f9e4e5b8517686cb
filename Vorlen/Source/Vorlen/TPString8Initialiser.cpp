/*
 * Fills static handles from a pool as it is constructed and empties them as it is destroyed. The
 * pool drives both by walking the list from ms_pHead.
 */
#include "Vorlen/TPString8Initialiser.h"

#include "Vorlen/TPString8.h"

namespace Vorlen {

constinit TPString8Initialiser* TPString8Initialiser::ms_pHead = TNULL;

TPString8Initialiser::TPString8Initialiser(const Entry* a_pEntries, TUINT32 a_uiCount, TBOOL a_bReset)
    : m_pEntries(a_pEntries), m_uiCount(a_uiCount), m_pNext(ms_pHead), m_bReset(a_bReset)
{
  ms_pHead = this;
}

void TPString8Initialiser::Initialise(TPString8Pool* a_pPool)
{
  if (m_bReset)
  {
    for (TUINT32 i = 0; i < m_uiCount; i++)
      if (m_pEntries[i].m_pString) m_pEntries[i].m_pString->SetPooledString(TNULL);
  }

  for (TUINT32 i = 0; i < m_uiCount; i++)
  {
    TPString8* pTarget = m_pEntries[i].m_pString;
    if (!pTarget) continue;
    TPString8 oString(a_pPool, m_pEntries[i].m_szString);
    // The temporary handle keeps the entry referenced during the comparison; a target already
    // equal to it is left untouched.
    if (!oString.IsEmpty() && oString != *pTarget) *pTarget = oString;
  }
}

void TPString8Initialiser::Deinitialise()
{
  // Runs inside the pool's destructor: released whatever the pool state.
  for (TUINT32 i = 0; i < m_uiCount; i++)
  {
    TPString8* pTarget = m_pEntries[i].m_pString;
    if (!pTarget || !pTarget->m_pPooledString) continue;
    TPooledString8* pString = pTarget->m_pPooledString;
    pTarget->m_pPooledString = TNULL;
    // DecRefCount returns the count from before, so 1 means this handle was the last holder.
    if (pString->DecRefCount() == 1) pString->Delete();
  }
}

}  // namespace Vorlen
