// The coop-defender hen and egg with a game record standing in for the
// game: deliveries (with and without the chase camera), a throw ending off
// the network, the yard frozen while the player handles a thief, and the
// egg's pop and delivery.
#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderEgg.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderGameBlock.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderHen.h"
#include "Units/MiniGameUnits/AHotSpotMarker.h"
#include "Units/Projectiles/AChickenCoopDefenderThrowProjectile.h"
#include "Units/Projectiles/AProjectileLauncher.h"
#include "Game/Units/MiniGameUnits/YardUnitsTestSupport.h"

using namespace Vorlen;
using Hen = AChickenCoopDefenderHen;
using Egg = AChickenCoopDefenderEgg;
using Coop = AChickenCoopDefenderGameBlock;

namespace {

// Stands in for the coop game and writes down what hens and eggs ask of it: list moves, map icons
// and camera calls. CoopLootTest gives one such record to the loot it spawns, puts hens and eggs
// near goals or off the network, and updates them by hand. Score and outside counts are plain
// fields of the base that the loot changes, so the tests read them directly, while list changes
// show only as entries in aMoves.
class FakeCoop : public Coop
{
public:
  // Reports success without keeping any lists, so a unit may be moved out of a list it was never
  // put in.
  TBOOL MoveUnit(AUnit* a_pUnit, TINT32 a_iFrom, TINT32 a_iTo) override
  {
    aMoves.emplace_back(a_pUnit, a_iFrom, a_iTo);
    return TTRUE;
  }
  // The null check matters because the target is null while nothing is followed; without it a null
  // unit would count as followed.
  TBOOL IsCameraTarget(const AUnit* a_pUnit) const override { return a_pUnit && a_pUnit == pCameraTarget; }
  void FollowThrow(AUnit* a_pUnit) override { pCameraTarget = a_pUnit; }
  void ResetFollowCamera() override
  {
    pCameraTarget = nullptr;
    iCameraResets++;
  }
  TINT32 AddMapIcon(const TVector4&, const TVector4&, TINT32 a_iType, TUINT32 a_uiColour) override
  {
    aIcons.emplace_back(a_iType, a_uiColour);
    // The handle is the icon's index, so the first icon gets 0.
    return TINT32(aIcons.size()) - 1;
  }
  std::vector<std::tuple<AUnit*, int, int>> aMoves;
  std::vector<std::pair<TINT32, TUINT32>> aIcons;
  AUnit* pCameraTarget = nullptr;
  int iCameraResets = 0;
};

// Spawns hens and eggs on a small network with three goals. Hens are made with the steer the test
// needs, so a thrown hen can start in flight without being picked up first.
class CoopLootTest : public yardtest::YardUnitsTest
{
protected:
  CoopLootTest() : YardUnitsTest({"chickpocket"}) {}
  void SetUp() override
  {
    yardtest::YardUnitsTest::SetUp();
    m_pNetwork = Load("coop", navtest::Row(3));
    m_oCoop.avGoals[0] = TVector4(1.0f, -0.5f, 1.0f, 1.0f);
    // Goal 1 is the nest. Deliveries that the camera watches end here, whichever goal was hit.
    m_oCoop.avGoals[1] = TVector4(6.0f, -0.5f, 2.0f, 1.0f);
    m_oCoop.avGoals[2] = TVector4(11.0f, -0.5f, 3.0f, 1.0f);
    // Three of each outside at the start, so one delivery shows as a 2.
    m_oCoop.iHensOutside = 3;
    m_oCoop.iEggsOutside = 3;
  }
  Hen* SpawnHen(const TVector4& a_rAt, const char* a_szSteer = "AInteriorSteer")
  {
    // The steer's name is also the type's name, so there is one hen type for each steer, and a
    // second hen with the same steer finds the type already made.
    AUnitType* pType = m_pUnits->Units().FindUnitType(a_szSteer);
    if (!pType) pType = m_pUnits->MakeType(unittest::TypeBlock(a_szSteer, a_szSteer, "AChickenCoopDefenderHen"));
    Hen* pHen = static_cast<Hen*>(m_pUnits->Spawn(pType, a_rAt));
    pHen->SetGameData(&m_oCoop);
    pHen->SetNetwork(m_pNetwork);
    pHen->SetValue(5);
    return pHen;
  }
  Hen* ThrownHen(const TVector4& a_rAt)
  {
    Hen* pHen = SpawnHen(a_rAt, "AThrowItemSteer");
    pHen->SetState(Hen::STATE_THROWN);
    return pHen;
  }
  Egg* SpawnEgg(const TVector4& a_rAt)
  {
    // Made for the first egg and kept for later ones.
    if (!m_pEggType) m_pEggType = m_pUnits->MakeType(unittest::TypeBlock("chickencoop_egg", "AStationarySteer", "AChickenCoopDefenderEgg"));
    Egg* pEgg = static_cast<Egg*>(m_pUnits->Spawn(m_pEggType, a_rAt));
    pEgg->SetGameData(&m_oCoop);
    pEgg->SetValue(2);
    return pEgg;
  }

