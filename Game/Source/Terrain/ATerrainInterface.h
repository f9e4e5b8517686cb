// The terrain of the current level. It owns the level's terrain file and
// its visibility record, decides every frame which section the viewer is
// in, works out which sections must be resident and at which level of
// detail, streams them in through the asset streamer with fixed pools of
// loader jobs, gives back memory no longer wanted, and pushes the
// loading-stall state when the viewer reaches a section whose detail is not
// in yet. It answers ray, sphere, box and ground queries against the
// collision of the loaded sections, finds locators, and draws the sections.
//
//   ATerrainInterface* pTerrain = new ATerrainInterface(4, 5242880, 7340032, iStartSection);
//   pTerrain->LoadFromFile("Data\\Terrain\\farm\\farm.kvz", TFALSE, TTRUE);
//   ...every frame: pTerrain->Update(); ... pTerrain->Render();
//
// Bad terrain data (indices, counts or pointers outside the file, or more
// than the blocks and job pools can hold) is logged and treated as no
// terrain. Main thread only; the files are read on the loader thread.
#pragma once

#include "Assets/AKVZLoaderJob.h"
#include "Assets/AKeyLibLoaderJob.h"
#include "Assets/AMatLibLoaderJob.h"
#include "Assets/AModelLoaderJob.h"
#include "Assets/ASectionDoneJob.h"
#include "Assets/ASkeletonDoneJob.h"
#include "Assets/ACollisionDoneJob.h"
#include "File/TKVZ.h"
#include "Math/TOBBox.h"
#include "Math/TVector3.h"
#include "Math/TVector4.h"
#include "Terrain/ATerrainLocatorList.h"
#include "Terrain/ATerrainSection.h"
#include "Terrain/ATerrainVIS.h"
#include "Vorlen/T2SList.h"
#include "Vorlen/TSingleton.h"

namespace Vorlen {
class TMaterial;
}

class ACollisionModelRayHitList;
class ATerrainLODBlock;

class ATerrainInterface : public Vorlen::TSingleton<ATerrainInterface>
{
public:
  typedef ATerrainSection::ModelNode ModelNode;
  typedef Vorlen::TINT32 (*t_GetCurrentVISGroup)();
  typedef void (*t_OnVISGroupChanged)(ATerrainSection* a_pNewSection, ATerrainSection* a_pOldSection);
  typedef void (*t_ModelNodeCallback)(ModelNode* a_pNode);

  static constexpr Vorlen::TINT32 MAX_NUM_MODEL_LOADER_JOBS = 128;
  static constexpr Vorlen::TINT32 MAX_NUM_MATLIB_LOADER_JOBS = 10;
  static constexpr Vorlen::TINT32 MAX_NUM_KEYLIB_LOADER_JOBS = 10;
  static constexpr Vorlen::TINT32 MAX_NUM_SECTION_LOADER_JOBS = 32;
  static constexpr Vorlen::TINT32 MAX_NUM_KVZ_LOADER_JOBS = 2;
  static constexpr Vorlen::TINT32 MAX_NUM_SKELETON_LOADER_JOBS = 2;
  static constexpr Vorlen::TINT32 MAX_NUM_COLLISION_LOADER_JOBS = 64;
  static constexpr Vorlen::TINT32 NUM_TOTAL_JOBS = MAX_NUM_MODEL_LOADER_JOBS + MAX_NUM_MATLIB_LOADER_JOBS + MAX_NUM_KEYLIB_LOADER_JOBS +
                                                   MAX_NUM_SECTION_LOADER_JOBS + MAX_NUM_KVZ_LOADER_JOBS + MAX_NUM_SKELETON_LOADER_JOBS +
                                                   MAX_NUM_COLLISION_LOADER_JOBS;
  static constexpr Vorlen::TINT32 NUM_LIGHT_MAGS = 12;
  // Faces of collision-group types 1 to 13, 16, 17 and 19 are not probed
  // for sections.
  static constexpr Vorlen::TUINT32 SECTION_RAY_IGNORE_GROUPS = 0xB3FFE;

  // The kinds of the job pools.
  enum JobKind
  {
    JobKind_Model,
    JobKind_KeyLib,
    JobKind_Matlib,
    JobKind_Section,
    JobKind_KVZ,
    JobKind_Skeleton,
    JobKind_Collision,
    JobKind_NUMOF
  };

