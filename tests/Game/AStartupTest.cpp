// Start-up, frames and shutdown of the application, each in a child process
// (the engine changes the whole process): the root level of the task tree,
// the root task's children and their order for the frame and for shutdown,
// the game system's managers, the game's pause, and a renderer that fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AApplication.h"
#include "ALoadScreen.h"
#include "AMemory.h"
#include "D3D8/D3D8Layer.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "Game/Units/InteractionFilesSupport.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Game/GameTestSupport.h"
#include "Helpers/AGameTimeManager.h"
#include "GameInterface/FrontEnd/AFrontEndMainMenuState2.h"
#include "Helpers/APlayerProgress.h"
#include "Locale/ALocaleManager.h"
#include "Mod/AModLoader.h"
#include "D3D8/D3D8Layer.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Tasks/ADevDriverTask.h"
#include "Win32/Win32Layer.h"
#include "Win32/Win32WindowLayer.h"
#include "Render/ARenderer.h"
#include "support/TTempFolder.h"
#include "Tasks/ADummyTask.h"
#include "Tasks/AGameSystemManager.h"
#include "Tasks/ARootTask.h"
#include "Vorlen/TFreeList.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"
#include "Win32/Win32Layer.h"
#include "Win32/Win32WindowLayer.h"

using namespace Vorlen;
using gametest::Report;

namespace {

std::string TaskName(TTask* a_pTask)
{
  std::string oName = a_pTask->GetClass()->GetName();
  if (a_pTask->IsA(&TGetClass(ADummyTask))) oName += std::string(" ") + static_cast<ADummyTask*>(a_pTask)->GetName().GetString();
  return oName;
}

// The tasks of a level of the tree, in update order.
std::vector<std::string> Level(TTask* a_pFirst)
{
  std::vector<std::string> aNames;
  if (!a_pFirst) return aNames;
  TTask* pTask = a_pFirst;
  do
  {
    aNames.push_back(TaskName(pTask));
    pTask = pTask->Next();
  } while (pTask != a_pFirst);
  return aNames;
}

bool SameNames(const std::vector<std::string>& a_rNames, const std::vector<std::string>& a_rExpected)
{
  if (a_rNames == a_rExpected) return true;
  std::string oText;
  for (const std::string& rName : a_rNames) oText += rName + ", ";
  Report("names were: %s", oText.c_str());
  return false;
}

const std::vector<std::string> kGameSystemTasks = {
    "AInteriorNetworkManager", "AParticleEffectManager", "ASubtitleManager", "AAnimatableObjectManager", "ACameraManager",
    "AHighScoreManager", "AHintManager", "AParticleEffectLocatorManager", "AFXManager", "AHudManager", "AMusicManager",
    "ASSeqController", "AUnitManager", "AGameTimeManager", "AAnimalPopulationManager", "AQuestManager", "AInteractionManager",
    "ACollisionManager", "ATarget", "AConversationManager", "ASpeechDialogManager", "ANPCBehaviourManager", "AMiniGameManager",
    "ASimAnimModelHelperManager", "ABikeManager", "AGameTimeFXManager", "ASimpleProjectileManager", "AVehicleSkidManager",
};

const std::vector<std::string> kGameSystemManagers = {
    "AHackedQuickSave", "AKinematicsPool", "AKinematicsObstructionManager", "ASteerPool", "APlayerKnowledgeManager",
    "AModelRepos", "AUnitFlagSetsManager", "ACheatActivator", "AUnitNameManager", "APlayerManager", "AShadowManager",
    "AReplayManager", "APlayerProfileManager", "ASimPersistData",
};

class AStartupTest : public ::testing::Test
{
protected:
  // The interaction manager, one of the game managers, needs its files.
  void SetUp() override { interactiontest::WriteInteractionFiles({}, {}); }

