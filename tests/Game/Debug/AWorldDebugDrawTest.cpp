// The world's debug drawing: nothing queued with every switch off, the
// floor-height caches (budget per frame, the sixteen-network limit) and the
// locator labels (range, cone, the six nearest).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Debug/AWorldDebugDraw.h"
#include "Game/UnitMovement/NavTestSupport.h"
#include "Plugins/PDebug/PDebugDraw.h"
#include "support/TRecordingDebugRenderer.h"

using namespace Vorlen;

namespace {

// Checks what AWorldDebugDraw queues and which floor heights it keeps, with a recording renderer
// in place of a real one. Drawing calls only fill PDebugDraw's queue; PDebugDraw_Flush3D empties
// it into m_oRenderer, so a test flushes before it asks whether the next call queued anything.
// Networks come from the navigation fixture's Load, and each gets a height cache that is filled a
// budgeted number of corners at a time. The label tests need none of this, since the candidate
// check works on plain vectors.
class AWorldDebugDrawTest : public navtest::NavTest
{
protected:
  void SetUp() override
  {
    navtest::NavTest::SetUp();
    // The base fixture comes first and the renderer is set before the drawing starts. TearDown
    // goes the opposite way, so that the pointer to m_oRenderer is dropped before that member is
    // destroyed.
    PDebug_SetRenderer(&m_oRenderer);
    PDebugDraw_Initialise(PDebugDrawSettings(), 12, 8, 12, 12);
  }
  void TearDown() override
  {
    PDebugDraw_Shutdown();
    PDebug_SetRenderer(nullptr);
    navtest::NavTest::TearDown();
  }

  // The number of corner heights the cache holds.
  static int CountKnownHeights(const AWorldDebugDrawHeightCache& a_rCache, int a_iTotal)
  {
    int iKnown = 0;
    // Corners not measured yet hold the UNKNOWN marker. a_iTotal must not be more than the cache's
    // number of corners.
    for (int i = 0; i < a_iTotal; i++) iKnown += a_rCache.m_pfHeights[i] != AWorldDebugDrawHeightCache::UNKNOWN;
    return iKnown;
  }

