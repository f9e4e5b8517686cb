// A squirted coyote's escape: the point farthest from the player (not from
// itself), the start position winning ties and standing alone; no more
// than ten points are kept.
#include <gtest/gtest.h>

#include "Units/MiniGameUnits/APrecisionEscapePoints.h"

using namespace Vorlen;

namespace {

// The tests fill a small list of escape points and ask it for the one farthest from the player.
// The start position is the first candidate and a point replaces it only when strictly farther,
// with the list walked from the last point to the first; this is what settles ties. The second
// test covers the limit on points and emptying the list.
TEST(APrecisionEscapePoints, TheChoiceIsTheFarthestFromThePlayerWithTheStartWinningTies)
{
  const TVector4 vStart(0.0f, 0.0f, 0.0f, 1.0f);
  const struct
  {
    const char* szCase;
    std::vector<TVector4> aPoints;
    TVector4 vPlayer;
    TVector4 vExpected;
  } aCases[] = {
      {"no points: the start", {}, TVector4(5.0f, 0.0f, 0.0f, 1.0f), vStart},
      {"farthest from the player, not the coyote",
       {TVector4(-3.0f, 0.0f, 0.0f, 1.0f), TVector4(20.0f, 0.0f, 0.0f, 1.0f)},
       TVector4(25.0f, 0.0f, 0.0f, 1.0f),
       TVector4(-3.0f, 0.0f, 0.0f, 1.0f)},
      {"a point as far as the start: the start",
       {TVector4(10.0f, 0.0f, 0.0f, 1.0f)},
       TVector4(5.0f, 0.0f, 0.0f, 1.0f),
       vStart},
      {"two equally far: the later one (walked from the last)",
       {TVector4(0.0f, 0.0f, 9.0f, 1.0f), TVector4(0.0f, 0.0f, -9.0f, 1.0f)},
       TVector4(0.0f, 0.0f, 0.0f, 1.0f),
       TVector4(0.0f, 0.0f, -9.0f, 1.0f)},
      {"all nearer than the start: the start",
       {TVector4(4.0f, 0.0f, 0.0f, 1.0f), TVector4(6.0f, 0.0f, 0.0f, 1.0f)},
       TVector4(5.0f, 0.0f, 0.0f, 1.0f),
       vStart},
  };
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szCase);
    // A new list for each case, so no points carry over.
    APrecisionEscapePoints oPoints;
    for (const TVector4& rPoint : rCase.aPoints) oPoints.Add(rPoint);
    // In the second case the player is at x 25: the start is 25 away, -3 is 28 away and 20 is only
    // 5 away, so -3 wins.
    EXPECT_TRUE(oPoints.ChooseFarthest(vStart, rCase.vPlayer) == rCase.vExpected);
  }
}

TEST(APrecisionEscapePoints, PointsBeyondTenAreIgnored)
{
  APrecisionEscapePoints oPoints;
  for (int i = 0; i < APrecisionEscapePoints::MAX_POINTS; i++) EXPECT_TRUE(oPoints.Add(TVector4(float(i), 0.0f, 0.0f, 1.0f)));
  EXPECT_FALSE(oPoints.Add(TVector4(100.0f, 0.0f, 0.0f, 1.0f)));
  // Written as a number, like the x of 9 below, so both need changing if MAX_POINTS does.
  EXPECT_EQ(oPoints.GetCount(), 10);
  // The eleventh, farthest of all, is never chosen.
  EXPECT_TRUE(oPoints.ChooseFarthest(TVector4(0, 0, 0, 1), TVector4(-1, 0, 0, 1)) == TVector4(9.0f, 0.0f, 0.0f, 1.0f));
  // Collecting from null leaves the list empty instead of keeping the old points.
  oPoints.Collect(nullptr);
  EXPECT_EQ(oPoints.GetCount(), 0);
}

}  // namespace
