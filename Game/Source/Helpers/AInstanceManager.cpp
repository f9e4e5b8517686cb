/*
 * Places copies of a fixed table of models at the terrain's locators, gives some of them
 * collision, and culls and draws them each frame. LoadModels comes first, since CreateInstances
 * skips a locator whose model slot is empty. Instances, collision objects and collision set nodes
 * come from preallocated pools and move between free and used lists, so their arrays must outlive
 * the lists. Render sorts what is in view into one linked list per model and level of detail, and
 * RenderLists draws those. The placed entries keep a pointer to their locator list, so
 * DestroyInstances must run before that list goes away.
 */
#include "Helpers/AInstanceManager.h"

#include <cmath>
#include <initializer_list>
#include <cstring>

#include "AOptions.h"
#include "Assets/AAssetLoader.h"
#include "Assets/AKeyFrameLibraryManager.h"
#include "Assets/AMaterialLibraryManager.h"
#include "Helpers/ABarnExploreArea.h"
#include "Helpers/AInstanceLightingHelper.h"
#include "Helpers/ALocatorVISRanges.h"
#include "Helpers/ARegrowthManager.h"
#include "Helpers/AWorldModel.h"
#include "Physics/ACollisionModelSet.h"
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

TDEFINE_CLASS(AInstanceManager::ACollisionObjectModelNode, ACollisionObjectModel, 0, 1)

AInstanceManager::ACollisionObjectModelNode::~ACollisionObjectModelNode() = default;

// Raised when models or placed instances may have changed. It can rise more than once per change,
// as LoadModels also calls Reset, so only a difference between two readings means anything.
TUINT32 AInstanceManager::ms_uiVersion = 0;
// Affects drawing of the static instances only; dynamic ones are still drawn, and GetCullInstances
// still reports the static ones.
TBOOL AInstanceManager::ms_bStaticInstancesHidden = TFALSE;

// The position in this table is the model index used throughout, including the fixed 44 and 45
// (reeds01 and reeds02) in GetCullSphere, and entries store it in one byte. FindModelIndex takes
// the first name that the locator's name begins with, so order matters: jtyrebunch stands before
// jtyre, which would otherwise claim its locators.
const AInstanceManager::ModelDefinition AInstanceManager::ms_aModelDefinitions[NUM_MODELS] = {
    {"fncb01", "data/models/fncb01.kvz"},
    {"fncb02", "data/models/fncb02.kvz"},
    {"fncb03", "data/models/fncb03.kvz"},
    {"fncb04", "data/models/fncb04.kvz"},
    {"fncbe", "data/models/fncbe.kvz"},
    {"fncp01", "data/models/fncp01.kvz"},
    {"fncp02", "data/models/fncp02.kvz"},
    {"fncp03", "data/models/fncp03.kvz"},
    {"fncw01", "data/models/fncw01.kvz"},
    {"fncw02", "data/models/fncw02.kvz"},
    {"fncw03", "data/models/fncw03.kvz"},
    {"fncwe", "data/models/fncwe.kvz"},
    {"fncborder01", "data/models/fncborder01.kvz"},
    {"fncborder02", "data/models/fncborder02.kvz"},
    {"fncborder03", "data/models/fncborder03.kvz"},
    {"fncborderb", "data/models/fncborderb.kvz"},
    {"fncbordere", "data/models/fncbordere.kvz"},
    {"fncveg01", "data/models/fncveg01sim.kvz"},
    {"bale01", "data/models/bale01.kvz"},
    {"lily01", "data/models/lily01.kvz"},
    {"lily02", "data/models/lily02.kvz"},
    {"lily03", "data/models/lily03.kvz"},
    {"rock01", "data/models/rock01.kvz"},
    {"bush01", "data/models/bush01.kvz"},
    {"wtrlily02", "data/models/wtrlily02.kvz"},
    {"flwr01", "data/models/flwr01.kvz"},
    {"flwry01", "data/models/flwry01.kvz"},
    {"flwry02", "data/models/flwry02.kvz"},
    {"flwrp01", "data/models/flwrp01.kvz"},
    {"flwrp02", "data/models/flwrp02.kvz"},
    {"flwrp03", "data/models/flwrp03.kvz"},
    {"flwrs01", "data/models/flwrs01.kvz"},
    {"flwrs02", "data/models/flwrs02.kvz"},
    {"shroom01", "data/models/shroom01.kvz"},
    {"shroom02", "data/models/shroom02.kvz"},
    {"shroom03", "data/models/shroom03.kvz"},
    {"fobwalpha", "data/models/FOBwalpha.kvz"},
    {"fern", "data/models/fern.kvz"},
    {"leafyplant", "data/models/leafyplant.kvz"},
    {"mushrooms", "data/models/mushrooms.kvz"},
    {"Bullrush", "data/models/Bullrush.kvz"},
    {"flwrsbrown", "data/models/flwrsbrown.kvz"},
    {"flwrsorange", "data/models/flwrsorange.kvz"},
    {"flwrswhite", "data/models/flwrswhite.kvz"},
    {"reeds01", "data/models/reeds01.kvz"},
    {"reeds02", "data/models/reeds02.kvz"},
    {"FoxGlove", "data/models/FoxGlove.kvz"},
    {"fncwb", "data/models/fncwb.kvz"},
    {"milkcan", "data/models/milkcan.kvz"},
    {"pebblebig", "data/models/pebblebig.kvz"},
    {"bikejump1", "data/models/bikejump1.kvz"},
    {"bikeloop", "data/models/bikeloop.kvz"},
    {"corn", "data/models/corn.kvz"},
    {"fungus", "data/models/fungus.kvz"},
    {"jcorrug", "data/models/jcorrug.kvz"},
    {"jcrate", "data/models/jcrate.kvz"},
    {"jdrum", "data/models/jdrum.kvz"},
    {"jdrumbunch", "data/models/jdrumbunch.kvz"},
    {"jfridge", "data/models/jfridge.kvz"},
    {"jmattress", "data/models/jmattress.kvz"},
    {"jpipe", "data/models/jpipe.kvz"},
    {"jrock1", "data/models/jrock1.kvz"},
    {"jrock2", "data/models/jrock2.kvz"},
    {"jtv", "data/models/jtv.kvz"},
    {"jtyrebunch", "data/models/jtyrebunch.kvz"},
    {"jtyre", "data/models/jtyre.kvz"},
    {"jwreck1", "data/models/jwreck1.kvz"},
    {"jwreck2", "data/models/jwreck2.kvz"},
    {"jwrecklow1", "data/models/jwrecklow1.kvz"},
    {"jwrecklow2", "data/models/jwrecklow2.kvz"},
    {"rockpeb03", "data/models/rockpeb03.kvz"},
    {"rockpeb04", "data/models/rockpeb04.kvz"},
    {"roots1", "data/models/roots1.kvz"},
    {"roots2", "data/models/roots2.kvz"},
    {"sandypeb02", "data/models/sandypeb02.kvz"},
    {"sandypeb04", "data/models/sandypeb04.kvz"},
    {"treetwiggy", "data/models/treetwiggy.kvz"},
    {"sunflowers", "data/models/sunflowers.kvz"},
    {"bale01car", "data/models/bale01car.kvz"},
    {"trashcan", "data/models/trashcan.kvz"},
    {"car_treewall", "data/models/car_treewall.kvz"},
    {"fencerbrown", "data/models/FenceRBrown.kvz"},
    {"fencergrey", "data/models/FenceRGrey.kvz"},
    {"flowerclumpfat", "data/models/flowerclumpfat.kvz"},
    {"flowerclumplong", "data/models/flowerclumplong.kvz"},
    {"mailgrey_", "data/models/mailgrey.kvz"},
    {"popemobile_", "data/models/popemobile.kvz"},
    {"telgraph_poles", "data/models/telegraph_poles.kvz"},
    {"threecows", "data/models/threecows.kvz"},
    {"rocklarge", "data/models/rocklarge.kvz"},
    {"rockmedium", "data/models/rockmedium.kvz"},
    {"estatewallcurve", "data/models/estatewallcurve.kvz"},
    {"estatewall", "data/models/estatewall.kvz"},
    {"house1", "data/models/house1.kvz"},
    {"house2", "data/models/house2.kvz"},
    {"house3", "data/models/house3.kvz"},
    {"house4", "data/models/house4.kvz"},
    {"house5", "data/models/house5.kvz"},
    {"house6", "data/models/house6.kvz"},
    {"house7", "data/models/house7.kvz"},
    {"house8", "data/models/house8.kvz"},
    {"tractor_instance", "data/models/tractor_instance.kvz"},
    {"sign_cow", "data/models/sign_cow.kvz"},
    {"sign_stop", "data/models/sign_stop.kvz"},
    {"sign_speed", "data/models/sign_speed.kvz"},
    {"rce_ferns", "data/models/rce_ferns.kvz"},
    {"canopy", "data/models/canopy.kvz"},
    {"powerlines", "data/models/powerlines.kvz"},
    {"rail_crossing", "data/models/rail_crossing.kvz"},
    {"rail_signal", "data/models/rail_signal.kvz"},
    {"billboard", "data/models/billboard.kvz"},
    {"roadbarrier", "data/models/roadbarrier.kvz"},
    {"windmill", "data/models/windmill.kvz"},
    {"cartree4", "data/models/car_tree4.kvz"},
    {"cartree5", "data/models/car_tree5.kvz"},
    {"car_bush", "data/models/car_bush.kvz"},
    {"rce_streetlight", "data/models/rce_streetlight.kvz"},
    {"treemidsize", "data/models/treemidsize.kvz"},
    {"treemidleaf", "data/models/treeleaves.kvz"},
    {"bikebarrel", "data/models/bikebarrel.kvz"},
    {"bikebarrier1", "data/models/bikebarrier1.kvz"},
    {"bikebarrier2", "data/models/bikebarrier2.kvz"},
    {"bikebarrier3", "data/models/bikebarrier3.kvz"},
    {"bikebarrier4", "data/models/bikebarrier4.kvz"},
    {"bikebarsignleft", "data/models/bikebarsignleft.kvz"},
    {"bikebarsignright", "data/models/bikebarsignright.kvz"},
    {"bikebarsignstop", "data/models/bikebarsignstop.kvz"},
    {"bikefinishline", "data/models/bikefinishline.kvz"},
    {"junkpile", "data/models/junkpile.kvz"},
    {"desertbush", "data/models/desertbush.kvz"},
    {"veggiestake", "data/models/veggiestake.kvz"},
    {"junkfence01", "data/models/junkfence01.kvz"},
    {"oilbarrel", "data/models/destruct_oilbarrel.kvz"},
    {"mush_small", "data/models/mush_small.kvz"},
    {"mush_big", "data/models/mush_big.kvz"},
    {"barrel", "data/models/destruct_barrel.kvz"},
    {"bikebales", "data/models/bikebales.kvz"},
};

