/*
 * Tests oriented boxes against boxes, spheres, capsules and triangles, giving overlap answers,
 * contact points with depth, or times of first touch for a moving box. Box against box runs
 * through BoxPair, which prepares the terms for fifteen candidate separating axes; the contact
 * version then hands the best axis to FaceContact or to LineClosestApproach. Capsules are first
 * reduced by ClosestSegmentOBBPoints to one sphere and one point on the box. Triangles are handled
 * by SweepOBBTriangle, which narrows a shared time interval axis by axis. The arithmetic reads box
 * axes as unit length and mutually perpendicular, and extents as half sizes.
 */
#include "Math/TOBBox.h"

#include <cfloat>
#include <cstring>

namespace Vorlen {

namespace {

// Leaves w out. Normals here are given w = 1, so a four-component product would add a stray term.
TFLOAT Dot3(const TVector4& a_rA, const TVector4& a_rB) { return TVector4::DotProduct3(a_rA, a_rB); }

// Index 0, 1, 2 selects x, y, z, which lets the loops pair extent i with axis i. The index is not
// checked.
TFLOAT Component(const TVector4& a_rVec, TINT32 a_iIndex) { return a_rVec.AsArray()[a_iIndex]; }

// The inverse of a box's transform; the transform itself when it cannot be
// inverted.
TMatrix44 InverseOf(const TMatrix44& a_rTransform)
{
  // The copy is what makes the fallback work: Invert leaves its target unchanged when it fails, so
  // the result is never uninitialised.
  TMatrix44 oInverse = a_rTransform;
  oInverse.Invert(a_rTransform);
  return oInverse;
}

// A world direction in the frame of the inverse transform.
TVector4 ToLocal(const TMatrix44& a_rInverse, const TVector4& a_rVec)
{
  // RotateVector ignores row 4, so this suits directions and differences only. Callers subtract
  // the box position from a point before passing it in.
  TVector4 vOut;
  TMatrix44::RotateVector(vOut, a_rInverse, a_rVec);
  return vOut;
}

// The quantities shared by the separating-axis tests of two boxes.
struct BoxPair
{
  TVector4 vDelta;  // centre b - centre a, world
  TFLOAT afT[3];    // vDelta in a's axes
  TFLOAT afA[3];    // extents of a
  TFLOAT afB[3];    // extents of b
  TFLOAT R[3][3];   // a i . b j
  TFLOAT Q[3][3];   // |R|

  // Everything is measured in a's frame so that a's axes become the unit axes and the edge tests
  // reduce to a few products of R and Q.
  BoxPair(const TOBBox& a_rA, const TOBBox& a_rB)
  {
    vDelta = a_rB.GetPosition() - a_rA.GetPosition();
    TVector4 vLocal = ToLocal(InverseOf(a_rA.GetTransform()), vDelta);
    for (TINT32 i = 0; i < 3; i++)
    {
      afT[i] = Component(vLocal, i);
      afA[i] = Component(a_rA.GetExtents(), i);
      afB[i] = Component(a_rB.GetExtents(), i);
      for (TINT32 j = 0; j < 3; j++)
      {
        R[i][j] = Dot3(a_rA.GetAxis(i), a_rB.GetAxis(j));
        Q[i][j] = TMath::Abs(R[i][j]);
      }
    }
  }

