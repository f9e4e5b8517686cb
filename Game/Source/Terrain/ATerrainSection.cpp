/*
 * Runs the streaming of one terrain section: LoadLOD takes memory blocks, carves model nodes and
 * file objects from them and queues loader jobs, then OnLODDone and OnCollisionDone turn the
 * loaded data into instances and call the terrain's ready callbacks. UnloadLOD takes the same
 * steps back and gives up the blocks last, because nodes and files live inside them. The state
 * word holds loaded, loading, queued and ready bits per level, and filled slots mark work already
 * started, so a repeated load skips it. The two probes at the end cast rays against the section's
 * collision model to tell what lies below a point.
 */
#include "Terrain/ATerrainSection.h"

#include <new>

#include "Assets/AMaterialLibrary.h"
#include "Assets/AMaterialLibraryManager.h"
#include "Core/TMemory.h"
#include "File/TKVZ.h"
#include "Physics/ACollisionModelRayHitList.h"
#include "Physics/ACollisionModelSet.h"
#include "Render/AWorldMaterial.h"
#include "Render/TMaterial.h"
#include "Render/TMesh.h"
#include "Render/TModel.h"
#include "Render/TModelCollision.h"
#include "Render/TSceneObject.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainLODBlock.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

// May be null, so the operations below test the result before they use it.
ATerrainInterface* Terrain()
{
  return ATerrainInterface::GetSingleton();
}

// A null pointer and an empty string both mean that the section names no such file.
TBOOL TerrainSectionIsEmptyText(const char* a_szText)
{
  return !a_szText || !a_szText[0];
}

// A node and its model's file object carved from a block (from the general
// heap without one); null, with nothing kept, when the block is full.
ATerrainSection::ModelNode* NewNodeInBlock(ATerrainLODBlock* a_pBlock, TKVZ*& a_rpFile)
{
  // Cleared first, so the caller reads a null file on the failure path too.
  a_rpFile = TNULL;
  void* pNodeMemory = a_pBlock ? a_pBlock->Allocate(sizeof(ATerrainSection::ModelNode), alignof(ATerrainSection::ModelNode))
                               : TMemory::GetMemory()->Alloc(sizeof(ATerrainSection::ModelNode), alignof(ATerrainSection::ModelNode), TNULL, TNULL, -1);
  void* pFileMemory = a_pBlock ? a_pBlock->Allocate(sizeof(TKVZ), alignof(TKVZ))
                               : TMemory::GetMemory()->Alloc(sizeof(TKVZ), alignof(TKVZ), TNULL, TNULL, -1);
  // Both allocations are tried before this test, so one of them may have succeeded alone; it is
  // given back here, and the caller sees either a complete pair or nothing.
  if (!pNodeMemory || !pFileMemory)
  {
    if (pNodeMemory) TFree(pNodeMemory);
    if (pFileMemory) TFree(pFileMemory);
    return TNULL;
  }
  a_rpFile = new (pFileMemory) TKVZ;
  // The allocator is set up before the file object leaves this function, so no loader job meets a
  // block's file without it. A file from the general heap keeps its defaults.
  if (a_pBlock) a_pBlock->SetupKVZAllocator(a_rpFile);
  return new (pNodeMemory) ATerrainSection::ModelNode;
}

// The node was built with placement new, so its destructor is called by hand and the memory is
// freed separately. Null is accepted, which lets the failure path of LoadLOD call this without a
// test.
void DeleteNode(ATerrainSection::ModelNode* a_pNode)
{
  if (!a_pNode) return;
  a_pNode->~ModelNode();
  TFree(a_pNode);
}

}  // namespace

// Model nodes

ATerrainSection::ModelNode::ModelNode()
    : m_pSceneObject(TNULL), m_pScrollingMaterial(TNULL), m_pCollisionSet(TNULL), m_szTypeName(), m_uiFlags(0), m_bCreated(TFALSE)
{
}

// Runs for nodes that never got further than allocation as well, so the collision set and scene
// object may still be null here.
ATerrainSection::ModelNode::~ModelNode()
{
  delete m_pCollisionSet;
  m_pCollisionSet = TNULL;
  if (m_pSceneObject) m_pSceneObject->Delete();
  m_pSceneObject = TNULL;
  m_oCollisionData.Setup(TNULL, TNULL);
  m_oWorldVIS.Release();
}

// Changes the node's flag only; unlike SetGlow it touches no mesh or material.
void ATerrainSection::ModelNode::SetLit(TBOOL a_bLit)
{
  m_uiFlags = a_bLit ? TUINT8(m_uiFlags | FLAG_LIT) : TUINT8(m_uiFlags & ~FLAG_LIT);
}