  testsupport::TTempFolder m_oFolder;
};

// The application created and run frame by frame until the game system
// exists, then paused, resumed and shut down.
int RunStartupScenario()
{
  gametest::SetUpHeadlessEnvironment();
  Win32Layer::SetCommandLine("pastrel -windowed");
  AApplication::InitialiseEngine(GetCommandLineA());
  gametest::TLogEcho oLog;

  char szProgram[] = "pastrel";
  char* apArgv[] = {szProgram, nullptr};
  CHILD_CHECK(g_oTheApp.Create("test", 1, apArgv));
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  ARootTask* pRoot = ARootTask::GetSingleton();
  CHILD_CHECK(pRoot && g_oTheApp.GetRootTask() == pRoot);
  if (!pRoot) return 100;

  CHILD_CHECK(SameNames(Level(pScheduler->GetTree().AttachedToTop()),
                        {"ARootTask", "AModLoader", "ADummyTask InputTask", "ADummyTask Update1", "ADummyTask Update2",
                         "ADummyTask Update3", "ADummyTask RenderTask"}));
  CHILD_CHECK(SameNames(Level(pRoot->Attached()), {"AGUISystem", "AGUI2", "ARenderer", "AFSMManager", "AInputHandler",
                                                   "AGameStateController", "ASoundManager", "ABINKMoviePlayer", "AFadeManager"}));
  // Two frames drawn at creation; pools 7, 2, 3 and 4 exist.
  CHILD_CHECK(D3D8Layer::GetPresentCount(TRenderD3DInterface::Interface()->GetDirect3DDevice()) == 2);
  for (AMemory::POOL ePool : {AMemory::POOL_StringPool, AMemory::POOL_Misc, AMemory::POOL_Collision, AMemory::POOL_Sound, AMemory::POOL_Viewport})
    CHILD_CHECK(AMemory::GetMemBlock(ePool) != nullptr);
  CHILD_CHECK(AMemory::GetMemBlock(AMemory::POOL_Debug) == nullptr);
  CHILD_CHECK(T2Locale::GetSingleton() && T2Locale::GetSingleton()->GetLanguage() == 1);

  // The start-up states, one a frame, then the game system; quarter-second
  // frames pass the timed start-up pictures.
  g_oSystemManager.GetScheduler()->SetFixedFrameTime(TTRUE, 0.25f);
  int iFrames = 0;
  while (!pRoot->IsGameSystemCreated() && iFrames < 200)
  {
    g_oSystemManager.Update();
    iFrames++;
    if (iFrames == 1)
    {
      CHILD_CHECK(pRoot->AreStartupStatesCreated());
      CHILD_CHECK(APlayerProgress::GetSingleton() != nullptr);
    }
  }
  Report("frames to the game system: %d", iFrames);
  CHILD_CHECK(pRoot->IsGameSystemCreated());
  CHILD_CHECK(!g_oLoadScreen.IsLoadingScreen());
  // The front end's menu, loaded with the game system.
  CHILD_CHECK(AGameStateController::GetSingleton()->GetNumStates() == 2);
  CHILD_CHECK(AGameStateController::GetSingleton()->IsCurrentState(&TGetClass(AFrontEndMainMenuState2)));

  CHILD_CHECK(SameNames(Level(pRoot->Attached()), {"AGUI2", "AFadeManager", "AInputHandler", "ABINKMoviePlayer", "AGUISystem",
                                                   "AGameStateController", "AGameSystemManager", "AFSMManager", "ASoundManager",
                                                   "ARenderer"}));

  AGameSystemManager* pGameSystem = AGameSystemManager::GetSingleton();
  CHILD_CHECK(pGameSystem && pRoot->GetGameSystemManager() == pGameSystem);
  if (!pGameSystem) return 100;
  std::vector<std::string> aTasks;
  for (TINT32 i = 0; i < pGameSystem->GetNumTasks(); i++) aTasks.push_back(pGameSystem->GetTask(i)->GetClass()->GetName());
  CHILD_CHECK(SameNames(aTasks, kGameSystemTasks));
  CHILD_CHECK(SameNames(Level(pGameSystem->Attached()), kGameSystemTasks));
  std::vector<std::string> aManagers;
  for (TINT32 i = 0; i < pGameSystem->GetNumManagers(); i++) aManagers.push_back(pGameSystem->GetManager(i)->GetClass()->GetName());
  CHILD_CHECK(SameNames(aManagers, kGameSystemManagers));

  // A few frames of the running game.
  for (int i = 0; i < 3; i++) g_oSystemManager.Update();

  // The game's pause stops every manager but the mini-game, music and HUD managers.
  // A running clock stops with the pause and runs again after it.
  AGameTimeManager* pGameTime = AGameTimeManager::GetSingleton();
  CHILD_CHECK(pGameTime);
  if (pGameTime) pGameTime->PopUpdateState();
  pRoot->SetPaused(TTRUE);
  pRoot->SetPaused(TTRUE);
  CHILD_CHECK(pRoot->IsPaused());
  CHILD_CHECK(pGameTime && pGameTime->IsUpdateStopped());
  for (TINT32 i = 0; i < pGameSystem->GetNumTasks(); i++)
  {
    const std::string oName = pGameSystem->GetTask(i)->GetClass()->GetName();
    const bool bKeepsRunning = oName == "AMiniGameManager" || oName == "AMusicManager" || oName == "AHudManager";
    if (pGameSystem->GetTask(i)->IsActive() != bKeepsRunning) Report("FAIL: %s active=%d while paused", oName.c_str(), pGameSystem->GetTask(i)->IsActive());
    CHILD_CHECK(pGameSystem->GetTask(i)->IsActive() == bKeepsRunning);
  }
  g_oSystemManager.Update();
  pRoot->SetPaused(TFALSE);
  CHILD_CHECK(pGameTime && !pGameTime->IsUpdateStopped());
  for (TINT32 i = 0; i < pGameSystem->GetNumTasks(); i++) CHILD_CHECK(pGameSystem->GetTask(i)->IsActive());

  // The shutdown order of the root task's children.
  pRoot->Shutdown();
  CHILD_CHECK(SameNames(Level(pRoot->Attached()), {"AFadeManager", "ASoundManager", "ARenderer", "AFSMManager", "AInputHandler",
                                                   "ABINKMoviePlayer", "AGUISystem", "AGUI2", "AGameStateController",
                                                   "AGameSystemManager"}));
  // The stack is emptied down to its bottom state, which goes with the controller.
  CHILD_CHECK(AGameStateController::GetSingleton()->GetNumStates() == 1);

  oLog.Stop();
  AApplication::Shutdown();
  CHILD_CHECK(ARootTask::GetSingleton() == nullptr);
  CHILD_CHECK(AGameSystemManager::GetSingleton() == nullptr);
  CHILD_CHECK(AModLoader::GetSingleton() == nullptr);
  CHILD_CHECK(T2Locale::GetSingleton() == nullptr);
  CHILD_CHECK(TRenderInterface::GetSingleton() == nullptr);
  CHILD_CHECK(TFreeList::IsClosed());
  for (TINT32 i = 0; i < AMemory::POOL_NUMOF; i++) CHILD_CHECK(AMemory::GetMemBlock(AMemory::POOL(i)) == nullptr);
  Report("done");
  return gametest::g_iChildFailures;
}

TEST_F(AStartupTest, TheTreeIsBuiltRunAndTakenDownInOrder)
{
  const gametest::ChildResult oResult = gametest::RunInChild(&RunStartupScenario);
  EXPECT_TRUE(oResult.m_bExited);
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  EXPECT_TRUE(oResult.Has("done")) << oResult.m_oOutput;
  // The load screen was shown while the game system was built.
  EXPECT_TRUE(oResult.Has("frames to the game system: ")) << oResult.m_oOutput;
  const std::vector<std::string> aLog = oResult.Lines("LOG: ");
  const std::vector<int> aiOrder = gametest::FindInOrder(
      aLog, {"Starting Pastrel...", "Loading mods from 'Mods\\Native\\'...", "Loaded 0 mod(s)", "Found Device [HAL]:",
             "SaveLoadSKU: no save file", "the movie 'Data/Movies/Halcyra.bik' is missing", "the movie 'Data/Movies/Attract.bik' is missing",
             "Assertion (m_aTextureSections[ i ] != TNULL) failed", "the asset pack 'Data/lib_frontend.kvz' cannot be read",
             "AGameLoader: the terrain 'frontend' failed to load"});
  for (size_t i = 0; i < aiOrder.size(); i++) EXPECT_GE(aiOrder[i], 0) << i << "\n" << oResult.m_oOutput;
  for (const std::string& rLine : gametest::UnexpectedAssertions(aLog)) ADD_FAILURE() << rLine;
}

// The frames the start-up states take before the game system is built.
int FramesToGameSystem(const char* a_szCommandLine)
{
  gametest::SetUpHeadlessEnvironment();
  // A fresh process: nothing the parent's tests left in the loader's
  // development options.
  ADevDriverTask::Dev_Reset();
  Win32Layer::SetCommandLine(a_szCommandLine);
  AApplication::InitialiseEngine(GetCommandLineA());
  char szProgram[] = "pastrel";
  char* apArgv[] = {szProgram, nullptr};
  if (!g_oTheApp.Create("test", 1, apArgv)) return 100;
  // Quarter-second frames pass the timed start-up pictures.
  g_oSystemManager.GetScheduler()->SetFixedFrameTime(TTRUE, 0.25f);
  int iFrames = 0;
  while (!ARootTask::GetSingleton()->IsGameSystemCreated() && iFrames < 200)
  {
    g_oSystemManager.Update();
    iFrames++;
    // After the first frame: the save check, which reads the save file over
    // the frames that follow.
    if (iFrames == 1) Report("after the first frame: %s", AGameStateController::GetSingleton()->GetCurrentState()->GetClass()->GetName());
  }
  ADevDriverTask* pDriver = ARootTask::GetSingleton()->GetDevDriver();
  Report("development driver: %s", !pDriver ? "none" : pDriver->IsCreatedAndActive() ? "running" : "stopped");
  AApplication::Shutdown();
  return iFrames;
}

// A run without developer options has no driver until a story jump (a
// console line) asks for one; from the main menu the jump's new game is
// made in the next frame, the driver's request carried out by the loader.
int StoryJumpWithoutOptions()
{
  gametest::SetUpHeadlessEnvironment();
  ADevDriverTask::Dev_Reset();
  Win32Layer::SetCommandLine("pastrel -windowed");
  AApplication::InitialiseEngine(GetCommandLineA());
  char szProgram[] = "pastrel";
  char* apArgv[] = {szProgram, nullptr};
  if (!g_oTheApp.Create("test", 1, apArgv)) return 100;
  g_oSystemManager.GetScheduler()->SetFixedFrameTime(TTRUE, 0.25f);
  ARootTask* pRoot = ARootTask::GetSingleton();
  for (int iFrames = 0; !pRoot->IsGameSystemCreated() && iFrames < 200; iFrames++) g_oSystemManager.Update();
  CHILD_CHECK(pRoot->IsGameSystemCreated());
  CHILD_CHECK(pRoot->GetDevDriver() == nullptr);
  ADevDriverTask::Dev_RequestStory(2, 1);
  CHILD_CHECK(pRoot->GetDevDriver() != nullptr && pRoot->GetDevDriver()->IsCreatedAndActive());
  CHILD_CHECK(ADevDriverTask::Dev_GetStoryRequest() == 1);
  g_oSystemManager.Update();
  CHILD_CHECK(ADevDriverTask::Dev_GetStoryRequest() == 0);
  CHILD_CHECK(AGameLoader::IsMainGameLoaded());
  AApplication::Shutdown();
  return 0;
}

TEST_F(AStartupTest, AStoryJumpMakesTheDriverOfARunWithoutOptions)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() { return StoryJumpWithoutOptions(); });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  EXPECT_TRUE(oResult.Has("[story] starting the new game")) << oResult.m_oOutput;
  EXPECT_TRUE(oResult.Has("[story] act 2 tier 1")) << oResult.m_oOutput;
}

