// The coop defender's set-up and teardown: networks, map, data, the player,
// thieves, hens, eggs, the onlooker, fences, throwing spots and HUD; the
// intro, win and lose sequences; the camera; and what removal releases.
#include <string.h>

#include "Animation/AAnimatableObject.h"
#include "Assets/AModel.h"
#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "Cameras/AGTAStyleCameraHelper.h"
#include "Presentation/Sequences/ASSeqController.h"
#include "FX/AMilkParticleManager.h"
#include "GUI/AGUI2Sections.h"
#include "Services/AGameLoaderService.h"
#include "Helpers/AInstanceManager.h"
#include "MiniGame/AMiniGameManager.h"
#include "MiniGame/AMiniGameSceneObjects.h"
#include "MiniGame/ChickenCoopDefender/AChickenCoopDefender.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSet.h"
#include "Render/ARenderer.h"
#include "Services/AGameMode.h"
#include "Services/ALoadScreenService.h"
#include "Services/ASoundService.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainLocatorList.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "Units/Player/ASimplePlayerControlComponent.h"
#include "Units/Projectiles/ASimpleProjectileManager.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Core/AWindmillHelper.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderEgg.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderHen.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderThief.h"
#include "Units/MiniGameUnits/AYardUnitSteps.h"
#include "Units/Projectiles/AProjectileLauncher.h"
#include "Render/TModel.h"
#include "Render/TRenderInterface.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;
using SetupBlock = AChickenCoopDefenderBlock;
using SetupThief = AChickenCoopDefenderThief;

namespace {

// Indexed by thief kind in CreateThieves, so the order must stay that of the kind numbers. It is
// also the order of WaveCounts, while a row of AChickenCoopDefenderWave starts with the coyotes.
constexpr const char* kCoopThiefTypes[AChickenCoopDefender::THIEF_KINDS] = {"chickencoop_raccoon", "chickencoop_coyote", "chickencoop_evilulric"};
constexpr const char* kCoopGoals[SetupBlock::NUM_GOALS] = {"Goal0", "Goal1", "Goal2"};
const TVector4 kCoopOrigin(0.0f, 0.0f, 0.0f, 1.0f);
const TVector4 kCoopAlongX(1.0f, 0.0f, 0.0f, 0.0f);

TINT32 CoopLevelIndex()
{
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  return pMiniGames ? pMiniGames->GetLevelIndex() : 0;
}

constexpr const char* kCoopAmbientBank = "Data/Sound/Defender.kvz";
constexpr const char* kCoopThiefBanks[2] = {"raccoon", "coyote"};

// The release callback given to the scene with each model added here, which is why it takes a void
// pointer. The models came from the repository and go back to it; when the repository no longer
// exists the call does nothing.
void CoopReleaseModel(void* a_pModel)
{
  if (AModelRepos* pRepos = AModelRepos::GetSingleton()) pRepos->DestroyModelInstance(static_cast<AModelInstance*>(a_pModel));
}

}  // namespace

// Needs m_iLevel, so OnInsertion sets that first. The file stays open after a successful load and
// is closed in OnGameRemoval.
TBOOL AChickenCoopDefender::LoadData()
{
  return m_oData.Load(m_iLevel);
}

// Insertion

void AChickenCoopDefender::OnInsertion()
{
  SetInputMapIfKnown("AHerdingMinigameState");
  m_iLevel = CoopLevelIndex();
  // These flags and the block's phase, action and wave index are set afresh on each insertion, so
  // a night does not begin with the end or the wave position of the one before.
  m_bEndStarted = m_bResultsShown = m_bArrowsReady = TFALSE;
  m_oBlock.iPhase = AChickenCoopDefenderRules::PHASE_PLAY;
  m_oBlock.iPlayerAction = ACTION_FREE;
  m_oBlock.iWaveIndex = 0;
  LoadSounds();
  GetSession().SetNearPlane(0.1f);
  // Comes before PlacePowerUps, which falls back on the coop network, and before the thieves, hens
  // and onlooker, which are given that network.
  LoadNetworks();
  PlacePowerUps();
  SetUpMiniMap();
  // Without data the game asks to be left, yet the base insertion still runs. Player, thieves,
  // loot and markers are then not created, and m_bLoaded stays false, which keeps Pause from
  // playing a sequence that was not loaded.
  m_bLoaded = LoadData();
  if (!m_bLoaded)
  {
    TUtil::Log(TUtil::LogType_Warning, "AChickenCoopDefender: no game data, the game is left\n");
    AGameLoaderService::Get().LeaveMiniGame(TFALSE);
    AMiniGameState::OnInsertion();
    return;
  }
  // These pointers reach into the open data file and are not copies. They are set before any unit
  // or marker is handed &m_oBlock, and they hold only until m_oData.Close in OnGameRemoval.
  m_oBlock.pThiefData = m_oData.GetThiefData();
  m_oBlock.pHotSpotRows = m_oData.GetRow()->aKinds;
  m_oBlock.pHotSpotDisplay = m_oData.GetHotSpotData();
  SetUpPlayer();
  // Each night's chase camera starts as a new one looks, as on the first
  // night, not from where the last night left it.
  if (AGTAStyleCameraHelper* pChase = AGTAStyleCameraHelper::GetSplitscreenChase()) pChase->Restart();
  CreateThieves();
  CreateLoot();
  CreateOnlooker();
  CreateFences();
  if (ASimpleProjectileManager* pProjectiles = ASimpleProjectileManager::GetSingleton())
  {
    pProjectiles->CreatePool(10, 2);
    pProjectiles->CreatePool(10, 5);
    pProjectiles->CreatePool(50, 8);
  }
  if (!AMilkParticleManager::GetSingleton())
    AMilkParticleManager::Create(m_iLevel == 2 ? "Data/MilkParticles/UlricsDreamMilk.kvz" : "Data/MilkParticles/SimMilk.kvz");
  SetTimeLimit(m_oData.GetRow()->fTimeLimit);
  m_oPrompt.Add();
  SetUpHud();
  // Follows SetUpMiniMap, because each spot in play gets an icon on the map, and the loading of
  // the data, whose row holds the counts per kind.
  CreateHotSpots();
  if (m_iLevel == 2)
    GetSession().OverrideLighting("Nightmare");
  else
    GetSession().OverrideLighting(0, 4);
  if (ASSeqController* pSequences = ASSeqController::GetSingleton())
    pSequences->LoadSequence(m_iLevel == 2 ? "SSEF_Main.tso" : "SSCCDef_ChickCoopDefender.tso", kCoopOrigin);
  AMiniGameState::OnInsertion();
}

