/*
 * Tests shapes against boxes and triangles for the colliders. Rays are solved for a distance;
 * spheres and capsules compare a squared closest distance with the squared radius, which avoids
 * square roots; oriented boxes look for an axis on which the two shadows do not overlap. The
 * capsule tests reuse the ray tests by treating the segment as a ray whose distance runs from 0 to
 * 1. In the volume tests, touching counts as contact.
 */
#include "OpcodePrimitives.h"

#include <algorithm>
#include <cmath>

namespace Opcode {

bool RayTriangle(const Point& a_rOrigin, const Point& a_rDir, const Point& a_rA, const Point& a_rB, const Point& a_rC, bool a_bCull, float& a_rfT,
                 float& a_rfU, float& a_rfV)
{
  const Point e1 = a_rB - a_rA;
  const Point e2 = a_rC - a_rA;
  const Point p = a_rDir.Cross(e2);
  // det = -(d . ((b - a) x (c - a))): positive when the ray meets the front.
  const float fDet = e1.Dot(p);
  // Without culling either sign passes; zero means the ray runs parallel to the face or the face
  // has no area.
  if (a_bCull ? !(fDet > 0.0f) : !(fDet != 0.0f)) return false;
  const float fInv = 1.0f / fDet;
  // Corners (0,0,0), (1,0,0), (0,1,0) and a ray from (0.25, 0.25, 2) along (0,0,-1) give p =
  // (1,0,0), det 1, u 0.25, q = (0, 2, -0.25), v 0.25 and t 2.
  const Point s = a_rOrigin - a_rA;
  const float u = s.Dot(p) * fInv;
  if (!(u >= 0.0f && u <= 1.0f)) return false;
  const Point q = s.Cross(e1);
  const float v = a_rDir.Dot(q) * fInv;
  if (!(v >= 0.0f && u + v <= 1.0f)) return false;
  const float t = e2.Dot(q) * fInv;
  if (!(t >= 0.0f)) return false;
  a_rfT = t;
  a_rfU = u;
  a_rfV = v;
  return true;
}

bool RayAABB(const Point& a_rOrigin, const Point& a_rDir, float a_fMaxT, const Point& a_rCenter, const Point& a_rExtents)
{
  // Starting at 0 keeps out boxes behind the origin and lets an origin inside count. A ray from x
  // = 0 along +x enters a box spanning 4 to 6 at t = 4; with a reach of 3 the range 4 to 3 is
  // empty and the box is missed.
  float fMin = 0.0f, fMax = a_fMaxT;
  for (int a = 0; a < 3; a++)
  {
    const float fLo = a_rCenter[a] - a_rExtents[a];
    const float fHi = a_rCenter[a] + a_rExtents[a];
    const float o = a_rOrigin[a], d = a_rDir[a];
    if (d == 0.0f)
    {
      // A ray parallel to this slab never crosses its faces, so its origin must already lie
      // between them; dividing by 0 could give NaN for an origin on a face.
      if (!(o >= fLo && o <= fHi)) return false;
      continue;
    }
    const float fInv = 1.0f / d;
    float t1 = (fLo - o) * fInv;
    float t2 = (fHi - o) * fInv;
    if (t1 > t2) std::swap(t1, t2);
    fMin = std::fmax(fMin, t1);
    fMax = std::fmin(fMax, t2);
    if (!(fMin <= fMax)) return false;
  }
  return true;
}

RaySlabs::RaySlabs(const Point& a_rOrigin, const Point& a_rDir) : m_Origin(a_rOrigin)
{
  for (int a = 0; a < 3; a++)
  {
    m_abZero[a] = a_rDir[a] == 0.0f;
    // The 0 is a filler: RayAABB checks m_abZero before it would use the reciprocal.
    m_InvDir[a] = m_abZero[a] ? 0.0f : 1.0f / a_rDir[a];
  }
}

// Does the same as the form above with the divisions done beforehand, for one ray against many
// boxes. A change to one belongs in both.
bool RayAABB(const RaySlabs& a_rRay, float a_fMaxT, const Point& a_rCenter, const Point& a_rExtents)
{
  float fMin = 0.0f, fMax = a_fMaxT;
  for (int a = 0; a < 3; a++)
  {
    const float fLo = a_rCenter[a] - a_rExtents[a];
    const float fHi = a_rCenter[a] + a_rExtents[a];
    const float o = a_rRay.m_Origin[a];
    if (a_rRay.m_abZero[a])
    {
      if (!(o >= fLo && o <= fHi)) return false;
      continue;
    }
    float t1 = (fLo - o) * a_rRay.m_InvDir[a];
    float t2 = (fHi - o) * a_rRay.m_InvDir[a];
    if (t1 > t2) std::swap(t1, t2);
    fMin = std::fmax(fMin, t1);
    fMax = std::fmin(fMax, t2);
    if (!(fMin <= fMax)) return false;
  }
  return true;
}

Point ClosestPointOnTriangle(const Point& p, const Point& a, const Point& b, const Point& c)
{
  const Point ab = b - a, ac = c - a, ap = p - a;
  const float d1 = ab.Dot(ap), d2 = ac.Dot(ap);
  // p is sorted into corner, edge and inside regions, and the first that fits returns. d1 to d6
  // measure p along ab and ac from each corner in turn.
  if (d1 <= 0.0f && d2 <= 0.0f) return a;

  const Point bp = p - b;
  const float d3 = ab.Dot(bp), d4 = ac.Dot(bp);
  if (d3 >= 0.0f && d4 <= d3) return b;

  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
  {
    // d1 - d3 is the squared length of ab, so v is the fraction along it: with ab 4 long and p 1
    // along, d1 = 4, d3 = -12 and v = 4 / 16 = 0.25.
    const float v = d1 / (d1 - d3);
    return a + ab * v;
  }

  const Point cp = p - c;
  const float d5 = ab.Dot(cp), d6 = ac.Dot(cp);
  if (d6 >= 0.0f && d5 <= d6) return c;

  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
  {
    const float w = d2 / (d2 - d6);
    return a + ac * w;
  }

  const float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
  {
    const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
    return b + (c - b) * w;
  }

  // va, vb and vc are the unscaled weights of a, b and c; a zero sum cannot be divided by.
  const float fSum = va + vb + vc;
  if (!(fSum != 0.0f))
  {
    // A degenerate triangle that fell through: its nearest edge.
    Point oBest = a;
    float fBest = (p - a).SquareMagnitude();
    const Point* apEnds[3][2] = {{&a, &b}, {&b, &c}, {&c, &a}};
    for (const auto& rEdge : apEnds)
    {
      const Point e = *rEdge[1] - *rEdge[0];
      const float fLen = e.SquareMagnitude();
      float t = fLen > 0.0f ? (p - *rEdge[0]).Dot(e) / fLen : 0.0f;
      t = std::clamp(t, 0.0f, 1.0f);
      const Point q = *rEdge[0] + e * t;
      const float fDist = (p - q).SquareMagnitude();
      if (fDist < fBest)
      {
        fBest = fDist;
        oBest = q;
      }
    }
    return oBest;
  }
  const float fDenom = 1.0f / fSum;
  const float v = vb * fDenom, w = vc * fDenom;
  return a + ab * v + ac * w;
}

float PointAABBDistanceSq(const Point& a_rP, const Point& a_rCenter, const Point& a_rExtents)
{
  float fSum = 0.0f;
  for (int a = 0; a < 3; a++)
  {
    // Extents of 1 about the origin and the point (3, 0.5, 2) overshoot by 2, nothing and 1,
    // giving 4 + 1 = 5. A point inside gives 0.
    const float d = std::fabs(a_rP[a] - a_rCenter[a]) - a_rExtents[a];
    if (d > 0.0f) fSum += d * d;
  }
  return fSum;
}

float SegmentSegmentDistanceSq(const Point& p1, const Point& q1, const Point& p2, const Point& q2)
{
  const Point d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = d1.SquareMagnitude(), e = d2.SquareMagnitude(), f = d2.Dot(r);
  float s, t;
  // Segments of squared length up to 1e-20 are treated as points, which keeps tiny values of a and
  // e out of the divisions below.
  if (a <= 1e-20f && e <= 1e-20f) return r.SquareMagnitude();
  if (a <= 1e-20f)
  {
    s = 0.0f;
    t = std::clamp(f / e, 0.0f, 1.0f);
  }
  else
  {
    const float c = d1.Dot(r);
    if (e <= 1e-20f)
    {
      t = 0.0f;
      s = std::clamp(-c / a, 0.0f, 1.0f);
    }
    else
    {
      const float b = d1.Dot(d2);
      const float fDenom = a * e - b * b;
      // Parallel segments start from s = 0. A t outside 0 to 1 is clamped and s worked out again
      // for that end: x from 0 to 1 against x from 5 to 6, one unit aside, gives t = -5, clamped
      // to 0, then s = 1 and 16 + 1 = 17.
      s = fDenom > 0.0f ? std::clamp((b * f - c * e) / fDenom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f)
      {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      }
      else if (t > 1.0f)
      {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  const Point c1 = p1 + d1 * s;
  const Point c2 = p2 + d2 * t;
  return (c1 - c2).SquareMagnitude();
}

float SegmentTriangleDistanceSq(const Point& a_rP0, const Point& a_rP1, const Point& a_rA, const Point& a_rB, const Point& a_rC)
{
  // A segment through the triangle touches it.
  float t, u, v;
  const Point d = a_rP1 - a_rP0;
  // d keeps the segment's full length, so t up to 1 stays on the segment; culling is off because
  // either side may be crossed. Otherwise the closest pair involves a segment end or a triangle
  // edge, measured below.
  if (RayTriangle(a_rP0, d, a_rA, a_rB, a_rC, false, t, u, v) && t <= 1.0f) return 0.0f;

  float fBest = (a_rP0 - ClosestPointOnTriangle(a_rP0, a_rA, a_rB, a_rC)).SquareMagnitude();
  fBest = std::fmin(fBest, (a_rP1 - ClosestPointOnTriangle(a_rP1, a_rA, a_rB, a_rC)).SquareMagnitude());
  fBest = std::fmin(fBest, SegmentSegmentDistanceSq(a_rP0, a_rP1, a_rA, a_rB));
  fBest = std::fmin(fBest, SegmentSegmentDistanceSq(a_rP0, a_rP1, a_rB, a_rC));
  fBest = std::fmin(fBest, SegmentSegmentDistanceSq(a_rP0, a_rP1, a_rC, a_rA));
  return fBest;
}

bool SphereAABB(const Point& a_rCenter, float a_fRadius, const Point& a_rBoxCenter, const Point& a_rBoxExtents)
{
  return PointAABBDistanceSq(a_rCenter, a_rBoxCenter, a_rBoxExtents) <= a_fRadius * a_fRadius;
}

bool SphereTriangle(const Point& a_rCenter, float a_fRadius, const Point& a_rA, const Point& a_rB, const Point& a_rC)
{
  const Point q = ClosestPointOnTriangle(a_rCenter, a_rA, a_rB, a_rC);
  return (a_rCenter - q).SquareMagnitude() <= a_fRadius * a_fRadius;
}

namespace {

// Half the width of the box's shadow on an axis (in units of the axis).
float ProjectedRadius(const OBB& a_rBox, const Point& a_rAxis)
{
  // The axis need not have unit length: centre distances and radii grow with it alike, so
  // comparisons between them hold.
  return a_rBox.m_Extents.x * std::fabs(a_rBox.m_Axes[0].Dot(a_rAxis)) + a_rBox.m_Extents.y * std::fabs(a_rBox.m_Axes[1].Dot(a_rAxis)) +
         a_rBox.m_Extents.z * std::fabs(a_rBox.m_Axes[2].Dot(a_rAxis));
}

float ProjectedAABBRadius(const Point& a_rExtents, const Point& a_rAxis)
{
  return a_rExtents.x * std::fabs(a_rAxis.x) + a_rExtents.y * std::fabs(a_rAxis.y) + a_rExtents.z * std::fabs(a_rAxis.z);
}

// An axis of a cross product too short to separate anything.
bool IsDegenerateAxis(const Point& a_rAxis, const Point& a_rU, const Point& a_rV)
{
  // Compares the squared sine of the angle with 1e-12, about 1e-6 radians, whatever the lengths; a
  // zero vector counts as degenerate too. Skipping an axis can make shapes count as touching, not
  // as apart.
  return a_rAxis.SquareMagnitude() <= 1e-12f * a_rU.SquareMagnitude() * a_rV.SquareMagnitude();
}

}  // namespace

// Tries up to 15 axes: three from each box and the nine cross products between them. One gap
// proves the boxes apart; none means they meet.
bool OBBAABB(const OBB& a_rBox, const Point& a_rCenter, const Point& a_rExtents)
{
  const Point t = a_rBox.m_Center - a_rCenter;
  const Point aWorldAxes[3] = {Point(1, 0, 0), Point(0, 1, 0), Point(0, 0, 1)};
  for (const Point& rAxis : aWorldAxes)
    if (std::fabs(t.Dot(rAxis)) > ProjectedAABBRadius(a_rExtents, rAxis) + ProjectedRadius(a_rBox, rAxis)) return false;
  for (const Point& rAxis : a_rBox.m_Axes)
    if (std::fabs(t.Dot(rAxis)) > ProjectedAABBRadius(a_rExtents, rAxis) + ProjectedRadius(a_rBox, rAxis)) return false;
  for (const Point& rWorld : aWorldAxes)
  {
    for (const Point& rBoxAxis : a_rBox.m_Axes)
    {
      const Point oAxis = rWorld.Cross(rBoxAxis);
      if (IsDegenerateAxis(oAxis, rWorld, rBoxAxis)) continue;
      if (std::fabs(t.Dot(oAxis)) > ProjectedAABBRadius(a_rExtents, oAxis) + ProjectedRadius(a_rBox, oAxis)) return false;
    }
  }
  return true;
}

bool OBBTriangle(const OBB& a_rBox, const Point& a_rA, const Point& a_rB, const Point& a_rC)
{
  const Point v0 = a_rA - a_rBox.m_Center, v1 = a_rB - a_rBox.m_Center, v2 = a_rC - a_rBox.m_Center;
  // Corners are relative to the box centre, so the box covers -r to r and a gap means the whole
  // triangle lies past one end.
  auto Separates = [&](const Point& a_rAxis) {
    const float p0 = v0.Dot(a_rAxis), p1 = v1.Dot(a_rAxis), p2 = v2.Dot(a_rAxis);
    const float r = ProjectedRadius(a_rBox, a_rAxis);
    return std::fmin(p0, std::fmin(p1, p2)) > r || std::fmax(p0, std::fmax(p1, p2)) < -r;
  };
  for (const Point& rAxis : a_rBox.m_Axes)
    if (Separates(rAxis)) return false;
  const Point aEdges[3] = {v1 - v0, v2 - v1, v0 - v2};
  const Point oNormal = aEdges[0].Cross(aEdges[1]);
  if (!IsDegenerateAxis(oNormal, aEdges[0], aEdges[1]) && Separates(oNormal)) return false;
  for (const Point& rBoxAxis : a_rBox.m_Axes)
  {
    for (const Point& rEdge : aEdges)
    {
      const Point oAxis = rBoxAxis.Cross(rEdge);
      if (IsDegenerateAxis(oAxis, rBoxAxis, rEdge)) continue;
      if (Separates(oAxis)) return false;
    }
  }
  return true;
}

bool LSSAABB(const LSS& a_rCapsule, const Point& a_rCenter, const Point& a_rExtents)
{
  const float r = a_rCapsule.m_fRadius;
  // Growing by the radius leaves square corners: with radius 1, a point 0.9 past a corner on two
  // axes passes though about 1.27 away. That costs extra visits, which the triangle test settles
  // when it is on.
  const Point oGrown(a_rExtents.x + r, a_rExtents.y + r, a_rExtents.z + r);
  return RayAABB(a_rCapsule.m_P0, a_rCapsule.m_P1 - a_rCapsule.m_P0, 1.0f, a_rCenter, oGrown);
}

bool LSSTriangle(const LSS& a_rCapsule, const Point& a_rA, const Point& a_rB, const Point& a_rC)
{
  return SegmentTriangleDistanceSq(a_rCapsule.m_P0, a_rCapsule.m_P1, a_rA, a_rB, a_rC) <= a_rCapsule.m_fRadius * a_rCapsule.m_fRadius;
}

}  // namespace Opcode
