// The car's engine and gearbox: the torque curve, the ratios, shifting up
// and down, engaging first and reverse, the clutch, the rev limiter and the
// drive force on the rear wheels.
#include <gtest/gtest.h>

#include "Game/Physics/VehicleTestSupport.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using namespace collisiontest;
using namespace vehicletest;

namespace {

constexpr float kPhysicsEngineStep = ACollisionManager::STEP;
// Turns rpm into rad/s, the unit the engine keeps its speed in: 6000 rpm is about 628.3 rad/s.
constexpr float kRpm = 0.10471976f;

// Puts one car on the ground and keeps a pointer to the engine inside it, so the car has to be
// made first. The tests call the gearbox, torque and speed steps by hand, which lets each check
// one step apart from the others.
class Gearbox : public VehicleWorld
{
protected:
  void SetUp() override
  {
    VehicleWorld::SetUp();
    m_pCar = Car(Point(0, kGround, 0));
    m_pEngine = &m_pCar->GetGearboxEngine();
    testsupport::TGameServices::Set();
  }
  // The car moving forward at v, as the step sees it.
  void Moving(float a_fSpeed)
  {
    m_pCar->GetRigidBody().SetLinearVelocity(TVector4(0.0f, 0.0f, a_fSpeed, 0.0f));
    // The qualified call skips virtual dispatch and runs the base vehicle's Update alone. The
    // velocity is set before it, so that this update already works with the new speed.
    m_pCar->APhysicsVehicle::Update(kPhysicsEngineStep);
  }

  APhysicsCar* m_pCar = nullptr;
  APhysicsEngine2* m_pEngine = nullptr;
};

}  // namespace

TEST_F(Gearbox, TorqueCurveAndRatios)
{
  // 9.549296 is 60 / 2π, so idle is about 157.08 rad/s.
  EXPECT_FLOAT_EQ(m_pEngine->GetEngineSpeed(), 1500.0f / 9.549296f) << "idling";
  struct Case
  {
    float fSpeed, fTorque;
  };
  // 825 at 2000 rpm is halfway between 660 and 990, so the curve rises in a straight line up to
  // 4000. The 924 at 5000 is far above half of 990, so the torque does not fall in a straight line
  // to the zero at 6000.
  for (const Case& rCase : {Case{0.0f, 660.0f}, Case{4000.0f * kRpm, 990.0f}, Case{2000.0f * kRpm, 825.0f}, Case{5000.0f * kRpm, 924.0f},
                            Case{6000.0f * kRpm, 0.0f}})
  {
    m_pEngine->SetEngineSpeed(rCase.fSpeed);
    EXPECT_NEAR(m_pEngine->GetTorque(), rCase.fTorque, 0.01f) << rCase.fSpeed;
  }
  // Boost doubles the torque: 660 at standstill becomes 1320.
  m_pCar->SetBoosted(TTRUE);
  m_pEngine->SetEngineSpeed(0.0f);
  EXPECT_FLOAT_EQ(m_pEngine->GetTorque(), 1320.0f);

  m_pCar->SetGear(3);
  // The engine holds the ratio itself, so it is worked out again after the gear is set directly on
  // the car.
  m_pEngine->UpdateRatio();
  EXPECT_FLOAT_EQ(m_pEngine->GetRatio(), 1.6f * 5.6f);
  // The 0.1 inertia is scaled by the square of the whole ratio, 8.96, the 0.15 by the square of
  // the shared factor 1.6 alone, and 1.24 not at all. Over the wheel radius 0.4 this gives about
  // 24.13.
  EXPECT_FLOAT_EQ(m_pEngine->GetDrivetrainInertia(), (8.96f * 8.96f * 0.1f + 1.6f * 1.6f * 0.15f + 1.24f) / 0.4f);
}

TEST_F(Gearbox, TheGearCountStaysWithinTheTable)
{
  // Seven entries are gears 0 to 6: 0 is reverse, 1 neutral and 2 first. The count from the setup
  // is a float and is clamped at both ends, 12 to 7 and -3 to 0.
  EXPECT_EQ(m_pEngine->GetGearCount(), 7);
  APhysicsEngineSetup oSetup = CarEngine();
  oSetup.m_fGearCount = 12.0f;
  APhysicsEngine2 oEngine;
  oEngine.Init(m_pCar, &m_pCar->GetGearState(), oSetup);
  EXPECT_EQ(oEngine.GetGearCount(), 7);
  oSetup.m_fGearCount = -3.0f;
  oEngine.Init(m_pCar, &m_pCar->GetGearState(), oSetup);
  EXPECT_EQ(oEngine.GetGearCount(), 0);

  // From the top forward gear there is none to go up to.
  m_pCar->SetGear(6);
  m_pEngine->UpdateRatio();
  Moving(80.0f);
  m_pEngine->UpdateGearbox(kPhysicsEngineStep);
  EXPECT_EQ(m_pCar->GetGear(), 6);
  EXPECT_EQ(m_pEngine->GetShiftTimer(), 0.0f);
}