  // The first two are not used; a_uiPreloadedCollisionSize is the
  // persistent block's size when collision is not streamed;
  // a_iStartSection the section the viewer starts in (-1: none).
  ATerrainInterface(Vorlen::TINT32 a_iUnused1, Vorlen::TINT32 a_iUnused2, Vorlen::TUINT32 a_uiPreloadedCollisionSize, Vorlen::TINT32 a_iStartSection);
  virtual ~ATerrainInterface();
  ATerrainInterface(const ATerrainInterface&) = delete;
  ATerrainInterface& operator=(const ATerrainInterface&) = delete;

  // Lifecycle and loading

  // Loads the terrain file; without a_bNoWait it returns once everything
  // the start section needs is in. a_bStreamCollision: section collision
  // loads with the high levels (unless the file says to preload it).
  void LoadFromFile(const char* a_szFileName, Vorlen::TBOOL a_bNoWait, Vorlen::TBOOL a_bStreamCollision);
  // True without terrain data, else once streaming has settled.
  Vorlen::TBOOL IsLoaded() const;
  void WaitUntilLoaded();
  void SetIsLoaded(Vorlen::TBOOL a_bLoaded) { m_bIsLoaded = a_bLoaded; }
  // The streaming decision; once per frame.
  void Update();
  // Replaces the locator file and waits for it.
  void ReloadSkeleton(const char* a_szFileName);
  // Cancels every queued job of the asset streamer that allows it.
  void CancelStreaming();
  // The viewer's section becomes a_iSection until the terrain is loaded;
  // with a_bWait, until then. An index outside the terrain is refused.
  void ForceSection(Vorlen::TINT32 a_iSection, Vorlen::TBOOL a_bWait);
  // The current section by the camera: the current one when it holds the
  // camera, else the first that does; -1 without a camera or section.
  static Vorlen::TINT32 GetSectionPlayerIsIn();

  void SetGetCurrentVISGroupCallback(t_GetCurrentVISGroup a_fnCallback) { m_fnGetCurrentVISGroup = a_fnCallback; }
  t_GetCurrentVISGroup GetGetCurrentVISGroupCallback() const { return m_fnGetCurrentVISGroup; }
  void SetOnVISGroupChangedCallback(t_OnVISGroupChanged a_fnCallback) { m_fnOnVISGroupChanged = a_fnCallback; }
  void SetCollisionModelLoadCallback(t_ModelNodeCallback a_fnCallback) { m_fnOnCollisionModelReady = a_fnCallback; }
  void SetOnModelNodeReadyCallback(t_ModelNodeCallback a_fnCallback) { m_fnOnModelNodeReady = a_fnCallback; }
  t_ModelNodeCallback GetOnCollisionModelReadyCallback() const { return m_fnOnCollisionModelReady; }
  t_ModelNodeCallback GetOnModelNodeReadyCallback() const { return m_fnOnModelNodeReady; }

  // Streaming steps

  void UpdateUsedBlocks(Vorlen::TINT8 a_eLODType);
  void QueueStreamingAssets();
  void UnqueueStreamingAssets();
  Vorlen::TBOOL HasAnyLODsQueued() const;
  void CancelUnrequiredJobs();
  // A block of that kind for the section's level: a free one at once, or
  // one taken from another section a step per request (null meanwhile).
  ATerrainLODBlock* AllocateLODBlock(Vorlen::TINT8 a_eLODType, ATerrainSection* a_pSection);

  AKVZLoaderJob* GetFreeKVZLoaderJob();
  ASkeletonDoneJob* GetFreeSkeletonLoaderJob();
  AMatLibLoaderJob* GetFreeMatlibLoaderJob();
  ACollisionDoneJob* GetFreeCollisionLoaderJob();
  AModelLoaderJob* GetFreeModelLoaderJob();
  ASectionDoneJob* GetFreeSectionLoaderJob();
  Vorlen::TINT32 GetNumFreeJobs(JobKind a_eKind) const;
  // Hands a job to the asset streamer.
  static void QueueJob(AMainThreadJob* a_pJob);

  // Model nodes

