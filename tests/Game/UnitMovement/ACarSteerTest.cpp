// The kinematic car steer on the test floor: pedal commands and the speed
// limits, the steering wheel's rates, the turning circle, the ground fit
// and a wall met head-on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "Game/Physics/CollisionWorldSupport.h"
#include "Game/Units/UnitTestSupport.h"
#include "UnitMovement/Steering/ACarSteer.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using collisiontest::Point;

namespace {

// Drives a car steer by calling its update directly with chosen frame times and compares speed,
// wheel angle and path with values worked out by hand. The fixture places one active car at the
// origin; a test gives it pedal and steering commands, updates it and reads it back. An
// acceleration command lasts for one active update, so tests that keep accelerating give it again
// every frame, while a steering command stays until the wheel reaches its amount. The y axis
// points down, so heights above the ground are subtracted from it.
class CarSteers : public collisiontest::CollisionWorld
{
protected:
  void SetUp() override
  {
    CollisionWorld::SetUp();
    m_pUnits = std::make_unique<unittest::UnitWorld>();
    m_pSteer = Car(Point(0, 0, 0));
    // If this fails, SetUp ends here, before the services are set. GoogleTest then skips the test
    // body but still runs TearDown.
    ASSERT_NE(m_pSteer, nullptr);
    testsupport::TGameServices::Set();
  }
  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    m_pUnits.reset();
    CollisionWorld::TearDown();
  }
  // Returns null if the spawn fails; otherwise the car is placed and already active. The counter
  // gives each car its own type name, as a test may make more than one.
  ACarSteer* Car(const TVector4& a_rPosition)
  {
    static int s_iCount = 0;
    const std::string oName = "car" + std::to_string(s_iCount++);
    AUnit* pUnit = m_pUnits->Spawn(m_pUnits->MakeType(unittest::TypeBlock(oName.c_str(), "ACarSteer")), a_rPosition);
    if (!pUnit) return nullptr;
    auto* pSteer = static_cast<ACarSteer*>(pUnit->GetSteer());
    pSteer->SetPosition(a_rPosition);
    pSteer->SetActive(TTRUE);
    return pSteer;
  }

  std::unique_ptr<unittest::UnitWorld> m_pUnits;
  ACarSteer* m_pSteer = nullptr;
};

TEST_F(CarSteers, StandsOnTheGroundAndMovesOnlyWhenActive)
{
  // The car was placed at y = 0 but stands two radii above the floor, so the height given is
  // replaced by the ground fit.
  EXPECT_FLOAT_EQ(m_pSteer->GetPositionRef().y, collisiontest::kGround - 2.0f * m_pSteer->GetRadius());
  EXPECT_EQ(m_pSteer->GetFunctionTable(), &ACarSteer::ms_oFunctionTable);
  EXPECT_EQ(ACarSteer::ms_oFunctionTable.GetParent(), &ASteer::ms_oFunctionTable);
  m_pSteer->SetActive(TFALSE);
  m_pSteer->SetPedalCommand(ACarSteer::PEDAL_ACCELERATE);
  // An inactive update neither moves the car nor uses up the command: the next active one
  // accelerates without being told again.
  m_pSteer->OnUpdate(0.1f);
  EXPECT_EQ(m_pSteer->GetSpeed(), 0.0f) << "inactive";
  m_pSteer->SetActive(TTRUE);
  m_pSteer->OnUpdate(0.1f);
  // Friction pushes a car at rest forwards too; the acceleration adds to it.
  EXPECT_NEAR(m_pSteer->GetSpeed(), 0.09f + 14.0f * 0.1f, 1e-5f) << "one frame of acceleration";
  EXPECT_EQ(m_pSteer->GetPedalCommand(), ACarSteer::PEDAL_COAST);
  m_pSteer->OnUpdate(0.1f);
  // Coasting for 0.1 s takes off 0.09 of friction and 0.9 of drag, so 1.49 falls to 0.5.
  EXPECT_NEAR(m_pSteer->GetSpeed(), 1.49f - 0.09f - 0.9f, 1e-5f) << "then it coasts";

  // SetDirection refits but never turns the heading.
  m_pSteer->SetDirection(TVector4(1, 0, 0, 1));
  EXPECT_NEAR(m_pSteer->GetFacingRef().z, 1.0f, 1e-6f);
}

TEST_F(CarSteers, TheSpeedStaysWithinItsLimits)
{
  for (int i = 0; i < 600; i++)
  {
    m_pSteer->SetPedalCommand(ACarSteer::PEDAL_ACCELERATE);
    m_pSteer->OnUpdate(0.02f);
    ASSERT_LE(m_pSteer->GetSpeed(), 45.0f);
  }
  // Friction is applied after the cap: 0.9 per second over 0.02 s is 0.018, so the speed settles
  // just under 45. In reverse it works the other way, towards zero.
  EXPECT_NEAR(m_pSteer->GetSpeed(), 45.0f - 0.018f, 0.02f);
  for (int i = 0; i < 600; i++)
  {
    m_pSteer->SetPedalCommand(ACarSteer::PEDAL_REVERSE);
    m_pSteer->OnUpdate(0.02f);
    ASSERT_GE(m_pSteer->GetSpeed(), -10.0f);
  }
  EXPECT_NEAR(m_pSteer->GetSpeed(), -10.0f + 0.018f, 0.02f);
  m_pSteer->SetPedalCommand(ACarSteer::PEDAL_BRAKE);
  // 0.4 s is enough to stop from nearly -10, and the result is exactly zero, so the brake must not
  // carry the speed past it.
  for (int i = 0; i < 20; i++) m_pSteer->OnUpdate(0.02f);
  EXPECT_EQ(m_pSteer->GetSpeed(), 0.0f) << "braked to a stop";
}

