// The facing activity toward other participants (held until they face it
// with "block") and toward the milkweed spot of the area the unit stands
// in, the steer activity's class change, and the manual point that a
// manual walk then seeks.
#include "Game/Units/InteractionServicesSupport.h"
#include "Game/Units/InteractionSteerSupport.h"
#include "Game/Units/InteractionTestSupport.h"
#include "Units/Activities/AFacingActivity.h"
#include "Units/Activities/ASteerActivity.h"
#include "Units/Core/AUnit.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Interaction/AWorldPositionActivityMessage.h"

using namespace Vorlen;
using namespace interactiontest;

namespace {

// Runs facing, steer, manual point and walk activities through the interaction manager and checks
// what they ask of the units' steers. A test first writes its activity and interaction data, then
// creates the manager that loads them, spawns units and starts an interaction by its trigger. The
// test steer records the calls it gets, such as facings and seeks, and the activity events show
// when an activity starts (1) and finishes (2). A long teststep at the end of the lists keeps a
// sequence alive while it is checked.
class AFacingActivityTest : public InteractionTest
{
protected:
  Entries ExtraUnitTypes() const override { return WalkUnitTypes(); }
  // The order of the units matters: the first becomes the primary participant and the second the
  // secondary. The assignment is forced and skips the pair check, so the data needs no pairing set
  // up for these units.
  AInteractionSequence* Play(std::vector<const AUnit*> a_aUnits, const char* a_szTrigger)
  {
    return m_pManager->AssignInteractionToUnits(a_aUnits.data(), TINT32(a_aUnits.size()), TPString8(a_szTrigger),
                                                AInteractionManager::ASSIGN_FORCED | AInteractionManager::ASSIGN_SKIP_PAIR_CHECK | 1);
  }
};

TEST_F(AFacingActivityTest, TheFirstTurnsTowardTheSecondAndABlockWaitsUntilItFaces)
{
  // The number lists name activities by their index in the first list, so both interactions run
  // the facing and then the teststep. They differ in the number of units they take.
  WriteData({{"facing", PropertyNode::Block({{"target", PropertyNode::String("interaction")},
                                             {"targetcategory", PropertyNode::String("secondary")},
                                             {"category", PropertyNode::String("primary")},
                                             {"block", PropertyNode::Bool(true)}})},
             {"teststep", Step(1000)}},
            {{"i1", Interaction({{"trigger", PropertyNode::String("go")}, {"numunits", PropertyNode::Int(2)}}, {0, 1})},
             {"i2", Interaction({{"trigger", PropertyNode::String("one")}, {"numunits", PropertyNode::Int(1)}}, {0, 1})}});
  ASSERT_NE(CreateManager(), nullptr);
  EXPECT_EQ(static_cast<AFacingActivity*>(m_pManager->GetActivityByIndex(0))->GetFlags(), AFacingActivity::FACING_INTERACTION | AFacingActivity::FACING_BLOCK);

  AUnit* pRam = Spawn("ram", unitstest::Point(0, 0, 0));
  AUnit* pEwe = Spawn("ewe", unitstest::Point(0, 0, -4));
  // With the goal reported as not reached, the blocking facing has to stay open until the test
  // sets this flag to true.
  WalkSteer(pRam)->m_bFacingGoal = false;
  ActivityEvents oEvents;
  ASSERT_NE(Play({pRam, pEwe}, "go"), nullptr);
  Frame();
  // From the ram at the origin to the ewe at z = -4 the unit direction is (0, 0, -1). The ewe is
  // outside the category and is not turned.
  EXPECT_NEAR(WalkSteer(pRam)->m_vFace.z, -1.0f, 1e-5f);
  EXPECT_EQ(WalkSteer(pEwe)->m_iFaces, 0);
  EXPECT_EQ(oEvents.m_aKinds, (std::vector<int>{1}));
  Frame();
  EXPECT_EQ(oEvents.m_aKinds, (std::vector<int>{1}));
  WalkSteer(pRam)->m_bFacingGoal = true;
  Frame();
  // The facing finishes in the frame that finds the goal reached, and the teststep starts in that
  // same frame: start, finish, start.
  EXPECT_EQ(oEvents.m_aKinds, (std::vector<int>{1, 2, 1}));

  // Alone, there is no secondary to face: nobody turns.
  AUnit* pBull = Spawn("bull", unitstest::Point(5, 0, 5));
  ASSERT_NE(Play({pBull}, "one"), nullptr);
  Frame();
  EXPECT_EQ(WalkSteer(pBull)->m_iFaces, 0);
}

TEST_F(AFacingActivityTest, MilkweedTurnsTowardTheSpotOfTheAreaTheUnitStandsIn)
{
  WriteData({{"facing", PropertyNode::Block({{"target", PropertyNode::String("milkweed")}, {"category", PropertyNode::String("primary")}})},
             {"teststep", Step(1000)}},
            {{"i1", Interaction({{"trigger", PropertyNode::String("go")}, {"numunits", PropertyNode::Int(1)}}, {0, 1})}});
  ASSERT_NE(CreateManager(), nullptr);
  RewardStates oStates;
  // The areas stand for themselves by address; only the first has a spot
  // (the play state answers for it).
  const char acAreas[2] = {};
  // These pointers serve as identities to compare and must not be dereferenced, since no area
  // object lies behind them.
  AInteriorArea* pSpotArea = reinterpret_cast<AInteriorArea*>(const_cast<char*>(&acAreas[0]));
  oStates.m_pMilkweedArea = pSpotArea;
  oStates.m_vMilkweedSpot = TVector4(3.0f, 0.0f, 4.0f, 1.0f);
  const struct
  {
    AInteriorArea* pArea;
    // The three cases are the area with a spot, another area without one, and no area at all.
    bool bTurns;
  } aCases[] = {{pSpotArea, true}, {reinterpret_cast<AInteriorArea*>(const_cast<char*>(&acAreas[1])), false}, {nullptr, false}};
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.bTurns);
    AUnit* pRam = Spawn("ram", unitstest::Point(0, 0, 0));
    WalkSteer(pRam)->m_pArea = rCase.pArea;
    ActivityEvents oEvents;
    AInteractionSequence* pSequence = Play({pRam}, "go");
    ASSERT_NE(pSequence, nullptr);
    Frame();
    EXPECT_EQ(WalkSteer(pRam)->m_iFaces, rCase.bTurns ? 1 : 0);
    if (rCase.bTurns)
    {
      // The spot (3, 0, 4) is 5 away from the ram at the origin, so the direction is (3/5, 0,
      // 4/5).
      EXPECT_NEAR(WalkSteer(pRam)->m_vFace.x, 0.6f, 1e-5f);
      EXPECT_NEAR(WalkSteer(pRam)->m_vFace.z, 0.8f, 1e-5f);
    }
    // Found or not, the facing finishes at once.
    EXPECT_EQ(oEvents.m_aKinds, (std::vector<int>{1, 2, 1}));
    // The long teststep would otherwise keep this sequence running into the next case.
    m_pManager->FinishSequence(pSequence, TFALSE);
  }
}

