/*
 * Checks TMath's geometry queries against results worked out by hand: rays and lines against
 * spheres, points in capsules, cones, triangles and polygons, distances between lines and
 * segments, and the 2D forms. The tests share no state and can run in any order. Output variables
 * are often set to -7 first, a value no case expects as a result, so that a query which must leave
 * them alone can be seen to do so. Many coordinates are small whole numbers or binary fractions,
 * which lets results be compared exactly; the others use a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Math/TMath.h"
#include "Math/TPlane.h"
#include "Math/TSphere.h"
#include "Math/TVector2.h"
#include "Math/TVector3.h"
#include "Math/TVector4.h"
#include "support/TAssertCounter.h"
#include "Vorlen/Math/MathTestSupport.h"

using namespace Vorlen;
using mathtest::P;

// Rays, lines and spheres

TEST(TMathGeometry, RaySphereHitsMissesAndStartsInside)
{
  float t1 = -7, t2 = -7;
  // The result is the number of hits, and t1 and t2 are where the ray enters and leaves: 5 - 1 = 4
  // and 5 + 1 = 6.
  EXPECT_EQ(TMath::IntersectRaySphere(P(0, 0, 0), P(1, 0, 0), P(5, 0, 0), 1.0f, t1, t2), 2);
  EXPECT_EQ(t1, 4.0f);
  EXPECT_EQ(t2, 6.0f);

  // Behind the origin.
  t1 = t2 = -7;
  EXPECT_EQ(TMath::IntersectRaySphere(P(0, 0, 0), P(1, 0, 0), P(-5, 0, 0), 1.0f, t1, t2), 0);
  EXPECT_EQ(t1, -7.0f);

  // From the centre: t1 is negative.
  EXPECT_EQ(TMath::IntersectRaySphere(P(5, 0, 0), P(1, 0, 0), P(5, 0, 0), 1.0f, t1, t2), 2);
  EXPECT_EQ(t1, -1.0f);
  EXPECT_EQ(t2, 1.0f);

  // Tangent: one touching distance, reported twice.
  EXPECT_EQ(TMath::IntersectRaySphere(P(-5, 1, 0), P(1, 0, 0), P(0, 0, 0), 1.0f, t1, t2), 2);
  EXPECT_EQ(t1, 5.0f);
  EXPECT_EQ(t2, 5.0f);

  // Beside, and the same cases through the TVector3 overload.
  EXPECT_EQ(TMath::IntersectRaySphere(P(-5, 1.5f, 0), P(1, 0, 0), P(0, 0, 0), 1.0f, t1, t2), 0);
  EXPECT_EQ(TMath::IntersectRaySphere(TVector3(0, 0, 0), TVector3(0, 0, 1), TVector3(0, 0, 5), 1.0f, t1, t2), 2);
  EXPECT_EQ(t1, 4.0f);
  EXPECT_EQ(t2, 6.0f);
  EXPECT_EQ(TMath::IntersectRaySphere(TVector3(0, 0, 0), TVector3(0, 0, 1), TVector3(0, 0, -5), 1.0f, t1, t2), 0);
}

TEST(TMathGeometry, RaySphereWithZeroDirectionOrRadius)
{
  float t1 = -7, t2 = -7;
  // A zero direction has no hits, even from inside.
  EXPECT_EQ(TMath::IntersectRaySphere(P(0, 0, 0), P(0, 0, 0), P(0, 0, 0), 1.0f, t1, t2), 0);
  EXPECT_EQ(TMath::IntersectRaySphere(P(0, 0, 0), P(0, 0, 0), P(5, 0, 0), 1.0f, t1, t2), 0);
  EXPECT_EQ(t1, -7.0f);

  // A zero radius is a point: hit only when the ray runs through it.
  EXPECT_EQ(TMath::IntersectRaySphere(P(0, 0, 0), P(1, 0, 0), P(3, 0, 0), 0.0f, t1, t2), 2);
  EXPECT_EQ(t1, 3.0f);
  EXPECT_EQ(t2, 3.0f);
  EXPECT_EQ(TMath::IntersectRaySphere(P(0, 0, 0), P(1, 0, 0), P(3, 0.5f, 0), 0.0f, t1, t2), 0);
}

TEST(TMathGeometry, LineSphereCountsAndParameters)
{
  int iCount = -1;
  float fFar = -7, fNear = -7;

  // Through the middle: the line from (-5, 0, 0) to (5, 0, 0) enters at 0.4, leaves at 0.6.
  EXPECT_TRUE(TMath::IntersectLineSphere(P(0, 0, 0), 1.0f, P(-5, 0, 0), P(5, 0, 0), &iCount, &fFar, &fNear));
  EXPECT_EQ(iCount, 2);
  EXPECT_FLOAT_EQ(fFar, 0.6f);
  EXPECT_FLOAT_EQ(fNear, 0.4f);

  // Tangent: count 1, only the far parameter written.
  fFar = fNear = -7;
  // The line touches at x = 0, halfway along. Callers must look at the count before they read the
  // near parameter.
  EXPECT_TRUE(TMath::IntersectLineSphere(P(0, 0, 0), 1.0f, P(-5, 1, 0), P(5, 1, 0), &iCount, &fFar, &fNear));
  EXPECT_EQ(iCount, 1);
  EXPECT_EQ(fFar, 0.5f);
  EXPECT_EQ(fNear, -7.0f);

  // The line is unbounded: parameters outside [0, 1] are reported.
  EXPECT_TRUE(TMath::IntersectLineSphere(P(10, 0, 0), 1.0f, P(0, 0, 0), P(1, 0, 0), &iCount, &fFar, &fNear));
  EXPECT_EQ(fNear, 9.0f);
  EXPECT_EQ(fFar, 11.0f);

  // Miss: outputs untouched; null outputs are allowed.
  iCount = -1;
  fFar = fNear = -7;
  EXPECT_FALSE(TMath::IntersectLineSphere(P(0, 0, 0), 1.0f, P(-5, 2, 0), P(5, 2, 0), &iCount, &fFar, &fNear));
  EXPECT_EQ(iCount, -1);
  EXPECT_EQ(fFar, -7.0f);
  EXPECT_TRUE(TMath::IntersectLineSphere(P(0, 0, 0), 1.0f, P(-5, 0, 0), P(5, 0, 0), nullptr, nullptr, nullptr));

  // Coincident points define no line.
  EXPECT_FALSE(TMath::IntersectLineSphere(P(0, 0, 0), 1.0f, P(0.5f, 0, 0), P(0.5f, 0, 0), &iCount, &fFar, &fNear));
  EXPECT_EQ(iCount, -1);
}

TEST(TMathGeometry, SpheresIntersectBoundsDifferBetweenOverloads)
{
  // Touching: excluded for TSphere, included with separate radii.
  EXPECT_FALSE(TMath::SpheresIntersect(TSphere(0, 0, 0, 1), TSphere(3, 0, 0, 2)));
  EXPECT_TRUE(TMath::SpheresIntersect(P(0, 0, 0), 1.0f, P(3, 0, 0), 2.0f));

  EXPECT_TRUE(TMath::SpheresIntersect(TSphere(0, 0, 0, 1), TSphere(2.9f, 0, 0, 2)));
  EXPECT_FALSE(TMath::SpheresIntersect(P(0, 0, 0), 1.0f, P(3.1f, 0, 0), 2.0f));
  // Two points at the same place.
  EXPECT_FALSE(TMath::SpheresIntersect(TSphere(1, 1, 1, 0), TSphere(1, 1, 1, 0)));
  EXPECT_TRUE(TMath::SpheresIntersect(P(1, 1, 1), 0.0f, P(1, 1, 1), 0.0f));
}

TEST(TMathGeometry, PointInCapsule)
{
  const TVector4 vA = P(0, 0, 0), vDir = P(1, 0, 0);
  EXPECT_TRUE(TMath::IsPointInCapsule(P(5, 1, 0), vA, vDir, 1.0f, 10.0f));    // on the side surface
  EXPECT_FALSE(TMath::IsPointInCapsule(P(5, 1.01f, 0), vA, vDir, 1.0f, 10.0f));
  // The nearest point of the axis is its end at x = 10, so the distance is 1, equal to the radius
  // and still inside.
  EXPECT_TRUE(TMath::IsPointInCapsule(P(11, 0, 0), vA, vDir, 1.0f, 10.0f));   // end cap
  EXPECT_FALSE(TMath::IsPointInCapsule(P(11.5f, 0, 0), vA, vDir, 1.0f, 10.0f));
  // This point lies before the start, so it is measured from there: 0.36 + 0.36 = 0.72, under the
  // squared radius of 1.
  EXPECT_TRUE(TMath::IsPointInCapsule(P(-0.6f, 0.6f, 0), vA, vDir, 1.0f, 10.0f));
  // Length 0 (or less): a sphere at a.
  EXPECT_TRUE(TMath::IsPointInCapsule(P(0, 0, 1), vA, vDir, 1.0f, 0.0f));
  EXPECT_FALSE(TMath::IsPointInCapsule(P(2, 0, 0), vA, vDir, 1.0f, -5.0f));
}

TEST(TMathGeometry, PointInCone)
{
  testsupport::TAssertCounter oCounter;
  const TVector4 vOrigin = P(0, 0, 0), vAxis = P(0, 0, 1);

  EXPECT_FALSE(TMath::IsPointInCone(vOrigin, vAxis, 0.2f, 10.0f, P(0, 0, 11)));  // beyond the range
  // The angle is measured from the axis to one side, so the cone's full opening is twice the value
  // passed: 0.11 is inside 0.2 but outside 0.1 below.
  EXPECT_TRUE(TMath::IsPointInCone(vOrigin, vAxis, 0.2f, 10.0f, P(1, 0, 9)));    // angle about 0.11
  EXPECT_TRUE(TMath::IsPointInCone(vOrigin, vAxis, 0.2f, 10.0f, P(0, 0, 10)));   // range is inclusive
  EXPECT_FALSE(TMath::IsPointInCone(vOrigin, vAxis, 0.1f, 10.0f, P(1, 0, 9)));
  EXPECT_FALSE(TMath::IsPointInCone(vOrigin, vAxis, 1.5f, 10.0f, P(0, 0, -1)));  // behind
  EXPECT_FALSE(TMath::IsPointInCone(vOrigin, vAxis, 1.5f, 10.0f, vOrigin));      // the apex itself
  // The range bounds the distance along the axis, not to the point.
  EXPECT_TRUE(TMath::IsPointInCone(vOrigin, vAxis, 1.0f, 10.0f, P(9, 0, 9)));
  EXPECT_EQ(oCounter.Count(), 0);

  // Each bad argument raises one assert and the query still answers: first an angle equal to the
  // excluded limit, then an axis of length 2. The count was 0 up to here, so valid arguments raise
  // none.
  EXPECT_TRUE(TMath::IsPointInCone(vOrigin, vAxis, TMath::HALF_PI, 10.0f, P(0, 0, 1)));
  EXPECT_TRUE(oCounter.Saw("a_fConeFOV < TMath::HALF_PI"));
  EXPECT_TRUE(TMath::IsPointInCone(vOrigin, P(0, 0, 2), 0.5f, 10.0f, P(0, 0, 1)));
  EXPECT_TRUE(oCounter.Saw("a_rvConeDirection.isNormalised()"));
  EXPECT_EQ(oCounter.Count(), 2);
}

// Points, lines and segments

TEST(TMathGeometry, PointToLineAndSegment)
{
  float t = -7;
  // The segment ends at (1, 0, 0), so t is held at 1 and the squared distance is 1 + 1 = 2. The
  // line goes on to t = 2, straight below the point, which leaves 1.
  EXPECT_EQ(TMath::PointSegmentDistanceSq(P(2, 1, 0), P(0, 0, 0), P(1, 0, 0), t), 2.0f);
  EXPECT_EQ(t, 1.0f);
  EXPECT_EQ(TMath::PointLineDistanceSq(P(2, 1, 0), P(0, 0, 0), P(1, 0, 0), t), 1.0f);
  EXPECT_EQ(t, 2.0f);
  EXPECT_EQ(TMath::PointSegmentDistanceSq(TVector3(2, 1, 0), TVector3(0, 0, 0), TVector3(1, 0, 0)), 2.0f);

  // Before the start.
  EXPECT_EQ(TMath::PointSegmentDistanceSq(P(-3, 4, 0), P(0, 0, 0), P(1, 0, 0), t), 25.0f);
  EXPECT_EQ(t, 0.0f);
  EXPECT_EQ(TMath::PointLineDistanceSq(P(-3, 4, 0), P(0, 0, 0), P(1, 0, 0), t), 16.0f);
  EXPECT_EQ(t, -3.0f);
  // Inside.
  EXPECT_EQ(TMath::PointSegmentDistanceSq(P(0.5f, 0, 3), P(0, 0, 0), P(2, 0, 0), t), 9.0f);
  // t is a fraction of the segment, not a distance: 0.5 of a length of 2.
  EXPECT_EQ(t, 0.25f);

  TVector4 vOut;
  // The result is the squared distance, 2 * 2 = 4. The w of 5 on the second point has no effect on
  // it.
  EXPECT_EQ(TMath::ClosestPointOnLine(P(3, 2, 0), P(0, 0, 0), TVector4(1, 0, 0, 5), vOut), 4.0f);
  EXPECT_TRUE(vOut.IsEqual(TVector4(3, 0, 0, 1)));  // w from a
  EXPECT_EQ(TMath::ClosestPointOnLine(P(3, 2, 0), TVector4(0, 0, 0, 9), P(1, 0, 0), vOut), 4.0f);
  EXPECT_EQ(vOut.w, 9.0f);

  // This one returns a length, held between 0 and the segment's own length of 4, and not a
  // fraction.
  EXPECT_EQ(TMath::DistanceAlongSegment(P(7, 3, 0), P(1, 0, 0), P(5, 0, 0)), 4.0f);   // beyond the end
  EXPECT_EQ(TMath::DistanceAlongSegment(P(-7, 3, 0), P(1, 0, 0), P(5, 0, 0)), 0.0f);  // before the start
  EXPECT_EQ(TMath::DistanceAlongSegment(P(2.5f, 3, 0), P(1, 0, 0), P(5, 0, 0)), 1.5f);
}

TEST(TMathGeometry, ZeroLengthSegmentsAreTheirFirstPoint)
{
  float t = -7;
  // With no direction to project on, t is set to 0 and the distance is taken to the first point: 9
  // + 16 = 25.
  EXPECT_EQ(TMath::PointLineDistanceSq(P(3, 4, 0), P(0, 0, 0), P(0, 0, 0), t), 25.0f);
  EXPECT_EQ(t, 0.0f);
  t = -7;
  EXPECT_EQ(TMath::PointSegmentDistanceSq(P(3, 4, 0), P(0, 0, 0), P(0, 0, 0), t), 25.0f);
  EXPECT_EQ(t, 0.0f);
  EXPECT_EQ(TMath::PointSegmentDistanceSq(TVector3(3, 4, 0), TVector3(1, 0, 0), TVector3(1, 0, 0)), 20.0f);
  TVector4 vOut;
  // The squared distance to (1, 1, 1) is 4 + 9 + 1 = 14.
  EXPECT_EQ(TMath::ClosestPointOnLine(P(3, 4, 0), P(1, 1, 1), P(1, 1, 1), vOut), 14.0f);
  EXPECT_TRUE(vOut.IsEqual(P(1, 1, 1)));
  EXPECT_EQ(TMath::DistanceAlongSegment(P(3, 4, 0), P(1, 1, 1), P(1, 1, 1)), 0.0f);
}

TEST(TMathGeometry, SegmentSegmentDistance)
{
  struct Case
  {
    const char* szName;
    TVector3 p0, p1, q0, q1;
    float fDistSq;
  };
  // Covers the ways two segments can lie, with one or both of zero length in the last three. In
  // the shifted pair the gap is 3 along and 1 across, so 9 + 1 = 10.
  const Case aCases[] = {
      {"parallel, one apart", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, 1.0f},
      {"parallel, shifted past the end", {0, 0, 0}, {1, 0, 0}, {4, 1, 0}, {5, 1, 0}, 10.0f},
      {"crossing", {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, 0.0f},
      {"skew", {-1, 0, 0}, {1, 0, 0}, {0, -1, 2}, {0, 1, 2}, 4.0f},
      {"end to end", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 1.0f},
      {"end to middle", {0, 0, 0}, {0, 1, 0}, {-2, 3, 0}, {2, 3, 0}, 4.0f},
      {"point to point", {1, 0, 0}, {1, 0, 0}, {1, 3, 4}, {1, 3, 4}, 25.0f},
      {"point to segment", {0, 2, 0}, {0, 2, 0}, {-1, 0, 0}, {1, 0, 0}, 4.0f},
      {"segment to point", {-1, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 2, 0}, 4.0f},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szName);
    EXPECT_EQ(TMath::SegmentSegmentDistanceSq(rCase.p0, rCase.p1, rCase.q0, rCase.q1), rCase.fDistSq);
    float s, t;
    EXPECT_EQ(TMath::SegmentSegmentClosest(TVector4(rCase.p0), TVector4(rCase.p1), TVector4(rCase.q0), TVector4(rCase.q1), s, t), rCase.fDistSq);
    // Parallel segments can have many nearest pairs, so only the range of s and t is checked here.
    // The cases after the loop have a single answer and check the values.
    EXPECT_TRUE(s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f);
  }

  float s = -7, t = -7;
  TMath::SegmentSegmentClosest(P(-1, 0, 0), P(1, 0, 0), P(0, -1, 2), P(0, 1, 2), s, t);
  EXPECT_EQ(s, 0.5f);
  EXPECT_EQ(t, 0.5f);
  TMath::SegmentSegmentClosest(P(0, 0, 0), P(0, 1, 0), P(-2, 3, 0), P(2, 3, 0), s, t);
  EXPECT_EQ(s, 1.0f);
  EXPECT_EQ(t, 0.5f);
  // The point's nearest point on the segment, not the segment's start.
  TMath::SegmentSegmentClosest(P(-1, 0, 0), P(1, 0, 0), P(0.5f, 2, 0), P(0.5f, 2, 0), s, t);
  // x = 0.5 is 1.5 along a segment of length 2, so s is 0.75; t is 0 on the segment that is a
  // point.
  EXPECT_EQ(s, 0.75f);
  EXPECT_EQ(t, 0.0f);
}

TEST(TMathGeometry, SegmentSegmentClosestTreatsNearlyParallelSegmentsAsParallel)
{
  // q closes in on p towards the far end. D / (a c) is about 1e-6: parallel
  // for the closest-point variant, which then starts from p0; the distance
  // variant (bound 1e-9 on D itself) finds the pair at the far end.
  const TVector3 p0(0, 0, 0), p1(10, 0, 0), q0(0, 1.01f, 0), q1(10, 1, 0);
  float s = -7, t = -7;
  // Here a is 100, c is 100.0001 and D is about 0.01. Starting from p0, t is 1.01 * 0.01 / 100 =
  // 1.01e-4 and the squared distance about 1.01 * 1.01 = 1.0201, where the far ends are only 1
  // apart.
  float fDistSq = TMath::SegmentSegmentClosest(TVector4(p0), TVector4(p1), TVector4(q0), TVector4(q1), s, t);
  EXPECT_EQ(s, 0.0f);
  EXPECT_NEAR(t, 1.01e-4f, 1e-6f);
  EXPECT_NEAR(fDistSq, 1.0201f, 1e-4f);
  EXPECT_NEAR(TMath::SegmentSegmentDistanceSq(p0, p1, q0, q1), 1.0f, 1e-4f);
}

// Triangles, planes and polygons

TEST(TMathGeometry, TriangleNormalsAndPlanes)
{
  TVector3 vNormal;
  // The normal is the first edge crossed with the second, (3, 0, 0) x (0, 0, -4) = (0, 12, 0),
  // scaled to length 1. Swapping two vertices would turn it round.
  TMath::TriangleNormal(vNormal, TVector3(0, 2, 0), TVector3(3, 2, 0), TVector3(0, 2, -4));
  EXPECT_TRUE(vNormal.Equals(TVector3(0, 1, 0)));
  TMath::TriangleNormal(vNormal, TVector3(0, 0, 0), TVector3(1, 1, 1), TVector3(2, 2, 2));
  // Points on one line have no normal, so a fixed +z is given instead of a division by zero.
  EXPECT_TRUE(vNormal.Equals(TVector3(0, 0, 1)));  // degenerate

  TVector4 vFace;
  const TVector4 vA = TVector4(0, 2, 0, 7), vB = TVector4(3, 2, 0, 7), vC = TVector4(0, 2, -4, 7);
  const TVector4* apVertices[3] = {&vA, &vB, &vC};
  TMath::FaceNormal(vFace, apVertices);
  // The length of 12 is twice the triangle's area. The vertices' w of 7 does not reach the result.
  EXPECT_TRUE(vFace.IsEqual(TVector4(0, 12, 0, 1)));  // not normalised, w = 1

  TPlane oPlane;
  TMath::PlaneFromTriangle(oPlane, TVector3(0, 2, 0), TVector3(3, 2, 0), TVector3(0, 2, -4));
  // The fourth value is the normal's dot product with a point of the plane, here 2, so points on
  // the plane satisfy n . p = d.
  EXPECT_TRUE(oPlane.AsVector4().IsEqual(TVector4(0, 1, 0, 2)));
}

TEST(TMathGeometry, PointInTriangle)
{
  const TVector4 vA = P(0, 0, 0), vB = P(4, 0, 0), vC = P(0, 0, 4);
  struct Case
  {
    TVector4 vPoint;
    bool bInside;
  };
  // The slanted edge is x + z = 4: (2, 0, 2) lies on it and counts as inside, (3, 0, 3) is past
  // it. Distance off the plane does not matter.
  const Case aCases[] = {
      {vA, true}, {vB, true}, {vC, true},                       // vertices
      {P(2, 0, 0), true}, {P(2, 0, 2), true}, {P(0, 0, 2), true},  // edges
      {P(1, 10, 1), true},                                      // far above the interior
      {P(1, -10, 1), true},                                     // and below
      {P(3, 0, 3), false}, {P(-0.1f, 0, 1), false}, {P(1, 0, -0.1f), false}, {P(5, 0, 0), false},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(::testing::Message() << rCase.vPoint.x << ", " << rCase.vPoint.y << ", " << rCase.vPoint.z);
    EXPECT_EQ(TMath::IsPointInTriangle(vA, vB, vC, rCase.vPoint), rCase.bInside);
    // The 2D overload gets x and z, the plane the triangle lies in, and must agree in each case.
    EXPECT_EQ(TMath::IsPointInTriangle(TVector2(vA.x, vA.z), TVector2(vB.x, vB.z), TVector2(vC.x, vC.z), TVector2(rCase.vPoint.x, rCase.vPoint.z)),
              rCase.bInside);
  }

  // Degenerate triangles contain nothing, not even their own points.
  EXPECT_FALSE(TMath::IsPointInTriangle(P(0, 0, 0), P(1, 1, 1), P(2, 2, 2), P(1, 1, 1)));
  EXPECT_FALSE(TMath::IsPointInTriangle(P(1, 2, 3), P(1, 2, 3), P(1, 2, 3), P(1, 2, 3)));
  EXPECT_FALSE(TMath::IsPointInTriangle(TVector2(0, 0), TVector2(1, 1), TVector2(2, 2), TVector2(1, 1)));
}

TEST(TMathGeometry, PointInTriangleAcceptsItsVertices)
{
  // The fixed seed gives the same triangles on each run. A vertex lies on two edges, where
  // rounding could tip an edge test to the outside.
  std::mt19937 oRandom(7);
  std::uniform_real_distribution<float> oCoord(-100.0f, 100.0f);
  for (int i = 0; i < 2000; i++)
  {
    TVector4 vA = P(oCoord(oRandom), oCoord(oRandom), oCoord(oRandom));
    TVector4 vB = P(oCoord(oRandom), oCoord(oRandom), oCoord(oRandom));
    TVector4 vC = P(oCoord(oRandom), oCoord(oRandom), oCoord(oRandom));
    ASSERT_TRUE(TMath::IsPointInTriangle(vA, vB, vC, vA));
    ASSERT_TRUE(TMath::IsPointInTriangle(vA, vB, vC, vB));
    ASSERT_TRUE(TMath::IsPointInTriangle(vA, vB, vC, vC));
  }
}

TEST(TMathGeometry, PointInPolygon)
{
  const TVector3 v0(0, 0, 0), v1(4, 0, 0), v2(4, 0, 4), v3(0, 0, 4);
  const TVector3* apSquare[4] = {&v0, &v1, &v2, &v3};
  // The square is split into triangles that share v0: (v0, v1, v2) and (v0, v2, v3). This point
  // has z greater than x, which puts it in the second.
  EXPECT_TRUE(TMath::IsPointInPolygon(4, apSquare, P(1, 0, 3)));  // second fan triangle
  EXPECT_TRUE(TMath::IsPointInPolygon(4, apSquare, P(3, 5, 1)));  // first, seen from above
  EXPECT_TRUE(TMath::IsPointInPolygon(4, apSquare, P(4, 0, 4)));
  EXPECT_FALSE(TMath::IsPointInPolygon(4, apSquare, P(5, 0, 1)));
  // The fan only reaches the first count - 2 triangles.
  EXPECT_FALSE(TMath::IsPointInPolygon(3, apSquare, P(1, 0, 3)));
  EXPECT_FALSE(TMath::IsPointInPolygon(2, apSquare, P(0, 0, 0)));
  EXPECT_FALSE(TMath::IsPointInPolygon(0, apSquare, P(0, 0, 0)));
}

// 2D

TEST(TMathGeometry, LinesAndSegments2D)
{
  float t = -7, s = -7;
  EXPECT_EQ(TMath::ProjectOntoLine2D(TVector2(0, 0), TVector2(4, 0), TVector2(1, 3)), 0.25f);
  // The fraction is not held to the segment: 4 before the start of a length of 4 gives -1.
  EXPECT_EQ(TMath::ProjectOntoLine2D(TVector2(0, 0), TVector2(4, 0), TVector2(-4, 3)), -1.0f);
  EXPECT_EQ(TMath::ProjectOntoLine2D(TVector2(1, 1), TVector2(1, 1), TVector2(5, 3)), 0.0f);  // a == b

  EXPECT_TRUE(TMath::LineIntersection2D(TVector2(0, 0), TVector2(2, 0), TVector2(3, -1), TVector2(3, 1), t));
  // t runs along the first line: x = 3 over a length of 2.
  EXPECT_EQ(t, 1.5f);  // lines, not segments
  t = -7;
  EXPECT_FALSE(TMath::LineIntersection2D(TVector2(0, 0), TVector2(2, 0), TVector2(0, 1), TVector2(5, 1), t));
  // Lines that lie on each other have no single meeting point, so they fail like parallel ones and
  // t is not written.
  EXPECT_FALSE(TMath::LineIntersection2D(TVector2(0, 0), TVector2(2, 0), TVector2(3, 0), TVector2(5, 0), t));  // collinear
  EXPECT_EQ(t, -7.0f);

  EXPECT_TRUE(TMath::SegmentIntersectionParams2D(TVector2(0, 0), TVector2(4, 0), TVector2(1, -1), TVector2(1, 3), s, t));
  // s belongs to the first segment, 1 of 4 along x, and t to the second, 1 of 4 from y = -1 up to
  // 0.
  EXPECT_EQ(s, 0.25f);
  EXPECT_EQ(t, 0.25f);
  EXPECT_FALSE(TMath::SegmentIntersectionParams2D(TVector2(0, 0), TVector2(4, 0), TVector2(0, 1), TVector2(4, 1), s, t));

  struct Case
  {
    const char* szName;
    TVector2 a, b, c, d;
    bool bMeet;
  };
  const Case aCases[] = {
      {"crossing", {0, 0}, {4, 4}, {0, 4}, {4, 0}, true},
      {"meeting at an end point", {0, 0}, {2, 0}, {2, 0}, {2, 5}, true},
      {"T at an end", {0, 0}, {4, 0}, {2, 0}, {2, 5}, true},
      {"short of each other", {0, 0}, {1, 0}, {2, -1}, {2, 1}, false},
      {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szName);
    // Both functions must give the same answer, touching ends included, and the point is written
    // only when the segments meet.
    EXPECT_EQ(TMath::SegmentsIntersect2D(rCase.a, rCase.b, rCase.c, rCase.d), rCase.bMeet);
    TVector2 vOut(-7, -7);
    EXPECT_EQ(TMath::IntersectSegments2D(rCase.a, rCase.b, rCase.c, rCase.d, vOut), rCase.bMeet);
    if (!rCase.bMeet)
    {
      EXPECT_TRUE(vOut == TVector2(-7, -7));
    }
  }
  TVector2 vOut;
  ASSERT_TRUE(TMath::IntersectSegments2D(TVector2(0, 0), TVector2(4, 4), TVector2(0, 4), TVector2(4, 0), vOut));
  EXPECT_TRUE(vOut == TVector2(2, 2));
}

TEST(TMathGeometry, CirclesAndCapsules2D)
{
  float fDepth = -7;
  EXPECT_TRUE(TMath::SegmentCircleOverlap2D(TVector2(0, 0), TVector2(4, 0), 1.0f, TVector2(2, 0.25f), &fDepth));
  // The depth is the radius less the distance to the segment: 1 - 0.25.
  EXPECT_EQ(fDepth, 0.75f);
  EXPECT_TRUE(TMath::SegmentCircleOverlap2D(TVector2(0, 0), TVector2(4, 0), 1.0f, TVector2(5, 0), &fDepth));  // touching the end
  EXPECT_EQ(fDepth, 0.0f);
  fDepth = -7;
  EXPECT_FALSE(TMath::SegmentCircleOverlap2D(TVector2(0, 0), TVector2(4, 0), 1.0f, TVector2(5.5f, 0), &fDepth));
  EXPECT_EQ(fDepth, -7.0f);
  // Nearest is the start, at a squared distance of 0.25 + 0.25 = 0.5, inside the radius of 1. The
  // depth pointer may be null.
  EXPECT_TRUE(TMath::SegmentCircleOverlap2D(TVector2(0, 0), TVector2(4, 0), 1.0f, TVector2(-0.5f, 0.5f), nullptr));
  // A point segment is a circle test.
  EXPECT_TRUE(TMath::SegmentCircleOverlap2D(TVector2(1, 1), TVector2(1, 1), 1.0f, TVector2(1, 1.5f), &fDepth));
  EXPECT_EQ(fDepth, 0.5f);

  // The two radii add up: 0.5 + 1.5 = 2 equals the distance, which still counts as overlap with
  // depth 0. At 2.5 it no longer does.
  EXPECT_TRUE(TMath::CapsuleCircleOverlap2D(TVector2(0, 0), TVector2(0, 4), 0.5f, TVector2(2, 2), 1.5f, &fDepth));
  EXPECT_EQ(fDepth, 0.0f);
  EXPECT_FALSE(TMath::CapsuleCircleOverlap2D(TVector2(0, 0), TVector2(0, 4), 0.5f, TVector2(2.5f, 2), 1.5f, nullptr));

  EXPECT_EQ(TMath::SegmentSegmentDistanceSq2D(TVector2(0, 0), TVector2(4, 0), TVector2(1, 3), TVector2(3, 3)), 9.0f);
  EXPECT_EQ(TMath::SegmentSegmentDistance2D(TVector2(0, 0), TVector2(4, 0), TVector2(1, 3), TVector2(3, 3)), 3.0f);
  // Crossing segments are at distance 0, though their end points are far apart.
  EXPECT_EQ(TMath::SegmentSegmentDistance2D(TVector2(0, 0), TVector2(4, 4), TVector2(0, 4), TVector2(4, 0)), 0.0f);
  // The limit is inclusive: a gap of exactly 3 is within 3.
  EXPECT_TRUE(TMath::SegmentsWithinDistance2D(TVector2(0, 0), TVector2(4, 0), TVector2(1, 3), TVector2(3, 3), 3.0f));
  EXPECT_FALSE(TMath::SegmentsWithinDistance2D(TVector2(0, 0), TVector2(4, 0), TVector2(1, 3), TVector2(3, 3), 2.99f));
}