  // Places the node's model in the world (a node without a model first
  // loads a_szModelName from asset pack 0); a node whose model did not load
  // stays uncreated. a_szType (at most 14 characters) names the node.
  ModelNode* CreateModelInstance(ModelNode* a_pNode, const char* a_szModelName, const char* a_szType);
  // Unlinks and destroys the node and frees its memory.
  void DestroyModelData(ModelNode* a_pNode);
  Vorlen::TINT32 GetCollisionModelSectionIndex(const ModelNode* a_pNode) const;
  const Vorlen::T2SList<ModelNode>& GetModelNodes() const { return m_oModelNodes; }

  // Sections and state

  ATerrainVIS* GetVIS() const { return m_pTerrainVIS; }
  const ATerrainOrderedVIS* GetOrderedVIS() const { return m_pOrderedVIS; }
  ATerrainSection* GetSection(Vorlen::TINT32 a_iIndex) const { return m_pTerrainVIS->GetSection(a_iIndex); }
  Vorlen::TINT32 GetNumSections() const { return m_pTerrainVIS ? m_pTerrainVIS->GetNumSections() : 0; }
  Vorlen::TINT32 GetSectionID() const { return m_iCurrentSection; }
  Vorlen::TINT32 GetSectionIndex(const ATerrainSection* a_pSection) const;
  ATerrainSection* FindSection(const char* a_szName) const;
  Vorlen::TINT32 GetSectionIndex(const char* a_szName) const;
  static const Vorlen::TWCHAR* GetSectionLocalisedName(const char* a_szName);
  Vorlen::TBOOL IsCollisionStreamed() const { return m_bCollisionStreamed; }
  Vorlen::TUINT32 GetSectionRayIgnoreGroups() const { return m_uiSectionRayIgnoreGroups; }
  Vorlen::TUINT32 GetPreloadedCollisionSize() const { return m_uiPreloadedCollisionSize; }
  ATerrainLocatorList* GetLocatorList() const;
  const char* GetSkeletonFilePath() const;
  ATerrainLODBlock* GetPersistentBlock() const { return m_pTerrainVIS ? m_pTerrainVIS->m_pPersistentBlock.Get() : TNULL; }

  // Locators

  const ATerrainLocator* FindLocator(const char* a_szName) const;
  // The locator's world matrix; identity when there is none (reported).
  void GetLocatorTransform(const char* a_szName, Vorlen::TMatrix44& a_rOut) const;
  // Its world position; (0, 0, 0, 1) when there is none (reported).
  Vorlen::TVector4 GetLocatorPos(const char* a_szName) const;
  // False when there is none; else the position and the negated second
  // basis row as direction (w = 1).
  Vorlen::TBOOL GetLocatorPosAndDir(const char* a_szName, Vorlen::TVector4& a_rPosition, Vorlen::TVector4& a_rDirection) const;
  // The rotation is the negated second basis row with w = 1, not
  // normalised; identity and the origin when there is none (reported).
  void GetLocatorPosAndRot(const char* a_szName, Vorlen::TVector4& a_rPosition, Vorlen::TQuaternion& a_rRotation) const;
  // The negated basis row a_iAxis (0 to 3) with w = 1; returns a_rPosition.
  // The origin and (0, 0, 0, 1) when there is none.
  Vorlen::TVector4& GetLocatorPosAndAxis(const char* a_szName, Vorlen::TVector4& a_rPosition, Vorlen::TVector4& a_rAxis, Vorlen::TINT32 a_iAxis) const;

  // Collision and ground queries: every node with collision in turn; true
  // when any hit.

