// Four-component single-precision vector, used both as a point (w = 1) and
// as a direction.
//
// Operations whose names do not end in 4 work on x, y and z: in place they
// leave w alone; computed from operands they take w from the first operand
// (for operators, from the object itself). Exceptions are noted.
#pragma once

#include "Core/Types.h"
#include "Math/TMath.h"
#include "Math/TVector2.h"
#include "Math/TVector3.h"

namespace Vorlen {

class TVector4
{
public:
  TVector4() = default;  // uninitialised
  TVector4(const TVector4&) = default;
  constexpr TVector4(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fZ, TFLOAT a_fW) : x(a_fX), y(a_fY), z(a_fZ), w(a_fW) {}
  explicit TVector4(const TFLOAT* a_pfValues) : x(a_pfValues[0]), y(a_pfValues[1]), z(a_pfValues[2]), w(a_pfValues[3]) {}
  // w = 1
  TVector4(const TVector3& a_rVec) : x(a_rVec.x), y(a_rVec.y), z(a_rVec.z), w(1.0f) {}

  TVector4& operator=(const TVector4&) = default;
  TVector4& operator=(const TVector3& a_rVec)
  {
    Set(a_rVec);
    return *this;
  }

  void Set(const TVector4& a_rVec) { *this = a_rVec; }
  void Set(const TVector3& a_rVec) { Set(a_rVec.x, a_rVec.y, a_rVec.z, 1.0f); }
  void Set(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fZ, TFLOAT a_fW)
  {
    x = a_fX;
    y = a_fY;
    z = a_fZ;
    w = a_fW;
  }
  void Set(const TFLOAT* a_pfValues) { Set(a_pfValues[0], a_pfValues[1], a_pfValues[2], a_pfValues[3]); }

  // Sums and differences

  void Add(const TVector4& a_rVec)
  {
    x += a_rVec.x;
    y += a_rVec.y;
    z += a_rVec.z;
  }
  void Add(const TVector3& a_rVec)
  {
    x += a_rVec.x;
    y += a_rVec.y;
    z += a_rVec.z;
  }
  void Add(const TVector4& a_rA, const TVector4& a_rB) { Set(a_rA.x + a_rB.x, a_rA.y + a_rB.y, a_rA.z + a_rB.z, a_rA.w); }
  TVector4 operator+(const TVector4& a_rVec) const { return TVector4(x + a_rVec.x, y + a_rVec.y, z + a_rVec.z, w); }
  TVector4 operator+(const TVector3& a_rVec) const { return TVector4(x + a_rVec.x, y + a_rVec.y, z + a_rVec.z, w); }
  TVector4& operator+=(const TVector4& a_rVec)
  {
    Add(a_rVec);
    return *this;
  }

  void Substract(const TVector4& a_rVec)
  {
    x -= a_rVec.x;
    y -= a_rVec.y;
    z -= a_rVec.z;
  }
  void Substract(const TVector4& a_rA, const TVector4& a_rB) { Set(a_rA.x - a_rB.x, a_rA.y - a_rB.y, a_rA.z - a_rB.z, a_rA.w); }
  TVector4 operator-(const TVector4& a_rVec) const { return TVector4(x - a_rVec.x, y - a_rVec.y, z - a_rVec.z, w); }
  TVector4 operator-(const TVector3& a_rVec) const { return TVector4(x - a_rVec.x, y - a_rVec.y, z - a_rVec.z, w); }
  TVector4& operator-=(const TVector4& a_rVec)
  {
    Substract(a_rVec);
    return *this;
  }

  void Add4(const TVector4& a_rVec) { Set(x + a_rVec.x, y + a_rVec.y, z + a_rVec.z, w + a_rVec.w); }
  void Add4(const TVector4& a_rA, const TVector4& a_rB) { Set(a_rA.x + a_rB.x, a_rA.y + a_rB.y, a_rA.z + a_rB.z, a_rA.w + a_rB.w); }
  void Substract4(const TVector4& a_rVec) { Set(x - a_rVec.x, y - a_rVec.y, z - a_rVec.z, w - a_rVec.w); }
  void Substract4(const TVector4& a_rA, const TVector4& a_rB) { Set(a_rA.x - a_rB.x, a_rA.y - a_rB.y, a_rA.z - a_rB.z, a_rA.w - a_rB.w); }

