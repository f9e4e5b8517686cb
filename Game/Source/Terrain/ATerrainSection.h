// One streaming section of the terrain, read in place from the terrain file
// (100 bytes; pointers are 32-bit fields the file's relocation made
// absolute). Per level of detail (high 0, low 1) it names its model files,
// their flag bytes and block indices, an optional material library and the
// slots of the level-of-detail blocks it borrows; the high level also loads
// the section's collision model when collision is streamed. The run-time
// slots (model nodes, material libraries, blocks, state word) are cleared
// when the terrain is loaded and filled by the operations here.
//
// A level moves: queued -> loading (blocks taken, jobs queued) -> loaded and
// ready (section-done job) -> unloaded (blocks given back). Main thread only.
#pragma once

#include <cstddef>

#include "Core/TPtr32.h"
#include "Math/TVector4.h"
#include "Physics/ACollisionData.h"
#include "Render/TManagedModel.h"
#include "Vorlen/T2SList.h"
#include "World/AWorldVIS.h"

namespace Vorlen {
class TKVZ;
class TSceneObject;
}  // namespace Vorlen

class ACollisionModelSet;
class AMaterialLibrary;
class ATerrainLODBlock;
class AWorldMaterial;

// The level of detail of a section, carried as a signed char; visibility
// lists use -1 for "not visible".
enum ATerrainLODType : Vorlen::TINT8
{
  ATerrainLODType_None = -1,
  ATerrainLODType_High = 0,
  ATerrainLODType_Low = 1,
  ATerrainLODType_NUMOF = 2,
};

class ATerrainSection
{
public:
  // A loaded model: carved from the memory of the block that holds its
  // level; linked in the terrain's list of model nodes once instanced.
  class ModelNode : public Vorlen::T2SList<ModelNode>::Node
  {
  public:
    static constexpr Vorlen::TUINT32 TYPE_NAME_MAX_SIZE = 14;

    enum Flags : Vorlen::TUINT8
    {
      FLAG_LIT = 0x1,
      FLAG_GLOW = 0x2,
    };

    ModelNode();
    ~ModelNode();
    ModelNode(const ModelNode&) = delete;
    ModelNode& operator=(const ModelNode&) = delete;

    void SetLit(Vorlen::TBOOL a_bLit);
    Vorlen::TBOOL IsLit() const { return (m_uiFlags & FLAG_LIT) != 0; }
    // Also sets mesh flag 8 on every mesh of every level of the model, and
    // on their materials flag 8 (to a_bGlow) and blend mode 3.
    void SetGlow(Vorlen::TBOOL a_bGlow);
    Vorlen::TBOOL IsGlow() const { return (m_uiFlags & FLAG_GLOW) != 0; }
    Vorlen::TBOOL IsCreated() const { return m_bCreated; }

    Vorlen::TManagedModel& GetManagedModel() { return m_oModel; }
    Vorlen::TModel* GetModel() const { return m_oModel.GetModel(); }
    Vorlen::TSceneObject* GetSceneObject() const { return m_pSceneObject; }
    AWorldVIS& GetWorldVIS() { return m_oWorldVIS; }
    AWorldMaterial* GetScrollingMaterial() const { return m_pScrollingMaterial; }
    ACollisionModelSet* GetCollisionSet() const { return m_pCollisionSet; }
    ACollisionData& GetCollisionData() { return m_oCollisionData; }
    const char* GetTypeName() const { return m_szTypeName; }
    Vorlen::TUINT8 GetFlags() const { return m_uiFlags; }

  private:
    friend class ATerrainInterface;

    Vorlen::TManagedModel m_oModel;
    Vorlen::TSceneObject* m_pSceneObject;
    AWorldVIS m_oWorldVIS;
    AWorldMaterial* m_pScrollingMaterial;
    ACollisionModelSet* m_pCollisionSet;
    ACollisionData m_oCollisionData;
    char m_szTypeName[TYPE_NAME_MAX_SIZE + 1];
    Vorlen::TUINT8 m_uiFlags;
    Vorlen::TBOOL m_bCreated;
  };

  // Bits of the state word, shifted by the level for the first four.
  enum StateBits : Vorlen::TUINT32
  {
    STATE_LOADED = 0,
    STATE_LOADING = 2,
    STATE_QUEUED = 4,
    STATE_READY = 6,
    STATE_COLLISION_LOADING = 10,
  };

