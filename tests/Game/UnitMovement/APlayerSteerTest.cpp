// The player steer and its simple control over the fixture terrain: stick
// speeds and turning on the spot, walking off a ledge, the four ways back
// from falling out of the world, jumps that are refused or restarted, and
// falling into water and coming back at a respawn goal.
#include <gtest/gtest.h>

#include <cmath>

#include "Game/Player/PlayerTestSupport.h"
#include "FX/AParticleEffectManager.h"
#include "FX/AParticleLibrary.h"
#include "GUI/AFade.h"
#include "Physics/ACollisionObjectSimple.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Play/ASimState.h"
#include "Helpers/ABikeManager.h"
#include "support/TBikeRideState.h"
#include "MiniGame/TreasureHunt/ATreasueHuntMicroGame.h"
#include "Input/AInputCommand.h"
#include "Units/Player/AControlComponentManager.h"
#include "Units/Player/AManualPlayerControlComponent.h"
#include "Units/Core/AUnit.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using namespace playertest;

namespace {

// The manual control (forward is +Z) of the unit, enabled.
AManualPlayerControlComponent* GiveManualControl(AUnit* a_pUnit)
{
  // The component comes from the shared manager, and allocation can yield null, which is passed
  // on; callers that use the result should check it first. It is attached to the unit before being
  // enabled.
  AControlComponent* pComponent = AControlComponentManager::GetSingleton()->AllocateComponent(&TGetClass(AManualPlayerControlComponent));
  if (!pComponent) return nullptr;
  a_pUnit->AddComponent(pComponent);
  pComponent->SetEnabled(TTRUE);
  return static_cast<AManualPlayerControlComponent*>(pComponent);
}

// One frame's stick: x to the right, y forward.
void PlayerSteerStick(ASimplePlayerControlComponent* a_pControl, float a_fX, float a_fY)
{
  // The event's y runs the opposite way to the helper's, so it is negated here: a call with (0,
  // 1), stick fully forward, sends (0, -1). Tests can then write y as forward, matching +Z in the
  // world.
  const TInputInterface::InputEvent oEvent(nullptr, 0, TInputInterface::EVENT_TYPE_POSITION, a_fX, -a_fY);
  EXPECT_TRUE(a_pControl->ProcessCommand(AInputCommand_Move, &oEvent));
}

// Builds a network with one square area reaching 40 either way from the origin, holding the given
// goals in the given order. Goals outside that square would lie in no area.
fixtures::Network OpenField(const std::vector<fixtures::NetworkGoal>& a_rGoals)
{
  fixtures::Network oNetwork;
  oNetwork.oAreas.push_back(navtest::Box(-40.0f, -40.0f, 40.0f, 40.0f, "field"));
  oNetwork.oGoals = a_rGoals;
  return oNetwork;
}

// A goal faces +X unless told otherwise. Passing 0 for both facing values gives a goal with no
// direction at all, which the pond test uses for the goal that must not be chosen.
fixtures::NetworkGoal Goal(float a_fX, float a_fZ, const std::string& a_rName, float a_fFacingX = 1.0f, float a_fFacingZ = 0.0f)
{
  fixtures::NetworkGoal oGoal = fixtures::NetworkGoal::At(a_fX, a_fZ, 0, a_rName);
  oGoal.afFacing[0] = a_fFacingX;
  oGoal.afFacing[1] = 0.0f;
  oGoal.afFacing[2] = a_fFacingZ;
  return oGoal;
}

}  // namespace

