/*
 * Dresses the barn for play. By night SetupBarnScene runs a long chain of loading, dishes,
 * decorations, music, props and a goat; by day it stops after the time, stamina and camera steps.
 * CollectDishSpots gathers free places from the terrain and the bar model, and PlaceCookedDishes
 * then uses them up. The ladder rests on a base matrix that SetupLadder makes and UpdateLadder
 * only reads. The box and the quad cows are spawned at named goals of the interior network and
 * entered as obstructions; a missing locator or goal simply leaves out the ladder, box or cow that
 * needs it.
 */
#include "MiniGame/BarnExplore/ABarnExploreMinigameState.h"

#include <cstring>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectType.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ACameraManager.h"
#include "Cameras/AGTAStyleCameraHelper.h"
#include "Render/TSkeleton.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/AInstanceManager.h"
#include "Helpers/ALadderBeansGame.h"
#include "Helpers/ARegrowthManager.h"
#include "MiniGame/BarnExplore/ABarnNpc.h"
#include "MiniGame/BarnExplore/ABarnNpcActivityHelper.h"
#include "World/ACookingData.h"
#include "MiniGame/AReplayManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Assets/AAssetLoader.h"
#include "Sound/AMultiplexStreamPlayer.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainLocatorList.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/AKinematicsObstructionManager.h"
#include "UnitMovement/Steering/AKinematicsObstructionUnit.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Render/AShadowManager.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

// Gives null when there is no network manager, and the goal and area lookups below treat that as a
// missing goal or area.
AInteriorNetwork* BarnSceneNetwork()
{
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  return pNetworks ? pNetworks->GetNetwork() : TNULL;
}

void BarnSceneAddObstruction(AUnit* a_pUnit)
{
  // A null unit or one without an obstruction of its own is passed over.
  AKinematicsObstructionManager* pObstructions = AKinematicsObstructionManager::GetSingleton();
  if (pObstructions && a_pUnit && a_pUnit->GetKinematicsObstruction()) pObstructions->AddObstruction(a_pUnit->GetKinematicsObstruction());
}

// A unit of the type at the goal, faced along the goal's facing; null when
// the goal or the unit is missing.
AUnit* BarnSceneSpawnAtGoal(const char* a_szType, const char* a_szGoal)
{
  AInteriorNetwork* pNetwork = BarnSceneNetwork();
  AInteriorGoal* pGoal = pNetwork ? pNetwork->FindExistingGoal(a_szGoal) : TNULL;
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  TVector4 vPosition;
  // GetPosition fills vPosition and can fail too, so it is tested last, once pGoal is known to
  // exist. Nothing has been spawned yet, so returning here leaves nothing to undo.
  if (!pGoal || !pUnits || !pGoal->GetPosition(vPosition)) return TNULL;
  AUnit* pUnit = pUnits->SpawnUnitByNameAt(TPString8(a_szType), vPosition, pGoal->GetFacing());
  if (!pUnit) return TNULL;
  // The model instance is given the goal's place directly as well, so it already stands there when
  // a caller reads its bones, as PlaceQuadCow does with the head. A unit without an animatable
  // object is still returned, only without this step.
  if (AAnimatableObject* pObject = BarnNpc::GetObject(pUnit))
  {
    if (AModelInstance* pInstance = pObject->GetModelInstance().Get())
    {
      pInstance->SetPosition(vPosition);
      pInstance->SetDirection(pGoal->GetFacing());
    }
    pObject->SetVisible(TTRUE, TTRUE);
    pObject->SetModelInstanceFlag1(TTRUE);
  }
  return pUnit;
}

}  // namespace

// Turns the name into an index and the index into an area; without a network the index is -1, and
// a negative index ends the call with no change. Only the AREA_CLOSED bit is touched, so the
// area's other flags survive, and blocking twice still needs just one unblock.
void ABarnExploreMinigameState::SetAreaBlocked(const char* a_szArea, TBOOL a_bBlocked)
{
  AInteriorNetwork* pNetwork = BarnSceneNetwork();
  const TINT32 iArea = pNetwork ? pNetwork->GetAreaIndex(TPString8(a_szArea)) : -1;
  AInteriorArea* pArea = iArea >= 0 ? pNetwork->GetNode(iArea) : TNULL;
  if (!pArea) return;
  if (a_bBlocked)
    pArea->m_uiFlags |= ALadderBeansGame::AREA_CLOSED;
  else
    pArea->m_uiFlags &= ~ALadderBeansGame::AREA_CLOSED;
}