TEST_F(Gearbox, ShiftingUpOpensTheClutchForTheShiftTime)
{
  m_pCar->SetGear(3);
  m_pEngine->UpdateRatio();
  // 0.9 x top engine speed x wheel radius / ratio.
  Moving(0.9f * 6000.0f * kRpm * 0.4f / (1.6f * 5.6f) + 0.1f);
  // The threshold is 565.5 rad/s x 0.4 / 8.96, about 25.2 m/s, and the added 0.1 puts the car just
  // past it.
  m_pEngine->UpdateGearbox(kPhysicsEngineStep);
  EXPECT_EQ(m_pCar->GetGear(), 4);
  EXPECT_EQ(m_pCar->GetPreviousGear(), 3);
  EXPECT_EQ(m_pEngine->GetClutch(), 0.0f);
  EXPECT_FLOAT_EQ(m_pEngine->GetShiftTimer(), 0.1f);
  EXPECT_FLOAT_EQ(m_pEngine->GetRatio(), 1.6f * 4.0f);
  m_pEngine->UpdateGearbox(kPhysicsEngineStep);
  EXPECT_NEAR(m_pEngine->GetClutch(), kPhysicsEngineStep / 0.1f, 1e-5f) << "closing over the shift";
  // The 0.1 s shift lasts six steps of 1/60 s. One has been taken above, so six more leave one to
  // spare for rounding.
  for (int i = 0; i < 6; i++) m_pEngine->UpdateGearbox(kPhysicsEngineStep);
  EXPECT_EQ(m_pEngine->GetClutch(), 1.0f);
  EXPECT_EQ(m_pEngine->GetShiftTimer(), 0.0f);

  // Slow in a high gear: down one.
  Moving(1.0f);
  m_pEngine->UpdateGearbox(kPhysicsEngineStep);
  EXPECT_EQ(m_pCar->GetGear(), 3);
}

TEST_F(Gearbox, BothPedalsInNeutralKeepTheClutchOpen)
{
  m_pCar->SetBrake(1.0f);
  Moving(0.0f);
  for (int i = 0; i < 10; i++) m_pEngine->UpdateGearbox(kPhysicsEngineStep);
  // The timer has to be running here, or the zero checked below would not show that pressing both
  // pedals resets it.
  EXPECT_GT(m_pEngine->GetReverseTimer(), 0.0f);
  m_pCar->SetThrottle(1.0f);
  m_pEngine->UpdateGearbox(kPhysicsEngineStep);
  EXPECT_EQ(m_pCar->GetGear(), 1);
  EXPECT_EQ(m_pEngine->GetClutch(), 0.0f);
  EXPECT_EQ(m_pEngine->GetReverseTimer(), 0.0f);
}

TEST_F(Gearbox, HoldingTheBrakeAtIdleEngagesReverseAfterTheDelay)
{
  m_pCar->SetBrake(1.0f);
  Moving(0.0f);
  // 0.5 s: the thirtieth step's sum of steps is just above it.
  for (int i = 0; i < 29; i++)
  {
    m_pEngine->UpdateGearbox(kPhysicsEngineStep);
    ASSERT_EQ(m_pCar->GetGear(), 1) << i;
  }
  m_pEngine->UpdateGearbox(kPhysicsEngineStep);
  EXPECT_EQ(m_pCar->GetGear(), 0);
  EXPECT_EQ(m_pCar->GetPreviousGear(), 1);
  EXPECT_EQ(m_pEngine->GetReverseTimer(), 0.0f);
  // The negative ratio, -15.2, is what turns the drive backwards.
  EXPECT_FLOAT_EQ(m_pEngine->GetRatio(), 1.6f * -9.5f);
  // Letting go of the brake at idle goes back to neutral.
  m_pCar->SetBrake(0.0f);
  for (int i = 0; i < 10; i++) m_pEngine->UpdateGearbox(kPhysicsEngineStep);
  EXPECT_EQ(m_pCar->GetGear(), 1);

  // Not while reversing is not allowed, nor while the car slides.
  m_pCar->SetBrake(1.0f);
  m_pCar->SetReverseAllowed(TFALSE);
  // Sixty steps are a whole second, twice the delay, so staying in neutral can't be mere lateness.
  for (int i = 0; i < 60; i++) m_pEngine->UpdateGearbox(kPhysicsEngineStep);
  EXPECT_EQ(m_pCar->GetGear(), 1);
  m_pCar->SetReverseAllowed(TTRUE);
  m_pCar->SetSlideEnabled(TTRUE);
  m_pCar->SetGear(2);
  m_pCar->SetSteering(1.0f);
  m_pCar->GetRigidBody().SetLinearVelocity(TVector4(0.0f, 0.0f, 8.0f, 0.0f));
  m_pCar->UpdateSlide();
  ASSERT_TRUE(m_pCar->IsSliding());
  // The slide is begun in first gear with steering at 8 m/s. UpdateSlide is not called again after
  // this, so the car still counts as sliding in neutral at a standstill.
  m_pCar->SetGear(1);
  Moving(0.0f);
  for (int i = 0; i < 60; i++) m_pEngine->UpdateGearbox(kPhysicsEngineStep);
  EXPECT_EQ(m_pCar->GetGear(), 1);
}

