// The play state's links to the world's managers that come and go with it:
// the games' props (the coin spawners), the replay markers and, on removal,
// the pads' rumble.
#include "GameInterface/Play/ASimState.h"

#include "GameInterface/Loader/AGameLoader.h"
#include "Input/AInputHandler.h"
#include "MiniGame/AMiniGameCallbacks.h"
#include "Quests/AQuestManager.h"
#include "Services/AReplayService.h"

using namespace Vorlen;

void ASimState::InsertWorldLinks()
{
  AMiniGameCallbacks::PlacePlayWorldProps();
}

void ASimState::InsertReplayMarkers()
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  if (AGameLoader::IsMainGameLoaded())
    AReplayService::Get().CreateMainGameReplayMarkers(pQuests ? pQuests->GetAct() : 0, pQuests ? pQuests->GetTier() : 0);
  else if (AGameLoader::IsBarnExploreMiniGame())
    AReplayService::Get().CreateBarnExploreReplayMarkers();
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
  AMiniGameCallbacks::RemovePlayWorldProps();
  AReplayService::Get().DestroyReplayMarkers();
}
