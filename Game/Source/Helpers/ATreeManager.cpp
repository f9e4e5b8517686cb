/*
 * Turns terrain locators with tree names into pooled tree instances, gives them collision objects
 * and fruit, and draws them. Initialise must come first, since it loads the trunk and foliage
 * models and fills the free pool. CreateInstances then moves nodes from the free list to the live
 * list, and DestroyInstances moves them back. A tree keeps just its locator list and index, so
 * position, scale and light level are read from the locator whenever they are needed. Each frame
 * Render culls the live trees into linked lists, one per kind and detail level, and RenderLists
 * draws those with shared model data.
 */
#include "Helpers/ATreeManager.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "AOptions.h"
#include "Assets/AAssetLoader.h"
#include "Helpers/ALocatorVISRanges.h"
#include "Helpers/ARegrowthManager.h"
#include "Helpers/AWorldModel.h"
#include "Physics/ACollisionData.h"
#include "Physics/ACollisionModelSet.h"
#include "Physics/ACollisionObjectSimple.h"
#include "Render/TManagedModel.h"
#include "Render/TMesh.h"
#include "Render/TModel.h"
#include "Render/TModelInstance.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TSceneObject.h"
#include "Render/TSkeleton.h"
#include "Terrain/ATerrainLocatorList.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// Raised by Initialise, CreateInstances, DestroyInstances and Destroy, even when one of them then
// returns early, so a changed value means that tree data may have changed.
TUINT32 ATreeManager::ms_uiVersion = 0;
TBOOL ATreeManager::ms_bDrawingHidden = TFALSE;
TBOOL ATreeManager::ms_bFOBSelector = TFALSE;

namespace {

// Trunk kinds: model file (null: none) and FOB pair.
const struct
{
  const char* szTrunk;
  // Selects an entry pair in s_aTreeFOBFiles: the foliage model is at index 2 * pair. Kind 4 has
  // pair 3, so it uses index 6, "tree_standard_fob.kvz".
  TINT32 iFOBPair;
} s_aTreeTrunks[ATreeManager::NUM_TRUNKS] = {
    {TNULL, 6},
    {TNULL, 0},
    {"data\\models\\treelittle.kvz", 1},
    {"data\\models\\tree_bent_trunk.kvz", 2},
    {"data\\models\\tree_standard_trunk.kvz", 3},
    {"data\\models\\tree_tall_trunk.kvz", 4},
    {"data\\models\\treewall_sim_trunks.kvz", 5},
    {TNULL, 7},
};

const char* const s_aTreeFOBFiles[ATreeManager::NUM_FOB_MODELS] = {
    "data\\models\\busha.kvz",       "data\\models\\busha_LOD1.kvz", "data\\models\\foblittle.kvz",        TNULL,
    "data\\models\\tree_bent_fob.kvz", TNULL,                        "data\\models\\tree_standard_fob.kvz", TNULL,
    "data\\models\\tree_tall_fob.kvz", TNULL,                        "data\\models\\treewall_sim_fobs.kvz", TNULL,
    "data\\models\\fob_tovins.kvz",  TNULL,                          "data\\models\\Fob_pond.kvz",          TNULL,
};

// Rows are matched as case-insensitive prefixes and the first match wins, so a longer name must
// stand before its own prefix if the two are to differ. "Tree_Bent_dkg" matches "tree_bent" and
// gives kind 3.
const struct
{
  const char* szName;
  TINT32 iKind;
  TBOOL bFOBSpheres;
} s_aTreeNames[] = {
    {"tree02", 3, TTRUE},        {"tree03", 5, TTRUE},     {"tree05", 4, TTRUE},        {"fob2", 1, TTRUE},          {"fobw", 1, TTRUE},
    {"busha", 1, TFALSE},        {"treewall2", 6, TTRUE},  {"treewall", 6, TTRUE},      {"treelittle", 2, TFALSE},   {"tree_bent", 3, TTRUE},
    {"tree_standard", 4, TTRUE}, {"tree_tall", 5, TTRUE},  {"treewall_sim", 6, TTRUE}, {"fob_tovins", 0, TTRUE},  {"fob_pond", 7, TTRUE},
};

// Storage for one frame's visible trees. Render refills it from the start, and the lists in
// m_apRenderLists link entries inside this array, so they hold good only until the next Render.
ATreeManager::RenderEntry s_aTreeRenderEntries[ATreeManager::MAX_RENDERED_TREES];

TRenderContext* TreeRenderContext()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  return pRenderer ? pRenderer->GetCurrentContext() : TNULL;
}

TModel* TreeModelOf(const ATreeManager::TreeModel& a_rModel)
{
  return a_rModel.m_pManagedModel ? a_rModel.m_pManagedModel->GetModel() : TNULL;
}

}  // namespace

ATreeManager::TreeModel::~TreeModel()
{
  // The record owns its managed model, scene object and matrices. A trunk without a model still
  // owns a matrix array, so that is freed separately.
  AWorldModel::Unload(m_pManagedModel, m_pSceneObject);
  delete[] m_pFOBMatrices;
}