void ATerrainSection::ModelNode::SetGlow(TBOOL a_bGlow)
{
  m_uiFlags = a_bGlow ? TUINT8(m_uiFlags | FLAG_GLOW) : TUINT8(m_uiFlags & ~FLAG_GLOW);
  TModel* pModel = GetModel();
  // Without a model the flag is still remembered, but there are no meshes to change. OnLODDone
  // therefore calls this after the model has been loaded and instanced.
  if (!pModel) return;
  for (TINT32 l = 0; l < pModel->GetNumLODs(); l++)
  {
    const TModelLOD& rLOD = pModel->GetLOD(l);
    for (TINT32 m = 0; m < rLOD.m_iNumMeshes; m++)
    {
      TMesh* pMesh = rLOD.m_ppMeshes ? rLOD.m_ppMeshes[m] : TNULL;
      if (!pMesh) continue;
      pMesh->SetFlags(8, TTRUE);
      TMaterial* pMaterial = pMesh->GetMaterial();
      if (!pMaterial) continue;
      pMaterial->SetFlags(8, a_bGlow);
      // The blend mode exists on world materials only, so the class is checked before the cast.
      if (pMaterial->IsA(&TGetClass(AWorldMaterial))) static_cast<AWorldMaterial*>(pMaterial)->SetBlendMode(3);
    }
  }
}

// State

TBOOL ATerrainSection::CheckType(ATerrainLODType a_eLODType)
{
  // The verdict is returned as well as reported, because callers use it to guard their indexing:
  // ATerrainLODType_None is -1 and would read in front of the two-entry arrays.
  return TVERIFY_TEXT(IsValidType(a_eLODType), "a_eLODType == ATerrainLODType_High || a_eLODType == ATerrainLODType_Low", "TASSERT");
}

void ATerrainSection::SetBit(StateBits a_eBit, ATerrainLODType a_eLODType, TBOOL a_bSet)
{
  if (!CheckType(a_eLODType)) return;
  // Each state owns two neighbouring bits, high then low: queued (4) for the low level (1) is bit
  // 5, mask 0x20. The type check above matters here, since -1 would wrap and turn queued into bit
  // 3, which is loading for the low level.
  const TUINT32 uiBit = 1u << (TUINT32(a_eBit) + TUINT32(a_eLODType));
  m_uiState = a_bSet ? (m_uiState | uiBit) : (m_uiState & ~uiBit);
}

void ATerrainSection::SetCollisionLoading(TBOOL a_bSet)
{
  // Collision has one bit for the whole section, bit 10 (mask 0x400), with no shift by level.
  const TUINT32 uiBit = 1u << STATE_COLLISION_LOADING;
  m_uiState = a_bSet ? (m_uiState | uiBit) : (m_uiState & ~uiBit);
}

void ATerrainSection::ClearRunTimeData()
{
  // The section is laid over the bytes of the terrain file, so these offsets are the file format.
  // Moving, adding or resizing a member shifts every later field away from its data; the build
  // stops here instead.
  static_assert(offsetof(ATerrainSection, m_aiNumModels) == 12 && offsetof(ATerrainSection, m_apModelFlags) == 20 &&
                offsetof(ATerrainSection, m_szCollisionFile) == 28 && offsetof(ATerrainSection, m_pCollisionNode) == 32 &&
                offsetof(ATerrainSection, m_apModelNodes) == 36 && offsetof(ATerrainSection, m_aMatlibs) == 44 &&
                offsetof(ATerrainSection, m_pVisibility) == 68 && offsetof(ATerrainSection, m_uiState) == 72 &&
                offsetof(ATerrainSection, m_auiNumBlocks) == 76 && offsetof(ATerrainSection, m_apBlocks) == 80 &&
                offsetof(ATerrainSection, m_apBlockIndices) == 88 && offsetof(ATerrainSection, m_uiCollisionBlockIndex) == 96 &&
                offsetof(ATerrainSection, m_auiMatlibBlockIndex) == 97);
  static_assert(sizeof(MatlibSlots) == 12);

  // Slots are only overwritten, nothing is freed, so this belongs before the first load. Called on
  // a section in use, it would lose the nodes, files and blocks it holds.
  m_pCollisionNode = TNULL;
  m_uiState = 0;
  for (TINT32 l = 0; l < ATerrainLODType_NUMOF; l++)
  {
    // The tables themselves come from the file, as do the counts; only their entries are run-time
    // data. Names, flags and block indices are left alone.
    for (TINT32 m = 0; m < m_aiNumModels[l]; m++) m_apModelNodes[l].Get()[m] = TNULL;
    m_aMatlibs[l].m_pFile = TNULL;
    m_aMatlibs[l].m_pLibrary = TNULL;
    for (TUINT32 b = 0; b < m_auiNumBlocks[l]; b++) m_apBlocks[l].Get()[b] = TNULL;
  }
}

