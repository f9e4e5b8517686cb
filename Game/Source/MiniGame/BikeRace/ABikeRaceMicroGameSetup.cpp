// The bike race's set-up and teardown: the track's network and terrain,
// the player and the rivals on their bikes, the waypoints, start places,
// pickups and ramps, the finish line.
#include <stdio.h>

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "FX/AAniEffectManager.h"
#include "File/TFile.h"
#include "Presentation/Sequences/ASSeq.h"
#include "Presentation/Sequences/ASSeqController.h"
#include "Helpers/ABikeManager.h"
#include "Helpers/ABikeRiderHelpers.h"
#include "Services/AGameLoaderService.h"
#include "Helpers/AGameTimeManager.h"
#include "Input/AInputHandler.h"
#include "MiniGame/AMiniGameManager.h"
#include "MiniGame/AMiniGameSceneObjects.h"
#include "MiniGame/BikeRace/ABikeRaceMicroGame.h"
#include "Physics/ACollisionObjectMesh.h"
#include "Physics/APhysicsVehicle.h"
#include "Physics/AVehicleSkidManager.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSet.h"
#include "Render/AShadowManager.h"
#include "Sound/AMultiplexStreamPlayer.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainLocatorList.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/ABikeSteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AVisibleUnit.h"
#include "Vorlen/TSystemManager.h"
#include "World/AGopherShopPurchases.h"

using namespace Vorlen;

namespace {

// The shop's bike upgrades and the bike manager's bits they unlock.
constexpr TINT32 BIKE_UPGRADE_ITEMS[5] = {309, 310, 311, 312, 313};
constexpr TUINT32 BIKE_UPGRADE_FLAGS[5] = {2, 4, 8, 16, 32};

// A locator's place in the world (the context is the locator list).
TBOOL BikeRaceFindLocator(void* a_pList, const char* a_szName, TVector4& a_rOut)
{
  const ATerrainLocatorList* pList = static_cast<const ATerrainLocatorList*>(a_pList);
  const ATerrainLocator* pLocator = pList ? pList->FindLocator(a_szName) : TNULL;
  if (!pLocator) return TFALSE;
  TMatrix44 oWorld;
  pList->GetWorldMatrix(*pLocator, oWorld);
  a_rOut = oWorld.GetTranslation();
  return TTRUE;
}


void BikeRaceReleaseModel(void* a_pAny)
{
  if (AModelRepos* pRepos = AModelRepos::GetSingleton()) pRepos->DestroyModelInstance(static_cast<AModelInstance*>(a_pAny));
}

void BikeRaceReleaseCollision(void* a_pAny)
{
  ACollisionObjectMesh* pCollision = static_cast<ACollisionObjectMesh*>(a_pAny);
  pCollision->Disable();
  delete pCollision;
}

AInteriorNetwork* BikeRaceNetwork()
{
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  return pNetworks ? pNetworks->GetNetwork() : TNULL;
}

}  // namespace

TBOOL ABikeRaceMicroGame::FindNetworkGoal(void* a_pNetwork, const char* a_szName, TVector4& a_rOut)
{
  // The network's FindGoal answers goal 0 for a name it lacks.
  AInteriorNetwork* pNetwork = static_cast<AInteriorNetwork*>(a_pNetwork);
  AInteriorGoal* pGoal = pNetwork && a_szName && pNetwork->HasGoal(TPString8(a_szName)) ? pNetwork->FindGoal(a_szName) : TNULL;
  return pGoal && pGoal->GetPosition(a_rOut);
}