  // Products and quotients

  void Multiply(const TVector4& a_rVec)
  {
    x *= a_rVec.x;
    y *= a_rVec.y;
    z *= a_rVec.z;
  }
  void Multiply(const TVector4& a_rA, const TVector4& a_rB) { Set(a_rA.x * a_rB.x, a_rA.y * a_rB.y, a_rA.z * a_rB.z, a_rA.w); }
  TVector4 operator*(const TVector4& a_rVec) const { return TVector4(x * a_rVec.x, y * a_rVec.y, z * a_rVec.z, w); }
  TVector4 operator*(const TVector3& a_rVec) const { return TVector4(x * a_rVec.x, y * a_rVec.y, z * a_rVec.z, w); }
  TVector4& operator*=(const TVector4& a_rVec)
  {
    Multiply(a_rVec);
    return *this;
  }
  void Multiply(TFLOAT a_fScalar)
  {
    x *= a_fScalar;
    y *= a_fScalar;
    z *= a_fScalar;
  }
  void Multiply(const TVector4& a_rVec, TFLOAT a_fScalar) { Set(a_rVec.x * a_fScalar, a_rVec.y * a_fScalar, a_rVec.z * a_fScalar, a_rVec.w); }
  TVector4 operator*(TFLOAT a_fScalar) const { return TVector4(x * a_fScalar, y * a_fScalar, z * a_fScalar, w); }
  TVector4& operator*=(TFLOAT a_fScalar)
  {
    Multiply(a_fScalar);
    return *this;
  }

  void Multiply4(const TVector4& a_rVec) { Set(x * a_rVec.x, y * a_rVec.y, z * a_rVec.z, w * a_rVec.w); }
  void Multiply4(TFLOAT a_fScalar) { Set(x * a_fScalar, y * a_fScalar, z * a_fScalar, w * a_fScalar); }
  void Multiply4(const TVector4& a_rVec, TFLOAT a_fScalar) { Set(a_rVec.x * a_fScalar, a_rVec.y * a_fScalar, a_rVec.z * a_fScalar, a_rVec.w * a_fScalar); }

  void Divide(const TVector4& a_rVec)
  {
    x /= a_rVec.x;
    y /= a_rVec.y;
    z /= a_rVec.z;
  }
  void Divide(const TVector4& a_rA, const TVector4& a_rB) { Set(a_rA.x / a_rB.x, a_rA.y / a_rB.y, a_rA.z / a_rB.z, a_rA.w); }
  TVector4 operator/(const TVector4& a_rVec) const { return TVector4(x / a_rVec.x, y / a_rVec.y, z / a_rVec.z, w); }
  TVector4 operator/(const TVector3& a_rVec) const { return TVector4(x / a_rVec.x, y / a_rVec.y, z / a_rVec.z, w); }
  TVector4& operator/=(const TVector4& a_rVec)
  {
    Divide(a_rVec);
    return *this;
  }
  // Multiply by the reciprocal; no test for zero.
  void Divide(TFLOAT a_fScalar) { Multiply(1.0f / a_fScalar); }
  void Divide(const TVector4& a_rVec, TFLOAT a_fScalar) { Multiply(a_rVec, 1.0f / a_fScalar); }
  TVector4 operator/(TFLOAT a_fScalar) const { return *this * (1.0f / a_fScalar); }
  TVector4& operator/=(TFLOAT a_fScalar)
  {
    Divide(a_fScalar);
    return *this;
  }
  // All four components; nothing happens for a zero divisor.
  void Divide4(TFLOAT a_fScalar)
  {
    if (a_fScalar == 0.0f) return;
    Multiply4(1.0f / a_fScalar);
  }

