/*
 * Checks the D3DX matrix functions against results small enough to work out by hand. Points are
 * row vectors, so a translation sits in the fourth row and the left factor of a product acts
 * first. Small helpers build the inputs and carry a point through a matrix with the divide by w,
 * which lets the projection tests compare whole points as well as single elements. The tests also
 * pin down the calling rules: the output pointer is returned, an output may be an input, and
 * failure gives null.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "D3DX8/D3DX8.h"

namespace {

D3DXMATRIX Translation(float a_fX, float a_fY, float a_fZ) { return D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, a_fX, a_fY, a_fZ, 1); }
D3DXMATRIX Scaling(float a_fScale) { return D3DXMATRIX(a_fScale, 0, 0, 0, 0, a_fScale, 0, 0, 0, 0, a_fScale, 0, 0, 0, 0, 1); }

// A row-vector point times a matrix, divided by w.
void Transform(const D3DXMATRIX& a_rMatrix, float a_fX, float a_fY, float a_fZ, float a_aOut[3])
{
  // The w of the result must not be 0. It is 1 for the affine matrices here and the depth z for
  // the perspective one.
  float aIn[4] = {a_fX, a_fY, a_fZ, 1.0f}, aOut[4];
  for (int c = 0; c < 4; ++c) aOut[c] = aIn[0] * a_rMatrix.m[0][c] + aIn[1] * a_rMatrix.m[1][c] + aIn[2] * a_rMatrix.m[2][c] + aIn[3] * a_rMatrix.m[3][c];
  for (int c = 0; c < 3; ++c) a_aOut[c] = aOut[c] / aOut[3];
}

}  // namespace

TEST(D3DX8Math, MultiplyAppliesTheFirstMatrixFirst)
{
  D3DXMATRIX oMove = Translation(1, 2, 3), oScale = Scaling(2), oResult;
  // The origin moves to (1, 2, 3) and then doubles to (2, 4, 6).
  ASSERT_EQ(D3DXMatrixMultiply(&oResult, &oMove, &oScale), &oResult);
  float aPoint[3];
  Transform(oResult, 0, 0, 0, aPoint);
  EXPECT_EQ(aPoint[0], 2.0f);  // moved, then scaled
  EXPECT_EQ(aPoint[2], 6.0f);
  D3DXMatrixMultiply(&oResult, &oScale, &oMove);
  EXPECT_EQ(oResult._41, 1.0f);  // scaled, then moved
  EXPECT_EQ(oResult._11, 2.0f);

  // The output may be an input; the operators agree.
  D3DXMATRIX oAliased = oMove;
  // This holds only if the product is finished before the output is written, since the output is
  // also the left factor.
  D3DXMatrixMultiply(&oAliased, &oAliased, &oScale);
  EXPECT_TRUE(oAliased == oMove * oScale);
  D3DXMATRIX oIdentity;
  D3DXMatrixIdentity(&oIdentity);
  EXPECT_TRUE(oMove * oIdentity == oMove);
  EXPECT_EQ(D3DXMatrixMultiply(nullptr, &oMove, &oScale), nullptr);
}

TEST(D3DX8Math, TransposeSwapsRowsAndColumns)
{
  // The elements count up row by row, so a value tells where it came from: 5 starts row two and
  // must end up in _12.
  D3DXMATRIX oMatrix(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16), oOut;
  D3DXMatrixTranspose(&oOut, &oMatrix);
  EXPECT_EQ(oOut._12, 5.0f);
  EXPECT_EQ(oOut._41, 4.0f);
  EXPECT_EQ(oOut._14, 13.0f);
  EXPECT_EQ(oOut._33, 11.0f);
  D3DXMatrixTranspose(&oMatrix, &oMatrix);
  EXPECT_TRUE(oMatrix == oOut);
}

TEST(D3DX8Math, InverseUndoesAMatrix)
{
  D3DXMATRIX oMatrix(2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 1, 2, 3, 1), oInverse;
  float fDeterminant = 0.0f;
  ASSERT_EQ(D3DXMatrixInverse(&oInverse, &fDeterminant, &oMatrix), &oInverse);
  // The determinant is 2 * 4 * 8 * 1 = 64, and the inverse moves by -(1/2, 2/4, 3/8).
  EXPECT_EQ(fDeterminant, 64.0f);
  EXPECT_TRUE(oInverse == D3DXMATRIX(0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.125f, 0, -0.5f, -0.5f, -0.375f, 1));

  D3DXMATRIX oGeneral(1, 2, 0, 1, 0, 1, 3, 0, 2, 0, 1, 1, 1, 1, 1, 2), oProduct;
  ASSERT_NE(D3DXMatrixInverse(&oInverse, nullptr, &oGeneral), nullptr);
  D3DXMatrixMultiply(&oProduct, &oGeneral, &oInverse);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(oProduct.m[r][c], r == c ? 1.0f : 0.0f, 1e-5f) << r << c;

  // The second row is twice the first, so there is no inverse. The determinant is still written,
  // replacing the 64 from above, while the output matrix keeps its old value.
  D3DXMATRIX oSingular(1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1), oUntouched = Scaling(3);
  EXPECT_EQ(D3DXMatrixInverse(&oUntouched, &fDeterminant, &oSingular), nullptr);
  EXPECT_EQ(fDeterminant, 0.0f);
  EXPECT_TRUE(oUntouched == Scaling(3));
}

TEST(D3DX8Math, PerspectiveMapsTheDepthRangeToZeroToOne)
{
  D3DXMATRIX oMatrix;
  const float fPi = 3.14159265f;
  ASSERT_EQ(D3DXMatrixPerspectiveFovLH(&oMatrix, fPi / 2, 2.0f, 1.0f, 101.0f), &oMatrix);
  // The cotangent of half the angle is 1, divided by the aspect ratio 2 for x. The depth scale is
  // 101 / (101 - 1) = 1.01.
  EXPECT_NEAR(oMatrix._11, 0.5f, 1e-6f);
  EXPECT_NEAR(oMatrix._22, 1.0f, 1e-6f);
  EXPECT_NEAR(oMatrix._33, 1.01f, 1e-6f);
  EXPECT_EQ(oMatrix._34, 1.0f);
  EXPECT_NEAR(oMatrix._43, -1.01f, 1e-6f);
  EXPECT_EQ(oMatrix._44, 0.0f);
  EXPECT_EQ(oMatrix._41, 0.0f);
  float aPoint[3];
  Transform(oMatrix, 0, 0, 1, aPoint);
  EXPECT_NEAR(aPoint[2], 0.0f, 1e-6f);
  // At the far plane z is 101 * 1.01 - 1.01 = 101, and dividing by w = 101 gives 1.
  Transform(oMatrix, 0, 0, 101, aPoint);
  EXPECT_NEAR(aPoint[2], 1.0f, 1e-6f);
  Transform(oMatrix, 2, 1, 1, aPoint);  // the corner of the near plane
  EXPECT_NEAR(aPoint[0], 1.0f, 1e-6f);
  EXPECT_NEAR(aPoint[1], 1.0f, 1e-6f);
}

TEST(D3DX8Math, OrthographicOffCentreMapsTheBoxToClipSpace)
{
  D3DXMATRIX oMatrix;
  ASSERT_EQ(D3DXMatrixOrthoOffCenterLH(&oMatrix, 0, 640, 480, 0, 0, 1), &oMatrix);
  EXPECT_EQ(oMatrix._11, 2.0f / 640);
  // Negative because bottom (480) is larger than top (0): y runs down the screen but up in clip
  // space.
  EXPECT_EQ(oMatrix._22, -2.0f / 480);
  EXPECT_EQ(oMatrix._33, 1.0f);
  EXPECT_EQ(oMatrix._44, 1.0f);
  float aPoint[3];
  Transform(oMatrix, 0, 0, 0, aPoint);
  EXPECT_EQ(aPoint[0], -1.0f);
  EXPECT_EQ(aPoint[1], 1.0f);
  EXPECT_EQ(aPoint[2], 0.0f);
  Transform(oMatrix, 640, 480, 1, aPoint);
  EXPECT_EQ(aPoint[0], 1.0f);
  EXPECT_EQ(aPoint[1], -1.0f);
  EXPECT_EQ(aPoint[2], 1.0f);
}