  // Distance and radius sum along a's axis i, b's axis j, and a i x b j
  // (that last one written in a's frame and not normalised).
  void FaceA(TINT32 i, TFLOAT& a_rfDist, TFLOAT& a_rfRadius) const
  {
    a_rfDist = afT[i];
    // The projection of b's half sizes on a's axis. With b turned 45 degrees about z and extents
    // (1, 1, 1), its share along a's x is about 0.707 + 0.707 = 1.414.
    a_rfRadius = afA[i] + (afB[0] * Q[i][0] + afB[1] * Q[i][1] + afB[2] * Q[i][2]);
  }
  void FaceB(const TOBBox& a_rB, TINT32 j, TFLOAT& a_rfDist, TFLOAT& a_rfRadius) const
  {
    // Uses the world delta rather than afT, because b's axis is a world vector.
    a_rfDist = Dot3(vDelta, a_rB.GetAxis(j));
    a_rfRadius = (afA[0] * Q[0][j] + afA[1] * Q[1][j] + afA[2] * Q[2][j]) + afB[j];
  }
  void Edge(TINT32 i, TINT32 j, TFLOAT& a_rfDist, TFLOAT& a_rfRadius, TFLOAT* a_pfAxis) const
  {
    TINT32 i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    TINT32 j1 = (j + 1) % 3, j2 = (j + 2) % 3;
    // With a's axis i as a unit vector, the cross product has a zero at i, -R[i2][j] at i1 and
    // R[i1][j] at i2; the distance is afT dotted with that. Distance and radius both carry the
    // axis length, so comparing them is valid as they stand, but a depth must be divided by that
    // length first.
    a_rfDist = afT[i2] * R[i1][j] - afT[i1] * R[i2][j];
    a_rfRadius = afA[i1] * Q[i2][j] + afA[i2] * Q[i1][j] + afB[j1] * Q[i][j2] + afB[j2] * Q[i][j1];
    a_pfAxis[i] = 0.0f;
    a_pfAxis[i1] = -R[i2][j];
    a_pfAxis[i2] = R[i1][j];
  }
};

// The support point of a box along a direction (sign +1) or against it (-1).
TVector4 SupportPoint(const TOBBox& a_rBox, const TVector4& a_rDirection, TFLOAT a_fSign)
{
  TVector4 vPoint = a_rBox.GetPosition();
  for (TINT32 k = 0; k < 3; k++)
  {
    // An axis at right angles to the direction counts as not positive and takes -sign. Either end
    // is equally far along the direction in that case.
    TFLOAT fSide = (Dot3(a_rBox.GetAxis(k), a_rDirection) > 0.0f) ? a_fSign : -a_fSign;
    vPoint += a_rBox.GetAxis(k) * (fSide * Component(a_rBox.GetExtents(), k));
  }
  return vPoint;
}

// The face contact of two boxes: the incident box's face most opposed to the
// reference face, clipped to it; the deepest point is the contact.
TBOOL FaceContact(const TOBBox& a_rRef, const TOBBox& a_rInc, TINT32 a_iRefAxis, const TVector4& a_rWorkNormal, const TVector4& a_rNormal,
                  TCollisionContact& a_rOut)
{
  // The work normal points out of the reference face towards the incident box, while a_rNormal is
  // only copied to the result. They differ when box b is the reference.
  TFLOAT afNr[3], afAnr[3];
  for (TINT32 k = 0; k < 3; k++)
  {
    afNr[k] = Dot3(a_rInc.GetAxis(k), a_rWorkNormal);
    afAnr[k] = TMath::Abs(afNr[k]);
  }
  // Picks the incident axis most nearly parallel to the normal. On ties, axis 2 wins over the
  // others and axis 0 wins over axis 1.
  TINT32 iInc;
  if (afAnr[0] >= afAnr[1])
    iInc = (afAnr[2] >= afAnr[0]) ? 2 : 0;
  else
    iInc = (afAnr[2] >= afAnr[1]) ? 2 : 1;
  TINT32 iA1 = (iInc == 0) ? 1 : 0;
  TINT32 iA2 = (iInc == 2) ? 1 : 2;

  const TVector4& rIncExt = a_rInc.GetExtents();
  const TVector4& rRefExt = a_rRef.GetExtents();

  // Centre of the incident face, relative to the reference centre.
  TVector4 vCentre = a_rInc.GetPosition() - a_rRef.GetPosition();
  // The sign test below selects the face looking back at the reference box: an axis pointing along
  // the normal has its near face on the negative side.
  TVector4 vOffset = a_rInc.GetAxis(iInc) * Component(rIncExt, iInc);
  if (afNr[iInc] >= 0.0f)
    vCentre -= vOffset;
  else
    vCentre += vOffset;

  // The two axes left after removing the reference axis span its face: 0 gives 1 and 2, 1 gives 0
  // and 2, 2 gives 0 and 1. iA1 and iA2 follow the same pattern.
  TINT32 iCode1 = (a_iRefAxis == 0) ? 1 : 0;
  TINT32 iCode2 = (a_iRefAxis == 2) ? 1 : 2;

  // The incident face in the reference face's in-plane coordinates.
  TFLOAT c1 = Dot3(vCentre, a_rRef.GetAxis(iCode1));
  TFLOAT c2 = Dot3(vCentre, a_rRef.GetAxis(iCode2));
  TFLOAT m11 = Dot3(a_rRef.GetAxis(iCode1), a_rInc.GetAxis(iA1));
  TFLOAT m12 = Dot3(a_rRef.GetAxis(iCode1), a_rInc.GetAxis(iA2));
  TFLOAT m21 = Dot3(a_rRef.GetAxis(iCode2), a_rInc.GetAxis(iA1));
  TFLOAT m22 = Dot3(a_rRef.GetAxis(iCode2), a_rInc.GetAxis(iA2));
  TFLOAT k1 = m11 * Component(rIncExt, iA1);
  TFLOAT k2 = m21 * Component(rIncExt, iA1);
  TFLOAT k3 = m12 * Component(rIncExt, iA2);
  TFLOAT k4 = m22 * Component(rIncExt, iA2);
  // Corners in the order (-,-), (-,+), (+,+), (+,-) along iA1 and iA2. They must go round the
  // outline, since ClipQuadToRect treats neighbours as edges.
  const TFLOAT afQuad[8] = {
      c1 - k1 - k3, c2 - k2 - k4, c1 - k1 + k3, c2 - k2 + k4, c1 + k1 + k3, c2 + k2 + k4, c1 + k1 - k3, c2 + k2 - k4,
  };
  const TFLOAT afH[2] = {Component(rRefExt, iCode1), Component(rRefExt, iCode2)};

  TFLOAT afClipped[16];
  TINT32 iCount = ClipQuadToRect(afH, afQuad, afClipped);
  if (iCount < 1) return TFALSE;

  // Back to 3D, keeping the deepest point below the reference face.
  TFLOAT fDet = 1.0f / (m11 * m22 - m12 * m21);
  TFLOAT fRefExtent = Component(rRefExt, a_iRefAxis);
  TBOOL bFound = TFALSE;
  TVector4 vBest = TVector4::VEC_ZERO;
  TFLOAT fBestDepth = 0.0f;
  for (TINT32 i = 0; i < iCount; i++)
  {
    TFLOAT fX = afClipped[i * 2] - c1;
    TFLOAT fY = afClipped[i * 2 + 1] - c2;
    // Solves the 2x2 system that maps face coordinates (u, v) to in-plane (x, y), so each clipped
    // point can be placed back on the incident face in world directions.
    TFLOAT fU = (m22 * fX - m12 * fY) * fDet;
    TFLOAT fV = (m11 * fY - m21 * fX) * fDet;
    TVector4 vPoint = vCentre + a_rInc.GetAxis(iA1) * fU + a_rInc.GetAxis(iA2) * fV;
    // vPoint is relative to the reference centre. With a reference extent of 1, a point 0.8 along
    // the normal is 0.2 deep; one at 1.1 gives -0.1 and is dropped because it lies above the face.
    TFLOAT fDepth = fRefExtent - Dot3(a_rWorkNormal, vPoint);
    if (fDepth < 0.0f) continue;
    if (!bFound || fDepth > fBestDepth)
    {
      bFound = TTRUE;
      vBest = vPoint;
      fBestDepth = fDepth;
    }
  }
  if (!bFound) return TFALSE;

  // The working points were relative to the reference box, so its position is added back only
  // here.
  a_rOut.m_vPosition = vBest + a_rRef.GetPosition();
  a_rOut.m_vPosition.w = 1.0f;
  a_rOut.m_vNormal = a_rNormal;
  a_rOut.m_vNormal.w = 1.0f;
  a_rOut.m_fDepth = fBestDepth;
  return TTRUE;
}

}  // namespace

// TOBBox

TOBBox::TOBBox() { Set(TMatrix44::IDENTITY, TVector4::VEC_ZERO); }

TOBBox::TOBBox(const TMatrix44& a_rTransform, const TVector4& a_rExtents) { Set(a_rTransform, a_rExtents); }

// The block holds the 64-byte transform followed directly by the extents. Copying bytes puts no
// alignment demand on the pointer, and going through Set derives the radius and smallest extent
// instead of reading them.
TOBBox::TOBBox(const void* a_pBlock)
{
  TMatrix44 oTransform;
  TVector4 vExtents;
  std::memcpy(&oTransform, a_pBlock, sizeof(oTransform));
  std::memcpy(&vExtents, static_cast<const char*>(a_pBlock) + sizeof(oTransform), sizeof(vExtents));
  Set(oTransform, vExtents);
}

// The last two fields depend on the extents alone. Moving m_oTransform directly keeps them valid,
// but changing m_vExtents without Set leaves them stale. Extents (1, 2, 2) with w = 0 give a
// radius of 3 and a smallest extent of 1.
void TOBBox::Set(const TMatrix44& a_rTransform, const TVector4& a_rExtents)
{
  m_oTransform = a_rTransform;
  m_vExtents = a_rExtents;
  m_fBoundingRadius = m_vExtents.Magnitude();
  m_fSmallestExtent = TMath::Min(TMath::Min(m_vExtents.x, m_vExtents.y), m_vExtents.z);
}

// Measures the point along each axis, clamps to the extent and rebuilds from the centre. With
// extent 1, an offset of 3 becomes 1 and an offset of 0.4 stays, so a point inside comes back as
// itself apart from rounding. The result is built in a local, so a_rOut may be the input point.
void TOBBox::GetClosestPoint(const TVector4& a_rPoint, TVector4& a_rOut) const
{
  TVector4 vDelta = a_rPoint - GetPosition();
  TVector4 vOut = GetPosition();
  for (TINT32 i = 0; i < 3; i++)
  {
    TFLOAT fExtent = Component(m_vExtents, i);
    TFLOAT t = Dot3(vDelta, GetAxis(i));
    if (t > fExtent)
      t = fExtent;
    else if (t < -fExtent)
      t = -fExtent;
    vOut += GetAxis(i) * t;
  }
  a_rOut = vOut;
}

// Projections

void OBBProjectOnAxis(const TVector4& a_rAxis, const TMatrix44& a_rTransform, const TVector4& a_rExtents, TFLOAT& a_rfMin, TFLOAT& a_rfMax)
{
  // The axis need not be unit length: centre and radius scale together, so intervals projected on
  // the same axis stay comparable. An unrotated box at x = 5 with x extent 1 gives 4 to 6 on the x
  // axis.
  TFLOAT c = Dot3(a_rAxis, a_rTransform.GetTranslation());
  TFLOAT r = TMath::Abs(Dot3(a_rAxis, a_rTransform.AsBasisVector4(0))) * a_rExtents.x +
             TMath::Abs(Dot3(a_rAxis, a_rTransform.AsBasisVector4(1))) * a_rExtents.y +
             TMath::Abs(Dot3(a_rAxis, a_rTransform.AsBasisVector4(2))) * a_rExtents.z;
  a_rfMin = c - r;
  a_rfMax = c + r;
}

void TriangleProjectOnAxis(const TVector4& a_rAxis, const TCollisionTriangle& a_rTriangle, TFLOAT& a_rfMin, TFLOAT& a_rfMax)
{
  TFLOAT fMin = Dot3(a_rAxis, a_rTriangle.m_avCorners[0]);
  TFLOAT fMax = fMin;
  for (TINT32 i = 1; i < 3; i++)
  {
    TFLOAT fVal = Dot3(a_rAxis, a_rTriangle.m_avCorners[i]);
    if (fVal < fMin) fMin = fVal;
    if (fVal > fMax) fMax = fVal;
  }
  a_rfMin = fMin;
  a_rfMax = fMax;
}

// Overlap tests

TBOOL OBBOverlapsOBB(const TOBBox& a_rA, const TOBBox& a_rB)
{
  // One axis with a gap proves the boxes apart, so each loop can leave at once; overlap is
  // reported only after all fifteen pass. The comparisons are strict, so boxes that just touch
  // count as overlapping.
  BoxPair oPair(a_rA, a_rB);
  TFLOAT fDist, fRadius;

  for (TINT32 i = 0; i < 3; i++)
  {
    oPair.FaceA(i, fDist, fRadius);
    if (TMath::Abs(fDist) > fRadius) return TFALSE;
  }
  for (TINT32 j = 0; j < 3; j++)
  {
    oPair.FaceB(a_rB, j, fDist, fRadius);
    if (TMath::Abs(fDist) > fRadius) return TFALSE;
  }
  for (TINT32 i = 0; i < 3; i++)
  {
    for (TINT32 j = 0; j < 3; j++)
    {
      TFLOAT afAxis[3];
      oPair.Edge(i, j, fDist, fRadius, afAxis);
      if (TMath::Abs(fDist) > fRadius) return TFALSE;
    }
  }
  return TTRUE;
}

TBOOL OBBOverlapsSphere(const TOBBox& a_rBox, const TSphere& a_rSphere)
{
  TVector4 vCentre(a_rSphere.GetOrigin());
  TVector4 vClosest;
  a_rBox.GetClosestPoint(vCentre, vClosest);
  // Comparing squares avoids a square root, and equality counts as overlap.
  return TVector4::DistanceSq(vClosest, vCentre) <= a_rSphere.GetRadius() * a_rSphere.GetRadius();
}

TBOOL OBBOverlapsCapsule(const TOBBox& a_rBox, const TCapsule& a_rCapsule)
{
  // The segment runs m_fLength in total between the two cap centres, and the radius extends beyond
  // it. The axis has to be unit length for that to hold.
  TVector4 vHalf = a_rCapsule.m_vAxis * (a_rCapsule.m_fLength / 2.0f);
  TVector4 vOnSegment, vOnBox;
  ClosestSegmentOBBPoints(a_rCapsule.m_vCentre + vHalf, a_rCapsule.m_vCentre - vHalf, a_rBox, vOnSegment, vOnBox);
  return TMath::SpheresIntersect(TSphere(vOnSegment.AsVector3(), a_rCapsule.m_fRadius), TSphere(vOnBox.AsVector3(), 0.0f));
}

// Contact tests

TBOOL CollideSphereSphere(const TSphere& a_rS1, const TSphere& a_rS2, TCollisionContact& a_rOut)
{
  TVector4 vC1(a_rS1.GetOrigin());
  TVector4 vC2(a_rS2.GetOrigin());
  TFLOAT r1 = a_rS1.GetRadius(), r2 = a_rS2.GetRadius();
  TVector4 vDelta = vC1 - vC2;
  TFLOAT d = Length3(vDelta);
  // Touching spheres pass this test and report a contact of depth 0.
  if (d > r1 + r2) return TFALSE;

  if (d > 0.0f)
  {
    TVector4 vNormal = vDelta / d;
    vNormal.w = 1.0f;
    a_rOut.m_vNormal = vNormal;
    // Midway through the overlap on the line of centres, with the normal pointing from sphere 2 to
    // sphere 1. For centres at x = 3 and x = 0 with radii 1 and 3, the overlap runs from 2 to 3,
    // the point is 3 + (3 - 1 - 3) / 2 = 2.5 and the depth is 1.
    a_rOut.m_vPosition = vC1 + vNormal * ((r2 - r1 - d) / 2.0f);
    a_rOut.m_fDepth = r1 + r2 - d;
  }
  else
  {
    // Concentric spheres have no direction between them, and dividing by d would fail, so a fixed
    // axis stands in for the normal.
    a_rOut.m_vNormal = TVector4::VEC_POSY;
    a_rOut.m_vPosition = vC1;
    a_rOut.m_fDepth = r1 + r2;
  }
  return TTRUE;
}

// The normal points from the box towards the sphere. Clamping the centre to the box gives the
// nearest box point; if nothing was clamped, the centre is inside and that point would coincide
// with it, so a face must be chosen instead.
TBOOL CollideOBBSphere(const TOBBox& a_rBox, const TSphere& a_rSphere, TCollisionContact& a_rOut)
{
  TVector4 vCentre(a_rSphere.GetOrigin());
  TFLOAT fRadius = a_rSphere.GetRadius();
  TVector4 p = vCentre - a_rBox.GetPosition();

  TFLOAT afLocal[3], afClamped[3];
  TBOOL bClamped = TFALSE;
  for (TINT32 i = 0; i < 3; i++)
  {
    TFLOAT fExtent = Component(a_rBox.GetExtents(), i);
    afLocal[i] = Dot3(p, a_rBox.GetAxis(i));
    afClamped[i] = afLocal[i];
    if (afClamped[i] > fExtent)
    {
      afClamped[i] = fExtent;
      bClamped = TTRUE;
    }
    else if (afClamped[i] < -fExtent)
    {
      afClamped[i] = -fExtent;
      bClamped = TTRUE;
    }
  }

  if (!bClamped)
  {
    // Centre inside: push out through the nearest face (x before y before z).
    TINT32 k = 0;
    // With extents (1, 2, 3) and a local centre of (0.5, 0, 0) the gaps are 0.5, 2 and 3, so x is
    // chosen. The depth is then 0.5 plus the radius, the travel needed to bring the whole sphere
    // out.
    TFLOAT fMinGap = Component(a_rBox.GetExtents(), 0) - TMath::Abs(afLocal[0]);
    for (TINT32 i = 1; i < 3; i++)
    {
      TFLOAT fGap = Component(a_rBox.GetExtents(), i) - TMath::Abs(afLocal[i]);
      if (fGap < fMinGap)
      {
        fMinGap = fGap;
        k = i;
      }
    }
    TVector4 vNormal = a_rBox.GetAxis(k) * ((afLocal[k] <= 0.0f) ? -1.0f : 1.0f);
    vNormal.w = 1.0f;
    a_rOut.m_vPosition = vCentre;
    a_rOut.m_vNormal = vNormal;
    a_rOut.m_fDepth = fMinGap + fRadius;
    return TTRUE;
  }

  TVector4 q;
  // RotateVector turns the clamped local point into a world offset from the box centre, the same
  // terms as p, so the subtraction below is consistent.
  TMatrix44::RotateVector(q, a_rBox.GetTransform(), TVector4(afClamped[0], afClamped[1], afClamped[2], 1.0f));
  TVector4 r = p - q;
  TFLOAT fDepth = fRadius - Length3(r);
  if (fDepth < 0.0f) return TFALSE;

  r.Normalise();
  r.w = 1.0f;
  a_rOut.m_vPosition = q + a_rBox.GetPosition();
  a_rOut.m_vPosition.w = 1.0f;
  a_rOut.m_vNormal = r;
  a_rOut.m_fDepth = fDepth;
  return TTRUE;
}

// The capsule becomes a sphere at its nearest axis point and the box a sphere of radius zero.
// Passing the capsule first makes the normal point from the box to the capsule. If both points
// coincide, the zero-distance case answers with the +Y normal and the capsule radius as depth.
TBOOL CollideOBBCapsule(const TOBBox& a_rBox, const TCapsule& a_rCapsule, TCollisionContact& a_rOut)
{
  TVector4 vHalf = a_rCapsule.m_vAxis * (a_rCapsule.m_fLength / 2.0f);
  TVector4 vOnSegment, vOnBox;
  ClosestSegmentOBBPoints(a_rCapsule.m_vCentre + vHalf, a_rCapsule.m_vCentre - vHalf, a_rBox, vOnSegment, vOnBox);
  return CollideSphereSphere(TSphere(vOnSegment.AsVector3(), a_rCapsule.m_fRadius), TSphere(vOnBox.AsVector3(), 0.0f), a_rOut);
}

// iCode records the winning axis: 1 to 3 for a's faces, 4 to 6 for b's, 7 to 15 for edge pairs.
// The reported normal points from a to b in every case, whichever box serves as the reference.
TBOOL CollideOBBOBB(const TOBBox& a_rA, const TOBBox& a_rB, TCollisionContact& a_rOut)
{
  BoxPair oPair(a_rA, a_rB);

  // Separating axes, keeping the one of least penetration.
  TFLOAT s = -FLT_MAX;
  TINT32 iCode = 0;
  TBOOL bInvert = TFALSE;
  TVector4 vNormal = TVector4::VEC_ZERO;  // world for faces, a's frame for edges
  TFLOAT fDist, fRadius;

  for (TINT32 iAxis = 0; iAxis < 6; iAxis++)
  {
    if (iAxis < 3)
      oPair.FaceA(iAxis, fDist, fRadius);
    else
      oPair.FaceB(a_rB, iAxis - 3, fDist, fRadius);
    // Negative while the boxes overlap on this axis, so the largest value is the shallowest
    // penetration.
    TFLOAT s2 = TMath::Abs(fDist) - fRadius;
    if (s2 > 0.0f) return TFALSE;
    if (s2 > s)
    {
      s = s2;
      vNormal = (iAxis < 3) ? a_rA.GetAxis(iAxis) : a_rB.GetAxis(iAxis - 3);
      // A negative distance means b lies on the negative side of the axis, so the normal is
      // flipped later to point towards b.
      bInvert = fDist < 0.0f;
      iCode = iAxis + 1;
    }
  }

  for (TINT32 i = 0; i < 3; i++)
  {
    for (TINT32 j = 0; j < 3; j++)
    {
      TFLOAT afAxis[3];
      oPair.Edge(i, j, fDist, fRadius, afAxis);
      TFLOAT s2 = TMath::Abs(fDist) - fRadius;
      if (s2 > 0.0f) return TFALSE;
      TVector4 vAxis(afAxis[0], afAxis[1], afAxis[2], 0.0f);
      TFLOAT l = Length3(vAxis);
      if (!(l > 0.0f)) continue;  // parallel edges
      // Only after division by the axis length is the value a true distance that can be compared
      // with the face results.
      s2 = s2 / l;
      // Edge axes must beat the best so far by a margin.
      if (double(s2) * 1.05 > double(s))
      {
        s = s2;
        vNormal = vAxis / l;
        bInvert = fDist < 0.0f;
        iCode = 7 + i * 3 + j;
      }
    }
  }

  // Reached when no axis was accepted, for instance when NaN input makes every comparison false.
  if (iCode == 0) return TFALSE;

  // Edge normals were built in a's frame and must be in world space before the support points are
  // taken. Face normals are world vectors already.
  if (iCode >= 7) TMatrix44::RotateVector(vNormal, a_rA.GetTransform(), vNormal);
  if (bInvert) vNormal.Negate();
  vNormal.w = 1.0f;  // now from a towards b

  if (iCode >= 7)
  {
    // Edge against edge: the closest points of the two edge lines, each
    // through the box's support point towards the other box.
    TVector4 vPA = SupportPoint(a_rA, vNormal, 1.0f);
    TVector4 vPB = SupportPoint(a_rB, vNormal, -1.0f);
    // Undoes the 7 + i * 3 + j coding: code 12 leaves 5, which is axis 1 of a and axis 2 of b.
    const TVector4& rUA = a_rA.GetAxis((iCode - 7) / 3);
    const TVector4& rUB = a_rB.GetAxis((iCode - 7) % 3);
    TFLOAT fAlpha, fBeta;
    LineClosestApproach(vPA, rUA, vPB, rUB, fAlpha, fBeta);
    TVector4 vOnA = vPA + rUA * fAlpha;
    TVector4 vOnB = vPB + rUB * fBeta;
    a_rOut.m_vPosition = (vOnA + vOnB) * 0.5f;
    a_rOut.m_vPosition.w = 1.0f;
    a_rOut.m_vNormal = vNormal;
    a_rOut.m_fDepth = -s;
    return TTRUE;
  }

  // Codes 1 to 3 use a as the reference, whose outward direction already is the normal. For b the
  // work normal is negated to point out of b towards a, while the reported normal is unchanged.
  if (iCode <= 3) return FaceContact(a_rA, a_rB, iCode - 1, vNormal, vNormal, a_rOut);
  TVector4 vWork;
  vWork.Negate(vNormal);
  return FaceContact(a_rB, a_rA, iCode - 4, vWork, vNormal, a_rOut);
}

// Segment against box

void ClosestSegmentOBBPoints(const TVector4& a_rP1, const TVector4& a_rP2, const TOBBox& a_rBox, TVector4& a_rSegmentPoint, TVector4& a_rBoxPoint)
{
  // Finds the segment parameter t from 0 to 1 nearest the box by following the slope of the
  // squared distance, which is linear in t between crossings of the face planes. Working in the
  // box frame turns the box into three independent slabs; distances match world ones while the
  // transform is rigid.
  TMatrix44 oInverse = InverseOf(a_rBox.GetTransform());
  TVector4 vS = ToLocal(oInverse, a_rP1 - a_rBox.GetPosition());
  TVector4 vV = ToLocal(oInverse, a_rP2 - a_rP1);

  TFLOAT s[3], v[3], q[3], h[3], afSign[3], afAnchor[3];
  TINT32 aiRegion[3];
  for (TINT32 i = 0; i < 3; i++)
  {
    s[i] = Component(vS, i);
    v[i] = Component(vV, i);
    h[i] = Component(a_rBox.GetExtents(), i);
    // Mirror so that the segment runs towards positive coordinates.
    if (v[i] < 0.0f)
    {
      s[i] = -s[i];
      v[i] = -v[i];
      afSign[i] = -1.0f;
    }
    else
    {
      afSign[i] = 1.0f;
    }
    q[i] = v[i] * v[i];
  }

  // Region of the start on each axis (-1 below, 0 inside, 1 above the
  // slab) and the time the segment crosses into the next region.
  for (TINT32 i = 0; i < 3; i++)
  {
    if (v[i] > 0.0f)
    {
      if (s[i] < -h[i])
      {
        aiRegion[i] = -1;
        // afAnchor is the time of the next plane crossing, and also the time at which this axis's
        // distance to its slab is zero. For h = 1, s = -3, v = 4 it is (-1 + 3) / 4 = 0.5.
        afAnchor[i] = (-h[i] - s[i]) / v[i];
      }
      else
      {
        aiRegion[i] = (s[i] > h[i]) ? 1 : 0;
        afAnchor[i] = (h[i] - s[i]) / v[i];
      }
    }
    else
    {
      // No movement on this axis, so its distance is constant and adds nothing to the slope. An
      // anchor of 2 lies beyond the segment and is never taken as a crossing.
      aiRegion[i] = 0;
      afAnchor[i] = 2.0f;
    }
  }

  // Walk the segment while the squared distance is falling.
  TFLOAT t = 0.0f;
  TFLOAT dd = 0.0f;
  // dd is half the derivative of the squared distance at t, the sum of q * (t - anchor) over axes
  // outside their slab. If it is not negative at the start, the distance cannot fall and t stays
  // 0; a zero-length segment ends up here too.
  for (TINT32 i = 0; i < 3; i++) dd -= (aiRegion[i] ? q[i] : 0.0f) * afAnchor[i];

  if (dd < 0.0f)
  {
    for (;;)
    {
      // The next stop is the earliest crossing after t, or the segment end when there is none.
      TFLOAT fNext = 1.0f;
      for (TINT32 i = 0; i < 3; i++)
        if (afAnchor[i] > t && afAnchor[i] < 1.0f && afAnchor[i] < fNext) fNext = afAnchor[i];

      TFLOAT fNextDd = 0.0f;
      for (TINT32 i = 0; i < 3; i++) fNextDd += (aiRegion[i] ? q[i] : 0.0f) * (fNext - afAnchor[i]);

      if (fNextDd >= 0.0f)
      {
        // dd is negative at each pass and fNextDd is not, so the slope reaches zero within this
        // step and the divisor is positive. With h = 1, s = -3, v = 4 on one axis, dd = -8,
        // fNextDd = 0 and t = 8 / 16 = 0.5, the point of entry.
        t = t - dd / ((fNextDd - dd) / (fNext - t));
        break;
      }
      for (TINT32 i = 0; i < 3; i++)
      {
        // The exact comparison is sound because fNext was copied from an anchor. The region moves
        // from below to inside, or inside to above, and the anchor becomes the upper plane in both
        // cases.
        if (afAnchor[i] == fNext)
        {
          afAnchor[i] = (h[i] - s[i]) / v[i];
          aiRegion[i]++;
        }
      }
      t = fNext;
      dd = fNextDd;
      if (t >= 1.0f)
      {
        t = 1.0f;
        break;
      }
    }
  }

  a_rSegmentPoint = a_rP1 + (a_rP2 - a_rP1) * t;

  TFLOAT afLocal[3];
  for (TINT32 i = 0; i < 3; i++)
  {
    // The sign undoes the mirroring before the point is clamped to the box.
    TFLOAT fVal = afSign[i] * (s[i] + t * v[i]);
    if (fVal > h[i])
      fVal = h[i];
    else if (fVal < -h[i])
      fVal = -h[i];
    afLocal[i] = fVal;
  }
  TVector4 vBoxPoint;
  TMatrix44::RotateVector(vBoxPoint, a_rBox.GetTransform(), TVector4(afLocal[0], afLocal[1], afLocal[2], 1.0f));
  vBoxPoint += a_rBox.GetPosition();
  a_rBoxPoint = vBoxPoint;
}

// Sweeps

TBOOL MovingIntervalsDisjoint(TFLOAT a_fSpeed, TFLOAT a_fTriMin, TFLOAT a_fTriMax, TFLOAT a_fBoxMin, TFLOAT a_fBoxMax, TFLOAT& a_rfFirst, TFLOAT& a_rfLast)
{
  // The speed is the box's, with the triangle at rest. The two times are read as well as written:
  // each call shrinks the interval left by earlier axes, and true means it became empty or this
  // axis never meets. A triangle at 5 to 6 and a box at 0 to 1 with speed 10 give 0.4 to 0.6.
  TBOOL bAbove;
  if (a_fTriMin > a_fBoxMax)
  {
    if (a_fSpeed <= 0.0f) return TTRUE;
    bAbove = TTRUE;
  }
  else if (a_fTriMax < a_fBoxMin)
  {
    if (a_fSpeed >= 0.0f) return TTRUE;
    bAbove = TFALSE;
  }
  else
  {
    // Overlapping and not moving along this axis puts no limit on the times. It also keeps a zero
    // speed from the divisions below.
    if (a_fSpeed == 0.0f) return TFALSE;
    bAbove = a_fSpeed > 0.0f;
  }

  if (bAbove)
  {
    a_rfFirst = TMath::Max(a_rfFirst, (a_fTriMin - a_fBoxMax) / a_fSpeed);
    a_rfLast = TMath::Min(a_rfLast, (a_fTriMax - a_fBoxMin) / a_fSpeed);
  }
  else
  {
    a_rfFirst = TMath::Max(a_rfFirst, (a_fTriMax - a_fBoxMin) / a_fSpeed);
    a_rfLast = TMath::Min(a_rfLast, (a_fTriMin - a_fBoxMax) / a_fSpeed);
  }
  return a_rfLast < a_rfFirst;
}

// Returns the fraction of the motion at first contact, or 2 for no hit, in which case the point
// and normal outputs are left untouched. The axis with the latest entry time is the one that makes
// contact, so each axis that raises tFirst replaces the point and normal.
TFLOAT SweepOBBTriangle(const TOBBox& a_rBox, const TVector4& a_rMotion, const TCollisionTriangle& a_rTriangle, TVector4& a_rPoint, TVector4& a_rNormal)
{
  const TVector4 vMotion = a_rMotion;
  const TVector4& rCentre = a_rBox.GetPosition();
  const TVector4& rN = a_rTriangle.m_vNormal;
  const TVector4* pCorners = a_rTriangle.m_avCorners;

  TFLOAT tFirst = -FLT_MAX, tLast = FLT_MAX;
  TVector4 vPoint = rCentre, vNormal = rN;
  TFLOAT fTriMin, fTriMax, fBoxMin, fBoxMax;

  // The triangle normal: the triangle is a single value.
  {
    fTriMin = fTriMax = Dot3(rN, pCorners[0]);
    OBBProjectOnAxis(rN, a_rBox.GetTransform(), a_rBox.GetExtents(), fBoxMin, fBoxMax);
    TFLOAT fBefore = tFirst;
    if (MovingIntervalsDisjoint(Dot3(rN, vMotion), fTriMin, fTriMax, fBoxMin, fBoxMax, tFirst, tLast)) return 2.0f;
    if (tFirst > fBefore)
    {
      // The box corner facing the triangle, at the time of contact.
      vPoint = rCentre + vMotion * tFirst;
      for (TINT32 k = 0; k < 3; k++)
      {
        const TVector4& rAxis = a_rBox.GetAxis(k);
        TFLOAT fExtent = Component(a_rBox.GetExtents(), k);
        // Picks the corner lying furthest against the triangle normal.
        vPoint += rAxis * ((Dot3(rAxis, rN) <= 0.0f) ? fExtent : -fExtent);
      }
      vNormal = rN;
    }
  }

  // The box's axes.
  for (TINT32 k = 0; k < 3; k++)
  {
    const TVector4& rAxis = a_rBox.GetAxis(k);
    TFLOAT fExtent = Component(a_rBox.GetExtents(), k);
    TriangleProjectOnAxis(rAxis, a_rTriangle, fTriMin, fTriMax);
    TFLOAT c = Dot3(rCentre, rAxis);
    TFLOAT fSpeed = Dot3(rAxis, vMotion);
    TFLOAT fBefore = tFirst;
    if (MovingIntervalsDisjoint(fSpeed, fTriMin, fTriMax, c - fExtent, c + fExtent, tFirst, tLast)) return 2.0f;
    if (tFirst > fBefore)
    {
      // The triangle corner nearest the box's mid-plane across this axis.
      TINT32 iBest = 0;
      TFLOAT fBest = TMath::Abs(Dot3(rAxis, pCorners[0] - rCentre));
      for (TINT32 i = 1; i < 3; i++)
      {
        TFLOAT fVal = TMath::Abs(Dot3(rAxis, pCorners[i] - rCentre));
        if (fVal < fBest)
        {
          fBest = fVal;
          iBest = i;
        }
      }
      // The triangle does not move, so its corner needs no shift by the time of contact.
      vPoint = pCorners[iBest];
      // Against the face of the box that meets the triangle: the box moves
      // towards the triangle along +axis when the speed is positive.
      vNormal = rAxis * ((fSpeed > 0.0f) ? -1.0f : 1.0f);
    }
  }

  // Triangle edges against box axes.
  const TVector4 avEdges[3] = {pCorners[1] - pCorners[0], pCorners[2] - pCorners[0], pCorners[2] - pCorners[1]};
  for (TINT32 l = 0; l < 3; l++)
  {
    for (TINT32 m = 0; m < 3; m++)
    {
      const TVector4& rBoxAxis = a_rBox.GetAxis(m);
      TVector4 vAxis;
      // An edge exactly parallel to the box axis gives a zero vector. All projections and the
      // speed are then 0, so the interval test leaves the times alone.
      vAxis.CrossProduct(avEdges[l], rBoxAxis);
      TriangleProjectOnAxis(vAxis, a_rTriangle, fTriMin, fTriMax);
      OBBProjectOnAxis(vAxis, a_rBox.GetTransform(), a_rBox.GetExtents(), fBoxMin, fBoxMax);
      TFLOAT fBefore = tFirst;
      if (MovingIntervalsDisjoint(Dot3(vAxis, vMotion), fTriMin, fTriMax, fBoxMin, fBoxMax, tFirst, tLast)) return 2.0f;
      if (tFirst > fBefore)
      {
        TVector4 vEdgeNormal = vAxis;
        vEdgeNormal.Normalise();
        if (Dot3(vEdgeNormal, rN) < 0.0f) vEdgeNormal.Negate();

        // The box edge along axis m that faces the triangle.
        TVector4 vCorner = rCentre + vMotion * tFirst;
        for (TINT32 k = 0; k < 3; k++)
        {
          if (k == m) continue;
          const TVector4& rAxis = a_rBox.GetAxis(k);
          TFLOAT fExtent = Component(a_rBox.GetExtents(), k);
          vCorner += rAxis * ((Dot3(rAxis, vEdgeNormal) <= 0.0f) ? fExtent : -fExtent);
        }
        TFLOAT fExtentM = Component(a_rBox.GetExtents(), m);
        // Axis m was skipped above, so vCorner is the middle of the edge. The edge starts one
        // extent back and is two extents long.
        TVector4 vEdgeStart = vCorner - rBoxAxis * fExtentM;
        TVector4 vEdge = rBoxAxis * (2.0f * fExtentM);
        // Corner 2 lies on the line of edge 2, and corner 0 on the lines of edges 0 and 1.
        ClosestEdgePointToLine((l == 2) ? pCorners[2] : pCorners[0], vEdge, vPoint, vEdgeStart, avEdges[l]);
        vNormal = vEdgeNormal;
      }
    }
  }

  // Touching at the start, or only at the very end, is no hit.
  if (!(tFirst > 0.0f && tFirst < 1.0f)) return 2.0f;

  vPoint.w = 1.0f;
  vNormal.w = 1.0f;
  a_rPoint = vPoint;
  a_rNormal = vNormal;
  return tFirst;
}

TFLOAT SweepOBBToOBBTriangle(const TOBBox& a_rFrom, const TOBBox& a_rTo, const TCollisionTriangle& a_rTriangle, TVector4& a_rPoint, TVector4& a_rNormal)
{
  // Only the position of the end box is used; orientation and extents stay those of the start box
  // throughout.
  return SweepOBBTriangle(a_rFrom, a_rTo.GetPosition() - a_rFrom.GetPosition(), a_rTriangle, a_rPoint, a_rNormal);
}

TFLOAT CollideOBBTriangle(const TOBBox& a_rBox, const TCollisionTriangle& a_rTriangle, TVector4& a_rPoint, TVector4& a_rNormal)
{
  TFLOAT fRadius = a_rBox.GetBoundingRadius();
  TOBBox oStart(a_rBox);
  oStart.m_oTransform.GetTranslation() += a_rTriangle.m_vNormal * fRadius;
  TVector4 vMotion;
  vMotion.Negate(a_rTriangle.m_vNormal);
  return SweepOBBTriangle(oStart, vMotion * fRadius, a_rTriangle, a_rPoint, a_rNormal);
}

// Helpers

void LineClosestApproach(const TVector4& a_rPA, const TVector4& a_rUA, const TVector4& a_rPB, const TVector4& a_rUB, TFLOAT& a_rfAlpha, TFLOAT& a_rfBeta)
{
  TVector4 p = a_rPB - a_rPA;
  TFLOAT fUaUb = Dot3(a_rUA, a_rUB);
  TFLOAT q1 = Dot3(a_rUA, p);
  TFLOAT q2 = -Dot3(a_rUB, p);
  // The squared sine of the angle between the directions, valid only when both are unit length.
  // Below the limit the lines count as parallel, and zeros hand back the two starting points.
  TFLOAT d = 1.0f - fUaUb * fUaUb;
  if (d > 0.0001f)
  {
    a_rfAlpha = (q1 + fUaUb * q2) / d;
    a_rfBeta = (fUaUb * q1 + q2) / d;
  }
  else
  {
    a_rfAlpha = 0.0f;
    a_rfBeta = 0.0f;
  }
}

// Clips against the four sides in turn, swapping buffers so each pass reads the last one's output.
// A side adds at most one corner to a convex outline, so four corners grow to eight at most, which
// is what a_afOut holds. Returns 0 when nothing is left.
TINT32 ClipQuadToRect(const TFLOAT a_afH[2], const TFLOAT a_afQuad[8], TFLOAT a_afOut[16])
{
  TFLOAT afBuffers[2][16];
  for (TINT32 i = 0; i < 8; i++) afBuffers[0][i] = a_afQuad[i];
  TFLOAT* pfIn = afBuffers[0];
  TFLOAT* pfOut = afBuffers[1];
  TINT32 iCount = 4;

  for (TINT32 iDir = 0; iDir < 2; iDir++)
  {
    for (TFLOAT fSign = -1.0f; fSign <= 1.0f; fSign += 2.0f)
    {
      // Keep the side where sign * coordinate < h.
      TFLOAT fLimit = a_afH[iDir];
      TINT32 iOut = 0;
      TBOOL bFull = TFALSE;
      for (TINT32 i = 0; i < iCount && !bFull; i++)
      {
        const TFLOAT* pfP = pfIn + i * 2;
        const TFLOAT* pfQ = pfIn + ((i + 1 < iCount) ? i + 1 : 0) * 2;
        TBOOL bPInside = fSign * pfP[iDir] < fLimit;
        TBOOL bQInside = fSign * pfQ[iDir] < fLimit;
        if (bPInside)
        {
          pfOut[iOut * 2] = pfP[0];
          pfOut[iOut * 2 + 1] = pfP[1];
          if (++iOut == 8) bFull = TTRUE;
        }
        if (!bFull && bPInside != bQInside)
        {
          TINT32 iOther = 1 - iDir;
          TFLOAT fEdge = fSign * fLimit;
          // P and Q lie on different sides of the limit, so the divisor is not zero. With h = 1, P
          // = (0, 0) and Q = (2, 4), the crossing is (1, 2).
          pfOut[iOut * 2 + iOther] = pfP[iOther] + (pfQ[iOther] - pfP[iOther]) / (pfQ[iDir] - pfP[iDir]) * (fEdge - pfP[iDir]);
          pfOut[iOut * 2 + iDir] = fEdge;
          if (++iOut == 8) bFull = TTRUE;
        }
      }
      TFLOAT* pfSwap = pfIn;
      pfIn = pfOut;
      pfOut = pfSwap;
      iCount = iOut;
      if (bFull)
      {
        // Full: no further clipping.
        for (TINT32 i = 0; i < iCount * 2; i++) a_afOut[i] = pfIn[i];
        return iCount;
      }
    }
  }

  for (TINT32 i = 0; i < iCount * 2; i++) a_afOut[i] = pfIn[i];
  return iCount;
}

// A point at t along the edge is at a distance from the line proportional to |c1 + t * c2|, which
// is least at t = -(c1.c2) / (c2.c2). Clamping t keeps the result on the edge itself.
void ClosestEdgePointToLine(const TVector4& a_rLinePoint, const TVector4& a_rEdge, TVector4& a_rOut, const TVector4& a_rEdgeStart,
                            const TVector4& a_rLineDirection)
{
  TVector4 c1, c2;
  c1.CrossProduct(a_rEdgeStart - a_rLinePoint, a_rLineDirection);
  c2.CrossProduct(a_rEdge, a_rLineDirection);
  TFLOAT fC2C2 = Dot3(c2, c2);
  if (fC2C2 < 0.000001f)
  {
    a_rOut = a_rEdgeStart;  // parallel
    return;
  }
  TFLOAT t = -Dot3(c2, c1) / fC2C2;
  if (t < 0.0f)
    a_rOut = a_rEdgeStart;
  else if (t > 1.0f)
    a_rOut = a_rEdgeStart + a_rEdge;
  else
    a_rOut = a_rEdgeStart + a_rEdge * t;
}

TFLOAT Length3(const TVector4& a_rVec) { return TMath::Sqrt(a_rVec.x * a_rVec.x + a_rVec.y * a_rVec.y + a_rVec.z * a_rVec.z); }

}  // namespace Vorlen
