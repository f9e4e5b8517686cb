// The veggie-patch sums: kinds and their weight, the toss back into the
// patch, the regrowing plot, the scare distance and the tomato's elevation.
#include <gtest/gtest.h>

#include <cmath>

#include "Units/MiniGameUnits/AVeggiePatchRules.h"

using namespace Vorlen;
using VeggieRules = AVeggiePatchRules;

// An unknown name and a null name both fall back to kind 0, which carries at full speed.
TEST(AVeggiePatchRules, KindsAndTheirCarrySpeeds)
{
  struct Case
  {
    const char* szName;
    TINT32 iKind;
    float fFactor;
  } kCases[] = {
      {"vpd_carrot", 1, 0.75f}, {"vpd_melon", 2, 0.5f}, {"vpd_cabbage", 3, 0.6f},
      {"vpd_pumpkin", 4, 0.25f}, {"vpd_turnip", 0, 1.0f}, {nullptr, 0, 1.0f},
  };
  for (const Case& c : kCases)
  {
    TINT32 iKind = VeggieRules::KindFromTypeName(c.szName);
    EXPECT_EQ(iKind, c.iKind) << (c.szName ? c.szName : "null");
    EXPECT_FLOAT_EQ(VeggieRules::CarriedSpeedFactor(iKind), c.fFactor);
  }
  // A kind outside the table must not slow the carrier or read past the known factors.
  EXPECT_FLOAT_EQ(VeggieRules::CarriedSpeedFactor(9), 1.0f);
}

// Each axis is decided by the sign of its own coordinate. A positive one gives a speed from -1
// down to almost -2, any other a speed from 0 up to just under 1; the random values test both ends
// of these ranges.
TEST(AVeggiePatchRules, TossHeadsBackTowardTheMiddle)
{
  for (float fRandom : {0.0f, 0.5f, 0.999f})
  {
    TVector4 vFromFar = VeggieRules::TossVelocity(TVector4(3.0f, 0.0f, 2.0f, 1.0f), fRandom, fRandom);
    EXPECT_LE(vFromFar.x, -1.0f);
    EXPECT_GT(vFromFar.x, -2.0f - 1e-6f);
    EXPECT_LE(vFromFar.z, -1.0f);
    EXPECT_FLOAT_EQ(vFromFar.y, -3.0f);  // up is -y

    TVector4 vFromNear = VeggieRules::TossVelocity(TVector4(-3.0f, 0.0f, 0.0f, 1.0f), fRandom, fRandom);
    EXPECT_GE(vFromNear.x, 0.0f);
    EXPECT_LT(vFromNear.x, 1.0f);
    EXPECT_GE(vFromNear.z, 0.0f);  // z of 0 counts as the near side
  }
}

// A true flag marks a plot as taken, so 0 and 2 are free here and the later one wins. A full patch
// and a null array both give -1.
TEST(AVeggiePatchRules, RegrowingTakesTheLastFreePlotOrWaits)
{
  const TBOOL kSomeFree[] = {TFALSE, TTRUE, TFALSE, TTRUE};
  EXPECT_EQ(VeggieRules::FindFreePlot(kSomeFree, 4), 2);
  const TBOOL kFull[] = {TTRUE, TTRUE};
  EXPECT_EQ(VeggieRules::FindFreePlot(kFull, 2), -1);
  EXPECT_EQ(VeggieRules::FindFreePlot(nullptr, 3), -1);
}

TEST(AVeggiePatchRules, ScaredOnlyStrictlyWithinFourUnits)
{
  const TVector4 vPlayer(0.0f, 0.0f, 0.0f, 1.0f);
  EXPECT_TRUE(VeggieRules::IsScared(TVector4(3.99f, 0.0f, 0.0f, 1.0f), vPlayer));
  EXPECT_FALSE(VeggieRules::IsScared(TVector4(4.0f, 0.0f, 0.0f, 1.0f), vPlayer));
  // The distance is the root of 18, about 4.24; measured on the ground alone it would be 3 and
  // would scare.
  EXPECT_FALSE(VeggieRules::IsScared(TVector4(0.0f, 3.0f, 3.0f, 1.0f), vPlayer));  // height counts
}

