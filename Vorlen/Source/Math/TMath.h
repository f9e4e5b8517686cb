// Scalar math: square roots and arc tangents that assert on bad values,
// trigonometry, clamping, interpolation, angle wrapping and easing; the
// geometric queries (TMathGeometry.cpp) and swept-sphere collision queries
// (TMathSweptSphere.cpp) on the vector types.
// Single precision throughout; angles in radians.
#pragma once

#include <cmath>
#include <cstdint>

#include "Core/Types.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

class TVector2;
class TVector3;
class TVector4;
class TPlane;
class TSphere;

class TMath
{
public:
  static constexpr TFLOAT HALF_PI = 1.5707964f;
  static constexpr TFLOAT PI = 3.1415927f;
  static constexpr TFLOAT TWO_PI = 6.2831855f;

  static TBOOL IsFinite(TFLOAT a_fX) { return std::isfinite(a_fX); }
  static TBOOL IsNaN(TFLOAT a_fX) { return std::isnan(a_fX); }

  static TFLOAT Sqrt(TFLOAT a_fX)
  {
    TASSERT(a_fX >= 0.0f);
    TFLOAT fVal = std::sqrt(a_fX);
    TASSERT(IsFinite( fVal ));
    return fVal;
  }

  static TFLOAT OneOverSqrt(TFLOAT a_fX)
  {
    TASSERT(a_fX != 0.0f);
    return 1.0f / Sqrt(a_fX);
  }

  static TFLOAT Sin(TFLOAT a_fAngle) { return std::sin(a_fAngle); }
  static TFLOAT Cos(TFLOAT a_fAngle) { return std::cos(a_fAngle); }
  static TFLOAT ASin(TFLOAT a_fX) { return std::asin(a_fX); }
  static TFLOAT ACos(TFLOAT a_fX) { return std::acos(a_fX); }

  static void SinCos(TFLOAT a_fAngle, TFLOAT& a_rfSin, TFLOAT& a_rfCos)
  {
    a_rfSin = std::sin(a_fAngle);
    a_rfCos = std::cos(a_fAngle);
  }

  static TFLOAT ATan(TFLOAT a_fX)
  {
    TFLOAT fRes = std::atan2(a_fX, 1.0f);
    TASSERT(TMath::IsFinite( fRes ));
    return fRes;
  }

  static TFLOAT ATan2(TFLOAT a_fY, TFLOAT a_fX)
  {
    TFLOAT fRes = std::atan2(a_fY, a_fX);
    TASSERT(TMath::IsFinite( fRes ));
    return fRes;
  }

  static TFLOAT ATan2F(TFLOAT a_fY, TFLOAT a_fX) { return std::atan2(a_fY, a_fX); }

  static TFLOAT Abs(TFLOAT a_fX) { return std::fabs(a_fX); }
  static TFLOAT Floor(TFLOAT a_fX) { return std::floor(a_fX); }
  static TFLOAT Ceil(TFLOAT a_fX) { return std::ceil(a_fX); }
  static TFLOAT Round(TFLOAT a_fX) { return std::round(a_fX); }  // half away from zero
  static TFLOAT FMod(TFLOAT a_fX, TFLOAT a_fY) { return std::fmod(a_fX, a_fY); }
  static TFLOAT Pow(TFLOAT a_fX, TFLOAT a_fY) { return std::pow(a_fX, a_fY); }

  // 1, -1, or 0 for zero (either sign) and NaN.
  static TFLOAT Sign(TFLOAT a_fX)
  {
    if (a_fX > 0.0f) return 1.0f;
    if (a_fX < 0.0f) return -1.0f;
    return 0.0f;
  }

  static TFLOAT DegToRad(TFLOAT a_fDegrees) { return a_fDegrees / 180.0f * 3.1415927f; }

  static TFLOAT Lerp(TFLOAT a_fA, TFLOAT a_fB, TFLOAT a_fT) { return (a_fB - a_fA) * a_fT + a_fA; }

