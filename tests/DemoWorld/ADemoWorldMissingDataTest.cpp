// Every game of the games' table started with "-minigame" without its own
// data file. A game that cannot start without it is left as it is made: no
// instruction screen, no intro, nothing else started, and the loader says so
// (from the party carousel it comes back on the game's card with a line,
// party_chasing_chicks_missing_data and party_golf_missing_data). A game
// that plays without it (its defaults) starts as it always does. Neither
// asserts, and the log names only the file and what the game does without
// it. The sanitized build runs these too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "DemoWorld/DemoRunSupport.h"
#include "MiniGame/AMiniGame.h"

namespace demorun_missingdata {

using namespace demorun;

struct MissingDataRun
{
  // The row's name ("-minigame" takes it) and its state's class.
  std::string oGame;
  std::string oStateClass;
  Vorlen::TINT32 iRow;
  // The game's own data file; empty for a game that reads none of its own
  // (its pack and terrain are the loader's).
  std::string oFile;
  bool bLeaves;
  // Texts of the error and warning lines the run may log.
  std::vector<std::string> aAllowed;
};

struct MissingDataRow
{
  const char* szGame;
  const char* szFile;
  bool bLeaves;
  std::vector<std::string> aAllowed;
};

// By the table's row names.
const std::vector<MissingDataRow>& MissingDataRows()
{
  static const std::vector<MissingDataRow> s_aRows = {
      {"AWhackARaccMiniGameState", "Data/MinigameData/WhackARac/whackarac.kvz", false, {"whackarac.kvz"}},
      {"AChickenFireMinigameState", "Data/MinigameData/ChickenLaunch/cfp_data.kvz", false, {"cfp_data.kvz"}},
      {"AStatuesMiniGameState", "", false, {}},
      {"ACarChaseMiniGameState", "Data/MinigameData/carchasedata/carchase.kvz", false, {"carchase.kvz"}},
      {"AGateCrashMiniGameState", "Data/MinigameData/MudJumpers/muddata.kvz", false, {"muddata.kvz"}},
      {"APastRelPoolMiniGameState", "", false, {}},
      {"ABikeRaceMicroGame", "", false, {}},
      {"AChasingChicksMiniGame", "Data/MinigameData/ChasingChicks/Data.kvz", true, {"ChasingChicks/Data.kvz", "chasing chicks: no game data, the game is left"}},
      {"AVeggiePatchDefenderGame", "Data/MinigameData/VeggiePatchDefender/Data.kvz", true,
       {"VeggiePatchDefender/Data.kvz", "AVeggiePatchDefenderGame: no game data, the game is left"}},
      // Without its levels' programs the game is lost at once.
      {"ACowTippingMiniGameState", "Data/MinigameData/CowTipping/cowtipping.dat", false,
       {"ACowTippingData: the data file is missing", "ACowTippingMiniGameState: no program for level 0"}},
      {"ATapperMiniGameState", "Data/MinigameData/Tapper/tapper.kvz", true, {"tapper.kvz"}},
      {"AGolfMiniGameState", "Data/MinigameData/Golf/golfdata.kvz", true, {"golfdata.kvz"}},
      {"ADartMiniGame", "Data/MinigameData/Darts/dartsdata.kvz", true, {"dartsdata.kvz"}},
      {"AChickenCoopDefender", "Data/MinigameData/ChickenCoopDefender/Data.kvz", true,
       {"ChickenCoopDefender/Data.kvz", "AChickenCoopDefender: no game data, the game is left"}},
      {"APrecisionSquirt", "Data/MinigameData/SharpSquirter/Data.kvz", true, {"SharpSquirter/Data.kvz"}},
      // A bee line without its file is empty.
      {"AHoneyCollectingGame", "Data/MinigameData/HoneyCollecting/beepatrol1.kvz", false, {"beepatrol1.kvz"}},
      {"ATeaseMrsPellowGame", "", false, {}},
  };
  return s_aRows;
}

const MissingDataRow* FindMissingDataRow(const std::string& a_rGame)
{
  for (const MissingDataRow& rRow : MissingDataRows())
    if (a_rGame == rRow.szGame) return &rRow;
  return nullptr;
}

// The games of the table that read a data file of their own.
std::vector<MissingDataRun> MissingDataRuns()
{
  std::vector<MissingDataRun> aRuns;
  Vorlen::TINT32 iRows = 0;
  const AMiniGame* pTable = AMiniGame::GetTable(iRows);
  for (Vorlen::TINT32 i = 0; i < iRows; i++)
  {
    const MissingDataRow* pRow = FindMissingDataRow(pTable[i].GetName());
    if (pRow && pRow->szFile[0]) aRuns.push_back({pRow->szGame, pTable[i].GetStateClassName(), i, pRow->szFile, pRow->bLeaves, pRow->aAllowed});
  }
  return aRuns;
}

// A row added to the games' table says here what it reads.
TEST(DemoWorldMissingData, EveryGameOfTheTableIsListed)
{
  Vorlen::TINT32 iRows = 0;
  const AMiniGame* pTable = AMiniGame::GetTable(iRows);
  for (Vorlen::TINT32 i = 0; i < iRows; i++) EXPECT_NE(FindMissingDataRow(pTable[i].GetName()), nullptr) << pTable[i].GetName();
  EXPECT_EQ(size_t(iRows), MissingDataRows().size());
}

class DemoWorldMissingData : public testing::TestWithParam<MissingDataRun>
{
};

TEST_P(DemoWorldMissingData, AGameThatCannotStartIsLeftAsItIsMade)
{
  const MissingDataRun& rRun = GetParam();
  DemoFolder oFolder;
  ASSERT_EQ(std::remove((oFolder.Path() + "/" + rRun.oFile).c_str()), 0) << rRun.oFile << " is not in the demo world";
  const RunResult oResult = oFolder.Run({"-minigame", rRun.oGame}, 300, Backend::Record);
  EXPECT_TRUE(oResult.oProcess.m_bExited && oResult.oProcess.m_iExitCode == 0) << oResult.oProcess.m_oOutput;
  EXPECT_NE(oResult.oLog.find("Shutting down Pastrel"), std::string::npos) << oResult.oLog;
  for (const std::string& rProblem : oResult.Problems(rRun.aAllowed, rRun.aAllowed)) ADD_FAILURE() << rProblem;
  // The sanitized build runs it too: a game taken down half made.
  for (const char* szReport : {"Sanitizer:", "runtime error:"}) EXPECT_FALSE(oResult.oProcess.Has(szReport)) << oResult.oProcess.m_oOutput;

  const std::vector<std::string>& rStates = oResult.aStates;
  const auto itGame = std::find(rStates.begin(), rStates.end(), rRun.oStateClass);
  ASSERT_NE(itGame, rStates.end()) << "the game was not made\n" << oResult.oLog;
  const std::string oLeft = "AGameLoader: mini-game " + std::to_string(rRun.iRow) + " could not start and is left";
  if (!rRun.bLeaves)
  {
    EXPECT_EQ(oResult.oLog.find("could not start"), std::string::npos) << oResult.oLog;
    EXPECT_NE(std::find(rStates.begin(), itGame, "AMiniGameInstructionState"), itGame) << "it starts with its instructions\n" << oResult.oLog;
    return;
  }
  EXPECT_NE(oResult.oLog.find(oLeft), std::string::npos) << oResult.oLog;
  // Made once, then only the way back: no instructions, no intro, no
  // results, no other game.
  for (const std::string& rState : rStates)
    EXPECT_TRUE(rState == "AFrontEndMainMenuState2" || rState == "AGameState" || rState == rRun.oStateClass || rState.starts_with("random seed"))
        << rState << "\n" << oResult.oLog;
  EXPECT_EQ(std::count(rStates.begin(), rStates.end(), rRun.oStateClass), 1);
  EXPECT_EQ(rStates.back(), "AFrontEndMainMenuState2") << oResult.oLog;
}

void PrintTo(const MissingDataRun& a_rRun, std::ostream* a_pStream)
{
  *a_pStream << a_rRun.oGame;
}

INSTANTIATE_TEST_SUITE_P(Games, DemoWorldMissingData, testing::ValuesIn(MissingDataRuns()),
                         [](const testing::TestParamInfo<MissingDataRun>& a_rInfo) { return a_rInfo.param.oGame; });

}  // namespace demorun_missingdata
