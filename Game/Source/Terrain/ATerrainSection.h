// One streaming section of the terrain: per level-of-detail type its load
// state, its models (model nodes with their per-model flag bytes) and the
// memory blocks they were loaded into, and its collision model.
// Least version: only what its callers need so far.
#pragma once

#include "Core/TMemory.h"
#include "Render/TManagedModel.h"

namespace Vorlen {
class TSceneObject;
}

enum ATerrainLODType : Vorlen::TINT32
{
  ATerrainLODType_High,
  ATerrainLODType_Low,
  ATerrainLODType_NUMOF
};

// One model of a section: the managed model its loader job fills and the
// scene object made of it.
class ATerrainModelNode
{
public:
  enum Flags : Vorlen::TUINT8
  {
    FLAG_0 = 0x1,
    // Also marks the meshes and materials of every level of its model.
    FLAG_1 = 0x2,
  };

  ATerrainModelNode() : m_pSceneObject(TNULL), m_uiFlags(0) {}
  ~ATerrainModelNode();
  ATerrainModelNode(const ATerrainModelNode&) = delete;
  ATerrainModelNode& operator=(const ATerrainModelNode&) = delete;

  Vorlen::TManagedModel& GetManagedModel() { return m_oManagedModel; }
  Vorlen::TSceneObject* GetSceneObject() const { return m_pSceneObject; }
  void SetSceneObject(Vorlen::TSceneObject* a_pSceneObject) { m_pSceneObject = a_pSceneObject; }
  Vorlen::TUINT8 GetFlags() const { return m_uiFlags; }
  void SetFlags(Vorlen::TUINT8 a_uiFlags) { m_uiFlags |= a_uiFlags; }

private:
  Vorlen::TManagedModel m_oManagedModel;
  Vorlen::TSceneObject* m_pSceneObject;
  Vorlen::TUINT8 m_uiFlags;
};

class ATerrainSection
{
public:
  // The load state of one level-of-detail type.
  enum LODFlags : Vorlen::TUINT8
  {
    LODFLAG_QUEUED = 0x1,
    LODFLAG_LOADING = 0x2,
    LODFLAG_LOADED = 0x4,
    LODFLAG_COMPLETED = 0x8,
  };

  ATerrainSection();
  ~ATerrainSection();
  ATerrainSection(const ATerrainSection&) = delete;
  ATerrainSection& operator=(const ATerrainSection&) = delete;

  Vorlen::TBOOL HasLODFlag(ATerrainLODType a_eLODType, LODFlags a_eFlag) const;
  void SetLODFlag(ATerrainLODType a_eLODType, LODFlags a_eFlag, Vorlen::TBOOL a_bSet);

  // Makes a_iNumModels model nodes (flag bytes 0) for the type, loaded into
  // a_pMemBlock; what the type held before is destroyed first.
  void CreateLODModels(ATerrainLODType a_eLODType, Vorlen::TINT32 a_iNumModels, Vorlen::TMemory::MemBlock* a_pMemBlock);
  // Destroys the type's model nodes (their scene objects and models).
  void DestroyLOD(ATerrainLODType a_eLODType);

  Vorlen::TINT32 GetNumModels(ATerrainLODType a_eLODType) const;
  ATerrainModelNode* GetModelNode(ATerrainLODType a_eLODType, Vorlen::TINT32 a_iIndex) const;
  Vorlen::TUINT8 GetModelFlags(ATerrainLODType a_eLODType, Vorlen::TINT32 a_iIndex) const;
  void SetModelFlags(ATerrainLODType a_eLODType, Vorlen::TINT32 a_iIndex, Vorlen::TUINT8 a_uiFlags);
  // The memory block of the type's last level-of-detail block.
  Vorlen::TMemory::MemBlock* GetLODMemBlock(ATerrainLODType a_eLODType) const;

  Vorlen::TBOOL IsCollisionPending() const { return m_bCollisionPending; }
  void SetCollisionPending(Vorlen::TBOOL a_bPending) { m_bCollisionPending = a_bPending; }
  ATerrainModelNode* GetCollisionNode() { return &m_oCollisionNode; }
  Vorlen::TMemory::MemBlock* GetCollisionMemBlock() const { return m_pCollisionMemBlock; }
  void SetCollisionMemBlock(Vorlen::TMemory::MemBlock* a_pMemBlock) { m_pCollisionMemBlock = a_pMemBlock; }

private:
  static Vorlen::TBOOL IsValidType(ATerrainLODType a_eLODType);

  Vorlen::TUINT8 m_auiLODFlags[ATerrainLODType_NUMOF];
  Vorlen::TINT32 m_aiNumModels[ATerrainLODType_NUMOF];
  ATerrainModelNode* m_apModelNodes[ATerrainLODType_NUMOF];
  Vorlen::TUINT8* m_apModelFlags[ATerrainLODType_NUMOF];
  Vorlen::TMemory::MemBlock* m_apLODMemBlocks[ATerrainLODType_NUMOF];
  Vorlen::TBOOL m_bCollisionPending;
  ATerrainModelNode m_oCollisionNode;
  Vorlen::TMemory::MemBlock* m_pCollisionMemBlock;
};