TBOOL ATerrainSection::IsMatlibLoaded(ATerrainLODType a_eLODType) const
{
  // Tells whether the library pointer is set. A file object without a library means that the load
  // was started but has not delivered yet.
  return CheckType(a_eLODType) && m_aMatlibs[a_eLODType].m_pLibrary;
}

void ATerrainSection::GetLODModelFiles(ATerrainLODType a_eLODType, const TPtr32<const char>*& a_rpFiles, TINT32& a_riCount) const
{
  // The outputs are reset before the check, so an invalid level gives an empty list that a caller
  // can loop over.
  a_rpFiles = TNULL;
  a_riCount = 0;
  if (!CheckType(a_eLODType)) return;
  a_rpFiles = m_apModelFiles[a_eLODType].Get();
  a_riCount = m_aiNumModels[a_eLODType];
}

TINT32 ATerrainSection::GetLODModelCount(ATerrainLODType a_eLODType) const
{
  return CheckType(a_eLODType) ? m_aiNumModels[a_eLODType] : 0;
}

ATerrainSection::ModelNode* ATerrainSection::GetLODModelNode(ATerrainLODType a_eLODType, TINT32 a_iIndex) const
{
  if (!CheckType(a_eLODType) || !TVERIFY(a_iIndex >= 0 && a_iIndex < m_aiNumModels[a_eLODType])) return TNULL;
  // A node that is present may still be loading; its slot is filled when the jobs are queued, not
  // when they finish.
  return m_apModelNodes[a_eLODType].Get()[a_iIndex].Get();
}

TUINT8 ATerrainSection::GetLODModelFlags(ATerrainLODType a_eLODType, TINT32 a_iIndex) const
{
  if (!CheckType(a_eLODType) || !TVERIFY(a_iIndex >= 0 && a_iIndex < m_aiNumModels[a_eLODType])) return 0;
  return m_apModelFlags[a_eLODType].Get()[a_iIndex];
}

void ATerrainSection::GetLODBlocks(ATerrainLODType a_eLODType, TPtr32<ATerrainLODBlock>*& a_rpBlocks, TINT32& a_riCount) const
{
  a_rpBlocks = TNULL;
  a_riCount = 0;
  if (!CheckType(a_eLODType)) return;
  a_rpBlocks = m_apBlocks[a_eLODType].Get();
  a_riCount = m_auiNumBlocks[a_eLODType];
}

AMaterialLibrary* ATerrainSection::GetMatlib(ATerrainLODType a_eLODType) const
{
  return CheckType(a_eLODType) ? m_aMatlibs[a_eLODType].m_pLibrary.Get() : TNULL;
}

const char* ATerrainSection::GetMatlibName(ATerrainLODType a_eLODType) const
{
  return CheckType(a_eLODType) ? m_aMatlibs[a_eLODType].m_szName.Get() : TNULL;
}

TBOOL ATerrainSection::HasCollisionFile() const
{
  return !TerrainSectionIsEmptyText(m_szCollisionFile.Get());
}

ATerrainLODBlock* ATerrainSection::GetCollisionBlock() const
{
  ATerrainInterface* pTerrain = Terrain();
  if (!pTerrain) return TNULL;
  // Collision that is not streamed belongs to no level and stays in the persistent block, so it
  // outlives the unloading of the high level.
  if (!pTerrain->IsCollisionStreamed()) return pTerrain->GetPersistentBlock();
  if (m_uiCollisionBlockIndex >= m_auiNumBlocks[ATerrainLODType_High]) return TNULL;
  return m_apBlocks[ATerrainLODType_High].Get()[m_uiCollisionBlockIndex].Get();
}

TINT8 ATerrainSection::GetVisibility(TINT32 a_iIndex) const
{
  ATerrainInterface* pTerrain = Terrain();
  // The list has one entry per section of the terrain, so with 40 sections the valid indices are 0
  // to 39, and 40 answers "not visible".
  if (!pTerrain || a_iIndex < 0 || a_iIndex >= pTerrain->GetNumSections()) return ATerrainLODType_None;
  return m_pVisibility.Get()[a_iIndex];
}

void ATerrainSection::SetSectionVisibility(TINT32 a_iIndex, TINT8 a_iValue)
{
  ATerrainInterface* pTerrain = Terrain();
  if (!pTerrain || !m_pVisibility.Get() || a_iIndex < 0 || a_iIndex >= pTerrain->GetNumSections()) return;
  // The list lies in the loaded terrain file, which the game may change.
  const_cast<TINT8*>(m_pVisibility.Get())[a_iIndex] = a_iValue;
}

// Loading and unloading