  testsupport::TRecordingDebugRenderer m_oRenderer;
  AWorldDebugDraw m_oDraw;
};

TEST_F(AWorldDebugDrawTest, EverySwitchOffQueuesNothingAndBuildsNoCache)
{
  Load("barn", navtest::Row(3));
  EXPECT_FALSE(m_oDraw.IsAnySwitchOn());
  // A network is loaded, so an empty queue and no cache are the result of the switches and not of
  // having nothing to draw.
  m_oDraw.Render();
  EXPECT_FALSE(PDebugDraw_HasPending());
  EXPECT_EQ(m_oDraw.GetNumHeightCaches(), 0);
  m_oDraw.SetSwitch(AWorldDebugDraw::SWITCH_LOCATORS, TTRUE);
  EXPECT_TRUE(m_oDraw.IsAnySwitchOn());
  // 7 is no valid switch: setting it is ignored and reading it gives off.
  m_oDraw.SetSwitch(7, TTRUE);
  EXPECT_FALSE(m_oDraw.IsSwitchOn(7));
}

TEST_F(AWorldDebugDrawTest, HeightsFillInWithinTheFrameBudgetThenTheNetworkIsDrawnWhole)
{
  // Three boxes of four corners: twelve heights.
  AInteriorNetwork* pNetwork = Load("barn", navtest::Row(3));
  ASSERT_NE(pNetwork, nullptr);
  const TVector4 vCentre(6.0f, 0.0f, 2.0f, 1.0f);
  // Twelve corners at five a frame take three frames: 5, 5 and 2. The last one leaves 3 of its
  // budget, which is checked below.
  m_oDraw.SetHeightBudget(5);
  m_oDraw.RenderNetwork(pNetwork, vCentre, 40.0f);
  ASSERT_EQ(m_oDraw.GetNumHeightCaches(), 1);
  EXPECT_EQ(CountKnownHeights(m_oDraw.GetHeightCacheSlot(0), 12), 5);
  EXPECT_EQ(m_oDraw.GetHeightBudget(), 0);
  // Empties the queue, so that the checks of HasPending further down see only their own call.
  PDebugDraw_Flush3D();

  for (int iFrame = 0; iFrame < 2; iFrame++)
  {
    m_oDraw.SetHeightBudget(5);
    m_oDraw.RenderNetwork(pNetwork, vCentre, 40.0f);
    PDebugDraw_Flush3D();
  }
  EXPECT_EQ(CountKnownHeights(m_oDraw.GetHeightCacheSlot(0), 12), 12);
  EXPECT_EQ(m_oDraw.GetHeightBudget(), 3);

  // Cached: drawn whole with no budget left; out of range, nothing.
  m_oDraw.SetHeightBudget(0);
  m_oDraw.RenderNetwork(pNetwork, vCentre, 40.0f);
  EXPECT_TRUE(PDebugDraw_HasPending());
  PDebugDraw_Flush3D();
  // Far beyond the range of 40, so a complete cache alone must not be enough to draw the network.
  m_oDraw.RenderNetwork(pNetwork, TVector4(500.0f, 0.0f, 500.0f, 1.0f), 40.0f);
  EXPECT_FALSE(PDebugDraw_HasPending());
}

TEST_F(AWorldDebugDrawTest, ASeventeenthNetworkEvictsTheFirstSlotAndAChangedNetworkIsBuiltAgain)
{
  std::vector<AInteriorNetwork*> aNetworks;
  for (int i = 0; i < 17; i++)
  {
    // Rows of one, two and three boxes in turn, so neighbouring slots hold caches of different
    // sizes.
    aNetworks.push_back(Load("net" + std::to_string(i), navtest::Row(1 + i % 3)));
    ASSERT_NE(aNetworks.back(), nullptr);
  }
  for (int i = 0; i < 16; i++) ASSERT_NE(m_oDraw.GetHeightCache(aNetworks[i]), nullptr);
  EXPECT_EQ(m_oDraw.GetNumHeightCaches(), 16);
  // The same network again finds its own cache.
  EXPECT_EQ(m_oDraw.GetHeightCache(aNetworks[3]), &m_oDraw.GetHeightCacheSlot(3));

  AWorldDebugDrawHeightCache* pNew = m_oDraw.GetHeightCache(aNetworks[16]);
  EXPECT_EQ(m_oDraw.GetNumHeightCaches(), 16);
  ASSERT_NE(pNew, nullptr);
  EXPECT_EQ(pNew->m_pNetwork, aNetworks[16]);
  // Slot 0 is given up and the network of the last slot, number 15, moves into it. Slot numbers
  // are therefore not stable once something has been evicted.
  EXPECT_EQ(m_oDraw.GetHeightCacheSlot(0).m_pNetwork, aNetworks[15]);
  for (int i = 0; i < 16; i++) EXPECT_NE(m_oDraw.GetHeightCacheSlot(i).m_pNetwork, aNetworks[0]);

  // A cache whose recorded area count no longer matches is replaced.
  const_cast<AWorldDebugDrawHeightCache&>(m_oDraw.GetHeightCacheSlot(2)).m_iNumAreas = 99;
  // Read before the rebuild, because replacing the cache may put another network into slot 2.
  AInteriorNetwork* pChanged = m_oDraw.GetHeightCacheSlot(2).m_pNetwork;
  AWorldDebugDrawHeightCache* pRebuilt = m_oDraw.GetHeightCache(pChanged);
  ASSERT_NE(pRebuilt, nullptr);
  EXPECT_EQ(pRebuilt->m_iNumAreas, pChanged->GetNumAreas());
  // The outdated cache is replaced, not kept beside the new one.
  EXPECT_EQ(m_oDraw.GetNumHeightCaches(), 16);

  // A null network means all of them.
  m_oDraw.ReleaseHeightCaches(nullptr);
  EXPECT_EQ(m_oDraw.GetNumHeightCaches(), 0);
}

TEST(AWorldDebugDrawLabelsTest, OnlyLocatorsNearAndAheadAreCandidatesAndTheSixNearestKeepTheirLabels)
{
  const TVector4 vCamera(0.0f, 0.0f, 0.0f, 1.0f);
  const TVector4 vForward(0.0f, 0.0f, 1.0f, 0.0f);
  // 30 degrees to the side at a distance of 5 is about (2.5, 4.33): well within range, so only the
  // cone can refuse it.
  const float fAngle = 30.0f * 3.14159265f / 180.0f;
  // The camera looks along z, so z is the distance ahead. 10 is still accepted and 11 is not; a
  // point behind the camera or almost on it is refused as well.
  const struct
  {
    TVector4 vPoint;
    bool bCandidate;
  } aCases[] = {
      {TVector4(0.0f, 0.0f, 5.0f, 1.0f), true},
      {TVector4(0.0f, 0.0f, 10.0f, 1.0f), true},
      {TVector4(0.0f, 0.0f, 11.0f, 1.0f), false},
      {TVector4(5.0f * std::sin(fAngle), 0.0f, 5.0f * std::cos(fAngle), 1.0f), false},
      {TVector4(0.0f, 0.0f, -5.0f, 1.0f), false},
      {TVector4(0.0f, 0.0f, 0.001f, 1.0f), false},
  };
  for (const auto& rCase : aCases)
  {
    float fDistanceSq = 0.0f;
    EXPECT_EQ(bool(AWorldDebugDrawLabels::IsCandidate(vCamera, vForward, rCase.vPoint, fDistanceSq)), rCase.bCandidate)
        << rCase.vPoint.x << " " << rCase.vPoint.z;
  }

  // Eight in the cone within 10, handed in out of order.
  const float afDistances[] = {9.0f, 2.0f, 8.0f, 3.0f, 7.0f, 1.0f, 6.0f, 4.0f};
  AWorldDebugDrawLabels oLabels;
  for (int i = 0; i < 8; i++)
  {
    float fDistanceSq = 0.0f;
    ASSERT_TRUE(AWorldDebugDrawLabels::IsCandidate(vCamera, vForward, TVector4(0.0f, 0.0f, afDistances[i], 1.0f), fDistanceSq));
    // Sorted by the squared distance, which gives the same order without a square root; i is what
    // GetIndex returns later.
    oLabels.Insert(fDistanceSq, i);
  }
  ASSERT_EQ(oLabels.GetCount(), 6);
  // Distances 1, 2, 3, 4, 6 and 7 in that order. The 9 was inserted first and the 8 third, so both
  // have to be pushed out by nearer ones that come later.
  const int aiNearest[] = {5, 1, 3, 7, 6, 4};
  for (int i = 0; i < 6; i++) EXPECT_EQ(oLabels.GetIndex(i), aiNearest[i]) << i;
}

}  // namespace

