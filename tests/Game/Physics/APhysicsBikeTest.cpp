// The physics bike: its drive states, jumps and stunts, crash detection,
// righting itself, coming to rest, and the handler that turns its body's
// contacts into vehicle contacts.
#include <gtest/gtest.h>

#include <cmath>

#include "Game/Physics/VehicleTestSupport.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using namespace collisiontest;
using namespace vehicletest;

namespace {

// Tests the bike's update functions one at a time, then a whole ride. The fixture stands a bike on
// the ground; a test sets velocity, inputs, wheels or contacts by hand, calls the function in
// question and reads back flags, gear, velocity or forces. Moving comes before the functions that
// judge speed, since it runs the vehicle step on the new velocity. Impact adds to the contacts
// already there, so they are cleared between checks that must not mix. Throughout, y points down:
// heights above the ground are kGround minus something, and upward velocities and forces are
// negative.
constexpr float kPhysicsBikeStep = ACollisionManager::STEP;

TQuaternion Turn(const TVector3& a_rAxis, float a_fAngle)
{
  TQuaternion oTurn;
  oTurn.SetRotation(a_rAxis, a_fAngle);
  return oTurn;
}

class Bikes : public VehicleWorld
{
protected:
  void SetUp() override
  {
    VehicleWorld::SetUp();
    m_pBike = Bike(Point(0, kGround, 0));
    testsupport::TGameServices::Set();
  }
  // The step's view of the bike moving forward at v.
  void Moving(float a_fSpeed)
  {
    m_pBike->GetRigidBody().SetLinearVelocity(TVector4(0.0f, 0.0f, a_fSpeed, 0.0f));
    // Naming the base class runs the vehicle's step alone, so the bike's own functions can then be
    // called singly.
    m_pBike->APhysicsVehicle::Update(kPhysicsBikeStep);
  }
  void Impact(const TVector4& a_rNormal, float a_fMagnitude)
  {
    APhysicsVehicle::Contact* pContact = m_pBike->AddContact();
    pContact->vNormal = a_rNormal;
    pContact->fMagnitude = a_fMagnitude;
  }

  APhysicsBike* m_pBike = nullptr;
};

}  // namespace

TEST_F(Bikes, AnImpactAbove1050KnocksTheRiderOff)
{
  m_pBike->GetRigidBody().SetLinearVelocity(TVector4(0.0f, 0.0f, 5.0f, 0.0f));
  // Counts the wheels on the ground and leaves the velocity as the last one, which the crash below
  // takes over.
  m_pBike->APhysicsVehicle::PostUpdate(kPhysicsBikeStep);
  ASSERT_EQ(m_pBike->GetNumWheelsOnGround(), 2);

  // The normal has length 1 and points mostly against the motion. At exactly 1050 nothing happens,
  // as the limit must be exceeded.
  Impact(TVector4(0.6f, 0.0f, -0.8f, 1.0f), 1050.0f);
  m_pBike->DetectCrash();
  EXPECT_FALSE(m_pBike->IsCrashing()) << "exactly 1050";

  m_pBike->ClearContacts();
  Impact(TVector4(0.6f, 0.0f, -0.8f, 1.0f), 1050.1f);
  m_pBike->DetectCrash();
  ASSERT_TRUE(m_pBike->IsCrashing());
  EXPECT_EQ(m_pBike->GetCrashKind(), APhysicsBike::CrashKind_Forward);
  // The last velocity, lifted by half its length with a wheel down.
  EXPECT_FLOAT_EQ(m_pBike->GetCrashVelocity().z, 5.0f);
  EXPECT_FLOAT_EQ(m_pBike->GetCrashVelocity().y, -2.5f);
  EXPECT_FLOAT_EQ(m_pBike->GetCrashDirection().z, 1.0f);
  EXPECT_EQ(m_pBike->GetCrashDirection().y, 0.0f);
  m_pBike->DetectCrash();
  EXPECT_EQ(m_pBike->GetCrashKind(), APhysicsBike::CrashKind_Forward) << "nothing while crashing";

  // A hard landing: the impact comes up from under the wheels.
  m_pBike->ClearCrash();
  EXPECT_FALSE(m_pBike->IsCrashing());
  m_pBike->ClearContacts();
  // Nearly five times the limit, yet no crash, since the normal points almost straight up:
  // direction is weighed as well as strength.
  Impact(TVector4(0.3f, -0.95f, 0.0f, 1.0f), 5000.0f);
  m_pBike->DetectCrash();
  EXPECT_FALSE(m_pBike->IsCrashing());
}