TBOOL ATerrainSection::AllocateLODMemory(ATerrainLODType a_eLODType, TKVZ** a_ppModelFiles)
{
  const TINT32 iNumModels = m_aiNumModels[a_eLODType];
  TPtr32<ModelNode>* pNodes = m_apModelNodes[a_eLODType].Get();
  TPtr32<ATerrainLODBlock>* pBlocks = m_apBlocks[a_eLODType].Get();
  const TUINT8* pIndices = m_apBlockIndices[a_eLODType].Get();
  TBOOL bFull = TFALSE;
  // From here on a non-null entry means that this call made the pair for that model. The rollback
  // below and the one in LoadLOD depend on that mark.
  for (TINT32 m = 0; m < iNumModels; m++) a_ppModelFiles[m] = TNULL;
  for (TINT32 m = 0; m < iNumModels && !bFull; m++)
  {
    // A model that already has its node keeps it and gets no file, so LoadLOD queues no job for
    // it.
    if (pNodes[m]) continue;
    ModelNode* pNode = NewNodeInBlock(pBlocks[pIndices[m]].Get(), a_ppModelFiles[m]);
    if (!pNode)
      bFull = TTRUE;
    else
      pNodes[m] = pNode;
  }
  if (!bFull) return TTRUE;
  // Everything this call made goes again.
  for (TINT32 m = 0; m < iNumModels; m++)
  {
    // With three models, node 0 present beforehand and the block full at model 2, only entry 1 has
    // a file: node 1 is deleted and node 0 stays.
    if (!a_ppModelFiles[m]) continue;
    DeleteNode(pNodes[m].Get());
    pNodes[m] = TNULL;
    delete a_ppModelFiles[m];
    a_ppModelFiles[m] = TNULL;
  }
  return TFALSE;
}

