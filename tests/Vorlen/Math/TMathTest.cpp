/*
 * Pins down the results of the scalar helpers in TMath, mostly by exact float comparison, and the
 * assertions that some of them raise. Tests that care about assertions construct a TAssertCounter
 * before the calls, because it gathers failed checks while execution goes on, and then compare its
 * count or its list of expression texts. Once it holds reports, it is cleared before the next
 * phase, so that each comparison covers just its own calls. Tables of cases put inputs beside
 * expected results, chosen at ties, signs, limits and wrap points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Math/TMath.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

// Keeps the order of the reports, so comparing the result with a literal list fails on a missing,
// an extra or a reordered assertion alike.
std::vector<std::string> Expressions(const testsupport::TAssertCounter& a_rCounter)
{
  std::vector<std::string> oTexts;
  for (const auto& rReport : a_rCounter.Reports()) oTexts.push_back(rReport.oExpression);
  return oTexts;
}

// NaN compares unequal even to itself, which is why such results are tested with std::isnan and
// not with EXPECT_EQ.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

}  // namespace

TEST(TMath, ConstantsAreTheSinglePrecisionValues)
{
  // M_PI is a double, so each expected value is rounded to float once, after the arithmetic.
  EXPECT_EQ(TMath::HALF_PI, float(M_PI / 2));
  EXPECT_EQ(TMath::PI, float(M_PI));
  EXPECT_EQ(TMath::TWO_PI, float(2 * M_PI));
  EXPECT_EQ(TMath::HALF_PI, 1.5707964f);
  EXPECT_EQ(TMath::PI, 3.1415927f);
  EXPECT_EQ(TMath::TWO_PI, 6.2831855f);
}

TEST(TMath, SqrtAssertsOnNegativeInputAndNonFiniteResult)
{
  testsupport::TAssertCounter oCounter;
  EXPECT_EQ(TMath::Sqrt(4.0f), 2.0f);
  EXPECT_EQ(TMath::Sqrt(0.0f), 0.0f);
  EXPECT_EQ(oCounter.Count(), 0);

  // A negative argument trips both checks in this order: the argument test fails, the call goes
  // on, and the NaN root then fails the finiteness test.
  EXPECT_TRUE(std::isnan(TMath::Sqrt(-1.0f)));
  EXPECT_EQ(Expressions(oCounter), (std::vector<std::string>{"a_fX >= 0.0f", "IsFinite( fVal )"}));

  // A finite input whose root is infinite only trips the second check.
  oCounter.Clear();
  // Infinity satisfies a_fX >= 0 and its root is infinity again, so just the result check reports.
  TMath::Sqrt(kInf);
  EXPECT_EQ(Expressions(oCounter), (std::vector<std::string>{"IsFinite( fVal )"}));
}

TEST(TMath, OneOverSqrtOfZeroAssertsAndReturnsInfinity)
{
  testsupport::TAssertCounter oCounter;
  EXPECT_EQ(TMath::OneOverSqrt(0.25f), 2.0f);
  EXPECT_EQ(oCounter.Count(), 0);

  // The call goes on after the report and yields infinity; unlike in Sqrt, no second report about
  // the result follows.
  EXPECT_EQ(TMath::OneOverSqrt(0.0f), kInf);
  EXPECT_EQ(Expressions(oCounter), (std::vector<std::string>{"a_fX != 0.0f"}));
}

TEST(TMath, ArcTangents)
{
  testsupport::TAssertCounter oCounter;
  EXPECT_EQ(TMath::ATan(1.0f), std::atan2(1.0f, 1.0f));
  EXPECT_NEAR(TMath::ATan(1e30f), TMath::HALF_PI, 1e-6f);
  EXPECT_EQ(TMath::ATan2(0.0f, -1.0f), TMath::PI);
  EXPECT_EQ(TMath::ATan2(1.0f, 0.0f), TMath::HALF_PI);
  EXPECT_EQ(oCounter.Count(), 0);

  // Each of these two calls reports once, hence the same text twice in the list below.
  EXPECT_TRUE(std::isnan(TMath::ATan2(kNaN, 1.0f)));
  EXPECT_TRUE(std::isnan(TMath::ATan(kNaN)));
  EXPECT_EQ(Expressions(oCounter), (std::vector<std::string>{"TMath::IsFinite( fRes )", "TMath::IsFinite( fRes )"}));

  oCounter.Clear();
  EXPECT_TRUE(std::isnan(TMath::ATan2F(kNaN, 1.0f)));
  EXPECT_EQ(oCounter.Count(), 0);
}

TEST(TMath, PlainFunctionsDoNotCheckTheirArguments)
{
  testsupport::TAssertCounter oCounter;
  // Arguments outside [-1, 1] and a zero divisor give NaN without a report, so keeping to the
  // valid range is up to the caller.
  EXPECT_TRUE(std::isnan(TMath::ACos(1.5f)));
  EXPECT_TRUE(std::isnan(TMath::ASin(-1.5f)));
  EXPECT_TRUE(std::isnan(TMath::FMod(1.0f, 0.0f)));
  EXPECT_EQ(oCounter.Count(), 0);

  EXPECT_TRUE(TMath::IsFinite(1.0f));
  EXPECT_FALSE(TMath::IsFinite(kInf));
  EXPECT_FALSE(TMath::IsFinite(kNaN));
  EXPECT_TRUE(TMath::IsNaN(kNaN));
  EXPECT_FALSE(TMath::IsNaN(kInf));
}

TEST(TMath, RoundingAndRemainders)
{
  struct Case
  {
    float fX, fFloor, fCeil, fRound;
  };
  // Halves round away from zero: 2.5 goes to 3 and -2.5 to -3. The third input is the largest
  // float below 0.5; adding 0.5 to it in single precision gives 1, so a Round built as Floor(x +
  // 0.5) would return 1 there instead of 0.
  const Case aCases[] = {
      {2.5f, 2.0f, 3.0f, 3.0f},
      {-2.5f, -3.0f, -2.0f, -3.0f},
      {0.49999997f, 0.0f, 1.0f, 0.0f},
      {-1.2f, -2.0f, -1.0f, -1.0f},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.fX);
    EXPECT_EQ(TMath::Floor(rCase.fX), rCase.fFloor);
    EXPECT_EQ(TMath::Ceil(rCase.fX), rCase.fCeil);
    EXPECT_EQ(TMath::Round(rCase.fX), rCase.fRound);
    EXPECT_EQ(TMath::Abs(rCase.fX), std::fabs(rCase.fX));
  }
  // The quotient is truncated towards zero: -7 / 3 becomes -2, which leaves -7 + 6 = -1.
  EXPECT_EQ(TMath::FMod(-7.0f, 3.0f), -1.0f);  // sign of x
  EXPECT_EQ(TMath::FMod(7.0f, -3.0f), 1.0f);
  EXPECT_EQ(TMath::Pow(3.0f, 2.0f), 9.0f);

  float fSin = 0.0f, fCos = 0.0f;
  TMath::SinCos(0.7f, fSin, fCos);
  EXPECT_EQ(fSin, TMath::Sin(0.7f));
  EXPECT_EQ(fCos, TMath::Cos(0.7f));
}

TEST(TMath, Sign)
{
  EXPECT_EQ(TMath::Sign(2.0f), 1.0f);
  EXPECT_EQ(TMath::Sign(-1e-30f), -1.0f);
  EXPECT_EQ(TMath::Sign(0.0f), 0.0f);
  EXPECT_EQ(TMath::Sign(-0.0f), 0.0f);
  EXPECT_EQ(TMath::Sign(kNaN), 0.0f);
}

TEST(TMath, DegToRadDividesFirst)
{
  EXPECT_EQ(TMath::DegToRad(180.0f), 3.1415927f);
  EXPECT_EQ(TMath::DegToRad(90.0f), TMath::HALF_PI);
  float fDegrees = 33.0f;
  // Dividing first turns 180 and 90 into the exact factors 1 and 0.5. Multiplying by pi first can
  // round differently, so the order of the two steps matters to this exact comparison.
  EXPECT_EQ(TMath::DegToRad(fDegrees), fDegrees / 180.0f * 3.1415927f);
}

TEST(TMath, Lerps)
{
  EXPECT_EQ(TMath::Lerp(2.0f, 4.0f, 0.25f), 2.5f);
  EXPECT_EQ(TMath::Lerp(2.0f, 4.0f, 2.0f), 6.0f);  // not clamped

  struct Case
  {
    float fA, fB, fT, fExpected;
  };
  // Which side is cut depends on the direction from a to b: going from 1 to 0 at t = 1.5, the
  // plain result is -0.5, which lies past b and becomes 0.
  const Case aCases[] = {
      {0.0f, 1.0f, 1.5f, 1.0f},    // overshoot past b is cut
      {0.0f, 1.0f, -0.5f, -0.5f},  // undershoot before a is kept
      {1.0f, 0.0f, 1.5f, 0.0f},
      {1.0f, 0.0f, -0.5f, 1.5f},
      {0.0f, 1.0f, 0.25f, 0.25f},
      {3.0f, 3.0f, 2.0f, 3.0f},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(testing::Message() << rCase.fA << " " << rCase.fB << " " << rCase.fT);
    EXPECT_EQ(TMath::LerpNoOvershoot(rCase.fA, rCase.fB, rCase.fT), rCase.fExpected);
  }
}

TEST(TMath, ClipInPlace)
{
  float fMin = -1.0f, fMax = 2.0f;
  float fValue = 5.0f;
  TMath::Clip(fValue, fMin, fMax);
  EXPECT_EQ(fValue, 2.0f);
  fValue = -3.0f;
  TMath::Clip(fValue, fMin, fMax);
  EXPECT_EQ(fValue, -1.0f);
  // NaN fails both range comparisons, so it comes out unclipped.
  fValue = kNaN;
  TMath::Clip(fValue, fMin, fMax);
  EXPECT_TRUE(std::isnan(fValue));

  TINT32 iMin = 0, iMax = 10;
  TINT32 iValue = 12;
  EXPECT_EQ(TMath::Clip(iValue, iMin, iMax), 10);
  EXPECT_EQ(iValue, 10);
  iValue = -4;
  EXPECT_EQ(TMath::Clip(iValue, iMin, iMax), 0);
  iValue = 4;
  EXPECT_EQ(TMath::Clip(iValue, iMin, iMax), 4);
}

TEST(TMath, MinAndMaxReturnTheFirstArgumentOnATie)
{
  float fA = 1.0f, fB = 1.0f, fC = 2.0f;
  // Addresses are compared because equal values cannot show which argument came back. It also
  // requires the result to be a reference to the argument and not a copy.
  EXPECT_EQ(&TMath::Min(fA, fB), &fA);
  EXPECT_EQ(&TMath::Max(fA, fB), &fA);
  EXPECT_EQ(&TMath::Min(fC, fA), &fA);
  EXPECT_EQ(&TMath::Max(fA, fC), &fC);
  unsigned int uiA = 7, uiB = 3;
  EXPECT_EQ(TMath::Min(uiA, uiB), 3u);
}

TEST(TMath, NormaliseAngleWrapsIntoMinusPiToPi)
{
  struct Case
  {
    float fIn, fOut;
  };
  // fmod keeps the sign of its first argument, so positive input is shifted up by pi and negative
  // input down before the wrap. For 4: 7.1416 wraps to 0.8584, and minus pi that is -2.2832, or 4
  // - 2 pi. Both ends, pi and -pi, stay as they are.
  const Case aCases[] = {
      {4.0f, std::fmod(4.0f + TMath::PI, TMath::TWO_PI) - TMath::PI},
      {-4.0f, std::fmod(-4.0f - TMath::PI, TMath::TWO_PI) + TMath::PI},
      {TMath::PI, TMath::PI},
      {-TMath::PI, -TMath::PI},
      {1.0f, 1.0f},
      {20.0f, std::fmod(20.0f + TMath::PI, TMath::TWO_PI) - TMath::PI},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.fIn);
    float fAngle = rCase.fIn;
    TMath::NormaliseAngle(fAngle);
    EXPECT_EQ(fAngle, rCase.fOut);
    EXPECT_GE(fAngle, -TMath::PI);
    EXPECT_LE(fAngle, TMath::PI);
  }
  // The documented results, up to the rounding of the wrap.
  float fAngle = 4.0f;
  TMath::NormaliseAngle(fAngle);
  EXPECT_NEAR(fAngle, 4.0f - TMath::TWO_PI, 1e-6f);
  fAngle = -4.0f;
  TMath::NormaliseAngle(fAngle);
  EXPECT_NEAR(fAngle, -4.0f + TMath::TWO_PI, 1e-6f);
}

TEST(TMath, EaseInOut)
{
  EXPECT_EQ(TMath::EaseInOut(0.0f), 0.0f);
  // The upper half mirrors the lower: 0.25 gives 0.5 squared times 0.5 = 0.125, and 0.75 gives 1 -
  // 0.125 = 0.875.
  EXPECT_EQ(TMath::EaseInOut(0.25f), 0.125f);
  EXPECT_EQ(TMath::EaseInOut(0.5f), 0.5f);
  EXPECT_EQ(TMath::EaseInOut(0.75f), 0.875f);
  EXPECT_EQ(TMath::EaseInOut(1.0f), 1.0f);
  // The exponent is exactly 2 in single precision.
  EXPECT_EQ(TMath::EaseInOut(0.1f), std::pow(0.2f, 2.0f) * 0.5f);
}

TEST(TMath, ClampedSumsAndProductsStayWithinTheIntRange)
{
  // The limit follows the sign of the true result: INT32_MIN * -1 is 2147483648, one above the
  // largest value, so the product clamps upwards while the sum with -1 clamps downwards.
  const struct
  {
    TINT32 m_iA, m_iB, m_iSum, m_iProduct;
  } aCases[] = {{2, 3, 5, 6},
                {INT32_MAX, 1, INT32_MAX, INT32_MAX},
                {INT32_MIN, -1, INT32_MIN, INT32_MAX},
                {1627389943, 4, 1627389947, INT32_MAX},
                {-2130706431, 2, -2130706429, INT32_MIN},
                {-2130706431, -2130706431, INT32_MIN, INT32_MAX}};
  for (const auto& rCase : aCases)
  {
    EXPECT_EQ(TMath::AddClamped(rCase.m_iA, rCase.m_iB), rCase.m_iSum) << rCase.m_iA << " + " << rCase.m_iB;
    EXPECT_EQ(TMath::MulClamped(rCase.m_iA, rCase.m_iB), rCase.m_iProduct) << rCase.m_iA << " * " << rCase.m_iB;
  }
}
