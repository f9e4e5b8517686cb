/*
 * Binds a window to a shared keyframe library: CreateEx closes the old window, checks the three
 * requested ranges against the library's pools, takes a reference and turns the starts into direct
 * key addresses. Destroy gives the reference back. The key getters count from the window's first
 * key, so index 0 is the key at the start offset.
 */
#include "Render/TKeyframeLibraryInstance.h"

#include "Render/TKeyframeLibrary.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

namespace {

// [start, start + count) lies in a pool of a_iPoolSize keys.
TBOOL WindowFits(TINT32 a_iStart, TINT32 a_iCount, TINT32 a_iPoolSize)
{
  // The sum is taken in 64 bits so that a large start and count cannot wrap. In a pool of 100
  // keys, start 90 with count 10 fits and count 11 does not.
  return a_iStart >= 0 && a_iCount >= 0 && TINT64(a_iStart) + a_iCount <= a_iPoolSize;
}

}  // namespace

TKeyframeLibraryInstance::TKeyframeLibraryInstance()
    : m_pLibrary(), m_iTKeyStart(0), m_iQKeyStart(0), m_iSKeyStart(0), m_iTKeyCount(0), m_iQKeyCount(0), m_iSKeyCount(0), m_pTKeys(),
      m_pQKeys(), m_pSKeys()
{
}

TKeyframeLibraryInstance::~TKeyframeLibraryInstance()
{
  TASSERT(m_pLibrary == TNULL);
}

TKeyframeLibrary* TKeyframeLibraryInstance::CreateEx(TKeyframeLibrary* a_pLibrary, TINT32 a_iTKeyCount, TINT32 a_iQKeyCount,
                                                     TINT32 a_iSKeyCount, TINT32 a_iTKeyStart, TINT32 a_iQKeyStart, TINT32 a_iSKeyStart)
{
  TKeyframeLibrary* pPrevious = m_pLibrary;
  // Closing first gives the old reference back before a new one is taken, so rebinding the same
  // library leaves its count unchanged.
  Destroy();
  if (!a_pLibrary) return pPrevious;

  if (!TVERIFY_MSG(WindowFits(a_iTKeyStart, a_iTKeyCount, a_pLibrary->GetTKeyCount()) &&
                       WindowFits(a_iQKeyStart, a_iQKeyCount, a_pLibrary->GetQKeyCount()) &&
                       WindowFits(a_iSKeyStart, a_iSKeyCount, a_pLibrary->GetSKeyCount()),
                   "TKeyframeLibraryInstance::CreateEx - the key window does not fit the library"))
    return pPrevious;

  m_pLibrary = a_pLibrary;
  a_pLibrary->IncRefCount();
  m_iTKeyStart = a_iTKeyStart;
  m_iQKeyStart = a_iQKeyStart;
  m_iSKeyStart = a_iSKeyStart;
  m_iTKeyCount = a_iTKeyCount;
  m_iQKeyCount = a_iQKeyCount;
  m_iSKeyCount = a_iSKeyCount;
  // A pool without an address stays null instead of becoming an offset from null.
  m_pTKeys = a_pLibrary->GetTKeys() ? a_pLibrary->GetTKeys() + a_iTKeyStart : TNULL;
  m_pQKeys = a_pLibrary->GetQKeys() ? a_pLibrary->GetQKeys() + a_iQKeyStart : TNULL;
  m_pSKeys = a_pLibrary->GetSKeys() ? a_pLibrary->GetSKeys() + a_iSKeyStart : TNULL;
  return pPrevious;
}

TKeyframeLibrary* TKeyframeLibraryInstance::Create(TKeyframeLibrary* a_pLibrary)
{
  if (!a_pLibrary) return CreateEx(TNULL, 0, 0, 0, 0, 0, 0);
  return CreateEx(a_pLibrary, a_pLibrary->GetTKeyCount(), a_pLibrary->GetQKeyCount(), a_pLibrary->GetSKeyCount(), 0, 0, 0);
}

void TKeyframeLibraryInstance::Destroy()
{
  // The library pointer alone marks the window as open. Starts, counts and key addresses keep
  // their old values after closing, which is why the getters also test m_pLibrary.
  if (!m_pLibrary) return;
  m_pLibrary->DecRefCount();
  m_pLibrary = TNULL;
}

TQuaternion* TKeyframeLibraryInstance::GetQKey(TINT32 a_iIndex) const
{
  if (!TVERIFY(a_iIndex < m_iQKeyCount) || a_iIndex < 0 || !m_pLibrary) return TNULL;
  return m_pQKeys.Get() + a_iIndex;
}

TVector3* TKeyframeLibraryInstance::GetTKey(TINT32 a_iIndex) const
{
  if (!TVERIFY(a_iIndex < m_iTKeyCount) || a_iIndex < 0 || !m_pLibrary) return TNULL;
  return m_pTKeys.Get() + a_iIndex;
}

}  // namespace Vorlen
