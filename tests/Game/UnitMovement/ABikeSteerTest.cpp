// The bike steer riding its physics bike over a flat test floor: the boost
// meter, the control vector, freezing, the bell, a rival moved by hand off
// the terrain, recovery after a long flight, sinking in water, an empty
// bike pool; and its feedback: the rolling cue's volume by surface, the
// skid cue restarting, skid marks by surface, and the skid texture
// coordinate.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Game/Physics/CollisionWorldSupport.h"
#include "Game/Units/UnitTestSupport.h"
#include "FX/AParticleEffectManager.h"
#include "FX/AParticleLibrary.h"
#include "Physics/ACollisionObjectSimple.h"
#include "Physics/AVehicleManager.h"
#include "Physics/AVehicleSkidManager.h"
#include "support/TRecordingSound.h"
#include "UnitMovement/Steering/ABikeSteer.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using collisiontest::Point;

namespace {

// Runs the bike steer frame by frame against a real collision terrain and reads the results from
// the steer, its physics bike and a recording sound. The fixture builds the floor, the unit world
// and the sound; a test spawns a rider, drives it with Ride or Coast, then checks state. Each
// frame goes in one order: control vector, steer update, physics step. The y axis points down, so
// a smaller y is higher and a fall makes y grow. Bikes come from a pool shared through static
// members of AVehicleManager, so the teardown checks that nothing stays behind for the next test.
constexpr float kBikeSteerStep = ACollisionManager::STEP;

class BikeSteers : public collisiontest::CollisionWorld
{
protected:
  // The floor must exist before a test spawns a rider, because nothing else here puts ground under
  // it. Tests that need another surface call Floor again before they spawn.
  void SetUp() override
  {
    CollisionWorld::SetUp();
    m_pUnits = std::make_unique<unittest::UnitWorld>();
    m_pSound = std::make_unique<testsupport::TRecordingSound>();
    Floor(3);
    testsupport::TGameServices::Set();
  }
  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    // Destroying the units destroys their steers, so the steer list can be checked right after
    // this. The sound is released later, so it is still there while the steers go.
    m_pUnits.reset();
    EXPECT_EQ(AVehicleManager::ms_oSteers.Size(), 0) << "every steer left the list when it went";
    m_pSound.reset();
    CollisionWorld::TearDown();
    EXPECT_EQ(AVehicleManager::GetNumFreeBikes(), AVehicleManager::POOL_SIZE) << "every bike went back to the pool";
  }

  // The floor at y = 2 (x and z within 300) with a surface type.
  void Floor(int a_iType)
  {
    // The old terrain goes before the new one is built. Assigning straight from make_unique would
    // construct the second while the first still existed.
    m_pTerrain.reset();
    m_pTerrain = std::make_unique<collisiontest::TestTerrain>();
    collisiontest::MeshDesc oFloor;
    collisiontest::AddFloor(oFloor, collisiontest::kGround, 300.0f);
    // A group is a face count and a surface type; one group over all the faces gives the whole
    // floor a single type.
    oFloor.oGroups.push_back({oFloor.NumFaces(), a_iType});
    m_pTerrain->AddMesh(oFloor);
  }

  // Gives null when the spawn fails, which the empty pool test relies on, so callers check the
  // result first. The static counter keeps type names unique across all tests in the process. The
  // static cast holds only because the type block names ABikeSteer as the steer class.
  ABikeSteer* Rider(const TVector4& a_rPosition = Point(0, 2, 0), const TVector4& a_rDirection = TVector4(0, 0, 1, 1))
  {
    static int s_iCount = 0;
    const std::string oName = "rider" + std::to_string(s_iCount++);
    AUnit* pUnit = m_pUnits->Spawn(m_pUnits->MakeType(unittest::TypeBlock(oName.c_str(), "ABikeSteer")), a_rPosition, a_rDirection);
    return pUnit ? static_cast<ABikeSteer*>(pUnit->GetSteer()) : nullptr;
  }

