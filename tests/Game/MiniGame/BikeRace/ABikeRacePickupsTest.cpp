// The bike race's pickups on real objects and effects: a coin far off hides
// and a near one is taken; a taken chilli berry is swirled to its HUD point
// and faded by the animated effects, the boost comes as the fade begins, the
// berry is back 16 s later and grows for a second; at the effect limit it
// stays and is taken on a later frame.
#include <gtest/gtest.h>

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "FX/AAniEffectManager.h"
#include "FX/AFadeAniEffect.h"
#include "FX/ASwirlTrackHudAniEffect.h"
#include "FX/AWaitAniEffect.h"
#include "Game/Units/InteractionServicesSupport.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "MiniGame/BikeRace/ABikeRaceMicroGame.h"

using namespace unitmodels;

namespace {

// Every screen point's ray leaves (0, -2, -10) along +Z: the HUD point lies
// six units ahead, at (0, -2, -4).
class HudCameras : public interactiontest::ViewCameras
{
public:
  TBOOL GetScreenRay(const TVector2& a_rScreen, TVector4& a_rOrigin, TVector4& a_rDirection) const override
  {
    m_vAsked = a_rScreen;
    a_rOrigin.Set(0.0f, -2.0f, -10.0f, 1.0f);
    a_rDirection.Set(0.0f, 0.0f, 1.0f, 0.0f);
    return TTRUE;
  }
  mutable TVector2 m_vAsked = TVector2(0.0f, 0.0f);
};

// The race with a player on a bike at a place the test moves, counting the
// boosts it is given.
class PickupRace : public ABikeRaceMicroGame
{
public:
  TBOOL HasBike(TINT32) override { return m_bOnBike; }
  TVector4 GetPosition(TINT32) override { return m_vPlayer; }
  void SetBoost(TINT32, TFLOAT a_fBoost) override
  {
    m_iBoosts++;
    m_fBoost = a_fBoost;
  }

  void AddBerry(AAnimatableObject* a_pObject, const TVector4& a_rHome) { m_aBerries[m_iNumBerries++] = Berry{a_pObject, a_rHome, -1.0f}; }
  void AddCoin(AAnimatableObject* a_pObject, const TVector4& a_rPosition) { m_aCoins[m_iNumCoins++] = Coin{a_pObject, a_rPosition, 2}; }
  float GetBerryTimer(int a_iBerry) const { return m_aBerries[a_iBerry].m_fTimer; }
  int GetCoinState(int a_iCoin) const { return m_aCoins[a_iCoin].m_iState; }
  using ABikeRaceMicroGame::UpdatePickups;

  TVector4 m_vPlayer = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  bool m_bOnBike = true;
  int m_iBoosts = 0;
  float m_fBoost = 0.0f;
};

class BikeRacePickups : public UnitModelTest
{
protected:
  void SetUp() override
  {
    UnitModelTest::SetUp();
    m_pCameras2 = std::make_unique<HudCameras>();
    m_pBerry = MakeObject(m_pCowType);
    ASSERT_NE(m_pBerry, nullptr);
    ASSERT_NE(Model(m_pBerry), nullptr);
  }
  void TearDown() override
  {
    m_pCameras2.reset();
    UnitModelTest::TearDown();
  }
  static AModelInstance* Model(AAnimatableObject* a_pObject) { return a_pObject->GetModelInstance().Get(); }
  static TVector4 Where(AAnimatableObject* a_pObject)
  {
    TVector4 vPosition;
    Model(a_pObject)->GetPosition(vPosition);
    return vPosition;
  }
  // One frame of the race's pickups and of the effects.
  void Frame(PickupRace& a_rRace, float a_fDeltaTime)
  {
    a_rRace.UpdatePickups(a_fDeltaTime);
    m_pEffects->Update(a_fDeltaTime);
  }

