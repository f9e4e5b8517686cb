// The barn pool's units: the cue's power meter stays in [0.01, max] and
// reverses at each end, its aim falls back to +X, draining with no time
// keeps the stroke speed, the stroke runs strike, hold, fading withdrawal;
// a ball that touched nothing reports kind 4.
#include <gtest/gtest.h>

#include <cmath>

#include "Game/Units/UnitTestSupport.h"
#include "UnitMovement/Steering/APoolBallSteer.h"
#include "Units/MiniGameUnits/AUnitPoolBall.h"
#include "Units/MiniGameUnits/AUnitPoolCue.h"

using namespace Vorlen;

namespace {

// The steps add up to 100 seconds, enough for several sweeps. The local flag starts as rising, so
// the first reversal counted is the one at the maximum.
TEST(AUnitPoolCueRules, TheMeterSweepsWithinItsBoundsReversingAtEachEnd)
{
  AUnitPoolCue oCue;
  oCue.SetMaxPower(15.0f);
  int iReversals = 0;
  bool bFalling = false;
  for (int i = 0; i < 2000; i++)
  {
    oCue.ChargePower(0.05f);
    ASSERT_GE(oCue.GetPower(), AUnitPoolCue::MIN_POWER);
    ASSERT_LE(oCue.GetPower(), 15.0f);
    if (oCue.IsPowerFalling() != bFalling)
    {
      bFalling = oCue.IsPowerFalling();
      iReversals++;
      // The exact comparison requires the meter to be set onto the bound when a step would
      // overshoot it.
      EXPECT_EQ(oCue.GetPower(), bFalling ? 15.0f : AUnitPoolCue::MIN_POWER) << "reverses only at an end";
    }
  }
  // Four reversals mean that each end was reached at least twice.
  EXPECT_GE(iReversals, 4);
}

// With base and aim point equal the difference has no length and cannot be normalised, hence the
// fixed +X. The earlier aim along +Z proves that the fallback replaces the old direction instead
// of keeping it.
TEST(AUnitPoolCueRules, AimingAtTheCueBallItselfGivesPlusXAndTheShotScalesTheAim)
{
  AUnitPoolCue oCue;
  oCue.SetBasePosition(TVector4(14.0f, 5.69f, 35.0f, 1.0f));
  oCue.SetAimPoint(TVector4(14.0f, 5.69f, 39.0f, 1.0f));
  EXPECT_FLOAT_EQ(oCue.GetAimDirection().z, 1.0f);
  oCue.SetAimPoint(TVector4(14.0f, 5.69f, 35.0f, 1.0f));
  EXPECT_EQ(oCue.GetAimDirection().x, 1.0f);
  EXPECT_EQ(oCue.GetAimDirection().z, 0.0f);
  oCue.SetPower(3.0f);
  TVector4 vShot;
  oCue.GetShotVector(vShot);
  EXPECT_FLOAT_EQ(vShot.x, 3.0f);
  // TakePower hands the power over and clears it, so one charge cannot be used for two shots.
  EXPECT_EQ(oCue.TakePower(), 3.0f);
  EXPECT_EQ(oCue.GetPower(), 0.0f);
}

TEST(AUnitPoolCueRules, DrainingWithNoTimeKeepsTheStrokeSpeed)
{
  AUnitPoolCue oCue;
  oCue.SetPower(5.0f);
  // Two drains give the speed a change in the draw to be measured from.
  oCue.DrainPower(0.1f, 0.1f);
  oCue.DrainPower(0.1f, 0.1f);
  const float fSpeed = oCue.GetStrokeSpeed();
  EXPECT_TRUE(std::isfinite(fSpeed));
  EXPECT_LT(fSpeed, 0.0f) << "the draw shrinks: the cue moves toward the ball";
  // A speed worked out over zero time would be a division by zero, so the last value has to stand.
  oCue.DrainPower(0.0f, 0.0f);
  EXPECT_EQ(oCue.GetStrokeSpeed(), fSpeed);
}

TEST(AUnitPoolCueRules, TheStrokeStrikesHoldsThenFadesOutOverTwoSeconds)
{
  AUnitPoolCue oCue;
  oCue.SetPower(5.0f);
  oCue.StartStroke();
  EXPECT_EQ(oCue.GetCueState(), AUnitPoolCue::CUE_STRIKING);
  const struct
  {
    float fTime;
    int iState;
  } aSteps[] = {{0.05f, AUnitPoolCue::CUE_STRIKING}, {0.02f, AUnitPoolCue::CUE_HOLDING}, {0.26f, AUnitPoolCue::CUE_WITHDRAWING},
                {1.9f, AUnitPoolCue::CUE_WITHDRAWING}, {0.2f, AUnitPoolCue::CUE_DONE}};
  for (const auto& rStep : aSteps)
  {
    oCue.UpdateComponents(rStep.fTime);
    EXPECT_EQ(oCue.GetCueState(), rStep.iState) << "after " << rStep.fTime;
  }
  // Taking the power also puts a finished cue back to aiming, ready for the next stroke.
  oCue.TakePower();
  EXPECT_EQ(oCue.GetCueState(), AUnitPoolCue::CUE_AIMING);
}

TEST(AUnitPoolBallUnits, ABallThatTouchedNothingReportsKindFour)
{
  unittest::UnitWorld oWorld;
  AUnitType* pType = oWorld.MakeType(unittest::TypeBlock("poolball", "APoolBallSteer", "AUnitPoolBall"));
  ASSERT_NE(pType, nullptr);
  auto* pBall = static_cast<AUnitPoolBall*>(oWorld.Spawn(pType, TVector4(0.0f, 0.0f, 0.0f, 1.0f)));
  ASSERT_NE(pBall, nullptr);
  pBall->InitSteer();
  ASSERT_NE(pBall->GetBallSteer(), nullptr);
  EXPECT_EQ(pBall->GetKind(), AUnitPoolBall::KIND_NONE);
  pBall->SetKind(AUnitPoolBall::KIND_CUE);
  // The ball's own kind was just set to the cue's, so this shows that the report concerns what it
  // touched and not itself.
  EXPECT_EQ(pBall->TakeFirstContactKind(), AUnitPoolBall::KIND_NONE);
  pBall->SetPosition(TVector4(2.0f, 0.0f, 3.0f, 1.0f));
  TVector4 vAt;
  pBall->GetPosition(vAt);
  EXPECT_EQ(vAt.x, 2.0f);
  EXPECT_EQ(vAt.z, 3.0f);
  // It is the only ball in this world, so it must not count itself as blocking its place.
  EXPECT_TRUE(pBall->IsPlaceFree());
}

}  // namespace
