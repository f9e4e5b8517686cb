// 4x4 single-precision transform, stored row by row (m_f11, m_f12, ... m_f44)
// in the layout of D3DXMATRIX. Points are row vectors multiplied on the left,
// p' = p x M: rows 1 to 3 are the axes of the transformed frame and row 4 is
// the translation. Rows are numbered 0 to 3 where a call takes a row index.
#pragma once

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "Core/Types.h"
#include "Math/TPlane.h"
#include "Math/TQuaternion.h"
#include "Math/TVector3.h"
#include "Math/TVector4.h"
#include "Vorlen/TDebug.h"

struct D3DXMATRIX;

namespace Vorlen {

class TMatrix44
{
public:
  TMatrix44() = default;  // uninitialised
  TMatrix44(const TMatrix44&) = default;
  constexpr TMatrix44(TFLOAT a_f11, TFLOAT a_f12, TFLOAT a_f13, TFLOAT a_f14, TFLOAT a_f21, TFLOAT a_f22, TFLOAT a_f23, TFLOAT a_f24,
                      TFLOAT a_f31, TFLOAT a_f32, TFLOAT a_f33, TFLOAT a_f34, TFLOAT a_f41, TFLOAT a_f42, TFLOAT a_f43, TFLOAT a_f44)
      : m_f11(a_f11), m_f12(a_f12), m_f13(a_f13), m_f14(a_f14),
        m_f21(a_f21), m_f22(a_f22), m_f23(a_f23), m_f24(a_f24),
        m_f31(a_f31), m_f32(a_f32), m_f33(a_f33), m_f34(a_f34),
        m_f41(a_f41), m_f42(a_f42), m_f43(a_f43), m_f44(a_f44)
  {
  }

  TMatrix44& operator=(const TMatrix44&) = default;

  void Set(TFLOAT a_f11, TFLOAT a_f12, TFLOAT a_f13, TFLOAT a_f14, TFLOAT a_f21, TFLOAT a_f22, TFLOAT a_f23, TFLOAT a_f24, TFLOAT a_f31,
           TFLOAT a_f32, TFLOAT a_f33, TFLOAT a_f34, TFLOAT a_f41, TFLOAT a_f42, TFLOAT a_f43, TFLOAT a_f44)
  {
    *this = TMatrix44(a_f11, a_f12, a_f13, a_f14, a_f21, a_f22, a_f23, a_f24, a_f31, a_f32, a_f33, a_f34, a_f41, a_f42, a_f43, a_f44);
  }
  void Set(const TMatrix44& a_rMatrix) { *this = a_rMatrix; }

  void Identity() { *this = IDENTITY; }

  // Handed to the graphics interface as is.
  operator D3DXMATRIX*() { return reinterpret_cast<D3DXMATRIX*>(this); }
  operator const D3DXMATRIX*() const { return reinterpret_cast<const D3DXMATRIX*>(this); }

  // Rows

  TVector4& AsBasisVector4(TINT32 a_iRow) { return reinterpret_cast<TVector4*>(this)[a_iRow]; }
  const TVector4& AsBasisVector4(TINT32 a_iRow) const { return reinterpret_cast<const TVector4*>(this)[a_iRow]; }
  TVector3& AsBasisVector3(TINT32 a_iRow) { return AsBasisVector4(a_iRow).AsVector3(); }
  const TVector3& AsBasisVector3(TINT32 a_iRow) const { return AsBasisVector4(a_iRow).AsVector3(); }
  void GetBasisVector4(TINT32 a_iRow, TVector4& a_rOut) const { a_rOut = AsBasisVector4(a_iRow); }
  void SetBasisVector4(TINT32 a_iRow, const TVector4& a_rVec) { AsBasisVector4(a_iRow) = a_rVec; }

  TVector4& GetTranslation() { return AsBasisVector4(3); }
  const TVector4& GetTranslation() const { return AsBasisVector4(3); }
  TVector3& GetTranslation3() { return AsBasisVector3(3); }
  const TVector3& GetTranslation3() const { return AsBasisVector3(3); }
  void GetTranslation(TVector4& a_rOut) const { a_rOut = GetTranslation(); }
  // All four components, m_f44 included.
  void SetTranslation(const TVector4& a_rVec) { GetTranslation() = a_rVec; }

  // Scales the first three elements of rows 1 to 3.
  void Scale(const TVector4& a_rScale) { Scale(a_rScale.x, a_rScale.y, a_rScale.z); }
  void Scale(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fZ)
  {
    AsBasisVector3(0).Multiply(a_fX);
    AsBasisVector3(1).Multiply(a_fY);
    AsBasisVector3(2).Multiply(a_fZ);
  }
  void Scale(TFLOAT a_fScale) { Scale(a_fScale, a_fScale, a_fScale); }

