// Chasing chicks' scene: the tuning file, the yard's two networks, the milk
// bottles, the players (the human, one or three rivals), the pen keeper,
// the ten chicks, the hot spots, the lighting, the camera and the intro;
// a fresh round on the same scene when the game is played again; and the
// teardown, which leaves the lists empty and the renderer's near plane and
// the camera as they were.
#include "MiniGame/ChasingChicks/AChasingChicksMiniGame.h"

#include <stdio.h>
#include <string.h>

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ACameraManager.h"
#include "Cameras/AGTAStyleCameraHelper.h"
#include "Presentation/Sequences/ASSeqController.h"
#include "FX/AGameTimeFXManager.h"
#include "FX/AMilkParticleManager.h"
#include "MiniGame/AMiniGameManager.h"
#include "MiniGame/ChasingChicks/AChasingChicksRules.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSet.h"
#include "Render/TRenderInterface.h"
#include "Services/AGameMode.h"
#include "Services/AStateStackService.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainLocatorList.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "Units/Projectiles/ASimpleProjectileManager.h"
#include "Units/Player/APlayerControlComponent.h"
#include "Units/Player/ASimplePlayerControlComponent.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/MiniGameUnits/AChasingChicksAI.h"
#include "Units/MiniGameUnits/AChasingChicksChick.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/AProjectileLauncher.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

constexpr const char* kChicksYard = "chasingchicks";
constexpr const char* kChicksScoring = "chasingchicks_scoring";
// These type numbers tie the projectile pools made in OnInsertion to the ammo set up in
// PreparePlayer; change a number in one place only and the ammo names a type without a pool.
constexpr TINT32 kChicksMilkType = 9;
constexpr TINT32 kChicksThrowType = 4;
constexpr TINT32 kChicksUnitAmmo = 99;
// The models' lighting mode: taken where the unit stands, every frame.
constexpr TINT32 kChicksLitEveryFrame = 0x40;

// Passes a missing network on as a missing goal, so callers can chain it with ChicksGoalPosition
// without testing either.
AInteriorGoal* ChicksGoal(AInteriorNetwork* a_pNetwork, const char* a_szName, TINT32 a_iIndex = 0)
{
  return a_pNetwork ? a_pNetwork->GetGoalByIndex(TPString8(a_szName), a_iIndex) : TNULL;
}

// A missing goal gives the origin, not an error, so a unit whose goal is absent from the network
// ends up at 0, 0, 0. The w is forced to 1 whatever GetPosition wrote, as this is a point.
TVector4 ChicksGoalPosition(AInteriorGoal* a_pGoal)
{
  TVector4 vAt(0.0f, 0.0f, 0.0f, 1.0f);
  if (a_pGoal) a_pGoal->GetPosition(vAt);
  vAt.w = 1.0f;
  return vAt;
}

// The unit on the network, at the goal, facing as given.
void ChicksWarp(AUnit* a_pUnit, AInteriorNetwork* a_pNetwork, const TVector4& a_rAt, const TVector4& a_rFacing)
{
  if (!a_pUnit) return;
  // Only a unit that is to join a network has its steer changed to the interior kind; with a null
  // network it keeps the steer it has.
  if (a_pNetwork && (!a_pUnit->GetSteer() || !a_pUnit->GetSteer()->IsA(&TGetClass(AInteriorSteer))))
    a_pUnit->SetSteerType(&TGetClass(AInteriorSteer));
  // Fetched after the possible change of type, so that the position and direction go to the steer
  // now in place.
  ASteer* pSteer = a_pUnit->GetSteer();
  if (!pSteer) return;
  pSteer->SetPosition(a_rAt);
  pSteer->SetDirection(a_rFacing);
  if (a_pNetwork && pSteer->IsA(&TGetClass(AInteriorSteer))) static_cast<AInteriorSteer*>(pSteer)->SetNetwork(a_pNetwork);
}

// The player's control, whichever it is: the player control derives from
// the simple one but is registered beside it, so a search for the simple
// one passes it by.
ASimplePlayerControlComponent* ChicksControlOf(AUnit* a_pUnit)
{
  if (APlayerControlComponent* pPlayer = a_pUnit->GetComponent<APlayerControlComponent>()) return pPlayer;
  return a_pUnit->GetComponent<ASimplePlayerControlComponent>();
}

// Gives an index for a list of a_iUpper entries. It falls back to 0 without a generator or with an
// empty list, so the caller must check for an empty list itself.
TINT32 ChicksSetupRandomBelow(TINT32 a_iUpper)
{
  ARandom* pRandom = ARandom::GetSingleton();
  return pRandom && a_iUpper > 0 ? TINT32(pRandom->m_oRandom.GetInt(TUINT32(a_iUpper))) : 0;
}

}  // namespace

// Insertion

