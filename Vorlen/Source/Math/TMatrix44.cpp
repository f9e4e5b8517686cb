/*
 * Builds, inverts and converts 4x4 transforms that act on row vectors: rows 1 to 3 hold the basis,
 * row 4 the translation, and the fourth column stays (0, 0, 0, 1) for an affine matrix. The
 * inverses first set the 3x3 block and then rotate the negated translation through it, so that
 * order matters. The axis rotations and look-at methods change basis rows and leave the
 * translation alone. Quaternion conversions in both directions share one sign convention and have
 * to be changed together.
 */
#include "Math/TMatrix44.h"

namespace Vorlen {

// constinit guarantees initialisation before any dynamic initialiser runs, so other static objects
// can read it during start-up.
constinit TMatrix44 TMatrix44::IDENTITY(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);

namespace {

// The upper 3x3 block becomes the transpose of a_rRight's, the fourth column
// is copied, and row 4 becomes -translation x transposed block.
void SetOrthogonalInverse(TMatrix44& a_rOut, const TMatrix44& a_rRight)
{
  // The copy lets source and destination be the same matrix, as in InvertOrthonormal. Transposing
  // inverts the block only if its rows are unit length and perpendicular.
  TMatrix44 oSource = a_rRight;
  a_rOut.Set(oSource.m_f11, oSource.m_f21, oSource.m_f31, oSource.m_f14,
             oSource.m_f12, oSource.m_f22, oSource.m_f32, oSource.m_f24,
             oSource.m_f13, oSource.m_f23, oSource.m_f33, oSource.m_f34,
             -oSource.m_f41, -oSource.m_f42, -oSource.m_f43, oSource.m_f44);
  TMatrix44::RotateVector(a_rOut.GetTranslation3(), a_rOut, a_rOut.GetTranslation3());
}

}  // namespace

void TMatrix44::Multiply(const TMatrix44& a_rLeft, const TMatrix44& a_rRight)
{
  // No copy is taken here, unlike in Transpose and Invert, so multiplying a matrix in place needs
  // a temporary.
  TASSERT(( this != &a_rLeft ) && ( this != &a_rRight ));
  Product(*this, a_rLeft, a_rRight);
}

void TMatrix44::Transpose(const TMatrix44& a_rMatrix)
{
  const TMatrix44 m = a_rMatrix;
  Set(m.m_f11, m.m_f21, m.m_f31, m.m_f41, m.m_f12, m.m_f22, m.m_f32, m.m_f42, m.m_f13, m.m_f23, m.m_f33, m.m_f43, m.m_f14, m.m_f24,
      m.m_f34, m.m_f44);
}

// Handles scale and shear, but only affine input. A zero determinant returns TFALSE with this
// matrix unchanged. A uniform scale of 2 with translation (4, 0, 0) has determinant 8 and inverts
// to scale 0.5 with translation (-2, 0, 0).
TBOOL TMatrix44::Invert(const TMatrix44& a_rRight)
{
  TASSERT(a_rRight.m_f14 == 0.0f);
  TASSERT(a_rRight.m_f24 == 0.0f);
  TASSERT(a_rRight.m_f34 == 0.0f);
  TASSERT(a_rRight.m_f44 == 1.0f);

  const TMatrix44 m = a_rRight;

  // First row of the adjugate of the upper 3x3 block.
  TFLOAT fC11 = m.m_f22 * m.m_f33 - m.m_f32 * m.m_f23;
  TFLOAT fC12 = -(m.m_f33 * m.m_f12 - m.m_f32 * m.m_f13);
  TFLOAT fC13 = m.m_f23 * m.m_f12 - m.m_f22 * m.m_f13;
  TFLOAT fDet = fC12 * m.m_f21 + fC11 * m.m_f11 + fC13 * m.m_f31;
  if (double(fDet) == 0.0) return TFALSE;

  TFLOAT fInvDet = 1.0f / fDet;
  Set(fC11 * fInvDet, fC12 * fInvDet, fC13 * fInvDet, m.m_f14,
      -(m.m_f21 * m.m_f33 - m.m_f23 * m.m_f31) * fInvDet, (m.m_f11 * m.m_f33 - m.m_f13 * m.m_f31) * fInvDet,
      -(m.m_f11 * m.m_f23 - m.m_f13 * m.m_f21) * fInvDet, m.m_f24,
      (m.m_f21 * m.m_f32 - m.m_f22 * m.m_f31) * fInvDet, -(m.m_f11 * m.m_f32 - m.m_f12 * m.m_f31) * fInvDet,
      (m.m_f11 * m.m_f22 - m.m_f12 * m.m_f21) * fInvDet, m.m_f34,
      -m.m_f41, -m.m_f42, -m.m_f43, m.m_f44);
  RotateVector(GetTranslation3(), *this, GetTranslation3());
  return TTRUE;
}

// The asserts cover the fourth column only; the caller has to ensure that the 3x3 block is
// orthonormal.
void TMatrix44::InvertOrthogonal(const TMatrix44& a_rRight)
{
  TASSERT(a_rRight.m_f14 == 0.0f);
  TASSERT(a_rRight.m_f24 == 0.0f);
  TASSERT(a_rRight.m_f34 == 0.0f);
  TASSERT(a_rRight.m_f44 == 1.0f);
  SetOrthogonalInverse(*this, a_rRight);
}

void TMatrix44::InvertOrthonormal()
{
  TASSERT(IsOrthonormal());
  SetOrthogonalInverse(*this, *this);
}

// Sums the squared errors of three lengths and three right angles. A uniform scale of 1.01 gives
// about 0.0012 and passes; 1.05 gives about 0.03 and fails. Handedness is not tested, so a
// mirrored basis passes.
TBOOL TMatrix44::IsOrthonormal() const
{
  const TVector3& rRow1 = AsBasisVector3(0);
  const TVector3& rRow2 = AsBasisVector3(1);
  const TVector3& rRow3 = AsBasisVector3(2);
  TFLOAT afResiduals[6] = {
      rRow1.MagnitudeSq() - 1.0f,
      rRow2.MagnitudeSq() - 1.0f,
      rRow3.MagnitudeSq() - 1.0f,
      TVector3::DotProduct(rRow1, rRow2),
      TVector3::DotProduct(rRow1, rRow3),
      TVector3::DotProduct(rRow2, rRow3),
  };
  TFLOAT fSum = 0.0f;
  for (TFLOAT fResidual : afResiduals) fSum += fResidual * fResidual;
  return double(fSum) < 0.01 && m_f14 == 0.0f && m_f24 == 0.0f && m_f34 == 0.0f && m_f44 == 1.0f;
}

// Mixes rows 2 and 3, so the turn happens about the matrix's own x axis. Both old rows are copied
// because each new row needs both. A quarter turn of the identity gives row 2 (0, 0, 1) and row 3
// (0, -1, 0).
void TMatrix44::RotateX(TFLOAT a_fAngle)
{
  TFLOAT fSin, fCos;
  TMath::SinCos(a_fAngle, fSin, fCos);
  TVector3& rRow2 = AsBasisVector3(1);
  TVector3& rRow3 = AsBasisVector3(2);
  TVector3 vRow2 = rRow2;
  TVector3 vRow3 = rRow3;
  rRow2.Set(fCos * vRow2.x + fSin * vRow3.x, fCos * vRow2.y + fSin * vRow3.y, fCos * vRow2.z + fSin * vRow3.z);
  rRow3.Set(fCos * vRow3.x - fSin * vRow2.x, fCos * vRow3.y - fSin * vRow2.y, fCos * vRow3.z - fSin * vRow2.z);
}

// The sine signs are swapped against RotateX because the cyclic order runs from z to x: a quarter
// turn sends row 3 to (1, 0, 0).
void TMatrix44::RotateY(TFLOAT a_fAngle)
{
  TFLOAT fSin, fCos;
  TMath::SinCos(a_fAngle, fSin, fCos);
  TVector3& rRow1 = AsBasisVector3(0);
  TVector3& rRow3 = AsBasisVector3(2);
  TVector3 vRow1 = rRow1;
  TVector3 vRow3 = rRow3;
  rRow1.Set(fCos * vRow1.x - fSin * vRow3.x, fCos * vRow1.y - fSin * vRow3.y, fCos * vRow1.z - fSin * vRow3.z);
  rRow3.Set(fSin * vRow1.x + fCos * vRow3.x, fSin * vRow1.y + fCos * vRow3.y, fSin * vRow1.z + fCos * vRow3.z);
}

void TMatrix44::RotateZ(TFLOAT a_fAngle)
{
  TFLOAT fSin, fCos;
  TMath::SinCos(a_fAngle, fSin, fCos);
  TVector3& rRow1 = AsBasisVector3(0);
  TVector3& rRow2 = AsBasisVector3(1);
  TVector3 vRow1 = rRow1;
  TVector3 vRow2 = rRow2;
  rRow1.Set(fCos * vRow1.x + fSin * vRow2.x, fCos * vRow1.y + fSin * vRow2.y, fCos * vRow1.z + fSin * vRow2.z);
  rRow2.Set(fCos * vRow2.x - fSin * vRow1.x, fCos * vRow2.y - fSin * vRow1.y, fCos * vRow2.z - fSin * vRow1.z);
}

// Needs a unit quaternion, as nothing is normalised here. (0, 0, 0.7071, 0.7071) gives m12 = 1 and
// m21 = -1, the same as a quarter turn by RotateZ.
TMatrix44& TMatrix44::SetFromQuaternion(const TQuaternion& a_rQuat)
{
  TFLOAT x = a_rQuat.x, y = a_rQuat.y, z = a_rQuat.z, w = a_rQuat.w;
  Set(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w), 0.0f,
      2.0f * (x * y - z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w), 0.0f,
      2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y), 0.0f,
      0.0f, 0.0f, 0.0f, 1.0f);
  return *this;
}

