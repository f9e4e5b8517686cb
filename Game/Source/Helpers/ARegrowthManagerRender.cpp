// The regrowth objects' models, drawing and collision: the models named by
// the data file, a bounded list of render entries rebuilt every frame (stage
// model, scale growth, two levels of detail, a distance fade), and a pool of
// collision objects that stand for the current group's objects and are on
// only while their object is ripe.
#include <cmath>
#include <initializer_list>
#include <cstring>

#include "Assets/AAssetLoader.h"
#include "Assets/AKeyFrameLibraryManager.h"
#include "Helpers/ABarnExploreArea.h"
#include "Helpers/AInstanceLightingHelper.h"
#include "Helpers/ARegrowthManager.h"
#include "Helpers/AWorldModel.h"
#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionModelSet.h"
#include "Render/TManagedModel.h"
#include "Render/TMesh.h"
#include "Render/TModel.h"
#include "Render/TModelInstance.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TSceneObject.h"
#include "Render/TSkeleton.h"
#include "Services/ACameraService.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(ARegrowthManager::ACollisionObjectModelNode, ACollisionObjectModel, 0, 1)

ARegrowthManager::ACollisionObjectModelNode::~ACollisionObjectModelNode() = default;

namespace {

// Activate loads these libraries and Deactivate unrefs them by walking the same array, so a name
// added here stays balanced on both sides.
const char* const s_aRegrowthKeyLibraries[] = {"miscobj", "veggie_gen", "instances"};

// One static pool serves each frame's lists. Render resets the list heads before refilling it, so
// an entry pointer is good only until the next Render.
ARegrowthManager::RenderEntry s_aRegrowthRenderEntries[ARegrowthManager::MAX_NUM_RENDERED_OBJECTS];
// Runs parallel to the render entries: element i belongs to entry i, and BuildRenderList writes
// both at the same count.
TUINT32 s_aRegrowthLightMasks[ARegrowthManager::MAX_NUM_RENDERED_OBJECTS];

// Null when there is no renderer. Render tests this before it calls BuildRenderList and
// RenderLists, which use the context without a test of their own.
TRenderContext* RegrowthRenderContext()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  return pRenderer ? pRenderer->GetCurrentContext() : TNULL;
}

// Each link from slot to skeleton may be missing and then gives null, so the result of
// GetModelSlot can be passed straight in and the answer handed on to RegrowthBone.
TSkeleton* RegrowthSkeleton(const ARegrowthManager::ModelSlot* a_pSlot)
{
  TModel* pModel = (a_pSlot && a_pSlot->m_pModel) ? a_pSlot->m_pModel->GetModel() : TNULL;
  return pModel ? pModel->GetSkeleton() : TNULL;
}

const TSkeletonBone* RegrowthBone(TSkeleton* a_pSkeleton, const char* a_szName)
{
  return a_pSkeleton ? a_pSkeleton->GetBone(a_szName, TUINT32(strlen(a_szName))) : TNULL;
}

// The translation of the bone's transform followed by the matrix.
TVector4 RegrowthBonePoint(const TSkeletonBone* a_pBone, const TMatrix44& a_rWorld)
{
  TMatrix44 oMatrix;
  oMatrix.Multiply(a_rWorld, a_pBone->GetTransform());
  return oMatrix.GetTranslation();
}

}  // namespace

// Null for an index out of range. As CheckDataFile allows at most 255 models, the "none" model 255
// also ends up as null here.
const ARegrowthManager::ModelSlot* ARegrowthManager::GetModelSlot(TINT32 a_iModel) const
{
  return (m_pModelSlots && a_iModel >= 0 && a_iModel < m_iNumModels) ? &m_pModelSlots[a_iModel] : TNULL;
}

const char* ARegrowthManager::GetModelName(TINT32 a_iModel) const
{
  return (m_ppModelNames && a_iModel >= 0 && a_iModel < m_iNumModels) ? m_ppModelNames[a_iModel].Get() : TNULL;
}

// Radius of the most detailed level's bounding sphere, or 0 while the model is not loaded, which
// callers then use as an object without extent.
TFLOAT ARegrowthManager::GetModelRadius(TINT32 a_iModel) const
{
  const ModelSlot* pSlot = GetModelSlot(a_iModel);
  TModel* pModel = (pSlot && pSlot->m_pModel) ? pSlot->m_pModel->GetModel() : TNULL;
  return (pModel && pModel->GetNumLODs() > 0) ? pModel->GetLOD(0).m_BoundingSphere.m_fRadius : 0.0f;
}

// Life cycle

void ARegrowthManager::Activate(TBOOL a_bCollision)
{
  SetFlag(FLAG_IN_USE, TTRUE);
  // Deleting the old slots also unloads their models through ModelSlot's destructor.
  delete[] m_pModelSlots;
  delete[] m_ppRenderLists;
  m_pModelSlots = m_iNumModels > 0 ? new ModelSlot[m_iNumModels] : TNULL;
  // Two list heads for each model, near at 2 * m and far at 2 * m + 1, so model 3 owns heads 6 and
  // 7. The parentheses start them all at null.
  m_ppRenderLists = m_iNumModels > 0 ? new RenderEntry*[2 * m_iNumModels]() : TNULL;
  SetFlag(FLAG_ACTIVE, TTRUE);
  for (TINT32 i = 0; i < NUM_LIGHT_SLOTS; i++)
  {
    m_aLightSlotIds[i] = -1;
    m_aLightSlotWords1[i] = m_aLightSlotWords2[i] = 0;
    for (TINT32 k = 0; k < 5; k++) m_aLightSlotCounters[k][i] = 0;
  }
  if (AKeyFrameLibraryManager* pKeyLibs = AKeyFrameLibraryManager::GetSingleton())
    for (const char* szLibrary : s_aRegrowthKeyLibraries) pKeyLibs->LoadLibrary(TPString8(szLibrary), AAssetLoader::GetAssetKVZ(AAssetType(0)));
  // With slots this fresh, the call mainly prepares the instance pool. The collision sets need
  // loaded models and are built when LoadModels switches collision off and on.
  SetCollisionEnabled(a_bCollision);
  if ((m_uiFlags & FLAG_COLLISION_NODES) && m_oFreeCollisionNodes.IsEmpty())
  {
    DeleteNodeArray();
    m_pCollisionNodes = new ACollisionObjectModelNode[MAX_NUM_COLLISION_NODES];
    // Nodes go in at the front and are taken from the back, so node 0 is handed out first.
    for (TINT32 i = 0; i < MAX_NUM_COLLISION_NODES; i++) m_oFreeCollisionNodes.PushFront(&m_pCollisionNodes[i]);
  }
}