  // Like Lerp, but never past b (it may still fall short of a).
  static TFLOAT LerpNoOvershoot(TFLOAT a_fA, TFLOAT a_fB, TFLOAT a_fT)
  {
    TFLOAT fVal = Lerp(a_fA, a_fB, a_fT);
    if (a_fA < a_fB && fVal > a_fB) return a_fB;
    if (a_fA > a_fB && fVal < a_fB) return a_fB;
    return fVal;
  }

  static void Clip(TFLOAT& a_rfVal, const TFLOAT& a_rfMin, const TFLOAT& a_rfMax)
  {
    if (a_rfVal > a_rfMax)
      a_rfVal = a_rfMax;
    else if (a_rfVal < a_rfMin)
      a_rfVal = a_rfMin;
  }

  static TINT32 Clip(TINT32& a_riVal, const TINT32& a_riMin, const TINT32& a_riMax)
  {
    if (a_riVal > a_riMax)
      a_riVal = a_riMax;
    else if (a_riVal < a_riMin)
      a_riVal = a_riMin;
    return a_riVal;
  }

  // A 64-bit value kept within the 32-bit range; a + b and a * b so kept.
  static TINT32 ClampToInt32(TINT64 a_iValue) { return a_iValue > INT32_MAX ? INT32_MAX : a_iValue < INT32_MIN ? INT32_MIN : TINT32(a_iValue); }
  static TINT32 AddClamped(TINT32 a_iA, TINT32 a_iB) { return ClampToInt32(TINT64(a_iA) + TINT64(a_iB)); }
  static TINT32 MulClamped(TINT32 a_iA, TINT32 a_iB) { return ClampToInt32(TINT64(a_iA) * TINT64(a_iB)); }

  // The first argument wins a tie.
  template <typename T>
  static const T& Min(const T& a_rA, const T& a_rB)
  {
    return (a_rB < a_rA) ? a_rB : a_rA;
  }

  template <typename T>
  static const T& Max(const T& a_rA, const T& a_rB)
  {
    return (a_rA < a_rB) ? a_rB : a_rA;
  }

  // Wraps into [-pi, pi].
  static void NormaliseAngle(TFLOAT& a_rfAngle)
  {
    if (a_rfAngle > PI)
      a_rfAngle = FMod(a_rfAngle + PI, TWO_PI) - PI;
    else if (a_rfAngle < -PI)
      a_rfAngle = FMod(a_rfAngle - PI, TWO_PI) + PI;
  }

  // Symmetric ease-in/ease-out on [0, 1].
  static TFLOAT EaseInOut(TFLOAT a_fX)
  {
    static const TFLOAT s_fLogQuarter = TFLOAT(std::log(0.25));
    static const TFLOAT s_fOneOverLogHalf = TFLOAT(1.0 / std::log(0.5));
    static const TFLOAT s_fExponent = s_fLogQuarter * s_fOneOverLogHalf;

    TFLOAT fE = a_fX * 2.0f;
    if (a_fX < 0.5f) return Pow(fE, s_fExponent) * 0.5f;
    return 1.0f - Pow(2.0f - fE, s_fExponent) * 0.5f;
  }

  // Geometric queries (TMathGeometry.cpp). Points are read as x, y, z; ray
  // directions are expected to be unit length. Parameters t, s, u run from
  // 0 at a segment's first point to 1 at its second. A zero-length segment
  // or line is taken as its first point (t = 0).