TMatrix44& TMatrix44::PushQuaternion(const TQuaternion& a_rQuat, const TMatrix44& a_rMatrix, const TVector4& a_rTranslation)
{
  TMatrix44 oLocal;
  oLocal.SetFromQuaternion(a_rQuat);
  // Has to follow SetFromQuaternion, which resets row 4.
  oLocal.SetTranslation(TVector4(a_rTranslation.x, a_rTranslation.y, a_rTranslation.z, 1.0f));
  Product(*this, a_rMatrix, oLocal);
  return *this;
}

// Expects an unscaled rotation. Each branch solves for a component that is not small and divides
// by it. A quarter turn about z has trace 1, so fS is 0.7071, fK is 0.3536 and z becomes 2 *
// 0.3536 = 0.7071.
void TMatrix44::MatToQuat(TQuaternion& a_rOut, const TMatrix44& a_rMatrix)
{
  const TMatrix44& m = a_rMatrix;
  TFLOAT fD1 = m.m_f11, fD2 = m.m_f22, fD3 = m.m_f33;
  TFLOAT fTrace = fD2 + fD1 + fD3;
  TQuaternion oQuat;

  if (fTrace > 0.0f)
  {
    TFLOAT fS = TMath::Sqrt(fTrace + 1.0f) * 0.5f;
    TFLOAT fK = 0.25f / fS;
    oQuat.Set((m.m_f23 - m.m_f32) * fK, (m.m_f31 - m.m_f13) * fK, (m.m_f12 - m.m_f21) * fK, fS);
  }
  else if (fD1 >= fD2 && fD1 > fD3)
  {
    // A half turn about x has diagonal (1, -1, -1) and trace -1; fS is then 1 and the result is
    // (1, 0, 0, 0).
    TFLOAT fS = TMath::Sqrt(1.0f + fD1 - fD2 - fD3) * 0.5f;
    TFLOAT fK = 0.25f / fS;
    oQuat.Set(fS, (m.m_f12 + m.m_f21) * fK, (m.m_f13 + m.m_f31) * fK, (m.m_f23 - m.m_f32) * fK);
  }
  else if (fD1 < fD2 && fD2 >= fD3)
  {
    TFLOAT fS = TMath::Sqrt(1.0f + fD2 - fD3 - fD1) * 0.5f;
    TFLOAT fK = 0.25f / fS;
    oQuat.Set((m.m_f21 + m.m_f12) * fK, fS, (m.m_f23 + m.m_f32) * fK, (m.m_f31 - m.m_f13) * fK);
  }
  else
  {
    TFLOAT fS = TMath::Sqrt(1.0f + fD3 - fD1 - fD2) * 0.5f;
    TFLOAT fK = 0.25f / fS;
    oQuat.Set((m.m_f31 + m.m_f13) * fK, (m.m_f32 + m.m_f23) * fK, fS, (m.m_f12 - m.m_f21) * fK);
  }
  a_rOut = oQuat;
}