  // Frames of 1/60 s: the control vector, the steer's update, a physics step.
  static void Ride(ABikeSteer* a_pSteer, int a_iFrames, const TVector4& a_rControl)
  {
    for (int i = 0; i < a_iFrames; i++)
    {
      a_pSteer->SetDesiredVelocity(a_rControl);
      a_pSteer->OnUpdate(kBikeSteerStep);
      AVehicleManager::Update(kBikeSteerStep);
    }
  }
  // Ride without the control vector: nothing is asked of the bike, so its controls stay as the
  // last call left them. Sixty frames make one second.
  static void Coast(ABikeSteer* a_pSteer, int a_iFrames)
  {
    for (int i = 0; i < a_iFrames; i++)
    {
      a_pSteer->OnUpdate(kBikeSteerStep);
      AVehicleManager::Update(kBikeSteerStep);
    }
  }

  std::unique_ptr<unittest::UnitWorld> m_pUnits;
  std::unique_ptr<testsupport::TRecordingSound> m_pSound;
};

TEST_F(BikeSteers, AnswersFromItsBikeAndRidesForward)
{
  // Faces +x, while the ride below asks for +z. The gain in x shows that the control vector is
  // read in the bike's own frame, not in world axes.
  ABikeSteer* pSteer = Rider(Point(0, 2, 0), TVector4(1, 0, 0, 1));
  ASSERT_NE(pSteer, nullptr);
  ASSERT_NE(pSteer->GetPhysicsBike(), nullptr);
  EXPECT_EQ(pSteer->GetKinematics(), nullptr);
  EXPECT_NEAR(pSteer->GetFacingRef().x, 1.0f, 1e-5f);
  EXPECT_EQ(AVehicleManager::GetNumFreeBikes(), AVehicleManager::POOL_SIZE - 1);
  ASSERT_EQ(AVehicleManager::ms_oSteers.Size(), 1);
  EXPECT_EQ(AVehicleManager::ms_oSteers[0], pSteer);

  Ride(pSteer, 120, TVector4(0, 0, 1, 0));
  EXPECT_GT(pSteer->GetPositionRef().x, 3.0f);
  EXPECT_GT(pSteer->GetSpeed(), 2.0f);
  EXPECT_FALSE(pSteer->IsAirborne());

  // A speed set from outside lasts until the next frame.
  pSteer->SetSpeed(3.0f);
  EXPECT_EQ(pSteer->GetSpeed(), 3.0f);
  // One update and physics step are enough for the steer to take its speed from the bike again,
  // which replaces the 3.0 set above.
  Coast(pSteer, 1);
  EXPECT_NE(pSteer->GetSpeed(), 3.0f);
}

TEST_F(BikeSteers, BoostDrainsThenHoldsTheThrottleUntilReleasedThenRefills)
{
  ABikeSteer* pSteer = Rider();
  ASSERT_NE(pSteer, nullptr);
  APhysicsBike* pBike = pSteer->GetPhysicsBike();
  Ride(pSteer, 60, TVector4(0, 0, 1, 0));
  // The drain is looked up by an index, and the check below uses index 0, so the bike has to be in
  // first gear before the boost starts.
  ASSERT_EQ(pBike->GetGear(), APhysicsEngine2::GEAR_FIRST);
  EXPECT_EQ(pSteer->GetBoost(), 1.0f) << "a throttle of 1 does not boost";

  Ride(pSteer, 60, TVector4(0, 0, 1.5f, 0));
  // Sixty frames are one second, so exactly one second's drain is taken from a full meter.
  EXPECT_NEAR(pSteer->GetBoost(), 1.0f - ABikeSteer::GetBoostDrain(0), 0.02f);
  EXPECT_EQ(pBike->GetThrottle(), 1.5f);

  // Five more seconds of asking for 1.5 empty the meter. The request stays at 1.5, so the throttle
  // of 1.0 read below comes from the steer's cap and not from the input.
  Ride(pSteer, 300, TVector4(0, 0, 1.5f, 0));
  EXPECT_TRUE(pSteer->IsBoostExhausted());
  EXPECT_EQ(pBike->GetThrottle(), 1.0f) << "capped while exhausted";
  const float fLow = pSteer->GetBoost();
  EXPECT_LT(fLow, 0.1f);

  // Asking for no more than 1.0 counts as letting go and ends the exhausted state. Ninety frames
  // are 1.5 s, so the meter gains 1.5 / 15 = 0.1.
  Ride(pSteer, 90, TVector4(0, 0, 1.0f, 0));
  EXPECT_FALSE(pSteer->IsBoostExhausted());
  EXPECT_NEAR(pSteer->GetBoost(), fLow + 1.5f / 15.0f, 0.01f) << "refills at 1/15 per second";
}