  // Squared distance from p to the line through a and b; t is p's parameter
  // on the line, not clamped.
  static TFLOAT PointLineDistanceSq(const TVector4& a_rPoint, const TVector4& a_rA, const TVector4& a_rB, TFLOAT& a_rfT);
  // Squared distance from p to the segment a-b.
  static TFLOAT PointSegmentDistanceSq(const TVector3& a_rPoint, const TVector3& a_rA, const TVector3& a_rB);
  // The same; t receives the clamped parameter of the nearest point.
  static TFLOAT PointSegmentDistanceSq(const TVector4& a_rPoint, const TVector4& a_rA, const TVector4& a_rB, TFLOAT& a_rfT);
  // out = p's projection on the line a-b (out.w = a.w); returns |p - out|^2.
  static TFLOAT ClosestPointOnLine(const TVector4& a_rPoint, const TVector4& a_rA, const TVector4& a_rB, TVector4& a_rOut);
  // How far along the segment p's projection lies, in [0, |b - a|].
  static TFLOAT DistanceAlongSegment(const TVector4& a_rPoint, const TVector4& a_rA, const TVector4& a_rB);
  // Squared shortest distance between the segments p0-p1 and q0-q1.
  static TFLOAT SegmentSegmentDistanceSq(const TVector3& a_rP0, const TVector3& a_rP1, const TVector3& a_rQ0, const TVector3& a_rQ1);
  // The same, with the parameters of the closest points in s (on p) and t (on q).
  static TFLOAT SegmentSegmentClosest(const TVector4& a_rP0, const TVector4& a_rP1, const TVector4& a_rQ0, const TVector4& a_rQ1, TFLOAT& a_rfS,
                                      TFLOAT& a_rfT);

  // 0 when the ray misses (or dir is zero), else 2 with t1 <= t2 where it
  // enters and leaves the sphere (t1 < 0 from inside).
  static TINT32 IntersectRaySphere(const TVector4& a_rOrigin, const TVector4& a_rDir, const TVector4& a_rCentre, TFLOAT a_fRadius, TFLOAT& a_rfT1,
                                   TFLOAT& a_rfT2);
  static TINT32 IntersectRaySphere(const TVector3& a_rOrigin, const TVector3& a_rDir, const TVector3& a_rCentre, TFLOAT a_fRadius, TFLOAT& a_rfT1,
                                   TFLOAT& a_rfT2);
  // The line through a and b against a sphere: count 1 and tFar when it
  // touches, count 2 with tFar > tNear when it cuts through. Any output may
  // be null; false (outputs untouched) on a miss or when a == b.
  static TBOOL IntersectLineSphere(const TVector4& a_rCentre, TFLOAT a_fRadius, const TVector4& a_rA, const TVector4& a_rB, TINT32* a_piCount,
                                   TFLOAT* a_pfFar, TFLOAT* a_pfNear);
  // Touching spheres do not intersect.
  static TBOOL SpheresIntersect(const TSphere& a_rA, const TSphere& a_rB);
  // Touching spheres intersect.
  static TBOOL SpheresIntersect(const TVector4& a_rCentreA, TFLOAT a_fRadiusA, const TVector4& a_rCentreB, TFLOAT a_fRadiusB);
  // The capsule from a along the unit dir for length, or the sphere at a
  // when length is not positive.
  static TBOOL IsPointInCapsule(const TVector4& a_rPoint, const TVector4& a_rA, const TVector4& a_rDir, TFLOAT a_fRadius, TFLOAT a_fLength);
  // Inside the cone of half-angle a_fConeFOV about the unit axis, and no
  // further than range along the axis.
  static TBOOL IsPointInCone(const TVector4& a_rOrigin, const TVector4& a_rvConeDirection, TFLOAT a_fConeFOV, TFLOAT a_fRange,
                             const TVector4& a_rPoint);

