/*
 * Streams the terrain of a level in sections, each with a high and a low level of detail that live
 * in a fixed set of memory blocks. LoadFromFile checks the visibility record, makes the blocks and
 * queues the first jobs. From then on Update has to be called regularly: it asks a callback for
 * the current section, queues the levels that section sees and starts them one at a time. The work
 * runs as jobs from fixed pools, which FlushJobs refills with finished ones. ReleaseTerrainData
 * undoes a load and expects that no job still uses the terrain.
 */
#include "Terrain/ATerrainInterface.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "Assets/AAssetLoader.h"
#include "Assets/AAssetStreamer.h"
#include "Assets/AMaterialLibraryManager.h"
#include "File/TKVZRange.h"
#include "Physics/ACollisionModel.h"
#include "Physics/ACollisionModelSet.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Plugins/PPropertyParser/TPlatformText.h"
#include "Render/TKeyframeLibraryManager.h"
#include "Render/TModel.h"
#include "Render/TSceneObject.h"
#include "Services/ACameraService.h"
#include "Services/AHudService.h"
#include "Services/ALoadScreenService.h"
#include "Services/AStateStackService.h"
#include "T2Locale/T2Locale.h"
#include "Terrain/ATerrainLODBlock.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TSystemManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// Static because the section callback is a plain function without an object. -1 stands for no
// forced section.
TINT32 ATerrainInterface::ms_iForcedSection = -1;
// The callback that ForceSection replaced, kept until Update gives it back once everything is
// loaded.
ATerrainInterface::t_GetCurrentVISGroup ATerrainInterface::ms_fnUnforcedGetCurrentVISGroup = TNULL;

namespace {

TBOOL TerrainInterfaceIsEmptyText(const char* a_szText)
{
  return !a_szText || !a_szText[0];
}

// Flushes what the device still draws, so that resources can go.
void FlushRendering()
{
  if (TRenderD3DInterface* pRenderer = TRenderD3DInterface::Interface()) pRenderer->BeginEndSceneHAL();
}

// A section callback that leaves Update where it is, since -1 means no answer. The destructor
// installs it while it waits.
TINT32 NoSection()
{
  return -1;
}

}  // namespace

// Lifecycle

ATerrainInterface::ATerrainInterface(TINT32, TINT32, TUINT32 a_uiPreloadedCollisionSize, TINT32 a_iStartSection)
    : m_LitShadowColor(0.0f, 0.0f, 0.0f, 1.0f),
      m_LitAmbientColor(0.0f, 0.0f, 0.0f, 1.0f),
      m_DefaultShadowColor(0.0f, 0.0f, 0.0f, 1.0f),
      m_DefaultAmbientColor(0.0f, 0.0f, 0.0f, 1.0f),
      m_fnOnCollisionModelReady(TNULL),
      m_fnOnModelNodeReady(TNULL),
      m_fnOnVISGroupChanged(TNULL),
      m_bCollisionStreamed(TFALSE),
      m_bIsLoaded(TTRUE),
      m_pTerrainVIS(TNULL),
      m_pOrderedVIS(TNULL),
      m_apNightMaterials(),
      m_afLightMags(),
      m_bLightOverride(TFALSE),
      m_iCurrentSection(a_iStartSection),
      m_iPreviousSection(-1),
      m_uiPreloadedCollisionSize(a_uiPreloadedCollisionSize),
      m_fnGetCurrentVISGroup(GetSectionPlayerIsIn),
      m_uiSectionRayIgnoreGroups(SECTION_RAY_IGNORE_GROUPS),
      m_szSkeletonFilePath(TNULL)
{
  // The pools are allocated once and their jobs reused, so each size limits how many jobs of that
  // kind can be under way together.
  m_pModelLoaderJobs = new AModelLoaderJob[MAX_NUM_MODEL_LOADER_JOBS];
  m_pKeyLibLoaderJobs = new AKeyLibLoaderJob[MAX_NUM_KEYLIB_LOADER_JOBS];
  m_pMatlibLoaderJobs = new AMatLibLoaderJob[MAX_NUM_MATLIB_LOADER_JOBS];
  m_pSectionLoaderJobs = new ASectionDoneJob[MAX_NUM_SECTION_LOADER_JOBS];
  m_pKVZLoaderJobs = new AKVZLoaderJob[MAX_NUM_KVZ_LOADER_JOBS];
  m_pSkeletonLoaderJobs = new ASkeletonDoneJob[MAX_NUM_SKELETON_LOADER_JOBS];
  m_pCollisionLoaderJobs = new ACollisionDoneJob[MAX_NUM_COLLISION_LOADER_JOBS];
  // One node per job: NUM_TOTAL_JOBS must cover the sum of the seven pool sizes, or the filling
  // below runs past the array.
  m_pJobNodes = new JobNode[NUM_TOTAL_JOBS];

  // Every node starts on its kind's free list, in pool order.
  TINT32 iNode = 0;
  // Runs from the last job to the first because PushFront reverses the order: with three jobs it
  // pushes 2, 1, 0 and the list reads 0, 1, 2. The array keeps its own type here, so that indexing
  // steps by the size of the real job class and not of the base class. iNode runs on from one pool
  // to the next.
  auto AddArray = [&](JobKind a_eKind, auto* a_pArray, TINT32 a_iCount) {
    for (TINT32 i = a_iCount - 1; i >= 0; i--)
    {
      JobNode& rNode = m_pJobNodes[iNode++];
      rNode.m_pJob = &a_pArray[i];
      m_aJobLists[a_eKind].m_oFree.PushFront(&rNode);
    }
  };
  AddArray(JobKind_Model, m_pModelLoaderJobs, MAX_NUM_MODEL_LOADER_JOBS);
  AddArray(JobKind_KeyLib, m_pKeyLibLoaderJobs, MAX_NUM_KEYLIB_LOADER_JOBS);
  AddArray(JobKind_Matlib, m_pMatlibLoaderJobs, MAX_NUM_MATLIB_LOADER_JOBS);
  AddArray(JobKind_Section, m_pSectionLoaderJobs, MAX_NUM_SECTION_LOADER_JOBS);
  AddArray(JobKind_KVZ, m_pKVZLoaderJobs, MAX_NUM_KVZ_LOADER_JOBS);
  AddArray(JobKind_Skeleton, m_pSkeletonLoaderJobs, MAX_NUM_SKELETON_LOADER_JOBS);
  AddArray(JobKind_Collision, m_pCollisionLoaderJobs, MAX_NUM_COLLISION_LOADER_JOBS);

  ACollisionModel::CreateCache();
}

