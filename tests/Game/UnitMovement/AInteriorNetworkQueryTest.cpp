// Questions asked of a network: areas under, around and near a point,
// random areas and orders, visible areas, goals by name and place, the units
// on the network, and what a network without data answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>

#include "Game/Units/UnitTestSupport.h"
#include "Game/UnitMovement/NavTestSupport.h"
#include "UnitMovement/Steering/AKinematicsObstructionUnit.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Core/AUnitManager.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using navtest::Box;

namespace {

// Asks loaded networks about areas, goals and occupants and compares the answers with small
// layouts worked out by hand. Most layouts are rows of 4 x 4 areas along x, so area i spans x = 4i
// to 4i + 4 with its centre at z = 2; heights run downwards, so a floor at height 3 lies at y =
// -3. The goal tests share one network, built in their own SetUp, with repeated names and names
// that differ in case. Random answers are checked by repetition or by replaying the generator. The
// last test needs no network: it follows a unit's obstruction from spawning to destruction.
class AInteriorNetworkQueryTest : public navtest::NavTest
{
};

TEST_F(AInteriorNetworkQueryTest, ANetworkWithoutDataAnswersNothing)
{
  // No file of this name was written: the network exists but holds no data.
  AInteriorNetwork* pNetwork = LoadFile("nothing");
  ASSERT_FALSE(pNetwork->HasData());
  const TPString8 oName("door");
  const TVector4 vPoint(1, 0, 1, 1);
  EXPECT_EQ(pNetwork->GetAreaIndex(oName), -1);
  EXPECT_EQ(pNetwork->GetAreaIndexAt(vPoint, 0), -1);
  EXPECT_EQ(pNetwork->GetAreaIndexAt2D(TVector2(1, 1)), -1);
  EXPECT_EQ(pNetwork->GetAreaIndexFitting(vPoint, 0.5f, 0), -1);
  EXPECT_EQ(pNetwork->GetNearestAreaByCentre(vPoint), -1);
  EXPECT_EQ(pNetwork->FindNearestFloorArea(vPoint), -1);
  EXPECT_EQ(pNetwork->PickRandomArea(TTRUE), -1);
  EXPECT_EQ(pNetwork->PickRandomArea(TFALSE), -1);
  // Starts out as vPoint, so that the check below shows the position was left untouched.
  TVector4 vOut = vPoint;
  pNetwork->GetRandomPosition(vOut, TTRUE);
  EXPECT_TRUE(vOut.IsEqual(vPoint));
  // Entry 0 gives the room behind it, here 5 entries, and comes back as the number of areas
  // written. The ones are leftovers that have to be zeroed.
  TINT32 aiOrder[6] = {5, 1, 1, 1, 1, 1};
  EXPECT_FALSE(pNetwork->ShuffleAreas(aiOrder));
  EXPECT_EQ(aiOrder[0], 0);
  EXPECT_EQ(aiOrder[5], 0);
  EXPECT_FALSE(pNetwork->FindVisibleArea(vPoint, 0.0f, TVector4::VEC_POSX, 0.0f, vOut, TTRUE, 4));
  EXPECT_EQ(pNetwork->FindGoal("door"), nullptr);
  EXPECT_FALSE(pNetwork->HasGoal(oName));
  EXPECT_EQ(pNetwork->GetGoalCount(oName), 0);
  EXPECT_EQ(pNetwork->GetGoalByIndex(oName, 0), nullptr);
  EXPECT_EQ(pNetwork->CountGoalsMatching("d"), 0);
  EXPECT_EQ(pNetwork->GetGoalInArea(oName, -1), nullptr);
  EXPECT_EQ(pNetwork->GetRandomGoal(oName), nullptr);
  EXPECT_EQ(pNetwork->GetRandomFreeGoal(oName), nullptr);
  EXPECT_EQ(pNetwork->GetFarthestGoal(oName, vPoint), nullptr);
  EXPECT_EQ(pNetwork->FindNearestGoalNamed("door", vPoint), nullptr);
  EXPECT_EQ(pNetwork->GetNearestGoalNamed("door", vPoint), nullptr);
  EXPECT_EQ(pNetwork->FindNearestGoalContaining("d", vPoint), nullptr);
  EXPECT_FALSE(pNetwork->StartGoalInteraction(0, nullptr));
  // Comes last because it reports the missing goal through an assert, which the next line expects.
  EXPECT_EQ(pNetwork->GetGoal(oName), nullptr);
  ExpectAssert("TFALSE");
}

TEST_F(AInteriorNetworkQueryTest, AreasUnderAroundAndNearAPoint)
{
  fixtures::Network oNetwork = navtest::Row(3);
  // Area 3 lies over area 1, one floor up.
  oNetwork.oAreas.push_back(Box(4, 0, 8, 4, "upper", 3.0f));
  // Areas 1 and 3 cover the same square, x from 4 to 8, and differ in height and index; the checks
  // below turn on which of the two is chosen.
  oNetwork.oAreas[1].oName = "lower";
  AInteriorNetwork* pNetwork = Load("areas", oNetwork);

  EXPECT_EQ(pNetwork->GetAreaIndex(TPString8("upper")), 3);
  EXPECT_EQ(pNetwork->GetAreaIndex(TPString8("cellar")), -1);
  const TVector4 vOverBoth(6, -3.1f, 2, 1);
  // The point lies just above the upper floor, but this lookup ignores height. The second argument
  // is an area to try first: with 3 the upper one wins, while -1, the wrong area 0 and the invalid
  // 99 lead to the lowest index that contains the point.
  EXPECT_EQ(pNetwork->GetAreaIndexAt(vOverBoth, -1), 1);
  EXPECT_EQ(pNetwork->GetAreaIndexAt(vOverBoth, 3), 3);
  EXPECT_EQ(pNetwork->GetAreaIndexAt(vOverBoth, 0), 1);
  EXPECT_EQ(pNetwork->GetAreaIndexAt(vOverBoth, 99), 1);
  EXPECT_EQ(pNetwork->GetAreaIndexAt2D(TVector2(10, 2)), 2);
  EXPECT_EQ(pNetwork->GetAreaIndexAt2D(TVector2(20, 2)), -1);
  // Fitting takes portals as walls.
  EXPECT_EQ(pNetwork->GetAreaIndexFitting(TVector4(6, 0, 2, 1), 1.0f, 3), 3);
  // The circle reaches x = 8.5, past the edge at x = 8 that both stacked areas have. From 6.5 it
  // reaches 7.5 and fits.
  EXPECT_EQ(pNetwork->GetAreaIndexFitting(TVector4(7.5f, 0, 2, 1), 1.0f, -1), -1);
  EXPECT_EQ(pNetwork->GetAreaIndexFitting(TVector4(6.5f, 0, 2, 1), 1.0f, -1), 1);
  // Nearest by centre, the first on ties.
  EXPECT_EQ(pNetwork->GetNearestAreaByCentre(TVector4(30, 0, 2, 1)), 2);
  // Areas 1 and 3 share the centre (6, 2), and the lower index wins.
  EXPECT_EQ(pNetwork->GetNearestAreaByCentre(TVector4(6, 0, 2, 1)), 1);

  // Stacked floors at y = 0 and y = -3: a point just above the upper one
  // belongs to it, one below it to the lower one.
  EXPECT_EQ(pNetwork->FindNearestFloorArea(vOverBoth), 3);
  EXPECT_EQ(pNetwork->FindNearestFloorArea(TVector4(6, -0.1f, 2, 1)), 1);
  // Both floors are 1.5 away, so distance alone would not decide; the point is below the upper
  // floor and goes to the lower.
  EXPECT_EQ(pNetwork->FindNearestFloorArea(TVector4(6, -1.5f, 2, 1)), 1);
  // Unlike the search by centre, this one needs an area that covers the point, and the row ends at
  // x = 12.
  EXPECT_EQ(pNetwork->FindNearestFloorArea(TVector4(20, 0, 2, 1)), -1);
}

TEST_F(AInteriorNetworkQueryTest, RandomAreasAvoidThoseNotRoutable)
{
  fixtures::Network oNetwork = navtest::Row(4);
  // With no area open, every draw fails, so the number of tries can be counted.
  for (auto& rArea : oNetwork.oAreas) rArea.uiFlags = AInteriorArea::FLAG_NOT_ROUTABLE;
  AInteriorNetwork* pClosed = Load("closed", oNetwork);
  // One draw among the primary areas, twenty among all, then none left.
  TRandom oExpected = m_pRandom->m_oRandom;
  // Replays the draws on a copy of the generator: 1 + 20 = 21. Both ranges are 4, as the network
  // has no auxiliary areas. Equal raw values afterwards prove that the same number was drawn.
  for (int i = 0; i < 21; i++) oExpected.GetInt(4u);
  EXPECT_EQ(pClosed->PickRandomArea(TTRUE), -1);
  EXPECT_EQ(m_pRandom->m_oRandom.RandRaw(), oExpected.RandRaw());
  // Without the flag, an area that is not routable is a valid answer.
  EXPECT_GE(pClosed->PickRandomArea(TFALSE), 0);

  // Opens area 2 alone, so the random choice has a single right answer.
  oNetwork.oAreas[2].uiFlags = 0;
  AInteriorNetwork* pOne = Load("one", oNetwork);
  for (int i = 0; i < 50; i++) EXPECT_EQ(pOne->PickRandomArea(TTRUE), 2);
  TVector4 vPosition;
  pOne->GetRandomPosition(vPosition, TTRUE);
  // The position has to come from the same restricted choice, so it lies in area 2.
  EXPECT_EQ(pOne->GetAreaIndexAt(vPosition, -1), 2);
}

TEST_F(AInteriorNetworkQueryTest, ShuffleAreasGivesAPermutation)
{
  AInteriorNetwork* pNetwork = Load("five", navtest::Row(5));
  // Room for 9, though the network has 5 areas. The sevens are no valid area, so one left behind
  // would show in the sorted list or in the tail.
  TINT32 aiOrder[10] = {9, 7, 7, 7, 7, 7, 7, 7, 7, 7};
  ASSERT_TRUE(pNetwork->ShuffleAreas(aiOrder));
  EXPECT_EQ(aiOrder[0], 5);
  std::vector<TINT32> aAreas(aiOrder + 1, aiOrder + 6);
  std::sort(aAreas.begin(), aAreas.end());
  // Sorted, the five entries must be the indices 0 to 4, with none missing or repeated.
  EXPECT_EQ(aAreas, (std::vector<TINT32>{0, 1, 2, 3, 4}));
  // The entries beyond the new count were zeroed.
  for (int i = 6; i < 10; i++) EXPECT_EQ(aiOrder[i], 0);

  // Orders differ from one call to the next.
  bool bOther = false;
  // Five areas have 120 orders, so one repeat may be chance. Up to 20 tries are made, and a single
  // different order is enough.
  for (int i = 0; i < 20 && !bOther; i++)
  {
    TINT32 aiAgain[6] = {5};
    pNetwork->ShuffleAreas(aiAgain);
    // Compares the areas and skips entry 0, the count.
    bOther = !std::equal(aiAgain + 1, aiAgain + 6, aiOrder + 1);
  }
  EXPECT_TRUE(bOther);
  // At most 64 areas.
  AInteriorNetwork* pMany = Load("many", navtest::Row(70, 1.0f));
  TINT32 aiMany[65] = {64};
  ASSERT_TRUE(pMany->ShuffleAreas(aiMany));
  EXPECT_EQ(aiMany[0], 64);
  // The highest index drawn is 63, so the areas 64 to 69 are left out and the shuffle covers the
  // first 64.
  EXPECT_EQ(*std::max_element(aiMany + 1, aiMany + 65), 63);
}

TEST_F(AInteriorNetworkQueryTest, AVisibleAreaIsFoundAlongTheLinks)
{
  fixtures::Network oNetwork = navtest::Row(5);
  // Raises the expected area, so that the result's y of -1 shows its floor height is used.
  oNetwork.oAreas[2].fFloorHeight = 1.0f;
  AInteriorNetwork* pNetwork = Load("visible", oNetwork);
  const TVector4 vFrom(2, 0, 2, 1);
  TVector4 vOut;
  // The centres along +x lie at 6, 10, 14 and 18, so 4, 8, 12 and 16 from the start. The first at
  // least 7 away is the one at x = 10, two links on and within the depth of 3.
  ASSERT_TRUE(pNetwork->FindVisibleArea(vFrom, 7.0f, TVector4::VEC_POSX, 0.5f, vOut, TFALSE, 3));
  EXPECT_TRUE(vOut.IsEqual(TVector4(10, -1, 2, 1)));
  // Too far for the depth: the farthest one seen when allowed.
  EXPECT_FALSE(pNetwork->FindVisibleArea(vFrom, 20.0f, TVector4::VEC_POSX, 0.5f, vOut, TFALSE, 3));
  // Three links reach the centre at x = 14, which is 12 away and the farthest seen. With the
  // fallback allowed it is taken in place of one at 20.
  ASSERT_TRUE(pNetwork->FindVisibleArea(vFrom, 20.0f, TVector4::VEC_POSX, 0.5f, vOut, TTRUE, 3));
  EXPECT_TRUE(vOut.IsEqual(TVector4(14, 0, 2, 1)));
  // The wrong way, depth 0, or a point outside: nothing.
  EXPECT_FALSE(pNetwork->FindVisibleArea(vFrom, 1.0f, TVector4::VEC_NEGX, 0.5f, vOut, TTRUE, 3));
  EXPECT_FALSE(pNetwork->FindVisibleArea(vFrom, 1.0f, TVector4::VEC_POSX, 0.5f, vOut, TTRUE, 0));
  EXPECT_FALSE(pNetwork->FindVisibleArea(TVector4(-5, 0, 2, 1), 1.0f, TVector4::VEC_POSX, 0.5f, vOut, TTRUE, 3));
  // A deep search of a large grid stays within the shared pool.
  AInteriorNetwork* pGrid = Load("grid", fixtures::GridNetwork(20, 20));
  // 400 areas with many ways round to the same one, searched 40 links deep along the diagonal. The
  // check asks just that something is found.
  EXPECT_TRUE(pGrid->FindVisibleArea(TVector4(1, 0, 1, 1), 30.0f, TVector4(0.7071f, 0, 0.7071f, 1), 0.0f, vOut, TTRUE, 40));
}

class GoalQueryTest : public AInteriorNetworkQueryTest
{
protected:
  // Set in the constructor, which gtest runs before SetUp, so the base fixture's SetUp already
  // sees it.
  GoalQueryTest() { m_bWithUnits = true; }
  void SetUp() override
  {
    AInteriorNetworkQueryTest::SetUp();
    fixtures::Network oNetwork = navtest::Row(3);
    // Goals 0 to 5, which the tests below refer to by index. "door1" is 0 and 2, "seat" is 3 and
    // 5, and goal 4 is spelled "Seat", so it tells exact comparisons from those that ignore case.
    // Goal 3 alone is given an interaction here.
    oNetwork.oGoals = {fixtures::NetworkGoal::At(2, 2, 0, "door1"), fixtures::NetworkGoal::At(6, 2, 1, "door2"),
                       fixtures::NetworkGoal::At(10, 2, 2, "door1"), fixtures::NetworkGoal::At(10, 3, 2, "seat"),
                       fixtures::NetworkGoal::At(6, 3, 1, "Seat"), fixtures::NetworkGoal::At(2, 3, 0, "seat")};
    oNetwork.oGoals[3].oInteraction = "sit";
    m_pNetwork = Load("goals", oNetwork);
    testsupport::TGameServices::Set();
  }
  AInteriorGoal* Goal(TINT32 a_iIndex) { return m_pNetwork->GetGoalRecord(a_iIndex); }
  AInteriorNetwork* m_pNetwork = nullptr;
};

TEST_F(GoalQueryTest, GoalsByName)
{
  const TPString8 oDoor1("door1"), oSeat("seat");
  EXPECT_EQ(m_pNetwork->GetGoal(oDoor1), Goal(0));
  EXPECT_EQ(m_pNetwork->FindGoal("door2"), Goal(1));
  EXPECT_TRUE(m_pNetwork->HasGoal(oSeat));
  EXPECT_FALSE(m_pNetwork->HasGoal(TPString8("window")));
  EXPECT_EQ(m_pNetwork->GetGoalCount(oDoor1), 2);
  EXPECT_EQ(m_pNetwork->GetGoalCount(TPString8("window")), 0);
  EXPECT_EQ(m_pNetwork->GetGoalByIndex(oDoor1, 1), Goal(2));
  // "door1" has two goals, so the valid positions are 0 and 1; 2 and -1 give null.
  EXPECT_EQ(m_pNetwork->GetGoalByIndex(oDoor1, 2), nullptr);
  EXPECT_EQ(m_pNetwork->GetGoalByIndex(oDoor1, -1), nullptr);
  // Names, not goals: door1 and door2.
  EXPECT_EQ(m_pNetwork->CountGoalsMatching("door"), 2);
  // "seat" and "Seat" count as two names, and the second goal called "seat" adds nothing.
  EXPECT_EQ(m_pNetwork->CountGoalsMatching("eat"), 2);
  EXPECT_EQ(m_pNetwork->GetGoalInArea(oDoor1, 2), Goal(2));
  // Area -1 means no restriction, which gives the first goal of that name.
  EXPECT_EQ(m_pNetwork->GetGoalInArea(oDoor1, -1), Goal(0));
  EXPECT_EQ(m_pNetwork->GetGoalInArea(oDoor1, 1), nullptr);
  for (int i = 0; i < 20; i++)
  {
    AInteriorGoal* pGoal = m_pNetwork->GetRandomGoal(oDoor1);
    EXPECT_TRUE(pGoal == Goal(0) || pGoal == Goal(2));
  }

  // A missing name: goal 0, reported by GetGoal only.
  EXPECT_EQ(m_pNetwork->FindGoal("window"), Goal(0));
  // Checked before GetGoal is called, to show that FindGoal made no report.
  EXPECT_EQ(m_pAsserts->Count(), 0);
  EXPECT_EQ(m_pNetwork->GetGoal(TPString8("window")), Goal(0));
  ExpectAssert("TFALSE");
}

TEST_F(GoalQueryTest, GoalsByDistance)
{
  const TVector4 vNearFirst(0, 0, 2, 1);
  // From x = 0 the two goals called "door1" are 2 and 10 away.
  EXPECT_EQ(m_pNetwork->GetFarthestGoal(TPString8("door1"), vNearFirst), Goal(2));
  EXPECT_EQ(m_pNetwork->GetFarthestGoal(TPString8("window"), vNearFirst), nullptr);
  // Names compared ignoring case; the higher index on ties.
  EXPECT_EQ(m_pNetwork->FindNearestGoalNamed("SEAT", TVector4(6, 0, 3, 1)), Goal(4));
  // Goals 0 and 2 are both 4 away from x = 6, so the tie goes to 2.
  EXPECT_EQ(m_pNetwork->FindNearestGoalNamed("Door1", TVector4(6, 0, 2, 1)), Goal(2));
  EXPECT_EQ(m_pNetwork->FindNearestGoalNamed("window", vNearFirst), nullptr);
  // For an unknown name the Get variant falls back to goal 0, where the Find variant above gives
  // null.
  EXPECT_EQ(m_pNetwork->GetNearestGoalNamed("window", vNearFirst), Goal(0));
  // The first goal of each name containing the text.
  EXPECT_EQ(m_pNetwork->FindNearestGoalContaining("door", TVector4(7, 0, 2, 1)), Goal(1));
  // Goal 2 is just 1 away but is the second "door1", so goal 0, 9 away, stands for that name. Goal
  // 1, 5 away, wins.
  EXPECT_EQ(m_pNetwork->FindNearestGoalContaining("door", TVector4(11, 0, 2, 1)), Goal(1));
  EXPECT_EQ(m_pNetwork->FindNearestGoalContaining("window", vNearFirst), Goal(0));
}

TEST_F(GoalQueryTest, OccupiedGoalsAreNotFree)
{
  // About 0.14 from goal 3, near enough to occupy it; the next unit stands right on goal 5.
  AUnit* pOnSeat = SpawnUnit(TVector4(10.1f, 0, 3.1f, 1));
  AUnit* pOnOtherSeat = SpawnUnit(TVector4(2, 0, 3, 1));
  AUnit* pAway = SpawnUnit(TVector4(50, 0, 50, 1));
  m_pNetwork->RegisterUnit(pOnSeat);
  // Registering a unit twice or passing null adds nothing, so the list holds 2.
  m_pNetwork->RegisterUnit(pOnSeat);
  m_pNetwork->RegisterUnit(pOnOtherSeat);
  m_pNetwork->RegisterUnit(nullptr);
  EXPECT_EQ(m_pNetwork->GetOccupants().Size(), 2);
  EXPECT_TRUE(m_pNetwork->HasUnit(pOnSeat));
  EXPECT_FALSE(m_pNetwork->HasUnit(pAway));
  // The height of 5 is ignored, and the unit is about 0.14 away in plan. From z = 3.5 below it is
  // about 0.41 away, beyond the 0.3 asked for.
  EXPECT_EQ(m_pNetwork->FindOccupantNear(TVector4(10, 5, 3, 1), 0.3f), pOnSeat->GetKinematicsObstruction());
  EXPECT_EQ(m_pNetwork->FindOccupantNear(TVector4(10, 0, 3.5f, 1), 0.3f), nullptr);

  // "seat" has goals 3 and 5, both taken.
  for (int i = 0; i < 10; i++)
  {
    AInteriorGoal* pGoal = m_pNetwork->GetRandomFreeGoal(TPString8("seat"));
    // With both taken, one of them is given all the same: a result does not prove that the goal is
    // free.
    EXPECT_TRUE(pGoal == Goal(3) || pGoal == Goal(5));
  }
  m_pNetwork->UnregisterUnit(pOnOtherSeat);
  // Goal 5 is free again and goal 3 is not, so the random choice is settled.
  for (int i = 0; i < 10; i++) EXPECT_EQ(m_pNetwork->GetRandomFreeGoal(TPString8("seat")), Goal(5));
  m_pNetwork->UnregisterUnit(pOnSeat);
  // This unit was not registered; removing it has no effect.
  m_pNetwork->UnregisterUnit(pAway);
  EXPECT_EQ(m_pNetwork->GetOccupants().Size(), 0);

  // The list holds 82.
  std::vector<AUnit*> apCrowd;
  // One more than fits. The list is empty at this point, so exactly the last unit is refused and
  // reported.
  for (int i = 0; i < AInteriorNetwork::MAX_NUM_OCCUPANTS + 1; i++)
  {
    apCrowd.push_back(SpawnUnit(TVector4(0, 0, 0, 1)));
    m_pNetwork->RegisterUnit(apCrowd.back());
  }
  ExpectAssert("IsFull");
  EXPECT_EQ(m_pNetwork->GetOccupants().Size(), AInteriorNetwork::MAX_NUM_OCCUPANTS);
  EXPECT_FALSE(m_pNetwork->HasUnit(apCrowd.back()));
  for (AUnit* pUnit : apCrowd) m_pNetwork->UnregisterUnit(pUnit);
}

TEST_F(GoalQueryTest, GoalInteractions)
{
  AUnit* pUnit = SpawnUnit(TVector4(0, 0, 0, 1));
  // Goal 0 has no interaction, so there is nothing to start and the answer is true.
  EXPECT_TRUE(m_pNetwork->StartGoalInteraction(0, pUnit));
  // The interaction manager gives no sequence of it (none is known).
  EXPECT_FALSE(m_pNetwork->StartGoalInteraction(3, pUnit));
  // Not passed to the calls: with a manager in existence the answer is still false, as "sit" has
  // no sequence in it.
  AInteractionManager oInteractions;
  EXPECT_FALSE(m_pNetwork->StartGoalInteraction(3, pUnit));
  // The goals end at index 5, so 6 is the first one out of range.
  EXPECT_FALSE(m_pNetwork->StartGoalInteraction(6, pUnit));
  EXPECT_FALSE(m_pNetwork->StartGoalInteraction(-1, pUnit));
}

TEST(AKinematicsObstructionTest, AVisibleUnitSpawnedWithAnObstructionIsFollowedByIt)
{
  unittest::UnitWorld oWorld;
  AUnitType* pType = oWorld.MakeType(unittest::TypeBlock("cow", nullptr, "TTestVisibleUnit"));
  // The same steps run with and without the request, so the null check after the destruction holds
  // for both.
  for (bool bAsked : {true, false})
  {
    AUnitSpawnParams oParams;
    oParams.m_vPosition = TVector4(3, 0, 4, 1);
    oParams.m_bCreateObstruction = bAsked;
    AUnit* pCow = oWorld.Units().SpawnUnit(pType, oParams);
    ASSERT_NE(pCow, nullptr);
    AKinematicsObstructionUnit* pObstruction = pCow->GetKinematicsObstruction();
    EXPECT_EQ(pObstruction != nullptr, bAsked);
    if (pObstruction)
    {
      EXPECT_EQ(pObstruction->GetUnit(), pCow);
      EXPECT_EQ(pObstruction->GetKind(), AKinematicsObstruction::KIND_UNIT);
      // The obstruction starts at the unit's spawn position without a call to move it.
      EXPECT_TRUE(pObstruction->GetPosition().IsEqual(TVector4(3, 0, 4, 1)));
    }
    // Despawned, not yet freed: the obstruction is gone.
    oWorld.Units().DestroyUnit(pCow);
    // Has to come before DeleteMarkedUnits, which frees the unit: until then pCow may still be
    // read.
    EXPECT_EQ(pCow->GetKinematicsObstruction(), nullptr);
    oWorld.Units().DeleteMarkedUnits();
  }
}

}  // namespace
