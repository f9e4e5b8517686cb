// The racing car steer on its physics car over the test floor: the car's
// pool, the ramped pedals, the steering command, the car steer's fields
// following the body, speed both ways, recovery after a long flight and a
// crop knocked off once.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Game/Physics/CollisionWorldSupport.h"
#include "Game/Units/UnitTestSupport.h"
#include "FX/AParticleEffectManager.h"
#include "FX/AParticleLibrary.h"
#include "Physics/ACollisionObjectSimple.h"
#include "Physics/AVehicleManager.h"
#include "support/TRecordingSound.h"
#include "UnitMovement/Steering/ARacingCarSteer.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"
#include "support/TGameServices.h"
#include "support/TSoundCues.h"

using namespace Vorlen;
using collisiontest::Point;

namespace {

// The pool of test cars is stepped at the collision manager's own fixed step, which the pedal
// checks below show to be a sixtieth of a second, so 60 frames make one second.
constexpr float kRacingCarSteerStep = ACollisionManager::STEP;

// Each test gets a fresh terrain and unit world, while the scheduler and the car pool are shared
// beyond the fixture. A car still held after the units are gone therefore shows up in TearDown.
class RacingCars : public collisiontest::CollisionWorld
{
protected:
  void SetUp() override
  {
    CollisionWorld::SetUp();
    // Without this reset the assignment below would build the new terrain while the old one still
    // existed.
    m_pTerrain.reset();
    m_pTerrain = std::make_unique<collisiontest::TestTerrain>();
    collisiontest::MeshDesc oFloor;
    collisiontest::AddFloor(oFloor, collisiontest::kGround, 300.0f);
    m_pTerrain->AddMesh(oFloor);
    m_pUnits = std::make_unique<unittest::UnitWorld>();
    // The scheduler is global and may already be there. The flag records whether this fixture
    // created it, so that TearDown destroys only its own.
    if (!g_oSystemManager.GetScheduler())
    {
      ASSERT_TRUE(TSystemManager::Create());
      m_bOwnsScheduler = true;
    }
    g_oSystemManager.GetScheduler()->Update(kRacingCarSteerStep);
    testsupport::TGameServices::Set();
  }
  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    // The units must go first: their steers hold the physics cars, and the pool count at the end
    // expects those cars back.
    m_pUnits.reset();
    if (m_bOwnsScheduler) TSystemManager::DestroySystemTimer();
    CollisionWorld::TearDown();
    EXPECT_EQ(AVehicleManager::GetNumFreeCars(), AVehicleManager::POOL_SIZE) << "every car went back to the pool";
  }
  ARacingCarSteer* Car(const TVector4& a_rPosition = Point(0, 2, 0))
  {
    // The counter is static and so runs on through all the tests, giving each spawn a type name of
    // its own: racer0, racer1 and so on.
    static int s_iCount = 0;
    const std::string oName = "racer" + std::to_string(s_iCount++);
    AUnit* pUnit = m_pUnits->Spawn(m_pUnits->MakeType(unittest::TypeBlock(oName.c_str(), "ARacingCarSteer")), a_rPosition);
    // A failed spawn gives null, which the empty pool test relies on. The cast holds because the
    // type block above names this steer class.
    return pUnit ? static_cast<ARacingCarSteer*>(pUnit->GetSteer()) : nullptr;
  }
  // Each frame updates the steer before the vehicles, so what the steer does to its car counts in
  // the same step.
  static void Frames(ARacingCarSteer* a_pSteer, int a_iCount)
  {
    for (int i = 0; i < a_iCount; i++)
    {
      a_pSteer->OnUpdate(kRacingCarSteerStep);
      AVehicleManager::Update(kRacingCarSteerStep);
    }
  }

  std::unique_ptr<unittest::UnitWorld> m_pUnits;
  bool m_bOwnsScheduler = false;
};