ATerrainInterface::~ATerrainInterface()
{
  ReleaseWorldBounds();
  // With this flag off, the Update calls made while waiting below cannot ask for the stall screen.
  m_bIsLoaded = TFALSE;
  ACollisionModel::DestroyCache();
  FlushRendering();

  if (m_pTerrainVIS && !g_oSystemManager.Quitted())
  {
    // Running work drains without new decisions.
    UpdateUsedBlocks(ATerrainLODType_High);
    UpdateUsedBlocks(ATerrainLODType_Low);
    for (TINT32 i = 0; i < GetNumSections(); i++)
    {
      UpdateUsedBlocks(ATerrainLODType_High);
      UpdateUsedBlocks(ATerrainLODType_Low);
      ATerrainSection* pSection = GetSection(i);
      // Levels still queued are dropped, so the wait below covers only what is already loading.
      pSection->SetLODQueued(ATerrainLODType_High, TFALSE);
      pSection->SetLODQueued(ATerrainLODType_Low, TFALSE);
      // Moves the load screen on after every sixth section, at the indices 5, 11, 17 and so on.
      if (i % 6 == 5) ALoadScreenService::Get().UpdateLoadScreen();
    }
    // No section change either: the current section stays the decided one.
    m_fnGetCurrentVISGroup = NoSection;
    m_iPreviousSection = m_iCurrentSection;
    WaitUntilLoaded();
  }
  // Every job of the pools is done before they go (a library or locator
  // read may still run when the terrain counts as loaded).
  FlushJobs();
  if (AAssetStreamer* pStreamer = AAssetStreamer::GetSingleton())
  {
    // Jobs leave the used lists only through FlushJobs, so the loop alternates it with the
    // streamer's update until all the used lists are empty.
    for (;;)
    {
      TBOOL bInUse = TFALSE;
      for (const JobLists& rLists : m_aJobLists) bInUse = bInUse || !rLists.m_oUsed.IsEmpty();
      if (!bInUse) break;
      pStreamer->Update();
      FlushJobs();
    }
  }
  // Comes after the jobs are done, since they hold pointers to the sections, files and library
  // slots that go here.
  if (m_pTerrainVIS) ReleaseTerrainData();

  if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton()) pRenderer->FlushDyingResources();
  for (JobLists& rLists : m_aJobLists)
  {
    // The lists link the nodes themselves, so they are emptied before the node array is deleted.
    rLists.m_oFree.Clear();
    rLists.m_oUsed.Clear();
  }
  delete[] m_pJobNodes;
  m_oTerrainKVZ.Close();
  delete[] m_pModelLoaderJobs;
  delete[] m_pKeyLibLoaderJobs;
  delete[] m_pMatlibLoaderJobs;
  delete[] m_pSectionLoaderJobs;
  delete[] m_pKVZLoaderJobs;
  delete[] m_pSkeletonLoaderJobs;
  delete[] m_pCollisionLoaderJobs;
  delete[] m_szSkeletonFilePath;
  if (m_fnGetCurrentVISGroup == GetForcedSection || ms_fnUnforcedGetCurrentVISGroup)
  {
    ms_iForcedSection = -1;
    ms_fnUnforcedGetCurrentVISGroup = TNULL;
  }
}

void* ATerrainInterface::AllocatePersistent(TUINT32 a_uiSize, TUINT32 a_uiAlignment) const
{
  // Tries the persistent block first and falls back to the general heap, with a warning when a
  // block exists but is full. A terrain without a persistent block uses the heap from the start.
  if (ATerrainLODBlock* pBlock = GetPersistentBlock())
  {
    if (void* pMemory = pBlock->Allocate(a_uiSize, a_uiAlignment)) return pMemory;
    TUtil::Log(TUtil::LogType_Warning, "ATerrainInterface: the persistent block is full\n");
  }
  return TMemory::GetMemory()->Alloc(a_uiSize, a_uiAlignment, TNULL, TNULL, -1);
}

void ATerrainInterface::LoadFromFile(const char* a_szFileName, TBOOL a_bNoWait, TBOOL a_bStreamCollision)
{
  AHudService::Get().ClearTerrainSectionName();

  // A terrain loaded before goes first.
  if (m_pTerrainVIS)
  {
    while (AAssetStreamer::GetSingleton() && AAssetStreamer::GetSingleton()->HasActiveJobs()) AAssetStreamer::GetSingleton()->Update();
    ReleaseTerrainData();
  }
  // Stays off until the end of the load, so the Update calls made while waiting cannot ask for the
  // stall screen.
  m_bIsLoaded = TFALSE;
  m_oTerrainKVZ.Close();
  m_iPreviousSection = -1;

  // The common way out of a failed load. The record pointers lie in the file, so they are cleared
  // along with it. The flag goes back to true because no terrain counts as loaded: Update and
  // IsLoaded then have nothing to do.
  auto Fail = [&](const char* a_szProblem) {
    TUtil::Log(TUtil::LogType_Error, "ATerrainInterface: no terrain from '%s': %s\n", a_szFileName ? a_szFileName : "", a_szProblem);
    m_pTerrainVIS = TNULL;
    m_pOrderedVIS = TNULL;
    m_oTerrainKVZ.Close();
    m_bIsLoaded = TTRUE;
  };
  AAssetStreamer* pStreamer = AAssetStreamer::GetSingleton();
  if (!pStreamer) return Fail("there is no asset streamer");
  if (!a_szFileName || m_oTerrainKVZ.Load(a_szFileName, 0) != TKVZ::LOAD_OK) return Fail("the file could not be read");

  // The record is used in place, inside the loaded file, so the file has to stay open for as long
  // as m_pTerrainVIS is set.
  ATerrainVIS* pVIS = m_oTerrainKVZ.CastSymbol<ATerrainVIS>("terrainvis");
  const ATerrainOrderedVIS* pOrderedVIS = m_oTerrainKVZ.CastSymbol<const ATerrainOrderedVIS>("orderdvis");
  TBOOL bStream = a_bStreamCollision;
  // The mere presence of this symbol turns collision streaming off, whatever the caller asked for.
  // It has to be looked up before the symbol table is deleted.
  const TBOOL bPreload = m_oTerrainKVZ.GetSymbolAddress("preloadcollision") != TNULL;
  if (bPreload) bStream = TFALSE;
  m_oTerrainKVZ.DeleteSymbolTable();
  if (!pVIS) return Fail("it has no \"terrainvis\"");
  // Nothing of the record is touched before it is known to lie in the file.
  if (!TKVZRange(m_oTerrainKVZ).ContainsRecords(pVIS, 1)) return Fail("the visibility record lies outside the file");
  // Preloaded collision takes the file's persistent size, else the one given.
  const TUINT32 uiPersistentSize = bStream || bPreload ? pVIS->m_uiPersistentBlockSize : m_uiPreloadedCollisionSize;
  // Check returns null for a usable record, else a text that goes into the log.
  if (const char* szProblem = pVIS->Check(m_oTerrainKVZ, pOrderedVIS, bStream, uiPersistentSize)) return Fail(szProblem);

  // The record also holds run-time fields, such as the block arrays and library pointers. They are
  // cleared before any is filled, because ReleaseTerrainData frees whatever is set in them.
  pVIS->ClearRunTimeData();
  if (bPreload) m_uiPreloadedCollisionSize = uiPersistentSize;
  pVIS->m_uiPersistentBlockSize = uiPersistentSize;
  m_pTerrainVIS = pVIS;
  m_pOrderedVIS = pOrderedVIS;
  m_bCollisionStreamed = bStream;
  // The start section came with the constructor, before the number of sections was known. In a
  // terrain of 12 sections 11 stays, while 12 and -2 become -1, which means no section yet.
  if (m_iCurrentSection >= GetNumSections() || m_iCurrentSection < -1)
  {
    TUtil::Log(TUtil::LogType_Warning, "ATerrainInterface: the start section %d is not in the terrain\n", m_iCurrentSection);
    m_iCurrentSection = -1;
  }

  // The blocks.
  TBOOL bBlocks = TTRUE;
  // A size of 0 means no persistent block, and AllocatePersistent then uses the heap.
  if (pVIS->m_uiPersistentBlockSize != 0)
  {
    ATerrainLODBlock* pBlock = new ATerrainLODBlock(pVIS->m_uiPersistentBlockSize, "Terrain_Persistant");
    pVIS->m_pPersistentBlock = pBlock;
    bBlocks = pBlock->IsValid();
  }
  // Makes one set of blocks, or null for a count of zero. After the first block that gets no
  // memory, bBlocks stays false: no more are made, and the short-circuit keeps the missing entries
  // from being followed.
  auto MakeBlocks = [&](TINT32 a_iCount, TUINT32 a_uiSize, const char* a_szFormat) -> TPtr32<ATerrainLODBlock>* {
    if (a_iCount <= 0) return TNULL;
    TPtr32<ATerrainLODBlock>* pBlocks = new TPtr32<ATerrainLODBlock>[a_iCount];
    for (TINT32 i = 0; i < a_iCount; i++)
    {
      char szName[TMemory::kNameLength];
      snprintf(szName, sizeof(szName), a_szFormat, i);
      if (bBlocks) pBlocks[i] = new ATerrainLODBlock(a_uiSize, szName);
      bBlocks = bBlocks && pBlocks[i]->IsValid();
    }
    return pBlocks;
  };
  pVIS->m_ppHighBlocks = MakeBlocks(pVIS->m_iNumHighBlocks, pVIS->m_uiHighBlockSize, "Terrain_HighLOD_Block%d");
  pVIS->m_ppLowBlocks = MakeBlocks(pVIS->m_iNumLowBlocks, pVIS->m_uiLowBlockSize, "Terrain_LowLOD_Block%d");
  if (!bBlocks)
  {
    // Releasing has to come before Fail, which clears the record pointer that ReleaseTerrainData
    // works from.
    ReleaseTerrainData();
    return Fail("there is no memory for its blocks");
  }

  StartLocatorLoad();

  if (!TerrainInterfaceIsEmptyText(pVIS->GetMatlibName()))
  {
    AMatLibLoaderJob* pJob = GetFreeMatlibLoaderJob();
    void* pMemory = AllocatePersistent(sizeof(TKVZ), alignof(TKVZ));
    if (pJob && pMemory)
    {
      TKVZ* pFile = new (pMemory) TKVZ;
      if (ATerrainLODBlock* pBlock = GetPersistentBlock()) pBlock->SetupKVZAllocator(pFile);
      pVIS->m_pMatlibFile = pFile;
      ATerrainLODBlock* pBlock = GetPersistentBlock();
      // The job writes the library into the record when it is done, so the record must not go
      // while the job runs.
      pJob->Init(pVIS->GetMatlibName(), pFile, &pVIS->m_pMatlib, pBlock ? pBlock->GetMemBlock() : TMemory::GetMemory()->GetGlobalBlock());
      QueueJob(pJob);
    }
  }

  // Without streamed collision, the collision of every section is requested up front.
  if (!m_bCollisionStreamed)
    for (TINT32 i = 0; i < GetNumSections(); i++) GetSection(i)->LoadCollision();

  // When the caller does not wait, the jobs are still running on return and later Update calls
  // bring the terrain in. Otherwise the queued jobs are drained first, and WaitUntilLoaded then
  // sees to the levels that Update queues.
  if (!a_bNoWait)
  {
    while (pStreamer->HasActiveJobs()) pStreamer->Update();
    WaitUntilLoaded();
  }
  // Says that this call is over, not that the data has arrived; IsLoaded() answers that.
  m_bIsLoaded = TTRUE;
}

