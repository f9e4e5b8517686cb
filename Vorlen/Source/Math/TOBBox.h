// Oriented boxes and the collision tests run on them: yes/no overlaps of a
// box against a box, a sphere and a capsule; one-contact tests for a box
// against a box, a sphere or a capsule and for two spheres; and sweeps of a
// box along a straight path against a triangle. No state, no allocation.
// Dot products and lengths use x, y and z only.
#pragma once

#include "Core/Types.h"
#include "Math/TMatrix44.h"
#include "Math/TSphere.h"
#include "Math/TVector4.h"

namespace Vorlen {

class TOBBox
{
public:
  // Identity transform, zero extents.
  TOBBox();
  TOBBox(const TMatrix44& a_rTransform, const TVector4& a_rExtents);
  // A transform followed directly by an extents vector.
  explicit TOBBox(const void* a_pBlock);
  TOBBox(const TOBBox&) = default;
  TOBBox& operator=(const TOBBox&) = default;

  // Sets the transform and extents and recomputes the derived sizes.
  void Set(const TMatrix44& a_rTransform, const TVector4& a_rExtents);

  // Unit axis 0, 1 or 2 (a row of the transform).
  const TVector4& GetAxis(TINT32 a_iAxis) const { return m_oTransform.AsBasisVector4(a_iAxis); }
  const TVector4& GetPosition() const { return m_oTransform.GetTranslation(); }
  const TMatrix44& GetTransform() const { return m_oTransform; }
  const TVector4& GetExtents() const { return m_vExtents; }
  TFLOAT GetBoundingRadius() const { return m_fBoundingRadius; }
  TFLOAT GetSmallestExtent() const { return m_fSmallestExtent; }

  // The point of the box (surface or inside) nearest to a_rPoint.
  void GetClosestPoint(const TVector4& a_rPoint, TVector4& a_rOut) const;

  TMatrix44 m_oTransform;    // rows 0 to 2: unit axes; row 3: centre
  TVector4 m_vExtents;       // half sizes along the axes
  TFLOAT m_fBoundingRadius;  // length of the extents
  TFLOAT m_fSmallestExtent;
};

// A capsule: the core segment runs from centre + axis * length / 2 to
// centre - axis * length / 2.
class TCapsule
{
public:
  TCapsule() = default;  // uninitialised
  TCapsule(const TVector4& a_rCentre, const TVector4& a_rAxis, TFLOAT a_fRadius, TFLOAT a_fLength)
      : m_vCentre(a_rCentre), m_vAxis(a_rAxis), m_fRadius(a_fRadius), m_fLength(a_fLength), m_fBoundingRadius(a_fLength / 2.0f + a_fRadius)
  {
  }

  TVector4 m_vCentre;
  TVector4 m_vAxis;  // unit length
  TFLOAT m_fRadius;
  TFLOAT m_fLength;
  TFLOAT m_fBoundingRadius;  // length / 2 + radius
};

// A triangle with its unit face normal, which points to the side boxes
// arrive from.
class TCollisionTriangle
{
public:
  TCollisionTriangle() = default;  // uninitialised
  TCollisionTriangle(const TVector4& a_rP0, const TVector4& a_rP1, const TVector4& a_rP2, const TVector4& a_rNormal)
      : m_avCorners{a_rP0, a_rP1, a_rP2}, m_vNormal(a_rNormal)
  {
  }

