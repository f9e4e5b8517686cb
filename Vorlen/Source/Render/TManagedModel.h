// A reference to a model of the model manager's registry. Creating one by
// name loads the model or shares the one already loaded; destroying the last
// reference deletes the model.
#pragma once

#include "Core/Types.h"
#include "Render/TModelManager.h"

namespace Vorlen {

class TKVZ;
class TModel;
class TSceneObject;

class TManagedModel
{
public:
  TManagedModel();
  ~TManagedModel();
  TManagedModel(const TManagedModel&) = delete;
  // Releases this reference, then shares the other's entry (its count rises
  // by one). A model set directly, without an entry, stays with its one
  // owner: it is not taken (reported).
  TManagedModel& operator=(const TManagedModel& a_rOther);

  // True when a model was stored.
  TBOOL Create(const char* a_szName, TKVZ* a_pKVZ);
  // A new scene object of this model; the name is not used.
  TSceneObject* CreateSceneObject(const char* a_szName);

  TModel* GetModel() const { return m_pModel; }
  void SetModel(TModel* a_pModel) { m_pModel = a_pModel; }
  TModelManager::ModelNode* GetRegistryEntry() const { return m_pEntry; }

private:
  // What the destructor does: the model is deleted with the last reference.
  void Release();

  TModel* m_pModel;
  TModelManager::ModelNode* m_pEntry;
};

}  // namespace Vorlen