void AChasingChicksMiniGame::OnInsertion()
{
  GetSession().SetNearPlane(NEAR_PLANE);
  // The networks come first because the pickups, the pen, the players, the chicks and the hot
  // spots all look up goals or areas in them.
  LoadNetworks();
  if (!LoadGameData())
  {
    // Without the tuning row the time limit, the lighting and the hot spots have nothing to read,
    // so the setup stops here. The base state still gets its insertion before the scene is asked
    // to close.
    AMiniGameState::OnInsertion();
    AStateStackService::Get().Request(AScreenRequest::Flag(AScreenRequest::KIND_SCENE_LEAVE, TFALSE));
    return;
  }
  PlaceMilkPickups();
  AInteriorGoal* pGoal = pHotSpotNetwork ? pHotSpotNetwork->GetGoalInArea(TPString8("Goal0"), -1) : TNULL;
  m_vGoal = ChicksGoalPosition(pGoal);
  // Up is negative y, so the goal point is raised by one unit. Without the goal the pen centre
  // becomes 0, -1, 0 and vPenDirection keeps its value.
  m_vGoal.y -= 1.0f;
  vPenCentre = m_vGoal;
  if (pGoal) vPenDirection = pGoal->GetFacing();
  // The map is made before the players and hot spots, which add their icons to it. The camera in
  // turn needs the human's unit from SetupPlayers.
  CreateMiniMap();
  iPlayerCount = 0;
  SetupPlayers();
  SetupCamera();
  CreateChicks();
  CreateOrla();
  if (ASimpleProjectileManager* pProjectiles = ASimpleProjectileManager::GetSingleton())
  {
    pProjectiles->CreatePool(10, 2);
    pProjectiles->CreatePool(10, kChicksThrowType);
    pProjectiles->CreatePool(250, kChicksMilkType);
  }
  // Remembers whether the manager was created here, since OnGameRemoval destroys it only in that
  // case.
  m_bOwnsMilkParticles = AMilkParticleManager::Create("Data/MilkParticles/CCMilk.kvz") != TNULL;
  g_pChasingChicksGameData = this;
  SetTimeLimit(m_oData.GetRow()->fTimeLimit);
  fDuration = m_oData.GetRow()->fTimeLimit;
  m_oPrompt.Add();
  SetupLighting();
  CreateHotSpots();
  m_oMiniMap.SetColours(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
  CreateScoreFrame();
  if (ASSeqController* pSequences = ASSeqController::GetSingleton()) pSequences->LoadSequence("SSCC_ChasingChicks.tso", TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  AMiniGameState::OnInsertion();
  SetPlayerFloatsShown(TFALSE);
}

TBOOL AChasingChicksMiniGame::LoadGameData()
{
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  // Without a mini-game manager the first level's data is loaded, the same fallback SetupPlayers
  // uses for the number of rivals.
  if (!m_oData.Load(pMiniGames ? pMiniGames->GetLevelIndex() : 0))
  {
    TUtil::Log(TUtil::LogType_Warning, "[minigame] chasing chicks: no game data, the game is left\n");
    return TFALSE;
  }
  const AChasingChicksGameRow* pRow = m_oData.GetRow();
  // These pointers are borrowed from m_oData and hold only while it is open; OnGameRemoval clears
  // them after closing it.
  pHotSpotRows = pRow->aKinds;
  pHotSpotDisplay = m_oData.GetHotSpotData();
  // The address is shared, not the value, so a reader of the clock sees the time run on and sees
  // it return to zero in PlayAgain.
  pHotSpotClock = &fElapsed;
  pAISettings = m_oData.GetAISettings();
  for (TINT32 k = 0; k < NUM_KINDS; k++) aiKindValue[k] = pRow->aKinds[k].iPoints;
  return TTRUE;
}

void AChasingChicksMiniGame::LoadNetworks()
{
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  // Without the manager both networks keep the value they had, and the goal helpers and
  // CreateHotSpots accept null ones.
  if (!pNetworks) return;
  pHotSpotNetwork = pNetworks->LoadNetwork(TPString8(kChicksScoring));
  m_pYardNetwork = pNetworks->LoadNetwork(TPString8(kChicksYard));
  pNetworks->SetCurrentNetwork(TPString8(kChicksYard));
}

// The milk bottles stand at the terrain's "powerup_full_milk" locators, or
// at the yard network's goals of that name when it has none.
void AChasingChicksMiniGame::PlaceMilkPickups()
{
  m_oPowerUps.FreeAll();
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (m_oPowerUps.CreateFromLocators(pTerrain ? pTerrain->GetLocatorList() : TNULL) == 0) m_oPowerUps.CreateFromNetwork(m_pYardNetwork);
  pPowerUps = &m_oPowerUps;
}

// The players

void AChasingChicksMiniGame::SetupPlayers()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  APlayerSet* pSet = pPlayers ? pPlayers->GetPlayerSet(APlayerManager::PLAYERSET_MINIGAME) : TNULL;
  // The set is emptied and the human added first, which gives him slot 0. The code relies on this
  // throughout: aPlayers[0] is the human and the rivals follow from 1.
  if (pSet)
  {
    if (pPlayers->GetCurrentPlayerSet() != pSet) pPlayers->SetCurrentPlayerSet(APlayerManager::PLAYERSET_MINIGAME);
    pSet->Reset();
    pSet->AddHumanPlayer(AGameMode::GetMainController(), -1);
  }
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  // Stamina costs nothing during this game; DestroyPlayers sets the speed to 0.8 when the scene
  // goes.
  if (pProfiles) pProfiles->GetMainProfile()->SetStaminaWasteSpeed(0.0f);
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  const TINT32 iLevel = pMiniGames ? pMiniGames->GetLevelIndex() : 0;
  const TINT32 iGender = pProfiles && pProfiles->GetMainGender() == 1 ? 1 : 0;
  // The human is spawned only when his slot is empty. His character number is his gender, 1 or 0,
  // which also decides the bone for his sunglasses below.
  if (!aPlayers[0].pUnit) aPlayers[0].pUnit = SpawnPlayer("player_chicks", iGender, 0);
  AUnit* pHuman = aPlayers[0].pUnit;
  // A unit kept from the last round takes its slot again.
  if (pSet && pHuman) pSet->SetPlayerUnit(pHuman, 0);
  if (pHuman && pProfiles && pHuman->IsA(&TGetClass(AAnimatedUnit)))
    static_cast<AAnimatedUnit*>(pHuman)->ApplyTextureSwap(pProfiles->GetMainCostume(), TTRUE);
  CreatePortrait(0, pProfiles ? pProfiles->GetMainProfile()->GetHideTextureName(-1, 2) : "", 33, 0);
  // The icon needs both the unit and a finished map. The facing defaults to positive z for a unit
  // without a steer.
  if (pHuman && m_bMiniMapMade)
  {
    TVector4 vFacing(0.0f, 0.0f, 1.0f, 0.0f);
    if (pHuman->GetSteer()) pHuman->GetSteer()->GetFacing(vFacing);
    m_oMiniMap.AddIconOfType(GetUnitPosition(pHuman), vFacing, 0, 4, 0.13f);
    m_oMiniMap.SetCentre(GetUnitPosition(pHuman), vFacing);
  }
  AttachSunglasses(0, iGender == 1 ? "americanf_loc" : TNULL);
  // Counts the human alone for now. SetupComputerPlayer sets the count to its own index plus one,
  // so the rivals must be set up in rising order without gaps.
  iPlayerCount = 1;
  const TINT32 iComputers = AChasingChicksRules::GetComputerCount(iLevel);
  if (pSet)
  {
    // Slots are added until the set holds the human and his rivals, 4 in all for three rivals. A
    // negative answer from AddAIPlayer ends the loop, which would otherwise never finish on a full
    // set.
    while (pSet->GetTotalPlayerCount() < 1 + iComputers && pSet->AddAIPlayer() >= 0) {}
    pSet->FinishUpAddingAIs();
  }
  if (iComputers == 1) SetupComputerPlayer(1, 5, "marek_loc", "head_marek", 34, 2);
  if (iComputers == 3)
  {
    SetupComputerPlayer(1, 2, "rennick_loc", "head_rennick", 34, 2);
    SetupComputerPlayer(2, 3, "tobyn_loc", "head_tobin", 33, 6);
    SetupComputerPlayer(3, 4, "brodie_loc", "head_brodie", 34, 8);
    // With four players the map hangs under the third portrait and moves with it. It has to leave
    // its old parent first, and the portrait must already have been made by the call for player 2.
    m_oMiniMap.RemoveSelf();
    m_aPortraits[2].AddChildTail(m_oMiniMap);
    m_oMiniMap.SetAttachment(T2GUIATTACHMENT(0), T2GUIATTACHMENT(6));
  }
  for (TINT32 i = 0; i < iPlayerCount; i++)
  {
    PreparePlayer(i);
    // Read after PreparePlayer, which changes the type of this ammo but not its amount.
    // ResetPlayer gives the same amount back for each new round.
    if (ALaunchAmmo* pMilk = GetMilk(i)) m_aScene[i].iStartMilk = TINT32(pMilk->GetAmount());
  }
  if (pHuman)
  {
    m_oTargetArrows.Create(pHuman, 50.0f, &GetHudLayer());
    m_bArrowsMade = TTRUE;
  }
}

AUnit* AChasingChicksMiniGame::SpawnPlayer(const char* a_szType, TINT32 a_iCharacter, TINT32 a_iPlayer)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  // The unit appears at the origin; PreparePlayer later moves it to its start. Without a unit
  // manager the result is null, which the callers allow for.
  AUnit* pUnit = pUnits ? pUnits->SpawnUnitByName(TPString8(a_szType), AUnitSpawnParams(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, 1.0f, 0.0f),
                                                                                         0, a_iCharacter, a_iPlayer, TTRUE))
                        : TNULL;
  return pUnit;
}

