// Two-component single-precision vector.
#pragma once

#include "Core/Types.h"
#include "Math/TMath.h"

namespace Vorlen {

// Holds x and y as plain floats and does its arithmetic component by component. The named
// arithmetic methods store their result in the object, while the plain binary operators return a
// new vector and leave it unchanged. Forms that take their operands as arguments hand finished
// values to Set, so the object itself may be one of those operands. Lengths, distances and
// normalising all build on MagnitudeSq.
class TVector2
{
public:
  TVector2() = default;  // uninitialised
  TVector2(const TVector2&) = default;
  constexpr TVector2(TFLOAT a_fX, TFLOAT a_fY) : x(a_fX), y(a_fY) {}
  explicit TVector2(const TFLOAT* a_pfValues) : x(a_pfValues[0]), y(a_pfValues[1]) {}

  TVector2& operator=(const TVector2&) = default;

  void Set(const TVector2& a_rVec) { *this = a_rVec; }
  void Set(TFLOAT a_fX, TFLOAT a_fY)
  {
    x = a_fX;
    y = a_fY;
  }
  void Set(const TFLOAT* a_pfValues)
  {
    x = a_pfValues[0];
    y = a_pfValues[1];
  }

  void Add(const TVector2& a_rVec)
  {
    x += a_rVec.x;
    y += a_rVec.y;
  }
  void Add(const TVector2& a_rA, const TVector2& a_rB) { Set(a_rA.x + a_rB.x, a_rA.y + a_rB.y); }
  TVector2 operator+(const TVector2& a_rVec) const { return TVector2(x + a_rVec.x, y + a_rVec.y); }
  TVector2& operator+=(const TVector2& a_rVec)
  {
    Add(a_rVec);
    return *this;
  }
  TVector2 operator-(const TVector2& a_rVec) const { return TVector2(x - a_rVec.x, y - a_rVec.y); }

  void Multiply(const TVector2& a_rVec)
  {
    x *= a_rVec.x;
    y *= a_rVec.y;
  }
  void Multiply(const TVector2& a_rA, const TVector2& a_rB) { Set(a_rA.x * a_rB.x, a_rA.y * a_rB.y); }
  TVector2 operator*(const TVector2& a_rVec) const { return TVector2(x * a_rVec.x, y * a_rVec.y); }
  void Multiply(TFLOAT a_fScalar)
  {
    x *= a_fScalar;
    y *= a_fScalar;
  }
  void Multiply(const TVector2& a_rVec, TFLOAT a_fScalar) { Set(a_rVec.x * a_fScalar, a_rVec.y * a_fScalar); }

  // No test for zero: a zero in a_rVec makes that component infinite or NaN.
  void Divide(const TVector2& a_rVec)
  {
    x /= a_rVec.x;
    y /= a_rVec.y;
  }
  void Divide(const TVector2& a_rA, const TVector2& a_rB) { Set(a_rA.x / a_rB.x, a_rA.y / a_rB.y); }
  TVector2 operator/(const TVector2& a_rVec) const { return TVector2(x / a_rVec.x, y / a_rVec.y); }
  TVector2& operator/=(const TVector2& a_rVec)
  {
    Divide(a_rVec);
    return *this;
  }
  // Multiplies by the reciprocal; no test for zero.
  void Divide(TFLOAT a_fScalar) { Multiply(1.0f / a_fScalar); }
  // The reciprocal is rounded before the products, so a result can differ in its last bit from a
  // direct division.
  void Divide(const TVector2& a_rVec, TFLOAT a_fScalar) { Multiply(a_rVec, 1.0f / a_fScalar); }

  void Abs()
  {
    x = TMath::Abs(x);
    y = TMath::Abs(y);
  }
  void Abs(const TVector2& a_rVec) { Set(TMath::Abs(a_rVec.x), TMath::Abs(a_rVec.y)); }
  void Negate()
  {
    x = -x;
    y = -y;
  }

