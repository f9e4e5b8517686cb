/*
 * Builds the barn interior when the state enters the stack and takes it down when it leaves, in a
 * day form or a night form. OnInsertion settles the form first, since terrain, networks, items,
 * population and helpers all follow from it; OnLoaded then sets up the scene and brings regrowth
 * up to date. Units and props are filed into lists by height, and those lists decide what
 * RemoveUnitsAndProps destroys. OnRemoval undoes the global settings and keeps the player's
 * position in statics and the regrowth in a quick-save buffer, where the next visit finds them.
 */
#include "MiniGame/BarnExplore/ABarnExploreMinigameState.h"

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "ALoadScreen.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AAssetLoader.h"
#include "Cameras/ACameraManager.h"
#include "Cameras/AGTAStyleCameraHelper.h"
#include "Assets/AModelInstance.h"
#include "Assets/AModelLoader.h"
#include "FSM/AFunctionTable.h"
#include "FX/AGameTimeFXManager.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "HUD/AHudManager.h"
#include "HUD/ASimPlayerMainHudElement.h"
#include "Helpers/ABarnExploreArea.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/AInstanceManager.h"
#include "Helpers/ARegrowthManager.h"
#include "MiniGame/BarnExplore/ABarnChatHelper.h"
#include "MiniGame/BarnExplore/ABarnNpc.h"
#include "MiniGame/BarnExplore/ABarnNpcActivityHelper.h"
#include "MiniGame/BarnExplore/ABarnSeatedNpcHelper.h"
#include "MiniGame/AReplayManager.h"
#include "Physics/ACollisionObjectMesh.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Render/ARenderer.h"
#include "Render/ASkyDome.h"
#include "Render/ASkyFlares.h"
#include "Services/AEffectService.h"
#include "Sound/AMultiplexStreamPlayer.h"
#include "Sound/ASoundManager.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainSection.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/AKinematicsObstructionManager.h"
#include "UnitMovement/Steering/AKinematicsObstructionUnit.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "Animation/AAnimatableObjectType.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Population/AAnimalPopulationManager.h"
#include "Units/Core/ABarnFanHelper.h"
#include "Units/Core/ACharacterUnit.h"
#include "Units/Player/APlayerControlComponent.h"
#include "Units/Core/ASimAnimModelHelperManager.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// In the class record's file, before it: statics of one file are destroyed
// in reverse order, so the table outlives the record, whose destruction at
// exit still deinitialises it.
AFunctionTable ABarnExploreMinigameState::ms_oFunctionTable(&TGetClass(ABarnExploreMinigameState), TNULL);

TDEFINE_CLASS_CREATE(ABarnExploreMinigameState)
TDEFINE_CLASS_RECORD(ABarnExploreMinigameState, ASimState, 1, 0)

TINT32 ABarnExploreMinigameState::ms_aiSectionIndices[3] = {-1, -1, -1};
// Shared by every skin pick and set back to 0 by the constructor, so each new state starts its
// round of variants afresh.
TINT32 ABarnExploreMinigameState::ms_iSkinVariantCounter = 0;
// Static because the state object does not outlive a visit. OnRemoval writes position and
// direction, and OnInsertion reads them back only when ms_bHasSavedPosition is set, so these
// starting values never place the player.
TVector4 ABarnExploreMinigameState::ms_vSavedPosition(0.0f, 0.0f, 0.0f, 1.0f);
TVector4 ABarnExploreMinigameState::ms_vSavedDirection(0.0f, 0.0f, 1.0f, 0.0f);
TBOOL ABarnExploreMinigameState::ms_bHasSavedPosition = TFALSE;
TVector4 ABarnExploreMinigameState::ms_vSaloonBar(0.0f, 0.0f, 0.0f, 1.0f);