  Vorlen::TBOOL CollideRay(const Vorlen::TVector4& a_rStart, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT& a_rfDistance,
                           Vorlen::TUINT32 a_uiTypeMask, Vorlen::TBOOL a_bCull) const;
  Vorlen::TBOOL CollideRay(const Vorlen::TVector4& a_rStart, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT& a_rfDistance,
                           ACollisionModelRayHitList* a_pHits, Vorlen::TUINT32 a_uiTypeMask, Vorlen::TBOOL a_bCull) const;
  Vorlen::TBOOL CollideSphere(const Vorlen::TVector4& a_rSphere, ACollisionModelRayHitList* a_pHits, Vorlen::TINT32 a_iSurfaceType,
                              Vorlen::TUINT32 a_uiTypeMask) const;
  // The smallest distance any node reports; the normal of the last node
  // that hit.
  Vorlen::TBOOL CollideSphere(const Vorlen::TVector4& a_rSphere, Vorlen::TFLOAT& a_rfDistance, Vorlen::TVector4& a_rNormal,
                              Vorlen::TINT32 a_iSurfaceType, Vorlen::TUINT32 a_uiTypeMask) const;
  Vorlen::TBOOL CollideBox(const Vorlen::TOBBox& a_rBox, ACollisionModelRayHitList* a_pHits, Vorlen::TINT32 a_iSurfaceType,
                           Vorlen::TUINT32 a_uiTypeMask) const;
  Vorlen::TBOOL CollideSweptBox(const Vorlen::TOBBox& a_rStart, const Vorlen::TOBBox& a_rEnd, ACollisionModelRayHitList* a_pHits,
                                Vorlen::TINT32 a_iSurfaceType, Vorlen::TUINT32 a_uiTypeMask) const;
  // a_rPosition receives the sphere's centre pushed clear by each node in
  // turn (the centre itself when nothing is hit; w = 1).
  Vorlen::TBOOL PushOutSphere(const Vorlen::TVector4& a_rSphere, Vorlen::TVector4& a_rPosition, Vorlen::TINT32 a_iSurfaceType,
                              Vorlen::TUINT32 a_uiTypeMask) const;
  // Stops at the first node that reports starting in contact.
  Vorlen::TBOOL CollideSweptSphere(const Vorlen::TVector4& a_rStart, Vorlen::TFLOAT a_fRadius, const Vorlen::TVector4& a_rDirection,
                                   Vorlen::TFLOAT& a_rfDistance, Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fStepLimit, Vorlen::TFLOAT& a_rfStepGap,
                                   Vorlen::TFLOAT& a_rfPlaneDistance, Vorlen::TUINT32 a_uiTypeMask) const;
  // The surface type is not used.
  Vorlen::TBOOL CollideSweptSphere(const Vorlen::TVector4& a_rStart, Vorlen::TFLOAT a_fRadius, const Vorlen::TVector4& a_rDirection,
                                   Vorlen::TFLOAT& a_rfDistance, Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fStepLimit, Vorlen::TFLOAT& a_rfStepGap,
                                   Vorlen::TFLOAT& a_rfPlaneDistance, Vorlen::TINT32 a_iSurfaceType, Vorlen::TUINT32 a_uiTypeMask) const;
  // Moves a sphere and slides it along the terrain.
  Vorlen::TBOOL SlideSweptSphere(const Vorlen::TVector4& a_rStart, Vorlen::TFLOAT a_fRadius, const Vorlen::TVector4& a_rDirection,
                                 Vorlen::TFLOAT& a_rfDistance, Vorlen::TFLOAT a_fStepLimit, Vorlen::TFLOAT a_fSlideFactor, Vorlen::TFLOAT& a_rfStepGap,
                                 Vorlen::TVector4& a_rOutPosition, Vorlen::TVector4& a_rOutDirection, Vorlen::TFLOAT a_fSlopeStart,
                                 Vorlen::TFLOAT a_fSlopeEnd) const;
  Vorlen::TBOOL SlideSweptSphere(const Vorlen::TVector4& a_rStart, Vorlen::TFLOAT a_fRadius, const Vorlen::TVector4& a_rDirection,
                                 Vorlen::TFLOAT& a_rfDistance, Vorlen::TFLOAT a_fStepLimit, Vorlen::TFLOAT a_fSlideFactor, Vorlen::TFLOAT& a_rfStepGap,
                                 Vorlen::TVector4& a_rOutPosition, Vorlen::TFLOAT a_fSlopeStart, Vorlen::TFLOAT a_fSlopeEnd) const;
  // Slows a speed on a slope by the normal's y: kept up to the slope start,
  // stopped up to the slope end, scaled down above it.
  static void ScaleSpeedBySlopeSoft(Vorlen::TFLOAT& a_rfSpeed, const Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fSlopeStart,
                                    Vorlen::TFLOAT a_fSlopeEnd);