void ABikeRaceMicroGame::OnInsertion()
{
  // The ride's cameras change the field of view: it comes back at the end.
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL) GetSession().SetFieldOfView(pCamera->GetFOV());
  m_pFade = TNULL;
  m_bSpectatorsReacted = TFALSE;
  m_iFalls = 0;
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  m_iLevel = pMiniGames ? pMiniGames->GetLevelIndex() : 0;
  m_pTrack = &ms_aTracks[GetTrackIndex(m_iLevel)];
  m_oGame = ABikeRaceGame();
  m_oGame.m_iLaps = m_pTrack->m_iLaps;
  LoadTrackWorld();
  SetUpPlayerSet();
  SpawnPlayer();
  SpawnRivals();
  SetUpHud();
  if (AGameTimeManager* pTime = AGameTimeManager::GetSingleton()) pTime->ChangePhaseOfDay(1, TTRUE, TTRUE);
  m_oGame.m_fWrongWayTimer = 0.0f;
  m_oGame.m_iLastTauntCue = 1;
  if (HasCharityActors(m_iLevel))
  {
    CreateCharityActors(TFALSE);
    SetCharityActorsSkeletonUpdating(TTRUE);
  }
  if (AVehicleSkidManager* pSkids = AVehicleSkidManager::GetSingleton()) pSkids->ExpireAll();
  AMiniGameState::OnInsertion();
  GetHUDParams().SetFlags(2);
  // The counter was made when the purse still held the last race's coins:
  // it shows the empty purse the framework has just given the race.
  GetPickUpHud().SetCount(0);
  GetPickUpHud().SetHidden(TFALSE);
  if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton()) pTerrain->WaitUntilLoaded();
  SetupTrack();
  LoadIntro();
  GetSession().SetMusicEnabled(TFALSE, TTRUE);
  if (AMultiplexStreamPlayer* pStream = AMultiplexStreamPlayer::GetSingleton())
  {
    pStream->SelectStream(MUSIC_STREAM);
    m_bMusicSelected = TTRUE;
  }
  APhysicsVehicle::SetUsePlaneNormals(TTRUE);
  APhysicsVehicle::SetObjectCollisionEnabled(TTRUE);
}

// The network of the track made current, the track's skeleton swapped in
// and the terrain loaded around the start.
void ABikeRaceMicroGame::LoadTrackWorld()
{
  if (AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton())
  {
    const TPString8 oNetwork(m_pTrack->m_szNetwork);
    pNetworks->LoadNetwork(oNetwork);
    pNetworks->SetCurrentNetwork(oNetwork);
  }
  // The race rides on the main game's terrain, prepared for the start that
  // the network names (its goals keep no section: the loader's own start
  // section serves).
  TVector4 vStart;
  if (FindNetworkGoal(BikeRaceNetwork(), "player0start", vStart)) AGameLoaderService::Get().SetMainGameTerrain(TTRUE, -1, TFALSE);
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  snprintf(m_szSkeletonPath, sizeof(m_szSkeletonPath), "Data\\Terrain\\%s\\%s_skel.kvz", m_pTrack->m_szName, m_pTrack->m_szName);
  m_bSkeletonSwapped = TFALSE;
  if (pTerrain)
  {
    if (TFile* pFile = TFile::Create(TString8(m_szSkeletonPath), 1))
    {
      pFile->Destroy();
      const char* szPrevious = pTerrain->GetSkeletonFilePath();
      snprintf(m_szPreviousSkeleton, sizeof(m_szPreviousSkeleton), "%s", szPrevious ? szPrevious : "");
      m_bSkeletonSwapped = m_szPreviousSkeleton[0] != '\0';
      pTerrain->ReloadSkeleton(m_szSkeletonPath);
    }
  }
  LoadTerrain();
  TMatrix44 oList = TMatrix44::IDENTITY;
  if (ATerrainLocatorList* pList = pTerrain ? pTerrain->GetLocatorList() : TNULL) pList->GetTransform().GetLocalMatrixImp(oList);
  char szModel[96];
  snprintf(szModel, sizeof(szModel), "data\\models\\%s_collision", m_pTrack->m_szName);
  AddTrackModel(szModel, oList, TTRUE);
  if (HasOverpassBarriers(m_iLevel)) AddTrackModel("data\\models\\overpassbarriers", oList, TFALSE);
}

// A model of the track shown with the transform, with a collision mesh of
// its own when asked; both go with the scene. Null when it does not load.
AModelInstance* ABikeRaceMicroGame::AddTrackModel(const char* a_szModel, const TMatrix44& a_rTransform, TBOOL a_bCollision)
{
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  AModelInstance* pInstance = pRepos ? pRepos->InstantiateNewModel(TPString8(a_szModel), TNULL) : TNULL;
  if (!pInstance) return TNULL;
  GetScene().Add(pInstance, &BikeRaceReleaseModel);
  pInstance->SetTransform(a_rTransform);
  pInstance->SetVisible(TTRUE);
  if (!a_bCollision || !pInstance->GetSceneObject()) return pInstance;
  ACollisionObjectMesh* pCollision = new ACollisionObjectMesh;
  pCollision->CreateFromSceneObject(pInstance->GetSceneObject());
  pCollision->RefreshBounds();
  GetScene().Add(pCollision, &BikeRaceReleaseCollision);
  return pInstance;
}

