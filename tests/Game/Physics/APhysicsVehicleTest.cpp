// The physics vehicle and its wheels: inputs, steering, contacts, placing
// and resting, the wheels' ground probe and kinematics, the suspension
// solver, bottoming out, anti-roll and the tyre forces.
#include <gtest/gtest.h>

#include <cmath>

#include "Game/Physics/VehicleTestSupport.h"

using namespace Vorlen;
using namespace collisiontest;
using namespace vehicletest;

namespace {

const TVector4 kPhysicsVehicleZero(0.0f, 0.0f, 0.0f, 0.0f);
constexpr float kPhysicsVehicleStep = ACollisionManager::STEP;

bool PhysicsVehicleFinite(const TVector4& a_rVec)
{
  return std::isfinite(a_rVec.x) && std::isfinite(a_rVec.y) && std::isfinite(a_rVec.z);
}

}  // namespace

TEST_F(VehicleWorld, SteeringFollowsItsResponseCurveAndNarrowsWithSpeed)
{
  APhysicsBike* pBike = Bike(Point(0, kGround, 0));
  struct Case
  {
    float fIn, fOut;
  };
  for (const Case& rCase : {Case{0.4f, 0.1f}, Case{0.8f, 0.2f}, Case{0.9f, 0.6f}, Case{-1.2f, -1.0f}, Case{-0.4f, -0.1f}, Case{0.0f, 0.0f}})
  {
    pBike->SetSteering(rCase.fIn);
    EXPECT_NEAR(pBike->GetSteering(), rCase.fOut, 1e-6f) << rCase.fIn;
  }

  // 35 degrees at rest; at 10 m/s with k = 0.028 the limit is 35 / 3.8.
  pBike->SetSteering(1.0f);
  pBike->UpdateSteeringAngle();
  EXPECT_FLOAT_EQ(pBike->GetSteeringAngle(), -0.6108652f);
  pBike->GetRigidBody().SetLinearVelocity(TVector4(6.0f, 0.0f, 8.0f, 0.0f));
  pBike->UpdateSteeringAngle();
  EXPECT_FLOAT_EQ(pBike->GetSteeringAngle(), -0.6108652f / 3.8f);
  pBike->SetSteering(-1.0f);
  pBike->UpdateSteeringAngle();
  EXPECT_FLOAT_EQ(pBike->GetSteeringAngle(), 0.6108652f / 3.8f);

  // Pedals within their ranges; the bike's throttle goes to 2 (boost).
  pBike->SetThrottle(3.0f);
  EXPECT_EQ(pBike->GetThrottle(), 2.0f);
  pBike->SetBrake(-1.0f);
  EXPECT_EQ(pBike->GetBrake(), 0.0f);
  pBike->SetHandbrake(1.5f);
  EXPECT_EQ(pBike->GetHandbrake(), 1.0f);
  pBike->SetGear(9);
  EXPECT_EQ(pBike->GetGear(), 6) << "kept within the gear table";
}

TEST_F(VehicleWorld, TwentyContactsAStep)
{
  APhysicsBike* pBike = Bike(Point(0, kGround, 0));
  EXPECT_NE(pBike->GetContact(19), nullptr) << "whatever the count";
  EXPECT_EQ(pBike->GetContact(20), nullptr);
  EXPECT_EQ(pBike->GetContact(-1), nullptr);
  for (int i = 0; i < 20; i++) ASSERT_NE(pBike->AddContact(), nullptr);
  EXPECT_EQ(pBike->AddContact(), nullptr);
  EXPECT_EQ(pBike->GetNumContacts(), 20);
}