namespace {

// Both networks of a form are loaded and unloaded together; the first of the pair is the one made
// current.
const char* const kBarnDayNetworks[2] = {"barn", "barnauto"};
const char* const kBarnNightNetworks[2] = {"barn_night", "barnauto_night"};

// Stands in when there is no ARandom singleton. The generator is a function static, so it is made
// on first use and its sequence runs on from call to call.
TRandom& BarnExploreFallbackRandom()
{
  static TRandom s_oRandom;
  return s_oRandom;
}

// Bit 0x02 is cleared or set according to a_bClearFirst, then bits 0x01 and 0x04 are replaced by
// a_uiSet; other bits stay. From 0x07, the night call (0x01, clearing) gives 0x01, and the removal
// call (0x04, not clearing) turns that into 0x06.
void BarnExploreSetSky(TUINT8 a_uiSet, TBOOL a_bFlares, TBOOL a_bClearFirst)
{
  ARenderer* pRenderer = ARenderer::GetSingleton();
  if (ASkyDome* pSky = pRenderer ? pRenderer->GetSkyDome() : TNULL)
  {
    TUINT8 uiFlags = pSky->GetFlags();
    uiFlags = a_bClearFirst ? TUINT8(uiFlags & ~0x02) : TUINT8(uiFlags | 0x02);
    pSky->SetFlags(TUINT8((uiFlags & ~0x05) | a_uiSet));
  }
  if (ASkyFlares* pFlares = ASkyFlares::GetSingleton()) pFlares->SetEnabled(a_bFlares);
}

// Section a_iFrom's visibility entry for section a_iTo.
void BarnExploreSetVisibility(TINT32 a_iFrom, TINT32 a_iTo, TINT8 a_iValue)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // The section indices start at -1 and stay so without a terrain, so a negative index must end
  // here quietly.
  if (!pTerrain || a_iFrom < 0 || a_iFrom >= pTerrain->GetNumSections()) return;
  if (ATerrainSection* pSection = pTerrain->GetSection(a_iFrom)) pSection->SetSectionVisibility(a_iTo, a_iValue);
}

// The chase camera's barn-stair camera, on while the barn lives.
void BarnExploreSetStairCamera(TBOOL a_bOn)
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACameraHelper* pHelper = pCameras ? pCameras->GetSplitscreenCameraHelper(ACameraManager::SPLITSCREENHELPER_GTASTYLE) : TNULL;
  // The helper in this slot may be of another class, so the type is checked before the cast.
  if (pHelper && pHelper->IsA(&TGetClass(AGTAStyleCameraHelper))) static_cast<AGTAStyleCameraHelper*>(pHelper)->SetBarnStairEnabled(a_bOn);
}

// The quick-save buffer that keeps the barn's regrowth between visits: 6
// by night, 5 by day.
AHackedQuickSave::Buffer* RegrowthBuffer(TBOOL a_bNight)
{
  AHackedQuickSave* pSave = AHackedQuickSave::GetSingleton();
  return pSave ? pSave->GetBuffer(a_bNight ? AHackedQuickSave::BUFFER_REGROWTH_VARIANT : AHackedQuickSave::BUFFER_REGROWTH) : TNULL;
}

}  // namespace

ABarnExploreMinigameState::ABarnExploreMinigameState()
{
  // Raised at construction, before the state is inserted. OnRemoval lowers it, and the destructor
  // does so again for a state that never got that far.
  AGameLoader::SetBarnExploreMiniGame(TTRUE);
  SetMusicLayerOn(0, TTRUE);
  SetMusicLayerOn(1, TTRUE);
  ms_iSkinVariantCounter = 0;
  m_iSnoreEffect = AEffectService::Get().FindEffectType("cowzzzz");
  m_vEndPosition = m_vEndDirection = m_vBullPosition = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
}

// A state destroyed without its removal leaves the barn all the same.
ABarnExploreMinigameState::~ABarnExploreMinigameState()
{
  AGameLoader::SetBarnExploreMiniGame(TFALSE);
}

TRandom& ABarnExploreMinigameState::GetRandom()
{
  ARandom* pRandom = ARandom::GetSingleton();
  return pRandom ? pRandom->m_oRandom : BarnExploreFallbackRandom();
}

// Call before OnInsertion. m_bFormForced makes OnInsertion keep m_bNight instead of asking the
// game time, and makes InsertNightItems keep the band night and stage flags instead of working
// them out from the week day.
void ABarnExploreMinigameState::SetNightForTest(TBOOL a_bNight, TBOOL a_bBandNight, TBOOL a_bStage)
{
  m_bFormForced = TTRUE;
  m_bNight = a_bNight;
  m_bBandNight = a_bBandNight;
  m_bStage = a_bStage;
}

TINT32 ABarnExploreMinigameState::GetFloorLevel()
{
  return g_iBarnExploreArea;
}

AUnit* ABarnExploreMinigameState::GetPlayerUnit() const
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  return pPlayers ? pPlayers->GetPlayer(0) : TNULL;
}

// Looked up by name, then checked by class before the cast; null also when there is no state
// controller.
ABarnExploreMinigameState* ABarnExploreMinigameState::GetBarnState()
{
  AGameStateController* pStates = AGameStateController::GetSingleton();
  AGameState* pState = pStates ? pStates->FindGameStateOnStack(TPString8("ABarnExploreMinigameState")) : TNULL;
  return pState && pState->IsA(&TGetClass(ABarnExploreMinigameState)) ? static_cast<ABarnExploreMinigameState*>(pState) : TNULL;
}