namespace {

// The libraries by instance-library index.
const char* const s_aInstanceLibraries[10] = {"", "", "", "instancescc", "", "instancescc", "instancescc", "instancescc", "", "instancessh"};
// Loaded in addition to the indexed library. For index 9 both names are the same, so it is loaded
// twice and released twice, which keeps the calls balanced.
const char* const s_szSharedInstanceLibrary = "instancessh";

// Names the regrowth manager places while it is in use.
const char* const s_aInstanceRegrowthNames[] = {"flwry01", "flwry02", "bale01", "milkcan", "rock01", "trashcan", "barrel"};

// Nodes for the linked lists in m_apRenderLists. Render refills them from the start, so a node is
// only valid until the next call.
AInstanceManager::RenderListEntry s_aInstanceRenderEntries[AInstanceManager::MAX_RENDERED_INSTANCES];

// Compares only as many characters as the prefix has, ignoring case. Neither argument may be null.
TBOOL InstanceNameBegins(const char* a_szName, const char* a_szPrefix)
{
  return T2String8::CompareNoCase(a_szName, a_szPrefix, TUINT32(strlen(a_szPrefix))) == 0;
}

// Null while the slot holds no loaded model; callers use this as their test for a usable slot.
TModel* InstanceModelOf(const AInstanceManager::Model& a_rModel)
{
  return a_rModel.m_pManagedModel ? a_rModel.m_pManagedModel->GetModel() : TNULL;
}

const TSkeletonBone* InstanceBone(TModel* a_pModel, const char* a_szName)
{
  TSkeleton* pSkeleton = a_pModel ? a_pModel->GetSkeleton() : TNULL;
  return pSkeleton ? pSkeleton->GetBone(a_szName, TUINT32(strlen(a_szName))) : TNULL;
}

}  // namespace