// Each case gets its own unit, so no speed or facing carries over. The control is updated once on
// its own first: it turns the stick into a desired speed and facing that can be read before the
// steer has moved anything. Cases that should move then run ten frames of control and steer
// together.
TEST_F(PlayerTest, TheStickWalksRunsAndTurnsOnTheSpot)
{
  AddMesh(Patch(-20.0f, -20.0f, 20.0f, 20.0f, kFloorY));
  struct Case
  {
    float fRun, fX, fY;
    bool bMoves, bTurns;
    float fSpeed;
  };
  // Two angles on either side of the turning limit of about 14 degrees. Multiplying their sine and
  // cosine by 0.5 keeps the stick length at exactly 0.5, so between those two cases only the angle
  // differs.
  const float f13 = 13.0f * 3.14159265f / 180.0f, f15 = 15.0f * 3.14159265f / 180.0f;
  const Case aCases[] = {
      // Half the stick: the larger of the walk speed and 0.2 of the run speed.
      {kRun, 0.0f, 0.5f, true, false, kWalk},
      {10.0f, 0.0f, 0.5f, true, false, 2.0f},
      // Full stick runs; 1.4 along the diagonal counts as 1.
      {kRun, 0.0f, 1.0f, true, false, kRun},
      {kRun, 0.99f, 0.99f, true, false, kRun},
      // 0.2 (0.04 squared) is below the dead zone.
      {kRun, 0.0f, 0.2f, false, false, 0.0f},
      // Below 0.8 of the stick a turn of more than about 14 degrees comes first.
      {kRun, 0.5f * std::sin(f13), 0.5f * std::cos(f13), true, false, kWalk},
      {kRun, 0.5f * std::sin(f15), 0.5f * std::cos(f15), false, true, 0.0f},
      {kRun, 0.5f, 0.0f, false, true, 0.0f},
      // At full stick the unit runs off without turning first.
      {kRun, 1.0f, 0.0f, true, false, kRun},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(testing::Message() << "run " << rCase.fRun << " stick (" << rCase.fX << ", " << rCase.fY << ")");
    AUnit* pUnit = SpawnPlayer(Point(0.0f, kFloorY, 0.0f), rCase.fRun);
    ASSERT_NE(pUnit, nullptr);
    APlayerSteer* pSteer = Steer(pUnit);
    ASSERT_TRUE(pSteer->IsA(&TGetClass(APlayerSteer)));
    AManualPlayerControlComponent* pControl = GiveManualControl(pUnit);
    ASSERT_NE(pControl, nullptr);
    PlayerSteerStick(pControl, rCase.fX, rCase.fY);
    pControl->Update(kFrame);
    ASteerKinematics3D* pKinematics = pSteer->GetKinematics3D();
    // Turning on the spot counts as moving even though the desired speed is 0, so IsMoving alone
    // does not tell whether the unit will change its place.
    EXPECT_EQ(pControl->IsMoving(), rCase.bMoves || rCase.bTurns);
    EXPECT_NEAR(pKinematics->GetDesiredSpeed(), rCase.fSpeed, 1e-4f);
    // Update uses the stick up. That is why the loop below sends it again before every update; one
    // frame without an event reads as a released stick.
    EXPECT_EQ(pControl->GetStick().x, 0.0f);
    if (rCase.bTurns)
    {
      // Stick x maps to world x and stick y to world z. The stick is brought to length 1 first, so
      // a dot product of 1 means the two directions agree: (0.5, 0) becomes (1, 0, 0).
      TVector4 vWanted(rCase.fX, 0.0f, rCase.fY, 1.0f);
      vWanted.Normalise();
      EXPECT_NEAR(TVector4::DotProduct3(pKinematics->GetDesiredFacing(), vWanted), 1.0f, 1e-4f);
    }
    if (rCase.bMoves)
    {
      // The unit goes where the stick points, on the floor.
      const TVector4 vStart = pSteer->GetPositionRef();
      // Order within a frame matters: the stick event, then the control that reads it, then the
      // steer that acts on the desired speed.
      for (int i = 0; i < 10; i++)
      {
        PlayerSteerStick(pControl, rCase.fX, rCase.fY);
        pControl->Update(kFrame);
        pSteer->OnUpdate(kFrame);
      }
      const TVector4& rNow = pSteer->GetPositionRef();
      // The dot product of the ground covered and the stick is positive when the unit went towards
      // the stick's side. For the stick (1, 0) it is just the gain in x. vStart is a copy, since
      // the position changes underneath a reference.
      EXPECT_GT((rNow.x - vStart.x) * rCase.fX + (rNow.z - vStart.z) * rCase.fY, 0.0f);
      EXPECT_NEAR(rNow.y, kFloorY, 0.05f);
      EXPECT_EQ(pSteer->GetState(), APlayerSteer::STATE_WALKING);
    }
    m_pUnits->Destroy(pUnit);
  }
}

// Follows one control through release, idling and disabled movement. The steps build on each
// other: the idle time checked in the middle gathers during the released updates before it.
TEST_F(PlayerTest, AReleasedStickStopsTheUnitOnceAndTinyMovesKeepTheIdleTime)
{
  AddMesh(Patch(-20.0f, -20.0f, 20.0f, 20.0f, kFloorY));
  AUnit* pUnit = SpawnPlayer(Point(0.0f, kFloorY, 0.0f));
  APlayerSteer* pSteer = Steer(pUnit);
  AManualPlayerControlComponent* pControl = GiveManualControl(pUnit);
  ASteerKinematics3D* pKinematics = pSteer->GetKinematics3D();
  PlayerSteerStick(pControl, 0.0f, 1.0f);
  pControl->Update(kFrame);
  EXPECT_NEAR(pKinematics->GetDesiredSpeed(), kRun, 1e-5f);

  // No stick event came since the last update, so this one sees a released stick and sets the
  // desired speed to 0.
  pControl->Update(kFrame);
  EXPECT_EQ(pKinematics->GetDesiredSpeed(), 0.0f);
  EXPECT_FALSE(pControl->IsMoving());
  // Later released updates leave the steer alone.
  pKinematics->SetDesiredSpeed(0.7f);
  // The 0.7 written above is a marker no stick would give here. It survives because the stop is
  // sent on the change from moving to released and not repeated, which leaves other code free to
  // drive the steer meanwhile.
  pControl->Update(kFrame);
  EXPECT_EQ(pKinematics->GetDesiredSpeed(), 0.7f);

  // A "Move" below 0.05 on both axes is no activity.
  pControl->Update(0.5f);
  const float fIdle = pControl->GetIdleTime();
  EXPECT_GT(fIdle, 0.5f);
  // Both values are below 0.05 in size, so the event is accepted but the idle time stands. The 0.3
  // that follows clears it at once, inside ProcessCommand, without waiting for an update.
  PlayerSteerStick(pControl, 0.01f, -0.02f);
  EXPECT_EQ(pControl->GetIdleTime(), fIdle);
  PlayerSteerStick(pControl, 0.3f, 0.0f);
  EXPECT_EQ(pControl->GetIdleTime(), 0.0f);

  // Movement off: the stick is kept and applied once movement is back.
  pControl->Update(kFrame);
  // Taking movement away stops the unit straight from this call; the check below comes before any
  // further update.
  pControl->SetMovementEnabled(TFALSE);
  EXPECT_EQ(pKinematics->GetDesiredSpeed(), 0.0f);
  PlayerSteerStick(pControl, 0.0f, 0.7f);
  pControl->Update(kFrame);
  PlayerSteerStick(pControl, 0.0f, 0.7f);
  pControl->SetMovementEnabled(TTRUE);
  pControl->Update(kFrame);
  // A stick of 0.7 already runs, while 0.5 in the table of the first test walks, so the change
  // from walk to run lies between the two.
  EXPECT_NEAR(pKinematics->GetDesiredSpeed(), kRun, 1e-5f);
}

