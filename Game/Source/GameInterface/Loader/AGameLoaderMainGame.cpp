// The game loader: the main game on the farm and its player.
#include "GameInterface/Loader/AGameLoader.h"

#include "ALoadScreen.h"
#include "Assets/AAssetLoader.h"
#include "Assets/AModelInstance.h"
#include "Assets/AModelLoader.h"
#include "Cameras/ACamera.h"
#include "FX/AGameTimeFXManager.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Helpers/ABikeManager.h"
#include "Helpers/ABikeRiderHelpers.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/AInstanceManager.h"
#include "Helpers/APlayerProgress.h"
#include "Helpers/ARegrowthManager.h"
#include "Helpers/ASimPersistData.h"
#include "Helpers/ATreasureManager.h"
#include "Helpers/AWeatherManager.h"
#include "Input/AInputHandler.h"
#include "Math/TMath.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Quests/AQuestManager.h"
#include "Services/AReplayService.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/ABikeSteer.h"
#include "Units/Components/AInventoryComponentInterface.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitNameManager.h"
#include "Units/Population/AAnimalPopulationManager.h"
#include "Units/Projectiles/ASimpleProjectileManager.h"
#include "Vorlen/TUtil.h"

#include "GameInterface/Loader/AGameLoaderPrivate.h"
#include "World/AGopherShopPurchases.h"

using namespace Vorlen;
using namespace AGameLoaderPrivate;

// The main game