TEST_F(AFacingActivityTest, TheManualPointIsWherePrimaryStoodAndTheManualWalkSeeksIt)
{
  // The second interaction lists index 3 before 2: the name that is no steer class is tried while
  // the ewe still has its first steer, and ATestBigSteer replaces it afterwards.
  WriteData({{"setmanualpoint", PropertyNode::Block({{"positiontype", PropertyNode::String("GoalObject")}})},
             {"walk", PropertyNode::Block({{"type", PropertyNode::String("manual")}, {"snappositiontogoal", PropertyNode::Bool(false)}})},
             {"steer", PropertyNode::Block({{"steer", PropertyNode::String("ATestBigSteer")}})},
             {"steer", PropertyNode::Block({{"steer", PropertyNode::String("AUnitManager")}})},
             {"teststep", Step(1000)}},
            {{"i1", Interaction({{"trigger", PropertyNode::String("go")}, {"numunits", PropertyNode::Int(1)}}, {0, 1, 4})},
             {"i2", Interaction({{"trigger", PropertyNode::String("steer")}, {"numunits", PropertyNode::Int(1)}}, {3, 2, 4})}});
  ASSERT_NE(CreateManager(), nullptr);
  // AUnitManager is not accepted as a steer class, so the loaded activity holds null and must
  // leave the unit's steer alone when it runs.
  EXPECT_EQ(static_cast<ASteerActivity*>(m_pManager->GetActivityByIndex(3))->GetSteerClass(), nullptr);

  AUnit* pRam = Spawn("ram", unitstest::Point(2, 0, 3));
  AInteractionSequence* pSequence = Play({pRam}, "go");
  ASSERT_NE(pSequence, nullptr);
  Frame();
  // The walk finds its goal through this message, which setmanualpoint leaves in the sequence
  // under a fixed name. That is why it has to come before the walk in the list.
  auto* pPoint = static_cast<AWorldPositionActivityMessage*>(pSequence->FindMessage(&TGetClass(AWorldPositionActivityMessage), TPString8("manualpoint")));
  ASSERT_NE(pPoint, nullptr);
  EXPECT_FLOAT_EQ(pPoint->GetPosition().x, 2.0f);
  EXPECT_FLOAT_EQ(pPoint->GetDirection().z, 1.0f);
  // A single participant seeks the point itself.
  EXPECT_EQ(WalkSteer(pRam)->m_iSeeks, 1);
  EXPECT_FLOAT_EQ(WalkSteer(pRam)->m_vSeek.z, 3.0f);

  // A name that is no steer class changes nothing; a steer class replaces
  // the unit's steer.
  AUnit* pEwe = Spawn("ewe");
  ASSERT_NE(Play({pEwe}, "steer"), nullptr);
  Frame();
  ASSERT_NE(pEwe->GetSteer(), nullptr);
  EXPECT_TRUE(pEwe->GetSteer()->IsExactly(&TGetClass(ATestBigSteer)));
}

}  // namespace
