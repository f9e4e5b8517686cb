// The veggie-patch thief on an inside and an outside network, with a patch
// record standing in for the game: the scare distance, a pumpkin's weight,
// waiting while every gate is shut, a perched thief knocked off, and the
// milk that knocks out thieves standing together.
#include <gtest/gtest.h>

#include <vector>

#include "Physics/ACollisionObjectUnit.h"
#include "Services/ACameraService.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "Units/MiniGameUnits/AVeggiePatchData.h"
#include "Units/MiniGameUnits/AVeggiePatchThief.h"
#include "Units/MiniGameUnits/AVeggiePatchVeggie.h"
#include "Units/Projectiles/AVeggieDefenderMilkProjectile.h"
#include "Units/Projectiles/AProjectileLauncher.h"
#include "Units/Projectiles/AVeggieThrowProjectile.h"
#include "Game/Units/MiniGameUnits/YardUnitsTestSupport.h"

using namespace Vorlen;
using VThief = AVeggiePatchThief;

namespace {

class FakePatch : public AVeggiePatchData
{
public:
  TINT32 GetPlantedCount() const override { return TINT32(aPlanted.size()); }
  AUnit* GetPlanted(TINT32 a_iIndex) const override { return aPlanted[size_t(a_iIndex)]; }
  // One mini-map icon per call, as the map keeps them.
  struct Icon
  {
    bool bShown = false;
    float fAlpha = 0.0f, fScale = 0.0f;
    TVector4 vAt;
  };
  TINT32 AddMapIcon(const TVector4& a_rPosition, const TVector4&) override
  {
    aIcons.push_back({false, 1.0f, 1.0f, a_rPosition});
    return TINT32(aIcons.size()) - 1;
  }
  void MoveMapIcon(TINT32 a_iIcon, const TVector4& a_rPosition, const TVector4&) override { aIcons[size_t(a_iIcon)].vAt = a_rPosition; }
  void SetMapIconVisible(TINT32 a_iIcon, TBOOL a_bShown) override { aIcons[size_t(a_iIcon)].bShown = a_bShown; }
  void SetMapIconLook(TINT32 a_iIcon, TFLOAT a_fAlpha, TFLOAT a_fScale) override
  {
    aIcons[size_t(a_iIcon)].fAlpha = a_fAlpha;
    aIcons[size_t(a_iIcon)].fScale = a_fScale;
  }
  void OnTomatoHit(AUnit* a_pUnit) override { aTomatoHits.push_back(a_pUnit); }
  std::vector<AUnit*> aPlanted;
  std::vector<Icon> aIcons;
  std::vector<AUnit*> aTomatoHits;
};

class VeggieThiefTest : public yardtest::YardUnitsTest
{
protected:
  VeggieThiefTest() : YardUnitsTest({"KO_stars", "tomatosplash"}) {}
  void SetUp() override
  {
    yardtest::YardUnitsTest::SetUp();
    m_oPatch.pInside = Load("inside", navtest::Row(3));
    fixtures::Network oOutside;
    oOutside.oAreas.push_back(navtest::Box(30.0f, 0.0f, 40.0f, 4.0f, "outside"));
    oOutside.oGoals.push_back(fixtures::NetworkGoal::At(38.0f, 2.0f, 0, "thiefspawn1"));
    m_oPatch.pOutside = Load("outside", oOutside);
    m_aGates[0].vInsidePoint = TVector4(11.0f, 0.0f, 2.0f, 1.0f);
    m_aGates[0].vOutsidePoint = TVector4(31.0f, 0.0f, 2.0f, 1.0f);
    m_aGates[0].eState = AVeggiePatchGate::GATE_OPEN;
    m_oPatch.pGates = m_aGates;
    m_oPatch.iGateCount = 1;
    m_oPatch.oThiefParams.fCarrySpeed = 4.0f;
    m_pPlayer = SpawnUnit(TVector4(-40.0f, 0.0f, -40.0f, 1.0f));
    m_oPatch.pPlayerUnit = m_pPlayer;
  }
  // A thief walking on the inside network at the place.
  VThief* InsideThief(const TVector4& a_rAt)
  {
    if (!m_pThiefType) m_pThiefType = m_pUnits->MakeType(unittest::TypeBlock("veggie_raccoon", "AInteriorSteer", "AVeggiePatchThief"));
    VThief* pThief = static_cast<VThief*>(m_pUnits->Spawn(m_pThiefType, a_rAt));
    pThief->SetPatch(&m_oPatch);
    static_cast<AInteriorSteer*>(pThief->GetSteer())->SetNetwork(m_oPatch.pInside);
    pThief->GetSteer()->SetPosition(a_rAt);
    return pThief;
  }
  AVeggiePatchVeggie* Planted(const char* a_szType, const TVector4& a_rAt)
  {
    AUnitType* pType = m_pUnits->Units().FindUnitType(a_szType);
    if (!pType) pType = m_pUnits->MakeType(unittest::TypeBlock(a_szType, "AStationarySteer", "AVeggiePatchVeggie"));
    AVeggiePatchVeggie* pVeggie = static_cast<AVeggiePatchVeggie*>(m_pUnits->Spawn(pType, a_rAt));
    pVeggie->Plant(nullptr, &m_oPatch);
    m_oPatch.aPlanted.assign(1, pVeggie);
    return pVeggie;
  }
  // A thief that dug up the vegetable and carries it off.
  VThief* Carrier(AVeggiePatchVeggie* a_pVeggie)
  {
    VThief* pThief = InsideThief(TVector4(2.0f, 0.0f, 2.0f, 1.0f));
    EXPECT_TRUE(pThief->SetState(VThief::STATE_SEEK_VEGGIE));
    EXPECT_EQ(pThief->GetVeggie(), a_pVeggie);
    pThief->SetState(VThief::STATE_PICKUP);
    pThief->OnAction(0);
    return pThief;
  }