// The render distance option scales the visible and fade distances but not the LOD switch. At
// scale 1 trees fade from 98 to 110. The free pool stays empty until Initialise, so no tree can be
// placed before it.
ATreeManager::ATreeManager()
    : m_iNumTrunks(0), m_pTrunks(TNULL), m_iNumFOBs(0), m_pFOBs(TNULL), m_apRenderLists(TNULL), m_pTrunkCollisions(TNULL), m_iNumTrunkCollisions(0),
      m_fLODSwitchDistance(30.0f), m_fVisibleDistance(110.0f * AOptions::GetRenderDistanceScale()),
      m_fFadeDistance(98.0f * AOptions::GetRenderDistanceScale()), m_bCreateCollision(TTRUE), m_bCollisionEnabled(TFALSE), m_iNumCollisionSets(0),
      m_apCollisionSets{}
{
}

ATreeManager::~ATreeManager()
{
  while (!m_Trees.IsEmpty()) DestroyInstances(m_Trees.Begin()->m_pLocatorList);
  // The trees go first because their collision data was set up with the collision sets and trunk
  // scene objects that Destroy deletes. The loop above ends because each pass removes at least the
  // first tree, whose own list is the one passed.
  Destroy();
}

void ATreeManager::Destroy()
{
  ms_uiVersion++;
  delete[] m_pTrunkCollisions;
  m_pTrunkCollisions = TNULL;
  m_iNumTrunkCollisions = 0;
  // The sets were created from the trunk models, so they are deleted before the trunks.
  DestroyCollisionSets();
  m_FreeTrees.Clear();
  delete[] m_pTrunks;
  delete[] m_pFOBs;
  delete[] m_apRenderLists;
  // Null pointers let Initialise pass its check again. m_iNumTrunks keeps its old value, so code
  // must test the pointers and not rely on the count.
  m_pTrunks = m_pFOBs = TNULL;
  m_apRenderLists = TNULL;
}

void ATreeManager::LoadTreeModel(TreeModel& a_rModel, const char* a_szFile, TBOOL a_bTrunk)
{
  // A model that fails to load leaves its record without one.
  if (!AWorldModel::Load(a_szFile, AAssetLoader::GetAssetKVZ(AAssetType(1)), TTRUE, TFALSE, a_rModel.m_pManagedModel, a_rModel.m_pSceneObject))
  {
    TUtil::Log(TUtil::LogType_Error, "ATreeManager: couldn't load model '%s'\n", a_szFile);
    return;
  }
  TModel* pModel = a_rModel.m_pManagedModel->GetModel();
  // Foliage models need no more than the loaded model. The bounds and FOB matrices below are kept
  // for trunks alone.
  if (!a_bTrunk) return;
  if (!TVERIFY_TEXT(pModel->GetNumLODs() >= 1, "pModel->GetNumLODs() >= 1", "TASSERT")) return;
  const TSphere& rSphere = pModel->GetLOD(0).m_BoundingSphere;
  // World y is the negated locator z, so the height of the sphere's centre is negated too and
  // GetCullSphere can simply add it.
  a_rModel.m_fCentreOffset = -rSphere.m_vOrigin.z;
  a_rModel.m_fRadius = rSphere.m_fRadius * 1.5f;
  TSkeleton* pSkeleton = pModel->GetSkeleton();
  // Two passes over the bones: the first counts names beginning with "FOB" in any case, the second
  // stores their transforms. Both must use the same test, or the second would write past the
  // array. Bone order becomes the FOB index that GetFOBPosition takes.
  TINT32 iCount = 0;
  for (TINT32 b = 0; pSkeleton && b < pSkeleton->GetBoneCount(); b++)
    if (T2String8::CompareNoCase(pSkeleton->GetBone(b)->GetName(), "FOB", 3) == 0) iCount++;
  a_rModel.m_iNumFOBs = iCount;
  a_rModel.m_pFOBMatrices = iCount ? new TMatrix44[iCount] : TNULL;
  iCount = 0;
  for (TINT32 b = 0; pSkeleton && b < pSkeleton->GetBoneCount(); b++)
    if (T2String8::CompareNoCase(pSkeleton->GetBone(b)->GetName(), "FOB", 3) == 0) a_rModel.m_pFOBMatrices[iCount++] = pSkeleton->GetBone(b)->GetTransform();
}