// Drives the control through SetAIMoveInput in place of stick events. The written direction is in
// world axes and stays in force over many updates, unlike the stick, until it is overwritten or
// code control ends.
TEST_F(PlayerTest, ACodeDrivenControlWalksTheUnitByTheWrittenDirectionUntilItIsZero)
{
  AddMesh(Patch(-20.0f, -20.0f, 20.0f, 20.0f, kFloorY));
  AUnit* pUnit = SpawnPlayer(Point(0.0f, kFloorY, 0.0f));
  APlayerSteer* pSteer = Steer(pUnit);
  AManualPlayerControlComponent* pControl = GiveManualControl(pUnit);
  ASteerKinematics3D* pKinematics = pSteer->GetKinematics3D();
  // Not driven by code: a written direction is not taken.
  pControl->SetAIMoveInput(1.0f, 0.0f);
  pControl->Update(kFrame);
  EXPECT_EQ(pKinematics->GetDesiredSpeed(), 0.0f);

  struct Case
  {
    float fX, fZ;
  };
  // The directions have length 1, which is what makes the unit run: for (-0.6, 0.8) that is 0.36 +
  // 0.64 = 1. The unit is shared by the three passes, so each one starts where the last ended and
  // may first have to turn.
  for (const Case& rCase : {Case{1.0f, 0.0f}, Case{0.0f, -1.0f}, Case{-0.6f, 0.8f}})
  {
    SCOPED_TRACE(testing::Message() << "(" << rCase.fX << ", " << rCase.fZ << ")");
    // Has to be set again in each pass, because the end of the loop body switches it off.
    pControl->SetCodeDriven(TTRUE);
    pControl->SetAIMoveInput(rCase.fX, rCase.fZ);
    const TVector4 vStart = pSteer->GetPositionRef();
    for (int i = 0; i < 20; i++)
    {
      pControl->Update(kFrame);
      pSteer->OnUpdate(kFrame);
    }
    EXPECT_NEAR(pKinematics->GetDesiredSpeed(), kRun, 1e-4f) << "a unit direction runs";
    const TVector4& rNow = pSteer->GetPositionRef();
    TVector4 vMoved(rNow.x - vStart.x, 0.0f, rNow.z - vStart.z, 1.0f);
    // Must hold before the next check, which divides by this length; a unit that had not moved
    // would give 0 / 0.
    ASSERT_GT(vMoved.Magnitude(), 0.1f);
    // This is the cosine of the angle between the path and the written direction. 0.95 allows
    // about 18 degrees, which leaves room for the curve while the unit turns into its new course.
    EXPECT_GT((vMoved.x * rCase.fX + vMoved.z * rCase.fZ) / vMoved.Magnitude(), 0.95f) << "it goes the way written, not by the camera";
    // Zero stops it; leaving code control drops what was written.
    pControl->SetAIMoveInput(0.0f, 0.0f);
    pControl->Update(kFrame);
    EXPECT_EQ(pKinematics->GetDesiredSpeed(), 0.0f);
    // Written while code control is still on, so there is something to drop when it is switched
    // off on the next line.
    pControl->SetAIMoveInput(rCase.fX, rCase.fZ);
    pControl->SetCodeDriven(TFALSE);
    EXPECT_FALSE(pControl->HasAIMoveInput());
  }
}

// The unit walks along +Z off a floor that ends at z = 3. Losing the ground and entering the
// falling state are two separate moments: bLeft marks the first frame with air time, bFell the
// change of state more than half a second later. Y grows downwards, so falling is a positive
// vertical speed.
TEST_F(PlayerTest, WalkingOffALedgeDropsAt12AndFallsAfterHalfASecond)
{
  AddMesh(Patch(-3.0f, -3.0f, 3.0f, 3.0f, kFloorY));
  AUnit* pUnit = SpawnPlayer(Point(0.0f, kFloorY, 0.0f));
  APlayerSteer* pSteer = Steer(pUnit);
  ASteerKinematics3D* pKinematics = pSteer->GetKinematics3D();
  EXPECT_NEAR(pSteer->GetPositionRef().y, kFloorY, 0.01f);
  bool bLeft = false, bFell = false;
  // The edge is 3 away at a speed of 3, about a second of walking, and the fall state takes
  // another half second. The bound on the frames keeps a unit that never falls from looping
  // forever; the checks after the loop then fail.
  for (int i = 0; i < 90 && !bFell; i++)
  {
    pSteer->SetDesiredVelocity(TVector4(0.0f, 0.0f, 3.0f, 1.0f));
    pSteer->OnUpdate(kFrame);
    const float fY = pSteer->GetPositionRef().y;
    // Every step on the ground (the floor or its edge) clears the air time.
    if (!bLeft && pKinematics->GetAirTime() > 0.0f)
    {
      bLeft = true;
      EXPECT_GE(pKinematics->GetVerticalSpeed(), 12.0f) << "no gentle start of the fall";
      EXPECT_GT(pSteer->GetPositionRef().z, 3.0f);
    }
    // The height is compared only up to z = 2.6. Nearer the edge the unit may already be resting
    // on the edge itself, where its height need not equal the floor's.
    if (!bLeft && pSteer->GetPositionRef().z < 3.0f - 0.4f)
    {
      EXPECT_NEAR(fY, kFloorY, 0.01f) << "on the floor at frame " << i;
    }
    if (pSteer->GetState() == APlayerSteer::STATE_FALLING)
    {
      bFell = true;
      EXPECT_GT(pKinematics->GetAirTime(), 0.5f);
      EXPECT_FALSE(pSteer->IsGrounded());
    }
    else
    {
      EXPECT_EQ(pSteer->GetState(), APlayerSteer::STATE_WALKING);
      EXPECT_TRUE(pSteer->IsGrounded()) << "the first half second of air counts as ground";
    }
  }
  EXPECT_TRUE(bLeft);
  EXPECT_TRUE(bFell);
  // The jump state reads as a fall although no jump was ever asked for: walking off an edge ends
  // in the same phase as the end of a jump.
  EXPECT_EQ(pSteer->GetJumpState(), APlayerSteer::JUMPSTATE_FALL);
}