void AChasingChicksMiniGame::SetupComputerPlayer(TINT32 a_iPlayer, TINT32 a_iCharacter, const char* a_szGlassesBone, const char* a_szHead, TINT32 a_iFlags,
                                                 TINT32 a_iCorner)
{
  AUnit* pUnit = SpawnPlayer("chasingchicks_ai", a_iCharacter, a_iPlayer);
  AChasingChicksPlayerRecord& rPlayer = aPlayers[a_iPlayer];
  // The record is cleared in place before its address goes to the rival. Entries of aPlayers must
  // therefore be overwritten, never moved, as long as the unit lives.
  rPlayer = AChasingChicksPlayerRecord();
  rPlayer.pUnit = pUnit;
  if (pUnit && pUnit->IsA(&TGetClass(AChasingChicksAI)))
  {
    AChasingChicksAI* pAI = static_cast<AChasingChicksAI*>(pUnit);
    pAI->SetGameRecord(this, &rPlayer);
    pAI->SetNetwork(m_pYardNetwork);
    pAI->AddFlags(AUnit::STATE_MINIGAME_MARK);
    rPlayer.iFlags |= FLAG_COMPUTER;
  }
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  // The unit takes a slot only if the set really has one of that index, as SetupPlayers may have
  // stopped adding slots early.
  if (APlayerSet* pSet = pPlayers ? pPlayers->GetCurrentPlayerSet() : TNULL; pSet && pUnit && a_iPlayer < pSet->GetTotalPlayerCount())
    pSet->SetPlayerUnit(pUnit, a_iPlayer);
  iPlayerCount = a_iPlayer + 1;
  CreatePortrait(a_iPlayer, a_szHead, a_iFlags, a_iCorner);
  AttachSunglasses(a_iPlayer, a_szGlassesBone);
}

