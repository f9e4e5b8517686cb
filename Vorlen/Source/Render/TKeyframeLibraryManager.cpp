/*
 * Keeps the loaded keyframe libraries in a linked list with a count beside it. The three load
 * paths end in Add, which links at the head, so a search from the front meets the newest of equal
 * names first. A library leaves through its own Delete, and the count falls when that succeeds.
 */
#include "Render/TKeyframeLibraryManager.h"

#include "File/TKVZ.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TUtil.h"

namespace Vorlen {

TKeyframeLibraryManager::TKeyframeLibraryManager() : m_iNumLibraries(0) {}

TKeyframeLibraryManager::~TKeyframeLibraryManager()
{
  TGenericDList::TNode* pNode = m_List.Begin();
  while (pNode != m_List.End())
  {
    // Delete unlinks and frees the node, so its successor is fetched first.
    TGenericDList::TNode* pNext = pNode->Next();
    if (static_cast<TKeyframeLibrary*>(pNode)->Delete()) m_iNumLibraries--;
    pNode = pNext;
  }
  // Libraries still in use are only let go of.
  m_List.RemoveAll();
}

TKeyframeLibrary* TKeyframeLibraryManager::Add(TKeyframeLibrary* a_pLibrary)
{
  // Null passes through, so the loaders can hand over a failed creation directly.
  if (!a_pLibrary) return TNULL;
  m_List.InsertHead(a_pLibrary);
  m_iNumLibraries++;
  return a_pLibrary;
}

TKeyframeLibrary* TKeyframeLibraryManager::LoadLibrary(const char* a_szFilePath)
{
  if (!TVERIFY(TDebug_IsValidAddress( a_szFilePath ))) return TNULL;

  TKVZ* pKVZ = new TKVZ();
  if (pKVZ->Load(TString8(a_szFilePath), 0) != TKVZ::LOAD_OK)
  {
    delete pKVZ;
    return TNULL;
  }
  TKeyframeLibrary* pLibrary = TKeyframeLibrary::CreateFromKVZ(pKVZ, "keylib");
  if (!pLibrary)
  {
    TUtil::Log(TUtil::LogType_Error, "TKeyframeLibraryManager: %s holds no keyframe library\n", a_szFilePath);
    delete pKVZ;
    return TNULL;
  }
  Add(pLibrary);
  // The file changes hands only after creation succeeded; on the failure paths above it is still
  // deleted here.
  pLibrary->SetKVZ(pKVZ);
  return pLibrary;
}

TKeyframeLibrary* TKeyframeLibraryManager::LoadLibraryFromKVZ(TKVZ* a_pKVZ, const char* a_szSymbolName)
{
  // SetKVZ is not called, so the file stays the caller's and must remain loaded while the
  // library's keys are read.
  return Add(TKeyframeLibrary::CreateFromKVZ(a_pKVZ, a_szSymbolName));
}

TKeyframeLibrary* TKeyframeLibraryManager::LoadLibraryFromHeader(const TKeyframeLibrary::Header* a_pHeader)
{
  return Add(TKeyframeLibrary::CreateFromHeader(a_pHeader));
}

TKeyframeLibrary* TKeyframeLibraryManager::GetLibrary(const char* a_szName) const
{
  if (!a_szName) return TNULL;
  const TUINT32 uiLength = T2String8::Length(a_szName);
  for (TGenericDList::TNode* pNode = m_List.Begin(); pNode != m_List.End(); pNode = pNode->Next())
  {
    TKeyframeLibrary* pLibrary = static_cast<TKeyframeLibrary*>(pNode);
    // Comparing the lengths first keeps a mere beginning from matching: "hero" does not find
    // "hero_run".
    if (pLibrary->GetNameLength() == uiLength && T2String8::CompareNoCase(pLibrary->GetName(), a_szName, uiLength) == 0) return pLibrary;
  }
  return TNULL;
}

void TKeyframeLibraryManager::UnloadLibrary(TKeyframeLibrary* a_pLibrary)
{
  if (!TVERIFY(TDebug_IsValidAddress( a_pLibrary ))) return;
  // Deleting unlinks it.
  if (a_pLibrary->Delete()) m_iNumLibraries--;
}

}  // namespace Vorlen