// Nodes are linked into lists by their own members, so they have to leave those lists before the
// array is freed, or the lists would point into freed memory.
void ARegrowthManager::DeleteNodeArray()
{
  if (!m_pCollisionNodes) return;
  for (TINT32 i = 0; i < MAX_NUM_COLLISION_NODES; i++)
  {
    ACollisionObjectModelNode& rNode = m_pCollisionNodes[i];
    // A node can tell that it is linked but not by which list, so each list that may hold it is
    // asked to erase it.
    if (rNode.T2SList<ACollisionObjectModelNode>::Node::IsLinked())
      for (NodeList* pList : {&m_oFreeCollisionNodes, &m_oWaitingCollisionNodes, &m_aGroups[0].m_oCollisionNodes}) pList->Erase(&rNode);
  }
  delete[] m_pCollisionNodes;
  m_pCollisionNodes = TNULL;
}

void ARegrowthManager::LoadModels()
{
  SetFlag(FLAG_MODELS_LOADED, TTRUE);
  for (TINT32 i = 0; i < m_iNumModels && m_pModelSlots; i++)
  {
    ModelSlot& rSlot = m_pModelSlots[i];
    // Filled slots are kept, so a repeated call tries only the empty ones again.
    if (rSlot.m_pModel) continue;
    // A model that fails to load leaves its slot empty.
    if (!AWorldModel::Load(m_ppModelNames[i].Get(), AAssetLoader::GetAssetKVZ(AAssetType(0)), TFALSE, TFALSE, rSlot.m_pModel, rSlot.m_pSceneObject))
      TUtil::Log(TUtil::LogType_Error, "ARegrowthManager: couldn't load model '%s'\n", m_ppModelNames[i].Get());
  }
  if (m_uiFlags & FLAG_COLLISION)
  {
    // SetCollisionEnabled returns early when the state doesn't change, so collision has to go off
    // first. Switching it on again then builds the sets from the models that are now loaded.
    SetCollisionEnabled(TFALSE);
    SetCollisionEnabled(TTRUE);
  }
}

// Deleting the slot array is what unloads the models, which is why Activate and UnloadModels have
// no unload loop.
ARegrowthManager::ModelSlot::~ModelSlot()
{
  AWorldModel::Unload(m_pModel, m_pSceneObject);
}

void ARegrowthManager::UnloadModels()
{
  // Clearing the group first moves its nodes and instances to the free lists. Once those lists and
  // the waiting list are emptied, nothing links into the two arrays and they can be deleted.
  ClearGroup(&m_aGroups[0]);
  m_oWaitingCollisionNodes.Clear();
  m_oFreeCollisionNodes.Clear();
  m_oFreeCollisionInstances.Clear();
  DeleteNodeArray();
  delete[] m_pCollisionInstances;
  m_pCollisionInstances = TNULL;
  // The sets were made from these models.
  DestroyCollisionModelSets();
  delete[] m_pModelSlots;
  m_pModelSlots = TNULL;
  delete[] m_ppRenderLists;
  m_ppRenderLists = TNULL;
  SetFlag(FLAG_MODELS_LOADED, TFALSE);
}

void ARegrowthManager::Deactivate()
{
  // The teardown is for an active manager only, but FLAG_IN_USE is cleared in either case.
  // Collision goes off first, while the models its sets were made from still exist.
  if (IsActive())
  {
    SetCollisionEnabled(TFALSE);
    ClearAllObjects();
    UnloadModels();
    if (AKeyFrameLibraryManager* pKeyLibs = AKeyFrameLibraryManager::GetSingleton())
      for (const char* szLibrary : s_aRegrowthKeyLibraries) pKeyLibs->UnrefLibrary(TPString8(szLibrary));
    SetFlag(FLAG_ACTIVE, TFALSE);
  }
  SetFlag(FLAG_IN_USE, TFALSE);
}

// Collision sets

