// The companion "tamsin" riding on the player's head: put back on
// insertion when the persistent data says she rode there when the play
// state was last left, and that riding noted again on removal.
#include "GameInterface/Play/ASimState.h"

#include "Animation/AAnimatableObject.h"
#include "Helpers/ASimPersistData.h"
#include "Player/APlayerManager.h"
#include "Services/AStateStackService.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitNameManager.h"
#include "Units/Population/AAnimalPopulationManager.h"

using namespace Vorlen;

namespace {

// Gives null for a null unit or one that is not animated, so the caller can compare bodies without
// casting unchecked.
AAnimatableObject* SimCompanionBody(AUnit* a_pUnit)
{
  return a_pUnit && a_pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject() : TNULL;
}

}  // namespace

// Works in two steps: the first puts the companion back on the player's head if the persistent
// data asks for it, the second sets up her steering whether or not she was carried.
void ASimState::InsertCompanion()
{
  const TPString8 oName("tamsin");
  ASimPersistData* pPersist = ASimPersistData::GetSingleton();
  AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnit* pPlayer = GetPlayer();
  if (pPersist && pPersist->IsCarryingTamsin() && pNames)
  {
    AUnit* pCompanion = pNames->FindUnit(oName);
    // A companion already in the world is reused. Only when none is found is one spawned, at the
    // origin, and attached to the head afterwards.
    if (!pCompanion && pUnits)
    {
      pCompanion = pUnits->SpawnUnitByNameAt(oName, TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, 1.0f, 0.0f));
      if (pCompanion)
      {
        // Registers the new unit under the name, so that the lookup by name in the second step
        // finds it as well.
        pNames->SetUnitName(oName, pCompanion->GetId());
        m_bCompanionSpawned = TTRUE;
      }
    }
    if (pCompanion)
    {
      pCompanion->SetStateBit3(TFALSE);
      if (pPlayer && pPlayer->IsA(&TGetClass(AAnimatedUnit))) static_cast<AAnimatedUnit*>(pPlayer)->AttachUnit(pCompanion, TPString8("c_head"));
      pCompanion->SetStateBit5(TTRUE);
      // The note is spent once she is back; if no companion could be had it stays set.
      pPersist->SetCarryingTamsin(TFALSE);
      if (AAnimalPopulationManager* pAnimals = AAnimalPopulationManager::GetSingleton()) pAnimals->RemoveMarker(pCompanion);
    }
  }
  AStateStackService* pStates = AStateStackService::GetStack();
  AGameState* pCurrent = pStates ? pStates->GetCurrentState() : TNULL;
  // The steering is touched only when the current state is exactly the play state, not one derived
  // from it.
  if (!pCurrent || pCurrent->GetClass() != &TGetClass(ASimState) || !pNames) return;
  AUnit* pCompanion = pNames->FindUnit(oName);
  ASteer* pSteer = pCompanion ? pCompanion->GetSteer() : TNULL;
  if (!pSteer) return;
  pSteer->OnUpdate(0.25f);
  if (!pSteer->IsA(&TGetClass(AInteriorSteer))) return;
  AInteriorSteer* pInterior = static_cast<AInteriorSteer*>(pSteer);
  // The two bits are added to the flags already there, so the others survive.
  pInterior->SetFlags(pInterior->GetFlags() | 0x180);
  pInterior->SetCollisionFlag(TTRUE);
  pInterior->SetSteerMode(1);
}

void ASimState::RemoveCompanion()
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  ASimPersistData* pPersist = ASimPersistData::GetSingleton();
  AUnit* pCompanion = pUnits ? pUnits->FindUnitOfType(TPString8("tamsin")) : TNULL;
  // Cleared first and set again only if she is found on the player's head, so an old note cannot
  // outlast a dismount.
  if (pPersist) pPersist->SetCarryingTamsin(TFALSE);
  AAnimatableObject* pBody = SimCompanionBody(pCompanion);
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AAnimatableObject* pPlayerBody = SimCompanionBody(pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL);
  // She counts as riding only when her body's parent is player 0's body; both must exist, or two
  // nulls would compare equal.
  if (pBody && pPlayerBody && pBody->GetAttachedParent() == pPlayerBody)
  {
    if (pPersist) pPersist->SetCarryingTamsin(TTRUE);
    // Only a unit that InsertCompanion spawned is destroyed; one that was in the world before
    // stays there.
    if (m_bCompanionSpawned && pUnits) pUnits->DestroyUnit(pCompanion);
  }
  m_bCompanionSpawned = TFALSE;
  m_oCompanion.Release();
}