// Scene

void ABarnExploreMinigameState::SelectMusicTrack()
{
  AMultiplexStreamPlayer* pMusic = AMultiplexStreamPlayer::GetSingleton();
  const BarnItem* pJukebox = m_oItems.FindItem(ABarnItemTable::KEY_JUKEBOX);
  // NB_Radio is chosen in one case only: the jukebox item exists, is shown, has a sub model and
  // its m_iOwned is 0. A shown jukebox with m_iOwned 1 therefore gives NB_Wurlitzer, and so does a
  // missing one. The choice is stored even when there is no stream player.
  m_bLayeredTrack = !pJukebox || !pJukebox->m_bShown || !pJukebox->HasSubModel() || pJukebox->m_iOwned != 0;
  if (pMusic) pMusic->SelectStream(m_bLayeredTrack ? "NB_Wurlitzer" : "NB_Radio");
}

// The item lookups come after LoadBarnData, and the dish spots are collected before the cooked
// dishes are put on them; keep that order when adding a step.
void ABarnExploreMinigameState::SetupBarnScene()
{
  if (AGameTimeManager* pTime = AGameTimeManager::GetSingleton()) pTime->PushUpdateState();
  if (APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton()) pProfiles->GetMainProfile()->SetUpdateStamina(TFALSE);
  AimCameraBehindPlayer();
  if (!m_bNight) return;
  LoadBarnData();
  CollectDishSpots();
  PlaceCookedDishes();
  if (BarnItem* pDecorations = m_oItems.FindItem(ABarnItemTable::KEY_BOOTH_DECORATIONS))
  {
    // The array holds pointers, not copies, and is meant for this block alone. It is filled before
    // the first decoration is judged, so that each one is tested against the whole list of main
    // floor props.
    const char* aszProps[MAX_PROPS];
    for (TINT32 j = 0; j < m_oMainFloorProps.Size(); j++) aszProps[j] = m_oMainFloorProps[j]->GetType()->GetName().GetCString();
    for (TINT32 i = 0; i < pDecorations->m_oModels.Size(); i++)
    {
      AAnimatableObject* pDecoration = pDecorations->m_oModels[i];
      const char* szType = pDecoration->GetType()->GetName().GetCString();
      pDecoration->SetVisible(BarnExploreRules::IsBoothDecorationShown(szType, aszProps, m_oMainFloorProps.Size()), TTRUE);
    }
  }
  SelectMusicTrack();
  AddPlayerShadow();
  if (AUnitManager* pUnits = AUnitManager::GetSingleton())
  {
    if (AUnit* pPig = pUnits->FindUnitOfType(TPString8("nb_pig")))
      AttachProp(BarnNpc::GetObject(pPig), TPString8("nb_shake_empty"), "cb_rlocator", TTRUE, TVector4(0.0f, 0.0f, 0.0f, 1.0f), TTRUE, TNULL);
    if (AUnit* pWaiter = pUnits->FindUnitOfType(TPString8("waiter")))
      AttachProp(BarnNpc::GetObject(pWaiter), TPString8("bar_tray"), "cb_rlocator", TTRUE, TVector4(0.0f, 0.0f, 0.0f, 1.0f), TTRUE, TNULL);
  }
  AReplayManager* pReplays = AReplayManager::GetSingleton();
  // One test decides two things: with the replay available the saltlick area is closed and
  // bn_tapper_add is placed; otherwise the area is left as it was and bn_tapper_sub is placed.
  const TBOOL bTapper = pReplays && pReplays->IsReplayAvailable(TPString8("barntender_replay"), TFALSE);
  if (bTapper) SetAreaBlocked("saltlick_area_bm", TTRUE);
  if (AAnimatableObject* pTapper = AttachProp(TNULL, TPString8(bTapper ? "bn_tapper_add" : "bn_tapper_sub"), TNULL, TFALSE, TVector4(0.0f, 0.0f, 0.0f, 1.0f), TFALSE, TNULL))
  {
    AddCollisionMesh(pTapper);
    if (!m_oBasementProps.IsFull()) m_oBasementProps.PushBack(pTapper);
  }
  if (ABarnNpcActivityHelper::HasGoatAttraction() && m_pActivity)
    if (AUnitManager* pUnits = AUnitManager::GetSingleton())
      if (AUnit* pGoat = pUnits->SpawnUnitByNameAt(TPString8("nb_generic_goat"), TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, -1.0f, 0.0f)))
      {
        // The origin is only where the goat is spawned; its interior steer is given the network
        // first and then the area by name. The goat goes to the activity even if the steer type
        // could not be set.
        if (pGoat->SetSteerType(&TGetClass(AInteriorSteer)))
        {
          AInteriorSteer* pSteer = static_cast<AInteriorSteer*>(pGoat->GetSteer());
          pSteer->SetNetwork(BarnSceneNetwork());
          pSteer->SetArea(TPString8("goat_spawn_area"));
        }
        m_pActivity->SetWanderingGoat(pGoat);
        if (!m_oGoatUnits.IsFull()) m_oGoatUnits.PushBack(pGoat);
      }
  if (BarnItem* pBar = m_oItems.FindItem(ABarnItemTable::KEY_SALOON_BAR); pBar && !pBar->m_oModels.IsEmpty())
    if (AModelInstance* pInstance = pBar->m_oModels[0]->GetModelInstance().Get())
    {
      // The fourth matrix row is the bone's translation. If the bone is not found, ms_vSaloonBar
      // keeps the value it had.
      const TINT32 iBone = pInstance->FindBoneID(TPString8("bn_saloon_bar_add"));
      TMatrix44 oBone;
      if (iBone >= 0) pInstance->GetBoneWorldMatrix(iBone, oBone), ms_vSaloonBar = TVector4(oBone.m_f41, oBone.m_f42, oBone.m_f43, 1.0f);
    }
  const BarnItem* pBoothsB = m_oItems.FindItem(ABarnItemTable::KEY_BOOTHS_B);
  const BarnItem* pBoothsA = m_oItems.FindItem(ABarnItemTable::KEY_BOOTHS_A);
  // Only an m_iOwned of exactly 1 gives 4; a value of 0 or 2, or a missing item, gives 0.
  // SelectMusicTrack differs here, as it counts any nonzero value as owned.
  m_iBooths965 = pBoothsB && pBoothsB->m_iOwned == 1 ? 4 : 0;
  m_iBooths966 = pBoothsA && pBoothsA->m_iOwned == 1 ? 4 : 0;
  if (AInstanceManager* pInstances = AInstanceManager::GetSingleton()) pInstances->SetInteriorMode(TTRUE);
  if (ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton()) pRegrowth->SetInteriorMode(TTRUE);
  if (BarnItem* pLit = m_oItems.FindItem(ABarnItemTable::KEY_HD_LIGHTING); pLit && !pLit->m_oModels.IsEmpty())
    if (AModelInstance* pInstance = pLit->m_oModels[0]->GetModelInstance().Get()) pInstance->DisableSkinHDLighting();
}