void ARegrowthManager::SetCollisionEnabled(TBOOL a_bEnabled)
{
  if (a_bEnabled == ((m_uiFlags & FLAG_COLLISION) != 0)) return;
  SetFlag(FLAG_COLLISION, a_bEnabled);
  if (!a_bEnabled)
  {
    // Only the free list is emptied. The instance array stays allocated, because a group may still
    // have some of its instances linked.
    m_oFreeCollisionInstances.Clear();
    DestroyCollisionModelSets();
    return;
  }
  if (m_oFreeCollisionInstances.IsEmpty())
  {
    // Instances still bound to the group stay where they are.
    if (m_aGroups[0].m_oCollisionInstances.IsEmpty())
    {
      delete[] m_pCollisionInstances;
      m_pCollisionInstances = new CollisionInstance[MAX_NUM_MODEL_INSTANCES];
    }
    // PushFront here and PopBack in CreateCollisions hand the instances out in index order. After
    // a fresh allocation the whole array goes in, otherwise just the instances that no list holds.
    for (TINT32 i = 0; i < MAX_NUM_MODEL_INSTANCES && m_pCollisionInstances; i++)
      if (!m_pCollisionInstances[i].IsLinked()) m_oFreeCollisionInstances.PushFront(&m_pCollisionInstances[i]);
  }
  for (TINT32 i = 0; i < m_iNumModels && m_pModelSlots; i++)
  {
    TModel* pModel = m_pModelSlots[i].m_pModel ? m_pModelSlots[i].m_pModel->GetModel() : TNULL;
    // Models without collision meshes get no set, so a set's index is not its model's index. If
    // models 0 and 2 have meshes and model 1 has none, set 1 belongs to model 2, and
    // GetModelCollisionSets restores the relation.
    if (!pModel || pModel->GetNumCollisionMeshes() <= 0) continue;
    // Models past this limit go without a set. AddCollisionEntry then treats them as having no
    // mesh.
    if (m_iNumCollisionSets >= MAX_NUM_COLLISION_SETS) break;
    ACollisionModelSet* pSet = new ACollisionModelSet;
    pSet->Create(pModel);
    m_apCollisionSets[m_iNumCollisionSets++] = pSet;
  }
}

// Also clears FLAG_COLLISION, so a later SetCollisionEnabled(TTRUE) does not return early and
// builds the sets again from a count of zero.
void ARegrowthManager::DestroyCollisionModelSets()
{
  while (m_iNumCollisionSets > 0)
  {
    delete m_apCollisionSets[--m_iNumCollisionSets];
    m_apCollisionSets[m_iNumCollisionSets] = TNULL;
  }
  SetFlag(FLAG_COLLISION, TFALSE);
}

// Prepares the two arrays that AddCollisionEntry and CreateCollisions share. The marks need
// MAX_NUM_COLLISION_SETS elements and the sets m_iNumModels elements; a model without a set gets
// null.
void ARegrowthManager::GetModelCollisionSets(TBOOL* a_pbUsedMarks, ACollisionModelSet** a_ppSetsByModel)
{
  for (TINT32 i = 0; i < MAX_NUM_COLLISION_SETS; i++) a_pbUsedMarks[i] = TFALSE;
  for (TINT32 i = 0; i < m_iNumModels; i++)
  {
    a_ppSetsByModel[i] = TNULL;
    TModel* pModel = (m_pModelSlots && m_pModelSlots[i].m_pModel) ? m_pModelSlots[i].m_pModel->GetModel() : TNULL;
    for (TINT32 s = 0; pModel && s < m_iNumCollisionSets; s++)
      if (m_apCollisionSets[s]->GetTModel() == pModel)
      {
        a_ppSetsByModel[i] = m_apCollisionSets[s];
        break;
      }
  }
}

// First half of building collisions: each accepted object appends an entry and raises the
// counters, and no node is made yet. CreateCollisions later turns the entries into nodes.
void ARegrowthManager::AddCollisionEntry(GrowthObject* a_pObject, TINT32* a_piNumEntries, TINT32* a_piNumMarkedModels, TINT32* a_piNumNodesWanted,
                                         const char* a_szName, TINT32 a_iType, TINT32 a_iModel, ACollisionModelSet** a_ppSetsByModel,
                                         CollisionEntry* a_pEntries, TBOOL* a_pbUsedMarks)
{
  if ((m_uiFlags & (FLAG_COLLISION_NODES | FLAG_COLLISION_ENTRIES)) != (FLAG_COLLISION_NODES | FLAG_COLLISION_ENTRIES)) return;
  const ModelSlot* pSlot = GetModelSlot(a_iModel);
  TModel* pModel = (pSlot && pSlot->m_pModel) ? pSlot->m_pModel->GetModel() : TNULL;
  // An object whose model is not loaded, or that comes after the entry array is full, gets no
  // collision and no message.
  if (!pModel || *a_piNumEntries >= MAX_NUM_COLLISION_ENTRIES) return;
  // The index into the sets is in range here, because GetModelSlot has already refused a model
  // outside the table.
  const TBOOL bWithMesh = (m_uiFlags & FLAG_COLLISION) && a_ppSetsByModel[a_iModel] && pModel->GetNumCollisionMeshes() > 0;
  // Without a mesh an object still gets a simple shape if it has a "radius" bone, "_coll" in its
  // name or the sphere type bit. One of the three is enough.
  if (!bWithMesh && !RegrowthBone(pModel->GetSkeleton(), "radius") && !strstr(a_szName, "_coll") && !HasTypeFlag(TUINT32(a_iType), TYPEBIT_SPHERE))
    return;
  // "_nc" in the name overrides all of the above, even a model with collision meshes.
  if (strstr(a_szName, "_nc")) return;
  CollisionEntry& rEntry = a_pEntries[(*a_piNumEntries)++];
  rEntry.m_pObject = a_pObject;
  rEntry.m_uiType = TUINT8(a_iType);
  // Kind 2 asks for mesh data as well as the simple shape, kind 1 for the shape alone.
  // CreateCollisions skips entries of kind 0.
  rEntry.m_eKind = bWithMesh ? 2 : 1;
  // Marks go by model, so twenty objects with the same model count once and later share one
  // instance. A model index beyond the marks array stays unmarked, and its objects fall back to
  // the simple shape.
  if (bWithMesh && a_iModel < MAX_NUM_COLLISION_SETS && !a_pbUsedMarks[a_iModel])
  {
    a_pbUsedMarks[a_iModel] = TTRUE;
    (*a_piNumMarkedModels)++;
  }
  (*a_piNumNodesWanted)++;
}

