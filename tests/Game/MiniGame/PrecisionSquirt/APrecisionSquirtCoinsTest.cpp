// The precision squirt's charity coins: 240 places along the trail at
// t = i / 240 half a unit above it, a coin exactly 2.0 away collected, a
// coin collected once, a restart restoring all (pick-ups 0), and coins
// that could not be made left out of the counts.
#include <gtest/gtest.h>

#include <memory>

#include "File/TKVZ.h"
#include "Fixtures/KVZWriter.h"
#include "Fixtures/SplineWriter.h"
#include "Helpers/ASpline.h"
#include "MiniGame/PrecisionSquirt/APrecisionSquirtCoins.h"
#include "support/TFileScope.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

// Writes a straight spline into a KVZ file, loads it back and gives the tests that trail to set
// coins on. The trail is 240 units long, so coin i lands at x = i and the expected places follow
// from the index. The coin object is filled with Place, emptied with Collect and refilled with
// Restore, its counts being checked along the way. TearDown drops the spline's segments while the
// loaded file still exists.
class PrecisionSquirtCoinsTest : public ::testing::Test
{
protected:
  // A straight trail from (0, 0, 0) to (240, 0, 0).
  void SetUp() override
  {
    fixtures::KVZWriter oWriter;
    fixtures::AddSpline(oWriter, APrecisionSquirtCoins::SYMBOL, {fixtures::SplineSegmentDesc::Line({0, 0, 0}, {240, 0, 0})});
    oWriter.WriteFile("coins.kvz");
    ASSERT_EQ(m_oFile.Load(TString8("coins.kvz"), 0), TKVZ::LOAD_OK);
    m_oTrail.Create(m_oFile, APrecisionSquirtCoins::SYMBOL);
  }
  void TearDown() override { m_oTrail.SetSegments(nullptr); }

  testsupport::TTempFolder m_oFolder;
  testsupport::TFileScope m_oFiles;
  TKVZ m_oFile;
  ASpline m_oTrail;
};

TEST_F(PrecisionSquirtCoinsTest, TwoHundredFortyCoinsAlongTheTrailHalfAUnitUp)
{
  // The last coin, 239, stops one unit short of the trail's end at x = 240.
  for (int i : {0, 1, 120, 239})
  {
    const TVector4 vPlace = APrecisionSquirtCoins::GetPlace(m_oTrail, i);
    EXPECT_NEAR(vPlace.x, float(i), 1e-3f) << i;
    // Up is negative y here.
    EXPECT_EQ(vPlace.y, -0.5f);
  }
}

TEST_F(PrecisionSquirtCoinsTest, CoinsWithinTwoAreCollectedOnceAndARestartBringsThemBack)
{
  APrecisionSquirtCoins oCoins;
  for (int i = 0; i < APrecisionSquirtCoins::NUM_COINS; i++) oCoins.Place(i, APrecisionSquirtCoins::GetPlace(m_oTrail, i));
  EXPECT_EQ(oCoins.GetPlaced(), 240);
  EXPECT_EQ(oCoins.GetPickups(), 0);

  EXPECT_TRUE(APrecisionSquirtCoins::Touches(TVector4(100, 0, 0, 1), TVector4(102, 0, 0, 1))) << "exactly 2.0 away";
  EXPECT_FALSE(APrecisionSquirtCoins::Touches(TVector4(100, 0, 0, 1), TVector4(102.01f, 0, 0, 1)));
  int aiCollected[APrecisionSquirtCoins::NUM_COINS];
  // The point is at the coins' own height, so x alone decides: 149 and 152 are 1.5 away, 148 and
  // 153 are 2.5 away.
  EXPECT_EQ(oCoins.Collect(TVector4(150.5f, -0.5f, 0.0f, 1.0f), aiCollected), 4) << "x 149 to 152";
  EXPECT_EQ(aiCollected[0], 149);
  EXPECT_EQ(oCoins.Collect(TVector4(150.5f, -0.5f, 0.0f, 1.0f), aiCollected), 0) << "collected once";
  EXPECT_FALSE(oCoins.IsOnCourse(150));
  EXPECT_EQ(oCoins.GetRemaining(), 236);
  EXPECT_EQ(oCoins.GetPickups(), 4);

  oCoins.Restore();
  EXPECT_EQ(oCoins.GetRemaining(), 240);
  EXPECT_EQ(oCoins.GetPickups(), 0);
  EXPECT_TRUE(oCoins.IsOnCourse(150));
}

TEST_F(PrecisionSquirtCoinsTest, CoinsNotMadeAreLeftOutOfTheCounts)
{
  APrecisionSquirtCoins oCoins;
  oCoins.Place(3, TVector4(0, 0, 0, 1));
  // Placing coin 3 again must not count it twice, and 240 and -1 fall outside the indexes 0 to
  // 239.
  oCoins.Place(3, TVector4(0, 0, 0, 1));
  oCoins.Place(240, TVector4(0, 0, 0, 1));
  oCoins.Place(-1, TVector4(0, 0, 0, 1));
  EXPECT_EQ(oCoins.GetPlaced(), 1);
  // A null list is allowed for callers that need just the number collected.
  EXPECT_EQ(oCoins.Collect(TVector4(0, 0, 0, 1), nullptr), 1);
  EXPECT_EQ(oCoins.GetPickups(), 1);
}

}  // namespace