  // Heights: 0 on a miss (also a valid height).
  Vorlen::TFLOAT GetGroundHeight(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TFLOAT a_fZ, Vorlen::TUINT32 a_uiTypeMask) const;
  Vorlen::TFLOAT GetGroundHeight(const Vorlen::TVector4& a_rPosition, Vorlen::TUINT32 a_uiTypeMask) const;
  // The highest surface between y = -40 and 40.
  Vorlen::TFLOAT GetGroundHeightTop(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fZ, Vorlen::TUINT32 a_uiTypeMask) const;
  // The lowest surface between y = -40 and 40.
  Vorlen::TFLOAT GetGroundHeightBottom(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fZ, Vorlen::TUINT32 a_uiTypeMask) const;
  void SetToGroundHeightTop(Vorlen::TVector4& a_rPosition, Vorlen::TUINT32 a_uiTypeMask) const;
  void SetToGroundHeightBottom(Vorlen::TVector4& a_rPosition, Vorlen::TUINT32 a_uiTypeMask) const;
  // The hit distance, or the maximum.
  Vorlen::TFLOAT GetRayHitDistance(const Vorlen::TVector4& a_rStart, Vorlen::TVector4 a_vDirection, Vorlen::TFLOAT a_fMaxDistance,
                                   Vorlen::TUINT32 a_uiTypeMask, Vorlen::TBOOL a_bCull) const;
  // The ground below the position within the distance: its point (raised
  // by the offset), an alpha fading with the distance and the tilt of the
  // up-facing ground under a sphere of the radius.
  Vorlen::TBOOL FindGroundPlacement(const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fHeightOffset, Vorlen::TVector4& a_rOutPosition,
                                    Vorlen::TINT32& a_riAlpha, Vorlen::TVector3& a_rAngles, Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fRadius,
                                    Vorlen::TFLOAT a_fMaxDistance) const;
  Vorlen::TBOOL GetGroundShadowInfo(const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fHeightOffset, Vorlen::TVector4& a_rOutPosition,
                                    Vorlen::TINT32& a_riAlpha, Vorlen::TVector3& a_rAngles, Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fRadius,
                                    Vorlen::TFLOAT a_fMaxDistance, Vorlen::TUINT32 a_uiTypeMask) const;
  ATerrainSection* FindSectionAtPoint(const Vorlen::TVector4& a_rPoint, Vorlen::TBOOL a_bUnused) const;
  // The world's bounds: the box in x and z around the collision of the
  // sections loaded; false while none is.
  Vorlen::TBOOL GetWorldBounds(Vorlen::TFLOAT& a_rfMinX, Vorlen::TFLOAT& a_rfMinZ, Vorlen::TFLOAT& a_rfMaxX, Vorlen::TFLOAT& a_rfMaxZ);
  // The point moved in x and z to lie at least the margin inside the
  // world's bounds (to their middle where they are narrower); true when it
  // had to move.
  Vorlen::TBOOL KeepInsideWorld(Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT a_fMargin);
  Vorlen::TINT32 GetSectionIndexAtPoint(const Vorlen::TVector4& a_rPoint, Vorlen::TBOOL a_bUnused) const;

  // Rendering and night lights

  void Render();
  void RenderGlowModels();
  const Vorlen::TVector4& GetLitShadowColor() const { return m_LitShadowColor; }
  const Vorlen::TVector4& GetLitAmbientColor() const { return m_LitAmbientColor; }
  const Vorlen::TVector4& GetDefaultShadowColor() const { return m_DefaultShadowColor; }
  const Vorlen::TVector4& GetDefaultAmbientColor() const { return m_DefaultAmbientColor; }
  Vorlen::TFLOAT GetLightMag(Vorlen::TINT32 a_iIndex) const;
  void SetLightMag(Vorlen::TINT32 a_iIndex, Vorlen::TFLOAT a_fMagnitude);
  void SetLightOverride(Vorlen::TBOOL a_bOverride) { m_bLightOverride = a_bOverride; }
  Vorlen::TMaterial* GetNightMaterial(Vorlen::TINT32 a_iIndex) const;

private:
  struct JobNode : public Vorlen::T2SList<JobNode>::Node
  {
    AMainThreadJob* m_pJob = TNULL;
  };
  struct JobLists
  {
    Vorlen::T2SList<JobNode> m_oFree;
    Vorlen::T2SList<JobNode> m_oUsed;
  };

  static Vorlen::TINT32 GetForcedSection();
  AMainThreadJob* GetFreeJob(JobKind a_eKind, const char* a_szExpression, const char* a_szMessage);
  void FlushJobs();
  static void MoveAllFinishedJobs(Vorlen::T2SList<JobNode>& a_rFree, Vorlen::T2SList<JobNode>& a_rUsed);
  void UpdateNightMaterials();