void ATerrainSection::LoadLOD(ATerrainLODType a_eLODType)
{
  if (!CheckType(a_eLODType)) return;
  ATerrainInterface* pTerrain = Terrain();
  // A level that is under way or finished is left alone, so repeated calls are harmless.
  if (!pTerrain || IsLODLoading(a_eLODType) || IsLODLoaded(a_eLODType)) return;

  const TPtr32<const char>* pFiles;
  TINT32 iNumModels;
  GetLODModelFiles(a_eLODType, pFiles, iNumModels);
  // With nothing to load, the level is finished at once. It takes no blocks and queues no
  // section-done job, so OnLODDone does not run for it.
  if (iNumModels == 0 && !HasCollisionFile())
  {
    SetLODQueued(a_eLODType, TFALSE);
    SetLODReady(a_eLODType, TTRUE);
    SetLODLoaded(a_eLODType, TTRUE);
    return;
  }

  TPtr32<ATerrainLODBlock>* pBlocks = m_apBlocks[a_eLODType].Get();
  for (TUINT32 b = 0; b < m_auiNumBlocks[a_eLODType]; b++)
  {
    // Blocks from an earlier attempt are kept. If a level needs three and only two were free, the
    // call returns with slots 0 and 1 filled, and the next call asks for the third alone. Unqueue
    // gives them back if the level is dropped while queued.
    if (pBlocks[b]) continue;
    ATerrainLODBlock* pBlock = pTerrain->AllocateLODBlock(a_eLODType, this);
    if (!pBlock) return;
    pBlocks[b] = pBlock;
    pBlock->MarkInUse();
  }

  // Every job the level needs must be free now, or it waits queued.
  const TBOOL bCollision = a_eLODType == ATerrainLODType_High && pTerrain->IsCollisionStreamed() && HasCollisionFile() && !m_pCollisionNode;
  // A file object in the slot means that a library load was already started, so a second job is
  // not queued.
  const TBOOL bMatlib = !TerrainSectionIsEmptyText(GetMatlibName(a_eLODType)) && !m_aMatlibs[a_eLODType].m_pLibrary && !m_aMatlibs[a_eLODType].m_pFile;
  // The collision model goes through a model job too, so it starts the count at one. Six models of
  // which two have nodes, plus collision, need 1 + 4 = 5 model jobs. The jobs fetched further down
  // are used without a null test, which this count makes possible.
  TINT32 iModelJobs = bCollision;
  for (TINT32 m = 0; m < iNumModels; m++) iModelJobs += !m_apModelNodes[a_eLODType].Get()[m];
  if (pTerrain->GetNumFreeJobs(ATerrainInterface::JobKind_Model) < iModelJobs ||
      pTerrain->GetNumFreeJobs(ATerrainInterface::JobKind_Collision) < TINT32(bCollision) ||
      pTerrain->GetNumFreeJobs(ATerrainInterface::JobKind_Matlib) < TINT32(bMatlib) ||
      pTerrain->GetNumFreeJobs(ATerrainInterface::JobKind_Section) < 1)
    return;

  // The level's memory before any job: a block too small for it cancels
  // the level.
  TKVZ* apModelFiles[ATerrainVIS::MAX_MODELS_PER_LOD];
  ModelNode* pCollisionNode = TNULL;
  TKVZ* pCollisionFile = TNULL;
  TKVZ* pMatlibFile = TNULL;
  TBOOL bFits = AllocateLODMemory(a_eLODType, apModelFiles);
  if (bFits && bCollision)
  {
    pCollisionNode = NewNodeInBlock(GetCollisionBlock(), pCollisionFile);
    // The node is held in a local until everything fits, so UnloadLOD cannot find it on the
    // failure path.
    bFits = pCollisionNode != TNULL;
  }
  if (bFits && bMatlib)
  {
    ATerrainLODBlock* pBlock = pBlocks[m_auiMatlibBlockIndex[a_eLODType]].Get();
    void* pMemory = pBlock->Allocate(sizeof(TKVZ), alignof(TKVZ));
    if (pMemory)
    {
      pMatlibFile = new (pMemory) TKVZ;
      pBlock->SetupKVZAllocator(pMatlibFile);
    }
    bFits = pMatlibFile != TNULL;
  }
  if (!bFits)
  {
    TUtil::Log(TUtil::LogType_Error, "ATerrainSection: the blocks of '%s' level %d are too small; the level is not loaded\n",
               GetName() ? GetName() : "", TINT32(a_eLODType));
    // No job has seen these objects yet, so they are deleted directly. The node slots must be
    // emptied before UnloadLOD, which would otherwise pass the deleted nodes to DestroyModelData.
    // The library's file needs no cleanup: it is allocated last, so it is null whenever this
    // branch runs.
    DeleteNode(pCollisionNode);
    delete pCollisionFile;
    for (TINT32 m = 0; m < iNumModels; m++)
    {
      if (apModelFiles[m] == TNULL) continue;
      DeleteNode(m_apModelNodes[a_eLODType].Get()[m].Get());
      m_apModelNodes[a_eLODType].Get()[m] = TNULL;
      delete apModelFiles[m];
    }
    // Also gives back the blocks and clears the queued bit, so the level does not stay queued for
    // blocks that are too small.
    UnloadLOD(a_eLODType);
    return;
  }

  if (bCollision)
  {
    // The slot is filled before the jobs are queued, because OnCollisionDone finds the node
    // through it.
    m_pCollisionNode = pCollisionNode;
    AModelLoaderJob* pModelJob = pTerrain->GetFreeModelLoaderJob();
    pModelJob->Init(&pCollisionNode->GetManagedModel(), pCollisionFile, GetCollisionFileName(), TTRUE);
    ATerrainInterface::QueueJob(pModelJob);
    ACollisionDoneJob* pDoneJob = pTerrain->GetFreeCollisionLoaderJob();
    pDoneJob->Init(this, TFALSE);
    ATerrainInterface::QueueJob(pDoneJob);
    SetCollisionLoading(TTRUE);
  }
  if (bMatlib)
  {
    m_aMatlibs[a_eLODType].m_pFile = pMatlibFile;
    ATerrainLODBlock* pBlock = pBlocks[m_auiMatlibBlockIndex[a_eLODType]].Get();
    AMatLibLoaderJob* pJob = pTerrain->GetFreeMatlibLoaderJob();
    // The job receives the address of the library slot, and this slot becoming non-null is what
    // IsMatlibLoaded reports.
    pJob->Init(GetMatlibName(a_eLODType), pMatlibFile, &m_aMatlibs[a_eLODType].m_pLibrary, pBlock->GetMemBlock());
    ATerrainInterface::QueueJob(pJob);
  }
  for (TINT32 m = 0; m < iNumModels; m++)
  {
    if (!apModelFiles[m]) continue;
    AModelLoaderJob* pJob = pTerrain->GetFreeModelLoaderJob();
    pJob->Init(&m_apModelNodes[a_eLODType].Get()[m]->GetManagedModel(), apModelFiles[m], pFiles[m].Get(), TTRUE);
    ATerrainInterface::QueueJob(pJob);
  }
  // Queued after the model jobs, since OnLODDone instances the models and needs them to be in.
  ASectionDoneJob* pSectionJob = pTerrain->GetFreeSectionLoaderJob();
  pSectionJob->Init(this, a_eLODType);
  ATerrainInterface::QueueJob(pSectionJob);

  SetLODQueued(a_eLODType, TFALSE);
  SetLODLoading(a_eLODType, TTRUE);
}

