/*
 * Checks a 4x4 float matrix: products, inverses, rotations, conversion to and from quaternions,
 * Euler angles, look-at and the transforms of vectors and planes. Points act as row vectors, so
 * the translation sits in the fourth row and a product A x B applies B first. Helpers build inputs
 * from the shared TMatrix44::IDENTITY by adding a translation and rotating. Results are compared
 * through a flat view of the sixteen floats, by bits where the arithmetic must match exactly and
 * within a tolerance where two routes round differently. Expected assertions are counted with
 * TAssertCounter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <random>
#include <type_traits>

#include "Math/TMatrix44.h"
#include "Math/TQuaternion.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

// These offsets mean rows stored one after another: four bytes to the next column, sixteen to the
// next row. The element helpers below walk from m_f11 and depend on it.
static_assert(offsetof(TMatrix44, m_f12) == 4 && offsetof(TMatrix44, m_f21) == 16 && offsetof(TMatrix44, m_f41) == 48 &&
              offsetof(TMatrix44, m_f44) == 60);
// Trivial copying is what lets ExpectBits use memcmp. Trivial construction means that a plain
// "TMatrix44 oMatrix;" has indeterminate elements, so it must be filled before it is read.
static_assert(std::is_trivially_copyable_v<TMatrix44> && std::is_trivially_default_constructible_v<TMatrix44>);

namespace {

// The index is row * 4 + column, both from 0, so m_f42 is element 13. The pointer goes into the
// argument and is valid just as long as that matrix lives.
const float* Elements(const TMatrix44& a_rMatrix) { return &a_rMatrix.m_f11; }

void Matrix44ExpectNear(const TMatrix44& a_rActual, const TMatrix44& a_rExpected, float a_fTolerance)
{
  for (int i = 0; i < 16; i++) EXPECT_NEAR(Elements(a_rActual)[i], Elements(a_rExpected)[i], a_fTolerance) << "element " << i;
}

// Compares by value, so 0 and -0 count as equal here, while ExpectBits tells them apart.
void ExpectEq(const TMatrix44& a_rActual, const TMatrix44& a_rExpected)
{
  for (int i = 0; i < 16; i++) EXPECT_EQ(Elements(a_rActual)[i], Elements(a_rExpected)[i]) << "element " << i;
}

void ExpectBits(const TMatrix44& a_rActual, const TMatrix44& a_rExpected)
{
  EXPECT_EQ(std::memcmp(&a_rActual, &a_rExpected, sizeof(TMatrix44)), 0);
}

TMatrix44 Translation(float a_fX, float a_fY, float a_fZ)
{
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  // The w of 1 lands in m_f44 and keeps the matrix affine.
  oMatrix.SetTranslation(TVector4(a_fX, a_fY, a_fZ, 1));
  return oMatrix;
}

TMatrix44 RandomMatrix(std::mt19937& a_rRandom)
{
  // The fourth column is random too, so these matrices are not affine. They serve as factors of
  // products and as targets whose old contents must be recognisable.
  std::uniform_real_distribution<float> oValue(-4.0f, 4.0f);
  TMatrix44 oMatrix;
  for (int i = 0; i < 16; i++) (&oMatrix.m_f11)[i] = oValue(a_rRandom);
  return oMatrix;
}

// A rigid transform with a translation.
TMatrix44 RigidTransform()
{
  TMatrix44 oMatrix = Translation(3, -2, 5);
  oMatrix.Rotate(0.3f, -1.1f, 2.0f);
  return oMatrix;
}

}  // namespace

// The origin is first moved to (1, 0, 0) and then turned a quarter about z, to (0, 1, 0). In the
// other order the rotation would leave the origin in place and the result would be (1, 0, 0).
TEST(TMatrix44, MultiplyAppliesRightFirst)
{
  TMatrix44 oRotate = TMatrix44::IDENTITY;
  oRotate.RotateZ(TMath::HALF_PI);
  TMatrix44 oTranslate = Translation(1, 0, 0);

  TMatrix44 oResult;
  oResult.Multiply(oRotate, oTranslate);
  TVector3 vPoint;
  TMatrix44::TransformVector(vPoint, oResult, TVector3(0, 0, 0));
  EXPECT_NEAR(vPoint.x, 0.0f, 1e-7f);
  EXPECT_NEAR(vPoint.y, 1.0f, 1e-7f);
  EXPECT_NEAR(vPoint.z, 0.0f, 1e-7f);

  ExpectBits(oRotate * oTranslate, oResult);

  // Multiply(m): m first, then the old this. PreMultiply(m): the reverse.
  TMatrix44 oThis = oRotate;
  // The one-argument forms keep the old matrix as one factor, so they must read it in full before
  // writing the product over it.
  oThis.Multiply(oTranslate);
  ExpectBits(oThis, oResult);
  oThis = oTranslate;
  oThis.PreMultiply(oRotate);
  ExpectBits(oThis, oResult);
}

TEST(TMatrix44, MultiplySumsTheFourthTermFirst)
{
  std::mt19937 oRandom(7);
  for (int iRound = 0; iRound < 50; iRound++)
  {
    TMatrix44 oLeft = RandomMatrix(oRandom);
    TMatrix44 oRight = RandomMatrix(oRandom);
    TMatrix44 oResult;
    oResult.Multiply(oLeft, oRight);

    const float* pfL = Elements(oLeft);
    const float* pfR = Elements(oRight);
    for (int i = 0; i < 4; i++)
      for (int j = 0; j < 4; j++)
      {
        // Float addition is not associative, so the exact comparison holds just for this order of
        // terms, from the fourth down to the first. Element (i, j) is row i of the right factor
        // times column j of the left.
        float fExpected = pfR[i * 4 + 3] * pfL[12 + j];
        fExpected = fExpected + pfR[i * 4 + 2] * pfL[8 + j];
        fExpected = fExpected + pfR[i * 4 + 1] * pfL[4 + j];
        fExpected = fExpected + pfR[i * 4 + 0] * pfL[j];
        ASSERT_EQ(Elements(oResult)[i * 4 + j], fExpected) << "row " << i << " column " << j;
      }
  }
}

// Using the target as a factor breaks the precondition and reports once per call, but the factors
// are still read before they are overwritten, so the bits match a product into a separate matrix.
TEST(TMatrix44, MultiplyIntoAnArgumentAssertsYetGivesTheProduct)
{
  std::mt19937 oRandom(11);
  const TMatrix44 oLeft = RandomMatrix(oRandom);
  const TMatrix44 oRight = RandomMatrix(oRandom);
  TMatrix44 oExpected;
  oExpected.Multiply(oLeft, oRight);

  testsupport::TAssertCounter oCounter;
  TMatrix44 oTarget = oLeft;
  oTarget.Multiply(oTarget, oRight);
  ExpectBits(oTarget, oExpected);
  oTarget = oRight;
  oTarget.Multiply(oLeft, oTarget);
  ExpectBits(oTarget, oExpected);

  // ASSERT stops the test on a wrong count, so Reports()[0] below is never read from an empty
  // list.
  ASSERT_EQ(oCounter.Count(), 2);
  EXPECT_EQ(oCounter.Reports()[0].oExpression, "( this != &a_rLeft ) && ( this != &a_rRight )");
}

TEST(TMatrix44, InvertOfASingularMatrixFailsAndLeavesTheTarget)
{
  testsupport::TAssertCounter oCounter;
  TMatrix44 oSingular = TMatrix44::IDENTITY;
  // A zero scale clears the upper three rows, which makes the determinant 0 whatever the
  // translation is.
  oSingular.Scale(0.0f);
  oSingular.SetTranslation(TVector4(1, 2, 3, 1));

  std::mt19937 oRandom(3);
  TMatrix44 oTarget = RandomMatrix(oRandom);
  const TMatrix44 oBefore = oTarget;
  // Failure is told by the return value alone: no assertion is raised and the target keeps its
  // bits, so a caller may go on using the old matrix.
  EXPECT_FALSE(oTarget.Invert(oSingular));
  ExpectBits(oTarget, oBefore);

  // Rank 2: two equal rows.
  TMatrix44 oFlat = RigidTransform();
  // Row indices count from 0, so this copies the second row over the third. No row is zero, yet
  // the determinant vanishes.
  oFlat.SetBasisVector4(2, oFlat.AsBasisVector4(1));
  EXPECT_FALSE(oTarget.Invert(oFlat));
  ExpectBits(oTarget, oBefore);
  EXPECT_EQ(oCounter.Count(), 0);
}

TEST(TMatrix44, InvertOfAnAffineTransform)
{
  TMatrix44 oMatrix = RigidTransform();
  // Unequal scales make the transpose useless as an inverse, so this needs the general method. The
  // scale factors multiply to 3, far from singular.
  oMatrix.Scale(2.0f, 0.5f, 3.0f);

  TMatrix44 oInverse;
  ASSERT_TRUE(oInverse.Invert(oMatrix));
  TMatrix44 oProduct;
  oProduct.Multiply(oInverse, oMatrix);
  Matrix44ExpectNear(oProduct, TMatrix44::IDENTITY, 1e-5f);
  // The product is checked in both orders, since each factor must undo the other.
  oProduct.Multiply(oMatrix, oInverse);
  Matrix44ExpectNear(oProduct, TMatrix44::IDENTITY, 1e-5f);

  // The target may be the argument.
  TMatrix44 oInPlace = oMatrix;
  ASSERT_TRUE(oInPlace.Invert(oInPlace));
  ExpectBits(oInPlace, oInverse);
}

TEST(TMatrix44, InversionsAssertAnAffineFourthColumn)
{
  testsupport::TAssertCounter oCounter;
  TMatrix44 oProjection = TMatrix44::IDENTITY;
  oProjection.m_f34 = 1;
  oProjection.m_f44 = 0;
  TMatrix44 oTarget;
  // The upper 3x3 part is still the identity, so an inverse is found and the call returns true in
  // spite of the two reports. m_f14 and m_f24 are 0 and pass their checks.
  EXPECT_TRUE(oTarget.Invert(oProjection));  // goes on after the reports
  EXPECT_TRUE(oCounter.Saw("a_rRight.m_f34 == 0.0f"));
  EXPECT_TRUE(oCounter.Saw("a_rRight.m_f44 == 1.0f"));
  EXPECT_EQ(oCounter.Count(), 2);

  oCounter.Clear();
  oProjection.m_f14 = 2;
  oProjection.m_f24 = 3;
  // With m_f14 and m_f24 changed as well, each of the four elements of the column fails its own
  // check.
  oTarget.InvertOrthogonal(oProjection);
  EXPECT_EQ(oCounter.Count(), 4);
  EXPECT_TRUE(oCounter.Saw("a_rRight.m_f14 == 0.0f"));
  EXPECT_TRUE(oCounter.Saw("a_rRight.m_f24 == 0.0f"));
  // The fourth column is copied.
  EXPECT_EQ(oTarget.m_f14, 2.0f);
  EXPECT_EQ(oTarget.m_f44, 0.0f);
}

TEST(TMatrix44, OrthogonalAndOrthonormalInversesAgree)
{
  testsupport::TAssertCounter oCounter;
  const TMatrix44 oRigid = RigidTransform();
  TMatrix44 oOrthogonal;
  oOrthogonal.InvertOrthogonal(oRigid);
  TMatrix44 oOrthonormal = oRigid;
  oOrthonormal.InvertOrthonormal();
  // For a rigid matrix the three routes must agree to the last bit, including the ones that
  // overwrite their own input.
  ExpectBits(oOrthonormal, oOrthogonal);
  TMatrix44 oInPlace = oRigid;
  oInPlace.InvertOrthogonal();
  ExpectBits(oInPlace, oOrthogonal);

  TMatrix44 oProduct;
  oProduct.Multiply(oOrthogonal, oRigid);
  Matrix44ExpectNear(oProduct, TMatrix44::IDENTITY, 1e-6f);
  EXPECT_EQ(oCounter.Count(), 0);

  TMatrix44 oScaled = oRigid;
  // The larger scale makes the rows too long, so InvertOrthonormal reports its broken
  // precondition.
  oScaled.Scale(1.1f);
  oScaled.InvertOrthonormal();
  EXPECT_EQ(oCounter.Count(), 1);
  EXPECT_TRUE(oCounter.Saw("IsOrthonormal()"));
}

TEST(TMatrix44, IsOrthonormal)
{
  // The translation plays no part in the test, but the fourth column does: the projection below
  // has an identity 3x3 part and still fails.
  TMatrix44 oMatrix = Translation(5, 6, 7);
  EXPECT_TRUE(oMatrix.IsOrthonormal());
  EXPECT_TRUE(RigidTransform().IsOrthonormal());

  TMatrix44 oProjection = TMatrix44::IDENTITY;
  oProjection.m_f34 = 1;
  oProjection.m_f44 = 0;
  EXPECT_FALSE(oProjection.IsOrthonormal());

  // Each squared row length becomes 1.21, which is 0.21 too much; three times 0.21 squared is
  // 0.1323.
  oMatrix.Scale(1.1f);  // residual sum about 0.13
  EXPECT_FALSE(oMatrix.IsOrthonormal());

  oMatrix = TMatrix44::IDENTITY;
  // Here the excess is 0.0404 per row, and three times its square is about 0.0049.
  oMatrix.Scale(1.02f);  // residual sum about 0.005: inside the tolerance
  EXPECT_TRUE(oMatrix.IsOrthonormal());
}

TEST(TMatrix44, RowsTranslationAndScale)
{
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.SetTranslation(TVector4(1, 2, 3, 0));
  // SetTranslation writes the whole fourth row, so a w of 0 replaces the 1 in m_f44.
  EXPECT_EQ(oMatrix.m_f44, 0.0f);
  EXPECT_EQ(oMatrix.GetTranslation3().y, 2.0f);

  oMatrix.Set(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  // Each factor scales the first three elements of one row: 1, 2, 3 become 2, 4, 6. The fourth
  // column and the fourth row stay.
  oMatrix.Scale(2, 3, 4);
  ExpectBits(oMatrix, TMatrix44(2, 4, 6, 4, 15, 18, 21, 8, 36, 40, 44, 12, 13, 14, 15, 16));

  TVector4 vRow;
  oMatrix.GetBasisVector4(1, vRow);
  EXPECT_TRUE(vRow.IsEqual(TVector4(15, 18, 21, 8)));
  oMatrix.AsBasisVector3(2).x = -1;
  EXPECT_EQ(oMatrix.m_f31, -1.0f);

  // In place, each pair must be swapped and not just copied: the -1 goes from m_f31 to m_f13 while
  // m_f14 and m_f41 trade 4 and 13.
  oMatrix.Transpose(oMatrix);
  EXPECT_EQ(oMatrix.m_f13, -1.0f);
  EXPECT_EQ(oMatrix.m_f41, 4.0f);
  EXPECT_EQ(oMatrix.m_f14, 13.0f);

  TMatrix44 oHalf;
  // Unlike Scale, ScaleAll reaches the fourth row and column too: 13 becomes 6.5 and 16 becomes 8.
  oHalf.ScaleAll(oMatrix, 0.5f);
  EXPECT_EQ(oHalf.m_f14, 6.5f);
  EXPECT_EQ(oHalf.m_f44, 8.0f);

  TMatrix44 oLerp;
  oLerp.Lerp(oHalf, oMatrix, 0.5f);
  EXPECT_EQ(oLerp.m_f14, 9.75f);

  // The conversion hands over the storage as it is.
  const D3DXMATRIX* pD3DMatrix = oMatrix;
  EXPECT_EQ(static_cast<const void*>(pD3DMatrix), static_cast<const void*>(&oMatrix));
}

TEST(TMatrix44, IdentityCopiesTheWritableStatic)
{
  // The static is shared by the whole test program, so its value is kept here and put back at the
  // end. EXPECT checks do not leave the test early, so the restoring line is reached even when one
  // fails.
  const TMatrix44 oSaved = TMatrix44::IDENTITY;
  ExpectBits(oSaved, TMatrix44(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
  TMatrix44::IDENTITY.m_f42 = 5;
  TMatrix44 oMatrix;
  oMatrix.Identity();
  EXPECT_EQ(oMatrix.m_f42, 5.0f);
  TMatrix44::IDENTITY = oSaved;
}

TEST(TMatrix44, RotationsPreMultiply)
{
  float fSin, fCos;
  TMath::SinCos(0.4f, fSin, fCos);

  TMatrix44 oMatrix = Translation(7, 8, 9);
  oMatrix.RotateZ(0.4f);
  // The translation row must come through unchanged, since the rotation acts before the move.
  ExpectBits(oMatrix, TMatrix44(fCos, fSin, 0, 0, -fSin, fCos, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1));
  oMatrix = Translation(7, 8, 9);
  oMatrix.RotateX(0.4f);
  ExpectBits(oMatrix, TMatrix44(1, 0, 0, 0, 0, fCos, fSin, 0, 0, -fSin, fCos, 0, 7, 8, 9, 1));
  oMatrix = Translation(7, 8, 9);
  oMatrix.RotateY(0.4f);
  ExpectBits(oMatrix, TMatrix44(fCos, 0, -fSin, 0, 0, 1, 0, 0, fSin, 0, fCos, 0, 7, 8, 9, 1));

  // The new rotation acts before the existing one: R x this.
  TMatrix44 oBase = RigidTransform();
  TMatrix44 oRotZ = TMatrix44::IDENTITY;
  oRotZ.RotateZ(0.4f);
  TMatrix44 oExpected;
  // Multiply applies its right argument first, so this spells out the new rotation followed by the
  // old transform. The tolerance allows for the different order of rounding.
  oExpected.Multiply(oBase, oRotZ);
  oBase.RotateZ(0.4f);
  Matrix44ExpectNear(oBase, oExpected, 1e-6f);

  // Rotating (1, 0, 0) by a positive angle about z moves it towards +y.
  TVector3 vPoint;
  TMatrix44::RotateVector(vPoint, oRotZ, TVector3(1, 0, 0));
  EXPECT_GT(vPoint.y, 0.0f);
}

TEST(TMatrix44, QuaternionRoundTrip)
{
  TQuaternion oIdentity;
  TMatrix44 oMatrix;
  oMatrix.SetFromQuaternion(oIdentity);
  ExpectBits(oMatrix, TMatrix44::IDENTITY);
  // Starting from nines shows that MatToQuat writes each of the four components.
  TQuaternion oBack(9, 9, 9, 9);
  TMatrix44::MatToQuat(oBack, oMatrix);
  EXPECT_TRUE(oBack.AsVector4().IsEqual(TVector4(0, 0, 0, 1)));

  // Half a turn about x (trace -1) takes the x branch.
  TMatrix44 oHalfTurn(1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1);
  TMatrix44::MatToQuat(oBack, oHalfTurn);
  EXPECT_TRUE(oBack.AsVector4().IsEqual(TVector4(1, 0, 0, 0)));

  // Cases for each of the four branches.
  struct Case
  {
    TVector3 vAxis;
    float fAngle;
  };
  // The trace of a rotation is 1 + 2 cos(angle): about 2.53 for 0.7 but -0.98 for 3.0, where the
  // largest diagonal element picks the branch. The last axis has unit length and its largest
  // component is z.
  const Case aCases[] = {
      {TVector3(0, 0, 1), 0.7f},                    // trace > 0
      {TVector3(1, 0, 0), 3.0f},                    // x largest
      {TVector3(0, 1, 0), 3.0f},                    // y largest
      {TVector3(0, 0, 1), 3.0f},                    // z largest
      {TVector3(0.48f, 0.6f, 0.64f), -2.5f},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.fAngle);
    TQuaternion oQuat;
    oQuat.SetRotation(rCase.vAxis, rCase.fAngle);
    oMatrix.SetFromQuaternion(oQuat);
    TMatrix44::MatToQuat(oBack, oMatrix);
    // A quaternion and its negative describe the same rotation, so the sign is aligned by the dot
    // product before the components are compared.
    float fSign = (oBack.w * oQuat.w + oBack.x * oQuat.x + oBack.y * oQuat.y + oBack.z * oQuat.z) < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(oBack.x * fSign, oQuat.x, 1e-6f);
    EXPECT_NEAR(oBack.y * fSign, oQuat.y, 1e-6f);
    EXPECT_NEAR(oBack.z * fSign, oQuat.z, 1e-6f);
    EXPECT_NEAR(oBack.w * fSign, oQuat.w, 1e-6f);

    // The matrix and the quaternion rotate a vector alike.
    TVector3 vByMatrix, vByQuat;
    TMatrix44::RotateVector(vByMatrix, oMatrix, TVector3(1, 2, 3));
    TQuaternion::RotateVector(vByQuat, oQuat, TVector3(1, 2, 3));
    EXPECT_NEAR(vByMatrix.x, vByQuat.x, 1e-5f);
    EXPECT_NEAR(vByMatrix.y, vByQuat.y, 1e-5f);
    EXPECT_NEAR(vByMatrix.z, vByQuat.z, 1e-5f);
  }
}

TEST(TMatrix44, GetEulerXYZ)
{
  TVector3 vAngles;
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.RotateY(0.5f);
  oMatrix.GetEulerXYZ(vAngles);
  EXPECT_EQ(vAngles.x, 0.0f);
  EXPECT_NEAR(vAngles.y, 0.5f, 1e-7f);
  EXPECT_EQ(vAngles.z, 0.0f);

  oMatrix = TMatrix44::IDENTITY;
  oMatrix.RotateX(0.5f);
  oMatrix.GetEulerXYZ(vAngles);
  // The angles about x and z come back with the opposite sign to RotateX and RotateZ.
  EXPECT_NEAR(vAngles.x, -0.5f, 1e-7f);
  EXPECT_EQ(vAngles.y, 0.0f);

  oMatrix = TMatrix44::IDENTITY;
  oMatrix.RotateZ(-1.2f);
  oMatrix.GetEulerXYZ(vAngles);
  EXPECT_NEAR(vAngles.z, 1.2f, 1e-6f);

  // Straight up: the degenerate branch.
  oMatrix = TMatrix44::IDENTITY;
  oMatrix.RotateY(TMath::HALF_PI);
  // The exact 1 is what leads to the degenerate branch. There the x and z turns share one axis, so
  // z is fixed at 0 and x takes the whole turn.
  ASSERT_EQ(oMatrix.m_f31, 1.0f);
  oMatrix.GetEulerXYZ(vAngles);
  EXPECT_EQ(vAngles.x, TMath::ATan2(-oMatrix.m_f32, oMatrix.m_f22));
  EXPECT_EQ(vAngles.y, -TMath::ASin(1.0f));
  EXPECT_EQ(vAngles.z, 0.0f);

  // Both m11 and m33 negative: the cosine is taken as negative.
  oMatrix = TMatrix44::IDENTITY;
  // cos(2.5) is about -0.8. With a positive cosine the y angle would come out as pi - 2.5, about
  // 0.64, and x and z would each have to add half a turn.
  oMatrix.RotateY(2.5f);
  oMatrix.GetEulerXYZ(vAngles);
  EXPECT_NEAR(vAngles.y, 2.5f, 1e-6f);
}

TEST(TMatrix44, LookAt)
{
  TMatrix44 oMatrix = Translation(4, 5, 6);
  oMatrix.m_f14 = 0.25f;
  // The direction is the first point minus the second, (0, 0, 10), scaled to unit length. The
  // matrix's own position and its fourth column, 0.25 included, are left alone.
  oMatrix.LookAtTarget(TVector4(1, 2, 13, 1), TVector4(1, 2, 3, 1));
  ExpectEq(oMatrix, TMatrix44(1, 0, 0, 0.25f, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1));

  // Looking straight up: row 1 comes from normalising a zero vector.
  oMatrix.LookAtTarget(TVector4(1, 9, 3, 1), TVector4(1, 2, 3, 1));
  EXPECT_TRUE(oMatrix.AsBasisVector4(0).IsEqual(TVector4(0, 0, 1, 0.25f)));
  EXPECT_TRUE(oMatrix.AsBasisVector4(1).IsEqual(TVector4(1, 0, 0, 0)));
  EXPECT_TRUE(oMatrix.AsBasisVector4(2).IsEqual(TVector4(0, 1, 0, 0)));

  // The y axis ends up opposite to the up vector; the direction is kept.
  oMatrix = Translation(4, 5, 6);
  // The direction is used at its given length, and the 2 carries over into row 0, so a caller who
  // wants a pure rotation must pass a unit direction. The 0.5 along the direction is removed from
  // the up vector.
  oMatrix.LookAtDirection(TVector4(0, 0, 2, 1), TVector4(0, 1, 0.5f, 1));
  EXPECT_TRUE(oMatrix.AsBasisVector4(0).IsEqual(TVector4(-2, 0, 0, 0)));
  EXPECT_TRUE(oMatrix.AsBasisVector4(1).IsEqual(TVector4(0, -1, 0, 0)));
  EXPECT_TRUE(oMatrix.AsBasisVector4(2).IsEqual(TVector4(0, 0, 2, 0)));
  EXPECT_TRUE(oMatrix.AsBasisVector4(3).IsEqual(TVector4(4, 5, 6, 1)));
}

TEST(TMatrix44, TransformsMayWriteOverTheirInput)
{
  TMatrix44 oMatrix = Translation(10, 20, 30);
  oMatrix.Scale(2.0f);

  TVector3 v3(1, 2, 3);
  // The doubled vector is (2, 4, 6), and the translation makes it (12, 24, 36); RotateVector then
  // doubles without moving.
  TMatrix44::TransformVector(v3, oMatrix, v3);
  EXPECT_TRUE(v3.Equals(TVector3(12, 24, 36)));
  TMatrix44::RotateVector(v3, oMatrix, v3);
  EXPECT_TRUE(v3.Equals(TVector3(24, 48, 72)));

  TVector4 v4(1, 2, 3, 0.5f);
  // The w of 0.5 weighs the translation: 2 * 1 + 0.5 * 10 = 7. It is passed through unchanged.
  TMatrix44::TransformVector(v4, oMatrix, v4);
  EXPECT_TRUE(v4.IsEqual(TVector4(7, 14, 21, 0.5f)));
  TMatrix44::RotateVector(v4, oMatrix, v4);
  EXPECT_TRUE(v4.IsEqual(TVector4(14, 28, 42, 0.5f)));

  // The plane y = 2, moved up by 3 and turned about z by a quarter turn.
  TMatrix44 oRigid = Translation(0, 3, 0);
  oRigid.RotateZ(TMath::HALF_PI);
  TPlane oPlane(0, 1, 0, 2);
  // The turn acts before the move: the normal becomes (-1, 0, 0), and moving by 3 along y is then
  // parallel to the plane, so the distance stays 2. The other order would give 5.
  TMatrix44::TransformPlaneOrthogonal(oPlane, oRigid, oPlane);
  EXPECT_NEAR(oPlane.GetNormal().x, -1.0f, 1e-7f);
  EXPECT_NEAR(oPlane.GetNormal().y, 0.0f, 1e-7f);
  EXPECT_NEAR(oPlane.GetD(), 2.0f, 1e-6f);

  oPlane.Set(0, 1, 0, 2);
  TMatrix44::TransformPlaneOrthogonal(oPlane, Translation(0, 3, 0), oPlane);
  EXPECT_EQ(oPlane.GetD(), 5.0f);
}

TEST(TMatrix44, PushQuaternionAppliesTheLocalTransformFirst)
{
  TQuaternion oQuat;
  oQuat.SetRotation(TVector3(0, 0, 1), TMath::HALF_PI);
  TMatrix44 oMatrix;
  // The point (1, 0, 0) turns to (0, 1, 0), the local offset makes it (1, 1, 0), and the parent
  // moves it to (11, 1, 0).
  oMatrix.PushQuaternion(oQuat, Translation(10, 0, 0), TVector4(1, 0, 0, 1));

  TVector3 vPoint;
  TMatrix44::TransformVector(vPoint, oMatrix, TVector3(1, 0, 0));
  EXPECT_NEAR(vPoint.x, 11.0f, 1e-6f);
  EXPECT_NEAR(vPoint.y, 1.0f, 1e-6f);
  EXPECT_NEAR(vPoint.z, 0.0f, 1e-6f);
  EXPECT_EQ(oMatrix.m_f44, 1.0f);

  // The parent may be the target.
  TMatrix44 oParent = Translation(10, 0, 0);
  oParent.PushQuaternion(oQuat, oParent, TVector4(1, 0, 0, 1));
  ExpectBits(oParent, oMatrix);
}