// The chase camera five units behind the player at its height over him,
// without a lerp from where it was.
void ABarnExploreMinigameState::AimCameraBehindPlayer()
{
  AUnit* pPlayer = GetPlayerUnit();
  ASteer* pSteer = pPlayer ? pPlayer->GetSteer() : TNULL;
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACameraHelper* pHelper = pCameras && pSteer ? pCameras->GetSplitscreenCameraHelper(1) : TNULL;
  if (!pHelper || !pHelper->IsA(&TGetClass(AGTAStyleCameraHelper))) return;
  AGTAStyleCameraHelper* pChase = static_cast<AGTAStyleCameraHelper*>(pHelper);
  TVector4 vPosition, vFacing;
  pSteer->GetPosition(vPosition);
  pSteer->GetFacing(vFacing);
  // A smaller y is higher, so subtracting the offset lifts the target over the player. For a
  // position of (10, 0, 20), an offset of 2 and a facing of (0, 0, 1), the target is (10, -2, 20)
  // and the camera (10, -2, 15).
  const TVector4 vTarget(vPosition.x, vPosition.y - pChase->GetHeightOffset(), vPosition.z, 1.0f);
  TVector4 vCamera = vTarget + vFacing * -5.0f;
  // Adding the scaled facing may disturb w, so it is set back to 1 to keep the camera a point and
  // not a direction.
  vCamera.w = 1.0f;
  pChase->SetFromTargetAndCamera(vCamera, vTarget, TTRUE);
  pCameras->StopPositionLerp(0.0f);
}