// The view distances follow the render distance option, while the switch to the far level of
// detail stays at 30. At scale 1, instances fade between 75 and 85.
AInstanceManager::AInstanceManager()
    : m_iNumModels(NUM_MODELS), m_pModels(TNULL), m_apRenderLists(TNULL), m_iNumDynamicInstances(0), m_pDynamicInstances(TNULL), m_fLOD0Distance(30.0f),
      m_fVisibleDistance(85.0f * AOptions::GetRenderDistanceScale()), m_fFadeDistance(75.0f * AOptions::GetRenderDistanceScale()), m_aClipFlags{},
      m_iInstanceLibIndex(-1), m_iNumCollisionSets(0), m_apCollisionSets{}, m_pCollisionObjectNodes(TNULL), m_iNumCollisionObjectNodes(0),
      m_pCollisionSetNodes(TNULL), m_uiFlags(0)
{
  m_pModels = new Model[NUM_MODELS];
  // Two list heads per model: near at 2 * model, far at 2 * model + 1.
  m_apRenderLists = new RenderListEntry*[2 * NUM_MODELS]();
  for (StaticInstanceEntry& rEntry : m_aStaticInstances) m_FreeStaticInstances.PushFront(&rEntry);
}

AInstanceManager::~AInstanceManager()
{
  // The lists are emptied before the storage of their nodes goes, and Reset must run before
  // m_pModels is deleted because it unloads through those slots.
  m_FreeStaticInstances.Clear();
  Reset();
  m_StaticInstances.Clear();
  DestroyDynamicInstances();
  delete[] m_pModels;
  delete[] m_apRenderLists;
}

// Models

Vorlen::TBOOL AInstanceManager::LoadModels(TINT32 a_iInstanceLibIndex, TINT32 a_iNumModels, const TINT32* a_piModels, TBOOL a_bCreateCollision,
                                           TBOOL a_bCreateCollisionSets, TINT32 a_iNumCollisionObjects)
{
  ms_uiVersion++;
  TASSERT_TEXT(a_iInstanceLibIndex > -1, "a_iInstanceLibIndex > -1", "TASSERT");
  // Only this flag is set here. Reset clears FLAG_COLLISION_SETS by itself and leaves this one
  // alone.
  m_uiFlags = a_bCreateCollision ? (m_uiFlags | FLAG_CREATE_COLLISION) : (m_uiFlags & ~FLAG_CREATE_COLLISION);
  // Must come before the new library index is stored, because Reset releases the old libraries by
  // the old index.
  Reset();
  TKVZ* pKVZ = AAssetLoader::GetAssetKVZ(AAssetType(0));
  m_iInstanceLibIndex = a_iInstanceLibIndex;
  AKeyFrameLibraryManager* pKeyLibs = AKeyFrameLibraryManager::GetSingleton();
  AMaterialLibraryManager* pMatLibs = AMaterialLibraryManager::GetSingleton();
  // The range check keeps an index outside 0 to 9 from reading past the table.
  const char* szLibrary = (a_iInstanceLibIndex >= 0 && a_iInstanceLibIndex < 10) ? s_aInstanceLibraries[a_iInstanceLibIndex] : "";
  for (const char* szName : {szLibrary, s_szSharedInstanceLibrary})
  {
    if (!*szName) continue;
    if (pKeyLibs) pKeyLibs->LoadLibrary(TPString8(szName), pKVZ);
    if (pMatLibs) pMatLibs->LoadLibrary(TPString8(szName), pKVZ, TTRUE);
  }
  for (TINT32 i = 0; i < a_iNumModels && a_piModels; i++)
  {
    // Indices outside the table name no model.
    if (a_piModels[i] < 0 || a_piModels[i] >= NUM_MODELS) continue;
    LoadModel(a_piModels[i], pKVZ);
  }
  // Needs the models to be loaded, as the sets are built from their collision meshes. Reset has
  // cleared the flag, so a request to turn the sets on does build them here.
  SetupCollisions(a_bCreateCollisionSets);
  // Reset has emptied this pool, so its size is that of the latest load. When it runs out, further
  // instances get no collision object.
  if (a_bCreateCollision && m_FreeCollisionObjectNodes.IsEmpty() && a_iNumCollisionObjects > 0)
  {
    delete[] m_pCollisionObjectNodes;
    m_pCollisionObjectNodes = new ACollisionObjectModelNode[a_iNumCollisionObjects];
    m_iNumCollisionObjectNodes = a_iNumCollisionObjects;
    for (TINT32 i = 0; i < a_iNumCollisionObjects; i++) m_FreeCollisionObjectNodes.PushFront(&m_pCollisionObjectNodes[i]);
  }
  // The result doesn't tell whether the models loaded; LoadModel logs the ones that failed.
  return TTRUE;
}

void AInstanceManager::LoadModel(TINT32 a_iModel, TKVZ* a_pKVZ)
{
  Model& rSlot = m_pModels[a_iModel];
  // A filled slot is kept, so an index listed twice is loaded once.
  if (rSlot.m_pManagedModel) return;
  const char* szFile = ms_aModelDefinitions[a_iModel].m_szFile;
  // A model that fails to load leaves its slot empty: its locators place
  // nothing.
  if (!AWorldModel::Load(szFile, a_pKVZ, TFALSE, TTRUE, rSlot.m_pManagedModel, rSlot.m_pSceneObject))
  {
    TUtil::Log(TUtil::LogType_Error, "Couldn't load instance model '%s'\n", szFile);
    return;
  }
  TUtil::Log(TUtil::LogType_Info, "Loaded instance model '%s'\n", szFile);
}

// Works from users to owners: collision objects go back to their pool, the pools are freed, then
// the collision sets, then the models they were built from, and last the libraries. Placed static
// and dynamic entries stay in their lists.
void AInstanceManager::Reset()
{
  ms_uiVersion++;
  for (List& rList : m_aLists) ClearList(rList);
  m_FreeCollisionObjectNodes.Clear();
  m_FreeCollisionSetNodes.Clear();
  delete[] m_pCollisionObjectNodes;
  m_pCollisionObjectNodes = TNULL;
  m_iNumCollisionObjectNodes = 0;
  delete[] m_pCollisionSetNodes;
  m_pCollisionSetNodes = TNULL;
  DestroyCollisionSets();
  for (TINT32 i = 0; i < NUM_MODELS; i++)
  {
    AWorldModel::Unload(m_pModels[i].m_pManagedModel, m_pModels[i].m_pSceneObject);
  }
  // -1 means that no libraries are held, so a second Reset releases nothing twice. The names are
  // chosen as in LoadModels, to match each load with one release.
  if (m_iInstanceLibIndex != -1)
  {
    AKeyFrameLibraryManager* pKeyLibs = AKeyFrameLibraryManager::GetSingleton();
    AMaterialLibraryManager* pMatLibs = AMaterialLibraryManager::GetSingleton();
    const char* szLibrary = (m_iInstanceLibIndex >= 0 && m_iInstanceLibIndex < 10) ? s_aInstanceLibraries[m_iInstanceLibIndex] : "";
    for (const char* szName : {szLibrary, s_szSharedInstanceLibrary})
    {
      if (!*szName) continue;
      if (pKeyLibs) pKeyLibs->UnrefLibrary(TPString8(szName));
      if (pMatLibs) pMatLibs->UnloadLibrary(TPString8(szName), TTRUE);
    }
    m_iInstanceLibIndex = -1;
  }
}