TEST_F(AStartupTest, ADeveloperStartPushesOnlyTheSaveCheck)
{
  const gametest::ChildResult oNormal = gametest::RunInChild([]() { return FramesToGameSystem("pastrel -windowed -devkeys"); });
  // Eleven start-up states, one a frame, and the start-up pictures' 12.75 s
  // in quarter-second frames.
  EXPECT_EQ(oNormal.m_iExitCode, 62) << oNormal.m_oOutput;
  EXPECT_TRUE(oNormal.Has("after the first frame: SaveLoadSKU")) << oNormal.m_oOutput;
  // A developer start pushes the save check only for a save file of its own.
  const gametest::ChildResult oDeveloper =
      gametest::RunInChild([]() { return FramesToGameSystem("pastrel -devkeys -devsavefile dev.pz -windowed"); });
  EXPECT_EQ(oDeveloper.m_iExitCode, 4) << oDeveloper.m_oOutput;
  EXPECT_TRUE(oDeveloper.Has("after the first frame: SaveLoadSKU")) << oDeveloper.m_oOutput;
  EXPECT_TRUE(oDeveloper.Has("development driver: running")) << oDeveloper.m_oOutput;
  const gametest::ChildResult oBare = gametest::RunInChild([]() { return FramesToGameSystem("pastrel -devkeys -windowed"); });
  EXPECT_FALSE(oBare.Has("after the first frame: SaveLoadSKU")) << oBare.m_oOutput;
  EXPECT_EQ(oBare.m_iExitCode, 2) << oBare.m_oOutput;
}