TEST_F(BikeSteers, ControlVectorButtonsAndFreezing)
{
  struct Case
  {
    float w;
    bool bSlide, bJump;
  };
  // The w component is a set of bits: 1 asks for a jump, 2 for a slide, and 3 for both. A negative
  // z is the brake, so z = -1 gives full brake and no throttle whatever the buttons say.
  for (const Case& rCase : {Case{0, false, false}, Case{1, false, true}, Case{2, true, false}, Case{3, true, true}})
  {
    ABikeSteer* pSteer = Rider();
    ASSERT_NE(pSteer, nullptr);
    APhysicsBike* pBike = pSteer->GetPhysicsBike();
    pSteer->SetDesiredVelocity(TVector4(-0.5f, 0.25f, -1.0f, rCase.w));
    EXPECT_EQ(pBike->GetHandbrake() > 0.0f, rCase.bSlide) << rCase.w;
    EXPECT_EQ(pBike->IsJumpRequested(), rCase.bJump) << rCase.w;
    EXPECT_EQ(pSteer->HasJumped(), rCase.bJump) << rCase.w;
    EXPECT_EQ(pBike->GetBrake(), 1.0f);
    EXPECT_EQ(pBike->GetThrottle(), 0.0f);
    // Each case spawns at the same point, so the rider of this one has to go before the next is
    // made.
    m_pUnits->Destroy(pSteer->GetUnit());
  }

  ABikeSteer* pSteer = Rider();
  ASSERT_NE(pSteer, nullptr);
  APhysicsBike* pBike = pSteer->GetPhysicsBike();
  pSteer->Freeze(TFALSE);
  // Clears the brake first, so that the 1.0 read below can only come from the frozen path of
  // SetDesiredVelocity.
  pBike->SetBrake(0.0f);
  // Asks for everything at once: steering, boost throttle, jump and slide. A frozen steer drops
  // all of it and brakes instead.
  pSteer->SetDesiredVelocity(TVector4(1.0f, 1.0f, 1.5f, 3.0f));
  EXPECT_EQ(pBike->GetBrake(), 1.0f);
  EXPECT_EQ(pBike->GetThrottle(), 0.0f);
  EXPECT_EQ(pBike->GetSteering(), 0.0f);
  EXPECT_EQ(pBike->GetHandbrake(), 0.0f);
  EXPECT_FALSE(pSteer->HasJumped());
  Ride(pSteer, 60, TVector4(0, 0, 1, 0));
  EXPECT_NEAR(pSteer->GetPositionRef().z, 0.0f, 0.05f) << "a frozen bike stays";

  // With TTRUE the rigid body is switched off as well. A single Unfreeze undoes both calls to
  // Freeze: the body is active again and the controls are obeyed.
  pSteer->Freeze(TTRUE);
  EXPECT_FALSE(pBike->GetRigidBody().IsActive());
  pSteer->Unfreeze();
  EXPECT_TRUE(pBike->GetRigidBody().IsActive());
  Ride(pSteer, 60, TVector4(0, 0, 1, 0));
  EXPECT_GT(pSteer->GetPositionRef().z, 0.5f);
}

TEST_F(BikeSteers, TheBellRingsOnceWithinItsHold)
{
  ABikeSteer* pSteer = Rider();
  ASSERT_NE(pSteer, nullptr);
  pSteer->SetBikeKind(3);
  EXPECT_EQ(pSteer->GetSkidWidth(0), 0.065f);
  EXPECT_EQ(pSteer->GetSkidWidth(1), 0.125f);
  pSteer->RingBell();
  EXPECT_EQ(m_pSound->GetNumCuesRequested(), 1);
  EXPECT_EQ(m_pSound->GetLastCueRequested(), 279);
  // Sixty frames are 1.0 s, inside the hold. The 31 after the refused ring make 91 frames, about
  // 1.52 s since the first ring, so the next one sounds. A refused ring therefore must not restart
  // the hold.
  Coast(pSteer, 60);
  pSteer->RingBell();
  EXPECT_EQ(m_pSound->GetNumCuesRequested(), 1) << "within 1.5 s";
  Coast(pSteer, 31);
  pSteer->RingBell();
  EXPECT_EQ(m_pSound->GetNumCuesRequested(), 2);
  pSteer->Freeze(TFALSE);
  // 100 frames are about 1.67 s, longer than the hold, so the silence that follows is due to the
  // freeze alone.
  Coast(pSteer, 100);
  pSteer->RingBell();
  EXPECT_EQ(m_pSound->GetNumCuesRequested(), 2) << "frozen";
}

