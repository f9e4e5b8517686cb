/*
 * Checks the vector types with exact and tolerance comparisons: constants, normalisation,
 * arithmetic, comparisons, angles, projections, rotations and memory views. Each test builds its
 * own vectors and shares no state with the others, so they can run in any order. Values go through
 * the ExpectVec overloads where the float result must be exact, and through EXPECT_NEAR where
 * rounding may show. Much of the TVector4 part pins down what happens to w, using different w
 * values in the operands so that the source of the result's w can be told.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <type_traits>

#include "Math/TVector2.h"
#include "Math/TVector3.h"
#include "Math/TVector4.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

// Compares with ==, so a result that is off by one rounding step fails, while -0 passes for 0. The
// overload is picked by the vector type.
void ExpectVec(const TVector2& a_rVec, float a_fX, float a_fY)
{
  EXPECT_EQ(a_rVec.x, a_fX);
  EXPECT_EQ(a_rVec.y, a_fY);
}

void ExpectVec(const TVector3& a_rVec, float a_fX, float a_fY, float a_fZ)
{
  EXPECT_EQ(a_rVec.x, a_fX);
  EXPECT_EQ(a_rVec.y, a_fY);
  EXPECT_EQ(a_rVec.z, a_fZ);
}

void ExpectVec(const TVector4& a_rVec, float a_fX, float a_fY, float a_fZ, float a_fW)
{
  EXPECT_EQ(a_rVec.x, a_fX);
  EXPECT_EQ(a_rVec.y, a_fY);
  EXPECT_EQ(a_rVec.z, a_fZ);
  EXPECT_EQ(a_rVec.w, a_fW);
}

}  // namespace

static_assert(std::is_trivially_copyable_v<TVector2> && std::is_trivially_copyable_v<TVector3> && std::is_trivially_copyable_v<TVector4>);
// A plain "TVector4 v;" therefore leaves the components unset, and the tests below write such a
// vector before they read it.
static_assert(std::is_trivially_default_constructible_v<TVector4>);
// Pins x, y, z and w to consecutive floats, which indexing the vector as an array relies on.
static_assert(offsetof(TVector4, w) == 12 && offsetof(TVector3, z) == 8);

TEST(TVector, Constants)
{
  ExpectVec(TVector2::VEC_ZERO, 0, 0);
  ExpectVec(TVector2::VEC_NEGX, -1, 0);
  ExpectVec(TVector2::VEC_POSY, 0, 1);
  ExpectVec(TVector3::VEC_NEGZ, 0, 0, -1);
  ExpectVec(TVector3::VEC_POSY, 0, 1, 0);
  // Diagonals have unit length: 0.5 + 0.5 = 1 under the root, so both non-zero components are the
  // root of 0.5.
  const float fHalfRoot = std::sqrt(0.5f);
  EXPECT_EQ(fHalfRoot, 0.70710677f);
  ExpectVec(TVector3::VEC_POSXPOSZ, fHalfRoot, 0, fHalfRoot);
  ExpectVec(TVector3::VEC_POSXNEGZ, fHalfRoot, 0, -fHalfRoot);
  ExpectVec(TVector3::VEC_NEGXPOSZ, -fHalfRoot, 0, fHalfRoot);
  ExpectVec(TVector3::VEC_NEGXNEGZ, -fHalfRoot, 0, -fHalfRoot);
  // The four-component constants carry w = 1, even the zero one.
  ExpectVec(TVector4::VEC_ZERO, 0, 0, 0, 1);
  ExpectVec(TVector4::VEC_NEGX, -1, 0, 0, 1);
  ExpectVec(TVector4::VEC_POSZ, 0, 0, 1, 1);
}

TEST(TVector, NormalisingAZeroVectorGivesTheDocumentedAxis)
{
  // Counts asserts for the whole test; the check at the end requires that zero input raises none.
  testsupport::TAssertCounter oCounter;

  TVector2 v2(0, 0);
  v2.Normalize();
  ExpectVec(v2, 1, 0);
  // Normalize has just turned v2 into (1, 0), so it must be zeroed again before the variant that
  // returns the length is tried.
  v2.Set(0, 0);
  EXPECT_EQ(v2.NormalizeMag(), 0.0f);
  ExpectVec(v2, 1, 0);

  TVector3 v3(0, 0, 0);
  v3.Normalize();
  ExpectVec(v3, 0, 0, 1);

  // The zero test looks at x, y and z only: w = 5 does not count as length and comes through
  // unchanged.
  TVector4 v4(0, 0, 0, 5);
  v4.Normalise();
  ExpectVec(v4, 0, 0, 1, 5);
  v4.Set(0, 0, 0, 5);
  EXPECT_EQ(v4.NormaliseMag(), 0.0f);
  ExpectVec(v4, 0, 0, 1, 5);

  // The four-component form has no fallback axis; a zero vector stays zero.
  v4.Set(0, 0, 0, 0);
  v4.Normalise4();
  ExpectVec(v4, 0, 0, 0, 0);

  // Only x and z are measured, so y = 3 still gives length 0. The fallback is +z, and y is cleared
  // as well.
  v4.Set(0, 3, 0, 1);
  EXPECT_EQ(v4.NormaliseXZ(), 0.0f);
  ExpectVec(v4, 0, 0, 1, 1);

  EXPECT_EQ(oCounter.Count(), 0);
}

TEST(TVector, NormalisingNonZeroVectors)
{
  TVector2 v2(3, 4);
  // The returned value is the length before scaling: 9 + 16 = 25, root 5.
  EXPECT_EQ(v2.NormalizeMag(), 5.0f);
  EXPECT_NEAR(v2.x, 0.6f, 1e-7f);
  EXPECT_NEAR(v2.y, 0.8f, 1e-7f);

  TVector4 v4(0, 3, 4, 7);
  EXPECT_EQ(v4.NormaliseMag(), 5.0f);
  EXPECT_EQ(v4.w, 7.0f);
  EXPECT_NEAR(v4.Magnitude(), 1.0f, 1e-6f);

  // The length comes from x and z, 9 + 16 = 25, root 5. y = 9 is dropped to 0 rather than scaled,
  // and w stays 2.
  v4.Set(3, 9, 4, 2);
  EXPECT_EQ(v4.NormaliseXZ(), 5.0f);
  ExpectVec(v4, 3.0f / 5.0f, 0, 4.0f / 5.0f, 2);

  v4.Set(2, 0, 0, 2);
  // Here w is part of the length: 2 / sqrt(4 + 4) is about 0.7071 for both x and w.
  v4.Normalise4();
  EXPECT_NEAR(v4.x, std::sqrt(0.5f), 1e-7f);
  EXPECT_NEAR(v4.w, std::sqrt(0.5f), 1e-7f);
}

TEST(TVector4, WComesFromTheFirstOperand)
{
  const TVector4 vA(1, 2, 3, 7);
  const TVector4 vB(1, 1, 1, 9);

  ExpectVec(vA + vB, 2, 3, 4, 7);
  ExpectVec(vA - vB, 0, 1, 2, 7);
  ExpectVec(vA * vB, 1, 2, 3, 7);
  ExpectVec(vA * 2.0f, 2, 4, 6, 7);
  ExpectVec(vA + TVector3(1, 1, 1), 2, 3, 4, 7);

  TVector4 v;
  // The operands are the other way round than above, so w = 9 shows that the argument order
  // decides it.
  v.Add(vB, vA);
  ExpectVec(v, 2, 3, 4, 9);
  v.Substract(vA, vB);
  ExpectVec(v, 0, 1, 2, 7);
  v.Multiply(vB, 3.0f);
  ExpectVec(v, 3, 3, 3, 9);
  v.Negate(vA);
  ExpectVec(v, -1, -2, -3, 7);
  // Fills v with a w that neither operand has, so that the 7 after Lerp3 can only have come from
  // vA.
  v.Set(4, 4, 4, 4);
  v.Lerp3(vA, vB, 0.5f);
  ExpectVec(v, 1, 1.5f, 2, 7);
  // Lerp4 blends w too: 7 + 0.5 * (9 - 7) = 8.
  v.Lerp4(vA, vB, 0.5f);
  ExpectVec(v, 1, 1.5f, 2, 8);
  v.CrossProduct(TVector4(1, 0, 0, 5), TVector4(0, 1, 0, 6));
  ExpectVec(v, 0, 0, 1, 5);

  // In place: w is left alone.
  v = vA;
  v.Add(vB);
  ExpectVec(v, 2, 3, 4, 7);
  v -= vB;
  ExpectVec(v, 1, 2, 3, 7);
  v.Negate();
  ExpectVec(v, -1, -2, -3, 7);
  v.Abs();
  ExpectVec(v, 1, 2, 3, 7);
  v.Set(-1, -2, -3, -4);
  v.Abs(TVector4(-5, 6, -7, -8));  // keeps its own w
  ExpectVec(v, 5, 6, 7, -4);

  // The 4 forms work on all components.
  v = vA;
  v.Add4(vB);
  ExpectVec(v, 2, 3, 4, 16);
  // w takes part: 7 - 9 = -2, after 7 + 9 = 16 for Add4.
  v.Substract4(vA, vB);
  ExpectVec(v, 0, 1, 2, -2);
  v.Negate4();
  ExpectVec(v, 0, -1, -2, 2);
  v.Multiply4(0.5f);
  ExpectVec(v, 0, -0.5f, -1, 1);
  v.Set(-1, 2, -3, -4);
  v.Abs4();
  ExpectVec(v, 1, 2, 3, 4);
  // A zero divisor leaves the vector unchanged instead of producing infinities.
  v.Divide4(0.0f);
  ExpectVec(v, 1, 2, 3, 4);
  v.Divide4(2.0f);
  ExpectVec(v, 0.5f, 1, 1.5f, 2);
}

TEST(TVector4, ConversionFromTVector3SetsWToOne)
{
  const TVector3 v3(1, 2, 3);
  TVector4 v4(v3);
  ExpectVec(v4, 1, 2, 3, 1);
  // The 5 is put into w so that a conversion which left w alone would be noticed.
  v4.Set(0, 0, 0, 5);
  v4.Set(v3);
  ExpectVec(v4, 1, 2, 3, 1);
  v4.Set(0, 0, 0, 5);
  v4 = v3;
  ExpectVec(v4, 1, 2, 3, 1);
}

TEST(TVector4, ComparisonsAndTests)
{
  const TVector4 vA(1, 2, 3, 4);
  const TVector4 vB(1, 2, 3, 5);
  // operator== ignores w (4 against 5), while IsEqual includes it.
  EXPECT_TRUE(vA == vB);
  EXPECT_FALSE(vA.IsEqual(vB));
  EXPECT_TRUE(vA.IsEqual(TVector4(1, 2, 3, 4)));

  // The tolerance itself is still accepted: |0.1| passes against 0.1. w is tested too, as the 0.11
  // case shows.
  EXPECT_TRUE(TVector4(0.1f, -0.1f, 0, 0.05f).IsZero4(0.1f));
  EXPECT_FALSE(TVector4(0, 0, 0, 0.11f).IsZero4(0.1f));

  // The lower bound is excluded, the upper one included.
  const float fLow = 1.0f - 0.05f, fHigh = 1.0f + 0.05f;
  EXPECT_FALSE(TVector4(fLow, 0, 0, 9).isNormalised());
  EXPECT_TRUE(TVector4(fHigh, 0, 0, 9).isNormalised());
  EXPECT_TRUE(TVector4(0, 1, 0, 9).isNormalised());
  EXPECT_FALSE(TVector4(0, 1.2f, 0, 1).isNormalised());
  // The tolerance applies to the length, not its square: 1.2 is within 1.25, whereas 1.44 would
  // not be.
  EXPECT_TRUE(TVector4(0, 1.2f, 0, 1).isNormalised(0.25f));

  EXPECT_TRUE(TVector2(1, 2) == TVector2(1, 2));
  // TVector2 compares with a tolerance that lies between 0.000009 and 0.00002.
  EXPECT_TRUE(TVector2(1, 2).IsEqual(TVector2(1.000009f, 2)));
  EXPECT_FALSE(TVector2(1, 2).IsEqual(TVector2(1.00002f, 2)));
  EXPECT_TRUE(TVector3(1, 2, 3).Equals(TVector3(1, 2, 3)));
  EXPECT_FALSE(TVector3(1, 2, 3).Equals(TVector3(1, 2, 3.0001f)));
}

TEST(TVector, ScalarDivisionMultipliesByTheReciprocal)
{
  // 5 / 3 and 5 * (1 / 3) differ in single precision.
  const float fThird = 1.0f / 3.0f;
  // Stops the test if both ways of dividing gave the same float, since the checks below could then
  // not tell them apart.
  ASSERT_NE(5.0f / 3.0f, 5.0f * fThird);

  TVector2 v2(5, 7);
  v2.Divide(3.0f);
  ExpectVec(v2, 5.0f * fThird, 7.0f * fThird);
  TVector3 v3(5, 7, 10);
  // Source and destination are the same vector.
  v3.Divide(v3, 3.0f);
  ExpectVec(v3, 5.0f * fThird, 7.0f * fThird, 10.0f * fThird);
  TVector4 v4(5, 7, 10, 5);
  ExpectVec(v4 / 3.0f, 5.0f * fThird, 7.0f * fThird, 10.0f * fThird, 5);
  v4 /= 3.0f;
  ExpectVec(v4, 5.0f * fThird, 7.0f * fThird, 10.0f * fThird, 5);

  // Componentwise division is a true division.
  TVector4 vQuotient = TVector4(5, 7, 10, 1) / TVector4(3, 3, 3, 3);
  // w is 1 from the first operand, not 1 / 3.
  ExpectVec(vQuotient, 5.0f / 3.0f, 7.0f / 3.0f, 10.0f / 3.0f, 1);
}

TEST(TVector, LengthsDistancesAndProducts)
{
  EXPECT_EQ(TVector3(2, 3, 6).Magnitude(), 7.0f);
  EXPECT_EQ(TVector3::Distance(TVector3(1, 1, 1), TVector3(3, 4, 7)), 7.0f);
  EXPECT_EQ(TVector2::DistanceSq(TVector2(1, 1), TVector2(4, 5)), 25.0f);

  const TVector4 vA(1, 2, 3, 4);
  const TVector4 vB(2, 3, 4, 5);
  EXPECT_EQ(vA.MagnitudeSq(), 14.0f);
  // 1 + 4 + 9 = 14 without w; adding 16 for w makes 30.
  EXPECT_EQ(vA.MagnitudeSq4(), 30.0f);
  EXPECT_EQ(TVector4(3, 100, 4, 0).MagnitudeXZ(), 5.0f);
  EXPECT_EQ(TVector4::DistanceXZ(TVector4(1, 0, 1, 1), TVector4(4, 50, 5, 1)), 5.0f);
  EXPECT_EQ(TVector4::DistanceSq(TVector4(1, 1, 1, 0), TVector4(2, 2, 2, 100)), 3.0f);
  EXPECT_EQ(TVector4::DotProduct(vA, vB), 20.0f);
  EXPECT_EQ(vA.DotProduct3(vB), 20.0f);
  EXPECT_EQ(TVector4::DotProduct4(vA, vB), 40.0f);

  double dProjection = vA.GetScalarProjectionOnUnit(TVector4(0, 1, 0, 1));
  EXPECT_EQ(dProjection, 2.0);

  TVector3 vCross;
  vCross.CrossProduct(TVector3(0, 1, 0), TVector3(0, 0, 1));
  ExpectVec(vCross, 1, 0, 0);
  // The result may be an operand.
  vCross.Set(1, 0, 0);
  // Computing straight into the result would fail here: x would become 0 before z = 1 * 1 - 0 * 0
  // reads it, giving 0 instead of 1.
  vCross.CrossProduct(vCross, TVector3(0, 1, 0));
  ExpectVec(vCross, 0, 0, 1);

  TVector3 vLerp(0, 0, 0);
  vLerp.Lerp(TVector3(2, 4, 8), 0.25f);
  ExpectVec(vLerp, 0.5f, 1, 2);
  TVector2 vLerp2;
  // The factor is not clamped to 1: 1.5 * (2, 4) = (3, 6) lies beyond the end point.
  vLerp2.Lerp(TVector2(0, 0), TVector2(2, 4), 1.5f);
  ExpectVec(vLerp2, 3, 6);

  TVector3 vClip(-5, 0.5f, 5);
  vClip.Clip(-1, 1);
  ExpectVec(vClip, -1, 0.5f, 1);

  TVector4 vCos;
  vCos.Cos(TVector4(0, TMath::PI, 0.5f, 1));
  ExpectVec(vCos, 1, std::cos(TMath::PI), std::cos(0.5f), std::cos(1.0f));
}

TEST(TVector2, RotateClampAndSide)
{
  TVector2 v(1, 0);
  // The opposite sense to TVector3::RotateZ, which takes +x to +y.
  v.Rotate(TMath::HALF_PI);  // towards -y
  EXPECT_NEAR(v.x, 0.0f, 1e-7f);
  EXPECT_NEAR(v.y, -1.0f, 1e-7f);
  v.Set(0, 1);
  v.Rotate(TMath::HALF_PI);  // from +y towards +x
  EXPECT_NEAR(v.x, 1.0f, 1e-7f);
  EXPECT_NEAR(v.y, 0.0f, 1e-7f);

  v.Set(3, 4);
  // Returns whether the vector was shortened. A length equal to the limit, 5, is left alone; a
  // limit of 2.5 halves it.
  EXPECT_FALSE(v.ClampMagnitude(5.0f));
  ExpectVec(v, 3, 4);
  EXPECT_TRUE(v.ClampMagnitude(2.5f));
  ExpectVec(v, 1.5f, 2.0f);

  const TVector2 vA(0, 0), vB(0, 10);
  // The line runs towards +y, so its right side is +x, and points on the line count as right.
  EXPECT_TRUE(TVector2::IsOnRight(vA, vB, TVector2(0, 5)));  // on the line
  EXPECT_TRUE(TVector2::IsOnRight(vA, vB, TVector2(1, 5)));
  EXPECT_FALSE(TVector2::IsOnRight(vA, vB, TVector2(-1, 5)));
}

TEST(TVector3, RotationsAreRightHanded)
{
  struct Case
  {
    void (TVector3::*pfnRotate)(TFLOAT);
    TVector3 vIn, vOut;
  };
  // A positive quarter turn takes y to z about x, z to x about y, and x to y about z.
  const Case aCases[] = {
      {&TVector3::RotateX, TVector3(0, 1, 0), TVector3(0, 0, 1)},
      {&TVector3::RotateY, TVector3(0, 0, 1), TVector3(1, 0, 0)},
      {&TVector3::RotateZ, TVector3(1, 0, 0), TVector3(0, 1, 0)},
  };
  for (const Case& rCase : aCases)
  {
    TVector3 v = rCase.vIn;
    (v.*rCase.pfnRotate)(TMath::HALF_PI);
    EXPECT_NEAR(v.x, rCase.vOut.x, 1e-7f);
    EXPECT_NEAR(v.y, rCase.vOut.y, 1e-7f);
    EXPECT_NEAR(v.z, rCase.vOut.z, 1e-7f);
  }
}

TEST(TVector, AngleBetweenVectorsClampsTheCosine)
{
  // A unit vector whose cosine with its opposite computes below -1.
  TVector4 vA(0x1.5835f4p-9f, 0x1.935f3ap-2f, 0x1.d699c2p-1f, 1);
  TVector4 vB = vA;
  vB.Negate();
  float fCos = TVector4::DotProduct3(vA, vB) / (std::sqrt(TVector4::DotProduct3(vB, vB)) * std::sqrt(TVector4::DotProduct3(vA, vA)));
  // Makes sure the rounding error really occurs. Without clamping, the arc cosine of such a value
  // is NaN, which equals nothing, so the checks below would fail.
  ASSERT_LT(fCos, -1.0f);
  EXPECT_EQ(vA.GetAngleBetweenVector(vB), TMath::PI);
  EXPECT_EQ(vA.AsVector3().GetAngleBetweenVector(vB.AsVector3()), TMath::PI);

  EXPECT_EQ(TVector4(1, 0, 0, 1).GetAngleBetweenVector(TVector4(1, 0, 0, 1)), 0.0f);
  EXPECT_EQ(TVector4(2, 0, 0, 1).GetAngleBetweenVector(TVector4(0, 0, 3, 1)), TMath::ACos(0.0f));
  EXPECT_EQ(TVector3(1, 0, 0).GetAngleBetweenVector(TVector3(-1, 0, 0)), TMath::PI);
}

TEST(TVector4, GetYaw)
{
  struct Case
  {
    float fX, fZ, fYaw;
  };
  // Yaw is 0 along +z and grows towards +x. For negative z the arc tangent is moved by PI into the
  // right quadrant: (-1, -1) gives PI/4 - PI = -3PI/4.
  const Case aCases[] = {
      {0, 0, -1.5707964f},  // the zero vector
      {0, -1, TMath::PI},
      {0, 1, 0},
      {1, 0, 1.5707964f},
      {-1, 0, -1.5707964f},
      {1, 1, TMath::ATan(1)},
      {-1, -1, TMath::ATan(1) - TMath::PI},
      {1, -1, TMath::ATan(-1) + TMath::PI},
      {-2, 1, TMath::ATan(-2)},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(testing::Message() << rCase.fX << ", " << rCase.fZ);
    TVector4 v(rCase.fX, 7, rCase.fZ, 1);
    EXPECT_EQ(v.GetYaw(), rCase.fYaw);
    // The zero vector is left out because GetYaw gives -PI/2 there, while atan2(0, 0) is 0.
    if (rCase.fX != 0 || rCase.fZ != 0)
    {
      EXPECT_NEAR(v.GetYaw(), std::atan2(rCase.fX, rCase.fZ), 1e-6f);
    }
  }
}

TEST(TVector4, ProjectionsAndRotations)
{
  TVector4 v(3, 4, 5, 2);
  // The target needs no unit length: dot 8 over squared length 4 is 2, and 2 * (0, 2, 0) = (0, 4,
  // 0). w is the target's 8.
  v.ProjectOnto(TVector4(0, 2, 0, 8));
  ExpectVec(v, 0, 4, 0, 8);

  // Removes the part along the normal: (1, 1, 0) - 1 * (0, 1, 0). w is the normal's 9, not the 3
  // of the projected vector.
  v.ProjectNormalToPlane(TVector4(1, 1, 0, 3), TVector4(0, 1, 0, 9));
  ExpectVec(v, 1, 0, 0, 9);

  // The static form may write over its input; w comes from v.
  TVector4 vRot(1, 0, 0, 7);
  TVector4::RotateAroundAxis(vRot, TVector4(0, 0, 1, 0), TMath::HALF_PI, vRot);
  EXPECT_NEAR(vRot.x, 0.0f, 1e-7f);
  EXPECT_NEAR(vRot.y, 1.0f, 1e-7f);
  EXPECT_NEAR(vRot.z, 0.0f, 1e-7f);
  EXPECT_EQ(vRot.w, 7.0f);

  TVector4 vInPlace(0, 0, 1, 3);
  // About +x, +z turns to -y. The vector keeps its own w = 3, not the axis's 1.
  vInPlace.RotateAroundAxis(TVector4(1, 0, 0, 1), TMath::HALF_PI);
  EXPECT_NEAR(vInPlace.y, -1.0f, 1e-7f);
  EXPECT_NEAR(vInPlace.z, 0.0f, 1e-7f);
  EXPECT_EQ(vInPlace.w, 3.0f);
}

TEST(TVector4, ViewsAndSwap)
{
  TVector4 v(1, 2, 3, 4);
  // The views refer to v's own storage, so writes through them change v itself.
  v.AsVector3().z = 9;
  v.AsVector2().x = 8;
  v.AsArray()[3] = 7;
  ExpectVec(v, 8, 2, 9, 7);

  TVector4 vOther(0, 0, 0, 0);
  // Swaps w along with the other components.
  TVector4::Swap(v, vOther);
  ExpectVec(v, 0, 0, 0, 0);
  ExpectVec(vOther, 8, 2, 9, 7);
}
