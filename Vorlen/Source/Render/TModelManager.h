// The registry of loaded models: up to MAX_NUM_MODELS entries keyed by the
// CRC-32 of the model's name ('/' read as '\'), counted by the managed
// models that share them, so that each model is loaded once.
#pragma once

#include "Core/Types.h"
#include "Vorlen/T2DList.h"

namespace Vorlen {

class TKVZ;
class TModel;
class TManagedModel;

class TModelManager
{
public:
  static constexpr TUINT32 MAX_NUM_MODELS = 500;
  // Characters of a model name, terminator included.
  static constexpr TUINT32 MAX_NAME_SIZE = 248;

  class ModelNode : public T2GenericDList::Node
  {
  public:
    ModelNode() : m_uiChecksum(0), m_uiRefCount(0), m_pModel(TNULL) {}

    void IncRefCount() { m_uiRefCount++; }
    // A count already at 0 is reported and stays there.
    void DecRefCount();

    TUINT32 GetChecksum() const { return m_uiChecksum; }
    TUINT32 GetRefCount() const { return m_uiRefCount; }
    TModel* GetModel() const { return m_pModel; }

  private:
    friend class TModelManager;

    TUINT32 m_uiChecksum;
    TUINT32 m_uiRefCount;
    TModel* m_pModel;
  };

  TModelManager() = default;
  TModelManager(const TModelManager&) = default;
  TModelManager(TModelManager&&) = default;
  // The manager has no data: assignments do nothing.
  TModelManager& operator=(const TModelManager&) = default;
  TModelManager& operator=(TModelManager&&) = default;

  static void Initialise();
  // Empties the lists without touching the models and frees the entries.
  static void Uninitialise();

  // The entry of the model named a_szName, loading the model into a new
  // entry (from a_pKVZ when it holds it, else from its own file) or sharing
  // the one already there; the managed model receives the model (null when
  // it did not load). Null, with no model, when the registry is full.
  static ModelNode* CreateModel(const char* a_szName, TManagedModel& a_rManagedModel, TKVZ* a_pKVZ);

  // Moves an entry whose last sharer went from the used list to the free
  // list.
  static void ReleaseEntry(ModelNode* a_pEntry);
  // The first managed model of a run puts the entries into the free list.
  static void FillFreeList();

  static TBOOL IsInitialised() { return ms_pEntries != TNULL; }
  static ModelNode* GetEntries() { return ms_pEntries; }
  static T2DList<ModelNode>& GetUsedList() { return ms_oUsedList; }
  static T2DList<ModelNode>& GetFreeList() { return ms_oFreeList; }

  static ModelNode* ms_pEntries;
  static T2DList<ModelNode> ms_oUsedList;
  static T2DList<ModelNode> ms_oFreeList;

private:
  // Whether this run's entries reached the free list.
  static TBOOL ms_bFreeListFilled;
};

}  // namespace Vorlen