void AChasingChicksMiniGame::AttachSunglasses(TINT32 a_iPlayer, const char* a_szGlassesBone)
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObjectType* pType = pObjects ? pObjects->FindAnimatableObjectType(TPString8("sunglasses1")) : TNULL;
  AAnimatableObject* pHead = GetObject(a_iPlayer);
  // Sunglasses are decoration: without the type or the player's object he simply goes without, and
  // pSunglasses stays as it was.
  if (!pType || !pHead) return;
  AAnimatableObject* pGlasses = pObjects->CreateAnimatableObject(pType, TNULL, 0);
  if (!pGlasses) return;
  pGlasses->SetVisible(TTRUE, TTRUE);
  pObjects->AttachObjectToBone(pGlasses, pHead, TPString8(a_szGlassesBone ? a_szGlassesBone : ""), TPString8("c_head"), TVector4(0.0f, 0.0f, 0.0f, 0.0f),
                               TQuaternion::IDENTITY, 1.0f);
  // Kept so that DestroyPlayers can take the glasses off the head and destroy them, as they are an
  // object of their own.
  m_aScene[a_iPlayer].pSunglasses = pGlasses;
}

// The milk is the ammo of whichever launcher is active at the moment, so the answer changes when
// the player switches. Null means no unit, a unit that is no AUnitPlayer, or no launcher.
ALaunchAmmo* AChasingChicksMiniGame::GetMilk(TINT32 a_iPlayer) const
{
  AUnit* pUnit = aPlayers[a_iPlayer].pUnit;
  AProjectileLauncher* pLauncher = pUnit && pUnit->IsA(&TGetClass(AUnitPlayer)) ? static_cast<AUnitPlayer*>(pUnit)->GetActiveLauncher() : TNULL;
  return pLauncher ? pLauncher->GetAmmo() : TNULL;
}

// Readies a player for a round, both at the first setup and from ResetPlayer, so everything here
// must bear being done again to the same unit.
void AChasingChicksMiniGame::PreparePlayer(TINT32 a_iPlayer)
{
  AUnit* pUnit = aPlayers[a_iPlayer].pUnit;
  if (!pUnit) return;
  // One ammo object serves all the players. Each call fills it to 99 again, and the launchers
  // below are given its address, so it has to outlive them.
  m_oUnitAmmo.SetProjectileType(kChicksThrowType);
  m_oUnitAmmo.SetMaxAmount(kChicksUnitAmmo);
  m_oUnitAmmo.SetAmount(kChicksUnitAmmo);
  if (pUnit->IsA(&TGetClass(AUnitPlayer)))
  {
    AUnitPlayer* pPlayer = static_cast<AUnitPlayer*>(pUnit);
    AProjectileLauncher* pActive = pPlayer->GetActiveLauncher();
    // The active launcher's own ammo becomes milk, type 9, while the unit ammo handed to it and to
    // launcher 1 is the throwing type, 4.
    if (pActive && pActive->GetAmmo()) pActive->GetAmmo()->SetProjectileType(kChicksMilkType);
    if (pActive) pActive->SetUnitAmmo(&m_oUnitAmmo);
    if (AProjectileLauncher* pThrow = pPlayer->GetLauncher(1)) pThrow->SetUnitAmmo(&m_oUnitAmmo);
  }
  if (pUnit->IsA(&TGetClass(AAnimatedUnit)))
  {
    AAnimatedUnit* pAnimated = static_cast<AAnimatedUnit*>(pUnit);
    pAnimated->RemoveFlags(AUnit::STATE_HIDDEN);
    pAnimated->AddFlags(AUnit::STATE_HASHED);
    if (AModelInstance* pModel = pAnimated->GetModelInstance()) pModel->SetFlagBits(kChicksLitEveryFrame);
  }
  char acStart[32];
  snprintf(acStart, sizeof(acStart), "PlayerStart%d", int(a_iPlayer));
  // Player 0 starts at "PlayerStart0", player 3 at "PlayerStart3". The network passed is null, so
  // the steer keeps its type and is not put on the yard's network here.
  ChicksWarp(pUnit, TNULL, ChicksGoalPosition(ChicksGoal(m_pYardNetwork, acStart)), TVector4(0.0f, 0.0f, 1.0f, 0.0f));
  ASimplePlayerControlComponent* pControl = ChicksControlOf(pUnit);
  // Cached for OnStartHudFinished, which switches the same controls on again after the countdown,
  // all but the camera input. A unit without a control leaves null here and is skipped there.
  m_aScene[a_iPlayer].pControl = pControl;
  if (pControl)
  {
    pControl->SetLauncherInput(TFALSE);
    pControl->SetJumpEnabled(TFALSE);
    pControl->SetInputEnabled(TFALSE);
    pControl->SetCameraInputEnabled(TFALSE);
    pControl->SetMovementEnabled(TFALSE);
    pControl->SetSwitchEnabled(TFALSE);
  }
  if (m_abPortraitMade[a_iPlayer]) m_aPortraits[a_iPlayer].SetScore(0);
}