  // Read in place only.
  ATerrainSection() = delete;
  ATerrainSection(const ATerrainSection&) = delete;
  ATerrainSection& operator=(const ATerrainSection&) = delete;

  // Null for a section without a name.
  const char* GetName() const { return m_szName.Get(); }

  // The tests answer false for a level that is neither high nor low; the
  // setters report it.
  Vorlen::TBOOL IsLODLoaded(ATerrainLODType a_eLODType) const { return HasBit(STATE_LOADED, a_eLODType); }
  Vorlen::TBOOL IsLODLoading(ATerrainLODType a_eLODType) const { return HasBit(STATE_LOADING, a_eLODType); }
  Vorlen::TBOOL IsLODQueued(ATerrainLODType a_eLODType) const { return HasBit(STATE_QUEUED, a_eLODType); }
  Vorlen::TBOOL IsLODReady(ATerrainLODType a_eLODType) const { return HasBit(STATE_READY, a_eLODType); }
  void SetLODLoaded(ATerrainLODType a_eLODType, Vorlen::TBOOL a_bSet) { SetBit(STATE_LOADED, a_eLODType, a_bSet); }
  void SetLODLoading(ATerrainLODType a_eLODType, Vorlen::TBOOL a_bSet) { SetBit(STATE_LOADING, a_eLODType, a_bSet); }
  void SetLODQueued(ATerrainLODType a_eLODType, Vorlen::TBOOL a_bSet) { SetBit(STATE_QUEUED, a_eLODType, a_bSet); }
  void SetLODReady(ATerrainLODType a_eLODType, Vorlen::TBOOL a_bSet) { SetBit(STATE_READY, a_eLODType, a_bSet); }
  Vorlen::TBOOL IsCollisionLoading() const { return (m_uiState & (1u << STATE_COLLISION_LOADING)) != 0; }
  void SetCollisionLoading(Vorlen::TBOOL a_bSet);
  Vorlen::TUINT32 GetState() const { return m_uiState; }

  // Whether the level's material library is built.
  Vorlen::TBOOL IsMatlibLoaded(ATerrainLODType a_eLODType) const;
  void GetLODModelFiles(ATerrainLODType a_eLODType, const Vorlen::TPtr32<const char>*& a_rpFiles, Vorlen::TINT32& a_riCount) const;
  Vorlen::TINT32 GetLODModelCount(ATerrainLODType a_eLODType) const;
  // The model's node (null while it has none) and flag byte.
  ModelNode* GetLODModelNode(ATerrainLODType a_eLODType, Vorlen::TINT32 a_iIndex) const;
  Vorlen::TUINT8 GetLODModelFlags(ATerrainLODType a_eLODType, Vorlen::TINT32 a_iIndex) const;
  void GetLODBlocks(ATerrainLODType a_eLODType, Vorlen::TPtr32<ATerrainLODBlock>*& a_rpBlocks, Vorlen::TINT32& a_riCount) const;
  AMaterialLibrary* GetMatlib(ATerrainLODType a_eLODType) const;
  const char* GetMatlibName(ATerrainLODType a_eLODType) const;
  const char* GetCollisionFileName() const { return m_szCollisionFile.Get(); }
  Vorlen::TBOOL HasCollisionFile() const;
  ModelNode* GetCollisionNode() const { return m_pCollisionNode.Get(); }
  // The block the collision model is loaded into: the high list's block at
  // the collision index when collision is streamed, else the persistent
  // block (either may be null).
  ATerrainLODBlock* GetCollisionBlock() const;
  // This section's entry for section a_iIndex: -1, 0 or 1 (-1 outside).
  Vorlen::TINT8 GetVisibility(Vorlen::TINT32 a_iIndex) const;
  // Writes that entry (an index outside is ignored).
  void SetSectionVisibility(Vorlen::TINT32 a_iIndex, Vorlen::TINT8 a_iValue);

