// The physics car: its brakes, downforce, slide, material, turning itself
// back onto its wheels, and coming to rest and waking.
#include <gtest/gtest.h>

#include "Game/Physics/VehicleTestSupport.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using namespace collisiontest;
using namespace vehicletest;

namespace {

constexpr float kPhysicsCarStep = ACollisionManager::STEP;

TQuaternion UpsideDown()
{
  TQuaternion oTurn;
  oTurn.SetRotation(TVector3(0.0f, 0.0f, 1.0f), 3.1415927f);
  return oTurn;
}

class Cars : public VehicleWorld
{
protected:
  void SetUp() override
  {
    VehicleWorld::SetUp();
    m_pCar = Car(Point(0, kGround, 0));
    testsupport::TGameServices::Set();
  }
  void Moving(const TVector4& a_rVelocity)
  {
    m_pCar->GetRigidBody().SetLinearVelocity(a_rVelocity);
    m_pCar->APhysicsVehicle::Update(kPhysicsCarStep);
  }
  void Moving(float a_fSpeed) { Moving(TVector4(0.0f, 0.0f, a_fSpeed, 0.0f)); }
  // One step's recovery with a contact in it.
  void Touching()
  {
    if (m_pCar->GetNumContacts() == 0) m_pCar->AddContact();
  }

  APhysicsCar* m_pCar = nullptr;
};

}  // namespace

