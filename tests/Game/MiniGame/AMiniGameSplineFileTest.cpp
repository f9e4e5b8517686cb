// The honey game's patrol lines, read through the games' line files: a
// line read from its file and symbol; a missing file, a missing symbol, a
// file cut short and a damaged symbol each give an empty line (the swarm
// hovers) and a line in the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "Fixtures/KVZWriter.h"
#include "Fixtures/SplineWriter.h"
#include "MiniGame/AMiniGameSplineFile.h"
#include "MiniGame/HoneyCollecting/AHoneyCollectingGameRules.h"
#include "support/TFileScope.h"
#include "support/TLogRecord.h"
#include "support/TTempFolder.h"

using namespace Vorlen;
using fixtures::SplineSegmentDesc;

namespace {

class HoneyPatrolLines : public ::testing::Test
{
protected:
  // The first swarm's file with a square of four segments under that symbol.
  std::vector<uint8_t> SquareFile(const char* a_szSymbol, std::optional<int32_t> a_oStoredCount = std::nullopt)
  {
    fixtures::KVZWriter oWriter;
    fixtures::AddSpline(oWriter, a_szSymbol,
                        {SplineSegmentDesc::Line({0, 0, 0}, {4, 0, 0}), SplineSegmentDesc::Line({4, 0, 0}, {4, 0, 4}),
                         SplineSegmentDesc::Line({4, 0, 4}, {0, 0, 4}), SplineSegmentDesc::Line({0, 0, 4}, {0, 0, 0})},
                        a_oStoredCount);
    return oWriter.Write(false);
  }
  void Put(const std::vector<uint8_t>& a_rBytes)
  {
    std::filesystem::create_directories("Data/MiniGameData/HoneyCollecting");
    std::ofstream oOut("Data/MiniGameData/HoneyCollecting/beepatrol1.kvz", std::ios::binary | std::ios::trunc);
    oOut.write(reinterpret_cast<const char*>(a_rBytes.data()), std::streamsize(a_rBytes.size()));
  }

  testsupport::TTempFolder m_oFolder;
  testsupport::TFileScope m_oFiles;
};

TEST_F(HoneyPatrolLines, TheFirstSwarmsLineIsReadFromItsFileAndSymbol)
{
  Put(SquareFile(AHoneyCollectingRules::PATROL_SYMBOLS[0]));
  testsupport::TLogRecord oLog;
  AMiniGameSplineFile oLine("AHoneyCollectingGame", AHoneyCollectingRules::PATROL_FILES[0], AHoneyCollectingRules::PATROL_SYMBOLS[0]);
  ASSERT_FALSE(oLine.IsEmpty());
  EXPECT_EQ(oLine.GetSpline().GetNumSegments(), 4);
  EXPECT_FLOAT_EQ(oLine.GetSpline().GetLength(), 16.0f);
  TVector4 vHalfway;
  oLine.GetSpline().GetPosition(0.5f, vHalfway);
  EXPECT_NEAR(vHalfway.x, 4.0f, 1e-4f);
  EXPECT_NEAR(vHalfway.z, 4.0f, 1e-4f);
  EXPECT_TRUE(oLog.Lines(TUtil::LogType_Warning).empty());
}

TEST_F(HoneyPatrolLines, AnUnreadableFileOrAMissingOrDamagedSymbolGivesAnEmptyLine)
{
  const std::vector<uint8_t> oGood = SquareFile("Line01");
  const struct
  {
    const char* szCase;
    std::vector<uint8_t> oBytes;
    const char* szLogged;
  } aCases[] = {
      {"no file", {}, "could not be read"},
      {"another symbol", SquareFile("Line02"), "no symbol \"Line01\""},
      {"cut short", std::vector<uint8_t>(oGood.begin(), oGood.begin() + long(oGood.size() / 2)), nullptr},
      {"count past the file", SquareFile("Line01", 4000), "does not fit its file"},
      {"negative count", SquareFile("Line01", -3), "does not fit its file"},
  };
  for (const auto& rCase : aCases)
  {
    std::filesystem::remove("Data/MiniGameData/HoneyCollecting/beepatrol1.kvz");
    if (!rCase.oBytes.empty()) Put(rCase.oBytes);
    testsupport::TLogRecord oLog;
    AMiniGameSplineFile oLine("AHoneyCollectingGame", AHoneyCollectingRules::PATROL_FILES[0], AHoneyCollectingRules::PATROL_SYMBOLS[0]);
    EXPECT_TRUE(oLine.IsEmpty()) << rCase.szCase;
    if (rCase.szLogged)
      EXPECT_TRUE(oLog.Saw(rCase.szLogged)) << rCase.szCase;
    else
      EXPECT_FALSE(oLog.Lines(TUtil::LogType_Warning).empty() && oLog.Lines(TUtil::LogType_Error).empty()) << rCase.szCase;
    // The swarm asks an empty line for its start: the origin, facing +Z.
    TVector4 vPosition(9, 9, 9, 9), vDirection(9, 9, 9, 9);
    oLine.GetSpline().GetPositionAndDirection(0.0f, vPosition, vDirection);
    EXPECT_EQ(vPosition.x, 0.0f) << rCase.szCase;
    EXPECT_EQ(vDirection.z, 1.0f) << rCase.szCase;
  }
}

}  // namespace
