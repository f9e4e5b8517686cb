/*
 * Drives steers from outside, mostly through units spawned in a small test world, and checks what
 * reaches the kinematics behind them. Commands on a steer turn into calls on its kinematics, which
 * the test class records by name and in order. Other tests replace a unit's steer, save and load
 * it, and call it from script, where position and facing have to survive or the old steer has to
 * stay. Steers come from the world's pool, so free slots are compared to show that none is lost.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "FSM/AFunctionTable.h"
#include "FSM/ATaggedObjectRef.h"
#include "Game/UnitMovement/SteerTestClasses.h"
#include "Game/Units/UnitTestSupport.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/Steering/ASSeqSteer.h"
#include "UnitMovement/Steering/ASteerTraits.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "support/TAssertCounter.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using namespace unittest;

namespace {

// The w is compared as well, because steers hand out both positions and facings with a w of 1.
void ExpectVector(const TVector4& a_rActual, float a_fX, float a_fY, float a_fZ, float a_fW)
{
  EXPECT_FLOAT_EQ(a_rActual.x, a_fX);
  EXPECT_FLOAT_EQ(a_rActual.y, a_fY);
  EXPECT_FLOAT_EQ(a_rActual.z, a_fZ);
  EXPECT_FLOAT_EQ(a_rActual.w, a_fW);
}


}  // namespace

// The classes are 0 idle, 1 walk, 2 run and 3 sprint. A class is entered above one speed and left
// below a lower one, so a speed hovering at a limit does not make it flicker.
TEST(ASteer, SpeedClassMovesOneStepPerCall)
{
  ASteerTraits oTraits;
  oTraits.m_fMaxAesWalkSpeed = 1.0f;
  oTraits.m_fMaxAesRunSpeed = 2.0f;
  ATestKinematics oKinematics;
  ATestKinematicSteer oSteer;
  oSteer.SetTraits(&oTraits);
  // The kinematics are put in directly. UpdateSpeedClass then reads nothing but the aesthetic
  // speed set in the loop.
  oSteer.m_pKinematics = &oKinematics;

  // (aesthetic speed, class after the call), from idle.
  const std::pair<float, int> aSteps[] = {
      {0.2f, 1}, {0.2f, 1}, {0.04f, 0}, {0.1f, 0}, {0.11f, 1}, {1.5f, 2}, {0.95f, 2}, {2.5f, 3}, {1.85f, 3},
      // From sprint, below 0.9 W: run on one call, walk on the next, then idle only below 0.05.
      {0.5f, 2}, {0.5f, 1}, {0.05f, 1}, {0.0f, 0}, {5.0f, 1}, {5.0f, 2}, {5.0f, 3}, {5.0f, 3},
  };
  for (const auto& rStep : aSteps)
  {
    oKinematics.m_fAestheticSpeed = rStep.first;
    EXPECT_EQ(oSteer.UpdateSpeedClass(), rStep.second) << rStep.first;
  }

  // Without positive thresholds the class never passes walk.
  ASteerTraits oDefaults;
  oSteer.SetTraits(&oDefaults);
  // A new steer starts at idle again, while oSteer is still at sprint from the last step.
  ATestKinematicSteer oFresh;
  oFresh.SetTraits(&oDefaults);
  oFresh.m_pKinematics = &oKinematics;
  oKinematics.m_fAestheticSpeed = 50.0f;
  // At a speed of 50 the first call goes to walk and the second stays there, since default traits
  // give no limit to pass.
  EXPECT_EQ(oFresh.UpdateSpeedClass(), 1);
  EXPECT_EQ(oFresh.UpdateSpeedClass(), 1);
}

// A steer without kinematics must be usable by any caller: setters do nothing, numbers are zero,
// vectors are (0, 0, 0, 1) and most commands answer false. No assertion may fire on the way.
TEST(ASteer, WithoutKinematicsTheForwardersDoNothingAndAnswerNothing)
{
  testsupport::TAssertCounter oAsserts;
  ATestBareSteer oSteer;
  TVector4 vOut(9.0f, 9.0f, 9.0f, 9.0f);
  TVector3 vOut3(9.0f, 9.0f, 9.0f);
  EXPECT_FALSE(oSteer.SetPosition(TVector4(1.0f, 2.0f, 3.0f, 1.0f)));
  EXPECT_FALSE(oSteer.SetPositionVector3(TVector3(1.0f, 2.0f, 3.0f)));
  oSteer.SetDirection(TVector4::VEC_POSZ);
  oSteer.SetSpeed(3.0f);
  oSteer.SetDesiredSpeed(3.0f);
  oSteer.SetToCurrentFullDesiredSpeed();
  ExpectVector(oSteer.GetPositionRef(), 0.0f, 0.0f, 0.0f, 1.0f);
  ExpectVector(oSteer.GetFacingRef(), 0.0f, 0.0f, 0.0f, 1.0f);
  oSteer.GetVelocityPoint(vOut);
  ExpectVector(vOut, 0.0f, 0.0f, 0.0f, 1.0f);
  // Filled again, since the call before left the expected answer in it and would hide a missing
  // write.
  vOut.Set(9.0f, 9.0f, 9.0f, 9.0f);
  ExpectVector(oSteer.GetVelocity(vOut), 0.0f, 0.0f, 0.0f, 1.0f);
  ExpectVector(oSteer.PredictPosition(1.0f, vOut), 0.0f, 0.0f, 0.0f, 1.0f);
  ExpectVector(oSteer.GetGroundPosition(vOut), 0.0f, 0.0f, 0.0f, 1.0f);
  oSteer.GetPositionVector3(vOut3);
  EXPECT_EQ(vOut3.x, 0.0f);
  for (float fValue : {oSteer.GetSpeed(), oSteer.GetDesiredSpeed(), oSteer.GetSpeedRatio(), oSteer.GetAestheticSpeedRatio(),
                       oSteer.GetAestheticSpeed(), oSteer.GetTurnRate(), oSteer.GetSpeedForFactor(1.0f), oSteer.GetGroundHeight(),
                       oSteer.GetRadius()})
    EXPECT_EQ(fValue, 0.0f);
  EXPECT_FALSE(oSteer.Stop());
  EXPECT_FALSE(oSteer.StopAt(TVector3(1.0f, 0.0f, 0.0f)));
  EXPECT_FALSE(oSteer.StopFacing(TVector3(1.0f, 0.0f, 0.0f)));
  EXPECT_FALSE(oSteer.TurnTo(TVector3(1.0f, 0.0f, 0.0f)));
  EXPECT_FALSE(oSteer.SeekPoint(TVector4::VEC_POSX, 1.0f));
  EXPECT_FALSE(oSteer.SeekPointFacing(TVector4::VEC_POSX, TVector4::VEC_POSZ));
  EXPECT_FALSE(oSteer.IsSeeking());
  EXPECT_FALSE(oSteer.IsFacingDesired(0.5f));
  EXPECT_FALSE(oSteer.IsFacingDesiredClosely());
  EXPECT_FALSE(oSteer.GetSeekGoal(vOut3));
  EXPECT_FALSE(oSteer.FaceDirection(TVector4::VEC_POSZ));
  // True even here, unlike the other facing commands, so its result does not prove that the steer
  // has turned.
  EXPECT_TRUE(oSteer.SetRandomFacing());
  EXPECT_FALSE(oSteer.FaceCamera());
  EXPECT_FALSE(oSteer.OnUpdate(0.1f));
  EXPECT_EQ(oSteer.GetUnit(), nullptr);
  EXPECT_EQ(oSteer.GetKinematics(), nullptr);
  // Not zero, although GetRadius answers zero for the same steer.
  EXPECT_FLOAT_EQ(oSteer.GetHashRadius(), 0.01f);
  EXPECT_FLOAT_EQ(oSteer.GetSpeedFactor(), 1.0f);
  // The command and hook defaults.
  EXPECT_FALSE(oSteer.HasArrived() || oSteer.IsCommandSuccess() || oSteer.IsCommandFailure() || oSteer.IsCommandFinished() ||
               oSteer.Command_WanderPathfindingSpecific() || oSteer.Command_StandStill() || oSteer.ResumeMovement() ||
               oSteer.Command_SeekUnit(nullptr, 1.0f) || oSteer.IsDirectControl() || oSteer.GetIgnoreInvalidPosition() ||
               oSteer.UpdateMovementAnimation(nullptr, 1.0f));
  EXPECT_TRUE(oSteer.CanBeInterrupted());
  EXPECT_TRUE(oSteer.IsValidPosition(TVector4::VEC_ZERO));
  float fA = 7.0f, fB = 8.0f;
  EXPECT_FALSE(oSteer.GetModelTilt(fA, fB));
  // The output keeps its 7, so a caller must not read the tilt after a false.
  EXPECT_EQ(fA, 7.0f);
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}

// Every call that reaches the kinematics is recorded, so the tests can see both the order of a
// command's steps and that a refused command makes none.
TEST(ASteer, SeekingGoesThroughTheKinematicsUnlessThePointIsRejected)
{
  UnitWorld oWorld;
  KinematicUnit oUnit(oWorld, TypeBlock("dog", "ATestKinematicSteer").Block("ASteerTraits", BlockBuilder().Float("MaxSpeed", 4.0f)));
  ATestKinematicSteer& rSteer = *oUnit.m_pSteer;
  ATestKinematics& rKinematics = oUnit.m_oKinematics;
  // Half of the maximum speed of 4 from the type's traits gives the desired speed of 2 checked
  // below.
  rSteer.SetSpeedFactor(0.5f);

  EXPECT_TRUE(rSteer.SeekPoint(TVector4(3.0f, 0.0f, 4.0f, 1.0f), 0.25f));
  // The tolerance goes in before the goal and the speed last, so the goal is never sought with the
  // tolerance of an earlier command.
  EXPECT_EQ(rKinematics.m_oCalls,
            (std::vector<std::string>{"SetArrivalToleranceSq", "SeekPoint", "SetSlowOnApproach", "SetDesiredSpeed"}));
  EXPECT_FLOAT_EQ(rKinematics.m_fToleranceSq, 0.25f);
  EXPECT_FLOAT_EQ(rKinematics.m_fDesiredSpeed, 2.0f);
  EXPECT_TRUE(rKinematics.m_bSlowOnApproach);
  TVector3 vGoal;
  EXPECT_TRUE(rSteer.IsSeeking());
  EXPECT_TRUE(rSteer.GetSeekGoal(vGoal));
  EXPECT_FLOAT_EQ(vGoal.z, 4.0f);

  // A point the steer rejects changes nothing, unless invalid points are ignored.
  rKinematics.m_oCalls.clear();
  // The test steer rejects this point at x = -1. The check comes before the tolerance is set: the
  // 9 must not replace the 0.25 when nothing is sought.
  EXPECT_FALSE(rSteer.SeekPoint(TVector4(-1.0f, 0.0f, 0.0f, 1.0f), 9.0f));
  EXPECT_FALSE(rSteer.SeekPointFacing(TVector4(-1.0f, 0.0f, 0.0f, 1.0f), TVector4::VEC_POSZ));
  EXPECT_TRUE(rKinematics.m_oCalls.empty());
  EXPECT_FLOAT_EQ(rKinematics.m_fToleranceSq, 0.25f);
  rSteer.SetIgnoreInvalidPosition(TTRUE);
  EXPECT_TRUE(rSteer.SeekPointFacing(TVector4(-1.0f, 0.0f, 0.0f, 1.0f), TVector4::VEC_POSZ));
  // SeekPointFacing takes no tolerance, and the 0.25 of the earlier command is replaced by 0.01
  // rather than kept.
  EXPECT_FLOAT_EQ(rKinematics.m_fToleranceSq, 0.01f);
  EXPECT_FLOAT_EQ(rKinematics.m_vGoal.x, -1.0f);

  // Stopping and turning.
  rKinematics.m_oCalls.clear();
  EXPECT_TRUE(rSteer.Stop());
  EXPECT_TRUE(rSteer.StopAt(TVector3(5.0f, 6.0f, 7.0f)));
  EXPECT_TRUE(rSteer.TurnTo(TVector3(0.0f, 0.0f, -1.0f)));
  // The speed is set three times for the three commands, and both the new position and the desired
  // facing come after a SetSpeed.
  EXPECT_EQ(rKinematics.m_oCalls, (std::vector<std::string>{"StopSeeking", "SetSpeed", "SetSpeed", "SetPosition", "SetSpeed", "SetDesiredFacing"}));
  ExpectVector(rSteer.GetPositionRef(), 5.0f, 6.0f, 7.0f, 1.0f);
  // TurnTo sets the desired facing and leaves the current one as it is, so the steer is not facing
  // it yet.
  EXPECT_FALSE(rSteer.IsFacingDesiredClosely());
  EXPECT_FLOAT_EQ(rSteer.GetSpeedRatio(), 0.0f);
  rSteer.SetSpeed(2.0f);
  // A speed of 2 out of the maximum of 4.
  EXPECT_FLOAT_EQ(rSteer.GetSpeedRatio(), 0.5f);
  TVector4 vVelocity;
  rSteer.GetVelocityPoint(vVelocity);
  // The velocity is the facing, +X, times the speed of 2, with a w of 1 as for a point.
  ExpectVector(vVelocity, 2.0f, 0.0f, 0.0f, 1.0f);
}

TEST(ASteer, FacingCommands)
{
  UnitWorld oWorld;
  KinematicUnit oUnit(oWorld, TypeBlock("dog", "ATestKinematicSteer"));
  ATestKinematicSteer& rSteer = *oUnit.m_pSteer;
  ATestKinematics& rKinematics = oUnit.m_oKinematics;
  rSteer.SetPosition(TVector4(1.0f, 0.0f, 1.0f, 1.0f));

  // Within about 0.0316 horizontally, or straight above: no change.
  rKinematics.m_oCalls.clear();
  // The offset of 0.03 has a square of 0.0009, below the limit of about 0.001. The height of -50
  // is ignored, otherwise the point would count as far away.
  EXPECT_FALSE(rSteer.FaceTowards(TVector4(1.03f, -50.0f, 1.0f, 1.0f)));
  EXPECT_TRUE(rKinematics.m_oCalls.empty());
  EXPECT_TRUE(rSteer.FaceTowards(TVector4(1.0f, -50.0f, 4.0f, 1.0f)));
  // Three units off along z gives a unit vector along +Z, again without the height.
  ExpectVector(rSteer.GetFacingRef(), 0.0f, 0.0f, 1.0f, 1.0f);

  // Facing a unit only starts the turn, and answers false.
  AUnitType* pPostType = oWorld.MakeType(TypeBlock("post"));
  AUnit* pPost = oWorld.Spawn(pPostType, TVector4(-3.0f, 2.0f, 1.0f, 1.0f));
  EXPECT_FALSE(rSteer.Command_FaceUnit(pPost));
  // From x = 1 to x = -3 at the same z is straight along -X. The difference in height is dropped
  // here too.
  ExpectVector(rKinematics.m_vDesiredFacing, -1.0f, 0.0f, 0.0f, 1.0f);
  // The facing is still the one from FaceTowards, which turns at once, while Command_FaceUnit
  // leaves the turning to the kinematics.
  ExpectVector(rSteer.GetFacingRef(), 0.0f, 0.0f, 1.0f, 1.0f);
  EXPECT_FALSE(rSteer.Command_FaceUnit(nullptr));

  // Random facings are horizontal unit vectors.
  for (int i = 0; i < 20; i++)
  {
    EXPECT_TRUE(rSteer.SetRandomFacing());
    const TVector4& rFacing = rSteer.GetFacingRef();
    EXPECT_FLOAT_EQ(rFacing.y, 0.0f);
    EXPECT_NEAR(rFacing.MagnitudeSq(), 1.0f, 1e-5f);
  }

  // The camera: its matrix's translation.
  ACameraManager oCameras;
  testsupport::TGameServices oServices;
  oCameras.GetCurrentCamera()->SetPosition(TVector4(5.0f, -2.0f, 1.0f, 1.0f));
  EXPECT_TRUE(rSteer.FaceCamera());
  // From (1, 0, 1) to the camera at (5, -2, 1) is +X once the height is left out.
  ExpectVector(rSteer.GetFacingRef(), 1.0f, 0.0f, 0.0f, 1.0f);
}

// The lowest flag bit is direct control and the next one is ignoring invalid positions. The resume
// count shows when the steer's own movement is started again.
TEST(ACommonSteer, DirectControlEndsOnceAndResumesTheSteersOwnMovement)
{
  ATestKinematicSteer oSteer;
  oSteer.SetIgnoreInvalidPosition(TTRUE);
  oSteer.SetDirectControl(TFALSE);
  // Ending direct control that was not on changes nothing: the other bit stays and nothing
  // resumes.
  EXPECT_EQ(oSteer.GetFlagBits(), 0x2u);
  EXPECT_EQ(oSteer.m_iResumes, 0);

  oSteer.SetDirectControl(TTRUE);
  oSteer.SetDirectControl(TTRUE);
  EXPECT_EQ(oSteer.GetFlagBits(), 0x3u);
  EXPECT_TRUE(oSteer.IsDirectControl());
  oSteer.SetDirectControl(TFALSE);
  // A real end clears both bits, so ignoring invalid positions does not outlast direct control.
  // Switching it on twice still needs one end and gives one resume.
  EXPECT_EQ(oSteer.GetFlagBits(), 0x0u);
  EXPECT_EQ(oSteer.m_iResumes, 1);

  // Leaving an interaction ends direct control; joining one does not start it.
  oSteer.OnInteractionChanged(TTRUE);
  EXPECT_FALSE(oSteer.IsDirectControl());
  oSteer.SetDirectControl(TTRUE);
  oSteer.OnInteractionChanged(TFALSE);
  EXPECT_FALSE(oSteer.IsDirectControl());
  // The second resume comes from leaving the interaction, which ends direct control in the same
  // way as the setter.
  EXPECT_EQ(oSteer.m_iResumes, 2);
}

// The radius of the collision data goes before the one in the traits, which serves when the type
// has no collision data.
TEST(ACommonSteer, RadiusAndAreas)
{
  UnitWorld oWorld;
  const BlockBuilder oTraits = BlockBuilder().Float("Radius", 2.0f);
  KinematicUnit oWithCollision(
      oWorld, TypeBlock("a", "ATestKinematicSteer").Block("ASteerTraits", oTraits).Block("AUnitCollisionComponentData", BlockBuilder().Float("CollisionRadius", 0.5f)));
  KinematicUnit oWithout(oWorld, TypeBlock("b", "ATestKinematicSteer").Block("ASteerTraits", oTraits));
  EXPECT_FLOAT_EQ(oWithCollision.m_pSteer->GetRadius(), 0.5f);
  EXPECT_FLOAT_EQ(oWithout.m_pSteer->GetRadius(), 2.0f);

  AUnitType* pBallType = oWorld.MakeType(TypeBlock("ball", "ATestBareSteer"));
  AUnit* pBall = oWorld.Spawn(pBallType);
  ASSERT_NE(pBall, nullptr);
  ATestKinematicSteer& rA = *oWithCollision.m_pSteer;
  ATestKinematicSteer& rB = *oWithout.m_pSteer;
  // The ball has a bare steer and counts as being in the same area, whereas two kinematic units
  // without areas do not, as the next line shows.
  EXPECT_TRUE(rA.IsInSameOrLinkedArea(pBall));
  EXPECT_FALSE(rA.IsInSameOrLinkedArea(oWithout.m_pUnit));

  // Network records hold 32-bit addresses: the links live on the engine heap.
  std::unique_ptr<AInteriorAreaLink[]> aLinks(new AInteriorAreaLink[2]{{4, 1.0f}, {7, 2.0f}});
  // Zeroed, so that areas without links have a count of zero and no pointer to follow.
  AInteriorArea oArea3 = {}, oArea7 = {}, oOther3 = {}, oArea5 = {};
  oArea3.m_iIndex = 3;
  oArea3.m_iNumLinks = 2;
  oArea3.m_pLinks = aLinks.get();
  oArea7.m_iIndex = 7;
  oOther3.m_iIndex = 3;
  oArea5.m_iIndex = 5;
  rA.m_pArea = &oArea3;
  // One known area is not enough: the other unit has none yet, so the answer stays false.
  EXPECT_FALSE(rA.IsInSameOrLinkedArea(oWithout.m_pUnit));
  struct Case
  {
    AInteriorArea* m_pOther;
    bool m_bExpected;
  };
  // Areas are compared by index and not by address, so another object with index 3 is the same
  // area. Index 7 is reached through the second link, and 5 is neither the same nor linked.
  for (const Case& rCase : {Case{&oOther3, true}, Case{&oArea7, true}, Case{&oArea5, false}})
  {
    rB.m_pArea = rCase.m_pOther;
    EXPECT_EQ(rA.IsInSameOrLinkedArea(oWithout.m_pUnit), rCase.m_bExpected) << rCase.m_pOther->m_iIndex;
  }
  EXPECT_EQ(oArea3.FindLink(7), &aLinks[1]);
  // FindLink looks through the links alone. An area does not find its own index there, so the
  // same-area case needs its own comparison.
  EXPECT_EQ(oArea3.FindLink(3), nullptr);
}

// The unit is given a speed, a facing, a speed factor and a walking class first, so that what is
// carried over can be told from what is reset.
TEST(AStationarySteer, ASwitchedUnitKeepsItsPlaceAndStandsStill)
{
  UnitWorld oWorld;
  testsupport::TAssertCounter oAsserts;
  KinematicUnit oUnit(oWorld, TypeBlock("sheep", "ATestKinematicSteer")
                                  .Block("ASteerTraits", BlockBuilder().Float("AnimatedWalkSpeed", 1.0f).Float("AnimatedRunSpeed", 3.0f)));
  const TVector4 vPosition(12.25f, -1.5f, 7.125f, 1.0f);
  const TVector4 vFacing(0.6f, 0.0f, -0.8f, 1.0f);
  oUnit.m_pSteer->SetPosition(vPosition);
  oUnit.m_pSteer->SetDirection(vFacing);
  oUnit.m_pSteer->SetSpeed(3.0f);
  oUnit.m_pSteer->SetSpeedFactor(0.75f);
  oUnit.m_oKinematics.m_fAestheticSpeed = 3.0f;
  oUnit.m_pSteer->UpdateSpeedClass();
  // One call from idle gives walk at most, even at a speed of 3.
  EXPECT_EQ(oUnit.m_pSteer->GetSpeedClass(), 1);
  const int iFreeSmall = CountFreeSlots(oWorld.SteerPool().GetSmallPool());

  ASSERT_TRUE(oUnit.m_pUnit->SetSteerType(&TGetClass(AStationarySteer)));
  // The old steer has been replaced, so the fixture's pointer to it must not be used any more.
  // From here the steer is read from the unit.
  oUnit.m_pSteer = nullptr;
  ASteer* pSteer = oUnit.m_pUnit->GetSteer();
  ASSERT_TRUE(pSteer->IsExactly(&TGetClass(AStationarySteer)));
  // The count is the same as before the switch: the new steer took a small slot and the old one
  // gave its own back.
  EXPECT_EQ(CountFreeSlots(oWorld.SteerPool().GetSmallPool()), iFreeSmall);
  EXPECT_TRUE(pSteer->GetPositionRef().IsEqual(vPosition));
  EXPECT_TRUE(pSteer->GetFacingRef().IsEqual(vFacing));
  EXPECT_EQ(pSteer->GetUnit(), oUnit.m_pUnit);
  EXPECT_FLOAT_EQ(pSteer->GetSpeedFactor(), 0.75f);
  // The speed factor is carried over, but the class starts at idle again and, with no speed to
  // show, stays there.
  EXPECT_EQ(pSteer->GetSpeedClass(), 0);
  EXPECT_EQ(pSteer->UpdateSpeedClass(), 0);
  for (float fValue : {pSteer->GetSpeed(), pSteer->GetDesiredSpeed(), pSteer->GetAestheticSpeed(), pSteer->GetSpeedRatio(),
                       pSteer->GetTurnRate(), pSteer->GetSpeedForFactor(1.0f)})
    EXPECT_EQ(fValue, 0.0f);

  // Motion requests are accepted and ignored; only a turn faces at once.
  pSteer->SetSpeed(5.0f);
  EXPECT_TRUE(pSteer->StopAt(TVector3(0.0f, 0.0f, 0.0f)));
  // Accepted with true, yet the facing does not change: the check below still finds the one from
  // before the switch.
  EXPECT_TRUE(pSteer->StopFacing(TVector3(1.0f, 0.0f, 0.0f)));
  EXPECT_TRUE(pSteer->Stop());
  EXPECT_TRUE(pSteer->GetPositionRef().IsEqual(vPosition));
  EXPECT_TRUE(pSteer->GetFacingRef().IsEqual(vFacing));
  EXPECT_EQ(pSteer->GetSpeed(), 0.0f);
  EXPECT_TRUE(pSteer->IsCommandFinished());
  EXPECT_TRUE(pSteer->IsFacingDesiredClosely());
  EXPECT_FALSE(pSteer->IsSeeking());
  // The ground height is simply the y of the position.
  EXPECT_FLOAT_EQ(pSteer->GetGroundHeight(), -1.5f);
  TVector4 vOut;
  // With no speed, ten seconds ahead is still the same place.
  EXPECT_TRUE(pSteer->PredictPosition(10.0f, vOut).IsEqual(vPosition));
  EXPECT_TRUE(pSteer->TurnTo(TVector3(0.0f, 0.0f, 1.0f)));
  ExpectVector(pSteer->GetFacingRef(), 0.0f, 0.0f, 1.0f, 1.0f);
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}

// Three ways for a steer not to come about: a refused switch, an unknown class name and a refused
// spawn. The free slots are checked after the first and at the end.
TEST(AStationarySteer, ARefusedTakeOverKeepsTheOldSteer)
{
  UnitWorld oWorld;
  AUnitType* pType = oWorld.MakeType(TypeBlock("rock"));
  AUnit* pUnit = oWorld.Spawn(pType, TVector4(1.0f, 2.0f, 3.0f, 1.0f));
  ASSERT_NE(pUnit, nullptr);
  ASteer* pOld = pUnit->GetSteer();
  EXPECT_TRUE(pOld->IsExactly(&TGetClass(AStationarySteer)));
  const int iFreeSmall = CountFreeSlots(oWorld.SteerPool().GetSmallPool());

  // The switch is static and affects all steers of the test class, so it is set back straight
  // after the call.
  ATestKinematicSteer::ms_bAccept = TFALSE;
  EXPECT_FALSE(pUnit->SetSteerType(&TGetClass(ATestKinematicSteer)));
  ATestKinematicSteer::ms_bAccept = TTRUE;
  EXPECT_EQ(pUnit->GetSteer(), pOld);
  // The refused steer had its slot for a moment and has returned it, while the old one stays in
  // place with the same address.
  EXPECT_EQ(CountFreeSlots(oWorld.SteerPool().GetSmallPool()), iFreeSmall);

  // A type naming no steer class that exists gets the stationary steer too.
  AUnitType* pOdd = oWorld.MakeType(TypeBlock("odd", "NoSuchSteer"));
  AUnit* pOddUnit = oWorld.Spawn(pOdd);
  ASSERT_NE(pOddUnit, nullptr);
  EXPECT_TRUE(pOddUnit->GetSteer()->IsExactly(&TGetClass(AStationarySteer)));
  EXPECT_EQ(pOddUnit->GetSteerTraits(), ASteerTraits::GetDefault());

  // A steer that refuses to initialise fails the spawn and goes back.
  ATestKinematicSteer::ms_bAccept = TFALSE;
  AUnitType* pRefusing = oWorld.MakeType(TypeBlock("refusing", "ATestKinematicSteer"));
  EXPECT_EQ(oWorld.Spawn(pRefusing), nullptr);
  ATestKinematicSteer::ms_bAccept = TTRUE;
  // One slot fewer than before, taken by the odd unit's stationary steer. The refused spawn has
  // left nothing behind.
  EXPECT_EQ(CountFreeSlots(oWorld.SteerPool().GetSmallPool()), iFreeSmall - 1);
}

// The record is eight floats, first the position and then the facing, with w included in both.
TEST(ASteer, SaveAndLoadRoundTripThroughThirtyTwoBytes)
{
  UnitWorld oWorld;
  AUnitType* pType = oWorld.MakeType(TypeBlock("goat"));
  AUnit* pSaved = oWorld.Spawn(pType, TVector4(1.5f, -2.0f, 300.25f, 1.0f), TVector4(0.0f, 0.0f, -1.0f, 1.0f));
  AUnit* pLoaded = oWorld.Spawn(pType);
  ASSERT_TRUE(pSaved && pLoaded);

  TUINT8 aBytes[40];
  // The pattern fills 8 bytes more than the record needs, so a write past the 32 bytes would
  // change byte 32.
  memset(aBytes, 0xCD, sizeof(aBytes));
  AHackedQuickSave::Buffer oWrite(aBytes, sizeof(aBytes));
  pSaved->GetSteer()->SaveState(&oWrite);
  EXPECT_EQ(oWrite.GetCursor(), 32u);
  EXPECT_FALSE(oWrite.HasOverflowed());
  float afValues[8];
  memcpy(afValues, aBytes, 32);
  const float afExpected[8] = {1.5f, -2.0f, 300.25f, 1.0f, 0.0f, 0.0f, -1.0f, 1.0f};
  for (int i = 0; i < 8; i++) EXPECT_EQ(afValues[i], afExpected[i]) << i;
  EXPECT_EQ(aBytes[32], 0xCD);

  // The reading buffer is limited to the record, so a read of more than 32 bytes could not go
  // unnoticed into the pattern behind it.
  AHackedQuickSave::Buffer oRead(aBytes, 32);
  pLoaded->GetSteer()->LoadState(&oRead);
  EXPECT_EQ(oRead.GetCursor(), 32u);
  EXPECT_TRUE(pLoaded->GetSteer()->GetPositionRef().IsEqual(pSaved->GetSteer()->GetPositionRef()));
  EXPECT_TRUE(pLoaded->GetSteer()->GetFacingRef().IsEqual(pSaved->GetSteer()->GetFacingRef()));

  // Loading goes through the steer's own setters: a scripted-sequence steer
  // that was moving stops.
  ASSERT_TRUE(pLoaded->SetSteerType(&TGetClass(ASSeqSteer)));
  pLoaded->GetSteer()->SetSpeed(4.0f);
  // The same bytes are read again from the start. The earlier load left the cursor at the end.
  oRead.SetCursor(0);
  pLoaded->GetSteer()->LoadState(&oRead);
  // The sequence steer sets its speed to zero whenever its position is set, so the 4 from before
  // cannot survive the load.
  EXPECT_EQ(pLoaded->GetSteer()->GetSpeed(), 0.0f);

  // A buffer too short for the record is not written past: the value that
  // does not fit is refused and the cursor stands at the end.
  TUINT8 aShort[31];
  // Seven floats take 28 bytes and leave 3, one too few for the last value.
  AHackedQuickSave::Buffer oShort(aShort, sizeof(aShort));
  pSaved->GetSteer()->SaveState(&oShort);
  EXPECT_TRUE(oShort.HasOverflowed());
  EXPECT_EQ(oShort.GetCursor(), 31u);
}

// The steer is placed by its caller and has no kinematics moving it, so arrival changes only when
// SetPosition brings it near the goal or a new goal is set.
TEST(ASSeqSteer, RemembersTheGoalWithoutMoving)
{
  UnitWorld oWorld;
  AUnitType* pType = oWorld.MakeType(TypeBlock("actor", "ASSeqSteer"));
  AUnit* pUnit = oWorld.Spawn(pType, TVector4(4.0f, 4.0f, 4.0f, 1.0f), TVector4::VEC_POSZ);
  ASSERT_NE(pUnit, nullptr);
  ASteer* pSteer = pUnit->GetSteer();
  ASSERT_TRUE(pSteer->IsExactly(&TGetClass(ASSeqSteer)));
  // It starts at the origin facing +X until the sequence places it.
  ExpectVector(pSteer->GetPositionRef(), 0.0f, 0.0f, 0.0f, 1.0f);
  ExpectVector(pSteer->GetFacingRef(), 1.0f, 0.0f, 0.0f, 1.0f);
  // Without a goal it counts as arrived, so a script waiting for arrival does not hang before the
  // first command.
  EXPECT_TRUE(pSteer->HasArrived());

  EXPECT_TRUE(pSteer->SeekPoint(TVector4(10.0f, 0.0f, 0.0f, 1.0f), 1.0f));
  ExpectVector(pSteer->GetPositionRef(), 0.0f, 0.0f, 0.0f, 1.0f);
  EXPECT_FALSE(pSteer->HasArrived());
  EXPECT_FALSE(pSteer->IsCommandFinished());
  pSteer->SetPosition(TVector4(10.0f, 1.5f, 0.0f, 1.0f));
  // Only the height differs, by 1.5, and that is enough to miss the tolerance of 1. Arrival is
  // measured in all three axes.
  EXPECT_FALSE(pSteer->HasArrived());
  pSteer->SetPosition(TVector4(10.0f, 0.5f, 0.5f, 1.0f));
  // Now 0.5 off in y and in z, a squared distance of 0.5, which is within 1.
  EXPECT_TRUE(pSteer->HasArrived());
  EXPECT_TRUE(pSteer->IsCommandFinished());

  pSteer->SetSpeed(3.0f);
  EXPECT_FLOAT_EQ(pSteer->GetAestheticSpeed(), 3.0f);
  pSteer->SetPosition(TVector4(1.0f, 1.0f, 1.0f, 1.0f));
  // Setting a position also stops the steer. A caller that wants both has to set the speed
  // afterwards.
  EXPECT_EQ(pSteer->GetSpeed(), 0.0f);
  // This variant is refused, unlike SetPosition with four components, and the matching getter
  // below leaves its output untouched.
  EXPECT_FALSE(pSteer->SetPositionVector3(TVector3(5.0f, 5.0f, 5.0f)));
  EXPECT_TRUE(pSteer->TurnTo(TVector3(0.0f, 0.0f, 1.0f)));
  // TurnTo answers true but the facing is still +X, so its result does not mean that a turn took
  // place.
  ExpectVector(pSteer->GetFacingRef(), 1.0f, 0.0f, 0.0f, 1.0f);
  TVector3 vUntouched(9.0f, 9.0f, 9.0f);
  pSteer->GetPositionVector3(vUntouched);
  EXPECT_EQ(vUntouched.x, 9.0f);
  EXPECT_FALSE(static_cast<ACommonSteer*>(pSteer)->SetDesiredVelocity(TVector4::VEC_POSX));
}

// Script functions live in a table filled by Initialize and emptied by Deinitialize. The instance
// is looked up from the unit at each call, so a script keeps working after the unit's steer has
// been replaced.
TEST(ASteer, ScriptCallsOnAUnitReachItsCurrentSteer)
{
  UnitWorld oWorld;
  testsupport::TAssertCounter oAsserts;
  TGetClass(ASteer).Initialize();
  AFunctionTable& rTable = ASteer::ms_oFunctionTable;
  EXPECT_EQ(rTable.GetNumFunctions(), 21);
  EXPECT_STREQ(rTable.GetName().GetString(), "asteer");

  AUnitType* pType = oWorld.MakeType(TypeBlock("pony"));
  AUnit* pUnit = oWorld.Spawn(pType);
  ASSERT_NE(pUnit, nullptr);
  ATaggedObjectRef oContext(ATaggedObjectRef::Tag_Unit, pUnit);

  // Finds a function by name, asks the table for the instance behind the unit and calls it. The
  // instance has to be the unit's current steer each time. A failed ASSERT in here leaves the
  // lambda alone, and the test goes on with the next call.
  auto fCall = [&](const char* a_szName, std::vector<PPropertyValue> a_oArgs, PPropertyValue* a_pResult) {
    AFunction* pFunction = rTable.FindFunction(TPString8(a_szName));
    ASSERT_NE(pFunction, nullptr) << a_szName;
    EXPECT_TRUE(pFunction->IsMethod());
    PProperties::PPropertyValueArray oArgs(a_oArgs.data(), TINT32(a_oArgs.size()));
    void* pInstance = rTable.GetInstance(&oContext);
    ASSERT_EQ(pInstance, static_cast<void*>(pUnit->GetSteer()));
    pFunction->Call(pInstance, a_pResult, oArgs);
  };

  // The second argument is an integer on purpose: it has to arrive as 2.0 in a function that takes
  // floats.
  fCall("setpositionxyz", {PPropertyValue(1.0f), PPropertyValue(2), PPropertyValue(3.5f)}, nullptr);
  ExpectVector(pUnit->GetSteer()->GetPositionRef(), 1.0f, 2.0f, 3.5f, 1.0f);

  ASSERT_TRUE(pUnit->SetSteerType(&TGetClass(ASSeqSteer)));
  // The same context is used after the switch. A stored pointer to the old steer would fail here.
  fCall("setpositionxyz", {PPropertyValue(-4.0f), PPropertyValue(5.0f), PPropertyValue(6.0f)}, nullptr);
  EXPECT_TRUE(pUnit->GetSteer()->IsExactly(&TGetClass(ASSeqSteer)));
  ExpectVector(pUnit->GetSteer()->GetPositionRef(), -4.0f, 5.0f, 6.0f, 1.0f);

  // Results come back as script values; virtual functions run the current steer's own.
  PPropertyValue oResult;
  fCall("getpositiony", {}, &oResult);
  EXPECT_TRUE(oResult == 5.0f);
  fCall("hasarrived", {}, &oResult);
  // True because the sequence steer has no goal yet. The answer comes from its own override, since
  // a bare steer answers false.
  EXPECT_TRUE(oResult == true);
  fCall("iscommandsuccess", {}, &oResult);
  EXPECT_TRUE(oResult == false);
  fCall("gettargetedunit", {}, &oResult);
  EXPECT_EQ(oResult.GetPointer(), nullptr);
  fCall("setfacingfrompartsxyz", {PPropertyValue(0.0f), PPropertyValue(0.0f), PPropertyValue(-1.0f)}, nullptr);
  ExpectVector(pUnit->GetSteer()->GetFacingRef(), 0.0f, 0.0f, -1.0f, 1.0f);

  // Only a unit context has a steer.
  ATaggedObjectRef oNotAUnit(ATaggedObjectRef::Tag_UnitComponent, pUnit);
  EXPECT_EQ(rTable.GetInstance(&oNotAUnit), nullptr);
  EXPECT_EQ(rTable.GetInstance(nullptr), nullptr);

  // Taken down again so that the static table is empty for whatever runs next. Looking up a
  // function afterwards gives null.
  TGetClass(ASteer).Deinitialize();
  EXPECT_EQ(rTable.GetNumFunctions(), 0);
  EXPECT_EQ(rTable.FindFunction(TPString8("setpositionxyz")), nullptr);
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}