TEST_F(Gearbox, NeutralAboveIdleWithoutThrottleChangesToNeutralAgain)
{
  // At idle in neutral the held brake counts towards reverse; the clutch
  // stays closed.
  m_pCar->SetBrake(1.0f);
  Moving(0.0f);
  for (int i = 0; i < 10; i++) m_pEngine->UpdateGearbox(kPhysicsEngineStep);
  ASSERT_GT(m_pEngine->GetReverseTimer(), 0.0f);
  ASSERT_EQ(m_pEngine->GetClutch(), 1.0f);

  // Above idle with no throttle, neutral is changed to again: the clutch
  // opens and the timers are reset.
  m_pEngine->SetEngineSpeed(3000.0f * kRpm);
  m_pEngine->UpdateGearbox(kPhysicsEngineStep);
  EXPECT_EQ(m_pCar->GetGear(), 1);
  // The previous gear is neutral as well, because the change is recorded even though the gear
  // stays the same.
  EXPECT_EQ(m_pCar->GetPreviousGear(), 1);
  EXPECT_EQ(m_pEngine->GetReverseTimer(), 0.0f);
  EXPECT_EQ(m_pEngine->GetClutch(), 0.0f);
  EXPECT_EQ(m_pEngine->GetShiftTimer(), 0.0f);
}

TEST_F(Gearbox, TheThrottleEngagesFirstGearFromNeutral)
{
  m_pCar->SetThrottle(0.5f);
  Moving(0.0f);
  m_pEngine->UpdateGearbox(kPhysicsEngineStep);
  EXPECT_EQ(m_pCar->GetGear(), 2);
  EXPECT_EQ(m_pCar->GetPreviousGear(), 1);
  EXPECT_TRUE(m_pEngine->IsEngagingFirst());
  EXPECT_FLOAT_EQ(m_pEngine->GetClutch(), 0.99f);
  EXPECT_FLOAT_EQ(m_pEngine->GetShiftTimer(), 1.0f);
  // The engine pulls while engaging.
  m_pEngine->ApplyTorque(kPhysicsEngineStep);
  EXPECT_GT(m_pEngine->GetNetTorque(), 0.0f);
  EXPECT_GT(m_pCar->GetWheel(2).GetDriveForce(), 0.0f);
  EXPECT_EQ(m_pCar->GetWheel(2).GetDriveForce(), m_pCar->GetWheel(3).GetDriveForce());
  EXPECT_EQ(m_pCar->GetWheel(0).GetDriveForce(), 0.0f);
  m_pEngine->UpdateGearbox(kPhysicsEngineStep);
  EXPECT_EQ(m_pEngine->GetClutch(), 1.0f);
  // Letting go ends the engagement.
  m_pCar->SetThrottle(0.0f);
  // The engagement was given 1.0 s and has barely begun, so the timer's zero comes from the
  // released throttle and not from running out.
  m_pEngine->UpdateGearbox(kPhysicsEngineStep);
  EXPECT_FALSE(m_pEngine->IsEngagingFirst());
  EXPECT_EQ(m_pEngine->GetShiftTimer(), 0.0f);
  EXPECT_EQ(m_pEngine->GetClutch(), 1.0f);
}

TEST_F(Gearbox, WithoutTheGoFlagTheThrottleRevsInNeutralAndNoGearEngages)
{
  ASSERT_TRUE(m_pCar->IsGo()) << "a vehicle may go unless held";
  m_pCar->SetGo(TFALSE);
  m_pCar->SetThrottle(1.0f);
  Moving(0.0f);
  const float fIdle = m_pEngine->GetEngineSpeed();
  for (int i = 0; i < 60; i++)
  {
    m_pEngine->UpdateGearbox(kPhysicsEngineStep);
    m_pEngine->ApplyTorque(kPhysicsEngineStep);
    m_pEngine->UpdateSpeed(kPhysicsEngineStep);
    ASSERT_EQ(m_pCar->GetGear(), 1) << i;
  }
  EXPECT_GT(m_pEngine->GetEngineSpeed(), fIdle) << "the engine revs";
  EXPECT_EQ(m_pCar->GetWheel(2).GetDriveForce(), 0.0f);
  // Nor does the held brake count towards reverse.
  m_pCar->SetThrottle(0.0f);
  m_pCar->SetBrake(1.0f);
  // The engine has been revved, and above idle without throttle neutral is changed to again, which
  // resets the reverse timer. A speed below idle rules that out, so only the missing go flag can
  // hold reverse back.
  m_pEngine->SetEngineSpeed(0.0f);
  for (int i = 0; i < 60; i++) m_pEngine->UpdateGearbox(kPhysicsEngineStep);
  EXPECT_EQ(m_pCar->GetGear(), 1);
  // Go: the throttle engages first at once.
  m_pCar->SetBrake(0.0f);
  m_pCar->SetThrottle(1.0f);
  m_pCar->SetGo(TTRUE);
  m_pEngine->UpdateGearbox(kPhysicsEngineStep);
  EXPECT_EQ(m_pCar->GetGear(), 2);
}