void ARegrowthManager::CreateCollisions(TINT32 a_iNumEntries, TINT32 a_iNumMarkedModels, TUINT8 a_uiGroup, TBOOL* a_pbUsedMarks,
                                        ACollisionModelSet** a_ppSetsByModel, CollisionEntry* a_pEntries, const TMatrix44&)
{
  if (a_iNumEntries <= 0) return;
  Group* pGroup = FindOrCreateGroup(a_uiGroup);
  // Null means that neither this id nor a free group exists, and then no collision is made.
  if (!pGroup) return;
  pGroup->m_uiId = a_uiGroup;
  CollisionInstance* apInstances[MAX_NUM_COLLISION_SETS] = {};
  for (TINT32 m = 0; a_iNumMarkedModels > 0 && m < MAX_NUM_COLLISION_SETS && m < m_iNumModels; m++)
  {
    // When the instances run out, the remaining models keep a null pointer in apInstances. Their
    // nodes are still created, but without mesh data.
    if (!a_pbUsedMarks[m] || m_oFreeCollisionInstances.IsEmpty()) continue;
    CollisionInstance* pInstance = &*m_oFreeCollisionInstances.PopBack();
    pGroup->m_oCollisionInstances.PushBack(pInstance);
    pInstance->m_oData.Setup(a_ppSetsByModel[m], m_pModelSlots[m].m_pSceneObject);
    apInstances[m] = pInstance;
  }
  static TBOOL s_bPoolFullLogged = TFALSE;
  for (TINT32 e = 0; e < a_iNumEntries; e++)
  {
    if (!a_pEntries[e].m_eKind) continue;
    if (m_oFreeCollisionNodes.IsEmpty())
    {
      // The flag is static, so the message appears once in a program run however often the pool
      // fills up. The entries left over get no node.
      if (!s_bPoolFullLogged) TUtil::Log(TUtil::LogType_Error, "ARegrowthManager: the collision node pool is full\n");
      s_bPoolFullLogged = TTRUE;
      return;
    }
    CreateCollisionNode(pGroup, a_pEntries[e], apInstances);
  }
}

// The shape is refined in steps: the first stage's bounding sphere, then a preset for one kind of
// rock, then the ripe model's "centre", "end" and "radius" bones, each replacing what it defines.
// The caller must make sure that a free node exists.
void ARegrowthManager::CreateCollisionNode(Group* a_pGroup, const CollisionEntry& a_rEntry, CollisionInstance** a_ppInstances)
{
  const GrowthMapping& rMapping = m_pGrowthMappings[a_rEntry.m_uiType];
  GrowthObject* pObject = a_rEntry.m_pObject;
  TMatrix44 oWorld;
  pObject->GetMatrix(oWorld);
  const ModelSlot* pFirst = GetModelSlot(rMapping.m_uiFirstModel);
  TModel* pFirstModel = (pFirst && pFirst->m_pModel) ? pFirst->m_pModel->GetModel() : TNULL;
  TFLOAT fRadius = 0.0f;
  TVector4 vCentre = pObject->m_oPosition;
  if (pFirstModel && pFirstModel->GetNumLODs() > 0)
  {
    const TSphere& rSphere = pFirstModel->GetLOD(0).m_BoundingSphere;
    fRadius = rSphere.m_fRadius;
    TMatrix44::TransformVector(vCentre, oWorld, TVector4(rSphere.m_vOrigin.x, rSphere.m_vOrigin.y, rSphere.m_vOrigin.z, 1.0f));
  }
  TVector4 vAxis(0.0f, -1.0f, 0.0f, 0.0f);
  TFLOAT fLength = 0.0f;
  TBOOL bCapsule = TFALSE;
  // Stage 0 has no model, so the last stage lies at first + stages - 2. With first model 10 and 5
  // stages, stages 1 to 4 use models 10 to 13 and the ripe one is 13.
  const TINT32 iRipeModel = rMapping.m_uiFirstModel + rMapping.m_iNumStages - 2;
  TSkeleton* pSkeleton = RegrowthSkeleton(GetModelSlot(iRipeModel));
  if (RegrowthBone(pSkeleton, "rock01_01"))
  {
    vCentre = pObject->m_oPosition;
    fRadius = 0.6f;
    fLength = 0.2f;
  }
  if (const TSkeletonBone* pCentre = RegrowthBone(pSkeleton, "centre")) vCentre = RegrowthBonePoint(pCentre, oWorld);
  if (const TSkeletonBone* pEnd = RegrowthBone(pSkeleton, "end"))
  {
    const TVector4 vEnd = RegrowthBonePoint(pEnd, oWorld);
    // An "end" bone exactly on the centre would give a length of zero and a division by it below,
    // so the shape then stays without a bone axis.
    if (vEnd.x != vCentre.x || vEnd.y != vCentre.y || vEnd.z != vCentre.z)
    {
      vAxis = vEnd - vCentre;
      vAxis.w = vEnd.w;
      fLength = sqrtf(vAxis.x * vAxis.x + vAxis.y * vAxis.y + vAxis.z * vAxis.z);
      vAxis = vAxis * (1.0f / fLength);
      bCapsule = TTRUE;
    }
  }
  if (const TSkeletonBone* pRadius = RegrowthBone(pSkeleton, "radius"))
  {
    const TVector4 vPoint = RegrowthBonePoint(pRadius, oWorld);
    TVector4 vOffset = vPoint - vCentre;
    if (!bCapsule)
    {
      const TFLOAT fSq = vOffset.x * vOffset.x + vOffset.y * vOffset.y + vOffset.z * vOffset.z;
      // A bone within 0.01 of the centre is ignored and the earlier radius stays. Otherwise the
      // radius is 1.2 times the distance, so 0.5 gives 0.6, and the length falls back to 0 for a
      // sphere.
      if (fSq > 0.0001f)
      {
        fLength = 0.0f;
        fRadius = 1.2f * sqrtf(fSq);
      }
    }
    else if (fLength > 0.0f)
    {
      // Projects the bone onto the axis and clamps it to the segment, so the radius is the
      // distance to the nearest point of the capsule's core. With a length of 2 and a projection
      // of 3, the distance is taken from the far end.
      TFLOAT fT = vOffset.x * vAxis.x + vOffset.y * vAxis.y + vOffset.z * vAxis.z;
      fT = fT < 0.0f ? 0.0f : (fT > fLength ? fLength : fT);
      const TVector4 vNearest = vCentre + vAxis * fT;
      const TVector4 vGap = vPoint - vNearest;
      const TFLOAT fSq = vGap.x * vGap.x + vGap.y * vGap.y + vGap.z * vGap.z;
      if (fSq > 0.0001f) fRadius = sqrtf(fSq);
    }
    // Applies on top of the factor above: a mesh entry whose bone is 0.5 from the centre ends at
    // 0.6 * 1.2 = 0.72 as a sphere. Without a "radius" bone neither factor is used.
    if (a_rEntry.m_eKind == 2) fRadius *= 1.2f;
  }
  ACollisionData* pData = TNULL;
  TTransformObject oTransform;
  // Mesh data needs an instance for the ripe model. If there is none, pData stays null and the
  // node is created from the simple shape alone.
  if (a_rEntry.m_eKind == 2 && iRipeModel >= 0 && iRipeModel < MAX_NUM_COLLISION_SETS && a_ppInstances[iRipeModel])
  {
    pData = &a_ppInstances[iRipeModel]->m_oData;
    oTransform.SetMatrix(oWorld);
    oTransform.SetScale(TVector3(1.0f, 1.0f, 1.0f));
  }
  ACollisionObjectModelNode* pNode = &*m_oFreeCollisionNodes.PopBack();
  a_pGroup->m_oCollisionNodes.PushBack(pNode);
  pNode->m_pObject = pObject;
  const TUINT32 uiFlags = (rMapping.m_uiTypeFlags & (1u << TYPEBIT_CRATE)) ? 576u : 64u;
  pNode->Create(vCentre, fRadius, fLength, vAxis, uiFlags, pData, pData ? &oTransform : TNULL);
  // The node must already be in the group's list, because DeactivateObjectCollision searches
  // there. It moves the node of an empty object to the waiting list, from which Update fetches it.
  if (pObject->m_fGrowTime == TIME_EMPTY) DeactivateObjectCollision(pObject);
}