  // this = m with all sixteen elements scaled.
  void ScaleAll(const TMatrix44& a_rMatrix, TFLOAT a_fScale)
  {
    for (TINT32 i = 0; i < 4; i++) AsBasisVector4(i).Multiply4(a_rMatrix.AsBasisVector4(i), a_fScale);
  }

  // this = transpose of m; m may be this.
  void Transpose(const TMatrix44& a_rMatrix);

  // Elementwise, no re-orthonormalisation.
  void Lerp(const TMatrix44& a_rA, const TMatrix44& a_rB, TFLOAT a_fT)
  {
    for (TINT32 i = 0; i < 4; i++) AsBasisVector4(i).Lerp4(a_rA.AsBasisVector4(i), a_rB.AsBasisVector4(i), a_fT);
  }

  // Products

  // this = left x right as transforms: right is applied first, then left.
  // this must be neither argument.
  void Multiply(const TMatrix44& a_rLeft, const TMatrix44& a_rRight);
  // m is applied first, then the old this.
  void Multiply(const TMatrix44& a_rMatrix) { Product(*this, *this, a_rMatrix); }
  // The old this is applied first, then m.
  void PreMultiply(const TMatrix44& a_rMatrix) { Product(*this, a_rMatrix, *this); }
  TMatrix44 operator*(const TMatrix44& a_rMatrix) const
  {
    TMatrix44 oResult;
    oResult.Multiply(*this, a_rMatrix);
    return oResult;
  }

  // Inverses

  // General affine inverse; false, with this unchanged, when singular.
  TBOOL Invert(const TMatrix44& a_rRight);
  // Inverse of a rigid transform by transposition (not checked).
  void InvertOrthogonal(const TMatrix44& a_rRight);
  void InvertOrthogonal() { InvertOrthogonal(*this); }
  void InvertOrthonormal();
  TBOOL IsOrthonormal() const;

  // Rotations applied before the existing transform (about the local axes).
  void RotateX(TFLOAT a_fAngle);
  void RotateY(TFLOAT a_fAngle);
  void RotateZ(TFLOAT a_fAngle);
  void Rotate(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fZ)
  {
    RotateX(a_fX);
    RotateY(a_fY);
    RotateZ(a_fZ);
  }

  // Quaternions and angles

  // The rotation of a unit quaternion, no translation.
  TMatrix44& SetFromQuaternion(const TQuaternion& a_rQuat);
  // this = m x T, T = rotation q with translation t: T is applied first.
  TMatrix44& PushQuaternion(const TQuaternion& a_rQuat, const TMatrix44& a_rMatrix, const TVector4& a_rTranslation);
  static void MatToQuat(TQuaternion& a_rOut, const TMatrix44& a_rMatrix);
  void GetEulerXYZ(TVector3& a_rOut) const;

  // Sets the axes so that z points from position to target; the fourth
  // column and row 4 are kept.
  void LookAtTarget(const TVector4& a_rTarget, const TVector4& a_rPosition);
  // Sets the axes from a z direction and an up vector (y ends up opposite
  // to up); row 4 is kept.
  void LookAtDirection(const TVector4& a_rDirection, const TVector4& a_rUp);

  // Transforms; out may be the input.