TEST_F(BikeSteers, ARivalOffTheTerrainRidesToItsTargetByHand)
{
  // 40 below the floor: nothing within 30 above or below.
  ABikeSteer* pSteer = Rider(Point(0, 42, 0));
  ASSERT_NE(pSteer, nullptr);
  pSteer->SetRival(TTRUE);
  pSteer->SetSeekTarget(Point(20, 42, 0));
  Coast(pSteer, 1);
  ASSERT_TRUE(pSteer->IsOffTerrain());
  // One frame at 8 units per second is 8 / 60, about 0.133. This exact step shows that the steer
  // moves the unit itself and the physics does not.
  EXPECT_NEAR(pSteer->GetPositionRef().x, 8.0f * kBikeSteerStep, 1e-4f);
  EXPECT_NEAR(pSteer->GetFacingRef().x, 1.0f, 1e-4f);
  int iFrames = 1;
  // Bounded so that a target never dropped fails the test instead of hanging it. About 16.8 units
  // at 0.133 a frame take some 127 frames, well under 600.
  while (pSteer->HasSeekTarget() && iFrames < 600)
  {
    Coast(pSteer, 1);
    iFrames++;
  }
  EXPECT_FALSE(pSteer->HasSeekTarget());
  const float fLeft = 20.0f - pSteer->GetPositionRef().x;
  EXPECT_LT(fLeft, std::sqrt(10.0f));
  // The target is dropped when the squared distance falls below 10, about 3.16 units. The frame
  // that crosses this line can go at most one step further, so the distance left lies between
  // about 3.03 and 3.16.
  EXPECT_GT(fLeft, std::sqrt(10.0f) - 8.0f * kBikeSteerStep - 1e-3f) << "dropped on the first frame within sqrt(10)";
  // Gravity does not act during the ride by hand, so the height is the one it started with.
  EXPECT_NEAR(pSteer->GetPositionRef().y, 42.0f, 1e-4f);

  // Back within range of the floor (20 below it), it is put 1 unit above it
  // and rides on at 8.
  pSteer->SetPosition(Point(pSteer->GetPositionRef().x, 22, 0));
  // Only the steer is updated here. A physics step would let gravity move the bike before its
  // height and velocity are read.
  pSteer->OnUpdate(kBikeSteerStep);
  EXPECT_FALSE(pSteer->IsOffTerrain());
  EXPECT_TRUE(pSteer->GetPhysicsBike()->GetRigidBody().IsActive());
  EXPECT_NEAR(pSteer->GetPositionRef().y, collisiontest::kGround - 1.0f, 1e-4f);
  TVector4 vVelocity;
  pSteer->GetVelocity(vVelocity);
  EXPECT_NEAR(vVelocity.x, 8.0f, 1e-3f);
}

TEST_F(BikeSteers, TheDismountSideMustBeClearAndOverGround)
{
  // Near the floor's edge at x = 300, facing +z: one side over the floor,
  // the other over the drop.
  ABikeSteer* pSteer = Rider(Point(299.5f, 2, 0));
  ASSERT_NE(pSteer, nullptr);
  Coast(pSteer, 30);
  const TVector4& rRight = pSteer->GetPhysicsBike()->GetRigidBody().GetMatrix().AsBasisVector4(0);
  // TTRUE asks for the side opposite to the matrix's axis 0. If that axis points to -x, over the
  // floor, then TTRUE looks past x = 300, where there is no ground, and TFALSE is the clear side;
  // otherwise the two swap.
  const bool bOutwards = rRight.x < 0.0f;
  EXPECT_TRUE(pSteer->IsDismountSideClear(bOutwards ? TFALSE : TTRUE));
  EXPECT_FALSE(pSteer->IsDismountSideClear(bOutwards ? TTRUE : TFALSE)) << "no ground within a unit";

  // The control case: far from the edge both sides are clear, so the refusal above comes from the
  // drop and not from the bike or its rider.
  ABikeSteer* pInside = Rider(Point(0, 2, 0));
  ASSERT_NE(pInside, nullptr);
  Coast(pInside, 30);
  EXPECT_TRUE(pInside->IsDismountSideClear(TTRUE));
  EXPECT_TRUE(pInside->IsDismountSideClear(TFALSE));
}

