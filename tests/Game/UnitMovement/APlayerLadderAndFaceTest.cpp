// Entering a ladder: the accepted climb with its rung-aligned foot, the
// refusals, the "mweed" tops, the first climb updates and leaving the climb;
// the facial component's look targets and look states; the unit-action
// node that links once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Game/Player/PlayerTestSupport.h"
#include "Units/Components/AUnitFacialComponent.h"
#include "Units/Components/AUnitFacialComponentData.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitActionReceiver.h"

using namespace Vorlen;
using namespace playertest;

namespace {

// A ladder area around the origin: its foot at the floor, its top 5 higher
// and 1 along +Z, its exit 1 further along +Z.
fixtures::Network LadderNetwork(const std::string& a_rName)
{
  fixtures::Network oNetwork;
  oNetwork.oAreas.push_back(navtest::Box(-1.0f, -1.0f, 1.0f, 1.0f, a_rName, 0.0f, AInteriorArea::FLAG_SPECIAL));
  oNetwork.oAreas.push_back(navtest::Box(-10.0f, -10.0f, 10.0f, -1.0f, "yard"));
  fixtures::NetworkSpecial oLadder;
  oLadder.iKey = 0;
  oLadder.fValue = kFloorY;
  oLadder.oPoints = {{0.0f, kFloorY - 5.0f, 1.0f, 1.0f}, {0.0f, kFloorY - 5.0f, 2.0f, 1.0f}};
  oNetwork.oSpecials = {oLadder};
  return oNetwork;
}

}  // namespace

TEST_F(PlayerTest, AClimbIsAcceptedInALadderAreaWalkingTowardsTheLadder)
{
  AddMesh(Patch(-10.0f, -10.0f, 10.0f, 10.0f, kFloorY));
  UseNetwork("ladder", LadderNetwork("ladder1"));
  AUnit* pUnit = SpawnPlayer(Point(0.0f, kFloorY, -0.5f));
  APlayerSteer* pSteer = Steer(pUnit);
  ASSERT_NE(pSteer->GetCurrentArea(), nullptr);

  // Standing still: no climb.
  EXPECT_FALSE(pSteer->SetMoveState(APlayerSteer::STATE_CLIMBING));
  pSteer->SetDesiredVelocity(TVector4(0.0f, 0.0f, 0.5f, 1.0f));
  pSteer->OnUpdate(kFrame);
  ASSERT_GT(pSteer->GetSpeed(), 0.0f);
  ASSERT_TRUE(pSteer->SetMoveState(APlayerSteer::STATE_CLIMBING));
  EXPECT_EQ(pSteer->GetState(), APlayerSteer::STATE_CLIMBING);
  EXPECT_EQ(pSteer->GetClimbState(), APlayerSteer::CLIMBSTATE_SEEK);
  // Asking again for the state it is in is refused; nothing changes.
  EXPECT_FALSE(pSteer->SetMoveState(APlayerSteer::STATE_CLIMBING));
  EXPECT_EQ(pSteer->GetClimbState(), APlayerSteer::CLIMBSTATE_SEEK);

  // The foot is raised so that whole rungs end at the exit.
  const float fToExit = std::sqrt(5.0f * 5.0f + 2.0f * 2.0f);
  float h = std::fmod(fToExit, 0.934f) - 0.467f;
  if (h < 0.0f) h += 0.467f;
  EXPECT_NEAR(pSteer->GetLadderBase().y, kFloorY - h, 1e-4f);
  EXPECT_EQ(pSteer->GetLadderBase().x, 0.0f);
  EXPECT_EQ(pSteer->GetLadderTop().z, 1.0f);
  EXPECT_EQ(pSteer->GetLadderExit().z, 2.0f);
  // The camera may turn a quarter turn to either side of the ladder (+Z).
  EXPECT_TRUE(m_pChase->HasYawLimits());
  EXPECT_NEAR(m_pChase->GetYawMin(), 0.0f, 1e-5f);
  EXPECT_NEAR(m_pChase->GetYawMax(), 3.1415927f, 1e-5f);

  // Pushing towards the ladder at its foot: attached at the foot, then on.
  pSteer->UpdateClimb(kFrame);
  EXPECT_EQ(pSteer->GetClimbState(), APlayerSteer::CLIMBSTATE_ATTACH);
  pSteer->UpdateClimb(kFrame);
  EXPECT_EQ(pSteer->GetClimbState(), APlayerSteer::CLIMBSTATE_MOVE);
  EXPECT_TRUE(pSteer->IsActionNodeLinked());
  EXPECT_NEAR(pSteer->GetPositionRef().y, pSteer->GetLadderBase().y, 1e-4f);
  EXPECT_NEAR(pSteer->GetFacingRef().z, 1.0f, 1e-5f);
  EXPECT_GE(std::fabs(pSteer->GetLastClimbSpeed()), 0.5f);
  EXPECT_LE(std::fabs(pSteer->GetLastClimbSpeed()), 2.0f);

  // Ending the climb walks again and lets go of the ladder.
  EXPECT_TRUE(pSteer->EndMoveState(APlayerSteer::STATE_CLIMBING));
  EXPECT_EQ(pSteer->GetState(), APlayerSteer::STATE_WALKING);
  EXPECT_EQ(pSteer->GetClimbState(), APlayerSteer::CLIMBSTATE_NONE);
  EXPECT_FALSE(pSteer->IsActionNodeLinked());
}

