// The overlap tests of the colliders, on boxes of the tree and on single
// triangles. Touching counts as overlapping throughout.
#pragma once

#include "OpcodeTypes.h"

namespace Opcode {

// The ray o + t d (d of any length, t in units of it) against a triangle,
// edges included: t >= 0 of the crossing and the weights u, v of the second
// and third corners. A ray along the triangle's plane misses. With culling
// only a triangle whose normal (b - a) x (c - a) faces against d is hit.
bool RayTriangle(const Point& a_rOrigin, const Point& a_rDir, const Point& a_rA, const Point& a_rB, const Point& a_rC, bool a_bCull, float& a_rfT,
                 float& a_rfU, float& a_rfV);
// The part t in [0, maxT] of the ray o + t d meets the box.
bool RayAABB(const Point& a_rOrigin, const Point& a_rDir, float a_fMaxT, const Point& a_rCenter, const Point& a_rExtents);

// The same ray prepared once for many boxes.
struct RaySlabs
{
  RaySlabs(const Point& a_rOrigin, const Point& a_rDir);

  Point m_Origin;
  Point m_InvDir;      // 1 / d per axis (0 where d is 0)
  bool m_abZero[3];    // d is 0 along the axis
};
bool RayAABB(const RaySlabs& a_rRay, float a_fMaxT, const Point& a_rCenter, const Point& a_rExtents);

// The point of the triangle nearest to p.
Point ClosestPointOnTriangle(const Point& a_rP, const Point& a_rA, const Point& a_rB, const Point& a_rC);
// Squared distance from p to the box (0 inside).
float PointAABBDistanceSq(const Point& a_rP, const Point& a_rCenter, const Point& a_rExtents);
// Squared distance between the segments p0 - p1 and q0 - q1.
float SegmentSegmentDistanceSq(const Point& a_rP0, const Point& a_rP1, const Point& a_rQ0, const Point& a_rQ1);
// Squared distance between the segment p0 - p1 and the triangle.
float SegmentTriangleDistanceSq(const Point& a_rP0, const Point& a_rP1, const Point& a_rA, const Point& a_rB, const Point& a_rC);

bool SphereAABB(const Point& a_rCenter, float a_fRadius, const Point& a_rBoxCenter, const Point& a_rBoxExtents);
bool SphereTriangle(const Point& a_rCenter, float a_fRadius, const Point& a_rA, const Point& a_rB, const Point& a_rC);

// Separating-axis tests of an oriented box against a box of the tree and
// against a triangle.
bool OBBAABB(const OBB& a_rBox, const Point& a_rCenter, const Point& a_rExtents);
bool OBBTriangle(const OBB& a_rBox, const Point& a_rA, const Point& a_rB, const Point& a_rC);

// The capsule against a box of the tree, tested as its segment against the
// box grown by the radius (a little more than the capsule near the box's
// edges), and exactly against a triangle.
bool LSSAABB(const LSS& a_rCapsule, const Point& a_rCenter, const Point& a_rExtents);
bool LSSTriangle(const LSS& a_rCapsule, const Point& a_rA, const Point& a_rB, const Point& a_rC);

}  // namespace Opcode
