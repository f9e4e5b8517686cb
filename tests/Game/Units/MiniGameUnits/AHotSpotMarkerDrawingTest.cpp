// The hot-spot marker's drawing on the recording device: the ring and the
// glow as flat quads in the kind's colour on the spot, the flash's fading
// alpha and one-second life, and the quad materials
// shared by all markers, destroyed with the last and made again after.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "Fixtures/NetworkWriter.h"
#include "Game/Render/EffectsTestSupport.h"
#include "Math/TMath.h"
#include "Render/ASysMaterial.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "Units/MiniGameUnits/AHotSpotMarker.h"

using namespace effectstest;

namespace {

// A quad's half diagonal around the point (x and z).
float HotSpotReach(const std::vector<SysVertex>& a_rQuad, float a_fX, float a_fZ)
{
  const float fDx = a_rQuad[0].x - a_fX, fDz = a_rQuad[0].z - a_fZ;
  return std::sqrt(fDx * fDx + fDz * fDz);
}

class AHotSpotMarkerDrawingTest : public EffectsTest
{
protected:
  void SetUp() override
  {
    EffectsTest::SetUp();
    // "Goal2" (kind 2) centred on (2, 0, 2), "Throw" (kind 0) on (6, 0, 2).
    fixtures::Network oSpots;
    oSpots.oAreas.push_back(fixtures::PolygonArea({{0, 0}, {0, 4}, {4, 4}, {4, 0}}, "Goal2"));
    oSpots.oAreas.push_back(fixtures::PolygonArea({{4, 0}, {4, 4}, {8, 4}, {8, 0}}, "Throw"));
    fixtures::WriteNetworkFile("spots.kvz", oSpots);
    m_pNetwork = std::make_unique<AInteriorNetwork>();
    ASSERT_TRUE(m_pNetwork->Load(TPString8("spots"), "spots.kvz"));
    m_oOwner.pHotSpotNetwork = m_pNetwork.get();
    m_oOwner.aszHotSpotKindNames[1] = "Goal1";
    m_oOwner.aszHotSpotKindNames[2] = "Goal2";
    m_oOwner.aszHotSpotKindNames[3] = "Goal3";
    m_oOwner.pHotSpotRows = m_aRows;
    m_oOwner.pHotSpotClock = &m_fClock;
    PlaceCamera(TVector4(4.0f, -10.0f, -6.0f, 1.0f), TVector4(0.0f, 0.7f, 0.7f, 0.0f));
  }
  void TearDown() override
  {
    m_oOwner.UnlinkHotSpots();
    m_pNetwork.reset();
    EffectsTest::TearDown();
  }

  AHotSpotKindRow m_aRows[4] = {{0.5f, 10, 1}, {1.0f, 20, 1}, {2.0f, 30, 1}, {2.0f, 40, 1}};
  TFLOAT m_fClock = 0.0f;
  AHotSpotMarkerOwner m_oOwner;
  std::unique_ptr<AInteriorNetwork> m_pNetwork;
};

}  // namespace

TEST_F(AHotSpotMarkerDrawingTest, TheRingAndTheGlowLieOnTheSpotInTheKindsColour)
{
  AHotSpotMarker oSpot;
  oSpot.Init(&m_oOwner, 0);
  ASSERT_NE(oSpot.GetQuad(AHotSpotMarker::QUAD_RING), nullptr);
  ASSERT_NE(oSpot.GetQuad(AHotSpotMarker::QUAD_ARROW), nullptr) << "made with the others";
  Flush();
  // A quarter turn a second: a second turns the ring by pi/2.
  oSpot.RenderRings(1.0f);
  const D3D8Layer::DrawList& rDraws = Flush();
  ASSERT_EQ(rDraws.size(), 2u) << "the ring and the glow; never the arrow";
  // The order tables may hand the two back in either order: the ring is
  // the larger.
  std::vector<SysVertex> aRing = Vertices(rDraws[0]);
  std::vector<SysVertex> aGlow = Vertices(rDraws[1]);
  ASSERT_EQ(aRing.size(), 4u);
  ASSERT_EQ(aGlow.size(), 4u);
  if (HotSpotReach(aRing, 2.0f, 2.0f) < HotSpotReach(aGlow, 2.0f, 2.0f)) std::swap(aRing, aGlow);
  EXPECT_EQ(rDraws[0].ePrimitiveType, D3DPT_TRIANGLESTRIP);
  const float afU[4] = {0, 0, 1, 1}, afV[4] = {0, 1, 0, 1};
  // Size 2 (kind 2) around (2, -0.25, 2); the glow at clock 0 is half size
  // and square to the axes.
  const float afGlowX[4] = {1, 1, 3, 3}, afGlowZ[4] = {3, 1, 3, 1};
  for (int k = 0; k < 4; k++)
  {
    SCOPED_TRACE(k);
    EXPECT_EQ(aRing[k].uiColour, 0xFF46BE1Eu);
    EXPECT_EQ(aRing[k].u, afU[k]);
    EXPECT_EQ(aRing[k].v, afV[k]);
    EXPECT_NEAR(aRing[k].y, -0.25f, 1e-5f);
    const float fDx = aRing[k].x - 2.0f, fDz = aRing[k].z - 2.0f;
    EXPECT_NEAR(std::sqrt(fDx * fDx + fDz * fDz), 2.0f * std::sqrt(2.0f), 1e-4f) << "a corner of the turned quad";
    EXPECT_NEAR(aGlow[k].x, afGlowX[k], 1e-5f);
    EXPECT_NEAR(aGlow[k].z, afGlowZ[k], 1e-5f);
    EXPECT_NEAR(aGlow[k].y, -0.25f, 1e-5f);
  }
  EXPECT_NEAR(oSpot.GetRingAngle(), TMath::HALF_PI, 1e-5f);
  // Turned a quarter, the ring's first corner (-1, +1) lands on another
  // corner of the untouched square.
  EXPECT_NEAR(std::fabs(aRing[0].x - 2.0f), 2.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(aRing[0].z - 2.0f), 2.0f, 1e-4f);
}

