// A bike and a car driven by scripted inputs for 20 simulated seconds over
// the fixture terrain: they stay finite, on or above the ground and on the
// terrain, and come to rest once the inputs stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "Fixtures/TerrainWriter.h"
#include "Game/Physics/VehicleTestSupport.h"

using namespace Vorlen;
using namespace vehicletest;

namespace {

constexpr float kTerrainGround = fixtures::kSmallTerrainGround;
constexpr int kStepsPerSecond = 60;

struct Inputs
{
  float fThrottle = 0.0f;
  float fBrake = 0.0f;
  float fSteering = 0.0f;
};

bool VehicleDriveFinite(const TVector4& a_rVec)
{
  return std::isfinite(a_rVec.x) && std::isfinite(a_rVec.y) && std::isfinite(a_rVec.z);
}

class VehicleDrive : public FixtureTerrainWorld
{
protected:
  // The script's inputs for 20 s, then none until the vehicle rests (at
  // most a_fRestTime more). Checks every step; returns the seconds it took
  // to come to rest.
  float Drive(APhysicsVehicle* a_pVehicle, const std::function<Inputs(float)>& a_fnScript, const std::function<void(float)>& a_fnExtra,
              float a_fRestTime)
  {
    const ARigidBody& rBody = a_pVehicle->GetRigidBody();
    // The wheels hold the body's origin at the ground, their suspension
    // giving at most its travel.
    const float fDeepest = kTerrainGround + a_pVehicle->GetWheel(0).GetSetup().m_fMaxCompression + 0.05f;
    const TVector4 vStart = rBody.GetPosition();
    float fFarthest = 0.0f;
    float fRest = a_fRestTime + 1.0f;
    const int iDriveSteps = 20 * kStepsPerSecond;
    const int iLastStep = iDriveSteps + int(a_fRestTime * kStepsPerSecond);
    for (int i = 0; i < iLastStep; i++)
    {
      const float t = float(i) / float(kStepsPerSecond);
      const Inputs oInputs = i < iDriveSteps ? a_fnScript(t) : Inputs();
      a_pVehicle->SetThrottle(oInputs.fThrottle);
      a_pVehicle->SetBrake(oInputs.fBrake);
      a_pVehicle->SetSteering(oInputs.fSteering);
      if (a_fnExtra && i < iDriveSteps) a_fnExtra(t);
      Steps(1);

      const TVector4& rPosition = rBody.GetPosition();
      EXPECT_TRUE(VehicleDriveFinite(rPosition) && VehicleDriveFinite(rBody.GetVelocity()) && VehicleDriveFinite(rBody.GetAngularVelocity())) << "at " << t;
      EXPECT_TRUE(std::isfinite(rBody.GetOrientation().w)) << "at " << t;
      EXPECT_LE(rPosition.y, fDeepest) << "into the ground at " << t;
      EXPECT_TRUE(rPosition.x > 0.0f && rPosition.x < 400.0f && rPosition.z > 0.0f && rPosition.z < 100.0f) << "off the terrain at " << t;
      if (HasFailure()) return -1.0f;
      fFarthest = std::max(fFarthest, (rPosition - vStart).Magnitude());
      if (i >= iDriveSteps && a_pVehicle->IsAsleep())
      {
        fRest = float(i - iDriveSteps) / float(kStepsPerSecond);
        break;
      }
    }
    EXPECT_GT(fFarthest, 30.0f) << "it went somewhere";
    // At rest it stays so.
    const TVector4 vRest = rBody.GetPosition();
    Steps(2 * kStepsPerSecond);
    EXPECT_TRUE(a_pVehicle->IsAsleep());
    EXPECT_LT((rBody.GetPosition() - vRest).Magnitude(), 1e-3f);
    return fRest;
  }
};

}  // namespace

TEST_F(VehicleDrive, ABikeRidesForTwentySecondsAndComesToRest)
{
  APhysicsBike* pBike = Bike(TVector4(50.0f, kTerrainGround, 50.0f, 1.0f), TVector4::VEC_POSX);
  pBike->SetSlideEnabled(TTRUE);
  APhysicsVehicle::SetObjectCollisionEnabled(TTRUE);
  APhysicsVehicle::SetUsePlaneNormals(TTRUE);
  auto Script = [](float t) {
    Inputs o;
    if (t < 4.0f) o.fThrottle = 1.0f;
    else if (t < 6.0f) o.fThrottle = 1.0f, o.fSteering = 0.6f;
    else if (t < 8.0f) o.fThrottle = 2.0f, o.fSteering = -0.7f;
    else if (t < 10.0f) o.fThrottle = 0.5f;
    else if (t < 14.0f) o.fBrake = 1.0f;  // stopping, then reversing
    else if (t < 16.0f) o.fThrottle = 1.0f, o.fSteering = 1.0f;
    else if (t < 17.5f) o.fBrake = 1.0f, o.fSteering = 1.0f;  // a power slide
    else o.fThrottle = 0.6f, o.fSteering = 0.5f;
    return o;
  };
  // A wheelie and a jump on the way.
  auto Extra = [pBike](float t) {
    pBike->SetPitchInput(t > 8.0f && t < 9.0f ? -1.0f : 0.0f);
    if (std::fabs(t - 9.5f) < 0.008f) pBike->RequestJump();
    if (pBike->IsJumping() && pBike->GetNumWheelsOnGround() == 2) pBike->SetJumping(TFALSE);
  };
  const float fRest = Drive(pBike, Script, Extra, 60.0f);
  EXPECT_GE(fRest, 0.0f);
  EXPECT_LE(fRest, 60.0f) << "it came to rest";
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(VehicleDrive, ACarDrivesForTwentySecondsAndComesToRest)
{
  APhysicsCar* pCar = Car(TVector4(80.0f, kTerrainGround, 50.0f, 1.0f), TVector4::VEC_POSX);
  pCar->SetSlideEnabled(TTRUE);
  APhysicsVehicle::SetObjectCollisionEnabled(TTRUE);
  auto Script = [](float t) {
    Inputs o;
    if (t < 2.5f) o.fThrottle = 0.25f;
    else if (t < 4.0f) o.fThrottle = 0.1f, o.fSteering = 0.5f;
    else if (t < 5.5f) o.fThrottle = 0.1f, o.fSteering = -0.5f;
    else if (t < 9.0f) o.fBrake = 1.0f;  // stopping, then reversing
    else if (t < 10.0f) o.fSteering = 0.0f;
    else if (t < 12.0f) o.fThrottle = 0.3f;
    else if (t < 13.0f) o.fBrake = 1.0f, o.fSteering = 1.0f;  // a handbrake turn
    else if (t < 15.0f) o.fThrottle = 0.25f, o.fSteering = -1.0f;
    else if (t < 17.0f) o.fThrottle = 0.2f;
    else if (t < 18.0f) o.fBrake = 1.0f;
    else if (t < 19.5f) o.fThrottle = 0.12f;
    return o;
  };
  const float fRest = Drive(pCar, Script, nullptr, 120.0f);
  EXPECT_GE(fRest, 0.0f);
  EXPECT_LE(fRest, 120.0f) << "it came to rest";
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}