  std::unique_ptr<HudCameras> m_pCameras2;
  AAnimatableObject* m_pBerry = nullptr;
};

TEST_F(BikeRacePickups, ACoinFarOffHidesAndANearOneIsTaken)
{
  AAnimatableObject* pCoin = MakeObject(m_pCowType);
  PickupRace oRace;
  oRace.AddCoin(pCoin, TVector4(50.5f, -1.0f, 0.0f, 1.0f));
  oRace.UpdatePickups(0.1f);
  EXPECT_FALSE(Model(pCoin)->IsVisible()) << "beyond 50 in XZ";
  oRace.m_vPlayer = TVector4(47.0f, -1.0f, 0.0f, 1.0f);
  oRace.UpdatePickups(0.1f);
  EXPECT_TRUE(Model(pCoin)->IsVisible());
  EXPECT_EQ(oRace.GetCoinState(0), 2) << "3.5 away: not taken";
  oRace.m_vPlayer = TVector4(48.0f, -1.0f, 0.0f, 1.0f);
  oRace.UpdatePickups(0.1f);
  EXPECT_EQ(oRace.GetCoinState(0), 3);

  // Thrown off his bike, he takes a coin he flies through.
  AAnimatableObject* pAirCoin = MakeObject(m_pCowType);
  oRace.AddCoin(pAirCoin, TVector4(60.0f, -3.0f, 0.0f, 1.0f));
  oRace.m_bOnBike = false;
  oRace.m_vPlayer = TVector4(59.0f, -3.5f, 0.0f, 1.0f);
  oRace.UpdatePickups(0.1f);
  EXPECT_EQ(oRace.GetCoinState(1), 3);
}

TEST_F(BikeRacePickups, ATakenBerrySwirlsToTheHudFadesGivesItsBoostAndIsBack16SecondsLater)
{
  PickupRace oRace;
  oRace.AddBerry(m_pBerry, TVector4(0.0f, 0.0f, 20.0f, 1.0f));
  oRace.m_vPlayer = TVector4(0.0f, 0.0f, 18.0f, 1.0f);
  const float fDt = 0.25f;
  oRace.UpdatePickups(fDt);
  ASSERT_FLOAT_EQ(oRace.GetBerryTimer(0), -2.0f) << "taken";
  ASSERT_EQ(m_pEffects->GetNumEffects(), 2);
  auto* pSwirl = static_cast<ASwirlTrackHudAniEffect*>(m_pEffects->GetEffect(0));
  auto* pFade = static_cast<AFadeAniEffect*>(m_pEffects->GetEffect(1));
  ASSERT_TRUE(pSwirl->IsA(&TGetClass(ASwirlTrackHudAniEffect)));
  ASSERT_TRUE(pFade->IsA(&TGetClass(AFadeAniEffect)));
  EXPECT_EQ(pSwirl->GetObject(), m_pBerry);
  EXPECT_EQ(pSwirl->GetUnit(), nullptr);
  EXPECT_TRUE(pSwirl->IsActive());
  EXPECT_EQ(pSwirl->GetNext(), pFade);
  EXPECT_FALSE(pFade->IsActive()) << "waits for the swirl";
  EXPECT_EQ(pFade->GetObject(), m_pBerry);
  EXPECT_FLOAT_EQ(pFade->GetDuration(), 10.0f);
  const float afValues[] = {12.0f, 20.0f, 0.0f, 0.5f};
  for (int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(pSwirl->GetParam(i), afValues[i]) << i;

  // The swirl carries it to the HUD point at full opacity; no boost yet.
  const TVector4 vHud(0.0f, -2.0f, -4.0f, 1.0f);
  float fTime = 0.0f;
  float fLastDistance = TVector4::Distance(Where(m_pBerry), vHud);
  while (Model(m_pBerry)->GetOpacity() >= 1.0f && fTime < 10.0f)
  {
    EXPECT_EQ(oRace.m_iBoosts, 0);
    const float fDistance = TVector4::Distance(Where(m_pBerry), vHud);
    EXPECT_LE(fDistance, fLastDistance);
    fLastDistance = fDistance;
    Frame(oRace, fDt);
    fTime += fDt;
  }
  EXPECT_FLOAT_EQ(m_pCameras2->m_vAsked.x, 50.0f);
  EXPECT_FLOAT_EQ(m_pCameras2->m_vAsked.y, 30.0f);
  EXPECT_LE(TVector4::Distance(Where(m_pBerry), vHud), 0.5f) << "at the HUD point when the fade begins";
  EXPECT_GT(fTime, 1.0f) << "it speeds up from rest";
  // The fade has begun: the boost comes in the race's next frame, once.
  Frame(oRace, fDt);
  EXPECT_EQ(oRace.m_iBoosts, 1);
  EXPECT_FLOAT_EQ(oRace.m_fBoost, 1.0f);
  EXPECT_FLOAT_EQ(oRace.GetBerryTimer(0), 16.0f);

  // Away: faded out after 10 s, back at home 16 s after the boost.
  oRace.m_vPlayer = TVector4(0.0f, 0.0f, 60.0f, 1.0f);
  float fAway = 0.0f;
  while (oRace.GetBerryTimer(0) > 0.0f && fAway < 20.0f)
  {
    Frame(oRace, fDt);
    fAway += fDt;
    if (fAway == 12.0f)
    {
      EXPECT_FLOAT_EQ(Model(m_pBerry)->GetOpacity(), 0.0f) << "faded";
    }
  }
  EXPECT_FLOAT_EQ(fAway, 16.0f);
  EXPECT_EQ(oRace.m_iBoosts, 1);
  EXPECT_EQ(m_pEffects->GetNumEffects(), 0) << "both effects done and freed";
  EXPECT_FLOAT_EQ(Model(m_pBerry)->GetOpacity(), 1.0f);
  EXPECT_TRUE(Model(m_pBerry)->IsVisible());
  EXPECT_FLOAT_EQ(Where(m_pBerry).z, 20.0f) << "at home";
  EXPECT_FLOAT_EQ(Model(m_pBerry)->GetScale().x, 0.0f);

  // It grows to full size over one second, and can be taken meanwhile.
  Frame(oRace, 0.5f);
  EXPECT_FLOAT_EQ(Model(m_pBerry)->GetScale().x, 0.5f);
  oRace.m_vPlayer = TVector4(0.0f, 0.0f, 18.0f, 1.0f);
  Frame(oRace, fDt);
  EXPECT_FLOAT_EQ(oRace.GetBerryTimer(0), -2.0f) << "taken while growing";
}

TEST_F(BikeRacePickups, AtTheEffectLimitABerryStaysAndIsTakenOnALaterFrame)
{
  PickupRace oRace;
  oRace.AddBerry(m_pBerry, TVector4(0.0f, 0.0f, 20.0f, 1.0f));
  oRace.m_vPlayer = TVector4(0.0f, 0.0f, 18.0f, 1.0f);
  AWaitAniEffect* pWait = nullptr;
  while (m_pEffects->GetNumEffects() < AAniEffectManager::MAX_EFFECTS - 1)
  {
    pWait = m_pEffects->CreateEffect<AWaitAniEffect>();
    pWait->SetDuration(100.0f);
  }
  oRace.UpdatePickups(0.1f);
  EXPECT_FLOAT_EQ(oRace.GetBerryTimer(0), -1.0f) << "one effect of the two fits: not taken";
  EXPECT_EQ(m_pEffects->GetNumEffects(), AAniEffectManager::MAX_EFFECTS - 1);
  m_pEffects->ReleaseEffect(pWait);
  oRace.UpdatePickups(0.1f);
  EXPECT_FLOAT_EQ(oRace.GetBerryTimer(0), -2.0f);
  EXPECT_EQ(m_pEffects->GetEffect(m_pEffects->GetNumEffects() - 2)->GetObject(), m_pBerry);
}

}  // namespace
