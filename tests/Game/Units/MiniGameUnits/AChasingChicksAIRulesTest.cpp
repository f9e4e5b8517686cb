// The computer player's sums: moods, the stuck check, chick choice and the
// step along its path.
#include <gtest/gtest.h>

#include "Units/MiniGameUnits/AChasingChicksAIRules.h"
#include "Units/MiniGameUnits/AChasingChicksAISettings.h"

using namespace Vorlen;
using AIRules = AChasingChicksAIRules;

// The limits for entering and leaving a mood differ, so a value hovering near one limit does not
// flip it. Mood 0 turns to 1 at pressure 1.6 but not at 1.5, while mood 1 still holds at 1.0 and
// falls back at 0.9. Mood 3 holds at ammo 5.0 even under pressure 9.0; at 5.1 it gives way, except
// at pressure -1.2, where it stays.
TEST(AChasingChicksAIRules, MoodFollowsPressureAndMilk)
{
  struct Case
  {
    TINT32 iMood;
    float fPressure, fAmmo;
    TINT32 iExpected;
  } kCases[] = {
      {0, 0.0f, 4.9f, 3},  {0, 1.6f, 10.0f, 1}, {0, -1.6f, 10.0f, 2}, {0, 1.5f, 10.0f, 0},
      {1, 5.0f, 2.4f, 3},  {1, 0.9f, 10.0f, 0}, {1, 1.0f, 10.0f, 1},
      {2, -5.0f, 2.4f, 3}, {2, -0.9f, 10.0f, 0}, {2, -1.0f, 10.0f, 2},
      {3, 9.0f, 5.0f, 3},  {3, 1.6f, 5.1f, 1},  {3, 0.0f, 5.1f, 0}, {3, -1.6f, 5.1f, 2}, {3, -1.2f, 5.1f, 3},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(AIRules::NextMood(c.iMood, c.fPressure, c.fAmmo, 10.0f), c.iExpected) << c.iMood << " " << c.fPressure << " " << c.fAmmo;
  EXPECT_FLOAT_EQ(AIRules::DecayPressure(2.0f, 0.25f), 1.5f);
}

// The same move is judged twice with only the last argument changed: its 0.2 units/s lies between
// the two speeds needed, 0.1 and 0.3.
TEST(AChasingChicksAIRules, StuckWhenSlowerThanItsShareOfTheSteerSpeed)
{
  const TVector4 vLast(0.0f, 0.0f, 0.0f, 1.0f);
  const TVector4 vMoved(0.1f, 0.0f, 0.0f, 1.0f);  // 0.2 units/s over 0.5 s
  EXPECT_TRUE(AIRules::IsTooSlow(vMoved, vLast, 0.5f, 1.0f, 2));    // needs 0.3
  EXPECT_FALSE(AIRules::IsTooSlow(vMoved, vLast, 0.5f, 1.0f, 1));   // needs 0.1
  EXPECT_FALSE(AIRules::IsTooSlow(vLast, vLast, 0.5f, 4.0f, 0));    // standing: never stuck
  EXPECT_FALSE(AIRules::IsTooSlow(vMoved, vLast, 0.0f, 4.0f, 3));   // no time measured
}

TEST(AChasingChicksAIRules, OnlyFreeChicksAreChasedAndClaimsCount)
{
  // States 0 and 1 may be chased; 2 to 7 may not.
  for (TINT32 iState = 0; iState <= 7; iState++) EXPECT_EQ(AIRules::IsChaseable(iState), iState <= 1) << iState;
  EXPECT_FLOAT_EQ(AIRules::ChickScore(16.0f, 0, 0.5f), 16.0f);
  // Two claims at 0.5 raise 16 to 24, half as much again in total and not half for each claim.
  EXPECT_FLOAT_EQ(AIRules::ChickScore(16.0f, 2, 0.5f), 24.0f);
}

TEST(AChasingChicksAIRules, PathStepInputAndArrival)
{
  const TVector4 vAt(0.0f, 0.0f, 0.0f, 1.0f);
  AIRules::PathStep oArrived = AIRules::StepToward(TVector4(0.4f, 9.0f, 0.0f, 1.0f), vAt, TFALSE);
  EXPECT_TRUE(oArrived.bAdvance);  // height is ignored
  EXPECT_FLOAT_EQ(oArrived.fInputX, 1.0f) << "still walking at the point reached";
  EXPECT_FLOAT_EQ(AIRules::StepToward(TVector4(0.4f, 0.0f, 0.0f, 1.0f), vAt, TTRUE).fInputX, 1.0f) << "not slowed on arrival";
  // At zero distance there is no direction to normalise, so the input must be 0; a NaN would fail
  // this check.
  EXPECT_FLOAT_EQ(AIRules::StepToward(vAt, vAt, TFALSE).fInputX, 0.0f);

  // The offset (3, 4) has length 5, so the input is the unit direction 3/5 and 4/5. The TTRUE flag
  // does not slow it at this distance.
  AIRules::PathStep oFar = AIRules::StepToward(TVector4(3.0f, 0.0f, 4.0f, 1.0f), vAt, TTRUE);
  EXPECT_FALSE(oFar.bAdvance);
  EXPECT_FLOAT_EQ(oFar.fInputX, 0.6f);
  EXPECT_FLOAT_EQ(oFar.fInputZ, 0.8f);

  // At 0.8 the flag halves the input, though it did not at 0.4 or at 5: slowing applies only
  // between arrival and some larger distance.
  AIRules::PathStep oSlow = AIRules::StepToward(TVector4(0.8f, 0.0f, 0.0f, 1.0f), vAt, TTRUE);
  EXPECT_FLOAT_EQ(oSlow.fInputX, 0.5f);
  AIRules::PathStep oNotSlow = AIRules::StepToward(TVector4(0.8f, 0.0f, 0.0f, 1.0f), vAt, TFALSE);
  EXPECT_FLOAT_EQ(oNotSlow.fInputX, 1.0f);
}

TEST(AChasingChicksAIRules, PressuresGrowTwiceAsFastWhenHurried)
{
  // Zeroed first, so fields not set below cannot bring stray values into the sums.
  AChasingChicksAISettings oSettings = {};
  oSettings.fLeadPressureRate = 0.5f;
  oSettings.fLeadHurryTime = 10.0f;
  oSettings.fTrailPressureRate = 0.25f;
  oSettings.fTrailHurryTime = 20.0f;
  // The gain is rate times count times time step: 0.5 * 4 * 0.5 = 1. At 9, below the hurry time of
  // 10, it doubles to 2.
  EXPECT_FLOAT_EQ(AIRules::LeadPressureGain(oSettings, 4, 30.0f, 0.5f), 1.0f);
  EXPECT_FLOAT_EQ(AIRules::LeadPressureGain(oSettings, 4, 9.0f, 0.5f), 2.0f);   // near the end
  // Same sum with the trailing rate: 0.25 * 4 * 1 = 1 at 25, and 2 at 5, which is below the hurry
  // time of 20.
  EXPECT_FLOAT_EQ(AIRules::TrailPressureGain(oSettings, 4, 25.0f, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(AIRules::TrailPressureGain(oSettings, 4, 5.0f, 1.0f), 2.0f);  // near the start
}
