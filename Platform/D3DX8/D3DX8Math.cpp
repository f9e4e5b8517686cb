/*
 * Builds, combines and inverts 4x4 float matrices laid out row by row for row vectors, so a
 * translation sits in the fourth row. The class's multiply operators forward to the free
 * functions, which return their output pointer, or null when a required pointer is null. Multiply,
 * transpose and inverse collect their result in a local first, so the output may be one of the
 * inputs.
 */
#include <cmath>
#include <cstring>

#include "D3DX8/D3DX8.h"

// Copies sixteen contiguous floats in the order _11 to _44. A null pointer copies nothing.
D3DXMATRIX::D3DXMATRIX(const float* a_pValues)
{
  if (a_pValues) memcpy(&_11, a_pValues, sizeof(float) * 16);
}

D3DXMATRIX::D3DXMATRIX(float a_f11, float a_f12, float a_f13, float a_f14, float a_f21, float a_f22, float a_f23, float a_f24,
                       float a_f31, float a_f32, float a_f33, float a_f34, float a_f41, float a_f42, float a_f43, float a_f44)
{
  _11 = a_f11, _12 = a_f12, _13 = a_f13, _14 = a_f14;
  _21 = a_f21, _22 = a_f22, _23 = a_f23, _24 = a_f24;
  _31 = a_f31, _32 = a_f32, _33 = a_f33, _34 = a_f34;
  _41 = a_f41, _42 = a_f42, _43 = a_f43, _44 = a_f44;
}

D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& a_rOther) const
{
  D3DXMATRIX oResult;
  D3DXMatrixMultiply(&oResult, this, &a_rOther);
  return oResult;
}

// The output is also the left operand here, which works because D3DXMatrixMultiply writes it only
// after the last element is computed.
D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& a_rOther)
{
  D3DXMatrixMultiply(this, this, &a_rOther);
  return *this;
}

// Compares bit patterns rather than numbers, so 0.0 and -0.0 count as different.
bool D3DXMATRIX::operator==(const D3DXMATRIX& a_rOther) const { return memcmp(&_11, &a_rOther._11, sizeof(float) * 16) == 0; }

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* pOut)
{
  if (!pOut) return nullptr;
  *pOut = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return pOut;
}

// Element (r, c) is row r of pM1 times column c of pM2. With row vectors the product applies pM1
// first, then pM2.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pM1, const D3DXMATRIX* pM2)
{
  if (!pOut || !pM1 || !pM2) return nullptr;
  D3DXMATRIX oResult;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      oResult.m[r][c] = pM1->m[r][0] * pM2->m[0][c] + pM1->m[r][1] * pM2->m[1][c] + pM1->m[r][2] * pM2->m[2][c] +
                        pM1->m[r][3] * pM2->m[3][c];
  *pOut = oResult;
  return pOut;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* pOut, const D3DXMATRIX* pM)
{
  if (!pOut || !pM) return nullptr;
  D3DXMATRIX oResult;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) oResult.m[r][c] = pM->m[c][r];
  *pOut = oResult;
  return pOut;
}

// Divides the adjugate by the determinant. When that is impossible it returns null and leaves pOut
// as it was, but pDeterminant, if given, has already received the value.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* pOut, float* pDeterminant, const D3DXMATRIX* pM)
{
  if (!pOut || !pM) return nullptr;
  const float* a = &pM->_11;
  // Kept apart from pOut because the later cofactors still read elements of pM, which may be the
  // same matrix.
  float inv[16];
  // Cofactors of the transpose (the adjugate), row by row.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] -
           a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] +
           a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] -
           a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] +
            a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] +
           a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] -
           a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] +
           a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] -
            a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] -
           a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] +
           a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] -
            a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] +
            a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] +
           a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] -
           a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] +
            a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
            a[8] * a[2] * a[5];

  // Expansion along the first row: the first column of the adjugate already holds the matching
  // signed cofactors.
  float fDeterminant = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  if (pDeterminant) *pDeterminant = fDeterminant;
  if (fDeterminant == 0.0f || !std::isfinite(fDeterminant)) return nullptr;
  float fScale = 1.0f / fDeterminant;
  for (int i = 0; i < 16; ++i) (&pOut->_11)[i] = inv[i] * fScale;
  return pOut;
}

// fovy is the full vertical angle in radians. Depth runs from 0 at zn to 1 at zf after the divide
// by w, which is the view z. With zn 1 and zf 101, fDepth is 1.01, so z 101 gives 102.01 - 1.01 =
// 101, and 101 / 101 = 1. zn and zf must differ.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* pOut, float fovy, float Aspect, float zn, float zf)
{
  if (!pOut) return nullptr;
  float fYScale = 1.0f / tanf(fovy * 0.5f);
  float fXScale = fYScale / Aspect;
  float fDepth = zf / (zf - zn);
  *pOut = D3DXMATRIX(fXScale, 0, 0, 0, 0, fYScale, 0, 0, 0, 0, fDepth, 1, 0, 0, -zn * fDepth, 0);
  return pOut;
}

// Maps l..r and b..t to -1..1 and zn..zf to 0..1, leaving w at 1. For l 0 and r 640, x 640 gives 2
// - 1 = 1 and x 0 gives -1. The two bounds of each pair must differ.
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* pOut, float l, float r, float b, float t, float zn, float zf)
{
  if (!pOut) return nullptr;
  *pOut = D3DXMATRIX(2.0f / (r - l), 0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, 1.0f / (zf - zn), 0, (l + r) / (l - r), (t + b) / (b - t),
                     zn / (zn - zf), 1);
  return pOut;
}