// A player without a body has no climbing animations to wait for: pushed
// up, he climbs, leaves the ladder at its top and lands at its exit.
TEST_F(PlayerTest, APlayerWithoutABodyClimbsToTheTopAndStepsOff)
{
  AddMesh(Patch(-10.0f, -10.0f, 10.0f, 10.0f, kFloorY));
  UseNetwork("ladder_bodiless", LadderNetwork("ladder1"));
  AUnit* pUnit = SpawnPlayer(Point(0.0f, kFloorY, -0.5f));
  APlayerSteer* pSteer = Steer(pUnit);
  ASSERT_FALSE(pUnit->IsA(&TGetClass(AAnimatedUnit)) && static_cast<AAnimatedUnit*>(pUnit)->GetAnimatableObject());
  pSteer->SetDesiredVelocity(TVector4(0.0f, 0.0f, 0.5f, 1.0f));
  pSteer->OnUpdate(kFrame);
  ASSERT_TRUE(pSteer->SetMoveState(APlayerSteer::STATE_CLIMBING));
  float fHighest = pSteer->GetPositionRef().y;
  int iFrames = 0;
  for (; iFrames < 900 && pSteer->GetState() == APlayerSteer::STATE_CLIMBING; iFrames++)
  {
    pSteer->SetDesiredVelocity(TVector4(0.0f, 0.0f, 0.5f, 1.0f));
    pSteer->UpdateClimb(kFrame);
    fHighest = std::min(fHighest, pSteer->GetPositionRef().y);
  }
  EXPECT_NE(pSteer->GetState(), APlayerSteer::STATE_CLIMBING) << "still on the ladder after " << iFrames << " frames";
  EXPECT_LT(fHighest, kFloorY - 4.0f);
  EXPECT_NEAR(pSteer->GetPositionRef().z, pSteer->GetLadderExit().z, 1e-3f);
  EXPECT_NEAR(pSteer->GetPositionRef().y, pSteer->GetLadderExit().y, 1e-3f);
}