void AChasingChicksMiniGame::DestroyPlayers()
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  // Goes through every slot, not just iPlayerCount of them, so that nothing is left behind
  // whatever the count says.
  for (TINT32 i = 0; i < MAX_PLAYERS; i++)
  {
    PlayerScene& rScene = m_aScene[i];
    if (rScene.pSunglasses && pObjects)
    {
      // The glasses come off while the head still exists; once the unit is destroyed below there
      // would be nothing to detach them from.
      if (AAnimatableObject* pHead = GetObject(i)) pObjects->DetachObject(rScene.pSunglasses, pHead);
      pObjects->DestroyAnimatableObject(rScene.pSunglasses);
    }
    if (aPlayers[i].pUnit && pUnits) pUnits->DestroyUnit(aPlayers[i].pUnit);
    aPlayers[i] = AChasingChicksPlayerRecord();
    rScene = PlayerScene();
  }
  iPlayerCount = 0;
  if (APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton()) pProfiles->GetMainProfile()->SetStaminaWasteSpeed(0.8f);
}

// The pen keeper and the chicks

void AChasingChicksMiniGame::CreateOrla()
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnit* pOrla = pUnits ? pUnits->SpawnUnitByName(TPString8("chasingchicks_orla"),
                                                  AUnitSpawnParams(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(1.0f, 0.0f, 0.0f, 0.0f)))
                        : TNULL;
  AInteriorGoal* pGoal = ChicksGoal(m_pYardNetwork, "orla");
  // If the unit could not be spawned ChicksWarp does nothing, and pPenCharacter becomes null,
  // which ShowUnits and OnGameRemoval both check.
  ChicksWarp(pOrla, m_pYardNetwork, ChicksGoalPosition(pGoal), pGoal ? pGoal->GetFacing() : TVector4(1.0f, 0.0f, 0.0f, 0.0f));
  pPenCharacter = pOrla;
}

void AChasingChicksMiniGame::CreateChicks()
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  m_iChickCount = 0;
  // Counts the "spawn" goals from index 0 up to the first one missing, at most 256. Indexes 0, 1,
  // 2 and 4 count as 3, so the goals must be numbered without gaps.
  TINT32 iSpawns = 0;
  while (iSpawns < 256 && ChicksGoal(m_pYardNetwork, "spawn", iSpawns)) iSpawns++;
  for (TINT32 i = 0; pUnits && i < NUM_CHICKS; i++)
  {
    AUnit* pUnit = pUnits->SpawnUnitByName(TPString8("chasingchicks_chick"),
                                           AUnitSpawnParams(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(1.0f, 0.0f, 0.0f, 0.0f), 0, 0, -1, TTRUE));
    if (!pUnit || !pUnit->IsA(&TGetClass(AChasingChicksChick)))
    {
      // A unit of the wrong class is given back and the loop moves on. The array stays packed, so
      // m_iChickCount may end below NUM_CHICKS and loops must use the count.
      if (pUnit) pUnits->DestroyUnit(pUnit);
      continue;
    }
    AChasingChicksChick* pChick = static_cast<AChasingChicksChick*>(pUnit);
    // The chick gets its place before the network, the game record and its state, so it starts to
    // wander from a spawn point and not from the origin.
    PlaceChick(pChick, iSpawns);
    pChick->SetNetwork(m_pYardNetwork);
    pChick->SetGameRecord(this);
    ActivateUnit(pChick, TTRUE);
    pChick->SetState(AChasingChicksChick::STATE_WANDER);
    if (AModelInstance* pModel = pChick->GetModelInstance()) pModel->SetFlagBits(kChicksLitEveryFrame);
    m_apChicks[m_iChickCount++] = pChick;
  }
  // The goal positions are copied, raised by half a unit, into an array this class owns. An older
  // array is freed first; with no spawn goals the pointer is null and the count 0.
  delete[] m_pSpawnPoints;
  m_pSpawnPoints = iSpawns > 0 ? new TVector4[iSpawns] : TNULL;
  for (TINT32 i = 0; i < iSpawns; i++)
  {
    m_pSpawnPoints[i] = ChicksGoalPosition(ChicksGoal(m_pYardNetwork, "spawn", i));
    m_pSpawnPoints[i].y -= 0.5f;
  }
  iRespawnPointCount = iSpawns;
  // A borrowed view of m_pSpawnPoints, which is why DestroyChicks clears both together.
  pRespawnPoints = m_pSpawnPoints;
}

