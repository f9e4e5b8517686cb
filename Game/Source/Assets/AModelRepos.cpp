/*
 * Moves models between three holders: the resident map, the on-demand map and the list of unused
 * models. InstantiateNewModel puts a new model in the on-demand map, and the loss of its last
 * instance moves it to the list; LoadModel and UnloadModel move models into and out of the
 * resident map. A model sits in one holder at a time, so each move takes it out of the old one
 * first. Update, RenderModels and GetModel cover the two maps but not the list.
 */
#include "Assets/AModelRepos.h"

#include "AMemory.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AAssetLoader.h"
#include "Assets/AModelLoader.h"
#include "Render/TRenderInterface.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

TDEFINE_CLASS(AModelRepos, TObject, 0, 1)

AModelRepos::AModelRepos() : m_UsedModels(AMemory::GetAllocator(AMemory::POOL_Misc)), m_LoadedModels(AMemory::GetAllocator(AMemory::POOL_Misc)) {}

AModelRepos::~AModelRepos()
{
  // The first two calls gather models in the unused list and the third deletes what is there, so
  // another order would leave models behind.
  UnloadAllModels();
  MarkAllModelsUnused();
  UnloadUnusedModels();
  if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton())
  {
    pRenderer->FlushDyingResources();
    pRenderer->FlushDyingResources();
    pRenderer->FlushDyingResources();
  }
  AModelLoader::DestroyStatic();
  m_UsedModels.DeleteAll();
  m_LoadedModels.DeleteAll();
  TASSERT(m_UnusedModels.IsEmpty());
}

// The maps are keyed by name, so a search by pointer has to walk the entries; End() means the
// model is not in that map.
AModelRepos::t_Models::Iterator AModelRepos::FindByValue(const t_Models& a_rModels, const AModel* a_pModel)
{
  for (auto it = a_rModels.Begin(); it != a_rModels.End(); ++it)
    if (it->second == a_pModel) return it;
  return a_rModels.End();
}

AModel* AModelRepos::GetModel(const TPString8& a_rName) const
{
  auto it = m_LoadedModels.Find(a_rName);
  if (it != m_LoadedModels.End()) return it->second;
  it = m_UsedModels.Find(a_rName);
  return it != m_UsedModels.End() ? it->second : TNULL;
}

AModel* AModelRepos::GetUnusedModel(const TPString8& a_rName) const
{
  // New entries go in at the front, so the first match is the latest. Several cached models can
  // share a name, because InstantiateNewModel builds a fresh one without looking here.
  for (auto it = m_UnusedModels.Begin(); it != m_UnusedModels.End(); ++it)
    if (it->GetName() == a_rName) return &*it;
  return TNULL;
}

AModel* AModelRepos::AllocateAModel(const TPString8& a_rName, TKVZ* a_pKVZ)
{
  if (!a_pKVZ) a_pKVZ = AAssetLoader::GetAssetKVZ(AAssetType_Library);
  return new AModel(a_rName, a_pKVZ);
}

AModelInstance* AModelRepos::InstantiateModel(AModel* a_pModel)
{
  if (!TVERIFY(TDebug_IsValidAddress( a_pModel ))) return TNULL;
  TObjectRef<AModelInstance> oInstance;
  a_pModel->CreateInstance(oInstance);
  // The model's vector keeps the one lasting reference.
  return oInstance.Get();
}

AModelInstance* AModelRepos::InstantiateNewModel(const TPString8& a_rName, TKVZ* a_pKVZ)
{
  AModel* pModel = GetModel(a_rName);
  if (!pModel)
  {
    pModel = AllocateAModel(a_rName, a_pKVZ);
    if (pModel) m_UsedModels.Insert(a_rName, pModel);
  }
  if (!TVERIFY(TDebug_IsValidAddress( pModel ))) return TNULL;
  return InstantiateModel(pModel);
}

void AModelRepos::DestroyModelInstance(AModelInstance* a_pInstance)
{
  if (!a_pInstance) return;
  AModel* pModel = a_pInstance->GetModel();
  if (!pModel) return;
  // A resident model stays in its map even with no instances left; only the on-demand branch below
  // can send one to the cache. If the model is in neither map, nothing happens to the instance.
  if (FindByValue(m_LoadedModels, pModel) != m_LoadedModels.End())
  {
    pModel->DestroyInstance(a_pInstance);
    return;
  }
  if (FindByValue(m_UsedModels, pModel) != m_UsedModels.End())
  {
    pModel->DestroyInstance(a_pInstance);
    if (pModel->GetNumInstances() == 0) MarkModelUnused(pModel);
  }
}