void AInstanceManager::SetupCollisions(TBOOL a_bOn)
{
  // Does nothing when the sets are already in the wanted state, so models loaded later get no set
  // until the sets have been turned off and on again.
  if (a_bOn == ((m_uiFlags & FLAG_COLLISION_SETS) != 0)) return;
  if (!a_bOn)
  {
    // Only the free list is emptied here. The node array itself remains until the sets are next
    // built or Reset runs.
    m_FreeCollisionSetNodes.Clear();
    DestroyCollisionSets();
    return;
  }
  m_uiFlags |= FLAG_COLLISION_SETS;
  if (m_FreeCollisionSetNodes.IsEmpty())
  {
    delete[] m_pCollisionSetNodes;
    m_pCollisionSetNodes = new CollisionSetNode[NUM_COLLISION_SET_NODES];
    for (TINT32 i = 0; i < NUM_COLLISION_SET_NODES; i++) m_FreeCollisionSetNodes.PushFront(&m_pCollisionSetNodes[i]);
  }
  for (TINT32 i = 0; i < NUM_MODELS; i++)
  {
    // The array of sets is packed: a model that isn't loaded or has no collision mesh takes no
    // place in it. A set's position is therefore not a model index, which is why FindCollisionSet
    // searches.
    TModel* pModel = InstanceModelOf(m_pModels[i]);
    if (!pModel || pModel->GetNumCollisionMeshes() <= 0) continue;
    if (!TVERIFY_TEXT(m_iNumCollisionSets < NUM_MODELS, "m_iNumElements < CAPACITY", "TASSERT")) break;
    ACollisionModelSet* pSet = new ACollisionModelSet;
    pSet->Create(pModel);
    m_apCollisionSets[m_iNumCollisionSets++] = pSet;
  }
}

void AInstanceManager::DestroyCollisionSets()
{
  while (m_iNumCollisionSets > 0) delete m_apCollisionSets[--m_iNumCollisionSets];
  m_uiFlags &= ~FLAG_COLLISION_SETS;
}

ACollisionModelSet* AInstanceManager::FindCollisionSet(TINT32 a_iModel) const
{
  // Sets are matched by model pointer. An unloaded model gives null here and finds nothing, so a
  // set returned for a slot also proves that its model is loaded.
  TModel* pModel = InstanceModelOf(m_pModels[a_iModel]);
  for (TINT32 s = 0; pModel && s < m_iNumCollisionSets; s++)
    if (m_apCollisionSets[s]->GetTModel() == pModel) return m_apCollisionSets[s];
  return TNULL;
}

void AInstanceManager::ClearList(List& a_rList)
{
  // Objects are released before the set nodes, because CreateCollision may have given an object a
  // pointer to the m_oInstance inside one of those nodes.
  while (!a_rList.m_CollisionObjects.IsEmpty())
  {
    ACollisionObjectModelNode* pNode = &*a_rList.m_CollisionObjects.PopBack();
    m_FreeCollisionObjectNodes.PushBack(pNode);
    if (pNode->IsEnabled()) pNode->Disable();
  }
  while (!a_rList.m_CollisionSets.IsEmpty()) m_FreeCollisionSetNodes.PushBack(&*a_rList.m_CollisionSets.PopBack());
  // A null locator list marks this list as free for CreateInstances.
  a_rList.m_pLocatorList = TNULL;
}

// Placing

TINT32 AInstanceManager::FindModelIndex(const char* a_szName)
{
  if (!a_szName) return -1;
  // The table name has to be a prefix of the locator's name, so "rock01_12" finds rock01. The
  // first match in table order wins.
  for (TINT32 i = 0; i < NUM_MODELS; i++)
    if (InstanceNameBegins(a_szName, ms_aModelDefinitions[i].m_szName)) return i;
  return -1;
}

TUINT8 AInstanceManager::PackScaleAndLight(TUINT8 a_uiParameter)
{
  // The low four bits are the scale in steps of 0.2, with 0 replaced by 5, which is scale 1. The
  // high four bits are a light level that is rounded down twice. For 0x80, level 8 gives 53.3, cut
  // to 53, then 7.95, cut to 7, and the packed byte is 0x75.
  const TUINT32 uiScale = a_uiParameter & 0xF;
  const TUINT32 uiLevel = a_uiParameter >> 4;
  const TUINT32 uiLight = TUINT32(TFLOAT(TINT32(uiLevel * 6.6666665f)) * 0.14999999f);
  return TUINT8(uiLight * 16 + (uiScale ? uiScale : 5));
}

// Returns 0 for no collision, 1 for a simple shape and 2 for a shape backed by the model's
// collision set. A mesh, a "radius" bone or certain parts of the locator's name ask for collision;
// the locator's 0x80 flag or one of the excluded names then cancels it. Unlike the model lookup,
// these name tests are case sensitive.
TUINT8 AInstanceManager::DecideCollisionKind(const ATerrainLocator& a_rLocator, const char* a_szName, TINT32 a_iModel,
                                             ACollisionModelSet* const* a_ppSets) const
{
  TModel* pModel = InstanceModelOf(m_pModels[a_iModel]);
  // A non-null set implies a loaded model, so the order of these tests protects the use of pModel.
  const TBOOL bHasMesh = (m_uiFlags & FLAG_COLLISION_SETS) && a_ppSets[a_iModel] && pModel->GetNumCollisionMeshes() > 0;
  if (!bHasMesh && !InstanceBone(pModel, "radius") && !strstr(a_szName, "_coll") && !strstr(a_szName, "bale01") && !strstr(a_szName, "rock01")) return 0;
  if (a_rLocator.m_uiFlags & 0x80) return 0;
  for (const char* szNo : {"FenceRBrown", "FenceRGrey", "roadbarrier", "car_treewall"})
    if (strstr(a_szName, szNo)) return 0;
  return bHasMesh ? 2 : 1;
}

