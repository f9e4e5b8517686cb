// The high scores: places in both orders, unique entries, grades, the
// pending score, the champion chart, the data file's defaults and the save
// block.
#include "Game/Quests/QuestTestSupport.h"

#include <filesystem>
#include <cstring>
#include <filesystem>
#include <vector>

#include "Fixtures/HighScoreWriter.h"
#include "Helpers/ASimPersistData.h"
#include "Presentation/Screens/AHighScoreManager.h"

using namespace Vorlen;

namespace {

constexpr TINT32 kP1 = AHighScoreManager::PLAYER_1;
constexpr TINT32 kP2 = AHighScoreManager::PLAYER_2;

class AHighScoreManagerTest : public questtest::QuestTest
{
protected:
  void SetUp() override
  {
    QuestTest::SetUp();
    m_pScores = std::make_unique<AHighScoreManager>();
    AHighScoreManager::ScoreReset(TTRUE);
  }
  void TearDown() override
  {
    m_pScores.reset();
    QuestTest::TearDown();
  }
  static AHighScoreRecord& Record(TINT32 a_iRecord) { return *AHighScoreManager::GetRecord(a_iRecord); }
  // The record's places as given, the rest empty.
  static void SetChart(TINT32 a_iRecord, TINT32 a_iOrder, const std::vector<std::pair<TINT32, TFLOAT>>& a_rPlaces)
  {
    AHighScoreRecord& rRecord = Record(a_iRecord);
    rRecord.m_iScoreOrder = a_iOrder;
    for (TINT32 i = 0; i < AHighScoreManager::NUM_SCORES; i++)
    {
      rRecord.m_aiPlayers[i] = i < TINT32(a_rPlaces.size()) ? a_rPlaces[i].first : kP1;
      rRecord.m_afScores[i] = i < TINT32(a_rPlaces.size()) ? a_rPlaces[i].second : 0.0f;
    }
  }
  static std::vector<TFLOAT> Scores(TINT32 a_iRecord)
  {
    const AHighScoreRecord& rRecord = Record(a_iRecord);
    return std::vector<TFLOAT>(rRecord.m_afScores, rRecord.m_afScores + AHighScoreManager::NUM_SCORES);
  }
  static void SetLimits(TINT32 a_iRecord, std::vector<TFLOAT> a_afLimits)
  {
    for (TINT32 i = 0; i < AHighScoreManager::NUM_GRADES; i++) AHighScoreManager::ms_aGradeLimits[a_iRecord][i] = a_afLimits[i];
  }
  void WriteData(const fixtures::HighScoreFile& a_rFile)
  {
    std::filesystem::create_directories("Data/MinigameData/HighScoreChart");
    WriteBytes("Data/MinigameData/HighScoreChart/highscore.kvz", fixtures::HighScoreFileBytes(a_rFile));
  }