// Nodes and groups

void ARegrowthManager::DeactivateObjectCollision(GrowthObject* a_pObject)
{
  Group* pGroup = a_pObject ? FindGroup(a_pObject->m_uiGroup) : TNULL;
  ACollisionObjectModelNode* pNode = pGroup ? FindCollisionNode(a_pObject, pGroup->m_oCollisionNodes) : TNULL;
  if (!pNode) return;
  pGroup->m_oCollisionNodes.Transfer(pNode, m_oWaitingCollisionNodes);
  pNode->Disable();
}

ARegrowthManager::ACollisionObjectModelNode* ARegrowthManager::FindCollisionNode(GrowthObject* a_pObject, const NodeList& a_rList)
{
  for (auto it = a_rList.Begin(); it != a_rList.End(); ++it)
    if (it->m_pObject == a_pObject) return &*it;
  return TNULL;
}

ARegrowthManager::Group* ARegrowthManager::FindGroup(TUINT32 a_uiId)
{
  for (Group& rGroup : m_aGroups)
    if (rGroup.m_uiId == a_uiId) return &rGroup;
  return TNULL;
}

// Id 255 marks a free group. The group returned for a new id still carries 255 until the caller
// writes the id, as CreateCollisions does; null means that all groups are taken.
ARegrowthManager::Group* ARegrowthManager::FindOrCreateGroup(TUINT32 a_uiId)
{
  if (Group* pGroup = FindGroup(a_uiId)) return pGroup;
  return FindGroup(255);
}

void ARegrowthManager::ClearGroup(Group* a_pGroup)
{
  if (!a_pGroup) return;
  while (!a_pGroup->m_oCollisionNodes.IsEmpty())
  {
    ACollisionObjectModelNode* pNode = &*a_pGroup->m_oCollisionNodes.PopBack();
    if (pNode->IsEnabled()) pNode->Disable();
    m_oFreeCollisionNodes.PushBack(pNode);
  }
  while (!a_pGroup->m_oCollisionInstances.IsEmpty()) m_oFreeCollisionInstances.PushBack(&*a_pGroup->m_oCollisionInstances.PopBack());
  // This has to run before the id is reset, since waiting nodes are matched by the group id of
  // their object.
  ReleaseGroupCollisionNodes(a_pGroup->m_uiId);
  a_pGroup->m_uiId = 255;
}

void ARegrowthManager::ReleaseGroupCollisionNodes(TUINT32 a_uiId)
{
  for (auto it = m_oWaitingCollisionNodes.Begin(); it != m_oWaitingCollisionNodes.End();)
  {
    ACollisionObjectModelNode* pNode = &*it;
    // Step on before the transfer, which relinks the node into another list and would carry the
    // iterator along.
    ++it;
    if (pNode->m_pObject && pNode->m_pObject->m_uiGroup == a_uiId) m_oWaitingCollisionNodes.Transfer(pNode, m_oFreeCollisionNodes);
  }
}

