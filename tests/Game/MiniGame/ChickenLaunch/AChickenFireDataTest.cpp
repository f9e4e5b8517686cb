// Chicken launch's tuning file: values read as floats or ints, the power
// marks kept within [0, 1], a value that is no number refused, and what a
// missing key, a value of another type, a missing block or a damaged file
// keep: the defaults, no assertion.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Fixtures/PropertyTreeWriter.h"
#include "MiniGame/ChickenLaunch/AChickenFireData.h"
#include "support/TAssertCounter.h"
#include "support/TFileScope.h"
#include "support/TLogRecord.h"
#include "support/TTempFolder.h"

using namespace Vorlen;
using fixtures::PropertyNode;

namespace {

// GoogleTest builds a new fixture for each test, so the folder, the file scope and the assertion
// count start afresh every time. Members die in reverse order of declaration, so the folder
// outlives the other two as long as it is declared first.
class AChickenFireDataTest : public ::testing::Test
{
protected:
  // Every call writes the same name, so a test has to load one file before it writes the next.
  // Building the string from iterators keeps zero bytes, at which a C string would end.
  std::string Write(const std::vector<uint8_t>& a_rBytes)
  {
    testsupport::TTempFolder::WriteFile("cfp_data.kvz", std::string(a_rBytes.begin(), a_rBytes.end()));
    return "cfp_data.kvz";
  }
  // Wraps the given keys as "BashParams" and adds the other blocks itself, so a test names only
  // the values it is about.
  static PropertyNode Main(std::vector<std::pair<std::string, PropertyNode>> a_aBash, bool a_bMisc = true)
  {
    std::vector<std::pair<std::string, PropertyNode>> aMain = {{"BashParams", PropertyNode::Block(std::move(a_aBash))},
                                                               {"TimeOuts", PropertyNode::Block({{"LaunchTimeout", PropertyNode::Float(7.5f)}})}};
    // 2 differs from the default of 1, so a test can tell a value that was read from one that was
    // kept.
    if (a_bMisc) aMain.push_back({"Misc", PropertyNode::Block({{"OrmondBoostAccel", PropertyNode::Int(2)}})});
    return PropertyNode::Block(aMain);
  }

  testsupport::TTempFolder m_oFolder;
  testsupport::TFileScope m_oFiles;
  testsupport::TAssertCounter m_oAsserts;
};

}  // namespace

