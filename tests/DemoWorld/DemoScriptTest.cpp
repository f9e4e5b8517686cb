// The script checks against a run's log: the texts drawn at a mark.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DemoWorld/DemoScript.h"
#include "support/TTempFolder.h"

namespace demorun_script {

using namespace demorun;

Script Read(const std::string& a_rText)
{
  std::istringstream oText(a_rText);
  return ReadScript("test", oText);
}

RunResult RunOfLog(const std::string& a_rLog)
{
  RunResult oRun;
  oRun.ReadLog(a_rLog);
  return oRun;
}

const char kRun[] =
    "[Info]: [devkeys] mark at 12.0: state ABikeRaceMicroGame, player player at (1.00, 0.00, 2.00), move state 1, in water 0\n"
    "[Info]: [devkeys] mark at 12.0: text \"Lap 2/3\"\n"
    "[Info]: [devkeys] mark at 12.0: text \"Say \\\"go\\\" # now\\\\\\nthen\"\n";

TEST(DemoScriptTexts, ATextLineHoldsOnlyWhenADrawnTextHoldsItsWords)
{
  const RunResult oRun = RunOfLog(kRun);
  ASSERT_NE(oRun.FindMark("12.0"), nullptr);
  EXPECT_EQ(oRun.FindMark("12.0")->aTexts, (std::vector<std::string>{"Lap 2/3", "Say \"go\" # now\\\nthen"}));

  const struct
  {
    const char* szLine;
    bool bHolds;
  } aCases[] = {
      {"text 12 \"Lap 2/3\"", true},
      {"text 12 \"Lap 2\"  # a part of a text", true},
      {"text 12 \"Say \"go\" # now\"", true},
      {"text 12 \"Lap 1/3\"", false},
      {"notext 12 \"Lap 1\"", true},
      {"notext 12 \"Lap\"", false},
      // No mark then.
      {"text 13 \"Lap 2/3\"", false},
  };
  for (const auto& rCase : aCases)
  {
    const Script oScript = Read(std::string("mark 12\n") + rCase.szLine + "\n");
    ASSERT_TRUE(oScript.aErrors.empty()) << rCase.szLine;
    EXPECT_EQ(CheckScript(oScript, oRun).empty(), rCase.bHolds) << rCase.szLine;
  }
  // A failure names what was drawn.
  const std::vector<std::string> aFailures = CheckScript(Read("text 12 \"Lap 3/3\"\n"), oRun);
  ASSERT_EQ(aFailures.size(), 1u);
  EXPECT_NE(aFailures[0].find("test.script:1: no text drawn at 12.0 holds \"Lap 3/3\", not one of: \"Lap 2/3\""), std::string::npos) << aFailures[0];
}

TEST(DemoScriptTexts, TheWordsGoInQuotes)
{
  EXPECT_EQ(Read("text 12 Lap\n").aErrors.size(), 1u);
  EXPECT_EQ(Read("notext 12 \"Lap\n").aErrors.size(), 1u);
}

// Any run whose game drew a text with a tag nothing filled fails: the game
// warns of it.
TEST(DemoScriptTexts, ADrawnTextWithAnUnfilledTagFailsTheRun)
{
  const RunResult oRun = RunOfLog("[Warning]: AGUI2: a drawn text holds an unfilled tag: \"Lap %d/%d\"\n");
  EXPECT_EQ(oRun.Problems().size(), 1u);
}

// The lines of how a script is run: its runs' variables, the sanitized
// build, the test that plays it.
TEST(DemoScriptRuns, TheScriptSaysHowItIsRun)
{
  const Script oScript = Read("env PASTREL_TIME_MULTIPLIER=4  # faster\nenv SDL_AUDIODRIVER=dummy\nsanitized\nplayedby DemoWorldPlay.FarmShop\n");
  EXPECT_TRUE(oScript.aErrors.empty());
  EXPECT_EQ(oScript.aEnvironment, (std::vector<std::string>{"PASTREL_TIME_MULTIPLIER=4", "SDL_AUDIODRIVER=dummy"}));
  EXPECT_TRUE(oScript.bSanitized);
  EXPECT_EQ(oScript.oPlayedBy, "DemoWorldPlay.FarmShop");
  const Script oPlain = Read("frames 30\n");
  EXPECT_TRUE(oPlain.aEnvironment.empty());
  EXPECT_FALSE(oPlain.bSanitized);
  EXPECT_TRUE(oPlain.oPlayedBy.empty());
  for (const char* szLine : {"env PASTREL_TIME_MULTIPLIER", "env A=1 B=2", "sanitized yes", "playedby", "playedby A B"})
    EXPECT_EQ(Read(std::string(szLine) + "\n").aErrors.size(), 1u) << szLine;
}

// A script's run can go without a data file: only the game folder's link
// goes, never a file outside the folder's data.
TEST(DemoScriptRuns, ADataFileCanBeTakenOutOfTheRunsFolder)
{
  const Script oScript = Read("remove Data/MinigameData/ChasingChicks/Data.kvz\n");
  ASSERT_TRUE(oScript.aErrors.empty());
  EXPECT_EQ(oScript.aRemovedData, (std::vector<std::string>{"Data/MinigameData/ChasingChicks/Data.kvz"}));
  for (const char* szLine : {"remove savedata.pz", "remove Data/../savedata.pz", "remove Data/a.kvz Data/b.kvz", "remove"})
    EXPECT_EQ(Read(std::string(szLine) + "\n").aErrors.size(), 1u) << szLine;

  testsupport::TTempFolder oFolder;
  const std::string oShared = oFolder.Path() + "/shared.kvz";
  std::ofstream(oShared) << "data";
  std::filesystem::create_directories(oFolder.Path() + "/Data/MinigameData/ChasingChicks");
  std::filesystem::create_symlink(oShared, oFolder.Path() + "/Data/MinigameData/ChasingChicks/Data.kvz");
  RemoveScriptData(oScript, oFolder.Path());
  EXPECT_FALSE(std::filesystem::exists(oFolder.Path() + "/Data/MinigameData/ChasingChicks/Data.kvz"));
  EXPECT_TRUE(std::filesystem::exists(oShared));
}

}  // namespace demorun_script
