/*
 * Runs a timed coin pickup run as a game state and keeps the stump and lever units that stand in
 * the interior network. The units are tied to the play world through callbacks rather than to a
 * run, so they are held in static arrays that outlive a single state object. A run is configured
 * through static values, with setters registered by name in the function table. Insertion picks
 * the load state, activation and deactivation take and release the player's controls, and removal
 * undoes whatever the run had set up by then.
 */
#include "MiniGame/CoinPickup/ACoinPickupMicroGame.h"

#include <float.h>
#include <stdio.h>

#include "Assets/AModelInstance.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "FSM/AFunctionPointer.h"
#include "FSM/AFunctionTable.h"
#include "Helpers/ABikeManager.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/AHintManager.h"
#include "MiniGame/AMiniGameCallbacks.h"
#include "MiniGame/AMiniGamePlayerUnit.h"
#include "MiniGame/AMiniGameSplineFile.h"
#include "MiniGame/AReplayManager.h"
#include "Services/ALoadScreenService.h"
#include "Services/AStateStackService.h"
#include "Sound/AMusicManager.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/ACoinPickupCoinItem.h"
#include "Units/Core/AUnitManager.h"

using namespace Vorlen;

AFunctionTable ACoinPickupMicroGame::ms_oFunctionTable(&TGetClass(ACoinPickupMicroGame), TNULL);

TDEFINE_CLASS_CREATE(ACoinPickupMicroGame)
TDEFINE_CLASS_RECORD(ACoinPickupMicroGame, AGameState, 1, 0)

const char* const ACoinPickupMicroGame::TRAIL_SYMBOLS[NUM_COIN_TRAILS] = {"cointrail1", "cointrail2", "cointrail3", "cointrail4",
                                                                          "cointrail5", "cointrail6", "cointrail7", "cointrail_barn"};
TFLOAT ACoinPickupMicroGame::ms_fTimeLimit = 30.0f;
TINT32 ACoinPickupMicroGame::ms_iSplineID = -1;
TINT32 ACoinPickupMicroGame::ms_iNumberOfCoins = 60;
// The two arrays run in parallel: slot i holds the pair placed at goal number i + 1. Either entry
// can be null, so check each before use.
AUnit* ACoinPickupMicroGame::ms_apCoinStumps[MAX_COIN_SPAWNERS] = {};
AUnit* ACoinPickupMicroGame::ms_apCoinLevers[MAX_COIN_SPAWNERS] = {};
// Stays at -1 until a lever model has been found to look the bone up on.
TINT32 ACoinPickupMicroGame::ms_iPlayerLocBone = -1;

namespace {

// The coin spawners stand in the play world while the play state is in.
[[maybe_unused]] const TBOOL g_bCoinPickupProps = AMiniGameCallbacks::AddPlayWorldProps(&ACoinPickupMicroGame::SpawnCoinSpawners, &ACoinPickupMicroGame::RemoveCoinSpawners);

}  // namespace

// The class and its script functions

void ACoinPickupMicroGame::InitialiseClass()
{
  ms_oFunctionTable.Initialise(TNULL);
  ms_oFunctionTable.AddFunction(new AFunctionPointer1Args<TFLOAT>("SetTimeLimit", &ACoinPickupMicroGame::SetTimeLimit));
  ms_oFunctionTable.AddFunction(new AFunctionPointer1Args<TINT32>("SetSplineID", &ACoinPickupMicroGame::SetSplineID));
  ms_oFunctionTable.AddFunction(new AFunctionPointer1Args<TINT32>("SetNumberOfCoins", &ACoinPickupMicroGame::SetNumberOfCoins));
}

void ACoinPickupMicroGame::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

AFunctionTable* ACoinPickupMicroGame::GetFunctionTable()
{
  return &ms_oFunctionTable;
}

ACoinPickupMicroGame::ACoinPickupMicroGame()
{
  SetInputMapIfKnown("NormalPastrel");
  m_oMessage.m_fHoldTime = MESSAGE_HOLD;
}

ACoinPickupMicroGame::~ACoinPickupMicroGame()
{
  // The player is merely referenced, so the pointer is dropped, while the trail is owned and
  // deleted. After OnRemoval the trail is already null and the delete does nothing.
  m_pPlayer = TNULL;
  delete m_pTrail;
}

// The spawners

