// Interior areas: containment, random points, special data, the funnel, the
// movement query's crossings, the sweep against walls and portals, and the
// corner test.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "Game/UnitMovement/NavTestSupport.h"

using namespace Vorlen;
using navtest::Box;

namespace {

class AInteriorAreaTest : public navtest::NavTest
{
};

// An L: the square (0, 0)-(4, 4) without its quarter (2, 2)-(4, 4); its
// centre (1, 1) (the corners' mean would be the inner corner).
fixtures::NetworkArea LShape(uint32_t a_uiFlags = 0)
{
  fixtures::NetworkArea oArea = fixtures::PolygonArea({{0, 0}, {0, 4}, {2, 4}, {2, 2}, {4, 2}, {4, 0}}, "l", 0.0f, a_uiFlags);
  oArea.fCentreX = oArea.fCentreZ = 1.0f;
  return oArea;
}

TEST_F(AInteriorAreaTest, ContainsPointKeepsTheBoundingBoxStrictAndHorizontalEdgesInside)
{
  fixtures::Network oNetwork;
  oNetwork.oAreas = {Box(0, 0, 1, 1, "unit"), LShape()};
  fixtures::NetworkArea oTwo = Box(5, 5, 6, 6, "two");
  oTwo.oCorners.resize(2);
  oNetwork.oAreas.push_back(oTwo);
  AInteriorNetwork* pNetwork = Load("shapes", oNetwork);
  ASSERT_EQ(pNetwork->GetNumAreas(), 3);
  const AInteriorArea* pUnit = pNetwork->GetNode(0);
  const AInteriorArea* pL = pNetwork->GetNode(1);

  const struct
  {
    const AInteriorArea* pArea;
    TVector2 vPoint;
    bool bInside;
  } aCases[] = {
      {pUnit, {0.5f, 0.5f}, true},   {pUnit, {0.0f, 0.5f}, false}, {pUnit, {1.0f, 0.5f}, false}, {pUnit, {0.5f, 0.0f}, false},
      {pUnit, {1.5f, 0.5f}, false},  {pL, {1.0f, 3.0f}, true},     {pL, {3.0f, 1.0f}, true},     {pL, {3.0f, 3.0f}, false},
      // The horizontal edge (2, 2)-(4, 2) inside the bounding box, its ends included.
      {pL, {3.0f, 2.0f}, true},      {pL, {2.0f, 2.0f}, true},     {pL, {2.5f, 3.0f}, false},
  };
  for (const auto& rCase : aCases)
    EXPECT_EQ(rCase.pArea->ContainsPoint(rCase.vPoint), rCase.bInside) << rCase.vPoint.x << ", " << rCase.vPoint.y;
  // Two corners hold nothing, not even their centre.
  EXPECT_FALSE(pNetwork->GetNode(2)->ContainsPoint(TVector2(5.5f, 5.5f)));
  EXPECT_TRUE(pUnit->ContainsPoint(TVector4(0.5f, 9.0f, 0.5f, 1.0f)));
}

TEST_F(AInteriorAreaTest, ContainsCircleTellsWallsFromPortals)
{
  AInteriorNetwork* pNetwork = Load("row", navtest::Row(2));
  const AInteriorArea* pArea = pNetwork->GetNode(0);
  // Within 0.5 of the portal at x = 4, clear of every wall.
  const TVector2 vNearPortal(3.7f, 2.0f);
  EXPECT_TRUE(pArea->ContainsCircle(vNearPortal, 0.5f, TTRUE));
  EXPECT_FALSE(pArea->ContainsCircle(vNearPortal, 0.5f, TFALSE));
  // Near the wall at z = 0, both refuse; a centre outside is never held.
  EXPECT_FALSE(pArea->ContainsCircle(TVector2(2.0f, 0.3f), 0.5f, TTRUE));
  EXPECT_TRUE(pArea->ContainsCircle(TVector2(2.0f, 2.0f), 0.5f, TFALSE));
  EXPECT_FALSE(pArea->ContainsCircle(TVector2(-1.0f, 2.0f), 0.1f, TFALSE));
}

TEST_F(AInteriorAreaTest, RandomPointsLieInsideAndSmallAreasGiveTheirCentre)
{
  fixtures::Network oNetwork;
  oNetwork.oAreas = {Box(0, 0, 10, 6, "big"), Box(20, 20, 20.8f, 20.8f, "small"), LShape()};
  oNetwork.oAreas[1].fFloorHeight = 2.0f;
  AInteriorNetwork* pNetwork = Load("random", oNetwork);
  for (int i = 0; i < 200; i++)
  {
    TVector2 vPoint;
    pNetwork->GetNode(0)->GetRandomPoint(vPoint);
    EXPECT_TRUE(pNetwork->GetNode(0)->ContainsPoint(vPoint)) << vPoint.x << ", " << vPoint.y;
    EXPECT_GE(vPoint.x, 0.5f);
    EXPECT_LE(vPoint.x, 9.5f);
    EXPECT_GE(vPoint.y, 0.5f);
    EXPECT_LE(vPoint.y, 5.5f);
    pNetwork->GetNode(2)->GetRandomPoint(vPoint);
    EXPECT_TRUE(pNetwork->GetNode(2)->ContainsPoint(vPoint)) << vPoint.x << ", " << vPoint.y;
  }

  // Every edge 0.4 from the centre: one try per edge, then the centre. The
  // draws are the corner index and the place along the edge.
  TRandom oExpected = m_pRandom->m_oRandom;
  oExpected.GetInt(4u);
  oExpected.GetFloat();
  TVector4 vPosition;
  pNetwork->GetNode(1)->GetRandomPosition(vPosition);
  EXPECT_FLOAT_EQ(vPosition.x, 20.4f);
  EXPECT_FLOAT_EQ(vPosition.z, 20.4f);
  EXPECT_FLOAT_EQ(vPosition.y, -2.0f);
  EXPECT_EQ(m_pRandom->m_oRandom.RandRaw(), oExpected.RandRaw());
}

TEST_F(AInteriorAreaTest, CentreSpecialDataAndLinks)
{
  fixtures::Network oNetwork = navtest::Row(3);
  oNetwork.oAreas[1].uiFlags = AInteriorArea::FLAG_SPECIAL;
  oNetwork.oAreas[1].fFloorHeight = 1.5f;
  oNetwork.oAreas[2].uiFlags = AInteriorArea::FLAG_SPECIAL;
  oNetwork.iNumPrimary = 2;
  fixtures::NetworkSpecial oSpecial;
  oSpecial.iKey = 1;
  oSpecial.fValue = 7.5f;
  oSpecial.oPoints = {{1, 2, 3, 1}, {4, 5, 6, 1}};
  oNetwork.oSpecials = {oSpecial};
  AInteriorNetwork* pNetwork = Load("special", oNetwork);

  TVector4 vCentre;
  pNetwork->GetNode(1)->GetCentre(vCentre);
  EXPECT_EQ(vCentre.x, 6.0f);
  EXPECT_EQ(vCentre.y, -1.5f);
  EXPECT_EQ(vCentre.z, 2.0f);
  EXPECT_EQ(vCentre.w, 1.0f);

  EXPECT_EQ(pNetwork->GetNode(1)->GetSpecialHeight(), 7.5f);
  // No entry of its own: 0, and point 0 of the first entry whatever is asked.
  EXPECT_EQ(pNetwork->GetNode(2)->GetSpecialHeight(), 0.0f);
  EXPECT_EQ(pNetwork->GetNode(0)->GetSpecialHeight(), 0.0f);
  ASSERT_NE(pNetwork->GetNode(1)->GetSpecialPoint(1), nullptr);
  EXPECT_EQ(pNetwork->GetNode(1)->GetSpecialPoint(1)->y, 5.0f);
  EXPECT_EQ(pNetwork->GetNode(2)->GetSpecialPoint(1)->x, 1.0f);
  EXPECT_EQ(pNetwork->GetNode(1)->GetSpecialPoint(2), nullptr);

  ASSERT_NE(pNetwork->GetNode(1)->FindLink(2), nullptr);
  EXPECT_EQ(pNetwork->GetNode(1)->FindLink(2)->m_fCost, 1.0f);
  EXPECT_EQ(pNetwork->GetNode(0)->FindLink(2), nullptr);
  EXPECT_FALSE(pNetwork->GetNode(1)->IsAuxiliary());
  EXPECT_TRUE(pNetwork->GetNode(2)->IsAuxiliary());
}

TEST_F(AInteriorAreaTest, AFunnelOpensNarrowsAndCloses)
{
  AInteriorFunnel oFunnel(TVector2(1.0f, 1.0f));
  EXPECT_TRUE(oFunnel.ContainsDirection(TVector2(0.3f, -7.0f)));
  oFunnel.NarrowLeft(TVector2(1.0f, 0.0f));
  EXPECT_EQ(oFunnel.m_iState, AInteriorFunnel::STATE_OPEN);
  EXPECT_TRUE(oFunnel.ContainsDirection(TVector2(1.0f, 0.0f)));
  EXPECT_TRUE(oFunnel.ContainsDirection(TVector2(-1.0f, 0.0f)));
  EXPECT_TRUE(oFunnel.ContainsDirection(TVector2(0.2f, -1.0f)));
  EXPECT_FALSE(oFunnel.ContainsDirection(TVector2(0.2f, 1.0f)));
  EXPECT_TRUE(oFunnel.ContainsPoint(TVector2(3.0f, 0.0f)));
  EXPECT_FALSE(oFunnel.ContainsPoint(TVector2(3.0f, 2.0f)));

  // The right boundary moves in to (1, -1), then the left one to (1, -0.5);
  // directions outside a boundary leave it alone.
  oFunnel.NarrowRightTo(TVector2(2.0f, 0.0f));
  EXPECT_TRUE(oFunnel.ContainsDirection(TVector2(1.0f, -0.5f)));
  EXPECT_FALSE(oFunnel.ContainsDirection(TVector2(-1.0f, -0.5f)));
  oFunnel.NarrowRight(TVector2(0.0f, -1.0f));
  oFunnel.NarrowLeft(TVector2(1.0f, 0.5f));
  oFunnel.NarrowLeft(TVector2(1.0f, -0.5f));
  EXPECT_FALSE(oFunnel.ContainsDirection(TVector2(1.0f, -0.2f)));
  EXPECT_TRUE(oFunnel.ContainsDirection(TVector2(1.0f, -0.7f)));
  EXPECT_FALSE(oFunnel.ContainsDirection(TVector2(1.0f, -1.2f)));
  // A right boundary beyond the left one (or a left one beyond the right)
  // closes it for good.
  AInteriorFunnel oCopy = oFunnel;
  oCopy.NarrowRight(TVector2(1.0f, 0.0f));
  EXPECT_TRUE(oCopy.IsClosed());
  EXPECT_FALSE(oCopy.ContainsDirection(TVector2(1.0f, -0.7f)));
  oCopy.NarrowLeft(TVector2(1.0f, -0.7f));
  EXPECT_TRUE(oCopy.IsClosed());
  oCopy = oFunnel;
  oCopy.NarrowLeft(TVector2(0.0f, -1.0f));
  EXPECT_TRUE(oCopy.IsClosed());
  EXPECT_FALSE(oFunnel.IsClosed());
}

TEST_F(AInteriorAreaTest, CrossingsStaySortedAndTheListHoldsSixteen)
{
  AInteriorMoveQuery oQuery;
  oQuery.m_iStartArea = 9;
  oQuery.Reset();
  EXPECT_EQ(oQuery.GetEndArea(), 9);
  oQuery.AddCrossing(2.0f, 20);
  oQuery.AddCrossing(1.0f, 10);
  oQuery.AddCrossing(2.0f, 21);
  ASSERT_EQ(oQuery.m_iNumCrossings, 3);
  EXPECT_EQ(oQuery.m_aCrossings[0].m_iArea, 10);
  EXPECT_EQ(oQuery.m_aCrossings[1].m_iArea, 20);
  EXPECT_EQ(oQuery.m_aCrossings[2].m_iArea, 21);
  // Nothing hit: the farthest crossing; after a wall contact, the start.
  EXPECT_EQ(oQuery.GetEndArea(), 21);
  oQuery.m_fTravelled = 1.5f;
  EXPECT_EQ(oQuery.GetEndArea(), 10);
  oQuery.m_fTravelled = 0.0f;
  EXPECT_EQ(oQuery.GetEndArea(), 9);

  oQuery.Reset();
  for (int i = 0; i < AInteriorMoveQuery::MAX_NUM_CROSSINGS; i++) oQuery.AddCrossing(TFLOAT(i), i);
  EXPECT_EQ(m_pAsserts->Count(), 0);
  oQuery.AddCrossing(0.5f, 99);
  ExpectAssert("m_iNumCrossings < MAX_NUM_CROSSINGS");
  EXPECT_EQ(oQuery.m_iNumCrossings, AInteriorMoveQuery::MAX_NUM_CROSSINGS);
  for (int i = 0; i < AInteriorMoveQuery::MAX_NUM_CROSSINGS; i++) EXPECT_EQ(oQuery.m_aCrossings[i].m_iArea, i);
}

class SweepTest : public AInteriorAreaTest
{
protected:
  // A sweep of radius 0.5 from area 0 of a row of two 4 x 4 areas.
  AInteriorMoveQuery Sweep(const TVector2& a_rFrom, const TVector2& a_rTo, fixtures::Network a_oNetwork = navtest::Row(2))
  {
    AInteriorNetwork* pNetwork = Load("sweep" + std::to_string(m_iSweeps++), a_oNetwork);
    AInteriorMoveQuery oQuery;
    oQuery.m_vStart = a_rFrom;
    oQuery.m_iStartArea = 0;
    oQuery.m_vEnd = a_rTo;
    oQuery.m_fRadius = 0.5f;
    oQuery.Reset();
    AInteriorVisitedSet oVisited;
    pNetwork->GetNode(0)->CollectCrossings(oQuery, oVisited);
    return oQuery;
  }
  int m_iSweeps = 0;
};

TEST_F(SweepTest, AMoveIntoAWallStopsAtItsStart)
{
  const AInteriorMoveQuery oQuery = Sweep(TVector2(2.0f, 1.0f), TVector2(2.0f, -1.0f));
  EXPECT_TRUE(oQuery.m_bBlocked);
  EXPECT_EQ(oQuery.m_fTravelled, 0.0f);
  EXPECT_EQ(oQuery.m_vResult, TVector2(2.0f, 1.0f));
  EXPECT_EQ(oQuery.m_vWallNormal, TVector2(0.0f, 1.0f));
  EXPECT_EQ(oQuery.m_vSlideNormal, TVector2(0.0f, 1.0f));
  EXPECT_EQ(oQuery.GetEndArea(), 0);
  // Moving away from the wall, along it, or far from it: nothing.
  EXPECT_FALSE(Sweep(TVector2(2.0f, 1.0f), TVector2(2.0f, 2.0f)).m_bBlocked);
  EXPECT_FALSE(Sweep(TVector2(1.5f, 0.3f), TVector2(2.5f, 0.3f)).m_bBlocked);
  EXPECT_FALSE(Sweep(TVector2(2.0f, 2.0f), TVector2(2.0f, 1.0f)).m_bBlocked);
}

TEST_F(SweepTest, NearACornerTheContactTurnsTowardsTheCornersNormal)
{
  // The wall z = 0 of area 0 meets the wall x = 0 at (0, 0); the corner
  // normal there is (1, 1) / sqrt(2).
  const TFLOAT fHalf = std::sqrt(0.5f);
  const struct
  {
    float fX;  // the start's distance from the corner along the wall
    TVector2 vSlide;
  } aCases[] = {
      {0.5f, {fHalf, fHalf}},
      {0.3f, {fHalf, fHalf}},
      // Half way between one and two radii: half the corner's turn.
      {0.75f, {0.38268343f, 0.92387953f}},
      {1.2f, {0.0f, 1.0f}},
  };
  for (const auto& rCase : aCases)
  {
    const AInteriorMoveQuery oQuery = Sweep(TVector2(rCase.fX, 0.0f), TVector2(rCase.fX, -1.0f));
    ASSERT_TRUE(oQuery.m_bBlocked) << rCase.fX;
    EXPECT_NEAR(oQuery.m_vSlideNormal.x, rCase.vSlide.x, 1e-5f) << rCase.fX;
    EXPECT_NEAR(oQuery.m_vSlideNormal.y, rCase.vSlide.y, 1e-5f) << rCase.fX;
    EXPECT_EQ(oQuery.m_vWallNormal, TVector2(0.0f, 1.0f));
  }
}

TEST_F(SweepTest, PortalsAreCrossedAndTheirAreasSwept)
{
  // Into area 1 and on into its far wall at x = 8.
  AInteriorMoveQuery oQuery = Sweep(TVector2(3.0f, 2.0f), TVector2(5.0f, 2.0f));
  EXPECT_FALSE(oQuery.m_bBlocked);
  ASSERT_EQ(oQuery.m_iNumCrossings, 1);
  EXPECT_EQ(oQuery.m_aCrossings[0].m_iArea, 1);
  EXPECT_FLOAT_EQ(oQuery.m_aCrossings[0].m_fDistance, 1.0f);
  EXPECT_EQ(oQuery.GetEndArea(), 1);

  oQuery = Sweep(TVector2(3.0f, 2.0f), TVector2(9.0f, 2.0f));
  EXPECT_TRUE(oQuery.m_bBlocked);
  EXPECT_EQ(oQuery.m_vWallNormal, TVector2(-1.0f, 0.0f));
  EXPECT_EQ(oQuery.GetEndArea(), 0);

  // A portal into an area that is not routable is a wall.
  fixtures::Network oClosed = navtest::Row(2);
  oClosed.oAreas[1].uiFlags = AInteriorArea::FLAG_NOT_ROUTABLE;
  oQuery = Sweep(TVector2(3.0f, 2.0f), TVector2(5.0f, 2.0f), oClosed);
  EXPECT_TRUE(oQuery.m_bBlocked);
  EXPECT_EQ(oQuery.m_vWallNormal, TVector2(-1.0f, 0.0f));
  EXPECT_EQ(oQuery.m_iNumCrossings, 0);
}

TEST_F(AInteriorAreaTest, AvoidCornersKeepsLinesARadiusFromWallCorners)
{
  fixtures::Network oNetwork;
  oNetwork.oAreas = {LShape(AInteriorArea::FLAG_AVOID_CORNERS), LShape()};
  oNetwork.oAreas[1].oName = "plain";
  AInteriorNetwork* pNetwork = Load("corners", oNetwork);

  // Without the flag: clear, and out is the target.
  TVector2 vOut(9.0f, 9.0f);
  EXPECT_TRUE(pNetwork->GetNode(1)->AvoidCorners(TVector2(1.0f, 3.5f), TVector2(3.5f, 1.0f), 0.5f, vOut, nullptr));
  EXPECT_EQ(vOut, TVector2(3.5f, 1.0f));

  // Around the inner corner (2, 2): blocked, the detour lies off the corner
  // on the far side of the line, and the funnel is narrowed by it.
  AInteriorFunnel oFunnel(TVector2(1.0f, 3.5f));
  EXPECT_FALSE(pNetwork->GetNode(0)->AvoidCorners(TVector2(1.0f, 3.5f), TVector2(3.5f, 1.0f), 0.5f, vOut, &oFunnel));
  EXPECT_TRUE(pNetwork->GetNode(0)->ContainsPoint(vOut));
  EXPECT_LT(vOut.x + vOut.y, 4.0f);
  EXPECT_NEAR(TVector2::Distance(vOut, TVector2(2.0f, 2.0f)), 0.5f, 1e-4f);
  EXPECT_EQ(oFunnel.m_iState, AInteriorFunnel::STATE_OPEN);
  EXPECT_FALSE(oFunnel.ContainsPoint(TVector2(3.5f, 1.0f)));

  // A line that passes the corner with room to spare is clear.
  EXPECT_TRUE(pNetwork->GetNode(0)->AvoidCorners(TVector2(0.5f, 3.5f), TVector2(0.5f, 0.5f), 0.5f, vOut, nullptr));
  EXPECT_EQ(vOut, TVector2(0.5f, 0.5f));
}

}  // namespace
