// The path search: routes over the areas' links, to one goal or the first
// of several, failures, and the shared table's rules.
#include <gtest/gtest.h>

#include <cfloat>
#include <thread>
#include <tuple>

#include "Game/UnitMovement/NavTestSupport.h"

using namespace Vorlen;
using navtest::Box;

namespace {

class AInteriorPathSearchTest : public navtest::NavTest
{
protected:
  static std::vector<int> Route(const AInteriorNetworkPath& a_rPath)
  {
    std::vector<int> aRoute;
    for (TINT32 i = 0; i < a_rPath.GetNumAreas(); i++) aRoute.push_back(a_rPath.GetArea(i));
    return aRoute;
  }

  // Areas in a row along x whose links are given by hand (no shared-edge
  // links): the costs of the links a->b and b->a.
  static fixtures::Network Graph(int a_iAreas, const std::vector<std::tuple<int, int, float>>& a_rLinks)
  {
    fixtures::Network oNetwork;
    for (int i = 0; i < a_iAreas; i++) oNetwork.oAreas.push_back(Box(float(i) * 4, 0, float(i + 1) * 4, 4, "area" + std::to_string(i)));
    for (const auto& rLink : a_rLinks)
    {
      oNetwork.oAreas[size_t(std::get<0>(rLink))].oLinks.push_back({std::get<1>(rLink), std::get<2>(rLink)});
      oNetwork.oAreas[size_t(std::get<1>(rLink))].oLinks.push_back({std::get<0>(rLink), std::get<2>(rLink)});
    }
    return oNetwork;
  }
};

TEST_F(AInteriorPathSearchTest, AChainIsWalkedFromStartToGoal)
{
  AInteriorNetwork* pNetwork = Load("chain", navtest::Row(3));
  AInteriorNetworkPath oPath;
  ASSERT_TRUE(pNetwork->FindPath(0, 2, oPath));
  EXPECT_EQ(Route(oPath), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(oPath.m_iPathHead, AInteriorNetworkPath::MAX_PATH_AREAS - 3);
  ASSERT_TRUE(pNetwork->FindPath(2, 0, oPath));
  EXPECT_EQ(Route(oPath), (std::vector<int>{2, 1, 0}));

  // Start and goal in one: a path of that area alone, whatever it held.
  ASSERT_TRUE(pNetwork->FindPath(1, 1, oPath));
  EXPECT_EQ(Route(oPath), (std::vector<int>{1}));
}

TEST_F(AInteriorPathSearchTest, AGoalBehindAnAreaNotRoutableIsNotFound)
{
  fixtures::Network oNetwork = navtest::Row(3);
  oNetwork.oAreas[1].uiFlags = AInteriorArea::FLAG_NOT_ROUTABLE;
  AInteriorNetwork* pNetwork = Load("closed", oNetwork);
  AInteriorNetworkPath oPath;
  oPath.PushFront(7);
  EXPECT_FALSE(pNetwork->FindPath(0, 2, oPath));
  EXPECT_TRUE(oPath.IsEmpty());
  EXPECT_TRUE(oPath.HasSearchFailed());
  // A later search that succeeds leaves its route; the flag is the owner's to clear.
  EXPECT_TRUE(pNetwork->FindPath(1, 0, oPath));
  EXPECT_EQ(Route(oPath), (std::vector<int>{1, 0}));
}

TEST_F(AInteriorPathSearchTest, AStartOutsideTheNetworkFailsCleanly)
{
  AInteriorNetwork* pNetwork = Load("outside", navtest::Row(2));
  AInteriorNetworkPath oPath;
  TINT32 iReached = 5;
  const TINT32 aiGoals[] = {1};
  for (TINT32 iStart : {-1, 2, 9999})
  {
    EXPECT_FALSE(pNetwork->FindPath(iStart, 1, oPath)) << iStart;
    EXPECT_TRUE(oPath.HasSearchFailed());
    EXPECT_FALSE(pNetwork->FindPathToAny(iStart, aiGoals, 1, oPath, iReached)) << iStart;
  }
  EXPECT_EQ(iReached, 5);
  // A goal outside the network is never reached.
  EXPECT_FALSE(pNetwork->FindPath(0, -1, oPath));
  EXPECT_FALSE(pNetwork->FindPath(0, 40, oPath));
  // A network without data has no areas to start from.
  EXPECT_FALSE(LoadFile("nothing")->FindPath(0, 0, oPath));
}

TEST_F(AInteriorPathSearchTest, TheFirstOfSeveralGoalsReachedIsReported)
{
  // 0 links to 3 only; 7 lies beyond 3.
  fixtures::Network oNetwork = Graph(8, {{0, 3, 1.0f}, {3, 7, 1.0f}, {1, 2, 1.0f}});
  AInteriorNetwork* pNetwork = Load("any", oNetwork);
  AInteriorNetworkPath oPath;
  TINT32 iReached = -1;
  const TINT32 aiGoals[] = {7, 3};
  ASSERT_TRUE(pNetwork->FindPathToAny(0, aiGoals, 2, oPath, iReached));
  EXPECT_EQ(iReached, 3);
  EXPECT_EQ(Route(oPath), (std::vector<int>{0, 3}));
  // Starting on a goal.
  ASSERT_TRUE(pNetwork->FindPathToAny(7, aiGoals, 2, oPath, iReached));
  EXPECT_EQ(iReached, 7);
  EXPECT_EQ(Route(oPath), (std::vector<int>{7}));
  // None reachable.
  const TINT32 aiAway[] = {1, 2};
  iReached = -1;
  EXPECT_FALSE(pNetwork->FindPathToAny(0, aiAway, 2, oPath, iReached));
  EXPECT_EQ(iReached, -1);
  EXPECT_FALSE(pNetwork->FindPathToAny(0, nullptr, 0, oPath, iReached));
}

TEST_F(AInteriorPathSearchTest, TheRouteIsTheOneThroughWhichTheGoalWasFirstReached)
{
  // 0-1 costs 10 and 1-3 costs 1; 0-2 costs 1 and 2-3 costs 1; 0 lists the
  // costly link first. Area 1 is expanded first (its estimate is lower),
  // which reaches 3 through it although the other way is cheaper.
  fixtures::Network oNetwork = Graph(4, {{0, 1, 10.0f}, {0, 2, 1.0f}, {1, 3, 1.0f}, {2, 3, 1.0f}});
  oNetwork.oAreas[1].fCentreX = 13.0f;  // nearer the goal's centre (14, 2)
  oNetwork.oAreas[2].fCentreX = 2.0f;
  AInteriorNetwork* pNetwork = Load("first", oNetwork);
  AInteriorNetworkPath oPath;
  ASSERT_TRUE(pNetwork->FindPath(0, 3, oPath));
  EXPECT_EQ(Route(oPath), (std::vector<int>{0, 1, 3}));
}

TEST_F(AInteriorPathSearchTest, ACheaperParentFoundLaterReplacesTheFirst)
{
  // 4 is first reached from 0 at cost 10, then from 1 at cost 2 before the
  // goal 5 is reached from it (4's centre lies far away: it is expanded
  // after 1).
  fixtures::Network oNetwork = Graph(6, {{0, 4, 10.0f}, {0, 1, 1.0f}, {1, 4, 1.0f}, {4, 5, 1.0f}});
  oNetwork.oAreas[4].fCentreX = 100.0f;
  AInteriorNetwork* pNetwork = Load("cheaper", oNetwork);
  AInteriorNetworkPath oPath;
  ASSERT_TRUE(pNetwork->FindPath(0, 5, oPath));
  EXPECT_EQ(Route(oPath), (std::vector<int>{0, 1, 4, 5}));
}

TEST_F(AInteriorPathSearchTest, AuxiliaryAreasAreExpandedLast)
{
  // Two ways from 0 to 2: through 3 (auxiliary, cheap links) or through 1.
  fixtures::Network oNetwork = Graph(4, {{0, 3, 0.1f}, {3, 2, 0.1f}, {0, 1, 5.0f}, {1, 2, 5.0f}});
  oNetwork.iNumPrimary = 3;
  AInteriorNetwork* pNetwork = Load("auxiliary", oNetwork);
  const TINT32 aiGoal[] = {2};
  EXPECT_EQ(pNetwork->EstimateCost(3, aiGoal, 1), FLT_MAX);
  EXPECT_FLOAT_EQ(pNetwork->EstimateCost(0, aiGoal, 1), 8.0f);
  EXPECT_EQ(pNetwork->EstimateCost(0, aiGoal, 0), FLT_MAX);
  AInteriorNetworkPath oPath;
  ASSERT_TRUE(pNetwork->FindPath(0, 2, oPath));
  EXPECT_EQ(Route(oPath), (std::vector<int>{0, 1, 2}));
}

TEST_F(AInteriorPathSearchTest, TheTableServesOneThreadAndOneSearchAtATime)
{
  AInteriorNetwork* pNetwork = Load("thread", navtest::Row(3));
  bool bFound = true;
  std::thread oOther([&] {
    AInteriorNetworkPath oPath;
    bFound = pNetwork->FindPath(0, 2, oPath);
  });
  oOther.join();
  EXPECT_FALSE(bFound);
  ExpectAssert("a search from another thread");
  AInteriorNetworkPath oPath;
  EXPECT_TRUE(pNetwork->FindPath(0, 2, oPath));
}

}  // namespace