  // A point: v.x row1 + v.y row2 + v.z row3 + row4.
  static void TransformVector(TVector3& a_rOut, const TMatrix44& a_rMatrix, const TVector3& a_rVec)
  {
    const TMatrix44& m = a_rMatrix;
    TFLOAT fX = a_rVec.x, fY = a_rVec.y, fZ = a_rVec.z;
    a_rOut.Set(fX * m.m_f11 + fY * m.m_f21 + fZ * m.m_f31 + m.m_f41, fX * m.m_f12 + fY * m.m_f22 + fZ * m.m_f32 + m.m_f42,
               fX * m.m_f13 + fY * m.m_f23 + fZ * m.m_f33 + m.m_f43);
  }
  // All four components.
  static void TransformVector(TVector4& a_rOut, const TMatrix44& a_rMatrix, const TVector4& a_rVec)
  {
    const TMatrix44& m = a_rMatrix;
    TFLOAT fX = a_rVec.x, fY = a_rVec.y, fZ = a_rVec.z, fW = a_rVec.w;
    a_rOut.Set(fX * m.m_f11 + fY * m.m_f21 + fZ * m.m_f31 + fW * m.m_f41, fX * m.m_f12 + fY * m.m_f22 + fZ * m.m_f32 + fW * m.m_f42,
               fX * m.m_f13 + fY * m.m_f23 + fZ * m.m_f33 + fW * m.m_f43, fX * m.m_f14 + fY * m.m_f24 + fZ * m.m_f34 + fW * m.m_f44);
  }
  // A direction: translation ignored, out.w = v.w.
  static void RotateVector(TVector4& a_rOut, const TMatrix44& a_rMatrix, const TVector4& a_rVec)
  {
    const TMatrix44& m = a_rMatrix;
    TFLOAT fX = a_rVec.x, fY = a_rVec.y, fZ = a_rVec.z;
    a_rOut.Set(fX * m.m_f11 + fY * m.m_f21 + fZ * m.m_f31, fX * m.m_f12 + fY * m.m_f22 + fZ * m.m_f32,
               fX * m.m_f13 + fY * m.m_f23 + fZ * m.m_f33, a_rVec.w);
  }
  static void RotateVector(TVector3& a_rOut, const TMatrix44& a_rMatrix, const TVector3& a_rVec)
  {
    const TMatrix44& m = a_rMatrix;
    TFLOAT fX = a_rVec.x, fY = a_rVec.y, fZ = a_rVec.z;
    a_rOut.Set(fX * m.m_f11 + fY * m.m_f21 + fZ * m.m_f31, fX * m.m_f12 + fY * m.m_f22 + fZ * m.m_f32,
               fX * m.m_f13 + fY * m.m_f23 + fZ * m.m_f33);
  }
  // The plane carried through a rigid transform.
  static void TransformPlaneOrthogonal(TPlane& a_rOut, const TMatrix44& a_rMatrix, const TPlane& a_rPlane)
  {
    TFLOAT fD = a_rPlane.GetD();
    TVector3 vNormal;
    RotateVector(vNormal, a_rMatrix, a_rPlane.GetNormal());
    a_rOut.Set(vNormal, fD + TVector3::DotProduct(vNormal, a_rMatrix.GetTranslation3()));
  }

  // Not comparable (the pointer conversion would compare addresses).
  TBOOL operator==(const TMatrix44&) const = delete;

  static TMatrix44 IDENTITY;

  TFLOAT m_f11, m_f12, m_f13, m_f14;
  TFLOAT m_f21, m_f22, m_f23, m_f24;
  TFLOAT m_f31, m_f32, m_f33, m_f34;
  TFLOAT m_f41, m_f42, m_f43, m_f44;

private:
  // out = left x right; out may be either argument. Each element is summed
  // fourth term first: r[i][4] l[4][j] + r[i][3] l[3][j] + r[i][2] l[2][j] + r[i][1] l[1][j].
  static void Product(TMatrix44& a_rOut, const TMatrix44& a_rLeft, const TMatrix44& a_rRight)
  {
    const TFLOAT* pfL = &a_rLeft.m_f11;
    const TFLOAT* pfR = &a_rRight.m_f11;
    TFLOAT* pfOut = &a_rOut.m_f11;
#if defined(__SSE__)
    // The rows of left are read first and row i of the result needs only
    // row i of right, so writing row by row is safe when out is an argument.
    __m128 xL1 = _mm_loadu_ps(pfL);
    __m128 xL2 = _mm_loadu_ps(pfL + 4);
    __m128 xL3 = _mm_loadu_ps(pfL + 8);
    __m128 xL4 = _mm_loadu_ps(pfL + 12);
    for (TINT32 i = 0; i < 16; i += 4)
    {
      __m128 xSum = _mm_mul_ps(_mm_set1_ps(pfR[i + 3]), xL4);
      xSum = _mm_add_ps(xSum, _mm_mul_ps(_mm_set1_ps(pfR[i + 2]), xL3));
      xSum = _mm_add_ps(xSum, _mm_mul_ps(_mm_set1_ps(pfR[i + 1]), xL2));
      xSum = _mm_add_ps(xSum, _mm_mul_ps(_mm_set1_ps(pfR[i]), xL1));
      _mm_storeu_ps(pfOut + i, xSum);
    }
#else
    TFLOAT afL[16];
    for (TINT32 k = 0; k < 16; k++) afL[k] = pfL[k];
    for (TINT32 i = 0; i < 16; i += 4)
    {
      TFLOAT fR1 = pfR[i], fR2 = pfR[i + 1], fR3 = pfR[i + 2], fR4 = pfR[i + 3];
      for (TINT32 j = 0; j < 4; j++)
        pfOut[i + j] = fR4 * afL[12 + j] + fR3 * afL[8 + j] + fR2 * afL[4 + j] + fR1 * afL[j];
    }
#endif
  }
};

static_assert(sizeof(TMatrix44) == 64 && alignof(TMatrix44) == 4);

}  // namespace Vorlen