  AUnitType* m_pThiefType = nullptr;
  AVeggiePatchGate m_aGates[1];
  FakePatch m_oPatch;
  AUnit* m_pPlayer = nullptr;
};

TEST_F(VeggieThiefTest, AThiefRunsScaredOnlyNearerThanFourUnits)
{
  m_aGates[0].iClosedCount = 100;  // it keeps waiting at the gate
  struct Case
  {
    float fDistance;
    bool bScared;
  } kCases[] = {{3.99f, true}, {4.0f, false}, {6.0f, false}};
  for (const Case& c : kCases)
  {
    VThief* pThief = InsideThief(TVector4(5.0f, 0.0f, 2.0f, 1.0f));
    ASSERT_TRUE(pThief->SetState(VThief::STATE_WAIT_AT_GATE));
    m_pPlayer->GetSteer()->SetPosition(TVector4(5.0f + c.fDistance, 0.0f, 2.0f, 1.0f));
    pThief->Update(0.02f);
    EXPECT_EQ(pThief->GetState() == VThief::STATE_SCARED, c.bScared) << c.fDistance;
    EXPECT_EQ((pThief->GetFlags() & AUnit::STATE_MINIGAME_MARK) != 0, c.bScared) << "running, waiting: " << c.fDistance;
    m_pUnits->Destroy(pThief);
  }
}

TEST_F(VeggieThiefTest, APumpkinCarrierWalksAtAQuarterOfTheCarrySpeed)
{
  struct Case
  {
    const char* szType;
    float fFactor;
  } kCases[] = {{"vpd_pumpkin", 0.25f}, {"vpd_carrot", 0.75f}, {"vpd_unknown", 1.0f}};
  for (const Case& c : kCases)
  {
    AVeggiePatchVeggie* pVeggie = Planted(c.szType, TVector4(6.0f, 0.0f, 2.0f, 1.0f));
    VThief* pThief = Carrier(pVeggie);
    EXPECT_EQ(pThief->GetState(), VThief::STATE_CARRY_OFF) << c.szType;
    EXPECT_FLOAT_EQ(pThief->GetTopSpeed(), 4.0f * c.fFactor) << c.szType;
  }
}

TEST_F(VeggieThiefTest, ItsMapIconShowsOnItsErrandsFollowsItAndGoesWhenItIsParked)
{
  AVeggiePatchVeggie* pVeggie = Planted("vpd_melon", TVector4(6.0f, 0.0f, 2.0f, 1.0f));
  VThief* pThief = Carrier(pVeggie);
  ASSERT_EQ(pThief->GetState(), VThief::STATE_CARRY_OFF);
  const TINT32 iIcon = pThief->GetMapIcon();
  ASSERT_EQ(iIcon, 0) << "one icon, made on first use";
  EXPECT_TRUE(m_oPatch.aIcons[0].bShown);
  EXPECT_FLOAT_EQ(m_oPatch.aIcons[0].fAlpha, 1.0f);
  pThief->GetSteer()->SetPosition(TVector4(7.5f, 0.0f, 2.0f, 1.0f));
  pThief->Update(0.0f);
  EXPECT_EQ(m_oPatch.aIcons.size(), 1u);
  EXPECT_FLOAT_EQ(m_oPatch.aIcons[0].vAt.x, pThief->GetSteer()->GetPositionRef().x) << "it follows the thief";
  pThief->SetState(VThief::STATE_INACTIVE);
  EXPECT_FALSE(m_oPatch.aIcons[0].bShown);
}

TEST_F(VeggieThiefTest, WithEveryGateShutALeavingThiefWaitsAndRetriesAfterThreeSeconds)
{
  AVeggiePatchVeggie* pVeggie = Planted("vpd_melon", TVector4(6.0f, 0.0f, 2.0f, 1.0f));
  m_aGates[0].iClosedCount = 2;
  VThief* pThief = Carrier(pVeggie);
  EXPECT_EQ(pThief->GetState(), VThief::STATE_CARRY_WAIT);
  EXPECT_FLOAT_EQ(pThief->GetTimer(), 3.0f);
  for (int i = 0; i < 29; i++) pThief->Update(0.1f);
  EXPECT_EQ(pThief->GetState(), VThief::STATE_CARRY_WAIT);
  EXPECT_LT(pThief->GetTimer(), 0.2f);
  m_aGates[0].iClosedCount = 0;
  pThief->Update(0.2f);
  EXPECT_EQ(pThief->GetState(), VThief::STATE_CARRY_OFF);
  EXPECT_EQ(pThief->GetGate(), &m_aGates[0]);
}

TEST_F(VeggieThiefTest, APerchedThiefKnockedOutFallsOffAndGoesInactive)
{
  const TUINT32 uiSearch = AUnit::STATE_HIDDEN | AUnit::STATE_HASHED;
  VThief* pThief = InsideThief(TVector4(2.0f, 0.0f, 2.0f, 1.0f));
  EXPECT_NE(pThief->GetFlags() & AUnit::STATE_MOVEMENT, 0u) << "switched on from its making";
  pThief->SetStateBit5(TTRUE)->SetStateBit6(TFALSE);  // as the game parks its thieves
  ASSERT_TRUE(pThief->SetState(VThief::STATE_GET_ON));
  EXPECT_EQ(pThief->GetFlags() & uiSearch, AUnit::STATE_HASHED) << "on the perch the milk's search finds it";
  EXPECT_EQ(pThief->GetFlags() & AUnit::STATE_MINIGAME_MARK, 0u) << "still while it climbs";
  pThief->Update(0.02f);
  ASSERT_EQ(pThief->GetState(), VThief::STATE_SLINGSHOT_DRAW);
  EXPECT_NE(pThief->GetFlags() & AUnit::STATE_MINIGAME_MARK, 0u) << "aiming, it can be locked on to";
  EXPECT_TRUE(pThief->SetState(VThief::STATE_KNOCKED_OUT));
  EXPECT_EQ(pThief->GetFlags() & AUnit::STATE_MINIGAME_MARK, 0u);
  EXPECT_EQ(m_oPatch.iKnockOuts, 1);
  EXPECT_FALSE(pThief->SetState(VThief::STATE_KNOCKED_OUT)) << "not twice";
  pThief->Update(0.02f);
  EXPECT_EQ(pThief->GetState(), VThief::STATE_INACTIVE);
  EXPECT_FALSE(pThief->IsVisible());
  EXPECT_EQ(pThief->GetFlags() & uiSearch, AUnit::STATE_HIDDEN) << "parked out of every search";
}

TEST_F(VeggieThiefTest, MilkKnocksOutThievesStandingTogetherAndPassesThroughVegetables)
{
  VThief* pFirst = InsideThief(TVector4(4.0f, 0.0f, 2.0f, 1.0f));
  VThief* pSecond = InsideThief(TVector4(5.2f, 0.0f, 2.5f, 1.0f));
  VThief* pFar = InsideThief(TVector4(10.0f, 0.0f, 2.0f, 1.0f));
  for (VThief* pThief : {pFirst, pSecond, pFar}) ASSERT_TRUE(pThief->SetState(VThief::STATE_WAIT_AT_GATE));
  AVeggiePatchVeggie* pVeggie = Planted("vpd_cabbage", TVector4(4.5f, 0.0f, 2.0f, 1.0f));
  AVeggieDefenderMilkProjectile oMilk;
  oMilk.SetPosition(TVector4(4.6f, -3.0f, 2.2f, 1.0f));  // high above: height is not compared
  oMilk.SetVelocity(TVector4(0.0f, 1.0f, 0.0f, 1.0f));
  oMilk.OnHit();
  EXPECT_EQ(pFirst->GetState(), VThief::STATE_KNOCKED_OUT);
  EXPECT_EQ(pSecond->GetState(), VThief::STATE_KNOCKED_OUT);
  EXPECT_EQ(pFar->GetState(), VThief::STATE_WAIT_AT_GATE);
  EXPECT_TRUE(AVeggieThrowProjectile::PassesThrough(pVeggie));
  EXPECT_TRUE(AVeggieThrowProjectile::PassesThrough(pFirst));
  EXPECT_FALSE(AVeggieThrowProjectile::PassesThrough(pFar));
}

TEST_F(VeggieThiefTest, AThrownThiefFliesOnUntilItIsBeyondTheFarPlane)
{
  VThief* pThief = InsideThief(TVector4(2.0f, 0.0f, 2.0f, 1.0f));
  ASSERT_TRUE(pThief->SetState(VThief::STATE_HELD));
  ASSERT_TRUE(pThief->SetState(VThief::STATE_THROWN));
  pThief->SetThrowVelocity(TVector4(0.0f, 0.0f, 0.0f, 0.0f));
  const float fFar = ACameraService::Get().GetFarPlane();
  ASSERT_GT(fFar, 300.0f);
  for (float fAway : {300.0f, fFar - 1.0f})
  {
    pThief->GetSteer()->SetPosition(TVector4(-40.0f + fAway, 0.0f, -40.0f, 1.0f));
    pThief->Update(0.001f);
    EXPECT_EQ(pThief->GetState(), VThief::STATE_THROWN) << fAway;
  }
  pThief->GetSteer()->SetPosition(TVector4(-40.0f + fFar + 1.0f, 0.0f, -40.0f, 1.0f));
  pThief->Update(0.001f);
  EXPECT_EQ(pThief->GetState(), VThief::STATE_INACTIVE);
}

TEST_F(VeggieThiefTest, ATomatoSplashesOnAUnitInItsWayAndTellsTheGameWhichOne)
{
  ASSERT_NE(m_pUnits->MakeType(unittest::TypeBlock("tomato", "AStationarySteer", "TTestVisibleUnit")), nullptr);
  AUnitType* pBodyType = m_pUnits->MakeType(unittest::TypeBlock("target", "AStationarySteer", "TTestVisibleUnit")
                                                .Block("AUnitCollisionComponentData", unittest::BlockBuilder().Float("CollisionRadius", 2.0f).Int("CollideFlags", -1)));
  ASSERT_NE(pBodyType, nullptr);
  VThief* pThief = InsideThief(TVector4(2.0f, 0.0f, 2.0f, 1.0f));
  AUnit* pTarget = m_pUnits->Spawn(pBodyType, TVector4(8.0f, 0.0f, 2.0f, 1.0f));
  auto* pBody = new ACollisionObjectUnit;
  pBody->Create(pTarget, TNULL, TFALSE);
  pTarget->SetCollisionObject(pBody);
  m_oPatch.pPlayerUnit = pTarget;
  ASSERT_TRUE(pThief->SetState(VThief::STATE_GET_ON));
  ASSERT_TRUE(pThief->SetState(VThief::STATE_SLINGSHOT_FIRE));
  ASSERT_GT(pThief->GetTomatoVelocity().Magnitude(), 0.0f);
  for (int i = 0; i < 40 && m_oPatch.aTomatoHits.empty(); i++) pThief->Update(0.02f);
  ASSERT_EQ(m_oPatch.aTomatoHits.size(), 1u);
  EXPECT_EQ(m_oPatch.aTomatoHits[0], pTarget);
  EXPECT_EQ(m_pEffects->Live(), 1) << "the splash";
  EXPECT_FLOAT_EQ(pThief->GetTomatoVelocity().Magnitude(), 0.0f) << "the tomato is spent";
  pThief->Update(0.02f);
  EXPECT_EQ(m_oPatch.aTomatoHits.size(), 1u);
}

TEST_F(VeggieThiefTest, AThrownVegetableIsOutOfTheWorldsSearchesWhileItFlies)
{
  MakeTerrain({0.0f});
  AVeggiePatchVeggie* pVeggie = Planted("vpd_carrot", TVector4(3.0f, -1.0f, 3.0f, 1.0f));
  pVeggie->SetStateBit5(TFALSE);
  AProjectileLauncher oLauncher;
  AVeggieThrowProjectile oThrow;
  oThrow.SetLauncher(&oLauncher);
  TRef<AUnitProxy> oProxy;
  oThrow.SetUnit(pVeggie->GetProxyRef(oProxy));
  oThrow.SetVelocity(TVector4(1.0f, -3.0f, 0.0f, 1.0f));
  pVeggie->SetStateBit5(TFALSE);
  oThrow.Update(0.02f);
  EXPECT_NE(pVeggie->GetFlags() & AUnit::STATE_HIDDEN, 0u);
}

}  // namespace
