// The coop defender's tuning file: three variants for levels 0 to 2 (and a
// wrapped or negative level), the thieves' records and texts, the waves
// and the hens' icon in place; what the file lacks or holds outside it.
#include <cmath>
#include <cstdint>

#include "Fixtures/MiniGameDataWriter.h"
#include "Game/MiniGame/MiniGameDataTestSupport.h"
#include "MiniGame/AMiniGameDataFile.h"
#include "MiniGame/ChickenCoopDefender/AChickenCoopDefenderData.h"

using namespace Vorlen;

namespace {

class AChickenCoopDefenderDataTest : public minigamedatatest::MiniGameDataTest
{
protected:
  std::string Write(const std::vector<uint8_t>& a_rBytes) { return MiniGameDataTest::Write("coop.kvz", a_rBytes); }
  // Three variants told apart by their hens; row 1 with two waves and a
  // negative count.
  static fixtures::CoopData ThreeRows()
  {
    fixtures::CoopData oData;
    oData.aRows.resize(3);
    for (int i = 0; i < 3; i++) oData.aRows[size_t(i)].iHens = 10 + i;
    oData.aRows[1].aWaves = {{2, -1, 0}, {0, 3, 1}};
    oData.aRows[1].iLives = -1;
    oData.aThieves[2].oCarryName1 = "c_neck";
    return oData;
  }
};

}  // namespace

TEST_F(AChickenCoopDefenderDataTest, LevelsZeroToTwoUseRowsZeroToTwoAndTheRecordsAreReadInPlace)
{
  const std::string strFile = Write(fixtures::WriteCoopData(ThreeRows()));
  const int aiRows[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 2}};
  for (const auto& rCase : aiRows)
  {
    AChickenCoopDefenderData oData;
    ASSERT_TRUE(oData.Load(rCase[0], strFile.c_str())) << rCase[0];
    EXPECT_EQ(oData.GetRow()->iHens, 10 + rCase[1]) << rCase[0];
  }
  AChickenCoopDefenderData oData;
  ASSERT_TRUE(oData.Load(1, strFile.c_str()));
  EXPECT_EQ(oData.GetRow()->iLives, -1);
  ASSERT_EQ(oData.GetWaveCount(), 2);
  EXPECT_EQ(oData.GetWaves()[0].iCoyotes, 2);
  EXPECT_EQ(oData.GetWaves()[0].iRaccoons, -1) << "a negative count is kept: it brings none";
  EXPECT_EQ(oData.GetWaves()[1].iEvil, 1);
  EXPECT_STREQ(oData.GetHenIcon(), "Hen_Icon");
  EXPECT_STREQ(oData.GetThiefData()[2].pCarryName1.Get(), "c_neck");
  EXPECT_EQ(oData.GetThiefData()[0].iHits, 1);
  EXPECT_FLOAT_EQ(oData.GetHotSpotData()->fFadeStart, 5.0f);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AChickenCoopDefenderDataTest, WhatTheFileLacksOrHoldsOutsideLeavesNoDataOrNoWave)
{
  AChickenCoopDefenderData oData;
  EXPECT_FALSE(oData.Load(0, "none.kvz"));
  fixtures::CoopData oNoThieves = ThreeRows(), oNoGame = ThreeRows(), oNoSpots = ThreeRows(), oBadText = ThreeRows(), oTooMany = ThreeRows();
  oNoThieves.bThiefData = false;
  oNoGame.bGameData = false;
  oNoSpots.oHotSpotData.reset();
  oBadText.oBadCarryName = 0x7FFFFF00u;
  oTooMany.oDeclaredVariants = 4;
  for (const auto* pFile : {&oNoThieves, &oNoGame, &oNoSpots, &oBadText, &oTooMany})
  {
    EXPECT_FALSE(oData.Load(0, Write(fixtures::WriteCoopData(*pFile)).c_str()));
    EXPECT_EQ(oData.GetRow(), nullptr);
    EXPECT_EQ(oData.GetThiefData(), nullptr);
  }
  EXPECT_TRUE(m_oLog.Saw("a carry text of thief 1 lies outside the data file"));

  // No variant count: one row; 0 wave rows or a table claimed longer than
  // the file: no wave.
  fixtures::CoopData oWaves = ThreeRows();
  oWaves.oDeclaredVariants = 0;
  oWaves.aRows[0].oDeclaredWaves = 0;
  ASSERT_TRUE(oData.Load(2, Write(fixtures::WriteCoopData(oWaves)).c_str()));
  EXPECT_EQ(oData.GetRow()->iHens, 10);
  EXPECT_EQ(oData.GetWaveCount(), 0);
  EXPECT_EQ(oData.GetWaves(), nullptr);
  oWaves.aRows[0].oDeclaredWaves = 1000000;
  ASSERT_TRUE(oData.Load(0, Write(fixtures::WriteCoopData(oWaves)).c_str()));
  EXPECT_EQ(oData.GetWaveCount(), 0);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AChickenCoopDefenderDataTest, EveryCutOfTheFileLoadsWholeOrNotAtAll)
{
  const std::vector<uint8_t> oBytes = fixtures::WriteCoopData(ThreeRows());
  for (size_t uiSize = 0; uiSize < oBytes.size(); uiSize += 7)
  {
    AChickenCoopDefenderData oData;
    const bool bLoaded = oData.Load(1, Write(std::vector<uint8_t>(oBytes.begin(), oBytes.begin() + long(uiSize))).c_str());
    EXPECT_EQ(bLoaded, oData.GetRow() != nullptr) << uiSize;
  }
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

// A row whose value the game's counts and sums cannot hold is refused with
// a line naming the file and the field, and the game has no data.
TEST_F(AChickenCoopDefenderDataTest, ARowBeyondWhatTheGameSumsIsRefused)
{
  fixtures::CoopData oHens, oLives, oPoints, oTime, oHotSpots;
  oHens.aRows[0].iHens = 1560000000;
  oHotSpots.aRows[0].aKinds[1].iCount = AMiniGameDataFile::MAX_TALLY + 1;
  oLives.aRows[0].iLives = 100;
  oPoints.aRows[0].aKinds[2].iPoints = -2000000000;
  oTime.aRows[0].fTimeLimit = NAN;
  for (const auto* pFile : {&oHens, &oLives, &oPoints, &oTime, &oHotSpots})
  {
    AChickenCoopDefenderData oData;
    EXPECT_FALSE(oData.Load(0, Write(fixtures::WriteCoopData(*pFile)).c_str()));
    EXPECT_EQ(oData.GetRow(), nullptr);
  }
  EXPECT_TRUE(m_oLog.Saw("\"GameData hens\" of coop.kvz is 1560000000, not 0 to 10000: refused"));
  EXPECT_TRUE(m_oLog.Saw("\"GameData lives\" of coop.kvz is 100"));
  EXPECT_TRUE(m_oLog.Saw("\"GameData kind points\"[2] of coop.kvz is -2000000000"));
  EXPECT_TRUE(m_oLog.Saw("\"GameData time limit\" of coop.kvz is nan"));
  EXPECT_TRUE(m_oLog.Saw("\"GameData kind count\"[1] of coop.kvz is 10001"));
  // Unlimited lives (any negative count) stay.
  fixtures::CoopData oUnlimited;
  oUnlimited.aRows[0].iLives = INT32_MIN;
  AChickenCoopDefenderData oData;
  ASSERT_TRUE(oData.Load(0, Write(fixtures::WriteCoopData(oUnlimited)).c_str()));
  EXPECT_EQ(oData.GetRow()->iLives, INT32_MIN);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}