TEST_F(BikeSteers, ALongFlightEndsAtTheLastGroundedPlace)
{
  ABikeSteer* pSteer = Rider(Point(0, 2, 0));
  ASSERT_NE(pSteer, nullptr);
  Ride(pSteer, 60, TVector4(0, 0, 1, 0));
  // A copy, because a reference to the steer's position could follow the bike as it falls.
  const TVector4 vGrounded = pSteer->GetPositionRef();
  // Off the floor's edge, falling with nothing to touch.
  pSteer->SetPosition(Point(0, -100, 400));
  // 294 frames are 4.9 s, just short of the 5 s limit. The 12 below bring the total to 306 frames,
  // or 5.1 s, so the return has to happen between the two checks.
  Coast(pSteer, 60 * 5 - 6);
  EXPECT_GT(pSteer->GetAirTime(), 4.85f);
  // As y points down, a value above 20 means the bike has dropped more than 120 units from -100
  // and has not been put back yet.
  EXPECT_GT(pSteer->GetPositionRef().y, 20.0f) << "still falling";
  Coast(pSteer, 12);
  EXPECT_LT((pSteer->GetPositionRef() - vGrounded).Magnitude(), 0.5f) << "put back";
}

TEST_F(BikeSteers, ABikeFallingIntoWaterSinks)
{
  Floor(ABikeSteer::SURFACE_WATER);
  ABikeSteer* pSteer = Rider(Point(0, 0, 0));
  ASSERT_NE(pSteer, nullptr);
  int iFrames = 0;
  while (!pSteer->IsSunkFlag() && iFrames < 120)
  {
    Coast(pSteer, 1);
    iFrames++;
  }
  ASSERT_TRUE(pSteer->IsSunkFlag()) << "through the water's face";
  // Sinking has two stages. The flag rises on contact with the water, together with the splash,
  // and IsSunk follows about a second later; the 62 frames below are 1.03 s.
  EXPECT_FALSE(pSteer->IsSunk());
  EXPECT_EQ(m_pSound->GetLastCueRequested(), ABikeSteer::CUE_SPLASH);
  Coast(pSteer, 62);
  EXPECT_TRUE(pSteer->IsSunk());
}

TEST_F(BikeSteers, AnEmptyBikePoolFailsTheSpawnCleanly)
{
  std::vector<APhysicsBike*> apTaken;
  while (AVehicleManager::GetNumFreeBikes() > 0) apTaken.push_back(AVehicleManager::CreateBike());
  EXPECT_EQ(Rider(), nullptr);
  // The bikes taken by hand have no steer to return them. Without this loop the last spawn would
  // fail too, and so would the pool count in the teardown.
  for (APhysicsBike* pBike : apTaken) AVehicleManager::DestroyBike(pBike);
  EXPECT_NE(Rider(), nullptr);
}

// Feedback

