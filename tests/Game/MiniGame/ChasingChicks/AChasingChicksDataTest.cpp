// Chasing chicks' tuning file: the level's row wrapped (negative levels
// too), its settings and kind rows in place, the display record; a file
// that does not load, lacks a symbol or holds fewer rows than it claims
// leaves no data; every cut of it is refused without a read outside.
#include <cmath>
#include <cstdint>

#include "Fixtures/MiniGameDataWriter.h"
#include "Game/MiniGame/MiniGameDataTestSupport.h"
#include "MiniGame/AMiniGameDataFile.h"
#include "MiniGame/ChasingChicks/AChasingChicksData.h"

using namespace Vorlen;

namespace {

// Each test builds a chicks file in memory with the fixture writer, puts it on disk through Write
// and loads it by path for one level. TwoRows gives the usual starting file, which a test then
// spoils in one field. Load's result and GetRow have to agree: a refused file leaves a null row.
// Refusals are checked through the log record, while the assert count has to stay at zero.
class AChasingChicksDataTest : public minigamedatatest::MiniGameDataTest
{
protected:
  // The qualified call is needed because this one-argument Write hides the base's. The log checks
  // on refused rows rely on the fixed file name.
  std::string Write(const std::vector<uint8_t>& a_rBytes) { return MiniGameDataTest::Write("chicks.kvz", a_rBytes); }
  // Two rows told apart by their time limits and kind-2 points.
  static fixtures::ChasingChicksData TwoRows()
  {
    fixtures::ChasingChicksData oData;
    oData.aRows.resize(2);
    oData.aRows[0].fTimeLimit = 30.0f;
    oData.aRows[1].fTimeLimit = 45.0f;
    oData.aRows[1].aKinds[2] = {2.5f, 27, 3};
    // Row 0 keeps the fixture's settings, so a test can tell a row with them from a row without.
    oData.aRows[1].oAISettings.reset();
    return oData;
  }
};

}  // namespace

