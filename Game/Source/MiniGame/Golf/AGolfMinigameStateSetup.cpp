// Golf's scene: the course from the data file, the golfer, every player's
// gopher, ball and rescue figure, the props and bucks, a hole's terrain
// with its flag, windmill and charity actors, the teardown; and the small
// operations the rest of the state acts through.
#include "MiniGame/Golf/AGolfMinigameState.h"

#include <stdio.h>
#include <string.h>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "Cameras/AMultiCameraHelper.h"
#include "Services/AGameLoaderService.h"
#include "Math/TQuaternion.h"
#include "HUD/AButtonSlamHudElement.h"
#include "Helpers/ATreeManager.h"
#include "MiniGame/AMiniGameManager.h"
#include "MiniGame/AMiniGameSceneObjects.h"
#include "MiniGame/Golf/AGolfData.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSet.h"
#include "Player/APlayerSimProfile.h"
#include "Render/AShadowManager.h"
#include "Render/TRenderInterface.h"
#include "Services/AGameMode.h"
#include "Services/AEffectService.h"
#include "Services/ALoadScreenService.h"
#include "Services/ASoundService.h"
#include "Services/AStateStackService.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainLocator.h"
#include "Terrain/ATerrainLocatorList.h"
#include "UnitMovement/Steering/ABallSteer.h"
#include "UnitMovement/Steering/AGopherMoundSteer.h"
#include "Vorlen/TUtil.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/ASimAnimModelHelperManager.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitModelStaticData.h"
#include "Units/Core/AUnitType.h"
#include "Units/Core/AWindmillHelper.h"
#include "Units/MiniGameUnits/AGolfGopherUnit.h"

using namespace Vorlen;

namespace {

// The order is used by index: CreateProps starts the waving on entry 1 and hides entry 2, and
// PlaceFlag shows one of those two. A change of order here has to be followed in both.
constexpr const char* kGolfProps[3] = {"golf_tee", "golf_flag", "sock_flag"};
// OnInsertion looks these up by name and stores the results in m_aiWaterEffects at the same index.
constexpr const char* kGolfWaterEffects[3] = {"watersplash2a", "watersplash2b", "waterripple"};
// The gopher keeps out of this circle around the hole.
constexpr TFLOAT kGolfHoleAvoidRadius = 0.8f;

// Null when there is no profile manager, so callers check the result; PlaceBucks counts zero
// pickups in that case.
APlayerSimProfile* GolfMainProfile()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  return pProfiles ? pProfiles->GetMainProfile() : TNULL;
}

}  // namespace

// Insertion

void AGolfMinigameState::OnInsertion()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  APlayerSet* pSet = pPlayers ? pPlayers->GetCurrentPlayerSet() : TNULL;
  const TINT32 iHumans = pSet ? pSet->GetHumanPlayerCount() : 1;
  // The count is held between 1 and MAX_PLAYERS, as it bounds the loops that index the player
  // arrays. A set with no humans still gives one player, and so does a missing set.
  m_oGame.m_iNumPlayers = iHumans < 1 ? 1 : iHumans > AGolfGame::MAX_PLAYERS ? AGolfGame::MAX_PLAYERS : iHumans;
  // The course comes before the scene is built because its m_bBucks decides below whether bucks
  // and charity actors are made at all.
  LoadCourse();
  for (AGolfPlayer& rPlayer : m_oGame.m_aPlayers) rPlayer = AGolfPlayer();
  SpawnGolfer();
  m_oGame.m_iCurrentPlayer = 0;
  // No hole has been played yet; LoadHole puts the result of NextHoleIndex here.
  m_oGame.m_iHoleIndex = -1;
  AEffectService& rEffects = AEffectService::Get();
  for (TINT32 i = 0; i < 3; i++) m_aiWaterEffects[i] = rEffects.FindEffectType(kGolfWaterEffects[i]);
  // The extra model types are loaded before SpawnPlayer asks for units by player index.
  LoadPlayerModelTypes();
  for (TINT32 i = 0; i < m_oGame.m_iNumPlayers; i++) SpawnPlayer(i);
  CreatePowerMeshes();
  CreateProps();
  if (m_oGame.m_oCourse.m_bBucks)
  {
    CreateBucks();
    CreateCharityActors(TFALSE);
  }
  if (ATreeManager* pTrees = ATreeManager::GetSingleton())
  {
    // The distances must be read before they are overwritten. LoadHole gives them back for the
    // last hole and OnGameRemoval at the end; read after SetDistances, they would be 200 and the
    // original values lost.
    pTrees->GetDistances(m_afSavedTreeDistances[0], m_afSavedTreeDistances[1], m_afSavedTreeDistances[2]);
    pTrees->SetDistances(200.0f, 200.0f, 200.0f);
  }
  GetSession().SetFarPlane(400.0f);
  // This one helper serves the whole game: AddWindmill fills and registers it for a hole,
  // ClearHole takes it out again, and OnGameRemoval deletes it.
  m_pWindmills = new AWindmillHelper;
  SetLoopCue(ASoundService::Get().PlayCue(CUE_AMBIENT));
  AMiniGameState::OnInsertion();
  if (m_oGame.m_oCourse.m_bBucks) GetPickUpHud().SetHidden(TFALSE);
  CreateHud();
  m_oGame.m_iTries = START_TRIES;
  // Without a course the game cannot start: it is left as it is made.
  if (!m_oGame.m_bCourseLoaded) AStateStackService::Get().Request(AScreenRequest::Flag(AScreenRequest::KIND_SCENE_LEAVE, TFALSE));
}