  // Signs and absolute values

  void Abs() { Set(TMath::Abs(x), TMath::Abs(y), TMath::Abs(z), w); }
  // The object's own w is kept.
  void Abs(const TVector4& a_rVec) { Set(TMath::Abs(a_rVec.x), TMath::Abs(a_rVec.y), TMath::Abs(a_rVec.z), w); }
  void Abs4() { Set(TMath::Abs(x), TMath::Abs(y), TMath::Abs(z), TMath::Abs(w)); }

  void Negate() { Set(-x, -y, -z, w); }
  void Negate(const TVector4& a_rVec) { Set(-a_rVec.x, -a_rVec.y, -a_rVec.z, a_rVec.w); }
  void Negate3() { Negate(); }
  void Negate3(const TVector4& a_rVec) { Negate(a_rVec); }
  void Negate4() { Set(-x, -y, -z, -w); }
  void Negate4(const TVector4& a_rVec) { Set(-a_rVec.x, -a_rVec.y, -a_rVec.z, -a_rVec.w); }

  // Each of the four components = cosine of a_rVec's.
  void Cos(const TVector4& a_rVec) { Set(TMath::Cos(a_rVec.x), TMath::Cos(a_rVec.y), TMath::Cos(a_rVec.z), TMath::Cos(a_rVec.w)); }

  // Interpolation, t not clamped

  void Lerp3(const TVector4& a_rA, const TVector4& a_rB, TFLOAT a_fT)
  {
    Set(a_rA.x + (a_rB.x - a_rA.x) * a_fT, a_rA.y + (a_rB.y - a_rA.y) * a_fT, a_rA.z + (a_rB.z - a_rA.z) * a_fT, a_rA.w);
  }
  void Lerp3(const TVector4& a_rB, TFLOAT a_fT) { Lerp3(*this, a_rB, a_fT); }
  void Lerp4(const TVector4& a_rA, const TVector4& a_rB, TFLOAT a_fT)
  {
    Set(a_rA.x + (a_rB.x - a_rA.x) * a_fT, a_rA.y + (a_rB.y - a_rA.y) * a_fT, a_rA.z + (a_rB.z - a_rA.z) * a_fT,
        a_rA.w + (a_rB.w - a_rA.w) * a_fT);
  }
  void Lerp4(const TVector4& a_rB, TFLOAT a_fT) { Lerp4(*this, a_rB, a_fT); }

  // Products of vectors

  // xyz = a x b, w = a.w
  void CrossProduct(const TVector4& a_rA, const TVector4& a_rB)
  {
    Set(a_rA.y * a_rB.z - a_rA.z * a_rB.y, a_rA.z * a_rB.x - a_rA.x * a_rB.z, a_rA.x * a_rB.y - a_rA.y * a_rB.x, a_rA.w);
  }

  static TFLOAT DotProduct3(const TVector4& a_rA, const TVector4& a_rB) { return a_rA.x * a_rB.x + a_rA.y * a_rB.y + a_rA.z * a_rB.z; }
  static TFLOAT DotProduct(const TVector4& a_rA, const TVector4& a_rB) { return DotProduct3(a_rA, a_rB); }
  static TFLOAT DotProduct4(const TVector4& a_rA, const TVector4& a_rB)
  {
    return a_rA.x * a_rB.x + a_rA.y * a_rB.y + a_rA.z * a_rB.z + a_rA.w * a_rB.w;
  }
  TFLOAT DotProduct3(const TVector4& a_rVec) const { return DotProduct3(*this, a_rVec); }
  TFLOAT DotProduct(const TVector4& a_rVec) const { return DotProduct3(*this, a_rVec); }
  TFLOAT DotProduct4(const TVector4& a_rVec) const { return DotProduct4(*this, a_rVec); }

  // this . u over x, y, z; u is expected to have unit length.
  double GetScalarProjectionOnUnit(const TVector4& a_rUnit) const { return DotProduct3(*this, a_rUnit); }