TEST_F(VehicleWorld, PlacingStoppingAndSleeping)
{
  APhysicsBike* pBike = Bike(Point(0, kGround - 1.0f, 0));
  ARigidBody& rBody = pBike->GetRigidBody();
  rBody.SetLinearVelocity(TVector4(1.0f, 2.0f, 3.0f, 0.0f));
  rBody.SetAngularVelocity(TVector4(0.0f, 1.0f, 0.0f, 0.0f));
  pBike->PutToSleep();
  EXPECT_TRUE(pBike->IsAsleep());
  EXPECT_EQ(rBody.GetVelocity().MagnitudeSq(), 0.0f);
  EXPECT_EQ(rBody.GetAngularVelocity().MagnitudeSq(), 0.0f);

  const TQuaternion oFacing = Facing(TVector4::VEC_POSX);
  pBike->Place(Point(5, kGround, 5), oFacing);
  EXPECT_FALSE(pBike->IsAsleep());
  EXPECT_EQ(rBody.GetPosition().x, 5.0f);
  EXPECT_EQ(rBody.GetPreviousMatrix().GetTranslation().x, 5.0f);
  EXPECT_EQ(pBike->GetPreviousPosition().z, 5.0f);
  EXPECT_NEAR(rBody.GetMatrix().AsBasisVector4(2).x, 1.0f, 1e-6f);
  EXPECT_EQ(pBike->GetNumWheelsOnGround(), 2);

  pBike->SetWheelSpin(0, 4.0f);
  pBike->SetControlFlag(TTRUE);
  EXPECT_TRUE(pBike->IsAsleep());
  EXPECT_EQ(pBike->GetWheelSpin(0), 0.0f);
  pBike->SetControlFlag(TFALSE);
  EXPECT_FALSE(pBike->IsAsleep());
}

TEST_F(VehicleWorld, AWheelWithoutGroundHangsAndItsForceDiesAway)
{
  // Off the floor: no ground within the probe.
  APhysicsBike* pBike = Bike(Point(80, kGround, 0));
  APhysicsWheel& rWheel = pBike->GetWheel(0);
  EXPECT_FALSE(rWheel.IsOnGround());
  EXPECT_EQ(rWheel.GetGroundDistance(), 0.15f) << "the rest length";
  EXPECT_EQ(rWheel.GetGroundNormal().y, -1.0f);
  EXPECT_EQ(rWheel.GetSurfaceKind(), -1);
  EXPECT_EQ(rWheel.GetContactPoint().MagnitudeSq(), 0.0f);
  EXPECT_EQ(pBike->GetNumWheelsOnGround(), 0);

  APhysicsBottomOut oBottomOut;
  rWheel.SetSuspensionForce(300.0f);
  EXPECT_FLOAT_EQ(rWheel.ComputeSuspensionForce(oBottomOut).y, -200.0f);
  EXPECT_FLOAT_EQ(rWheel.GetPreviousCompression(), -0.15f);
  rWheel.UpdateGeometry();
  EXPECT_NEAR(rWheel.ComputeSuspensionForce(oBottomOut).y, -300.0f * 4.0f / 9.0f, 1e-3f);
  EXPECT_EQ(oBottomOut.m_iCount, 0);
}

TEST_F(VehicleWorld, TheSuspensionSolverHoldsASteadyCompressionWithTheSpring)
{
  APhysicsBike* pBike = Bike(Point(0, kGround, 0));
  APhysicsWheel& rWheel = pBike->GetWheel(1);
  const float fMax = 19.6f * 100.0f;
  // Over a short step the compression stays put: the spring's force.
  pBike->APhysicsVehicle::Update(1e-5f);
  for (float x : {0.02f, 0.05f, 0.1f})
  {
    rWheel.SolveSuspension(x, fMax);
    EXPECT_NEAR(rWheel.SolveSuspension(x, fMax), 6000.0f * x, 6000.0f * x * 1e-3f) << x;
  }
  rWheel.SolveSuspension(-0.05f, fMax);
  EXPECT_EQ(rWheel.SolveSuspension(-0.05f, fMax), 0.0f) << "it never pulls";
  rWheel.SolveSuspension(0.1f, 100.0f);
  EXPECT_EQ(rWheel.SolveSuspension(0.1f, 100.0f), 100.0f) << "nor pushes more than the limit";

  // Over the simulation's step the wheel moves within the sub-steps, held
  // back by its damping: the heavier car's stays nearer the spring's force.
  APhysicsCar* pCar = Car(Point(10, kGround, 0));
  pCar->APhysicsVehicle::Update(kPhysicsVehicleStep);
  APhysicsWheel& rCarWheel = pCar->GetWheel(0);
  rCarWheel.SolveSuspension(0.05f, 19600.0f);
  EXPECT_NEAR(rCarWheel.SolveSuspension(0.05f, 19600.0f), 15000.0f * 0.05f, 15000.0f * 0.05f * 0.1f);
  // Compressing adds the damping.
  rCarWheel.SolveSuspension(0.0f, 19600.0f);
  EXPECT_GT(rCarWheel.SolveSuspension(0.05f, 19600.0f), 15000.0f * 0.05f * 2.0f);
}