// Load may settle on another level than the one asked for, by changing iLevel. If level 5 was
// asked for and Load leaves 0 there, the manager is set to 0 so that both agree. When loading
// fails the manager's index is left alone, and OnInsertion sees m_bCourseLoaded.
void AGolfMinigameState::LoadCourse()
{
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  TINT32 iLevel = pMiniGames ? pMiniGames->GetLevelIndex() : 0;
  const TINT32 iAsked = iLevel;
  if (!AGolfData::Load(m_oGame, iLevel)) return;
  if (iLevel != iAsked && pMiniGames) pMiniGames->SetLevelIndex(iLevel);
}

void AGolfMinigameState::SpawnGolfer()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  // Variant 1 is used only for a main gender of 1; any other value, or no profile manager, gives
  // variant 0.
  const TINT32 iVariant = pProfiles && pProfiles->GetMainGender() == 1 ? 1 : 0;
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  m_pGolfer = pUnits ? pUnits->SpawnUnitByName(TPString8("player_golf"), AUnitSpawnParams(m_vTee, TVector4(1.0f, 0.0f, 0.0f, 0.0f), 0, iVariant, 0, TTRUE))
                     : TNULL;
  if (!m_pGolfer) return;
  GetScene().AddUnit(m_pGolfer);
  // A unit that is not animated stays in the scene but gets no shadow or costume, since the cast
  // below is valid only after this check.
  if (!m_pGolfer->IsA(&TGetClass(AAnimatedUnit))) return;
  AAnimatedUnit* pGolfer = static_cast<AAnimatedUnit*>(m_pGolfer);
  AAnimatableObject* pObject = pGolfer->GetAnimatableObject();
  AModelInstance* pInstance = pObject ? pObject->GetModelInstance().Get() : TNULL;
  // Without a model instance the bone is -1, the same value SpawnPlayer passes for shadows that
  // are not given a bone.
  const TINT32 iPelvis = pInstance ? pInstance->GetBoneID(TPString8("c_pelvis")) : -1;
  if (AShadowManager* pShadows = AShadowManager::GetSingleton()) pShadows->AddShadow(pGolfer, 1.25f, TINT8(iPelvis), -0.1f, 0, 0);
  if (pProfiles) pGolfer->ApplyTextureSwap(pProfiles->GetMainCostume(), TFALSE);
}

// Makes sure that the ball and gopher models the players will use are loaded, one model per player
// for each unit type. It does nothing for a single player, or unless the loader's development
// player count is above one.
void AGolfMinigameState::LoadPlayerModelTypes()
{
  if (m_oGame.m_iNumPlayers < 2 || AGameLoaderService::Get().GetDevMiniGamePlayers() <= 1) return;
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  if (!pUnits || !pObjects) return;
  for (TINT32 i = 0; i < m_oGame.m_iNumPlayers; i++)
    for (const char* szType : {"golfball", "golfgopher"})
    {
      const AUnitType* pType = pUnits->FindUnitType(szType);
      const AUnitStaticData* pData = pType ? pType->GetStaticData(&TGetClass(AUnitModelStaticData)) : TNULL;
      const AUnitModelStaticData* pModels = static_cast<const AUnitModelStaticData*>(pData);
      // Covers a missing type or missing data as well as an empty list, and keeps the modulo below
      // from dividing by zero.
      if (!pModels || pModels->GetNumModelNames() <= 0) continue;
      // Players beyond the number of models start again from the first. With 3 models, players 0
      // to 3 take models 0, 1, 2 and 0; the check on the next line then finds model 0 already
      // there and does not load it twice.
      const TPString8& rModel = pModels->GetModelName(i % pModels->GetNumModelNames());
      if (pObjects->FindAnimatableObjectTypeIfAny(rModel)) continue;
      TUtil::Log(TUtil::LogType_Info, "[golf] loading model type '%s'\n", rModel.GetString());
      pObjects->LoadAnimatableObjectType(rModel, TNULL, TFALSE);
    }
}

