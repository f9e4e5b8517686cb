// Rotation quaternion (x, y, z, w): the rotation by angle a about the unit
// axis u is (u sin(a/2), cos(a/2)). p * q rotates by q first, then by p.
#pragma once

#include "Core/Types.h"
#include "Math/TMath.h"
#include "Math/TVector3.h"
#include "Math/TVector4.h"

namespace Vorlen {

class TQuaternion
{
public:
  constexpr TQuaternion() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}  // identity
  TQuaternion(const TQuaternion&) = default;
  constexpr TQuaternion(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fZ, TFLOAT a_fW) : x(a_fX), y(a_fY), z(a_fZ), w(a_fW) {}

  TQuaternion& operator=(const TQuaternion&) = default;

  void Set(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fZ, TFLOAT a_fW)
  {
    x = a_fX;
    y = a_fY;
    z = a_fZ;
    w = a_fW;
  }
  void SetIdentity() { *this = IDENTITY; }

  // The axis is expected to have unit length.
  void SetRotation(const TVector3& a_rAxis, TFLOAT a_fAngle)
  {
    TFLOAT fSin, fCos;
    TMath::SinCos(a_fAngle * 0.5f, fSin, fCos);
    Set(a_rAxis.x * fSin, a_rAxis.y * fSin, a_rAxis.z * fSin, fCos);
  }

  // Hamilton product: this = this * q.
  TQuaternion& operator*=(const TQuaternion& a_rQuat)
  {
    const TQuaternion& p = *this;
    const TQuaternion& q = a_rQuat;
    Set(p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y, p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,
        p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w, p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z);
    return *this;
  }
  TQuaternion operator*(const TQuaternion& a_rQuat) const
  {
    TQuaternion oResult = *this;
    oResult *= a_rQuat;
    return oResult;
  }

  // this = this * rotation(axis, angle): the new rotation acts first.
  void RotateAroundAxis(const TVector3& a_rAxis, TFLOAT a_fAngle)
  {
    TQuaternion oRotation;
    oRotation.SetRotation(a_rAxis, a_fAngle);
    *this *= oRotation;
  }

  void SetConjugate() { Set(-x, -y, -z, w); }
  // The exact inverse of a unit quaternion only.
  void SetInverse() { SetConjugate(); }
  // All four components: the same rotation.
  void Negate() { Set(-x, -y, -z, -w); }

  TFLOAT MagnitudeSq() const { return x * x + y * y + z * z + w * w; }
  TFLOAT Magnitude() const { return TMath::Sqrt(MagnitudeSq()); }

  // out = vector part of q * (v, 0) * conjugate(q)
  static void RotateVector(TVector3& a_rOut, const TQuaternion& a_rQuat, TVector3 a_vVec);

  // The x rotation (angles[0]) acts first, then the y rotation (angles[1]).
  void SetFromEulerYX(const TFLOAT* a_pfAngles);
  // Roll about x first, then pitch about y, then yaw about z.
  void SetFromEulerRollPitchYaw(TFLOAT a_fRoll, TFLOAT a_fPitch, TFLOAT a_fYaw);
  // The rotation carrying the unit vector a_rFrom onto the unit vector a_rTo.
  void SetVectorDirection(const TVector3& a_rTo, const TVector3& a_rFrom);
  void GetEulerXYZ(TVector3& a_rOut) const;

  // Linear on all four components, through the shorter arc; not normalised.
  static void Lerp(TQuaternion& a_rOut, const TQuaternion& a_rA, const TQuaternion& a_rB, TFLOAT a_fT);
  // Linear through the shorter arc, then normalised.
  static void Nlerp(TQuaternion& a_rOut, const TQuaternion& a_rA, const TQuaternion& a_rB, TFLOAT a_fT);
  // Spherical through the shorter arc; linear weights when a and b are close.
  static void Slerp(TQuaternion& a_rOut, const TQuaternion& a_rA, const TQuaternion& a_rB, TFLOAT a_fT);

  TVector4& AsVector4() { return *reinterpret_cast<TVector4*>(this); }
  const TVector4& AsVector4() const { return *reinterpret_cast<const TVector4*>(this); }

  static TQuaternion IDENTITY;
  static constexpr TFLOAT DELTA = 0.001f;

  TFLOAT x;
  TFLOAT y;
  TFLOAT z;
  TFLOAT w;
};

static_assert(sizeof(TQuaternion) == 16 && alignof(TQuaternion) == 4);

}  // namespace Vorlen