void ATerrainSection::LoadMatlib(ATerrainLODType a_eLODType)
{
  if (!CheckType(a_eLODType) || TerrainSectionIsEmptyText(GetMatlibName(a_eLODType))) return;
  ATerrainInterface* pTerrain = Terrain();
  const TUINT8 uiIndex = m_auiMatlibBlockIndex[a_eLODType];
  ATerrainLODBlock* pBlock = uiIndex < m_auiNumBlocks[a_eLODType] ? m_apBlocks[a_eLODType].Get()[uiIndex].Get() : TNULL;
  // Needs a block the level already holds, an empty file slot and a free job; otherwise nothing
  // happens. UnloadMatlib empties the file slot, so it has to come before a reload.
  if (!pTerrain || !pBlock || m_aMatlibs[a_eLODType].m_pFile || pTerrain->GetNumFreeJobs(ATerrainInterface::JobKind_Matlib) < 1) return;
  void* pMemory = pBlock->Allocate(sizeof(TKVZ), alignof(TKVZ));
  if (!pMemory)
  {
    TUtil::Log(TUtil::LogType_Error, "ATerrainSection: no room for the material library '%s'\n", GetMatlibName(a_eLODType));
    return;
  }
  TKVZ* pFile = new (pMemory) TKVZ;
  pBlock->SetupKVZAllocator(pFile);
  m_aMatlibs[a_eLODType].m_pFile = pFile;
  AMatLibLoaderJob* pJob = pTerrain->GetFreeMatlibLoaderJob();
  pJob->Init(GetMatlibName(a_eLODType), pFile, &m_aMatlibs[a_eLODType].m_pLibrary, pBlock->GetMemBlock());
  ATerrainInterface::QueueJob(pJob);
}

void ATerrainSection::UnloadMatlib(ATerrainLODType a_eLODType)
{
  if (!CheckType(a_eLODType)) return;
  MatlibSlots& rSlots = m_aMatlibs[a_eLODType];
  if (AMaterialLibrary* pLibrary = rSlots.m_pLibrary.Get())
  {
    TUtil::Log(TUtil::LogType_Info, "ATerrainSection: Unloading '%s' matlib\n", GetMatlibName(a_eLODType) ? GetMatlibName(a_eLODType) : "");
    // The textures are destroyed through the library, so this comes before the library itself
    // goes.
    if (AMaterialLibraryManager* pManager = AMaterialLibraryManager::GetSingleton()) pManager->DestroyTextures(pLibrary);
    if (AMaterialLibraryManager::List* pList = AMaterialLibraryManager::List::GetSingleton()) pList->DestroyLibrary(pLibrary);
    rSlots.m_pLibrary = TNULL;
  }
  // Handled apart from the library, because a load that delivered no library still leaves its file
  // object here.
  if (TKVZ* pFile = rSlots.m_pFile.Get())
  {
    delete pFile;
    rSlots.m_pFile = TNULL;
  }
}

void ATerrainSection::LoadCollision()
{
  ATerrainInterface* pTerrain = Terrain();
  if (!pTerrain || !HasCollisionFile() || m_pCollisionNode) return;
  const TBOOL bStreamed = pTerrain->IsCollisionStreamed();
  if (pTerrain->GetNumFreeJobs(ATerrainInterface::JobKind_Model) < 1 || pTerrain->GetNumFreeJobs(ATerrainInterface::JobKind_Collision) < 1)
  {
    TUtil::Log(TUtil::LogType_Error, "ATerrainSection: no free job for the collision of '%s'\n", GetName() ? GetName() : "");
    return;
  }
  ATerrainLODBlock* pBlock = GetCollisionBlock();
  // Without this return a null block would send NewNodeInBlock to the general heap. That is
  // accepted for collision that is not streamed, but streamed collision must live in a block of
  // the high level.
  if (bStreamed && !pBlock) return;
  TKVZ* pFile = TNULL;
  ModelNode* pNode = NewNodeInBlock(pBlock, pFile);
  if (!pNode)
  {
    TUtil::Log(TUtil::LogType_Error, "ATerrainSection: no room for the collision of '%s'\n", GetName() ? GetName() : "");
    return;
  }
  m_pCollisionNode = pNode;
  AModelLoaderJob* pModelJob = pTerrain->GetFreeModelLoaderJob();
  pModelJob->Init(&pNode->GetManagedModel(), pFile, GetCollisionFileName(), bStreamed);
  ATerrainInterface::QueueJob(pModelJob);
  ACollisionDoneJob* pDoneJob = pTerrain->GetFreeCollisionLoaderJob();
  pDoneJob->Init(this, TFALSE);
  ATerrainInterface::QueueJob(pDoneJob);
  SetCollisionLoading(TTRUE);
}