void AChickenCoopDefender::LoadNetworks()
{
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  if (!pNetworks) return;
  // The spots' network is only loaded and remembered, while the coop's is also made the current
  // one. The markers come from the first; the units and the goals below use the second.
  m_oBlock.pHotSpotNetwork = pNetworks->LoadNetwork(TPString8("chasingchicks_scoring"));
  pNetworks->LoadNetwork(TPString8("chickencoop"));
  m_pCoopNetwork = pNetworks->SetCurrentNetwork(TPString8("chickencoop"));
  for (TINT32 i = 0; i < SetupBlock::NUM_GOALS; i++)
  {
    AInteriorGoal* pGoal = m_pCoopNetwork ? m_pCoopNetwork->FindExistingGoal(kCoopGoals[i]) : TNULL;
    if (!pGoal) continue;
    pGoal->GetPosition(m_oBlock.avGoals[i]);
    // Up is -y, so this lifts the stored point half a unit above the goal: -10.0 becomes -10.5. A
    // goal that is not found leaves its entry as it was.
    m_oBlock.avGoals[i].y -= 0.5f;
  }
}

// The night's ambient sounds, and the bank of the level's thief (none on
// level 2).
void AChickenCoopDefender::LoadSounds()
{
  GetSession().LoadAmbientSounds(kCoopAmbientBank);
  // The range test guards the two-entry table: level 0 takes the first bank, level 1 the second,
  // and any other level none.
  m_pThiefBank = m_iLevel >= 0 && m_iLevel < 2 ? kCoopThiefBanks[m_iLevel] : TNULL;
  // A bank that fails to load is forgotten, so that UnloadSounds does not unload something that
  // was not loaded.
  if (m_pThiefBank && !ASoundService::Get().LoadSoundBank(m_pThiefBank)) m_pThiefBank = TNULL;
}

void AChickenCoopDefender::UnloadSounds()
{
  if (m_pThiefBank) ASoundService::Get().UnloadSoundBank(m_pThiefBank);
  m_pThiefBank = TNULL;
}

// The bottles stand at the terrain's locators, or at the coop network's
// goals when it has none.
void AChickenCoopDefender::PlacePowerUps()
{
  // Bottles from an earlier insertion go first, or a second one would add to them.
  m_oPowerUps.FreeAll();
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (m_oPowerUps.CreateFromLocators(pTerrain ? pTerrain->GetLocatorList() : TNULL) == 0) m_oPowerUps.CreateFromNetwork(m_pCoopNetwork);
}

void AChickenCoopDefender::SetUpMiniMap()
{
  m_oMiniMap.Reset();
  AGUI2MiniMap::ScreenRect oScreen = {0, 0, TINT32(GetHudLayer().GetWidth()), TINT32(GetHudLayer().GetHeight())};
  // Two pairs of matching points, one in the world and one on the map picture, tie the two
  // together. Across, 309 - 161 = 148 on the map stands for about 30.98 along world x, some 4.8 to
  // the unit. Another picture or another yard needs both pairs measured again.
  const TVector4 vWorldA(25.433218f, -10.1f, 0.346945f, 1.0f), vWorldB(-5.546019f, -10.1f, -4.653247f, 1.0f);
  const TVector2 vMapA(309.0f, 228.0f), vMapB(161.0f, 249.0f);
  m_oMiniMap.Create("Map_Chasing_Chicks", 0.3f, 0.3f, oScreen, &vWorldA, &vMapA, &vWorldB, &vMapB, TTRUE, TNULL, TTRUE, 64);
  m_oMiniMap.SetAttachment(T2GUIATTACHMENT(6), T2GUIATTACHMENT(6));
  GetHudLayer().AddChildTail(m_oMiniMap);
  m_oMiniMap.SetZoom(0.5f);
}