TBOOL ATreeManager::Initialise()
{
  ms_uiVersion++;
  // A second call without Destroy in between keeps the loaded models and still reports success.
  if (!TVERIFY_TEXT(m_pTrunks == TNULL && m_pFOBs == TNULL, "m_pTrunks == TNULL && m_pFOBs == TNULL", "TASSERT")) return TTRUE;
  m_iNumTrunks = NUM_TRUNKS;
  m_pTrunks = new TreeModel[NUM_TRUNKS];
  for (TINT32 k = 0; k < NUM_TRUNKS; k++)
  {
    TreeModel& rTrunk = m_pTrunks[k];
    rTrunk.m_iFOBModel = s_aTreeTrunks[k].iFOBPair;
    if (s_aTreeTrunks[k].szTrunk)
    {
      LoadTreeModel(rTrunk, s_aTreeTrunks[k].szTrunk, TTRUE);
      // A loaded trunk keeps the values read from its model, even if it has no FOB bones. A kind
      // with no file, or whose load failed, falls through to the defaults below.
      if (rTrunk.m_pManagedModel) continue;
    }
    // A trunkless kind gets a single FOB at the locator itself, so its foliage is still drawn.
    // With no trunk sphere to measure, the cull radius is fixed: 1.6 for kind 1 and 4.4 for the
    // others.
    rTrunk.m_iNumFOBs = 1;
    rTrunk.m_pFOBMatrices = new TMatrix44[1];
    rTrunk.m_pFOBMatrices[0] = TMatrix44::IDENTITY;
    rTrunk.m_fCentreOffset = 0.0f;
    rTrunk.m_fRadius = k == 1 ? 1.6f : 4.4f;
  }
  m_iNumFOBs = NUM_FOB_MODELS;
  m_pFOBs = new TreeModel[NUM_FOB_MODELS];
  for (TINT32 f = 0; f < NUM_FOB_MODELS; f++)
    if (s_aTreeFOBFiles[f]) LoadTreeModel(m_pFOBs[f], s_aTreeFOBFiles[f], TFALSE);
  // The nodes are linked in place, so none may be in a list already. Destroy clears the free list,
  // and live trees have to be returned before this runs again.
  for (TINT32 i = 0; i < MAX_INSTANCES; i++) m_FreeTrees.PushFront(&m_aTrees[i]);
  // Two list heads per kind: 2 * kind for near trees and 2 * kind + 1 for far ones.
  m_apRenderLists = new RenderEntry*[2 * NUM_TRUNKS]();
  return TTRUE;
}

// Placing

TINT32 ATreeManager::FindTreeKind(const char* a_szName, TBOOL* a_pbFOBSpheres)
{
  if (!a_szName) return -1;
  for (const auto& rRow : s_aTreeNames)
    if (T2String8::CompareNoCase(a_szName, rRow.szName, TUINT32(strlen(rRow.szName))) == 0)
    {
      // Without a match the caller's flag is left untouched, so it should be set beforehand.
      if (a_pbFOBSpheres) *a_pbFOBSpheres = rRow.bFOBSpheres;
      return rRow.iKind;
    }
  return -1;
}

TINT32 ATreeManager::FindVariant(const char* a_szName, TINT32 a_iKind)
{
  // The result must stay within 0 to 3, because it is stored in the two top bits of m_uiKind.
  if (a_iKind == 7) return 3;
  const size_t uiLength = a_szName ? strlen(a_szName) : 0;
  // A shorter name cannot hold a suffix, and the comparisons below would start before its first
  // character. Unlike the name prefix, the suffix is case-sensitive.
  if (uiLength < 4) return 0;
  if (strcmp(a_szName + uiLength - 4, "_brn") == 0) return 1;
  if (strcmp(a_szName + uiLength - 4, "_dkg") == 0) return 2;
  return 0;
}

TFLOAT ATreeManager::GetScale(const TreeInstance& a_rTree) const
{
  const ATerrainLocator* pLocator = a_rTree.m_pLocatorList ? a_rTree.m_pLocatorList->GetLocator(a_rTree.m_uiLocatorIndex) : TNULL;
  // The low four bits of the parameter hold the scale in steps of 0.2: 5 gives 1.0 and 15 gives
  // 3.0. A value of 0, or a missing locator, gives scale 0.
  return pLocator ? (pLocator->m_uiParameter & 0xF) * 0.2f : 0.0f;
}

void ATreeManager::GetWorldMatrix(const TreeInstance& a_rTree, TMatrix44& a_rOut) const
{
  const ATerrainLocator* pLocator = a_rTree.m_pLocatorList ? a_rTree.m_pLocatorList->GetLocator(a_rTree.m_uiLocatorIndex) : TNULL;
  // Identity stands in when the locator is missing. Render and GetCullTrees apply GetScale to the
  // result themselves, while GetFOBPosition and MakeFOBSpheres use it as it comes.
  a_rOut = TMatrix44::IDENTITY;
  if (pLocator) a_rTree.m_pLocatorList->GetWorldMatrix(*pLocator, a_rOut);
}

void ATreeManager::MakeFOBSpheres(TreeInstance& a_rTree, const TMatrix44& a_rWorld)
{
  const TreeModel& rTrunk = m_pTrunks[a_rTree.GetKind()];
  if (rTrunk.m_iNumFOBs <= 0) return;
  // Owned by the tree and freed in DestroyInstances.
  a_rTree.m_pFOBCollisions = new ACollisionObjectSimple[rTrunk.m_iNumFOBs];
  for (TINT32 i = 0; i < rTrunk.m_iNumFOBs; i++)
  {
    TVector4 vAt;
    TFLOAT fSize;
    // Foliage pairs 0 and 1 get a sphere of size 1.3 at each FOB. For the other pairs the spheres
    // have size 2.5 and sit at one point, 5 units along the tree's local z axis.
    if (rTrunk.m_iFOBModel < 2)
    {
      TMatrix44 oFOB;
      oFOB.Multiply(a_rWorld, rTrunk.m_pFOBMatrices[i]);
      vAt = oFOB.GetTranslation();
      fSize = 1.3f;
    }
    else
    {
      TMatrix44::TransformVector(vAt, a_rWorld, TVector4(0.0f, 0.0f, 5.0f, 1.0f));
      fSize = 2.5f;
    }
    a_rTree.m_pFOBCollisions[i].Create(vAt, fSize, 0.2f, 0.0f, 32, TNULL);
  }
}