TBOOL AGameLoader::TransitionToMainGame()
{
  Trace("TransitionToMainGame");
  // 1. Teardown.
  ms_oState.m_pPrevGameStateClass = TNULL;
  // The states leave the stack first, while the level, the instances and the effects they may
  // refer to still exist.
  EmptyStack();
  UpdateHUD();
  StopMusic();
  ResetSound();
  StopBoneCameraHelper(TTRUE);
  DestroyLevel();
  ResetInstances();
  ResetGameSystem();
  FlushDyingResources();
  DeleteAniEffectManager();
  DeactivateRegrowth();
  UpdateLoadScreen();

  // 2. The pack left behind.
  if (AGameMode::IsInMiniGame())
  {
    ReleaseMiniGamePack();
  }
  else if (AGameMode::IsGameStateLibraryLoaded())
  {
    UpdateLoadScreen();
    // Taken from the name of the state being left, before its pack is released.
    ms_oState.m_bWasBarnExploreMiniGame = ms_oState.m_strGameState == TPString8(kBarnExploreState);
    ReleaseGameStatePack();
  }
  else if (ms_oState.m_iScriptedSequence == -1)
  {
    // No mini-game, no game state's library and no scripted sequence: the main game is being
    // entered from the front end.
    DestroyPack(kFrontEndLibrary);
  }
  else
  {
    ReleaseSequencePack();
  }

  // 3, 4. The main game's pack, collision and instances.
  SetRandomSimLoadingPicture();
  Trace("LoadAssetPack lib_maingame");
  AAssetLoader::LoadAssetPackOfLibrary(kGameLoaderMainGameLibrary, TTRUE);
  UpdateLoadScreen();
  SetupInstanceSet(0);
  if (ARegrowthManager* pRegrowth = Get<ARegrowthManager>())
  {
    // The teardown switched regrowth off. It is switched on again and its models are loaded before
    // the instance models and the terrain. This is the one transition here that also marks it as
    // in use.
    pRegrowth->Activate(TTRUE);
    pRegrowth->LoadModels();
    pRegrowth->SetInUse(TTRUE);
  }
  if (AInstanceManager* pInstances = Get<AInstanceManager>())
  {
    Trace("LoadInstanceModels 0");
    const InstanceSetInfo& rSet = ms_aInstanceSets[0];
    pInstances->LoadModels(0, rSet.m_iNumIds, rSet.m_piIds, rSet.m_iFlag != 0, rSet.m_iFlag != 0, rSet.m_iValue);
  }
  FlushDyingResources();

  // 5. The terrain.
  Terrain_SetMainGame(TTRUE, ms_oState.m_iMainGameStartSection, TFALSE);
  // The terrain is loaded before the library's assets are created. TransitionToMiniGame does it
  // the other way round, so the order is not interchangeable between the two without checking.
  Terrain_Load();

  // 6. Assets.
  CreateAniEffectManager();
  SetGameSystemMode(1);
  Trace("CreateAssets lib_maingame");
  AAssetLoader::CreateAssetsFromLibrary(kGameLoaderMainGameLibrary);

  // 7. Bikes.
  if (ABikeManager* pBikes = Get<ABikeManager>())
  {
    Trace("Bikes");
    // The bike types 0 to 4 match the shop items 309 to 313. For type 2, for example, item 311 is
    // looked up and, if bought, the variant flag of type 2 is unlocked. The unlocking comes before
    // LoadBikeAssets, so the assets are loaded with the variants already known.
    for (TINT32 iType = 0; iType <= 4; iType++)
      if (AGopherShopPurchases::HasBought(309 + iType)) pBikes->SetVariantUnlocked(ABikeManager::GetVariantFlag(iType), TTRUE);
    pBikes->LoadBikeAssets();
  }
  AModelLoader::UpdateMaterials();
  if (AInteriorNetworkManager* pNetworks = Get<AInteriorNetworkManager>()) pNetworks->SetCurrentNetwork("park2");
  UpdateLoadScreen();

  // 8. The world's managers and the player.
  CreateGateManager();
  if (ATreasureManager* pTreasure = Get<ATreasureManager>()) pTreasure->Activate();
  if (ASimpleProjectileManager* pProjectiles = Get<ASimpleProjectileManager>()) pProjectiles->CreateDefaultPools();
  if (AGameTimeFXManager* pEffects = Get<AGameTimeFXManager>()) pEffects->ClearOverrideFX();
  if (AWeatherManager* pWeather = Get<AWeatherManager>()) pWeather->SetWeatherLocked(TFALSE);
  ChangePhaseOfDay(0);
  // The player has to exist before the day state and the world are loaded and before
  // PlacePlayerAtStartGoal runs. The unit starts at the origin and gets its real place later.
  SpawnSimPlayer();
  AHackedQuickSave* pQuickSave = Get<AHackedQuickSave>();
  Trace("LoadDayState");
  // The day state is loaded on every way into the main game, the world only in the first branch
  // below.
  if (pQuickSave) pQuickSave->LoadDayState();

  // 9. Coming back, or a saved game; else a new game.
  AAnimalPopulationManager* pPopulation = Get<AAnimalPopulationManager>();
  AGameTimeManager* pTime = Get<AGameTimeManager>();
  // Population 6 is for the night and 5 for the day. Without a time manager it counts as day. The
  // choice is made before a new game sets its clock, so it follows the time that was valid on
  // entry.
  const TINT32 iPopulation = pTime && pTime->IsItNight() ? 6 : 5;
  AQuestManager* pQuests = Get<AQuestManager>();
  // Story mode is switched on at the end of this method, so a first entry from the front end goes
  // to the new-game branch, and a later return from a mini-game or a game state comes here while
  // the mode stays on.
  if (AGameMode::IsStoryMode() || AGameMode::IsLoadingSavedGame())
  {
    Trace("LoadWorld");
    // The world is loaded before the animals are populated and before the inventory is checked for
    // the sunglasses.
    if (pQuickSave) pQuickSave->LoadWorld();
    if (ms_oState.m_bHoneyReplaysChanged)
    {
      APlayerProfileManager* pProfiles = Get<APlayerProfileManager>();
      if (pProfiles)
      {
        APlayerSimProfile* pProfile = pProfiles->GetMainProfile();
        // The three honey replay values are handed from the main profile to the replay service
        // under one name.
        AReplayService::Get().SetReplayValues(TPString8(kHoneyReplay), pProfile->GetHoneyReplay(0), pProfile->GetHoneyReplay(1), pProfile->GetHoneyReplay(2));
      }
      // The flag is cleared even when there was no profile manager, so the update is tried once
      // and not on every return.
      ms_oState.m_bHoneyReplaysChanged = TFALSE;
    }
    TRACEF("Populate %d", iPopulation);
    if (pPopulation) pPopulation->Populate(iPopulation, TFALSE);
    RestoreLostSunglasses();
    if (AGameMode::IsLoadingSavedGame())
    {
      // A loaded save starts at the default goal. On a plain return the goal and the flag stay as
      // whoever asked for the transition set them.
      ms_oState.m_strPlayerStartGoal = TPString8(kGameLoaderPlayerStartGoal);
      ms_oState.m_bPlaceAtStartGoal = TTRUE;
    }
    APlayerProgress* pProgress = Get<APlayerProgress>();
    APlayerProgress::SaveSlot* pSlot = pProgress ? pProgress->GetCurrentSlot() : TNULL;
    // All the conditions must hold: a current slot with the hero flag, and quests standing at
    // exactly act 3, tier 16. Only then are the quests of that tier removed.
    if (pSlot && (pSlot->m_uiFlags & APlayerProgress::SLOTFLAG_HERO) && pQuests && pQuests->GetAct() == 3 && pQuests->GetTier() == 16)
      pQuests->RemoveQuestsOfCurrentTier();
  }
  else
  {
    Trace("NewGame");
    ms_oState.m_strPlayerStartGoal = TPString8(kGameLoaderPlayerStartGoal);
    ms_oState.m_bPlaceAtStartGoal = TTRUE;
    // The callback is optional. TTRUE means that it has set up the progress itself, so the act and
    // tier it left are kept. With no callback, or on TTRUE's absence, the quests start at act 1,
    // tier 1.
    const TBOOL bApplied = ms_oState.m_fnNewGame && ms_oState.m_fnNewGame();
    if (bApplied && ms_oState.m_iScriptedSequence != -1)
    {
      // A new game set up by the callback replaces a running scripted sequence, so both the
      // current and the last one go back to -1. This comes after step 2, which still needed the
      // number to pick the pack to release.
      ms_oState.m_iScriptedSequence = -1;
      ms_oState.m_iLastScriptedSequence = -1;
    }
    TRACEF("Populate %d", iPopulation);
    if (pPopulation) pPopulation->Populate(iPopulation, TFALSE);
    if (bApplied)
    {
      // The population wants one absolute tier, so act and tier are first combined by
      // GetAbsQuestTier.
      if (pPopulation && pQuests) pPopulation->SetQuestTier(pQuests->GetAbsQuestTier(pQuests->GetAct(), pQuests->GetTier()), TFALSE, 0);
      if (AUnitManager* pUnits = Get<AUnitManager>()) pUnits->DeleteMarkedUnits();
    }
    else if (pQuests)
    {
      pQuests->SetQuestTier(1, 1, 0);
    }
    // A new game begins at ten o'clock, whether or not the callback was applied.
    if (pTime) pTime->SetTime(10u, 0u, 0u, TFALSE, TTRUE);
  }

  // 10, 11.
  PopGameTime();
  if (ms_oState.m_bPlaceAtStartGoal) PlacePlayerAtStartGoal();

  // 12. The play state.
  SetCameraFOV(ACamera::sm_fCurrentFOV);
  SetRenderWorld(TTRUE);
  // Set only once the game is in place. The next transition reads it to decide how to keep the
  // quick save and which pack to release.
  AGameMode::SetMainGameLoaded(TTRUE);
  AGameState* pState = nullptr;
  if (TClass* pClass = TClass::Find(kSimState, &TGetClass(AGameState))) pState = static_cast<AGameState*>(pClass->CreateObject());
  AGameStateController* pStates = Get<AGameStateController>();
  if (pState && pStates)
  {
    Trace("PushState ASimState");
    pStates->PushState(pState);
  }
  else if (pState)
  {
    // Nobody can take over the state without a controller. It is deleted, and the null pointer
    // keeps OnLoaded from being called on it.
    pState->Delete();
    pState = TNULL;
  }
  StartMusic();
  // Step 9 reads both this flag and story mode, so neither may change before that step is done.
  AGameMode::SetLoadingSavedGame(TFALSE);
  AGameMode::SetStoryMode(TTRUE);
  if (pState && pStates && pStates->GetCurrentState() == pState) pState->OnLoaded();
  if (ASimPersistData* pPersist = Get<ASimPersistData>()) pPersist->SetFlags(ASimPersistData::FLAG_FIRST_DAY);
  g_oLoadScreen.ResetIndicators(TTRUE);
  return TTRUE;
}

