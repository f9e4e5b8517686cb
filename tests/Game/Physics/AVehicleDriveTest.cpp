// A bike and a car driven by scripted inputs over the fixture terrain.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "Fixtures/TerrainWriter.h"
#include "VehicleTestSupport.h"

using namespace Vorlen;
using namespace vehicletest;

namespace {

constexpr float kGround = fixtures::kSmallTerrainGround;

struct Inputs
{
  float fThrottle, fBrake, fSteering;
};

bool Finite(const TVector4& a_rVec)
{
  return std::isfinite(a_rVec.x) && std::isfinite(a_rVec.y) && std::isfinite(a_rVec.z);
}

}  // namespace

TEST_F(FixtureTerrainWorld, DebugBike)
{
  APhysicsBike* pBike = Bike(TVector4(20.0f, kGround - 0.05f, 50.0f, 1.0f), TVector4::VEC_POSX);
  ASSERT_NE(pBike, nullptr);
  const ARigidBody& rBody = pBike->GetRigidBody();
  for (int i = 0; i < 60 * 40; i++)
  {
    const float t = i / 60.0f;
    pBike->SetThrottle(t < 5.0f ? 1.0f : (t < 10.0f ? 2.0f : 0.0f));
    pBike->SetSteering(t > 6.0f && t < 9.0f ? 0.5f : (t > 12.0f && t < 14.0f ? -0.8f : 0.0f));
    pBike->SetBrake(t > 15.0f && t < 17.0f ? 1.0f : 0.0f);
    Steps(1);
    if (i % 30 == 0)
      printf("t %5.2f pos %7.2f %6.3f %6.2f v %6.2f %6.2f %6.2f gear %d ground %d asleep %d Yy %5.2f lean %5.2f crashing %d contacts %d\n", t, rBody.GetPosition().x,
             rBody.GetPosition().y, rBody.GetPosition().z, rBody.GetVelocity().x, rBody.GetVelocity().y, rBody.GetVelocity().z, pBike->GetGear(),
             pBike->GetNumWheelsOnGround(), pBike->IsAsleep(), rBody.GetMatrix().AsBasisVector4(1).y, pBike->GetLean(), pBike->IsCrashing(),
             pBike->GetNumContacts());
  }
}

TEST_F(FixtureTerrainWorld, DebugCar)
{
  APhysicsCar* pCar = Car(TVector4(20.0f, kGround - 0.05f, 50.0f, 1.0f), TVector4::VEC_POSX);
  ASSERT_NE(pCar, nullptr);
  const ARigidBody& rBody = pCar->GetRigidBody();
  for (int i = 0; i < 60 * 60; i++)
  {
    const float t = i / 60.0f;
    pCar->SetThrottle(t < 4.0f ? 0.5f : 0.0f);
    pCar->SetSteering(t > 5.0f && t < 9.0f ? 0.5f : 0.0f);
    pCar->SetBrake(t > 12.0f && t < 14.0f ? 1.0f : 0.0f);
    Steps(1);
    if (i % 30 == 0)
      printf("t %5.2f pos %7.2f %6.3f %6.2f v %6.2f %6.2f %6.2f gear %d ground %d asleep %d Yy %5.2f eng %6.1f contacts %d\n", t, rBody.GetPosition().x,
             rBody.GetPosition().y, rBody.GetPosition().z, rBody.GetVelocity().x, rBody.GetVelocity().y, rBody.GetVelocity().z, pCar->GetGear(),
             pCar->GetNumWheelsOnGround(), pCar->IsAsleep(), rBody.GetMatrix().AsBasisVector4(1).y, pCar->GetGearboxEngine().GetEngineSpeed(),
             pCar->GetNumContacts());
  }
}