  // out = (b - a) x (c - a), normalised ((0, 0, 1) for a degenerate triangle).
  static void TriangleNormal(TVector3& a_rOut, const TVector3& a_rA, const TVector3& a_rB, const TVector3& a_rC);
  // out = (Q - P) x (R - P) for the three points, not normalised; w = 1.
  static void FaceNormal(TVector4& a_rOut, const TVector4* const* a_ppVertices);
  static void PlaneFromTriangle(TPlane& a_rOut, const TVector3& a_rA, const TVector3& a_rB, const TVector3& a_rC);
  // Barycentric test of p's perpendicular projection; edges and vertices
  // are inside, a degenerate triangle contains nothing.
  static TBOOL IsPointInTriangle(const TVector4& a_rA, const TVector4& a_rB, const TVector4& a_rC, const TVector4& a_rPoint);
  // The fan (0, i + 1, i + 2) of a convex polygon; false below three vertices.
  static TBOOL IsPointInPolygon(TINT32 a_iCount, const TVector3* const* a_ppVertices, const TVector4& a_rPoint);

  // 2D
  static TBOOL IsPointInTriangle(const TVector2& a_rA, const TVector2& a_rB, const TVector2& a_rC, const TVector2& a_rPoint);
  // Parameter of p's projection on the line a-b (0 when a == b).
  static TFLOAT ProjectOntoLine2D(const TVector2& a_rA, const TVector2& a_rB, const TVector2& a_rPoint);
  // Parameter on a-b where it crosses the line c-d; false when parallel.
  static TBOOL LineIntersection2D(const TVector2& a_rA, const TVector2& a_rB, const TVector2& a_rC, const TVector2& a_rD, TFLOAT& a_rfT);
  // s on a-b and t on c-d of the crossing; false when parallel.
  static TBOOL SegmentIntersectionParams2D(const TVector2& a_rA, const TVector2& a_rB, const TVector2& a_rC, const TVector2& a_rD, TFLOAT& a_rfS,
                                           TFLOAT& a_rfT);
  // Ends included.
  static TBOOL SegmentsIntersect2D(const TVector2& a_rA, const TVector2& a_rB, const TVector2& a_rC, const TVector2& a_rD);
  static TBOOL IntersectSegments2D(const TVector2& a_rA, const TVector2& a_rB, const TVector2& a_rC, const TVector2& a_rD, TVector2& a_rOut);
  // depth (when not null) = radius - distance.
  static TBOOL SegmentCircleOverlap2D(const TVector2& a_rA, const TVector2& a_rB, TFLOAT a_fRadius, const TVector2& a_rCentre, TFLOAT* a_pfDepth);
  static TBOOL CapsuleCircleOverlap2D(const TVector2& a_rA, const TVector2& a_rB, TFLOAT a_fRadius1, const TVector2& a_rCentre, TFLOAT a_fRadius2,
                                      TFLOAT* a_pfDepth);
  static TFLOAT SegmentSegmentDistanceSq2D(const TVector2& a_rA, const TVector2& a_rB, const TVector2& a_rC, const TVector2& a_rD);
  static TFLOAT SegmentSegmentDistance2D(const TVector2& a_rA, const TVector2& a_rB, const TVector2& a_rC, const TVector2& a_rD);
  static TBOOL SegmentsWithinDistance2D(const TVector2& a_rA, const TVector2& a_rB, const TVector2& a_rC, const TVector2& a_rD, TFLOAT a_fDist);

  // Swept-sphere queries (TMathSweptSphere.cpp). A sphere leaves start and
  // moves along the unit dir; t holds on entry the furthest it may travel
  // and on a contact the distance to it. normal points from the obstacle
  // towards the sphere. skin keeps the sphere a little off the obstacle.

