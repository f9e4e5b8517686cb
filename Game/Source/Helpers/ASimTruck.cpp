/*
 * Manages one truck unit with its collision mesh, and hides a fixed cast of characters for a
 * scene. Both parts share ms_pState, which lives from Create to Destroy. UpdateForTimeOfDay drives
 * the truck through Place and Hide, while SetCharactersHidden is called separately and remembers
 * in the state whom to show again and where the player stood. Both use MovePlayerToSafePosition.
 * Goals and units are looked up anew in each call, and a missing one makes the step do nothing.
 */
#include "Helpers/ASimTruck.h"

#include "Assets/AModelInstance.h"
#include "Physics/ACollisionObjectMesh.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "Render/TManagedModel.h"
#include "Render/TModel.h"
#include "Render/TSceneObject.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/ABikeSteer.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitNameManager.h"
#include "Units/Core/AVisibleUnit.h"

using namespace Vorlen;

ASimTruck::State* ASimTruck::ms_pState = TNULL;

// An entry's index is its bit in m_uiHiddenMask: "nb_bull" at index 15 has 0x8000. The mask has
// room for 32 names.
const char* const ASimTruck::ms_aszCharacterNames[NUM_CHARACTERS] = {"tovin",  "rennick", "tobyn",  "brodie", "linnea", "leofric", "hobart",  "gwenda",
                                                                     "ulric",  "orla",    "marek",  "ormond", "lorcan", "halvard", "alwyn",   "nb_bull"};

namespace {

AUnit* SimTruckPlayer()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  APlayerSet* pSet = pPlayers ? pPlayers->GetCurrentPlayerSet() : TNULL;
  return pSet ? pSet->GetHumanPlayerUnit(0) : TNULL;
}

AInteriorGoal* SimTruckGoal(const char* a_szName)
{
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  AInteriorNetwork* pNetwork = pNetworks ? pNetworks->FindNetwork(TPString8("park2")) : TNULL;
  return pNetwork ? pNetwork->GetGoalInArea(TPString8(a_szName), -1) : TNULL;
}

AVisibleUnit* SimTruckVisible(AUnit* a_pUnit)
{
  return a_pUnit && a_pUnit->IsA(&TGetClass(AVisibleUnit)) ? static_cast<AVisibleUnit*>(a_pUnit) : TNULL;
}

// Moves the model and the steering together, so that the drawn truck and the unit's own position
// agree. The truck must not be null; a missing model or steering is skipped.
void SimTruckSetMatrix(AUnit* a_pTruck, const TMatrix44& a_rMatrix)
{
  AVisibleUnit* pVisible = SimTruckVisible(a_pTruck);
  if (AModelInstance* pInstance = pVisible ? pVisible->GetModelInstance() : TNULL) pInstance->SetTransform(a_rMatrix);
  if (ASteer* pSteer = a_pTruck->GetSteer())
  {
    pSteer->SetPosition(a_rMatrix.GetTranslation());
    pSteer->SetDirection(TVector4(a_rMatrix.m_f21, a_rMatrix.m_f22, a_rMatrix.m_f23, 1.0f));
  }
}

}  // namespace

// Pairs with Destroy: Setup expects a state that holds no truck or collision object yet. It leaves
// the truck placed at its goal, hence the separate Hide.
TBOOL ASimTruck::Create(TBOOL a_bKeepShown)
{
  if (!ms_pState) ms_pState = new State;
  Setup();
  if (!a_bKeepShown) Hide();
  return TTRUE;
}

// Characters should be shown again before this call, since the mask that tells which ones to
// restore is deleted with the state.
void ASimTruck::Destroy()
{
  if (!ms_pState) return;
  Teardown();
  delete ms_pState;
  ms_pState = TNULL;
}