// Area 0 shows the "basement" section; areas 1 and 2 share the "barn" section. The "stairs"
// section is never the current one, and any other area gives -1. It reads only statics and a
// global, so the terrain can call it without a state object.
TINT32 ABarnExploreMinigameState::GetBarnVisGroup()
{
  if (g_iBarnExploreArea == 0) return ms_aiSectionIndices[1];
  if (g_iBarnExploreArea == 1 || g_iBarnExploreArea == 2) return ms_aiSectionIndices[2];
  return -1;
}

TBOOL ABarnExploreMinigameState::ShouldPlacePlayerAtStartGoal()
{
  // With no previous state there is no earlier visit to return to.
  if (!AGameLoader::GetPrevGameStateClass()) return TTRUE;
  const TPString8 strPrevious = AGameLoader::GetPrevGameStateName();
  // strPrevious must stay alive as long as szPrevious is used. A null text becomes "" because
  // strstr cannot take null.
  const char* szPrevious = strPrevious.GetCString() ? strPrevious.GetCString() : "";
  if (strPrevious == TPString8("ASimState")) return TTRUE;
  return strstr(szPrevious, "AFrontEnd") != TNULL || AGameLoader::ShouldPlacePlayerAtStartGoal();
}

// Insertion

void ABarnExploreMinigameState::InsertTerrain()
{
  const char* const* pszNetworks = m_bNight ? kBarnNightNetworks : kBarnDayNetworks;
  // Entered by the loader, the farm's terrain is gone already: the barn's
  // is made all the same. A state pushed without the loader keeps what
  // there is.
  if (ATerrainInterface::GetSingleton() || AGameLoader::GetGameStateName() == TPString8("ABarnExploreMinigameState"))
  {
    // The form must be settled by now: it picks the terrain here and the networks below, and
    // OnRemoval unloads the networks by the same flag.
    AGameLoader::Terrain_Set(m_bNight ? NIGHT_TERRAIN : DAY_TERRAIN, TTRUE, TTRUE, 0, 0, 0, 0);
    AGameLoader::Terrain_Load();
  }
  if (AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton())
  {
    pNetworks->LoadNetwork(TPString8(pszNetworks[0]));
    pNetworks->LoadNetwork(TPString8(pszNetworks[1]));
    pNetworks->SetCurrentNetwork(TPString8(pszNetworks[0]));
  }
  TUtil::Log(TUtil::LogType_Info, "[barn] %s barn, network \"%s\"\n", m_bNight ? "night" : "day", pszNetworks[0]);
  // The day form ends here: the sky change and the section visibility below are for the night
  // only, and OnRemoval likewise puts the sky back only at night.
  if (!m_bNight)
  {
    SetupLadder();
    return;
  }
  BarnExploreSetSky(0x01, TFALSE, TTRUE);
  SetupNightVisibility();
}

void ABarnExploreMinigameState::SetupNightVisibility()
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  static const char* const s_aszSections[3] = {"stairs", "basement", "barn"};
  // The order is fixed: 0 is the stairs, 1 the basement and 2 the barn. GetBarnVisGroup and
  // SetStairsVisibility use these positions directly, so changing the list means changing them
  // too.
  for (TINT32 i = 0; i < 3; i++) ms_aiSectionIndices[i] = pTerrain ? pTerrain->GetSectionIndex(s_aszSections[i]) : -1;
  if (!pTerrain) return;
  // An entry holds for one direction only, so hiding the two sections from each other takes two
  // calls.
  BarnExploreSetVisibility(ms_aiSectionIndices[2], ms_aiSectionIndices[1], -1);
  BarnExploreSetVisibility(ms_aiSectionIndices[1], ms_aiSectionIndices[2], -1);
  // The callback sits in the terrain and not in this state, which is why OnRemoval puts
  // GetSectionPlayerIsIn back.
  pTerrain->SetGetCurrentVISGroupCallback(&ABarnExploreMinigameState::GetBarnVisGroup);
}

void ABarnExploreMinigameState::SetStairsVisibility(TINT8 a_iBarn, TINT8 a_iBasement)
{
  BarnExploreSetVisibility(ms_aiSectionIndices[0], ms_aiSectionIndices[2], a_iBarn);
  BarnExploreSetVisibility(ms_aiSectionIndices[0], ms_aiSectionIndices[1], a_iBasement);
}