TEST_F(AChickenFireDataTest, ReadsFloatsAndIntsAndKeepsThePowerMarksWithinOne)
{
  AChickenFireTuning oTuning;
  // Each key takes another path: the int becomes 1.0, 1.5 is cut to 1, -0.5 is raised to 0, and
  // the text "high" leaves the default standing.
  const std::string oPath = Write(fixtures::PropertyTreeWriter::WriteFile(Main({{"BashInc", PropertyNode::Int(1)},
                                                                                 {"UnderPowerBash", PropertyNode::Float(1.5f)},
                                                                                 {"OverPowerBash", PropertyNode::Float(-0.5f)},
                                                                                 {"MinBash", PropertyNode::String("high")}})));
  // The text value does not fail the load: the result stays true and only that one key keeps its
  // default.
  ASSERT_TRUE(AChickenFireData::LoadData(oTuning, oPath.c_str()));
  EXPECT_FLOAT_EQ(oTuning.m_fBashInc, 1.0f);
  EXPECT_FLOAT_EQ(oTuning.m_fUnderPowerBash, 1.0f);
  EXPECT_FLOAT_EQ(oTuning.m_fOverPowerBash, 0.0f);
  EXPECT_FLOAT_EQ(oTuning.m_fLaunchTimeout, 7.5f);
  EXPECT_FLOAT_EQ(oTuning.m_fOrmondBoostAccel, 2.0f);
  // Missing keys and a text value keep their defaults.
  EXPECT_FLOAT_EQ(oTuning.m_fBashRed, 0.3f);
  EXPECT_FLOAT_EQ(oTuning.m_fMinBash, 0.2f);
  EXPECT_FLOAT_EQ(oTuning.m_fIdealPowerBash, 0.7f);
  EXPECT_FLOAT_EQ(oTuning.m_fOverPowerTimeout, 5.0f);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AChickenFireDataTest, AValueThatIsNoNumberIsRefusedAndKeepsItsDefault)
{
  testsupport::TLogRecord oLog;
  AChickenFireTuning oTuning;
  const std::string oPath = Write(fixtures::PropertyTreeWriter::WriteFile(
      Main({{"OverPowerBash", PropertyNode::Float(NAN)}, {"BashRed", PropertyNode::Float(-INFINITY)}, {"IdealPowerBash", PropertyNode::Float(0.6f)}})));
  ASSERT_TRUE(AChickenFireData::LoadData(oTuning, oPath.c_str()));
  // Comparisons with NaN are false, so a clamp made of them can hand it through; the refusal has
  // to be a check of its own.
  EXPECT_FLOAT_EQ(oTuning.m_fOverPowerBash, 0.85f) << "the default, not a NaN past the clamp";
  EXPECT_FLOAT_EQ(oTuning.m_fBashRed, 0.3f);
  EXPECT_FLOAT_EQ(oTuning.m_fIdealPowerBash, 0.6f);
  EXPECT_TRUE(oLog.Saw("\"OverPowerBash\" of \"BashParams\" in cfp_data.kvz is no finite number: refused"));
  EXPECT_TRUE(oLog.Saw("\"BashRed\""));
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AChickenFireDataTest, AMissingBlockOrADamagedFileKeepsTheDefaults)
{
  const std::vector<uint8_t> oGood = fixtures::PropertyTreeWriter::WriteFile(Main({{"BashRed", PropertyNode::Float(0.9f)}}));
  // No "Misc": the other blocks read, the result false.
  {
    AChickenFireTuning oTuning;
    // The temporary path string lives until the end of the full expression, so its c_str() stays
    // valid throughout the load.
    EXPECT_FALSE(AChickenFireData::LoadData(oTuning, Write(fixtures::PropertyTreeWriter::WriteFile(Main({{"BashRed", PropertyNode::Float(0.9f)}}, false))).c_str()));
    EXPECT_FLOAT_EQ(oTuning.m_fBashRed, 0.9f);
    EXPECT_FLOAT_EQ(oTuning.m_fOrmondBoostAccel, 1.0f);
  }
  // "Misc" of another type, no "Main", no file, the file cut short.
  const std::vector<std::vector<uint8_t>> aBad = {
      fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block({{"BashParams", PropertyNode::Int(3)}})),
      std::vector<uint8_t>(oGood.begin(), oGood.begin() + oGood.size() / 2),
      std::vector<uint8_t>(oGood.begin(), oGood.begin() + 12),
  };
  for (size_t i = 0; i < aBad.size(); i++)
  {
    SCOPED_TRACE(i);
    AChickenFireTuning oTuning;
    EXPECT_FALSE(AChickenFireData::LoadData(oTuning, Write(aBad[i]).c_str()));
    // The cut files come from oGood, where this value is 0.9; finding 0.3 shows that nothing of a
    // damaged file reached the tuning.
    EXPECT_FLOAT_EQ(oTuning.m_fBashRed, 0.3f);
    EXPECT_FLOAT_EQ(oTuning.m_fBashInc, 0.1f);
    EXPECT_FLOAT_EQ(oTuning.m_fUnderPowerBash, 0.5f);
  }
  AChickenFireTuning oMissing;
  // Write never uses this name, so there is no file to open at all.
  EXPECT_FALSE(AChickenFireData::LoadData(oMissing, "none.kvz"));
  EXPECT_FLOAT_EQ(oMissing.m_fOverPowerBash, 0.85f);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}