// Builds everything one player needs for the whole game; ResetPlayerForTurn later only hides,
// detaches and moves these things. The ball unit has to come first because the held ball and the
// figure's ball are made from its model type. Each part may end up null, so later uses check for
// it.
void AGolfMinigameState::SpawnPlayer(TINT32 a_iPlayer)
{
  Player& rScene = m_aPlayers[a_iPlayer];
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  const TVector4 vOrigin(0.0f, 0.0f, 0.0f, 1.0f);
  const TVector4 vFacing(1.0f, 0.0f, 0.0f, 0.0f);
  AShadowManager* pShadows = AShadowManager::GetSingleton();
  if (pUnits)
  {
    // The origin is only a starting place, and the player index is passed as the variant, where
    // SpawnGolfer passes its 0 or 1.
    rScene.m_pBall = pUnits->SpawnUnitByName(TPString8("golfball"), AUnitSpawnParams(vOrigin, vFacing, 0, a_iPlayer, 0, TTRUE));
    rScene.m_pGopher = pUnits->SpawnUnitByName(TPString8("golfgopher"), AUnitSpawnParams(vOrigin, vFacing, 0, a_iPlayer, 0, TTRUE));
  }
  if (rScene.m_pBall)
  {
    GetScene().AddUnit(rScene.m_pBall);
    if (pShadows && rScene.m_pBall->IsA(&TGetClass(AAnimatedUnit))) pShadows->AddShadow(static_cast<AAnimatedUnit*>(rScene.m_pBall), 0.3f, -1, 0.0f, 0, 0);
    // Placed clear of the ground in up to five pushes.
    if (ASteer* pSteer = rScene.m_pBall->GetSteer(); pSteer && pSteer->IsA(&TGetClass(ABallSteer))) static_cast<ABallSteer*>(pSteer)->SetCarefulPlacement(TTRUE);
  }
  if (rScene.m_pGopher)
  {
    GetScene().AddUnit(rScene.m_pGopher);
    Play(rScene.m_pGopher, "idle");
    // Its shadow is made now and stays off.
    if (pShadows && rScene.m_pGopher->IsA(&TGetClass(AAnimatedUnit)))
    {
      pShadows->AddShadow(static_cast<AAnimatedUnit*>(rScene.m_pGopher), 1.25f, -1, 0.0f, 0, 0);
      pShadows->SetShadowVisible(rScene.m_pGopher, TFALSE);
    }
  }
  // With no ball unit this returns null, and the hiding, attaching and detaching of the held ball
  // are then skipped.
  rScene.m_pHeldBall = CreateObjectLike(rScene.m_pBall);
  if (rScene.m_pHeldBall) rScene.m_pHeldBall->SetVisible(TFALSE, TTRUE);
  rScene.m_pFigure = CreateObject("gopher_golf");
  rScene.m_pFigureBall = CreateObjectLike(rScene.m_pBall);
  rScene.m_pSnorkel = CreateObject("gopher_masksnorkel");
  rScene.m_apFloaties[0] = CreateObject("gopher_floatie");
  rScene.m_apFloaties[1] = CreateObject("gopher_floatie");
  // These attachments are made once. Between turns the figure and its gear are only hidden, so
  // they need not be attached again.
  Attach(rScene.m_pFigureBall, rScene.m_pFigure, "cb_llocator");
  Attach(rScene.m_pSnorkel, rScene.m_pFigure, "c_head");
  Attach(rScene.m_apFloaties[0], rScene.m_pFigure, "c_r_upperarm");
  Attach(rScene.m_apFloaties[1], rScene.m_pFigure, "c_l_upperarm");
  for (AAnimatableObject* pObject : {rScene.m_pFigure, rScene.m_pSnorkel, rScene.m_apFloaties[0], rScene.m_apFloaties[1]})
    if (pObject) pObject->SetVisible(TFALSE, TFALSE);
}

void AGolfMinigameState::CreateProps()
{
  for (TINT32 i = 0; i < 3; i++) m_apProps[i] = CreateObject(kGolfProps[i]);
  if (m_apProps[1]) m_apProps[1]->QueueAnimation(TPString8("waveflag"));
  if (m_apProps[2]) m_apProps[2]->SetVisible(TFALSE, TTRUE);
}

// Makes a fixed pool of NUM_BUCKS hidden objects once. AddBuck hands them out from index 0 for a
// hole, and PlaceBucks hides those left over.
void AGolfMinigameState::CreateBucks()
{
  for (TINT32 i = 0; i < NUM_BUCKS; i++)
  {
    m_apBucks[i] = CreateObject("barnbuck");
    m_avBuckPositions[i] = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
    if (m_apBucks[i]) m_apBucks[i]->SetVisible(TFALSE, TTRUE);
  }
}

AAnimatableObject* AGolfMinigameState::CreateObject(const char* a_szType, TBOOL a_bFlag1)
{
  return AMiniGameSceneObjects::Create(GetScene(), a_szType, a_bFlag1);
}