  // Lengths

  TFLOAT MagnitudeSq() const { return x * x + y * y + z * z; }
  TFLOAT Magnitude() const { return TMath::Sqrt(MagnitudeSq()); }
  TFLOAT MagnitudeSq4() const { return x * x + y * y + z * z + w * w; }
  TFLOAT Magnitude4() const { return TMath::Sqrt(MagnitudeSq4()); }
  TFLOAT MagnitudeSqXZ() const { return x * x + z * z; }
  TFLOAT MagnitudeXZ() const { return TMath::Sqrt(MagnitudeSqXZ()); }

  static TFLOAT DistanceSq(const TVector4& a_rA, const TVector4& a_rB) { return (a_rB - a_rA).MagnitudeSq(); }
  static TFLOAT Distance(const TVector4& a_rA, const TVector4& a_rB) { return (a_rB - a_rA).Magnitude(); }
  static TFLOAT DistanceSqXZ(const TVector4& a_rA, const TVector4& a_rB) { return (a_rB - a_rA).MagnitudeSqXZ(); }
  static TFLOAT DistanceXZ(const TVector4& a_rA, const TVector4& a_rB) { return (a_rB - a_rA).MagnitudeXZ(); }

  // x, y, z to unit length; a zero vector becomes (0, 0, 1). w unchanged.
  void Normalise()
  {
    TFLOAT fMagSq = MagnitudeSq();
    if (fMagSq == 0.0f)
    {
      x = 0.0f;
      y = 0.0f;
      z = 1.0f;
    }
    else
    {
      Multiply(TMath::OneOverSqrt(fMagSq));
    }
  }

  // Normalise, returning the length before (0 for the zero vector).
  TFLOAT NormaliseMag()
  {
    TFLOAT fMagSq = MagnitudeSq();
    if (fMagSq == 0.0f)
    {
      Normalise();
      return 0.0f;
    }
    TFLOAT fMag = TMath::Sqrt(fMagSq);
    Multiply(TMath::OneOverSqrt(fMagSq));
    return fMag;
  }

  // Drops y and normalises x and z; (0, 0) becomes (0, 1). Returns the
  // length of (x, z) before.
  TFLOAT NormaliseXZ()
  {
    y = 0.0f;
    TFLOAT fMagSq = x * x + z * z;
    if (fMagSq == 0.0f)
    {
      x = 0.0f;
      z = 1.0f;
      return 0.0f;
    }
    TFLOAT fMag = TMath::Sqrt(fMagSq);
    x /= fMag;
    z /= fMag;
    return fMag;
  }

  // All four components; a zero vector stays zero.
  void Normalise4() { Divide4(Magnitude4()); }

  TBOOL isNormalised(TFLOAT a_fTolerance = 0.05f) const
  {
    TFLOAT fMagSq = MagnitudeSq();
    return (1.0f - a_fTolerance) * (1.0f - a_fTolerance) < fMagSq && fMagSq <= (1.0f + a_fTolerance) * (1.0f + a_fTolerance);
  }

  TBOOL IsZero4(TFLOAT a_fTolerance) const
  {
    return x >= -a_fTolerance && x <= a_fTolerance && y >= -a_fTolerance && y <= a_fTolerance && z >= -a_fTolerance &&
           z <= a_fTolerance && w >= -a_fTolerance && w <= a_fTolerance;
  }

  // All four components, exactly.
  TBOOL IsEqual(const TVector4& a_rVec) const { return x == a_rVec.x && y == a_rVec.y && z == a_rVec.z && w == a_rVec.w; }
  // x, y and z only, exactly.
  TBOOL operator==(const TVector4& a_rVec) const { return x == a_rVec.x && y == a_rVec.y && z == a_rVec.z; }

  // Projections and rotations

  // xyz = b * ((this . b) / (b . b)), w = b.w
  void ProjectOnto(const TVector4& a_rB)
  {
    TFLOAT fScale = DotProduct3(*this, a_rB) / DotProduct3(a_rB, a_rB);
    Multiply(a_rB, fScale);
  }