// Works in two passes. The first turns locators into static entries and notes the collision kind
// of each; the second creates the collision objects, once it is known whether any are needed and a
// collision list has been claimed for them.
void AInstanceManager::CreateInstances(ATerrainLocatorList* a_pList)
{
  ms_uiVersion++;
  if (!a_pList) return;
  ACollisionModelSet* apSets[NUM_MODELS];
  // Looked up once per model here, so that the locator loop doesn't search the sets again for each
  // locator.
  for (TINT32 i = 0; i < NUM_MODELS; i++) apSets[i] = FindCollisionSet(i);
  if (a_pList->GetNumLocators() <= 0) return;
  ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton();
  const TBOOL bRegrowthInUse = pRegrowth && (pRegrowth->GetFlags() & ARegrowthManager::FLAG_IN_USE);
  const TBOOL bCollision = (m_uiFlags & FLAG_CREATE_COLLISION) == FLAG_CREATE_COLLISION;
  TBOOL abNeedsSet[NUM_MODELS] = {};
  StaticInstanceEntry* pFirstNew = TNULL;
  // One byte per new entry, in the order in which the entries are appended.
  TUINT8* puiKinds = bCollision ? new TUINT8[MAX_INSTANCES] : TNULL;
  TINT32 iNumNew = 0, iNumWithCollision = 0;
  // The locator index is stored in 16 bits, so locators from 65536 on can't be represented.
  for (TINT32 k = 0; k < a_pList->GetNumLocators() && k < 65536; k++)
  {
    const char* szName = a_pList->GetLocatorName(k);
    const ATerrainLocator* pLocator = a_pList->GetLocator(k);
    const TINT32 iModel = FindModelIndex(szName);
    if (iModel < 0 || !pLocator) continue;
    TBOOL bRegrowthName = TFALSE;
    for (const char* szPrefix : s_aInstanceRegrowthNames) bRegrowthName |= InstanceNameBegins(szName, szPrefix);
    if (bRegrowthInUse && bRegrowthName) continue;
    // Tested before the collision kind is decided, so that DecideCollisionKind only sees loaded
    // models and puiKinds gets a byte only for an entry that is really taken.
    if (m_FreeStaticInstances.IsEmpty() || !m_pModels[iModel].m_pManagedModel) continue;
    if (bCollision)
    {
      const TUINT8 uiKind = DecideCollisionKind(*pLocator, szName, iModel, apSets);
      if (uiKind == 2) abNeedsSet[iModel] = TTRUE;
      if (uiKind) iNumWithCollision++;
      puiKinds[iNumNew] = uiKind;
    }
    StaticInstanceEntry* pEntry = &*m_FreeStaticInstances.PopFront();
    // The entry keeps the list and index rather than a copy of the placement, which is read again
    // through the list when drawing and culling.
    pEntry->m_pLocatorList = a_pList;
    pEntry->m_uiLocatorIndex = TUINT16(k);
    pEntry->m_uiModel = TUINT8(iModel);
    pEntry->m_uiScaleAndLight = PackScaleAndLight(pLocator->m_uiParameter);
    m_StaticInstances.PushBack(pEntry);
    if (!pFirstNew) pFirstNew = pEntry;
    iNumNew++;
  }
  List* pTarget = TNULL;
  for (List& rList : m_aLists)
    if (!pTarget && !rList.m_pLocatorList) pTarget = &rList;
  // A fourth list needing collision gets none.
  if (iNumWithCollision > 0 && !pTarget && !m_bListsFullLogged)
  {
    TUtil::Log(TUtil::LogType_Error, "AInstanceManager: no collision list is free\n");
    m_bListsFullLogged = TTRUE;
  }
  if (iNumWithCollision > 0 && pTarget)
  {
    pTarget->m_pLocatorList = a_pList;
    CollisionSetNode* apSetNodes[NUM_MODELS] = {};
    // One set node per model serves all of its instances from this locator list. When the nodes
    // run out the pointer stays null, and CreateCollision then passes no collision data.
    for (TINT32 m = 0; m < NUM_MODELS; m++)
    {
      if (!abNeedsSet[m] || m_FreeCollisionSetNodes.IsEmpty()) continue;
      CollisionSetNode* pNode = &*m_FreeCollisionSetNodes.PopBack();
      pTarget->m_CollisionSets.PushBack(pNode);
      pNode->m_oInstance.Setup(apSets[m], m_pModels[m].m_pSceneObject);
      apSetNodes[m] = pNode;
    }
    TINT32 i = 0;
    for (auto it = m_StaticInstances.Begin(); pFirstNew && it != m_StaticInstances.End(); ++it)
    {
      // New entries were appended, so they form the tail of the list. With ten old entries and
      // three new ones, the ten are skipped while i is 0, and i then runs from 0 to 2 in step with
      // puiKinds.
      if (&*it != pFirstNew && i == 0) continue;
      if (puiKinds[i]) CreateCollision(*pTarget, *it, puiKinds[i], apSetNodes[it->m_uiModel]);
      i++;
    }
  }
  delete[] puiKinds;
}