// Player set 1 afresh: the human on the main controller, a computer slot
// per rival; the race's set is the current one.
void ABikeRaceMicroGame::SetUpPlayerSet()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  APlayerSet* pSet = pPlayers ? pPlayers->GetMiniGamePlayerSet() : TNULL;
  if (!pSet) return;
  pSet->Reset();
  AInputHandler* pInput = AInputHandler::GetSingleton();
  pSet->AddHumanPlayer(pInput ? pInput->GetMainController() : TNULL, -1);
  if (APlayerSet* pCurrent = pPlayers->GetCurrentPlayerSet())
  {
    for (TINT32 i = 0; i < TMath::Min(m_pTrack->m_iRivals, TINT32(MAX_RIVALS)); i++) pCurrent->AddAIPlayer();
    pCurrent->FinishUpAddingAIs();
  }
}

// The biker's unit into its slot of the current set (0 the player).
void ABikeRaceMicroGame::SetBikerSlot(TINT32 a_iBiker, AUnit* a_pUnit)
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  if (APlayerSet* pSet = pPlayers ? pPlayers->GetCurrentPlayerSet() : TNULL) pSet->SetPlayerUnit(a_pUnit, a_iBiker);
}

void ABikeRaceMicroGame::SpawnPlayer()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  const TINT32 iVariant = pProfiles && pProfiles->GetMainGender() == 1 ? 1 : 0;
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  const TVector4 vOrigin(0.0f, 0.0f, 0.0f, 1.0f), vFacing(1.0f, 0.0f, 0.0f, 0.0f);
  m_pPlayerUnit = pUnits ? pUnits->SpawnUnitByName(TPString8("player_bikerace"), AUnitSpawnParams(vOrigin, vFacing, 0, iVariant, 0, TTRUE)) : TNULL;
  if (!m_pPlayerUnit) return;
  GetScene().AddUnit(m_pPlayerUnit);
  SetBikerSlot(0, m_pPlayerUnit);
  if (pProfiles && m_pPlayerUnit->IsA(&TGetClass(AAnimatedUnit)))
  {
    // The costume within the unit's swaps.
    AAnimatedUnit* pAnimated = static_cast<AAnimatedUnit*>(m_pPlayerUnit);
    const TINT32 iSwaps = pAnimated->GetNumTextureSwaps();
    if (iSwaps > 0) pAnimated->ApplyTextureSwap(TMath::Max(TINT32(0), TMath::Min(pProfiles->GetMainCostume(), iSwaps - 1)), TTRUE);
  }
  ABikeManager* pBikes = ABikeManager::GetSingleton();
  if (!pBikes) return;
  for (TINT32 i = 0; i < 5; i++)
  {
    if (AGopherShopPurchases::HasBought(BIKE_UPGRADE_ITEMS[i])) pBikes->SetVariantUnlocked(BIKE_UPGRADE_FLAGS[i], TTRUE);
  }
  if (pProfiles) pProfiles->GetMainProfile()->SetStamina(5.0f);
  pBikes->SpawnSingleBike();
  // The body stands at the start (its bike is put there with the track).
  PlaceBikerAtStart(0);
  pBikes->StartupPlayerBike();
  GetSession().SetCameraHelper(0u);
  (void)pPlayers;
  if (ABikeSteer* pSteer = GetBikerSteer(0)) pSteer->Freeze(TTRUE);
}

void ABikeRaceMicroGame::SpawnRivals()
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  m_iNumRivals = pUnits ? TMath::Min(m_pTrack->m_iRivals, TINT32(MAX_RIVALS)) : 0;
  m_oGame.m_iNumRivals = m_iNumRivals;
  const TVector4 vOrigin(0.0f, 0.0f, 0.0f, 1.0f), vFacing(1.0f, 0.0f, 0.0f, 0.0f);
  for (TINT32 i = 0; i < m_iNumRivals; i++)
  {
    m_oGame.m_aBikers[i + 1] = ABikeRaceBiker();
    m_oGame.m_aRivals[i] = ABikeRaceRival();
    AUnit* pUnit = pUnits->SpawnUnitByName(TPString8("dunmore_bike"), AUnitSpawnParams(vOrigin, vFacing, 0, m_pTrack->m_aiRiderVariants[i], i + 1, TTRUE));
    m_apRivalUnits[i] = pUnit;
    if (!pUnit) continue;
    GetScene().AddUnit(pUnit);
    SetBikerSlot(i + 1, pUnit);
    if (pUnit->IsA(&TGetClass(AVisibleUnit)))
      if (AModelInstance* pModel = static_cast<AVisibleUnit*>(pUnit)->GetModelInstance()) pModel->SetFlagBits(RIVAL_MODEL_FLAGS);
    AttachBikeModel(pUnit, m_pTrack->m_aiBikeTypes[i]);
    if (ABikeSteer* pSteer = GetBikerSteer(i + 1))
    {
      pSteer->Freeze(TTRUE);
      pSteer->SetBikeKind(TINT32(m_pTrack - ms_aTracks));
      pSteer->SetRival(TTRUE);
    }
    if (ACollisionObject* pCollision = pUnit->GetCollisionObject()) pCollision->SetFlags(RIVAL_COLLISION_FLAGS);
  }
}

