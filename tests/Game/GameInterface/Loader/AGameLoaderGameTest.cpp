// The game loader in the running game (a child process, no game data): the
// front end loaded with the game system, the way into the main game through
// the root task's transition, a save of the game in the user's data folder
// and the way back to the front end.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "AApplication.h"
#include "GameInterface/FrontEnd/AFrontEndMainMenuState2.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Play/ASimState.h"
#include "GameInterface/Stack/SaveLoadSKU.h"
#include "Game/GameTestSupport.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Helpers/APlayerProgress.h"
#include "Tasks/ARootTask.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"
#include "support/TLoaderTrace.h"
#include "support/TTempFolder.h"

using namespace Vorlen;
using gametest::Report;

namespace {

class AGameLoaderGameTest : public ::testing::Test
{
protected:
  testsupport::TTempFolder m_oFolder;
};

int RunMainGameScenario()
{
  if (!gametest::StartGame()) return 100;
  gametest::TLogEcho oLog;
  AGameStateController* pStates = AGameStateController::GetSingleton();
  ARootTask* pRoot = ARootTask::GetSingleton();
  CHILD_CHECK(pStates->IsCurrentState(&TGetClass(AFrontEndMainMenuState2)));
  CHILD_CHECK(AGameLoader::GetCurrentTerrain() == 22);
  CHILD_CHECK(!pRoot->IsTransitioning());

  // The request: the next frame's root task performs the transition.
  testsupport::TLoaderTrace oTrace;
  AGameLoader::SetTransitionToMainGame(TFALSE);
  CHILD_CHECK(pRoot->IsTransitioning());
  int iFrames = 0;
  while (pRoot->IsTransitioning() && iFrames < 10)
  {
    g_oSystemManager.Update();
    iFrames++;
  }
  Report("frames of the transition: %d", iFrames);
  for (const std::string& rStep : oTrace.Steps()) Report("STEP: %s", rStep.c_str());
  CHILD_CHECK(iFrames == 1);
  CHILD_CHECK(pStates->IsCurrentState(&TGetClass(ASimState)));
  CHILD_CHECK(AGameLoader::IsMainGameLoaded());
  CHILD_CHECK(AGameLoader::IsStoryMode());
  CHILD_CHECK(AGameLoader::GetCurrentTerrain() == 0);

  // The play state fades in after the load; then a save of the game in a slot.
  // (Frames of 1/30 s: a fast machine's own frames would take far more.)
  g_oSystemManager.GetScheduler()->SetFixedFrameTime(TTRUE, 1.0f / 30.0f);
  for (int i = 0; i < 300 && (pStates->GetFlags() & AGameStateController::FLAGS_FADE_IN); i++) g_oSystemManager.Update();
  g_oSystemManager.GetScheduler()->SetFixedFrameTime(TFALSE, 0.0f);
  CHILD_CHECK(!(pStates->GetFlags() & AGameStateController::FLAGS_FADE_IN));
  APlayerProgress::GetSingleton()->SetCurrentSlotIndex(2);
  pStates->SaveCurrentGameState(TFALSE, TTRUE, TFALSE);
  CHILD_CHECK(pStates->IsCurrentState(&TGetClass(SaveLoadSKU)));
  for (int i = 0; i < 10 && pStates->IsCurrentState(&TGetClass(SaveLoadSKU)); i++) g_oSystemManager.Update();
  CHILD_CHECK(pStates->IsCurrentState(&TGetClass(ASimState)));
  struct stat oStat;
  const std::string oPath = std::string(SaveLoadSKU::GetSaveDirectory()) + "/savedata.pz";
  CHILD_CHECK(stat(oPath.c_str(), &oStat) == 0 && oStat.st_size == 214532);
  CHILD_CHECK(APlayerProgress::GetSingleton()->GetSlot(2)->m_uiInUse == 1);

  // Back to the front end.
  AGameLoader::ReturnToFrontEnd(TNULL, TTRUE, TTRUE);
  g_oSystemManager.Update();
  CHILD_CHECK(pStates->IsCurrentState(&TGetClass(AFrontEndMainMenuState2)));
  CHILD_CHECK(!AGameLoader::IsMainGameLoaded());
  CHILD_CHECK(!AGameLoader::IsStoryMode());
  CHILD_CHECK(AGameLoader::GetCurrentTerrain() == 22);

  oLog.Stop();
  AApplication::Shutdown();
  Report("done");
  return gametest::g_iChildFailures;
}

}  // namespace

TEST_F(AGameLoaderGameTest, FromTheFrontEndIntoTheMainGameAndBack)
{
  const gametest::ChildResult oResult = gametest::RunInChild(&RunMainGameScenario);
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  EXPECT_TRUE(oResult.Has("done")) << oResult.m_oOutput;
  // The main game's body, in the order of its steps.
  const std::vector<int> aiOrder = gametest::FindInOrder(
      oResult.Lines("STEP: "),
      {"SetTransitionToMainGame", "EmptyStack", "TransitionToMainGame", "EmptyStack", "UpdateHUD", "StopMusic", "ResetSound",
       "StopBoneCameraHelper", "DestroyLevel", "ResetInstances", "ResetGameSystem", "FlushDyingResources", "DeleteAniEffectManager",
       "DeactivateRegrowth", "DestroyPack lib_frontend", "LoadAssetPack lib_maingame", "SetupInstanceSet 0", "LoadInstanceModels 0",
       "Terrain_SetMainGame", "Terrain_Load", "Terrain_Load", "CreateAniEffectManager", "GameSystemMode 1", "CreateAssets lib_maingame",
       "Bikes", "CreateGateManager", "ChangePhaseOfDay 0", "SpawnSimPlayer", "LoadDayState", "NewGame", "Populate 5", "PushState ASimState",
       "StartMusic"});
  for (size_t i = 0; i < aiOrder.size(); i++) EXPECT_GE(aiOrder[i], 0) << i << "\n" << oResult.m_oOutput;
  for (const std::string& rLine : gametest::UnexpectedAssertions(oResult.Lines("LOG: "))) ADD_FAILURE() << rLine;
}