void ATreeManager::MakeTrunkCapsule(TreeInstance& a_rTree, ACollisionObjectSimple& a_rCapsule)
{
  const ATerrainLocator* pLocator = a_rTree.m_pLocatorList->GetLocator(a_rTree.m_uiLocatorIndex);
  const char* szName = a_rTree.m_pLocatorList->GetLocatorName(a_rTree.m_uiLocatorIndex);
  if (!pLocator || !szName) return;
  // Converts locator axes to world axes: (x, y, z) becomes (x, -z, y), with y then shifted by 0.7.
  // A locator at (10, 20, 3) gives (10, -2.3, 20).
  TVector4 P(pLocator->m_vPosition.x, 0.7f - pLocator->m_vPosition.z, pLocator->m_vPosition.y, 1.0f);
  const TINT32 iKind = a_rTree.GetKind();
  // The one place where a tree gets collision data, so a tree without a capsule has none and
  // FindTreeByCollision cannot find it.
  if (m_bCollisionEnabled && m_pTrunks[iKind].m_pManagedModel)
  {
    a_rTree.m_pCollisionData = new ACollisionData;
    a_rTree.m_pCollisionData->Setup(FindCollisionSet(iKind), m_pTrunks[iKind].m_pSceneObject);
  }
  const TFLOAT s = GetScale(a_rTree);
  TUINT32 uiFlags = 16;
  // Default capsule measures, replaced below for two names. The choice goes by name and not by
  // kind: "fob2" shares kind 1 with "busha" but keeps these. At scale 1, "busha" gets a = 1.1 and
  // b = 1.1, and its position moves by 0.5 in y.
  TFLOAT a = 1.3f * s, b = 5.7f * s;
  if (T2String8::CompareNoCase(szName, "treelittle", 10) == 0)
  {
    a = 0.3f * s;
    b = 3.7f * s;
  }
  else if (T2String8::CompareNoCase(szName, "busha", 5) == 0)
  {
    uiFlags = 256;
    a = 1.1f * s;
    P.y += 0.5f;
    b = 0.6f * s + 0.5f;
  }
  a_rCapsule.Create(P, a, b, a * 0.5f, uiFlags, a_rTree.m_pCollisionData);
}