// Units appear at the origin, and whoever asked for them moves or hides them. A spawned unit joins
// the scene at once, and the scene destroys it, so callers keep plain pointers that they do not
// delete. The result is null when there is no unit manager or the spawn fails.
AUnit* AChickenCoopDefender::Spawn(const char* a_szType, const TVector4& a_rDirection)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnit* pUnit = pUnits ? pUnits->SpawnUnitByNameAt(a_szType, kCoopOrigin, a_rDirection) : TNULL;
  if (pUnit) GetScene().AddUnit(pUnit);
  return pUnit;
}

void AChickenCoopDefender::SetUpPlayer()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  APlayerSet* pSet = pPlayers ? pPlayers->GetPlayerSet(1) : TNULL;
  if (pSet)
  {
    if (pPlayers->GetCurrentPlayerSet() != pSet) pPlayers->SetCurrentPlayerSet(1);
    pSet->Reset();
    pSet->AddHumanPlayer(AGameMode::GetMainController(), -1);
  }
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  // A gender of 2, or no profile manager at all, counts as 0; 0 and 1 pass through. The value
  // picks the unit's variant at the spawn and, when it is 1, another locator for the sunglasses.
  const TINT32 iGender = pProfiles && pProfiles->GetMainGender() != 2 ? pProfiles->GetMainGender() : 0;
  // The unit, its portrait and its sunglasses are made only when there is no player yet. The steps
  // after this block run on every insertion, so whatever must be set afresh each night belongs
  // below it.
  if (!m_pPlayer)
  {
    // Stamina is not used up during this game. The setting lives in the main profile, outside the
    // game, so OnGameRemoval has to set it to 0.8 when the game goes.
    if (pProfiles) pProfiles->GetMainProfile()->SetStaminaWasteSpeed(0.0f);
    AUnitManager* pUnits = AUnitManager::GetSingleton();
    AUnit* pUnit = pUnits ? pUnits->SpawnUnitByName(TPString8("player_chickencoop"),
                                                    AUnitSpawnParams(kCoopOrigin, TVector4(0.0f, 0.0f, -1.0f, 0.0f), 0, iGender, -1, TTRUE))
                          : TNULL;
    // The static_cast below is valid only for an AUnitPlayer. A unit of another class is destroyed
    // here, before the scene has been given it.
    if (pUnit && !pUnit->IsA(&TGetClass(AUnitPlayer)))
    {
      pUnits->DestroyUnit(pUnit);
      pUnit = TNULL;
    }
    m_pPlayer = static_cast<AUnitPlayer*>(pUnit);
    if (!m_pPlayer) return;
    GetScene().AddUnit(m_pPlayer);
    if (pProfiles) m_pPlayer->ApplyTextureSwap(pProfiles->GetMainCostume(), TTRUE);
    if (pSet) pSet->SetPlayerUnit(m_pPlayer, 0);
    const char* szPicture = pProfiles ? pProfiles->GetMainProfile()->GetHideTextureName(-1, 2) : TNULL;
    m_oPortrait.Create(szPicture ? szPicture : "", 33);
    m_oPortrait.SetAttachment(T2GUIATTACHMENT(0), T2GUIATTACHMENT(0));
    GetHudLayer().AddChildTail(m_oPortrait);
    m_pSunglasses = AMiniGameSceneObjects::CreateOnHead(GetScene(), m_pPlayer->GetAnimatableObject(), "sunglasses1", iGender == 1 ? "americanf_loc" : TNULL);
  }
  m_pPlayer->SetStateBit6(TTRUE);
  m_pPlayer->SetStateBit5(TFALSE);
  if (AModelInstance* pModel = m_pPlayer->GetModelInstance()) pModel->SetFlagBits(0x40);
  ArmPlayer();
  m_oBlock.pPlayerUnit = m_pPlayer;
  m_oArrows.Create(m_pPlayer, 50.0f, &GetHudLayer());
  if (ASteer* pSteer = m_pPlayer->GetSteer(); pSteer && pSteer->IsA(&TGetClass(APlayerSteer)))
    static_cast<APlayerSteer*>(pSteer)->WarpToGoalNamed(TPString8("PlayerStart0"), TTRUE, TTRUE);
  m_pControl = m_pPlayer->GetComponent<ASimplePlayerControlComponent>();
  // Input stays off from here through the intro; OnStartHudFinished turns it and the player's
  // controls on again.
  if (m_pControl)
  {
    m_pControl->SetInputEnabled(TFALSE);
    m_pControl->SetActionInput(TFALSE);
  }
  SetPlayerControls(TFALSE);
  if (m_pPlayer->GetSteer())
  {
    m_oMiniMap.AddIconOfType(m_pPlayer->GetSteer()->GetPositionRef(), m_pPlayer->GetSteer()->GetFacingRef(), 0, 4, 0.13f);
    m_oMiniMap.SetCentre(m_pPlayer->GetSteer()->GetPositionRef(), m_pPlayer->GetSteer()->GetFacingRef());
  }
}