TEST_F(VehicleWorld, BottomingOutStopsTheFallAndLiftsTheCar)
{
  // Sunk 0.5 with the suspension's travel 0.3, falling.
  APhysicsCar* pCar = Car(Point(0, kGround + 0.5f, 0));
  ARigidBody& rBody = pCar->GetRigidBody();
  rBody.SetLinearVelocity(TVector4(0.0f, 2.0f, 0.0f, 0.0f));
  pCar->APhysicsVehicle::Update(kPhysicsVehicleStep);
  pCar->UpdateWheels();
  pCar->ApplySuspension();
  EXPECT_EQ(pCar->GetBottomOut().m_iCount, 4);
  EXPECT_NEAR(pCar->GetBottomOut().m_fMaxOvershoot, 0.2f, 1e-4f);
  EXPECT_NEAR(rBody.GetPosition().y, kGround + 0.3f, 1e-4f) << "lifted by the overshoot";
  EXPECT_LT(rBody.GetVelocity().y, 1.5f);
  EXPECT_TRUE(pCar->GetWheel(0).IsBottomedOut());
}

TEST_F(VehicleWorld, DriftAndTyreGrip)
{
  APhysicsBike* pBike = Bike(Point(0, kGround, 0));
  ARigidBody& rBody = pBike->GetRigidBody();
  APhysicsWheel& rWheel = pBike->GetWheel(1);
  pBike->APhysicsVehicle::Update(kPhysicsVehicleStep);

  // Rolling straight: no drift.
  rBody.SetLinearVelocity(TVector4(0.0f, 0.0f, 5.0f, 0.0f));
  pBike->UpdateWheels();
  EXPECT_EQ(rWheel.GetDriftAngle(), 0.0f);
  EXPECT_FLOAT_EQ(rWheel.GetSpin(), 5.0f / 0.3f);

  // Sideways: a quarter turn, smoothed from 0.
  rBody.SetLinearVelocity(TVector4(5.0f, 0.0f, 0.0f, 0.0f));
  pBike->UpdateWheels();
  EXPECT_NEAR(std::fabs(rWheel.GetDriftAngle()), 1.5707964f / 1.2f, 1e-5f);
  // Above the grip speed the tyre pushes against the slide.
  TVector4 vForce = rWheel.ComputeTyreForce(kPhysicsVehicleStep);
  EXPECT_LT(TVector4::DotProduct3(vForce, rBody.GetVelocity()), -100.0f);
  // Below it, the grip force stops the sideways motion within the step
  // (shared by the two wheels), within the grip's limit.
  rBody.SetLinearVelocity(TVector4(0.5f, 0.0f, 0.0f, 0.0f));
  pBike->UpdateWheels();
  vForce = rWheel.ComputeTyreForce(kPhysicsVehicleStep);
  EXPECT_LT(vForce.x, 0.0f);
  EXPECT_LE(std::fabs(vForce.x), 100.0f * 19.6f / 2.0f * 1.8f + 1e-2f);
  // A wheel whose grip is off pushes nothing sideways.
  rWheel.SetGripEnabled(TFALSE);
  EXPECT_EQ(rWheel.ComputeTyreForce(kPhysicsVehicleStep).x, 0.0f);
}

TEST_F(VehicleWorld, NoTyreForceOnGroundSteeperThanFortyFiveDegrees)
{
  // A slope of 60 degrees rising along +x, away from the floor.
  MeshDesc oSlope;
  const float fRise = std::tan(1.0471976f);
  const TVector3 a(100, kGround, -10), b(110, kGround - 10.0f * fRise, -10), c(110, kGround - 10.0f * fRise, 10), d(100, kGround, 10);
  oSlope.AddTriangle(a, b, c);
  oSlope.AddTriangle(a, c, d);
  m_pTerrain->AddMesh(oSlope);

  APhysicsBike* pBike = Bike(Point(105, kGround - 5.0f * fRise - 0.1f, 0));
  pBike->GetRigidBody().SetLinearVelocity(TVector4(0.0f, 0.0f, 5.0f, 0.0f));
  pBike->GetWheel(0).SetBrakeForce(-100.0f);
  for (int i = 0; i < 30; i++) pBike->UpdateWheels();
  ASSERT_TRUE(pBike->GetWheel(0).IsOnGround());
  EXPECT_NEAR(pBike->GetWheel(0).GetGroundNormal().y, -0.5f, 0.01f);
  EXPECT_EQ(pBike->GetWheel(0).ComputeTyreForce(kPhysicsVehicleStep).MagnitudeSq(), 0.0f);

  // On the floor the same wheel brakes.
  pBike->Place(Point(0, kGround, 0), Facing(TVector4::VEC_POSZ));
  pBike->GetRigidBody().SetLinearVelocity(TVector4(0.0f, 0.0f, 5.0f, 0.0f));
  pBike->UpdateWheels();
  EXPECT_NEAR(pBike->GetWheel(0).ComputeTyreForce(kPhysicsVehicleStep).z, -100.0f, 1e-3f);
}