TEST_F(Gearbox, NeutralDrivesNothingAndTheEngineStaysInItsRange)
{
  // A leftover force shows that ApplyTorque writes zero to the rear wheels in neutral and does not
  // merely leave them alone.
  m_pCar->GetWheel(2).SetDriveForce(123.0f);
  m_pCar->SetThrottle(1.0f);
  Moving(0.0f);
  m_pEngine->ApplyTorque(kPhysicsEngineStep);
  EXPECT_GT(m_pEngine->GetNetTorque(), 0.0f);
  EXPECT_EQ(m_pCar->GetWheel(2).GetDriveForce(), 0.0f);
  EXPECT_EQ(m_pCar->GetWheel(3).GetDriveForce(), 0.0f);
  for (int i = 0; i < 600; i++)
  {
    m_pEngine->ApplyTorque(kPhysicsEngineStep);
    m_pEngine->UpdateSpeed(kPhysicsEngineStep);
    ASSERT_LE(m_pEngine->GetEngineSpeed(), 6000.0f * kRpm) << i;
  }
  m_pCar->SetThrottle(0.0f);
  for (int i = 0; i < 600; i++)
  {
    m_pEngine->ApplyTorque(kPhysicsEngineStep);
    m_pEngine->UpdateSpeed(kPhysicsEngineStep);
    ASSERT_GE(m_pEngine->GetEngineSpeed(), 1500.0f * kRpm) << i;
  }
  EXPECT_FLOAT_EQ(m_pEngine->GetEngineSpeed(), 1500.0f * kRpm);
}

TEST_F(Gearbox, TheLimiterCutsTheDriveAStepAtATime)
{
  m_pCar->SetGear(2);
  m_pEngine->UpdateRatio();
  m_pCar->SetThrottle(1.0f);
  Moving(10.0f);
  m_pCar->APhysicsVehicle::PostUpdate(kPhysicsEngineStep);
  Moving(10.0f);

  // 5820 rpm is past the limiter's 5700 but short of 6000, where the curve itself gives nothing.
  m_pEngine->SetEngineSpeed(0.97f * 6000.0f * kRpm);
  m_pEngine->ApplyTorque(kPhysicsEngineStep);
  EXPECT_LT(m_pEngine->GetNetTorque(), 0.0f) << "above 95%: cut";
  EXPECT_FLOAT_EQ(m_pEngine->GetLimiterTimer(), kPhysicsEngineStep);
  EXPECT_LT(m_pCar->GetWheel(2).GetDriveForce(), 0.0f);
  m_pEngine->SetEngineSpeed(0.5f * 6000.0f * kRpm);
  // At 3000 rpm the limiter is no longer triggered, yet this call still cuts because the timer
  // holds one step. One overspeed therefore costs two calls, and the third pulls.
  m_pEngine->ApplyTorque(kPhysicsEngineStep);
  EXPECT_LT(m_pEngine->GetNetTorque(), 0.0f) << "the cut's step runs out";
  EXPECT_EQ(m_pEngine->GetLimiterTimer(), 0.0f);
  m_pEngine->ApplyTorque(kPhysicsEngineStep);
  EXPECT_GT(m_pEngine->GetNetTorque(), 0.0f) << "pulling again";
  // clutch / R x net torque / 2 on each rear wheel.
  EXPECT_FLOAT_EQ(m_pCar->GetWheel(2).GetDriveForce(), 1.0f / 0.4f * m_pEngine->GetNetTorque() * 0.5f);

  // With the clutch closed the engine turns with the wheels.
  m_pCar->GetWheel(2).SetSpin(20.0f);
  m_pEngine->UpdateSpeed(kPhysicsEngineStep);
  // This is 304 rad/s, about 2900 rpm, which lies between idle and top speed, so the engine's
  // range limits don't alter it.
  EXPECT_FLOAT_EQ(m_pEngine->GetEngineSpeed(), 1.6f * 9.5f * 20.0f);
}