  // Takes the blocks the level needs and queues its jobs; a level that
  // cannot start now (no free block, a job pool used up) stays queued.
  void LoadLOD(ATerrainLODType a_eLODType);
  void UnloadLOD(ATerrainLODType a_eLODType);
  void LoadMatlib(ATerrainLODType a_eLODType);
  void UnloadMatlib(ATerrainLODType a_eLODType);
  void LoadCollision();
  // Drops the queued levels and the blocks they took.
  void Unqueue();
  // A ray down (+Y) of length 100 from the point hits this section's
  // collision.
  Vorlen::TBOOL IsPointInside(const Vorlen::TVector4& a_rPoint) const;
  // The first section named by a collision mesh hit below the point (from
  // 200 above, 400 long) whose high level is not loaded; null when none.
  ATerrainSection* FindUnloadedSectionBelow(const Vorlen::TVector4& a_rPoint) const;
  // Forces this section, without waiting, while the level is not loaded.
  void ForceIfNotLoaded(ATerrainLODType a_eLODType);

  // Section-done job: the level's models are in (or the job was cancelled).
  void OnLODDone(ATerrainLODType a_eLODType, Vorlen::TBOOL a_bCancelled);
  // Collision-done job.
  void OnCollisionDone(Vorlen::TBOOL a_bCancelled);

  // The level's blocks are given back without asking this section to unload
  // again (it is doing so).
  void ReleaseBlocks(ATerrainLODType a_eLODType);

private:
  friend class ATerrainVIS;
  friend class ATerrainInterface;

  static Vorlen::TBOOL IsValidType(ATerrainLODType a_eLODType)
  {
    return a_eLODType == ATerrainLODType_High || a_eLODType == ATerrainLODType_Low;
  }
  static Vorlen::TBOOL CheckType(ATerrainLODType a_eLODType);
  Vorlen::TBOOL HasBit(StateBits a_eBit, ATerrainLODType a_eLODType) const
  {
    return IsValidType(a_eLODType) && (m_uiState & (1u << (Vorlen::TUINT32(a_eBit) + Vorlen::TUINT32(a_eLODType)))) != 0;
  }
  void SetBit(StateBits a_eBit, ATerrainLODType a_eLODType, Vorlen::TBOOL a_bSet);
  // The level's model nodes and material library with the nodes' files,
  // carved from its blocks; false (nothing kept) when a block is full.
  Vorlen::TBOOL AllocateLODMemory(ATerrainLODType a_eLODType, Vorlen::TKVZ** a_ppModelFiles);
  // Clears the run-time slots (the terrain file's zeros are not trusted).
  void ClearRunTimeData();

  struct MatlibSlots
  {
    Vorlen::TPtr32<const char> m_szName;
    Vorlen::TPtr32<Vorlen::TKVZ> m_pFile;
    Vorlen::TPtr32<AMaterialLibrary> m_pLibrary;
  };

  Vorlen::TPtr32<const char> m_szName;
  Vorlen::TPtr32<const Vorlen::TPtr32<const char>> m_apModelFiles[ATerrainLODType_NUMOF];
  Vorlen::TINT32 m_aiNumModels[ATerrainLODType_NUMOF];
  Vorlen::TPtr32<const Vorlen::TUINT8> m_apModelFlags[ATerrainLODType_NUMOF];
  Vorlen::TPtr32<const char> m_szCollisionFile;
  Vorlen::TPtr32<ModelNode> m_pCollisionNode;
  Vorlen::TPtr32<Vorlen::TPtr32<ModelNode>> m_apModelNodes[ATerrainLODType_NUMOF];
  MatlibSlots m_aMatlibs[ATerrainLODType_NUMOF];
  Vorlen::TPtr32<const Vorlen::TINT8> m_pVisibility;
  Vorlen::TUINT32 m_uiState;
  Vorlen::TUINT16 m_auiNumBlocks[ATerrainLODType_NUMOF];
  Vorlen::TPtr32<Vorlen::TPtr32<ATerrainLODBlock>> m_apBlocks[ATerrainLODType_NUMOF];
  Vorlen::TPtr32<const Vorlen::TUINT8> m_apBlockIndices[ATerrainLODType_NUMOF];
  Vorlen::TUINT8 m_uiCollisionBlockIndex;
  Vorlen::TUINT8 m_auiMatlibBlockIndex[ATerrainLODType_NUMOF];
  [[maybe_unused]] Vorlen::TUINT8 m_uiPadding;
};

static_assert(sizeof(ATerrainSection) == 100 && alignof(ATerrainSection) == 4);
