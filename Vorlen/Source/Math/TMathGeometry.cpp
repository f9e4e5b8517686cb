// Geometric queries on points, lines, segments, spheres, triangles and
// polygons, in 3D and 2D.
#include "Math/TMath.h"
#include "Math/TPlane.h"
#include "Math/TSphere.h"
#include "Math/TVector2.h"
#include "Math/TVector3.h"
#include "Math/TVector4.h"

namespace Vorlen {

namespace {

// Parameters of the closest points of two segments by parametric clamping.
// a = u.u, b = u.v, c = v.v, d = u.w, e = v.w with u and v the segments'
// directions and w = p0 - q0. Parameters whose numerator is below a_fSmall
// become 0.
void ClosestSegmentParams(TFLOAT a, TFLOAT b, TFLOAT c, TFLOAT d, TFLOAT e, TFLOAT D, TBOOL a_bParallel, TFLOAT a_fSmall, TFLOAT& a_rfS,
                          TFLOAT& a_rfT)
{
  // Numerators and denominators stay apart so that s and t can be tested against [0, 1] without
  // dividing: s > 1 is simply sN > sD. D = ac - b^2 is never negative apart from rounding.
  TFLOAT sN, sD = D, tN, tD = D;

  if (a_bParallel)
  {
    if (c < 1e-9f)
    {
      // The second segment is a point: the nearest point of the first one to
      // it, rather than the first one's start.
      tN = 0.0f;
      // With tN = 0 and tD = 1 the clamp on t further down is skipped, so the s chosen here
      // stands.
      tD = 1.0f;
      // The point on the first segment nearest to q0 has s = -d / a, so k is compared with 0 and a
      // before any division.
      TFLOAT k = -d;
      sD = 1.0f;
      if (k < 0.0f)
        sN = 0.0f;
      else if (k > a)
        sN = sD;
      else
      {
        sN = k;
        sD = a;
      }
    }
    else
    {
      // Parallel lines have no single closest pair, so s starts at 0 and t = e / c follows. If
      // that t is off the segment, the clamp below solves s again. For p from x = 0 to 2 and q
      // from x = 5 to 9, t comes out negative and becomes 0, then k = 10 exceeds a = 4 and s
      // becomes 1.
      sN = 0.0f;
      sD = 1.0f;
      tN = e;
      tD = c;
    }
  }
  else
  {
    // The closest points of the two infinite lines, by Cramer's rule over the common denominator
    // D.
    sN = b * e - c * d;
    tN = a * e - b * d;
    if (sN < 0.0f)
    {
      // Once s is pinned to an end, the old t no longer fits. The best t is e / c for s = 0 and (e
      // + b) / c for s = 1, hence the change of denominator.
      sN = 0.0f;
      tN = e;
      tD = c;
    }
    else if (sN > sD)
    {
      sN = sD;
      tN = e + b;
      tD = c;
    }
  }

  // Pinning t in turn requires a new s: -d / a for t = 0, (b - d) / a for t = 1, clamped again.
  // For p from (0, 0) to (4, 0) and q from (1, 1) to (1, 3), a = 16, b = 0, c = 4, d = -4, e = -2
  // and D = 64; tN = -32 becomes 0, k = 4, and s = 4 / 16 = 0.25, the point (1, 0).
  if (tN < 0.0f || tN > tD)
  {
    TFLOAT k;
    if (tN < 0.0f)
    {
      tN = 0.0f;
      k = -d;
    }
    else
    {
      tN = tD;
      k = b - d;
    }
    if (k < 0.0f)
      sN = 0.0f;
    else if (k > a)
      sN = sD;
    else
    {
      sN = k;
      sD = a;
    }
  }

  // The threshold also prevents 0 / 0: when the first segment is a point, the steps above can
  // leave both sN and sD at zero.
  a_rfS = (TMath::Abs(sN) < a_fSmall) ? 0.0f : sN / sD;
  a_rfT = (TMath::Abs(tN) < a_fSmall) ? 0.0f : tN / tD;
}

// The barycentric weights of p in the triangle a, b, c from the dot products
// of its edges: true when both and their sum lie in [0, 1].
TBOOL BarycentricInside(TFLOAT d00, TFLOAT d01, TFLOAT d11, TFLOAT d20, TFLOAT d21)
{
  // This is the negated determinant of the edge dot products, and the numerators below carry the
  // same sign change. For a = (0, 0), b = (4, 0), c = (0, 4) and p = (1, 2) it is -256, giving u =
  // -64 / -256 = 0.25 and v = -128 / -256 = 0.5, which is inside.
  TFLOAT fDen = d01 * d01 - d11 * d00;
  if (fDen == 0.0f) return TFALSE;  // degenerate triangle
  TFLOAT k = 1.0f / fDen;
  TFLOAT u = (d21 * d01 - d20 * d11) * k;
  if (u < 0.0f || u > 1.0f) return TFALSE;
  TFLOAT v = (d20 * d01 - d21 * d00) * k;
  // v needs no upper test of its own: u >= 0 and u + v <= 1 already imply v <= 1.
  return v >= 0.0f && u + v <= 1.0f;
}

}  // namespace

// Points, lines and segments

TFLOAT TMath::PointLineDistanceSq(const TVector4& a_rPoint, const TVector4& a_rA, const TVector4& a_rB, TFLOAT& a_rfT)
{
  TVector4 vAB = a_rB - a_rA;
  TFLOAT fLenSq = vAB.MagnitudeSq();
  // For a line from x = 0 to x = 2 and p = (3, 1, 0), t = 6 / 4 = 1.5, so the nearest point (3, 0,
  // 0) lies beyond b and the squared distance is 1.
  a_rfT = (fLenSq == 0.0f) ? 0.0f : TVector4::DotProduct3(a_rPoint - a_rA, vAB) / fLenSq;
  TVector4 vClosest = a_rA + vAB * a_rfT;
  return TVector4::DistanceSq(a_rPoint, vClosest);
}

TFLOAT TMath::PointSegmentDistanceSq(const TVector3& a_rPoint, const TVector3& a_rA, const TVector3& a_rB)
{
  TFLOAT fT;
  return PointSegmentDistanceSq(TVector4(a_rPoint), TVector4(a_rA), TVector4(a_rB), fT);
}

TFLOAT TMath::PointSegmentDistanceSq(const TVector4& a_rPoint, const TVector4& a_rA, const TVector4& a_rB, TFLOAT& a_rfT)
{
  TVector4 vAB = a_rB - a_rA;
  TFLOAT fLenSq = vAB.MagnitudeSq();
  TFLOAT fT = (fLenSq == 0.0f) ? 0.0f : TVector4::DotProduct3(a_rPoint - a_rA, vAB) / fLenSq;
  // Clamping moves the nearest point to an end: with p = (3, 1, 0) and a segment from x = 0 to x =
  // 2, t falls from 1.5 to 1 and the squared distance is 2.
  Clip(fT, 0.0f, 1.0f);
  a_rfT = fT;
  TVector4 vClosest = a_rA + vAB * fT;
  return TVector4::DistanceSq(a_rPoint, vClosest);
}

TFLOAT TMath::ClosestPointOnLine(const TVector4& a_rPoint, const TVector4& a_rA, const TVector4& a_rB, TVector4& a_rOut)
{
  TVector4 vAB = a_rB - a_rA;
  TFLOAT fLenSq = vAB.MagnitudeSq();
  TFLOAT fT = (fLenSq == 0.0f) ? 0.0f : TVector4::DotProduct3(a_rPoint - a_rA, vAB) / fLenSq;
  TVector4 vOut = a_rA + vAB * fT;
  TFLOAT fDistSq = TVector4::DistanceSq(a_rPoint, vOut);
  // Written last, after the distance has been taken, so the output may be the same vector as the
  // point or a line end.
  a_rOut = vOut;
  return fDistSq;
}

TFLOAT TMath::DistanceAlongSegment(const TVector4& a_rPoint, const TVector4& a_rA, const TVector4& a_rB)
{
  TVector4 vAB = a_rB - a_rA;
  TFLOAT fLen = vAB.Magnitude();
  if (fLen == 0.0f) return 0.0f;
  // Dividing by the length rather than its square gives a distance, not a parameter: for b - a =
  // (4, 0, 0) and p - a = (3, 5, 0) it is 12 / 4 = 3.
  TFLOAT fAlong = TVector4::DotProduct3(a_rPoint - a_rA, vAB) / fLen;
  if (fAlong > fLen) return fLen;
  if (fAlong < 0.0f) return 0.0f;
  return fAlong;
}

TFLOAT TMath::SegmentSegmentDistanceSq(const TVector3& a_rP0, const TVector3& a_rP1, const TVector3& a_rQ0, const TVector3& a_rQ1)
{
  TVector3 u = a_rP1 - a_rP0;
  TVector3 v = a_rQ1 - a_rQ0;
  TVector3 w = a_rP0 - a_rQ0;
  TFLOAT a = TVector3::DotProduct(u, u);
  TFLOAT b = TVector3::DotProduct(u, v);
  TFLOAT c = TVector3::DotProduct(v, v);
  TFLOAT d = TVector3::DotProduct(u, w);
  TFLOAT e = TVector3::DotProduct(v, w);
  TFLOAT D = a * c - b * b;

  TFLOAT sc, tc;
  ClosestSegmentParams(a, b, c, d, e, D, D < 1e-9f, 1e-9f, sc, tc);

  TVector3 vSc, vTc;
  vSc.Multiply(u, sc);
  vTc.Multiply(v, tc);
  // w runs from q0 to p0, so w + s * u - t * v joins the two closest points.
  TVector3 vDelta = w + vSc - vTc;
  return vDelta.MagnitudeSq();
}

TFLOAT TMath::SegmentSegmentClosest(const TVector4& a_rP0, const TVector4& a_rP1, const TVector4& a_rQ0, const TVector4& a_rQ1, TFLOAT& a_rfS,
                                    TFLOAT& a_rfT)
{
  TVector4 u = a_rP1 - a_rP0;
  TVector4 v = a_rQ1 - a_rQ0;
  TVector4 w = a_rP0 - a_rQ0;
  TFLOAT a = TVector4::DotProduct3(u, u);
  TFLOAT b = TVector4::DotProduct3(u, v);
  TFLOAT c = TVector4::DotProduct3(v, v);
  TFLOAT d = TVector4::DotProduct3(u, w);
  TFLOAT e = TVector4::DotProduct3(v, w);
  TFLOAT D = a * c - b * b;

  // Near-parallel test relative to the segments' lengths.
  TFLOAT ac = a * c;
  // D / ac is the squared sine of the angle between the segments, so the limit of 1e-5 means about
  // 0.18 degrees whatever their lengths. For small ac the plain D is used, which also avoids
  // dividing by zero when a segment is a point.
  TFLOAT fRelative = (Abs(ac) > 0.01f) ? D / ac : D;

  TFLOAT sc, tc;
  ClosestSegmentParams(a, b, c, d, e, D, fRelative < 1e-5f, 1e-5f, sc, tc);
  a_rfS = sc;
  a_rfT = tc;

  TVector4 vOnP = a_rP0 + u * sc;
  TVector4 vOnQ = a_rQ0 + v * tc;
  return TVector4::DistanceSq(vOnP, vOnQ);
}

// Rays, lines and spheres

TINT32 TMath::IntersectRaySphere(const TVector4& a_rOrigin, const TVector4& a_rDir, const TVector4& a_rCentre, TFLOAT a_fRadius, TFLOAT& a_rfT1,
                                 TFLOAT& a_rfT2)
{
  return IntersectRaySphere(a_rOrigin.AsVector3(), a_rDir.AsVector3(), a_rCentre.AsVector3(), a_fRadius, a_rfT1, a_rfT2);
}

TINT32 TMath::IntersectRaySphere(const TVector3& a_rOrigin, const TVector3& a_rDir, const TVector3& a_rCentre, TFLOAT a_fRadius, TFLOAT& a_rfT1,
                                 TFLOAT& a_rfT2)
{
  // The quadratic below assumes a unit direction; a zero one has no hits.
  if (a_rDir.MagnitudeSq() == 0.0f) return 0;

  TVector3 p = a_rCentre - a_rOrigin;
  TFLOAT r2 = a_fRadius * a_fRadius;
  TFLOAT l2 = TVector3::DotProduct(p, p);

  // An origin inside the sphere skips both rejections, because a ray from there must leave the
  // sphere even if the centre is behind it.
  if (l2 >= r2)
  {
    // Outside or on the surface: reject spheres behind and beside the ray.
    TFLOAT b = TVector3::DotProduct(p, a_rDir);
    if (b < 0.0f) return 0;
    // By Pythagoras, l2 - b * b is the squared distance from the centre to the ray's line; this
    // holds only for a unit direction.
    if (l2 - b * b > r2) return 0;
  }

  TFLOAT B = 2.0f * TVector3::DotProduct(a_rOrigin - a_rCentre, a_rDir);
  TFLOAT fDisc = B * B - 4.0f * (l2 - r2);
  // Rounding can still make this slightly negative for a grazing ray that passed the test above,
  // and Sqrt asserts on negative input.
  if (fDisc < 0.0f) return 0;

  TFLOAT s = Sqrt(fDisc);
  // With the origin at 0, direction +x, centre (5, 0, 0) and radius 2, B = -10, the discriminant
  // is 100 - 84 = 16, and the hits are at 3 and 7. A tangent ray gives two equal values and still
  // returns 2.
  a_rfT1 = (-B - s) * 0.5f;
  a_rfT2 = (s - B) * 0.5f;
  return 2;
}

TBOOL TMath::IntersectLineSphere(const TVector4& a_rCentre, TFLOAT a_fRadius, const TVector4& a_rA, const TVector4& a_rB, TINT32* a_piCount,
                                 TFLOAT* a_pfFar, TFLOAT* a_pfNear)
{
  TVector4 d = a_rB - a_rA;
  TFLOAT A = TVector4::DotProduct3(d, d);
  if (A == 0.0f) return TFALSE;  // a == b: no line

  // The direction is not normalised, so the results are fractions of a-b and are not limited to
  // [0, 1]. For a = (0, 0, 0), b = (2, 0, 0), centre (5, 0, 0) and radius 1, A = 4, B = -20 and C
  // = 24, which gives near = 2 and far = 3, that is x = 4 and x = 6.
  TFLOAT B = 2.0f * TVector4::DotProduct3(a_rA - a_rCentre, d);
  // The squared distance from the centre to a, less the squared radius, with the square multiplied
  // out.
  TFLOAT C = TVector4::DotProduct3(a_rCentre, a_rCentre) + TVector4::DotProduct3(a_rA, a_rA) - 2.0f * TVector4::DotProduct3(a_rCentre, a_rA) -
             a_fRadius * a_fRadius;
  TFLOAT fDisc = B * B - 4.0f * A * C;
  if (fDisc < 0.0f) return TFALSE;

  // On a touch the near output is left unwritten, so a caller must check the count before reading
  // it.
  if (fDisc == 0.0f)
  {
    if (a_piCount) *a_piCount = 1;
    if (a_pfFar) *a_pfFar = -B / (2.0f * A);
    return TTRUE;
  }

  if (a_piCount) *a_piCount = 2;
  if (a_pfFar) *a_pfFar = (Sqrt(fDisc) - B) / (2.0f * A);
  if (a_pfNear) *a_pfNear = (-B - Sqrt(fDisc)) / (2.0f * A);
  return TTRUE;
}

TBOOL TMath::SpheresIntersect(const TSphere& a_rA, const TSphere& a_rB)
{
  TFLOAT fSum = a_rA.GetRadius() + a_rB.GetRadius();
  // Comparing squares saves a root. Radii 1 and 2 with centres 3 apart give 9 > 9, which is false;
  // the overload below uses >= and accepts the same pair.
  return fSum * fSum > TVector3::DistanceSq(a_rA.GetOrigin(), a_rB.GetOrigin());
}

TBOOL TMath::SpheresIntersect(const TVector4& a_rCentreA, TFLOAT a_fRadiusA, const TVector4& a_rCentreB, TFLOAT a_fRadiusB)
{
  TFLOAT fSum = a_fRadiusA + a_fRadiusB;
  return fSum * fSum >= TVector4::DistanceSq(a_rCentreA, a_rCentreB);
}

TBOOL TMath::IsPointInCapsule(const TVector4& a_rPoint, const TVector4& a_rA, const TVector4& a_rDir, TFLOAT a_fRadius, TFLOAT a_fLength)
{
  if (a_fLength > 0.0f)
  {
    TVector4 vB = a_rA + a_rDir * a_fLength;
    // a_fLength doubles as the place for the unwanted parameter t; it is a by-value copy that is
    // not read again.
    return PointSegmentDistanceSq(a_rPoint, a_rA, vB, a_fLength) <= a_fRadius * a_fRadius;
  }
  return TVector4::DistanceSq(a_rPoint, a_rA) <= a_fRadius * a_fRadius;
}

TBOOL TMath::IsPointInCone(const TVector4& a_rOrigin, const TVector4& a_rvConeDirection, TFLOAT a_fConeFOV, TFLOAT a_fRange, const TVector4& a_rPoint)
{
  TASSERT(a_fConeFOV < TMath::HALF_PI);
  TASSERT(a_rvConeDirection.isNormalised());

  TVector3 v = a_rPoint.AsVector3() - a_rOrigin.AsVector3();
  TFLOAT fAlong = TVector3::DotProduct(a_rvConeDirection.AsVector3(), v);
  // Written as negated comparisons so that a NaN is rejected too. Requiring a positive distance
  // also turns away the apex itself, so the vector normalised below is not zero.
  if (!(fAlong > 0.0f) || !(a_fRange >= fAlong)) return TFALSE;

  v.Normalize();
  TFLOAT fCos = TVector3::DotProduct(a_rvConeDirection.AsVector3(), v);
  // Rounding can lift the cosine of a point on the axis just above 1, where ACos gives NaN and the
  // comparison would reject the point.
  Clip(fCos, -1.0f, 1.0f);
  return a_fConeFOV >= ACos(fCos);
}

// Triangles, planes and polygons

void TMath::TriangleNormal(TVector3& a_rOut, const TVector3& a_rA, const TVector3& a_rB, const TVector3& a_rC)
{
  TVector3 vNormal;
  // The order of the vertices decides the side: (0, 0, 0), (1, 0, 0), (0, 1, 0) gives +z, and
  // swapping the last two gives -z.
  vNormal.CrossProduct(a_rB - a_rA, a_rC - a_rA);
  vNormal.Normalize();
  a_rOut = vNormal;
}

void TMath::FaceNormal(TVector4& a_rOut, const TVector4* const* a_ppVertices)
{
  const TVector4& rP = *a_ppVertices[0];
  TVector4 vNormal;
  vNormal.CrossProduct(*a_ppVertices[1] - rP, *a_ppVertices[2] - rP);
  vNormal.w = 1.0f;
  // rP still refers to the caller's first vertex during the calculation, so the output is assigned
  // only at the end and may be one of the vertices.
  a_rOut = vNormal;
}

void TMath::PlaneFromTriangle(TPlane& a_rOut, const TVector3& a_rA, const TVector3& a_rB, const TVector3& a_rC)
{
  TVector3 vNormal;
  TriangleNormal(vNormal, a_rA, a_rB, a_rC);
  // Every point of the plane has the same dot product with the normal, so any of the three
  // vertices would give this distance, apart from rounding.
  a_rOut.Set(vNormal, TVector3::DotProduct(a_rA, vNormal));
}

TBOOL TMath::IsPointInTriangle(const TVector4& a_rA, const TVector4& a_rB, const TVector4& a_rC, const TVector4& a_rPoint)
{
  TVector4 e0 = a_rB - a_rA;
  TVector4 e1 = a_rC - a_rA;
  TVector4 e2 = a_rPoint - a_rA;
  // The part of e2 along the triangle's normal is perpendicular to both edges and drops out of the
  // dot products, so a point far above the triangle can still count as inside.
  return BarycentricInside(TVector4::DotProduct3(e0, e0), TVector4::DotProduct3(e0, e1), TVector4::DotProduct3(e1, e1), TVector4::DotProduct3(e2, e0),
                           TVector4::DotProduct3(e2, e1));
}

TBOOL TMath::IsPointInPolygon(TINT32 a_iCount, const TVector3* const* a_ppVertices, const TVector4& a_rPoint)
{
  if (a_iCount < 3) return TFALSE;
  TVector4 vFirst(*a_ppVertices[0]);
  // Four vertices give i = 0 and 1, the triangles (0, 1, 2) and (0, 2, 3). The last index used is
  // i + 2 = count - 1.
  for (TINT32 i = 0; i <= a_iCount - 3; i++)
  {
    if (IsPointInTriangle(vFirst, TVector4(*a_ppVertices[i + 1]), TVector4(*a_ppVertices[i + 2]), a_rPoint)) return TTRUE;
  }
  return TFALSE;
}

// 2D

TBOOL TMath::IsPointInTriangle(const TVector2& a_rA, const TVector2& a_rB, const TVector2& a_rC, const TVector2& a_rPoint)
{
  TVector2 e0 = a_rB - a_rA;
  TVector2 e1 = a_rC - a_rA;
  TVector2 e2 = a_rPoint - a_rA;
  return BarycentricInside(TVector2::DotProduct(e0, e0), TVector2::DotProduct(e0, e1), TVector2::DotProduct(e1, e1), TVector2::DotProduct(e2, e0),
                           TVector2::DotProduct(e2, e1));
}

TFLOAT TMath::ProjectOntoLine2D(const TVector2& a_rA, const TVector2& a_rB, const TVector2& a_rPoint)
{
  TVector2 vAB = a_rB - a_rA;
  TFLOAT fLenSq = vAB.MagnitudeSq();
  if (fLenSq == 0.0f) return 0.0f;
  // Not clamped; SegmentCircleOverlap2D clips the result itself to stay on the segment.
  return TVector2::DotProduct(a_rPoint - a_rA, vAB) / fLenSq;
}

TBOOL TMath::LineIntersection2D(const TVector2& a_rA, const TVector2& a_rB, const TVector2& a_rC, const TVector2& a_rD, TFLOAT& a_rfT)
{
  // The 2D cross product of the two directions: zero when they are parallel, and also when either
  // line has zero length.
  TFLOAT fDen = (a_rB.x - a_rA.x) * (a_rD.y - a_rC.y) - (a_rB.y - a_rA.y) * (a_rD.x - a_rC.x);
  if (fDen == 0.0f) return TFALSE;
  // For a = (0, 0), b = (4, 0), c = (1, -1) and d = (1, 1), the denominator is 8 and the numerator
  // 2, so t = 0.25 and the crossing is at x = 1.
  a_rfT = ((a_rA.y - a_rC.y) * (a_rD.x - a_rC.x) - (a_rA.x - a_rC.x) * (a_rD.y - a_rC.y)) / fDen;
  return TTRUE;
}

TBOOL TMath::SegmentIntersectionParams2D(const TVector2& a_rA, const TVector2& a_rB, const TVector2& a_rC, const TVector2& a_rD, TFLOAT& a_rfS,
                                         TFLOAT& a_rfT)
{
  TFLOAT fDen = (a_rB.x - a_rA.x) * (a_rD.y - a_rC.y) - (a_rB.y - a_rA.y) * (a_rD.x - a_rC.x);
  if (fDen == 0.0f) return TFALSE;
  TFLOAT fInvDen = 1.0f / fDen;
  TFLOAT fS = ((a_rA.y - a_rC.y) * (a_rD.x - a_rC.x) - (a_rA.x - a_rC.x) * (a_rD.y - a_rC.y)) * fInvDen;
  // Same denominator, but with the direction of a-b in the numerator, which gives the position on
  // c-d.
  TFLOAT fT = ((a_rA.y - a_rC.y) * (a_rB.x - a_rA.x) - (a_rA.x - a_rC.x) * (a_rB.y - a_rA.y)) * fInvDen;
  a_rfS = fS;
  a_rfT = fT;
  return TTRUE;
}

TBOOL TMath::SegmentsIntersect2D(const TVector2& a_rA, const TVector2& a_rB, const TVector2& a_rC, const TVector2& a_rD)
{
  TFLOAT fS, fT;
  // Parallel segments end here, so two that overlap on one line also report false.
  if (!SegmentIntersectionParams2D(a_rA, a_rB, a_rC, a_rD, fS, fT)) return TFALSE;
  return fS >= 0.0f && fS <= 1.0f && fT >= 0.0f && fT <= 1.0f;
}

TBOOL TMath::IntersectSegments2D(const TVector2& a_rA, const TVector2& a_rB, const TVector2& a_rC, const TVector2& a_rD, TVector2& a_rOut)
{
  TFLOAT fS, fT;
  if (!SegmentIntersectionParams2D(a_rA, a_rB, a_rC, a_rD, fS, fT)) return TFALSE;
  if (!(fS >= 0.0f && fS <= 1.0f && fT >= 0.0f && fT <= 1.0f)) return TFALSE;
  TVector2 vOut;
  vOut.Multiply(a_rB - a_rA, fS);
  // The point is found from a-b alone, and the output stays untouched on every path that returns
  // false.
  a_rOut = a_rA + vOut;
  return TTRUE;
}

TBOOL TMath::SegmentCircleOverlap2D(const TVector2& a_rA, const TVector2& a_rB, TFLOAT a_fRadius, const TVector2& a_rCentre, TFLOAT* a_pfDepth)
{
  TFLOAT fT = ProjectOntoLine2D(a_rA, a_rB, a_rCentre);
  Clip(fT, 0.0f, 1.0f);
  TVector2 vNearest;
  vNearest.Lerp(a_rA, a_rB, fT);
  TFLOAT fDistSq = (vNearest - a_rCentre).MagnitudeSq();
  // Touching counts as overlap, with depth 0; radius 2 at distance 1.5 gives depth 0.5. The root
  // is taken only when a depth is wanted.
  if (fDistSq > a_fRadius * a_fRadius) return TFALSE;
  if (a_pfDepth) *a_pfDepth = a_fRadius - Sqrt(fDistSq);
  return TTRUE;
}

TBOOL TMath::CapsuleCircleOverlap2D(const TVector2& a_rA, const TVector2& a_rB, TFLOAT a_fRadius1, const TVector2& a_rCentre, TFLOAT a_fRadius2,
                                    TFLOAT* a_pfDepth)
{
  // Moving the circle's radius onto the segment leaves a point to test, so the depth is the sum of
  // the radii less the distance.
  return SegmentCircleOverlap2D(a_rA, a_rB, a_fRadius1 + a_fRadius2, a_rCentre, a_pfDepth);
}

TFLOAT TMath::SegmentSegmentDistanceSq2D(const TVector2& a_rA, const TVector2& a_rB, const TVector2& a_rC, const TVector2& a_rD)
{
  // With z = 0 throughout, the 3D solution stays in the plane and is the 2D answer.
  return SegmentSegmentDistanceSq(TVector3(a_rA.x, a_rA.y, 0.0f), TVector3(a_rB.x, a_rB.y, 0.0f), TVector3(a_rC.x, a_rC.y, 0.0f),
                                  TVector3(a_rD.x, a_rD.y, 0.0f));
}

TFLOAT TMath::SegmentSegmentDistance2D(const TVector2& a_rA, const TVector2& a_rB, const TVector2& a_rC, const TVector2& a_rD)
{
  return Sqrt(SegmentSegmentDistanceSq2D(a_rA, a_rB, a_rC, a_rD));
}

TBOOL TMath::SegmentsWithinDistance2D(const TVector2& a_rA, const TVector2& a_rB, const TVector2& a_rC, const TVector2& a_rD, TFLOAT a_fDist)
{
  // Squaring drops the sign, so a_fDist is expected not to be negative; segments exactly that far
  // apart count as within it.
  return a_fDist * a_fDist >= SegmentSegmentDistanceSq2D(a_rA, a_rB, a_rC, a_rD);
}

}  // namespace Vorlen