void ATerrainInterface::ReleaseTerrainData()
{
  // Frees in the reverse direction of the load: sections, locators and libraries first, then the
  // blocks that held them, and the file with the record last. Without a terrain it does nothing
  // more, so a repeated call is harmless.
  ReleaseWorldBounds();
  ATerrainVIS* pVIS = m_pTerrainVIS;
  if (!pVIS) return;
  for (TINT32 i = 0; i < pVIS->GetNumSections(); i++)
  {
    ATerrainSection* pSection = pVIS->GetSection(i);
    pSection->UnloadLOD(ATerrainLODType_High);
    pSection->UnloadLOD(ATerrainLODType_Low);
    if (ModelNode* pNode = pSection->m_pCollisionNode.Get())
    {
      pSection->m_pCollisionNode = TNULL;
      DestroyModelData(pNode);
    }
  }
  DestroyLocatorList();
  if (TKeyframeLibrary* pLibrary = pVIS->m_pKeyLibrary.Get())
  {
    if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton()) pRenderer->GetKeyframeLibraryManager().UnloadLibrary(pLibrary);
    pVIS->m_pKeyLibrary = TNULL;
  }
  if (AMaterialLibrary* pLibrary = pVIS->m_pMatlib.Get())
  {
    // The textures go while the library they belong to still exists.
    if (AMaterialLibraryManager* pManager = AMaterialLibraryManager::GetSingleton()) pManager->DestroyTextures(pLibrary);
    if (AMaterialLibraryManager::List* pList = AMaterialLibraryManager::List::GetSingleton()) pList->DestroyLibrary(pLibrary);
    pVIS->m_pMatlib = TNULL;
  }
  delete pVIS->m_pMatlibFile.Get();
  pVIS->m_pMatlibFile = TNULL;

  // Resources released above may still live in the blocks.
  if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton()) pRenderer->FlushDyingResources();
  // Handles the high and low arrays alike; the address of the array tells which count belongs to
  // it. A null array is skipped, and deleting an entry that was never made does nothing.
  for (TPtr32<TPtr32<ATerrainLODBlock>>* ppArray : {&pVIS->m_ppHighBlocks, &pVIS->m_ppLowBlocks})
  {
    TPtr32<ATerrainLODBlock>* pBlocks = ppArray->Get();
    const TINT32 iCount = ppArray == &pVIS->m_ppHighBlocks ? pVIS->m_iNumHighBlocks : pVIS->m_iNumLowBlocks;
    for (TINT32 i = 0; pBlocks && i < iCount; i++) delete pBlocks[i].Get();
    delete[] pBlocks;
    *ppArray = TNULL;
  }
  // Goes after the locator list and the files, which may have been placed in it.
  delete pVIS->m_pPersistentBlock.Get();
  pVIS->m_pPersistentBlock = TNULL;

  m_pTerrainVIS = TNULL;
  m_pOrderedVIS = TNULL;
  m_iPreviousSection = -1;
  for (TMaterial*& rpMaterial : m_apNightMaterials) rpMaterial = TNULL;
  // Closed at the end, because the record read throughout this method lies in this file.
  m_oTerrainKVZ.Close();
}