  TFLOAT MagnitudeSq() const { return x * x + y * y; }
  TFLOAT Magnitude() const { return TMath::Sqrt(MagnitudeSq()); }
  static TFLOAT DistanceSq(const TVector2& a_rA, const TVector2& a_rB) { return (a_rB - a_rA).MagnitudeSq(); }
  static TFLOAT Distance(const TVector2& a_rA, const TVector2& a_rB) { return (a_rB - a_rA).Magnitude(); }
  static TFLOAT DotProduct(const TVector2& a_rA, const TVector2& a_rB) { return a_rA.x * a_rB.x + a_rA.y * a_rB.y; }

  // this = a + (b - a) * t, t not clamped.
  void Lerp(const TVector2& a_rA, const TVector2& a_rB, TFLOAT a_fT)
  {
    // With a = (0, 0), b = (10, 20) and t = 0.25 this gives (2.5, 5); t = 1.5 runs past b to (15,
    // 30).
    Set(a_rA.x + (a_rB.x - a_rA.x) * a_fT, a_rA.y + (a_rB.y - a_rA.y) * a_fT);
  }

  // The zero vector becomes (1, 0).
  void Normalize()
  {
    TFLOAT fMagSq = MagnitudeSq();
    // Components whose squares underflow to 0, such as 1e-30, take this branch too.
    if (fMagSq == 0.0f)
      Set(1.0f, 0.0f);
    else
      Multiply(TMath::OneOverSqrt(fMagSq));
  }

  // Normalize, returning the length before (0 for the zero vector).
  TFLOAT NormalizeMag()
  {
    TFLOAT fMagSq = MagnitudeSq();
    if (fMagSq == 0.0f)
    {
      Set(1.0f, 0.0f);
      return 0.0f;
    }
    TFLOAT fMag = TMath::Sqrt(fMagSq);
    Multiply(TMath::OneOverSqrt(fMagSq));
    return fMag;
  }

  // Shortens the vector to a_fMax when it is longer; true when it did.
  TBOOL ClampMagnitude(TFLOAT a_fMax)
  {
    TFLOAT fMagSq = MagnitudeSq();
    if (a_fMax * a_fMax >= fMagSq) return TFALSE;
    // (6, 8) with a_fMax = 5 has length 10 and is scaled by 0.5 to (3, 4). A zero vector has
    // already returned above, so it does not reach this division.
    Multiply(a_fMax / TMath::Sqrt(fMagSq));
    return TTRUE;
  }

  // A positive angle turns from +y towards +x.
  void Rotate(TFLOAT a_fAngle)
  {
    TFLOAT fSin, fCos;
    TMath::SinCos(a_fAngle, fSin, fCos);
    // A quarter turn has sine 1 and cosine 0 and takes (0, 1) to (1, 0). Both arguments are
    // computed before Set stores them, so y still uses the old x.
    Set(x * fCos + y * fSin, y * fCos - x * fSin);
  }

  TBOOL IsEqual(const TVector2& a_rVec) const
  {
    // The tolerance is absolute and applies to each component. Floats of 128 and more lie over
    // 0.00001 apart, so up there this amounts to an exact comparison.
    return TMath::Abs(x - a_rVec.x) < 0.00001f && TMath::Abs(y - a_rVec.y) < 0.00001f;
  }
  TBOOL operator==(const TVector2& a_rVec) const { return x == a_rVec.x && y == a_rVec.y; }

  // True when p is right of the directed line a->b, or on it.
  static TBOOL IsOnRight(const TVector2& a_rA, const TVector2& a_rB, const TVector2& a_rP)
  {
    // This is the sign of the cross product of b - a and p - a. For a = (0, 0), b = (0, 1) and p =
    // (1, 0) it is 0 * 0 - 1 * 1 = -1, so p is on the right.
    return (a_rB.x - a_rA.x) * (a_rP.y - a_rA.y) - (a_rP.x - a_rA.x) * (a_rB.y - a_rA.y) <= 0.0f;
  }

  TFLOAT* AsArray() { return &x; }
  const TFLOAT* AsArray() const { return &x; }

  static const TVector2 VEC_ZERO;
  static const TVector2 VEC_POSX;
  static const TVector2 VEC_NEGX;
  static const TVector2 VEC_POSY;
  static const TVector2 VEC_NEGY;

  TFLOAT x;
  TFLOAT y;
};

static_assert(sizeof(TVector2) == 8 && alignof(TVector2) == 4);

}  // namespace Vorlen