TEST_F(PlayerTest, AClimbIsRefusedFacingAwayFarFromTheLadderOrOutsideLadderAreas)
{
  AddMesh(Patch(-10.0f, -10.0f, 10.0f, 10.0f, kFloorY));
  UseNetwork("ladder", LadderNetwork("ladder1"));
  struct Case
  {
    const char* szWhat;
    TVector4 vStart, vVelocity;
    bool bPointsRead;
  };
  const Case aCases[] = {
      {"facing away", Point(0.0f, kFloorY, 0.5f), TVector4(0.0f, 0.0f, -0.5f, 1.0f), true},
      {"more than 60 degrees off", Point(0.0f, kFloorY, -0.5f), TVector4(0.5f, 0.0f, 0.2f, 1.0f), true},
      {"too far beside the ladder", Point(0.95f, kFloorY, -0.5f), TVector4(0.0f, 0.0f, 0.5f, 1.0f), true},
      {"outside the ladder area", Point(0.0f, kFloorY, -3.0f), TVector4(0.0f, 0.0f, 0.5f, 1.0f), false},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szWhat);
    AUnit* pUnit = SpawnPlayer(rCase.vStart);
    APlayerSteer* pSteer = Steer(pUnit);
    pSteer->SetDesiredVelocity(rCase.vVelocity);
    pSteer->OnUpdate(kFrame);
    pSteer->SetDesiredVelocity(rCase.vVelocity);
    EXPECT_FALSE(pSteer->SetMoveState(APlayerSteer::STATE_CLIMBING));
    EXPECT_EQ(pSteer->GetState(), APlayerSteer::STATE_WALKING);
    EXPECT_EQ(pSteer->GetClimbState(), APlayerSteer::CLIMBSTATE_NONE);
    // A refusal at the facing or distance test has read the ladder.
    EXPECT_EQ(pSteer->GetLadderExit().z == 2.0f, rCase.bPointsRead);
    m_pUnits->Destroy(pUnit);
  }
}

TEST_F(PlayerTest, MilkweedLaddersHaveTheirTopsMovedBack)
{
  AddMesh(Patch(-10.0f, -10.0f, 10.0f, 10.0f, kFloorY));
  struct Case
  {
    const char* szName;
    float fTopZ;
  };
  for (const Case& rCase : {Case{"mweed", 1.0f}, Case{"mweed_2", 0.8f}, Case{"ladder", 1.0f}})
  {
    SCOPED_TRACE(rCase.szName);
    UseNetwork(std::string("net_") + rCase.szName, LadderNetwork(rCase.szName));
    AUnit* pUnit = SpawnPlayer(Point(0.0f, kFloorY, -0.5f));
    APlayerSteer* pSteer = Steer(pUnit);
    pSteer->SetDesiredVelocity(TVector4(0.0f, 0.0f, 0.5f, 1.0f));
    pSteer->OnUpdate(kFrame);
    ASSERT_TRUE(pSteer->SetMoveState(APlayerSteer::STATE_CLIMBING));
    EXPECT_NEAR(pSteer->GetLadderTop().z, rCase.fTopZ, 1e-5f);
    m_pUnits->Destroy(pUnit);
  }
}

namespace {

void IgnoreAction(void*, AUnitActionReceiver::Event*) {}

}  // namespace

TEST(AUnitActionReceiver, ANodeLinksOnceAndUnlinksCleanly)
{
  testsupport::TAssertCounter oAsserts;
  AUnitActionReceiver::Node oNode;
  const int iBefore = int(AUnitActionReceiver::GetReceiverList().Size());
  int iUser = 0;
  oNode.Link(&IgnoreAction, &iUser);
  oNode.Link(&IgnoreAction, &iUser);
  EXPECT_TRUE(oNode.IsLinked());
  EXPECT_EQ(int(AUnitActionReceiver::GetReceiverList().Size()), iBefore + 1);
  oNode.Unlink();
  oNode.Unlink();
  EXPECT_FALSE(oNode.IsLinked());
  EXPECT_EQ(int(AUnitActionReceiver::GetReceiverList().Size()), iBefore);
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}

