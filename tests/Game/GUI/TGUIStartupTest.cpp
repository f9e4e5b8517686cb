// The data-driven GUI in the game: the start-up initialisation of every
// class initialises its classes (their records registered), shutdown takes
// them down again (registries empty, GUI memory released), and nothing in
// between reports a runtime error.
#include <gtest/gtest.h>

#include "AApplication.h"
#include "../GameTestSupport.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIMemory.h"
#include "TGUI/TGUISineFunction.h"
#include "TGUI/TGUIWidgetClassInfo.h"
#include "Tasks/ARootTask.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace guistartuptest {

int RunGUIClassesScenario()
{
  CHILD_CHECK(!TGUIManager::AreClassesInitialised());
  if (!gametest::CreateGame()) return 100;
  CHILD_CHECK(TGUIManager::AreClassesInitialised());
  for (const char* szClass : {"TGUIWidget", "TGUIWindow", "TGUIScreen"}) CHILD_CHECK(TGUIManager::FindWidgetClass(TPString8(szClass)) != nullptr);
  CHILD_CHECK(TGetClass(TGUIManager).IsInitialized());
  CHILD_CHECK(TGetClass(TGUISineFunction).IsInitialized());
  CHILD_CHECK(gametest::RunUntilGameSystem());
  // Widgets made while the game runs come from the arena.
  void* pMemory = TGUIMemory::Allocate(64);
  CHILD_CHECK(TGUIMemory::GetArena().Contains(pMemory));
  AApplication::Shutdown();
  CHILD_CHECK(!TGUIManager::AreClassesInitialised());
  CHILD_CHECK(TGUIManager::GetWidgetClasses().IsEmpty());
  CHILD_CHECK(TGUIMemory::GetArena().GetNumBlocks() == 0);
  gametest::Report("done");
  return gametest::g_iChildFailures;
}

}  // namespace guistartuptest

TEST(TGUIStartupTest, TheGUIClassesLiveFromStartUpToShutdown)
{
  testsupport::TTempFolder oFolder;
  const gametest::ChildResult oResult = gametest::RunInChild(&guistartuptest::RunGUIClassesScenario);
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  EXPECT_TRUE(oResult.Has("done")) << oResult.m_oOutput;
  const std::string oLog = gametest::ReadLogFile();
  EXPECT_FALSE(oLog.empty());
  EXPECT_EQ(oLog.find("Runtime error"), std::string::npos) << oLog;
}