// The player's blob shadow at the pelvis, any old one replaced.
void ABarnExploreMinigameState::AddPlayerShadow()
{
  AUnit* pPlayer = GetPlayerUnit();
  AShadowManager* pShadows = AShadowManager::GetSingleton();
  if (!pPlayer || !pShadows || !pPlayer->IsA(&TGetClass(AAnimatedUnit))) return;
  pShadows->RemoveShadow(pPlayer);
  AAnimatableObject* pObject = BarnNpc::GetObject(pPlayer);
  AModelInstance* pInstance = pObject ? pObject->GetModelInstance().Get() : TNULL;
  // Without a model or the bone the index is -1, and the shadow is still added with it. The cast
  // to TINT8 keeps -1 as it is and holds indices up to 127.
  const TINT32 iPelvis = pInstance ? pInstance->FindBoneID(TPString8("C_Pelvis")) : -1;
  pShadows->AddShadow(static_cast<AAnimatedUnit*>(pPlayer), 1.25f, TINT8(iPelvis), -0.1f, 0x20, 0);
}

// Dishes

void ABarnExploreMinigameState::CollectDishSpots()
{
  // Clearing first makes the call repeatable: a second run rebuilds both lists with every spot
  // free, forgetting which ones PlaceCookedDishes had taken.
  m_oFloorDishes.Clear();
  m_oCounterDishes.Clear();
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  ATerrainLocatorList* pLocators = pTerrain ? pTerrain->GetLocatorList() : TNULL;
  for (TINT32 i = 0; pLocators && i < pLocators->GetNumLocators(); i++)
  {
    const char* szName = pLocators->GetLocatorName(i);
    // The first three characters must match exactly, case included: "fd_table" counts, "FD_table"
    // does not.
    if (!szName || strncmp(szName, "fd_", 3) != 0) continue;
    if (m_oFloorDishes.IsFull())
    {
      TUtil::Log(TUtil::LogType_Info, "ABarnExploreMinigameState: %d floor dish spots; \"%s\" is left out\n", MAX_DISH_SPOTS, szName);
      // Going on rather than stopping lets each further spot be named in the log.
      continue;
    }
    TMatrix44 oWorld;
    pLocators->GetWorldMatrix(*pLocators->GetLocator(i), oWorld);
    m_oFloorDishes.PushBack(DishSpot{TVector4(oWorld.m_f41, oWorld.m_f42, oWorld.m_f43, 1.0f), TTRUE, 0});
  }
  BarnItem* pBar = m_oItems.FindItem(ABarnItemTable::KEY_SALOON_BAR);
  // Counter spots are bones of the bar's first model, so without that model there are none. Their
  // world positions are read once here and do not follow the model afterwards.
  AModelInstance* pInstance = pBar && !pBar->m_oModels.IsEmpty() ? pBar->m_oModels[0]->GetModelInstance().Get() : TNULL;
  TSkeleton* pSkeleton = pInstance ? pInstance->GetSkeleton() : TNULL;
  for (TINT32 i = 0; pSkeleton && i < pSkeleton->GetBoneCount(); i++)
  {
    const char* szBone = pInstance->GetBoneName(i);
    if (!szBone || strncmp(szBone, "ct_", 3) != 0) continue;
    if (m_oCounterDishes.IsFull())
    {
      TUtil::Log(TUtil::LogType_Info, "ABarnExploreMinigameState: %d counter dish spots; \"%s\" is left out\n", MAX_DISH_SPOTS, szBone);
      continue;
    }
    TMatrix44 oBone;
    pInstance->GetBoneWorldMatrix(i, oBone);
    m_oCounterDishes.PushBack(DishSpot{TVector4(oBone.m_f41, oBone.m_f42, oBone.m_f43, 1.0f), TTRUE, 0});
  }
}