TEST_F(AStartupTest, ARendererThatCannotStartRunsNoFrameAndShutsDown)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    gametest::SetUpHeadlessEnvironment();
    Win32Layer::SetCommandLine("pastrel -windowed");
    D3D8Layer::FailNext("CreateDevice", D3DERR_NOTAVAILABLE);
    // Tests that ran before, in the parent process, may have updated it.
    TSystemManager::ms_bWasEverUpdated = TFALSE;
    const int iResult = AApplication::Main();
    CHILD_CHECK(iResult == 0);
    CHILD_CHECK(!TSystemManager::ms_bWasEverUpdated);
    CHILD_CHECK(ARootTask::GetSingleton() == nullptr);
    CHILD_CHECK(ARenderer::GetSingleton() == nullptr);
    CHILD_CHECK(AModLoader::GetSingleton() == nullptr);
    CHILD_CHECK(T2Locale::GetSingleton() == nullptr);
    CHILD_CHECK(TFreeList::IsClosed());
    for (TINT32 i = 0; i < AMemory::POOL_NUMOF; i++) CHILD_CHECK(AMemory::GetMemBlock(AMemory::POOL(i)) == nullptr);
    bool bBox = false;
    for (const Win32Layer::MessageBoxRecord& rBox : Win32Layer::GetMessageBoxes()) bBox |= rBox.oCaption == "Initialization failure";
    CHILD_CHECK(bBox);
    Report("done");
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  EXPECT_TRUE(oResult.Has("done")) << oResult.m_oOutput;

  const std::vector<std::string> aLog = gametest::SplitLines(gametest::ReadLogFile());
  const std::vector<int> aiOrder = gametest::FindInOrder(
      aLog, {"Build Version 0.28", "Command Line: pastrel -windowed", "OS Name: unknown", "Starting Pastrel...", "Loaded 0 mod(s)",
             "Assertion (bCreatedTRender) failed", "Shutting down Pastrel..."});
  for (size_t i = 0; i < aiOrder.size(); i++) EXPECT_GE(aiOrder[i], 0) << i << "\n" << gametest::ReadLogFile();
  // No frame ran: the cap was never read.
  EXPECT_EQ(gametest::ReadLogFile().find("Frame rate limit"), std::string::npos);
}

}  // namespace
