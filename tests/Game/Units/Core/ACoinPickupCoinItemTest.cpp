// The pickup coin: it spins while it lies about, fades out over 5 seconds
// once collected (the pulse winning over the fade) and hides, goes back home
// when uncollected; carried by a bone-tracking effect it arrives when the
// effect ends, and lets go of the effect then.
#include <cmath>

#include "Assets/AModelInstance.h"
#include "FX/ATrackBoneAniEffect.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "UnitMovement/Steering/ASteer.h"
#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "Units/Core/ACoinPickupCoinItem.h"
#include "Units/Core/AUnitManager.h"
#include "support/TRecordingEffects.h"

using namespace unitmodels;

namespace {

class ACoinPickupCoinItemTest : public UnitModelTest
{
protected:
  void SetUp() override
  {
    UnitModelTest::SetUp();
    m_pCoinType = MakeUnitType("precisioncoin", "ACoinPickupCoinItem", {"hat", "hat", "hat", "hat"});
    ASSERT_NE(m_pCoinType, nullptr);
  }
  ACoinPickupCoinItem* Coin(TINT32 a_iModelIndex = -1)
  {
    auto* pCoin = static_cast<ACoinPickupCoinItem*>(Spawn(m_pCoinType, TVector4(1.0f, 0.0f, 2.0f, 1.0f), a_iModelIndex));
    if (!pCoin) return nullptr;
    pCoin->SetSteerType(&TGetClass(AThrowItemSteer));
    pCoin->SetHomePosition(TVector4(1.0f, 0.0f, 2.0f, 1.0f));
    return pCoin;
  }
  static float ModelOpacity(ACoinPickupCoinItem* a_pCoin) { return a_pCoin->GetModelInstance()->GetOpacity(); }