namespace {

class FacialTest : public PlayerTest
{
protected:
  AUnitFacialComponent* SpawnFace()
  {
    AUnitType* pType = m_pUnits->MakeType(unittest::TypeBlock("owl", "AStationarySteer")
                                              .Block("AUnitFacialComponentData", unittest::BlockBuilder().Float("LookLeftLimit", 1.0f).Float("LookUpLimit", 0.5f)));
    m_pOwl = m_pUnits->Spawn(pType, Point(0.0f, 0.0f, 0.0f), TVector4(0.0f, 0.0f, 1.0f, 1.0f));
    return m_pOwl ? m_pOwl->GetComponent<AUnitFacialComponent>() : nullptr;
  }
  AUnit* m_pOwl = nullptr;
};

}  // namespace

TEST_F(FacialTest, TheDataDefaultsAndTheLookTargetsFollowThePoint)
{
  AUnitFacialComponent* pFace = SpawnFace();
  ASSERT_NE(pFace, nullptr);
  AUnitFacialComponentData* pData =
      static_cast<AUnitFacialComponentData*>(m_pOwl->GetUnitType()->GetStaticData(&TGetClass(AUnitFacialComponentData)));
  ASSERT_NE(pData, nullptr);
  EXPECT_EQ(pData->m_fLookLeftLimit, 1.0f);
  EXPECT_NEAR(pData->m_fLookRightLimit, 1.570796f, 1e-6f);
  EXPECT_EQ(pData->m_fLookUpLimit, 0.5f);
  EXPECT_NEAR(pData->m_fLookDownLimit, 0.785398f, 1e-6f);
  EXPECT_EQ(pData->m_fLookSpeed, 5.0f);
  EXPECT_EQ(pData->m_strBoneName, TPString8("c_head"));
  EXPECT_EQ(pFace->GetFlags(), AUnitFacialComponent::FLAG_BLINK);
  EXPECT_EQ(pFace->GetLookSpeed(), 5.0f);

  struct Case
  {
    const char* szWhere;
    TVector4 vPoint;
    float fYaw, fPitch;
  };
  const float fQuarter = 1.5707964f;
  const Case aCases[] = {
      {"ahead", Point(0.0f, 0.0f, 3.0f), 0.0f, 0.0f},
      // +X lies to the right of +Z here: the right limit (90 degrees) is met.
      {"right", Point(3.0f, 0.0f, 0.0f), 1.0f, 0.0f},
      // The left limit (1 radian) clips the left quarter turn: full left.
      {"left", Point(-3.0f, 0.0f, 0.0f), -1.0f, 0.0f},
      {"a little left", Point(-1.0f, 0.0f, 3.0f), -std::atan(1.0f / 3.0f), 0.0f},
      // Above: the pitch clipped to the up limit counts as 1.
      {"above", Point(0.0f, -3.0f, 3.0f), 0.0f, 1.0f},
      {"below", Point(0.0f, 3.0f, 3.0f), 0.0f, -fQuarter / 2.0f / 0.785398f},
      // More than 135 degrees away: both targets 0.
      {"behind", Point(1.0f, -2.0f, -3.0f), 0.0f, 0.0f},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szWhere);
    pFace->LookAtPosition(rCase.vPoint);
    EXPECT_NEAR(pFace->GetYawTarget(), rCase.fYaw, 1e-4f);
    EXPECT_NEAR(pFace->GetPitchTarget(), rCase.fPitch, 1e-4f);
  }
}

TEST_F(FacialTest, ASideWithALimitOfNothingIsNotTurnedTo)
{
  // Left and up without room, a right limit that is no number, down below 0.
  AUnitType* pType = m_pUnits->MakeType(unittest::TypeBlock("stiff", "AStationarySteer")
                                            .Block("AUnitFacialComponentData", unittest::BlockBuilder()
                                                                                    .Float("LookLeftLimit", 0.0f)
                                                                                    .Float("LookUpLimit", 0.0f)
                                                                                    .Float("LookRightLimit", std::nanf(""))
                                                                                    .Float("LookDownLimit", -1.0f)));
  AUnit* pUnit = m_pUnits->Spawn(pType, Point(0.0f, 0.0f, 0.0f), TVector4(0.0f, 0.0f, 1.0f, 1.0f));
  AUnitFacialComponent* pFace = pUnit ? pUnit->GetComponent<AUnitFacialComponent>() : nullptr;
  ASSERT_NE(pFace, nullptr);
  for (const TVector4& rPoint : {Point(-3.0f, 0.0f, 1.0f), Point(3.0f, 0.0f, 1.0f), Point(0.0f, -3.0f, 3.0f), Point(0.0f, 3.0f, 3.0f)})
  {
    pFace->LookAtPosition(rPoint);
    EXPECT_EQ(pFace->GetYawTarget(), 0.0f) << rPoint.x << " " << rPoint.y;
    EXPECT_EQ(pFace->GetPitchTarget(), 0.0f) << rPoint.x << " " << rPoint.y;
  }
}