TEST_F(CarSteers, TheWheelTurnsAtItsRateAndReturnsTenTimesFaster)
{
  m_pSteer->SetSteerCommand(ACarSteer::STEER_NEGATIVE, 10.0f);
  // 0.4 s at 15 degrees per second is 6 degrees. The remaining 4 need 26.7 frames, so the 27 below
  // reach the amount and are held there.
  for (int i = 0; i < 40; i++) m_pSteer->OnUpdate(0.01f);
  EXPECT_NEAR(m_pSteer->GetSteerAngle(), -6.0f, 1e-3f) << "15 degrees per second";
  EXPECT_TRUE(m_pSteer->IsTurning());
  for (int i = 0; i < 27; i++) m_pSteer->OnUpdate(0.01f);
  EXPECT_NEAR(m_pSteer->GetSteerAngle(), -10.0f, 1e-3f) << "stops at the amount";
  EXPECT_EQ(m_pSteer->GetSteerCommand(), ACarSteer::STEER_STRAIGHT);
  for (int i = 0; i < 4; i++) m_pSteer->OnUpdate(0.01f);
  EXPECT_NEAR(m_pSteer->GetSteerAngle(), -4.0f, 1e-3f) << "150 degrees per second back";
  // Three frames could turn back 4.5 degrees but only 4 are left, so the wheel stops at zero
  // instead of crossing it.
  for (int i = 0; i < 3; i++) m_pSteer->OnUpdate(0.01f);
  EXPECT_EQ(m_pSteer->GetSteerAngle(), 0.0f);
  EXPECT_FALSE(m_pSteer->IsTurning());

  // An angle whose circle would be wider than 300 is held at 300.
  m_pSteer->SetSteerCommand(ACarSteer::STEER_POSITIVE, 0.1f);
  m_pSteer->OnUpdate(0.01f);
  ASSERT_GT(m_pSteer->GetWheelbase() / std::tan(0.1f * 0.017453292f), 300.0f);
  EXPECT_EQ(m_pSteer->GetTurnRadius(), 300.0f);
  m_pSteer->SetSteerCommand(ACarSteer::STEER_POSITIVE, 10.0f);
  // At 0.15 degrees a frame the wheel is still near 9 degrees, short of the 10 asked for. The
  // radius has to follow the actual angle, not the amount.
  for (int i = 0; i < 60; i++) m_pSteer->OnUpdate(0.01f);
  EXPECT_NEAR(m_pSteer->GetTurnRadius(), m_pSteer->GetWheelbase() / std::tan(m_pSteer->GetSteerAngle() * 0.017453292f), 1e-3f);
}

TEST_F(CarSteers, DrivesOnACircleWhileTurning)
{
  m_pSteer->SetSteerCommand(ACarSteer::STEER_POSITIVE, 20.0f);
  for (int i = 0; i < 200; i++)
  {
    // The command falls back to straight once 20 degrees are reached, after about 134 frames, and
    // the wheel would then return. Asking again with an amount of 0 holds the angle it has.
    if (m_pSteer->GetSteerCommand() == ACarSteer::STEER_STRAIGHT) m_pSteer->SetSteerCommand(ACarSteer::STEER_POSITIVE, 0.0f);
    // Below the drift's speed.
    if (m_pSteer->GetSpeed() < 10.0f) m_pSteer->SetPedalCommand(ACarSteer::PEDAL_ACCELERATE);
    m_pSteer->OnUpdate(0.01f);
  }
  ASSERT_TRUE(m_pSteer->IsTurning());
  const float fRadius = m_pSteer->GetTurnRadius();
  EXPECT_NEAR(fRadius, m_pSteer->GetWheelbase() / std::tan(20.0f * 0.017453292f), 1e-3f);
  // The heading stays a tangent of the circle about the centre on its right.
  const TVector4 vCentre = m_pSteer->GetPositionRef() + m_pSteer->GetRight() * fRadius;
  for (int i = 0; i < 50; i++)
  {
    m_pSteer->SetSteerCommand(ACarSteer::STEER_POSITIVE, 0.0f);
    if (m_pSteer->GetSpeed() < 10.0f) m_pSteer->SetPedalCommand(ACarSteer::PEDAL_ACCELERATE);
    m_pSteer->OnUpdate(0.01f);
    EXPECT_NEAR(TVector4::DistanceXZ(m_pSteer->GetPositionRef(), vCentre), std::fabs(fRadius), 0.01f) << i;
  }
  EXPECT_NEAR(m_pSteer->GetFacingRef().MagnitudeXZ(), 1.0f, 1e-5f);
}

TEST_F(CarSteers, AnotherCarAheadIsSlidAroundNeverThrough)
{
  // Half a unit off the line of travel, so the contact is not dead centre and the car has a side
  // to slide to.
  ACarSteer* pOther = Car(Point(0.5f, 0, 12));
  ASSERT_NE(pOther, nullptr);
  pOther->SetActive(TFALSE);
  const float fReach = m_pSteer->GetRadius() + pOther->GetRadius();
  for (int i = 0; i < 150; i++)
  {
    m_pSteer->SetPedalCommand(ACarSteer::PEDAL_ACCELERATE);
    m_pSteer->OnUpdate(0.02f);
    // Checked after every update, as a fast car could otherwise pass through the other one between
    // two checks.
    ASSERT_GE(TVector4::DistanceXZ(m_pSteer->GetPositionRef(), pOther->GetPositionRef()), fReach - 0.01f) << i;
  }
  EXPECT_TRUE(m_pSteer->IsBumped());
  EXPECT_LT(m_pSteer->GetFacingRef().z, 0.9999f) << "turned by the bump";
}

}  // namespace
