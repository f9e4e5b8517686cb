// Sun and moon flares: the sun's course over the day, hiding behind
// collision geometry and fading back, the moon's margin, what Render leaves
// alone, and their picture.
#include <gtest/gtest.h>

#include <cmath>

#include "Game/Render/EffectsTestSupport.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Helpers/AGameTimeManager.h"
#include "Math/TMath.h"
#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionObjectSimple.h"
#include "Render/ASkyFlares.h"
#include "Render/ASysMaterial.h"
#include "Render/TMesh.h"
#include "Terrain/ATerrainInterface.h"
#include "support/TDrawingCapture.h"
#include "support/TGameServices.h"

using namespace effectstest;

namespace {

// Straight along +z, the way the fixture's camera looks unless a test moves it.
const TVector4 kAhead(0.0f, 0.0f, 1.0f, 1.0f);

class SkyFlares : public EffectsTest
{
protected:
  void SetUp() override
  {
    EffectsTest::SetUp();
    m_pTime = new AGameTimeManager;
    m_pCollision = new ACollisionManager;
    m_pCollision->OnCreate();
    ACollisionManager::CreateObjectHash(0);
    m_pTerrain = new ATerrainInterface(4, 5242880, 7340032, -1);
    m_pFlares = std::make_unique<ASkyFlares>();
    // The sun follows the clock only while the main game counts as loaded, so the tests of its
    // course need this flag. It is static and is cleared again in TearDown.
    AGameLoader::SetMainGameLoaded(TTRUE);
    testsupport::TGameServices::Set();
  }
  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    AGameLoader::SetMainGameLoaded(TFALSE);
    // The flares go first, while the terrain, collision and time managers they work with still
    // exist.
    m_pFlares.reset();
    // May be null here, as one test deletes the terrain itself; deleting a null pointer does
    // nothing.
    delete m_pTerrain;
    ACollisionManager::DestroyObjectHash();
    m_pCollision->OnDestroy();
    delete m_pCollision;
    delete m_pTime;
    EffectsTest::TearDown();
  }

  // One frame of the flares alone.
  void Frame(float a_fSeconds)
  {
    // Update takes no time step, so the frame time has to be set before the call.
    SetFrameTime(a_fSeconds);
    m_pFlares->Update();
  }

  std::unique_ptr<ASkyFlares> m_pFlares;
  AGameTimeManager* m_pTime = nullptr;
  ACollisionManager* m_pCollision = nullptr;
  ATerrainInterface* m_pTerrain = nullptr;
};

TVector4 Unit(float x, float y, float z)
{
  TVector4 v(x, y, z, 1.0f);
  v.Normalise();
  return v;
}

}  // namespace

