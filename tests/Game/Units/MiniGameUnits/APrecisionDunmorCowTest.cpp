// The precision squirt's cow: sick sixteen seconds after the last hit, four
// seconds idle at each waypoint, walking only along a route it has.
#include <cstring>

#include "Game/Units/UnitModelsTestSupport.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "Units/MiniGameUnits/APrecisionDunmorCow.h"

using namespace unitmodels;

namespace {

class APrecisionDunmorCowTest : public UnitModelTest
{
protected:
  APrecisionDunmorCow* Cow()
  {
    if (!m_pType) m_pType = MakeUnitType("sharp_dunmor", "APrecisionDunmorCow", {"cowtype"});
    auto* pCow = m_pType ? static_cast<APrecisionDunmorCow*>(Spawn(m_pType)) : nullptr;
    if (pCow) pCow->SetSteerType(&TGetClass(AInteriorSteer));
    return pCow;
  }
  static void Run(APrecisionDunmorCow* a_pCow, float a_fSeconds, float a_fStep = 0.5f)
  {
    for (float t = 0.0f; t < a_fSeconds - 1e-4f; t += a_fStep) a_pCow->UpdateComponents(a_fStep);
  }
  AUnitType* m_pType = nullptr;
};

TEST_F(APrecisionDunmorCowTest, ACowStaysSickSixteenSecondsAfterTheLastHit)
{
  APrecisionDunmorCow* pCow = Cow();
  ASSERT_NE(pCow, nullptr);
  EXPECT_EQ(pCow->GetState(), APrecisionDunmorCow::STATE_IDLE);
  EXPECT_NE(pCow->GetFlags() & AUnit::STATE_MINIGAME_MARK, 0u);

  pCow->OnSquirted(TTRUE);
  EXPECT_EQ(pCow->GetState(), APrecisionDunmorCow::STATE_SICK);
  Run(pCow, 10.0f);
  pCow->OnSquirted(TTRUE);  // again while sick: the time starts over
  Run(pCow, 16.0f);
  EXPECT_EQ(pCow->GetState(), APrecisionDunmorCow::STATE_SICK) << "16 s after the second hit, not after the first";
  EXPECT_TRUE(pCow->IsSquirted());
  Run(pCow, 1.5f);
  EXPECT_EQ(pCow->GetState(), APrecisionDunmorCow::STATE_IDLE);
  EXPECT_FALSE(pCow->IsSquirted());

  // A reset clears only the flag.
  pCow->OnSquirted(TTRUE);
  pCow->OnSquirted(TFALSE);
  EXPECT_FALSE(pCow->IsSquirted());
  EXPECT_EQ(pCow->GetState(), APrecisionDunmorCow::STATE_SICK);
}

TEST_F(APrecisionDunmorCowTest, ACowWalksOnlyAlongItsRouteOfAtMostFiveWaypoints)
{
  // No waypoint: it idles on and never walks.
  APrecisionDunmorCow* pStill = Cow();
  ASSERT_NE(pStill, nullptr);
  Run(pStill, 12.0f);
  EXPECT_EQ(pStill->GetState(), APrecisionDunmorCow::STATE_IDLE);
  EXPECT_EQ(pStill->GetWaypoint(), 0);

  // One waypoint: it walks to it again and again, idling over 4 s between.
  APrecisionDunmorCow* pCow = Cow();
  ASSERT_NE(pCow, nullptr);
  EXPECT_TRUE(pCow->AddWaypoint(TVector4(1.0f, 0.0f, 2.0f, 1.0f)));
  Run(pCow, 4.0f);
  EXPECT_EQ(pCow->GetState(), APrecisionDunmorCow::STATE_IDLE);
  int iWalks = 0;
  for (int i = 0; i < 40; i++)
  {
    pCow->UpdateComponents(0.5f);
    iWalks += pCow->GetState() == APrecisionDunmorCow::STATE_WALK;
    EXPECT_EQ(pCow->GetWaypoint(), 0);
  }
  EXPECT_GE(iWalks, 3);

  // A sixth goal of a route is not kept.
  for (int i = 1; i < APrecisionDunmorCow::MAX_WAYPOINTS; i++) EXPECT_TRUE(pCow->AddWaypoint(TVector4(float(i), 0.0f, 0.0f, 1.0f)));
  EXPECT_FALSE(pCow->AddWaypoint(TVector4(9.0f, 0.0f, 0.0f, 1.0f)));
  EXPECT_EQ(pCow->GetNumWaypoints(), APrecisionDunmorCow::MAX_WAYPOINTS);
}

TEST_F(APrecisionDunmorCowTest, FrameTimesBelowASecondAlwaysChooseTheYawn)
{
  const struct
  {
    float fDeltaTime;
    const char* szAnimation;
  } aCases[] = {{0.0f, "yawn"}, {0.016f, "yawn"}, {0.99f, "yawn"}, {1.0f, "idle_lp"}, {1.5f, "idle_lp"}, {2.2f, "yawn"}, {3.0f, "idle_lp"}};
  for (const auto& rCase : aCases)
    EXPECT_STREQ(APrecisionDunmorCow::IdleAnimationFor(rCase.fDeltaTime), rCase.szAnimation) << rCase.fDeltaTime;
}

}  // namespace