// Milk of type 8; both launchers throw units of type 5.
void AChickenCoopDefender::ArmPlayer()
{
  // The ammo object is a member of the game, and both launchers are given its address.
  // ReleaseUnits therefore takes it away from them again before letting go of the player.
  m_oThrownAmmo.SetProjectileType(THROWN_PROJECTILE_TYPE);
  AProjectileLauncher* pActive = m_pPlayer->GetActiveLauncher();
  if (ALaunchAmmo* pMilk = pActive ? pActive->GetAmmo() : TNULL) pMilk->SetProjectileType(MILK_PROJECTILE_TYPE);
  if (pActive) pActive->SetUnitAmmo(&m_oThrownAmmo);
  if (AProjectileLauncher* pSecond = m_pPlayer->GetLauncher(1)) pSecond->SetUnitAmmo(&m_oThrownAmmo);
}

// Spawns the thieves of every kind up front, up to MAX_POOL each, and parks them inactive in their
// kind's pool, from which the waves draw. A spawn that fails or gives another class is skipped, so
// a pool may hold fewer than its capacity.
void AChickenCoopDefender::CreateThieves()
{
  ARenderer* pRenderer = ARenderer::GetSingleton();
  const TFLOAT fFar = pRenderer ? pRenderer->GetFar() : 800.0f;
  for (TINT32 iKind = 0; iKind < THIEF_KINDS; iKind++)
  {
    m_oBlock.aPools[iKind].iCapacity = SetupBlock::MAX_POOL;
    m_oBlock.aActive[iKind].iCapacity = SetupBlock::MAX_POOL;
    SetupThief* apSpawned[SetupBlock::MAX_POOL] = {};
    TINT32 iSpawned = 0;
    for (TINT32 i = 0; i < SetupBlock::MAX_POOL; i++)
    {
      AUnit* pUnit = Spawn(kCoopThiefTypes[iKind], kCoopAlongX);
      if (!pUnit || !pUnit->IsA(&TGetClass(SetupThief))) continue;
      SetupThief* pThief = static_cast<SetupThief*>(pUnit);
      // Only raccoons get their own fade range, from half the far plane to the far plane: 400 to
      // 800 when there is no renderer to ask.
      if (iKind == SetupThief::KIND_RACCOON)
        AWindmillHelper::SetFadeDistances(pThief->GetModelInstance(), fFar * 0.5f, fFar);
      pThief->Init(&m_oBlock);
      pThief->SetNetwork(m_pCoopNetwork);
      pThief->SetState(SetupThief::STATE_INACTIVE);
      apSpawned[iSpawned++] = pThief;
    }
    // Waves take the pool's last: the first spawned comes in first.
    while (iSpawned > 0) m_oBlock.aPools[iKind].Add(apSpawned[--iSpawned]);
  }
  m_oBlock.oAllActive.iCapacity = SetupBlock::MAX_ACTIVE;
}

// The hens and eggs wait in the coop, hidden and still: a hen that runs
// off and a dropped loot are switched on again.
void AChickenCoopDefender::CreateLoot()
{
  // MAX_LOOT hens are tried for whatever the level's row says. The number the player defends is
  // iLootCount, which OnStartHudFinished takes from the row. Level 2 spawns a roast instead, which
  // must still be of the hen class to enter the list.
  for (TINT32 i = 0; i < SetupBlock::MAX_LOOT; i++)
  {
    AUnit* pUnit = Spawn(m_iLevel == 2 ? "chickencoop_roast" : "chickencoop_hen", kCoopAlongX);
    if (!pUnit || !pUnit->IsA(&TGetClass(AChickenCoopDefenderHen))) continue;
    AChickenCoopDefenderHen* pHen = static_cast<AChickenCoopDefenderHen*>(pUnit);
    pHen->SetGameData(&m_oBlock);
    pHen->SetNetwork(m_pCoopNetwork);
    pHen->SetVisible(TFALSE);
    pHen->SetMovement(TFALSE);
    pHen->SetStateBit5(TTRUE);
    pHen->SetStateBit6(TFALSE);
    if (AModelInstance* pModel = pHen->GetModelInstance()) pModel->SetFlagBits(0x40);
    pHen->SetState(AChickenCoopDefenderHen::STATE_IN_COOP);
    m_oBlock.aLoot[SetupBlock::LIST_HENS_IN_COOP].Add(pHen);
  }
  for (TINT32 i = 0; i < SetupBlock::MAX_LOOT; i++)
  {
    AUnit* pUnit = Spawn("chickencoop_egg", kCoopAlongX);
    if (!pUnit || !pUnit->IsA(&TGetClass(AChickenCoopDefenderEgg))) continue;
    AChickenCoopDefenderEgg* pEgg = static_cast<AChickenCoopDefenderEgg*>(pUnit);
    // Eggs get a stationary steer and, unlike the hens, no network, since they do not find their
    // own way.
    pEgg->SetSteerType(&TGetClass(AStationarySteer));
    pEgg->SetGameData(&m_oBlock);
    pEgg->SetStateBit5(TTRUE);
    pEgg->SetStateBit6(TFALSE);
    pEgg->SetMovement(TFALSE);
    pEgg->SetVisible(TFALSE);
    if (AModelInstance* pModel = pEgg->GetModelInstance()) pModel->SetFlagBits(0x40);
    m_oBlock.aLoot[SetupBlock::LIST_EGGS_IN_COOP].Add(pEgg);
  }
}