// Makes a second, free-standing object of the same model type as the unit's own. Returns null if
// the unit is null, not animated or has no type, or if there is no object manager.
AAnimatableObject* AGolfMinigameState::CreateObjectLike(AUnit* a_pUnit)
{
  AAnimatableObject* pModel = GetObject(a_pUnit);
  AAnimatableObjectType* pType = pModel ? pModel->GetType() : TNULL;
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObject* pObject = pType && pObjects ? pObjects->CreateAnimatableObject(pType, TNULL, 0) : TNULL;
  if (pObject)
    GetScene().Add(pObject, [](void* a_pAny) {
      if (AAnimatableObjectManager* pManager = AAnimatableObjectManager::GetSingleton())
        pManager->DestroyAnimatableObject(static_cast<AAnimatableObject*>(a_pAny));
    });
  return pObject;
}

// Removal

void AGolfMinigameState::OnGameRemoval()
{
  // ClearHole comes first because it still needs the windmill helper, which is deleted further
  // down.
  ClearHole();
  DestroyPowerMeshes();
  if (ACameraManager* pCameras = ACameraManager::GetSingleton())
  {
    // The golf camera follows a ball and the play camera gophers: both let
    // go of their units' proxies.
    if (AMultiCameraHelper* pPlay = GetPlayCamera()) pPlay->ClearPoints();
    // Helper 6 is the fly-over camera that LoadHole detaches. An empty reference makes each of
    // these helpers drop its target.
    for (TINT32 iHelper : {1, 6, 12})
      if (ACameraHelper* pHelper = pCameras->GetCameraHelper(iHelper)) pHelper->SetTarget(TRef<AUnitProxy>());
  }
  // The helpers detach before the game's units go.
  GetSession().Undo();
  m_oSwingListener.Disconnect();
  for (TGenericListener& rListener : m_aPlayFinishedListeners) rListener.Disconnect();
  for (Player& rPlayer : m_aPlayers)
  {
    rPlayer.m_oGopherListener.Disconnect();
    if (AShadowManager* pShadows = AShadowManager::GetSingleton())
    {
      // Shadows are removed by unit pointer, so this has to happen while the units still exist,
      // before DestroyAllUnits below.
      if (rPlayer.m_pBall) pShadows->RemoveShadow(rPlayer.m_pBall);
      if (rPlayer.m_pGopher) pShadows->RemoveShadow(rPlayer.m_pGopher);
    }
  }
  if (AShadowManager* pShadows = AShadowManager::GetSingleton(); pShadows && m_pGolfer) pShadows->RemoveShadow(m_pGolfer);
  if (m_oGame.m_oCourse.m_bBucks) DestroyCharityActors();
  // A first distance of zero or less is taken to mean that nothing was saved, and the tree manager
  // then keeps the distances it has.
  if (ATreeManager* pTrees = ATreeManager::GetSingleton(); pTrees && m_afSavedTreeDistances[0] > 0.0f)
    pTrees->SetDistances(m_afSavedTreeDistances[0], m_afSavedTreeDistances[1], m_afSavedTreeDistances[2]);
  delete m_pWindmills;
  m_pWindmills = TNULL;
  AMiniGameState::OnGameRemoval();
  // Whatever units the game left go too, and what the renderer kept dying.
  if (AUnitManager* pUnits = AUnitManager::GetSingleton())
  {
    pUnits->DestroyAllUnits();
    pUnits->DeleteMarkedUnits();
  }
  if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton()) pRenderer->FlushDyingResources();
  // The units were destroyed above, so the pointers to them are cleared rather than left dangling.
  m_pSwingMeter = TNULL;
  m_pGolfer = TNULL;
  for (Player& rPlayer : m_aPlayers) rPlayer.m_pBall = rPlayer.m_pGopher = TNULL;
}

// The windmill, the hole's effects and its level go with the hole (the next
// hole's sounds replace its sounds).
void AGolfMinigameState::ClearHole()
{
  // LoadHole and OnGameRemoval both come here, at times with no windmill standing, as before the
  // first hole. The flag is set only when AddWindmill has registered the helper, so removal runs
  // once for each registration. The helper object itself is kept for the next hole.
  if (m_pWindmills && m_bWindmillsRegistered)
  {
    if (ASimAnimModelHelperManager* pHelpers = ASimAnimModelHelperManager::GetSingleton()) pHelpers->RemoveModelHelper(m_pWindmills);
    m_pWindmills->OnDestroy();
    m_bWindmillsRegistered = TFALSE;
  }
  m_szWindmill = TNULL;
  AEffectService::Get().ClearEffectLocators();
  // The terrain and what the farm left on it; golf's own props are other
  // types and stay.
  AGameLoaderService::Get().DestroyLevel();
}

// Holes

