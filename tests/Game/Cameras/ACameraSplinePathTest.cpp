// Hermite segments, the camera's travel along one, and paths of segments.
#include "Cameras/ACameraSplinePath.h"

#include <gtest/gtest.h>

#include "Cameras/ACamera.h"
#include "Cameras/ACameraHelperSpline.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace cameratest {

namespace {

// Sets w to 1, for tangents as well as for points.
TVector4 SplinePoint(float x, float y, float z)
{
  return TVector4(x, y, z, 1.0f);
}

// Three straight segments of length 10 along +X.
void BuildStraightPath(ACameraSplinePath& a_rPath)
{
  const TVector4 aPoints[] = {SplinePoint(0, 0, 0), SplinePoint(10, 0, 0), SplinePoint(20, 0, 0), SplinePoint(30, 0, 0)};
  // Each tangent equals its segment's chord, which makes the curve a straight line travelled
  // evenly. A segment's parameter is then simply the share of its 10 units, and the expected
  // values can be read off x.
  const TVector4 aTangents[] = {SplinePoint(10, 0, 0), SplinePoint(10, 0, 0), SplinePoint(10, 0, 0), SplinePoint(10, 0, 0)};
  // Three segments take four points and four tangents, as neighbours share an end.
  a_rPath.Build(3, aPoints, aTangents);
}

}  // namespace

TEST(ACameraSplineSegmentTest, HermitePointsAndLength)
{
  const TVector4 P0 = SplinePoint(1, 2, 3), T0 = SplinePoint(4, 0, -2), P1 = SplinePoint(5, -1, 7), T1 = SplinePoint(0, 8, 2);
  TVector4 vOut;
  ACameraSplineSegment::EvaluateHermite(vOut, P0, T0, P1, T1, 0.0f);
  EXPECT_EQ(vOut.x, 1.0f);
  ACameraSplineSegment::EvaluateHermite(vOut, P0, T0, P1, T1, 1.0f);
  EXPECT_EQ(vOut.z, 7.0f);
  ACameraSplineSegment::EvaluateHermite(vOut, P0, T0, P1, T1, 0.5f);
  // At t = 0.5 the curve is the mean of the ends plus an eighth of the difference of the tangents,
  // so x is 3 + 0.5 = 3.5.
  EXPECT_FLOAT_EQ(vOut.x, (1.0f + 5.0f) / 2 + (4.0f - 0.0f) / 8);
  EXPECT_FLOAT_EQ(vOut.y, (2.0f - 1.0f) / 2 + (0.0f - 8.0f) / 8);
  EXPECT_FLOAT_EQ(vOut.z, (3.0f + 7.0f) / 2 + (-2.0f - 2.0f) / 8);

  ACameraSplineSegment oSegment;
  // Marks a segment that has not been set, which a length of 0 could not, as that is a possible
  // length.
  EXPECT_EQ(oSegment.GetLength(), -1.0f);
  oSegment.Set(SplinePoint(0, 0, 0), SplinePoint(10, 0, 0), SplinePoint(10, 0, 0), SplinePoint(10, 0, 0));
  EXPECT_NEAR(oSegment.GetLength(), 10.0f, 1e-4f);
  EXPECT_NEAR(oSegment.GetOneOverLength(), 0.1f, 1e-6f);
  // The nearest parameter of a point over the curve's middle.
  EXPECT_NEAR(oSegment.FindNearestParameter(SplinePoint(5, 3, 0), 12), 0.5f, 0.01f);
}