void ACoinPickupMicroGame::SpawnCoinSpawners()
{
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  AInteriorNetwork* pNetwork = pNetworks ? pNetworks->GetNetwork() : TNULL;
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pNetwork || !pUnits) return;
  // The count serves as the highest goal number to try, so goals need to be numbered from 01
  // without gaps.
  const TINT32 iCount = pNetwork->CountGoalsMatching("stumppos");
  const TPString8 oStump("coinspawnerstump"), oLever("coinspawnerlever");
  for (TINT32 i = 1; i <= iCount && i <= MAX_COIN_SPAWNERS; i++)
  {
    char szGoal[32];
    // Goal numbers start at 1 and are padded to two digits: i = 3 looks up "stumppos03" and fills
    // slot 2.
    snprintf(szGoal, sizeof(szGoal), "stumppos%02d", int(i));
    AInteriorGoal* pGoal = pNetwork->FindExistingGoal(szGoal);
    if (!pGoal) continue;
    TVector4 vFacing = pGoal->GetFacing();
    // A facing shorter than 0.1 (squared, 0.01) counts as no direction and is replaced by the x
    // axis. For example (0.05, 0, 0.05) gives 0.005 and is replaced, while (0.1, 0, 0.1) gives
    // 0.02 and is kept.
    if (vFacing.x * vFacing.x + vFacing.y * vFacing.y + vFacing.z * vFacing.z < 0.01f) vFacing = TVector4(1.0f, 0.0f, 0.0f, 0.0f);
    const TVector4 vOffset(0.0f, 0.0f, 0.0f, 0.0f);
    AUnit* pStump = pUnits->SpawnUnitInInterior(oStump, vOffset, pNetwork, pGoal, TNULL);
    AUnit* pLever = pUnits->SpawnUnitInInterior(oLever, vOffset, pNetwork, pGoal, TNULL);
    // The two spawns can fail independently, so each unit is checked by itself.
    for (AUnit* pUnit : {pStump, pLever})
    {
      if (!pUnit) continue;
      pUnit->SetDirection(vFacing);
      pUnit->RemoveShadow();
    }
    ms_apCoinStumps[i - 1] = pStump;
    ms_apCoinLevers[i - 1] = pLever;
  }
  // The bone is read from the first lever alone, as the levers are all spawned from the same name.
  // The type check must come before the cast, since the array holds plain units. With no usable
  // lever here, the earlier bone number stays.
  AAnimatedUnit* pLever = ms_apCoinLevers[0] && ms_apCoinLevers[0]->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(ms_apCoinLevers[0]) : TNULL;
  if (AModelInstance* pModel = pLever ? pLever->GetModelInstance() : TNULL) ms_iPlayerLocBone = pModel->GetBoneID(TPString8("player_loc"));
}

void ACoinPickupMicroGame::RemoveCoinSpawners()
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  for (TINT32 i = 0; i < MAX_COIN_SPAWNERS; i++)
  {
    if (ms_apCoinStumps[i] && pUnits)
    {
      pUnits->DestroyUnit(ms_apCoinStumps[i]);
      if (ms_apCoinLevers[i]) pUnits->DestroyUnit(ms_apCoinLevers[i]);
    }
    // Slots are cleared even when the unit manager is gone, so that no later search follows a
    // stale pointer.
    ms_apCoinStumps[i] = TNULL;
    ms_apCoinLevers[i] = TNULL;
  }
}

// Scans the slots by squared distance, which orders them as true distance would without the square
// root. Both results are null when no stump qualifies, and the lever can be null beside a valid
// stump.
void ACoinPickupMicroGame::FindNearestCoinSpawner(const TVector4& a_rPoint, AUnit*& a_rpStump, AUnit*& a_rpLever)
{
  a_rpStump = a_rpLever = TNULL;
  TFLOAT fBest = FLT_MAX;
  for (TINT32 i = 0; i < MAX_COIN_SPAWNERS; i++)
  {
    AUnit* pStump = ms_apCoinStumps[i];
    ASteer* pSteer = pStump ? pStump->GetSteer() : TNULL;
    if (!pSteer) continue;
    TVector4 vPosition;
    pSteer->GetPosition(vPosition);
    const TFLOAT fDistance = TVector4::DistanceSq(vPosition, a_rPoint);
    // On a tie the lower slot wins.
    if (fDistance >= fBest) continue;
    fBest = fDistance;
    a_rpStump = pStump;
    a_rpLever = ms_apCoinLevers[i];
  }
}

// Commands