TEST_F(BikeSteers, TheRollingCueFollowsTheSurface)
{
  struct Case
  {
    int iType;
    float fVolume;
  };
  // Surface codes 3, 5, 7 and 11 are the wheels' kinds 0, 2, 1 and 8.
  for (const Case& rCase : {Case{3, 0.0f}, Case{5, 0.5f}, Case{7, 1.0f}, Case{11, 1.0f}})
  {
    // The floor is replaced only while no rider exists, since the one from the case before was
    // destroyed at the end of the loop.
    Floor(rCase.iType);
    ABikeSteer* pSteer = Rider();
    ASSERT_NE(pSteer, nullptr);
    Ride(pSteer, 30, TVector4(0, 0, 1, 0));
    ASSERT_NE(pSteer->GetRollCue(), -1) << rCase.iType;
    // The cue's channel starts, then the volume of the next frame reaches it.
    m_pSound->Update();
    Ride(pSteer, 1, TVector4(0, 0, 1, 0));
    m_pSound->Update();
    EXPECT_EQ(m_pSound->GetCueNumber(pSteer->GetRollCue()), ABikeSteer::CUE_ROLL);
    EXPECT_EQ(m_pSound->GetCueVolume(pSteer->GetRollCue()), rCase.fVolume) << rCase.iType;
    // The pitch rises with speed from a base of 0.2: at 5 units per second it is 5 / 13.33333 x
    // 1.3 + 0.2, about 0.69. The absolute value keeps it right when rolling backwards.
    EXPECT_NEAR(m_pSound->GetCueFrequency(pSteer->GetRollCue()), std::fabs(pSteer->GetSpeed()) / 13.33333f * 1.3f + 0.2f, 0.05f);
    m_pUnits->Destroy(pSteer->GetUnit());
  }
  m_pSound->Update();
  EXPECT_EQ(m_pSound->GetNumCuesPlaying(), 0) << "stopped with the steer";
}

TEST_F(BikeSteers, AStoppedBikeIsSilentAndAnEndedCueRestarts)
{
  ABikeSteer* pSteer = Rider();
  ASSERT_NE(pSteer, nullptr);
  Coast(pSteer, 30);
  EXPECT_EQ(pSteer->GetRollCue(), -1) << "stopped";
  Ride(pSteer, 30, TVector4(0, 0, 1, 0));
  const int iCue = pSteer->GetRollCue();
  ASSERT_NE(iCue, -1);
  // Makes the cue finish by itself. The steer still holds its index, so it has to notice that the
  // cue is no longer in use and request another. The new cue may get the same index, so the checks
  // look at its use and number.
  m_pSound->EndCue(iCue);
  Ride(pSteer, 1, TVector4(0, 0, 1, 0));
  EXPECT_TRUE(m_pSound->IsCueUsed(pSteer->GetRollCue()));
  EXPECT_EQ(m_pSound->GetCueNumber(pSteer->GetRollCue()), ABikeSteer::CUE_ROLL);
}

TEST_F(BikeSteers, AHardBrushWithABushRustles)
{
  AParticleEffectManager oEffects;
  testsupport::TGameServices oServices;
  oEffects.LoadParticleLibrary("fx");
  // The effect type must be in the library before the rider is spawned, because the steer looks it
  // up once when it is made. As the first type added, it gets index 0.
  g_pParticleLibrary->AddEffectType("bushhit", TNULL);
  ABikeSteer* pSteer = Rider();
  ASSERT_NE(pSteer, nullptr);
  ASSERT_EQ(pSteer->GetEffectType(ABikeSteer::EFFECT_BUSHHIT), 0) << "looked up when made";
  ACollisionObjectSimple oBush;
  oBush.SetFlags(0x100);
  APhysicsVehicle::Contact* pContact = pSteer->GetPhysicsBike()->AddContact();
  ASSERT_NE(pContact, nullptr);
  pContact->pObject = &oBush;
  pContact->fMagnitude = 15.0f;
  // The update is called without a physics step between the checks, so the same contact serves all
  // three. A magnitude of exactly 15 is still refused and 16 is enough.
  pSteer->OnUpdate(kBikeSteerStep);
  EXPECT_EQ(oEffects.GetNumEffects(), 0) << "too soft";
  pContact->fMagnitude = 16.0f;
  pSteer->OnUpdate(kBikeSteerStep);
  EXPECT_EQ(oEffects.GetNumEffects(), 1);
  EXPECT_EQ(m_pSound->GetCueNumber(pSteer->GetBushCue()), ABikeSteer::CUE_BUSH);
  const int iCue = pSteer->GetBushCue();
  pSteer->OnUpdate(kBikeSteerStep);
  EXPECT_EQ(pSteer->GetBushCue(), iCue) << "not again while it plays";
}