TBOOL ATerrainInterface::IsLoaded() const
{
  // No terrain counts as loaded, so that nobody waits for one. Otherwise the locator list must be
  // created and no section may have a level queued or loading, or collision loading. The terrain's
  // material library is not looked at here.
  if (!m_pTerrainVIS) return TTRUE;
  const ATerrainLocatorList* pList = m_pTerrainVIS->m_pLocatorList.Get();
  if (!pList || !pList->IsCreated()) return TFALSE;
  for (TINT32 i = 0; i < GetNumSections(); i++)
  {
    const ATerrainSection* pSection = GetSection(i);
    for (TINT32 l = 0; l < ATerrainLODType_NUMOF; l++)
      if (pSection->IsLODLoading(ATerrainLODType(l)) || pSection->IsLODQueued(ATerrainLODType(l))) return TFALSE;
    if (pSection->IsCollisionLoading()) return TFALSE;
  }
  return TTRUE;
}

void ATerrainInterface::WaitUntilLoaded()
{
  for (;;)
  {
    // Update starts the next queued level and the streamer carries out its jobs, so the loop needs
    // both to get anywhere. It blocks the caller until IsLoaded holds.
    Update();
    if (IsLoaded()) return;
    if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton()) pRenderer->Update(0.01f);
    if (AAssetStreamer* pStreamer = AAssetStreamer::GetSingleton()) pStreamer->Update();
  }
}

// The streaming decision

void ATerrainInterface::Update()
{
  if (!m_pTerrainVIS) return;
  UpdateNightMaterials();

  if (m_fnGetCurrentVISGroup)
  {
    // -1 keeps the last section without a word, for instance when the camera is in none. With 12
    // sections, 3 is taken, while 12 is logged and the last section also stays.
    const TINT32 iSection = m_fnGetCurrentVISGroup();
    if (iSection >= 0 && iSection < GetNumSections())
      m_iCurrentSection = iSection;
    else if (iSection != -1)
      TUtil::Log(TUtil::LogType_Warning, "ATerrainInterface: section %d is not in the terrain\n", iSection);
  }

  if (m_iCurrentSection >= 0)
  {
    // The blocks are marked for the new section first, then old wishes are dropped and new ones
    // queued. m_iPreviousSection may change only after the cancelling and the callback:
    // CancelUnrequiredJobs does nothing once both sections are equal, and the callback is handed
    // the old section, or null at the first change.
    if (m_iCurrentSection != m_iPreviousSection)
    {
      UpdateUsedBlocks(ATerrainLODType_High);
      UpdateUsedBlocks(ATerrainLODType_Low);
      UnqueueStreamingAssets();
      CancelUnrequiredJobs();
      if (m_fnOnVISGroupChanged)
        m_fnOnVISGroupChanged(GetSection(m_iCurrentSection), m_iPreviousSection >= 0 ? GetSection(m_iPreviousSection) : TNULL);
      m_iPreviousSection = m_iCurrentSection;
      QueueStreamingAssets();
    }

    // Standing where high detail is missing: the game waits.
    AStateStackService& rStates = AStateStackService::Get();
    if (m_bIsLoaded && rStates.GetNumStates() > 0)
    {
      // Once the stall is the current mode the request is not repeated, and Update runs on below
      // to load what is missing. Otherwise the game would wait without anything being started.
      const TBOOL bStalled = AGameMode::IsCurrent(AGameMode::MODE_TERRAIN_STALL);
      const TMatrix44* pCamera = ACameraService::Get().GetCameraMatrix();
      if (!bStalled && pCamera && !IsLoaded())
      {
        const TVector4& rPosition = pCamera->GetTranslation();
        if (GetSection(m_iCurrentSection)->FindUnloadedSectionBelow(rPosition))
        {
          AScreenRequest oStall(AScreenRequest::KIND_TERRAIN_STALL);
          rStates.Request(oStall);
          return;
        }
      }
    }

    // One level loads at a time: the next is started only when no section is loading either of its
    // levels.
    TBOOL bLoading = TFALSE;
    for (TINT32 i = 0; i < GetNumSections() && !bLoading; i++)
      bLoading = GetSection(i)->IsLODLoading(ATerrainLODType_High) || GetSection(i)->IsLODLoading(ATerrainLODType_Low);
    if (!bLoading && HasAnyLODsQueued()) LoadNextQueuedLOD();

    // A forced section lasts until everything it needs is there; then the callback it replaced
    // takes over again.
    if (m_fnGetCurrentVISGroup == GetForcedSection && IsLoaded())
    {
      m_fnGetCurrentVISGroup = ms_fnUnforcedGetCurrentVISGroup;
      ms_iForcedSection = -1;
      ms_fnUnforcedGetCurrentVISGroup = TNULL;
    }

    // Worked out anew, because a level may just have been started. While anything is queued or
    // loading, the repair below has to wait, as blocks may still be changing hands.
    bLoading = HasAnyLODsQueued();
    for (TINT32 i = 0; i < GetNumSections() && !bLoading; i++)
      bLoading = GetSection(i)->IsLODLoading(ATerrainLODType_High) || GetSection(i)->IsLODLoading(ATerrainLODType_Low);
    if (bLoading)
    {
      FlushJobs();
      return;
    }

    // Settled: levels whose readiness a block steal took are loaded again.
    if (m_pOrderedVIS)
    {
      const ATerrainOrderedVIS& rList = m_pOrderedVIS[m_iCurrentSection];
      for (TINT32 e = 0; e < rList.m_iNumEntries; e++)
      {
        const ATerrainOrderedVIS::Entry& rEntry = rList.m_pEntries.Get()[e];
        ATerrainSection* pSection = GetSection(rEntry.m_uiSection);
        const ATerrainLODType eType = ATerrainLODType(rEntry.m_uiLODType);
        // Loaded but not ready is the state AllocateLODBlock leaves behind when it has begun to
        // take a block and was not asked again.
        if (!pSection->IsLODLoaded(eType) || pSection->IsLODReady(eType)) continue;
        // The device must be done with the level before its resources go. The level is then queued
        // again if the current section still wants it, and a later Update loads it.
        FlushRendering();
        pSection->UnloadLOD(eType);
        QueueStreamingAssets();
      }
    }
  }
  FlushJobs();
}

void ATerrainInterface::LoadNextQueuedLOD()
{
  // Starts one level and returns. The ordered list of the current section decides first, then the
  // current section's high detail, then the sections by index. Needs a valid current section,
  // which Update has checked.
  ATerrainSection* pCurrent = GetSection(m_iCurrentSection);
  if (m_pOrderedVIS)
  {
    const ATerrainOrderedVIS& rList = m_pOrderedVIS[m_iCurrentSection];
    for (TINT32 e = 0; e < rList.m_iNumEntries; e++)
    {
      const ATerrainOrderedVIS::Entry& rEntry = rList.m_pEntries.Get()[e];
      ATerrainSection* pSection = GetSection(rEntry.m_uiSection);
      if (!pSection->IsLODQueued(ATerrainLODType(rEntry.m_uiLODType))) continue;
      pSection->LoadLOD(ATerrainLODType(rEntry.m_uiLODType));
      return;
    }
    // A queued level the list does not name loads in the default order.
  }
  if (pCurrent->IsLODQueued(ATerrainLODType_High))
  {
    pCurrent->LoadLOD(ATerrainLODType_High);
    return;
  }
  for (TINT32 i = 0; i < GetNumSections(); i++)
  {
    ATerrainSection* pSection = GetSection(i);
    for (TINT32 l = 0; l < ATerrainLODType_NUMOF; l++)
    {
      if (!pSection->IsLODQueued(ATerrainLODType(l))) continue;
      pSection->LoadLOD(ATerrainLODType(l));
      return;
    }
  }
}