void AModelRepos::MarkModelUnused(AModel* a_pModel)
{
  auto modelIt = FindByValue(m_UsedModels, a_pModel);
  if (!TVERIFY(modelIt != m_UsedModels.End())) return;
  m_UsedModels.Remove(modelIt);
  m_UnusedModels.PushFront(a_pModel);
  // With nine models cached, a tenth takes the size past the limit and the one at the back, cached
  // longest ago, is deleted.
  if (TUINT32(m_UnusedModels.Size()) > MAX_UNUSED_MODELS_NUM)
  {
    AModel* pOldest = m_UnusedModels.PopBack();
    delete pOldest;
  }
}

// a_pKVZ is used only when the name is found in none of the three holders.
void AModelRepos::LoadModel(const TPString8& a_rName, TKVZ* a_pKVZ)
{
  if (m_LoadedModels.Find(a_rName) != m_LoadedModels.End()) return;
  AModel* pModel = TNULL;
  auto itUsed = m_UsedModels.Find(a_rName);
  if (itUsed != m_UsedModels.End())
  {
    pModel = itUsed->second;
    m_UsedModels.Remove(itUsed);
  }
  else if ((pModel = GetUnusedModel(a_rName)))
  {
    // Unlinked from the cache first, or a later trim could delete the model while it is resident.
    pModel->Remove();
  }
  else
  {
    pModel = AllocateAModel(a_rName, a_pKVZ);
  }
  if (!TVERIFY(TDebug_IsValidAddress( pModel ))) return;
  m_LoadedModels.Insert(a_rName, pModel);
}

void AModelRepos::UnloadModel(const TPString8& a_rName, TBOOL a_bDestroy)
{
  auto it = m_LoadedModels.Find(a_rName);
  if (it == m_LoadedModels.End()) return;
  AModel* pModel = it->second;
  // Remaining instances, or an object type that uses the model, keep it resident. The request is
  // not remembered, so the caller has to ask again later.
  if (pModel->GetNumInstances() != 0) return;
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  if (pObjects && pObjects->IsModelUsedByType(pModel)) return;
  m_LoadedModels.Remove(it);
  if (!a_bDestroy)
  {
    m_UnusedModels.PushFront(pModel);
    return;
  }
  if (pModel->IsLinked()) pModel->Remove();
  delete pModel;
}

void AModelRepos::Update(TFLOAT a_fDeltaTime)
{
  for (auto it = m_UsedModels.Begin(); it != m_UsedModels.End(); ++it) it->second->Update(a_fDeltaTime);
  for (auto it = m_LoadedModels.Begin(); it != m_LoadedModels.End(); ++it) it->second->Update(a_fDeltaTime);
}

void AModelRepos::RenderModels(TUINT32 a_uiPassMask)
{
  // A mask of 3 makes both calls on one model before going on to the next; a mask with neither bit
  // draws nothing.
  auto RenderPasses = [a_uiPassMask](AModel* a_pModel) {
    if (a_uiPassMask & 1) a_pModel->Render(TTRUE);
    if (a_uiPassMask & 2) a_pModel->Render(TFALSE);
  };
  for (auto it = m_UsedModels.Begin(); it != m_UsedModels.End(); ++it) RenderPasses(it->second);
  for (auto it = m_LoadedModels.Begin(); it != m_LoadedModels.End(); ++it) RenderPasses(it->second);
}

// The callback must not unload the model it is given, since the iterator steps on from that entry
// after the call.
void AModelRepos::ForEachModel(void (*a_fnEach)(AModel* a_pModel))
{
  if (!a_fnEach) return;
  for (auto it = m_UsedModels.Begin(); it != m_UsedModels.End(); ++it) a_fnEach(it->second);
  for (auto it = m_LoadedModels.Begin(); it != m_LoadedModels.End(); ++it) a_fnEach(it->second);
}

void AModelRepos::UnloadAllModels()
{
  for (auto it = m_LoadedModels.Begin(); it != m_LoadedModels.End();)
  {
    // The next position is taken before Remove(it) ends the current entry.
    auto itNext = it;
    ++itNext;
    AModel* pModel = it->second;
    if (pModel->GetNumInstances() == 0)
    {
      m_LoadedModels.Remove(it);
      m_UnusedModels.PushFront(pModel);
    }
    it = itNext;
  }
}

void AModelRepos::MarkAllModelsUnused()
{
  // Instance counts are not checked here. MarkModelUnused trims as it goes: 12 models and an empty
  // cache leave the last nine cached and the first three deleted.
  for (auto it = m_UsedModels.Begin(); it != m_UsedModels.End();)
  {
    auto itNext = it;
    ++itNext;
    MarkModelUnused(it->second);
    it = itNext;
  }
  m_UsedModels.DeleteAll();
}

void AModelRepos::UnloadUnusedModels()
{
  while (!m_UnusedModels.IsEmpty()) delete m_UnusedModels.PopFront();
}