  // Loads the locator file named by the record into a new list.
  void StartLocatorLoad();
  void DestroyLocatorList();
  // Memory of the persistent block, or of the general heap without one.
  void* AllocatePersistent(Vorlen::TUINT32 a_uiSize, Vorlen::TUINT32 a_uiAlignment) const;
  // Everything LoadFromFile made, and the file.
  void ReleaseTerrainData();
  // Starts one queued level of detail.
  void LoadNextQueuedLOD();
  // Drawing of nodes and levels.
  void RenderNode(ModelNode* a_pNode);
  void RenderLOD(ATerrainSection* a_pSection, ATerrainLODType a_eLODType, Vorlen::TBOOL a_bGlow, Vorlen::TBOOL a_bAll);
  // How the node's instance is drawn: through its world's visibility, or
  // mesh by mesh.
  void SetupRendering(ModelNode* a_pNode);
  // Picks out water, scrolling and night-light materials of a world model.
  void ClassifyMaterials(ModelNode* a_pNode);
  // A query on every node with collision.
  template <typename F>
  Vorlen::TBOOL ForEachCollisionNode(F a_fnQuery) const;
  Vorlen::TBOOL PlaceOnGround(const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fHeightOffset, Vorlen::TVector4& a_rOutPosition,
                              Vorlen::TINT32& a_riAlpha, Vorlen::TVector3& a_rAngles, Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fRadius,
                              Vorlen::TFLOAT a_fMaxDistance, Vorlen::TUINT32 a_uiTypeMask, Vorlen::TBOOL a_bShadow) const;

  Vorlen::TVector4 m_LitShadowColor;
  Vorlen::TVector4 m_LitAmbientColor;
  Vorlen::TVector4 m_DefaultShadowColor;
  Vorlen::TVector4 m_DefaultAmbientColor;
  Vorlen::T2SList<ModelNode> m_oModelNodes;
  t_ModelNodeCallback m_fnOnCollisionModelReady;
  t_ModelNodeCallback m_fnOnModelNodeReady;
  t_OnVISGroupChanged m_fnOnVISGroupChanged;
  AModelLoaderJob* m_pModelLoaderJobs;
  AMatLibLoaderJob* m_pMatlibLoaderJobs;
  AKeyLibLoaderJob* m_pKeyLibLoaderJobs;
  ASectionDoneJob* m_pSectionLoaderJobs;
  AKVZLoaderJob* m_pKVZLoaderJobs;
  ASkeletonDoneJob* m_pSkeletonLoaderJobs;
  ACollisionDoneJob* m_pCollisionLoaderJobs;
  JobNode* m_pJobNodes;
  JobLists m_aJobLists[JobKind_NUMOF];
  Vorlen::TBOOL m_bCollisionStreamed;
  Vorlen::TBOOL m_bIsLoaded;
  Vorlen::TKVZ m_oTerrainKVZ;
  ATerrainVIS* m_pTerrainVIS;
  const ATerrainOrderedVIS* m_pOrderedVIS;
  Vorlen::TMaterial* m_apNightMaterials[NUM_LIGHT_MAGS];
  Vorlen::TFLOAT m_afLightMags[NUM_LIGHT_MAGS];
  Vorlen::TBOOL m_bLightOverride;
  Vorlen::TINT32 m_iCurrentSection;
  Vorlen::TINT32 m_iPreviousSection;
  Vorlen::TUINT32 m_uiPreloadedCollisionSize;
  t_GetCurrentVISGroup m_fnGetCurrentVISGroup;
  Vorlen::TUINT32 m_uiSectionRayIgnoreGroups;
  // The locator file's name after ReloadSkeleton (the record points here).
  char* m_szSkeletonFilePath;
  // Each section's collision box in x and z, kept while its collision is
  // the same; made at the first question.
  struct SectionBounds
  {
    const void* m_pCollision = TNULL;
    Vorlen::TFLOAT m_afBox[4] = {};
  };
  void ReleaseWorldBounds();
  static void MeasureCollision(ModelNode* a_pNode, SectionBounds& a_rBounds);
  SectionBounds* m_pSectionBounds = TNULL;
  Vorlen::TINT32 m_iNumSectionBounds = 0;

  static Vorlen::TINT32 ms_iForcedSection;
  static t_GetCurrentVISGroup ms_fnUnforcedGetCurrentVISGroup;
};