void ATerrainInterface::QueueStreamingAssets()
{
  // Only adds wishes; old ones are removed by UnqueueStreamingAssets.
  if (!TVERIFY(m_iCurrentSection != -1) || !m_pTerrainVIS || m_iCurrentSection >= GetNumSections()) return;
  ATerrainSection* pCurrent = GetSection(m_iCurrentSection);
  for (TINT32 i = 0; i < GetNumSections(); i++)
  {
    // The visibility entry is itself the level wanted for that section, and other values mean
    // none. If the current section 2 holds the low level for section 5, the low level of 5 is
    // queued unless it is loaded, loading or queued already.
    const TINT8 iVisibility = pCurrent->GetVisibility(i);
    if (iVisibility != ATerrainLODType_High && iVisibility != ATerrainLODType_Low) continue;
    ATerrainSection* pSection = GetSection(i);
    const ATerrainLODType eType = ATerrainLODType(iVisibility);
    if (!pSection->IsLODLoaded(eType) && !pSection->IsLODLoading(eType) && !pSection->IsLODQueued(eType)) pSection->SetLODQueued(eType, TTRUE);
  }
  // The current section always wants its high detail.
  if (!pCurrent->IsLODLoaded(ATerrainLODType_High) && !pCurrent->IsLODLoading(ATerrainLODType_High))
    pCurrent->SetLODQueued(ATerrainLODType_High, TTRUE);
}

void ATerrainInterface::UnqueueStreamingAssets()
{
  for (TINT32 i = 0; i < GetNumSections(); i++) GetSection(i)->Unqueue();
}

TBOOL ATerrainInterface::HasAnyLODsQueued() const
{
  for (TINT32 i = 0; i < GetNumSections(); i++)
    if (GetSection(i)->IsLODQueued(ATerrainLODType_High) || GetSection(i)->IsLODQueued(ATerrainLODType_Low)) return TTRUE;
  return TFALSE;
}

void ATerrainInterface::UpdateUsedBlocks(TINT8 a_eLODType)
{
  if (!m_pTerrainVIS) return;
  const TBOOL bHigh = a_eLODType == ATerrainLODType_High;
  TPtr32<ATerrainLODBlock>* pBlocks = bHigh ? m_pTerrainVIS->m_ppHighBlocks.Get() : m_pTerrainVIS->m_ppLowBlocks.Get();
  const TINT32 iCount = bHigh ? m_pTerrainVIS->m_iNumHighBlocks : m_pTerrainVIS->m_iNumLowBlocks;
  if (!pBlocks) return;
  const TBOOL bCurrent = m_iCurrentSection >= 0 && m_iCurrentSection < GetNumSections();
  // Marks are worked out from scratch: all free, then the needed ones in use. Free only allows
  // reuse. The block keeps its owner and contents until AllocateLODBlock takes it, so a section
  // that comes back into view soon need not be loaded again.
  for (TINT32 b = 0; b < iCount; b++) pBlocks[b]->MarkFree();
  for (TINT32 b = 0; b < iCount; b++)
  {
    ATerrainSection* pOwner = pBlocks[b]->GetSection();
    if (!pOwner || !bCurrent) continue;
    const TINT32 iOwner = GetSectionIndex(pOwner);
    // The current section keeps its high block even if its own visibility entry does not ask for
    // it. Without a valid current section every block stays free.
    if ((bHigh && iOwner == m_iCurrentSection) || GetSection(m_iCurrentSection)->GetVisibility(iOwner) == a_eLODType) pBlocks[b]->MarkInUse();
  }
}

void ATerrainInterface::CancelUnrequiredJobs()
{
  // Nothing to cancel at the first section or without a change. Otherwise a load the new section
  // does not want is stopped. As Update loads one level at a time, the first one found is enough,
  // and CancelStreaming drops all of the streamer's queued jobs. The current section's own load is
  // left to finish.
  if (m_iCurrentSection == m_iPreviousSection || m_iPreviousSection < 0) return;
  for (TINT32 i = 0; i < GetNumSections(); i++)
  {
    ATerrainSection* pSection = GetSection(i);
    ATerrainLODType eType;
    if (pSection->IsLODLoading(ATerrainLODType_High))
      eType = ATerrainLODType_High;
    else if (pSection->IsLODLoading(ATerrainLODType_Low))
      eType = ATerrainLODType_Low;
    else
      continue;
    // Only the first loading section is looked at.
    if (i != m_iCurrentSection && GetSection(m_iCurrentSection)->GetVisibility(i) != eType) CancelStreaming();
    return;
  }
}

void ATerrainInterface::CancelStreaming()
{
  if (AAssetStreamer* pStreamer = AAssetStreamer::GetSingleton()) pStreamer->CancelQueuedJobs();
}

ATerrainLODBlock* ATerrainInterface::AllocateLODBlock(TINT8 a_eLODType, ATerrainSection* a_pSection)
{
  // A null result often means not yet rather than never: taking a block from another section is
  // spread over several requests, and the caller has to ask again.
  if (!m_pTerrainVIS) return TNULL;
  const TBOOL bHigh = a_eLODType == ATerrainLODType_High;
  TPtr32<ATerrainLODBlock>* pBlocks = bHigh ? m_pTerrainVIS->m_ppHighBlocks.Get() : m_pTerrainVIS->m_ppLowBlocks.Get();
  const TINT32 iCount = bHigh ? m_pTerrainVIS->m_iNumHighBlocks : m_pTerrainVIS->m_iNumLowBlocks;
  if (!pBlocks) return TNULL;

  const ATerrainLODType eType = ATerrainLODType(a_eLODType);
  ATerrainLODBlock* pChosen = TNULL;
  for (TINT32 b = 0; b < iCount; b++)
  {
    ATerrainLODBlock* pBlock = pBlocks[b].Get();
    if (pBlock->IsInUse()) continue;
    ATerrainSection* pOwner = pBlock->GetSection();
    // A block without an owner is the best choice and ends the search.
    if (!pOwner)
    {
      pChosen = pBlock;
      break;
    }
    // Jobs are still filling this block, so it cannot be taken.
    if (pOwner->IsLODLoading(eType)) continue;
    // Among owned blocks the one used longest ago wins: with last accesses of 40, 12 and 25, the
    // block with 12 is chosen.
    if (!pChosen || pBlock->GetLastAccess() < pChosen->GetLastAccess()) pChosen = pBlock;
  }
  if (!pChosen) return TNULL;

  // Taken from another section a step per request.
  if (ATerrainSection* pOwner = pChosen->GetSection())
  {
    const ATerrainLODType eOwned = ATerrainLODType(pChosen->GetLODType());
    // If the same block is chosen each time, the first request clears its readiness, the second
    // unloads its material library, the third unloads the level and the fourth gets the block. A
    // block whose owner has nothing loaded, loading or queued at that level changes hands at once.
    if (pOwner->IsLODReady(eOwned))
    {
      pOwner->SetLODReady(eOwned, TFALSE);
      return TNULL;
    }
    if (pOwner->IsLODLoaded(eType) || pOwner->IsLODLoading(eType) || pOwner->IsLODQueued(eType))
    {
      if (pOwner->IsMatlibLoaded(eOwned))
      {
        pOwner->SetLODReady(eOwned, TFALSE);
        pOwner->UnloadMatlib(eOwned);
      }
      else
      {
        pOwner->UnloadLOD(eOwned);
      }
      return TNULL;
    }
    pOwner->UnloadLOD(eOwned);
  }
  pChosen->Assign(a_pSection, TUINT8(a_eLODType));
  return pChosen;
}