TEST_F(Cars, TheBrakeIsSharedByTheBias)
{
  m_pCar->SetBrake(1.0f);
  Moving(5.0f);
  m_pCar->ApplyBrakes();
  for (int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(m_pCar->GetWheel(i).GetBrakeForce(), -18000.0f / 4.0f) << i;

  // A bias above 1 is all at the rear.
  APhysicsCarSetup oSetup = CarSetup();
  oSetup.m_fBrakeBias = 1.5f;
  m_pCar->Init(oSetup, CarChassis(), CarEngine(), CarWheel(0), CarWheel(1), CarWheel(2), CarWheel(3));
  m_pCar->Place(Point(0, kGround, 0), TQuaternion::IDENTITY);
  EXPECT_EQ(m_pCar->GetCarSetup().m_fBrakeBias, 1.0f);
  Moving(5.0f);
  m_pCar->ApplyBrakes();
  EXPECT_EQ(m_pCar->GetWheel(0).GetBrakeForce(), 0.0f);
  EXPECT_FLOAT_EQ(m_pCar->GetWheel(2).GetBrakeForce(), -18000.0f / 2.0f);

  // Nearly still, braking holds the car: no force, no forward motion.
  Moving(TVector4(0.2f, 0.0f, 0.3f, 0.0f));
  m_pCar->ApplyBrakes();
  EXPECT_EQ(m_pCar->GetWheel(2).GetBrakeForce(), 0.0f);
  EXPECT_EQ(m_pCar->GetRigidBody().GetVelocity().z, 0.0f);
  EXPECT_EQ(m_pCar->GetRigidBody().GetVelocity().x, 0.2f);
}

TEST_F(Cars, UpsideDownItWaitsThenTurnsOverWhenTheGroundIsNear)
{
  // Without contacts the wait never starts.
  m_pCar->Place(Point(0, kGround - 3.0f, 0), UpsideDown());
  m_pCar->APhysicsVehicle::Update(kPhysicsCarStep);
  for (int i = 0; i < 200; i++) m_pCar->Recover();
  EXPECT_EQ(m_pCar->GetFlipTimer(), 0.0f);

  // Six above the ground: tried after 2.5 s, too far, the wait starts over.
  m_pCar->Place(Point(0, kGround - 6.0f, 0), UpsideDown());
  Touching();
  for (int i = 0; i < 150; i++) m_pCar->Recover();
  EXPECT_NEAR(m_pCar->GetFlipTimer(), 2.5f, 1e-4f) << "not yet more than 2.5";
  m_pCar->Recover();
  EXPECT_EQ(m_pCar->GetFlipTimer(), 0.0f);
  EXPECT_LT(m_pCar->GetRigidBody().GetMatrix().AsBasisVector4(1).y, 0.0f) << "still upside down";

  // Three above it: set on its wheels on the ground, facing as before.
  m_pCar->Place(Point(4, kGround - 3.0f, 2), UpsideDown());
  m_pCar->GetRigidBody().SetLinearVelocity(TVector4(0.0f, 1.0f, 0.0f, 0.0f));
  for (int i = 0; i < 151; i++) m_pCar->Recover();
  const TMatrix44& rMatrix = m_pCar->GetRigidBody().GetMatrix();
  EXPECT_NEAR(rMatrix.AsBasisVector4(1).y, 1.0f, 1e-5f);
  EXPECT_NEAR(rMatrix.AsBasisVector4(2).z, 1.0f, 1e-5f);
  EXPECT_NEAR(rMatrix.GetTranslation().y, kGround, 1e-4f);
  EXPECT_NEAR(rMatrix.GetTranslation().x, 4.0f, 1e-4f);
  EXPECT_EQ(m_pCar->GetRigidBody().GetVelocity().MagnitudeSq(), 0.0f);
  EXPECT_NEAR(m_pCar->GetPreviousPosition().y, kGround, 1e-4f);
  EXPECT_EQ(m_pCar->GetFlipTimer(), 0.0f);
  EXPECT_EQ(m_pCar->GetNumWheelsOnGround(), 4);

  // Over nothing the attempt repeats.
  m_pCar->Place(Point(80, kGround - 3.0f, 0), UpsideDown());
  for (int i = 0; i < 200; i++) m_pCar->Recover();
  EXPECT_GT(m_pCar->GetFlipTimer(), 2.5f);
  // Upright again, the wait is over.
  m_pCar->Place(Point(80, kGround - 3.0f, 0), TQuaternion::IDENTITY);
  m_pCar->Recover();
  EXPECT_EQ(m_pCar->GetFlipTimer(), 0.0f);
}

TEST_F(Cars, SlowInNeutralItRestsAtOnceAndAPushWakesIt)
{
  Moving(0.1f);
  m_pCar->UpdateRest();
  EXPECT_TRUE(m_pCar->IsAsleep());
  EXPECT_EQ(m_pCar->GetGear(), 1);
  EXPECT_EQ(m_pCar->GetRigidBody().GetVelocity().MagnitudeSq(), 0.0f);

  // Pushed by less than the square root of 0.001 it sleeps on; by more it
  // wakes.
  m_pCar->APhysicsVehicle::PostUpdate(kPhysicsCarStep);
  m_pCar->GetRigidBody().MoveBy(TVector4(0.03f, 0.0f, 0.0f, 0.0f));
  m_pCar->PostUpdate(kPhysicsCarStep);
  EXPECT_TRUE(m_pCar->IsAsleep());
  m_pCar->GetRigidBody().MoveBy(TVector4(0.04f, 0.0f, 0.0f, 0.0f));
  m_pCar->PostUpdate(kPhysicsCarStep);
  EXPECT_FALSE(m_pCar->IsAsleep());

  // Braking slowly in first: neutral and asleep, the gear remembered.
  m_pCar->SetGear(2);
  m_pCar->SetBrake(1.0f);
  Moving(0.1f);
  m_pCar->UpdateRest();
  EXPECT_TRUE(m_pCar->IsAsleep());
  EXPECT_EQ(m_pCar->GetGear(), 1);
  EXPECT_EQ(m_pCar->GetPreviousGear(), 2);
  // Asleep in a gear it wakes.
  m_pCar->SetGear(2);
  m_pCar->UpdateRest();
  EXPECT_FALSE(m_pCar->IsAsleep());

  // Faster than 0.5 km/h it rolls on.
  m_pCar->SetGear(1);
  Moving(0.2f);
  m_pCar->UpdateRest();
  EXPECT_FALSE(m_pCar->IsAsleep());
}

TEST_F(Cars, DownforceGrowsWithSpeed)
{
  Moving(TVector4(0.5f, 0.0f, 20.0f, 0.0f));
  m_pCar->ApplyDownforce();
  const float s = 20.0f * 20.0f / (55.55556f * 55.55556f);
  const float D = 0.5f * 1000.0f * s * 19.6f;
  EXPECT_NEAR(m_pCar->GetWheel(3).GetExtraLoad(), D * 0.25f, 1e-2f);
  EXPECT_NEAR(m_pCar->GetRigidBody().GetForce().y, D, 1.0f) << "down";
  EXPECT_NEAR(m_pCar->GetRigidBody().GetForce().Magnitude(), D, 1e-1f);
}

TEST_F(Cars, HandbrakeSlidesAndMaterials)
{
  m_pCar->SetSlideEnabled(TTRUE);
  m_pCar->SetGear(2);
  m_pCar->SetBrake(1.0f);
  m_pCar->SetSteering(-1.0f);
  Moving(8.0f);
  m_pCar->UpdateSlide();
  ASSERT_TRUE(m_pCar->IsSliding());
  m_pCar->ApplyBrakes();
  EXPECT_FLOAT_EQ(m_pCar->GetWheel(0).GetBrakeForce(), -18000.0f * 0.5f * 0.35f * 0.5f);
  EXPECT_EQ(m_pCar->GetWheel(2).GetBrakeForce(), 0.0f) << "the rear wheels slide free";
  // Yawing against the steering, the slide turns it the steered way.
  m_pCar->GetRigidBody().SetTorque(TVector4(0.0f, 0.0f, 0.0f, 0.0f));
  m_pCar->ApplySlideTorque();
  EXPECT_EQ(m_pCar->GetRigidBody().GetTorque().y, 0.0f);
  m_pCar->GetRigidBody().SetAngularVelocity(TVector4(0.0f, 1.0f, 0.0f, 0.0f));
  m_pCar->ApplySlideTorque();
  EXPECT_LT(m_pCar->GetRigidBody().GetTorque().y, 0.0f);
  Moving(3.0f);
  m_pCar->UpdateSlide();
  EXPECT_FALSE(m_pCar->IsSliding()) << "too slow";

  m_pCar->Place(Point(0, kGround - 3.0f, 0), UpsideDown());
  m_pCar->UpdateMaterial();
  EXPECT_EQ(m_pCar->GetRigidBody().GetMaterial().m_fFriction, 0.2f);
  m_pCar->Place(Point(0, kGround, 0), TQuaternion::IDENTITY);
  m_pCar->UpdateMaterial();
  EXPECT_EQ(m_pCar->GetRigidBody().GetMaterial().m_fFriction, 0.0f);
  EXPECT_EQ(m_pCar->GetRigidBody().GetMaterial().m_uiSweepMask, 603u);
}

TEST_F(Cars, ItsOwnShapeMeetsTheWorldAsVehicleContacts)
{
  // Its box 0.2 into the floor, falling.
  m_pCar->Place(Point(0, kGround + 0.7f, 0), TQuaternion::IDENTITY);
  m_pCar->GetRigidBody().SetLinearVelocity(TVector4(0.0f, 2.0f, 0.0f, 0.0f));
  const TVector4 vCentre = m_pCar->GetRigidBody().GetCentreOfMassOffset();
  m_pCar->CollideOwnShape(kPhysicsCarStep);
  ASSERT_GE(m_pCar->GetNumContacts(), 1);
  EXPECT_LT(m_pCar->GetContact(0)->vNormal.y, -0.9f) << "up";
  EXPECT_GT(m_pCar->GetContact(0)->fMagnitude, 0.0f);
  EXPECT_LT(m_pCar->GetRigidBody().GetPosition().y, kGround + 0.51f) << "out of the floor";
  EXPECT_EQ(AVehicleManager::GetIterationCount(), 1) << "restored";
  EXPECT_EQ(m_pCar->GetRigidBody().GetCentreOfMassOffset().y, vCentre.y) << "restored";
}
