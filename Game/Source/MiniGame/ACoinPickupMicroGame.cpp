/*
 * Places a stump and a lever at the numbered goals of the interior network and takes them away
 * again. Both functions are handed to AMiniGameCallbacks during static initialisation and work
 * without an instance of the class. They share two static arrays in which slot n - 1 holds the
 * units of goal n.
 */
#include "MiniGame/ACoinPickupMicroGame.h"

#include <stdio.h>

#include "Assets/AModelInstance.h"
#include "MiniGame/AMiniGameCallbacks.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "Units/AAnimatedUnit.h"
#include "Units/AUnitManager.h"

using namespace Vorlen;

TDEFINE_CLASS(ACoinPickupMicroGame, AGameState, 1, 0)

AUnit* ACoinPickupMicroGame::ms_apCoinStumps[MAX_COIN_SPAWNERS] = {};
AUnit* ACoinPickupMicroGame::ms_apCoinLevers[MAX_COIN_SPAWNERS] = {};
// Stays -1 until a spawn finds a model on the first lever.
TINT32 ACoinPickupMicroGame::ms_iPlayerLocBone = -1;

namespace {

// The coin spawners stand in the play world while the play state is in.
[[maybe_unused]] const TBOOL g_bCoinPickupProps = AMiniGameCallbacks::AddPlayWorldProps(&ACoinPickupMicroGame::SpawnCoinSpawners, &ACoinPickupMicroGame::RemoveCoinSpawners);

}  // namespace

void ACoinPickupMicroGame::SpawnCoinSpawners()
{
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  AInteriorNetwork* pNetwork = pNetworks ? pNetworks->GetNetwork() : TNULL;
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pNetwork || !pUnits) return;
  const TINT32 iCount = pNetwork->CountGoalsMatching("stumppos");
  const TPString8 oStump("coinspawnerstump"), oLever("coinspawnerlever");
  for (TINT32 i = 1; i <= iCount && i <= MAX_COIN_SPAWNERS; i++)
  {
    char szGoal[32];
    // Goal numbers start at 1 and have two digits: i = 3 looks for "stumppos03" and fills slot 2.
    snprintf(szGoal, sizeof(szGoal), "stumppos%02d", int(i));
    AInteriorGoal* pGoal = pNetwork->FindGoal(szGoal);
    if (!pGoal) continue;
    TVector4 vFacing = pGoal->GetFacing();
    // A facing shorter than 0.1 (squared length below 0.01) gives no usable direction, so the x
    // axis stands in.
    if (vFacing.x * vFacing.x + vFacing.y * vFacing.y + vFacing.z * vFacing.z < 0.01f) vFacing = TVector4(1.0f, 0.0f, 0.0f, 0.0f);
    const TVector4 vOffset(0.0f, 0.0f, 0.0f, 0.0f);
    AUnit* pStump = pUnits->SpawnUnitInInterior(oStump, vOffset, pNetwork, pGoal, TNULL);
    AUnit* pLever = pUnits->SpawnUnitInInterior(oLever, vOffset, pNetwork, pGoal, TNULL);
    for (AUnit* pUnit : {pStump, pLever})
    {
      // Either spawn may have returned null.
      if (!pUnit) continue;
      pUnit->SetDirection(vFacing);
      pUnit->RemoveShadow();
    }
    ms_apCoinStumps[i - 1] = pStump;
    ms_apCoinLevers[i - 1] = pLever;
  }
  // The type check must pass before the static cast. Only the first lever is asked, and its bone
  // id is stored once for the class.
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
    // Emptied even when there is no unit manager, so no old pointer is left for a later removal.
    ms_apCoinStumps[i] = TNULL;
    ms_apCoinLevers[i] = TNULL;
  }
}