void AGolfMinigameState::LoadHole()
{
  // The index moves on first, because the hole number is worked out from the game and then names
  // the hole's terrain, lighting, sounds and locators.
  m_oGame.m_iHoleIndex = AGolfRules::NextHoleIndex(m_oGame);
  const TINT32 iHole = AGolfRules::GetHoleNumber(m_oGame);
  if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnits->DeleteMarkedUnits();
  m_oFlagPointer.SetEnabled(TFALSE);
  ShowScoreFrame(TFALSE);
  if (m_oGame.m_iNumPlayers == 1) m_oTries.SetVisible(TFALSE);
  if (m_oGame.m_oCourse.m_bBucks) GetPickUpHud().SetHidden(TTRUE)->Hide();
  // The cues wait while the hole loads.
  ASoundService::Get().PauseAllCues(TTRUE);
  if (ACameraManager* pCameras = ACameraManager::GetSingleton())
    if (ACameraHelper* pFlyOver = pCameras->GetCameraHelper(6)) pFlyOver->OnDetach();
  ClearHole();
  AGameMode::SetRenderWorld(TFALSE);
  ALoadScreenService::Get().StartLoadScreen();
  m_iTerrainSet = AGolfRules::GetTerrain(iHole);
  // The tee and hole positions are read from terrain locators further down, so the new terrain is
  // asked for before them and after ClearHole has destroyed the old level.
  AStateStackService::Get().Request(AScreenRequest::Value(AScreenRequest::KIND_SCENE_TERRAIN, m_iTerrainSet));
  char acName[32];
  // The names differ in padding. For hole 3 the lighting is "Golf3", but the sound file is
  // "Golf03.kvz" and the locators are "ball_03" and "hole_03". The longest, the sound path, takes
  // 21 characters for a two-digit hole and fits the buffer.
  snprintf(acName, sizeof(acName), "Golf%d", int(iHole));
  GetSession().OverrideLighting(acName);
  snprintf(acName, sizeof(acName), "Data/Sound/Golf%02d.kvz", int(iHole));
  GetSession().LoadAmbientSounds(acName);
  AEffectService::Get().LoadEffectLocators("golf_particles.kvz");
  snprintf(acName, sizeof(acName), "ball_%.2i", int(iHole));
  // FindLocator writes its result only on success, so the fallbacks can be tried in turn. If none
  // of the names exists, m_vTee keeps the value it had, and the same goes for m_vHole below.
  if (!FindLocator(acName, m_vTee)) FindLocator("ball_02", m_vTee);
  snprintf(acName, sizeof(acName), "hole_%.2d", int(iHole));
  if (!FindLocator(acName, m_vHole) && !FindLocator("hole_01", m_vHole)) FindLocator("hole_02", m_vHole);
  PlaceFlag(iHole);
  ALoadScreenService::Get().EndLoadScreen();
  AGameMode::SetRenderWorld(TTRUE);
  ASoundService::Get().PauseAllCues(TFALSE);
  SetupPlayerTurn();
  if (m_oGame.m_oCourse.m_bBucks)
  {
    PlaceCharityActorsAtTee();
    GetPickUpHud().SetHidden(TFALSE);
  }
  AddWindmill(iHole);
  if (ATreeManager* pTrees = ATreeManager::GetSingleton())
  {
    // The last hole plays with the distances saved at insertion; every other hole uses 200 for all
    // three.
    if (iHole == MAX_HOLES)
      pTrees->SetDistances(m_afSavedTreeDistances[0], m_afSavedTreeDistances[1], m_afSavedTreeDistances[2]);
    else
      pTrees->SetDistances(200.0f, 200.0f, 200.0f);
  }
}

void AGolfMinigameState::PlaceFlag(TINT32 a_iHole)
{
  const TBOOL bSock = AGolfRules::IsSockFlag(a_iHole);
  // Shows exactly one of the two flags, where both exist, and moves only that one. Both
  // visibilities are set each time because the previous hole may have used the other flag.
  AAnimatableObject* pFlag = m_apProps[bSock ? 2 : 1];
  if (m_apProps[1]) m_apProps[1]->SetVisible(!bSock, TTRUE);
  if (m_apProps[2]) m_apProps[2]->SetVisible(bSock, TTRUE);
  AModelInstance* pInstance = pFlag ? pFlag->GetModelInstance().Get() : TNULL;
  if (!pInstance) return;
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  char acName[32];
  snprintf(acName, sizeof(acName), "hole_%.2d", int(a_iHole));
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // Only the locator's rotation survives, since the translation is replaced below by m_vHole. That
  // matters when LoadHole fell back to another locator: the flag then stands at the fallback
  // position with no rotation from a locator.
  if (pTerrain && pTerrain->FindLocator(acName)) pTerrain->GetLocatorTransform(acName, oMatrix);
  if (AGolfRules::IsFlagTurned(a_iHole)) oMatrix.RotateY(AGolfRules::PI);
  // Set after the turn, so that turning the flag by half a circle cannot move it away from the
  // hole.
  oMatrix.SetTranslation(m_vHole);
  pInstance->SetTransform(oMatrix);
}

