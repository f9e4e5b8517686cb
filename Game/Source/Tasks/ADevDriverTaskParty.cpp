// "-devparty": the screen the main menu's party item opens, without the
// way to it by keys; "-devfrontstate <class>": a front-end screen the menu has no
// item for (the attract and language screens) pushed by its class name;
// the play facts of the mini-game being played at a key script's marks.
#include "Tasks/ADevDriverTask.h"

#include "GameInterface/Party/AAnticGameOverState.h"
#include "GameInterface/FrontEnd/AFrontEndMainMenuState2.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Party/AMiniGameInstructionState.h"
#include "GameInterface/Play/ASimState.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "MiniGame/AMiniGameCallbacks.h"
#include "MiniGame/AMiniGameResult.h"
#include "Services/AGameMode.h"
#include "Services/AMiniGameService.h"
#include "Vorlen/TUtil.h"

#include <cstdio>
#include <cstring>

using namespace Vorlen;

void ADevDriverTask::Dev_UpdatePartyRequest()
{
  if (ms_oState.m_bDevPartyStarted || !Dev_HasOption("-devparty") || !AFrontEndMainMenuState2::IsCurrent()) return;
  // With a key script, from the frame after its clock started on the menu.
  if (Dev_HasOption("-devkeys") && !ms_oState.m_bDevKeysMenuSeen) return;
  AGameStateController* pStates = AGameStateController::GetSingleton();
  if (!pStates) return;
  ms_oState.m_bDevPartyStarted = TTRUE;
  TUtil::Log(TUtil::LogType_Info, "[devparty] opening the party mode (frontend.antics %d)\n", AGameLoader::ms_iDevFrontEndAntics);
  pStates->PushState(AFrontEndMainMenuState2::CreatePartyState());
}

void ADevDriverTask::Dev_UpdateFrontEndStateRequest()
{
  const char* szAfter = TNULL;
  if (ms_oState.m_bDevFrontEndStatePushed || !Dev_HasOption("-devfrontstate", &szAfter) || !AFrontEndMainMenuState2::IsCurrent()) return;
  if (Dev_HasOption("-devkeys") && !ms_oState.m_bDevKeysMenuSeen) return;
  AGameStateController* pStates = AGameStateController::GetSingleton();
  if (!pStates) return;
  ms_oState.m_bDevFrontEndStatePushed = TTRUE;
  char szClass[64] = {};
  if (sscanf(szAfter, " %63s", szClass) != 1) return;
  // Front-end screens only: the class must be a game state of that kind.
  if (strncmp(szClass, "AFrontEnd", 9) != 0)
  {
    TUtil::Log(TUtil::LogType_Warning, "[devfrontstate] '%s' is no front-end screen\n", szClass);
    return;
  }
  TUtil::Log(TUtil::LogType_Info, "[devfrontstate] pushing %s\n", szClass);
  pStates->PushStateByName(szClass);
}

namespace {

// A lost game of two score lines and a total, for the screens alone: its
// trophy screen offers to play again, which only ends the screens.
AMiniGameResult* GameLoaderDevPartyResults()
{
  static AMiniGameResult s_oResults;
  AMiniGameResult::Player& rPlayer = s_oResults.m_aPlayers[0];
  rPlayer.m_iNumLines = 0;
  rPlayer.AddLine(u"Hits", 12);
  rPlayer.AddLine(u"Bonus", 30);
  rPlayer.SetTotal(u"Total", 42);
  s_oResults.m_bWon = TFALSE;
  return &s_oResults;
}

}  // namespace

void ADevDriverTask::Dev_UpdatePartyResultsRequest()
{
  if (ms_oState.m_iDevPartyResultsStep >= 2 || !Dev_HasOption("-devpartyresults") || !AGameMode::IsMainGameLoaded()) return;
  AGameStateController* pStates = AGameStateController::GetSingleton();
  AGameState* pCurrent = pStates ? pStates->GetCurrentState() : TNULL;
  // From the frame after the farm's state was logged.
  if (!pCurrent || !pCurrent->IsA(&TGetClass(ASimState)) || ms_oState.m_pDevLoggedStateClass != pCurrent->GetClass()) return;
  if (ms_oState.m_iDevPartyResultsStep == 0)
  {
    TUtil::Log(TUtil::LogType_Info, "[devparty] the result screens\n");
    // As a mini-game's start does: the charts have no last record of it.
    if (AHighScoreManager* pScores = AHighScoreManager::GetSingleton()) pScores->ClearLastRecord();
    pStates->PushState(new AAnticGameOverState(GameLoaderDevPartyResults(), TTRUE));
  }
  else
  {
    TUtil::Log(TUtil::LogType_Info, "[devparty] the instruction screen\n");
    // The first mini-game's picture on its first level, without its state.
    if (AMiniGameService* pMiniGames = AMiniGameService::GetLive(); pMiniGames && pMiniGames->GetNumMiniGames() > 0)
    {
      AGameLoader::SetCurrMiniGame(0);
      pMiniGames->SetLevelIndex(0);
    }
    pStates->PushState(new AMiniGameInstructionState(TNULL));
  }
  ms_oState.m_iDevPartyResultsStep++;
}

void ADevDriverTask::Dev_LogMiniGameFacts()
{
  AMiniGameCallbacks::PlayFacts oFacts;
  AMiniGameCallbacks::Get().GetPlayFacts(oFacts);
  for (TINT32 i = 0; i < oFacts.m_iNumFacts; i++)
    TUtil::Log(TUtil::LogType_Info, "[devkeys] mark at %.1f: fact %s %d\n", double(ms_oState.m_fDevKeyTime), oFacts.m_aFacts[i].szName,
               oFacts.m_aFacts[i].iValue);
}