// The item table must be built first, because the band night, the models and the dance floor flag
// are all asked of it. The "dance" flag must in turn be set before OnInsertion populates the barn.
void ABarnExploreMinigameState::InsertNightItems()
{
  m_pFans = new ABarnFanHelper;
  // The manager is only told of the helper; the state keeps ownership and RemoveHelpers deletes
  // it.
  if (ASimAnimModelHelperManager* pHelpers = ASimAnimModelHelperManager::GetSingleton()) pHelpers->AddModelHelper(m_pFans);
  m_oItems.BuildFromPriceList(ABarnItemTable::PRICE_LIST);
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  const TINT32 iWeekDay = pTime ? pTime->GetWeekDay() : 0;
  if (!m_bFormForced)
  {
    m_bBandNight = m_oItems.IsBandNight(iWeekDay);
    // The stage needs both a band night and week day 5. Without a time manager the day counts as
    // 0, so there is no stage.
    m_bStage = m_bBandNight && iWeekDay == 5;
  }
  LoadItemModels();
  // The dancers of the population come only to a dance floor.
  if (AAnimalPopulationManager* pAnimals = AAnimalPopulationManager::GetSingleton())
    pAnimals->SetNameFlag("dance", AAnimalPopulationManager::SPAWN_ACTIVE, m_oItems.HasDanceFloor());
}

void ABarnExploreMinigameState::LoadItemModels()
{
  // The load screen moves on once an item, once every twentieth of them
  // beyond 20.
  const TINT32 iNumItems = m_oItems.GetNumItems();
  // 20 items or fewer give a step of 1; 50 give 2.5, cut to 2; 100 give 5. Above 20 the product is
  // more than 1, so the step never falls to 0.
  const TINT32 iPerUpdate = iNumItems > 20 ? TINT32(0.05f * TFLOAT(iNumItems)) : 1;
  for (TINT32 i = 0; i < iNumItems; i++)
  {
    BarnItem& rItem = m_oItems.GetItem(i);
    if (!rItem.m_bShown) continue;
    rItem.LoadModels();
    // Hidden items have been skipped by now, so one that falls on a multiple of the step brings no
    // update. With a step of 5 and item 10 hidden, the screen moves on at 5 and next at 15.
    if (iPerUpdate > 0 && i % iPerUpdate == 0) g_oLoadScreen.Update(1.0f, TTRUE);
    for (TINT32 j = 0; j < rItem.m_oModels.Size(); j++)
    {
      AAnimatableObject* pModel = rItem.m_oModels[j];
      AModelInstance* pInstance = pModel->GetModelInstance().Get();
      const TPString8& rType = pModel->GetType()->GetName();
      TUtil::Log(TUtil::LogType_Info, "[barn] item %d shows \"%s\"\n", rItem.m_iKey, rType.GetCString());
      // A model without an instance, with "lamp" in its type name, or without a bone named after
      // its type goes into no floor list. It still belongs to its item.
      if (!pInstance || strstr(rType.GetCString(), "lamp")) continue;
      const TINT32 iBone = pInstance->FindBoneID(rType);
      if (iBone < 0) continue;
      TMatrix44 oBone;
      pInstance->GetBoneWorldMatrix(iBone, oBone);
      // Height grows downwards here: a bone at y 0.5 is in the basement, one at -2.0 on the main
      // floor, and exactly 0.1 still counts as the main floor. There is no list of its own for the
      // loft.
      t_Props& rList = oBone.GetTranslation().y > LOW_HEIGHT ? m_oBasementProps : m_oMainFloorProps;
      if (rList.IsFull())
        TUtil::Log(TUtil::LogType_Info, "ABarnExploreMinigameState: a floor holds %d props; \"%s\" is not filed\n", MAX_PROPS, rType.GetCString());
      else
        rList.PushBack(pModel);
    }
  }
}

// Uses the same 0.1 threshold as the item models. Filing a unit also hands it to
// RemoveUnitsAndProps for destruction; a unit turned away by a full list is not destroyed there.
void ABarnExploreMinigameState::FileUnitByHeight(AUnit* a_pUnit)
{
  t_Units& rList = BarnNpc::GetPosition(a_pUnit).y > LOW_HEIGHT ? m_oBasementUnits : m_oMainFloorUnits;
  if (rList.IsFull())
  {
    TUtil::Log(TUtil::LogType_Info, "ABarnExploreMinigameState: a floor holds %d units; \"%s\" is not filed\n", MAX_UNITS, BarnNpc::GetTypeName(a_pUnit));
    return;
  }
  rList.PushBack(a_pUnit);
}