void ATerrainSection::ReleaseBlocks(ATerrainLODType a_eLODType)
{
  TPtr32<ATerrainLODBlock>* pBlocks = m_apBlocks[a_eLODType].Get();
  for (TUINT32 b = 0; b < m_auiNumBlocks[a_eLODType]; b++)
  {
    ATerrainLODBlock* pBlock = pBlocks[b].Get();
    // The slot is emptied before the block is let go, so the section no longer lists a block it is
    // giving up.
    pBlocks[b] = TNULL;
    if (!pBlock) continue;
    if (pBlock->GetSection() == this)
      pBlock->Detach();
    else
      pBlock->Assign(TNULL, ATerrainLODBlock::NO_LOD);
  }
}

void ATerrainSection::UnloadLOD(ATerrainLODType a_eLODType)
{
  if (!CheckType(a_eLODType)) return;
  ATerrainInterface* pTerrain = Terrain();
  TPtr32<ModelNode>* pNodes = m_apModelNodes[a_eLODType].Get();
  for (TINT32 m = 0; m < m_aiNumModels[a_eLODType]; m++)
  {
    ModelNode* pNode = pNodes[m].Get();
    // The slot is cleared before the node is destroyed, so GetLODModelNode cannot return a dying
    // node.
    pNodes[m] = TNULL;
    if (pNode && pTerrain) pTerrain->DestroyModelData(pNode);
  }
  UnloadMatlib(a_eLODType);
  // Streamed collision lies in a block of the high level and has to go with it. Collision in the
  // persistent block is kept.
  if (a_eLODType == ATerrainLODType_High && pTerrain && pTerrain->IsCollisionStreamed())
  {
    if (ModelNode* pNode = m_pCollisionNode.Get())
    {
      m_pCollisionNode = TNULL;
      pTerrain->DestroyModelData(pNode);
    }
  }
  // Must follow the nodes, the library and the collision, whose memory is carved from these
  // blocks.
  ReleaseBlocks(a_eLODType);
  SetLODLoaded(a_eLODType, TFALSE);
  SetLODLoading(a_eLODType, TFALSE);
  SetLODQueued(a_eLODType, TFALSE);
  SetLODReady(a_eLODType, TFALSE);
}

void ATerrainSection::Unqueue()
{
  for (TINT32 l = 0; l < ATerrainLODType_NUMOF; l++)
  {
    const ATerrainLODType eType = ATerrainLODType(l);
    // A queued level has taken blocks at most, with no nodes or jobs yet, so releasing the blocks
    // undoes all of it. Levels that are loading or loaded are not touched.
    if (!IsLODQueued(eType)) continue;
    ReleaseBlocks(eType);
    SetLODQueued(eType, TFALSE);
  }
}

void ATerrainSection::OnLODDone(ATerrainLODType a_eLODType, TBOOL a_bCancelled)
{
  if (!CheckType(a_eLODType)) return;
  ATerrainInterface* pTerrain = Terrain();
  if (a_bCancelled)
  {
    SetLODLoading(a_eLODType, TFALSE);
    SetLODQueued(a_eLODType, TFALSE);
    SetLODReady(a_eLODType, TFALSE);
    UnloadLOD(a_eLODType);
    // The cancelled level may still be wanted, so the terrain works out its streaming again,
    // provided it has a current section.
    if (pTerrain && pTerrain->GetSectionID() >= 0) pTerrain->QueueStreamingAssets();
    return;
  }

  const TINT32 iNumBlocks = m_auiNumBlocks[a_eLODType];
  ATerrainLODBlock* pLastBlock = iNumBlocks > 0 ? m_apBlocks[a_eLODType].Get()[iNumBlocks - 1].Get() : TNULL;
  TMemory* pMemory = TMemory::GetMemory();
  // While the instances are created, the global memory block is the level's last one (index 2 of
  // three), so global allocations land in memory that goes with the level. Null means that nothing
  // was switched and nothing needs restoring.
  TMemory::MemBlock* pPrevious = pLastBlock && pLastBlock->GetMemBlock() ? pMemory->SetGlobalBlock(pLastBlock->GetMemBlock()) : TNULL;
  const TINT32 iNumModels = m_aiNumModels[a_eLODType];
  for (TINT32 m = 0; m < iNumModels; m++)
  {
    ModelNode* pNode = m_apModelNodes[a_eLODType].Get()[m].Get();
    if (!pNode || !pTerrain) continue;
    pTerrain->CreateModelInstance(pNode, "", TNULL);
    // Bit 0 of the model's flag byte turns on both lit and glow.
    if (m_apModelFlags[a_eLODType].Get()[m] & 1)
    {
      pNode->SetLit(TTRUE);
      pNode->SetGlow(TTRUE);
    }
  }
  SetLODLoaded(a_eLODType, TTRUE);
  SetLODLoading(a_eLODType, TFALSE);
  SetLODReady(a_eLODType, TTRUE);
  if (pPrevious) pMemory->SetGlobalBlock(pPrevious);

  // Callbacks run last, with the level marked loaded and the previous global block restored, so
  // their own allocations do not end up in this level's block.
  if (ATerrainInterface::t_ModelNodeCallback fnReady = pTerrain ? pTerrain->GetOnModelNodeReadyCallback() : TNULL)
    for (TINT32 m = 0; m < iNumModels; m++)
      if (ModelNode* pNode = m_apModelNodes[a_eLODType].Get()[m].Get()) fnReady(pNode);
}