void ATreeManager::CreateInstances(ATerrainLocatorList* a_pList)
{
  ms_uiVersion++;
  if (!TVERIFY_TEXT(a_pList != TNULL, "TDebug_IsValidAddress( a_pLocatorList )", "TASSERT")) return;
  if (!TVERIFY_TEXT(m_pFOBs != TNULL && m_pTrunks != TNULL, "m_pFOBs != TNULL && m_pTrunks != TNULL", "TASSERT")) return;
  ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton();
  const TBOOL bRegrowthInUse = pRegrowth && (pRegrowth->GetFlags() & ARegrowthManager::FLAG_IN_USE);
  TINT32 iPlaced = 0, iCapsules = 0;
  static TBOOL s_bTooManyLogged = TFALSE;
  // The index is stored in 16 bits, so locators from 65536 on could not be told apart from earlier
  // ones.
  for (TINT32 k = 0; k < a_pList->GetNumLocators() && k < 65536; k++)
  {
    const char* szName = a_pList->GetLocatorName(k);
    const ATerrainLocator* pLocator = a_pList->GetLocator(k);
    TBOOL bNameSpheres = TFALSE;
    const TINT32 iKind = FindTreeKind(szName, &bNameSpheres);
    // Once the pool is empty, the remaining locators are passed over without a message.
    if (iKind < 0 || !pLocator || m_FreeTrees.IsEmpty()) continue;
    // The per-call tables hold 1300 trees; the rest are not placed.
    if (iPlaced >= MAX_TREES_PER_CALL)
    {
      if (!s_bTooManyLogged) TUtil::Log(TUtil::LogType_Error, "ATreeManager: more than %d trees in one locator list\n", MAX_TREES_PER_CALL);
      s_bTooManyLogged = TTRUE;
      break;
    }
    const TBOOL bHasTrunk = m_pTrunks[iKind].m_pManagedModel != TNULL;
    // Bit 7 of the flags turns collision off; the low seven bits are the type used for fruit
    // below.
    const TBOOL bNoCollision = (pLocator->m_uiFlags & 0x80) != 0;
    TBOOL bCapsule, bSpheresAllowed;
    // Bit 7 decides about capsule and spheres alike, except for a trunkless kind while collision
    // is enabled: that always gets a capsule and never spheres. The capsule half of this rule is
    // repeated in the second pass below and must match, because iCapsules sets the array size.
    if (!m_bCollisionEnabled || bHasTrunk)
    {
      bCapsule = !bNoCollision;
      bSpheresAllowed = bCapsule;
    }
    else
    {
      bCapsule = TTRUE;
      bSpheresAllowed = TFALSE;
    }
    // Taken only after every check that could skip the locator, so no node is lost from both
    // lists.
    TreeInstance* pTree = &*m_FreeTrees.PopFront();
    // Kind 4 with "_dkg" (variant 2) is stored as 4 + 128 = 132.
    pTree->m_uiKind = TUINT8(iKind | (FindVariant(szName, iKind) << 6));
    pTree->m_uiLocatorIndex = TUINT16(k);
    pTree->m_pLocatorList = a_pList;
    pTree->m_uiGroup = 255;
    pTree->m_pFOBCollisions = TNULL;
    pTree->m_pCollisionData = TNULL;
    m_Trees.PushFront(pTree);
    iPlaced++;
    TMatrix44 oWorld;
    GetWorldMatrix(*pTree, oWorld);
    const TUINT32 uiType = pLocator->m_uiFlags & 0x7F;
    if (bRegrowthInUse && ARegrowthManager::HasTypeFlag(uiType, ARegrowthManager::TYPEBIT_FRUIT))
    {
      // One group covers all the fruit of the tree, so DestroyInstances can remove it with a
      // single call. Fruit is created once for each FOB, using the skeleton of the foliage model.
      pTree->m_uiGroup = pRegrowth->AllocateGroupId();
      const TreeModel& rTrunk = m_pTrunks[iKind];
      TModel* pFOBModel = TreeModelOf(m_pFOBs[2 * rTrunk.m_iFOBModel]);
      for (TINT32 f = 0; f < rTrunk.m_iNumFOBs; f++)
      {
        TMatrix44 oPlacement;
        oPlacement.Multiply(oWorld, rTrunk.m_pFOBMatrices[f]);
        pRegrowth->CreateFromSkeleton(pFOBModel ? pFOBModel->GetSkeleton() : TNULL, oPlacement, pTree->m_uiGroup, uiType, TFALSE);
      }
    }
    if (m_bCreateCollision && bSpheresAllowed && bNameSpheres) MakeFOBSpheres(*pTree, oWorld);
    if (bCapsule) iCapsules++;
  }
  // The array is replaced on each call, so it holds the capsules of the latest list alone. The old
  // one is dropped even if no new capsule is needed.
  delete[] m_pTrunkCollisions;
  m_pTrunkCollisions = TNULL;
  m_iNumTrunkCollisions = 0;
  if (iCapsules == 0) return;
  m_pTrunkCollisions = new ACollisionObjectSimple[iCapsules];
  m_iNumTrunkCollisions = iCapsules;
  // From the array's end: the newest trees of this call come first.
  TINT32 iNext = iCapsules;
  for (auto it = m_Trees.Begin(); it != m_Trees.End() && iNext > 0; ++it)
  {
    TreeInstance& rTree = *it;
    if (rTree.m_pLocatorList != a_pList) continue;
    const ATerrainLocator* pLocator = a_pList->GetLocator(rTree.m_uiLocatorIndex);
    const TBOOL bCapsule = (!m_bCollisionEnabled || m_pTrunks[rTree.GetKind()].m_pManagedModel) ? !(pLocator->m_uiFlags & 0x80) : TTRUE;
    if (!bCapsule) continue;
    // New trees were pushed to the front, so filling from the end restores locator order: of three
    // capsules the newest tree takes index 2. The loop stops at index 0, before it can reach trees
    // placed from the same list by an earlier call.
    MakeTrunkCapsule(rTree, m_pTrunkCollisions[--iNext]);
  }
}

void ATreeManager::DestroyInstances(ATerrainLocatorList* a_pList)
{
  ms_uiVersion++;
  // All capsules go, whichever list is being destroyed. They were created with the trees'
  // collision data, so they are deleted before that data.
  delete[] m_pTrunkCollisions;
  m_pTrunkCollisions = TNULL;
  m_iNumTrunkCollisions = 0;
  ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton();
  const TBOOL bRegrowthInUse = pRegrowth && (pRegrowth->GetFlags() & ARegrowthManager::FLAG_IN_USE);
  for (auto it = m_Trees.Begin(); it != m_Trees.End();)
  {
    TreeInstance* pTree = &*it;
    // Advance first: Erase and PushFront relink this node, and the iterator would otherwise walk
    // on into the free list.
    ++it;
    if (pTree->m_pLocatorList != a_pList) continue;
    // 255 marks a tree without fruit; group 0 is not destroyed either.
    if (bRegrowthInUse && pTree->m_uiGroup != 255 && pTree->m_uiGroup != 0) pRegrowth->DestroyGroup(pTree->m_uiGroup);
    delete[] pTree->m_pFOBCollisions;
    delete pTree->m_pCollisionData;
    pTree->m_pFOBCollisions = TNULL;
    pTree->m_pCollisionData = TNULL;
    m_Trees.Erase(pTree);
    m_FreeTrees.PushFront(pTree);
  }
}