// Files the characters that exist at this moment, so it has to run after the population is
// spawned. The player must stay out, since every filed unit is destroyed when the barn is left.
void ABarnExploreMinigameState::InsertUnitsByHeight()
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnit* pPlayer = GetPlayerUnit();
  if (!pUnits) return;
  for (AUnitManager::UnitIterator it = pUnits->GetUnitListBegin(); it != pUnits->GetUnitListEnd(); ++it)
  {
    AUnit* pUnit = &*it;
    if (pUnit == pPlayer || !pUnit->IsA(&TGetClass(ACharacterUnit))) continue;
    const char* szType = BarnNpc::GetTypeName(pUnit);
    // These two types are kept out of the floor lists, so the teardown of those lists does not
    // reach them.
    if (strcmp(szType, "end_marek") == 0 || strcmp(szType, "end_linnea") == 0) continue;
    FileUnitByHeight(pUnit);
  }
}

void ABarnExploreMinigameState::InsertHelpers()
{
  AUnit* pPlayer = GetPlayerUnit();
  // The activity helper exists in both forms. The seated and chat helpers are made only at night,
  // so their pointers stay null by day.
  m_pActivity = new ABarnNpcActivityHelper(pPlayer);
  if (!m_bNight)
  {
    PlaceQuadCow(1);
    PlaceQuadCow(2);
    PlaceQuadCow(3);
    PlaceBox();
  }
  else
  {
    m_pSeated = new ABarnSeatedNpcHelper(pPlayer);
    m_pChat = new ABarnChatHelper(pPlayer);
  }
  // The override lasts until OnRemoval clears it.
  if (AGameTimeFXManager* pEffects = AGameTimeFXManager::GetSingleton()) pEffects->SetOverrideFX(pEffects->FindFX(m_bNight ? "BarnNight" : "BarnDay"));
}

void ABarnExploreMinigameState::OnInsertion()
{
  AModelLoader::UpdateMaterials();
  GetHUDParams().SetFlags(INSERTED_HUD_MASK);
  // A starting value only; OnLoaded calls UpdateFloorLevel once the scene is set up, which goes by
  // the player's height.
  g_iBarnExploreArea = BarnExploreRules::LEVEL_BASEMENT;
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  // Without a time manager the barn takes its day form.
  if (!m_bFormForced) m_bNight = pTime && pTime->IsItNight();
  InsertTerrain();
  // The player must exist before the units are filed, since he is left out by pointer, and before
  // the helpers are made, since they are given his unit.
  if (AUnitManager::GetSingleton()) AGameLoader::SpawnSimPlayer();
  if (m_bNight) InsertNightItems();
  if (AAnimalPopulationManager* pAnimals = AAnimalPopulationManager::GetSingleton()) pAnimals->Populate(m_bNight ? 10 : 9, TFALSE);
  InsertUnitsByHeight();
  ASimState::OnInsertion();
  // The saved place is used only when the start goal is not wanted and an earlier removal has
  // stored one. On a first visit the flag is still false and the player stays where he was
  // spawned.
  if (!ShouldPlacePlayerAtStartGoal() && ms_bHasSavedPosition)
    if (AUnit* pPlayer = GetPlayerUnit(); pPlayer && pPlayer->GetSteer())
    {
      pPlayer->SetPosition(ms_vSavedPosition);
      pPlayer->SetDirection(ms_vSavedDirection);
    }
  InsertHelpers();
  BarnExploreSetStairCamera(TTRUE);
  if (ARenderer* pRenderer = ARenderer::GetSingleton())
  {
    pRenderer->SetNear(0.4f);
    pRenderer->SetFar(200.0f);
  }
  GetHUDParams().SetFlags(PLAY_HUD_MASK);
  if (AHudManager* pHud = AHudManager::GetSingleton()) pHud->OnUpdate(0.0f);
  if (AUnit* pPlayer = GetPlayerUnit())
    if (APlayerControlComponent* pControl = pPlayer->GetComponent<APlayerControlComponent>()) pControl->SetInputEnabled(TTRUE);
  if (m_bNight)
    if (AUnitManager* pUnits = AUnitManager::GetSingleton()) m_pAlwyn = pUnits->FindUnitOfType(TPString8("alwyn"));
  // Night is tested as well because SetNightForTest can set the other flags by day. Both calls
  // come after InsertHelpers: InsertStageDancer gives up without the activity helper.
  if (m_bNight && m_bBandNight) InsertDancer();
  if (m_bNight && m_bBandNight && m_bStage) InsertStageDancer();
}