TEST_F(Bikes, TiltedOverWithContactsItCrashes)
{
  // Pitched 70 degrees nose down, touching something.
  m_pBike->Place(Point(0, kGround - 1.0f, 0), Turn(TVector3(1.0f, 0.0f, 0.0f), -70.0f * 0.017453292f));
  m_pBike->GetRigidBody().SetLinearVelocity(TVector4(0.0f, -2.0f, 3.0f, 0.0f));
  // A magnitude of 10 is far below 1050, so the crash has to come from the tilt.
  Impact(TVector4::VEC_NEGY, 10.0f);
  const float fTorqueBefore = m_pBike->GetRigidBody().GetTorque().MagnitudeSq();
  m_pBike->DetectCrash();
  ASSERT_TRUE(m_pBike->IsCrashing());
  EXPECT_EQ(m_pBike->GetCrashKind(), APhysicsBike::CrashKind_Forward);
  EXPECT_EQ(m_pBike->GetCrashVelocity().y, 0.0f) << "never rising";
  EXPECT_GT(m_pBike->GetRigidBody().GetTorque().MagnitudeSq(), fTorqueBefore) << "tipped on over";

  // Upright but upside down, its rider's head on the ground.
  m_pBike->ClearCrash();
  m_pBike->ClearContacts();
  m_pBike->Place(Point(0, kGround - 1.5f, 0), Turn(TVector3(0.0f, 0.0f, 1.0f), 3.1415927f));
  // The contacts are cleared, so the low head alone brings this crash. A half turn about z leaves
  // the nose at +z; the direction of -1 comes from falling backward.
  m_pBike->DetectCrash();
  ASSERT_TRUE(m_pBike->IsCrashing());
  EXPECT_EQ(m_pBike->GetCrashKind(), APhysicsBike::CrashKind_Backward);
  EXPECT_NEAR(m_pBike->GetCrashDirection().z, -1.0f, 1e-5f);
}

TEST_F(Bikes, OnItsSideNearTheGroundItIsRightedInOneStep)
{
  // Lying on its side, the centre of mass one above the floor.
  const TQuaternion oOnSide = Turn(TVector3(0.0f, 0.0f, 1.0f), 1.5707964f);
  // The quarter turn takes the bike's y axis to -x, which is why an x of -1 means still lying in
  // the checks below.
  m_pBike->Place(Point(3, kGround - 1.0f, 4), oOnSide);
  m_pBike->GetRigidBody().SetLinearVelocity(TVector4(1.0f, 0.0f, 0.0f, 0.0f));
  m_pBike->Recover();
  EXPECT_NEAR(m_pBike->GetRigidBody().GetMatrix().AsBasisVector4(1).x, -1.0f, 1e-5f) << "without contacts it stays";

  Impact(TVector4::VEC_NEGY, 1.0f);
  m_pBike->Recover();
  const TMatrix44& rMatrix = m_pBike->GetRigidBody().GetMatrix();
  EXPECT_NEAR(rMatrix.AsBasisVector4(1).y, 1.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(rMatrix.AsBasisVector4(2).z), 1.0f, 1e-5f) << "facing along its old line";
  EXPECT_NEAR(rMatrix.GetTranslation().y, kGround, 1e-4f);
  EXPECT_FLOAT_EQ(rMatrix.GetTranslation().x, 3.0f);
  EXPECT_EQ(m_pBike->GetRigidBody().GetVelocity().MagnitudeSq(), 0.0f);
  // The previous matrix has to move along, or the bike would seem to have travelled from its old
  // place within the step.
  EXPECT_NEAR(m_pBike->GetRigidBody().GetPreviousMatrix().GetTranslation().y, kGround, 1e-4f);

  // Two above the ground is too far.
  m_pBike->Place(Point(3, kGround - 2.0f, 4), oOnSide);
  m_pBike->Recover();
  EXPECT_NEAR(m_pBike->GetRigidBody().GetMatrix().AsBasisVector4(1).x, -1.0f, 1e-5f);
  // And never without auto-recovery.
  m_pBike->Place(Point(3, kGround - 1.0f, 4), oOnSide);
  m_pBike->SetAutoRecover(TFALSE);
  m_pBike->Recover();
  EXPECT_NEAR(m_pBike->GetRigidBody().GetMatrix().AsBasisVector4(1).x, -1.0f, 1e-5f);
}

