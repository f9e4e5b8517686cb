// Three-component single-precision vector.
#pragma once

#include "Core/Types.h"
#include "Math/TMath.h"

namespace Vorlen {

// Holds x, y and z as plain floats, with the same split as the two-component vector: named
// arithmetic methods write into the object, plain binary operators return a new one. Results
// computed from operands reach Set by value, so the object may also be an operand. Unlike that
// vector, it offers equality only as the exact Equals.
class TVector3
{
public:
  TVector3() = default;  // uninitialised
  TVector3(const TVector3&) = default;
  constexpr TVector3(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fZ) : x(a_fX), y(a_fY), z(a_fZ) {}
  explicit TVector3(const TFLOAT* a_pfValues) : x(a_pfValues[0]), y(a_pfValues[1]), z(a_pfValues[2]) {}

  TVector3& operator=(const TVector3&) = default;

  void Set(const TVector3& a_rVec) { *this = a_rVec; }
  void Set(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fZ)
  {
    x = a_fX;
    y = a_fY;
    z = a_fZ;
  }
  void Set(const TFLOAT* a_pfValues) { Set(a_pfValues[0], a_pfValues[1], a_pfValues[2]); }

  void Add(const TVector3& a_rVec)
  {
    x += a_rVec.x;
    y += a_rVec.y;
    z += a_rVec.z;
  }
  void Add(const TVector3& a_rA, const TVector3& a_rB) { Set(a_rA.x + a_rB.x, a_rA.y + a_rB.y, a_rA.z + a_rB.z); }
  TVector3 operator+(const TVector3& a_rVec) const { return TVector3(x + a_rVec.x, y + a_rVec.y, z + a_rVec.z); }
  TVector3& operator+=(const TVector3& a_rVec)
  {
    Add(a_rVec);
    return *this;
  }
  TVector3 operator-(const TVector3& a_rVec) const { return TVector3(x - a_rVec.x, y - a_rVec.y, z - a_rVec.z); }
  TVector3& operator-=(const TVector3& a_rVec)
  {
    x -= a_rVec.x;
    y -= a_rVec.y;
    z -= a_rVec.z;
    return *this;
  }

  void Multiply(const TVector3& a_rVec)
  {
    x *= a_rVec.x;
    y *= a_rVec.y;
    z *= a_rVec.z;
  }
  void Multiply(const TVector3& a_rA, const TVector3& a_rB) { Set(a_rA.x * a_rB.x, a_rA.y * a_rB.y, a_rA.z * a_rB.z); }
  TVector3 operator*(const TVector3& a_rVec) const { return TVector3(x * a_rVec.x, y * a_rVec.y, z * a_rVec.z); }
  void Multiply(TFLOAT a_fScalar)
  {
    x *= a_fScalar;
    y *= a_fScalar;
    z *= a_fScalar;
  }
  void Multiply(const TVector3& a_rVec, TFLOAT a_fScalar) { Set(a_rVec.x * a_fScalar, a_rVec.y * a_fScalar, a_rVec.z * a_fScalar); }

  // As there is no test for zero, a zero in a_rVec makes that component infinite or NaN.
  void Divide(const TVector3& a_rVec)
  {
    x /= a_rVec.x;
    y /= a_rVec.y;
    z /= a_rVec.z;
  }
  void Divide(const TVector3& a_rA, const TVector3& a_rB) { Set(a_rA.x / a_rB.x, a_rA.y / a_rB.y, a_rA.z / a_rB.z); }
  TVector3 operator/(const TVector3& a_rVec) const { return TVector3(x / a_rVec.x, y / a_rVec.y, z / a_rVec.z); }
  TVector3& operator/=(const TVector3& a_rVec)
  {
    Divide(a_rVec);
    return *this;
  }
  // Multiplies by the reciprocal; no test for zero.
  void Divide(TFLOAT a_fScalar) { Multiply(1.0f / a_fScalar); }
  void Divide(const TVector3& a_rVec, TFLOAT a_fScalar) { Multiply(a_rVec, 1.0f / a_fScalar); }

  void Abs() { Set(TMath::Abs(x), TMath::Abs(y), TMath::Abs(z)); }
  void Abs(const TVector3& a_rVec) { Set(TMath::Abs(a_rVec.x), TMath::Abs(a_rVec.y), TMath::Abs(a_rVec.z)); }

  TFLOAT MagnitudeSq() const { return x * x + y * y + z * z; }
  TFLOAT Magnitude() const { return TMath::Sqrt(MagnitudeSq()); }
  // Leaves out the square root, which is enough for comparing distances: (1, 1, 0) and (4, 5, 0)
  // give 9 + 16 = 25, where Distance gives 5.
  static TFLOAT DistanceSq(const TVector3& a_rA, const TVector3& a_rB) { return (a_rB - a_rA).MagnitudeSq(); }
  static TFLOAT Distance(const TVector3& a_rA, const TVector3& a_rB) { return (a_rB - a_rA).Magnitude(); }
  static TFLOAT DotProduct(const TVector3& a_rA, const TVector3& a_rB)
  {
    return a_rA.x * a_rB.x + a_rA.y * a_rB.y + a_rA.z * a_rB.z;
  }