  AUnitType* m_pCoinType = nullptr;
};

TEST_F(ACoinPickupCoinItemTest, ACollectedCoinFadesOutInFiveSecondsHidesAndComesBackWhenUncollected)
{
  ACoinPickupCoinItem* pCoin = Coin();
  ASSERT_NE(pCoin, nullptr);
  EXPECT_TRUE(pCoin->IsUnclaimed());
  EXPECT_EQ(pCoin->GetTrackEffect(), 0u);
  // Lying about it spins at 3 radians a second.
  TVector4 vBefore, vAfter;
  pCoin->GetSteer()->GetFacing(vBefore);
  pCoin->UpdateComponents(0.1f);
  pCoin->GetSteer()->GetFacing(vAfter);
  EXPECT_NEAR(std::acos(TVector4::DotProduct3(vBefore, vAfter)), 0.3f, 1e-3f);

  // Without a collector it rises straight away, fading by 0.2 a second.
  pCoin->Collect(TTRUE);
  EXPECT_EQ(pCoin->GetOpacity(), 1.0f);
  int iFrames = 0;
  float fShown = 1.0f;
  for (; pCoin->IsVisible() && iFrames < 100; iFrames++)
  {
    const float fExpected = pCoin->GetOpacity();
    pCoin->UpdateComponents(0.1f);
    if (!pCoin->IsVisible()) break;
    EXPECT_NEAR(ModelOpacity(pCoin), fExpected, 1e-6f);
    EXPECT_LE(ModelOpacity(pCoin), fShown);
    fShown = ModelOpacity(pCoin);
    TVector4 vVelocity;
    pCoin->GetSteer()->GetVelocity(vVelocity);
    EXPECT_TRUE(vVelocity == TVector4(0.0f, -4.0f, 0.0f, 1.0f));
  }
  EXPECT_NEAR(iFrames, 50, 1) << "5 s";
  EXPECT_FALSE(pCoin->IsVisible());
  // Hidden, its update only counts time.
  const float fTime = pCoin->GetTime();
  pCoin->UpdateComponents(0.1f);
  EXPECT_FLOAT_EQ(pCoin->GetTime(), fTime + 0.1f);
  EXPECT_NEAR(ModelOpacity(pCoin), fShown, 1e-6f);

  // Collecting again starts the fade at 1 again; uncollected it is home,
  // shown and opaque.
  pCoin->Collect(TTRUE);
  EXPECT_EQ(pCoin->GetOpacity(), 1.0f);
  pCoin->GetSteer()->SetPosition(TVector4(9.0f, -3.0f, 9.0f, 1.0f));
  pCoin->Collect(TFALSE);
  EXPECT_TRUE(pCoin->IsVisible());
  EXPECT_FALSE(pCoin->IsCollected());
  EXPECT_TRUE(pCoin->GetSteer()->GetPositionRef() == pCoin->GetHomePosition());
  EXPECT_EQ(ModelOpacity(pCoin), 1.0f);
}

TEST_F(ACoinPickupCoinItemTest, ThePulseWinsOverTheFade)
{
  ACoinPickupCoinItem* pCoin = Coin();
  ASSERT_NE(pCoin, nullptr);
  pCoin->SetPulse(TTRUE);
  pCoin->Collect(TTRUE);
  for (int i = 0; i < 7; i++)
  {
    pCoin->UpdateComponents(0.1f);
    const float fPulse = (std::cos(6.2831855f * pCoin->GetTime()) + 1.0f) * 0.5f;
    EXPECT_NEAR(ModelOpacity(pCoin), fPulse, 1e-4f) << i;
  }
  EXPECT_LT(pCoin->GetOpacity(), 1.0f) << "the fade runs on underneath";
}

TEST_F(ACoinPickupCoinItemTest, ATrackedCoinArrivesWhenItsEffectEndsAndLetsGoOfIt)
{
  testsupport::TRecordingEffects oEffects;
  oEffects.m_iAniRoom = 250;
  AUnit* pCollector = Spawn(m_pCoinType, TVector4(5.0f, 0.0f, 5.0f, 1.0f));
  ACoinPickupCoinItem* pCoin = Coin(3);
  ASSERT_NE(pCoin, nullptr);
  ASSERT_EQ(oEffects.m_aTracks.size(), 1u);
  testsupport::TRecordingEffects::Track& rTrack = *oEffects.m_aTracks[0];
  EXPECT_EQ(rTrack.pTracked, pCoin);
  EXPECT_EQ(rTrack.oTrack.fFadeDistance, 0.6f);
  EXPECT_EQ(rTrack.oTrack.fArrivalDistance, 0.5f);
  EXPECT_EQ(rTrack.oTrack.fMaxSpeed, 40.0f);
  EXPECT_EQ(rTrack.oTrack.fAcceleration, 20.0f);
  EXPECT_FALSE(rTrack.bActive);

  pCoin->SetCollector(pCollector);
  EXPECT_EQ(rTrack.pTarget, pCollector);
  pCoin->SetTrackToCollector(TTRUE);
  pCoin->Collect(TTRUE);
  EXPECT_TRUE(rTrack.bActive);
  EXPECT_EQ(rTrack.oBone, "c_spine");
  pCoin->UpdateComponents(0.1f);
  EXPECT_FALSE(pCoin->IsArrived());
  // The effect has delivered it: arrived, no more spin, the effect handed
  // back once.
  rTrack.bActive = false;
  pCoin->UpdateComponents(0.1f);
  EXPECT_TRUE(pCoin->IsArrived());
  EXPECT_EQ(pCoin->GetTrackEffect(), 0u);
  TVector4 vBefore, vAfter;
  pCoin->GetSteer()->GetFacing(vBefore);
  pCoin->UpdateComponents(0.1f);
  pCoin->GetSteer()->GetFacing(vAfter);
  EXPECT_TRUE(vBefore == vAfter);
  pCoin->Destroy();
  m_pUnits->OnUpdate(0.0f);
  EXPECT_EQ(rTrack.iReleases, 1);

  // A coin that goes while it holds its effect releases it, once.
  ACoinPickupCoinItem* pHolding = Coin(3);
  ASSERT_EQ(oEffects.m_aTracks.size(), 2u);
  pHolding->Destroy();
  m_pUnits->OnUpdate(0.0f);
  EXPECT_EQ(oEffects.m_aTracks[1]->iReleases, 1);

  // No effect without the parameters' request or without room.
  EXPECT_EQ(Coin(0)->GetTrackEffect(), 0u);
  oEffects.m_iAniRoom = 0;
  EXPECT_EQ(Coin(3)->GetTrackEffect(), 0u);
  EXPECT_EQ(oEffects.m_aTracks.size(), 2u);
}

// Through the game's effects: the carried coin fades within 0.6 of its
// arrival distance and arrives 0.5 from the collector.
TEST_F(ACoinPickupCoinItemTest, ACarriedCoinFadesOverTheLastStretchAndArrivesHalfAUnitOff)
{
  AUnit* pCollector = Spawn(m_pCoinType, TVector4(7.0f, 0.0f, 2.0f, 1.0f));
  ACoinPickupCoinItem* pCoin = Coin(3);
  ASSERT_NE(pCoin, nullptr);
  ASSERT_NE(pCoin->GetTrackEffect(), 0u);
  EXPECT_EQ(m_pEffects->GetNumEffects(), 1);
  pCoin->SetCollector(pCollector);
  pCoin->SetTrackToCollector(TTRUE);
  pCoin->Collect(TTRUE);
  float fDistance = 6.0f;
  bool bFaded = false;
  for (int i = 0; i < 600 && !pCoin->IsArrived(); i++)
  {
    m_pEffects->Update(1.0f / 60.0f);
    m_pUnits->OnUpdate(1.0f / 60.0f);
    fDistance = TVector4::Distance(pCoin->GetSteer()->GetPositionRef(), pCollector->GetSteer()->GetPositionRef());
    const float fOpacity = ModelOpacity(pCoin);
    if (fDistance >= 1.1f)
      EXPECT_EQ(fOpacity, 1.0f) << fDistance;
    else if (fDistance > 0.5f)
    {
      EXPECT_NEAR(fOpacity, (fDistance - 0.5f) / 0.6f, 1e-4f) << fDistance;
      bFaded = true;
    }
  }
  EXPECT_TRUE(pCoin->IsArrived());
  EXPECT_TRUE(bFaded);
  EXPECT_LE(fDistance, 0.5f);
  EXPECT_GT(fDistance, 0.2f) << "it stops at the arrival distance, not at the collector";
  EXPECT_EQ(pCoin->GetTrackEffect(), 0u);
  m_pEffects->Update(0.0f);
  pCoin->Destroy();
  m_pUnits->OnUpdate(0.0f);
  EXPECT_TRUE(m_pEffects->CanCreateEffects(250)) << "the finished effect went back to the pool";
}

// The collector goes while the coin flies: the effects end the coin's
// effect and free it; the coin then counts as arrived and neither reads nor
// releases what was freed, nor an effect made since.
TEST_F(ACoinPickupCoinItemTest, ACoinWhoseCollectorGoesMidFlightLetsGoOfNothingFreed)
{
  AUnit* pCollector = Spawn(m_pCoinType, TVector4(7.0f, 0.0f, 2.0f, 1.0f));
  ACoinPickupCoinItem* pCoin = Coin(3);
  ASSERT_NE(pCoin, nullptr);
  pCoin->SetCollector(pCollector);
  pCoin->SetTrackToCollector(TTRUE);
  pCoin->Collect(TTRUE);
  m_pEffects->Update(1.0f / 60.0f);
  m_pUnits->OnUpdate(1.0f / 60.0f);
  ASSERT_FALSE(pCoin->IsArrived());

  // The effects' update frees the effect before the coin's next update.
  m_pUnits->DestroyUnit(pCollector);
  m_pEffects->Update(1.0f / 60.0f);
  EXPECT_EQ(m_pEffects->GetNumEffects(), 0) << "the coin's effect went with its collector";
  ATrackBoneAniEffect* pOther = m_pEffects->CreateTrackBoneEffect();
  ASSERT_NE(pOther, nullptr);
  m_pUnits->OnUpdate(1.0f / 60.0f);
  EXPECT_TRUE(pCoin->IsArrived());
  EXPECT_EQ(pCoin->GetTrackEffect(), 0u);
  pCoin->Destroy();
  m_pUnits->OnUpdate(0.0f);
  EXPECT_FALSE(pOther->IsReleased()) << "an effect made since is not the coin's";
  EXPECT_EQ(m_pEffects->GetNumEffects(), 1);
}

}  // namespace
