// The car-heli steer following a target unit: the bob above the target, the
// speed bands, the course and heading turns, the lean, and an inactive or
// targetless craft.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Game/Units/UnitTestSupport.h"
#include "UnitMovement/Steering/ACarHeliSteer.h"
#include "support/TGameServices.h"

using namespace Vorlen;

namespace {

TVector4 CarHeliSteerPoint(float x, float y, float z)
{
  return TVector4(x, y, z, 1.0f);
}

class CarHelis : public testing::Test
{
protected:
  void SetUp() override
  {
    m_pTarget = m_oWorld.Spawn(m_oWorld.MakeType(unittest::TypeBlock("chased", "AStationarySteer")), CarHeliSteerPoint(0, 10, 0));
    ASSERT_NE(m_pTarget, nullptr);
    AUnit* pUnit = m_oWorld.Spawn(m_oWorld.MakeType(unittest::TypeBlock("heli", "ACarHeliSteer")), CarHeliSteerPoint(0, 3, -30));
    ASSERT_NE(pUnit, nullptr);
    m_pSteer = static_cast<ACarHeliSteer*>(pUnit->GetSteer());
    testsupport::TGameServices::Set();
  }

  unittest::UnitWorld m_oWorld;
  AUnit* m_pTarget = nullptr;
  ACarHeliSteer* m_pSteer = nullptr;
};

TEST_F(CarHelis, BobsAboveItsTarget)
{
  m_pSteer->SetTarget(m_pTarget);
  m_pSteer->SetActive(TTRUE);
  struct Step
  {
    float fPhase, fY;
  };
  // Phases after each second: 90, 180, 270, 360, then past 360 back to 0.
  for (const Step& rStep : {Step{90, 10 - 6.5f}, Step{180, 10 - 7.0f}, Step{270, 10 - 7.5f}, Step{360, 10 - 7.0f}, Step{0, 10 - 7.0f}})
  {
    m_pSteer->OnUpdate(1.0f);
    EXPECT_EQ(m_pSteer->GetBobPhase(), rStep.fPhase);
    EXPECT_NEAR(m_pSteer->GetPositionRef().y, rStep.fY, 1e-4f) << rStep.fPhase;
  }
}

TEST_F(CarHelis, SpeedsUpWhenFarAndSlowsWhenNear)
{
  m_pSteer->SetTarget(m_pTarget);
  m_pSteer->SetActive(TTRUE);
  m_pSteer->SetVelocity(TVector4(0, 0, 1, 1));
  m_pSteer->SetSpeed(1.0f);
  m_pSteer->OnUpdate(0.1f);
  EXPECT_NEAR(m_pSteer->GetCourseSpeed(), 4.0f, 1e-5f) << "1 + 30 x 0.1, from below the minimum";
  EXPECT_NEAR(m_pSteer->GetSpeed(), 4.0f, 1e-4f);

  // Between d^2 = 100 and 200 it slows although far.
  m_pSteer->SetPosition(CarHeliSteerPoint(0, 3, -12));
  m_pSteer->SetSpeed(50.0f);
  m_pSteer->OnUpdate(0.1f);
  EXPECT_NEAR(m_pSteer->GetCourseSpeed(), 35.0f, 1e-4f);
  for (int i = 0; i < 10; i++)
  {
    m_pSteer->SetPosition(CarHeliSteerPoint(0, 3, -12));
    m_pSteer->OnUpdate(0.1f);
    EXPECT_GE(m_pSteer->GetCourseSpeed(), 2.0f);
  }
  EXPECT_EQ(m_pSteer->GetCourseSpeed(), 2.0f);

  // Near: slows to the minimum too, whatever SetSpeed gave.
  m_pSteer->SetPosition(CarHeliSteerPoint(0, 3, 0));
  m_pSteer->SetSpeed(500.0f);
  m_pSteer->OnUpdate(0.1f);
  EXPECT_EQ(m_pSteer->GetCourseSpeed(), 70.0f);
}

TEST_F(CarHelis, TurnsItsCourseOnlyWhenTheTargetIsWellOff)
{
  m_pSteer->SetTarget(m_pTarget);
  m_pSteer->SetActive(TTRUE);
  // Target straight ahead along +z: 59 degrees off is left alone.
  const float fOff = 59.0f * 0.017453292f;
  m_pSteer->SetVelocity(TVector4(std::sin(fOff) * 10.0f, 0, std::cos(fOff) * 10.0f, 1));
  m_pSteer->SetDirection(TVector4(std::sin(fOff), 0, std::cos(fOff), 1));
  m_pSteer->OnUpdate(0.01f);
  TVector4 vVelocity;
  m_pSteer->GetVelocity(vVelocity);
  EXPECT_NEAR(std::atan2(vVelocity.x, vVelocity.z), fOff, 1e-4f);

  // 90 degrees off turns it towards the target by pi x dt, doubled when far.
  m_pSteer->SetPosition(CarHeliSteerPoint(0, 3, -30));
  m_pSteer->SetVelocity(TVector4(10, 0, 0, 1));
  m_pSteer->OnUpdate(0.01f);
  m_pSteer->GetVelocity(vVelocity);
  EXPECT_NEAR(std::atan2(vVelocity.x, vVelocity.z), 3.1415927f / 2.0f - 2.0f * 3.1415927f * 0.01f, 1e-3f);
}

TEST_F(CarHelis, LeansWithSpeedAndStaysPutWhenInactive)
{
  m_pSteer->OnUpdate(0.1f);
  EXPECT_NEAR(m_pSteer->GetUp().y, -1.0f, 1e-6f) << "upright at rest";
  m_pSteer->SetVelocity(TVector4(0, 0, 70, 1));
  m_pSteer->OnUpdate(0.1f);
  EXPECT_EQ(m_pSteer->GetPositionRef().z, -30.0f) << "inactive: no motion";
  EXPECT_NEAR(m_pSteer->GetUp().y, -1.0f / std::sqrt(1.0f + 0.76f * 0.76f), 1e-4f) << "the lean clamped at 0.76";
  EXPECT_GT(m_pSteer->GetUp().z, 0.0f) << "tilted towards the travel";

  // Active without a target: as inactive.
  m_pSteer->SetActive(TTRUE);
  m_pSteer->OnUpdate(0.1f);
  EXPECT_EQ(m_pSteer->GetPositionRef().z, -30.0f);
  m_pSteer->SetTarget(m_pTarget);
  m_oWorld.Destroy(m_pTarget);
  m_pSteer->OnUpdate(0.1f);
  EXPECT_EQ(m_pSteer->GetPositionRef().z, -30.0f) << "the target is gone";
  EXPECT_EQ(m_pSteer->GetTarget(), nullptr);
}

}  // namespace