// There is no terrain at first, so the unit keeps dropping out and each recovery takes the next
// way in turn. The count that picks the way sits in the shared ground record and not in the steer,
// and it goes back to 0 on landing.
TEST_F(PlayerTest, FallingOutOfTheWorldComesBackFourWays)
{
  fixtures::NetworkGoal oCentre = Goal(5.0f, 6.0f, "pastrel_centre");
  oCentre.fFloorY = 0.0f;
  // The barn comes first in the list, so taking simply the first goal would bring the unit to (-5,
  // -5) and fail the check on the third place.
  UseNetwork("farm", OpenField({Goal(-5.0f, -5.0f, "barn"), oCentre}));
  AUnit* pUnit = SpawnPlayer(Point(60.0f, 90.0f, 70.0f));
  APlayerSteer* pSteer = Steer(pUnit);
  std::vector<TVector4> oPlaces;
  for (int i = 0; i < 3000 && oPlaces.size() < 4; i++)
  {
    const float fBefore = pSteer->GetPositionRef().y;
    pSteer->OnUpdate(kFrame);
    // Y grows downwards, so an ordinary step of the fall raises y. A drop in y of more than 50
    // within one update can therefore only be a recovery that put the unit back up.
    if (pSteer->GetPositionRef().y < fBefore - 50.0f)
    {
      oPlaces.push_back(pSteer->GetPositionRef());
      EXPECT_EQ(pSteer->GetState(), APlayerSteer::STATE_WALKING);
    }
  }
  ASSERT_EQ(oPlaces.size(), 4u);
  // Above the fall point; above the last ground (none yet: the origin); the
  // centre goal; a random point.
  EXPECT_TRUE(oPlaces[0].IsEqual(Point(60.0f, -100.0f, 70.0f)));
  // With no landing recorded, the last ground is the origin, and the unit is put 150 above it. The
  // first way used the unit's own x and z and a height of 100 instead.
  EXPECT_TRUE(oPlaces[1].IsEqual(Point(0.0f, -150.0f, 0.0f)));
  EXPECT_EQ(oPlaces[2].x, 5.0f);
  EXPECT_EQ(oPlaces[2].z, 6.0f);
  // Dropped from the goal's floor for the settling second.
  EXPECT_GT(oPlaces[2].y, 0.0f);
  EXPECT_LT(oPlaces[2].y, 20.0f);
  // The place is random, so only its limits are checked: x and z stay within 1000 of the origin,
  // at the same 150 above it as the second way.
  EXPECT_EQ(oPlaces[3].y, -150.0f);
  EXPECT_LE(std::fabs(oPlaces[3].x), 1000.0f);
  EXPECT_LE(std::fabs(oPlaces[3].z), 1000.0f);
  EXPECT_EQ(APlayerSteer::GetGroundRecord().m_iOutOfWorldCount, 4);

  // A landing starts the count again.
  AddMesh(Patch(-2000.0f, -2000.0f, 2000.0f, 2000.0f, kFloorY));
  // The floor added above reaches 2000 each way and so lies under any random place within 1000.
  // The 200 frames give the unit time to come down from y = -150.
  Run(pSteer, 200);
  EXPECT_NEAR(pSteer->GetPositionRef().y, kFloorY, 0.01f);
  EXPECT_EQ(APlayerSteer::GetGroundRecord().m_iOutOfWorldCount, 0);
  EXPECT_EQ(pSteer->GetState(), APlayerSteer::STATE_WALKING);
}

// The third way needs a goal of the network. Without one it is still counted but moves nothing, so
// the unit falls on and the following recovery takes the fourth way.
TEST_F(PlayerTest, WithoutANetworkTheThirdRecoveryGivesWayToTheFourth)
{
  AUnit* pUnit = SpawnPlayer(Point(3.0f, 99.0f, 4.0f));
  APlayerSteer* pSteer = Steer(pUnit);
  int iRecoveries = 0;
  for (int i = 0; i < 3000 && APlayerSteer::GetGroundRecord().m_iOutOfWorldCount < 4; i++)
  {
    pSteer->OnUpdate(kFrame);
    // iRecoveries also serves as a flag here, so the position is looked at once, in the frame in
    // which the count reaches 3.
    if (APlayerSteer::GetGroundRecord().m_iOutOfWorldCount == 3 && iRecoveries == 0)
    {
      iRecoveries = 3;
      // The skipped warp left the unit falling where it was.
      EXPECT_GT(pSteer->GetPositionRef().y, 100.0f);
    }
  }
  EXPECT_EQ(iRecoveries, 3);
  EXPECT_EQ(APlayerSteer::GetGroundRecord().m_iOutOfWorldCount, 4);
  // The loop ends in the very frame of the fourth recovery, before another step of falling, so the
  // height can be compared exactly.
  EXPECT_EQ(pSteer->GetPositionRef().y, -150.0f);
}

