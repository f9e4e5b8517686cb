// The tapper's tuning file: the blocks and levels read as they lie; a file
// refused as a whole (short blocks, a level count outside 0-11 or beyond
// the table, no count) leaves what was loaded before; a level's start
// customers kept within the 32 the game holds.
#include <cmath>
#include <cstdint>

#include "Fixtures/TapperDataWriter.h"
#include "Game/MiniGame/MiniGameDataTestSupport.h"
#include "MiniGame/Tapper/ATapperData.h"

using namespace Vorlen;

namespace {

class ATapperDataTest : public minigamedatatest::MiniGameDataTest
{
protected:
  std::string Write(const fixtures::TapperData& a_rData) { return MiniGameDataTest::Write("tapper.kvz", fixtures::WriteTapperData(a_rData)); }
};

}  // namespace

TEST_F(ATapperDataTest, TheBlocksAndLevelsAreReadAsTheyLie)
{
  fixtures::TapperData oFile = fixtures::DemoTapperData();
  oFile.aLevels[1].aiInts[2] = 3;
  oFile.aLevels[1].afFloats[10] = 42.5f;
  oFile.aLevels[1].afFloats[15] = 0.75f;
  ATapperData oData;
  ASSERT_TRUE(oData.Load(Write(oFile).c_str()));
  EXPECT_EQ(oData.GetInt(0), 3);
  EXPECT_EQ(oData.GetInt(18), 500);
  EXPECT_FLOAT_EQ(oData.GetFloat(33), 3.0f);
  EXPECT_FLOAT_EQ(oData.GetFloat(69), 1.2f);
  ASSERT_EQ(oData.GetNumLevels(), 2);
  const TapperLevel* pLevel = oData.GetLevel(1);
  ASSERT_NE(pLevel, nullptr);
  EXPECT_EQ(pLevel->m_iNumLanes, 3);
  EXPECT_EQ(pLevel->m_iMugsThrownBack, 1);
  EXPECT_FLOAT_EQ(pLevel->m_fParTime, 42.5f);
  EXPECT_FLOAT_EQ(pLevel->m_afKindWeights[3], 0.75f);
  EXPECT_EQ(oData.GetLevel(2), nullptr);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(ATapperDataTest, AVariantPlaysItsLevelsUpToTheTable)
{
  fixtures::TapperData oFile = fixtures::DemoTapperData();
  oFile.aiInts[14] = 1;
  oFile.aiInts[15] = 9;
  oFile.aiInts[16] = -2;
  oFile.aiInts[17] = 2;
  ATapperData oData;
  ASSERT_TRUE(oData.Load(Write(oFile).c_str()));
  // Variant, levels played: int[15] above the table's two plays two; the
  // variant outside 0-3 is clamped.
  const int aiCases[][2] = {{0, 1}, {1, 2}, {2, 0}, {3, 2}, {-1, 1}, {7, 2}};
  for (const auto& rCase : aiCases) EXPECT_EQ(oData.GetLevelsForVariant(rCase[0]), rCase[1]) << rCase[0];
}

TEST_F(ATapperDataTest, ARefusedFileLeavesWhatWasLoaded)
{
  ATapperData oData;
  ASSERT_TRUE(oData.Load(Write(fixtures::DemoTapperData()).c_str()));
  fixtures::TapperData oShortInts = fixtures::DemoTapperData(), oShortFloats = oShortInts, oTwelve = oShortInts, oBeyond = oShortInts,
                       oNegative = oShortInts, oNoCount = oShortInts;
  oShortInts.iIntsShort = 1;
  oShortFloats.iFloatsShort = 3;
  oTwelve.aLevels.resize(12);
  oBeyond.oDeclaredLevels = 5;
  oNegative.oDeclaredLevels = -1;
  oNoCount.bLevelCount = false;
  for (fixtures::TapperData* pFile : {&oShortInts, &oShortFloats, &oTwelve, &oBeyond, &oNegative, &oNoCount})
  {
    pFile->aiInts[0] = 99;
    pFile->afFloats[0] = 99.0f;
    EXPECT_FALSE(oData.Load(Write(*pFile).c_str()));
    EXPECT_EQ(oData.GetInt(0), 3);
    EXPECT_FLOAT_EQ(oData.GetFloat(0), 0.5f);
    EXPECT_EQ(oData.GetNumLevels(), 2);
  }
  EXPECT_TRUE(m_oLog.Saw("12 levels")) << "a count above 11 is refused by name";
  EXPECT_FALSE(oData.Load("none.kvz"));
  EXPECT_EQ(oData.GetNumLevels(), 2);
  // No levels at all is a file that loads.
  fixtures::TapperData oEmpty = fixtures::DemoTapperData();
  oEmpty.aLevels.clear();
  EXPECT_TRUE(oData.Load(Write(oEmpty).c_str()));
  EXPECT_EQ(oData.GetNumLevels(), 0);
  EXPECT_EQ(oData.GetLevelsForVariant(0), 0);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

// Points the scores cannot sum, a float that is no number (the throw's
// quality converts the fill rate's speed) or beyond a million, in the
// blocks or a level: the file is refused by the field's name.
TEST_F(ATapperDataTest, AValueBeyondWhatTheGameSumsOrConvertsRefusesTheFile)
{
  ATapperData oData;
  ASSERT_TRUE(oData.Load(Write(fixtures::DemoTapperData()).c_str()));
  fixtures::TapperData oPoints = fixtures::DemoTapperData(), oFill = oPoints, oFar = oPoints, oLevel = oPoints;
  oPoints.aiInts[1] = 1056964628;
  oFill.afFloats[35] = NAN;
  oFar.afFloats[2] = -3.0e7f;
  oLevel.aLevels[1].afFloats[10] = INFINITY;
  for (const fixtures::TapperData* pFile : {&oPoints, &oFill, &oFar, &oLevel})
  {
    EXPECT_FALSE(oData.Load(Write(*pFile).c_str()));
    EXPECT_EQ(oData.GetInt(1), 10);
    EXPECT_FLOAT_EQ(oData.GetFloat(35), 1.5f);
  }
  EXPECT_TRUE(m_oLog.Saw("\"Ints\"[1] of tapper.kvz is 1056964628, not -100000 to 100000: refused"));
  EXPECT_TRUE(m_oLog.Saw("\"Floats\"[35] of tapper.kvz is nan"));
  EXPECT_TRUE(m_oLog.Saw("\"Floats\"[2] of tapper.kvz is -3e+07"));
  EXPECT_TRUE(m_oLog.Saw("\"Levels\"[1] of tapper.kvz is inf"));
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

// A level's start spawns its customers one by one: a count beyond the 32
// the game holds (a fuzzed file asked for 33,554,432) is cut to them, with
// a warning naming the level; the rest of the file loads.
TEST_F(ATapperDataTest, StartCustomersAreKeptWithinTheCustomersTheGameHolds)
{
  struct Case
  {
    int32_t iWritten;
    int32_t iKept;
    const char* szWarning;  // null: none
  };
  const Case aCases[] = {
      {0, 0, nullptr},
      {32, 32, nullptr},
      {33, 32, "33 start customers in level 2, 32 kept"},
      {33554432, 32, "33554432 start customers in level 2, 32 kept"},
      {INT32_MAX, 32, "2147483647 start customers in level 2, 32 kept"},
      {-4, 0, "-4 start customers in level 2, 0 kept"},
  };
  for (const Case& rCase : aCases)
  {
    fixtures::TapperData oFile = fixtures::DemoTapperData();
    oFile.aLevels[1].aiInts[0] = rCase.iWritten;
    ATapperData oData;
    m_oLog.Clear();
    ASSERT_TRUE(oData.Load(Write(oFile).c_str())) << rCase.iWritten;
    EXPECT_EQ(oData.GetLevel(1)->m_iStartCustomers, rCase.iKept) << rCase.iWritten;
    EXPECT_EQ(oData.GetLevel(0)->m_iStartCustomers, 1);
    EXPECT_EQ(oData.GetLevel(1)->m_iQuota, 3);
    if (rCase.szWarning)
      EXPECT_TRUE(m_oLog.Saw(rCase.szWarning)) << rCase.iWritten;
    else
      EXPECT_FALSE(m_oLog.Saw("start customers")) << rCase.iWritten;
  }
  EXPECT_EQ(m_oAsserts.Count(), 0);
}