void AChasingChicksMiniGame::PlaceChick(AChasingChicksChick* a_pChick, TINT32 a_iSpawns)
{
  // Picks a spawn goal at random, so two chicks can share one. With no spawn goals index 0 finds
  // nothing and the chick is put at the origin.
  AInteriorGoal* pSpawn = ChicksGoal(m_pYardNetwork, "spawn", a_iSpawns > 0 ? ChicksSetupRandomBelow(a_iSpawns) : 0);
  ChicksWarp(a_pChick, m_pYardNetwork, ChicksGoalPosition(pSpawn), TVector4(1.0f, 0.0f, 0.0f, 0.0f));
  // A chick neither steps round the others nor waits for them.
  if (ASteer* pSteer = a_pChick->GetSteer(); pSteer && pSteer->IsA(&TGetClass(AInteriorSteer)))
  {
    AInteriorSteer* pInterior = static_cast<AInteriorSteer*>(pSteer);
    // The flag is added to those already set, so the steer's other flags survive. This is repeated
    // on each placement, also when a round is played again.
    pInterior->SetFlags(pInterior->GetFlags() | AInteriorSteer::FLAG_KINEMATICS_0x1);
    pInterior->SetCollisionFlag(TFALSE);
  }
}

void AChasingChicksMiniGame::DestroyChicks()
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  while (m_iChickCount > 0)
  {
    // The count drops and the entry is cleared before the chick is destroyed, so the list never
    // holds a dead chick. The trail goes first, while the chick can still be asked to remove it.
    AChasingChicksChick* pChick = m_apChicks[--m_iChickCount];
    m_apChicks[m_iChickCount] = TNULL;
    if (!pChick) continue;
    pChick->RemoveTrail();
    if (pUnits) pUnits->DestroyUnit(pChick);
  }
  delete[] m_pSpawnPoints;
  m_pSpawnPoints = TNULL;
  pRespawnPoints = TNULL;
  iRespawnPointCount = 0;
}

// The hot spots

void AChasingChicksMiniGame::CreateHotSpots()
{
  m_iHotSpotCount = pHotSpotNetwork ? pHotSpotNetwork->GetNumAreas() : 0;
  // One marker for each area of the scoring network, joined to the area by its index. All must be
  // initialised before PutHotSpotsInPlay draws from the pools.
  m_pHotSpots = m_iHotSpotCount > 0 ? new AHotSpotMarker[m_iHotSpotCount] : TNULL;
  for (TINT32 i = 0; i < m_iHotSpotCount; i++) m_pHotSpots[i].Init(this, i);
  // The icons are made once, as many as can be in play together, and wait at the origin; their
  // indexes are kept in m_piIcons.
  m_iIconCount = AChasingChicksRules::GetHotSpotIconCount(pHotSpotRows, m_iHotSpotCount);
  m_piIcons = m_iIconCount > 0 ? new TINT32[m_iIconCount] : TNULL;
  for (TINT32 j = 0; j < m_iIconCount; j++)
    m_piIcons[j] = m_oMiniMap.AddIconOfType(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(1.0f, 0.0f, 0.0f, 0.0f), 1, 11, 0.1f);
  PutHotSpotsInPlay();
}

void AChasingChicksMiniGame::PutHotSpotsInPlay()
{
  // Tops each kind up to the number its row asks for, or until its pool runs dry. A row asking for
  // 3 with 1 in play and 5 in the pool draws 2 more.
  for (TINT32 k = 0; pHotSpotRows && k < NUM_KINDS; k++)
    while (!aHotSpotPool[k].IsEmpty() && aHotSpotsInPlay[k].Size() < pHotSpotRows[k].iCount)
    {
      TINT32 iIndex = ChicksSetupRandomBelow(aHotSpotPool[k].Size());
      auto it = aHotSpotPool[k].Begin();
      while (iIndex-- > 0) ++it;
      // Both tests of the loop read the two lists, so this call must move the spot from one to the
      // other or the loop would not end. The iterator is fetched afresh each time, as the list has
      // changed.
      it->SetInPool(TFALSE);
    }
}

void AChasingChicksMiniGame::DestroyHotSpots()
{
  // The lists refer to the markers inside the array, so they are emptied before it is freed.
  UnlinkHotSpots();
  delete[] m_pHotSpots;
  m_pHotSpots = TNULL;
  m_iHotSpotCount = 0;
  delete[] m_piIcons;
  m_piIcons = TNULL;
  m_iIconCount = 0;
}

// Lighting and camera

void AChasingChicksMiniGame::SetupLighting()
{
  AGameTimeFXManager* pTimeFX = AGameTimeFXManager::GetSingleton();
  const AGameTimeFX* pDawn = pTimeFX ? pTimeFX->GetSettings(0, 3) : TNULL;
  const AGameTimeFX* pDusk = pTimeFX ? pTimeFX->GetSettings(0, 4) : TNULL;
  // If either setting is missing no override is made, and the scene keeps its usual lighting for
  // the whole game.
  if (!pDawn || !pDusk) return;
  // Both ends of the change are blended once here. They are members because the session is given a
  // pointer to the start lighting, which must stay valid while the override lasts.
  AGameTimeFX::Blend(*pDawn, *pDusk, m_oData.GetRow()->fStartLighting, m_oStartLighting);
  AGameTimeFX::Blend(*pDawn, *pDusk, m_oData.GetRow()->fEndLighting, m_oEndLighting);
  GetSession().OverrideLighting(&m_oStartLighting);
}

void AChasingChicksMiniGame::SetupCamera()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  // The camera follows the human, so this must run after SetupPlayers; without his unit the camera
  // is left alone.
  if (!pCameras || !aPlayers[0].pUnit) return;
  pCameras->SetSplitscreenCameraHelper(ACameraManager::SPLITSCREENHELPER_GTASTYLE);
  GetSession().TakeCameraHelpers(AMiniGameSession::CAMERA_RESET_TARGETS | AMiniGameSession::CAMERA_DETACH_SPLITSCREEN);
  StartRoundCamera();
}