// Describes the shape by a point C, a direction D, a length L along it and a radius R. The model's
// bounding sphere gives the defaults, and the bones "centre", "end" and "radius" override them
// where the model has them. The later steps rely on this order, since the radius is measured from
// the final centre and axis.
void AInstanceManager::CreateCollision(List& a_rList, const StaticInstanceEntry& a_rEntry, TUINT8 a_uiKind, CollisionSetNode* a_pSetNode)
{
  const ATerrainLocator* pLocator = a_rEntry.m_pLocatorList->GetLocator(a_rEntry.m_uiLocatorIndex);
  TModel* pModel = InstanceModelOf(m_pModels[a_rEntry.m_uiModel]);
  if (!pLocator || !pModel || pModel->GetNumLODs() <= 0) return;
  // The packed scale: 5 gives s = 1. T includes this scale and U leaves it out.
  const TFLOAT c = TFLOAT(a_rEntry.m_uiScaleAndLight & 0xF);
  const TFLOAT s = c * 0.2f;
  TMatrix44 T, U;
  GetWorldMatrix(a_rEntry.m_pLocatorList, a_rEntry.m_uiLocatorIndex, TNULL, s, T);
  GetWorldMatrix(a_rEntry.m_pLocatorList, a_rEntry.m_uiLocatorIndex, TNULL, 1.0f, U);
  const TSphere& rSphere = pModel->GetLOD(0).m_BoundingSphere;
  TVector4 C;
  TMatrix44::TransformVector(C, T, TVector4(rSphere.m_vOrigin.x, rSphere.m_vOrigin.y, rSphere.m_vOrigin.z, 1.0f));
  TVector4 D(0.0f, -1.0f, 0.0f, 0.0f);
  TFLOAT L = 0.0f;
  // This is the scaled bounding radius plus 15%, as 0.2 * 1.15 = 0.23. With c = 5 and a bounding
  // radius of 2, R is 2.3.
  TFLOAT R = c * rSphere.m_fRadius * 0.23f;
  TBOOL bEnd = TFALSE;
  auto BonePoint = [&T](const TSkeletonBone* a_pBone) {
    TMatrix44 oMatrix;
    oMatrix.Multiply(T, a_pBone->GetTransform());
    return oMatrix.GetTranslation();
  };
  // A model with this bone gets fixed proportions at the locator's origin instead of its bounding
  // sphere: at c = 5, R is 0.6 and L is 0.2.
  if (InstanceBone(pModel, "rock01_01"))
  {
    C = U.GetTranslation();
    R = c * 0.12f;
    L = c * 0.04f;
  }
  if (const TSkeletonBone* pCentre = InstanceBone(pModel, "centre")) C = BonePoint(pCentre);
  if (const TSkeletonBone* pEnd = InstanceBone(pModel, "end"))
  {
    const TVector4 E = BonePoint(pEnd);
    // An end bone that coincides with the centre would give length 0 and a division by zero, so it
    // is ignored.
    if (E.x != C.x || E.y != C.y || E.z != C.z)
    {
      TVector4 vAxis = E - C;
      L = sqrtf(vAxis.x * vAxis.x + vAxis.y * vAxis.y + vAxis.z * vAxis.z);
      D = TVector4(vAxis.x / L, vAxis.y / L, vAxis.z / L, 0.0f);
      bEnd = TTRUE;
    }
  }
  if (const TSkeletonBone* pRadius = InstanceBone(pModel, "radius"))
  {
    const TVector4 Q = BonePoint(pRadius);
    if (bEnd)
    {
      TVector4 vOffset = Q - C;
      // Finds the point of the segment from C to the end bone that is nearest to the radius bone,
      // and R is the distance between the two. With C at the origin, the end at (0, 4, 0) and the
      // bone at (1, 3, 0), t is 3 and R is 1, or 1.2 for kind 2.
      TFLOAT t = vOffset.x * D.x + vOffset.y * D.y + vOffset.z * D.z;
      t = t < 0.0f ? 0.0f : (t > L ? L : t);
      const TVector4 vGap = Q - (C + D * t);
      const TFLOAT d = vGap.x * vGap.x + vGap.y * vGap.y + vGap.z * vGap.z;
      if (L > 0.0f && d > 0.0001f) R = sqrtf(d) * (a_uiKind == 2 ? 1.2f : 1.0f);
    }
    else
    {
      const TVector4 vGap = Q - C;
      const TFLOAT d = vGap.x * vGap.x + vGap.y * vGap.y + vGap.z * vGap.z;
      // d is a squared distance, so a radius bone within 0.01 of the centre is ignored and the
      // earlier R and L stand. Otherwise the length is dropped and R gets a margin: a distance of
      // 1 gives 1.2, or 1.44 for kind 2.
      if (d > 0.0001f)
      {
        L = 0.0f;
        R = sqrtf(d) * 1.2f * (a_uiKind == 2 ? 1.2f : 1.0f);
      }
    }
  }
  TTransformObject oTransform;
  ACollisionData* pData = TNULL;
  // The collision set needs the instance's full placement, so the unscaled matrix is scaled here
  // and the scale is passed along separately too. Kind 1 is described by C, R, L and D alone and
  // passes no transform.
  if (a_uiKind == 2)
  {
    pData = a_pSetNode ? &a_pSetNode->m_oInstance : TNULL;
    TMatrix44 X = U;
    if (s != 1.0f) X.Scale(s);
    oTransform.SetMatrix(X);
    oTransform.SetScale(TVector3(s, s, s));
  }
  // With the pool used up, the instance stays placed and visible but has no collision object.
  if (m_FreeCollisionObjectNodes.IsEmpty()) return;
  ACollisionObjectModelNode* pNode = &*m_FreeCollisionObjectNodes.PopBack();
  a_rList.m_CollisionObjects.PushBack(pNode);
  pNode->Create(C, R, L, D, 64, pData, a_uiKind == 2 ? &oTransform : TNULL);
}

void AInstanceManager::DestroyInstances(ATerrainLocatorList* a_pList)
{
  ms_uiVersion++;
  // A free collision list also has a null locator list, so the test of a_pList keeps a null
  // argument from matching it.
  for (List& rList : m_aLists)
    if (rList.m_pLocatorList == a_pList && a_pList) ClearList(rList);
  for (auto it = m_StaticInstances.Begin(); it != m_StaticInstances.End();)
  {
    StaticInstanceEntry* pEntry = &*it;
    // The iterator moves on before the entry is unlinked, because erasing and pushing it onto the
    // free list changes its links.
    ++it;
    if (pEntry->m_pLocatorList != a_pList) continue;
    m_StaticInstances.Erase(pEntry);
    m_FreeStaticInstances.PushFront(pEntry);
  }
  for (auto it = m_DynamicInstances.Begin(); it != m_DynamicInstances.End();)
  {
    DynamicInstanceEntry* pEntry = &*it;
    ++it;
    if (pEntry->m_pLocatorList != a_pList) continue;
    m_DynamicInstances.Erase(pEntry);
    m_FreeDynamicInstances.PushFront(pEntry);
  }
}

// Replaces the whole pool: dynamic entries still in use are dropped and pointers to them become
// invalid. A count of 0 or less leaves no pool at all, and Render then skips the dynamic
// instances.
void AInstanceManager::CreateDynamicInstances(TINT32 a_iCount)
{
  DestroyDynamicInstances();
  if (a_iCount <= 0) return;
  m_pDynamicInstances = new DynamicInstanceEntry[a_iCount];
  m_iNumDynamicInstances = a_iCount;
  for (TINT32 i = 0; i < a_iCount; i++) m_FreeDynamicInstances.PushFront(&m_pDynamicInstances[i]);
}

void AInstanceManager::DestroyDynamicInstances()
{
  // Both lists link nodes that live inside the array, so they are emptied before it is deleted.
  m_DynamicInstances.Clear();
  m_FreeDynamicInstances.Clear();
  delete[] m_pDynamicInstances;
  m_pDynamicInstances = TNULL;
  m_iNumDynamicInstances = 0;
}

// Queries

AInstanceManager::StaticInstanceEntry* AInstanceManager::FindInstance(TUINT8 a_uiModel, TINT32 a_iIndex)
{
  // The index counts only entries of this model, in list order, because the decrement runs only
  // after the model matches: index 2 gives the third one. Destroying instances can therefore shift
  // what an index refers to.
  for (auto it = m_StaticInstances.Begin(); it != m_StaticInstances.End(); ++it)
    if (it->m_uiModel == a_uiModel && a_iIndex-- == 0) return &*it;
  return TNULL;
}

