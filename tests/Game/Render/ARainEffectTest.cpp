// Rain: how many drop groups fall at an intensity, where drops start, what
// a pause keeps, the streak quads, the splashes on the ground, and a
// picture.
#include <gtest/gtest.h>

#include <cmath>

#include "Game/Physics/CollisionTestSupport.h"
#include "Game/Render/EffectsTestSupport.h"
#include "Math/TMath.h"
#include "Physics/ACollisionManager.h"
#include "Render/ARainEffect.h"
#include "Render/ASysMaterial.h"
#include "Render/ASysMesh.h"
#include "support/TDrawingCapture.h"
#include "support/TGameServices.h"

using namespace effectstest;

namespace {

// Runs ARainEffect over a flat floor and reads the result from its group lists and the recorded
// draws. Groups pass between a free and an active list: Update spawns, moves and retires them,
// Render builds their quads, and a flush turns these into draws. Up is -y, so a camera at height
// 10 stands at y = -10 and the floor at y = 2 lies below the world's zero. The tests of the
// streaks' shape and of the picture also call Build on single groups, to choose exactly what is
// drawn.
constexpr float kRainEffectGround = 2.0f;
constexpr float kFrame = 1.0f / 30.0f;

class RainEffect : public EffectsTest
{
protected:
  void SetUp() override
  {
    EffectsTest::SetUp();
    m_pCollision = new ACollisionManager;
    m_pCollision->OnCreate();
    m_pTerrain = std::make_unique<collisiontest::TestTerrain>();
    collisiontest::MeshDesc oFloor;
    collisiontest::AddFloor(oFloor, kRainEffectGround, 200.0f);
    m_pTerrain->AddMesh(oFloor);
    // Made after the floor and the collision manager and, in TearDown, dropped before them, so
    // both outlast the effect.
    m_pRain = std::make_unique<ARainEffect>();
    testsupport::TGameServices::Set();
  }
  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    m_pRain.reset();
    m_pTerrain.reset();
    m_pCollision->OnDestroy();
    delete m_pCollision;
    EffectsTest::TearDown();
  }

  // A frame as the renderer gives it: the update, then the geometry,
  // drawn; the draws of the frame stay recorded.
  void Frame(float a_fSeconds = kFrame)
  {
    ClearDraws();
    m_pRain->Update(a_fSeconds);
    m_pRain->Render();
    Flush();
  }

  template <class F>
  void ForEachDrop(F a_fnDrop)
  {
    // The step to the next group follows the callback, so a callback may change drops but must not
    // move its group to another list.
    auto& rActive = m_pRain->GetActiveDropGroups();
    for (ARainEffect::DropGroup* pGroup = rActive.Begin(); pGroup != rActive.End(); pGroup = pGroup->Next())
      for (int i = 0; i < ARainEffect::NUM_DROPS; i++) a_fnDrop(*pGroup, pGroup->GetDrop(i));
  }

  std::unique_ptr<ARainEffect> m_pRain;
  std::unique_ptr<collisiontest::TestTerrain> m_pTerrain;
  ACollisionManager* m_pCollision = nullptr;
};

}  // namespace