// Loaded

void ABarnExploreMinigameState::OnLoaded()
{
  CheckStoryOnLoad();
  // Stays false when returning from the champion sequence, where SetupBarnScene is skipped.
  // OnRemoval reads it so that it switches the interior modes off only after a scene that was set
  // up.
  m_bSceneSetUp = TFALSE;
  if (!m_bReturningFromChamp)
  {
    SetupBarnScene();
    m_bSceneSetUp = TTRUE;
    UpdateFloorLevel();
  }
  if (AReplayManager* pReplays = AReplayManager::GetSingleton()) pReplays->HideReplayMarkers();
  UpdateRegrowth();
  if (m_bShowEndScene) PlaceEndCharacters();
  ASimState::OnLoaded();
}

// Takes one of three ways: the first visit grows new fruit, a pending new day runs NewDay, and
// otherwise the state saved on leaving is loaded. Night and day have their own bits. At night,
// flags 0x10 take the first way and become 0x04, 0x14 take the second and also become 0x04, and
// 0x04 alone loads the buffer.
void ABarnExploreMinigameState::UpdateRegrowth()
{
  ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton();
  ASimPersistData* pPersist = ASimPersistData::GetSingleton();
  if (!pRegrowth || !pPersist) return;
  const TUINT8 uiVisited = m_bNight ? 0x04 : 0x02;
  const TUINT8 uiNewDay = m_bNight ? 0x10 : 0x20;
  if (!pPersist->TestFlags(uiVisited))
  {
    pRegrowth->NewDayFruits(m_bNight);
    pPersist->SetFlags(uiVisited);
    pPersist->ClearFlags(uiNewDay);
  }
  else if (pPersist->TestFlags(uiNewDay))
  {
    pRegrowth->NewDay(TTRUE, TFALSE);
    pPersist->ClearFlags(uiNewDay);
  }
  else if (AHackedQuickSave::Buffer* pBuffer = RegrowthBuffer(m_bNight); pBuffer && pBuffer->IsFull())
  {
    // Reading starts at the front, and the buffer is then marked empty so that one save is loaded
    // once; OnRemoval fills it again.
    pBuffer->SetCursor(0);
    pRegrowth->Load(pBuffer);
    pBuffer->SetFull(TFALSE);
  }
}

// Band nights

void ABarnExploreMinigameState::InsertDancer()
{
  static const char* const s_aszDancers[3] = {"nb_generic_goat", "nb_generic_horse", "nb_generic_cow"};
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  AInteriorNetwork* pNetwork = pNetworks ? pNetworks->GetNetwork() : TNULL;
  // Without the wurlitzer's goal the dancer has nowhere to go.
  AInteriorGoal* pGoal = pNetwork ? pNetwork->FindExistingGoal("wurlitzer_goal") : TNULL;
  if (!pGoal) return;
  // The argument of GetInt must match the number of names. The dancer appears at the origin with
  // the goal's facing, and the interior steer then takes it to the goal.
  AUnit* pDancer = pUnits ? pUnits->SpawnUnitByNameAt(TPString8(s_aszDancers[GetRandom().GetInt(3)]), TVector4(0.0f, 0.0f, 0.0f, 1.0f), pGoal->GetFacing()) : TNULL;
  if (!pDancer) return;
  if (pDancer->SetSteerType(&TGetClass(AInteriorSteer)))
  {
    AInteriorSteer* pSteer = static_cast<AInteriorSteer*>(pDancer->GetSteer());
    pSteer->SetNetwork(pNetwork);
    pSteer->Command_SeekGoal(TPString8("wurlitzer_goal"));
  }
  // Made by hand instead of read from the barn data. 0x14 is FLAG_BLOB_SHADOW (0x04) with
  // FLAG_BAND_NIGHT_ONLY (0x10). It is static, so the pointer handed on stays valid after this
  // call.
  static const ABarnData::FsmEntry s_oDance = {TNULL, TNULL, "minidance", 0x14, -1, -1};
  RegisterNpc(pDancer, TNULL, &s_oDance, TFALSE);
  SetAreaBlocked("wurlitzer_area", TTRUE);
}