// Gives the sunglasses back when their quest is complete but the inventory does not hold them. It
// can run on every return, because an item that is already there ends it before anything is added.
// A missing manager, player set or inventory ends it quietly.
void AGameLoader::RestoreLostSunglasses()
{
  AQuestManager* pQuests = Get<AQuestManager>();
  if (!pQuests || !pQuests->IsQuestComplete(kSunglassesQuest)) return;
  APlayerManager* pPlayers = Get<APlayerManager>();
  APlayerSet* pSet = pPlayers ? pPlayers->GetPlayerSet(0) : TNULL;
  AUnit* pPlayer = pSet ? pSet->GetHumanPlayerUnit(0) : TNULL;
  AInventoryComponentInterface* pInventory = AInventoryComponentInterface::FindInventoryComponent(pPlayer);
  if (!pInventory) return;
  const TPString8 oSunglasses(kSunglasses);
  if (pInventory->FindItemByTypeName(oSunglasses)) return;
  pInventory->AddItemByName(oSunglasses, 1);
  TUtil::Log(TUtil::LogType_Info, "The lost sunglasses are back in the inventory\n");
}

// Rebuilds player set 0 with one human player, spawns the unit, ties it to index 0 of the set, and
// then applies the costume and registers the name. The set is handled first, so it is ready when
// the unit is attached.
void AGameLoader::SpawnSimPlayer()
{
  Trace("SpawnSimPlayer");
  APlayerManager* pPlayers = Get<APlayerManager>();
  APlayerSet* pSet = pPlayers ? pPlayers->GetPlayerSet(0) : TNULL;
  if (pSet)
  {
    // The set is emptied before the player is added, so repeated loads do not pile up players in
    // it.
    pSet->Reset();
    AInputHandler* pInput = Get<AInputHandler>();
    pSet->AddHumanPlayer(pInput ? pInput->GetMainController() : TNULL, -1);
    pPlayers->SetCurrentPlayerSet(0);
  }

  APlayerProfileManager* pProfiles = Get<APlayerProfileManager>();
  const TINT32 iGender = pProfiles ? pProfiles->GetMainGender() : 0;
  // Gender picks the variant and barn explore shifts it by two: gender 1 gives 1 on the farm and 3
  // in barn explore, any other gender gives 0 and 2. A missing profile manager counts as gender 0.
  TINT32 iVariant = iGender == 1 ? 1 : 0;
  if (AGameMode::IsBarnExploreMiniGame()) iVariant = iGender == 1 ? 3 : 2;

  AUnitManager* pUnits = Get<AUnitManager>();
  const AUnitSpawnParams oParams(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(1.0f, 0.0f, 0.0f, 0.0f), 0, iVariant, -1, TTRUE);
  AUnit* pUnit = pUnits ? pUnits->SpawnUnitByName(TPString8(kPlayerUnitType), oParams) : TNULL;
  // On failure the load goes on with a player set that has no unit, so later code must cope with a
  // null player unit.
  if (!pUnit)
  {
    TUtil::Log(TUtil::LogType_Warning, "AGameLoader: the player's unit could not be made\n");
    return;
  }
  if (pSet) pSet->SetPlayerUnit(pUnit, 0);
  // The type check guards the cast. A unit that is not animated gets no costume.
  if (pUnit->IsA(&TGetClass(AAnimatedUnit)))
  {
    AAnimatedUnit* pAnimated = static_cast<AAnimatedUnit*>(pUnit);
    pAnimated->ApplyTextureSwap(pProfiles ? pProfiles->GetMainCostume() : 0, TTRUE);
    if (AModelInstance* pInstance = pAnimated->GetModelInstance()) pInstance->SetFlagBits(64);
  }
  if (AUnitNameManager* pNames = Get<AUnitNameManager>()) pNames->SetUnitName(TPString8(kPlayerUnitName), pUnit->GetId());
}

