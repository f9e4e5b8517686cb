// The car chase's tuning and hot-lap files: every value in place; a file
// that does not load, a missing block, a count or an address outside the
// file and a file cut short: a warning, zeros or no profile, nothing read
// outside.
#include <gtest/gtest.h>

#include <string>

#include "Fixtures/MiniGameDataWriter.h"
#include "MiniGame/CarChase/ACarChaseData.h"
#include "support/TAssertCounter.h"
#include "support/TFileScope.h"
#include "support/TLogRecord.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

// Each test writes its bytes to a scratch file, loads them through ACarChaseData and checks the
// values. The log record and the assert counter show that bad data ends in a warning and a false
// return, not in an assert.
class ACarChaseDataTest : public ::testing::Test
{
protected:
  // Each call overwrites the same data.kvz, so the returned name stands for the latest bytes only.
  // a_uiKeep cuts the file to that many leading bytes; the default npos makes substr keep them
  // all.
  const char* Write(const std::vector<uint8_t>& a_rBytes, size_t a_uiKeep = std::string::npos)
  {
    const std::string strBytes(a_rBytes.begin(), a_rBytes.end());
    testsupport::TTempFolder::WriteFile("data.kvz", strBytes.substr(0, a_uiKeep));
    return "data.kvz";
  }

  testsupport::TTempFolder m_oFolder;
  testsupport::TFileScope m_oFiles;
  testsupport::TAssertCounter m_oAsserts;
  testsupport::TLogRecord m_oLog;
};

}  // namespace

TEST_F(ACarChaseDataTest, TuningReadsItsFloatsAndFirstIntOrZerosWithAWarning)
{
  ACarChaseData::Tuning oTuning;
  ASSERT_TRUE(ACarChaseData::LoadTuning(oTuning, Write(fixtures::WriteCarChaseTuning(fixtures::CarChaseTuning()))));
  EXPECT_EQ(oTuning.m_afFloats[0], 1.0f);
  EXPECT_EQ(oTuning.m_afFloats[7], 8.0f);
  EXPECT_EQ(oTuning.m_iInt, 42);

  // oTuning still holds 42 from the first load, so the 0 below shows that a missing block resets
  // its value.
  fixtures::CarChaseTuning oNoInts;
  oNoInts.oInts.reset();
  EXPECT_FALSE(ACarChaseData::LoadTuning(oTuning, Write(fixtures::WriteCarChaseTuning(oNoInts))));
  EXPECT_EQ(oTuning.m_iInt, 0);
  EXPECT_EQ(oTuning.m_afFloats[7], 8.0f) << "the block that is there is read";
  EXPECT_TRUE(m_oLog.Saw("\"Ints\""));

  // The floats are gone this time and seven ints are there: m_iInt takes the first, 1, and
  // m_afFloats[0] drops from 1 to 0.
  fixtures::CarChaseTuning oShortFloats;
  oShortFloats.oFloats.reset();
  oShortFloats.oInts = std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7};
  EXPECT_FALSE(ACarChaseData::LoadTuning(oTuning, Write(fixtures::WriteCarChaseTuning(oShortFloats))));
  EXPECT_EQ(oTuning.m_afFloats[0], 0.0f);
  EXPECT_EQ(oTuning.m_iInt, 1);

  // m_iInt was 1 from the load before, so a file that cannot be opened clears the tuning too.
  EXPECT_FALSE(ACarChaseData::LoadTuning(oTuning, "none.kvz"));
  EXPECT_EQ(oTuning.m_iInt, 0);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(ACarChaseDataTest, ProfileReadsItsPointsAndDropsOneOutsideTheFile)
{
  ACarChaseProfile oProfile;
  ASSERT_TRUE(ACarChaseData::LoadProfile(oProfile, Write(fixtures::WriteCarChaseProfile(fixtures::CarChaseProfile()))));
  ASSERT_EQ(oProfile.size(), 3u);
  EXPECT_EQ(oProfile[1].m_fParameter, 0.5f);
  EXPECT_EQ(oProfile[2].m_fSpeed, 30.0f);

  // Each case spoils one field, the count or the address, and leaves the other at nullopt.
  const struct
  {
    const char* szCase;
    std::optional<int32_t> oCount;
    std::optional<uint32_t> oAddress;
  } aCases[] = {{"count past the points", 1000, std::nullopt},
                {"huge count", 0x7FFFFFFF, std::nullopt},
                {"negative count", -3, std::nullopt},
                {"raw address", std::nullopt, 0x7FFFFFF0u}};
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szCase);
    fixtures::CarChaseProfile oBad;
    oBad.oCount = rCase.oCount;
    oBad.oRawAddress = rCase.oAddress;
    // The log is cleared so that the warning belongs to this case, and the profile starts with one
    // point so that empty() shows the failed load dropped it.
    m_oLog.Clear();
    oProfile = {{0.0f, 1.0f}};
    EXPECT_FALSE(ACarChaseData::LoadProfile(oProfile, Write(fixtures::WriteCarChaseProfile(oBad))));
    EXPECT_TRUE(oProfile.empty());
    EXPECT_FALSE(m_oLog.Lines(TUtil::LogType_Warning).empty());
  }
  const std::vector<uint8_t> oBytes = fixtures::WriteCarChaseProfile(fixtures::CarChaseProfile());
  // The cuts leave 8 bytes, half the file, and all but the last 4 bytes; even the smallest loss
  // must refuse the whole profile.
  for (size_t uiKeep : {size_t(8), oBytes.size() / 2, oBytes.size() - 4})
  {
    SCOPED_TRACE(uiKeep);
    EXPECT_FALSE(ACarChaseData::LoadProfile(oProfile, Write(oBytes, uiKeep)));
    EXPECT_TRUE(oProfile.empty());
  }
  EXPECT_EQ(m_oAsserts.Count(), 0);
}