// Fills the buck pool from the terrain's locators in list order, until the list ends or the pool
// is used up. Without a terrain or a list no buck is placed and the whole pool is hidden.
void AGolfMinigameState::PlaceBucks()
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  ATerrainLocatorList* pList = pTerrain ? pTerrain->GetLocatorList() : TNULL;
  m_iNumBucksPlaced = 0;
  for (TINT32 i = 0; pList && i < pList->GetNumLocators() && m_iNumBucksPlaced < NUM_BUCKS; i++)
  {
    const char* szName = pList->GetLocatorName(i);
    const ATerrainLocator* pLocator = pList->GetLocator(i);
    // Only the first 8 characters are compared, so any ending matches: "coin_loc1" and
    // "coin_loc_b" both count.
    if (!szName || !pLocator || strncmp(szName, "coin_loc", 8) != 0) continue;
    TMatrix44 oWorld;
    pList->GetWorldMatrix(*pLocator, oWorld);
    TVector4 vAt = oWorld.GetTranslation();
    // The buck sits half a unit below its locator: a locator at height 2.0 puts it at 1.5.
    vAt.y -= 0.5f;
    vAt.w = 1.0f;
    AddBuck(vAt);
  }
  for (TINT32 i = m_iNumBucksPlaced; i < NUM_BUCKS; i++)
    if (m_apBucks[i]) m_apBucks[i]->SetVisible(TFALSE, TTRUE);
  APlayerSimProfile* pProfile = GolfMainProfile();
  // Keeps the profile's pickup count as it stands when the bucks are laid out.
  m_iSavedPickups = pProfile ? pProfile->GetMiniGamePickups() : 0;
}

// Takes the next free slot of the pool and ignores the call when the pool is full. The slot is
// used up even if its object is null, so positions, taken flags and objects keep the same index.
void AGolfMinigameState::AddBuck(const TVector4& a_rAt)
{
  if (m_iNumBucksPlaced >= NUM_BUCKS) return;
  m_avBuckPositions[m_iNumBucksPlaced] = a_rAt;
  m_abBuckTaken[m_iNumBucksPlaced] = TFALSE;
  if (AAnimatableObject* pBuck = m_apBucks[m_iNumBucksPlaced])
  {
    pBuck->SetVisible(TTRUE, TTRUE);
    TMatrix44 oMatrix = TMatrix44::IDENTITY;
    oMatrix.SetTranslation(a_rAt);
    if (AModelInstance* pInstance = pBuck->GetModelInstance().Get()) pInstance->SetTransform(oMatrix);
  }
  m_iNumBucksPlaced++;
}

// Puts the two charity actors beside the tee, looking at it. For a tee direction of (0, 0, 1) the
// side vector is (1, 0, 0), so the first stands 1.5 to the side and the second one unit further
// along the direction, at (1.5, 0, 1) from the tee.
void AGolfMinigameState::PlaceCharityActorsAtTee()
{
  TVector4 vSide;
  vSide.CrossProduct(m_vTeeDirection, TVector4(0.0f, -1.0f, 0.0f, 0.0f));
  vSide.w = 0.0f;
  // A vertical or zero tee direction gives a zero side vector, which cannot be normalised; the
  // first actor then stands on the tee itself.
  if (vSide.MagnitudeSq() > 0.0f) vSide.Normalise();
  TVector4 vFirst = m_vTee + vSide * 1.5f;
  TVector4 vSecond = vFirst + m_vTeeDirection;
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (pTerrain)
  {
    vFirst.y = pTerrain->GetGroundHeight(vFirst, 0x80000);
    vSecond.y = pTerrain->GetGroundHeight(vSecond, 0x80000);
  }
  TVector4 vFirstFacing = m_vTee - vFirst;
  TVector4 vSecondFacing = m_vTee - vSecond;
  // The ground heights may differ from the tee's, so the height is dropped to keep both facings
  // level. In the example above the first actor faces (-1, 0, 0).
  vFirstFacing.y = vSecondFacing.y = 0.0f;
  vFirstFacing.w = vSecondFacing.w = 0.0f;
  if (vFirstFacing.MagnitudeSq() > 0.0f) vFirstFacing.Normalise();
  if (vSecondFacing.MagnitudeSq() > 0.0f) vSecondFacing.Normalise();
  PlaceCharityActors(vFirst, vSecond, vFirstFacing, vSecondFacing);
  SetCharityActorsSkeletonUpdating(TTRUE);
}

// GetWindmill returns null for a hole without one and fills in the speed otherwise. The registered
// flag is set only if the helper manager took the helper, which is what ClearHole goes by.
void AGolfMinigameState::AddWindmill(TINT32 a_iHole)
{
  TFLOAT fSpeed = 0.0f;
  m_szWindmill = AGolfRules::GetWindmill(a_iHole, fSpeed);
  if (!m_szWindmill || !m_pWindmills) return;
  m_pWindmills->AddWindmill(m_szWindmill, fSpeed, 140.0f, 150.0f);
  if (ASimAnimModelHelperManager* pHelpers = ASimAnimModelHelperManager::GetSingleton())
  {
    pHelpers->AddModelHelper(m_pWindmills);
    m_bWindmillsRegistered = TTRUE;
  }
}

