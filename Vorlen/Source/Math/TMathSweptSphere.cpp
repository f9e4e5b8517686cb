// Swept-sphere collision queries: how far a sphere moving along a straight
// line travels before it touches one obstacle, and the slide after a contact.
#include <cfloat>
#include <cmath>

#include "Math/TMath.h"
#include "Math/TPlane.h"
#include "Math/TVector2.h"
#include "Math/TVector3.h"
#include "Math/TVector4.h"

namespace Vorlen {

namespace {

// Distance a triangle contact is pulled back when the sphere moves into it.
constexpr TFLOAT kSweptTriangleBackOff = 0.004f;

// Far end of the motion segment in the segment sweeps.
constexpr TFLOAT kSegmentSweepReach = 10000.0f;

TVector4 Normalised(const TVector4& a_rVec)
{
  TVector4 vOut = a_rVec;
  vOut.Normalise();
  return vOut;
}

// The two coordinates of a point kept when the axis of m's largest
// component is dropped.
TVector2 Project2D(const TVector4& a_rPoint, const TVector3& a_rNormal)
{
  // Dropping the dominant axis keeps the flattened shape from collapsing to a line: a normal of
  // (0.2, 0.9, 0.3) keeps (x, z). Points compared with each other must share one normal.
  TFLOAT fX = TMath::Abs(a_rNormal.x), fY = TMath::Abs(a_rNormal.y), fZ = TMath::Abs(a_rNormal.z);
  if (fX > fY && fZ < fX) return TVector2(a_rPoint.y, a_rPoint.z);
  if (fZ < fY) return TVector2(a_rPoint.x, a_rPoint.z);
  return TVector2(a_rPoint.x, a_rPoint.y);
}

}  // namespace

// On entry a_rfT is the longest travel allowed, on success the travel to contact. The moving
// sphere is shrunk to a point and the obstacle grown to the sum of the radii. a_rDir must be unit
// length, because radii are subtracted from distances along it.
TBOOL TMath::SweptSphereSphere(const TVector4& a_rStart, TFLOAT a_fRadius, const TVector4& a_rDir, const TVector4& a_rCentre, TFLOAT a_fOtherRadius,
                               TFLOAT& a_rfT, TVector4& a_rNormal, TFLOAT a_fSkin)
{
  const TFLOAT fT = a_rfT;
  TVector4 vEnd = a_rStart + a_rDir * fT;
  TFLOAT u;
  TFLOAT fDistSq = PointLineDistanceSq(a_rCentre, a_rStart, vEnd, u);
  if (u < 0.0f) return TFALSE;

  TFLOAT R = a_fRadius + a_fOtherRadius;
  if (fDistSq >= R * R) return TFALSE;

  // Steps back from the closest approach by the half chord and the skin: radii summing to 2, a
  // centre 10 ahead and a skin of 0.1 give 10 - 2.1 = 7.9.
  TFLOAT f = u * fT - (Sqrt(R * R - fDistSq) + a_fSkin);
  // Only a_rfT is written in this case; a_rNormal keeps the caller's value, so a travel of 0 comes
  // without a contact normal.
  if (f < 0.01f)
  {
    // Already touching at the start.
    a_rfT = 0.0f;
    return TTRUE;
  }
  if (!(f <= fT && f >= -a_fRadius)) return TFALSE;

  a_rNormal = Normalised(a_rStart + a_rDir * f - a_rCentre);
  a_rfT = f;
  return TTRUE;
}

// The plane is two-sided and endless. The normal must be unit length, and it comes by value, so
// flipping it does not reach the caller.
TBOOL TMath::SweptSpherePlane(const TVector4& a_rStart, const TVector4& a_rDir, TFLOAT a_fRadius, TFLOAT& a_rfT, TVector4 a_vPlanePoint,
                              TVector4 a_vPlaneNormal)
{
  // Face the sphere.
  if (TVector4::DotProduct3(a_vPlaneNormal, a_rStart - a_vPlanePoint) < 0.0f) a_vPlaneNormal.Negate();

  TFLOAT c = TVector4::DotProduct3(a_rDir, a_vPlaneNormal);
  if (c == 0.0f) return TFALSE;

  // Distance to the plane pushed out by the radius.
  TFLOAT e = TVector4::DotProduct3(a_vPlaneNormal, a_vPlanePoint + a_vPlaneNormal * a_fRadius - a_rStart) / c;
  if (!(e >= 0.0f && e <= a_rfT)) return TFALSE;

  // Stops 0.1 short without going negative. A start 5 away with radius 1 and c = -0.5 gives e = (1
  // - 5) / -0.5 = 8, so 7.9 is returned.
  a_rfT = (e <= 0.1f) ? 0.0f : e - 0.1f;
  return TTRUE;
}

// A static test. a_rfDist is a cap on entry and the contact distance on success, so passing the
// same variable for several polygons keeps lowering it. Edges are tried only when the centre
// projects outside the polygon.
TBOOL TMath::SpherePolygonContact(const TVector4& a_rCentre, TFLOAT a_fRadius, TFLOAT& a_rfDist, TVector4& a_rNormal, const TVector3* const* a_ppVertices,
                                  const TPlane& a_rPlane, TINT32 a_iCount, TFLOAT a_fTolerance)
{
  const TVector3& rN = a_rPlane.GetNormal();
  TFLOAT s = TVector3::DotProduct(rN, a_rCentre.AsVector3()) - a_rPlane.GetD();
  TFLOAT fLimit = Min(a_fRadius, a_rfDist);
  if (Abs(s) >= fLimit - a_fTolerance) return TFALSE;

  if (IsPointInPolygon(a_iCount, a_ppVertices, a_rPlane.ProjectPoint(a_rCentre)))
  {
    a_rfDist = Abs(s);
    a_rNormal.Set(rN.x, rN.y, rN.z, 1.0f);
    return TTRUE;
  }

  // Nearest edge; an equal later distance does not replace an earlier one.
  TFLOAT fBest = fLimit * fLimit;
  TINT32 iEdge = -1;
  // Edge i runs from vertex i to the next one, wrapping at the end. Counting down, edge 2 is met
  // before edge 1 and wins the tie when corner 2 is nearest.
  for (TINT32 i = a_iCount - 1; i >= 0; i--)
  {
    TFLOAT fDistSq = PointSegmentDistanceSq(a_rCentre.AsVector3(), *a_ppVertices[i], *a_ppVertices[(i + 1) % a_iCount]);
    if (fDistSq < fBest - a_fTolerance)
    {
      fBest = fDistSq;
      iEdge = i;
    }
  }
  if (iEdge < 0) return TFALSE;

  a_rfDist = Sqrt(fBest);
  TVector4 vNormal = a_rCentre - *a_ppVertices[iEdge];
  vNormal.Normalise();
  vNormal.w = 1.0f;
  a_rNormal = vNormal;
  return TTRUE;
}

// Finds the earliest of face, vertex and edge contact: a later test counts only if it lowers fT.
// The result is 0 for a miss, otherwise a sum of 1 for the face, 2 for each vertex and 16 for each
// edge that lowered fT in turn. One vertex beaten by one edge gives 18, so the value does not name
// the winner alone.
TINT32 TMath::SweptSphereTriangle(const TVector4& a_rStart, TFLOAT a_fRadius, const TVector4& a_rDir, const TVector4* const* a_ppVertices, TFLOAT& a_rfT,
                                  const TPlane& a_rPlane, TVector4& a_rNormal)
{
  const TVector3& rN = a_rPlane.GetNormal();
  const TVector4 vStart = a_rStart;
  const TVector4 vDir = a_rDir;

  TFLOAT nd = TVector3::DotProduct(vDir.AsVector3(), rN);
  if (nd >= 0.1f) return 0;  // moving away from the face
  TFLOAT s0 = TVector3::DotProduct(rN, vStart.AsVector3()) - a_rPlane.GetD();
  if (s0 < -a_fRadius) return 0;  // behind the face

  const TFLOAT fT0 = a_rfT;
  const TVector4 vNormal0 = a_rNormal;
  // The slack lets a contact right at the limit pass the strict comparisons; it is taken off again
  // after the tests.
  TFLOAT fT = fT0 + 0.001f;
  TVector4 vNormal = vNormal0;
  TINT32 iResult = 0;

  const TVector4& rP0 = *a_ppVertices[0];
  const TVector4& rP1 = *a_ppVertices[1];
  const TVector4& rP2 = *a_ppVertices[2];

  // Face
  if (nd < 0.0f && s0 > a_fRadius - 0.001f)
  {
    // The Max turns a start up to 0.001 too deep into a zero gap. With s0 = 5, radius 1 and nd =
    // -0.5, g is 4 and tf is 8.
    TFLOAT g = Max(s0 - a_fRadius, 0.0f);
    TFLOAT tf = -g / nd;
    if (fT > tf && IsPointInTriangle(rP0, rP1, rP2, vStart + vDir * tf))
    {
      fT = tf;
      vNormal.Set(rN.x, rN.y, rN.z, 1.0f);
      iResult = 1;
    }
  }

  // Vertices: the vertex moving backwards along dir against the sphere.
  const TVector4* apVertices[3] = {&rP0, &rP1, &rP2};
  for (const TVector4* pVertex : apVertices)
  {
    const TVector4& rV = *pVertex;
    TINT32 iCount;
    TFLOAT fFar = FLT_MAX, fNear = FLT_MAX;
    if (!IntersectLineSphere(vStart, a_fRadius, rV, rV - vDir, &iCount, &fFar, &fNear)) continue;
    // The other root is used only when this one lies behind the start or is no earlier than the
    // best contact so far.
    TFLOAT c = (fNear >= -0.001f && fNear < fT) ? fNear : fFar;
    if (c >= -0.001f && c < fT)
    {
      if (c < 0.0f) c = 0.0f;
      vNormal = vStart + vDir * c - rV;
      fT = c;
      iResult += 2;
    }
  }

  // Edges
  const TVector4* apEdges[3][2] = {{&rP0, &rP1}, {&rP1, &rP2}, {&rP2, &rP0}};
  for (const auto& rEdge : apEdges)
  {
    const TVector4& rA = *rEdge[0];
    const TVector4& rB = *rEdge[1];

    // The plane through the edge parallel to the motion.
    TPlane oEdgePlane;
    // The motion lies in this plane, so h stays constant during the sweep, and a sphere farther
    // away than its radius can be skipped.
    PlaneFromTriangle(oEdgePlane, rA.AsVector3(), rB.AsVector3(), (rB - vDir).AsVector3());
    const TVector3& rM = oEdgePlane.GetNormal();
    TFLOAT h = TVector3::DotProduct(rM, vStart.AsVector3()) - oEdgePlane.GetD();
    if (h > a_fRadius || h < -a_fRadius) continue;

    // The point of the sphere's cross-section with that plane nearest the edge.
    TVector4 P = vStart - TVector4(rM.x, rM.y, rM.z, 0.0f) * h;
    P.w = 1.0f;
    TVector4 C;
    ClosestPointOnLine(P, rA, rB, C);
    TVector4 I = Normalised(C - P);
    // The sphere cuts the plane in a circle of radius sqrt(r * r - h * h), which is 4 for r = 5
    // and h = 3. L is the point of that circle facing the edge line, so the sweep reduces to one
    // moving point against a line.
    TVector4 L = P + I * std::sqrt(a_fRadius * a_fRadius - h * h);

    TFLOAT e;
    if (!LineIntersection2D(Project2D(L, rM), Project2D(L + vDir, rM), Project2D(rA, rM), Project2D(rB, rM), e)) continue;
    if (e >= 0.0f && e < fT)
    {
      TVector4 K = L + vDir * e;
      if (TVector4::DotProduct3(rA - K, rB - K) <= 0.0f)
      {
        fT = e;
        // L and the centre move together, so their offset at the start is also the offset at
        // contact.
        vNormal = vStart - L;
        iResult += 16;
      }
    }
  }

  if (iResult == 0)
  {
    a_rfT = fT0;
    return 0;
  }
  fT = fT - 0.001f;

  vNormal.Normalise();
  TFLOAT f = TVector4::DotProduct3(vNormal, vDir);

  // A contact behind the start that the sphere does not move into is dropped.
  if (fT < 0.0f && f >= -0.0001f)
  {
    a_rfT = fT0;
    a_rNormal = vNormal0;
    return 0;
  }

  // Motion into the contact leaves a gap: a raw contact at 8 became 7.999 above and is 7.995 here.
  if (f <= -0.0001f) fT = fT - kSweptTriangleBackOff;
  if (fT < 0.0f) fT = 0.0f;
  a_rfT = fT;
  a_rNormal = vNormal;
  return iResult;
}

TINT32 TMath::SweptSphereTriangle(const TVector4& a_rStart, TFLOAT a_fRadius, const TVector4& a_rDir, const TVector3* const* a_ppTriangle, TFLOAT& a_rfT,
                                  const TPlane& a_rPlane, TVector4& a_rNormal)
{
  // Local copies keep this reentrant.
  const TVector4 avVertices[3] = {TVector4(*a_ppTriangle[0]), TVector4(*a_ppTriangle[1]), TVector4(*a_ppTriangle[2])};
  const TVector4* apVertices[3] = {&avVertices[0], &avVertices[1], &avVertices[2]};
  return SweptSphereTriangle(a_rStart, a_fRadius, a_rDir, apVertices, a_rfT, a_rPlane, a_rNormal);
}

// Moves a point against a segment thickened by a_fRadius. Both a_rDir and a_rSegAxis must be unit
// length, and the outputs change only on a hit.
TBOOL TMath::SweptSphereSegment(const TVector4& a_rStart, const TVector4& a_rDir, const TVector4& a_rSegStart, TFLOAT a_fRadius, const TVector4& a_rSegAxis,
                                TFLOAT a_fSegLength, TFLOAT& a_rfT, TVector4& a_rNormal, TFLOAT a_fSkin)
{
  const TFLOAT fT = a_rfT;
  // Sweeping far past a_rfT keeps the closest approach from being cut off at the end of the
  // motion; the range check on c applies the real limit.
  TVector4 vFar = a_rStart + a_rDir * kSegmentSweepReach;
  TVector4 vSegEnd = a_rSegStart;
  TFLOAT fDistSq, s, u = 0.0f;
  if (a_fSegLength == 0.0f)
  {
    fDistSq = PointSegmentDistanceSq(a_rSegStart, a_rStart, vFar, s);
  }
  else
  {
    vSegEnd = a_rSegStart + a_rSegAxis * a_fSegLength;
    fDistSq = SegmentSegmentClosest(a_rStart, vFar, a_rSegStart, vSegEnd, s, u);
  }
  if (fDistSq >= a_fRadius * a_fRadius) return TFALSE;

  // Contact at radius + skin, a little before the touching point.
  TFLOAT fReach = a_fRadius + a_fSkin;
  // s is a fraction of the reach: s = 0.002 is 20 along the path, and radius 1, skin 0.1 and
  // fDistSq = 0 give c = 18.9.
  TFLOAT c = s * kSegmentSweepReach - std::sqrt(fReach * fReach - fDistSq);
  if (!(c >= 0.0f && c <= fT)) return TFALSE;

  TVector4 H = a_rStart + a_rDir * c;
  TVector4 vNormal;
  if (a_fSegLength == 0.0f)
  {
    vNormal = H - a_rSegStart;
  }
  else
  {
    TVector4 a = H - a_rSegStart;
    TVector4 b = H - vSegEnd;
    TFLOAT fAlongA = TVector4::DotProduct3(a, a_rSegAxis);
    // Beside the shaft the axial part is removed, leaving a normal at right angles to the axis.
    // Past an end the closest segment point is used.
    if (fAlongA > 0.0f && TVector4::DotProduct3(b, a_rSegAxis) < 0.0f)
      vNormal = a - a_rSegAxis * fAlongA;
    else
      vNormal = H - (a_rSegStart + a_rSegAxis * (a_fSegLength * u));
  }
  vNormal.Normalise();
  a_rNormal = vNormal;
  a_rfT = c;
  return TTRUE;
}

// From outside this is a plain forward sweep. From inside it looks for the way out, but only
// within one length of a_rDir.
TBOOL TMath::RayCapsuleHit(const TVector4& a_rOrigin, const TVector4& a_rDir, const TVector4& a_rCapStart, TFLOAT a_fRadius, const TVector4& a_rCapAxis,
                           TFLOAT a_fCapLength, TFLOAT& a_rfT, TVector4& a_rNormal, TFLOAT a_fSkin)
{
  if (!IsPointInCapsule(a_rOrigin, a_rCapStart, a_rCapAxis, a_fRadius, a_fCapLength))
    return SweptSphereSegment(a_rOrigin, a_rDir, a_rCapStart, a_fRadius, a_rCapAxis, a_fCapLength, a_rfT, a_rNormal, a_fSkin);

  // From inside: sweep back from one unit ahead to find the exit.
  TVector4 vAhead = a_rOrigin + a_rDir;
  if (IsPointInCapsule(vAhead, a_rCapStart, a_rCapAxis, a_fRadius, a_fCapLength)) return TFALSE;

  TVector4 vBack;
  vBack.Negate(a_rDir);
  TFLOAT fDirLength = a_rDir.Magnitude();
  TBOOL bHit = SweptSphereSegment(vAhead, vBack, a_rCapStart, a_fRadius, a_rCapAxis, a_fCapLength, a_rfT, a_rNormal, a_fSkin);
  // Turns backward travel into forward travel: with a unit direction, 0.3 back from vAhead is 0.7
  // from the origin.
  if (bHit) a_rfT = fDirLength - a_rfT;
  return bHit;
}

// a_rfDepth is the deepest overlap accepted on entry and the one found on success. a_fExtra adds
// to the depth but not to the reach: radii summing to 1.5, distance 1 and extra 0.1 give 0.6.
TBOOL TMath::SphereCapsuleOverlap(const TVector4& a_rCentre, TFLOAT a_fRadius, const TVector4& a_rCapStart, TFLOAT a_fCapRadius, const TVector4& a_rCapAxis,
                                  TFLOAT a_fCapLength, TFLOAT& a_rfDepth, TVector4& a_rNormal, TFLOAT a_fExtra)
{
  const TFLOAT fMaxDepth = a_rfDepth;
  TVector4 vEnd = a_rCapStart + a_rCapAxis * a_fCapLength;
  TFLOAT u;
  TFLOAT fDistSq = PointSegmentDistanceSq(a_rCentre, a_rCapStart, vEnd, u);

  TFLOAT R = a_fRadius + a_fCapRadius;
  if (fDistSq >= R * R) return TFALSE;

  TFLOAT p = R - std::sqrt(fDistSq) + a_fExtra;
  if (!(p <= fMaxDepth && p >= -a_fRadius)) return TFALSE;

  a_rNormal = Normalised(a_rCentre - (a_rCapStart + a_rCapAxis * (u * a_fCapLength)));
  a_rfDepth = p;
  return TTRUE;
}

// A hit may return a negative a_rfT, which backs the sphere out of an overlap. It may also leave
// both outputs untouched when the sphere overlaps but is already moving away, so callers must
// expect either.
TBOOL TMath::SweptSphereCapsule(const TVector4& a_rStart, TFLOAT a_fRadius, const TVector4& a_rDir, const TVector4& a_rCapStart, TFLOAT a_fCapRadius,
                                const TVector4& a_rCapAxis, TFLOAT a_fCapLength, TFLOAT& a_rfT, TVector4& a_rNormal, TFLOAT a_fSkin)
{
  const TFLOAT fT = a_rfT;
  const TFLOAT r = a_fRadius + a_fCapRadius;
  const TFLOAT fSkinSq = a_fSkin * a_fSkin;

  if (a_fCapLength == 0.0f)
  {
    // A sphere at capStart.
    TVector4 vEnd = a_rStart + a_rDir * fT;
    TFLOAT s;
    TFLOAT fDistSq = PointLineDistanceSq(a_rCapStart, a_rStart, vEnd, s);
    if (fDistSq >= r * r) return TFALSE;

    TFLOAT m = s * fT - (std::sqrt(r * r - fDistSq) + a_fSkin);
    if (m > fT)
    {
      // Beyond the end of the motion: judged by the distance across (x, z).
      TVector4 h(a_rStart.x - a_rCapStart.x, 0.0f, a_rStart.z - a_rCapStart.z, a_rStart.w);
      TFLOAT hh = h.MagnitudeSq();
      if (!(hh > 0.0f) || fSkinSq + r * r <= hh) return TFALSE;
      if (TVector4::DotProduct3(h, a_rDir) >= 0.0f) return TTRUE;
      TFLOAT fLen = std::sqrt(hh);
      a_rNormal = h / fLen;
      a_rfT = fLen - r;
      return TTRUE;
    }
    if (m < 0.0f)
    {
      // Overlapping at the start, or within the skin.
      if (TVector4::DistanceSq(a_rStart, a_rCapStart) - r * r - fSkinSq >= 0.0f) return TFALSE;
      TVector4 g = a_rStart - a_rCapStart;
      if (TVector4::DotProduct3(g, a_rDir) >= 0.0f) return TTRUE;
      // The check above limits the squared distance to r * r plus the squared skin, which keeps
      // fDist negative for a positive skin. With r = 1, skin 0.1 and distance 0.9 it is -0.2.
      TFLOAT fDist = g.Magnitude() - r - a_fSkin;
      a_rNormal = Normalised(g);
      a_rfT = (fDist >= 0.0f) ? -a_fSkin : fDist;
      return TTRUE;
    }
    a_rNormal = Normalised(a_rStart + a_rDir * m - a_rCapStart);
    a_rfT = m;
    return TTRUE;
  }

  // The segment capStart to B, against the motion line extended well past
  // both ends.
  TVector4 B = a_rCapStart + a_rCapAxis * a_fCapLength;
  // Reaching M both ways lets the closest approach lie behind the start, so an initial overlap is
  // noticed too.
  TFLOAT M = (r + fT + a_fCapLength) * 3.0f;
  TFLOAT s, u;
  TFLOAT fDistSq = SegmentSegmentClosest(a_rStart - a_rDir * M, a_rStart + a_rDir * M, a_rCapStart, B, s, u);
  if (fDistSq - r * r > 0.0f) return TFALSE;

  // The start sits at s = 0.5, so 2 * s * M - M is the travel from it: r = 1, fT = 5 and length 4
  // give M = 30, and s = 0.55 means 3.
  TFLOAT w = 2.0f * s * M - std::sqrt(r * r - fDistSq + a_fSkin) - M;
  if (w > fT) return TFALSE;

  if (w < 0.0f)
  {
    TFLOAT s2;
    if (PointSegmentDistanceSq(a_rStart, a_rCapStart, B, s2) - r * r - fSkinSq >= 0.0f) return TFALSE;
    TVector4 g = a_rStart - (a_rCapStart + (B - a_rCapStart) * s2);
    if (TVector4::DotProduct3(g, a_rDir) >= 0.0f) return TTRUE;
    TFLOAT fDist = g.Magnitude() - r - a_fSkin;
    a_rNormal = Normalised(g);
    a_rfT = (fDist >= 0.0f) ? -a_fSkin : fDist;
    return TTRUE;
  }

  // Backs off by ten skins, so w = 3 with skin 0.01 becomes 2.9, and the normal is taken at that
  // earlier position.
  TFLOAT w2 = w - 10.0f * a_fSkin;
  TVector4 vNormal = a_rStart + a_rDir * w2 - (a_rCapStart + a_rCapAxis * (a_fCapLength * u));
  TFLOAT fT2 = w2;
  if (w2 < 0.0f) fT2 = vNormal.Magnitude() - r - a_fSkin;
  vNormal.Normalise();
  a_rNormal = vNormal;
  a_rfT = fT2;
  return TTRUE;
}

void TMath::SlideAlongSurface(const TVector4& a_rDir, const TVector4& a_rNormal, TFLOAT a_fFactor, TFLOAT a_fTotal, TFLOAT a_fUsed, TFLOAT& a_rfOut,
                              TVector4& a_rSlideDir, TFLOAT a_fPush, TFLOAT a_fBias, TFLOAT a_fLimit)
{
  SlideAlongSurface(a_rDir, a_rNormal, a_fFactor, a_fTotal, a_fUsed, a_rfOut, a_rSlideDir, TFALSE, a_fPush, a_fBias, a_fLimit);
}

// Turns the travel left after a contact into a direction along the surface and a shortened
// distance. With unit vectors k runs from 0 for grazing to 1 for head-on. At or above a_fLimit
// only a_rfOut is written.
void TMath::SlideAlongSurface(const TVector4& a_rDir, const TVector4& a_rNormal, TFLOAT a_fFactor, TFLOAT a_fTotal, TFLOAT a_fUsed, TFLOAT& a_rfOut,
                              TVector4& a_rSlideDir, TBOOL a_bLinear, TFLOAT a_fPush, TFLOAT a_fBias, TFLOAT a_fLimit)
{
  TFLOAT fRemaining = a_fTotal - a_fUsed;
  // How directly the motion runs into the surface.
  TFLOAT k = Max(-TVector4::DotProduct3(a_rNormal, a_rDir), 0.0f);
  if (!(a_fLimit > k))
  {
    a_rfOut = 0.0f;
    return;
  }

  // Adding k times the normal cancels the part running into the surface; a_fPush then tilts the
  // path away from it.
  TVector4 vSlide = Normalised(a_rDir + a_rNormal * (k + a_fPush));
  vSlide.w = a_rDir.w;

  TFLOAT q = k + a_fBias;
  Clip(q, 0.0f, 1.0f);
  // With k = 0.5, no bias, 6 units left and a factor of 1, linear gives 3 and quadratic 4.5.
  TFLOAT a = a_bLinear ? 1.0f - q : 1.0f - q * q;
  TFLOAT fOut = a * fRemaining * a_fFactor;
  if (fOut < 0.0f) fOut = 0.0f;
  a_rSlideDir = vSlide;
  a_rfOut = fOut;
}

}  // namespace Vorlen