TEST_F(RacingCars, ARampedThrottleIsFullAfterHalfASecond)
{
  ARacingCarSteer* pSteer = Car();
  ASSERT_NE(pSteer, nullptr);
  APhysicsCar* pCar = pSteer->GetPhysicsCar();
  ASSERT_NE(pCar, nullptr);
  EXPECT_FALSE(pSteer->IsA(&TGetClass(ACarSteer))) << "registered under the steer base";
  EXPECT_EQ(pSteer->GetMaxSpeed(), 55.55556f);
  pCar->SetBrake(1.0f);
  // No frame runs here, so the commands alone move the pedals. Each adds 2 * 1/60 to the throttle
  // and takes as much off the brake: 15 calls give 0.5 on both, 30 give 1 and 0.
  for (int i = 0; i < 15; i++) pSteer->SetPedalCommand(ACarSteer::PEDAL_ACCELERATE, TTRUE);
  EXPECT_NEAR(pCar->GetThrottle(), 0.5f, 1e-4f);
  EXPECT_NEAR(pCar->GetBrake(), 0.5f, 1e-4f);
  for (int i = 0; i < 15; i++) pSteer->SetPedalCommand(ACarSteer::PEDAL_ACCELERATE, TTRUE);
  EXPECT_NEAR(pCar->GetThrottle(), 1.0f, 1e-4f);
  EXPECT_EQ(pCar->GetBrake(), 0.0f);
  pSteer->SetPedalCommand(ACarSteer::PEDAL_ACCELERATE, TTRUE);
  EXPECT_EQ(pCar->GetThrottle(), 1.0f) << "within the car's limit";

  pSteer->SetPedalCommand(ACarSteer::PEDAL_BRAKE, TFALSE);
  // Without the ramp the brake jumps straight to full, and unlike the ramped throttle it does not
  // release the other pedal.
  EXPECT_EQ(pCar->GetBrake(), 1.0f);
  EXPECT_EQ(pCar->GetThrottle(), 1.0f) << "left alone";
  pSteer->SetPedalCommand(4, TFALSE);
  EXPECT_EQ(pCar->GetBrake(), 1.0f) << "ignored";
  pSteer->SetPedalCommand(ACarSteer::PEDAL_COAST, TFALSE);
  EXPECT_EQ(pCar->GetThrottle(), 0.0f);
  EXPECT_EQ(pCar->GetBrake(), 0.0f);

  // Steering = current -1, +1 or current, within -1..1 (through the car's response curve).
  pSteer->SetSteerCommand(ACarSteer::STEER_NEGATIVE, 0.5f);
  // The second argument is the current steering: 0.5 - 1 gives -0.5. The response curve changes
  // the size, so only the sign and the limit are checked.
  EXPECT_LT(pCar->GetSteering(), 0.0f);
  EXPECT_GT(pCar->GetSteering(), -1.0f);
  pSteer->SetSteerCommand(ACarSteer::STEER_POSITIVE, 0.5f);
  const float fFull = pCar->GetSteering();
  pSteer->SetSteerCommand(ACarSteer::STEER_POSITIVE, 0.9f);
  // 0.5 + 1 and 0.9 + 1 both exceed the range and are held at 1, so the two results must be
  // identical.
  EXPECT_EQ(pCar->GetSteering(), fFull) << "held at 1";
  pSteer->SetSteerCommand(ACarSteer::STEER_STRAIGHT, 0.0f);
  EXPECT_EQ(pCar->GetSteering(), 0.0f);
}

TEST_F(RacingCars, ThePedalCommandRampsOnlyForAPlayerDrivenCar)
{
  ARacingCarSteer* pSteer = Car();
  ASSERT_NE(pSteer, nullptr);
  APhysicsCar* pCar = pSteer->GetPhysicsCar();
  ASSERT_FALSE(pCar->IsPlayerDriven());
  pSteer->SetPedalCommand(ACarSteer::PEDAL_ACCELERATE);
  EXPECT_EQ(pCar->GetThrottle(), 1.0f) << "a computer's car jumps";
  // The throttle has to be back at 0 before the car becomes the player's, or the single ramp step
  // below could not be told from the earlier jump.
  pSteer->SetPedalCommand(ACarSteer::PEDAL_COAST);
  pCar->SetPlayerDriven(TTRUE);
  pSteer->SetPedalCommand(ACarSteer::PEDAL_ACCELERATE);
  EXPECT_NEAR(pCar->GetThrottle(), 2.0f * kRacingCarSteerStep, 1e-4f) << "the player's ramps";
}

