// The developer save and load on the demo world: "-devsave" saves slot 0
// 15 s into the farm with its fixed changes (the time 15:30, 4321 pickups,
// the player 3 further along x), and a second run with "-devload" takes the
// game back from that file. A save that fails says so on the screen; a file
// that cannot be read is told of once and kept beside the next save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// The texts drawn at the mark, or none.
std::vector<std::string> TextsAt(const RunResult& a_rRun, const std::string& a_rTime)
{
  const Mark* pMark = a_rRun.FindMark(a_rTime);
  return pMark ? pMark->aTexts : std::vector<std::string>();
}

bool Holds(const std::vector<std::string>& a_rTexts, const std::string& a_rWords)
{
  for (const std::string& rText : a_rTexts)
    if (rText.find(a_rWords) != std::string::npos) return true;
  return false;
}

// A save whose folder cannot be made shows its failure on the screen, and
// the developer's line says nothing was written.
TEST(DemoWorldSave, AFailedSaveSaysSo)
{
  DemoFolder oFolder;
  std::ofstream(oFolder.Path() + "/blocked") << "a file where the save's folder would be";
  const std::string oSaveFile = oFolder.Path() + "/blocked/devsave.pz";
  const RunResult oSave = oFolder.Run({"-simstate", "-devsave", "-devsavefile", oSaveFile, "-devkeys", "mark:15.5,mark:17.5"}, 600);
  EXPECT_EQ(oSave.oProcess.m_iExitCode, 0) << oSave.oProcess.m_oOutput;
  for (const std::string& rProblem : oSave.Problems({"SaveLoadSKU: the save could not be written to"})) ADD_FAILURE() << "save: " << rProblem;
  EXPECT_NE(oSave.oLog.find("[devsave] save failed: nothing was written to '" + oSaveFile + "'"), std::string::npos) << oSave.oLog;
  EXPECT_EQ(oSave.oLog.find("[devsave] saved"), std::string::npos);
  EXPECT_TRUE(Holds(TextsAt(oSave, "15.5"), "Save failed"));
  EXPECT_FALSE(Holds(TextsAt(oSave, "17.5"), "Save failed")) << "the message goes after its time";
}

// One byte changed in a save: the front end tells the player once that his
// saves could not be read, and the next save keeps the refused file beside
// the new one.
TEST(DemoWorldSave, ASaveThatCannotBeReadIsToldOnceAndKept)
{
  DemoFolder oFolder;
  const std::string oSaveFile = oFolder.Path() + "/devsave.pz";
  const RunResult oSave = oFolder.Run({"-simstate", "-devsave", "-devsavefile", oSaveFile}, 600);
  ASSERT_NE(oSave.oLog.find("[devsave] saved: slot occupied 1"), std::string::npos) << oSave.oLog;
  std::vector<char> aRefused;
  {
    std::ifstream oFile(oSaveFile, std::ios::binary);
    aRefused.assign(std::istreambuf_iterator<char>(oFile), std::istreambuf_iterator<char>());
  }
  ASSERT_EQ(aRefused.size(), 214532u);
  aRefused[68 + 1000] ^= 0x01;
  std::ofstream(oSaveFile, std::ios::binary).write(aRefused.data(), std::streamsize(aRefused.size()));
  const std::vector<std::string> aRefusal = {"devsave.pz' is not a save of this game, or it is damaged"};

  // The main menu, its notice dismissed with "Return".
  const RunResult oMenu = oFolder.Run({"-devsavefile", oSaveFile, "-devkeys", "mark:3,Return:4.5-4.6,mark:6"}, 240);
  EXPECT_EQ(oMenu.oProcess.m_iExitCode, 0) << oMenu.oProcess.m_oOutput;
  for (const std::string& rProblem : oMenu.Problems(aRefusal)) ADD_FAILURE() << "menu: " << rProblem;
  EXPECT_TRUE(Holds(TextsAt(oMenu, "3.0"), "Your saved games could not be read")) << oMenu.oLog;
  EXPECT_FALSE(Holds(TextsAt(oMenu, "6.0"), "could not be read"));
  EXPECT_TRUE(Holds(TextsAt(oMenu, "6.0"), "New Game"));
  EXPECT_EQ(std::count(oMenu.aStates.begin(), oMenu.aStates.end(), "AMessagePopupState"), 1);
  EXPECT_FALSE(std::filesystem::exists(oSaveFile + ".bad")) << "nothing is moved before a save";

  const RunResult oAgain = oFolder.Run({"-simstate", "-devsave", "-devsavefile", oSaveFile}, 600);
  for (const std::string& rProblem : oAgain.Problems(aRefusal)) ADD_FAILURE() << "saved again: " << rProblem;
  EXPECT_NE(oAgain.oLog.find("[devsave] saved: slot occupied 1"), std::string::npos) << oAgain.oLog;
  EXPECT_NE(oAgain.oLog.find("the unreadable save is kept as '" + oSaveFile + ".bad'"), std::string::npos) << oAgain.oLog;
  std::ifstream oKept(oSaveFile + ".bad", std::ios::binary);
  EXPECT_EQ(std::vector<char>(std::istreambuf_iterator<char>(oKept), std::istreambuf_iterator<char>()), aRefused);
  EXPECT_EQ(std::filesystem::file_size(oSaveFile), 214532u);
  const RunResult oLoad = oFolder.Run({"-simstate", "-devload", "-devsavefile", oSaveFile}, 300);
  for (const std::string& rProblem : oLoad.Problems()) ADD_FAILURE() << "load: " << rProblem;
  EXPECT_NE(oLoad.oLog.find("[devload] loaded: slot occupied 1"), std::string::npos) << oLoad.oLog;
}

}  // namespace demorun_save
