// The play state's HUD: made on insertion, fed every frame, taken down on
// removal.
#include "GameInterface/ASimState.h"

#include "HUD/AHudManager.h"
#include "Helpers/AGameLoader.h"
#include "Helpers/ASimPersistData.h"
#include "Player/APlayerManager.h"
#include "Quests/AQuestManager.h"
#include "Units/AAnimalPopulationManager.h"
#include "Units/AUnit.h"

using namespace Vorlen;

// Insertion and removal mirror each other through the persisted item count record: RemoveHud
// writes it and the next InsertHud reads it back.
void ASimState::InsertHud()
{
  m_oHud.Create();
  // The barn explore mini-game gets neither the attached mini-map nor animal markers, though the
  // centre unit below is still set.
  if (!AGameLoader::IsBarnExploreMiniGame())
  {
    m_oMiniMap.AttachToHud();
    if (AAnimalPopulationManager* pAnimals = AAnimalPopulationManager::GetSingleton()) pAnimals->AddMarkersToMiniMap(&m_oMiniMap);
  }
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  TRef<AUnitProxy> oPlayer;
  // Without a player manager or a unit 0, oPlayer stays as constructed and is handed on like that.
  if (AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL) pPlayer->GetProxyRef(oPlayer);
  m_oMiniMap.SetCentreUnit(oPlayer);
  if (AHudManager* pHud = AHudManager::GetSingleton()) pHud->AddElement(&m_oItemCount, TFALSE, TTRUE, TFALSE);
  ASimPersistData* pPersist = ASimPersistData::GetSingleton();
  // m_bWritten tells a saved state from a record nobody has filled yet.
  if (pPersist && pPersist->GetItemCountHudState().m_bWritten) m_oItemCount.RestoreState(pPersist->GetItemCountHudState());
}

void ASimState::RemoveHud()
{
  // The quests let go of the set before its elements go.
  if (AQuestManager* pQuests = AQuestManager::GetSingleton()) pQuests->HideTimeLeft();
  m_oHud.Destroy();
  m_oMiniMap.DetachFromHud();
  // Saved while the element is still on the HUD.
  if (ASimPersistData* pPersist = ASimPersistData::GetSingleton()) m_oItemCount.SaveState(pPersist->GetItemCountHudState());
  m_oItemCount.RemoveFromHud();
}

void ASimState::UpdateHud()
{
  m_oMiniMap.Update(0.0f);
  m_oHud.Update();
}