void ABikeRaceMicroGame::ReadTrack(ABikeRaceTrack& a_rTrack, const ATerrainLocatorList* a_pList, void* a_pNetwork)
{
  ABikeRaceRules::LoadWaypoints(a_rTrack, a_pList ? &BikeRaceFindLocator : TNULL, const_cast<ATerrainLocatorList*>(a_pList), &FindNetworkGoal, a_pNetwork);
  TMatrix44& rLine = a_rTrack.m_oFinishLine;
  rLine = TMatrix44::IDENTITY;
  const ATerrainLocator* pLine = a_pList ? a_pList->FindLocator(FINISH_LINE) : TNULL;
  if (pLine) a_pList->GetWorldMatrix(*pLine, rLine);
}

void ABikeRaceMicroGame::SetupTrack()
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  ReadTrack(m_oGame.m_oTrack, pTerrain ? pTerrain->GetLocatorList() : TNULL, BikeRaceNetwork());
  if (pTerrain && pTerrain->FindLocator("fncveggate"))
  {
    TMatrix44 oGate;
    pTerrain->GetLocatorTransform("fncveggate", oGate);
    AddTrackModel("data\\models\\fncveggate", oGate, TTRUE);
  }
  PlaceBikers();
  PlacePickups();
  PlaceSpectators();
  m_fPickupClock = 0.0f;
  if (HasCharityActors(m_iLevel)) PlaceCharityActorsAtTrack();
}

// The two charity actors by the track, the first 0.7 above the ground
// (up is -y), each facing the player across the ground.
void ABikeRaceMicroGame::PlaceCharityActorsAtTrack()
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!pTerrain) return;
  TVector4 avPlaces[2] = {TVector4(82.0f, 0.0f, 180.0f, 1.0f), TVector4(83.0f, 0.0f, 179.5f, 1.0f)};
  const TFLOAT afRaise[2] = {0.7f, 0.0f};
  const TVector4 vPlayer = GetPosition(0);
  TVector4 avFacings[2];
  for (TINT32 i = 0; i < 2; i++)
  {
    avPlaces[i].y = pTerrain->GetGroundHeight(avPlaces[i].x, -8.0f, avPlaces[i].z, 0xFFFFFFFFu) - afRaise[i];
    avFacings[i] = vPlayer - avPlaces[i];
    avFacings[i].y = avFacings[i].w = 0.0f;
    if (avFacings[i].MagnitudeSq() > 0.0f) avFacings[i].Normalise();
  }
  PlaceCharityActors(avPlaces[0], avPlaces[1], avFacings[0], avFacings[1]);
}