// Both outputs follow one sine of the phase: alpha is 0.5 + 0.5 * sine and scale 1 + 0.5 * sine.
// Phase 1.25 repeats 0.25, so the caller need not wrap it.
TEST(AVeggiePatchRules, ACarriersIconPulsesOnceASecond)
{
  struct Case
  {
    float fPhase, fAlpha, fScale;
  } kCases[] = {{0.0f, 0.5f, 1.0f}, {0.25f, 1.0f, 1.5f}, {0.75f, 0.0f, 0.5f}, {1.25f, 1.0f, 1.5f}};
  for (const Case& c : kCases)
  {
    // No expected value is negative, so an output left unwritten fails the comparison.
    TFLOAT fAlpha = -1.0f, fScale = -1.0f;
    VeggieRules::IconPulse(c.fPhase, fAlpha, fScale);
    EXPECT_NEAR(fAlpha, c.fAlpha, 1e-5f) << c.fPhase;
    EXPECT_NEAR(fScale, c.fScale, 1e-5f) << c.fPhase;
  }
}

TEST(AVeggiePatchRules, TomatoElevationStaysFiniteOutOfRange)
{
  EXPECT_FLOAT_EQ(VeggieRules::TomatoElevation(0.0f), 0.0f);
  // 20 units: the angle of sin(2a) = 20 * 9.8 / 400.
  EXPECT_NEAR(VeggieRules::TomatoElevation(20.0f), 0.5f * std::asin(0.49f), 1e-6f);
  // The launch constant is 0.0245 as written, one bit off 9.8 / 20².
  for (float fDistance : {10.0f, 15.0f, 30.0f})
    EXPECT_EQ(VeggieRules::TomatoElevation(fDistance), 0.5f * std::asin(fDistance * 0.0245f)) << fDistance;
  // 100 * 0.0245 = 2.45 lies outside the arcsine's domain and would give NaN; limited to 1 it
  // gives half of 90 degrees. The limit is reached at about 40.8 units.
  float fFar = VeggieRules::TomatoElevation(100.0f);
  EXPECT_TRUE(std::isfinite(fFar));
  EXPECT_NEAR(fFar, 0.25f * 3.14159265f, 1e-5f);  // 45 degrees
}

// At a top speed of 6 the rates are 6 / 2 = 3 for the walk and 6 / 4 = 1.5 for the run. Carrying
// uses the third reference in both bands, 6 / 5 = 1.2.
TEST(AVeggiePatchRules, LoopsPlayAtTheTopSpeedOverTheirReferenceAndCarryingByTheCarryingRun)
{
  const float afReferences[4] = {2.0f, 4.0f, 5.0f, 8.0f};  // walk, run, carrying run, scared
  const float afNone[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  struct Case
  {
    int iBand;
    bool bCarrying;
    // A reference of zero would divide by zero, so it plays at the plain rate of 1, as band 0
    // does.
    const float* pfReferences;
    float fRate;
  } kCases[] = {{1, false, afReferences, 3.0f}, {2, false, afReferences, 1.5f}, {1, true, afReferences, 1.2f},
                {2, true, afReferences, 1.2f},  {1, false, afNone, 1.0f},       {0, false, afReferences, 1.0f}};
  for (const Case& c : kCases)
    EXPECT_FLOAT_EQ(VeggieRules::LoopRate(c.iBand, c.bCarrying, 6.0f, c.pfReferences), c.fRate) << c.iBand << " " << c.bCarrying;
}

// A gate with a value of 0 is open and any other value closes it. The gates lie 5, 1 and 5 units
// from the thief, so with the middle one closed the outer two tie.
TEST(AVeggiePatchRules, GateChoiceSkipsClosedGatesAndTiesKeepTheFirst)
{
  const TVector4 vThief(0.0f, 0.0f, 0.0f, 1.0f);
  const TVector4 kPoints[] = {TVector4(5.0f, 0.0f, 0.0f, 1.0f), TVector4(1.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, 5.0f, 1.0f)};
  const TINT32 kNearestClosed[] = {0, 2, 0};
  EXPECT_EQ(VeggieRules::ChooseGate(kPoints, kNearestClosed, 3, vThief, TTRUE, 0), 0);  // tie of 0 and 2: the first
  const TINT32 kAllOpen[] = {0, 0, 0};
  EXPECT_EQ(VeggieRules::ChooseGate(kPoints, kAllOpen, 3, vThief, TFALSE, 0), 1);

  const TINT32 kAllClosed[] = {1, 1, 3};
  EXPECT_EQ(VeggieRules::ChooseGate(kPoints, kAllClosed, 3, vThief, TTRUE, 2), -1);  // leaving: waits
  // The random number is reduced by the number of gates: 5 modulo 3 = 2.
  EXPECT_EQ(VeggieRules::ChooseGate(kPoints, kAllClosed, 3, vThief, TFALSE, 5), 2);  // entering: at random
  // With no gates the answer must come before that modulo, which would otherwise divide by zero.
  EXPECT_EQ(VeggieRules::ChooseGate(kPoints, kAllClosed, 0, vThief, TFALSE, 5), -1);
}