TEST_F(RainEffect, ConstructionMakesEveryGroupAndBothMaterials)
{
  EXPECT_EQ(m_pRain->GetFreeDropGroups().Count(), 40);
  EXPECT_EQ(m_pRain->GetFreeSplashGroups().Count(), 4);
  EXPECT_EQ(m_pRain->GetFallSpeed(), 80.0f);
  ASSERT_NE(m_pRain->GetRainMaterial(), nullptr);
  EXPECT_EQ(m_pRain->GetRainMaterial()->GetBlendMode(), 1);
  EXPECT_NE(m_pRain->GetRainMaterial()->GetSysTexture(), nullptr);
  EXPECT_NE(m_pRain->GetRainMaterial()->GetFlags() & 1, 0u);
  EXPECT_NE(m_pRain->GetSplashMaterial()->GetSysTexture(), nullptr);
  EXPECT_EQ(m_pRain->GetSplashMaterial()->GetFlags() & 1, 0u);
  // Intensity 0: an endless interval, nothing spawned, nothing drawn.
  m_pRain->SetIntensity(0.0f);
  // The interval is 1/40 s at intensity 1 and grows as the intensity falls; at 0 it is infinite,
  // and no elapsed time reaches it.
  EXPECT_TRUE(std::isinf(m_pRain->GetSpawnInterval()));
  for (int i = 0; i < 10; i++) Frame();
  EXPECT_EQ(m_pRain->GetActiveDropGroups().Count(), 0);
  // Four splash groups are active by now, yet a group without a living splash adds no draw.
  EXPECT_TRUE(Flush().empty());
  EXPECT_EQ(m_pRain->GetActiveSplashGroups().Count(), 4) << "the splash groups join at the first update";
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(RainEffect, TheIntensityCapsTheGroupsThatFall)
{
  m_pRain->SetIntensity(1.0f);
  EXPECT_FLOAT_EQ(m_pRain->GetSpawnInterval(), 1.0f / 40.0f);
  // 90 frames are 3 seconds, while 40 groups spaced 1/40 s apart need only one; the remaining time
  // shows that the cap holds.
  for (int i = 0; i < 90; i++)
  {
    Frame();
    ASSERT_LE(m_pRain->GetActiveDropGroups().Count(), 40);
  }
  EXPECT_EQ(m_pRain->GetActiveDropGroups().Count(), 40);
  EXPECT_EQ(m_pRain->GetFreeDropGroups().Count(), 0);

  // At 0.5 the oldest groups retire once their drops have landed.
  m_pRain->SetIntensity(0.5f);
  // 120 frames are 4 seconds, time enough at a fall speed of 80 for the drops of the 20 surplus
  // groups to land.
  for (int i = 0; i < 120; i++) Frame();
  EXPECT_EQ(m_pRain->GetActiveDropGroups().Count(), 20);
  EXPECT_EQ(m_pRain->GetFreeDropGroups().Count(), 20);
  // Each active group is one draw of ten streaks; each splash group one.
  ClearDraws();
  m_pRain->Render();
  const D3D8Layer::DrawList& rDraws = Flush();
  // 20 drop groups and 4 splash groups, one draw each.
  EXPECT_EQ(rDraws.size(), 24u);
  EXPECT_EQ(rDraws.front().uiPrimitiveCount, 58u);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(RainEffect, DropsStartAboveAndAroundTheSpawnCentre)
{
  struct Case
  {
    float fCameraHeight, fLowest, fHighest, fRadius;
  };
  // The last two cases share their bounds: between heights 60 and 80 the spawn volume neither
  // rises nor widens with the camera.
  for (const Case& rCase : {Case{10.0f, 5.0f, 37.0f, 30.0f}, Case{60.0f, 40.0f, 72.0f, 40.0f}, Case{80.0f, 40.0f, 72.0f, 40.0f}})
  {
    // A fresh effect has no groups left over from the previous camera. It is built before the old
    // one is destroyed, so two exist for a moment.
    m_pRain = std::make_unique<ARainEffect>();
    PlaceCamera(TVector4(5, -rCase.fCameraHeight, 7, 1), TVector4(1, 0, 0, 1));
    m_pRain->SetIntensity(1.0f);
    // One frame of 1/30 s is longer than the interval of 1/40 s, so a group is already due.
    Frame();
    ASSERT_GT(m_pRain->GetActiveDropGroups().Count(), 0);
    // 25 ahead of the camera, at the world's zero.
    const float fCentreX = 5.0f + 25.0f, fCentreZ = 7.0f;
    ForEachDrop([&](ARainEffect::DropGroup& rGroup, const TVector3& rDrop) {
      EXPECT_LE(-rDrop.y, rCase.fHighest + 1e-3f) << rCase.fCameraHeight;
      EXPECT_GE(-rDrop.y, rCase.fLowest - 1e-3f) << rCase.fCameraHeight;
      EXPECT_LE(std::fabs(rDrop.x - fCentreX), rCase.fRadius) << rCase.fCameraHeight;
      EXPECT_LE(std::fabs(rDrop.z - fCentreZ), rCase.fRadius) << rCase.fCameraHeight;
      // Alpha is the top byte of the packed colour; the lowest byte is read as the grey.
      const uint32_t uiGrey = rGroup.GetColour() & 0xFF, uiAlpha = rGroup.GetColour() >> 24;
      EXPECT_TRUE(uiGrey >= 127 && uiGrey <= 254) << uiGrey;
      EXPECT_TRUE(uiAlpha >= 127 && uiAlpha <= 178) << uiAlpha;
    });
  }
  // The camera still stands at height 80 from the last case.
  EXPECT_NEAR(ARainEffect::GetHeightFactor(), 1.0f, 1e-6f);
  PlaceCamera(TVector4(0, -40, 0, 1), TVector4(1, 0, 0, 1));
  EXPECT_NEAR(ARainEffect::GetHeightFactor(), 0.5f, 1e-6f);
}

TEST_F(RainEffect, WhilePausedNothingMovesButEverythingIsDrawn)
{
  m_pRain->SetIntensity(0.1f);
  // 30 frames are one second, and the cap at this intensity is 40 x 0.1 = 4 groups.
  for (int i = 0; i < 30; i++) Frame();
  ASSERT_EQ(m_pRain->GetActiveDropGroups().Count(), 4);
  std::vector<TVector3> aBefore;
  ForEachDrop([&](ARainEffect::DropGroup&, const TVector3& rDrop) { aBefore.push_back(rDrop); });
  const TVector3 vSplash = m_pRain->GetActiveSplashGroups().Begin()->GetPosition(0);

  m_pRain->SetPaused(TTRUE);
  for (int i = 0; i < 10; i++)
  {
    ClearDraws();
    Frame();
    // Frame has already flushed; a second flush adds nothing, and the list it returns still holds
    // the frame's draws.
    EXPECT_EQ(Flush().size(), 8u) << "four drop groups and four splash groups";
  }
  // Index i pairs with aBefore because a pause leaves the groups and their order alone too.
  size_t i = 0;
  ForEachDrop([&](ARainEffect::DropGroup&, const TVector3& rDrop) {
    EXPECT_TRUE(rDrop.Equals(aBefore[i])) << i;
    i++;
  });
  EXPECT_TRUE(m_pRain->GetActiveSplashGroups().Begin()->GetPosition(0).Equals(vSplash));
  m_pRain->SetPaused(TFALSE);
  Frame();
  ForEachDrop([&](ARainEffect::DropGroup&, const TVector3& rDrop) { EXPECT_FALSE(rDrop.Equals(aBefore[0])); });
}

TEST_F(RainEffect, StreaksWidenWithDistanceAndADropAtTheCameraStaysFinite)
{
  m_pRain->SetIntensity(1.0f);
  m_pRain->SetDropSize(0.5f, 9.0f);
  Frame();
  ARainEffect::DropGroup* pGroup = m_pRain->GetActiveDropGroups().Begin();
  ASSERT_NE(pGroup, m_pRain->GetActiveDropGroups().End());
  // Drop 0 at the camera's x and z, drop 1 two away, drop 2 fifty away.
  pGroup->GetDrop(0) = TVector3(0.0f, -20.0f, 0.0f);
  // Only the distance in x and z counts for the width: this drop is also 20 away in height, yet it
  // is treated as 2 away, within sqrt(10) = 3.16.
  pGroup->GetDrop(1) = TVector3(2.0f, -20.0f, 0.0f);
  pGroup->GetDrop(2) = TVector3(0.0f, -20.0f, 50.0f);
  // Removes the draws of the Frame above, so the single draw expected below is the one Build
  // makes.
  ClearDraws();
  pGroup->Build(TVector4(0, 0, 0, 1), m_pRain.get());
  const D3D8Layer::DrawList& rDraws = Flush();
  ASSERT_EQ(rDraws.size(), 1u);
  const std::vector<SysVertex> aVertices = Vertices(rDraws[0]);
  // Ten drops of four vertices each; drop k starts at vertex 4k.
  ASSERT_EQ(aVertices.size(), 40u);
  for (const SysVertex& rVertex : aVertices) ASSERT_TRUE(std::isfinite(rVertex.x) && std::isfinite(rVertex.z));
  // Vertices 4k and 4k + 1 are the two sides of one end of a streak, so their distance in the
  // ground plane is its width.
  auto fnWidth = [&](int k) {
    const float fX = aVertices[k * 4 + 1].x - aVertices[k * 4].x, fZ = aVertices[k * 4 + 1].z - aVertices[k * 4].z;
    return std::sqrt(fX * fX + fZ * fZ);
  };
  // At horizontal distance 0 there is no direction from the camera to the drop, yet the streak
  // must keep its full width.
  EXPECT_NEAR(fnWidth(0), 0.5f, 1e-5f);
  EXPECT_NEAR(fnWidth(1), 0.5f, 1e-5f) << "within sqrt(10) of the camera: one width";
  EXPECT_NEAR(fnWidth(2), 2.0f, 1e-5f) << "beyond 35.1: four widths";
  // Without wind the streaks hang straight down by their length.
  EXPECT_FLOAT_EQ(aVertices[2].y - aVertices[0].y, 9.0f);
  EXPECT_FLOAT_EQ(aVertices[2].x, aVertices[0].x);
}

TEST_F(RainEffect, SplashesLandOnTheGroundAndFade)
{
  m_pRain->SetIntensity(1.0f);
  PlaceCamera(TVector4(0, -1.5f, 0, 1), TVector4(0, 0, 1, 1));
  for (int i = 0; i < 40; i++) Frame();
  auto& rSplashes = m_pRain->GetActiveSplashGroups();
  int iLanded = 0;
  for (ARainEffect::SplashGroup* pGroup = rSplashes.Begin(); pGroup != rSplashes.End(); pGroup = pGroup->Next())
  {
    EXPECT_EQ(pGroup->GetCount(), 5);
    for (int i = 0; i < pGroup->GetCount(); i++)
    {
      const float fLife = pGroup->GetLifetime(i);
      // A splash at or below zero has run out or never landed, so its position is not checked.
      if (fLife <= 0.0f) continue;
      iLanded++;
      EXPECT_LE(fLife, 0.5f);
      // 0.05 above the ground, risen or sunk a little since.
      EXPECT_NEAR(pGroup->GetPosition(i).y, kRainEffectGround - 0.05f, 0.1f);
      // Within 10 of the point 10 ahead of the camera.
      EXPECT_LE(std::fabs(pGroup->GetPosition(i).z - 10.0f), 10.0f);
    }
  }
  // Four groups of five make 20 splashes; more than half must be alive at this moment.
  EXPECT_GT(iLanded, 10);
  // Without rain they run out and are no longer respawned.
  m_pRain->SetIntensity(0.0f);
  // One second of updates is twice the longest life of 0.5, so each splash passes below zero;
  // ageing needs no drawing.
  for (int i = 0; i < 30; i++) m_pRain->Update(kFrame);
  for (ARainEffect::SplashGroup* pGroup = rSplashes.Begin(); pGroup != rSplashes.End(); pGroup = pGroup->Next())
    for (int i = 0; i < pGroup->GetCount(); i++) EXPECT_LT(pGroup->GetLifetime(i), 0.0f);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(RainEffect, APictureOfRainOverTheGround)
{
  ASSERT_TRUE(StartImage(0xFF404850u));
  // Groups spawned and splashes placed on the seeded generators.
  ARainEffect::DropRandom().SetSeed(7);
  ARainEffect::SplashRandom().SetSeed(11);
  PlaceCamera(TVector4(0, -9, 0, 1), TVector4(0, 0.35f, 1, 1));
  m_pRain->SetIntensity(1.0f);
  m_pRain->SetDropSize(0.12f, 2.5f);
  // The first Update puts the splash groups into the active list, where the second loop below
  // finds them.
  m_pRain->Update(kFrame);
  const TVector4 vCamera(0, -9, 0, 1);
  // These groups are spawned and built while they stay in the free list, so the picture does not
  // hang on spawn timing. The walk does not test for the list's end: Update has to leave at least
  // 16 groups free.
  ARainEffect::DropGroup* pGroup = m_pRain->GetFreeDropGroups().Begin();
  for (int i = 0; i < 16; i++, pGroup = pGroup->Next())
  {
    pGroup->Spawn(TVector4(0, 0, 22, 1), m_pRain.get());
    pGroup->Build(vCamera, m_pRain.get());
  }
  auto& rSplashes = m_pRain->GetActiveSplashGroups();
  for (ARainEffect::SplashGroup* pSplashes = rSplashes.Begin(); pSplashes != rSplashes.End(); pSplashes = pSplashes->Next())
  {
    // Each splash is placed directly, so none is absent because its turn has not come.
    for (int k = 0; k < pSplashes->GetCount(); k++) pSplashes->Respawn(k, m_pRain.get());
    pSplashes->Build();
  }
  const testsupport::TImage oImage = Capture();
  EXPECT_TRUE(testsupport::MatchesReference("effects_rain", oImage));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}