TEST_F(AHotSpotMarkerDrawingTest, AFlashFadesForOneSecondWithoutAModelThenTheRingIsNormal)
{
  AHotSpotMarker oSpot;
  oSpot.Init(&m_oOwner, 1);
  ASSERT_TRUE(oSpot.SetInPool(TFALSE));
  ASSERT_TRUE(oSpot.SetInPool(TTRUE));
  Flush();
  oSpot.RenderModel(0.25f);
  oSpot.RenderRings(0.0f);
  const D3D8Layer::DrawList& rDraws = Flush();
  ASSERT_EQ(rDraws.size(), 2u);
  // Kind 0's colour at three quarters' strength; the glow grows to 0.75
  // (the ring keeps the spot's half size 0.5).
  std::vector<SysVertex> aRing = Vertices(rDraws[0]), aGlow = Vertices(rDraws[1]);
  if (HotSpotReach(aRing, 6.0f, 2.0f) < HotSpotReach(aGlow, 6.0f, 2.0f)) std::swap(aRing, aGlow);
  EXPECT_EQ(aRing[0].uiColour, 0xBF8C287Cu);
  EXPECT_EQ(aGlow[0].uiColour, 0xBF8C287Cu);
  EXPECT_NEAR(aGlow[1].x, 6.0f - 0.75f * 0.5f, 1e-5f);
  oSpot.RenderModel(0.8f);
  EXPECT_EQ(oSpot.GetRingMode(), AHotSpotMarker::RING_NORMAL);
  EXPECT_EQ(oSpot.GetFlash(), 0.0f);
}

TEST_F(AHotSpotMarkerDrawingTest, TheLastMarkerTakesTheSharedMaterialsAndTheNextMakesThemAgain)
{
  const TINT32 iLiveBefore = AHotSpotMarker::GetLiveCount();
  ASSERT_EQ(iLiveBefore, 0);
  {
    std::unique_ptr<AHotSpotMarker[]> pSpots(new AHotSpotMarker[2]);
    EXPECT_EQ(AHotSpotMarker::GetLiveCount(), 2);
    for (int i = 0; i < 2; i++) pSpots[i].Init(&m_oOwner, i);
    for (int s = 0; s < AHotSpotMarker::NUM_QUADS; s++)
    {
      SCOPED_TRACE(s);
      ASSERT_NE(AHotSpotMarker::GetSharedMaterial(s), nullptr);
      EXPECT_EQ(AHotSpotMarker::GetSharedMaterial(s)->GetBlendMode(), 1);
      EXPECT_EQ(pSpots[0].GetQuad(s)->GetMaterial(), AHotSpotMarker::GetSharedMaterial(s));
      EXPECT_EQ(pSpots[1].GetQuad(s)->GetMaterial(), AHotSpotMarker::GetSharedMaterial(s));
    }
    m_oOwner.UnlinkHotSpots();
  }
  EXPECT_EQ(AHotSpotMarker::GetLiveCount(), 0);
  for (int s = 0; s < AHotSpotMarker::NUM_QUADS; s++) EXPECT_EQ(AHotSpotMarker::GetSharedMaterial(s), nullptr) << s;
  AHotSpotMarker oNext;
  oNext.Init(&m_oOwner, 0);
  EXPECT_NE(AHotSpotMarker::GetSharedMaterial(AHotSpotMarker::QUAD_GLOW), nullptr);
  EXPECT_EQ(oNext.GetQuad(AHotSpotMarker::QUAD_GLOW)->GetMaterial(), AHotSpotMarker::GetSharedMaterial(AHotSpotMarker::QUAD_GLOW));
}