// World y grows downwards: the network's edges lie just above its floor
// and the goals' markers rise from it; under the ground they were hidden.
TEST_F(AWorldDebugDrawTest, NetworkLinesAndGoalMarkersStandAboveTheFloor)
{
  AInteriorNetwork* pNetwork = Load("barn", navtest::Row(3));
  ASSERT_NE(pNetwork, nullptr);
  // More than the twelve corners, so a single call measures everything and draws the whole
  // network.
  m_oDraw.SetHeightBudget(256);
  m_oDraw.RenderNetwork(pNetwork, TVector4(6.0f, 0.0f, 2.0f, 1.0f), 40.0f);
  m_oRenderer.Clear();
  PDebugDraw_Flush3D();
  int iVertices = 0;
  // The lowest point is the one with the largest y, so the search starts far up at -1000 and keeps
  // the maximum.
  float fLowest = -1000.0f;
  for (const auto& rBatch : m_oRenderer.m_aLines)
    for (const PDebugVertex& rVertex : rBatch.vertices)
    {
      iVertices++;
      if (rVertex.y > fLowest) fLowest = rVertex.y;
    }
  ASSERT_GT(iVertices, 0);
  // The floor is at y 0, so standing LIFT above it means -LIFT. A positive value here would put
  // lines under the ground.
  EXPECT_NEAR(fLowest, -AWorldDebugDraw::LIFT, 1e-4f);
}