TBOOL ACoinPickupMicroGame::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  // Outside load state 1 commands are swallowed here, so neither the menu, the camera nor the base
  // class reacts to them.
  if (m_eLoadState != 1) return TTRUE;
  if (a_eCommand == AInputCommand_Cancel || a_eCommand == AInputCommand_Quit)
  {
    AStateStackService::Get().Request(AScreenRequest(AScreenRequest::KIND_START_MENU));
    return TTRUE;
  }
  if (a_eCommand == AInputCommand_Leave)
  {
    Remove();
    return TTRUE;
  }
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACameraHelper* pHelper = pCameras ? pCameras->GetCurrentCameraHelper() : TNULL;
  // The camera helper gets the command before the base class, and one it handles goes no further.
  if (pHelper && pHelper->ProcessCommand(a_eCommand, a_pEvent)) return TTRUE;
  return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

// Free roam takes precedence over the barn; the result is null when neither state is found.
AGameState* ACoinPickupMicroGame::FindSimState()
{
  AStateStackService& rStates = AStateStackService::Get();
  AGameState* pState = rStates.FindState(AGameMode::MODE_FREE_ROAM);
  return pState ? pState : rStates.FindState(AGameMode::MODE_BARN);
}

// Life

void ACoinPickupMicroGame::OnInsertion()
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // The condition groups as (no terrain or terrain loaded) ? 2 : 0, so a missing terrain interface
  // skips the wait instead of leaving the state at 0.
  m_eLoadState = !pTerrain || pTerrain->IsLoaded() ? 2 : 0;
  m_fLoadTime = 0.0f;
  if (m_eLoadState == 0)
  {
    // The load screen shows, without music, while the terrain comes in.
    ALoadScreenService::Get().StartLoadScreen();
    if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->SetEnabled(TFALSE, TTRUE);
  }
  // Hints stay off for the whole insertion; OnRemoval turns them back on.
  if (AHintManager* pHints = AHintManager::GetSingleton()) pHints->Activate(TFALSE);
  AGameState::OnInsertion();
}

void ACoinPickupMicroGame::OnActivate()
{
  // Without a camera helper: the ride's camera on a bike, else the chase.
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  // A helper that is already set is left alone, so reactivation does not replace the current
  // camera.
  if (pCameras && !pCameras->GetCurrentCameraHelper())
  {
    ABikeManager* pBikes = ABikeManager::GetSingleton();
    if (pBikes && pBikes->IsActive())
      pCameras->SetCameraHelper(0u);
    else
      pCameras->SetSplitscreenCameraHelper(1u);
  }
  // The state can be activated before it has a player, in which case there are no controls to
  // take.
  if (m_pPlayer) SetPlayerControl(TTRUE);
  AGameState::OnActivate();
}

void ACoinPickupMicroGame::OnDeactivate()
{
  if (m_pPlayer) SetPlayerControl(TFALSE);
  AGameState::OnDeactivate();
}

// Can run at any stage of the run, including before it has started: each piece of cleanup depends
// on its own flag, count or pointer, which is reset afterwards so that a second pass does nothing.
void ACoinPickupMicroGame::OnRemoval()
{
  for (TINT32 i = 0; i < m_iNumCoins; i++)
  {
    if (m_apCoins[i]) m_apCoins[i]->Destroy();
    m_apCoins[i] = TNULL;
  }
  m_iNumCoins = 0;
  if (m_bClockShown) m_oTimeLeftHud.RemoveFromHud();
  m_bClockShown = TFALSE;
  // The flag ties the pop to a suspension made by this run; popping without one would unbalance
  // the time manager's update states.
  if (m_bTimeSuspended)
  {
    if (AGameTimeManager* pTime = AGameTimeManager::GetSingleton()) pTime->PopUpdateState();
    if (AReplayManager* pReplays = AReplayManager::GetSingleton())
    {
      pReplays->SetMarkersSuppressed(TFALSE);
      pReplays->HideReplayMarkers();
    }
    m_bTimeSuspended = TFALSE;
  }
  // Must come before the player pointer is cleared, because the control component is looked up
  // through it. Otherwise the inventory would stay blocked and conversations disabled.
  if (m_pPlayer) SetPlayerControl(TFALSE);
  m_pPlayer = TNULL;
  delete m_pTrail;
  m_pTrail = TNULL;
  if (AHintManager* pHints = AHintManager::GetSingleton()) pHints->Activate(TTRUE);
  AGameState::OnRemoval();
}

// While the run holds the player: no inventory, no conversations.
void ACoinPickupMicroGame::SetPlayerControl(TBOOL a_bRunning)
{
  // A player without a control component is skipped. The two calls take opposite values: true
  // blocks the inventory and disables conversations, false restores both.
  if (APlayerControlComponent* pControl = AMiniGamePlayerUnit::ControlOf(m_pPlayer))
  {
    pControl->SetInventoryBlocked(a_bRunning);
    pControl->SetConversationEnabled(!a_bRunning);
  }
}