void AChickenCoopDefender::CreateOnlooker()
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  m_pOnlooker = pUnits ? pUnits->SpawnUnitByName(TPString8("chickencoop_orla"), AUnitSpawnParams(kCoopOrigin, kCoopAlongX, 0, 0, -1, TTRUE)) : TNULL;
  if (!m_pOnlooker) return;
  GetScene().AddUnit(m_pOnlooker);
  m_oBlock.pOwnerUnit = m_pOnlooker;
  m_pOnlooker->SetSteerType(&TGetClass(AInteriorSteer));
  // The steer is fetched and checked again after the change of type, because the cast holds only
  // if the unit really has an interior steer now. The network has to be set before the snap, which
  // looks for the goal by name.
  if (ASteer* pSteer = m_pOnlooker->GetSteer(); pSteer && pSteer->IsA(&TGetClass(AInteriorSteer)))
  {
    AInteriorSteer* pInterior = static_cast<AInteriorSteer*>(pSteer);
    if (m_pCoopNetwork) pInterior->SetNetwork(m_pCoopNetwork);
    pInterior->Command_SnapToGoal(TPString8("orla"));
  }
  QueueOn(m_pOnlooker, "idle_lp");
  // Hidden through the intro; OnStartHudFinished shows it when play starts.
  if (m_pOnlooker->IsA(&TGetClass(AVisibleUnit))) static_cast<AVisibleUnit*>(m_pOnlooker)->SetVisible(TFALSE);
}

// The fence pieces at the level's "fncp01" and "fncp03" locators (a few
// broken ones), and the prompt's arrow.
void AChickenCoopDefender::CreateFences()
{
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  if (!pRepos) return;
  // Made once and kept until ReleaseUnits clears the pointer, so a repeated call does not add a
  // second arrow to the scene.
  if (!m_pPromptArrow)
  {
    m_pPromptArrow = pRepos->InstantiateNewModel(TPString8("data\\models\\chickencoop_arrow"), TNULL);
    if (m_pPromptArrow)
    {
      GetScene().Add(m_pPromptArrow, CoopReleaseModel);
      m_pPromptArrow->SetVisible(TFALSE);
    }
  }
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  ATerrainLocatorList* pLocators = pTerrain ? pTerrain->GetLocatorList() : TNULL;
  for (TINT32 i = 0; pLocators && i < pLocators->GetNumLocators(); i++)
  {
    const char* szName = pLocators->GetLocatorName(i);
    if (!szName) continue;
    const char* szModel = TNULL;
    // The first six characters choose the model and the full name picks the exceptions:
    // "fncp01_12" gets the whole piece, "fncp01_59" the broken one. Locators with any other prefix
    // are passed over.
    if (strncmp(szName, "fncp01", 6) == 0)
      szModel = strcmp(szName, "fncp01_59") == 0 || strcmp(szName, "fncp01_67") == 0 ? "data\\models\\fncpbroken" : "data\\models\\fncp01";
    else if (strncmp(szName, "fncp03", 6) == 0)
      szModel = strcmp(szName, "fncp03_18") == 0 ? "data\\models\\fncpbroken" : "data\\models\\fncp03";
    if (!szModel) continue;
    AModelInstance* pFence = pRepos->InstantiateNewModel(TPString8(szModel), TNULL);
    if (!pFence) continue;
    GetScene().Add(pFence, CoopReleaseModel);
    pFence->SetVisible(TTRUE);
    TMatrix44 oTransform;
    pTerrain->GetLocatorTransform(szName, oTransform);
    pFence->SetTransform(oTransform);
  }
  SetFenceLODDistance();
}

// Sets the distance on the shared models, not on each fence, so one call covers every piece of
// that model. It runs after the fences are made, since a model that is not loaded yet is skipped.
// The broken piece is not in the list and keeps its own distance.
void AChickenCoopDefender::SetFenceLODDistance()
{
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  AInstanceManager* pInstances = AInstanceManager::GetSingleton();
  if (!pRepos || !pInstances) return;
  TFLOAT fLOD0 = 0.0f, fVisible = 0.0f, fFade = 0.0f;
  pInstances->GetVisibilityDistances(fLOD0, fVisible, fFade);
  for (const char* szModel : {"data\\models\\fncp01", "data\\models\\fncp03"})
  {
    AModel* pModel = pRepos->GetModel(TPString8(szModel));
    if (TModel* pLoaded = pModel ? pModel->GetLoadedModel() : TNULL) pLoaded->SetLODDistance(0, fLOD0);
  }
}

