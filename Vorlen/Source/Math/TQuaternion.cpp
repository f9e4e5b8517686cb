/*
 * Builds rotations from Euler angles or a pair of directions, applies them to vectors and blends
 * two of them. In every product the right-hand factor acts first, so operand order decides the
 * order of the turns. The blends rely on q and -q being the same rotation: a negative
 * four-component dot product means the sign of b is flipped to take the shorter arc. Inputs are
 * not normalised here, so unit quaternions and unit directions are expected.
 */
#include "Math/TQuaternion.h"

#include <cfloat>

#include "Math/TMatrix44.h"

namespace Vorlen {

// Constant-initialised but not const: SetIdentity copies from this object, so a write to it would
// change every later reset.
constinit TQuaternion TQuaternion::IDENTITY(0.0f, 0.0f, 0.0f, 1.0f);

void TQuaternion::RotateVector(TVector3& a_rOut, const TQuaternion& a_rQuat, TVector3 a_vVec)
{
  TQuaternion oConjugate = a_rQuat;
  oConjugate.SetConjugate();
  // The conjugate stands in for the inverse, which holds at unit length only; (0, 0, 0, 2) would
  // scale the vector by 4.
  TQuaternion oResult = a_rQuat * TQuaternion(a_vVec.x, a_vVec.y, a_vVec.z, 0.0f) * oConjugate;
  a_rOut.Set(oResult.x, oResult.y, oResult.z);
}

void TQuaternion::SetFromEulerYX(const TFLOAT* a_pfAngles)
{
  TQuaternion oRotationX;
  oRotationX.SetRotation(TVector3::VEC_POSX, a_pfAngles[0]);
  SetRotation(TVector3::VEC_POSY, a_pfAngles[1]);
  *this *= oRotationX;
}

void TQuaternion::SetFromEulerRollPitchYaw(TFLOAT a_fRoll, TFLOAT a_fPitch, TFLOAT a_fYaw)
{
  TFLOAT fSinR, fCosR, fSinP, fCosP, fSinY, fCosY;
  TMath::SinCos(a_fRoll * 0.5f, fSinR, fCosR);
  TMath::SinCos(a_fPitch * 0.5f, fSinP, fCosP);
  TMath::SinCos(a_fYaw * 0.5f, fSinY, fCosY);
  // The product yaw * pitch * roll written out. With pitch and yaw 0 it reduces to (sin(roll/2),
  // 0, 0, cos(roll/2)).
  Set(fSinR * fCosP * fCosY - fCosR * fSinP * fSinY, fCosR * fSinP * fCosY + fSinR * fCosP * fSinY,
      fCosR * fCosP * fSinY - fSinR * fSinP * fCosY, fCosR * fCosP * fCosY + fSinR * fSinP * fSinY);
}

void TQuaternion::SetVectorDirection(const TVector3& a_rTo, const TVector3& a_rFrom)
{
  TVector3 vAxis;
  vAxis.CrossProduct(a_rFrom, a_rTo);
  TFLOAT fLength = vAxis.Magnitude();

  // For unit inputs this length is the sine of the angle between them. Near 0 it gives no usable
  // axis, and the sign of the dot product then tells equal from opposite directions.
  if (fLength > FLT_EPSILON)
  {
    vAxis.Divide(fLength);
    TFLOAT fCos = TVector3::DotProduct(a_rFrom, a_rTo);
    TFLOAT fAngle;
    // Rounding can push the dot product of unit vectors past 1 or -1, where the arc cosine is
    // undefined.
    if (fCos > 0.9999999f)
      fAngle = 0.0f;
    else if (fCos < -0.9999999f)
      fAngle = TMath::PI;
    else
      fAngle = TMath::ACos(fCos);
    SetRotation(vAxis, fAngle);
  }
  else if (TVector3::DotProduct(a_rFrom, a_rTo) < 0.0f)
  {
    // Opposite: half a turn about an axis roughly perpendicular to from.
    TVector3 vTurnAxis = a_rFrom;
    if (TMath::Abs(a_rFrom.y) < 0.95f)
      vTurnAxis.RotateY(1.5707965f);
    else
      vTurnAxis.RotateX(1.5707965f);
    SetIdentity();
    RotateAroundAxis(vTurnAxis, 3.141593f);
  }
  else
  {
    SetIdentity();
  }
}

void TQuaternion::GetEulerXYZ(TVector3& a_rOut) const
{
  TMatrix44 oMatrix;
  oMatrix.SetFromQuaternion(*this);
  oMatrix.GetEulerXYZ(a_rOut);
}

void TQuaternion::Lerp(TQuaternion& a_rOut, const TQuaternion& a_rA, const TQuaternion& a_rB, TFLOAT a_fT)
{
  TVector4 vA = a_rA.AsVector4();
  TVector4 vB = a_rB.AsVector4();
  if (TVector4::DotProduct4(vA, vB) < 0.0f) vB.Negate4();
  TFLOAT fWeightA = 1.0f - a_fT;
  a_rOut.Set(fWeightA * vA.x + a_fT * vB.x, fWeightA * vA.y + a_fT * vB.y, fWeightA * vA.z + a_fT * vB.z, fWeightA * vA.w + a_fT * vB.w);
}

void TQuaternion::Nlerp(TQuaternion& a_rOut, const TQuaternion& a_rA, const TQuaternion& a_rB, TFLOAT a_fT)
{
  TVector4 vA = a_rA.AsVector4();
  TVector4 vB = a_rB.AsVector4();
  TVector4 vResult;
  if (TVector4::DotProduct4(vA, vB) >= 0.0f)
  {
    // a + (b - a) t
    vResult.Substract4(vB, vA);
    vResult.Multiply4(a_fT);
    vResult.Add4(vA);
  }
  else
  {
    // (b + a) t - a: from -a to b
    vResult.Add4(vB, vA);
    vResult.Multiply4(a_fT);
    vResult.Substract4(vA);
  }
  vResult.Normalise4();
  a_rOut.Set(vResult.x, vResult.y, vResult.z, vResult.w);
}

void TQuaternion::Slerp(TQuaternion& a_rOut, const TQuaternion& a_rA, const TQuaternion& a_rB, TFLOAT a_fT)
{
  // The end points are returned exactly, with the sign of b kept even when the arc between was
  // blended towards -b.
  if (a_fT == 0.0f)
  {
    a_rOut = a_rA;
    return;
  }
  if (a_fT == 1.0f)
  {
    a_rOut = a_rB;
    return;
  }

  TVector4 vA = a_rA.AsVector4();
  TVector4 vB = a_rB.AsVector4();
  TFLOAT fCos = TVector4::DotProduct4(vA, vB);
  TBOOL bNegative = fCos < 0.0f;
  fCos = TMath::Abs(fCos);

  TFLOAT fWeightA, fWeightB;
  // Close inputs would divide by a sine near 0. This branch also catches a cosine rounded above 1
  // before it reaches ACos.
  if (1.0f - fCos <= 0.001f)
  {
    fWeightA = 1.0f - a_fT;
    fWeightB = a_fT;
  }
  else
  {
    TFLOAT fTheta = TMath::ACos(fCos);
    TFLOAT fInvSin = 1.0f / TMath::Sin(fTheta);
    fWeightA = TMath::Sin((1.0f - a_fT) * fTheta) * fInvSin;
    fWeightB = TMath::Sin(a_fT * fTheta) * fInvSin;
  }
  if (bNegative) fWeightB = -fWeightB;

  a_rOut.Set(fWeightA * vA.x + fWeightB * vB.x, fWeightA * vA.y + fWeightB * vB.y, fWeightA * vA.z + fWeightB * vB.z,
             fWeightA * vA.w + fWeightB * vB.w);
}

}  // namespace Vorlen