  std::unique_ptr<AHighScoreManager> m_pScores;
};

TEST_F(AHighScoreManagerTest, ScoresTakeTheirPlaceInEitherOrder)
{
  // Higher is better: an equal score goes below, 0 takes the first empty.
  SetChart(3, 1, {{130, 50.0f}, {131, 40.0f}});
  EXPECT_TRUE(AHighScoreManager::AddScore(3, 40.0f, TTRUE, kP1, TFALSE));
  EXPECT_EQ(Record(3).m_iLastRank, 2);
  EXPECT_EQ(Record(3).m_aiPlayers[2], kP1);
  EXPECT_EQ(Record(3).m_bPlayedByPlayer1, 1);
  // Lower is better (order 0): 20 goes first and pushes 30 and 45 down.
  SetChart(4, 0, {{130, 30.0f}, {131, 45.0f}});
  EXPECT_TRUE(AHighScoreManager::AddScore(4, 20.0f, TTRUE, 132, TFALSE));
  EXPECT_EQ(Record(4).m_iLastRank, 0);
  EXPECT_EQ(Scores(4), (std::vector<TFLOAT>{20.0f, 30.0f, 45.0f, 0.0f, 0.0f}));
  // A full chart drops its fifth; a score too poor takes nothing.
  SetChart(5, 1, {{1, 50.0f}, {2, 40.0f}, {3, 30.0f}, {4, 20.0f}, {5, 10.0f}});
  EXPECT_TRUE(AHighScoreManager::AddScore(5, 35.0f, TTRUE, 6, TFALSE));
  EXPECT_EQ(Scores(5), (std::vector<TFLOAT>{50.0f, 40.0f, 35.0f, 30.0f, 20.0f}));
  EXPECT_FALSE(AHighScoreManager::AddScore(5, 5.0f, TTRUE, 6, TFALSE));
  EXPECT_EQ(Record(5).m_iLastRank, -1);
  EXPECT_FALSE(AHighScoreManager::AddScore(5, 90.0f, TFALSE, 6, TFALSE));
  // Records outside the slots are refused.
  for (TINT32 iBad : {-1, AHighScoreManager::MAX_RECORDS, 1000})
  {
    EXPECT_FALSE(AHighScoreManager::AddScore(iBad, 1.0f, TTRUE, kP1, TFALSE));
    EXPECT_EQ(AHighScoreManager::GetRecord(iBad), nullptr);
    EXPECT_EQ(AHighScoreManager::GetGrade(iBad, 1.0f), 5);
    EXPECT_EQ(AHighScoreManager::GetGradeLimit(iBad, 0), 0.0f);
  }
}

TEST_F(AHighScoreManagerTest, AUniquePlayerMovesUpOrStays)
{
  SetChart(6, 1, {{1, 50.0f}, {2, 40.0f}, {3, 30.0f}, {7, 20.0f}, {5, 10.0f}});
  AHighScoreManager::ms_bShowChart = TFALSE;
  EXPECT_TRUE(AHighScoreManager::AddScore(6, 45.0f, TTRUE, 7, TTRUE));
  EXPECT_EQ(Scores(6), (std::vector<TFLOAT>{50.0f, 45.0f, 40.0f, 30.0f, 10.0f}));
  EXPECT_EQ(Record(6).m_aiPlayers[1], 7);
  EXPECT_TRUE(AHighScoreManager::ms_bShowChart);
  // A poorer score of the same player changes nothing and shows nothing.
  EXPECT_TRUE(AHighScoreManager::AddScore(6, 12.0f, TTRUE, 7, TTRUE));
  EXPECT_EQ(Scores(6), (std::vector<TFLOAT>{50.0f, 45.0f, 40.0f, 30.0f, 10.0f}));
  EXPECT_FALSE(AHighScoreManager::ms_bShowChart);
}

// The player's previous place is a place he holds: the empty places, which
// hold player 1 with 0.0, are no one's (a first entry had a "previous" place
// on every chart with room left).
TEST_F(AHighScoreManagerTest, AFirstEntryHasNoPreviousPlace)
{
  SetChart(11, 1, {{130, 50.0f}});
  m_pScores->SetPendingScore(11, 20.0f, kP1);
  m_pScores->OnUpdate(1.1f);
  EXPECT_EQ(AHighScoreManager::PopLastRank(), 1);
  EXPECT_EQ(AHighScoreManager::PopLastPreviousRank(), -1);
  // A later, poorer entry knows the place he holds.
  m_pScores->SetPendingScore(11, 10.0f, kP1);
  m_pScores->OnUpdate(1.1f);
  EXPECT_EQ(AHighScoreManager::PopLastRank(), 2);
  EXPECT_EQ(AHighScoreManager::PopLastPreviousRank(), 1);
  // Unique on an empty chart: the entry takes the first place.
  SetChart(12, 1, {});
  EXPECT_TRUE(AHighScoreManager::AddScore(12, 7.0f, TTRUE, kP1, TTRUE));
  EXPECT_EQ(Scores(12), (std::vector<TFLOAT>{7.0f, 0.0f, 0.0f, 0.0f, 0.0f}));
}

TEST_F(AHighScoreManagerTest, GradesFollowTheLimitsInTheRecordsOrder)
{
  SetLimits(8, {100.0f, 80.0f, 60.0f, 40.0f, 20.0f, 10.0f});
  Record(8).m_iScoreOrder = 1;
  EXPECT_EQ(AHighScoreManager::GetGrade(8, 100.0f), 0);
  EXPECT_EQ(AHighScoreManager::GetGrade(8, 99.0f), 1);
  EXPECT_EQ(AHighScoreManager::GetGrade(8, 5.0f), 5);
  SetLimits(9, {30.0f, 40.0f, 50.0f, 60.0f, 70.0f, 80.0f});
  Record(9).m_iScoreOrder = 2;
  EXPECT_EQ(AHighScoreManager::GetGrade(9, 30.0f), 0);
  EXPECT_EQ(AHighScoreManager::GetGrade(9, 31.0f), 1);
  EXPECT_EQ(AHighScoreManager::GetGrade(9, 99.0f), 5);
  EXPECT_EQ(AHighScoreManager::GetLastRecordGrade(30.0f), 5) << "no last record";
  AHighScoreManager::AddScore(9, 30.0f, TFALSE, kP1, TFALSE);
  EXPECT_EQ(AHighScoreManager::GetLastRecordGrade(30.0f), 0);
}

TEST_F(AHighScoreManagerTest, APendingScoreCommitsOneSecondAfterItsLastReport)
{
  SetChart(10, 1, {});
  for (TINT32 i = 1; i <= 10; i++)
  {
    m_pScores->OnUpdate(0.1f);
    m_pScores->SetPendingScore(10, TFLOAT(i), kP1);
  }
  EXPECT_EQ(Record(10).m_afScores[0], 0.0f);
  m_pScores->OnUpdate(0.95f);
  EXPECT_EQ(Record(10).m_afScores[0], 0.0f);
  m_pScores->OnUpdate(0.1f);
  EXPECT_EQ(Record(10).m_afScores[0], 10.0f);
  EXPECT_EQ(AHighScoreManager::PopLastRank(), 0);
  EXPECT_EQ(AHighScoreManager::PopLastRank(), -1);
  // A worse report commits the best so far at once.
  m_pScores->SetPendingScore(10, 20.0f, 131);
  m_pScores->SetPendingScore(10, 15.0f, 131);
  EXPECT_EQ(Record(10).m_afScores[0], 20.0f);
  EXPECT_EQ(AHighScoreManager::ms_iPendingRecord, -1);
  m_pScores->SetPendingScore(AHighScoreManager::MAX_RECORDS, 1.0f, 131);
  EXPECT_EQ(AHighScoreManager::ms_iPendingRecord, -1);
}

TEST_F(AHighScoreManagerTest, PlayerTwoSinksBelowTiesInTheChampionChart)
{
  ASimPersistData oPersist;
  // Two stars each for the players and character 130; empty places earn
  // none.
  for (TINT32 r = 0; r < AHighScoreManager::RECORD_STARS; r++) SetLimits(r, {10.0f, 8.0f, 6.0f, 4.0f, 2.0f, 1.0f});
  for (TINT32 r = 0; r < 6; r++)
  {
    const TINT32 iPlayer = r < 2 ? kP2 : r < 4 ? kP1 : 130;
    SetChart(r, 1, {{iPlayer, 50.0f}, {131, 5.0f}});
  }
  AHighScoreRecord oChampion;
  AHighScoreManager::GetChampionChart(oChampion);
  EXPECT_EQ(oChampion.m_afScores[0], 2.0f);
  EXPECT_EQ(oChampion.m_afScores[2], 2.0f);
  EXPECT_EQ(oChampion.m_aiPlayers[2], kP2);
  EXPECT_NE(oChampion.m_aiPlayers[0], kP2);
  EXPECT_NE(oChampion.m_aiPlayers[1], kP2);
  EXPECT_EQ(AHighScoreManager::GetNumStars(kP2), 2);
  EXPECT_TRUE(AHighScoreManager::HasHumanStar(0));
  EXPECT_FALSE(AHighScoreManager::HasHumanStar(5));
}

// Players without a star hold a 0.0 in the champion chart: that place is
// theirs, so a player listed in several places of a chart still takes one
// place, and the empty places (player 1's) rank him.
TEST_F(AHighScoreManagerTest, EveryPlayerTakesOnePlaceInTheChampionChartStarsOrNot)
{
  ASimPersistData oPersist;
  for (TINT32 r = 0; r < AHighScoreManager::RECORD_STARS; r++) SetLimits(r, {10.0f, 8.0f, 6.0f, 4.0f, 2.0f, 1.0f});
  SetChart(0, 1, {{130, 5.0f}, {130, 4.0f}, {kP2, 3.0f}, {kP2, 2.0f}});
  SetChart(2, 1, {{131, 50.0f}});
  AHighScoreRecord oChampion;
  AHighScoreManager::GetChampionChart(oChampion);
  EXPECT_EQ(std::vector<TINT32>(oChampion.m_aiPlayers, oChampion.m_aiPlayers + AHighScoreManager::NUM_SCORES),
            (std::vector<TINT32>{131, 130, kP1, kP1, kP2}));
  EXPECT_EQ(Scores(AHighScoreManager::RECORD_STARS), (std::vector<TFLOAT>{1.0f, 0.0f, 0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(oPersist.GetChampionRank(), 3);
  // Asked again, the chart stays as it is.
  AHighScoreManager::GetChampionChart(oChampion);
  EXPECT_EQ(oChampion.m_aiPlayers[1], 130);
  EXPECT_EQ(oChampion.m_aiPlayers[2], kP1);
}

TEST_F(AHighScoreManagerTest, TheDataFileGivesDefaultsAndALoadKeepsItsLimits)
{
  fixtures::HighScoreFile oFile;
  fixtures::HighScoreEntry oEntry;
  oEntry.iRecord = 1;
  oEntry.iScoreOrder = 0;
  oEntry.aPlaces = {{{130, 30.0f}, {131, 40.0f}, {132, 50.0f}, {133, 60.0f}, {134, 70.0f}}};
  oEntry.afGrades = {30.0f, 40.0f, 50.0f, 60.0f, 70.0f, 80.0f};
  oEntry.iNameId = 12;
  oEntry.iFlags = 4;
  fixtures::HighScoreEntry oOther;
  oOther.iRecord = 0;
  oOther.aPlaces = {{{135, 9.0f}, {136, 8.0f}, {137, 7.0f}, {138, 6.0f}, {139, 5.0f}}};
  oOther.afGrades = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f};
  oFile.oEntries = {oOther, oEntry};
  WriteData(oFile);
  AHighScoreManager::ScoreReset(TTRUE);
  EXPECT_EQ(Scores(1), (std::vector<TFLOAT>{30.0f, 40.0f, 50.0f, 60.0f, 70.0f}));
  EXPECT_EQ(Record(1).m_aiPlayers[0], 130);
  EXPECT_EQ(Record(1).m_iScoreOrder, 0);
  EXPECT_EQ(Record(1).m_iNameId, 12);
  EXPECT_EQ(Record(1).m_iFlags, 4);
  EXPECT_EQ(Record(0).m_aiPlayers[0], 135);
  EXPECT_EQ(AHighScoreManager::GetGradeLimit(1, 5), 80.0f);

  // Save, change, load: the charts are the save's, the limits the file's.
  std::vector<uint8_t> aBlock(AHighScoreManager::SAVE_SIZE + 8, 0xEE);
  ASSERT_TRUE(AHighScoreManager::Save(aBlock.data(), TINT32(aBlock.size())));
  EXPECT_EQ(aBlock[AHighScoreManager::SAVE_SIZE], 0xEE) << "nothing past the block";
  EXPECT_EQ(aBlock[24 + 1], 0) << "padding zeroed";
  EXPECT_FALSE(AHighScoreManager::Save(aBlock.data(), TINT32(AHighScoreManager::SAVE_SIZE) - 1));
  AHighScoreManager::AddScore(1, 1.0f, TTRUE, kP1, TFALSE);
  AHighScoreManager::ms_aGradeLimits[1][5] = 99.0f;
  m_pInteractions->SetPersistentLatch(TPString8("tamsin_champion"), 1);
  ASSERT_TRUE(AHighScoreManager::Load(aBlock.data(), TINT32(AHighScoreManager::SAVE_SIZE)));
  EXPECT_EQ(Record(1).m_afScores[0], 30.0f);
  EXPECT_EQ(AHighScoreManager::GetGradeLimit(1, 5), 80.0f);
  EXPECT_EQ(m_pInteractions->GetPersistentLatch("tamsin_champion"), 0);

  // A short block is refused and changes nothing.
  AHighScoreManager::AddScore(1, 1.0f, TTRUE, kP1, TFALSE);
  EXPECT_FALSE(AHighScoreManager::Load(aBlock.data(), TINT32(AHighScoreManager::SAVE_SIZE) - 1));
  EXPECT_FALSE(AHighScoreManager::Load(nullptr, TINT32(AHighScoreManager::SAVE_SIZE)));
  EXPECT_EQ(Record(1).m_afScores[0], 1.0f);
}

// A default chart's empty places hold player 1, but he has not played it:
// the chart is played once a score of his is offered.
TEST_F(AHighScoreManagerTest, ADefaultChartIsNotPlayedUntilPlayerOneOffersAScore)
{
  fixtures::HighScoreFile oFile;
  fixtures::HighScoreEntry oEntry;
  oEntry.iRecord = 3;
  oEntry.aPlaces = {{{130, 9.0f}, {kP1, 0.0f}, {kP1, 0.0f}, {kP1, 0.0f}, {kP1, 0.0f}}};
  oFile.oEntries = {oEntry};
  WriteData(oFile);
  AHighScoreManager::ScoreReset(TTRUE);
  ASSERT_EQ(Record(3).m_aiPlayers[0], 130);
  EXPECT_EQ(Record(3).m_bPlayedByPlayer1, 0);
  AHighScoreManager::AddScore(3, 4.0f, TFALSE, 131, TFALSE);
  EXPECT_EQ(Record(3).m_bPlayedByPlayer1, 0);
  AHighScoreManager::AddScore(3, 4.0f, TFALSE, kP1, TFALSE);
  EXPECT_EQ(Record(3).m_bPlayedByPlayer1, 1);
}

// A lower-is-better default chart whose best score is 0: that 0 is a score,
// not an empty place, and a later score goes below it.
TEST_F(AHighScoreManagerTest, AZeroAboveOtherScoresIsAScoreNotAnEmptyPlace)
{
  fixtures::HighScoreFile oFile;
  fixtures::HighScoreEntry oEntry;
  oEntry.iRecord = 2;
  oEntry.iScoreOrder = 0;
  oEntry.aPlaces = {{{130, 0.0f}, {131, 10.0f}, {132, 20.0f}, {133, 30.0f}, {134, 40.0f}}};
  oFile.oEntries = {oEntry};
  WriteData(oFile);
  AHighScoreManager::ScoreReset(TTRUE);
  ASSERT_EQ(Scores(2), (std::vector<TFLOAT>{0.0f, 10.0f, 20.0f, 30.0f, 40.0f}));
  EXPECT_TRUE(AHighScoreManager::AddScore(2, 3.0f, TTRUE, kP1, TFALSE));
  EXPECT_EQ(Record(2).m_iLastRank, 1);
  EXPECT_EQ(Scores(2), (std::vector<TFLOAT>{0.0f, 3.0f, 10.0f, 20.0f, 30.0f}));
  // The trailing zeros of a chart still are its empty places.
  SetChart(4, 0, {{130, 0.0f}, {131, 5.0f}});
  EXPECT_TRUE(AHighScoreManager::AddScore(4, 9.0f, TTRUE, kP1, TFALSE));
  EXPECT_EQ(Scores(4), (std::vector<TFLOAT>{0.0f, 5.0f, 9.0f, 0.0f, 0.0f}));
}

// A chart naming a record that an earlier chart named is not used: the
// record keeps the first chart's order and places, and places later scores
// by that order.
TEST_F(AHighScoreManagerTest, ARecordNamedByTwoChartsKeepsTheFirstChartsOrder)
{
  auto fnChart = [](TINT32 a_iRecord, TINT32 a_iOrder, std::vector<TFLOAT> a_afScores) {
    fixtures::HighScoreEntry oEntry;
    oEntry.iRecord = a_iRecord;
    oEntry.iScoreOrder = a_iOrder;
    for (size_t i = 0; i < oEntry.aPlaces.size(); i++) oEntry.aPlaces[i] = {i < a_afScores.size() ? TINT32(i) : -2, i < a_afScores.size() ? a_afScores[i] : 0.0f};
    return oEntry;
  };
  fixtures::HighScoreFile oFile;
  oFile.oEntries = {fnChart(0, 1, {300.0f, 200.0f, 100.0f}), fnChart(0, 0, {10.0f, 20.0f}), fnChart(2, 0, {10.0f, 20.0f})};
  WriteData(oFile);
  AHighScoreManager::ScoreReset(TTRUE);
  EXPECT_EQ(Record(0).m_iScoreOrder, 1);
  EXPECT_EQ(Scores(0), (std::vector<TFLOAT>{300.0f, 200.0f, 100.0f, 0.0f, 0.0f}));
  EXPECT_EQ(Record(2).m_iScoreOrder, 0);
  EXPECT_EQ(Scores(2), (std::vector<TFLOAT>{10.0f, 20.0f, 0.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(AHighScoreManager::AddScore(0, 150.0f, TTRUE, kP1, TFALSE));
  EXPECT_EQ(Record(0).m_iLastRank, 2);
}

TEST_F(AHighScoreManagerTest, ADamagedDataFileKeepsTheResetCharts)
{
  fixtures::HighScoreEntry oEntry;
  oEntry.iRecord = 2;
  oEntry.aPlaces = {{{130, 9.0f}, {131, 8.0f}, {132, 7.0f}, {133, 6.0f}, {134, 5.0f}}};
  fixtures::HighScoreEntry oBadIndex = oEntry;
  oBadIndex.iRecord = 85;
  const struct
  {
    const char* szName;
    fixtures::HighScoreFile oFile;
    float fRecord2;
  } aCases[] = {{"too many declared", {{oEntry}, 2}, 0.0f},
                {"no grades", {{oEntry}, std::nullopt, true, false}, 0.0f},
                {"over 81 stops at 81", {{oEntry}, 5000}, 0.0f},
                {"a record past the charts", {{oBadIndex, oEntry}}, 9.0f}};
  for (const auto& rCase : aCases)
  {
    WriteData(rCase.oFile);
    AHighScoreManager::ScoreReset(TTRUE);
    EXPECT_EQ(Record(2).m_afScores[0], rCase.fRecord2) << rCase.szName;
    EXPECT_EQ(Record(85).m_afScores[0], 0.0f) << rCase.szName;
    EXPECT_EQ(Record(0).m_iScoreOrder, 1) << rCase.szName;
  }
}

}  // namespace