// SetMoveState returning true does not mean the state was entered. A jump with too much air time
// and a throw while standing still both return true and leave the state alone, so callers have to
// read GetState to know. False comes back when the unit is already in the state asked for.
TEST_F(PlayerTest, JumpsAreRefusedInTheAirAndWhileOneIsUnderWay)
{
  AddMesh(Patch(-20.0f, -20.0f, 20.0f, 20.0f, kFloorY));
  AUnit* pUnit = SpawnPlayer(Point(0.0f, kFloorY, 0.0f));
  APlayerSteer* pSteer = Steer(pUnit);
  ASteerKinematics3D* pKinematics = pSteer->GetKinematics3D();
  // 0.2 s or more in the air: no jump.
  pKinematics->SetAirTime(0.2f);
  EXPECT_TRUE(pSteer->SetMoveState(APlayerSteer::STATE_JUMPING));
  EXPECT_EQ(pSteer->GetState(), APlayerSteer::STATE_WALKING);
  // Just under the limit of 0.2, so this short time off the ground still allows the jump.
  pKinematics->SetAirTime(0.19f);
  EXPECT_TRUE(pSteer->SetMoveState(APlayerSteer::STATE_JUMPING));
  EXPECT_EQ(pSteer->GetState(), APlayerSteer::STATE_JUMPING);
  // The same state again is refused unless a landed jump restarts; a game
  // asking through the plain steer gets the same answer.
  EXPECT_FALSE(pSteer->SetMoveState(APlayerSteer::STATE_JUMPING));
  EXPECT_FALSE(static_cast<ASteer*>(pSteer)->RequestState(APlayerSteer::STATE_JUMPING));
  // Ending a state succeeds for the one the unit is in and is refused for a different one.
  EXPECT_TRUE(pSteer->EndMoveState(APlayerSteer::STATE_JUMPING));
  EXPECT_FALSE(pSteer->EndMoveState(APlayerSteer::STATE_THROW));

  // Standing still stops the unit; resuming walks again.
  pKinematics->SetSpeed(2.0f);
  // SetSpeed gave the unit an actual speed of 2, so the 0 read next shows that standing still
  // clears the speed at once, with no update in between.
  EXPECT_TRUE(pSteer->Command_StandStill());
  EXPECT_EQ(pKinematics->GetSpeed(), 0.0f);
  EXPECT_TRUE(pSteer->ResumeMovement());
  EXPECT_EQ(pSteer->GetState(), APlayerSteer::STATE_WALKING);
  // A throw is only entered from walking.
  EXPECT_TRUE(pSteer->Command_StandStill());
  EXPECT_TRUE(pSteer->SetMoveState(APlayerSteer::STATE_THROW));
  EXPECT_EQ(pSteer->GetState(), APlayerSteer::STATE_STILL);
}

// The last direction is stored at length 1: an input of (3, 0, 0) leaves (1, 0, 0). A zero input
// has no direction to store, so the old one is kept and only the desired speed changes.
TEST_F(PlayerTest, AZeroInputStopsAndKeepsTheLastDirection)
{
  AddMesh(Patch(-20.0f, -20.0f, 20.0f, 20.0f, kFloorY));
  AUnit* pUnit = SpawnPlayer(Point(0.0f, kFloorY, 0.0f));
  APlayerSteer* pSteer = Steer(pUnit);
  EXPECT_TRUE(pSteer->SetDesiredVelocity(TVector4(3.0f, 0.0f, 0.0f, 1.0f)));
  EXPECT_TRUE(pSteer->GetLastSteerDirection().IsEqual(TVector4(1.0f, 0.0f, 0.0f, 1.0f)));
  EXPECT_TRUE(pSteer->SetDesiredVelocity(TVector4(0.0f, 0.0f, 0.0f, 1.0f)));
  EXPECT_EQ(pSteer->GetKinematics3D()->GetDesiredSpeed(), 0.0f);
  EXPECT_TRUE(pSteer->GetLastSteerDirection().IsEqual(TVector4(1.0f, 0.0f, 0.0f, 1.0f)));

  // Facing a direction first drops the input until the unit faces it.
  EXPECT_TRUE(pSteer->FaceDirectionFirst(TVector4(0.0f, 0.0f, -1.0f, 1.0f)));
  // The unit has not turned yet, so the input is thrown away and the call returns false. It is not
  // remembered for later either: after the 60 frames of turning it has to be given again.
  EXPECT_FALSE(pSteer->SetDesiredVelocity(TVector4(2.0f, 0.0f, 0.0f, 1.0f)));
  Run(pSteer, 60);
  EXPECT_TRUE(pSteer->SetDesiredVelocity(TVector4(2.0f, 0.0f, 0.0f, 1.0f)));
  EXPECT_EQ(pSteer->GetKinematics3D()->GetDesiredSpeed(), 2.0f);
}