void ATreeManager::SetCollisionEnabled(TBOOL a_bEnabled)
{
  if (m_bCollisionEnabled == a_bEnabled) return;
  // Trees already placed are not revisited. For new trees to get collision data, call this after
  // Initialise, which supplies the models, and before CreateInstances, which reads the flag.
  m_bCollisionEnabled = a_bEnabled;
  if (!a_bEnabled)
  {
    DestroyCollisionSets();
    return;
  }
  for (TINT32 k = 0; k < m_iNumTrunks && m_pTrunks; k++)
  {
    TModel* pModel = TreeModelOf(m_pTrunks[k]);
    // Kinds without a model or collision meshes are skipped, so sets are packed without gaps and a
    // set's index is not the kind.
    if (!pModel || pModel->GetNumCollisionMeshes() <= 0 || m_iNumCollisionSets >= MAX_COLLISION_SETS) continue;
    ACollisionModelSet* pSet = new ACollisionModelSet;
    pSet->Create(pModel);
    m_apCollisionSets[m_iNumCollisionSets++] = pSet;
  }
}

void ATreeManager::DestroyCollisionSets()
{
  while (m_iNumCollisionSets > 0) delete m_apCollisionSets[--m_iNumCollisionSets];
}

ACollisionModelSet* ATreeManager::FindCollisionSet(TINT32 a_iKind) const
{
  // Because the sets are packed, the match is made on the model pointer. A kind without a model or
  // a set gives null.
  TModel* pModel = TreeModelOf(m_pTrunks[a_iKind]);
  for (TINT32 s = 0; pModel && s < m_iNumCollisionSets; s++)
    if (m_apCollisionSets[s]->GetTModel() == pModel) return m_apCollisionSets[s];
  return TNULL;
}

// Queries

ATreeManager::TreeInstance* ATreeManager::FindTreeInFront(const TVector4& a_rPosition, const TVector2& a_rDirection, TFLOAT a_fMaxDistance)
{
  // Searches in the ground plane, where locator y corresponds to world z, for the nearest tree
  // within a cone around the direction.
  TreeInstance* pBest = TNULL;
  TFLOAT fLimit = a_fMaxDistance;
  for (auto it = m_Trees.Begin(); it != m_Trees.End(); ++it)
  {
    const ATerrainLocator* pLocator = it->m_pLocatorList->GetLocator(it->m_uiLocatorIndex);
    if (!pLocator) continue;
    TVector2 v(pLocator->m_vPosition.x - a_rPosition.x, pLocator->m_vPosition.y - a_rPosition.z);
    // Drops trees behind the viewer, and also one at exactly the same spot, whose distance of 0
    // would be a divisor below.
    if (v.x * a_rDirection.x + v.y * a_rDirection.y <= 0.0f) continue;
    const TFLOAT d = sqrtf(v.x * v.x + v.y * v.y);
    v = TVector2(v.x / d, v.y / d);
    const TINT32 iKind = it->GetKind();
    // With a unit direction, 0.8 is the cosine of about 37 degrees: an offset of (1, 2) along (0,
    // 1) gives 0.89 and passes, (1, 1) gives 0.71 and fails. Kinds without a trunk scene object
    // are never chosen.
    if (d <= fLimit && v.x * a_rDirection.x + v.y * a_rDirection.y > 0.8f && m_pTrunks[iKind].m_pSceneObject && m_pTrunks[iKind].m_iNumFOBs > 0)
    {
      pBest = &*it;
      // Shrinking the limit makes later trees compete with the best one so far. At equal distance
      // the later one in the list wins.
      fLimit = d;
    }
  }
  return pBest;
}

ATreeManager::TreeInstance* ATreeManager::FindTreeByCollision(const ACollisionData* a_pData)
{
  // Trees without collision data hold null, so a null argument would otherwise match the first of
  // them.
  for (auto it = m_Trees.Begin(); it != m_Trees.End(); ++it)
    if (a_pData && it->m_pCollisionData == a_pData) return &*it;
  return TNULL;
}

TINT32 ATreeManager::GetNumFOBs(const TreeInstance* a_pTree) const
{
  return (a_pTree && m_pTrunks) ? m_pTrunks[a_pTree->GetKind()].m_iNumFOBs : 0;
}

TVector4 ATreeManager::GetFOBPosition(const TreeInstance* a_pTree, TINT32 a_iIndex) const
{
  // GetNumFOBs returns 0 for a null tree or unloaded trunks, so this range check also protects the
  // dereferences below.
  if (a_iIndex < 0 || a_iIndex >= GetNumFOBs(a_pTree)) return TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  TMatrix44 oWorld, oFOB;
  GetWorldMatrix(*a_pTree, oWorld);
  oFOB.Multiply(oWorld, m_pTrunks[a_pTree->GetKind()].m_pFOBMatrices[a_iIndex]);
  return oFOB.GetTranslation();
}

TBOOL ATreeManager::GetCullSphere(const TreeInstance& a_rTree, TSphere& a_rOut) const
{
  const ATerrainLocator* pLocator = a_rTree.m_pLocatorList ? a_rTree.m_pLocatorList->GetLocator(a_rTree.m_uiLocatorIndex) : TNULL;
  if (!pLocator) return TFALSE;
  const TreeModel& rTrunk = m_pTrunks[a_rTree.GetKind()];
  // The radius is scaled, the centre offset is not. With locator z = 10 and a trunk sphere centred
  // at height 3, the offset is -3 and the centre's y is -13.
  a_rOut = TSphere(TVector3(pLocator->m_vPosition.x, -pLocator->m_vPosition.z + rTrunk.m_fCentreOffset, pLocator->m_vPosition.y),
                   GetScale(a_rTree) * rTrunk.m_fRadius);
  return TTRUE;
}