TEST(ACameraHelperSplineTest, TheCameraEasesAlongTheSegmentAndTheDestinationMovesOrRestarts)
{
  ACamera oCamera;
  oCamera.LookAtDirection(TVector4(1.0f, 0.0f, 0.0f, 0.0f));
  ACameraHelperSpline oSpline;
  EXPECT_EQ(oSpline.GetProgress(), -1.0f);
  // A straight segment of length 10 at speed 5: halfway after 1 s, on the
  // eased midpoint.
  oSpline.Start(&oCamera, SplinePoint(10, 0, 0), TVector4(1.0f, 0.0f, 0.0f, 1.0f), 10.0f, 5.0f);
  // True while there is way left. The Update that reaches the end returns false but still places
  // the camera there.
  EXPECT_TRUE(oSpline.Update(1.0f));
  EXPECT_NEAR(oSpline.GetProgress(), 0.5f, 1e-4f);
  // Easing leaves the midpoint where it is, so half the progress is also half the way.
  EXPECT_NEAR(oCamera.GetPosition().x, 5.0f, 1e-3f);
  EXPECT_FALSE(oSpline.Update(1.0f));
  EXPECT_NEAR(oCamera.GetPosition().x, 10.0f, 1e-5f);

  // The view turns with the progress, from +X to +Z.
  oSpline.Start(&oCamera, SplinePoint(20, 0, 10), TVector4(0.0f, 0.0f, 1.0f, 1.0f), 1.0f, 1000.0f);
  // At speed 1000 this moves 1 unit along a curve of at least 14, so the view is still between
  // both directions and has a part of each.
  oSpline.Update(0.001f);
  EXPECT_GT(oCamera.GetOrientation().x, 0.0f);
  EXPECT_GT(oCamera.GetOrientation().z, 0.0f);
  EXPECT_FALSE(oSpline.Update(1.0f));
  EXPECT_NEAR(oCamera.GetOrientation().z, 1.0f, 1e-5f);

  // 0.4 from the old destination: only the end moves.
  oSpline.Start(&oCamera, SplinePoint(10, 0, 20), TVector4(0.0f, 0.0f, 1.0f, 1.0f), 1.0f, 5.0f);
  // Covers 2.5 units of a longer way, so there is a progress under way for the next call to keep.
  oSpline.Update(0.5f);
  const float fProgress = oSpline.GetProgress();
  oSpline.SetDestination(SplinePoint(10.4f, 0, 20), TVector4(0, 0, 1, 1), TVector4(0, 0, 1, 1), 0.5f);
  EXPECT_EQ(oSpline.GetProgress(), fProgress);
  EXPECT_EQ(oSpline.GetSegment().GetEnd().x, 10.4f);
  // 0.6 away: afresh from the camera.
  const TVector4 vCamera = oCamera.GetPosition();
  // The distance is measured from the destination as last moved, 10.4, and 0.6 exceeds the limit
  // of 0.5 given as the last argument.
  oSpline.SetDestination(SplinePoint(11.0f, 0, 20), TVector4(0, 0, 1, 1), TVector4(0, 0, 1, 1), 0.5f);
  EXPECT_EQ(oSpline.GetProgress(), 0.0f);
  EXPECT_EQ(oSpline.GetSegment().GetStart().z, vCamera.z);
}

TEST(ACameraHelperSplineTest, ASegmentOfNoLengthIsTravelledAtOnce)
{
  ACamera oCamera;
  oCamera.SetPosition(SplinePoint(2, 0, 0));
  ACameraHelperSpline oSpline;
  // With no length and no speed, progress cannot come from a division. The first Update goes
  // straight to 1 and reports the end.
  oSpline.Start(&oCamera, SplinePoint(2, 0, 0), TVector4(0.0f, 0.0f, 1.0f, 1.0f), 0.0f, 0.0f);
  EXPECT_FALSE(oSpline.Update(0.1f));
  EXPECT_EQ(oSpline.GetProgress(), 1.0f);
  EXPECT_EQ(oCamera.GetPosition().x, 2.0f);
}