TEST_F(RacingCars, DrivesAndKeepsTheCarSteersFieldsInStep)
{
  ARacingCarSteer* pSteer = Car(Point(0, 2, 0));
  ASSERT_NE(pSteer, nullptr);
  // Three seconds of driving. The pedal is given again before each frame, as a controller would
  // do.
  for (int i = 0; i < 180; i++)
  {
    pSteer->SetPedalCommand(ACarSteer::PEDAL_ACCELERATE, TFALSE);
    Frames(pSteer, 1);
  }
  EXPECT_GT(pSteer->GetPositionRef().z, 5.0f);
  EXPECT_GT(pSteer->GetSpeed(), 3.0f);
  TVector4 vVelocity;
  pSteer->GetVelocity(vVelocity);
  EXPECT_NEAR(pSteer->GetSpeed(), vVelocity.Magnitude(), 1e-4f);
  EXPECT_NEAR(pSteer->GetFacingRef().z, 1.0f, 0.05f);
  EXPECT_GT(pSteer->GetWheelWorld(0).z, pSteer->GetPositionRef().z + 1.0f) << "front wheels ahead";
  EXPECT_LT(pSteer->GetWheelWorld(2).z, pSteer->GetPositionRef().z - 1.0f) << "rear wheels behind";
  // The same speed backwards.
  pSteer->SetVelocity(vVelocity * -1.0f);
  // The speed is a magnitude without a sign, and it follows SetVelocity at once, before any frame
  // has run.
  EXPECT_NEAR(pSteer->GetSpeed(), vVelocity.Magnitude(), 1e-4f);
}

TEST_F(RacingCars, ALongFlightEndsAtTheLastSafePose)
{
  ARacingCarSteer* pSteer = Car(Point(0, 2, 0));
  ASSERT_NE(pSteer, nullptr);
  // One second lets the car drop onto the floor and record a safe pose there.
  Frames(pSteer, 60);
  const TVector4 vSafe = pSteer->GetLastSafePosition();
  EXPECT_NEAR(vSafe.x, 0.0f, 0.1f);
  // Far past the edge of the floor, so nothing stops the fall. Y grows downwards here: the car
  // starts at -100 and falls towards positive values.
  pSteer->SetPosition(Point(0, -100, 400));
  // 294 frames are 4.9 seconds, just short of the recovery. The 12 frames further down bring the
  // flight to 5.1 seconds, past the limit of five.
  Frames(pSteer, 60 * 5 - 6);
  EXPECT_GT(pSteer->GetAirTime(), 4.85f);
  EXPECT_GT(pSteer->GetPositionRef().y, 20.0f) << "still falling";
  Frames(pSteer, 12);
  EXPECT_LT((pSteer->GetPositionRef() - vSafe).Magnitude(), 0.5f) << "put back";
}

TEST_F(RacingCars, BrushingABushForASecondThrowsAtMostTenLeafEffects)
{
  AParticleEffectManager oEffects;
  testsupport::TGameServices oServices;
  oEffects.LoadParticleLibrary("fx");
  g_pParticleLibrary->AddEffectType("bushhit", TNULL);
  ARacingCarSteer* pSteer = Car();
  ASSERT_NE(pSteer, nullptr);
  ACollisionObjectSimple oBush;
  oBush.SetFlags(ARacingCarSteer::BUSH_FLAG);
  // The contact stays in the car's list while the car is not stepped.
  APhysicsVehicle::Contact* pContact = pSteer->GetPhysicsCar()->AddContact();
  ASSERT_NE(pContact, nullptr);
  pContact->pObject = &oBush;
  pContact->vPoint = Point(0, 1, 2);
  // Only the steer is updated, never the vehicle manager, so the contact is seen in all 60
  // updates. An effect for each would make 60; about one per tenth of a second makes 9 or 10.
  for (int i = 0; i < 60; i++) pSteer->OnUpdate(kRacingCarSteerStep);
  EXPECT_GE(oEffects.GetNumEffects(), 9);
  EXPECT_LE(oEffects.GetNumEffects(), 10);
}

TEST_F(RacingCars, AnEmptyCarPoolFailsTheSpawn)
{
  std::vector<APhysicsCar*> apTaken;
  while (AVehicleManager::GetNumFreeCars() > 0) apTaken.push_back(AVehicleManager::CreateCar());
  EXPECT_EQ(Car(), nullptr);
  // The cars taken by hand belong to no unit, so they must be returned here for the pool count in
  // TearDown to hold.
  for (APhysicsCar* pCar : apTaken) AVehicleManager::DestroyCar(pCar);
}

}  // namespace