void ASimTruck::Setup()
{
  // The farmer's arrival and departure sequences ("farmer_arive.tso",
  // "farmer_depart.tso") are loaded by the sequence controller once it
  // loads sequences.
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnit* pTruck = pUnits ? pUnits->SpawnUnitByNameAt("actor_ss_truck_ntrailer", TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(1.0f, 0.0f, 0.0f, 1.0f)) : TNULL;
  // Cleared first, so that after a failed spawn GetTruckUnit gives null and the other methods
  // leave the truck alone.
  ms_pState->m_oTruck = TNULL;
  if (pTruck)
  {
    AVisibleUnit* pVisible = SimTruckVisible(pTruck);
    if (AModelInstance* pInstance = pVisible ? pVisible->GetModelInstance() : TNULL) pInstance->DisableSkinHDLighting();
    pTruck->GetProxyRef(ms_pState->m_oTruck);
  }
  // Puts the truck at its goal before the mesh is built from its scene object. No collision object
  // exists yet, so this call enables none.
  Place();
  AVisibleUnit* pVisible = SimTruckVisible(pTruck);
  AModelInstance* pInstance = pVisible ? pVisible->GetModelInstance() : TNULL;
  TSceneObject* pSceneObject = pInstance ? pInstance->GetSceneObject() : TNULL;
  TModel* pModel = pSceneObject && pSceneObject->GetModelRef() ? pSceneObject->GetModelRef()->GetModel() : TNULL;
  // A model without collision meshes leaves m_pCollision null, which Place and Hide check for.
  if (pModel && pModel->GetNumCollisionMeshes() > 0)
  {
    ACollisionObjectMesh* pMesh = new ACollisionObjectMesh;
    pMesh->CreateFromSceneObject(pSceneObject);
    ms_pState->m_pCollision = pMesh;
  }
  ms_pState->m_bCharactersHidden = TFALSE;
  ms_pState->m_uiHiddenMask = 0;
  ms_pState->m_vSavedPlayerPosition = TVector4(0.0f, 0.0f, 0.0f, 0.0f);
}

void ASimTruck::Teardown()
{
  // Made from the truck's scene object, so it goes before the unit is destroyed.
  delete ms_pState->m_pCollision;
  ms_pState->m_pCollision = TNULL;
  if (AUnit* pTruck = GetTruckUnit())
    if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnits->DestroyUnit(pTruck);
  ms_pState->m_oTruck = TNULL;
  ms_pState->m_bCharactersHidden = TFALSE;
  ms_pState->m_vSavedPlayerPosition = TVector4(0.0f, 0.0f, 0.0f, 0.0f);
}

AUnit* ASimTruck::GetTruckUnit()
{
  return ms_pState && ms_pState->m_oTruck.Get() ? ms_pState->m_oTruck->GetUnit() : TNULL;
}

void ASimTruck::Place()
{
  AInteriorGoal* pGoal = SimTruckGoal("simtruckgoal");
  if (!pGoal || !ms_pState) return;
  const TVector4& d = pGoal->GetFacing();
  TVector4 p;
  pGoal->GetPosition(p);
  // The facing is the second axis and -Y the third. The first, (d.z, 0, -d.x), is at right angles
  // to both: a facing of (0, 0, 1) gives (1, 0, 0). The goal's position comes last.
  const TMatrix44 oMatrix(d.z, 0.0f, -d.x, 0.0f, d.x, d.y, d.z, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, p.x, p.y, p.z, 1.0f);
  AUnit* pTruck = GetTruckUnit();
  if (!pTruck) return;
  SimTruckSetMatrix(pTruck, oMatrix);
  if (AVisibleUnit* pVisible = SimTruckVisible(pTruck)) pVisible->SetVisible(TTRUE);
  if (ACollisionObject* pCollision = ms_pState->m_pCollision)
  {
    // An enabled object is disabled first, so every call goes through a fresh Enable after the
    // truck has moved.
    if (pCollision->IsEnabled()) pCollision->Disable();
    pCollision->Enable();
  }
}

void ASimTruck::Hide()
{
  AUnit* pTruck = GetTruckUnit();
  // Covers a missing state as well, since GetTruckUnit gives null then; ms_pState can be used
  // below without a test.
  if (!pTruck) return;
  SimTruckSetMatrix(pTruck, TMatrix44::IDENTITY);
  if (AVisibleUnit* pVisible = SimTruckVisible(pTruck)) pVisible->SetVisible(TFALSE);
  if (ms_pState->m_pCollision && ms_pState->m_pCollision->IsEnabled()) ms_pState->m_pCollision->Disable();
}

// Changes visibility alone. After Hide the truck is at the identity matrix with its collision off,
// and only Place brings both back.
void ASimTruck::Show()
{
  if (AVisibleUnit* pVisible = SimTruckVisible(GetTruckUnit())) pVisible->SetVisible(TTRUE);
}