void ARegrowthManager::Update(TFLOAT a_fDeltaTime)
{
  if (!IsActive()) return;
  // The waiting nodes are checked about twice a second. The timer is set anew, not added to, so a
  // frame of two seconds still causes one check.
  m_fCollisionCheckTimer -= a_fDeltaTime;
  if (m_fCollisionCheckTimer >= 0.0f) return;
  m_fCollisionCheckTimer = 0.5f;
  for (auto it = m_oWaitingCollisionNodes.Begin(); it != m_oWaitingCollisionNodes.End();)
  {
    ACollisionObjectModelNode* pNode = &*it;
    ++it;
    GrowthObject* pObject = pNode->m_pObject;
    // Nodes stay in the waiting list while their object is gone, empty or unripe, and are looked
    // at again on the next check.
    if (!pObject || pObject->m_fGrowTime == TIME_EMPTY || !IsRipe(pObject, FindTypeOfObject(pObject))) continue;
    Group* pGroup = FindGroup(pObject->m_uiGroup);
    if (!pGroup) continue;
    m_oWaitingCollisionNodes.Transfer(pNode, pGroup->m_oCollisionNodes);
    pNode->Enable();
  }
}

// Drawing

TBOOL ARegrowthManager::Render()
{
  TRenderContext* pContext = RegrowthRenderContext();
  if (!IsActive() || !pContext || !m_ppRenderLists) return TTRUE;
  // This matrix is the base of each entry's matrix in BuildRenderList, and it is put back at the
  // end because RenderLists replaces the context's matrix for each object.
  m_oViewMatrix = pContext->GetModelViewMatrix();
  pContext->ClearLightIDs();
  for (TINT32 i = 0; i < 2 * m_iNumModels; i++) m_ppRenderLists[i] = TNULL;
  m_pRenderEntries = s_aRegrowthRenderEntries;
  BuildRenderList((m_uiFlags & FLAG_INTERIOR) != 0);
  const TFLOAT fSavedShade = pContext->GetShadeCoeff();
  AInstanceLightingHelper* pLighting = AInstanceLightingHelper::GetSingleton();
  pContext->SetShadeCoeff(pLighting ? pLighting->GetShadeCoeff() : 0.0f);
  const TUINT32 uiSavedClip = pContext->GetClipFlags();
  RenderLists();
  pContext->SetClipFlags(uiSavedClip);
  pContext->SetShadeCoeff(fSavedShade);
  // RenderLists leaves the alpha of its last drawn object in the context, so later drawing would
  // inherit its fade without this reset.
  pContext->SetAlphaBlend(1.0f);
  pContext->SetModelViewMatrix(m_oViewMatrix);
  return TTRUE;
}

void ARegrowthManager::RenderLists()
{
  TRenderContext* pContext = RegrowthRenderContext();
  for (TINT32 k = 0; k < 2 * m_iNumModels; k++)
  {
    if (!m_ppRenderLists[k]) continue;
    const ModelSlot& rSlot = m_pModelSlots[k / 2];
    TModel* pModel = rSlot.m_pModel ? rSlot.m_pModel->GetModel() : TNULL;
    if (!pModel || pModel->GetNumLODs() <= 0 || !rSlot.m_pSceneObject) continue;
    // Odd lists want detail level 1, limited to the last level the model has. A model with a
    // single level is drawn with level 0 in both lists.
    const TINT32 iLOD = (k % 2) < pModel->GetNumLODs() - 1 ? (k % 2) : pModel->GetNumLODs() - 1;
    TModelInstance* pInstance = rSlot.m_pSceneObject->GetInstance();
    pContext->SetSkeletonInstance(pInstance ? pInstance->GetSkeletonInstance() : TNULL);
    const TModelLOD& rLOD = pModel->GetLOD(iLOD);
    for (RenderEntry* pEntry = m_ppRenderLists[k]; pEntry; pEntry = pEntry->m_pNext)
    {
      TFLOAT fAlpha = 1.0f;
      // The entry's matrix already contains the view, so its z is the depth from the camera.
      const TFLOAT fDepth = pEntry->m_oMatrix.GetTranslation().z;
      if (fDepth >= m_fFadeStartDistance)
      {
        // Falls linearly from 1 at the start distance. With a start of 40 and an inverse range of
        // 0.1, depth 45 gives 0.5, and from 50 on the object is skipped.
        fAlpha = 1.0f - (fDepth - m_fFadeStartDistance) * m_fInvFadeRange;
        if (fAlpha <= 0.0f) continue;
      }
      pContext->SetAlphaBlend(fAlpha);
      pContext->SetModelViewMatrix(pEntry->m_oMatrix);
      AWorldModel::RenderMeshes(rLOD);
    }
  }
}