// Does nothing unless the stage item has a model with an instance and the activity helper is there
// to take the dancer and his three spots.
void ABarnExploreMinigameState::InsertStageDancer()
{
  BarnItem* pStage = m_oItems.FindItem(ABarnItemTable::KEY_STAGE);
  AModelInstance* pInstance = pStage && !pStage->m_oModels.IsEmpty() ? pStage->m_oModels[0]->GetModelInstance().Get() : TNULL;
  AAnimatableObjectManager* pManager = AAnimatableObjectManager::GetSingleton();
  if (!pInstance || !pManager || !m_pActivity) return;
  static const char* const s_aszSpots[3] = {"ot_start", "ot_left", "ot_right"};
  TVector4 avSpots[3];
  for (TINT32 i = 0; i < 3; i++)
  {
    const TINT32 iBone = pInstance->FindBoneID(TPString8(s_aszSpots[i]));
    // A spot whose bone is missing keeps the identity matrix and so lies at the origin.
    TMatrix44 oBone = TMatrix44::IDENTITY;
    if (iBone >= 0) pInstance->GetBoneWorldMatrix(iBone, oBone);
    avSpots[i] = TVector4(oBone.m_f41, oBone.m_f42, oBone.m_f43, 1.0f);
  }
  m_fStageStartHeight = avSpots[0].y;
  // Loaded only if the type is not there yet; RemoveUnitsAndProps unloads it once the props are
  // destroyed.
  if (!pManager->FindAnimatableObjectTypeIfAny(TPString8("nb_oldtavish"))) pManager->LoadAnimatableObjectType(TPString8("nb_oldtavish"), TNULL, TFALSE);
  // On the stage's area at its middle (at "ot_start" without the area), at
  // the stage's height.
  TVector4 vAt = avSpots[0];
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  AInteriorNetwork* pNetwork = pNetworks ? pNetworks->GetNetwork() : TNULL;
  const TINT32 iArea = pNetwork ? pNetwork->GetAreaIndex(TPString8("stage_area")) : -1;
  if (AInteriorArea* pArea = iArea >= 0 ? pNetwork->GetNode(iArea) : TNULL) pArea->GetCentre(vAt);
  // GetCentre writes into vAt, so height and w are set after it, whichever way the place was
  // found.
  vAt.y = m_fStageStartHeight;
  vAt.w = 1.0f;
  // The sixth argument files the prop by floor, which is how it comes to be destroyed with the
  // other props on removal.
  if (AAnimatableObject* pTavish = AttachProp(TNULL, TPString8("nb_oldtavish"), TNULL, TFALSE, vAt, TTRUE, TNULL))
  {
    m_pActivity->SetDancer(pTavish);
    for (TINT32 i = 0; i < 3; i++) m_pActivity->SetDanceSpot(i, avSpots[i]);
  }
}

// Removal

void ABarnExploreMinigameState::RemoveHelpers()
{
  if (m_pFans)
  {
    // Unregistered before it is deleted, or the manager would be left with a pointer to freed
    // memory.
    if (ASimAnimModelHelperManager* pHelpers = ASimAnimModelHelperManager::GetSingleton()) pHelpers->RemoveModelHelper(m_pFans);
    delete m_pFans;
    m_pFans = TNULL;
  }
  if (m_pActivity) m_pActivity->Reset();
  if (m_pSeated) m_pSeated->Clear();
  if (m_pChat) m_pChat->Clear();
  delete m_pActivity;
  delete m_pSeated;
  delete m_pChat;
  m_pActivity = TNULL;
  m_pSeated = TNULL;
  m_pChat = TNULL;
}

void ABarnExploreMinigameState::RemoveUnitsAndProps()
{
  // LoadItemModels filed the items' models in the prop lists too. They are taken out first, so
  // that the prop loop below destroys only what does not belong to the item table, and this must
  // precede Clear because it reads the items' model lists.
  for (TINT32 i = 0; i < m_oItems.GetNumItems(); i++)
  {
    BarnItem& rItem = m_oItems.GetItem(i);
    for (TINT32 j = 0; j < rItem.m_oModels.Size(); j++)
      for (t_Props* pList : {&m_oBasementProps, &m_oMainFloorProps})
        for (TINT32 k = pList->Size() - 1; k >= 0; k--)
          if ((*pList)[k] == rItem.m_oModels[j]) pList->Erase(pList->Begin() + k);
  }
  m_oItems.Clear();
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AKinematicsObstructionManager* pObstructions = AKinematicsObstructionManager::GetSingleton();
  // DestroyUnit is called for every entry of the four lists, so a unit may stand in only one of
  // them.
  for (t_Units* pList : {&m_oEveryFloorUnits, &m_oGoatUnits, &m_oBasementUnits, &m_oMainFloorUnits})
  {
    for (TINT32 i = 0; pUnits && i < pList->Size(); i++)
    {
      AUnit* pUnit = (*pList)[i];
      // A stationary unit's obstruction is reached through the unit, so it has to be removed
      // before the unit is destroyed.
      if (pObstructions && pUnit->GetSteer() && pUnit->GetSteer()->IsA(&TGetClass(AStationarySteer)) && pUnit->GetKinematicsObstruction())
        pObstructions->RemoveObstruction(pUnit->GetKinematicsObstruction());
      pUnits->DestroyUnit(pUnit);
    }
    pList->Clear();
  }
  AAnimatableObjectManager* pManager = AAnimatableObjectManager::GetSingleton();
  for (t_Props* pList : {&m_oBasementProps, &m_oMainFloorProps})
  {
    for (TINT32 i = 0; pManager && i < pList->Size(); i++) pManager->DestroyAnimatableObject((*pList)[i]);
    pList->Clear();
  }
  if (pManager) pManager->UnloadAnimatableObjectType(TPString8("nb_oldtavish"));
}