TEST(ACameraSplinePathTest, FractionsLocateTheirSegments)
{
  ACameraSplinePath oPath(4);
  BuildStraightPath(oPath);
  ASSERT_EQ(oPath.GetNumSegments(), 3);
  // Cumulative lengths are shares of the whole path, so the last one is 1.
  EXPECT_EQ(oPath.GetCumulativeLength(2), 1.0f);
  const struct
  {
    float fFraction;
    int iSegment;
    float fT;
  } aCases[] = {{0.0f, 0, 0.0f}, {-1.0f, 0, 0.0f}, {1.5f, 2, 1.0f}, {1.0f, 2, 1.0f}, {0.5f, 1, 0.5f}, {0.25f, 0, 0.75f}};
  // A fraction is taken of the whole 30 units: 0.25 is 7.5 along, three quarters of segment 0.
  // Values outside 0 to 1 are held to the ends, and 1 itself is the end of segment 2, not a
  // segment 3.
  for (const auto& rCase : aCases)
  {
    int iSegment = -1;
    float fT = -1.0f;
    oPath.Locate(iSegment, fT, rCase.fFraction);
    EXPECT_EQ(iSegment, rCase.iSegment) << rCase.fFraction;
    EXPECT_NEAR(fT, rCase.fT, 1e-5f) << rCase.fFraction;
  }
  TVector4 vPoint;
  EXPECT_TRUE(oPath.Evaluate(vPoint, 0.5f));
  EXPECT_NEAR(vPoint.x, 15.0f, 1e-4f);
}

// Height is judged apart from the limit: the last point on the path is 4 away in y, whose square
// is over 9, and is still accepted.
TEST(ACameraSplinePathTest, TheNearestFractionKeepsToTheLimitAndTheHeight)
{
  ACameraSplinePath oPath(3);
  BuildStraightPath(oPath);
  // The limit is a squared distance. 2 to the side gives 4, below 9, and is found at 15 of 30
  // units; 4 to the side gives 16 and is refused.
  EXPECT_NEAR(oPath.FindNearestPosition(SplinePoint(15, 0, 2), 9.0f, 0.0f), 0.5f, 1e-4f);
  // Farther than the limit from every chord.
  EXPECT_EQ(oPath.FindNearestPosition(SplinePoint(15, 0, 4), 9.0f, 0.0f), -1.0f);
  // Every chord more than the tolerance below (a larger y).
  EXPECT_EQ(oPath.FindNearestPosition(SplinePoint(15, -1, 0), 9.0f, 0.5f), -1.0f);
  // A chord up to 5 above is taken.
  EXPECT_NEAR(oPath.FindNearestPosition(SplinePoint(5, 4, 0), 9.0f, 0.0f), 1.0f / 6.0f, 1e-4f);
  // A path that was not built has no chord to be near to, so it gives the same -1 as a point out
  // of reach.
  ACameraSplinePath oEmpty(2);
  EXPECT_EQ(oEmpty.FindNearestPosition(SplinePoint(0, 0, 0), 9.0f, 0.0f), -1.0f);
}

TEST(ACameraSplinePathTest, BuildingKeepsToTheCapacity)
{
  testsupport::TAssertCounter oCounter;
  ACameraSplinePath oPath(2);
  BuildStraightPath(oPath);
  // The third segment does not fit and is dropped with one assert. The shares are worked out over
  // the two that were kept, so the path still ends at 1.
  EXPECT_EQ(oPath.GetNumSegments(), 2);
  EXPECT_EQ(oPath.GetCumulativeLength(1), 1.0f);
  EXPECT_EQ(oCounter.Count(), 1);

  // Segments of no length share the path equally.
  const TVector4 aPoints[] = {SplinePoint(1, 1, 1), SplinePoint(1, 1, 1), SplinePoint(1, 1, 1)};
  const TVector4 aTangents[] = {SplinePoint(0, 0, 0), SplinePoint(0, 0, 0), SplinePoint(0, 0, 0)};
  // Building again replaces the earlier segments.
  oPath.Build(2, aPoints, aTangents);
  // A total length of 0 cannot be divided by, so each of the two segments gets half.
  EXPECT_EQ(oPath.GetCumulativeLength(0), 0.5f);
  TVector4 vPoint;
  // 0.75 falls in the middle of the second half, so a segment without length can still be located
  // and evaluated.
  EXPECT_TRUE(oPath.Evaluate(vPoint, 0.75f));
  EXPECT_EQ(vPoint.x, 1.0f);
}

}  // namespace cameratest