TEST_F(Bikes, ReverseNeedsTheBrakeHeldForwardTheThrottleOnly)
{
  m_pBike->SetBrake(1.0f);
  Moving(0.0f);
  // Half a second is 30 steps: the first 29 keep gear 1, and the next one selects gear 0, reverse.
  for (int i = 0; i < 29; i++)
  {
    m_pBike->UpdateDriveState();
    ASSERT_EQ(m_pBike->GetGear(), 1) << i;
  }
  m_pBike->UpdateDriveState();
  EXPECT_EQ(m_pBike->GetGear(), 0) << "after half a second";

  // Rolling forward in reverse: forward again.
  Moving(0.5f);
  // The brake is still held; rolling forward is enough to leave reverse, with no waiting time.
  m_pBike->UpdateDriveState();
  EXPECT_EQ(m_pBike->GetGear(), 2);

  m_pBike->SetGear(1);
  m_pBike->SetBrake(0.0f);
  m_pBike->PutToSleep();
  m_pBike->SetThrottle(0.2f);
  Moving(0.0f);
  m_pBike->UpdateDriveState();
  EXPECT_EQ(m_pBike->GetGear(), 2);
  EXPECT_FALSE(m_pBike->IsAsleep());
}

TEST_F(Bikes, SlowAndBrakingItComesToRestAtOnce)
{
  m_pBike->SetGear(2);
  m_pBike->SetBrake(0.5f);
  Moving(0.8f);
  m_pBike->UpdateRest();
  EXPECT_TRUE(m_pBike->IsAsleep());
  EXPECT_EQ(m_pBike->GetGear(), 1);
  EXPECT_EQ(m_pBike->GetRigidBody().GetVelocity().MagnitudeSq(), 0.0f);

  // Coasting slowly it waits a second.
  m_pBike->Place(Point(0, kGround, 0), TQuaternion::IDENTITY);
  m_pBike->SetGear(2);
  m_pBike->SetBrake(0.0f);
  Moving(0.8f);
  int iSteps = 0;
  while (!m_pBike->IsAsleep() && iSteps < 100)
  {
    m_pBike->UpdateRest();
    iSteps++;
  }
  EXPECT_GE(iSteps, 60);
  // Sixty steps make a second; summed in floats they may fall just short, so one more is allowed.
  EXPECT_LE(iSteps, 61);

  // Faster, never.
  m_pBike->Place(Point(0, kGround, 0), TQuaternion::IDENTITY);
  m_pBike->SetGear(2);
  m_pBike->SetBrake(1.0f);
  Moving(1.5f);
  m_pBike->UpdateRest();
  EXPECT_FALSE(m_pBike->IsAsleep());
  EXPECT_EQ(m_pBike->GetStopTimer(), 0.0f);
}

TEST_F(Bikes, JumpsOnlyFromTheGround)
{
  m_pBike->SetNumWheelsOnGround(0);
  // A request made in the air is used up, not kept, so it cannot fire on landing.
  m_pBike->RequestJump();
  m_pBike->UpdateJump();
  EXPECT_FALSE(m_pBike->IsJumpRequested());
  EXPECT_FALSE(m_pBike->IsJumping());
  EXPECT_EQ(m_pBike->GetRigidBody().GetForce().y, 0.0f);

  m_pBike->SetNumWheelsOnGround(2);
  m_pBike->GetRigidBody().SetAngularVelocity(TVector4(1.0f, 0.0f, 0.0f, 0.0f));
  m_pBike->RequestJump();
  m_pBike->UpdateJump();
  EXPECT_TRUE(m_pBike->IsJumping());
  EXPECT_FLOAT_EQ(m_pBike->GetRigidBody().GetForce().y, -60000.0f);
  EXPECT_EQ(m_pBike->GetRigidBody().GetAngularVelocity().MagnitudeSq(), 0.0f);
  EXPECT_FALSE(m_pBike->GetWheel(1).IsGripEnabled());
  // Landed, the riding code ends the jump and the grip comes back.
  m_pBike->SetJumping(TFALSE);
  // Called without a request, it finds the jump over and gives the grip back.
  m_pBike->UpdateJump();
  EXPECT_TRUE(m_pBike->GetWheel(1).IsGripEnabled());
}

