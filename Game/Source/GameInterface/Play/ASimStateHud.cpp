// The play state's HUD: made on insertion, fed every frame, taken down on
// removal.
#include "GameInterface/Play/ASimState.h"

#include "GameInterface/Loader/AGameLoader.h"
#include "HUD/AHudManager.h"
#include "Helpers/ASimPersistData.h"
#include "Player/APlayerManager.h"
#include "Quests/AQuestInstance.h"
#include "Quests/AQuestManager.h"
#include "Units/Core/AUnit.h"
#include "Units/Population/AAnimalPopulationManager.h"

using namespace Vorlen;

// Exploring the barn gets a HUD with no attached mini-map and no animal or quest markers; the
// centre unit is set in both cases.
void ASimState::InsertHud()
{
  m_oHud.Create();
  if (!AGameLoader::IsBarnExploreMiniGame())
  {
    m_oMiniMap.AttachToHud();
    if (AAnimalPopulationManager* pAnimals = AAnimalPopulationManager::GetSingleton()) pAnimals->AddMarkersToMiniMap(&m_oMiniMap);
  }
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  TRef<AUnitProxy> oPlayer;
  // With no player manager, or no unit in slot 0, oPlayer stays empty and the mini-map is handed
  // an empty reference.
  if (AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL) pPlayer->GetProxyRef(oPlayer);
  m_oMiniMap.SetCentreUnit(oPlayer);
  if (!AGameLoader::IsBarnExploreMiniGame())
    if (AQuestManager* pQuests = AQuestManager::GetSingleton()) pQuests->AddElementMarkers();
}

void ASimState::RemoveHud()
{
  m_oHud.Destroy();
  // The markers go while the mini-map is there: shown again on the next
  // insertion.
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  // A missing quest manager fails the loop's condition, so the loop ends before its first pass.
  for (TINT32 i = 0; pQuests && i < pQuests->GetNumAssignedQuests(); i++)
    if (AQuestInstance* pInstance = pQuests->GetAssignedQuest(i)) pInstance->RemoveMarkers();
  m_oMiniMap.DetachFromHud();
  m_oItemCount.RemoveFromHud();
}

void ASimState::UpdateHud()
{
  // UpdateHud is given no frame time, so the mini-map gets a step of zero.
  m_oMiniMap.Update(0.0f);
  m_oHud.Update();
}
