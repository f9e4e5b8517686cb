// Scalar math: square roots and arc tangents that assert on bad values,
// trigonometry, clamping, interpolation, angle wrapping and easing.
// Single precision throughout; angles in radians.
#pragma once

#include <cmath>

#include "Core/Types.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

class TMath
{
public:
  static constexpr TFLOAT HALF_PI = 1.5707964f;
  static constexpr TFLOAT PI = 3.1415927f;
  static constexpr TFLOAT TWO_PI = 6.2831855f;

  static TBOOL IsFinite(TFLOAT a_fX) { return std::isfinite(a_fX); }
  static TBOOL IsNaN(TFLOAT a_fX) { return std::isnan(a_fX); }

  static TFLOAT Sqrt(TFLOAT a_fX)
  {
    TASSERT(a_fX >= 0.0f);
    TFLOAT fVal = std::sqrt(a_fX);
    TASSERT(IsFinite( fVal ));
    return fVal;
  }

  static TFLOAT OneOverSqrt(TFLOAT a_fX)
  {
    TASSERT(a_fX != 0.0f);
    return 1.0f / Sqrt(a_fX);
  }

  static TFLOAT Sin(TFLOAT a_fAngle) { return std::sin(a_fAngle); }
  static TFLOAT Cos(TFLOAT a_fAngle) { return std::cos(a_fAngle); }
  static TFLOAT ASin(TFLOAT a_fX) { return std::asin(a_fX); }
  static TFLOAT ACos(TFLOAT a_fX) { return std::acos(a_fX); }

  static void SinCos(TFLOAT a_fAngle, TFLOAT& a_rfSin, TFLOAT& a_rfCos)
  {
    a_rfSin = std::sin(a_fAngle);
    a_rfCos = std::cos(a_fAngle);
  }

  static TFLOAT ATan(TFLOAT a_fX)
  {
    TFLOAT fRes = std::atan2(a_fX, 1.0f);
    TASSERT(TMath::IsFinite( fRes ));
    return fRes;
  }

  static TFLOAT ATan2(TFLOAT a_fY, TFLOAT a_fX)
  {
    TFLOAT fRes = std::atan2(a_fY, a_fX);
    TASSERT(TMath::IsFinite( fRes ));
    return fRes;
  }

  static TFLOAT ATan2F(TFLOAT a_fY, TFLOAT a_fX) { return std::atan2(a_fY, a_fX); }

  static TFLOAT Abs(TFLOAT a_fX) { return std::fabs(a_fX); }
  static TFLOAT Floor(TFLOAT a_fX) { return std::floor(a_fX); }
  static TFLOAT Ceil(TFLOAT a_fX) { return std::ceil(a_fX); }
  static TFLOAT Round(TFLOAT a_fX) { return std::round(a_fX); }  // half away from zero
  static TFLOAT FMod(TFLOAT a_fX, TFLOAT a_fY) { return std::fmod(a_fX, a_fY); }
  static TFLOAT Pow(TFLOAT a_fX, TFLOAT a_fY) { return std::pow(a_fX, a_fY); }

  // 1, -1, or 0 for zero (either sign) and NaN.
  static TFLOAT Sign(TFLOAT a_fX)
  {
    if (a_fX > 0.0f) return 1.0f;
    if (a_fX < 0.0f) return -1.0f;
    return 0.0f;
  }

  static TFLOAT DegToRad(TFLOAT a_fDegrees) { return a_fDegrees / 180.0f * 3.1415927f; }

  static TFLOAT Lerp(TFLOAT a_fA, TFLOAT a_fB, TFLOAT a_fT) { return (a_fB - a_fA) * a_fT + a_fA; }

  // Like Lerp, but never past b (it may still fall short of a).
  static TFLOAT LerpNoOvershoot(TFLOAT a_fA, TFLOAT a_fB, TFLOAT a_fT)
  {
    TFLOAT fVal = Lerp(a_fA, a_fB, a_fT);
    if (a_fA < a_fB && fVal > a_fB) return a_fB;
    if (a_fA > a_fB && fVal < a_fB) return a_fB;
    return fVal;
  }

  static void Clip(TFLOAT& a_rfVal, const TFLOAT& a_rfMin, const TFLOAT& a_rfMax)
  {
    if (a_rfVal > a_rfMax)
      a_rfVal = a_rfMax;
    else if (a_rfVal < a_rfMin)
      a_rfVal = a_rfMin;
  }

  static TINT32 Clip(TINT32& a_riVal, const TINT32& a_riMin, const TINT32& a_riMax)
  {
    if (a_riVal > a_riMax)
      a_riVal = a_riMax;
    else if (a_riVal < a_riMin)
      a_riVal = a_riMin;
    return a_riVal;
  }

  // The first argument wins a tie.
  template <typename T>
  static const T& Min(const T& a_rA, const T& a_rB)
  {
    return (a_rB < a_rA) ? a_rB : a_rA;
  }

  template <typename T>
  static const T& Max(const T& a_rA, const T& a_rB)
  {
    return (a_rA < a_rB) ? a_rB : a_rA;
  }

  // Wraps into [-pi, pi].
  static void NormaliseAngle(TFLOAT& a_rfAngle)
  {
    if (a_rfAngle > PI)
      a_rfAngle = FMod(a_rfAngle + PI, TWO_PI) - PI;
    else if (a_rfAngle < -PI)
      a_rfAngle = FMod(a_rfAngle - PI, TWO_PI) + PI;
  }

  // Symmetric ease-in/ease-out on [0, 1].
  static TFLOAT EaseInOut(TFLOAT a_fX)
  {
    static const TFLOAT s_fLogQuarter = TFLOAT(std::log(0.25));
    static const TFLOAT s_fOneOverLogHalf = TFLOAT(1.0 / std::log(0.5));
    static const TFLOAT s_fExponent = s_fLogQuarter * s_fOneOverLogHalf;

    TFLOAT fE = a_fX * 2.0f;
    if (a_fX < 0.5f) return Pow(fE, s_fExponent) * 0.5f;
    return 1.0f - Pow(2.0f - fE, s_fExponent) * 0.5f;
  }
};

}  // namespace Vorlen