  TVector4 m_avCorners[3];
  TVector4 m_vNormal;
};

// One contact: depth is positive when the shapes interpenetrate.
class TCollisionContact
{
public:
  TVector4 m_vPosition;
  TVector4 m_vNormal;  // w = 1
  TFLOAT m_fDepth;
};

static_assert(sizeof(TOBBox) == 88 && alignof(TOBBox) == 4);
static_assert(sizeof(TCapsule) == 44 && sizeof(TCollisionTriangle) == 64 && sizeof(TCollisionContact) == 36);

// The interval [min, max] a box covers along an axis.
void OBBProjectOnAxis(const TVector4& a_rAxis, const TMatrix44& a_rTransform, const TVector4& a_rExtents, TFLOAT& a_rfMin, TFLOAT& a_rfMax);
// The interval the three corners cover along an axis.
void TriangleProjectOnAxis(const TVector4& a_rAxis, const TCollisionTriangle& a_rTriangle, TFLOAT& a_rfMin, TFLOAT& a_rfMax);

// Touching counts as overlapping.
TBOOL OBBOverlapsOBB(const TOBBox& a_rA, const TOBBox& a_rB);
TBOOL OBBOverlapsSphere(const TOBBox& a_rBox, const TSphere& a_rSphere);
// Touching is no overlap; a capsule of radius 0 never overlaps.
TBOOL OBBOverlapsCapsule(const TOBBox& a_rBox, const TCapsule& a_rCapsule);

// One contact each; normals point from the first shape towards the second
// (from the box in the box tests, from s2 towards s1 for two spheres).
TBOOL CollideOBBOBB(const TOBBox& a_rA, const TOBBox& a_rB, TCollisionContact& a_rOut);
TBOOL CollideOBBSphere(const TOBBox& a_rBox, const TSphere& a_rSphere, TCollisionContact& a_rOut);
TBOOL CollideOBBCapsule(const TOBBox& a_rBox, const TCapsule& a_rCapsule, TCollisionContact& a_rOut);
TBOOL CollideSphereSphere(const TSphere& a_rS1, const TSphere& a_rS2, TCollisionContact& a_rOut);

// The time in (0, 1) at which the box, moved by a_rMotion over the sweep,
// first touches the triangle, with the contact point and normal; 2.0 (and
// nothing written) when there is no such time.
TFLOAT SweepOBBTriangle(const TOBBox& a_rBox, const TVector4& a_rMotion, const TCollisionTriangle& a_rTriangle, TVector4& a_rPoint, TVector4& a_rNormal);
// The sweep from one box's position to another's, in the first's orientation.
TFLOAT SweepOBBToOBBTriangle(const TOBBox& a_rFrom, const TOBBox& a_rTo, const TCollisionTriangle& a_rTriangle, TVector4& a_rPoint, TVector4& a_rNormal);
// A sweep onto the box's own place from one bounding radius out along the
// triangle normal.
TFLOAT CollideOBBTriangle(const TOBBox& a_rBox, const TCollisionTriangle& a_rTriangle, TVector4& a_rPoint, TVector4& a_rNormal);

// The closest pair of points of the segment p1-p2 and the box.
void ClosestSegmentOBBPoints(const TVector4& a_rP1, const TVector4& a_rP2, const TOBBox& a_rBox, TVector4& a_rSegmentPoint, TVector4& a_rBoxPoint);

// The triangle's interval is fixed; the box's moves by speed per unit time.
// Narrows [tFirst, tLast] to the times they overlap; true when they never
// do (or the window closes).
TBOOL MovingIntervalsDisjoint(TFLOAT a_fSpeed, TFLOAT a_fTriMin, TFLOAT a_fTriMax, TFLOAT a_fBoxMin, TFLOAT a_fBoxMax, TFLOAT& a_rfFirst, TFLOAT& a_rfLast);
// Parameters along the unit directions of the closest points of two lines
// (both 0 for nearly parallel lines).
void LineClosestApproach(const TVector4& a_rPA, const TVector4& a_rUA, const TVector4& a_rPB, const TVector4& a_rUB, TFLOAT& a_rfAlpha, TFLOAT& a_rfBeta);
// Clips a quad (four x, y pairs) to the rectangle |x| < h[0], |y| < h[1];
// returns the number of points written to out (0 to 8).
TINT32 ClipQuadToRect(const TFLOAT a_afH[2], const TFLOAT a_afQuad[8], TFLOAT a_afOut[16]);
// The point of the segment edgeStart to edgeStart + edge closest to the line
// through linePoint along lineDirection.
void ClosestEdgePointToLine(const TVector4& a_rLinePoint, const TVector4& a_rEdge, TVector4& a_rOut, const TVector4& a_rEdgeStart,
                            const TVector4& a_rLineDirection);
TFLOAT Length3(const TVector4& a_rVec);

}  // namespace Vorlen