TINT32 ATreeManager::GetCullTrees(CullTree* a_pOut, TINT32 a_iMax) const
{
  TINT32 iCount = 0;
  for (auto it = m_Trees.Begin(); it != m_Trees.End() && iCount < a_iMax; ++it)
  {
    CullTree& rOut = a_pOut[iCount];
    // The count does not advance, so the next tree reuses this slot and the output has no gaps.
    if (!GetCullSphere(*it, rOut.m_oBounds)) continue;
    GetWorldMatrix(*it, rOut.m_oMatrix);
    rOut.m_oMatrix.Scale(GetScale(*it));
    rOut.m_iModel = it->GetKind();
    rOut.m_iLocator = it->m_uiLocatorIndex;
    const ATerrainLocator* pLocator = it->m_pLocatorList->GetLocator(it->m_uiLocatorIndex);
    // Light level in the low four bits, variant above it. Parameter 0xA5 with variant 2 gives 10 +
    // 32 = 42, while its low digit 5 is the scale.
    rOut.m_uiLight = TUINT8((pLocator->m_uiParameter >> 4) + 16 * it->GetVariant());
    iCount++;
  }
  return iCount;
}

// Drawing

void ATreeManager::Render()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TRenderContext* pContext = TreeRenderContext();
  if (!pContext || !m_apRenderLists || !m_pTrunks) return;
  // Copies of the current state, needed because RenderLists overwrites it; they are put back at
  // the end.
  const TMatrix44 oView = pContext->GetModelViewMatrix();
  const TMatrix44 oLightDirection = pRenderer->GetLightDirection();
  const TMatrix44 oLightColour = pRenderer->GetLightColour();
  for (TINT32 i = 0; i < 2 * m_iNumTrunks; i++) m_apRenderLists[i] = TNULL;
  TUINT32 auiRanges[2 * MAX_SECTIONS];
  TINT32 iNumRanges = ALocatorVISRanges::Collect(auiRanges, MAX_SECTIONS - 1, TTRUE);
  // A negative count means no ranges to filter by, so a single range is set up that covers every
  // 16-bit locator index.
  if (iNumRanges < 0)
  {
    auiRanges[0] = 0;
    auiRanges[1] = 2147483647u;
    iNumRanges = 1;
  }
  const TVector4 vCamera = pContext->GetViewWorldMatrix().GetTranslation();
  const TPlane* pPlanes = pContext->GetWorldPlanes();
  TINT32 iCount = 0;
  for (auto it = m_Trees.Begin(); it != m_Trees.End() && iCount < MAX_RENDERED_TREES; ++it)
  {
    TreeInstance& rTree = *it;
    TSphere oSphere;
    if (!GetCullSphere(rTree, oSphere)) continue;
    for (TINT32 r = 0; r < iNumRanges && iCount < MAX_RENDERED_TREES; r++)
    {
      // Ranges are pairs of first index and end index, the end excluded.
      if (rTree.m_uiLocatorIndex < auiRanges[2 * r] || rTree.m_uiLocatorIndex >= auiRanges[2 * r + 1]) continue;
      const TFLOAT dx = oSphere.m_vOrigin.x - vCamera.x, dy = oSphere.m_vOrigin.y - vCamera.y, dz = oSphere.m_vOrigin.z - vCamera.z;
      const TFLOAT d = dx * dx + dy * dy + dz * dz;
      // Distances are compared squared, which avoids a square root. Written as a negated "less
      // than", the test also rejects a distance that is not a number.
      if (!(d < m_fVisibleDistance * m_fVisibleDistance)) continue;
      const TBOOL bFar = d >= m_fLODSwitchDistance * m_fLODSwitchDistance;
      if (!TRenderContext::CullSphereToFrustumSimple(oSphere, pPlanes, 6)) continue;
      const TFLOAT s = GetScale(rTree);
      TMatrix44 oWorld;
      GetWorldMatrix(rTree, oWorld);
      if (rTree.m_pCollisionData)
      {
        // One scene object serves all trees of the kind, so its transform is set anew for each
        // tree just before it is passed on.
        TSceneObject* pShared = m_pTrunks[rTree.GetKind()].m_pSceneObject;
        TMatrix44 oScaled = oWorld;
        oScaled.Scale(s);
        pShared->GetTransform().SetMatrix(oScaled);
        pShared->GetTransform().SetScale(TVector3(s, s, s));
        rTree.m_pCollisionData->SetTransform(&pShared->GetTransform());
      }
      RenderEntry* pEntry = &s_aTreeRenderEntries[iCount++];
      const ATerrainLocator* pLocator = rTree.m_pLocatorList->GetLocator(rTree.m_uiLocatorIndex);
      pEntry->m_uiLight = TUINT8((pLocator->m_uiParameter >> 4) + 16 * rTree.GetVariant());
      pEntry->m_oModelView.Multiply(oView, oWorld);
      pEntry->m_oModelView.Scale(s);
      // Kind 4 beyond the switch distance goes to list 9.
      const TINT32 iList = 2 * rTree.GetKind() + (bFar ? 1 : 0);
      pEntry->m_pNext = m_apRenderLists[iList];
      m_apRenderLists[iList] = pEntry;
    }
  }
  // Hiding skips the drawing alone; the lists and collision transforms above are still brought up
  // to date.
  if (!ms_bDrawingHidden) RenderLists(oLightDirection, oLightColour);
  pRenderer->SetLightDirectionMatrix(oLightDirection);
  pContext->SetAlphaBlend(1.0f);
  pContext->SetModelViewMatrix(oView);
}