  // this = a + (b - a) * t, t not clamped.
  void Lerp(const TVector3& a_rA, const TVector3& a_rB, TFLOAT a_fT)
  {
    Set(a_rA.x + (a_rB.x - a_rA.x) * a_fT, a_rA.y + (a_rB.y - a_rA.y) * a_fT, a_rA.z + (a_rB.z - a_rA.z) * a_fT);
  }
  // The object is both start and destination, which works because Lerp computes all three results
  // before storing them. Repeated calls cover a share of what is left: with t = 0.5, going from 0
  // to 8 passes 4, 6 and 7.
  void Lerp(const TVector3& a_rB, TFLOAT a_fT) { Lerp(*this, a_rB, a_fT); }

  // The zero vector becomes (0, 0, 1).
  void Normalize()
  {
    TFLOAT fMagSq = MagnitudeSq();
    // The test also catches vectors so short that their squares underflow to 0. Without it the
    // scale would be the reciprocal of zero.
    if (fMagSq == 0.0f)
      Set(0.0f, 0.0f, 1.0f);
    else
      Multiply(TMath::OneOverSqrt(fMagSq));
  }

  // this = a x b
  void CrossProduct(const TVector3& a_rA, const TVector3& a_rB)
  {
    // The order of the operands sets the sign: (1, 0, 0) x (0, 1, 0) is (0, 0, 1), and swapping
    // them gives (0, 0, -1). Parallel operands give zero, which Normalize would then turn into (0,
    // 0, 1).
    Set(a_rA.y * a_rB.z - a_rA.z * a_rB.y, a_rA.z * a_rB.x - a_rA.x * a_rB.z, a_rA.x * a_rB.y - a_rA.y * a_rB.x);
  }

  void Clip(TFLOAT a_fMin, TFLOAT a_fMax)
  {
    // The limits apply to each component on its own and not to the length, so the direction can
    // change.
    TMath::Clip(x, a_fMin, a_fMax);
    TMath::Clip(y, a_fMin, a_fMax);
    TMath::Clip(z, a_fMin, a_fMax);
  }

  // Exact comparison without a tolerance: results that differ by rounding are unequal, and a NaN
  // component makes a vector unequal even to itself.
  TBOOL Equals(const TVector3& a_rVec) const { return x == a_rVec.x && y == a_rVec.y && z == a_rVec.z; }

  // Angle to a_rVec in [0, pi]; neither vector may be zero.
  TFLOAT GetAngleBetweenVector(const TVector3& a_rVec) const
  {
    // The dot product over both lengths is the cosine: (1, 0, 0) and (0, 2, 0) give 0 / (2 * 1) =
    // 0, an angle of pi/2.
    TFLOAT fCos = DotProduct(*this, a_rVec) / (TMath::Sqrt(DotProduct(a_rVec, a_rVec)) * TMath::Sqrt(DotProduct(*this, *this)));
    // Rounding can push the quotient for parallel vectors slightly past 1 or -1, where the arc
    // cosine is undefined, so both ends are caught first.
    if (fCos > 1.0f) return 0.0f;
    if (fCos < -1.0f) return TMath::PI;
    return TMath::ACos(fCos);
  }

  // Right-handed rotations about the world axes.
  void RotateX(TFLOAT a_fAngle)
  {
    TFLOAT fSin, fCos;
    TMath::SinCos(a_fAngle, fSin, fCos);
    // A quarter turn takes +y to +z. Set receives finished values, so the new z is still made from
    // the old y.
    Set(x, y * fCos - z * fSin, y * fSin + z * fCos);
  }
  void RotateY(TFLOAT a_fAngle)
  {
    TFLOAT fSin, fCos;
    TMath::SinCos(a_fAngle, fSin, fCos);
    // The sine terms have the opposite signs to those in RotateX and RotateZ, because a
    // right-handed quarter turn about y takes +z to +x.
    Set(x * fCos + z * fSin, y, z * fCos - x * fSin);
  }
  void RotateZ(TFLOAT a_fAngle)
  {
    TFLOAT fSin, fCos;
    TMath::SinCos(a_fAngle, fSin, fCos);
    // A quarter turn takes +x to +y.
    Set(x * fCos - y * fSin, x * fSin + y * fCos, z);
  }

  TFLOAT* AsArray() { return &x; }
  const TFLOAT* AsArray() const { return &x; }

  static const TVector3 VEC_ZERO;
  static const TVector3 VEC_POSX;
  static const TVector3 VEC_NEGX;
  static const TVector3 VEC_POSY;
  static const TVector3 VEC_NEGY;
  static const TVector3 VEC_POSZ;
  static const TVector3 VEC_NEGZ;
  static const TVector3 VEC_POSXPOSZ;
  static const TVector3 VEC_POSXNEGZ;
  static const TVector3 VEC_NEGXPOSZ;
  static const TVector3 VEC_NEGXNEGZ;

  TFLOAT x;
  TFLOAT y;
  TFLOAT z;
};

// Three floats without padding let AsArray be indexed from 0 to 2 and keep arrays of vectors
// tightly packed. A virtual method or another field would break this.
static_assert(sizeof(TVector3) == 12 && alignof(TVector3) == 4);

}  // namespace Vorlen
