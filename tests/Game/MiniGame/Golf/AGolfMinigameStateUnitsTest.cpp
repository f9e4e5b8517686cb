// Golf in a world with units, models and a renderer: the power pointers'
// viewport over the display; its insertion makes every player's gopher
// with its shadow switched off; open play hands the ball's settings to the
// ball's steer.
#include "FX/AParticleLibrary.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "MiniGame/Golf/AGolfMinigameState.h"
#include "Render/TRenderInterface.h"
#include "Render/TViewport.h"
#include "UnitMovement/Steering/ABallSteer.h"
#include "Units/AUnitManager.h"
#include "support/TAssertCounter.h"

using namespace unitmodels;

namespace {

class AGolfUnitsTest : public UnitModelTest
{
protected:
  void SetUp() override
  {
    UnitModelTest::SetUp();
    // Shadows are effects of this type.
    m_pLibrary = std::make_unique<AParticleLibrary>("golf");
    m_pLibrary->AddEffectType("shadow", TNULL);
    ASSERT_NE(MakeUnitType("golfgopher", "AGolfGopherUnit", {"cowtype"}), nullptr);
    ASSERT_NE(MakeUnitType("golfball", "AUnitGolfProjectile", {"hat"}, {{"ASteerTraits", PropertyBlock().Add("Radius", PropertyValue::Float(0.05f))}}),
              nullptr);
  }
  void TearDown() override
  {
    // Made in the fixture's memory: it goes first.
    m_pShadows->Reset();
    m_pLibrary.reset();
    UnitModelTest::TearDown();
  }

  std::unique_ptr<AParticleLibrary> m_pLibrary;
};

}  // namespace

TEST_F(AGolfUnitsTest, PowerPointersDrawInAViewportOverTheDisplay)
{
  AGolfMinigameState oGame;
  const TViewport* pOverlay = oGame.GetOverlayViewport();
  ASSERT_NE(pOverlay, nullptr);
  TRenderInterface::DISPLAYPARAMS* pDisplay = TRenderInterface::GetSingleton()->GetCurrentDisplayParams();
  EXPECT_EQ(pOverlay->GetWidth(), pDisplay ? float(pDisplay->uiWidth) : 640.0f);
  EXPECT_EQ(pOverlay->GetHeight(), pDisplay ? float(pDisplay->uiHeight) : 480.0f);
  EXPECT_EQ(pOverlay->GetMinZ(), 0.2f);
  EXPECT_EQ(pOverlay->GetMaxZ(), 1.0f);
  EXPECT_TRUE(pOverlay->IsDepthClearAllowed());
  EXPECT_FALSE(pOverlay->IsBackgroundClearAllowed());
}

TEST_F(AGolfUnitsTest, TheGopherHasItsShadowSwitchedOff)
{
  // This world has no HUD sections: the timers' asserts are its own.
  testsupport::TAssertCounter oHudAsserts;
  AGolfMinigameState oGame;
  oGame.OnInsertion();
  AUnit* pGopher = oGame.GetPlayerScene(0).m_pGopher;
  ASSERT_NE(pGopher, nullptr);
  AShadowManager::Entry* pShadow = m_pShadows->FindEntry(pGopher);
  ASSERT_NE(pShadow, nullptr) << "made at insertion";
  EXPECT_EQ(pShadow->m_pEffect, nullptr) << "and switched off";
  EXPECT_EQ(pShadow->m_vSize.x, 1.25f);
  oGame.OnRemoval();
}

TEST_F(AGolfUnitsTest, OpenPlayTunesTheBallsSteer)
{
  testsupport::TAssertCounter oHudAsserts;
  AGolfMinigameState oGame;
  oGame.OnInsertion();
  AUnit* pBall = oGame.GetPlayerScene(0).m_pBall;
  ASSERT_NE(pBall, nullptr);
  ASSERT_TRUE(pBall->SetSteerType(&TGetClass(ABallSteer)));
  oGame.StartPlay();
  ABallSteer* pSteer = static_cast<ABallSteer*>(pBall->GetSteer());
  EXPECT_FLOAT_EQ(pSteer->GetRestitution(), 0.7f);
  EXPECT_FLOAT_EQ(pSteer->GetRollThreshold(), 0.2f);
  EXPECT_FLOAT_EQ(pSteer->GetRollingFriction(), 0.3f);
  EXPECT_FLOAT_EQ(pSteer->GetImpactFriction(), 0.0f);
  EXPECT_FLOAT_EQ(pSteer->GetGravity(), 9.8f);
  oGame.OnRemoval();
}