void ATreeManager::RenderLists(const TMatrix44& a_rLightDirection, const TMatrix44& a_rLightColour)
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TRenderContext* pContext = TreeRenderContext();
  TMatrix44 aLightLevels[16];
  // 0.0667 is about 1/15, so level 0 removes the directional light and level 15 keeps it at full
  // strength. Computing the 16 matrices once saves a scaling per tree.
  for (TINT32 j = 0; j < 16; j++) aLightLevels[j].ScaleAll(a_rLightDirection, j * 0.06666667f);
  for (TINT32 i = 0; i < 2 * m_iNumTrunks; i++)
  {
    if (!m_apRenderLists[i]) continue;
    const TreeModel& rTrunk = m_pTrunks[i / 2];
    TModel* pTrunkModel = TreeModelOf(rTrunk);
    TINT32 iLOD = 0;
    if (pTrunkModel && rTrunk.m_pSceneObject)
    {
      // The lesser of the wanted level and the model's last one, so a far tree whose trunk has a
      // single LOD uses LOD 0. A model without LODs gives -1 and its list is skipped.
      iLOD = (i % 2) < pTrunkModel->GetNumLODs() - 1 ? (i % 2) : pTrunkModel->GetNumLODs() - 1;
      if (!TVERIFY_TEXT(iLOD >= 0, "iLODIndex >= 0", "TASSERT")) continue;
      TModelInstance* pInstance = rTrunk.m_pSceneObject->GetInstance();
      pContext->SetSkeletonInstance(pInstance ? pInstance->GetSkeletonInstance() : TNULL);
    }
    const TreeModel& rFOB = m_pFOBs[2 * rTrunk.m_iFOBModel];
    TModel* pFOBModel = TreeModelOf(rFOB);
    for (RenderEntry* pEntry = m_apRenderLists[i]; pEntry; pEntry = pEntry->m_pNext)
    {
      // Fading goes by view depth, while Render culls by straight distance. With the limits 98 and
      // 110, a depth of 104 gives an alpha of 0.5.
      const TFLOAT z = pEntry->m_oModelView.GetTranslation().z;
      TFLOAT fAlpha = 1.0f;
      if (z >= m_fFadeDistance)
      {
        const TFLOAT t = (z - m_fFadeDistance) / (m_fVisibleDistance - m_fFadeDistance);
        if (t >= 1.0f) continue;
        fAlpha = 1.0f - t;
      }
      pContext->SetAlphaBlend(fAlpha);
      pRenderer->SetLightDirectionMatrix(aLightLevels[pEntry->m_uiLight & 0xF]);
      pContext->SetModelViewMatrix(pEntry->m_oModelView);
      if (pTrunkModel)
      {
        AWorldModel::RenderMeshes(pTrunkModel->GetLOD(iLOD));
      }
      if (!pFOBModel || pFOBModel->GetNumLODs() <= 0) continue;
      TModelInstance* pFOBInstance = rFOB.m_pSceneObject ? rFOB.m_pSceneObject->GetInstance() : TNULL;
      pContext->SetSkeletonInstance(pFOBInstance ? pFOBInstance->GetSkeletonInstance() : TNULL);
      if (ms_bFOBSelector)
      {
        TMatrix44 oColour = a_rLightColour;
        // Passes the tree's light level and variant through the first row of the light colour
        // matrix, keeping its w. A light byte of 42 gives 0.667 and 2.
        oColour.AsBasisVector4(0) = TVector4(TFLOAT(pEntry->m_uiLight & 0xF) * 0.06666667f, TFLOAT(pEntry->m_uiLight >> 4), -1.0f,
                                             a_rLightColour.AsBasisVector4(0).w);
        pRenderer->SetLightColourMatrix(oColour);
      }
      const TModelLOD& rFOBLOD = pFOBModel->GetLOD(0);
      for (TINT32 f = 0; f < rTrunk.m_iNumFOBs; f++)
      {
        TMatrix44 oModelView;
        // The entry's matrix already contains the tree's scale, so FOB offsets and foliage size
        // both follow it. Near and far trees alike use LOD 0 of the foliage.
        oModelView.Multiply(pEntry->m_oModelView, rTrunk.m_pFOBMatrices[f]);
        pContext->SetModelViewMatrix(oModelView);
        AWorldModel::RenderMeshes(rFOBLOD);
      }
      if (ms_bFOBSelector) pRenderer->SetLightColourMatrix(a_rLightColour);
      // The trunk's skeleton is set once per list, before the loop, so it has to be put back after
      // the foliage for the next tree's trunk.
      if (pTrunkModel && rTrunk.m_pSceneObject && rTrunk.m_pSceneObject->GetInstance())
        pContext->SetSkeletonInstance(rTrunk.m_pSceneObject->GetInstance()->GetSkeletonInstance());
    }
  }
}