// Job pools

AMainThreadJob* ATerrainInterface::GetFreeJob(JobKind a_eKind, const char* a_szExpression, const char* a_szMessage)
{
  JobLists& rLists = m_aJobLists[a_eKind];
  // An empty pool gives null, so callers have to test the result or make sure of a free job
  // beforehand. The job counts as used from here on and comes back when FlushJobs finds it
  // finished.
  if (!TVERIFY_TEXT(!rLists.m_oFree.IsEmpty(), a_szExpression, a_szMessage)) return TNULL;
  JobNode* pNode = &*rLists.m_oFree.PopFront();
  rLists.m_oUsed.PushFront(pNode);
  return pNode->m_pJob;
}

AKVZLoaderJob* ATerrainInterface::GetFreeKVZLoaderJob()
{
  // The cast here and in the functions below holds because the constructor put only jobs of that
  // one class on each list.
  return static_cast<AKVZLoaderJob*>(GetFreeJob(JobKind_KVZ, "m_FreeKVZLoaderJobs.Size() > 0", "No free AKVZLoaderJobs left!"));
}

ASkeletonDoneJob* ATerrainInterface::GetFreeSkeletonLoaderJob()
{
  return static_cast<ASkeletonDoneJob*>(GetFreeJob(JobKind_Skeleton, "m_FreeSkeletonLoaderJobs.Size() > 0", "No free ASkeletonDoneJobs left!"));
}

AMatLibLoaderJob* ATerrainInterface::GetFreeMatlibLoaderJob()
{
  return static_cast<AMatLibLoaderJob*>(GetFreeJob(JobKind_Matlib, "m_FreeMatlibLoaderJobs.Size() > 0", "No free AMatlibLoaderJobs left!"));
}

ACollisionDoneJob* ATerrainInterface::GetFreeCollisionLoaderJob()
{
  return static_cast<ACollisionDoneJob*>(GetFreeJob(JobKind_Collision, "m_FreeCollisionLoaderJobs.Size() > 0", "No free ACollisionDoneJob left!"));
}

AModelLoaderJob* ATerrainInterface::GetFreeModelLoaderJob()
{
  return static_cast<AModelLoaderJob*>(GetFreeJob(JobKind_Model, "m_FreeModelLoaderJobs.Size() > 0", "No free AModelLoaderJob left!"));
}

ASectionDoneJob* ATerrainInterface::GetFreeSectionLoaderJob()
{
  return static_cast<ASectionDoneJob*>(GetFreeJob(JobKind_Section, "m_FreeSectionLoaderJobs.Size() > 0", "No free ASectionDoneJob left!"));
}

TINT32 ATerrainInterface::GetNumFreeJobs(JobKind a_eKind) const
{
  return m_aJobLists[a_eKind].m_oFree.Size();
}

void ATerrainInterface::QueueJob(AMainThreadJob* a_pJob)
{
  AAssetStreamer* pStreamer = AAssetStreamer::GetSingleton();
  // The streamer gets a pointer to a job that stays in its pool, which is why the destructor waits
  // for used jobs before it deletes the pools.
  if (TVERIFY(pStreamer && a_pJob)) pStreamer->AddMainThreadJob(a_pJob);
}

void ATerrainInterface::MoveAllFinishedJobs(T2SList<JobNode>& a_rFree, T2SList<JobNode>& a_rUsed)
{
  for (auto it = a_rUsed.Begin(); it != a_rUsed.End();)
  {
    JobNode* pNode = &*it;
    // Steps on before the node is moved, because moving it to the free list changes its links.
    ++it;
    if (!pNode->m_pJob->IsFinished()) continue;
    a_rUsed.Erase(pNode);
    a_rFree.PushFront(pNode);
  }
}

void ATerrainInterface::FlushJobs()
{
  for (JobLists& rLists : m_aJobLists) MoveAllFinishedJobs(rLists.m_oFree, rLists.m_oUsed);
}

// Current section

TINT32 ATerrainInterface::GetForcedSection()
{
  // The address of this function is also the mark of a forced section: ForceSection, Update and
  // the destructor compare the callback with it.
  return ms_iForcedSection;
}

TINT32 ATerrainInterface::GetSectionPlayerIsIn()
{
  TASSERT_TEXT(IsSingletonCreated(), "TTRUE == IsSingletonCreated()", "TASSERT");
  // A static callback, so it finds the terrain through the singleton. The position tested is the
  // camera's.
  ATerrainInterface* pTerrain = GetSingleton();
  const TMatrix44* pCamera = ACameraService::Get().GetCameraMatrix();
  if (!pTerrain || !pTerrain->m_pTerrainVIS || !pCamera) return -1;
  const TVector4& rPosition = pCamera->GetTranslation();
  const TINT32 iCurrent = pTerrain->m_iCurrentSection;
  // The current section is tried first, so a point that lies in two sections does not switch back
  // and forth: inside both 2 and 5 with 5 current, the answer stays 5, though the search below
  // would give 2.
  if (iCurrent >= 0 && iCurrent < pTerrain->GetNumSections() && pTerrain->GetSection(iCurrent)->IsPointInside(rPosition)) return iCurrent;
  for (TINT32 i = 0; i < pTerrain->GetNumSections(); i++)
    if (pTerrain->GetSection(i)->IsPointInside(rPosition)) return i;
  return -1;
}

void ATerrainInterface::ForceSection(TINT32 a_iSection, TBOOL a_bWait)
{
  if (!m_pTerrainVIS || a_iSection < 0 || a_iSection >= GetNumSections())
  {
    TUtil::Log(TUtil::LogType_Warning, "ATerrainInterface: section %d cannot be forced\n", a_iSection);
    return;
  }
  // A section forced already keeps the callback it will give back.
  if (m_fnGetCurrentVISGroup != GetForcedSection) ms_fnUnforcedGetCurrentVISGroup = m_fnGetCurrentVISGroup;
  ms_iForcedSection = a_iSection;
  m_fnGetCurrentVISGroup = GetForcedSection;
  // Without waiting, the section stays forced until a later Update finds everything loaded.
  if (a_bWait)
  {
    FlushRendering();
    WaitUntilLoaded();
  }
}