  // this = the part of v perpendicular to n, normalised; w = n.w
  void ProjectNormalToPlane(const TVector4& a_rVec, const TVector4& a_rNormal)
  {
    TVector4 oSide;
    oSide.CrossProduct(a_rNormal, a_rVec);
    CrossProduct(oSide, a_rNormal);
    Normalise();
  }

  // Rodrigues' rotation about a unit axis; w unchanged.
  void RotateAroundAxis(const TVector4& a_rAxis, TFLOAT a_fAngle) { RotateAroundAxis(*this, a_rAxis, a_fAngle, *this); }
  // out = v rotated about the unit axis; out.w = v.w. out may be v.
  static void RotateAroundAxis(const TVector4& a_rVec, const TVector4& a_rAxis, TFLOAT a_fAngle, TVector4& a_rOut)
  {
    TFLOAT fSin, fCos;
    TMath::SinCos(a_fAngle, fSin, fCos);
    TVector4 oCross;
    oCross.CrossProduct(a_rAxis, a_rVec);
    TFLOAT fAlong = DotProduct3(a_rAxis, a_rVec) * (1.0f - fCos);
    a_rOut.Set(a_rVec.x * fCos + oCross.x * fSin + a_rAxis.x * fAlong, a_rVec.y * fCos + oCross.y * fSin + a_rAxis.y * fAlong,
               a_rVec.z * fCos + oCross.z * fSin + a_rAxis.z * fAlong, a_rVec.w);
  }

  // Angle to a_rVec in [0, pi] over x, y, z; neither vector may be zero.
  TFLOAT GetAngleBetweenVector(const TVector4& a_rVec) const
  {
    TFLOAT fCos = DotProduct3(*this, a_rVec) / (TMath::Sqrt(DotProduct3(a_rVec, a_rVec)) * TMath::Sqrt(DotProduct3(*this, *this)));
    if (fCos > 1.0f) return 0.0f;
    if (fCos < -1.0f) return TMath::PI;
    return TMath::ACos(fCos);
  }

  // Heading in the x-z plane from +z towards +x, in (-pi, pi]; the zero
  // vector gives -pi/2.
  TFLOAT GetYaw() const
  {
    if (z < 0.0f)
    {
      if (x < 0.0f) return TMath::ATan(x / z) - TMath::PI;
      if (x == 0.0f) return TMath::PI;
      return TMath::ATan(x / z) + TMath::PI;
    }
    if (z == 0.0f) return (x > 0.0f) ? TMath::HALF_PI : -TMath::HALF_PI;
    if (x == 0.0f) return 0.0f;
    return TMath::ATan(x / z);
  }

  static void Swap(TVector4& a_rA, TVector4& a_rB)
  {
    TVector4 oTemp = a_rA;
    a_rA = a_rB;
    a_rB = oTemp;
  }

  // Views of the same storage
  TFLOAT* AsArray() { return &x; }
  const TFLOAT* AsArray() const { return &x; }
  TVector2& AsVector2() { return *reinterpret_cast<TVector2*>(this); }
  const TVector2& AsVector2() const { return *reinterpret_cast<const TVector2*>(this); }
  TVector3& AsVector3() { return *reinterpret_cast<TVector3*>(this); }
  const TVector3& AsVector3() const { return *reinterpret_cast<const TVector3*>(this); }

  // Every constant has w = 1.
  static const TVector4 VEC_ZERO;
  static const TVector4 VEC_POSX;
  static const TVector4 VEC_NEGX;
  static const TVector4 VEC_POSY;
  static const TVector4 VEC_NEGY;
  static const TVector4 VEC_POSZ;
  static const TVector4 VEC_NEGZ;

  TFLOAT x;
  TFLOAT y;
  TFLOAT z;
  TFLOAT w;
};

static_assert(sizeof(TVector4) == 16 && alignof(TVector4) == 4);

}  // namespace Vorlen
