// Golf in a world with units and models: its insertion makes every player's
// gopher with its shadow switched off and hands the ball settings to the
// ball's steer.
#include "Game/Units/UnitModelsTestSupport.h"
#include "MiniGame/Golf/AGolfMinigameState.h"
#include "UnitMovement/Steering/ABallSteer.h"
#include "Units/AUnitManager.h"

using namespace unitmodels;

namespace {

class AGolfUnitsTest : public UnitModelTest
{
protected:
  void SetUp() override
  {
    UnitModelTest::SetUp();
    ASSERT_NE(MakeUnitType("golfgopher", "AGolfGopherUnit", {"cowtype"}), nullptr);
    ASSERT_NE(MakeUnitType("golfball", "AUnitGolfProjectile", {"hat"}, {{"ASteerTraits", PropertyBlock().Add("Radius", PropertyValue::Float(0.05f))}}),
              nullptr);
  }
};

}  // namespace

TEST_F(AGolfUnitsTest, TheGopherHasItsShadowSwitchedOff)
{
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
