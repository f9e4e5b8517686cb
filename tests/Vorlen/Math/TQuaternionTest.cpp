/*
 * Fixes the conventions of the quaternion code: component order x, y, z, w, right-handed angles in
 * radians, and products that apply the right operand first. Expected rotations are mostly built
 * from axis and angle through QuaternionRotation, then compared bit for bit where both routes must
 * do the same arithmetic, or within a tolerance where rounding may differ. The interpolation tests
 * also fix which input changes sign when the two lie on opposite sides.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Math/TMatrix44.h"
#include "Math/TQuaternion.h"

using namespace Vorlen;

namespace {

// Compares components, not rotations: q and -q turn vectors alike but fail here, so the expected
// sign matters.
void QuaternionExpectNear(const TQuaternion& a_rQuat, float a_fX, float a_fY, float a_fZ, float a_fW, float a_fTolerance)
{
  EXPECT_NEAR(a_rQuat.x, a_fX, a_fTolerance);
  EXPECT_NEAR(a_rQuat.y, a_fY, a_fTolerance);
  EXPECT_NEAR(a_rQuat.z, a_fZ, a_fTolerance);
  EXPECT_NEAR(a_rQuat.w, a_fW, a_fTolerance);
}

void QuaternionExpectNear(const TVector3& a_rVec, float a_fX, float a_fY, float a_fZ, float a_fTolerance)
{
  EXPECT_NEAR(a_rVec.x, a_fX, a_fTolerance);
  EXPECT_NEAR(a_rVec.y, a_fY, a_fTolerance);
  EXPECT_NEAR(a_rVec.z, a_fZ, a_fTolerance);
}

// Stricter than comparing floats, since 0 and -0 differ in their bits. It suits results that must
// come from identical operations or be returned unchanged.
bool SameBits(const TQuaternion& a_rA, const TQuaternion& a_rB) { return std::memcmp(&a_rA, &a_rB, sizeof(TQuaternion)) == 0; }

TQuaternion QuaternionRotation(const TVector3& a_rAxis, float a_fAngle)
{
  TQuaternion oQuat;
  oQuat.SetRotation(a_rAxis, a_fAngle);
  return oQuat;
}

}  // namespace

TEST(TQuaternion, IdentityAndConstants)
{
  TQuaternion oQuat;
  EXPECT_TRUE(oQuat.AsVector4().IsEqual(TVector4(0, 0, 0, 1)));
  EXPECT_TRUE(TQuaternion::IDENTITY.AsVector4().IsEqual(TVector4(0, 0, 0, 1)));
  EXPECT_EQ(TQuaternion::DELTA, 0.001f);

  oQuat.Set(1, 2, 3, 4);
  oQuat.SetIdentity();
  EXPECT_TRUE(oQuat.AsVector4().IsEqual(TVector4(0, 0, 0, 1)));

  oQuat.Set(1, 2, 3, 4);
  oQuat.SetConjugate();
  EXPECT_TRUE(oQuat.AsVector4().IsEqual(TVector4(-1, -2, -3, 4)));
  // Only x, y and z change sign, with no division by the squared magnitude of 30. The result is
  // therefore a true inverse only for unit quaternions.
  oQuat.SetInverse();
  EXPECT_TRUE(oQuat.AsVector4().IsEqual(TVector4(1, 2, 3, 4)));
  oQuat.Negate();
  EXPECT_TRUE(oQuat.AsVector4().IsEqual(TVector4(-1, -2, -3, -4)));
  EXPECT_EQ(oQuat.MagnitudeSq(), 30.0f);
  EXPECT_EQ(TQuaternion(0, 0, 3, 4).Magnitude(), 5.0f);
}

TEST(TQuaternion, ProductRotatesByTheRightOperandFirst)
{
  const TQuaternion oAboutZ = QuaternionRotation(TVector3(0, 0, 1), TMath::HALF_PI);
  const TQuaternion oAboutX = QuaternionRotation(TVector3(1, 0, 0), TMath::HALF_PI);

  // Positive angles are right-handed: x turns towards y about z.
  TVector3 vOut;
  TQuaternion::RotateVector(vOut, oAboutZ, TVector3(1, 0, 0));
  QuaternionExpectNear(vOut, 0, 1, 0, 1e-6f);

  // (0, 0, 1): about x first gives (0, -1, 0), then about z (1, 0, 0).
  TQuaternion::RotateVector(vOut, oAboutZ * oAboutX, TVector3(0, 0, 1));
  QuaternionExpectNear(vOut, 1, 0, 0, 1e-6f);
  // In the other order the turn about z leaves (0, 0, 1) alone, and the turn about x then takes it
  // to (0, -1, 0).
  TQuaternion::RotateVector(vOut, oAboutX * oAboutZ, TVector3(0, 0, 1));
  QuaternionExpectNear(vOut, 0, -1, 0, 1e-6f);

  TQuaternion oProduct = oAboutZ;
  oProduct *= oAboutX;
  EXPECT_TRUE(SameBits(oProduct, oAboutZ * oAboutX));

  // RotateAroundAxis appends the new rotation on the right.
  TQuaternion oAppended = oAboutZ;
  oAppended.RotateAroundAxis(TVector3(1, 0, 0), TMath::HALF_PI);
  EXPECT_TRUE(SameBits(oAppended, oAboutZ * oAboutX));

  // The Hamilton product on components.
  const TQuaternion oP(1, 2, 3, 4), oQ(5, 6, 7, 8);
  // For w: 4*8 - 1*5 - 2*6 - 3*7 = -6. For x: 4*5 + 1*8 + 2*7 - 3*6 = 24. Swapping the operands
  // would change the cross terms.
  EXPECT_TRUE((oP * oQ).AsVector4().IsEqual(TVector4(24, 48, 48, -6)));
}

TEST(TQuaternion, EulerConstructions)
{
  const float afAngles[2] = {0.3f, -0.8f};
  TQuaternion oYX;
  oYX.SetFromEulerYX(afAngles);
  // Element 0 is the angle about x and element 1 the angle about y; x is applied first because it
  // stands on the right.
  EXPECT_TRUE(SameBits(oYX, QuaternionRotation(TVector3(0, 1, 0), -0.8f) * QuaternionRotation(TVector3(1, 0, 0), 0.3f)));

  TQuaternion oRPY;
  oRPY.SetFromEulerRollPitchYaw(0.3f, -0.8f, 1.1f);
  // Roll about x acts first, then pitch about y, then yaw about z.
  TQuaternion oExpected = QuaternionRotation(TVector3(0, 0, 1), 1.1f) * QuaternionRotation(TVector3(0, 1, 0), -0.8f) * QuaternionRotation(TVector3(1, 0, 0), 0.3f);
  QuaternionExpectNear(oRPY, oExpected.x, oExpected.y, oExpected.z, oExpected.w, 1e-6f);

  TVector3 vAngles;
  QuaternionRotation(TVector3(0, 1, 0), 0.5f).GetEulerXYZ(vAngles);
  QuaternionExpectNear(vAngles, 0, 0.5f, 0, 1e-6f);
}

TEST(TQuaternion, SetVectorDirection)
{
  // Starts from a non-identity value, so the identity below must have been written by the call.
  TQuaternion oQuat(1, 2, 3, 4);
  const TVector3 vSame(0.6f, 0, 0.8f);
  oQuat.SetVectorDirection(vSame, vSame);
  EXPECT_TRUE(oQuat.AsVector4().IsEqual(TVector4(0, 0, 0, 1)));

  // Opposite along z: half a turn about roughly -x.
  oQuat.SetVectorDirection(TVector3(0, 0, 1), TVector3(0, 0, -1));
  QuaternionExpectNear(oQuat, -1, 0, 0, 0, 1e-6f);

  // Opposite along y: the turn axis comes from a rotation about x instead.
  oQuat.SetVectorDirection(TVector3(0, 1, 0), TVector3(0, -1, 0));
  TVector3 vOut;
  // The first argument is the target and the second the start, so rotating the second must give
  // the first.
  TQuaternion::RotateVector(vOut, oQuat, TVector3(0, -1, 0));
  QuaternionExpectNear(vOut, 0, 1, 0, 1e-6f);
  // Either sign of z is accepted, because half a turn about +z and about -z is the same rotation.
  EXPECT_NEAR(std::fabs(oQuat.z), 1.0f, 1e-6f);

  // A general pair.
  oQuat.SetVectorDirection(TVector3(0, 1, 0), TVector3(1, 0, 0));
  // Taking x to y is a quarter turn about z. A quaternion stores the half angle, so z and w are
  // the sine and cosine of 45 degrees, both about 0.7071.
  QuaternionExpectNear(oQuat, 0, 0, std::sin(TMath::HALF_PI / 2), std::cos(TMath::HALF_PI / 2), 1e-6f);
  const TVector3 vFrom(0.48f, 0.6f, 0.64f), vTo(0, 0.6f, -0.8f);
  oQuat.SetVectorDirection(vTo, vFrom);
  TQuaternion::RotateVector(vOut, oQuat, vFrom);
  QuaternionExpectNear(vOut, vTo.x, vTo.y, vTo.z, 1e-6f);
}

TEST(TQuaternion, Lerp)
{
  const TQuaternion oA(0, 0, 0, 1);
  TQuaternion oOut;
  // b on the far side is negated first.
  TQuaternion::Lerp(oOut, oA, TQuaternion(0, 0, 0, -1), 0.5f);
  // Without the sign change the two halves, 0.5 and -0.5 in w, would cancel to a zero quaternion.
  EXPECT_TRUE(oOut.AsVector4().IsEqual(TVector4(0, 0, 0, 1)));

  // Not normalised.
  TQuaternion::Lerp(oOut, oA, TQuaternion(1, 0, 0, 0), 0.5f);
  // The length here is about 0.707, so a caller that needs a rotation must normalise it or use
  // Nlerp.
  EXPECT_TRUE(oOut.AsVector4().IsEqual(TVector4(0.5f, 0, 0, 0.5f)));
}

TEST(TQuaternion, Nlerp)
{
  TQuaternion oOut;
  TQuaternion::Nlerp(oOut, TQuaternion(0, 0, 0, 1), TQuaternion(1, 0, 0, 0), 0.5f);
  QuaternionExpectNear(oOut, std::sqrt(0.5f), 0, 0, std::sqrt(0.5f), 1e-7f);

  // At t = 0 with a . b < 0 the result is -a, normalised.
  const TQuaternion oA(0, 0, 3, 4);
  // The dot product is 4 * -1 = -4. Here the sign change falls on a, unlike in Lerp, so even t = 0
  // gives (0, 0, -0.6, -0.8) and not a itself.
  TQuaternion::Nlerp(oOut, oA, TQuaternion(0, 0, 0, -1), 0.0f);
  TVector4 vExpected(0, 0, -3, -4);
  vExpected.Normalise4();
  EXPECT_TRUE(oOut.AsVector4().IsEqual(vExpected));
  EXPECT_LT(oOut.w, 0.0f);

  // A zero result stays zero.
  TQuaternion::Nlerp(oOut, TQuaternion(0, 0, 0, 1), TQuaternion(0, 0, 0, 0), 1.0f);
  // With t = 1 only the zero input is left, and normalising must not divide by its zero length.
  EXPECT_TRUE(oOut.AsVector4().IsEqual(TVector4(0, 0, 0, 0)));
}

TEST(TQuaternion, Slerp)
{
  const TQuaternion oA = QuaternionRotation(TVector3(0.48f, 0.6f, 0.64f), 0.9f);
  const TQuaternion oB = QuaternionRotation(TVector3(0, 0, 1), -1.3f);
  TQuaternion oOut;
  TQuaternion::Slerp(oOut, oA, oB, 0.0f);
  // The dot product of these two is positive, about 0.55, so no sign change is involved and both
  // ends must come back exactly.
  EXPECT_TRUE(SameBits(oOut, oA));
  TQuaternion::Slerp(oOut, oA, oB, 1.0f);
  EXPECT_TRUE(SameBits(oOut, oB));

  // Halfway about one axis: the half angle.
  TQuaternion::Slerp(oOut, TQuaternion(), QuaternionRotation(TVector3(0, 0, 1), TMath::HALF_PI), 0.5f);
  const TQuaternion oHalf = QuaternionRotation(TVector3(0, 0, 1), TMath::HALF_PI / 2);
  // Half of a 90 degree turn is 45 degrees, stored as z = sin(22.5) = 0.383 and w = cos(22.5) =
  // 0.924.
  QuaternionExpectNear(oOut, oHalf.x, oHalf.y, oHalf.z, oHalf.w, 1e-6f);

  // b = -a: linear weights with the second term subtracted give a back.
  const TQuaternion oQuarter(0.5f, 0.5f, 0.5f, 0.5f);
  TQuaternion oNegated = oQuarter;
  oNegated.Negate();
  for (float fT : {0.25f, 0.5f, 0.75f})
  {
    TQuaternion::Slerp(oOut, oQuarter, oNegated, fT);
    // At t = 0.25 each component is 0.75*0.5 - 0.25*(-0.5) = 0.5. These fractions are exact in
    // binary, so the bits must match; the 0.3 below rounds and needs a tolerance.
    EXPECT_TRUE(SameBits(oOut, oQuarter)) << fT;
  }
  TQuaternion::Slerp(oOut, oA, TQuaternion(-oA.x, -oA.y, -oA.z, -oA.w), 0.3f);
  QuaternionExpectNear(oOut, oA.x, oA.y, oA.z, oA.w, 1e-6f);

  // Close quaternions use linear weights (no normalisation).
  const TQuaternion oNear(0, 0, 0.01f, 1);
  TQuaternion::Slerp(oOut, TQuaternion(), oNear, 0.5f);
  // The dot product is 1, where the spherical weights would divide by the sine of a zero angle.
  EXPECT_TRUE(oOut.AsVector4().IsEqual(TVector4(0, 0, 0.005f, 1)));
}