// Brings one player's things back to a hidden, neutral state before a turn. It uses m_vHole for
// the gopher, so the hole's position must be known by then; LoadHole finds it before it calls
// SetupPlayerTurn.
void AGolfMinigameState::ResetPlayerForTurn(TINT32 a_iPlayer)
{
  Player& rScene = m_aPlayers[a_iPlayer];
  AGolfPlayer& rPlayer = m_oGame.m_aPlayers[a_iPlayer];
  rScene.m_oPointer.SetEnabled(TFALSE);
  for (AAnimatableObject* pObject : {rScene.m_pFigure, rScene.m_pSnorkel, rScene.m_apFloaties[0], rScene.m_apFloaties[1]})
    if (pObject) pObject->SetVisible(TFALSE, TFALSE);
  rScene.m_oGopherListener.Disconnect();
  rPlayer.m_fBallTimer = 0.0f;
  Detach(rScene.m_pHeldBall);
  if (rScene.m_pHeldBall) rScene.m_pHeldBall->SetVisible(TFALSE, TTRUE);
  if (AUnit* pGopher = rScene.m_pGopher)
  {
    Play(pGopher, "idle");
    ShowUnit(pGopher, TFALSE);
    const TVector4 vAt = GetUnitPosition(pGopher);
    // The trail starts afresh from where the gopher is now.
    if (pGopher->IsA(&TGetClass(AGolfGopherUnit))) static_cast<AGolfGopherUnit*>(pGopher)->ResetTrail(vAt);
    if (ASteer* pSteer = pGopher->GetSteer(); pSteer && pSteer->IsA(&TGetClass(AGopherMoundSteer)))
    {
      static_cast<AGopherMoundSteer*>(pSteer)->SetHoldUnderground(TTRUE);
      static_cast<AGopherMoundSteer*>(pSteer)->SetAvoidCircle(m_vHole, kGolfHoleAvoidRadius);
    }
  }
  // The ball is parked at the origin and hidden, then freed from whatever its model was attached
  // to. Showing and placing it again is left to the turn.
  PlaceBall(a_iPlayer, TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  ShowUnit(rScene.m_pBall, TFALSE);
  Detach(GetObject(rScene.m_pBall));
}

// The scene's small operations

AAnimatableObject* AGolfMinigameState::GetObject(AUnit* a_pUnit) const
{
  // The one place where a unit is turned into its animated object. The null and type checks here
  // let Play, IsPlaying and ShowUnit take any unit, or none.
  return a_pUnit && a_pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject() : TNULL;
}

void AGolfMinigameState::Play(AUnit* a_pUnit, const char* a_szAnimation)
{
  if (AAnimatableObject* pObject = GetObject(a_pUnit)) pObject->QueueAnimation(TPString8(a_szAnimation));
}

TBOOL AGolfMinigameState::IsPlaying(AUnit* a_pUnit, const char* a_szAnimation) const
{
  AAnimatableObject* pObject = GetObject(a_pUnit);
  // A unit without an animated object counts as not playing, so code that waits for an animation
  // to end does not wait forever.
  return pObject && pObject->IsAnimationPlaying(TPString8(a_szAnimation), 0.0f);
}

// A missing unit or steer gives the origin, which the caller cannot tell from a unit that really
// stands there.
TVector4 AGolfMinigameState::GetUnitPosition(AUnit* a_pUnit) const
{
  TVector4 vAt(0.0f, 0.0f, 0.0f, 1.0f);
  if (ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL) pSteer->GetPosition(vAt);
  return vAt;
}

TVector4 AGolfMinigameState::GetUnitFacing(AUnit* a_pUnit) const
{
  TVector4 vFacing(0.0f, 0.0f, 1.0f, 0.0f);
  if (ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL) pSteer->GetFacing(vFacing);
  return vFacing;
}

void AGolfMinigameState::ShowUnit(AUnit* a_pUnit, TBOOL a_bShown)
{
  if (!a_pUnit) return;
  // The bit has the opposite sense of the argument: it is set for a hidden unit and cleared for a
  // shown one.
  a_pUnit->SetStateBit5(!a_bShown);
  if (AAnimatableObject* pObject = GetObject(a_pUnit)) pObject->SetVisible(a_bShown, TTRUE);
}

// As in the other ball functions here, the player index is not checked and must be valid. A
// missing ball or steer gives a velocity of zero.
TVector4 AGolfMinigameState::GetBallVelocity(TINT32 a_iPlayer) const
{
  TVector4 vVelocity(0.0f, 0.0f, 0.0f, 0.0f);
  if (ASteer* pSteer = m_aPlayers[a_iPlayer].m_pBall ? m_aPlayers[a_iPlayer].m_pBall->GetSteer() : TNULL) pSteer->GetVelocity(vVelocity);
  return vVelocity;
}

TFLOAT AGolfMinigameState::GetBallSpeed(TINT32 a_iPlayer) const
{
  ASteer* pSteer = m_aPlayers[a_iPlayer].m_pBall ? m_aPlayers[a_iPlayer].m_pBall->GetSteer() : TNULL;
  return pSteer ? pSteer->GetSpeed() : 0.0f;
}

TFLOAT AGolfMinigameState::GetBallRadius(TINT32 a_iPlayer) const
{
  ASteer* pSteer = m_aPlayers[a_iPlayer].m_pBall ? m_aPlayers[a_iPlayer].m_pBall->GetSteer() : TNULL;
  const TFLOAT fRadius = pSteer ? pSteer->GetRadius() : 0.0f;
  // Callers always get a radius above zero: 0.12 is returned as it is, while 0 or a missing ball
  // gives 0.05.
  return fRadius > 0.0f ? fRadius : 0.05f;
}

void AGolfMinigameState::PlaceBall(TINT32 a_iPlayer, const TVector4& a_rPosition)
{
  if (AUnit* pBall = m_aPlayers[a_iPlayer].m_pBall) pBall->SetPosition(a_rPosition);
}

// Sets the velocity outright; what the ball had before is not added to it.
void AGolfMinigameState::PushBall(TINT32 a_iPlayer, const TVector4& a_rVelocity)
{
  if (ASteer* pSteer = m_aPlayers[a_iPlayer].m_pBall ? m_aPlayers[a_iPlayer].m_pBall->GetSteer() : TNULL) pSteer->SetVelocity(a_rVelocity);
}

void AGolfMinigameState::SetBallParams(TINT32 a_iPlayer, const AGolfBallParams& a_rParams)
{
  // The parameters are kept even when there is no ball steer to hand them to, so m_oBall holds
  // what was last asked for.
  m_aPlayers[a_iPlayer].m_oBall = a_rParams;
  ASteer* pSteer = m_aPlayers[a_iPlayer].m_pBall ? m_aPlayers[a_iPlayer].m_pBall->GetSteer() : TNULL;
  if (!pSteer || !pSteer->IsA(&TGetClass(ABallSteer))) return;
  ABallSteer* pBall = static_cast<ABallSteer*>(pSteer);
  pBall->SetRestitution(a_rParams.m_fRestitution);
  pBall->SetImpactFriction(a_rParams.m_fImpactFriction);
  pBall->SetRollThreshold(a_rParams.m_fRollThreshold);
  pBall->SetRollingFriction(a_rParams.m_fRollingFriction);
  pBall->SetGravity(a_rParams.m_fGravity);
  pBall->SetBounceCue(a_rParams.m_iBounceCue);
  pBall->SetImpactSounds(a_rParams.m_bImpactSounds);
}

void AGolfMinigameState::Attach(AAnimatableObject* a_pChild, AAnimatableObject* a_pParent, const char* a_szBone)
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  if (pObjects && a_pChild && a_pParent) pObjects->AttachObjectToBone(a_pChild, a_pParent, TPString8(""), TPString8(a_szBone), TVector4::VEC_ZERO, TQuaternion::IDENTITY, 1.0f);
}