void ATerrainInterface::ReloadSkeleton(const char* a_szFileName)
{
  if (!m_pTerrainVIS) return;
  // The old list goes first, and that call waits for the jobs that still fill it.
  DestroyLocatorList();
  m_bIsLoaded = TFALSE;

  const size_t uiLength = a_szFileName ? strlen(a_szFileName) : 0;
  // The record keeps only a pointer, so the path is copied into memory this object owns. A null
  // name becomes an empty string.
  char* szPath = new char[uiLength + 1];
  if (uiLength) memcpy(szPath, a_szFileName, uiLength);
  szPath[uiLength] = '\0';
  m_pTerrainVIS->m_szLocatorFile = szPath;
  // The old copy goes only after the new one is made, since the caller may pass the very path
  // GetSkeletonFilePath returned.
  delete[] m_szSkeletonFilePath;
  m_szSkeletonFilePath = szPath;

  StartLocatorLoad();
  AAssetStreamer* pStreamer = AAssetStreamer::GetSingleton();
  while (pStreamer && pStreamer->HasActiveJobs())
  {
    pStreamer->Update();
    // Gives the loading threads time instead of spinning.
    ThreadSleep(20);
  }
  WaitUntilLoaded();
  m_bIsLoaded = TTRUE;
}

// Locators

void ATerrainInterface::StartLocatorLoad()
{
  if (!m_pTerrainVIS) return;
  void* pListMemory = AllocatePersistent(sizeof(ATerrainLocatorList), alignof(ATerrainLocatorList));
  void* pFileMemory = AllocatePersistent(sizeof(TKVZ), alignof(TKVZ));
  if (!pListMemory || !pFileMemory)
  {
    if (pListMemory) TFree(pListMemory);
    if (pFileMemory) TFree(pFileMemory);
    TUtil::Log(TUtil::LogType_Error, "ATerrainInterface: no memory for the locators\n");
    return;
  }
  ATerrainLocatorList* pList = new (pListMemory) ATerrainLocatorList;
  TKVZ* pFile = new (pFileMemory) TKVZ;
  if (ATerrainLODBlock* pBlock = GetPersistentBlock()) pBlock->SetupKVZAllocator(pFile);
  // The list is visible at once but not yet created, which keeps IsLoaded false until its job is
  // done.
  m_pTerrainVIS->m_pLocatorList = pList;

  // Finished jobs go back to their pools first. Both kinds are then checked together, so that no
  // read job is taken without a job to follow it.
  FlushJobs();
  if (GetNumFreeJobs(JobKind_KVZ) < 1 || GetNumFreeJobs(JobKind_Skeleton) < 1)
  {
    TUtil::Log(TUtil::LogType_Error, "ATerrainInterface: no free job for the locator file\n");
    // Creating the list from the unread file keeps IsLoaded from waiting for jobs that were never
    // queued.
    pList->Create(pFile);
    return;
  }
  AKVZLoaderJob* pReadJob = GetFreeKVZLoaderJob();
  pReadJob->Init(pFile, m_pTerrainVIS->GetLocatorFileName() ? m_pTerrainVIS->GetLocatorFileName() : "");
  ASkeletonDoneJob* pDoneJob = GetFreeSkeletonLoaderJob();
  pDoneJob->Init(pList, pReadJob);
  // The read goes in before the job that builds the list from what was read.
  QueueJob(pReadJob);
  QueueJob(pDoneJob);
}

void ATerrainInterface::DestroyLocatorList()
{
  if (!m_pTerrainVIS) return;
  ATerrainLocatorList* pList = m_pTerrainVIS->m_pLocatorList.Get();
  if (!pList) return;
  // Its jobs still hold it: they finish first.
  if (!pList->IsCreated())
  {
    AAssetStreamer* pStreamer = AAssetStreamer::GetSingleton();
    while (pStreamer && pStreamer->HasActiveJobs()) pStreamer->Update();
  }
  m_pTerrainVIS->m_pLocatorList = TNULL;
  // Built with placement new in memory from AllocatePersistent, so the destructor is called by
  // hand and the memory freed separately.
  pList->~ATerrainLocatorList();
  TFree(pList);
}

ATerrainLocatorList* ATerrainInterface::GetLocatorList() const
{
  TASSERT_TEXT(m_pTerrainVIS != TNULL, "TDebug_IsValidAddress( m_pTerrainVIS )", "TASSERT");
  return m_pTerrainVIS ? m_pTerrainVIS->m_pLocatorList.Get() : TNULL;
}

const char* ATerrainInterface::GetSkeletonFilePath() const
{
  return m_pTerrainVIS ? m_pTerrainVIS->GetLocatorFileName() : TNULL;
}

const ATerrainLocator* ATerrainInterface::FindLocator(const char* a_szName) const
{
  const ATerrainLocatorList* pList = m_pTerrainVIS ? m_pTerrainVIS->m_pLocatorList.Get() : TNULL;
  return pList ? pList->FindLocator(a_szName) : TNULL;
}

void ATerrainInterface::GetLocatorTransform(const char* a_szName, TMatrix44& a_rOut) const
{
  const ATerrainLocator* pLocator = FindLocator(a_szName);
  if (!TVERIFY_TEXT(pLocator != TNULL, "pLocator != TNULL", "TASSERT"))
  {
    // A missing name trips the check but still gives the caller a usable matrix.
    a_rOut = TMatrix44::IDENTITY;
    return;
  }
  m_pTerrainVIS->m_pLocatorList->GetWorldMatrix(*pLocator, a_rOut);
}

TVector4 ATerrainInterface::GetLocatorPos(const char* a_szName) const
{
  const ATerrainLocator* pLocator = FindLocator(a_szName);
  // A missing locator gives the origin as a point, with w at 1.
  if (!TVERIFY_TEXT(pLocator != TNULL, "pLocator != TNULL", "TASSERT")) return TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  TMatrix44 oWorld;
  m_pTerrainVIS->m_pLocatorList->GetWorldMatrix(*pLocator, oWorld);
  return oWorld.GetTranslation();
}

TBOOL ATerrainInterface::GetLocatorPosAndDir(const char* a_szName, TVector4& a_rPosition, TVector4& a_rDirection) const
{
  const ATerrainLocatorList* pList = m_pTerrainVIS ? m_pTerrainVIS->m_pLocatorList.Get() : TNULL;
  return pList && pList->GetLocatorPosAndDir(a_szName, a_rPosition, a_rDirection);
}

void ATerrainInterface::GetLocatorPosAndRot(const char* a_szName, TVector4& a_rPosition, TQuaternion& a_rRotation) const
{
  const ATerrainLocator* pLocator = FindLocator(a_szName);
  if (!TVERIFY_TEXT(pLocator != TNULL, "pLocator != TNULL", "TASSERT"))
  {
    a_rPosition.Set(0.0f, 0.0f, 0.0f, 1.0f);
    a_rRotation = TQuaternion();
    return;
  }
  TMatrix44 oWorld;
  m_pTerrainVIS->m_pLocatorList->GetWorldMatrix(*pLocator, oWorld);
  a_rPosition = oWorld.GetTranslation();
  const TVector4& rRow = oWorld.AsBasisVector4(1);
  a_rRotation.Set(-rRow.x, -rRow.y, -rRow.z, 1.0f);
}