// Every round's camera starts alike, the chase following the human from
// where a new chase camera looks (not from where the last round left it),
// so that his walking keys go the same way in each.
void AChasingChicksMiniGame::StartRoundCamera()
{
  ResetThrowCamera();
  if (AGTAStyleCameraHelper* pChase = AGTAStyleCameraHelper::GetSplitscreenChase()) pChase->Restart();
}

// The session's changes are undone here, so that the camera lets go of the
// players before they go.
void AChasingChicksMiniGame::ResetCamera()
{
  // The followed unit is forgotten as well, since DestroyPlayers may be about to destroy it.
  m_pCameraFollows = TNULL;
  GetSession().Undo();
  if (AGTAStyleCameraHelper* pChase = AGTAStyleCameraHelper::GetSplitscreenChase()) pChase->SetTuning(AGTAStyleCameraHelper::DEFAULT_TUNING);
}

// Shown, the chicks and the rivals think every frame (their own update, not
// the late one of a unit the world only draws). The human's animation
// controllers run on in play, as in every mini-game: they place his model
// at his steer.
void AChasingChicksMiniGame::ShowUnits(TBOOL a_bShown)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pUnits) return;
  for (TINT32 i = 0; i < m_iChickCount; i++)
    if (m_apChicks[i]) ActivateUnit(m_apChicks[i], a_bShown);
  for (TINT32 i = 0; i < iPlayerCount; i++)
    if (aPlayers[i].pUnit) ActivateUnit(aPlayers[i].pUnit, a_bShown);
  // The pen keeper goes straight to the unit manager and so keeps the state bit that ActivateUnit
  // clears for the chicks and rivals.
  if (pPenCharacter) pUnits->SetUnitActive(pPenCharacter, a_bShown);
}

void AChasingChicksMiniGame::ActivateUnit(AUnit* a_pUnit, TBOOL a_bActive)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pUnits) return;
  pUnits->SetUnitActive(a_pUnit, a_bActive);
  // Cleared only on activation and never for the human in slot 0. Switching a unit off leaves the
  // bit as it is.
  if (a_bActive && a_pUnit != aPlayers[0].pUnit) a_pUnit->SetStateBit4(TFALSE);
}

void AChasingChicksMiniGame::OnPreStart()
{
  // CreateChicks has already made the chicks active, so they are switched off here with the
  // players and the keeper; OnPause switches them all on again.
  ShowUnits(TFALSE);
}

void AChasingChicksMiniGame::OnPause()
{
  ShowUnits(TTRUE);
  AGameState::OnPause();
}

void AChasingChicksMiniGame::OnStartHudFinished()
{
  AMiniGameState::OnStartHudFinished();
  // Set after the base class has finished with its start HUD, so that this game's choice of parts
  // is the one that stays.
  GetHUDParams().SetFlags(HUD_MASK);
  // The clock at the top centre, clear of the portraits.
  GetTimeLeftHud().SetHidden(TFALSE);
  GetTimeLeftHud().GetTimer().SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  for (TINT32 i = 0; i < iPlayerCount; i++)
  {
    ASimplePlayerControlComponent* pControl = m_aScene[i].pControl;
    if (!pControl) continue;
    pControl->SetMovementEnabled(TTRUE);
    pControl->SetLauncherInput(TTRUE);
    pControl->SetJumpEnabled(TTRUE);
    pControl->SetInputEnabled(TTRUE);
    pControl->SetSwitchEnabled(TTRUE);
  }
  m_bGameOverLatch = TFALSE;
}

// Played again

void AChasingChicksMiniGame::PlayAgain()
{
  // The chicks go first: one still held in a hand must be let go before its holder is reset and
  // moved to his start.
  ReturnChicks();
  for (TINT32 i = 0; i < iPlayerCount; i++) ResetPlayer(i);
  ResetHotSpots();
  m_oPowerUps.Reset();
  // The round's state returns to its start values while the units, networks and icons are kept. No
  // winner is -1, because 0 would mean the human.
  iMode = AChasingChicksRules::MODE_PLAY;
  iLeader = iRunnerUp = 0;
  fElapsed = 0.0f;
  m_bGameOverLatch = m_bResultsShown = m_bStarted = TFALSE;
  m_fEndTimer = 0.0f;
  m_iWinner = -1;
  HidePrompt();
  StartRoundCamera();
  // Lighting is put back to the start only if SetupLighting managed to override it; otherwise
  // m_oStartLighting was never filled in.
  if (GetSession().HasChange(AMiniGameSession::KIND_LIGHTING)) GetSession().OverrideLighting(&m_oStartLighting);
  GetTimeLeftHud().SetHidden(TTRUE);
  // Comes last, since the countdown leads to OnStartHudFinished, which gives the controls back and
  // expects a scene that is ready.
  PlayAgainFromCountdown();
}