TEST_F(Bikes, AWheelieStartsOnlyWhenAllowed)
{
  struct Case
  {
    const char* szName;
    float fSpeed, fPitchInput, fThrottle;
    bool bStarts;
  };
  // Each later row changes one value of the first, so a refusal can be laid to speed, lean or
  // throttle alone. A lean of -0.98 fails where -1 passes, so it must be almost full.
  for (const Case& rCase : {Case{"leaning back at speed", 3.0f, -1.0f, 1.0f, true}, Case{"too slow", 1.2f, -1.0f, 1.0f, false},
                            Case{"not leaning far enough", 3.0f, -0.98f, 1.0f, false}, Case{"no throttle", 3.0f, -1.0f, 0.0f, false}})
  {
    m_pBike->Place(Point(0, kGround, 0), TQuaternion::IDENTITY);
    m_pBike->SetGear(2);
    m_pBike->SetPitchInput(rCase.fPitchInput);
    m_pBike->SetThrottle(rCase.fThrottle);
    Moving(rCase.fSpeed);
    m_pBike->ApplyWheelie();
    EXPECT_EQ(m_pBike->IsWheelie(), rCase.bStarts) << rCase.szName;
  }
  m_pBike->Place(Point(0, kGround, 0), TQuaternion::IDENTITY);
  m_pBike->SetGear(2);
  m_pBike->SetPitchInput(-1.0f);
  m_pBike->SetThrottle(1.0f);
  Moving(3.0f);
  m_pBike->ApplyWheelie();
  ASSERT_TRUE(m_pBike->IsWheelie());
  EXPECT_GT(m_pBike->GetRigidBody().GetTorque().x, 0.0f) << "lifting the front";
  m_pBike->SetPitchInput(0.0f);
  m_pBike->ApplyWheelie();
  EXPECT_FALSE(m_pBike->IsWheelie()) << "ends when the rider sits up";
}

TEST_F(Bikes, TheHandlerRecordsVehicleContacts)
{
  ABikePhysicsEventHandler& rHandler = m_pBike->GetEventHandler();
  EXPECT_EQ(rHandler.GetOwner(), m_pBike);
  m_pBike->GetRigidBody().SetLinearVelocity(TVector4(0.0f, 0.0f, 4.0f, 0.0f));
  ARigidBodyContact oContact;
  oContact.Reset();
  oContact.m_fMagnitude = 3.0f;
  oContact.m_vNormal = TVector4::VEC_NEGX;
  oContact.m_iSurfaceKind = 4;
  rHandler.OnWorldContact(&oContact);
  ASSERT_EQ(m_pBike->GetNumContacts(), 1);
  EXPECT_EQ(m_pBike->GetContact(0)->fMagnitude, 3.0f);
  EXPECT_EQ(m_pBike->GetContact(0)->vNormal.x, -1.0f);
  EXPECT_EQ(m_pBike->GetContact(0)->iSurfaceKind, 4);
  EXPECT_EQ(m_pBike->GetContact(0)->vRelativeVelocity.z, 4.0f);

  ARigidBody oOther;
  oOther.SetLinearVelocity(TVector4(0.0f, 0.0f, 1.0f, 0.0f));
  oContact.m_pOtherBody = &oOther;
  rHandler.OnBodyContact(&oContact);
  ASSERT_EQ(m_pBike->GetNumContacts(), 2);
  EXPECT_EQ(m_pBike->GetContact(1)->pOtherBody, &oOther);
  EXPECT_EQ(m_pBike->GetContact(1)->vRelativeVelocity.z, 3.0f);

  for (int i = 0; i < 30; i++) rHandler.OnWorldContact(&oContact);
  // Two contacts are there already, so 18 of the 30 fit and 12 find no room.
  EXPECT_EQ(m_pBike->GetNumContacts(), 20) << "the rest dropped";
}

TEST_F(Bikes, RidingTheStepWithContactsFromTheWorld)
{
  // Ridden fast into a wall of the world, the rider is thrown.
  MeshDesc oWall;
  const TVector3 a(-10, kGround, 6), b(-10, kGround - 4, 6), c(10, kGround - 4, 6), d(10, kGround, 6);
  // The corner order makes the wall face -z, toward the bike.
  oWall.AddTriangle(a, c, b);
  oWall.AddTriangle(a, d, c);
  m_pTerrain->AddMesh(oWall);
  APhysicsVehicle::SetObjectCollisionEnabled(TTRUE);
  m_pBike->GetRigidBody().SetLinearVelocity(TVector4(0.0f, 0.0f, 20.0f, 0.0f));
  bool bCrashed = false;
  // At 20 units a second the wall 6 away is reached in about 0.3 seconds, some 18 steps; 180
  // leaves ample time and bounds the loop.
  for (int i = 0; i < 180 && !bCrashed; i++)
  {
    Steps(1);
    bCrashed = m_pBike->IsCrashing();
    // A step covers about 0.33 units, and the body may not get through the wall in any of them.
    ASSERT_LT(m_pBike->GetRigidBody().GetPosition().z, 6.0f) << i;
  }
  EXPECT_TRUE(bCrashed);
  EXPECT_GT(m_pBike->GetCrashVelocity().z, 15.0f) << "the velocity before the impact";
  EXPECT_NEAR(m_pBike->GetCrashDirection().z, 1.0f, 1e-3f);
}