void ARegrowthManager::BuildRenderList(TBOOL a_bInterior)
{
  TRenderContext* pContext = RegrowthRenderContext();
  const TVector4 vCamera = pContext->GetViewWorldMatrix().GetTranslation();
  const TPlane* pPlanes = pContext->GetWorldPlanes();
  const TFLOAT fFarSq = m_fRenderDistance * m_fRenderDistance;
  const TFLOAT fNearSq = m_fLODDistance * m_fLODDistance;
  const TFLOAT fNow = Now();
  TINT32 iCount = 0;
  // Types are visited from the highest index down, so when the entry pool runs out it is the low
  // types that lose objects.
  for (TINT32 t = GetNumTypes() - 1; t >= 0; t--)
  {
    const GrowthMapping& rMapping = m_pGrowthMappings[t];
    if (rMapping.m_uiFirstModel == 255) continue;
    const TFLOAT fRadius = 1.2f * GetModelRadius(rMapping.m_uiFirstModel);
    const ModelSlot* pFirst = GetModelSlot(rMapping.m_uiFirstModel);
    TModel* pFirstModel = (pFirst && pFirst->m_pModel) ? pFirst->m_pModel->GetModel() : TNULL;
    const TFLOAT fSphereRadius = pFirstModel ? 1.2f * pFirstModel->GetRenderDistance() : fRadius;
    // Indoors, types with the day-respawn bit are drawn at scale 1 instead of the object's own
    // scale.
    const TBOOL bOwnScale = !(a_bInterior && (rMapping.m_uiTypeFlags & (1u << TYPEBIT_DAYRESPAWN)));
    for (auto it = m_aTypeLists[t].m_oGrowing.Begin(); it != m_aTypeLists[t].m_oGrowing.End(); ++it)
    {
      const GrowthObject& rObject = *it;
      // Growth in stages: with a rate of 0.01, an object planted 250 time units ago has g = 2.5
      // and is in stage 2.
      TFLOAT g = (fNow - rObject.m_fGrowTime) * rMapping.m_fGrowRate;
      // Converting a float outside the integer's range is undefined, so g is limited first to the
      // largest float below 2^31. The negated test also catches NaN, which becomes the negative
      // limit.
      if (!(g > -2147483520.0f && g < 2147483520.0f)) g = g > 0.0f ? 2147483520.0f : -2147483520.0f;
      TINT32 d = TINT32(g);
      if (rMapping.m_uiGrowMode == 1)
      {
        // In this mode the object is visible from the start: stage 0 counts as stage 1, and the
        // size shows the growth. The shift makes g begin at 0, and the factor brings it back to
        // about 1 at the end of the first stage.
        if (g <= 0.001f) continue;
        if (d <= 0) d = 1;
        g = (g - 0.001f) * 1.001f;
      }
      else if (d <= 0)
        continue;
      const TVector4 vOffset = rObject.m_oPosition - vCamera;
      const TFLOAT fDistSq = vOffset.x * vOffset.x + vOffset.y * vOffset.y + vOffset.z * vOffset.z;
      if (fDistSq >= fFarSq) continue;
      const TBOOL bFar = fDistSq >= fNearSq;
      if (a_bInterior && !ABarnExploreAreaShows(rObject.m_oPosition.y)) continue;
      if (!TRenderContext::CullSphereToFrustumSimple(TSphere(rObject.m_oPosition.AsVector3(), fSphereRadius), pPlanes, 6)) continue;
      // The pool is full: this and every later type stop at their first
      // visible object.
      if (iCount >= MAX_NUM_RENDERED_OBJECTS) break;
      const TINT32 iLast = rMapping.m_iNumStages - 1;
      // Growth goes on counting after the object is ripe, so the stage is held at the last one,
      // which has the last model.
      if (d > iLast) d = iLast;
      RenderEntry* pEntry = &m_pRenderEntries[iCount];
      s_aRegrowthLightMasks[iCount++] = 63;
      TMatrix44 oObject;
      rObject.GetMatrix(oObject);
      pEntry->m_oMatrix.Multiply(m_oViewMatrix, oObject);
      TFLOAT fScale = bOwnScale ? rObject.GetScale() : 1.0f;
      if (rMapping.m_uiGrowMode == 1)
      {
        // Size over the whole growth: with 5 stages iLast is 4, so g = 2 gives half size.
        TFLOAT s = g < TFLOAT(iLast) ? g / TFLOAT(iLast) : 1.0f;
        // In the last 0.3 percent the ripe model takes over early and grows from nothing to full
        // size: s = 0.997 becomes 0, and s = 1 becomes 0.003 * 333.331, just under 1.
        if (d == rMapping.m_iNumStages - 2 && s >= 0.997f)
        {
          d++;
          s = (s - 0.997f) * 333.331f;
        }
        fScale *= s;
      }
      pEntry->m_oMatrix.Scale(fScale);
      // With first model 10, stage 3 and a far object, the list is 2 * 12 + 1 = 25. RenderLists
      // takes model and detail back out of it with k / 2 and k % 2.
      const TINT32 iList = 2 * (rMapping.m_uiFirstModel + d - 1) + (bFar ? 1 : 0);
      if (iList < 0 || iList >= 2 * m_iNumModels) continue;
      pEntry->m_pNext = m_ppRenderLists[iList];
      m_ppRenderLists[iList] = pEntry;
    }
  }
}

// Searches

TBOOL ARegrowthManager::IsBlockedFromEye(const GrowthObject* a_pObject, const TVector4& a_rEye, const TVector2& a_rFacing, TFLOAT a_fMaxDistance,
                                         TFLOAT a_fRadius) const
{
  const Group* pGroup = const_cast<ARegrowthManager*>(this)->FindGroup(a_pObject->m_uiGroup);
  ACollisionObjectModelNode* pNode = pGroup ? FindCollisionNode(const_cast<GrowthObject*>(a_pObject), pGroup->m_oCollisionNodes) : TNULL;
  ACollisionManager* pCollision = ACollisionManager::GetSingleton();
  const TFLOAT fFacing = sqrtf(a_rFacing.x * a_rFacing.x + a_rFacing.y * a_rFacing.y);
  // Without an enabled node in the group's list, a collision manager or a facing direction, the
  // object counts as not blocked. The last test also keeps the division below from using zero.
  if (!pNode || !pCollision || fFacing <= 0.0f) return TFALSE;
  const TVector4 vDirection(a_rFacing.x / fFacing, 0.0f, a_rFacing.y / fFacing, 0.0f);
  // A thin probe first; only when something else is hit, a wider and shorter one.
  const struct
  {
    TFLOAT fRadius;
    TFLOAT fLength;
  } aProbes[] = {{0.1f, a_fMaxDistance + a_fRadius}, {0.3f, 0.9f * a_fMaxDistance + a_fRadius}};
  for (const auto& rProbe : aProbes)
  {
    // The sweep takes the length through a variable, so each probe starts with a fresh copy. For a
    // distance of 2 and a radius of 0.5 the lengths are 2.5 and 2.3.
    TFLOAT fT = rProbe.fLength;
    TVector4 vNormal;
    ACollisionObject* pHit = pCollision->SweepSphere(a_rEye, vDirection, rProbe.fRadius, fT, vNormal, 132, 0.0f, TNULL);
    // One probe that hits nothing or reaches the object's own node is enough to clear it. Only
    // when both meet something else is the object blocked.
    if (!pHit || pHit == pNode) return TFALSE;
  }
  return TTRUE;
}