  AInteriorNetwork* m_pNetwork = nullptr;
  AUnitType* m_pEggType = nullptr;
  FakeCoop m_oCoop;
};

TEST_F(CoopLootTest, AHenThrownIntoAGoalScoresAndParksInTheCoopAtOnceWithoutTheCamera)
{
  // 0.2 from goal 2 in x, so the first update delivers the hen.
  Hen* pHen = ThrownHen(TVector4(11.2f, -0.5f, 3.0f, 1.0f));
  pHen->Update(0.02f);
  EXPECT_EQ(pHen->GetState(), Hen::STATE_IN_COOP);
  EXPECT_EQ(m_oCoop.iScore, 5);
  EXPECT_EQ(m_oCoop.iHensOutside, 2);
  EXPECT_FALSE(pHen->IsVisible());
  // Parked far outside the yard as well as hidden.
  EXPECT_FLOAT_EQ(At(pHen).z, 1000000.0f);
  ASSERT_EQ(m_oCoop.aMoves.size(), 1u);
  // A hen in flight still counts as carried, so the move starts from that list and not from the
  // free hens.
  EXPECT_EQ(std::get<1>(m_oCoop.aMoves[0]), Coop::LIST_CARRIED_HENS);
  EXPECT_EQ(std::get<2>(m_oCoop.aMoves[0]), Coop::LIST_HENS_IN_COOP);
  EXPECT_EQ(m_pEffects->Live(), 1);
}

TEST_F(CoopLootTest, WithTheCameraOnItTheDeliveredHenWaitsASecondAtTheNest)
{
  // Half a unit from goal 0 at x 1, while the expected place below is x 6, so the hen must have
  // been moved to the nest.
  Hen* pHen = ThrownHen(TVector4(1.0f, -0.5f, 1.5f, 1.0f));
  m_oCoop.pCameraTarget = pHen;
  m_oCoop.iPhase = 1;  // the yard stands while the camera follows; the hen flies on
  pHen->UpdateMovement(0.02f);
  EXPECT_EQ(pHen->GetState(), Hen::STATE_DELIVERED);
  EXPECT_FALSE(pHen->IsVisible());
  EXPECT_FLOAT_EQ(At(pHen).x, 6.0f) << "at the nest";
  pHen->Update(0.5f);
  EXPECT_EQ(pHen->GetState(), Hen::STATE_DELIVERED);
  // 1.1 seconds after the delivery the wait is over. The score is still 5, so it was counted once
  // and not again when the hen is put away.
  pHen->Update(0.6f);
  EXPECT_EQ(pHen->GetState(), Hen::STATE_IN_COOP);
  EXPECT_EQ(m_oCoop.iCameraResets, 1);
  EXPECT_EQ(m_oCoop.iScore, 5);
}

TEST_F(CoopLootTest, AThrowEndingOffTheNetworkPutsTheHenAtTheNearestAreasCentre)
{
  // z is 2.5 here and must become 2.0, which tells the area's centre from merely the nearest point
  // of the area.
  Hen* pHen = ThrownHen(TVector4(-4.0f, 0.0f, 2.5f, 1.0f));
  pHen->SetState(Hen::STATE_LANDED);
  EXPECT_EQ(pHen->GetState(), Hen::STATE_WANDER);
  ASSERT_TRUE(pHen->GetSteer()->IsA(&TGetClass(AInteriorSteer)));
  EXPECT_FLOAT_EQ(At(pHen).x, 2.0f);
  EXPECT_FLOAT_EQ(At(pHen).z, 2.0f);
  ASSERT_EQ(m_oCoop.aMoves.size(), 1u);
  EXPECT_EQ(std::get<2>(m_oCoop.aMoves[0]), Coop::LIST_FREE_HENS);
}

TEST_F(CoopLootTest, HensDoNothingWhileThePlayerHandlesAThiefAndFleeANearOneOtherwise)
{
  Hen* pHen = SpawnHen(TVector4(2.0f, 0.0f, 2.0f, 1.0f));
  // SpawnHen gives the network to the hen only; a wandering hen's steer needs it too.
  static_cast<AInteriorSteer*>(pHen->GetSteer())->SetNetwork(m_pNetwork);
  pHen->SetState(Hen::STATE_WANDER);
  AUnit* pThief = SpawnUnit(TVector4(8.0f, 0.0f, 2.0f, 1.0f));
  m_oCoop.apActiveThieves[0] = pThief;
  // The thief is 6 units away, and the count goes with the array, as hens look at active thieves
  // only.
  m_oCoop.iActiveThiefCount = 1;
  for (int iAction : {1, 2})
  {
    m_oCoop.iPlayerAction = iAction;
    pHen->Update(0.1f);
    EXPECT_EQ(pHen->GetState(), Hen::STATE_WANDER) << iAction;
  }
  m_oCoop.iPlayerAction = 0;
  // A wandering hen has its movement flag off. This is checked first so that the flag seen after
  // the next update must come from fleeing.
  EXPECT_EQ(pHen->GetFlags() & AUnit::STATE_MOVEMENT, 0u);
  pHen->Update(0.1f);
  EXPECT_EQ(pHen->GetState(), Hen::STATE_FLEE);
  EXPECT_EQ(pHen->GetNearestThief(), pThief);
  EXPECT_NE(pHen->GetFlags() & AUnit::STATE_MOVEMENT, 0u) << "running off switches it on";
  pHen->SetState(Hen::STATE_IN_COOP);
  EXPECT_EQ(pHen->GetFlags() & AUnit::STATE_MOVEMENT, 0u) << "parked in the coop it is off";
}

TEST_F(CoopLootTest, APoppedEggRisesAtThreeAndFallsWithGravity)
{
  Egg* pEgg = SpawnEgg(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  pEgg->Pop(TVector4(4.0f, 0.0f, 2.0f, 1.0f));
  EXPECT_EQ(pEgg->GetState(), Egg::STATE_POPPED);
  const TVector4 vStart = pEgg->GetVelocity();
  EXPECT_FLOAT_EQ(vStart.y, -3.0f);
  // Sideways speed is checked as a range from 2 to 3, as only the rise has a fixed speed.
  const float fSide = std::sqrt(vStart.x * vStart.x + vStart.z * vStart.z);
  EXPECT_GE(fSide, 2.0f);
  EXPECT_LE(fSide, 3.0f);
  pEgg->Update(0.1f);
  // 0.1 seconds of gravity at 9.8 take 0.98 off the rise, so the speed goes from -3 to -2.02. The
  // height is -0.3 + 0.049 = -0.251, still upwards.
  EXPECT_NEAR(pEgg->GetVelocity().y, -3.0f + 0.98f, 1e-4f);
  EXPECT_NEAR(At(pEgg).y, -0.3f + 4.9f * 0.01f, 1e-4f);
}

TEST_F(CoopLootTest, AnEggThrownIntoTheNestIsDeliveredOnce)
{
  // Half a unit short of the nest and flying towards it, so one short step is enough.
  Egg* pEgg = SpawnEgg(TVector4(5.5f, -0.5f, 2.0f, 1.0f));
  pEgg->Launch(TVector4(1.0f, 0.0f, 0.0f, 0.0f));
  pEgg->Update(0.02f);
  EXPECT_EQ(pEgg->GetState(), Egg::STATE_RESTING);
  EXPECT_EQ(m_oCoop.iScore, 2);
  EXPECT_EQ(m_oCoop.iEggsOutside, 2);
  EXPECT_FALSE(pEgg->IsVisible());
  ASSERT_EQ(m_oCoop.aMoves.size(), 1u);
  EXPECT_EQ(std::get<2>(m_oCoop.aMoves[0]), Coop::LIST_EGGS_IN_COOP);
  // The delivered egg is back in STATE_RESTING, and a further update so close to the nest must not
  // count it again.
  pEgg->Update(0.02f);
  EXPECT_EQ(m_oCoop.iScore, 2);
}

TEST_F(CoopLootTest, AHenThrownFromAFlatSpotFliesWithoutCameraOrFreezeAndLandsAwayFromTheGoals)
{
  struct Case
  {
    // Level (0) and straight up (half of pi) both go without the camera; 0.5 lies between them and
    // gets it.
    float fAngle;
    bool bCamera;
  } kCases[] = {{0.0f, false}, {1.5707964f, false}, {0.5f, true}};
  AProjectileLauncher oLauncher;
  for (const Case& c : kCases)
  {
    AHotSpotMarker oSpot(TVector4(3.0f, 0.0f, 2.0f, 1.0f), 7, c.fAngle);
    m_oCoop.pHotSpot = &oSpot;
    // Phase and camera are put back for each pass, since the fake keeps what the last throw set.
    m_oCoop.iPhase = 0;
    m_oCoop.pCameraTarget = nullptr;
    Hen* pHen = SpawnHen(TVector4(3.0f, -2.0f, 2.0f, 1.0f));
    pHen->SetState(Hen::STATE_CARRIED);
    AChickenCoopDefenderThrowProjectile oThrow;
    oThrow.SetLauncher(&oLauncher);
    TRef<AUnitProxy> oProxy;
    oThrow.SetUnit(pHen->GetProxyRef(oProxy));
    oThrow.OnLaunched();
    EXPECT_EQ(pHen->GetState(), Hen::STATE_THROWN);
    EXPECT_EQ(pHen->GetValue(), 7);
    EXPECT_EQ(m_oCoop.pCameraTarget == pHen, c.bCamera) << c.fAngle;
    EXPECT_EQ(m_oCoop.iPhase, c.bCamera ? 1 : 0) << c.fAngle;
    // Ends the flight by hand, as the hen is never updated here. It is not near a goal, so it goes
    // back to wandering.
    oThrow.Release();
    EXPECT_EQ(pHen->GetState(), Hen::STATE_WANDER) << "landed where it came down";
    EXPECT_TRUE(pHen->GetSteer()->IsA(&TGetClass(AInteriorSteer)));
    EXPECT_EQ(oThrow.GetUnitPointer(), nullptr);
  }
}

}  // namespace

// Hens and eggs lying free show on the map as orange dots, one icon each.
TEST_F(CoopLootTest, LootShowsOnTheMapAsOrangeDots)
{
  Hen* pHen = SpawnHen(TVector4(2.0f, 0.0f, 1.0f, 1.0f));
  Egg* pEgg = SpawnEgg(TVector4(4.0f, 0.0f, 1.0f, 1.0f));
  pHen->SetMapIconVisible(TTRUE);
  pEgg->SetMapIconVisible(TTRUE);
  // Hiding and showing again must reuse the egg's icon; a new one would make a third entry in
  // aIcons.
  pEgg->SetMapIconVisible(TFALSE);
  pEgg->SetMapIconVisible(TTRUE);
  const std::pair<TINT32, TUINT32> oDot(Coop::LOOT_ICON_TYPE, 0xFFFFC800u);
  EXPECT_EQ(m_oCoop.aIcons, (std::vector<std::pair<TINT32, TUINT32>>{oDot, oDot}));
}