void ABarnExploreMinigameState::OnRemoval()
{
  if (m_bShowEndScene) ReleaseEndCharacter();
  DestroyChampStage();
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (pTerrain) pTerrain->SetGetCurrentVISGroupCallback(&ATerrainInterface::GetSectionPlayerIsIn);
  if (m_bSceneSetUp && m_bNight)
  {
    if (AInstanceManager* pInstances = AInstanceManager::GetSingleton()) pInstances->SetInteriorMode(TFALSE);
    if (ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton()) pRegrowth->SetInteriorMode(TFALSE);
  }
  // Read from the steer, for the next visit's OnInsertion. Without a player or steer, the place
  // saved earlier is kept.
  if (AUnit* pPlayer = GetPlayerUnit(); pPlayer && pPlayer->GetSteer())
  {
    pPlayer->GetSteer()->GetPosition(ms_vSavedPosition);
    pPlayer->GetSteer()->GetFacing(ms_vSavedDirection);
    ms_bHasSavedPosition = TTRUE;
  }
  for (TINT32 i = 0; i < m_oCollisionMeshes.Size(); i++)
  {
    // A mesh still enabled is disabled before its memory goes.
    if (m_oCollisionMeshes[i]->IsMeshEnabled()) m_oCollisionMeshes[i]->Disable();
    delete m_oCollisionMeshes[i];
  }
  m_oCollisionMeshes.Clear();
  // Only the first m_iSkinVariantCount records are in use. They are detached before
  // RemoveUnitsAndProps destroys props and units.
  for (TINT32 i = 0; i < m_iSkinVariantCount; i++) m_aSkinVariants[i].Detach();
  RemoveHelpers();
  if (m_bNight) BarnExploreSetSky(0x04, TTRUE, TFALSE);
  GetHud().SetVisible(TFALSE);
  if (ASimPlayerMainHudElement* pPanel = GetHud().GetPlayerPanel()) pPanel->SetHidden(TFALSE);
  if (AUnit* pPlayer = GetPlayerUnit())
    if (APlayerControlComponent* pControl = pPlayer->GetComponent<APlayerControlComponent>()) pControl->SetInputEnabled(TFALSE);
  if (APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton()) pProfiles->GetMainProfile()->SetUpdateStamina(TTRUE);
  BarnExploreSetStairCamera(TFALSE);
  RemoveUnitsAndProps();
  m_pLadder = TNULL;
  if (AGameTimeFXManager* pEffects = AGameTimeFXManager::GetSingleton()) pEffects->ClearOverrideFX();
  // Only the night form stops the music, and only if the player is not already closed.
  if (AMultiplexStreamPlayer* pMusic = AMultiplexStreamPlayer::GetSingleton(); pMusic && m_bNight && pMusic->GetState() != AMultiplexStreamPlayer::STATE_CLOSED)
    pMusic->Stop(TTRUE);
  if (AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton())
    for (const char* szNetwork : m_bNight ? kBarnNightNetworks : kBarnDayNetworks) pNetworks->UnloadNetworkNamed(TPString8(szNetwork));
  ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton();
  // Saved into the buffer of the form being left, so day and night do not overwrite each other.
  // The cursor goes back to the front to replace the old save, and the full mark tells
  // UpdateRegrowth that there is something to load.
  if (AHackedQuickSave::Buffer* pBuffer = RegrowthBuffer(m_bNight); pBuffer && pRegrowth)
  {
    pBuffer->SetCursor(0);
    pRegrowth->Save(pBuffer);
    pBuffer->SetFull(TTRUE);
  }
  ASimState::OnRemoval();
  AGameLoader::SetBarnExploreMiniGame(TFALSE);
}