TEST_F(VehicleWorld, CommonForces)
{
  APhysicsBike* pBike = Bike(Point(0, kGround, 0));
  ARigidBody& rBody = pBike->GetRigidBody();
  pBike->ApplyGravity();
  EXPECT_FLOAT_EQ(rBody.GetForce().y, 19.6f * 100.0f);

  // Standing still the surface drag has no direction.
  rBody.SetForce(kPhysicsVehicleZero);
  pBike->ApplySurfaceDrag();
  EXPECT_TRUE(PhysicsVehicleFinite(rBody.GetForce()));
  EXPECT_EQ(rBody.GetForce().MagnitudeSq(), 0.0f);

  // Rolling forward: rolling drag only (the floor is of no drag kind).
  rBody.SetLinearVelocity(TVector4(0.0f, 0.0f, 4.0f, 0.0f));
  pBike->ApplyRollingDrag();
  pBike->ApplySurfaceDrag();
  EXPECT_FLOAT_EQ(rBody.GetForce().z, -4.0f * 0.01f);

  // Pitching on the ground is damped against the spin.
  rBody.SetTorque(kPhysicsVehicleZero);
  rBody.SetAngularVelocity(TVector4(2.0f, 0.0f, 0.0f, 0.0f));
  pBike->DampPitchRate();
  EXPECT_FLOAT_EQ(rBody.GetTorque().x, -1.5f * 1.5f * rBody.GetInertia().x);
}

TEST_F(VehicleWorld, EqualCompressionsMakeNoAntiRoll)
{
  APhysicsCar* pCar = Car(Point(0, kGround + 0.05f, 0));
  ARigidBody& rBody = pCar->GetRigidBody();
  pCar->APhysicsVehicle::Update(kPhysicsVehicleStep);
  APhysicsBottomOut oBottomOut;
  for (int i = 0; i < 4; i++) pCar->GetWheel(i).ComputeSuspensionForce(oBottomOut);
  const float fForce = pCar->GetWheel(0).GetSuspensionForce();
  rBody.SetForce(kPhysicsVehicleZero);
  rBody.SetTorque(kPhysicsVehicleZero);
  pCar->ApplyAntiRoll();
  EXPECT_EQ(rBody.GetForce().MagnitudeSq(), 0.0f);
  EXPECT_EQ(rBody.GetTorque().MagnitudeSq(), 0.0f);
  EXPECT_EQ(pCar->GetWheel(0).GetSuspensionForce(), fForce);

  // Rolled: the more compressed side is held up more, the sum kept.
  TQuaternion oRoll;
  oRoll.SetRotation(TVector3(0.0f, 0.0f, 1.0f), 0.05f);
  pCar->Place(Point(0, kGround + 0.05f, 0), oRoll);
  pCar->APhysicsVehicle::Update(kPhysicsVehicleStep);
  for (int i = 0; i < 4; i++) pCar->GetWheel(i).ComputeSuspensionForce(oBottomOut);
  APhysicsWheel& rLeft = pCar->GetWheel(0);
  APhysicsWheel& rRight = pCar->GetWheel(1);
  const float fLeft = rLeft.GetSuspensionForce(), fRight = rRight.GetSuspensionForce();
  ASSERT_NE(rLeft.GetPreviousCompression(), rRight.GetPreviousCompression());
  pCar->ApplyAntiRoll();
  EXPECT_NEAR(rLeft.GetSuspensionForce() + rRight.GetSuspensionForce(), fLeft + fRight, 1e-2f);
  APhysicsWheel& rMore = rLeft.GetPreviousCompression() > rRight.GetPreviousCompression() ? rLeft : rRight;
  EXPECT_GT(rMore.GetSuspensionForce(), &rMore == &rLeft ? fLeft : fRight);
}