void AGolfMinigameState::Detach(AAnimatableObject* a_pChild)
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  // The child is asked for its parent, so detaching something that hangs on nothing does no harm.
  // ResetPlayerForTurn relies on this, as it detaches without knowing whether the ball was held.
  AAnimatableObject* pParent = a_pChild ? a_pChild->GetAttachedParent() : TNULL;
  if (pObjects && pParent) pObjects->DetachObject(a_pChild, pParent);
}

// The camera's forward axis laid flat and brought back to length 1: (0.6, -0.8, 0) becomes (0.6,
// 0, 0) and then (1, 0, 0).
TVector4 AGolfMinigameState::GetCameraFlatForward() const
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
  TVector4 vForward = pCamera ? pCamera->GetMatrix().AsBasisVector4(2) : TVector4(0.0f, 0.0f, 1.0f, 0.0f);
  vForward.y = 0.0f;
  vForward.w = 0.0f;
  // A camera looking straight up or down has nothing left once flattened; the fixed direction
  // avoids normalising a zero vector.
  if (vForward.MagnitudeSq() <= 0.0f) return TVector4(0.0f, 0.0f, 1.0f, 0.0f);
  vForward.Normalise();
  return vForward;
}

// On failure a_rPosition is left untouched, which the fallback chains in LoadHole depend on. On
// success w is set to 1, marking a position rather than a direction.
TBOOL AGolfMinigameState::FindLocator(const char* a_szName, TVector4& a_rPosition) const
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!pTerrain || !pTerrain->FindLocator(a_szName)) return TFALSE;
  a_rPosition = pTerrain->GetLocatorPos(a_szName);
  a_rPosition.w = 1.0f;
  return TTRUE;
}

void AGolfMinigameState::PlayCue(TINT32 a_iCue, const TVector4& a_rAt)
{
  ASoundService::Get().PlayCueAtPosition(a_iCue, a_rAt);
}
