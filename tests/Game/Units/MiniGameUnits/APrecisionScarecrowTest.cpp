// The precision squirt's scarecrow: a squirt swaps it for its broken body
// and throws its hat once; a reset makes it whole; it turns to the player.
#include "Game/Units/UnitModelsTestSupport.h"
#include "UnitMovement/Steering/ASteer.h"
#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "Units/MiniGameUnits/APrecisionScarecrow.h"

using namespace unitmodels;

namespace {

// The tests put a scarecrow together from three units, itself, a hat and a broken body, and follow
// which of them is visible. Handing over the hat and the body hides both; a squirt then hides the
// scarecrow and shows the other two, and a reset brings the scarecrow back. The hat is given up
// when thrown, so its part of the sequence runs only once.
class APrecisionScarecrowTest : public UnitModelTest
{
protected:
  void SetUp() override
  {
    UnitModelTest::SetUp();
    m_pScarecrowType = MakeUnitType("precision_scarecrow", "APrecisionScarecrow", {"hat"});
    m_pPartType = MakeUnitType("precision_hat", "ACoinPickupCoinItem", {"hat"});
    ASSERT_NE(m_pScarecrowType, nullptr);
    ASSERT_NE(m_pPartType, nullptr);
  }
  // Spawned far away at (50, 50), so a later match with the scarecrow's position shows that the
  // part was moved. It may return null, which callers check.
  AAnimatedUnit* Part()
  {
    auto* pPart = static_cast<AAnimatedUnit*>(Spawn(m_pPartType, TVector4(50.0f, 0.0f, 50.0f, 1.0f)));
    if (pPart) pPart->SetSteerType(&TGetClass(AThrowItemSteer));
    return pPart;
  }

  AUnitType* m_pScarecrowType = nullptr;
  AUnitType* m_pPartType = nullptr;
};

TEST_F(APrecisionScarecrowTest, ASquirtShowsTheBrokenBodyAndThrowsTheHatOnceAResetMakesItWhole)
{
  const TVector4 vAt(3.0f, -1.0f, 4.0f, 1.0f);
  auto* pScarecrow = static_cast<APrecisionScarecrow*>(Spawn(m_pScarecrowType, vAt));
  ASSERT_NE(pScarecrow, nullptr);
  AAnimatedUnit* pHat = Part();
  AAnimatedUnit* pBroken = Part();
  ASSERT_NE(pHat, nullptr);
  ASSERT_NE(pBroken, nullptr);

  // Without a broken body a squirt does nothing.
  pScarecrow->OnSquirted(TTRUE);
  // The flag stays clear as well, so the squirt after the body is set still counts as the first.
  EXPECT_FALSE(pScarecrow->IsSquirted());
  EXPECT_TRUE(pScarecrow->IsVisible());

  pScarecrow->SetHat(pHat);
  pScarecrow->SetBrokenUnit(pBroken);
  EXPECT_FALSE(pHat->IsVisible());
  EXPECT_FALSE(pBroken->IsVisible());
  // SetHat also moves the hat to the scarecrow.
  EXPECT_TRUE(pHat->GetSteer()->GetPositionRef() == vAt);
  pScarecrow->OnSquirted(TFALSE);
  EXPECT_TRUE(pScarecrow->IsVisible());
  EXPECT_NE(pScarecrow->GetFlags() & AUnit::STATE_MINIGAME_MARK, 0u);

  pScarecrow->OnSquirted(TTRUE);
  EXPECT_TRUE(pScarecrow->IsSquirted());
  EXPECT_FALSE(pScarecrow->IsVisible());
  EXPECT_TRUE(pBroken->IsVisible());
  EXPECT_TRUE(pHat->IsVisible());
  // Up is -y, so two above y -1 is y -3.
  EXPECT_TRUE(pHat->GetSteer()->GetPositionRef() == TVector4(3.0f, -3.0f, 4.0f, 1.0f)) << "two above";
  TVector4 vVelocity;
  pHat->GetSteer()->GetVelocity(vVelocity);
  EXPECT_FLOAT_EQ(vVelocity.z, 3.0f);
  // The scarecrow lets go of the hat once it is thrown; the test can still watch it through pHat.
  EXPECT_EQ(pScarecrow->GetHat(), nullptr);

  // A reset hides the broken body; a second squirt shows it again with no
  // second hat.
  pScarecrow->OnSquirted(TFALSE);
  EXPECT_TRUE(pScarecrow->IsVisible());
  EXPECT_FALSE(pBroken->IsVisible());
  // Hidden by hand, so a second throw would show up as a visible hat.
  pHat->SetVisible(TFALSE);
  pScarecrow->OnSquirted(TTRUE);
  EXPECT_TRUE(pBroken->IsVisible());
  EXPECT_FALSE(pHat->IsVisible());
}

TEST_F(APrecisionScarecrowTest, ItTurnsToFaceItsTarget)
{
  auto* pScarecrow = static_cast<APrecisionScarecrow*>(Spawn(m_pScarecrowType, TVector4(0.0f, 0.0f, 0.0f, 1.0f)));
  ASSERT_NE(pScarecrow, nullptr);
  AAnimatedUnit* pPlayer = Part();
  // The offset (-3, 4) has length 5, which gives the unit facing (-0.6, 0.8).
  pPlayer->GetSteer()->SetPosition(TVector4(-3.0f, 0.0f, 4.0f, 1.0f));
  pScarecrow->SetTarget(pPlayer);
  pScarecrow->UpdateComponents(0.1f);
  TVector4 vFacing;
  pScarecrow->GetSteer()->GetFacing(vFacing);
  EXPECT_NEAR(vFacing.x, -0.6f, 1e-5f);
  EXPECT_NEAR(vFacing.z, 0.8f, 1e-5f);
}

}  // namespace