// A marker per area of the spots' network; the variant's counts of each
// kind in play, at random.
void AChickenCoopDefender::CreateHotSpots()
{
  AInteriorNetwork* pNetwork = m_oBlock.pHotSpotNetwork;
  m_iNumMarkers = pNetwork ? pNetwork->GetNumAreas() : 0;
  if (m_iNumMarkers <= 0) return;
  // The array belongs to the game until ReleaseHotSpots. It must not be moved or resized, because
  // the block's pool and in-play lists link the markers themselves.
  m_pMarkers = new AHotSpotMarker[m_iNumMarkers];
  for (TINT32 i = 0; i < m_iNumMarkers; i++) m_pMarkers[i].Init(&m_oBlock, i);
  const AHotSpotKindRow* pKinds = m_oData.GetRow()->aKinds;
  TINT32 iIcons = 0;
  for (TINT32 k = 0; k < AHotSpotMarkerOwner::NUM_KINDS; k++) iIcons += pKinds[k].iCount > 0 ? pKinds[k].iCount : 0;
  // There is no use for more icons than areas: counts adding up to 9 over 8 areas give 8 icons.
  // Negative counts were left out of the sum, so they cannot eat into another kind's share.
  m_iNumIcons = iIcons < m_iNumMarkers ? iIcons : m_iNumMarkers;
  m_piIcons = new TINT32[m_iNumIcons > 0 ? m_iNumIcons : 1];
  for (TINT32 i = 0; i < m_iNumIcons; i++) m_piIcons[i] = m_oMiniMap.AddIconOfType(kCoopOrigin, kCoopAlongX, 1, 11, 0.1f);
  for (TINT32 k = 0; k < AHotSpotMarkerOwner::NUM_KINDS; k++)
  {
    // Read once before the loop, as iPlaced counts the markers added since. With a count of 3 and
    // 1 already in play, two more are drawn; reading the size again on each turn could count the
    // new ones twice.
    const TINT32 iInPlay = m_oBlock.aHotSpotsInPlay[k].Size();
    for (TINT32 iPlaced = 0; !m_oBlock.aHotSpotPool[k].IsEmpty() && iInPlay + iPlaced < pKinds[k].iCount; iPlaced++)
    {
      T2DList<AHotSpotMarker>& rPool = m_oBlock.aHotSpotPool[k];
      // Truncation turns the random number into a number of steps: 0.5 with 5 markers in the pool
      // gives 2, the third marker. Should the steps run off the end, as a random value of exactly
      // 1 would make them, the first marker is taken.
      TINT32 iSteps = TINT32(AYardUnitSteps::Random() * TFLOAT(rPool.Size()));
      auto it = rPool.Begin();
      for (; iSteps > 0 && it != rPool.End(); iSteps--) ++it;
      if (it == rPool.End()) it = rPool.Begin();
      it->SetInPool(TFALSE);
    }
  }
}

void AChickenCoopDefender::ReleaseHotSpots()
{
  // The lists link the markers themselves, so they have to let go before the array is deleted. The
  // two pointers cleared next also point into it. With the count at 0 the render loops find
  // nothing to draw, and a second call does no harm.
  m_oBlock.UnlinkHotSpots();
  m_oBlock.pHighlighted = m_oBlock.pHotSpot = TNULL;
  delete[] m_pMarkers;
  m_pMarkers = TNULL;
  m_iNumMarkers = 0;
  delete[] m_piIcons;
  m_piIcons = TNULL;
  m_iNumIcons = 0;
}