void AInstanceManager::GetWorldMatrix(const ATerrainLocatorList* a_pList, TUINT16 a_uiLocator, const TMatrix44* a_pOwn, TFLOAT a_fScale,
                                      TMatrix44& a_rOut) const
{
  // A dynamic entry's own matrix takes precedence over the locator. With neither, the placement is
  // the identity, which still gets the scale and the axis change.
  TMatrix44 oLocal = TMatrix44::IDENTITY;
  if (a_pOwn)
    oLocal = *a_pOwn;
  else if (const ATerrainLocator* pLocator = a_pList ? a_pList->GetLocator(a_uiLocator) : TNULL)
    pLocator->GetMatrix(oLocal);
  TMatrix44 oAxes;
  oAxes.Set(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
  TMatrix44 oScale = TMatrix44::IDENTITY;
  oScale.Scale(a_fScale);
  // Scale first, then the locator, then the axes.
  TMatrix44 oPlaced;
  oPlaced.Multiply(oLocal, oScale);
  a_rOut.Multiply(oAxes, oPlaced);
}

void AInstanceManager::GetInstanceBoneTransform(TINT32 a_iModel, const StaticInstanceEntry* a_pEntry, TINT32 a_iBone, TMatrix44& a_rOut) const
{
  // Set first, so that each early return below leaves the identity.
  a_rOut = TMatrix44::IDENTITY;
  TModel* pModel = (a_iModel >= 0 && a_iModel < NUM_MODELS) ? InstanceModelOf(m_pModels[a_iModel]) : TNULL;
  TSkeleton* pSkeleton = pModel ? pModel->GetSkeleton() : TNULL;
  if (!a_pEntry || !pSkeleton || a_iBone < 0 || a_iBone >= pSkeleton->GetBoneCount()) return;
  TMatrix44 oWorld;
  // Uses scale 1, so the instance's packed scale isn't part of the result.
  GetWorldMatrix(a_pEntry->m_pLocatorList, a_pEntry->m_uiLocatorIndex, TNULL, 1.0f, oWorld);
  a_rOut.Multiply(oWorld, pSkeleton->GetBone(a_iBone)->GetTransform());
}

// Returns false when the model isn't loaded or there is neither an own matrix nor a locator, and
// callers then skip the entry. The model index isn't range checked here, so it must be a valid
// table index.
TBOOL AInstanceManager::GetCullSphere(const ATerrainLocatorList* a_pList, TUINT16 a_uiLocator, const TMatrix44* a_pOwn, TUINT8 a_uiModel, TBOOL a_bReedFactor,
                                      TSphere& a_rOut) const
{
  TModel* pModel = InstanceModelOf(m_pModels[a_uiModel]);
  const ATerrainLocator* pLocator = a_pList ? a_pList->GetLocator(a_uiLocator) : TNULL;
  if (!pModel || (!a_pOwn && !pLocator)) return TFALSE;
  const TVector4 P = a_pOwn ? a_pOwn->GetTranslation() : TVector4(pLocator->m_vPosition.x, pLocator->m_vPosition.y, pLocator->m_vPosition.z, 1.0f);
  // The radius comes from the model alone and ignores the instance's scale. A render distance of 2
  // gives 2.4, or 4.2 for the two reed models when the factor is asked for.
  TFLOAT fRadius = pModel->GetRenderDistance() * 1.2f;
  if (a_bReedFactor && (a_uiModel == 44 || a_uiModel == 45)) fRadius *= 1.75f;
  // Turns the position from the locator's axes to those of the world: (1, 2, 3) becomes (1, -3,
  // 2).
  a_rOut = TSphere(TVector3(P.x, -P.z, P.y), fRadius);
  return TTRUE;
}

TINT32 AInstanceManager::GetCullInstances(CullInstance* a_pOut, TINT32 a_iMax) const
{
  TINT32 iCount = 0;
  for (auto it = m_StaticInstances.Begin(); it != m_StaticInstances.End() && iCount < a_iMax; ++it)
  {
    // The slot is written in place and counted only at the end of the loop, so an entry without a
    // cull sphere leaves it to be overwritten by the next one. Only static instances are reported.
    CullInstance& rOut = a_pOut[iCount];
    if (!GetCullSphere(it->m_pLocatorList, it->m_uiLocatorIndex, TNULL, it->m_uiModel, TTRUE, rOut.m_oBounds)) continue;
    GetWorldMatrix(it->m_pLocatorList, it->m_uiLocatorIndex, TNULL, (it->m_uiScaleAndLight & 0xF) * 0.2f, rOut.m_oMatrix);
    rOut.m_iModel = it->m_uiModel;
    rOut.m_iLocator = it->m_uiLocatorIndex;
    rOut.m_uiLight = TUINT8(it->m_uiScaleAndLight >> 4);
    iCount++;
  }
  return iCount;
}

TINT32 AInstanceManager::GetCullVISRanges(TUINT32* a_puiOut, TINT32 a_iMaxPairs) const
{
  // Interior mode doesn't filter by locator ranges, as in Render, and -1 tells the caller so.
  return IsInteriorMode() ? -1 : GetTerrainVISRanges(a_puiOut, a_iMaxPairs);
}

TINT32 AInstanceManager::GetTerrainVISRanges(TUINT32* a_puiOut, TINT32 a_iMaxPairs)
{
  return ALocatorVISRanges::Collect(a_puiOut, a_iMaxPairs, TFALSE);
}

// Drawing

template <class Entry>
void AInstanceManager::FillRenderList(const T2SList<Entry>& a_rList, TBOOL a_bAll, const TUINT32* a_puiRanges, TINT32 a_iNumRanges, TINT32& a_riCount)
{
  // The context is used below without a null check; Render has already made sure that there is
  // one.
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TRenderContext* pContext = pRenderer ? pRenderer->GetCurrentContext() : TNULL;
  const TVector4 vCamera = pContext->GetViewWorldMatrix().GetTranslation();
  const TPlane* pPlanes = pContext->GetWorldPlanes();
  const TMatrix44 oView = pContext->GetModelViewMatrix();
  for (auto it = a_rList.Begin(); it != a_rList.End(); ++it)
  {
    const Entry& rEntry = *it;
    const TMatrix44* pOwn = TNULL;
    // Only an entry type with an m_oMatrix member has a placement of its own. The test is made at
    // compile time, so one template serves both static and dynamic entries.
    if constexpr (requires { rEntry.m_oMatrix; }) pOwn = &rEntry.m_oMatrix;
    TSphere oSphere;
    if (!GetCullSphere(rEntry.m_pLocatorList, rEntry.m_uiLocatorIndex, pOwn, rEntry.m_uiModel, !a_bAll, oSphere)) continue;
    // Once for each visible range that holds the locator.
    for (TINT32 r = 0; r < (a_bAll ? 1 : a_iNumRanges); r++)
    {
      // Ranges are pairs of [first, end) locator indices. In interior mode the loop runs once and
      // this test is skipped.
      if (!a_bAll && (rEntry.m_uiLocatorIndex < a_puiRanges[2 * r] || rEntry.m_uiLocatorIndex >= a_puiRanges[2 * r + 1])) continue;
      const TFLOAT dx = oSphere.m_vOrigin.x - vCamera.x, dy = oSphere.m_vOrigin.y - vCamera.y, dz = oSphere.m_vOrigin.z - vCamera.z;
      // Distances are compared as squares, which saves a root per instance: the near limit of 30
      // is tested as 900.
      const TFLOAT d = dx * dx + dy * dy + dz * dz;
      if (!(d < m_fVisibleDistance * m_fVisibleDistance)) continue;
      if (a_bAll && !ABarnExploreAreaShows(oSphere.m_vOrigin.y)) continue;
      const TBOOL bFar = d >= m_fLOD0Distance * m_fLOD0Distance;
      if (!TRenderContext::CullSphereToFrustumSimple(oSphere, pPlanes, 6)) continue;
      // A full pool ends the whole fill, so the remaining instances aren't drawn this frame.
      // Render adds the static ones first, so the dynamic ones are the first to lose out.
      if (a_riCount >= MAX_RENDERED_INSTANCES) return;
      m_aClipFlags[a_riCount] = 0x3F;
      TMatrix44 oWorld;
      GetWorldMatrix(rEntry.m_pLocatorList, rEntry.m_uiLocatorIndex, pOwn, (rEntry.m_uiScaleAndLight & 0xF) * 0.2f, oWorld);
      RenderListEntry* pEntry = &s_aInstanceRenderEntries[a_riCount++];
      pEntry->m_oModelView.Multiply(oView, oWorld);
      // A far instance of model 22 goes into list 45. Entries are pushed at the head, so each list
      // is drawn in the reverse order of adding.
      const TINT32 iList = 2 * rEntry.m_uiModel + (bFar ? 1 : 0);
      pEntry->m_pNext = m_apRenderLists[iList];
      m_apRenderLists[iList] = pEntry;
    }
  }
}

TBOOL AInstanceManager::Render()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TRenderContext* pContext = pRenderer ? pRenderer->GetCurrentContext() : TNULL;
  if (!pContext) return TTRUE;
  const TMatrix44 oView = pContext->GetModelViewMatrix();
  // The nodes are reused each frame, so heads left from the last frame would lead into overwritten
  // entries.
  for (TINT32 i = 0; i < 2 * NUM_MODELS; i++) m_apRenderLists[i] = TNULL;
  TINT32 iCount = 0;
  const TBOOL bAll = IsInteriorMode();
  TUINT32 auiRanges[2 * MAX_SECTIONS];
  TINT32 iNumRanges = 0;
  if (!bAll)
  {
    // One pair less than the array can hold is asked for.
    iNumRanges = ALocatorVISRanges::Collect(auiRanges, MAX_SECTIONS - 1, TTRUE);
    // A negative count means that no ranges could be given, and one range over all possible 16-bit
    // indices then lets each locator through. A count of 0 is different: it draws nothing.
    if (iNumRanges < 0)
    {
      auiRanges[0] = 0;
      auiRanges[1] = 2147483647u;
      iNumRanges = 1;
    }
  }
  if (!ms_bStaticInstancesHidden) FillRenderList(m_StaticInstances, bAll, auiRanges, iNumRanges, iCount);
  if (m_pDynamicInstances) FillRenderList(m_DynamicInstances, bAll, auiRanges, iNumRanges, iCount);
  // RenderLists changes clip flags, alpha and the model-view matrix, and the shade is replaced
  // here. They are put back afterwards, except that alpha is set to 1 rather than to a saved
  // value.
  const TUINT32 uiSavedClip = pContext->GetClipFlags();
  const TFLOAT fSavedShade = pContext->GetShadeCoeff();
  AInstanceLightingHelper* pLighting = AInstanceLightingHelper::GetSingleton();
  // Instances drawn here share the global coefficient; the lighting helper's spheres aren't
  // consulted for them.
  pContext->SetShadeCoeff(pLighting ? pLighting->GetShadeCoeff() : 0.0f);
  RenderLists(oView);
  pContext->SetShadeCoeff(fSavedShade);
  pContext->SetClipFlags(uiSavedClip);
  pContext->SetAlphaBlend(1.0f);
  pContext->SetModelViewMatrix(oView);
  return TTRUE;
}