// Remembers where the bike nearest to the player stands and which way it faces, for
// RestoreSimBike. If anything needed is missing, or the bike's entry flag is set, it returns
// without touching what was stored earlier.
void AGameLoader::StoreSimBike()
{
  APlayerManager* pPlayers = Get<APlayerManager>();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
  ABikeManager* pBikes = Get<ABikeManager>();
  if (!pPlayer || !pBikes || !pPlayer->GetSteer()) return;
  AUnit* pBike = TNULL;
  TINT32 iVariant = 0;
  pBikes->FindNearestBike(pPlayer->GetSteer()->GetPositionRef(), pBike, iVariant);
  ASteer* pSteer = pBike ? pBike->GetSteer() : TNULL;
  if (!pSteer || pBikes->GetBikeEntryFlag(pBike)) return;
  ms_oState.m_vSimBikePosition = pSteer->GetPositionRef();
  pSteer->GetFacing(ms_oState.m_vSimBikeDirection);
  // The stored position stays as it was: only the facing follows the ground.
  TVector4 vGround = ms_oState.m_vSimBikePosition;
  if (pSteer->IsA(&TGetClass(ABikeSteer))) AlignDirectionToGround(vGround, ms_oState.m_vSimBikeDirection, 2.0f, 40.0f);
  // Raised last, so the flag never announces a position and facing that are not filled in.
  ms_oState.m_bSimBikeStored = TTRUE;
}

// Puts a bike back at the place StoreSimBike remembered. Neither the bike nor its variant is
// stored, so it is the bike nearest to the player at this moment that gets moved, and the player's
// position at the time of the call matters.
void AGameLoader::RestoreSimBike()
{
  if (!ms_oState.m_bSimBikeStored) return;
  APlayerManager* pPlayers = Get<APlayerManager>();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
  ABikeManager* pBikes = Get<ABikeManager>();
  if (pPlayer && pBikes && pPlayer->GetSteer())
  {
    AUnit* pBike = TNULL;
    TINT32 iVariant = 0;
    pBikes->FindNearestBike(pPlayer->GetSteer()->GetPositionRef(), pBike, iVariant);
    if (ASteer* pSteer = pBike ? pBike->GetSteer() : TNULL)
    {
      pSteer->SetPosition(ms_oState.m_vSimBikePosition);
      pSteer->SetDirection(ms_oState.m_vSimBikeDirection);
      pBikes->SetBikeEntryFlag(pBike, TFALSE);
    }
  }
  // Cleared even if no bike was found, so a stored place is tried once and never reused by a later
  // call.
  ms_oState.m_bSimBikeStored = TFALSE;
}