void AChickenCoopDefender::SetUpHud()
{
  m_oMiniMap.SetColours(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
  m_oMiniMap.Show();
  m_oHens.Create(m_oData.GetHenIcon() ? m_oData.GetHenIcon() : "");
  m_oHens.SetBacking("Score_Wood_Thin");
  m_oHens.SetLayout(1);
  m_oHens.SetAttachment(T2GUIATTACHMENT(2), T2GUIATTACHMENT(2));
  GetHudLayer().AddChildTail(m_oHens);
  // Created even when lives are unlimited, then hidden for -1 or less. OnStartHudFinished sets the
  // number only for 0 or more, so a negative count is not shown.
  m_oLives.Create(&GetHudLayer(), TNULL, 8, "Score_Wood_Thin", T2GUIATTACHMENT(8), T2GUIATTACHMENT(8), 1.0f, TFALSE);
  if (m_oData.GetRow()->iLives <= -1) m_oLives.SetVisible(TFALSE);
}

// The milk bar on its plank, hung from the portrait's foot: the plank,
// centred on the bar and taller than it, reaches up behind the portrait,
// drawn before it, so that it covers none of the portrait.
void AChickenCoopDefender::LayOutAmmoBar()
{
  m_oAmmoBar.Create(32.5f, 1.625f, 0.3f);
  m_oAmmoBar.SetAttachment(T2GUIATTACHMENT(4), T2GUIATTACHMENT(4));
  if (T2GUITextureSection* pWood = AGUI2Sections::Find("Score_Wood_Thin")) m_oAmmoBackground.SetTextureSectionAndSize(pWood);
  m_oAmmoBackground.SetWidth(m_oAmmoBar.GetWidth() + 52.0f);
  m_oAmmoBackground.SetAttachment(T2GUIATTACHMENT(4), T2GUIATTACHMENT(4));
  // The links are made only once, so this layout can run again at another start without adding a
  // child that already has its parent.
  if (!m_oAmmoBar.IsLinked()) m_oAmmoBackground.AddChildTail(m_oAmmoBar);
  // The panel takes the plank's width but only the bar's height. Hanging it from the portrait thus
  // places it by the bar, and the taller plank sticks out above and below.
  m_oAmmoPanel.SetDimensions(m_oAmmoBackground.GetWidth(), m_oAmmoBar.GetHeight());
  m_oAmmoPanel.SetAttachment(T2GUIATTACHMENT(7), T2GUIATTACHMENT(1));
  if (!m_oAmmoBackground.IsLinked()) m_oAmmoPanel.AddChildTail(m_oAmmoBackground);
  if (!m_oAmmoPanel.IsLinked()) m_oPortrait.AddChildHead(m_oAmmoPanel);
}

// Start, pause and the sequences

void AChickenCoopDefender::OnStartHudFinished()
{
  AMiniGameState::OnStartHudFinished();
  // Undoes the locks that SetUpPlayer put on the controls and the input.
  SetPlayerControls(TTRUE);
  if (m_pControl) m_pControl->SetInputEnabled(TTRUE);
  GetPrompt().SetHidden(TFALSE);
  // The clock at the top centre, clear of the portrait.
  GetTimeLeftHud().SetHidden(TFALSE);
  GetTimeLeftHud().GetTimer().SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  LayOutAmmoBar();
  // The tallies, hens and lives start here and not at insertion, so each start counts from the
  // row's values. Without a row hens and lives are both 0, which IsGameOver takes as the end.
  m_oBlock.iRaccoonHits = m_oBlock.iOtherHits = m_oBlock.iThievesRemoved = m_oBlock.iScore = 0;
  const AChickenCoopDefenderGameRow* pRow = m_oData.GetRow();
  m_oBlock.iLootCount = pRow ? pRow->iHens : 0;
  m_oBlock.iLives = pRow ? pRow->iLives : 0;
  m_oBlock.bDefeatStarted = TFALSE;
  m_oBlock.fPlayerHurtTimer = -0.1f;
  m_oHens.SetValue(m_oBlock.iLootCount, TTRUE);
  if (pRow && pRow->iLives >= 0) m_oLives.SetLives(pRow->iLives);
  m_bEndStarted = TFALSE;
  m_bPlayStarted = TTRUE;
  if (m_pOnlooker && m_pOnlooker->IsA(&TGetClass(AVisibleUnit))) static_cast<AVisibleUnit*>(m_pOnlooker)->SetVisible(TTRUE);
  m_oBlock.iPhase = AChickenCoopDefenderRules::PHASE_PLAY;
}

void AChickenCoopDefender::Pause()
{
  // The sequences are loaded only on the path of OnInsertion that found its data, so without data
  // there is nothing to play. Levels other than 0, 1 and 2 play none.
  if (!m_bLoaded) return;
  if (m_iLevel == 0 || m_iLevel == 1)
    PlaySequence("SSCCDef_ChickCoopDefender");
  else if (m_iLevel == 2)
    PlaySequence("SSEF_Main");
}

// Plays something on level 2 only. On other levels it returns without starting a sequence, so a
// caller must not wait for one to end; the same goes for PlayLoseSequence.
void AChickenCoopDefender::PlayWinSequence()
{
  if (m_iLevel == 2) PlaySequence("SSEF_Victory");
}

void AChickenCoopDefender::PlayLoseSequence()
{
  if (m_iLevel == 2) PlaySequence("SSEF_Defeat");
}

void AChickenCoopDefender::OnPreStart()
{
  // Hides the thieves in play and the player; OnPause walks the same lists to show them again. A
  // unit added to one of these lists must be an AVisibleUnit, or the cast is wrong.
  for (const SetupBlock::UnitList& rList : m_oBlock.aActive)
    for (TINT32 i = 0; i < rList.iCount; i++) static_cast<AVisibleUnit*>(rList.apUnits[i])->SetVisible(TFALSE);
  ShowPlayerUnit(m_pPlayer, TFALSE);
}

void AChickenCoopDefender::OnPause()
{
  for (const SetupBlock::UnitList& rList : m_oBlock.aActive)
    for (TINT32 i = 0; i < rList.iCount; i++) static_cast<AVisibleUnit*>(rList.apUnits[i])->SetVisible(TTRUE);
  ShowPlayerUnit(m_pPlayer, TTRUE);
  AGameState::OnPause();
}

// The camera

void AChickenCoopDefender::OnActivate()
{
  if (ACameraManager* pCameras = ACameraManager::GetSingleton())
  {
    if (pCameras->GetCurrentCameraHelper() != pCameras->GetSplitscreenCameraHelper(1)) pCameras->SetSplitscreenCameraHelper(1);
    // The session takes the camera helpers over with these flags, and its Undo in OnGameRemoval is
    // the other half of the pair.
    GetSession().TakeCameraHelpers(AMiniGameSession::CAMERA_RESET_TARGETS | AMiniGameSession::CAMERA_DETACH_SPLITSCREEN);
    TuneCamera(m_pPlayer, TFALSE);
  }
  GetHUDParams().SetFlags(HUD_FLAGS_PLAY);
  AMiniGameState::OnActivate();
}

void AChickenCoopDefender::OnDeactivate()
{
  GetHUDParams().SetFlags(0);
  AMiniGameState::OnDeactivate();
}

// The chase camera on the player, or low and close behind a flying egg.
void AChickenCoopDefender::TuneCamera(AUnit* a_pTarget, TBOOL a_bFollowThrow)
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACameraHelper* pHelper = pCameras ? pCameras->GetSplitscreenCameraHelper(1) : TNULL;
  // A null target leaves the helper's target alone, which lets OnGameRemoval call this just to
  // restore the default tuning.
  if (pHelper && a_pTarget) pHelper->SetTargetUnit(a_pTarget);
  AGTAStyleCameraHelper* pChase = AGTAStyleCameraHelper::GetSplitscreenChase();
  if (!pChase) return;
  AGTAStyleCameraHelper::Tuning oTuning = AGTAStyleCameraHelper::DEFAULT_TUNING;
  // Following a throw keeps the chase camera's present distance and replaces the other values.
  // Going back to the player uses DEFAULT_TUNING whole, so a distance changed in between is not
  // carried over.
  if (a_bFollowThrow) oTuning = {pChase->GetTuning().fDistance, 0.5f, 0.0f, 0.0f, 70.0f, 70.0f, 0.0043f, 0.002f};
  pChase->SetTuning(oTuning);
}

