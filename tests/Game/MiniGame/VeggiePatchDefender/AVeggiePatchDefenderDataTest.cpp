// The veggie-patch defender's tuning file: the level's row wrapped, its
// plots' locator entries, thief tuning, waves and fence sections in place
// (a section's name copied within its field); a row without waves, a table
// or name outside the file, or a missing record leaves no data.
#include <cmath>
#include <cstdint>
#include <string>

#include "Fixtures/MiniGameDataWriter.h"
#include "Game/MiniGame/MiniGameDataTestSupport.h"
#include "MiniGame/VeggiePatchDefender/AVeggiePatchDefenderData.h"

using namespace Vorlen;

namespace {

class AVeggiePatchDefenderDataTest : public minigamedatatest::MiniGameDataTest
{
protected:
  // Each call overwrites the same veggie.kvz, so a test must load one file before it writes the
  // next.
  std::string Write(const std::vector<uint8_t>& a_rBytes) { return MiniGameDataTest::Write("veggie.kvz", a_rBytes); }
  // Three rows told apart by their lives; row 2 with plots, waves and fences.
  static fixtures::VeggieData ThreeRows()
  {
    fixtures::VeggieData oData;
    oData.aRows.resize(3);
    // Lives of 3, 4 and 5 tell the rows apart, so reading the lives back shows which row was
    // chosen.
    for (int i = 0; i < 3; i++) oData.aRows[size_t(i)].iLives = 3 + i;
    fixtures::VeggieRow& rRow = oData.aRows[2];
    // Plot kinds 0, 1 and 4 get locators and 2, 3 and 5 none, so empty kinds between filled ones
    // are covered too.
    rRow.aLocators[0] = {"sprout1"};
    rRow.aLocators[1] = {"carrot1", "carrot2"};
    rRow.aLocators[4] = {"pumpkin1"};
    rRow.aWaves = {{0, 2, 4.0f}, {2, 5, 8.0f}};
    rRow.aFences = {{"fence01", -1}, {"gate_longname1", 3}};
    rRow.afThiefParams[6] = 4.5f;
    return oData;
  }
};

}  // namespace