// What a player carries is let go; every chick goes back to a spawn point
// and wanders there.
void AChasingChicksMiniGame::ReturnChicks()
{
  for (TINT32 i = 0; i < iPlayerCount; i++)
  {
    AUnit* pUnit = aPlayers[i].pUnit;
    AAnimatedUnit* pAnimated = pUnit && pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(pUnit) : TNULL;
    // All hands are emptied in this loop before the next one places any chick, as a chick still
    // attached to a hand would not be free to stand at its spawn point.
    if (AUnit* pHeld = pAnimated ? pAnimated->GetAttachedUnit(TPString8(HAND_LOCATOR), 0) : TNULL) pAnimated->DetachUnit(pHeld, TTRUE, TTRUE);
  }
  for (TINT32 i = 0; i < m_iChickCount; i++)
  {
    AChasingChicksChick* pChick = m_apChicks[i];
    if (!pChick) continue;
    pChick->RemoveTrail();
    // The count is that of the spawn goals found by CreateChicks, so the same goals are drawn from
    // as in the first round.
    PlaceChick(pChick, iRespawnPointCount);
    // A slot of -1 means the chick belongs to no player.
    pChick->SetPlayerSlot(-1);
    pChick->SetState(AChasingChicksChick::STATE_WANDER);
  }
}

// The player's record cleared (a computer player stays one), his stun
// over, his milk as he started; standing at his start, idle, his controls
// off until the countdown ends.
void AChasingChicksMiniGame::ResetPlayer(TINT32 a_iPlayer)
{
  AChasingChicksPlayerRecord& rPlayer = aPlayers[a_iPlayer];
  AUnit* pUnit = rPlayer.pUnit;
  if (!pUnit) return;
  // The class of the unit decides, not the old flag, since the record is wiped on the next line.
  // The unit pointer was saved above for the same reason.
  const TBOOL bComputer = pUnit->IsA(&TGetClass(AChasingChicksAI));
  rPlayer = AChasingChicksPlayerRecord();
  rPlayer.pUnit = pUnit;
  if (bComputer) rPlayer.iFlags |= FLAG_COMPUTER;
  // Only the stun is cleared in the scene entry. The rest must survive: iStartMilk is needed
  // below, and pSunglasses is still worn.
  m_aScene[a_iPlayer].fStunTimer = 0.0f;
  m_aiShownScores[a_iPlayer] = 0;
  if (AAnimatableObject* pObject = GetObject(a_iPlayer))
  {
    pObject->KillAllAnimations();
    pObject->QueueAnimation(TPString8("idle_lp"));
  }
  // Must come before GetMilk, which looks at the active launcher; after a switch in the last round
  // it would refill the wrong ammo.
  SelectFirstLauncher(a_iPlayer);
  if (ALaunchAmmo* pMilk = GetMilk(a_iPlayer); pMilk && m_aScene[a_iPlayer].iStartMilk >= 0) pMilk->SetAmount(m_aScene[a_iPlayer].iStartMilk);
  if (ASteer* pSteer = pUnit->GetSteer()) pSteer->Stop();
  // Moves him back to his start and switches his controls off again, after the steer has stopped
  // so that no old movement carries on from there.
  PreparePlayer(a_iPlayer);
  // A rival joins the yard's network again where he stands, idle.
  if (bComputer) static_cast<AChasingChicksAI*>(pUnit)->SetNetwork(m_pYardNetwork);
}

// Every spot back in its pool, none lit; then spots of each kind in play
// again as at the start.
void AChasingChicksMiniGame::ResetHotSpots()
{
  for (TINT32 i = 0; i < m_iHotSpotCount; i++)
  {
    // Every spot goes back before any is drawn, so the pools are full and a spot from the last
    // round has the same chance as the others.
    m_pHotSpots[i].SetInPool(TTRUE);
    m_pHotSpots[i].SetRingMode(AHotSpotMarker::RING_NORMAL);
  }
  PutHotSpotsInPlay();
}

// Removal

void AChasingChicksMiniGame::OnGameRemoval()
{
  if (TRenderInterface* pRender = TRenderInterface::GetSingleton()) pRender->FlushDyingResources();
  if (ASimpleProjectileManager* pProjectiles = ASimpleProjectileManager::GetSingleton()) pProjectiles->DestroyAllPools();
  // A particle manager that this game did not create is left for its owner.
  if (m_bOwnsMilkParticles && AMilkParticleManager::GetSingleton()) AMilkParticleManager::DestroySingleton();
  m_bOwnsMilkParticles = TFALSE;
  // Cleared only while it still points here, so that another game's data is not wiped.
  if (g_pChasingChicksGameData == this) g_pChasingChicksGameData = TNULL;
  m_oPowerUps.FreeAll();
  pPowerUps = TNULL;
  // The order from here matters: the camera lets go before the players are destroyed, and the hot
  // spots leave their lists before m_oData, which holds their rows, is closed.
  ResetCamera();
  DestroyHotSpots();
  DestroyPlayers();
  DestroyChicks();
  if (pPenCharacter)
    if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnits->DestroyUnit(pPenCharacter);
  pPenCharacter = TNULL;
  DestroyHud();
  m_oData.Close();
  pHotSpotRows = TNULL;
  pHotSpotDisplay = TNULL;
  pAISettings = TNULL;
  AMiniGameState::OnGameRemoval();
  // Comes at the very end, when the players, chicks and keeper have all been passed to DestroyUnit
  // and the members here no longer point at them.
  if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnits->DeleteMarkedUnits();
}