// While the player carries an egg or a hen, every marker in play is drawn. At other times, and for
// markers in the pool, only one whose ring mode is not the normal one shows.
TBOOL AChickenCoopDefender::IsMarkerDrawn(const AHotSpotMarker& a_rMarker) const
{
  const TBOOL bCarrying = m_oBlock.iPlayerAction == ACTION_CARRY_EGG || m_oBlock.iPlayerAction == ACTION_CARRY_HEN;
  return (bCarrying && !a_rMarker.IsInPool()) || a_rMarker.GetRingMode() != AHotSpotMarker::RING_NORMAL;
}

void AChickenCoopDefender::OnRender(TFLOAT a_fDeltaTime)
{
  // Nothing is drawn under the load screen, and the arrows are not retargeted during it either.
  if (ALoadScreenService::Get().IsLoadScreenShown()) return;
  // The arrows over the thieves, and the aimed squirt's target among them.
  if (m_bArrowsReady) m_oArrows.UpdateRetarget(a_fDeltaTime);
  if (m_oBlock.pHotSpotNetwork)
    for (TINT32 i = 0; i < m_iNumMarkers; i++)
      if (IsMarkerDrawn(m_pMarkers[i])) m_pMarkers[i].RenderRings(a_fDeltaTime);
  if (AMilkParticleManager* pParticles = AMilkParticleManager::GetSingleton()) pParticles->Render();
  // The bottles are left out while a sequence runs.
  if (!AGameMode::IsCurrent(AGameMode::MODE_SEQUENCE)) m_oPowerUps.Render();
}

// Draws the markers' models after the rings of OnRender. Both passes ask IsMarkerDrawn, so a
// marker's ring and model appear together as long as its state does not change between them.
void AChickenCoopDefender::OnPostRender(TFLOAT a_fDeltaTime)
{
  if (!m_oBlock.pHotSpotNetwork) return;
  for (TINT32 i = 0; i < m_iNumMarkers; i++)
    if (IsMarkerDrawn(m_pMarkers[i])) m_pMarkers[i].RenderModel(a_fDeltaTime);
}

// Removal

void AChickenCoopDefender::OnGameRemoval()
{
  if (TRenderInterface* pRender = TRenderInterface::GetSingleton()) pRender->FlushDyingResources();
  UnloadSounds();
  m_oPowerUps.FreeAll();
  if (ASimpleProjectileManager* pProjectiles = ASimpleProjectileManager::GetSingleton()) pProjectiles->DestroyAllPools();
  // OnInsertion creates the particle manager only when there is none, and picks its file by level.
  // One left behind would carry an earlier level's milk into the next game.
  delete AMilkParticleManager::GetSingleton();
  // Restores the default tuning while the chase camera is still the game's to tune, before the
  // session's Undo gives it back.
  TuneCamera(TNULL, TFALSE);
  // The camera lets go of the player before the units go.
  GetSession().Undo();
  ReleaseHotSpots();
  if (AGameMode::IsStoryMode()) ASoundService::Get().SetMusicEnabled(TTRUE, TTRUE);
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  if (pProfiles) pProfiles->GetMainProfile()->SetStaminaWasteSpeed(0.8f);
  ReleaseUnits();
  m_oPrompt.Remove();
  // The block's thief and hot-spot pointers reach into this file, so they must not be read from
  // here until the next OnInsertion sets them. That is why the markers and units are released
  // first.
  m_oData.Close();
  AMiniGameState::OnGameRemoval();
}

// The units are the scene's: the lists let go of them first.
void AChickenCoopDefender::ReleaseUnits()
{
  m_oBlock.ClearLists();
  m_oBlock.pPlayerUnit = TNULL;
  m_oBlock.pOwnerUnit = TNULL;
  // Both launchers are checked, and the ammo is taken away only where it is still this game's own,
  // so ammo set by other code stays in place.
  if (m_pPlayer)
    for (TINT32 i = 0; i < 2; i++)
      if (AProjectileLauncher* pLauncher = m_pPlayer->GetLauncher(i); pLauncher && pLauncher->GetUnitAmmo() == &m_oThrownAmmo) pLauncher->SetUnitAmmo(TNULL);
  // The scene destroys them.
  AMiniGameSceneObjects::TakeOffHead(m_pSunglasses, m_pPlayer ? m_pPlayer->GetAnimatableObject() : TNULL);
  // Cleared so that the next insertion builds everything anew: SetUpPlayer and CreateFences create
  // the player, sunglasses and arrow only while their pointers are null. TakeOffHead needs the
  // player's object, so it runs before m_pPlayer is cleared.
  m_pSunglasses = TNULL;
  m_pPlayer = TNULL;
  m_pControl = TNULL;
  m_pOnlooker = TNULL;
  m_pPromptArrow = TNULL;
}
