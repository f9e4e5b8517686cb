/*
 * Pins down the plane and sphere arithmetic with small hand-checked values. A plane holds the
 * points p with normal . p = d, and a sphere is a centre plus a radius. Both can be viewed as a
 * four-float vector whose w is d or the radius, which the tests use to compare whole objects.
 * ComparePlane links the two types by classifying a sphere against a plane.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <type_traits>

#include "Math/TPlane.h"
#include "Math/TSphere.h"

using namespace Vorlen;

// AsVector4 depends on this layout: d and the radius must directly follow three 4-byte floats to
// land on w.
static_assert(offsetof(TPlane, m_fD) == 12 && offsetof(TSphere, m_fRadius) == 12);
static_assert(std::is_trivially_copyable_v<TPlane> && std::is_trivially_copyable_v<TSphere>);

TEST(TPlane, BuildFromNormalAndPoint)
{
  TPlane oPlane(TVector3(0, 1, 0), TVector3(3, 2, 1));
  // d is normal . point: 0*3 + 1*2 + 0*1 = 2.
  EXPECT_EQ(oPlane.GetD(), 2.0f);

  TVector3 vPoint;
  oPlane.GetPoint(vPoint);
  EXPECT_EQ(vPoint.x, 0.0f);
  EXPECT_EQ(vPoint.y, 2.0f);
  EXPECT_EQ(vPoint.z, 0.0f);

  // The signed distance is 7 - 2 = 5, and taking 5 normals off the point leaves y = 2.
  TVector4 vFoot = oPlane.ProjectPoint(TVector4(3, 7, 1, 1));
  EXPECT_TRUE(vFoot.IsEqual(TVector4(3, 2, 1, 1)));
  vFoot = oPlane.ProjectPoint(TVector4(3, -7, 1, 5));  // w is always 1
  EXPECT_TRUE(vFoot.IsEqual(TVector4(3, 2, 1, 1)));

  // The normal can change without touching d; SetPoint recomputes it.
  oPlane.SetNormal(1, 0, 0);
  EXPECT_EQ(oPlane.GetD(), 2.0f);
  oPlane.SetPoint(TVector3(5, 0, 0));
  EXPECT_EQ(oPlane.GetD(), 5.0f);
}

TEST(TPlane, NegateAndVectorView)
{
  TPlane oPlane(0, 1, 0, 2);
  oPlane.Negate();
  EXPECT_TRUE(oPlane.AsVector4().IsEqual(TVector4(0, -1, 0, -2)));

  TPlane oOther;
  oOther.Negate(TPlane(TVector4(1, 0, 0, -3)));
  EXPECT_TRUE(oOther.AsVector4().IsEqual(TVector4(-1, 0, 0, 3)));

  // The views return references into the plane, so these writes change d and the normal
  // themselves.
  oOther.AsVector4().w = 4;
  EXPECT_EQ(oOther.GetD(), 4.0f);
  oOther.AsNormal().y = 6;
  EXPECT_EQ(oOther.GetNormal().y, 6.0f);
}

TEST(TSphere, ComparePlane)
{
  EXPECT_EQ(TPlane::PlaneComparison_InFront, -1);
  EXPECT_EQ(TPlane::PlaneComparison_Intersects, 0);
  EXPECT_EQ(TPlane::PlaneComparison_Behind, 1);

  const TPlane oPlane(TVector3(0, 1, 0), 2.0f);
  struct Case
  {
    float fCentreY, fRadius;
    TPlane::PlaneComparison eExpected;
  };
  // With normal +y and d = 2 the signed distance is y - 2, and x and z drop out. At y = 3.5 it is
  // 1.5, more than radius 1, so in front; at 0.5 it is -1.5, so behind. A distance equal to the
  // radius still intersects.
  const Case aCases[] = {
      {3.0f, 1.0f, TPlane::PlaneComparison_Intersects},  // just touching
      {3.5f, 1.0f, TPlane::PlaneComparison_InFront},
      {0.5f, 1.0f, TPlane::PlaneComparison_Behind},
      {1.0f, 1.0f, TPlane::PlaneComparison_Intersects},
      {2.0f, 0.0f, TPlane::PlaneComparison_Intersects},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.fCentreY);
    TSphere oSphere(7, rCase.fCentreY, -3, rCase.fRadius);
    EXPECT_EQ(oSphere.ComparePlane(oPlane), rCase.eExpected);
  }
}

TEST(TSphere, UnionEnclosesBoth)
{
  const TSphere oSmall(0, 0, 0, 1);
  const TSphere oLarge(10, 0, 0, 2);
  TSphere oUnion;
  oUnion.Union(oSmall, oLarge);
  // Along x the spheres span -1 to 12, so the radius is 13 / 2 = 6.5 and the centre 5.5.
  EXPECT_TRUE(oUnion.AsVector4().IsEqual(TVector4(5.5f, 0, 0, 6.5f)));
  oUnion.Union(oLarge, oSmall);
  EXPECT_TRUE(oUnion.AsVector4().IsEqual(TVector4(5.5f, 0, 0, 6.5f)));

  // One holds the other: the larger is the union, either way round.
  const TSphere oOuter(0, 0, 0, 5);
  const TSphere oInner(1, 0, 0, 1);
  oUnion.Union(oOuter, oInner);
  EXPECT_TRUE(oUnion.AsVector4().IsEqual(oOuter.AsVector4()));
  oUnion.Union(oInner, oOuter);
  EXPECT_TRUE(oUnion.AsVector4().IsEqual(oOuter.AsVector4()));

  // The result may be an argument.
  TSphere oSelf = oSmall;
  oSelf.Union(oSelf, oLarge);
  EXPECT_TRUE(oSelf.AsVector4().IsEqual(TVector4(5.5f, 0, 0, 6.5f)));
}

TEST(TSphere, UnionOfIdenticalSpheresIsThatSphere)
{
  const TSphere oSphere(1, 2, 3, 4);
  TSphere oUnion;
  // The centres coincide, so there is no direction between them to normalise; dividing by that
  // zero distance would give NaN.
  oUnion.Union(oSphere, oSphere);
  EXPECT_TRUE(oUnion.AsVector4().IsEqual(oSphere.AsVector4()));
}

TEST(TSphere, AccessorsAndSetters)
{
  TSphere oSphere;
  oSphere.Set(TVector4(1, 2, 3, 4));
  EXPECT_EQ(oSphere.GetOrigin().z, 3.0f);
  oSphere.GetRadius() = 9;
  const TSphere& rConst = oSphere;
  EXPECT_EQ(rConst.GetRadius(), 9.0f);
  oSphere.Set(TVector3(5, 6, 7), 8);
  EXPECT_TRUE(oSphere.AsVector4().IsEqual(TVector4(5, 6, 7, 8)));
}