// Walks one unit per gender into a pond and follows it through the cry, the splash, the fade and
// the return to land. The steer's water time and the fades run on separate clocks, and the test
// advances each by hand: OnUpdate of the steer does not move the fades on. The second pass also
// relies on the first having removed its unit and fades.
TEST_F(PlayerTest, FallingIntoWaterCriesFadesAndComesBackAtTheNearestRespawnGoal)
{
  m_pEffects->LoadParticleLibrary("fx");
  const TINT32 iWaterSplash = g_pParticleLibrary->AddEffectType(ASplashManager::GetEffectName(ASplashManager::SPLASH_WATER), nullptr);
  // Counts the water splashes among the manager's current effects, leaving other types out. The
  // splash of the first pass is still there in the second, which is why the expected number below
  // is iGender + 1.
  auto fnSplashes = [this, iWaterSplash]() {
    int iCount = 0;
    for (auto it = m_pEffects->GetEffects().Begin(); it != m_pEffects->GetEffects().End(); ++it) iCount += it->GetType() == iWaterSplash ? 1 : 0;
    return iCount;
  };
  for (int iGender : {0, 1})
  {
    SCOPED_TRACE(iGender);
    m_pProfiles->SetMainGender(iGender);
    // Drops the terrain of the previous pass, since the same three patches are added again below.
    m_pWorld.reset();
    // Land for x below 0; below its edge a pond whose surface lies 0.5 lower.
    AddMesh(Patch(-20.0f, -20.0f, 0.0f, 20.0f, kFloorY));
    AddMesh(Patch(0.0f, -20.0f, 20.0f, 20.0f, kFloorY + 0.5f, APlayerSteer::SURFACE_WATER));
    // The bed of the pond, 2.5 below the water surface, as y grows downwards.
    AddMesh(Patch(0.0f, -20.0f, 20.0f, 20.0f, kFloorY + 3.0f));
    // The unit enters the water near (0, 0). The bench is closest, about 1.4 away, but has another
    // name. Of the two respawn goals the one at (-3, 2) is about 3.6 away and the one at (-10, 0)
    // is 10 away, so the second in the list must win.
    AInteriorNetwork* pNetwork = UseNetwork("pond" + std::to_string(iGender),
                                            OpenField({Goal(-10.0f, 0.0f, "water_respawn_goal", 0.0f, 0.0f), Goal(-3.0f, 2.0f, "water_respawn_goal", 0.0f, 1.0f),
                                                       Goal(-1.0f, 1.0f, "bench")}));
    ASSERT_NE(pNetwork, nullptr);
    AUnit* pUnit = SpawnPlayer(Point(-1.0f, kFloorY, 0.0f));
    APlayerSteer* pSteer = Steer(pUnit);
    pSteer->SetDirectControl(TTRUE);
    AManualPlayerControlComponent* pControl = GiveManualControl(pUnit);
    ASSERT_NE(pControl, nullptr);

    // Cues add up over both passes, so the checks compare against the number at this point.
    const int iCuesBefore = m_pSound->GetNumCuesRequested();
    for (int i = 0; i < 60 && !pSteer->IsInWater(); i++)
    {
      pSteer->SetDesiredVelocity(TVector4(3.0f, 0.0f, 0.0f, 1.0f));
      pSteer->OnUpdate(kFrame);
    }
    ASSERT_TRUE(pSteer->IsInWater());
    EXPECT_EQ(m_pSound->GetNumCuesRequested() - iCuesBefore, 1);
    EXPECT_EQ(m_pSound->GetLastCueRequested(), iGender == 1 ? 678 : 637);
    EXPECT_NEAR(m_pSound->GetLastCuePosition().y, kFloorY + 0.5f, 1e-4f);
    EXPECT_EQ(fnSplashes(), iGender + 1) << "a water splash";
    EXPECT_FALSE(pControl->IsMovementEnabled());
    ASSERT_EQ(m_pFades->GetNumFades(), 1);
    AFade* pFade = m_pFades->GetFade(0);
    EXPECT_EQ(pFade, pSteer->GetFade());
    // The fade runs from fully transparent to opaque black: the top byte of the colour is the
    // alpha.
    EXPECT_EQ(pFade->GetFromColour().GetARGB(), 0x00000000u);
    EXPECT_EQ(pFade->GetToColour().GetARGB(), 0xFF000000u);
    EXPECT_EQ(pFade->GetDuration(), 1.0f);

    // No jumping out of the water; the water time only gathers.
    EXPECT_TRUE(pSteer->SetMoveState(APlayerSteer::STATE_JUMPING));
    EXPECT_NE(pSteer->GetState(), APlayerSteer::STATE_JUMPING);
    // Starts from the steer's own value, because the frame that entered the water may already have
    // added to it.
    float fTime = pSteer->GetWaterTime();
    // Stops at the last step that does not pass 1.0, so the unit must still be in the water after
    // each one. The next update, further down, is then the first to go past a second.
    while (fTime + kFrame <= 1.0f)
    {
      pSteer->OnUpdate(kFrame);
      fTime += kFrame;
      ASSERT_TRUE(pSteer->IsInWater()) << fTime;
    }
    EXPECT_EQ(m_pSound->GetNumCuesRequested() - iCuesBefore, 1) << "one cry";
    // The fade ends after its second and clears over the next.
    m_pFades->OnUpdate(1.0f);
    m_pFades->OnUpdate(0.0f);
    // The steer has to let go of the fade once it ends, or it would keep a pointer to a fade that
    // has been replaced. The one now running is the reverse, from black back to clear.
    EXPECT_EQ(pSteer->GetFade(), nullptr);
    EXPECT_FALSE(pSteer->IsFadeListenerConnected());
    ASSERT_EQ(m_pFades->GetNumFades(), 1);
    EXPECT_EQ(m_pFades->GetFade(0)->GetFromColour().GetARGB(), 0xFF000000u);
    EXPECT_EQ(m_pFades->GetFade(0)->GetToColour().GetARGB(), 0x00000000u);

    // The first step past a second of water brings the unit back.
    pSteer->OnUpdate(kFrame);
    ASSERT_FALSE(pSteer->IsInWater());
    const TVector4& rBack = pSteer->GetPositionRef();
    EXPECT_NEAR(rBack.x, -3.0f, 1e-3f);
    EXPECT_NEAR(rBack.z, 2.0f, 1e-3f);
    EXPECT_NEAR(rBack.y, kFloorY, 0.05f);
    // The unit takes over the facing of the goal, which was given as (0, 0, 1).
    EXPECT_NEAR(pSteer->GetFacingRef().z, 1.0f, 1e-4f);
    EXPECT_EQ(pSteer->GetState(), APlayerSteer::STATE_WALKING);
    EXPECT_EQ(pSteer->GetJumpState(), APlayerSteer::JUMPSTATE_END);
    EXPECT_EQ(pSteer->GetClimbState(), APlayerSteer::CLIMBSTATE_NONE);
    EXPECT_TRUE(pControl->IsMovementEnabled());
    // The chase camera is re-aimed from in front of the unit at its pivot.
    EXPECT_NEAR(m_pChase->GetPivot().x, rBack.x, 1e-4f);
    // The offset is subtracted because y grows downwards: the pivot lies above the unit. The eye
    // has the same x and a larger z, which is in front of a unit facing +Z.
    EXPECT_NEAR(m_pChase->GetPivot().y, rBack.y - m_pChase->GetHeightOffset(), 1e-4f);
    EXPECT_NEAR(m_pChase->GetEyePosition().x, rBack.x, 1e-3f);
    EXPECT_GT(m_pChase->GetEyePosition().z, rBack.z + 1.0f);

    // In the landing phase with no air time, asking to jump again restarts it.
    EXPECT_TRUE(pSteer->SetMoveState(APlayerSteer::STATE_JUMPING));
    EXPECT_EQ(pSteer->GetState(), APlayerSteer::STATE_JUMPING);
    pSteer->GetKinematics3D()->SetAirTime(0.0f);
    // The same request twice in a row is refused as a rule, but with air time 0 it restarts the
    // jump. An air time of just 0.02, set below, is enough for the refusal.
    EXPECT_TRUE(pSteer->SetMoveState(APlayerSteer::STATE_JUMPING)) << "restarted";
    EXPECT_EQ(pSteer->GetState(), APlayerSteer::STATE_JUMPING);
    pSteer->GetKinematics3D()->SetAirTime(0.02f);
    EXPECT_FALSE(pSteer->SetMoveState(APlayerSteer::STATE_JUMPING));
    m_pUnits->Destroy(pUnit);
    // The fade back to clear may still be running. Left alone, it would break the check for
    // exactly one fade in the next pass.
    m_pFades->StopAllFades();
  }
}

