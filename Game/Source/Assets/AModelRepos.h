// The repository of every model by pooled name: the resident models
// (LoadModel), the models made on demand for instances (InstantiateNewModel)
// and a cache of the MAX_UNUSED_MODELS_NUM models that lost their last
// instance most recently. It updates and draws every model's instances each
// frame. A game-system manager object; main thread only.
#pragma once

#include "Assets/AModel.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/T2Map.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"

namespace Vorlen {
class TKVZ;
}

class AModelRepos : public Vorlen::TObject, public Vorlen::TSingleton<AModelRepos>
{
  TDECLARE_CLASS(AModelRepos, Vorlen::TObject)

public:
  static constexpr Vorlen::TUINT32 MAX_UNUSED_MODELS_NUM = 9;

  typedef Vorlen::T2Map<Vorlen::TPString8, AModel*, Vorlen::TPString8::Comparator> t_Models;

  AModelRepos();
  // Releases every model but the resident ones that still have instances.
  ~AModelRepos() override;
  AModelRepos(const AModelRepos&) = delete;
  AModelRepos& operator=(const AModelRepos&) = delete;

  // A resident or on-demand model of the name (the cache is not searched).
  AModel* GetModel(const Vorlen::TPString8& a_rName) const;
  // The most recently cached model of the name; it stays cached.
  AModel* GetUnusedModel(const Vorlen::TPString8& a_rName) const;
  AModelInstance* InstantiateModel(AModel* a_pModel);
  // An instance of the resident or on-demand model of the name, made on
  // demand when there is none (from a_pKVZ, else from the library's asset
  // file); cached models are not taken back.
  AModelInstance* InstantiateNewModel(const Vorlen::TPString8& a_rName, Vorlen::TKVZ* a_pKVZ);
  // Drops the model's reference to the instance; an on-demand model without
  // instances then goes to the cache.
  void DestroyModelInstance(AModelInstance* a_pInstance);
  // Makes the model resident, taking it from the on-demand models or the
  // cache when there.
  void LoadModel(const Vorlen::TPString8& a_rName, Vorlen::TKVZ* a_pKVZ);
  // A resident model that nothing uses goes to the cache (a_bDestroy false)
  // or is deleted.
  void UnloadModel(const Vorlen::TPString8& a_rName, Vorlen::TBOOL a_bDestroy);

  void Update(Vorlen::TFLOAT a_fDeltaTime);
  // Mask bit 0: the second pass; bit 1: the first pass.
  void RenderModels(Vorlen::TUINT32 a_uiPassMask);
  void ForEachModel(void (*a_fnEach)(AModel* a_pModel));

  void UnloadAllModels();
  void MarkAllModelsUnused();
  void UnloadUnusedModels();

  Vorlen::TINT32 GetNumUnusedModels() const { return m_UnusedModels.Size(); }
  Vorlen::TINT32 GetNumUsedModels() const { return Vorlen::TINT32(m_UsedModels.GetNumElements()); }
  Vorlen::TINT32 GetNumLoadedModels() const { return Vorlen::TINT32(m_LoadedModels.GetNumElements()); }
  Vorlen::TBOOL IsModelCached(const AModel* a_pModel) const { return m_UnusedModels.Find(a_pModel); }

private:
  AModel* AllocateAModel(const Vorlen::TPString8& a_rName, Vorlen::TKVZ* a_pKVZ);
  void MarkModelUnused(AModel* a_pModel);
  static t_Models::Iterator FindByValue(const t_Models& a_rModels, const AModel* a_pModel);

  Vorlen::T2DList<AModel> m_UnusedModels;
  t_Models m_UsedModels;
  t_Models m_LoadedModels;
};
