/*
 * Keeps one static record of flags for other systems to set and read, while questions about the
 * player's place go to the state stack on each call.
 */
#include "Services/AGameMode.h"

#include "Services/AMiniGameService.h"
#include "Services/AStateStackService.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

AGameMode::State AGameMode::ms_oState;

void AGameMode::SetRootTaskPresent(TBOOL a_bPresent)
{
  // Arrival and departure both clear the four flags below, so no pause or transition outlives its
  // root task.
  ms_oState.bRootTask = a_bPresent;
  ms_oState.bPaused = TFALSE;
  ms_oState.bTransitioning = TFALSE;
  ms_oState.bRenderWorld = TFALSE;
  ms_oState.bGameSystemCreated = TFALSE;
}

void AGameMode::ResetInputDevices()
{
  ms_oState.pMainController = TNULL;
  ms_oState.bControllerUsed = TFALSE;
  ms_oState.bControllerXInput = TFALSE;
}

TBOOL AGameMode::IsPaused()
{
  // Without a root task this is false even while the system manager is paused.
  return ms_oState.bRootTask && (ms_oState.bPaused || g_oSystemManager.IsPaused());
}

AGameMode::Mode AGameMode::GetCurrentMode()
{
  return AStateStackService::Get().GetCurrentMode();
}

TBOOL AGameMode::IsOnStack(Mode a_eMode)
{
  return AStateStackService::Get().FindState(a_eMode) != TNULL;
}

const AMiniGame* AGameMode::GetMiniGame()
{
  AMiniGameService* pMiniGames = AMiniGameService::GetLive();
  // A mini-game still current in the service gives null once neither mode is on the stack.
  if (!pMiniGames || (!IsOnStack(MODE_MINI_GAME) && !IsOnStack(MODE_BIKE_RACE))) return TNULL;
  return pMiniGames->GetCurrentMiniGame();
}