void ASimTruck::MovePlayerToSafePosition(TBOOL a_bOnlyNearTruck)
{
  AUnit* pPlayer = SimTruckPlayer();
  ASteer* pSteer = pPlayer ? pPlayer->GetSteer() : TNULL;
  if (!pSteer) return;
  if (a_bOnlyNearTruck)
  {
    AInteriorGoal* pTruckGoal = SimTruckGoal("simtruckgoal");
    if (!pTruckGoal) return;
    TVector4 vGoal;
    pTruckGoal->GetPosition(vGoal);
    const TVector4& rPlayer = pSteer->GetPositionRef();
    const TFLOAT fX = rPlayer.x - vGoal.x, fZ = rPlayer.z - vGoal.z;
    // Compares squares, 16 being 4 * 4, and ignores height. Offsets of 3 and 2 give 13 and the
    // player is moved; 3 and 3 give 18 and he stays.
    if (fX * fX + fZ * fZ > 16.0f) return;
  }
  AInteriorGoal* pSafe = SimTruckGoal("farmersafepos");
  if (!pSafe) return;
  TVector4 vSafe;
  pSafe->GetPosition(vSafe);
  pSteer->SetPosition(vSafe);
}

// The player's visibility and bike are set on every call; the named characters and the player's
// position are touched only when the hidden state changes.
void ASimTruck::SetCharactersHidden(TBOOL a_bHidden)
{
  AUnit* pPlayer = SimTruckPlayer();
  if (pPlayer)
  {
    if (AVisibleUnit* pVisible = SimTruckVisible(pPlayer)) pVisible->SetVisible(!a_bHidden);
    if (pPlayer->GetSteer() && pPlayer->GetSteer()->IsA(&TGetClass(ABikeSteer)))
    {
      ABikeSteer* pBike = static_cast<ABikeSteer*>(pPlayer->GetSteer());
      if (a_bHidden)
        pBike->Freeze(TTRUE);
      else
        pBike->Unfreeze();
    }
  }
  // A second hide in a row must stop here: it would find the characters already invisible and
  // clear their bits, and would save the safe position over the player's real one.
  if (!ms_pState || a_bHidden == ms_pState->m_bCharactersHidden) return;
  AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
  for (TINT32 i = 0; i < NUM_CHARACTERS; i++)
  {
    AUnit* pUnit = pNames ? pNames->FindUnit(TPString8(ms_aszCharacterNames[i])) : TNULL;
    AVisibleUnit* pVisible = pUnit && !pUnit->IsMarkedForDeletion() ? SimTruckVisible(pUnit) : TNULL;
    const TUINT32 uiBit = 1u << i;
    if (a_bHidden)
    {
      // The bit is cleared before the test, so a character that is absent or already invisible
      // isn't shown by the later restore.
      ms_pState->m_uiHiddenMask &= ~uiBit;
      if (!pVisible || !pVisible->IsVisible()) continue;
      ms_pState->m_uiHiddenMask |= uiBit;
      pVisible->SetVisible(TFALSE);
    }
    else if (pVisible)
    {
      // Works both ways: a character with a clear bit that has become visible meanwhile is hidden
      // again.
      const TBOOL bWasShown = (ms_pState->m_uiHiddenMask & uiBit) != 0;
      if (pVisible->IsVisible() != bWasShown) pVisible->SetVisible(bWasShown);
    }
  }
  if (a_bHidden)
  {
    // The position has to be saved before the move on the next line overwrites it.
    if (pPlayer && pPlayer->GetSteer()) ms_pState->m_vSavedPlayerPosition = pPlayer->GetSteer()->GetPositionRef();
    MovePlayerToSafePosition(TFALSE);
  }
  else if (pPlayer && pPlayer->GetSteer())
    pPlayer->GetSteer()->SetPosition(ms_pState->m_vSavedPlayerPosition);
  ms_pState->m_bCharactersHidden = a_bHidden;
}

void ASimTruck::UpdateForTimeOfDay(TBOOL a_bNight)
{
  if (a_bNight)
  {
    // The player is moved before the truck is placed, so it doesn't appear on top of him.
    MovePlayerToSafePosition(TTRUE);
    Place();
  }
  else
    Hide();
}