TVector4& ATerrainInterface::GetLocatorPosAndAxis(const char* a_szName, TVector4& a_rPosition, TVector4& a_rAxis, TINT32 a_iAxis) const
{
  const ATerrainLocator* pLocator = FindLocator(a_szName);
  // Here a missing locator raises no check; both outputs become (0, 0, 0, 1). Axis 3 is accepted
  // and picks the translation row.
  if (!pLocator || a_iAxis < 0 || a_iAxis > 3)
  {
    a_rPosition.Set(0.0f, 0.0f, 0.0f, 1.0f);
    a_rAxis.Set(0.0f, 0.0f, 0.0f, 1.0f);
    return a_rPosition;
  }
  TMatrix44 oWorld;
  m_pTerrainVIS->m_pLocatorList->GetWorldMatrix(*pLocator, oWorld);
  const TVector4& rRow = oWorld.AsBasisVector4(a_iAxis);
  // The chosen row is negated: a row of (0, 0, 1) gives the axis (0, 0, -1), with w set to 1.
  a_rAxis.Set(-rRow.x, -rRow.y, -rRow.z, 1.0f);
  a_rPosition = oWorld.GetTranslation();
  return a_rPosition;
}

// Sections

TINT32 ATerrainInterface::GetSectionIndex(const ATerrainSection* a_pSection) const
{
  if (!m_pTerrainVIS || !a_pSection) return -1;
  // The index is the distance from the start of the section array, so the fifth section gives 4. A
  // result outside the array becomes -1.
  const TINT32 iIndex = TINT32(a_pSection - m_pTerrainVIS->m_pSections.Get());
  return iIndex >= 0 && iIndex < GetNumSections() ? iIndex : -1;
}

ATerrainSection* ATerrainInterface::FindSection(const char* a_szName) const
{
  if (!m_pTerrainVIS || !a_szName) return TNULL;
  for (TINT32 i = 0; i < GetNumSections(); i++)
  {
    const char* szName = GetSection(i)->GetName();
    // Case does not matter, sections without a name are passed over, and the first match wins.
    if (szName && T2String8::CompareNoCase(szName, a_szName) == 0) return GetSection(i);
  }
  return TNULL;
}

TINT32 ATerrainInterface::GetSectionIndex(const char* a_szName) const
{
  // An unknown name becomes a null section, for which the other overload gives -1.
  return GetSectionIndex(FindSection(a_szName));
}

const TWCHAR* ATerrainInterface::GetSectionLocalisedName(const char* a_szName)
{
  // Several section names may share one string: "Golf" and "Golfnorth" both lead to 262. A name
  // that is not listed gives null, as does a missing locale.
  static const struct
  {
    const char* szName;
    TINT32 iStringID;
  } s_aNames[] = {
      {"Hilltop", 256},     {"Meadownorth", 257}, {"Meadowsouth", 258}, {"Gopher", 259},          {"Pond", 260},        {"Junkyard", 261},
      {"Golf", 262},        {"Golfnorth", 262},   {"Pellow", 263},      {"Woods", 264},           {"Woodsgopher", 264}, {"Woodsgolf", 264},
      {"Woodspellow", 264}, {"Northpathpellow", 265}, {"Gulch", 266},   {"Gulchbridge", 266},
  };
  if (!a_szName) return TNULL;
  for (const auto& rRow : s_aNames)
  {
    if (T2String8::CompareNoCase(rRow.szName, a_szName) != 0) continue;
    T2Locale* pLocale = T2Locale::GetSingleton();
    return pLocale ? pLocale->GetString(rRow.iStringID) : TNULL;
  }
  return TNULL;
}

// Model nodes

ATerrainInterface::ModelNode* ATerrainInterface::CreateModelInstance(ModelNode* a_pNode, const char* a_szModelName, const char* a_szType)
{
  if (!TVERIFY(a_pNode != TNULL)) return TNULL;
  TManagedModel& rModel = a_pNode->GetManagedModel();
  // A model the node already holds is kept; the name is used only when there is none.
  if (!rModel.GetModel() && !TerrainInterfaceIsEmptyText(a_szModelName)) rModel.Create(a_szModelName, AAssetLoader::GetAssetKVZ(AAssetType(0)));
  TModel* pModel = rModel.GetModel();
  // A model that did not load leaves the node uncreated (logged by its job).
  if (!pModel || a_pNode->m_bCreated) return a_pNode;

  TSceneObject* pObject = rModel.CreateSceneObject(TNULL);
  a_pNode->m_pSceneObject = pObject;
  TTransformObject& rTransform = pObject->GetTransform();
  // A quarter turn about the x axis, 1.5707964 being half of pi. The result is read back as a
  // matrix and set again in that form.
  rTransform.SetEuler(TVector3(1.5707964f, 0.0f, 0.0f));
  rTransform.SetTranslate(TVector3(0.0f, 0.0f, 0.0f));
  TMatrix44 oMatrix;
  rTransform.GetLocalMatrixImp(oMatrix);
  rTransform.SetMatrix(oMatrix);
  pObject->GetFadeDistances().Set(1.0f, 1.0f);
  pObject->GetFadeParams().Set(10000000.0f, 10000001.0f);
  pObject->EnableSkeletonUpdate();
  pObject->EnableOpacity();

  // Models without collision meshes get no collision set.
  if (pModel->GetNumCollisionMeshes() > 0)
  {
    a_pNode->m_pCollisionSet = new ACollisionModelSet;
    a_pNode->m_pCollisionSet->Create(pModel);
    a_pNode->m_oCollisionData.Setup(a_pNode->m_pCollisionSet, pObject);
  }

  SetupRendering(a_pNode);

  if (a_szType)
  {
    TASSERT_TEXT(strlen(a_szType) <= ModelNode::TYPE_NAME_MAX_SIZE,
                 "TStringManager::String8Length( a_szType ) <= ATerrainSection::ModelNode::TYPE_NAME_MAX_SIZE", "TASSERT");
    // The copy may fill all TYPE_NAME_MAX_SIZE characters, so the end is written after them and
    // the buffer needs one more. Longer names are cut off.
    T2String8::Copy(a_pNode->m_szTypeName, a_szType, ModelNode::TYPE_NAME_MAX_SIZE);
    a_pNode->m_szTypeName[ModelNode::TYPE_NAME_MAX_SIZE] = '\0';
  }
  m_oModelNodes.PushBack(a_pNode);
  // Marks the node as done, so a second call returns early and does not link it into the list
  // twice.
  a_pNode->m_bCreated = TTRUE;
  return a_pNode;
}

void ATerrainInterface::DestroyModelData(ModelNode* a_pNode)
{
  if (!TVERIFY_TEXT(a_pNode != TNULL, "TDebug_IsValidAddress( a_pModelData )", "TASSERT")) return;
  // A node whose model never loaded was not put into the list, so the link is tested before it is
  // erased.
  if (a_pNode->IsLinked()) m_oModelNodes.Erase(a_pNode);
  a_pNode->~ModelNode();
  TFree(a_pNode);
}

TINT32 ATerrainInterface::GetCollisionModelSectionIndex(const ModelNode* a_pNode) const
{
  if (!m_pTerrainVIS || !a_pNode) return -1;
  // Compares addresses only, so the node itself is not read. -1 means that no section holds it as
  // its collision node.
  for (TINT32 i = 0; i < GetNumSections(); i++)
    if (GetSection(i)->GetCollisionNode() == a_pNode) return i;
  return -1;
}