void ABarnExploreMinigameState::PlaceCookedDishes()
{
  AHackedQuickSave* pSave = AHackedQuickSave::GetSingleton();
  AHackedQuickSave::Buffer* pBuffer = pSave ? pSave->GetBuffer(AHackedQuickSave::BUFFER_MINIGAME) : TNULL;
  if (!pBuffer || !pBuffer->IsFull()) return;
  BarnExploreRules::CookedDish aDishes[2 * MAX_DISH_SPOTS];
  // Room for twice MAX_DISH_SPOTS lets one call return enough dishes for the floor list and the
  // counter list together.
  const TINT32 iCount = BarnExploreRules::ReadCookedDishes(pBuffer->GetData(), pBuffer->GetSize(), aDishes, 2 * MAX_DISH_SPOTS);
  const TKVZ* pFile = AAssetLoader::GetAssetKVZ(AAssetType_Library);
  ACookingData* pRecipes = new ACookingData;
  if (iCount > 0 && pFile) pRecipes->Read(*pFile, "cooking");
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  for (TINT32 i = 0; i < iCount && pUnits; i++)
  {
    const char* szDish = TNULL;
    // The first recipe with the saved number wins, because a found szDish ends the loop.
    for (TINT32 j = 0; j < pRecipes->GetNumRecipes() && !szDish; j++)
      if (pRecipes->GetRecipe(j).m_iNameId == aDishes[i].m_iRecipe) szDish = pRecipes->GetRecipe(j).m_szDish;
    if (!szDish)
    {
      TUtil::Log(TUtil::LogType_Info, "ABarnExploreMinigameState: saved dish %d has no recipe; skipped\n", aDishes[i].m_iRecipe);
      continue;
    }
    // A reference, so that taking a spot marks the member list itself. Each kind other than the
    // counter one goes to the floor.
    t_DishSpots& rSpots = aDishes[i].m_uiKind == BarnExploreRules::DISH_KIND_COUNTER ? m_oCounterDishes : m_oFloorDishes;
    for (TINT32 j = 0; j < rSpots.Size(); j++)
    {
      if (!rSpots[j].m_bFree) continue;
      // Spots are used in list order, and a spot is taken before the spawn is tried. With spots 0
      // and 1 free, the first dish takes 0 and the next passes over it to 1; once none is free, a
      // dish is not placed.
      rSpots[j].m_bFree = TFALSE;
      if (AUnit* pDish = pUnits->SpawnUnitByNameAt(TPString8(szDish), rSpots[j].m_vPosition, TVector4(-1.0f, 0.0f, 0.0f, 0.0f))) FileUnitByHeight(pDish);
      break;
    }
  }
  delete pRecipes;
}

// Ladder, box and quad cows (by day)

void ABarnExploreMinigameState::SetupLadder()
{
  // Starting from identity keeps a second setup from adding another quarter turn; 1.5707964 is 90
  // degrees in radians.
  m_oLadderBase = TMatrix44::IDENTITY;
  m_oLadderBase.RotateX(1.5707964f);
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  const ATerrainLocator* pLocator = pTerrain ? pTerrain->FindLocator("ladder_barn_loc") : TNULL;
  if (!pLocator)
  {
    TUtil::Log(TUtil::LogType_Info, "ABarnExploreMinigameState: no \"ladder_barn_loc\"; no ladder\n");
    return;
  }
  TVector4 vLocator(pLocator->m_vPosition.x, pLocator->m_vPosition.y, pLocator->m_vPosition.z, 1.0f), vPosition;
  // The locator must be turned while the matrix is still a pure rotation, since the result becomes
  // its translation just below. The quarter turn keeps x and swaps y and z, one of them with its
  // sign changed.
  TMatrix44::TransformVector(vPosition, m_oLadderBase, vLocator);
  m_oLadderBase.m_f41 = vPosition.x;
  // The base sits LADDER_DROP above the locator's height, so an offset of that same amount brings
  // the ladder level with it.
  m_oLadderBase.m_f42 = vPosition.y - BarnExploreRules::LADDER_DROP;
  m_oLadderBase.m_f43 = vPosition.z;
  m_oLadder = BarnExploreRules::LadderDrop();
  m_pLadder = AttachProp(TNULL, TPString8("ladder_barn"), TNULL, TFALSE, vPosition, TTRUE, &m_oLadderBase);
  SetAreaBlocked("ladder_area", TTRUE);
  AddCollisionMesh(m_pLadder);
}