void TMatrix44::GetEulerXYZ(TVector3& a_rOut) const
{
  // Rounding can leave m_f31 just outside the range, which would put a negative number under the
  // root.
  TFLOAT fR = m_f31;
  TMath::Clip(fR, -1.0f, 1.0f);
  TFLOAT fC = TMath::Sqrt(1.0f - fR * fR);
  // Picks the solution with y past a quarter turn. For a half turn about y this gives x = 0 and z
  // = 0 instead of two extra half turns.
  if (m_f11 < 0.0f && m_f33 < 0.0f) fC = -fC;

  if (fC > 0.001f || double(fC) < -0.001)
  {
    TFLOAT fInvC = 1.0f / fC;
    a_rOut.x = TMath::ATan2(m_f32 * fInvC, m_f33 * fInvC);
    a_rOut.y = TMath::ATan2(fR, fC);
    a_rOut.z = TMath::ATan2(m_f21 * fInvC, m_f11 * fInvC);
  }
  else
  {
    a_rOut.x = TMath::ATan2(-m_f32, m_f22);
    a_rOut.y = -TMath::ASin(fR);
    a_rOut.z = 0.0f;
  }
}

void TMatrix44::LookAtTarget(const TVector4& a_rTarget, const TVector4& a_rPosition)
{
  TVector3 vAxisZ(a_rTarget.x - a_rPosition.x, a_rTarget.y - a_rPosition.y, a_rTarget.z - a_rPosition.z);
  vAxisZ.Normalize();
  // World y crossed with the view axis, so row 1 stays horizontal. A target straight above or
  // below leaves it with zero length, so callers must avoid that.
  TVector3 vAxisX(vAxisZ.z, 0.0f, -vAxisZ.x);
  vAxisX.Normalize();
  TVector3 vAxisY;
  vAxisY.CrossProduct(vAxisZ, vAxisX);
  AsBasisVector3(0) = vAxisX;
  AsBasisVector3(1) = vAxisY;
  AsBasisVector3(2) = vAxisZ;
}

void TMatrix44::LookAtDirection(const TVector4& a_rDirection, const TVector4& a_rUp)
{
  // Row 3 takes this direction as given, so it should be unit length.
  TVector4 vDirection = a_rDirection;
  TVector4 vAxisY;
  vAxisY.ProjectNormalToPlane(a_rUp, vDirection);
  vAxisY.Negate();
  TVector4 vAxisX;
  vAxisX.CrossProduct(vAxisY, vDirection);
  SetBasisVector4(0, TVector4(vAxisX.x, vAxisX.y, vAxisX.z, 0.0f));
  SetBasisVector4(1, TVector4(vAxisY.x, vAxisY.y, vAxisY.z, 0.0f));
  SetBasisVector4(2, TVector4(vDirection.x, vDirection.y, vDirection.z, 0.0f));
}

}  // namespace Vorlen