// Skid marks by the ground's kind while the bike powerslides: on grass
// (code 3, kind 0) only the rear wheel marks; on rock (code 8, kind 3)
// neither wheel ever does. A wheel that marks keeps its last point.
TEST_F(BikeSteers, OnRockNoWheelLeavesASkidMark)
{
  AVehicleSkidManager oSkids;
  struct Case
  {
    int iCode;
    bool bRearMarks;
  };
  for (const Case& rCase : {Case{3, true}, Case{8, false}})
  {
    SCOPED_TRACE(rCase.iCode);
    Floor(rCase.iCode);
    ABikeSteer* pSteer = Rider();
    ASSERT_NE(pSteer, nullptr);
    // 2.5 s at boost throttle give the bike the speed it needs to break into a slide.
    Ride(pSteer, 150, TVector4(0, 0, 1.5f, 0));
    int iSlidingFrames = 0, iRearMarks = 0, iFrontMarks = 0;
    for (int i = 0; i < 40; i++)
    {
      // Hard over with the brake on: a powerslide.
      Ride(pSteer, 1, TVector4(1, 0, -1, 0));
      // Frames without a slide, or with the rear wheel in the air, could leave no mark on any
      // surface, so they are not counted.
      if (!pSteer->GetPhysicsBike()->IsSliding() || !pSteer->GetPhysicsBike()->GetWheel(1).IsOnGround()) continue;
      iSlidingFrames++;
      // A zero last point means that the wheel is not marking. Index 1 is the rear wheel and index
      // 0 the front one.
      iRearMarks += !pSteer->GetSkidLast(1).IsEqual(TVector4::VEC_ZERO);
      iFrontMarks += !pSteer->GetSkidLast(0).IsEqual(TVector4::VEC_ZERO);
    }
    // Without enough sliding frames, the zero counts expected on rock would prove nothing.
    ASSERT_GT(iSlidingFrames, 2);
    EXPECT_EQ(iFrontMarks, 0);
    if (rCase.bRearMarks)
      EXPECT_GT(iRearMarks, 0);
    else
      EXPECT_EQ(iRearMarks, 0);
    m_pUnits->Destroy(pSteer->GetUnit());
  }
}

TEST(BikeSteerSkids, TextureCoordinatesStayBelowOne)
{
  struct Case
  {
    float fCoord, fLength, fWidth;
  };
  // The cases cover a plain step, a wrap, the largest float below 1, a length so great that the
  // quotient has no fraction left, a width of zero and a negative start. Each result must still
  // lie in [0, 1).
  for (const Case& rCase : {Case{0.0f, 0.35f, 0.1f}, Case{0.9f, 0.3f, 0.1f}, Case{0.99999994f, 0.0f, 0.1f}, Case{0.5f, 1.0e9f, 0.065f},
                            Case{0.7f, 0.3f, 0.0f}, Case{-0.25f, 0.0f, 0.1f}})
  {
    const float fCoord = AVehicleSkidManager::AdvanceTexOffset(rCase.fCoord, rCase.fLength, rCase.fWidth);
    EXPECT_GE(fCoord, 0.0f) << rCase.fCoord << " " << rCase.fLength;
    EXPECT_LT(fCoord, 1.0f) << rCase.fCoord << " " << rCase.fLength;
  }
  // 0.25 + 0.35 / 0.1 = 3.75, and only the fraction 0.75 is kept.
  EXPECT_NEAR(AVehicleSkidManager::AdvanceTexOffset(0.25f, 0.35f, 0.1f), 0.75f, 1e-5f);
  // A long mark of many segments.
  float fCoord = 0.0f;
  for (int i = 0; i < 10000; i++)
  {
    // Each result feeds the next call, so a rounding error that reached 1.0 at any segment would
    // show here. The changing length keeps the steps from repeating one pattern.
    fCoord = AVehicleSkidManager::AdvanceTexOffset(fCoord, 0.3f + 0.0001f * float(i % 7), 0.065f);
    ASSERT_TRUE(fCoord >= 0.0f && fCoord < 1.0f) << i;
  }
  // Alpha is in the top byte, then red, green and blue. Each channel is scaled by 255 and cut off,
  // not rounded: 0.5 gives 127.5 and so 0x7F, 0.71 gives 181 or 0xB5.
  EXPECT_EQ(AVehicleSkidManager::PackColour(0.71f, 0.64f, 0.39f, 0.5f), 0x7FB5A363u);
}

}  // namespace