ARegrowthManager::GrowthObject* ARegrowthManager::FindObjectInFront(const TVector4& a_rPosition, const TVector2& a_rFacing, const TypeMask& a_rMask,
                                                                    TINT32& a_riType, TFLOAT a_fMaxDistance, TFLOAT a_fMinDot)
{
  // The limit is compared with the distance to the object's edge (d - R), not to its centre.
  // a_riType is written only when an object is accepted, so callers must check the result first.
  TFLOAT fBest = a_fMaxDistance;
  GrowthObject* pResult = TNULL;
  TVector4 vEye = a_rPosition;
  vEye.y -= 0.4f;
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  for (TINT32 t = GetNumTypes() - 1; t >= 0; t--)
  {
    const GrowthMapping& rMapping = m_pGrowthMappings[t];
    if (!TypeMatches(TUINT32(t), a_rMask) || rMapping.m_uiFirstModel == 255) continue;
    const TFLOAT R = GetModelRadius(rMapping.m_uiFirstModel);
    for (auto it = m_aTypeLists[t].m_oGrowing.Begin(); it != m_aTypeLists[t].m_oGrowing.End(); ++it)
    {
      GrowthObject* pObject = &*it;
      if (!IsRipe(pObject, t)) continue;
      const TVector4& rAt = pObject->m_oPosition;
      // Height window: for R = 1 and an object at y = 0, the position's y must lie between -0.6
      // and 1.1.
      if (!(a_rPosition.y < R + rAt.y + 0.1f) || !(fabsf(a_rPosition.y - rAt.y - 0.5f * R) < R + 0.1f)) continue;
      TVector2 v(rAt.x - a_rPosition.x, rAt.z - a_rPosition.z);
      const TFLOAT d = sqrtf(v.x * v.x + v.y * v.y);
      if (d > 0.0f) v = TVector2(v.x / d, v.y / d);
      const TFLOAT e = d - R;
      if (e > fBest) continue;
      // The closer the object, the wider the accepted angle. With a minimum of 0.8 the dot product
      // must exceed 0.32 up to an edge distance of 0.4, and the full 0.8 from 1.0 on.
      const TFLOAT fClamped = e < 0.4f ? 0.4f : (e > 1.0f ? 1.0f : e);
      if (!(v.x * a_rFacing.x + v.y * a_rFacing.y > fClamped * a_fMinDot)) continue;
      // Negative when the position is well inside the radius, and then the terrain test is left
      // out. The ray and the sweeps come last, so they run only for candidates that passed the
      // cheap tests.
      TFLOAT L = 1.5f * d - R;
      if (L >= 0.0f && pTerrain && pTerrain->CollideRay(vEye, TVector4(v.x, 0.0f, v.y, 0.0f), L, 0u, TFALSE)) continue;
      if (IsBlockedFromEye(pObject, vEye, a_rFacing, a_fMaxDistance, R)) continue;
      fBest = e;
      a_riType = t;
      pResult = pObject;
    }
  }
  return pResult;
}

ARegrowthManager::GrowthObject* ARegrowthManager::FindClosestVisible(const TVector4& a_rPosition, const TypeMask& a_rMask, TFLOAT a_fMaxDistance)
{
  TFLOAT fBest = a_fMaxDistance;
  GrowthObject* pResult = TNULL;
  const ACameraService& rCameras = ACameraService::Get();
  for (TINT32 t = GetNumTypes() - 1; t >= 0; t--)
  {
    if (!TypeMatches(TUINT32(t), a_rMask) || m_pGrowthMappings[t].m_uiFirstModel == 255) continue;
    for (auto it = m_aTypeLists[t].m_oGrowing.Begin(); it != m_aTypeLists[t].m_oGrowing.End(); ++it)
    {
      if (!IsRipe(&*it, t)) continue;
      const TVector4 vOffset = it->m_oPosition - a_rPosition;
      const TFLOAT fDistance = sqrtf(vOffset.x * vOffset.x + vOffset.y * vOffset.y + vOffset.z * vOffset.z);
      // Distance goes to the object's position here, without its radius, and an object exactly at
      // the limit is refused. On screen refers to that position alone; nothing tests whether
      // something hides it.
      if (fDistance >= fBest || !rCameras.IsOnScreen(it->m_oPosition)) continue;
      fBest = fDistance;
      pResult = &*it;
    }
  }
  return pResult;
}

// Counts the type's growing objects whether ripe or not. A null area or an unknown type gives 0.
TINT32 ARegrowthManager::CountInArea(AInteriorArea* a_pArea, TINT32 a_iType) const
{
  if (!a_pArea || a_iType < 0 || a_iType >= GetNumTypes()) return 0;
  TINT32 iCount = 0;
  for (auto it = m_aTypeLists[a_iType].m_oGrowing.Begin(); it != m_aTypeLists[a_iType].m_oGrowing.End(); ++it)
    if (a_pArea->ContainsPoint(it->m_oPosition)) iCount++;
  return iCount;
}