TEST_F(SkyFlares, ConstructionMakesTheSpritesOfTheLibrary)
{
  const TVector4 vStart = ASkyFlares::InitialDirection();
  EXPECT_NEAR(vStart.Magnitude(), 1.0f, 1e-5f);
  EXPECT_TRUE(m_pFlares->GetSunDirection().IsEqual(vStart));
  EXPECT_TRUE(m_pFlares->GetHighSunDirection().IsEqual(vStart));
  // One blend mode per sprite. Modes 6 and 7 both add to the picture without writing depth; 7 also
  // skips the depth test.
  const int aiModes[ASkyFlares::NUM_SPRITES] = {6, 7, 6};
  for (TINT32 i = 0; i < ASkyFlares::NUM_SPRITES; i++)
  {
    auto* pMaterial = static_cast<ASysMaterial*>(m_pFlares->GetMaterial(i));
    ASSERT_NE(pMaterial, nullptr);
    EXPECT_EQ(pMaterial->GetBlendMode(), aiModes[i]);
    EXPECT_NE(pMaterial->GetSysTexture(), nullptr);
    ASSERT_NE(m_pFlares->GetMesh(i), nullptr);
    EXPECT_EQ(m_pFlares->GetMesh(i)->GetMaterial(), pMaterial);
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(SkyFlares, TheSunFollowsTheTimeOfDay)
{
  // The two directions differ in every component, so each of the three checks below can tell a
  // wrong blend.
  const TVector4 vLow = Unit(1, -0.1f, 1), vHigh = Unit(0, -1, 0.2f);
  m_pFlares->SetLowSunDirection(vLow);
  m_pFlares->SetHighSunDirection(vHigh);
  struct Case
  {
    int iHour, iMinute;
    float fBlend;  // from low (0) to high (1)
  };
  // The morning cases fit a straight line from 6:00 to 11:00: 8:30 is 2.5 of 5 hours, a blend of
  // 0.5. Evening falls back the same way, with 17:30 half way.
  for (const Case& rCase : {Case{13, 0, 1.0f}, Case{8, 30, 0.5f}, Case{22, 0, 0.0f}, Case{6, 0, 0.0f}, Case{11, 0, 1.0f}, Case{17, 30, 0.5f}})
  {
    m_pTime->SetTime(rCase.iHour, rCase.iMinute, 0, TTRUE, TFALSE);
    Frame(0.1f);
    TVector4 vExpected;
    vExpected.Lerp4(vLow, vHigh, rCase.fBlend);
    // A blend of two unit vectors is shorter than 1, so the expected direction is normalised
    // again.
    vExpected.Normalise();
    const TVector4& rSun = m_pFlares->GetSunDirection();
    EXPECT_NEAR(rSun.x, vExpected.x, 1e-5f) << rCase.iHour << ":" << rCase.iMinute;
    EXPECT_NEAR(rSun.y, vExpected.y, 1e-5f) << rCase.iHour << ":" << rCase.iMinute;
    EXPECT_NEAR(rSun.z, vExpected.z, 1e-5f) << rCase.iHour << ":" << rCase.iMinute;
  }
  // A fixed time wins over the clock.
  m_pFlares->SetFixedTime(22, 0, 0);
  // The clock alone would give the high sun at 13:00; the low sun's y shows that the fixed 22:00
  // was used.
  m_pTime->SetTime(13, 0, 0, TTRUE, TFALSE);
  Frame(0.1f);
  EXPECT_NEAR(m_pFlares->GetSunDirection().y, vLow.y, 1e-5f);
  // Outside the main game the sun stays where it is.
  AGameLoader::SetMainGameLoaded(TFALSE);
  // With the fixed time gone the clock at 13:00 would lift the sun to the high direction. That it
  // stays low shows the clock is not followed.
  m_pFlares->ClearFixedTime();
  Frame(0.1f);
  EXPECT_NEAR(m_pFlares->GetSunDirection().y, vLow.y, 1e-5f);
}

TEST_F(SkyFlares, ASunBehindAWallIsHiddenAndFadesBackWithinFifteenHundredths)
{
  // With low and high alike, the time of day cannot move the sun, and only the wall decides
  // whether it is seen.
  m_pFlares->SetLowSunDirection(kAhead);
  m_pFlares->SetHighSunDirection(kAhead);
  m_pTime->SetTime(12, 0, 0, TTRUE, TFALSE);
  Frame(0.05f);
  ASSERT_TRUE(m_pFlares->IsSunVisible());
  EXPECT_FLOAT_EQ(m_pFlares->GetSunAlpha(), 1.0f);

  ACollisionObjectSimple oWall;
  oWall.Create(TVector4(0, 5, 10, 1), 3.0f, 10.0f, 0.0f, 0, TNULL);
  // Six frames make 0.3 s, twice the 0.15 the timer shows afterwards, so the timer stops at its
  // limit instead of counting on.
  for (int i = 0; i < 6; i++) Frame(0.05f);
  EXPECT_FALSE(m_pFlares->IsSunVisible());
  EXPECT_FALSE(m_pFlares->IsSunUnoccluded());
  EXPECT_FLOAT_EQ(m_pFlares->GetFadeTimer(), 0.15f);

  // Seen again: the alpha climbs back to 1 within 0.15 s.
  oWall.Disable();
  // Starting from 0 makes the first frame count too: its alpha must already be above 0. Three
  // frames of 0.05 s use up the 0.15 s.
  float fPrevious = 0.0f;
  for (int i = 0; i < 3; i++)
  {
    Frame(0.05f);
    EXPECT_TRUE(m_pFlares->IsSunVisible());
    EXPECT_GT(m_pFlares->GetSunAlpha(), fPrevious);
    fPrevious = m_pFlares->GetSunAlpha();
  }
  EXPECT_NEAR(m_pFlares->GetSunAlpha(), 1.0f, 1e-5f);
  // Three steps of 0.05 need not reach 0 exactly in floating point, hence the tolerance above. One
  // more frame brings the timer to exactly 0.
  Frame(0.05f);
  EXPECT_EQ(m_pFlares->GetFadeTimer(), 0.0f);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(SkyFlares, TheMoonIsDroppedFarOffScreenOnlyWhileTheSunIsNotShown)
{
  // The sun behind the camera, the moon well to the side of the view.
  m_pFlares->SetLowSunDirection(TVector4(0, 0, -1, 1));
  m_pFlares->SetHighSunDirection(TVector4(0, 0, -1, 1));
  m_pTime->SetTime(12, 0, 0, TTRUE, TFALSE);
  // 640 / 2 + 1.1 x 351 = 706 pixels across: off the screen by 66.
  m_pFlares->SetMoonDirection(Unit(1.1f, 0, 1));
  Frame(0.05f);
  EXPECT_FALSE(m_pFlares->IsSunVisible());
  EXPECT_TRUE(m_pFlares->IsMoonVisible()) << "within 100 pixels of the screen";
  // 759 across: still within half a sprite, but beyond the margin.
  m_pFlares->SetMoonDirection(Unit(1.25f, 0, 1));
  Frame(0.05f);
  EXPECT_FALSE(m_pFlares->IsMoonVisible()) << "more than 100 pixels off the screen";
  // With the sun shown the margin does not apply.
  m_pFlares->SetLowSunDirection(kAhead);
  m_pFlares->SetHighSunDirection(kAhead);
  Frame(0.05f);
  EXPECT_TRUE(m_pFlares->IsSunVisible());
  EXPECT_TRUE(m_pFlares->IsMoonVisible());
  EXPECT_NEAR(m_pFlares->GetMoonAlpha(), 1.0f, 1e-6f);
}

TEST_F(SkyFlares, RenderLeavesEverythingAloneWhenDisabledOrFaint)
{
  const TRenderContext::PROJECTIONPARAMS oBefore = Context()->GetProjectionParams();
  // Each case isolates one reason to draw nothing: case 0 is disabled at full opacity, case 1 is
  // enabled with both opacities close to 0.
  for (int iCase = 0; iCase < 2; iCase++)
  {
    m_pFlares->SetEnabled(iCase != 0);
    m_pFlares->SetSunOpacity(iCase == 0 ? 1.0f : 0.01f);
    m_pFlares->SetMoonOpacity(iCase == 0 ? 1.0f : 0.005f);
    m_pFlares->Render();
    EXPECT_TRUE(Flush().empty());
    EXPECT_EQ(Context()->GetCameraMode(), 0u);
    EXPECT_EQ(m_pFlares->GetFadeTimer(), 0.0f) << "no update";
    EXPECT_EQ(Context()->GetProjectionParams().m_Proj.x, oBefore.m_Proj.x);
  }
  // Without terrain neither.
  m_pFlares->SetEnabled(TTRUE);
  m_pFlares->SetSunOpacity(1.0f);
  delete m_pTerrain;
  // Cleared so that TearDown does not delete the terrain a second time.
  m_pTerrain = nullptr;
  m_pFlares->Render();
  EXPECT_TRUE(Flush().empty());
}

TEST_F(SkyFlares, APictureOfTheSunItsCoronaAndTheMoon)
{
  ASSERT_TRUE(StartImage(0xFF2A4A7Au));
  m_pFlares->SetLowSunDirection(Unit(-0.25f, -0.15f, 1));
  m_pFlares->SetHighSunDirection(Unit(-0.25f, -0.15f, 1));
  m_pFlares->SetMoonDirection(Unit(0.3f, -0.2f, 1));
  m_pFlares->SetMoonOpacity(0.9f);
  m_pTime->SetTime(12, 0, 0, TTRUE, TFALSE);
  // Render is called here without Frame, so the frame time is set by hand first.
  SetFrameTime(0.05f);
  m_pFlares->Render();
  EXPECT_EQ(Context()->GetCameraMode(), 0u) << "the perspective is back";
  const testsupport::TImage oImage = Capture();
  EXPECT_TRUE(testsupport::MatchesReference("effects_sun_and_moon", oImage));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}
