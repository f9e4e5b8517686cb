/*
 * Builds a keyframe library from a named header inside a loaded KVZ file. CreateFromKVZ finds the
 * header and checks that what it points to lies in the file; CreateFromHeader then checks the name
 * and counts and fills a new object. The key arrays are not copied, so the memory behind them must
 * stay loaded as long as the library is used. Delete ends the library once its reference count is
 * back at zero.
 */
#include "Render/TKeyframeLibrary.h"

#include "File/TKVZ.h"
#include "Render/TKVZRange.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TUtil.h"

namespace Vorlen {

TKeyframeLibrary::TKeyframeLibrary()
    : m_uiNameLength(0), m_szName(), m_vecUnknown(0.0f, 0.0f, 0.0f), m_iReferenceCount(0), m_iTKeyCount(0), m_iQKeyCount(0),
      m_iSKeyCount(0), m_auiUnknown(), m_pTKeys(TNULL), m_pQKeys(TNULL), m_pSKeys(TNULL), m_pKVZ(TNULL)
{
}

TKeyframeLibrary::~TKeyframeLibrary() = default;

TKeyframeLibrary* TKeyframeLibrary::CreateFromKVZ(TKVZ* a_pKVZ, const char* a_szSymbolName)
{
  if (!TVERIFY(TDebug_IsValidAddress( a_pKVZ ))) return TNULL;
  if (!TVERIFY(TDebug_IsValidAddress( a_szSymbolName ))) return TNULL;

  const Header* pHeader = static_cast<const Header*>(a_pKVZ->GetSymbolAddress(a_szSymbolName));
  if (!pHeader)
  {
    TUtil::Log(TUtil::LogType_Error, "TKeyframeLibrary: no symbol %s\n", a_szSymbolName);
    return TNULL;
  }

  // Everything the library will read must lie in the file.
  const TKVZRange oRange(*a_pKVZ);
  // The order of the tests matters. The header must be in range before its fields are read, and a
  // count must be known not to be negative before the cast to TUINT64, where -1 would become a
  // huge number. The pointer of an empty key array is not checked.
  const char* szProblem = TNULL;
  if (!oRange.ContainsRecords(pHeader, 1))
    szProblem = "the header";
  else if (!oRange.ContainsString(pHeader->m_szName))
    szProblem = "the name";
  else if (pHeader->m_iTKeyCount < 0 || pHeader->m_iQKeyCount < 0 || pHeader->m_iSKeyCount < 0)
    szProblem = "a key count";
  else if (pHeader->m_iTKeyCount > 0 && !oRange.ContainsRecords(pHeader->m_pTKeys.Get(), TUINT64(pHeader->m_iTKeyCount)))
    szProblem = "the translation keys";
  else if (pHeader->m_iQKeyCount > 0 && !oRange.ContainsRecords(pHeader->m_pQKeys.Get(), TUINT64(pHeader->m_iQKeyCount)))
    szProblem = "the rotation keys";
  else if (pHeader->m_iSKeyCount > 0 && !oRange.ContainsRecords(pHeader->m_pSKeys.Get(), TUINT64(pHeader->m_iSKeyCount)))
    szProblem = "the scale keys";
  if (szProblem)
  {
    TUtil::Log(TUtil::LogType_Error, "TKeyframeLibrary: %s of %s lies outside the file\n", szProblem, a_szSymbolName);
    return TNULL;
  }
  return CreateFromHeader(pHeader);
}

// Does no range checks on the key arrays, so a direct caller must vouch for them. The counts are
// tested again because a header may arrive here without passing through CreateFromKVZ.
TKeyframeLibrary* TKeyframeLibrary::CreateFromHeader(const Header* a_pKVZHeader)
{
  if (!TVERIFY(TDebug_IsValidAddress( a_pKVZHeader ))) return TNULL;

  const char* szName = a_pKVZHeader->m_szName;
  if (!szName)
  {
    TUtil::Log(TUtil::LogType_Error, "TKeyframeLibrary: a library without a name\n");
    return TNULL;
  }
  // A longer name could never be found again: only NAMESIZE characters are kept.
  const TUINT32 uiLength = T2String8::Length(szName);
  if (uiLength > NAMESIZE)
  {
    TUtil::Log(TUtil::LogType_Error, "TKeyframeLibrary: the name %s is longer than %u characters\n", szName, NAMESIZE);
    return TNULL;
  }
  if (a_pKVZHeader->m_iTKeyCount < 0 || a_pKVZHeader->m_iQKeyCount < 0 || a_pKVZHeader->m_iSKeyCount < 0)
  {
    TUtil::Log(TUtil::LogType_Error, "TKeyframeLibrary: %s has a negative key count\n", szName);
    return TNULL;
  }

  TKeyframeLibrary* pLibrary = new TKeyframeLibrary();
  pLibrary->m_uiNameLength = TUINT8(uiLength);
  T2String8::Copy(pLibrary->m_szName, szName, NAMESIZE);
  // A name of exactly NAMESIZE characters is accepted, and this terminator closes it.
  pLibrary->m_szName[NAMESIZE] = '\0';
  pLibrary->m_iReferenceCount = 0;
  pLibrary->m_vecUnknown = a_pKVZHeader->m_vecUnknown;
  pLibrary->m_iTKeyCount = a_pKVZHeader->m_iTKeyCount;
  pLibrary->m_iQKeyCount = a_pKVZHeader->m_iQKeyCount;
  pLibrary->m_iSKeyCount = a_pKVZHeader->m_iSKeyCount;
  for (TUINT32 i = 0; i < 3; i++) pLibrary->m_auiUnknown[i] = a_pKVZHeader->m_auiUnknown[i];
  // Only the addresses are taken over. m_pKVZ stays null, so Delete closes a file only if one has
  // been attached to the library since.
  pLibrary->m_pTKeys = a_pKVZHeader->m_pTKeys;
  pLibrary->m_pQKeys = a_pKVZHeader->m_pQKeys;
  pLibrary->m_pSKeys = a_pKVZHeader->m_pSKeys;
  return pLibrary;
}

TBOOL TKeyframeLibrary::Delete()
{
  // A library still in use is refused and left unchanged.
  if (!TVERIFY(m_iReferenceCount == 0)) return TFALSE;
  if (m_pKVZ)
  {
    m_pKVZ->Close();
    delete m_pKVZ;
    m_pKVZ = TNULL;
  }
  // The object must come from new, as in CreateFromHeader, and no pointer to it may be used after
  // this.
  delete this;
  return TTRUE;
}

}  // namespace Vorlen