// After its time in the water the unit is released and walks again, but x stays above 0, on the
// pond's side. Leaving the water state therefore does not depend on a goal being found.
TEST_F(PlayerTest, WithoutANetworkTheWaterRespawnLeavesTheUnitWhereItIs)
{
  AddMesh(Patch(-20.0f, -20.0f, 0.0f, 20.0f, kFloorY));
  AddMesh(Patch(0.0f, -20.0f, 20.0f, 20.0f, kFloorY + 0.5f, APlayerSteer::SURFACE_WATER));
  AddMesh(Patch(0.0f, -20.0f, 20.0f, 20.0f, kFloorY + 3.0f));
  AUnit* pUnit = SpawnPlayer(Point(-1.0f, kFloorY, 0.0f));
  APlayerSteer* pSteer = Steer(pUnit);
  pSteer->SetDirectControl(TTRUE);
  for (int i = 0; i < 60 && !pSteer->IsInWater(); i++)
  {
    pSteer->SetDesiredVelocity(TVector4(3.0f, 0.0f, 0.0f, 1.0f));
    pSteer->OnUpdate(kFrame);
  }
  ASSERT_TRUE(pSteer->IsInWater());
  Run(pSteer, 40);
  EXPECT_FALSE(pSteer->IsInWater());
  EXPECT_GT(pSteer->GetPositionRef().x, 0.0f) << "no goal to come back to";
  EXPECT_EQ(pSteer->GetState(), APlayerSteer::STATE_WALKING);
}

