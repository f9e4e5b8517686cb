// The play state's links to the world's managers that come and go with it:
// the coin spawners, the replay markers and, on removal, the pads' rumble.
#include "GameInterface/ASimState.h"

#include "Helpers/AGameLoader.h"
#include "Input/AInputHandler.h"
#include "MiniGame/ACoinPickupMicroGame.h"
#include "MiniGame/AReplayManager.h"

using namespace Vorlen;

void ASimState::InsertWorldLinks()
{
  ACoinPickupMicroGame::SpawnCoinSpawners();
}

void ASimState::InsertReplayMarkers()
{
  AReplayManager* pReplays = AReplayManager::GetSingleton();
  if (!pReplays) return;
  if (AGameLoader::IsMainGameLoaded())
    pReplays->CreateMainGameReplayMarkers();
  else if (AGameLoader::IsBarnExploreMiniGame())
    pReplays->CreateBarnExploreReplayMarkers();
}

void ASimState::StopRumble()
{
  AInputHandler* pInput = AInputHandler::GetSingleton();
  if (!pInput) return;
  pInput->StopAllRumbles();
  if (pInput->GetMainController()) pInput->StopRumble(pInput->GetMainController());
}

void ASimState::RemoveWorldLinks()
{
  ACoinPickupMicroGame::RemoveCoinSpawners();
  if (AReplayManager* pReplays = AReplayManager::GetSingleton()) pReplays->DestroyReplayMarkers();
}