  static TBOOL SweptSphereSphere(const TVector4& a_rStart, TFLOAT a_fRadius, const TVector4& a_rDir, const TVector4& a_rCentre, TFLOAT a_fOtherRadius,
                                 TFLOAT& a_rfT, TVector4& a_rNormal, TFLOAT a_fSkin);
  // Against the infinite plane through a point; writes no normal.
  static TBOOL SweptSpherePlane(const TVector4& a_rStart, const TVector4& a_rDir, TFLOAT a_fRadius, TFLOAT& a_rfT, TVector4 a_vPlanePoint,
                                TVector4 a_vPlaneNormal);
  // A resting sphere against a convex polygon of count vertices lying in plane.
  static TBOOL SpherePolygonContact(const TVector4& a_rCentre, TFLOAT a_fRadius, TFLOAT& a_rfDist, TVector4& a_rNormal, const TVector3* const* a_ppVertices,
                                    const TPlane& a_rPlane, TINT32 a_iCount, TFLOAT a_fTolerance);
  // 0 for no contact, else the sum of 1 for the face, 2 per vertex and 16
  // per edge contact taken.
  static TINT32 SweptSphereTriangle(const TVector4& a_rStart, TFLOAT a_fRadius, const TVector4& a_rDir, const TVector4* const* a_ppVertices, TFLOAT& a_rfT,
                                    const TPlane& a_rPlane, TVector4& a_rNormal);
  static TINT32 SweptSphereTriangle(const TVector4& a_rStart, TFLOAT a_fRadius, const TVector4& a_rDir, const TVector3* const* a_ppTriangle, TFLOAT& a_rfT,
                                    const TPlane& a_rPlane, TVector4& a_rNormal);
  // Against the segment from segStart along the unit axis (a point when the
  // length is 0), inflated by radius.
  static TBOOL SweptSphereSegment(const TVector4& a_rStart, const TVector4& a_rDir, const TVector4& a_rSegStart, TFLOAT a_fRadius, const TVector4& a_rSegAxis,
                                  TFLOAT a_fSegLength, TFLOAT& a_rfT, TVector4& a_rNormal, TFLOAT a_fSkin);
  // As SweptSphereSegment; from inside the capsule, where the ray leaves it.
  static TBOOL RayCapsuleHit(const TVector4& a_rOrigin, const TVector4& a_rDir, const TVector4& a_rCapStart, TFLOAT a_fRadius, const TVector4& a_rCapAxis,
                             TFLOAT a_fCapLength, TFLOAT& a_rfT, TVector4& a_rNormal, TFLOAT a_fSkin);
  // A resting sphere against a capsule; depth holds on entry the largest
  // penetration accepted and receives the penetration.
  static TBOOL SphereCapsuleOverlap(const TVector4& a_rCentre, TFLOAT a_fRadius, const TVector4& a_rCapStart, TFLOAT a_fCapRadius,
                                    const TVector4& a_rCapAxis, TFLOAT a_fCapLength, TFLOAT& a_rfDepth, TVector4& a_rNormal, TFLOAT a_fExtra);
  static TBOOL SweptSphereCapsule(const TVector4& a_rStart, TFLOAT a_fRadius, const TVector4& a_rDir, const TVector4& a_rCapStart, TFLOAT a_fCapRadius,
                                  const TVector4& a_rCapAxis, TFLOAT a_fCapLength, TFLOAT& a_rfT, TVector4& a_rNormal, TFLOAT a_fSkin);
  // The slide after a contact: out receives the distance left to travel and
  // slideDir the direction along the surface (not written when the motion
  // runs into the surface at least as directly as limit).
  static void SlideAlongSurface(const TVector4& a_rDir, const TVector4& a_rNormal, TFLOAT a_fFactor, TFLOAT a_fTotal, TFLOAT a_fUsed, TFLOAT& a_rfOut,
                                TVector4& a_rSlideDir, TFLOAT a_fPush, TFLOAT a_fBias, TFLOAT a_fLimit);
  // linear: the distance falls off as 1 - q instead of 1 - q^2.
  static void SlideAlongSurface(const TVector4& a_rDir, const TVector4& a_rNormal, TFLOAT a_fFactor, TFLOAT a_fTotal, TFLOAT a_fUsed, TFLOAT& a_rfOut,
                                TVector4& a_rSlideDir, TBOOL a_bLinear, TFLOAT a_fPush, TFLOAT a_fBias, TFLOAT a_fLimit);
};

}  // namespace Vorlen