TEST_F(AVeggiePatchDefenderDataTest, TheLevelsRowAndItsTablesAreReadInPlace)
{
  const std::string strFile = Write(fixtures::WriteVeggieData(ThreeRows()));
  // Pairs of level and expected row. Levels wrap over the three rows in both directions: 5 gives 5
  // - 3 = 2, -1 gives -1 + 3 = 2, and -3 gives 0. A plain % in C++ would leave -1 negative and
  // point before the first row.
  const int aiRows[][2] = {{0, 0}, {2, 2}, {5, 2}, {-1, 2}, {-3, 0}};
  for (const auto& rCase : aiRows)
  {
    AVeggiePatchDefenderData oData;
    ASSERT_TRUE(oData.Load(rCase[0], strFile.c_str())) << rCase[0];
    EXPECT_EQ(oData.GetRow()->iLives, 3 + rCase[1]) << rCase[0];
  }
  AVeggiePatchDefenderData oData;
  ASSERT_TRUE(oData.Load(2, strFile.c_str()));
  ASSERT_EQ(oData.GetLocatorCount(1), 2);
  EXPECT_STREQ(oData.GetLocators(1)[1].pName.Get(), "carrot2");
  EXPECT_EQ(oData.GetLocatorCount(2), 0);
  EXPECT_EQ(oData.GetLocatorCount(5), 0);
  EXPECT_STREQ(oData.GetLocators(4)[0].pName.Get(), "pumpkin1");
  // The same 4.5 that ThreeRows put into entry 6 of the raw thief values, read back through its
  // named field.
  EXPECT_FLOAT_EQ(oData.GetThiefParams()->fCarrySpeed, 4.5f);
  ASSERT_EQ(oData.GetWaveCount(), 2);
  // The second wave was written as {2, 5, 8.0}: its 2 is the snipers' kind and its 5 the number.
  EXPECT_EQ(oData.GetWaves()[1].iKind, AVeggiePatchWave::KIND_SNIPERS);
  EXPECT_EQ(oData.GetWaves()[1].iNumber, 5);
  EXPECT_FLOAT_EQ(oData.GetThiefAnimData()->afSpeeds[3], 4.5f);
  // Fence names: a long one is cut at its field, never read past it.
  char acName[13];
  AVeggiePatchDefenderData::CopyFenceName(oData.GetFences()[0], acName);
  EXPECT_STREQ(acName, "fence01");
  // The buffer of 13 holds 12 characters and the closing zero, so the 14 characters of
  // "gate_longname1" are cut after "gate_longnam".
  AVeggiePatchDefenderData::CopyFenceName(oData.GetFences()[1], acName);
  EXPECT_STREQ(acName, "gate_longnam");
  EXPECT_EQ(oData.GetFences()[1].iDelay, 3);
  // The row names two fences, yet entry 29 can be read and has a delay of -1, so the section table
  // is longer than the fences in use.
  EXPECT_EQ(oData.GetFences()[29].iDelay, -1);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AVeggiePatchDefenderDataTest, ARowWithoutWavesOrWithATableOutsideTheFileLeavesNoData)
{
  // One object takes all the loads below, so the valid one at the end also shows that earlier
  // refusals leave nothing behind that blocks it.
  AVeggiePatchDefenderData oData;
  EXPECT_FALSE(oData.Load(0, "none.kvz"));
  struct Case
  {
    const char* szWhy;
    fixtures::VeggieData oFile;
  };
  // Each copy has a single thing spoiled, in row 0 or in the file around it, so a refusal can be
  // put down to that one.
  fixtures::VeggieData oNoWaves = ThreeRows(), oTooManyWaves = ThreeRows(), oBadName = ThreeRows(), oNoGame = ThreeRows(),
                       oNoAnim = ThreeRows(), oTooManyRows = ThreeRows(), oLongLocators = ThreeRows();
  oNoWaves.aRows[0].aWaves.clear();
  // The count claims far more waves than the file holds, so it must be checked against the file's
  // size before the table is used.
  oTooManyWaves.aRows[0].oDeclaredWaves = 100000;
  // The row needs a locator for the bad name to belong to; the offset set next then points far
  // outside the file.
  oBadName.aRows[0].aLocators[1] = {"carrot1"};
  oBadName.oBadLocatorName = 0x7FFFFF00u;
  oNoGame.bGameData = false;
  oNoAnim.oThiefAnimData.reset();
  oTooManyRows.oDeclaredVariants = 4;
  oLongLocators.aRows[0].aLocators[3] = {"melon1"};
  // One entry is written but 200 are claimed, so the table's start is valid and its end is not.
  oLongLocators.aRows[0].aDeclaredLocators[3] = 200;
  const Case kCases[] = {{"no waves", oNoWaves},         {"waves outside", oTooManyWaves}, {"a name outside", oBadName},
                         {"no GameData", oNoGame},       {"no ThiefAnimData", oNoAnim},    {"four rows claimed, three held", oTooManyRows},
                         {"locators outside", oLongLocators}};
  for (const Case& c : kCases)
  {
    EXPECT_FALSE(oData.Load(0, Write(fixtures::WriteVeggieData(c.oFile)).c_str())) << c.szWhy;
    // After a refusal the getters give null, so a caller can test the row and never meets a
    // half-read one.
    EXPECT_EQ(oData.GetRow(), nullptr) << c.szWhy;
    EXPECT_EQ(oData.GetWaves(), nullptr) << c.szWhy;
  }
  EXPECT_TRUE(m_oLog.Saw("the game variant has 0 waves"));
  // Without a variant count every level takes the first row.
  fixtures::VeggieData oOne = ThreeRows();
  // A count of -2 cannot be wrapped over, so level 2 falls back to row 0, the one with 3 lives,
  // and the load still succeeds.
  oOne.oDeclaredVariants = -2;
  ASSERT_TRUE(oData.Load(2, Write(fixtures::WriteVeggieData(oOne)).c_str()));
  EXPECT_EQ(oData.GetRow()->iLives, 3);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AVeggiePatchDefenderDataTest, APlotKindsLocatorsPastTheTwoHundredFiftySixKeptAreLeftOutWithAWarning)
{
  fixtures::VeggieData oMany = ThreeRows();
  // The loop includes the limit itself, which makes 257 entries, melon0 to melon256: one more than
  // is kept.
  for (int i = 0; i <= AVeggiePatchDefenderData::MAX_LOCATORS; i++) oMany.aRows[2].aLocators[3].push_back("melon" + std::to_string(i));
  AVeggiePatchDefenderData oData;
  ASSERT_TRUE(oData.Load(2, Write(fixtures::WriteVeggieData(oMany)).c_str()));
  ASSERT_EQ(oData.GetLocatorCount(3), AVeggiePatchDefenderData::MAX_LOCATORS);
  // The last place kept holds melon255, so it is the end of the list that is left out and the
  // order stays.
  EXPECT_STREQ(oData.GetLocators(3)[255].pName.Get(), "melon255");
  EXPECT_EQ(oData.GetLocatorCount(1), 2) << "the rest of the row kept";
  EXPECT_TRUE(m_oLog.Saw("257 locator entries, 256 kept"));
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AVeggiePatchDefenderDataTest, EveryCutOfTheFileLoadsWholeOrNotAtAll)
{
  const std::vector<uint8_t> oBytes = fixtures::WriteVeggieData(ThreeRows());
  // Cuts the file at every eleventh length from empty upwards, which lands inside tables and names
  // as well as between them while keeping the number of loads small.
  for (size_t uiSize = 0; uiSize < oBytes.size(); uiSize += 11)
  {
    AVeggiePatchDefenderData oData;
    const bool bLoaded = oData.Load(2, Write(std::vector<uint8_t>(oBytes.begin(), oBytes.begin() + long(uiSize))).c_str());
    // A cut file may load or be refused, but the result and the row must agree: no success without
    // data, and no data left after a refusal.
    EXPECT_EQ(bLoaded, oData.GetRow() != nullptr) << uiSize;
  }
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

// Lives the result rows cannot multiply, or a duration that is no number,
// refuse the row with a line naming the field.
TEST_F(AVeggiePatchDefenderDataTest, ARowBeyondWhatTheResultHoldsIsRefused)
{
  // Two otherwise valid files with one bad field each, so each log line below can be traced to its
  // own file.
  fixtures::VeggieData oLives, oDuration;
  oLives.aRows[0].iLives = 1728053251;
  // A NaN compares false with every bound, so a check written as "below the least or above the
  // most" would let it through.
  oDuration.aRows[0].fDuration = NAN;
  for (const auto* pFile : {&oLives, &oDuration})
  {
    AVeggiePatchDefenderData oData;
    EXPECT_FALSE(oData.Load(0, Write(fixtures::WriteVeggieData(*pFile)).c_str()));
    EXPECT_EQ(oData.GetRow(), nullptr);
  }
  // The log is read after both loads, so it must hold a line for each refused field, with the
  // value found in it.
  EXPECT_TRUE(m_oLog.Saw("\"GameData lives\" of veggie.kvz is 1728053251, not 0 to 99: refused"));
  EXPECT_TRUE(m_oLog.Saw("\"GameData duration\" of veggie.kvz is nan"));
  EXPECT_EQ(m_oAsserts.Count(), 0);
}
