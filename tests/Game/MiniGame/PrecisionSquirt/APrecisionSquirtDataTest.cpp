// The precision squirt's tuning file: the variant's row within the rows the
// file declares, each round's time and targets; targets kept within 0..50,
// a time that is not a number read as 0; a declared count past the rows and
// a file cut short: a warning, nothing read outside, the rounds empty.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Fixtures/MiniGameDataWriter.h"
#include "MiniGame/PrecisionSquirt/APrecisionSquirtData.h"
#include "support/TFileScope.h"
#include "support/TLogRecord.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

// Writes small tuning files, loads them for a chosen variant and checks the three rounds that come
// out, together with what was logged. Rows makes the data, a fixture writer turns it into bytes,
// and Write puts these on disk under the name that Load is given. The log record matters as much
// as the values, since a refused value and a good zero look the same in the rounds.
class PrecisionSquirtDataTest : public ::testing::Test
{
protected:
  const char* Write(const std::vector<uint8_t>& a_rBytes)
  {
    testsupport::TTempFolder::WriteFile("Data.kvz", std::string(a_rBytes.begin(), a_rBytes.end()));
    return "Data.kvz";
  }
  // Row r: round k takes 10 r + k seconds and r + k targets.
  static fixtures::PrecisionSquirtData Rows(int a_iRows, std::optional<int32_t> a_oDeclared)
  {
    fixtures::PrecisionSquirtData oData;
    for (int r = 0; r < a_iRows; r++)
    {
      fixtures::PrecisionSquirtRow oRow;
      for (int k = 0; k < 3; k++) oRow.aRounds[size_t(k)] = {float(10 * r + k + 1), r + k + 1};
      oData.aRows.push_back(oRow);
    }
    // The declared count is set apart from the rows written, so a file can claim more rows than it
    // has, or leave the count out.
    oData.oNumVariants = a_oDeclared;
    return oData;
  }

  testsupport::TTempFolder m_oFolder;
  testsupport::TFileScope m_oFiles;
  testsupport::TLogRecord m_oLog;
};

TEST_F(PrecisionSquirtDataTest, TheVariantsRowGivesEachRoundsTimeAndTargets)
{
  const struct
  {
    int iRows;
    std::optional<int32_t> oDeclared;
    int iVariant, iRow;
  } aCases[] = {{10, 10, 3, 3}, {4, 4, 9, 3}, {4, std::nullopt, 3, 0}, {4, 0, 3, 0}, {4, -7, 2, 0}};
  for (const auto& rCase : aCases)
  {
    APrecisionSquirtData oData;
    ASSERT_TRUE(oData.Load(rCase.iVariant, Write(fixtures::WritePrecisionSquirtData(Rows(rCase.iRows, rCase.oDeclared)))));
    EXPECT_EQ(oData.m_iRow, rCase.iRow) << rCase.iVariant;
    EXPECT_EQ(oData.GetRound(1).m_fTimeLimit, float(10 * rCase.iRow + 1));
    EXPECT_EQ(oData.GetRound(3).m_iTargets, rCase.iRow + 3);
    // There are three rounds, counted from 1; asking for a fourth gives an empty one.
    EXPECT_EQ(oData.GetRound(4).m_iTargets, 0);
  }
  EXPECT_TRUE(m_oLog.Lines(TUtil::LogType_Warning).empty());
}

TEST_F(PrecisionSquirtDataTest, OutOfRangeValuesAreKeptInBounds)
{
  fixtures::PrecisionSquirtData oData;
  fixtures::PrecisionSquirtRow oRow;
  // Targets are pulled to the nearest bound, 60 to 50 and -2 to 0, while a bad time is refused and
  // becomes 0.
  oRow.aRounds = {{{std::numeric_limits<float>::quiet_NaN(), 60}, {-5.0f, -2}, {3.0e9f, 50}}};
  oData.aRows.push_back(oRow);
  APrecisionSquirtData oRead;
  ASSERT_TRUE(oRead.Load(0, Write(fixtures::WritePrecisionSquirtData(oData))));
  EXPECT_EQ(oRead.GetRound(1).m_fTimeLimit, 0.0f);
  EXPECT_EQ(oRead.GetRound(1).m_iTargets, 50);
  EXPECT_EQ(oRead.GetRound(2).m_fTimeLimit, 0.0f);
  EXPECT_EQ(oRead.GetRound(2).m_iTargets, 0);
  EXPECT_EQ(oRead.GetRound(3).m_fTimeLimit, 0.0f) << "beyond what the time bonus converts";
  EXPECT_EQ(oRead.GetRound(3).m_iTargets, 50);
  // 60 and -2 are reported; 50 is still within the bounds and isn't.
  EXPECT_EQ(m_oLog.Count("round targets"), 2);
  EXPECT_EQ(m_oLog.Count("\"GameData time limit\""), 3);
  EXPECT_TRUE(m_oLog.Saw("\"GameData time limit\"[2] of Data.kvz is 3e+09, not 0 to 36000: refused"));
}

TEST_F(PrecisionSquirtDataTest, ADeclaredRowPastTheFileOrAFileCutShortLeavesTheRoundsEmpty)
{
  // Variant 5 is within the ten declared rows but past the two written, so the declared count
  // alone can't be relied on.
  const std::vector<uint8_t> oGood = fixtures::WritePrecisionSquirtData(Rows(2, 10));
  const struct
  {
    const char* szCase;
    std::vector<uint8_t> oBytes;
  } aCases[] = {
      {"ten rows declared, two written", oGood},
      {"cut short", std::vector<uint8_t>(oGood.begin(), oGood.begin() + long(oGood.size() * 2 / 3))},
      {"no file", {}},
  };
  for (const auto& rCase : aCases)
  {
    // Cleared so that a message from the case before can't satisfy the check at the end of the
    // loop.
    m_oLog.Clear();
    APrecisionSquirtData oData;
    const char* szFile = rCase.oBytes.empty() ? "missing.kvz" : Write(rCase.oBytes);
    EXPECT_FALSE(oData.Load(5, szFile)) << rCase.szCase;
    for (int iRound = 1; iRound <= 3; iRound++) EXPECT_EQ(oData.GetRound(iRound).m_iTargets, 0) << rCase.szCase;
    // Either a warning or an error will do, as the cases may fail at different stages of loading.
    EXPECT_FALSE(m_oLog.Lines(TUtil::LogType_Warning).empty() && m_oLog.Lines(TUtil::LogType_Error).empty()) << rCase.szCase;
  }
}

}  // namespace
