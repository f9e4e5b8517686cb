/*
 * Checks the oriented box and the collision routines around it: overlap tests, contacts with
 * boxes, spheres and capsules, closest points, clipping and sweeps against a triangle. Box()
 * builds each box from a centre, half sizes and a rotation, and many cases sit where the touch can
 * be worked out by hand. A sweep returns the fraction of the motion at first touch, or 2 when
 * there is none, and then leaves its outputs unwritten. Random trials compare closest points with
 * dense sampling, and sweeps with SeparatingGap, a separate measure in double precision.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <random>

#include "Math/TOBBox.h"
#include "Vorlen/Math/MathTestSupport.h"

using namespace Vorlen;
using mathtest::P;

// The extents directly follow the 64 bytes of the transform, which matches the float block that
// one constructor reads. The derived radius and smallest extent come after them.
static_assert(offsetof(TOBBox, m_vExtents) == 64 && offsetof(TOBBox, m_fBoundingRadius) == 80 && offsetof(TOBBox, m_fSmallestExtent) == 84);
static_assert(offsetof(TCapsule, m_vAxis) == 16 && offsetof(TCapsule, m_fRadius) == 32 && offsetof(TCapsule, m_fLength) == 36 &&
              offsetof(TCapsule, m_fBoundingRadius) == 40);
static_assert(offsetof(TCollisionTriangle, m_vNormal) == 48);
static_assert(offsetof(TCollisionContact, m_vNormal) == 16 && offsetof(TCollisionContact, m_fDepth) == 32);

namespace {

// Outputs are filled with this value before calls that should find nothing, so a stray write shows
// up.
const TVector4 kOBBoxUntouched(7, 7, 7, 7);
const float kRoot2 = std::sqrt(2.0f);

// Leaves w out of the comparison; a test that cares about w checks it on its own.
void OBBoxExpectNear(const TVector4& a_rActual, const TVector4& a_rExpected, float a_fTolerance = 1e-5f)
{
  EXPECT_NEAR(a_rActual.x, a_rExpected.x, a_fTolerance);
  EXPECT_NEAR(a_rActual.y, a_rExpected.y, a_fTolerance);
  EXPECT_NEAR(a_rActual.z, a_rExpected.z, a_fTolerance);
}

TMatrix44 OBBoxRotation(float a_fX, float a_fY, float a_fZ)
{
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  // Each Rotate call puts its rotation in front of the earlier ones, so a point is turned about z
  // first, then y, then x.
  oMatrix.RotateX(a_fX);
  oMatrix.RotateY(a_fY);
  oMatrix.RotateZ(a_fZ);
  return oMatrix;
}

// Rows 0 to 2 from the given unit axes (exact rotations).
TMatrix44 Axes(const TVector3& a_r0, const TVector3& a_r1, const TVector3& a_r2)
{
  // The axes must be orthonormal and right-handed; nothing here checks it. With components of 0
  // and 1 or -1 no rounding enters, so the callers can compare exactly.
  return TMatrix44(a_r0.x, a_r0.y, a_r0.z, 0, a_r1.x, a_r1.y, a_r1.z, 0, a_r2.x, a_r2.y, a_r2.z, 0, 0, 0, 0, 1);
}

TOBBox Box(const TVector4& a_rPosition, const TVector4& a_rExtents, const TMatrix44& a_rRotation = TMatrix44::IDENTITY)
{
  TMatrix44 oTransform = a_rRotation;
  // Set after the rotation is copied, so the fourth row of the rotation argument has no effect on
  // the box.
  oTransform.SetTranslation(P(a_rPosition.x, a_rPosition.y, a_rPosition.z));
  return TOBBox(oTransform, a_rExtents);
}

const TVector4 kUnit = P(1, 1, 1);

}  // namespace

TEST(TOBBox, Construction)
{
  TOBBox oDefault;
  EXPECT_TRUE(oDefault.GetAxis(0).IsEqual(TVector4(1, 0, 0, 0)));
  EXPECT_TRUE(oDefault.GetPosition().IsEqual(TVector4(0, 0, 0, 1)));
  EXPECT_TRUE(oDefault.GetExtents().IsEqual(TVector4::VEC_ZERO));
  EXPECT_EQ(oDefault.GetBoundingRadius(), 0.0f);
  EXPECT_EQ(oDefault.GetSmallestExtent(), 0.0f);

  TOBBox oBox = Box(P(1, 2, 3), P(4, 3, 12));
  // The radius is the length of the extents, sqrt(16 + 9 + 144) = 13, which is the distance from
  // the centre to a corner.
  EXPECT_EQ(oBox.GetBoundingRadius(), 13.0f);
  EXPECT_EQ(oBox.GetSmallestExtent(), 3.0f);
  EXPECT_TRUE(oBox.GetPosition().IsEqual(P(1, 2, 3)));

  // A transform followed directly by the extents.
  float afBlock[20];
  std::memcpy(afBlock, &oBox.GetTransform(), sizeof(TMatrix44));
  std::memcpy(afBlock + 16, &oBox.GetExtents(), sizeof(TVector4));
  // The new extents differ from the copied ones, so a radius of 7 = sqrt(36 + 4 + 9) and a
  // smallest extent of 2 can come just from recomputing them, not from the old 13 and 3.
  afBlock[16] = 6.0f;
  afBlock[17] = 2.0f;
  afBlock[18] = 3.0f;
  TOBBox oFromBlock(afBlock);
  EXPECT_TRUE(oFromBlock.GetPosition().IsEqual(P(1, 2, 3)));
  EXPECT_TRUE(oFromBlock.GetExtents().IsEqual(P(6, 2, 3)));
  EXPECT_EQ(oFromBlock.GetSmallestExtent(), 2.0f);
  EXPECT_EQ(oFromBlock.GetBoundingRadius(), 7.0f);

  TOBBox oCopy(oFromBlock);
  EXPECT_EQ(std::memcmp(&oCopy, &oFromBlock, sizeof(TOBBox)), 0);

  TCapsule oCapsule(P(1, 2, 3), P(0, 1, 0), 0.5f, 4.0f);
  // Half the length plus the radius, 2 + 0.5: the length covers the core segment without the round
  // caps.
  EXPECT_EQ(oCapsule.m_fBoundingRadius, 2.5f);
}

TEST(TOBBox, ClosestPointAndProjections)
{
  TOBBox oBox = Box(P(10, 0, 0), P(1, 2, 3));
  TVector4 vOut;
  // Relative to the centre the point is (10, 1, -10). Clamping each coordinate to its extent gives
  // (1, 1, -3), and adding the centre gives (11, 1, -3).
  oBox.GetClosestPoint(P(20, 1, -10), vOut);
  EXPECT_TRUE(vOut.IsEqual(P(11, 1, -3)));
  oBox.GetClosestPoint(P(9.5f, -1, 2), vOut);  // inside: itself
  EXPECT_TRUE(vOut.IsEqual(P(9.5f, -1, 2)));

  TOBBox oTurned = Box(P(0, 0, 0), P(2, 1, 1), OBBoxRotation(0, 0, TMath::PI / 4));
  // Axis 0 points along the diagonal and has extent 2, so the nearest point is 2 / sqrt(2) in x
  // and in y.
  oTurned.GetClosestPoint(P(10, 10, 0), vOut);  // along axis 0
  OBBoxExpectNear(vOut, P(kRoot2, kRoot2, 0));

  float fMin, fMax;
  // The reach along x is the sum of each extent times the x part of its axis: (2 + 1) / sqrt(2).
  OBBProjectOnAxis(P(1, 0, 0), oTurned.GetTransform(), oTurned.GetExtents(), fMin, fMax);
  EXPECT_NEAR(fMin, -3 / kRoot2, 1e-5f);
  EXPECT_NEAR(fMax, 3 / kRoot2, 1e-5f);
  // The interval grows with the axis: extent 3 times length 2 gives 6. Intervals are comparable
  // just when both were projected on the same axis vector.
  OBBProjectOnAxis(P(0, 0, 2), oBox.GetTransform(), oBox.GetExtents(), fMin, fMax);  // not normalised
  EXPECT_EQ(fMin, -6.0f);
  EXPECT_EQ(fMax, 6.0f);

  TCollisionTriangle oTri(P(1, 5, 0), P(-2, 0, 0), P(3, 1, 0), P(0, 0, 1));
  TriangleProjectOnAxis(P(1, 0, 0), oTri, fMin, fMax);
  EXPECT_EQ(fMin, -2.0f);
  EXPECT_EQ(fMax, 3.0f);
}

TEST(TOBBox, BoxesOverlap)
{
  const TOBBox oA = Box(P(0, 0, 0), kUnit);
  // An exact rotation: b's axes are world z, x and y.
  const TMatrix44 oTurn = Axes(TVector3(0, 0, 1), TVector3(1, 0, 0), TVector3(0, 1, 0));
  // Turned by an eighth about z, the unit box shows an edge parallel to z that reaches sqrt(2)
  // along x. The tilted box does the same with an edge parallel to y.
  const TMatrix44 oDiamond = OBBoxRotation(0, 0, TMath::PI / 4);
  const TMatrix44 oTilted = OBBoxRotation(0, TMath::PI / 4, 0);

  struct Case
  {
    const char* szName;
    TOBBox oA, oB;
    bool bOverlap;
  };
  // Touching counts as overlap. The turned box has half sizes 1, 1.5 and 0.5 along world x, y and
  // z, so it touches at x = 2 and is clear once z passes 1 + 0.5. The crossing edges meet at a
  // distance of 2 sqrt(2), and the cases stay 0.1 to either side of it.
  const Case aCases[] = {
      {"faces touching", oA, Box(P(2, 0.5f, -0.25f), kUnit), true},
      {"faces apart", oA, Box(P(2.001f, 0, 0), kUnit), false},
      {"turned box touching", oA, Box(P(2, 0.5f, 0.25f), P(0.5f, 1, 1.5f), oTurn), true},
      {"turned box apart", oA, Box(P(2, 0.5f, 1.6f), P(0.5f, 1, 1.5f), oTurn), false},
      {"corner into face", oA, Box(P(1 + kRoot2 - 0.1f, 0, 0), kUnit, oDiamond), true},
      {"corner near face", oA, Box(P(1 + kRoot2 + 0.1f, 0, 0), kUnit, oDiamond), false},
      // Only the cross product of the two edges separates these.
      {"edges crossing", Box(P(0, 0, 0), kUnit, oDiamond), Box(P(2 * kRoot2 - 0.1f, 0, 0), kUnit, oTilted), true},
      {"edges apart", Box(P(0, 0, 0), kUnit, oDiamond), Box(P(2 * kRoot2 + 0.1f, 0, 0), kUnit, oTilted), false},
      {"one inside the other", oA, Box(P(0.1f, 0, 0), P(0.2f, 0.2f, 0.2f), oDiamond), true},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szName);
    // The answer must not depend on the order of the boxes, and the contact routine must agree
    // with the plain overlap test.
    EXPECT_EQ(OBBOverlapsOBB(rCase.oA, rCase.oB), rCase.bOverlap);
    EXPECT_EQ(OBBOverlapsOBB(rCase.oB, rCase.oA), rCase.bOverlap);
    TCollisionContact oContact;
    EXPECT_EQ(CollideOBBOBB(rCase.oA, rCase.oB, oContact), rCase.bOverlap);
  }
}

TEST(TOBBox, BoxesTouchingFaceToFaceHaveDepthZero)
{
  const TMatrix44 oTurn = Axes(TVector3(0, 0, 1), TVector3(1, 0, 0), TVector3(0, 1, 0));
  // With this rotation the extents 1, 2, 3 lie along world y, z and x, so the face of the third
  // box is at x = 3 and meets the other at 4 - 1.
  const TMatrix44 oTurnBack = Axes(TVector3(0, -1, 0), TVector3(0, 0, 1), TVector3(-1, 0, 0));
  struct Case
  {
    const char* szName;
    TOBBox oA, oB;
  };
  const Case aCases[] = {
      {"aligned", Box(P(0, 0, 0), kUnit), Box(P(2, 0.5f, -0.25f), kUnit)},
      {"turned", Box(P(0, 0, 0), kUnit), Box(P(2, 0.5f, 0.25f), P(0.5f, 1, 1.5f), oTurn)},
      {"both turned", Box(P(0, 0, 0), P(1, 2, 3), oTurnBack), Box(P(4, 0.5f, 0.25f), P(0.5f, 1, 1.5f), oTurn)},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szName);
    TCollisionContact oContact;
    ASSERT_TRUE(CollideOBBOBB(rCase.oA, rCase.oB, oContact));
    // Exact equality is possible because the rotations and positions are exact in binary; a
    // rounded axis would leave a small depth or a gap.
    EXPECT_EQ(oContact.m_fDepth, 0.0f);
    EXPECT_TRUE(oContact.m_vNormal.IsEqual(P(1, 0, 0)));
    // The second box reaches 1 back from its centre in each case, so this is the shared plane of
    // the two faces.
    EXPECT_EQ(oContact.m_vPosition.x, rCase.oB.GetPosition().x - 1.0f);
    EXPECT_EQ(oContact.m_vPosition.w, 1.0f);
  }
}

TEST(TOBBox, BoxContacts)
{
  const TOBBox oA = Box(P(0, 0, 0), kUnit);
  TCollisionContact oContact;

  // Face of a against b: the deepest point of b's face clipped to a's.
  ASSERT_TRUE(CollideOBBOBB(oA, Box(P(1.5f, 0.2f, 0.3f), kUnit), oContact));
  // The faces reach x = 1 and x = 0.5, so the depth is 0.5 and the contact lies on the second
  // box's face.
  EXPECT_EQ(oContact.m_fDepth, 0.5f);
  EXPECT_TRUE(oContact.m_vNormal.IsEqual(P(1, 0, 0)));
  EXPECT_EQ(oContact.m_vPosition.x, 0.5f);
  // The clipped face spans the common part in y, from 0.2 - 1 = -0.8 up to 1. Where in that area
  // the point falls is left open.
  EXPECT_TRUE(oContact.m_vPosition.y >= -0.8f && oContact.m_vPosition.y <= 1.0f);
  EXPECT_TRUE(oContact.m_vPosition.z >= -0.7f && oContact.m_vPosition.z <= 1.0f);

  // The normal runs from a towards b.
  ASSERT_TRUE(CollideOBBOBB(oA, Box(P(0, -1.75f, 0), kUnit), oContact));
  EXPECT_TRUE(oContact.m_vNormal.IsEqual(P(0, -1, 0)));
  EXPECT_EQ(oContact.m_fDepth, 0.25f);

  // Face of b against a's corner edge (b's axis wins by the edge margin).
  const TMatrix44 oDiamond = OBBoxRotation(0, 0, TMath::PI / 4);
  const TOBBox oDiamondBox = Box(P(0, 0, 0), kUnit, oDiamond);
  // The edge reaches sqrt(2) and the face starts at sqrt(2) + 0.9 - 1, which leaves a depth of
  // 0.1.
  ASSERT_TRUE(CollideOBBOBB(oDiamondBox, Box(P(kRoot2 + 0.9f, 0, 0), kUnit), oContact));
  EXPECT_NEAR(oContact.m_fDepth, 0.1f, 1e-5f);
  OBBoxExpectNear(oContact.m_vNormal, P(1, 0, 0));
  EXPECT_NEAR(oContact.m_vPosition.x, kRoot2, 1e-5f);
  EXPECT_NEAR(oContact.m_vPosition.y, 0.0f, 1e-5f);
  // The touching edge runs along z, and either of its two ends may be chosen, so the sign is
  // ignored.
  EXPECT_NEAR(std::fabs(oContact.m_vPosition.z), 1.0f, 1e-5f);

  // Edge against edge: the contact is midway between the two touching edges.
  ASSERT_TRUE(CollideOBBOBB(oDiamondBox, Box(P(2 * kRoot2 - 0.1f, 0, 0), kUnit, OBBoxRotation(0, TMath::PI / 4, 0)), oContact));
  EXPECT_NEAR(oContact.m_fDepth, 0.1f, 1e-5f);
  OBBoxExpectNear(oContact.m_vNormal, P(1, 0, 0));
  // The edges lie at x = sqrt(2) and sqrt(2) - 0.1, and the contact takes the middle between them.
  OBBoxExpectNear(oContact.m_vPosition, P(kRoot2 - 0.05f, 0, 0));
  EXPECT_EQ(oContact.m_vNormal.w, 1.0f);
}

TEST(TOBBox, SphereAgainstBox)
{
  const TOBBox oBox = Box(P(0, 0, 0), kUnit);
  TCollisionContact oContact;

  // Touching a face.
  EXPECT_TRUE(OBBOverlapsSphere(oBox, TSphere(2, 0, 0, 1)));
  ASSERT_TRUE(CollideOBBSphere(oBox, TSphere(2, 0, 0, 1), oContact));
  // A sphere that just touches is a contact of depth 0, in step with OBBOverlapsSphere.
  EXPECT_EQ(oContact.m_fDepth, 0.0f);
  EXPECT_TRUE(oContact.m_vNormal.IsEqual(P(1, 0, 0)));
  EXPECT_TRUE(oContact.m_vPosition.IsEqual(P(1, 0, 0)));

  EXPECT_FALSE(OBBOverlapsSphere(oBox, TSphere(2.01f, 0, 0, 1)));
  EXPECT_FALSE(CollideOBBSphere(oBox, TSphere(2.01f, 0, 0, 1), oContact));

  // Off a corner.
  ASSERT_TRUE(CollideOBBSphere(oBox, TSphere(2, 2, 0, 2), oContact));
  // The nearest box point is (1, 1, 0), at a distance of sqrt(2) from the centre, and the radius
  // of 2 passes it by the rest. A radius of 1.4 falls just short of 1.414.
  EXPECT_FLOAT_EQ(oContact.m_fDepth, 2 - kRoot2);
  OBBoxExpectNear(oContact.m_vNormal, P(1 / kRoot2, 1 / kRoot2, 0));
  EXPECT_TRUE(oContact.m_vPosition.IsEqual(P(1, 1, 0)));
  EXPECT_FALSE(OBBOverlapsSphere(oBox, TSphere(2, 2, 0, 1.4f)));

  // Centre inside: out through the nearest face, x before y before z on ties.
  struct Case
  {
    TVector3 vCentre;
    TVector4 vNormal;
    float fDepth;
  };
  // With the centre inside, the depth is the way to the nearest face plus the radius: 0.5 + 0.25 =
  // 0.75 in the first row. A coordinate of exactly 0 goes to the negative face, as the centre row
  // shows. The position is then the sphere's centre and not a point on the surface.
  const Case aInside[] = {
      {{0.5f, 0.5f, 0}, P(1, 0, 0), 0.75f},
      {{0, -0.5f, -0.5f}, P(0, -1, 0), 0.75f},
      {{0, 0, 0}, P(-1, 0, 0), 1.25f},
      {{0.25f, 0.25f, 0.75f}, P(0, 0, 1), 0.5f},
      {{1, 0, 0}, P(1, 0, 0), 0.25f},  // on the face: still inside
  };
  for (const Case& rCase : aInside)
  {
    SCOPED_TRACE(::testing::Message() << rCase.vCentre.x << ", " << rCase.vCentre.y << ", " << rCase.vCentre.z);
    ASSERT_TRUE(CollideOBBSphere(oBox, TSphere(rCase.vCentre, 0.25f), oContact));
    EXPECT_TRUE(oContact.m_vNormal.IsEqual(rCase.vNormal));
    EXPECT_EQ(oContact.m_fDepth, rCase.fDepth);
    EXPECT_TRUE(oContact.m_vPosition.IsEqual(TVector4(rCase.vCentre)));
  }

  // A turned box: the normal is the box's axis in world space.
  const TOBBox oTurned = Box(P(0, 0, 0), P(2, 1, 1), OBBoxRotation(0, 0, TMath::PI / 4));
  // The centre is 2.5 out along axis 0, where the box ends at 2, so a radius of 1 reaches 0.5
  // deep.
  ASSERT_TRUE(CollideOBBSphere(oTurned, TSphere(TVector3(2.5f / kRoot2, 2.5f / kRoot2, 0), 1), oContact));
  EXPECT_NEAR(oContact.m_fDepth, 0.5f, 1e-5f);
  OBBoxExpectNear(oContact.m_vNormal, P(1 / kRoot2, 1 / kRoot2, 0));
}

TEST(TOBBox, CapsuleAgainstBox)
{
  const TOBBox oBox = Box(P(0, 0, 0), kUnit);
  TCollisionContact oContact;

  // The core segment runs along x two above the top face.
  const TCapsule oTouching(P(0, 3, 0), P(1, 0, 0), 2.0f, 4.0f);
  // Touching is treated differently by the two routines: the overlap test needs a distance below
  // the radius, while the contact routine accepts an equal one and reports depth 0.
  EXPECT_FALSE(OBBOverlapsCapsule(oBox, oTouching));
  ASSERT_TRUE(CollideOBBCapsule(oBox, oTouching, oContact));
  EXPECT_EQ(oContact.m_fDepth, 0.0f);
  EXPECT_TRUE(oContact.m_vNormal.IsEqual(P(0, 1, 0)));
  EXPECT_EQ(oContact.m_vPosition.y, 1.0f);

  const TCapsule oOverlapping(P(0, 3, 0), P(1, 0, 0), 2.5f, 4.0f);
  EXPECT_TRUE(OBBOverlapsCapsule(oBox, oOverlapping));
  ASSERT_TRUE(CollideOBBCapsule(oBox, oOverlapping, oContact));
  // The segment is 2 away from the top face, so a radius of 2.5 goes 0.5 deep.
  EXPECT_EQ(oContact.m_fDepth, 0.5f);
  EXPECT_TRUE(oContact.m_vNormal.IsEqual(P(0, 1, 0)));

  // A capsule standing beside the box, its end below the top.
  const TCapsule oBeside(P(2.5f, 0, 0), P(0, 1, 0), 1.0f, 1.0f);
  // The segment stands 1.5 from the side face, which is more than the radius of 1.
  EXPECT_FALSE(OBBOverlapsCapsule(oBox, oBeside));
  EXPECT_FALSE(CollideOBBCapsule(oBox, oBeside, oContact));

  // Radius 0 never overlaps, even straight through the box.
  EXPECT_FALSE(OBBOverlapsCapsule(oBox, TCapsule(P(0, 0, 0), P(0, 1, 0), 0.0f, 10.0f)));
}

TEST(TOBBox, SpheresCollide)
{
  TCollisionContact oContact;
  ASSERT_TRUE(CollideSphereSphere(TSphere(1, 2, 3, 1), TSphere(1, 2, 3, 2), oContact));
  // Equal centres give no direction, so the normal falls back to +y, the depth is the sum of the
  // radii and the position is the shared centre.
  EXPECT_TRUE(oContact.m_vNormal.IsEqual(P(0, 1, 0)));
  EXPECT_EQ(oContact.m_fDepth, 3.0f);
  EXPECT_TRUE(oContact.m_vPosition.IsEqual(P(1, 2, 3)));

  // Normal from s2 towards s1; the position midway between the surfaces.
  ASSERT_TRUE(CollideSphereSphere(TSphere(0, 0, 0, 2), TSphere(3, 0, 0, 2), oContact));
  // The normal points at the first sphere, while in the box routines it points away from the first
  // argument. Code that handles both must not mix the two up.
  EXPECT_TRUE(oContact.m_vNormal.IsEqual(P(-1, 0, 0)));
  EXPECT_EQ(oContact.m_fDepth, 1.0f);
  // The surfaces cross the line of centres at x = 2 and x = 1, so the middle is 1.5.
  EXPECT_TRUE(oContact.m_vPosition.IsEqual(P(1.5f, 0, 0)));

  ASSERT_TRUE(CollideSphereSphere(TSphere(0, 0, 0, 1), TSphere(0, 0, 3, 2), oContact));  // touching
  EXPECT_EQ(oContact.m_fDepth, 0.0f);
  EXPECT_TRUE(oContact.m_vPosition.IsEqual(P(0, 0, 1)));
  EXPECT_FALSE(CollideSphereSphere(TSphere(0, 0, 0, 1), TSphere(0, 0, 3.01f, 2), oContact));
}

TEST(TOBBox, ClosestPointsOfSegmentAndBox)
{
  const TOBBox oBox = Box(P(0, 0, 0), kUnit);
  TVector4 vOnSegment, vOnBox;
  ClosestSegmentOBBPoints(P(3, 2, 0), P(2, 3, 0), oBox, vOnSegment, vOnBox);
  // The corner (1, 1, 0) is nearest; projected on the segment it falls exactly halfway.
  EXPECT_TRUE(vOnSegment.IsEqual(P(2.5f, 2.5f, 0)));
  EXPECT_TRUE(vOnBox.IsEqual(P(1, 1, 0)));

  // Through the box: the same point on both.
  ClosestSegmentOBBPoints(P(-3, 0.5f, 0), P(5, 0.5f, 0), oBox, vOnSegment, vOnBox);
  // Each point from x = -1 to 1 has distance 0, and the one reached first from the start of the
  // segment is returned.
  EXPECT_TRUE(vOnSegment.IsEqual(P(-1, 0.5f, 0)));
  EXPECT_TRUE(vOnBox.IsEqual(vOnSegment));
  // A point segment.
  ClosestSegmentOBBPoints(P(3, 0.5f, 4), P(3, 0.5f, 4), oBox, vOnSegment, vOnBox);
  EXPECT_TRUE(vOnSegment.IsEqual(P(3, 0.5f, 4)));
  EXPECT_TRUE(vOnBox.IsEqual(P(1, 0.5f, 1)));

  // Against a fine walk along random segments and turned boxes.
  std::mt19937 oRandom(3);
  // The order in which function arguments are evaluated is unspecified in C++, so the trials can
  // differ between compilers in spite of the fixed seed. The tolerances must therefore hold for
  // the whole ranges.
  std::uniform_real_distribution<float> oCoord(-4.0f, 4.0f), oAngle(-3.0f, 3.0f), oSize(0.2f, 2.0f);
  for (int i = 0; i < 300; i++)
  {
    TOBBox oTurned = Box(P(oCoord(oRandom), oCoord(oRandom), oCoord(oRandom)), P(oSize(oRandom), oSize(oRandom), oSize(oRandom)),
                         OBBoxRotation(oAngle(oRandom), oAngle(oRandom), oAngle(oRandom)));
    TVector4 vP1 = P(oCoord(oRandom), oCoord(oRandom), oCoord(oRandom));
    TVector4 vP2 = P(oCoord(oRandom), oCoord(oRandom), oCoord(oRandom));
    ClosestSegmentOBBPoints(vP1, vP2, oTurned, vOnSegment, vOnBox);

    float fBest = 1e30f;
    for (int k = 0; k <= 2000; k++)
    {
      TVector4 vSample;
      vSample.Lerp3(vP1, vP2, k / 2000.0f);
      TVector4 vNearest;
      oTurned.GetClosestPoint(vSample, vNearest);
      // The sampled minimum can miss the true one by at most half a step. The longest segment is 8
      // sqrt(3), about 13.9, so half a step is about 0.0035, within the tolerance of 0.01 below.
      fBest = std::min(fBest, TVector4::Distance(vSample, vNearest));
    }
    TVector4 vCheck;
    oTurned.GetClosestPoint(vOnSegment, vCheck);
    ASSERT_NEAR(TVector4::Distance(vOnSegment, vOnBox), fBest, 0.01f) << "trial " << i;
    ASSERT_LT(TVector4::Distance(vCheck, vOnBox), 1e-4f) << "trial " << i;  // the box point is the segment point's nearest
  }
}

TEST(TOBBox, Helpers)
{
  // Moving intervals: the box's interval moves, the triangle's stays.
  struct Case
  {
    const char* szName;
    float fSpeed, fTriMin, fTriMax, fBoxMin, fBoxMax;
    // The time window before the call; the routine cuts it down to the times when the two
    // intervals overlap as well.
    float fFirstIn, fLastIn;
    bool bDisjoint;
    float fFirst, fLast;
  };
  // In the first row the box's top at 1 reaches 5 after (5 - 1) / 2 = 2, and its bottom leaves 6
  // after (6 - 0) / 2 = 3. If the intervals never meet, the window stays as it was. In the
  // "already later" row it is narrowed to 4..3 first, and being empty it then counts as disjoint.
  const Case aCases[] = {
      {"above, moving up", 2, 5, 6, 0, 1, -1e30f, 1e30f, false, 2, 3},
      {"above, moving away", -2, 5, 6, 0, 1, -1e30f, 1e30f, true, -1e30f, 1e30f},
      {"above, still", 0, 5, 6, 0, 1, -1e30f, 1e30f, true, -1e30f, 1e30f},
      {"below, moving down", -2, -6, -5, 0, 1, -1e30f, 1e30f, false, 2.5f, 3.5f},
      {"below, moving away", 1, -6, -5, 0, 1, -1e30f, 1e30f, true, -1e30f, 1e30f},
      {"overlapping, still", 0, 0, 1, 0.5f, 2, -1e30f, 1e30f, false, -1e30f, 1e30f},
      {"overlapping, moving up", 1, 0, 1, 0.5f, 2, -1e30f, 1e30f, false, -2, 0.5f},
      {"overlapping, moving down", -1, 0, 1, 0.5f, 2, -1e30f, 1e30f, false, -0.5f, 2},
      {"window already later", 2, 5, 6, 0, 1, 4, 10, true, 4, 3},
      {"window narrowed", 2, 5, 6, 0, 1, 2.5f, 2.75f, false, 2.5f, 2.75f},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szName);
    float fFirst = rCase.fFirstIn, fLast = rCase.fLastIn;
    EXPECT_EQ(MovingIntervalsDisjoint(rCase.fSpeed, rCase.fTriMin, rCase.fTriMax, rCase.fBoxMin, rCase.fBoxMax, fFirst, fLast), rCase.bDisjoint);
    EXPECT_EQ(fFirst, rCase.fFirst);
    EXPECT_EQ(fLast, rCase.fLast);
  }

  float fAlpha = -7, fBeta = -7;
  LineClosestApproach(P(0, 0, 0), P(1, 0, 0), P(3, 2, 5), P(0, 1, 0), fAlpha, fBeta);
  // The lines pass each other at x = 3, y = 0: three steps along the first, and two steps back
  // from y = 2 along the second. The gap of 5 in z does not enter.
  EXPECT_EQ(fAlpha, 3.0f);
  EXPECT_EQ(fBeta, -2.0f);
  // Nearly parallel (1 - uaub^2 <= 0.0001): both 0.
  LineClosestApproach(P(0, 0, 0), P(1, 0, 0), P(3, 2, 5), P(0.99996f, std::sqrt(1 - 0.99996f * 0.99996f), 0), fAlpha, fBeta);
  // 0.99996 squared is about 0.99992, which leaves 0.00008, under the limit. Both outputs are
  // written, so the 3 and -2 from the call before do not survive.
  EXPECT_EQ(fAlpha, 0.0f);
  EXPECT_EQ(fBeta, 0.0f);

  // The edge from (0, 0, 0) to (4, 0, 0) against lines along z.
  TVector4 vOut;
  const TVector4 vEdgeStart = P(0, 0, 0), vEdge = P(4, 0, 0), vAlongZ = P(0, 0, 1);
  // The edge is given as a start and a vector, not as two end points. The position along it is
  // clamped to the edge, so x = -1 gives the start and x = 9 gives the end at 4.
  ClosestEdgePointToLine(P(1, 3, 7), vEdge, vOut, vEdgeStart, vAlongZ);
  EXPECT_TRUE(vOut.IsEqual(P(1, 0, 0)));
  ClosestEdgePointToLine(P(-1, 3, 7), vEdge, vOut, vEdgeStart, vAlongZ);
  EXPECT_TRUE(vOut.IsEqual(vEdgeStart));
  ClosestEdgePointToLine(P(9, 3, 7), vEdge, vOut, vEdgeStart, vAlongZ);
  EXPECT_TRUE(vOut.IsEqual(P(4, 0, 0)));
  ClosestEdgePointToLine(P(9, 3, 7), vEdge, vOut, vEdgeStart, P(1, 0, 0));  // parallel
  EXPECT_TRUE(vOut.IsEqual(vEdgeStart));

  // sqrt(9 + 16 + 144) = 13; the w of 100 is ignored.
  EXPECT_EQ(Length3(TVector4(3, 4, 12, 100)), 13.0f);
}

TEST(TOBBox, ClipQuadToRect)
{
  // Half sizes of a rectangle centred on the origin, so it spans -1 to 1 both ways.
  const float afH[2] = {1, 1};
  // Room for eight points of two floats each, the most that clipping four corners against four
  // sides can give. The return value tells how many are filled.
  float afOut[16];

  const float afInside[8] = {-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f, -0.5f};
  ASSERT_EQ(ClipQuadToRect(afH, afInside, afOut), 4);
  EXPECT_EQ(std::memcmp(afOut, afInside, sizeof(afInside)), 0);

  // Larger than the rectangle: the rectangle's corners.
  const float afCovering[8] = {-2, -2, -2, 2, 2, 2, 2, -2};
  ASSERT_EQ(ClipQuadToRect(afH, afCovering, afOut), 4);
  const float afCorners[8] = {1, 1, 1, -1, -1, -1, -1, 1};
  EXPECT_EQ(std::memcmp(afOut, afCorners, sizeof(afCorners)), 0);

  // Exactly the rectangle: points on its edges are outside, but the
  // crossings put them back.
  const float afSame[8] = {-1, -1, -1, 1, 1, 1, 1, -1};
  EXPECT_EQ(ClipQuadToRect(afH, afSame, afOut), 4);

  // A diamond loses its four corners: an octagon, the most there can be.
  const float afDiamond[8] = {0, -1.5f, 1.5f, 0, 0, 1.5f, -1.5f, 0};
  // The outline is |x| + |y| = 1.5. Each tip sticks out past 1 and is replaced by two crossings,
  // while the rectangle's corners, with a sum of 2, lie outside the diamond and add nothing.
  ASSERT_EQ(ClipQuadToRect(afH, afDiamond, afOut), 8);
  for (int i = 0; i < 8; i++)
  {
    EXPECT_LE(std::fabs(afOut[i * 2]), 1.0f);
    EXPECT_LE(std::fabs(afOut[i * 2 + 1]), 1.0f);
  }

  const float afOutside[8] = {5, 0, 6, 0, 6, 1, 5, 1};
  EXPECT_EQ(ClipQuadToRect(afH, afOutside, afOut), 0);
}

namespace {

// A large floor triangle around the origin facing up.
const TCollisionTriangle kFloor(P(-20, 0, -20), P(-20, 0, 40), P(40, 0, -20), P(0, 1, 0));

}  // namespace

TEST(TOBBox, SweepBoxOntoTriangle)
{
  const TOBBox oBox = Box(P(0, 5, 0), kUnit);
  TVector4 vPoint = kOBBoxUntouched, vNormal = kOBBoxUntouched;
  // The underside starts at y = 4 and moves 8 down, so it meets the floor halfway.
  EXPECT_EQ(SweepOBBTriangle(oBox, TVector4(0, -8, 0, 0), kFloor, vPoint, vNormal), 0.5f);
  EXPECT_TRUE(vPoint.IsEqual(P(1, 0, 1)));  // the lowest corner, + extent on ties
  EXPECT_TRUE(vNormal.IsEqual(P(0, 1, 0)));

  // Here the motion is given by an end box; its centre is 8 lower, so the result must be the same.
  EXPECT_EQ(SweepOBBToOBBTriangle(oBox, Box(P(0, -3, 0), kUnit), kFloor, vPoint, vNormal), 0.5f);

  struct Case
  {
    const char* szName;
    TVector4 vCentre, vMotion;
  };
  // A hit needs a fraction strictly between 0 and 1. Ending exactly on the floor (4 / 4 = 1),
  // starting in contact and starting inside all count as no hit, so a caller must deal with boxes
  // already touching by other means.
  const Case aMisses[] = {
      {"contact exactly at 1", P(0, 5, 0), TVector4(0, -4, 0, 0)},
      {"short of the floor", P(0, 5, 0), TVector4(0, -3, 0, 0)},
      {"touching at the start", P(0, 1, 0), TVector4(0, -4, 0, 0)},
      {"intersecting at the start", P(0, 0.5f, 0), TVector4(0, -4, 0, 0)},
      {"moving along the floor", P(0, 5, 0), TVector4(8, 0, 0, 0)},
      {"moving away", P(0, 5, 0), TVector4(0, 8, 0, 0)},
      {"no motion", P(0, 5, 0), TVector4(0, 0, 0, 0)},
      {"beside the triangle", P(-30, 5, 0), TVector4(0, -8, 0, 0)},
  };
  for (const Case& rCase : aMisses)
  {
    SCOPED_TRACE(rCase.szName);
    vPoint = vNormal = kOBBoxUntouched;
    EXPECT_EQ(SweepOBBTriangle(Box(rCase.vCentre, kUnit), rCase.vMotion, kFloor, vPoint, vNormal), 2.0f);
    EXPECT_TRUE(vPoint.IsEqual(kOBBoxUntouched));
    EXPECT_TRUE(vNormal.IsEqual(kOBBoxUntouched));
  }
}

TEST(TOBBox, SweepBoxAxisContactNormalFacesTheBox)
{
  // A triangle in y = 0 whose tip (3, 0, 0) meets the box's +x face at
  // half time. The box straddles the triangle's plane, so the box's own
  // axis separates last; the normal must not depend on which way that axis
  // points.
  const TCollisionTriangle oTri(P(3, 0, 0), P(6, 0, 3), P(6, 0, -3), P(0, 1, 0));
  const TMatrix44 oHalfTurn = Axes(TVector3(-1, 0, 0), TVector3(0, 1, 0), TVector3(0, 0, -1));
  // The cast gives both list entries one type, since IDENTITY is writable and its address alone
  // would be a non-const pointer. The half turn flips axis 0 while the box fills the same space.
  for (const TMatrix44* pRotation : {static_cast<const TMatrix44*>(&TMatrix44::IDENTITY), &oHalfTurn})
  {
    TVector4 vPoint, vNormal;
    // The face at x = 1 has 2 to go to the tip at 3 and moves 4, hence 0.5.
    EXPECT_EQ(SweepOBBTriangle(Box(P(0, 0, 0), kUnit, *pRotation), TVector4(4, 0, 0, 0), oTri, vPoint, vNormal), 0.5f);
    EXPECT_TRUE(vPoint.IsEqual(P(3, 0, 0)));
    EXPECT_TRUE(vNormal.IsEqual(P(-1, 0, 0)));
  }
}

TEST(TOBBox, CollideBoxWithTriangle)
{
  // Extents whose length (the sweep distance) is exact: 3.
  const TVector4 vExtents = P(2, 1, 2);
  TVector4 vPoint, vNormal;
  const TOBBox oSunk = Box(P(0, 0.5f, 0), vExtents);
  ASSERT_EQ(oSunk.GetBoundingRadius(), 3.0f);
  // The figure fits a sweep down from 3 above: the underside starts at 2.5 and travels 3. The part
  // left over, 0.5 of 3, is how deep the box is sunk.
  EXPECT_EQ(CollideOBBTriangle(oSunk, kFloor, vPoint, vNormal), 2.5f / 3.0f);
  EXPECT_TRUE(vNormal.IsEqual(P(0, 1, 0)));
  OBBoxExpectNear(vPoint, P(2, 0, 2));

  // Resting on the floor (contact exactly at 1) or above it: no contact.
  vPoint = vNormal = kOBBoxUntouched;
  // At rest the sweep would touch after exactly 3 / 3 = 1, which does not count as a hit.
  EXPECT_EQ(CollideOBBTriangle(Box(P(0, 1, 0), vExtents), kFloor, vPoint, vNormal), 2.0f);
  EXPECT_EQ(CollideOBBTriangle(Box(P(0, 3, 0), vExtents), kFloor, vPoint, vNormal), 2.0f);
  EXPECT_TRUE(vPoint.IsEqual(kOBBoxUntouched));
}

namespace {

// Largest gap between the box (moved by an offset) and the triangle over
// the thirteen separating axes, in double precision: positive when apart,
// 0 when touching.
double SeparatingGap(const TOBBox& a_rBox, const TVector4& a_rOffset, const TCollisionTriangle& a_rTri)
{
  struct V
  {
    double x, y, z;
  };
  // The inputs are widened to double, so rounding in the test stays well below the tolerances used
  // with it.
  auto fnV = [](const TVector4& a_rVec) { return V{a_rVec.x, a_rVec.y, a_rVec.z}; };
  auto fnDot = [](const V& a, const V& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
  auto fnCross = [](const V& a, const V& b) { return V{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; };
  auto fnSub = [](const V& a, const V& b) { return V{a.x - b.x, a.y - b.y, a.z - b.z}; };

  V aCorner[3] = {fnV(a_rTri.m_avCorners[0]), fnV(a_rTri.m_avCorners[1]), fnV(a_rTri.m_avCorners[2])};
  V aAxis[3] = {fnV(a_rBox.GetAxis(0)), fnV(a_rBox.GetAxis(1)), fnV(a_rBox.GetAxis(2))};
  double adExtent[3] = {a_rBox.GetExtents().x, a_rBox.GetExtents().y, a_rBox.GetExtents().z};
  V vCentre = fnV(a_rBox.GetPosition() + a_rOffset);

  // One triangle normal, three box axes and nine cross products of a triangle edge with a box
  // axis.
  V aTests[13];
  int iCount = 0;
  aTests[iCount++] = fnCross(fnSub(aCorner[1], aCorner[0]), fnSub(aCorner[2], aCorner[0]));
  for (int k = 0; k < 3; k++) aTests[iCount++] = aAxis[k];
  V aEdges[3] = {fnSub(aCorner[1], aCorner[0]), fnSub(aCorner[2], aCorner[1]), fnSub(aCorner[0], aCorner[2])};
  for (const V& rEdge : aEdges)
    for (int k = 0; k < 3; k++) aTests[iCount++] = fnCross(rEdge, aAxis[k]);

  double dGap = -1e30;
  for (V vAxis : aTests)
  {
    double dLen = std::sqrt(fnDot(vAxis, vAxis));
    // An edge parallel to a box axis gives a cross product near zero. Dividing by its length would
    // produce a random direction, so the axis is left out.
    if (dLen < 1e-6) continue;
    // Unit length turns the gaps into distances, so the largest over different axes is meaningful.
    vAxis = V{vAxis.x / dLen, vAxis.y / dLen, vAxis.z / dLen};
    double dTriMin = 1e30, dTriMax = -1e30;
    for (const V& rCorner : aCorner)
    {
      dTriMin = std::min(dTriMin, fnDot(vAxis, rCorner));
      dTriMax = std::max(dTriMax, fnDot(vAxis, rCorner));
    }
    double dC = fnDot(vAxis, vCentre), dR = 0;
    // Half the width of the box's shadow on this axis; the absolute value makes it independent of
    // which way the box axes point.
    for (int k = 0; k < 3; k++) dR += std::fabs(fnDot(vAxis, aAxis[k])) * adExtent[k];
    // One of the two terms is positive when the shadows are apart, on whichever side. The maximum
    // over the axes is kept because a single separating axis is enough to prove a gap.
    dGap = std::max(dGap, std::max(dTriMin - (dC + dR), (dC - dR) - dTriMax));
  }
  return dGap;
}

}  // namespace

TEST(TOBBox, SweepFindsTheFirstTouch)
{
  std::mt19937 oRandom(11);
  std::uniform_real_distribution<float> oCoord(-3.0f, 3.0f), oAngle(-3.0f, 3.0f), oSize(0.2f, 1.5f), oMotion(-8.0f, 8.0f);
  int iHits = 0, iOffAxisNormals = 0;
  for (int i = 0; i < 3000; i++)
  {
    TOBBox oBox = Box(P(oCoord(oRandom), oCoord(oRandom), oCoord(oRandom)), P(oSize(oRandom), oSize(oRandom), oSize(oRandom)),
                      OBBoxRotation(oAngle(oRandom), oAngle(oRandom), oAngle(oRandom)));
    TVector4 avCorners[3];
    for (TVector4& rCorner : avCorners) rCorner = P(oCoord(oRandom) * 2, oCoord(oRandom) * 2, oCoord(oRandom) * 2);
    TVector4 vNormal;
    vNormal.CrossProduct(avCorners[1] - avCorners[0], avCorners[2] - avCorners[0]);
    // Skips thin triangles, whose cross product is shorter than 0.1: their normal would be too
    // inaccurate to test against.
    if (vNormal.MagnitudeSq() < 0.01f) continue;
    vNormal.Normalise();
    TCollisionTriangle oTri(avCorners[0], avCorners[1], avCorners[2], vNormal);
    TVector4 vMotion(oMotion(oRandom), oMotion(oRandom), oMotion(oRandom), 0);

    double dStartGap = SeparatingGap(oBox, TVector4(0, 0, 0, 0), oTri);
    // Within this margin rounding decides whether the start counts as touching, so no answer could
    // be demanded.
    if (std::fabs(dStartGap) < 1e-3) continue;  // touching at the start: too close to call

    TVector4 vPoint = kOBBoxUntouched, vContactNormal = kOBBoxUntouched;
    float t = SweepOBBTriangle(oBox, vMotion, oTri, vPoint, vContactNormal);
    if (dStartGap < 0)
    {
      ASSERT_EQ(t, 2.0f) << "trial " << i;  // intersecting at the start
      continue;
    }
    // A reported miss is checked at 51 positions along the motion. The small negative limit allows
    // for grazing contact and float rounding.
    if (t == 2.0f)
    {
      // Never closer than touching anywhere along the sweep.
      for (int k = 0; k <= 50; k++) ASSERT_GT(SeparatingGap(oBox, vMotion * (k / 50.0f), oTri), -1e-4) << "trial " << i;
      continue;
    }
    iHits++;
    ASSERT_TRUE(t > 0.0f && t < 1.0f) << "trial " << i;
    // At the reported time the gap must be zero, and the earlier positions sampled below must not
    // overlap. Together they show that this is the first touch and not a later one.
    ASSERT_NEAR(SeparatingGap(oBox, vMotion * t, oTri), 0.0, 1e-4) << "trial " << i;
    for (int k = 0; k < 50; k++) ASSERT_GT(SeparatingGap(oBox, vMotion * (t * k / 50.0f), oTri), -1e-4) << "trial " << i;
    ASSERT_NEAR(vContactNormal.Magnitude(), 1.0f, 1e-5f) << "trial " << i;

    // A dot product of 1 or -1 between unit vectors means that they are parallel. A normal
    // parallel neither to the triangle's normal nor to a box axis must come from a pair of edges.
    bool bAxis = std::fabs(std::fabs(TVector4::DotProduct3(vContactNormal, vNormal)) - 1) < 1e-5f;
    for (int k = 0; k < 3; k++) bAxis = bAxis || std::fabs(std::fabs(TVector4::DotProduct3(vContactNormal, oBox.GetAxis(k))) - 1) < 1e-5f;
    if (!bAxis) iOffAxisNormals++;
  }
  // The sample must reach every kind of axis, edge pairs included.
  EXPECT_GT(iHits, 100);
  EXPECT_GT(iOffAxisNormals, 10);
}