// The intro sequence loaded and set at the finish line (3.5 back along its
// X axis) turned a quarter about its Z axis. A sequence is placed in the
// locators' own space: the locator list's transform follows.
void ABikeRaceMicroGame::LoadIntro()
{
  ASSeqController* pSequences = ASSeqController::GetSingleton();
  if (!pSequences) return;
  pSequences->LoadSequence(INTRO_FILE, TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  ASSeq* pIntro = pSequences->FindSequence(INTRO_SEQUENCE, TNULL);
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  ATerrainLocatorList* pList = pTerrain ? pTerrain->GetLocatorList() : TNULL;
  const ATerrainLocator* pLine = pList ? pList->FindLocator(FINISH_LINE) : TNULL;
  if (!pIntro || !pLine) return;
  TMatrix44 oOrigin;
  pLine->GetMatrix(oOrigin);
  TVector4 vX;
  oOrigin.GetBasisVector4(0, vX);
  oOrigin.GetTranslation() -= vX * FINISH_LINE_BACK;
  oOrigin.RotateZ(TMath::HALF_PI);
  pIntro->SetTransform(oOrigin);
}

// The biker at its start goal ("player%dstart") facing waypoint 1.
void ABikeRaceMicroGame::PlaceBikerAtStart(TINT32 a_iBiker)
{
  const ABikeRaceTrack& rTrack = m_oGame.m_oTrack;
  ABikeSteer* pSteer = GetBikerSteer(a_iBiker);
  char szGoal[24];
  snprintf(szGoal, sizeof(szGoal), "player%dstart", int(a_iBiker));
  TVector4 vStart;
  if (!pSteer || !FindNetworkGoal(BikeRaceNetwork(), szGoal, vStart)) return;
  pSteer->SetPosition(vStart);
  if (rTrack.m_iCount > 1)
  {
    const TVector4& vTarget = rTrack.m_avWaypoints[1];
    pSteer->FacePoint(vTarget.x, vTarget.y, vTarget.z, vTarget.w);
  }
}

// Every biker at its start; the rivals head for waypoint 1.
void ABikeRaceMicroGame::PlaceBikers()
{
  for (TINT32 i = 0; i <= m_iNumRivals; i++) PlaceBikerAtStart(i);
  // The bike the player mounts waits at his start facing waypoint 1.
  ABikeManager* pBikes = ABikeManager::GetSingleton();
  AUnit* pBike = pBikes && pBikes->GetNumBikes() > 0 ? pBikes->GetBike(0).GetBike() : TNULL;
  TVector4 vStart;
  if (pBike && pBike->GetSteer() && FindNetworkGoal(BikeRaceNetwork(), "player0start", vStart))
  {
    pBike->GetSteer()->SetPosition(vStart);
    TVector4 vTo = m_oGame.m_oTrack.m_iCount > 1 ? m_oGame.m_oTrack.m_avWaypoints[1] - vStart : TVector4(1.0f, 0.0f, 0.0f, 0.0f);
    vTo.y = 0.0f;
    vTo.w = 0.0f;
    if (vTo.MagnitudeSq() > 0.0f)
    {
      vTo.Normalise();
      pBike->GetSteer()->SetDirection(vTo);
    }
  }
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (ACameraHelper* pHelper = pCameras ? pCameras->GetCurrentCameraHelper() : TNULL) pHelper->SnapToTarget(TTRUE);
  for (TINT32 i = 1; i <= m_iNumRivals; i++) SetSeekTarget(i, ABikeRaceRules::GetSeekTarget(m_oGame, i));
}

// The terrain's locators: ramps, coins, air coins and berries, each table
// filled no further than it holds.
void ABikeRaceMicroGame::PlacePickups()
{
  m_iNumCoins = m_iNumBerries = m_iNumJumps = 0;
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  ATerrainLocatorList* pList = pTerrain ? pTerrain->GetLocatorList() : TNULL;
  if (!pList) return;
  for (TINT32 i = 0; i < pList->GetNumLocators(); i++)
  {
    const char* szName = pList->GetLocatorName(i);
    const ATerrainLocator* pLocator = pList->GetLocator(i);
    if (!szName || !pLocator) continue;
    TMatrix44 oWorld;
    pList->GetWorldMatrix(*pLocator, oWorld);
    const ABikeRaceRules::LOCATOR_KIND eKind = ABikeRaceRules::ClassifyLocator(szName);
    if (eKind == ABikeRaceRules::LOCATOR_JUMP)
    {
      const TINT32 iSlot = ABikeRaceRules::TakeSlot(m_iNumJumps, MAX_JUMPS);
      if (iSlot >= 0) m_aJumps[iSlot] = oWorld;
    }
    else if (eKind != ABikeRaceRules::LOCATOR_NONE)
      AddPickup(eKind, oWorld.GetTranslation());
  }
}

void ABikeRaceMicroGame::AddPickup(TINT32 a_eKind, const TVector4& a_rPosition)
{
  const TBOOL bBerry = a_eKind == ABikeRaceRules::LOCATOR_BERRY;
  const TBOOL bAir = a_eKind == ABikeRaceRules::LOCATOR_AIR_COIN;
  if (bBerry ? m_iNumBerries >= MAX_BERRIES : m_iNumCoins >= MAX_COINS) return;
  AAnimatableObject* pObject = AMiniGameSceneObjects::Create(GetScene(), bBerry ? "chilliberry" : "barnbuck");
  if (!pObject) return;
  pObject->SetVisible(TTRUE, TTRUE);
  if (AModelInstance* pInstance = pObject->GetModelInstance().Get())
  {
    TMatrix44 oMatrix = TMatrix44::IDENTITY;
    oMatrix.SetTranslation(a_rPosition);
    pInstance->SetTransform(oMatrix);
    // Ground coins and berries have a blob shadow.
    AShadowManager* pShadows = bAir ? TNULL : AShadowManager::GetSingleton();
    if (pShadows)
    {
      pShadows->AddModelShadow(pInstance, PICKUP_SHADOW_SIZE, TINT8(-1), -0.1f, 32, 0);
      pShadows->SetShadowVisible(pInstance, TTRUE);
    }
  }
  if (bBerry)
  {
    pObject->DeleteAnimControllers();
    m_aBerries[m_iNumBerries++] = Berry{pObject, a_rPosition, -1.0f};
    return;
  }
  m_aCoins[m_iNumCoins++] = Coin{pObject, a_rPosition, bAir ? 2 : 0};
}

void ABikeRaceMicroGame::RemovePickupShadows()
{
  AShadowManager* pShadows = AShadowManager::GetSingleton();
  if (!pShadows) return;
  for (TINT32 i = 0; i < m_iNumCoins; i++)
    if (m_aCoins[i].m_pObject) pShadows->RemoveShadow(m_aCoins[i].m_pObject->GetModelInstance().Get());
  for (TINT32 i = 0; i < m_iNumBerries; i++)
    if (m_aBerries[i].m_pObject) pShadows->RemoveShadow(m_aBerries[i].m_pObject->GetModelInstance().Get());
}

void ABikeRaceMicroGame::OnGameRemoval()
{
  // The cameras let go before the riders and bikes go.
  GetSession().Undo();
  if (AVehicleSkidManager* pSkids = AVehicleSkidManager::GetSingleton()) pSkids->ExpireAll();
  if (ACameraManager* pCameras = ACameraManager::GetSingleton())
  {
    // The end camera (helper 2) and the ride's (0) let go of the rider.
    for (TUINT32 uiHelper : {0u, 2u})
      if (ACameraHelper* pHelper = pCameras->GetCameraHelper(uiHelper)) pHelper->SetTargetUnit(TNULL);
  }
  TearDownHud();
  // The race's slots are those of the mini-game set.
  if (APlayerManager* pPlayers = APlayerManager::GetSingleton())
  {
    if (pPlayers->GetCurrentPlayerSet() == pPlayers->GetPlayerSet(APlayerManager::PLAYERSET_SIM)) pPlayers->SetCurrentPlayerSet(APlayerManager::PLAYERSET_MINIGAME);
  }
  // No effect outlives the berries it carries.
  if (AAniEffectManager* pEffects = AAniEffectManager::GetSingleton()) pEffects->ReleaseAllEffects();
  // The rider the bike manager made for the player goes too.
  AUnit* pRider = GetBikerUnit(0);
  if (ABikeManager* pBikes = ABikeManager::GetSingleton())
  {
    pBikes->ReturnPlayerToFoot(TPString8(), 0, TFALSE);
    pBikes->DestroyBikes();
    pBikes->ClearUnitRefs();
  }
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (pRider && pRider != m_pPlayerUnit && pUnits) pUnits->DestroyUnit(pRider);
  // The units, coins and berries go with the scene; their slots are
  // emptied.
  for (TINT32 i = 0; i <= m_iNumRivals; i++) SetBikerSlot(i, TNULL);
  m_pPlayerUnit = TNULL;
  for (AUnit*& rpUnit : m_apRivalUnits) rpUnit = TNULL;
  m_iNumRivals = 0;
  RemovePickupShadows();
  m_iNumCoins = m_iNumBerries = m_iNumJumps = 0;
  ReleaseSpectators();
  if (AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton())
    pNetworks->UnloadNetworkNamed(TPString8(m_pTrack->m_szNetwork));
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (m_bSkeletonSwapped && pTerrain && !TSystemManager::Quitted()) pTerrain->ReloadSkeleton(m_szPreviousSkeleton);
  m_bSkeletonSwapped = TFALSE;
  if (HasCharityActors(m_iLevel)) DestroyCharityActors();
  if (AMultiplexStreamPlayer* pStream = m_bMusicSelected ? AMultiplexStreamPlayer::GetSingleton() : TNULL) pStream->Stop(TTRUE);
  m_bMusicSelected = TFALSE;
  APhysicsVehicle::SetUsePlaneNormals(TFALSE);
  APhysicsVehicle::SetObjectCollisionEnabled(TFALSE);
  AMiniGameState::OnGameRemoval();
}