void ABarnExploreMinigameState::UpdateLadder(TFLOAT a_fDeltaTime)
{
  // The offset counts from the base and not from the last call, so each call starts from a fresh
  // copy of the base matrix: a base y of -12 and an offset of 3 give -9. The areas are swapped
  // only in a call where AdvanceLadder returns true, which opens the ladder and closes the rope.
  const TBOOL bStopped = BarnExploreRules::AdvanceLadder(m_oLadder, a_fDeltaTime);
  TMatrix44 oMatrix = m_oLadderBase;
  oMatrix.m_f42 += m_oLadder.m_fOffset;
  if (AModelInstance* pInstance = m_pLadder ? m_pLadder->GetModelInstance().Get() : TNULL) pInstance->SetTransform(oMatrix);
  if (!bStopped) return;
  SetAreaBlocked("ladder_area", TFALSE);
  SetAreaBlocked("rope_area", TTRUE);
  TUtil::Log(TUtil::LogType_Info, "[barn] ladder down\n");
}

void ABarnExploreMinigameState::PlaceBox()
{
  AUnit* pBox = BarnSceneSpawnAtGoal("oldtavish_box", "oldtavish_box");
  if (!pBox) return;
  if (AAnimatableObject* pObject = BarnNpc::GetObject(pBox)) pObject->SetAnimControllersDisabled(TFALSE);
  if (m_pActivity) m_pActivity->SetDancerBox(BarnNpc::GetObject(pBox));
  // A full list does not undo the placing: the box still stands and still becomes an obstruction.
  if (!m_oEveryFloorUnits.IsFull()) m_oEveryFloorUnits.PushBack(pBox);
  BarnSceneAddObstruction(pBox);
}

void ABarnExploreMinigameState::PlaceQuadCow(TINT32 a_iIndex)
{
  // Sixteen characters fit the longest result: 4 for "quad", up to 11 for a signed 32-bit number
  // and 1 for the closing zero. Index 2 gives the goal "quad2".
  char szGoal[16];
  T2String8::Format(szGoal, TINT32(sizeof(szGoal)), "quad%d", int(a_iIndex));
  AUnit* pCow = BarnSceneSpawnAtGoal("quad_cow", szGoal);
  if (!pCow) return;
  BarnNpc::Queue(pCow, TPString8("idle_lp"));
  if (!m_oEveryFloorUnits.IsFull()) m_oEveryFloorUnits.PushBack(pCow);
  AAnimatableObject* pObject = BarnNpc::GetObject(pCow);
  AModelInstance* pInstance = pObject ? pObject->GetModelInstance().Get() : TNULL;
  const TINT32 iHead = pInstance ? pInstance->FindBoneID(TPString8("c_head")) : -1;
  // The spot is read once from the posed head and lies 0.5 above it, paired with a random value
  // from 6 to 15. A cow without the bone is still placed but adds no snore spot.
  if (iHead >= 0 && !m_oSnoreSpots.IsFull())
  {
    TMatrix44 oHead;
    pInstance->GetBoneWorldMatrix(iHead, oHead);
    m_oSnoreSpots.PushBack(SnoreSpot{TVector4(oHead.m_f41, oHead.m_f42 - 0.5f, oHead.m_f43, 1.0f), GetRandom().GetFloatMinMax(6.0f, 15.0f)});
  }
  BarnSceneAddObstruction(pCow);
  if (pObject && pObject->GetType()) PickSkinVariant(pObject, pObject->GetType()->GetNumTextureSwaps());
}
