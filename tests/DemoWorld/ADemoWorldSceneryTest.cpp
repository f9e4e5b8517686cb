// The farm's apples across a developer save and load: saved ripe, they grow
// back after "-devload" and are ripe again within 10 units of game time.
#include <gtest/gtest.h>

#include <cstdio>

#include "DemoWorld/DemoRunSupport.h"

namespace demorun_scenery {

using namespace demorun;

bool SceneryLogHas(const RunResult& a_rRun, const std::string& a_rText)
{
  return a_rRun.oLog.find(a_rText) != std::string::npos;
}

// The ripe apples of a mark's regrowth line; -1 without the line.
int SceneryRipeApples(const RunResult& a_rRun, const std::string& a_rTime)
{
  const std::string oText = "[devkeys] mark at " + a_rTime + ": regrowth 'apple' empty ";
  const size_t uiAt = a_rRun.oLog.find(oText);
  int iEmpty = -1, iRipe = -1;
  if (uiAt == std::string::npos || sscanf(a_rRun.oLog.c_str() + uiAt + oText.size(), "%d ripe %d", &iEmpty, &iRipe) != 2) return -1;
  return iRipe;
}

TEST(DemoWorldSave, TheSavedRipeApplesGrowBackAfterTheLoad)
{
  DemoFolder oFolder;
  const std::string oSaveFile = oFolder.Path() + "/devsave.pz";
  // Eight of the twelve apples (four a tree) are ripe when the game is
  // saved at 15 s.
  const RunResult oSave = oFolder.Run({"-simstate", "-devsave", "-devsavefile", oSaveFile, "-devkeys", "mark:14"}, 600);
  EXPECT_EQ(oSave.oProcess.m_iExitCode, 0) << oSave.oProcess.m_oOutput;
  for (const std::string& rProblem : oSave.Problems()) ADD_FAILURE() << "save: " << rProblem;
  EXPECT_TRUE(SceneryLogHas(oSave, "[devkeys] mark at 14.0: regrowth 'apple' empty 4 ripe 8")) << oSave.oLog;

  // Loaded, the trees' fruit are made empty again and the saved groups
  // grow back: ripe within 10 units.
  const RunResult oLoad = oFolder.Run({"-simstate", "-devload", "-devsavefile", oSaveFile, "-devkeys", "mark:0.1,mark:10.5"}, 400);
  EXPECT_EQ(oLoad.oProcess.m_iExitCode, 0) << oLoad.oProcess.m_oOutput;
  for (const std::string& rProblem : oLoad.Problems()) ADD_FAILURE() << "load: " << rProblem;
  const int iRipeAtLoad = SceneryRipeApples(oLoad, "0.1");
  EXPECT_GE(iRipeAtLoad, 0) << oLoad.oLog;
  EXPECT_LT(iRipeAtLoad, 8) << "the saved apples come back growing";
  EXPECT_TRUE(SceneryLogHas(oLoad, "[devkeys] mark at 10.5: regrowth 'apple' empty 4 ripe 8")) << oLoad.oLog;
}

}  // namespace demorun_scenery
