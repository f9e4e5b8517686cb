// The developer save and load on the demo world: "-devsave" saves slot 0
// 15 s into the farm with its fixed changes (the time 15:30, 4321 pickups,
// the player 3 further along x), and a second run with "-devload" takes the
// game back from that file.
#include <gtest/gtest.h>

#include <cstdio>

#include "DemoWorld/DemoRunSupport.h"

namespace demorun_save {

using namespace demorun;

// The facts of "[<tag>] ..." lines of the state log.
struct LoggedState
{
  std::string oTime;
  int iPhase = -1;
  std::string oDate;
  int iPickups = -1;
  float afPlayer[3] = {0.0f, 0.0f, 0.0f};
  bool bPlayer = false;
};

LoggedState FindState(const RunResult& a_rRun, const std::string& a_rTag)
{
  LoggedState oState;
  const std::string oPrefix = "[" + a_rTag + "] ";
  for (const std::string& rLine : a_rRun.aLogLines)
  {
    const size_t uiAt = rLine.find(oPrefix);
    if (uiAt == std::string::npos) continue;
    const char* szText = rLine.c_str() + uiAt + oPrefix.size();
    char acTime[8] = {}, acName[64] = {}, acDate[32] = {};
    int iGender = 0, iCostume = 0;
    if (sscanf(szText, "time %7s", acTime) == 1) oState.oTime = acTime;
    if (sscanf(szText, "time %*s phase %d date %31s", &oState.iPhase, acDate) == 2) oState.oDate = acDate;
    sscanf(szText, "profile '%63[^']' gender %d costume %d pickups %d", acName, &iGender, &iCostume, &oState.iPickups);
    if (sscanf(szText, "player %63s at (%f %f %f)", acName, &oState.afPlayer[0], &oState.afPlayer[1], &oState.afPlayer[2]) == 4) oState.bPlayer = true;
  }
  return oState;
}

TEST(DemoWorldSave, TheDeveloperSaveIsLoadedBack)
{
  DemoFolder oFolder;
  const std::string oSaveFile = oFolder.Path() + "/devsave.pz";

  // Walking east for 2 s, saved at 15 s.
  const RunResult oSave = oFolder.Run({"-simstate", "-devsave", "-devsavefile", oSaveFile, "-devkeys", "W:2-4"}, 600);
  EXPECT_EQ(oSave.oProcess.m_iExitCode, 0) << oSave.oProcess.m_oOutput;
  for (const std::string& rProblem : oSave.Problems()) ADD_FAILURE() << "save: " << rProblem;
  EXPECT_NE(oSave.oLog.find("[devsave] saved: slot occupied 1"), std::string::npos) << oSave.oLog;
  const LoggedState oSaved = FindState(oSave, "devsave after");
  EXPECT_EQ(oSaved.oTime, "15:30");
  EXPECT_EQ(oSaved.iPickups, 4321);
  ASSERT_TRUE(oSaved.bPlayer) << oSave.oLog;
  // 2 s of walking from x 20, then 3 more.
  EXPECT_GT(oSaved.afPlayer[0], 30.0f);

  const RunResult oLoad = oFolder.Run({"-simstate", "-devload", "-devsavefile", oSaveFile}, 400);
  EXPECT_EQ(oLoad.oProcess.m_iExitCode, 0) << oLoad.oProcess.m_oOutput;
  for (const std::string& rProblem : oLoad.Problems()) ADD_FAILURE() << "load: " << rProblem;
  EXPECT_NE(oLoad.oLog.find("[devload] loaded: slot occupied 1"), std::string::npos) << oLoad.oLog;
  const LoggedState oLoaded = FindState(oLoad, "devload loaded");
  // The clock goes on from the saved afternoon, on the same date.
  EXPECT_GE(oLoaded.oTime, oSaved.oTime);
  EXPECT_LT(oLoaded.oTime, "16:00");
  EXPECT_EQ(oSaved.iPhase, 2);
  EXPECT_EQ(oLoaded.iPhase, 2);
  EXPECT_EQ(oLoaded.oDate, oSaved.oDate);
  EXPECT_FALSE(oSaved.oDate.empty());
  EXPECT_EQ(oLoaded.iPickups, oSaved.iPickups);
  // A loaded game begins at the player's start goal, on the ground.
  ASSERT_TRUE(oLoaded.bPlayer) << oLoad.oLog;
  EXPECT_NEAR(oLoaded.afPlayer[0], 20.0f, 0.01f);
  EXPECT_NEAR(oLoaded.afPlayer[2], 20.0f, 0.01f);
  EXPECT_NEAR(oLoaded.afPlayer[1], 0.0f, 0.1f);
}

}  // namespace demorun_save
