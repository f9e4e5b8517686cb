/*
 * Keeps one entry for each model name in use, found again by the checksum of the name, so that
 * managed models asking for the same name share one load. Initialise makes the array of entries,
 * and FillFreeList must then put them into the free list before CreateModel can hand one out.
 * CreateModel moves an entry to the used list, where it stays until ReleaseEntry takes it back.
 */
#include "Render/TModelManager.h"

#include <cstring>

#include "Render/TManagedModel.h"
#include "Render/TModel.h"
#include "Render/TRenderInterface.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TUtil.h"

namespace Vorlen {

TModelManager::ModelNode* TModelManager::ms_pEntries = TNULL;
T2DList<TModelManager::ModelNode> TModelManager::ms_oUsedList;
T2DList<TModelManager::ModelNode> TModelManager::ms_oFreeList;
TBOOL TModelManager::ms_bFreeListFilled = TFALSE;

namespace {

// The entries live in one array: at exit the lists only let go of them.
struct TModelListsGuard
{
  // The guard is defined after both lists, so it is destroyed before them and finds them still
  // alive.
  ~TModelListsGuard()
  {
    while (TModelManager::ms_oUsedList.PopFront()) {}
    while (TModelManager::ms_oFreeList.PopFront()) {}
  }
} s_oModelListsGuard;

}  // namespace

void TModelManager::ModelNode::DecRefCount()
{
  TASSERT(m_uiRefCount > 0);
  if (m_uiRefCount > 0) m_uiRefCount--;
}

void TModelManager::Initialise()
{
  TASSERT(ms_pEntries == TNULL);
  if (ms_pEntries) return;
  ms_pEntries = new ModelNode[MAX_NUM_MODELS];
  ms_bFreeListFilled = TFALSE;
}

void TModelManager::Uninitialise()
{
  TASSERT(ms_pEntries != TNULL);
  while (!ms_oUsedList.IsEmpty()) ms_oUsedList.PopFront();
  while (!ms_oFreeList.IsEmpty()) ms_oFreeList.PopFront();
  delete[] ms_pEntries;
  ms_pEntries = TNULL;
  // A registry made again is filled again by the next managed model.
  ms_bFreeListFilled = TFALSE;
}

void TModelManager::FillFreeList()
{
  // The flag keeps an entry from being pushed twice, which would break the list's links. A call
  // made before Initialise leaves it unset, so a later call still fills the list.
  if (ms_bFreeListFilled || !ms_pEntries) return;
  for (TUINT32 i = 0; i < MAX_NUM_MODELS; i++) ms_oFreeList.PushBack(&ms_pEntries[i]);
  ms_bFreeListFilled = TTRUE;
}

void TModelManager::ReleaseEntry(ModelNode* a_pEntry)
{
  if (!a_pEntry) return;
  if (a_pEntry->IsLinked()) a_pEntry->Remove();
  a_pEntry->m_uiChecksum = 0;
  a_pEntry->m_uiRefCount = 0;
  // Only the registry's pointer is dropped; the model itself is not deleted here, so whoever
  // releases the entry has to deal with the model separately.
  a_pEntry->m_pModel = TNULL;
  ms_oFreeList.PushBack(a_pEntry);
}

TModelManager::ModelNode* TModelManager::CreateModel(const char* a_szName, TManagedModel& a_rManagedModel, TKVZ* a_pKVZ)
{
  if (ms_oFreeList.IsEmpty())
  {
    TASSERT_MSG(TFALSE, "Couldn't create new model since the registry is all used");
    return TNULL;
  }

  // The name with '/' as '\', so that both spellings of a path share.
  if (!a_szName) return TNULL;
  const size_t uiLength = strlen(a_szName);
  if (!TVERIFY_MSG(uiLength < MAX_NAME_SIZE, "TModelManager::CreateModel - model name too long")) return TNULL;
  char szName[MAX_NAME_SIZE];
  memcpy(szName, a_szName, uiLength + 1);
  for (char* p = szName; *p; p++)
    if (*p == '/') *p = '\\';
  const TUINT32 uiChecksum = TUtil::CRC32(szName, TUINT32(uiLength));

  for (auto it = ms_oUsedList.Begin(); it != ms_oUsedList.End(); ++it)
  {
    ModelNode* pEntry = &*it;
    if (pEntry->m_uiChecksum != uiChecksum) continue;
    a_rManagedModel.SetModel(pEntry->m_pModel);
    pEntry->IncRefCount();
    return pEntry;
  }

  ModelNode* pEntry = ms_oFreeList.PopFront();
  ms_oUsedList.PushBack(pEntry);

  const char* szSymbolName = szName;
  TUINT8 uiPrefixLength = 255;
  TKVZ* pKVZ = TNULL;
  if (a_pKVZ && TModel::GetSkeletonAssetSymbolName(szName, szSymbolName, uiPrefixLength, a_pKVZ))
    pKVZ = a_pKVZ;
  else
  {
    szSymbolName = szName;
    uiPrefixLength = 255;
  }

  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TModel* pModel = pRenderer ? pRenderer->CreateModelKVZ(szSymbolName, TTRUE, pKVZ, uiPrefixLength) : TNULL;

  // The entry is kept even when the model did not load. Later requests for the same name then
  // match the checksum and share the null model, with no second attempt until the entry is
  // released.
  pEntry->m_uiChecksum = uiChecksum;
  pEntry->m_uiRefCount = 0;
  pEntry->m_pModel = pModel;
  pEntry->IncRefCount();
  a_rManagedModel.SetModel(pModel);
  return pEntry;
}

}  // namespace Vorlen