TEST_F(AChasingChicksDataTest, TheLevelsRowWrapsAndIsReadInPlace)
{
  const std::string strFile = Write(fixtures::WriteChasingChicksData(TwoRows()));
  struct Case
  {
    int iLevel;
    // With two rows, level 3 takes row 1, -1 takes row 1 and -4 takes row 0. C++'s plain -1 % 2 is
    // -1, which would index before the first row.
    float fTimeLimit;
  } kCases[] = {{0, 30.0f}, {1, 45.0f}, {2, 30.0f}, {3, 45.0f}, {-1, 45.0f}, {-4, 30.0f}};
  for (const Case& c : kCases)
  {
    AChasingChicksData oData;
    ASSERT_TRUE(oData.Load(c.iLevel, strFile.c_str())) << c.iLevel;
    ASSERT_NE(oData.GetRow(), nullptr);
    EXPECT_EQ(oData.GetRow()->fTimeLimit, c.fTimeLimit) << c.iLevel;
    EXPECT_EQ(oData.GetVariantCount(), 2);
  }
  AChasingChicksData oData;
  ASSERT_TRUE(oData.Load(1, strFile.c_str()));
  EXPECT_EQ(oData.GetRow()->aKinds[2].iPoints, 27);
  EXPECT_EQ(oData.GetRow()->aKinds[2].iCount, 3);
  EXPECT_FLOAT_EQ(oData.GetRow()->aKinds[2].fSize, 2.5f);
  EXPECT_EQ(oData.GetAISettings(), nullptr) << "row 1 has none";
  // The same object is loaded again, so its settings must go from null to row 0's. TwoRows does
  // not set 8 and 10; they are the fixture's own values.
  ASSERT_TRUE(oData.Load(0, strFile.c_str()));
  ASSERT_NE(oData.GetAISettings(), nullptr);
  EXPECT_FLOAT_EQ(oData.GetAISettings()->fShootRange, 8.0f);
  EXPECT_FLOAT_EQ(oData.GetHotSpotData()->fFadeLength, 10.0f);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AChasingChicksDataTest, WhatTheFileLacksLeavesNoDataAndNoVariantsCountAsOne)
{
  AChasingChicksData oData;
  EXPECT_FALSE(oData.Load(0, "none.kvz"));
  EXPECT_TRUE(m_oLog.Saw("does not load"));

  struct Case
  {
    const char* szWhy;
    fixtures::ChasingChicksData oFile;
    bool bLoads;
  };
  fixtures::ChasingChicksData oNoGameData = TwoRows(), oNoHotSpots = TwoRows(), oTooMany = TwoRows(), oNone = TwoRows(), oBadAddress = TwoRows();
  oNoGameData.bGameData = false;
  oNoHotSpots.oHotSpotData.reset();
  // The count is declared apart from the rows held. Level 1 would fall on a row that exists even
  // with three claimed, yet the load must fail.
  oTooMany.oDeclaredVariants = 3;
  oNone.oDeclaredVariants = -5;
  // Settings are optional: a bad address costs only the settings, and the row still loads.
  oBadAddress.oBadAISettings = 0x7FFFFF00u;
  const Case kCases[] = {{"no GameData", oNoGameData, false},
                         {"no HotSpotData", oNoHotSpots, false},
                         {"three rows claimed, two held", oTooMany, false},
                         {"-5 variants: one", oNone, true},
                         {"settings outside the file", oBadAddress, true}};
  for (const Case& c : kCases)
  {
    // The string returned by Write lives until the end of the full expression, so its c_str()
    // stays valid during Load.
    EXPECT_EQ(oData.Load(1, Write(fixtures::WriteChasingChicksData(c.oFile)).c_str()), c.bLoads) << c.szWhy;
    EXPECT_EQ(oData.GetRow() != nullptr, c.bLoads) << c.szWhy;
    EXPECT_EQ(oData.GetHotSpotData() != nullptr, c.bLoads) << c.szWhy;
  }
  // One variant: level 1 takes row 0; the settings outside are refused.
  ASSERT_TRUE(oData.Load(1, Write(fixtures::WriteChasingChicksData(oNone)).c_str()));
  EXPECT_EQ(oData.GetRow()->fTimeLimit, 30.0f);
  EXPECT_TRUE(m_oLog.Saw("-5 game variants, 1 kept"));
  // Level 0 is needed here: TwoRows takes row 1's settings away, so a null there would prove
  // nothing.
  ASSERT_TRUE(oData.Load(0, Write(fixtures::WriteChasingChicksData(oBadAddress)).c_str()));
  EXPECT_EQ(oData.GetAISettings(), nullptr);
  EXPECT_TRUE(m_oLog.Saw("lies outside the data file"));
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AChasingChicksDataTest, EveryCutOfTheFileLoadsWholeOrNotAtAll)
{
  const std::vector<uint8_t> oBytes = fixtures::WriteChasingChicksData(TwoRows());
  // A step of 7 makes the cuts fall at every offset within a four-byte word: 0, 7, 14, 21 leave 0,
  // 3, 2, 1.
  for (size_t uiSize = 0; uiSize < oBytes.size(); uiSize += 7)
  {
    AChasingChicksData oData;
    const bool bLoaded = oData.Load(1, Write(std::vector<uint8_t>(oBytes.begin(), oBytes.begin() + long(uiSize))).c_str());
    // Either outcome is allowed for a cut, but a load that succeeds must hand out a row, and one
    // that fails must not.
    EXPECT_EQ(bLoaded, oData.GetRow() != nullptr) << uiSize;
    if (bLoaded)
    {
      EXPECT_EQ(oData.GetRow()->fTimeLimit, 45.0f) << uiSize;
    }
  }
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

// A row whose points the result cannot multiply, or whose times are no
// numbers the game converts, is refused with a line naming the field.
TEST_F(AChasingChicksDataTest, ARowBeyondWhatTheResultHoldsIsRefused)
{
  fixtures::ChasingChicksData oPoints, oStun, oHotSpots;
  // The value fits a 32-bit int by itself, but two such chicks would make 3000000000, past the
  // maximum of 2147483647.
  oPoints.aRows[0].aKinds[1].iPoints = 1500000000;
  // One past the limit, so the bound itself is tested.
  oHotSpots.aRows[0].aKinds[2].iCount = AMiniGameDataFile::MAX_TALLY + 1;
  oStun.aRows[0].fHumanStun = INFINITY;
  for (const auto* pFile : {&oPoints, &oStun, &oHotSpots})
  {
    AChasingChicksData oData;
    EXPECT_FALSE(oData.Load(0, Write(fixtures::WriteChasingChicksData(*pFile)).c_str()));
    EXPECT_EQ(oData.GetRow(), nullptr);
  }
  // The log is read after all three loads. The bracketed index is the kind that was spoiled; the
  // stun time belongs to the whole row and has none.
  EXPECT_TRUE(m_oLog.Saw("\"GameData kind points\"[1] of chicks.kvz is 1500000000, not -100000 to 100000: refused"));
  EXPECT_TRUE(m_oLog.Saw("\"GameData stun time\" of chicks.kvz is inf"));
  EXPECT_TRUE(m_oLog.Saw("\"GameData kind count\"[2] of chicks.kvz is 10001"));
  EXPECT_EQ(m_oAsserts.Count(), 0);
}