void AInstanceManager::RenderLists(const TMatrix44&)
{
  TRenderContext* pContext = TRenderInterface::GetSingleton()->GetCurrentContext();
  // The inverse of the width of the fade band, which is 10 at render distance scale 1.
  const TFLOAT k = 1.0f / (m_fVisibleDistance - m_fFadeDistance);
  for (TINT32 i = 0; i < 2 * NUM_MODELS; i++)
  {
    if (!m_apRenderLists[i]) continue;
    const Model& rSlot = m_pModels[i / 2];
    TModel* pModel = InstanceModelOf(rSlot);
    if (!pModel || pModel->GetNumLODs() <= 0 || !rSlot.m_pSceneObject) continue;
    // Even lists want level 0 and odd ones level 1, clamped to the model's last level. A model
    // with a single level thus draws its far list with level 0.
    const TINT32 iLOD = (i % 2) < pModel->GetNumLODs() - 1 ? (i % 2) : pModel->GetNumLODs() - 1;
    TModelInstance* pInstance = rSlot.m_pSceneObject->GetInstance();
    // Set once per list, so the instances in it share the skeleton instance of the slot's scene
    // object.
    pContext->SetSkeletonInstance(pInstance ? pInstance->GetSkeletonInstance() : TNULL);
    const TModelLOD& rLOD = pModel->GetLOD(iLOD);
    for (RenderListEntry* pEntry = m_apRenderLists[i]; pEntry; pEntry = pEntry->m_pNext)
    {
      // The fade goes by view depth, while FillRenderList culled by straight distance, so an
      // instance far off to the side may fade less than one equally far ahead. At scale 1, depth
      // 80 gives t = 0.5 and alpha 0.5.
      const TFLOAT z = pEntry->m_oModelView.GetTranslation().z;
      TFLOAT fAlpha = 1.0f;
      if (z >= m_fFadeDistance)
      {
        const TFLOAT t = (z - m_fFadeDistance) * k;
        // Fully faded entries are skipped before any render state is set for them.
        if (t >= 1.0f) continue;
        fAlpha = 1.0f - t;
      }
      pContext->SetAlphaBlend(fAlpha);
      pContext->SetClipFlags(0x3F);
      pContext->SetModelViewMatrix(pEntry->m_oModelView);
      AWorldModel::RenderMeshes(rLOD);
    }
  }
}