void ATerrainSection::OnCollisionDone(TBOOL a_bCancelled)
{
  // Cleared on every outcome, cancelled jobs included, so the section never keeps reporting a
  // collision load that has ended.
  SetCollisionLoading(TFALSE);
  ATerrainInterface* pTerrain = Terrain();
  ModelNode* pNode = m_pCollisionNode.Get();
  if (a_bCancelled || !pTerrain || !pNode) return;

  ATerrainLODBlock* pBlock = GetCollisionBlock();
  TMemory* pMemory = TMemory::GetMemory();
  TMemory::MemBlock* pPrevious = pBlock && pBlock->GetMemBlock() ? pMemory->SetGlobalBlock(pBlock->GetMemBlock()) : TNULL;
  // Runs under the collision block for the same reason as in OnLODDone; the block is switched back
  // before the callback.
  pTerrain->CreateModelInstance(pNode, "", "collision");
  if (pPrevious) pMemory->SetGlobalBlock(pPrevious);

  if (ATerrainInterface::t_ModelNodeCallback fnReady = pTerrain->GetOnCollisionModelReadyCallback()) fnReady(pNode);
}

// Probes

TBOOL ATerrainSection::IsPointInside(const TVector4& a_rPoint) const
{
  ModelNode* pNode = m_pCollisionNode.Get();
  // The node is in place as soon as loading starts, while its collision set comes later, so a
  // section whose collision is still loading answers false.
  if (!pNode || !pNode->GetCollisionSet()) return TFALSE;
  TFLOAT fDistance = 100.0f;
  return pNode->GetCollisionData().CollideRay(TVector4(a_rPoint.x, a_rPoint.y, a_rPoint.z, 1.0f), TVector4(0.0f, 1.0f, 0.0f, 1.0f), fDistance, 0,
                                              TFALSE);
}

ATerrainSection* ATerrainSection::FindUnloadedSectionBelow(const TVector4& a_rPoint) const
{
  ATerrainInterface* pTerrain = Terrain();
  ModelNode* pNode = m_pCollisionNode.Get();
  if (!pTerrain || !pNode || !pNode->GetCollisionSet()) return TNULL;

  ACollisionModelRayHitList oHits;
  TFLOAT fDistance = 400.0f;
  // Positive Y points down, so subtracting 200 starts the ray above the point: for y = 50 it runs
  // from -150 to 250.
  pNode->GetCollisionData().CollideRayHits(TVector4(a_rPoint.x, a_rPoint.y - 200.0f, a_rPoint.z, 1.0f), TVector4(0.0f, 1.0f, 0.0f, 1.0f), fDistance,
                                           &oHits, pTerrain->GetSectionRayIgnoreGroups(), TFALSE);
  for (TINT32 i = 0; i < oHits.m_iNumHits; i++)
  {
    const ACollisionModelRayHit& rHit = oHits.m_aHits[i];
    const TModelCollisionData* pMesh = rHit.m_pData && rHit.m_pData->GetSet() ? rHit.m_pData->GetSet()->GetModel(rHit.m_iMeshIndex) : TNULL;
    // Hits that cannot be traced to a named group are skipped. A face index of -1 would become a
    // huge unsigned number in the lookup below.
    if (!pMesh || pMesh->m_Groups.Size() == 0 || rHit.m_iFaceIndex < 0) continue;
    // The collision carries the section's name behind a ten-character
    // prefix, in the name of the face's group.
    const TString8& rName = pMesh->m_Groups[pMesh->GetGroupIndexFromFace(TUINT32(rHit.m_iFaceIndex))].m_Name;
    // A name of ten characters or fewer has nothing behind the prefix. A name of 17 characters
    // leaves the last 7 as the section's name.
    if (rName.Length() <= 10) continue;
    ATerrainSection* pSection = pTerrain->FindSection(rName.GetString() + 10);
    if (pSection && !pSection->IsLODLoaded(ATerrainLODType_High)) return pSection;
  }
  return TNULL;
}

void ATerrainSection::ForceIfNotLoaded(ATerrainLODType a_eLODType)
{
  ATerrainInterface* pTerrain = Terrain();
  if (!pTerrain || IsLODLoaded(a_eLODType)) return;
  // The level only decides whether to force; the request itself names the section by its index and
  // carries no level.
  pTerrain->ForceSection(pTerrain->GetSectionIndex(this), TFALSE);
}
