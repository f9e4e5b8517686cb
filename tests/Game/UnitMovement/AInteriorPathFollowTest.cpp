// Agents on a network: placing them, planning routes, pulling the route
// through its portals into waypoints, following it, and moving with walls.
#include <gtest/gtest.h>

#include <cmath>

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Game/UnitMovement/NavTestSupport.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using navtest::Box;

namespace {

class AInteriorPathFollowTest : public navtest::NavTest
{
protected:
  AInteriorPathFollowTest() { m_bWithUnits = true; }

  static std::vector<int> Route(const AInteriorNetworkPath& a_rPath)
  {
    std::vector<int> aRoute;
    for (TINT32 i = 0; i < a_rPath.GetNumAreas(); i++) aRoute.push_back(a_rPath.GetArea(i));
    return aRoute;
  }

  static AInteriorNetworkAgent Agent(const TVector4& a_rPosition, TINT32 a_iArea, TFLOAT a_fRadius = 0.5f)
  {
    AInteriorNetworkAgent oAgent;
    oAgent.m_fRadius = a_fRadius;
    oAgent.Place(a_rPosition, a_iArea);
    return oAgent;
  }

  // Area 0 is the square (0, 0)-(4, 4) with a doorway of the given width in
  // its side x = 4, centred on z = 2, into area 1, which runs to x = 8.
  static fixtures::Network Doorway(float a_fWidth)
  {
    const float z0 = 2.0f - a_fWidth / 2, z1 = 2.0f + a_fWidth / 2;
    fixtures::Network oNetwork;
    oNetwork.oAreas.push_back(fixtures::PolygonArea({{0, 0}, {0, 4}, {4, 4}, {4, z1}, {4, z0}, {4, 0}}, "room"));
    oNetwork.oAreas.push_back(Box(4, z0, 8, z1, "corridor"));
    fixtures::LinkSharedEdges(oNetwork);
    return oNetwork;
  }
};

TEST_F(AInteriorPathFollowTest, AttachingPlacesTheAgentOrSendsItToACentre)
{
  AInteriorNetwork* pNetwork = Load("row", navtest::Row(2));
  AUnit* pUnit = SpawnUnit(TVector4(0, 0, 0, 1));
  const struct
  {
    TVector4 vAt;
    TINT32 iAnswer, iArea;
    std::vector<int> aRoute;
  } aCases[] = {
      {{2, 0, 2, 1}, 1, 0, {}},
      // Within the radius of the portal only: it fits.
      {{3.8f, 0, 2, 1}, 1, 0, {}},
      // Within the radius of a wall: to the centre first.
      {{0.3f, 0, 2, 1}, 2, 0, {0}},
      // Outside every area: the nearest by centre.
      {{20, 0, 2, 1}, 2, 1, {1}},
  };
  for (const auto& rCase : aCases)
  {
    AInteriorNetworkAgent oAgent = Agent(TVector4::VEC_ZERO, -1);
    oAgent.m_oPath.PushFront(9);
    EXPECT_EQ(pNetwork->AttachAgent(oAgent, pUnit, rCase.vAt), rCase.iAnswer) << rCase.vAt.x;
    EXPECT_EQ(oAgent.m_iArea, rCase.iArea) << rCase.vAt.x;
    EXPECT_TRUE(oAgent.m_vPosition.IsEqual(rCase.vAt));
    EXPECT_EQ(Route(oAgent.m_oPath), rCase.aRoute) << rCase.vAt.x;
    if (rCase.iAnswer == 2)
    {
      TVector4 vCentre;
      pNetwork->GetNode(rCase.iArea)->GetCentre(vCentre);
      EXPECT_TRUE(oAgent.m_oPath.m_vWaypoint.IsEqual(vCentre));
      EXPECT_TRUE(oAgent.m_oPath.m_vDestination.IsEqual(vCentre));
      EXPECT_TRUE(oAgent.m_oPath.m_vFacing.IsEqual(TVector4::VEC_ZERO));
    }
  }
  EXPECT_TRUE(pNetwork->HasUnit(pUnit));
  AInteriorNetworkAgent oAgent = Agent(TVector4(2, 0, 2, 1), 0);
  EXPECT_TRUE(pNetwork->DetachAgent(oAgent, pUnit));
  EXPECT_FALSE(pNetwork->HasUnit(pUnit));

  // A network without areas: area 0 all the same, and no route.
  AInteriorNetwork* pEmpty = LoadFile("nothing");
  EXPECT_EQ(pEmpty->AttachAgent(oAgent, nullptr, TVector4(1, 0, 1, 1)), 2);
  EXPECT_EQ(oAgent.m_iArea, 0);
  EXPECT_TRUE(oAgent.m_oPath.IsEmpty());

  EXPECT_TRUE(pNetwork->FitsAt(Agent(TVector4::VEC_ZERO, 0), TVector4(2, 0, 2, 1), TFALSE, 1.0f));
  EXPECT_FALSE(pNetwork->FitsAt(Agent(TVector4::VEC_ZERO, 0), TVector4(2, 0, 2, 1), TFALSE, 5.0f));
  EXPECT_FALSE(pNetwork->FitsAt(Agent(TVector4::VEC_ZERO, -1), TVector4(2, 0, 2, 1), TFALSE, 1.0f));
}

TEST_F(AInteriorPathFollowTest, SeekingAPointInTheOwnAreaGoesStraightThere)
{
  AInteriorNetwork* pNetwork = Load("row", navtest::Row(3));
  AInteriorNetworkAgent oAgent = Agent(TVector4(1, 0, 1, 1), 0);
  oAgent.m_oPath.PushFront(2);
  oAgent.m_oPath.PushFront(1);
  ASSERT_TRUE(pNetwork->SeekPoint(oAgent, TVector4(3, 0, 3, 1)));
  EXPECT_EQ(Route(oAgent.m_oPath), (std::vector<int>{0}));
  EXPECT_TRUE(oAgent.m_oPath.m_vWaypoint.IsEqual(TVector4(3, 0, 3, 1)));
  EXPECT_TRUE(oAgent.m_oPath.m_vDestination.IsEqual(TVector4(3, 0, 3, 1)));
  EXPECT_TRUE(oAgent.m_oPath.IsWaypointDestination());

  // Two areas on: through both portals; in sight, the target itself.
  ASSERT_TRUE(pNetwork->SeekPoint(oAgent, TVector4(10, 0, 1.2f, 1)));
  EXPECT_EQ(Route(oAgent.m_oPath), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(oAgent.m_oPath.m_vWaypoint.IsEqual(TVector4(10, 0, 1.2f, 1)));
  // A point in no area, and an agent outside the network: refused, the
  // waypoint where the agent stands.
  EXPECT_FALSE(pNetwork->SeekPoint(oAgent, TVector4(30, 0, 1, 1)));
  AInteriorNetworkAgent oOutside = Agent(TVector4(-3, 0, 1, 1), -1);
  EXPECT_FALSE(pNetwork->SeekPoint(oOutside, TVector4(3, 0, 3, 1)));
  EXPECT_TRUE(oOutside.m_oPath.m_vWaypoint.IsEqual(TVector4(-3, 0, 1, 1)));
  EXPECT_TRUE(oOutside.m_oPath.HasSearchFailed());
}

// A point on the line between two areas lies in the first of them, so a walk
// there is planned and ends on it; a point on a wall stays outside.
TEST_F(AInteriorPathFollowTest, APointOnTheEdgeTwoAreasShareIsInTheFirstAndCanBeReached)
{
  // a (0, 0)-(4, 4) and b east of it; c north of a.
  fixtures::Network oNetwork;
  oNetwork.oAreas = {Box(0, 0, 4, 4, "a"), Box(4, 0, 8, 4, "b"), Box(0, 4, 4, 8, "c")};
  fixtures::LinkSharedEdges(oNetwork);
  AInteriorNetwork* pNetwork = Load("shared", oNetwork);
  const struct
  {
    TVector2 vPoint;
    int iArea;
  } aCases[] = {
      {{4.0f, 2.0f}, 0},  {{4.0f, 0.5f}, 0},  {{2.0f, 4.0f}, 0},  {{4.00005f, 2.0f}, 0},  // on the shared edges
      {{4.001f, 2.0f}, 1}, {{2.0f, 4.001f}, 2},                                            // just past them
      {{0.0f, 2.0f}, -1}, {{6.0f, 4.0f}, -1}, {{4.0f, 8.0f}, -1},                         // walls
  };
  for (const auto& rCase : aCases)
  {
    const TVector4 vPoint(rCase.vPoint.x, 0.0f, rCase.vPoint.y, 1.0f);
    EXPECT_EQ(pNetwork->GetAreaIndexAt2D(rCase.vPoint), rCase.iArea) << rCase.vPoint.x << ", " << rCase.vPoint.y;
    EXPECT_EQ(pNetwork->FindNearestFloorArea(vPoint), rCase.iArea) << rCase.vPoint.x << ", " << rCase.vPoint.y;
  }

  // From b and from c to the line between a and b: through the portal, the
  // point itself the end.
  const TVector4 vOnLine(4, 0, 2, 1);
  for (const TVector4& rFrom : {TVector4(7, 0, 2, 1), TVector4(2, 0, 7, 1)})
  {
    AInteriorNetworkAgent oAgent = Agent(rFrom, pNetwork->GetAreaIndexAt(rFrom, -1));
    ASSERT_TRUE(pNetwork->SeekPoint(oAgent, vOnLine)) << rFrom.x;
    EXPECT_EQ(Route(oAgent.m_oPath).back(), 0) << rFrom.x;
    EXPECT_TRUE(oAgent.m_oPath.m_vDestination.IsEqual(vOnLine)) << rFrom.x;
  }
}

TEST_F(AInteriorPathFollowTest, APortalTooNarrowForTheAgentIsNotAimedAt)
{
  // Radius 0.5: narrower than 1.2 cannot be passed, up to 1.6 is aimed at
  // its middle, wider is clipped 0.8 from its ends.
  const TVector2 vFrom(1, 2), vBeside(7, 2.3f);
  for (float fWidth : {1.0f, 1.2f})
  {
    AInteriorNetwork* pNetwork = Load("narrow" + std::to_string(int(fWidth * 10)), Doorway(fWidth));
    AInteriorNetworkPath oPath;
    ASSERT_TRUE(pNetwork->FindPath(0, 1, oPath));
    TVector2 vOut;
    TINT32 iArea = -1;
    ASSERT_TRUE(pNetwork->FindWaypoint(oPath, 0.5f, vFrom, vBeside, vOut, iArea)) << fWidth;
    EXPECT_EQ(iArea, 1) << fWidth;
    EXPECT_EQ(vOut, pNetwork->GetNode(1)->GetCentre2D()) << fWidth;
  }
  for (float fWidth : {1.3f, 1.6f})
  {
    AInteriorNetwork* pNetwork = Load("middle" + std::to_string(int(fWidth * 10)), Doorway(fWidth));
    AInteriorNetworkPath oPath;
    ASSERT_TRUE(pNetwork->FindPath(0, 1, oPath));
    TVector2 vOut;
    TINT32 iArea = -1;
    ASSERT_TRUE(pNetwork->FindWaypoint(oPath, 0.5f, TVector2(1, 3.5f), vBeside, vOut, iArea)) << fWidth;
    EXPECT_EQ(iArea, 0) << fWidth;
    EXPECT_NEAR(vOut.x, 4.0f, 1e-5f) << fWidth;
    EXPECT_NEAR(vOut.y, 2.0f, 1e-5f) << fWidth;
  }
  AInteriorNetwork* pWide = Load("wide", Doorway(3.0f));
  AInteriorNetworkPath oPath;
  ASSERT_TRUE(pWide->FindPath(0, 1, oPath));
  TVector2 vOut;
  TINT32 iArea = -1;
  // The target in sight through the doorway: the target itself.
  ASSERT_TRUE(pWide->FindWaypoint(oPath, 0.5f, vFrom, vBeside, vOut, iArea));
  EXPECT_EQ(vOut, vBeside);
  EXPECT_EQ(iArea, 1);
  // Out of sight past the doorway's side: the clipped end nearest the agent.
  ASSERT_TRUE(pWide->FindWaypoint(oPath, 0.5f, TVector2(1, 3.9f), TVector2(4.5f, 0.6f), vOut, iArea));
  EXPECT_EQ(iArea, 0);
  EXPECT_NEAR(vOut.x, 4.0f, 1e-5f);
  EXPECT_NEAR(vOut.y, 2.7f, 1e-5f);

  TVector2 a(0, 0), b(0, 1), vClipped;
  EXPECT_FALSE(AInteriorNetwork::ClipToPortal(a, b, TVector2(5, 5), vClipped, 0.5f, 0.8f));
  // An empty route has no waypoint.
  AInteriorNetworkPath oEmpty;
  EXPECT_FALSE(pWide->FindWaypoint(oEmpty, 0.5f, vFrom, vBeside, vOut, iArea));
}

TEST_F(AInteriorPathFollowTest, FollowingDropsThePassedAreasAndRepathsOffTheRoute)
{
  fixtures::Network oNetwork = navtest::Row(3);
  oNetwork.oAreas.push_back(Box(0, 4, 4, 8, "north"));
  fixtures::LinkSharedEdges(oNetwork);
  AInteriorNetwork* pNetwork = Load("follow", oNetwork);
  AInteriorNetworkAgent oAgent = Agent(TVector4(1, 0, 2, 1), 0);
  ASSERT_TRUE(pNetwork->FindPathToPoint(oAgent, TVector4(10, 0, 2, 1), 2, nullptr));
  EXPECT_EQ(Route(oAgent.m_oPath), (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(pNetwork->UpdateAgent(oAgent));

  oAgent.m_vPosition = TVector4(5, 0, 2, 1);
  pNetwork->UpdateAgent(oAgent);
  EXPECT_EQ(oAgent.m_iArea, 1);
  EXPECT_EQ(Route(oAgent.m_oPath), (std::vector<int>{1, 2}));
  EXPECT_TRUE(oAgent.m_oPath.m_vWaypoint.IsEqual(TVector4(10, 0, 2, 1)));

  // Off the route (in area 3): a new one from there.
  oAgent.m_vPosition = TVector4(1, 0, 6, 1);
  oAgent.m_iArea = 3;
  EXPECT_TRUE(pNetwork->UpdateAgent(oAgent));
  EXPECT_EQ(Route(oAgent.m_oPath), (std::vector<int>{3, 0, 1, 2}));

  // Heading for a goal, the route is searched to the goal's area again.
  oAgent.m_oPath.m_iGoalIndex = -1;
  EXPECT_FALSE(pNetwork->Repath(oAgent));
  pNetwork->UpdateAgentArea(oAgent);
  EXPECT_EQ(oAgent.m_iArea, 3);

  // An auxiliary area ahead makes the agent search again.
  oNetwork.iNumPrimary = 2;
  AInteriorNetwork* pAuxiliary = Load("auxiliary", oNetwork);
  AInteriorNetworkAgent oWalker = Agent(TVector4(1, 0, 2, 1), 0);
  ASSERT_TRUE(pAuxiliary->FindPathToPoint(oWalker, TVector4(10, 0, 2, 1), 2, nullptr));
  EXPECT_TRUE(pAuxiliary->FindAuxiliaryAreaAhead(oWalker.m_oPath, 3));
  EXPECT_EQ(oWalker.m_oPath.m_iAuxiliaryIndex, 2);
  EXPECT_FALSE(pAuxiliary->FindAuxiliaryAreaAhead(oWalker.m_oPath, 2));
  EXPECT_EQ(oWalker.m_oPath.m_iAuxiliaryIndex, -1);
}

TEST_F(AInteriorPathFollowTest, PlansToAreasGoalsAndRandomPlaces)
{
  fixtures::Network oNetwork = navtest::Row(3);
  oNetwork.oAreas[2].oName = "kitchen";
  oNetwork.oGoals = {fixtures::NetworkGoal::At(10, 3, 2, "stove"), fixtures::NetworkGoal::At(2, 3, 0, "stove")};
  oNetwork.oGoals[0].afFacing[0] = 3.0f;
  oNetwork.oGoals[0].afFacing[1] = 5.0f;
  oNetwork.oGoals[0].afFacing[2] = 4.0f;
  oNetwork.oGoals[1].uiFlags = AInteriorGoal::FLAG_ALTERNATE_POINT;
  oNetwork.oGoals[1].fAlternateX = 6.0f;
  oNetwork.oGoals[1].fAlternateZ = 1.0f;
  AInteriorNetwork* pNetwork = Load("plans", oNetwork);
  AInteriorNetworkAgent oAgent = Agent(TVector4(1, 0, 2, 1), 0);

  ASSERT_TRUE(pNetwork->SeekArea(oAgent, 2));
  EXPECT_EQ(oAgent.m_oPath.GetArea(oAgent.m_oPath.GetNumAreas() - 1), 2);
  EXPECT_TRUE(pNetwork->GetNode(2)->ContainsPoint(oAgent.m_oPath.m_vDestination));
  EXPECT_FALSE(pNetwork->SeekArea(oAgent, 7));
  ASSERT_TRUE(pNetwork->SeekAreaNamed(oAgent, TPString8("kitchen")));
  EXPECT_TRUE(pNetwork->GetNode(2)->ContainsPoint(oAgent.m_oPath.m_vDestination));
  EXPECT_FALSE(pNetwork->SeekAreaNamed(oAgent, TPString8("cellar")));

  // To a goal, with its facing when asked.
  ASSERT_TRUE(pNetwork->SeekGoal(oAgent, pNetwork->GetGoalRecord(0), TTRUE));
  EXPECT_TRUE(oAgent.m_oPath.m_vDestination.IsEqual(TVector4(10, 0, 3, 1)));
  EXPECT_EQ(oAgent.m_oPath.m_vFacing.y, 5.0f);
  ASSERT_TRUE(pNetwork->SeekGoal(oAgent, pNetwork->GetGoalRecord(0), TFALSE));
  EXPECT_TRUE(oAgent.m_oPath.m_vFacing.IsEqual(TVector4::VEC_ZERO));
  ASSERT_TRUE(pNetwork->SeekFarthestGoal(oAgent, TPString8("stove"), TVector4(0, 0, 3, 1)));
  EXPECT_TRUE(oAgent.m_oPath.m_vDestination.IsEqual(TVector4(10, 0, 3, 1)));
  EXPECT_TRUE(pNetwork->SeekGoalNamed(oAgent, TPString8("stove"), TFALSE));
  EXPECT_FALSE(pNetwork->SeekGoalNamed(oAgent, TPString8("sink"), TFALSE));
  EXPECT_FALSE(pNetwork->SeekFarthestGoal(oAgent, TPString8("sink"), TVector4::VEC_ZERO));
  // The alternate point, only of a goal that has one.
  ASSERT_TRUE(pNetwork->SeekGoalAlternatePoint(oAgent, 1));
  EXPECT_TRUE(oAgent.m_oPath.m_vDestination.IsEqual(TVector4(6, 0, 1, 1)));
  EXPECT_EQ(Route(oAgent.m_oPath), (std::vector<int>{0, 1}));
  EXPECT_FALSE(pNetwork->SeekGoalAlternatePoint(oAgent, 0));
  EXPECT_FALSE(pNetwork->SeekGoalAlternatePoint(oAgent, -1));

  for (int i = 0; i < 20; i++)
  {
    ASSERT_TRUE(pNetwork->Wander(oAgent));
    const TINT32 iLast = oAgent.m_oPath.GetArea(oAgent.m_oPath.GetNumAreas() - 1);
    EXPECT_TRUE(pNetwork->GetNode(iLast)->ContainsPoint(oAgent.m_oPath.m_vDestination));
  }
  AInteriorNetwork* pOne = Load("one", navtest::Row(1));
  AInteriorNetworkAgent oAlone = Agent(TVector4(1, 0, 1, 1), 0);
  EXPECT_TRUE(pOne->Wander(oAlone));
  EXPECT_FALSE(LoadFile("nothing")->Wander(oAlone));
  oAlone.m_iArea = -1;
  EXPECT_FALSE(pOne->Wander(oAlone));
}

TEST_F(AInteriorPathFollowTest, WarpingFacesTheGoalOrPlusX)
{
  fixtures::Network oNetwork = navtest::Row(2);
  oNetwork.oAreas[1].fFloorHeight = 1.0f;
  oNetwork.oGoals = {fixtures::NetworkGoal::At(5, 3, 1, "bed")};
  oNetwork.oGoals[0].afFacing[0] = 3.0f;
  oNetwork.oGoals[0].afFacing[1] = 5.0f;
  oNetwork.oGoals[0].afFacing[2] = 4.0f;
  MakeTerrain();
  AInteriorNetwork* pNetwork = Load("warp", oNetwork);
  AInteriorNetworkAgent oAgent = Agent(TVector4(1, 0, 1, 1), 0);
  TVector4 vPosition, vFacing;
  ASSERT_TRUE(pNetwork->WarpToGoalNamed(oAgent, TPString8("bed"), vPosition, vFacing));
  EXPECT_TRUE(vPosition.IsEqual(TVector4(5, -1, 3, 1)));
  EXPECT_FLOAT_EQ(vFacing.x, 0.6f);
  EXPECT_EQ(vFacing.y, 0.0f);
  EXPECT_FLOAT_EQ(vFacing.z, 0.8f);
  EXPECT_EQ(oAgent.m_iArea, 1);
  EXPECT_EQ(Route(oAgent.m_oPath), (std::vector<int>{1}));
  EXPECT_TRUE(oAgent.m_oPath.m_vWaypoint.IsEqual(vPosition));
  EXPECT_TRUE(oAgent.m_oPath.m_vFacing.IsEqual(vFacing));
  EXPECT_FALSE(pNetwork->WarpToGoalNamed(oAgent, TPString8("sofa"), vPosition, vFacing));

  ASSERT_TRUE(pNetwork->WarpToArea(oAgent, 0, vPosition, vFacing));
  EXPECT_TRUE(vPosition.IsEqual(TVector4(2, 0, 2, 1)));
  EXPECT_TRUE(vFacing.IsEqual(TVector4::VEC_POSX));
  EXPECT_EQ(oAgent.m_iArea, 0);
  EXPECT_TRUE(oAgent.m_oPath.IsEmpty());
  EXPECT_FALSE(pNetwork->WarpToArea(oAgent, 5, vPosition, vFacing));

  ASSERT_TRUE(pNetwork->SetAgentArea(oAgent, 1, vPosition));
  EXPECT_EQ(oAgent.m_iArea, 1);
  EXPECT_TRUE(vPosition.IsEqual(TVector4(2, 0, 2, 1)));
}

TEST_F(AInteriorPathFollowTest, MovingSlidesAlongWalls)
{
  AInteriorNetwork* pNetwork = Load("move", navtest::Row(3));
  // Straight into the wall z = 0: the agent stays, pushed off the wall.
  AInteriorNetworkAgent oAgent = Agent(TVector4(2, 0, 1, 1), 0);
  TVector4 vTarget(2, 0, -1, 1);
  TVector2 vPush(5, 5);
  pNetwork->MoveAgent(oAgent, vTarget, &vPush, TFALSE);
  EXPECT_TRUE(oAgent.m_vPosition.IsEqual(TVector4(2, 0, 1, 1)));
  EXPECT_TRUE(vTarget.IsEqual(TVector4(2, 0, 1, 1)));
  EXPECT_EQ(vPush, TVector2(0, 1));

  // At 45 degrees into it: along the wall by the move's part along it.
  vTarget = TVector4(3, 0, -1, 1);
  pNetwork->MoveAgent(oAgent, vTarget, &vPush, TFALSE);
  EXPECT_NEAR(oAgent.m_vPosition.x, 3.0f, 1e-5f);
  EXPECT_NEAR(oAgent.m_vPosition.z, 1.0f, 1e-5f);
  EXPECT_EQ(vPush, TVector2(0, 1));

  // Free movement across a portal: the agent's area and route follow.
  oAgent.m_oPath.PushFront(2);
  oAgent.m_oPath.PushFront(1);
  oAgent.m_oPath.PushFront(0);
  vTarget = TVector4(5, 0, 2, 1);
  pNetwork->MoveAgent(oAgent, vTarget, nullptr, TFALSE);
  EXPECT_TRUE(oAgent.m_vPosition.IsEqual(TVector4(5, 0, 2, 1)));
  EXPECT_EQ(oAgent.m_iArea, 1);
  EXPECT_EQ(Route(oAgent.m_oPath), (std::vector<int>{1, 2}));

  // An agent outside the network moves where it is told.
  AInteriorNetworkAgent oOutside = Agent(TVector4(-5, 0, 2, 1), -1);
  vTarget = TVector4(-7, 0, 2, 1);
  pNetwork->MoveAgent(oOutside, vTarget, &vPush, TFALSE);
  EXPECT_TRUE(oOutside.m_vPosition.IsEqual(TVector4(-7, 0, 2, 1)));
  EXPECT_EQ(oOutside.m_iArea, -1);
  EXPECT_EQ(vPush, TVector2(0, 0));
}

TEST_F(AInteriorPathFollowTest, CorrectingPushesThePointTheRadiusOffTheWallsOfItsArea)
{
  AInteriorNetwork* pNetwork = Load("correct", navtest::Row(3));
  struct Case
  {
    TVector4 vPoint;
    TINT32 iAgentArea;
    TVector4 vCorrected;
    TINT32 iArea;
  } kCases[] = {
      {TVector4(2, 0, 2, 1), 0, TVector4(2, 0, 2, 1), 0},            // clear of every wall
      {TVector4(2, 0, 0.2f, 1), 0, TVector4(2, 0, 0.5f, 1), 0},      // near the wall z = 0
      {TVector4(3.9f, 0, 2, 1), 0, TVector4(3.9f, 0, 2, 1), 0},      // near a portal: left there
      {TVector4(0.1f, 0, 3.8f, 1), 0, TVector4(0.5f, 0, 3.5f, 1), 0},  // in a corner: off both walls
      {TVector4(6, 0, -1, 1), 1, TVector4(6, 0, 0.5f, 1), 1},       // outside: back over the agent's area's wall
  };
  for (const Case& c : kCases)
  {
    AInteriorNetworkAgent oAgent = Agent(c.vPoint, c.iAgentArea);
    TVector4 vPoint = c.vPoint;
    TVector2 vCorrection(9, 9);
    pNetwork->CorrectPosition(oAgent, vPoint, vCorrection, TFALSE);
    EXPECT_NEAR(vPoint.x, c.vCorrected.x, 1e-5f) << c.vPoint.x << "," << c.vPoint.z;
    EXPECT_NEAR(vPoint.z, c.vCorrected.z, 1e-5f) << c.vPoint.x << "," << c.vPoint.z;
    EXPECT_NEAR(vCorrection.x, c.vCorrected.x - c.vPoint.x, 1e-5f);
    EXPECT_NEAR(vCorrection.y, c.vCorrected.z - c.vPoint.z, 1e-5f);
    EXPECT_EQ(oAgent.m_iArea, c.iArea);
    EXPECT_TRUE(oAgent.m_vPosition.IsEqual(vPoint));
  }
  // Into the route's second area: its first entry is dropped.
  AInteriorNetworkAgent oAgent = Agent(TVector4(3.5f, 0, 2, 1), 0);
  oAgent.m_oPath.PushFront(2);
  oAgent.m_oPath.PushFront(1);
  oAgent.m_oPath.PushFront(0);
  TVector4 vPoint(4.5f, 0, 2, 1);
  TVector2 vCorrection;
  pNetwork->CorrectPosition(oAgent, vPoint, vCorrection, TFALSE);
  EXPECT_EQ(oAgent.m_iArea, 1);
  EXPECT_EQ(Route(oAgent.m_oPath), (std::vector<int>{1, 2}));
}

TEST_F(AInteriorPathFollowTest, FiveBlockedPassesLeaveTheAgentInPlace)
{
  // A narrow wedge: every slide along one wall runs into the other.
  fixtures::Network oNetwork;
  oNetwork.oAreas.push_back(fixtures::PolygonArea({{0, 0}, {10, 1}, {10, -1}}, "wedge"));
  oNetwork.oAreas[0].fCentreX = 7.0f;
  oNetwork.oAreas[0].fCentreZ = 0.0f;
  AInteriorNetwork* pNetwork = Load("wedge", oNetwork);
  AInteriorNetworkAgent oAgent = Agent(TVector4(2, 0, 0.05f, 1), 0);
  TVector4 vTarget(-2, 0, 0.3f, 1);
  TVector2 vPush;
  pNetwork->MoveAgent(oAgent, vTarget, &vPush, TFALSE);
  EXPECT_TRUE(oAgent.m_vPosition.IsEqual(TVector4(2, 0, 0.05f, 1)));
  EXPECT_EQ(oAgent.m_iArea, 0);
  EXPECT_GT(vPush.x, 0.0f);
}

TEST_F(AInteriorPathFollowTest, TheCameraDecidesWhereAgentsSnapToTheFloor)
{
  fixtures::Network oNetwork = navtest::Row(1);
  oNetwork.oAreas[0].fFloorHeight = 2.0f;
  AInteriorNetwork* pNetwork = Load("snap", oNetwork);
  AInteriorNetworkAgent oAgent = Agent(TVector4(1, 0, 1, 1), 0);
  TVector4 vTarget(2, 7, 2, 1);
  // Without a camera nothing is near it.
  EXPECT_FALSE(AInteriorNetwork::IsNearCamera(TVector4::VEC_ZERO));
  pNetwork->MoveAgent(oAgent, vTarget, nullptr, TTRUE);
  EXPECT_EQ(oAgent.m_vPosition.y, 7.0f);

  ACameraManager oCameras;
  testsupport::TGameServices oServices;
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.GetTranslation() = TVector4(2, 0, -3, 1);
  oCameras.GetCurrentCamera()->SetMatrix(oMatrix);
  const struct
  {
    TVector4 vAt;
    bool bNear;
  } aCases[] = {
      {{2, 0, 96.9f, 1}, true},  {{2, 0, 97, 1}, false},       {{2, 50, -2.5f, 1}, true}, {{2.5f, 0, -3.5f, 1}, true},
      {{2, 0, -8, 1}, false},    {{12, 0, -2, 1}, false},      {{5, 0, 3, 1}, true},      {{30, 0, 0, 1}, false},
  };
  for (const auto& rCase : aCases) EXPECT_EQ(AInteriorNetwork::IsNearCamera(rCase.vAt), rCase.bNear) << rCase.vAt.x << ", " << rCase.vAt.z;

  vTarget = TVector4(2, 7, 2, 1);
  oAgent.m_uiCollisionMask = 0x40;
  pNetwork->MoveAgent(oAgent, vTarget, nullptr, TTRUE);
  EXPECT_EQ(oAgent.m_vPosition.y, -2.0f);
}

}  // namespace