TEST_F(FacialTest, LookingTurnsOnAndReturnsToNeutralBeforeItEnds)
{
  AUnitFacialComponent* pFace = SpawnFace();
  ASSERT_NE(pFace, nullptr);
  pFace->StopLook();
  EXPECT_FALSE(pFace->IsLooking());

  pFace->LookAtPoint(Point(3.0f, 0.0f, 0.0f), -1.0f);
  EXPECT_TRUE(pFace->IsLooking());
  EXPECT_EQ(pFace->GetFlags(), AUnitFacialComponent::FLAG_BLINK | AUnitFacialComponent::FLAG_LOOKING | AUnitFacialComponent::FLAG_LOOK_POINT);
  pFace->LookAtPosition(Point(3.0f, 0.0f, 0.0f));
  EXPECT_NE(pFace->GetYawTarget(), 0.0f);

  // Stopping returns the head to neutral first; looking is still on.
  pFace->StopLook();
  EXPECT_TRUE(pFace->IsLooking());
  EXPECT_TRUE(pFace->GetFlags() & AUnitFacialComponent::FLAG_RETURNING);
  EXPECT_EQ(pFace->GetYawTarget(), 0.0f);
  EXPECT_EQ(pFace->GetPitchTarget(), 0.0f);
  // A new look cancels the return.
  pFace->SetLookRandom(2.0f);
  EXPECT_FALSE(pFace->GetFlags() & AUnitFacialComponent::FLAG_RETURNING);
  EXPECT_TRUE(pFace->GetFlags() & AUnitFacialComponent::FLAG_TIMED);
  EXPECT_TRUE(pFace->GetFlags() & AUnitFacialComponent::FLAG_LOOK_RANDOM);
  pFace->SetLookRandom(-1.0f);
  EXPECT_FALSE(pFace->GetFlags() & AUnitFacialComponent::FLAG_TIMED);

  // A unit target that is gone ends nothing until the update; a null one
  // is ignored.
  pFace->LookAtUnit(nullptr, TVector4(0.0f, 0.0f, 0.0f, 1.0f), 1.0f);
  EXPECT_TRUE(pFace->GetFlags() & AUnitFacialComponent::FLAG_LOOK_RANDOM);

  pFace->SetBlink(TFALSE);
  EXPECT_FALSE(pFace->GetFlags() & AUnitFacialComponent::FLAG_BLINK);
  pFace->SetBlink(TTRUE);
  EXPECT_TRUE(pFace->GetFlags() & AUnitFacialComponent::FLAG_BLINK);
  EXPECT_EQ(pFace->GetBlinkTimer(), 0.0f);

  // The script table holds the five commands.
  if (!TGetClass(AUnitComponent).IsInitialized()) TGetClass(AUnitComponent).Initialize();
  if (!TGetClass(AUnitFacialComponent).IsInitialized()) TGetClass(AUnitFacialComponent).Initialize();
  AFunctionTable* pTable = pFace->GetFunctionTable();
  for (const char* szName : {"setlookrandom", "setlooktargetrandom", "stoplook", "setblink", "setlooktargetbyname"})
    EXPECT_NE(pTable->FindFunction(TPString8(szName)), nullptr) << szName;
}