// The order of the passes matters. In the first the hunt lies on top of the play state and the
// respawn removes it; the second pushes nothing and relies on the play state then being current.
TEST_F(PlayerTest, ARespawnEndsATreasureHuntAndStepsTheBikeInPlay)
{
  AddMesh(Patch(-20.0f, -20.0f, 0.0f, 20.0f, kFloorY));
  AddMesh(Patch(0.0f, -20.0f, 20.0f, 20.0f, kFloorY + 0.5f, APlayerSteer::SURFACE_WATER));
  AddMesh(Patch(0.0f, -20.0f, 20.0f, 20.0f, kFloorY + 3.0f));
  UseNetwork("pond", OpenField({Goal(-3.0f, 2.0f, "water_respawn_goal")}));
  AGameStateController* pStates = new AGameStateController;
  pStates->Create();
  testsupport::TBikeRideState oBikes;
  testsupport::TGameServices oServices;
  pStates->PushState(new ASimState);
  for (bool bHunt : {true, false})
  {
    SCOPED_TRACE(bHunt);
    if (bHunt) pStates->PushState(new ATreasueHuntMicroGame);
    // A starting value that differs from the 0 a forced check leaves behind, so a check that ran
    // can be told from one that did not.
    oBikes.SetRackCheckTimer(1.0f);
    AUnit* pUnit = SpawnPlayer(Point(-1.0f, kFloorY, 0.0f));
    APlayerSteer* pSteer = Steer(pUnit);
    pSteer->SetDirectControl(TTRUE);
    for (int i = 0; i < 60 && !pSteer->IsInWater(); i++)
    {
      pSteer->SetDesiredVelocity(TVector4(3.0f, 0.0f, 0.0f, 1.0f));
      pSteer->OnUpdate(kFrame);
    }
    ASSERT_TRUE(pSteer->IsInWater());
    // No control component here to take the movement away.
    pSteer->SetDesiredVelocity(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
    Run(pSteer, 40);
    ASSERT_FALSE(pSteer->IsInWater());
    EXPECT_NEAR(pSteer->GetPositionRef().x, -3.0f, 1e-3f);
    EXPECT_TRUE(pStates->GetCurrentState()->IsA(&TGetClass(ASimState)));
    // The forced rack check runs only when the play state is the current
    // one: it starts the timer again.
    EXPECT_EQ(oBikes.GetRackCheckTimer(), bHunt ? 1.0f : 0.0f);
    m_pUnits->Destroy(pUnit);
    m_pFades->StopAllFades();
  }
  // The states are taken off the stack while the bike and service helpers still exist; those go at
  // the end of the function.
  pStates->ResetStack();
  pStates->OnDestroy();
  delete pStates;
}

// Y grows downwards, so kFloorY - 0.3 is above the floor. The order of the corners decides which
// way a one-sided face looks; swapping two of them would turn the face away from the unit.
TEST_F(PlayerTest, ALowStepIsClimbed)
{
  // The floor, then a step 0.3 up for z from 2: one-sided faces, the top
  // facing up and the riser facing the unit.
  AddMesh(Patch(-20.0f, -20.0f, 20.0f, 2.0f, kFloorY));
  collisiontest::MeshDesc oStep;
  const TVector3 a(-20.0f, kFloorY - 0.3f, 2.0f), b(20.0f, kFloorY - 0.3f, 2.0f), c(20.0f, kFloorY - 0.3f, 20.0f), d(-20.0f, kFloorY - 0.3f, 20.0f);
  oStep.AddTriangle(a, b, c);
  oStep.AddTriangle(a, c, d);
  const TVector3 e(-20.0f, kFloorY, 2.0f), f(20.0f, kFloorY, 2.0f);
  oStep.AddTriangle(e, f, b);
  oStep.AddTriangle(e, b, a);
  // One group spans all four triangles. It has to be added after them, because its size is read
  // from NumFaces at this moment.
  oStep.oGroups.push_back({oStep.NumFaces(), 0});
  AddMesh(oStep);
  AUnit* pUnit = SpawnPlayer(Point(0.0f, kFloorY, 0.0f));
  APlayerSteer* pSteer = Steer(pUnit);
  for (int i = 0; i < 60; i++)
  {
    pSteer->SetDesiredVelocity(TVector4(0.0f, 0.0f, 2.0f, 1.0f));
    pSteer->OnUpdate(kFrame);
  }
  EXPECT_GT(pSteer->GetPositionRef().z, 2.5f) << "over the step";
  EXPECT_NEAR(pSteer->GetPositionRef().y, kFloorY - 0.3f, 0.02f);
  EXPECT_EQ(pSteer->GetState(), APlayerSteer::STATE_WALKING);
  EXPECT_TRUE(pSteer->IsGrounded());
}

// The shake depends on two things: the speed of the unit, where 0.8 is too slow and 3 is enough,
// and whether the rustle cue is still playing. The unit keeps pushing against the bush for 30
// frames, so without the second condition the effects would pile up.
TEST_F(PlayerTest, BrushingABushFastShakesItOnceWhileItsRustlePlays)
{
  AddMesh(Patch(-20.0f, -20.0f, 20.0f, 20.0f, kFloorY));
  AParticleEffectManager& oEffects = *m_pEffects;
  oEffects.LoadParticleLibrary("fx");
  ASSERT_NE(g_pParticleLibrary, nullptr);
  g_pParticleLibrary->AddEffectType("bushhit", nullptr);
  struct Case
  {
    float fSpeed;
    bool bShakes;
  };
  for (const Case& rCase : {Case{0.8f, false}, Case{3.0f, true}})
  {
    SCOPED_TRACE(rCase.fSpeed);
    // The bush lives for one pass. The unit is destroyed at the end of the body, before the bush
    // goes out of scope.
    ACollisionObjectSimple oBush;
    ASSERT_TRUE(oBush.Create(Point(0.0f, kFloorY - 0.5f, 1.5f), 0.5f, 1.0f, 0.0f, APlayerSteer::BUSH_FLAG, TNULL));
    AUnit* pUnit = SpawnPlayer(Point(0.0f, kFloorY, 0.0f));
    APlayerSteer* pSteer = Steer(pUnit);
    const int iEffects = oEffects.GetNumEffects();
    const int iCues = m_pSound->GetNumCuesRequested();
    for (int i = 0; i < 30; i++)
    {
      pSteer->SetDesiredVelocity(TVector4(0.0f, 0.0f, rCase.fSpeed, 1.0f));
      pSteer->OnUpdate(kFrame);
    }
    EXPECT_LT(pSteer->GetPositionRef().z, 1.5f) << "the bush stops the unit";
    EXPECT_EQ(oEffects.GetNumEffects() - iEffects, rCase.bShakes ? 1 : 0) << "not again while the rustle plays";
    EXPECT_EQ(m_pSound->GetNumCuesRequested() - iCues, rCase.bShakes ? 1 : 0);
    if (rCase.bShakes)
    {
      EXPECT_EQ(m_pSound->GetLastCueRequested(), APlayerSteer::CUE_BUSH_HIT);
      // Once the rustle has ended, the next brush shakes it again.
      for (TINT32 h = 0; h < 32; h++)
        if (m_pSound->GetCueNumber(h) == APlayerSteer::CUE_BUSH_HIT) m_pSound->EndCue(h);
      // Backs the unit away so that the run that follows meets the bush afresh.
      pSteer->SetDesiredVelocity(TVector4(0.0f, 0.0f, -3.0f, 1.0f));
      Run(pSteer, 10);
      for (int i = 0; i < 20; i++)
      {
        pSteer->SetDesiredVelocity(TVector4(0.0f, 0.0f, rCase.fSpeed, 1.0f));
        pSteer->OnUpdate(kFrame);
      }
      // Counted from the start of the pass: one effect from the first brush and one from this one.
      EXPECT_EQ(oEffects.GetNumEffects() - iEffects, 2);
    }
    m_pUnits->Destroy(pUnit);
  }
}
