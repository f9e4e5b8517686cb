// The coop-defender thief on a small network with a game block standing in
// for the game (its loot lists kept here): reeling from milk and running
// home after the last hit, dropping what it carries, carrying an egg home,
// fright by kind, the coyote's bite and the evil form's cue.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionObjectSimple.h"
#include "Physics/AObjectHash.h"
#include "Services/ACameraService.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "Units/Player/AControlComponentManager.h"
#include "Units/Player/AManualPlayerControlComponent.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderEgg.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderHen.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderGameBlock.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderThief.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderThiefData.h"
#include "Units/Projectiles/AChickenCoopDefenderMilkProjectile.h"
#include "Units/Projectiles/AProjectileLauncher.h"
#include "Game/Units/MiniGameUnits/YardUnitsTestSupport.h"

using namespace Vorlen;
using Thief = AChickenCoopDefenderThief;
using Egg = AChickenCoopDefenderEgg;
using Coop = AChickenCoopDefenderGameBlock;

namespace {

// Replaces only the list, life and map icon calls. Everything else the units touch (phase, pulse
// phase, loot count, hit counters, held unit) is the real block's own data, which the tests set
// and read directly.
class ListedCoop : public Coop
{
public:
  // Fails and leaves both lists alone when the unit is not in the first one. The erase comes
  // before the push, so a move within one list puts the unit at its end without using a stale
  // iterator. A list number not used before starts as an empty list.
  TBOOL MoveUnit(AUnit* a_pUnit, TINT32 a_iFrom, TINT32 a_iTo) override
  {
    std::vector<AUnit*>& rFrom = aLists[a_iFrom];
    auto it = std::find(rFrom.begin(), rFrom.end(), a_pUnit);
    if (it == rFrom.end()) return TFALSE;
    rFrom.erase(it);
    aLists[a_iTo].push_back(a_pUnit);
    return TTRUE;
  }
  // The position is ignored: nearest means first in the list, so a test with several units in a
  // list must put the wanted one in front.
  AUnit* FindNearestIn(TINT32 a_iList, const TVector4&) override { return aLists[a_iList].empty() ? nullptr : aLists[a_iList].front(); }
  AUnit* FirstIn(TINT32 a_iList) override { return FindNearestIn(a_iList, TVector4()); }
  void OnThiefInactive(AUnit* a_pThief) override { aInactive.push_back(a_pThief); }
  void ChangeLives(TINT32 a_iDelta) override { iLivesShown += a_iDelta; }
  // The handle returned is the icon's place in the order of adding, from 0, so aIconTypes also
  // records who asked for an icon first.
  TINT32 AddMapIcon(const TVector4&, const TVector4&, TINT32 a_iType, TUINT32) override
  {
    aIconTypes.push_back(a_iType);
    return TINT32(aIconTypes.size()) - 1;
  }
  // The icon handle is ignored: the two values hold the last look set for any icon. A test with
  // several units about must make sure that its own thief was the last to set one.
  void SetMapIconLook(TINT32, TFLOAT a_fAlpha, TFLOAT a_fScale) override
  {
    fIconAlpha = a_fAlpha;
    fIconScale = a_fScale;
  }
  // Sum of the changes announced for display, kept apart from the block's own iLives, so that a
  // bite can be checked to do both.
  int iLivesShown = 0;
  std::vector<TINT32> aIconTypes;
  // -1 is no look the tests expect, so it serves as the mark for "not set since".
  float fIconAlpha = -1.0f, fIconScale = -1.0f;
  std::map<int, std::vector<AUnit*>> aLists;
  std::vector<AUnit*> aInactive;
};

class ThiefTest : public yardtest::YardUnitsTest
{
protected:
  ThiefTest() : YardUnitsTest({"KO_stars"}) {}
  void SetUp() override
  {
    yardtest::YardUnitsTest::SetUp();
    fixtures::Network oNetwork = navtest::Row(3);
    // A goal takes x, z, the index of the area it lies in and its name. The thief's way from spawn
    // to coop is thus 9 units straight along x, at z 2.
    oNetwork.oGoals.push_back(fixtures::NetworkGoal::At(10.0f, 2.0f, 2, "thiefspawn1"));
    oNetwork.oGoals.push_back(fixtures::NetworkGoal::At(1.0f, 2.0f, 0, "Goal0"));
    m_pNetwork = Load("coop", oNetwork);
    // All entries get the same values, so no result here hangs on which one a kind of thief uses.
    for (AChickenCoopDefenderThiefData& rData : m_aData)
    {
      rData = AChickenCoopDefenderThiefData{};
      // With one speed for every gait, a frame of 0.05 covers about 0.15 units, so the 300 frames
      // that the loops allow are ample for the 9 units between the goals.
      rData.fWalkSpeed = rData.fRunSpeed = rData.fCarryWalkSpeed = rData.fCarryRunSpeed = rData.fFleeSpeed = 3.0f;
      rData.iHits = 1;
    }
    // The block gets a pointer to the array, not a copy, so the hits SpawnThief writes later reach
    // it too.
    m_oCoop.pThiefData = m_aData;
    // Five, so that one piece of loot carried off shows as 4.
    m_oCoop.iLootCount = 5;
  }
  // Gives a thief that has just come out at the spawn goal. The kind follows from the type name,
  // and a type is made once and then reused, so several thieves of a kind can be spawned in one
  // test.
  Thief* SpawnThief(const char* a_szType, int a_iHits = 1)
  {
    // Written to all entries, as the caller names a type and not an entry, and before Init, so
    // that the new thief starts with this number.
    m_aData[0].iHits = m_aData[1].iHits = m_aData[2].iHits = a_iHits;
    AUnitType* pType = m_pUnits->Units().FindUnitType(a_szType);
    if (!pType) pType = m_pUnits->MakeType(unittest::TypeBlock(a_szType, "AStationarySteer", "AChickenCoopDefenderThief"));
    Thief* pThief = static_cast<Thief*>(m_pUnits->Spawn(pType));
    pThief->Init(&m_oCoop);
    // The network must be in place before the spawn state, which puts the thief at the goal
    // "thiefspawn1" of that network.
    pThief->SetNetwork(m_pNetwork);
    pThief->SetState(Thief::STATE_INACTIVE);
    pThief->SetState(Thief::STATE_SPAWN);
    return pThief;
  }
  Egg* FreeEgg(const TVector4& a_rAt)
  {
    if (!m_pEggType) m_pEggType = m_pUnits->MakeType(unittest::TypeBlock("chickencoop_egg", "AStationarySteer", "AChickenCoopDefenderEgg"));
    Egg* pEgg = static_cast<Egg*>(m_pUnits->Spawn(m_pEggType, a_rAt));
    pEgg->SetGameData(&m_oCoop);
    // Being in this list is what makes the egg loot: a thief's search goes through the list, not
    // through the units in the world.
    m_oCoop.aLists[Coop::LIST_FREE_EGGS].push_back(pEgg);
    return pEgg;
  }
  // A raccoon that picked up the free egg.
  Thief* RaccoonWithEgg(Egg* a_pEgg)
  {
    // Two hits, so that a single hit by milk would not be its last.
    Thief* pThief = SpawnThief("chickencoop_raccoon", 2);
    EXPECT_TRUE(pThief->SetState(Thief::STATE_SEEK_LOOT));
    EXPECT_EQ(pThief->GetTarget(), a_pEgg);
    // The walk to the egg is skipped by setting the state directly. The callers put the egg at
    // (10, 0, 2), where the thief spawns, so it is at hand anyway.
    EXPECT_TRUE(pThief->SetState(Thief::STATE_PICK_UP));
    // The egg changes hands on the action call, not on entering the state. The state itself moves
    // on to carrying home only in the update that follows.
    pThief->OnAction(0);
    EXPECT_EQ(pThief->GetCarried(), a_pEgg);
    pThief->Update(0.02f);
    EXPECT_EQ(pThief->GetState(), Thief::STATE_CARRY_HOME);
    return pThief;
  }

  AInteriorNetwork* m_pNetwork = nullptr;
  // Made by the first FreeEgg of a test and shared by the later ones.
  AUnitType* m_pEggType = nullptr;
  AChickenCoopDefenderThiefData m_aData[3];
  ListedCoop m_oCoop;
};

TEST_F(ThiefTest, ARaccoonOnItsLastHitReelsAtLeastFiveSecondsThenRunsHome)
{
  Thief* pThief = SpawnThief("chickencoop_raccoon", 1);
  ASSERT_EQ(pThief->GetKind(), Thief::KIND_RACCOON);
  pThief->OnMilkHit();
  EXPECT_EQ(pThief->GetState(), Thief::STATE_HIT);
  EXPECT_EQ(pThief->GetHitsLeft(), 0);
  EXPECT_EQ(m_oCoop.iRaccoonHits, 1);
  EXPECT_NE(pThief->GetStarsEffect(), nullptr);
  pThief->OnMilkHit();  // reeling: ignored
  EXPECT_EQ(m_oCoop.iRaccoonHits, 1);
  // 49 steps of 0.1 make 4.9 seconds, just short of the five. The next step of 0.2 brings it to
  // 5.1, past the limit with room for rounding.
  for (int i = 0; i < 49; i++) pThief->Update(0.1f);
  EXPECT_EQ(pThief->GetState(), Thief::STATE_HIT);
  pThief->Update(0.2f);
  EXPECT_EQ(pThief->GetState(), Thief::STATE_RUN_HOME);
  EXPECT_EQ(pThief->GetStarsEffect(), nullptr);

  // Hits while running home are not counted but still make it reel.
  pThief->OnMilkHit();
  EXPECT_EQ(m_oCoop.iRaccoonHits, 1);
  EXPECT_EQ(pThief->GetState(), Thief::STATE_HIT);

  Thief* pTougher = SpawnThief("chickencoop_raccoon", 2);
  pTougher->OnMilkHit();
  // Six seconds, well past the least time of reeling. One of its two hits is left, so it does not
  // run home as the first thief did.
  for (int i = 0; i < 60; i++) pTougher->Update(0.1f);
  EXPECT_EQ(pTougher->GetState(), Thief::STATE_FLEE) << "hits left: it only takes fright";
}

// On a path round a corner (from "thiefspawn1" north-east of it to "Goal0"
// in the coop's corner), milk stops a walking thief where it is hit; while
// a throw is followed a walking thief stands, then goes on to the coop.
TEST_F(ThiefTest, AThiefOnItsWayStopsWhenHitAndStandsWhileAThrowIsFollowed)
{
  fixtures::Network oBend;
  // An L of three boxes: from c at z 4 to 8 down into b, then west into a. The straight line
  // between the goals leaves the areas, so the thief has to turn on its way.
  oBend.oAreas = {navtest::Box(0, 0, 4, 4, "a"), navtest::Box(4, 0, 8, 4, "b"), navtest::Box(4, 4, 8, 8, "c")};
  // The boxes only touch. The links over their shared edges are what lets a path cross from one to
  // the next.
  fixtures::LinkSharedEdges(oBend);
  oBend.oGoals.push_back(fixtures::NetworkGoal::At(6.0f, 7.0f, 2, "thiefspawn1"));
  oBend.oGoals.push_back(fixtures::NetworkGoal::At(1.0f, 1.0f, 0, "Goal0"));
  m_pNetwork = Load("bend", oBend);
  const auto OnItsWay = [&] {
    Thief* pThief = SpawnThief("chickencoop_raccoon", 2);
    pThief->PickTarget();  // no loot in the yard: to the coop
    EXPECT_EQ(pThief->GetState(), Thief::STATE_GO_TO_COOP);
    // One second of walking. The check after it asks for more than half a unit (0.25 squared) from
    // the spawn goal, so that standing still later means something.
    for (int i = 0; i < 20; i++) pThief->UpdateMovement(0.05f);
    EXPECT_GT(TVector4::DistanceSqXZ(At(pThief), TVector4(6, 0, 7, 1)), 0.25f) << "under way";
    return pThief;
  };
  // Compares the places before and after all the frames: less than 0.05 units apart (0.0025
  // squared) counts as standing.
  const auto Stands = [&](Thief* a_pThief, int a_iFrames) {
    const TVector4 vStop = At(a_pThief);
    for (int i = 0; i < a_iFrames; i++) a_pThief->UpdateMovement(0.05f);
    return TVector4::DistanceSqXZ(At(a_pThief), vStop) < 0.0025f;
  };

  Thief* pHit = OnItsWay();
  pHit->OnMilkHit();
  // 40 frames are two seconds, so the thief is still within its five seconds of reeling.
  EXPECT_TRUE(Stands(pHit, 40)) << "reeling";
  EXPECT_EQ(pHit->GetState(), Thief::STATE_HIT);
  pHit->SetState(Thief::STATE_INACTIVE);  // parked out of the next one's way

  Thief* pWalker = OnItsWay();
  // A phase other than 0 is set here for the followed throw. The thief must keep its state
  // meanwhile, or it would not go on by itself when the phase returns to 0.
  m_oCoop.iPhase = 1;
  EXPECT_TRUE(Stands(pWalker, 20)) << "a throw followed";
  EXPECT_EQ(pWalker->GetState(), Thief::STATE_GO_TO_COOP);
  m_oCoop.iPhase = 0;
  // The place is noted before each update, because entering the coop parks the thief far off the
  // map. After the loop vLast is therefore the last place on its way, which must lie within 1.5
  // units (2.25 squared) of the goal.
  TVector4 vLast = At(pWalker);
  for (int i = 0; i < 300 && pWalker->GetState() == Thief::STATE_GO_TO_COOP; i++)
  {
    vLast = At(pWalker);
    pWalker->UpdateMovement(0.05f);
  }
  EXPECT_EQ(pWalker->GetState(), Thief::STATE_IN_COOP);
  EXPECT_LT(TVector4::DistanceSqXZ(vLast, TVector4(1, 0, 1, 1)), 2.25f) << "in by the coop's goal";
}

// The egg is nobody's loot while it flies (no thief or player can take it
// out of the air) and free loot once it lands.
TEST_F(ThiefTest, AThiefHitWhileCarryingDropsAnEggThatPopsOutAboveItAndLandsFree)
{
  Egg* pEgg = FreeEgg(TVector4(10.0f, 0.0f, 2.0f, 1.0f));
  Thief* pThief = RaccoonWithEgg(pEgg);
  const int iHits = pThief->GetHitsLeft();
  const TVector4 vThief = At(pThief);
  pThief->OnMilkHit();
  EXPECT_EQ(pThief->GetState(), Thief::STATE_HIT_WHILE_CARRYING);
  EXPECT_EQ(pThief->GetCarried(), nullptr);
  EXPECT_EQ(pThief->GetHitsLeft(), iHits);
  EXPECT_EQ(pEgg->GetState(), Egg::STATE_POPPED);
  // The y axis points down, so one less is one unit above the thief.
  EXPECT_FLOAT_EQ(At(pEgg).y, vThief.y - 1.0f);
  EXPECT_TRUE(m_oCoop.aLists[Coop::LIST_FREE_EGGS].empty());
  Thief* pOther = SpawnThief("chickencoop_raccoon");
  EXPECT_FALSE(pOther->SetState(Thief::STATE_SEEK_LOOT)) << "no egg to take while it flies";
  // The ground it lands on.
  collisiontest::MeshDesc oGround;
  collisiontest::AddFloor(oGround, 0.0f, 50.0f);
  // The group's face count is taken at this moment, so it has to come after the floor's faces are
  // added.
  oGround.oGroups.push_back({oGround.NumFaces(), 0});
  AddTerrainMesh(oGround);
  // At most two seconds of flight. The limit keeps a failure to land from hanging the test, and
  // the check below then reports it.
  for (int i = 0; i < 100 && pEgg->GetState() == Egg::STATE_POPPED; i++) pEgg->Update(0.02f);
  ASSERT_EQ(pEgg->GetState(), Egg::STATE_RESTING);
  EXPECT_NEAR(At(pEgg).y, 0.0f, 1e-3f);
  EXPECT_EQ(m_oCoop.aLists[Coop::LIST_FREE_EGGS], (std::vector<AUnit*>{pEgg}));
  EXPECT_TRUE(m_oCoop.aLists[Coop::LIST_CARRIED_EGGS].empty());
  EXPECT_TRUE(pOther->SetState(Thief::STATE_SEEK_LOOT));
  EXPECT_EQ(pOther->GetTarget(), pEgg);
}

// Over its loot, the height between them does not matter: an egg 1.5 above
// the ground is picked up, not approached.
TEST_F(ThiefTest, ARaccoonArrivingOverItsEggPicksItUpWhateverTheHeight)
{
  // Straight above the spawn goal: 0 apart on the ground but 1.5 in space. A thief that measured
  // in space would still be seeking when the loop gives up.
  Egg* pEgg = FreeEgg(TVector4(10.0f, -1.5f, 2.0f, 1.0f));
  Thief* pThief = SpawnThief("chickencoop_raccoon");
  ASSERT_TRUE(pThief->SetState(Thief::STATE_SEEK_LOOT));
  ASSERT_EQ(pThief->GetTarget(), pEgg);
  for (int i = 0; i < 100 && pThief->GetState() == Thief::STATE_SEEK_LOOT; i++) pThief->UpdateMovement(0.05f);
  EXPECT_EQ(pThief->GetState(), Thief::STATE_PICK_UP);
}

// A charging coyote that reaches the player attacks, unless its alarm fell
// below 4: then it goes back to the loot (here: the coop) at once.
TEST_F(ThiefTest, AChargingCoyoteReachingThePlayerAttacksOnlyWhileStillAlarmed)
{
  AUnit* pPlayer = SpawnUnit(TVector4(11.0f, 0.0f, 2.0f, 1.0f));
  m_oCoop.pPlayerUnit = pPlayer;
  // The first pair spells out its type so that the list's element type can be deduced; the second
  // then converts to it.
  for (const auto& [fAlarm, iState] : {std::pair<float, int>{5.0f, Thief::STATE_ATTACK}, {3.0f, Thief::STATE_GO_TO_COOP}})
  {
    Thief* pCoyote = SpawnThief("chickencoop_coyote");
    ASSERT_TRUE(pCoyote->SetState(Thief::STATE_CHARGE));
    // Only the steer runs here. The thief's own update would react to the arrival before the alarm
    // under test is set.
    for (int i = 0; i < 100 && !pCoyote->GetSteer()->HasArrived(); i++) pCoyote->GetSteer()->OnUpdate(0.05f);
    ASSERT_TRUE(pCoyote->GetSteer()->HasArrived());
    pCoyote->SetAlarm(fAlarm);
    // A very short step, so that the alarm is still near the 5 or 3 just set when the thief
    // decides.
    pCoyote->Update(0.01f);
    EXPECT_EQ(pCoyote->GetState(), iState) << fAlarm;
    m_pUnits->Destroy(pCoyote);
  }
}

// The map shows a thief as an enemy; while it carries loot off its icon
// pulses once a turn of the pulse phase, and a hit on a thief makes it
// plain again.
TEST_F(ThiefTest, ACarryingThiefsIconPulsesWithThePhaseWhetherItWalksOrFlees)
{
  Egg* pEgg = FreeEgg(TVector4(10.0f, 0.0f, 2.0f, 1.0f));
  Thief* pThief = RaccoonWithEgg(pEgg);
  // The egg's icon came first (hidden as the thief took it).
  EXPECT_EQ(m_oCoop.aIconTypes, (std::vector<TINT32>{Coop::LOOT_ICON_TYPE, Coop::THIEF_ICON_TYPE}));
  struct Case
  {
    float fPhase, fAlpha, fScale;
  };
  // The values follow a sine of the phase: alpha is 0.5 + 0.5 sin, scale is 1 + 0.5 sin. At a
  // twelfth of a turn the sine is 0.5, which gives 0.75 and 1.25.
  const Case kCases[] = {{0.25f, 1.0f, 1.5f}, {0.75f, 0.0f, 0.5f}, {0.0f, 0.5f, 1.0f}, {1.0f / 12.0f, 0.75f, 1.25f}};
  for (int iState : {Thief::STATE_CARRY_HOME, Thief::STATE_FLEE})
  {
    // The helper leaves the thief carrying home already, so only the flight needs a change of
    // state.
    if (iState != pThief->GetState())
    {
      ASSERT_TRUE(pThief->SetState(iState));
    }
    for (const Case& c : kCases)
    {
      m_oCoop.fPulsePhase = c.fPhase;
      // Reset before each update, so that a look left from the case before cannot pass for a new
      // one.
      m_oCoop.fIconAlpha = m_oCoop.fIconScale = -1.0f;
      pThief->Update(0.01f);
      ASSERT_EQ(pThief->GetState(), iState);
      EXPECT_NEAR(m_oCoop.fIconAlpha, c.fAlpha, 1e-5f) << iState << " at " << c.fPhase;
      EXPECT_NEAR(m_oCoop.fIconScale, c.fScale, 1e-5f) << iState << " at " << c.fPhase;
    }
  }
  Thief* pEmptyHanded = SpawnThief("chickencoop_raccoon", 2);
  pEmptyHanded->Update(0.01f);
  m_oCoop.fIconAlpha = m_oCoop.fIconScale = -1.0f;
  // No update follows, so the plain look must come from the hit itself.
  pEmptyHanded->OnMilkHit();
  EXPECT_EQ(pEmptyHanded->GetState(), Thief::STATE_HIT);
  EXPECT_FLOAT_EQ(m_oCoop.fIconAlpha, 1.0f);
  EXPECT_FLOAT_EQ(m_oCoop.fIconScale, 1.0f);
}

TEST_F(ThiefTest, ReachingTheSpawnGoalWithAnEggLosesItToTheCoop)
{
  Egg* pEgg = FreeEgg(TVector4(10.0f, 0.0f, 2.0f, 1.0f));
  Thief* pThief = RaccoonWithEgg(pEgg);
  EXPECT_NE(pThief->GetFlags() & AUnit::STATE_MOVEMENT, 0u) << "switched on at its spawn";
  EXPECT_NE(pThief->GetFlags() & AUnit::STATE_MINIGAME_MARK, 0u) << "carrying home, it can be locked on to";
  // The unit manager's call: its update, then its steer's.
  for (int i = 0; i < 300 && pThief->GetState() != Thief::STATE_INACTIVE; i++) pThief->UpdateMovement(0.05f);
  ASSERT_EQ(pThief->GetState(), Thief::STATE_INACTIVE);
  EXPECT_EQ(m_oCoop.iLootCount, 4);
  EXPECT_EQ(m_oCoop.iEggsLost, 1);
  EXPECT_FALSE(pEgg->IsVisible());
  // The lost egg is not destroyed: it goes hidden into the coop's list, while the loot count drops
  // from 5 to 4.
  EXPECT_EQ(m_oCoop.aLists[Coop::LIST_EGGS_IN_COOP].size(), 1u);
  EXPECT_EQ(m_oCoop.aInactive.size(), 1u);
  EXPECT_FALSE(pThief->IsVisible());
  EXPECT_EQ(pThief->GetFlags() & AUnit::STATE_MOVEMENT, 0u) << "switched off at home";
  EXPECT_EQ(pThief->GetFlags() & AUnit::STATE_MINIGAME_MARK, 0u);
}

TEST_F(ThiefTest, ACoyoteGettingAwayWithAHenCountsItLostTwiceAndParksItInTheCoop)
{
  AUnitType* pHenType = m_pUnits->MakeType(unittest::TypeBlock("chickencoop_hen", "AInteriorSteer", "AChickenCoopDefenderHen"));
  auto* pHen = static_cast<AChickenCoopDefenderHen*>(m_pUnits->Spawn(pHenType, TVector4(10.0f, 0.0f, 2.0f, 1.0f)));
  pHen->SetGameData(&m_oCoop);
  m_oCoop.aLists[Coop::LIST_FREE_HENS].push_back(pHen);
  Thief* pThief = SpawnThief("chickencoop_coyote", 2);
  ASSERT_TRUE(pThief->SetState(Thief::STATE_SEEK_LOOT));
  ASSERT_EQ(pThief->GetTarget(), pHen);
  ASSERT_TRUE(pThief->SetState(Thief::STATE_PICK_UP));
  pThief->OnAction(0);
  ASSERT_EQ(pThief->GetCarried(), pHen);
  EXPECT_EQ(pHen->GetState(), AChickenCoopDefenderHen::STATE_CARRIED);
  pThief->Update(0.02f);
  ASSERT_EQ(pThief->GetState(), Thief::STATE_CARRY_HOME);
  // Steer and thief are stepped by hand here, the steer first, which is the reverse of
  // UpdateMovement's order. Getting home must not depend on it.
  for (int i = 0; i < 300 && pThief->GetState() != Thief::STATE_INACTIVE; i++)
  {
    pThief->GetSteer()->OnUpdate(0.05f);
    pThief->Update(0.05f);
  }
  ASSERT_EQ(pThief->GetState(), Thief::STATE_INACTIVE);
  // The loss counter goes up by two for the one hen, while the loot count below falls by only one,
  // from 5 to 4.
  EXPECT_EQ(m_oCoop.iHensLost, 2);
  EXPECT_EQ(pHen->GetState(), AChickenCoopDefenderHen::STATE_IN_COOP);
  EXPECT_EQ(m_oCoop.iLootCount, 4);
}

TEST_F(ThiefTest, FrightByKindTheEvilFormNeverFlees)
{
  struct Case
  {
    const char* szType;
    int iExpected;
  } kCases[] = {{"chickencoop_raccoon", Thief::STATE_FLEE}, {"chickencoop_coyote", Thief::STATE_CHARGE}, {"chickencoop_evilulric", Thief::STATE_GO_TO_COOP}};
  for (const Case& c : kCases)
  {
    Thief* pThief = SpawnThief(c.szType);
    pThief->PickTarget();  // no loot in the yard: to the coop
    ASSERT_EQ(pThief->GetState(), Thief::STATE_GO_TO_COOP) << c.szType;
    // Set directly, so no player is needed to frighten it. All three kinds start from the same
    // state and alarm, which leaves the kind as the only difference.
    pThief->SetAlarm(9.0f);
    pThief->Update(0.02f);
    EXPECT_EQ(pThief->GetState(), c.iExpected) << c.szType;
  }
}

TEST_F(ThiefTest, MilkLandingNearTwoThievesMakesBothReelButNotTheShooter)
{
  // Spawned thieves stand at "thiefspawn1" (10, 0, 2).
  Thief* pFirst = SpawnThief("chickencoop_raccoon", 3);
  Thief* pSecond = SpawnThief("chickencoop_coyote", 3);
  Thief* pShooter = SpawnThief("chickencoop_evilulric", 3);
  Thief* pFar = SpawnThief("chickencoop_raccoon", 3);
  // About 9 units from where the milk lands; the others are about 1.1 away (1 in x, 0.5 in z).
  pFar->GetSteer()->SetPosition(TVector4(2.0f, 0.0f, 2.0f, 1.0f));
  AProjectileLauncher oLauncher;
  // The shooter is known to the milk only as the launcher's owner. It stands on the same spot as
  // the two that are hit, so distance cannot be what spares it.
  oLauncher.SetOwner(pShooter);
  AChickenCoopDefenderMilkProjectile oMilk;
  oMilk.SetLauncher(&oLauncher);
  oMilk.SetPosition(TVector4(11.0f, 0.0f, 2.5f, 1.0f));
  oMilk.SetVelocity(TVector4(0.0f, 1.0f, 0.0f, 1.0f));
  oMilk.OnHit();
  EXPECT_EQ(pFirst->GetState(), Thief::STATE_HIT);
  EXPECT_EQ(pSecond->GetState(), Thief::STATE_HIT);
  EXPECT_EQ(pShooter->GetState(), Thief::STATE_SPAWN);
  EXPECT_EQ(pFar->GetState(), Thief::STATE_SPAWN);
  // Raccoons have a hit counter of their own; the coyote's hit goes to the one for the others.
  EXPECT_EQ(m_oCoop.iRaccoonHits, 1);
  EXPECT_EQ(m_oCoop.iOtherHits, 1);
}

}  // namespace

TEST_F(ThiefTest, TheCoyoteBitesAWalkingPlayerInFrontWithinReachOnlyWhileTheHurtTimerIsOut)
{
  AUnitType* pPlayerType = m_pUnits->MakeType(unittest::TypeBlock("chickencoop_player", "APlayerSteer", "AUnitPlayer"));
  AUnitType* pHenType = m_pUnits->MakeType(unittest::TypeBlock("chickencoop_hen", "AStationarySteer", "AChickenCoopDefenderHen"));
  struct Case
  {
    const char* szWhy;
    const char* szType;
    float fPlayerX;   // the coyote stands at x 10 facing +X
    // Must be below zero for a bite: -0.1 lets it through, exactly 0 does not.
    float fHurtTimer;
    int iLives;
    int iAction;
    bool bBites;
  };
  // The reach lies between 1.5 units (x 11.5 is bitten) and 2.0 (x 12 is not). Each case without a
  // bite breaks one condition and keeps the rest, and "behind it" is also 1.5 away, so there only
  // the facing differs.
  const Case kCases[] = {
      {"carrying a hen", "chickencoop_coyote", 11.5f, -0.1f, 3, 6, true},
      {"empty-handed", "chickencoop_coyote", 11.5f, -0.1f, 1, 0, true},
      {"throwing: the drop waits", "chickencoop_coyote", 11.5f, -0.1f, 3, 7, true},
      {"out of reach", "chickencoop_coyote", 12.0f, -0.1f, 3, 0, false},
      {"behind it", "chickencoop_coyote", 8.5f, -0.1f, 3, 0, false},
      {"still hurt", "chickencoop_coyote", 11.5f, 0.0f, 3, 0, false},
      {"no life left", "chickencoop_coyote", 11.5f, -0.1f, 0, 0, false},
      {"a raccoon", "chickencoop_raccoon", 11.5f, -0.1f, 3, 0, false},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.szWhy);
    Thief* pThief = SpawnThief(c.szType);
    ASSERT_TRUE(pThief->SetState(Thief::STATE_ATTACK));
    pThief->GetSteer()->SetDirection(TVector4(1.0f, 0.0f, 0.0f, 1.0f));
    AUnitPlayer* pPlayer = static_cast<AUnitPlayer*>(m_pUnits->Spawn(pPlayerType, TVector4(c.fPlayerX, 0.0f, 2.0f, 1.0f)));
    ASSERT_NE(pPlayer, nullptr);
    APlayerSteer* pSteer = static_cast<APlayerSteer*>(pPlayer->GetSteer());
    pSteer->SetMoveState(APlayerSteer::STATE_WALKING);
    ASSERT_EQ(pSteer->GetState(), APlayerSteer::STATE_WALKING);
    // The player needs a control component of its own, as the knock is checked by the inputs it
    // switches off.
    auto* pControl = static_cast<AManualPlayerControlComponent*>(AControlComponentManager::GetSingleton()->AllocateComponent(&TGetClass(AManualPlayerControlComponent)));
    pPlayer->AddComponent(pControl);
    AChickenCoopDefenderHen* pHen = static_cast<AChickenCoopDefenderHen*>(m_pUnits->Spawn(pHenType, TVector4(0.0f, 0.0f, 0.0f, 1.0f)));
    pHen->SetGameData(&m_oCoop);
    // Assigned, not added to: the list still points to the hen destroyed at the end of the case
    // before.
    m_oCoop.aLists[Coop::LIST_CARRIED_HENS] = {pHen};
    m_oCoop.aLists[Coop::LIST_FREE_HENS].clear();
    m_oCoop.pPlayerUnit = pPlayer;
    m_oCoop.pHeldUnit = pHen;
    m_oCoop.fPlayerHurtTimer = c.fHurtTimer;
    m_oCoop.iLives = c.iLives;
    m_oCoop.iPlayerAction = c.iAction;
    m_oCoop.bDropPending = false;
    m_oCoop.iLivesShown = 0;

    pThief->OnAction(1);  // only action kind 0 bites
    EXPECT_EQ(m_oCoop.iLives, c.iLives);
    pThief->OnAction(0);
    EXPECT_EQ(m_oCoop.iLives, c.iLives - (c.bBites ? 1 : 0));
    EXPECT_EQ(m_oCoop.iLivesShown, c.bBites ? -1 : 0);
    // A bite winds the timer up to 1 again, which holds off the next bite until it has run below
    // zero.
    EXPECT_EQ(m_oCoop.fPlayerHurtTimer, c.bBites ? 1.0f : c.fHurtTimer);
    // In action 7 the bite still costs a life, but the action and the inputs stay as they are and
    // only bDropPending is set. Otherwise the player goes into action 3 with movement, launcher
    // and action input off.
    const bool bKnocked = c.bBites && c.iAction != 7;
    EXPECT_EQ(m_oCoop.iPlayerAction, bKnocked ? 3 : c.iAction);
    EXPECT_EQ(m_oCoop.bDropPending, c.bBites && c.iAction == 7);
    EXPECT_EQ(pControl->IsMovementEnabled(), !bKnocked);
    EXPECT_EQ(pControl->IsLauncherInputEnabled(), !bKnocked);
    EXPECT_EQ(pControl->IsActionInputEnabled(), !bKnocked);
    // The hen is let go only when the knock interrupts action 6. In the other cases pHeldUnit
    // keeps what the test put there.
    const bool bDropped = bKnocked && c.iAction == 6;
    EXPECT_EQ(m_oCoop.pHeldUnit, bDropped ? nullptr : pHen);
    EXPECT_EQ(m_oCoop.aLists[Coop::LIST_FREE_HENS].size(), bDropped ? 1u : 0u);
    if (bDropped)
    {
      EXPECT_EQ(pHen->GetState(), AChickenCoopDefenderHen::STATE_FLEE);
      EXPECT_NEAR(At(pHen).x, c.fPlayerX, 1e-4f) << "put down where the player stands";
    }
    // Cleared before the player is destroyed, so that the block does not point to a dead unit when
    // the next thief spawns.
    m_oCoop.pPlayerUnit = nullptr;
    m_pUnits->Destroy(pPlayer);
    m_pUnits->Destroy(pHen);
    m_pUnits->Destroy(pThief);
  }
}

TEST_F(ThiefTest, TheEvilFormsCuePlaysOnItsWayAndHomeAndWaitsTenToFortySeconds)
{
  Thief* pEvil = SpawnThief("chickencoop_evilulric");
  Thief* pRaccoon = SpawnThief("chickencoop_raccoon");
  pEvil->PickTarget();
  pRaccoon->PickTarget();
  ASSERT_EQ(pEvil->GetState(), Thief::STATE_GO_TO_COOP);
  // The raccoon is updated first, while the sound log is still empty, so any line in it would be
  // the raccoon's.
  pRaccoon->Update(0.02f);
  EXPECT_TRUE(m_pSound->m_aLines.empty()) << "the raccoon has none";
  pEvil->Update(0.02f);
  ASSERT_EQ(m_pSound->m_aLines.size(), 1u);
  EXPECT_EQ(m_pSound->m_aLines[0], "at 529");
  // The wait is drawn between 10 and 40, and the same update may already have taken its 0.02 off,
  // hence the lower bound of 9.98.
  EXPECT_GE(pEvil->GetSoundTimer(), 10.0f - 0.02f);
  EXPECT_LE(pEvil->GetSoundTimer(), 40.0f);
  pEvil->Update(0.02f);
  EXPECT_EQ(m_pSound->m_aLines.size(), 1u);
  ASSERT_TRUE(pEvil->SetState(Thief::STATE_RUN_HOME));
  // One step as long as the longest wait, so the timer runs out whatever was drawn. Running home,
  // the thief plays a different cue.
  pEvil->Update(40.0f);
  ASSERT_EQ(m_pSound->m_aLines.size(), 2u);
  EXPECT_EQ(m_pSound->m_aLines[1], "at 524");
}

TEST_F(ThiefTest, AThrownThiefFliesOnUntilItIsBeyondTheFarPlane)
{
  AUnit* pPlayer = SpawnUnit(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  m_oCoop.pPlayerUnit = pPlayer;
  Thief* pThief = SpawnThief("chickencoop_raccoon");
  ASSERT_TRUE(pThief->SetState(Thief::STATE_HELD));
  // No speed of its own, so that the places set below hardly change during the tiny updates.
  pThief->SetVelocity(TVector4(0.0f, 0.0f, 0.0f, 0.0f));
  ASSERT_TRUE(pThief->SetState(Thief::STATE_THROWN));
  const float fFar = ACameraService::Get().GetFarPlane();
  ASSERT_GT(fFar, 300.0f);
  // The player stands at the origin, so x is the distance from him: one value well inside the far
  // plane and one just short of it.
  for (float fAway : {300.0f, fFar - 1.0f})
  {
    pThief->GetSteer()->SetPosition(TVector4(fAway, 0.0f, 0.0f, 1.0f));
    pThief->Update(0.001f);
    EXPECT_EQ(pThief->GetState(), Thief::STATE_THROWN) << fAway;
  }
  // Its icon grows by a twentieth for each unit it flies above the player.
  for (float fHeight : {0.0f, 10.0f, 30.0f})
  {
    // Up is negative y. The distance along the ground stays 20, so only the height can change the
    // icon: 10 up gives 1.5, 30 up gives 2.5.
    pThief->GetSteer()->SetPosition(TVector4(20.0f, -fHeight, 0.0f, 1.0f));
    // A step of zero refreshes the icon without moving the thief from the height just set.
    pThief->Update(0.0f);
    EXPECT_NEAR(m_oCoop.fIconScale, 1.0f + fHeight * 0.05f, 1e-5f) << fHeight;
  }
  pThief->GetSteer()->SetPosition(TVector4(fFar + 1.0f, 0.0f, 0.0f, 1.0f));
  pThief->Update(0.001f);
  EXPECT_EQ(pThief->GetState(), Thief::STATE_INACTIVE);
}

TEST_F(ThiefTest, AThiefInTheCoopStaysParkedAndHiddenUntilItComesOutWithLoot)
{
  Thief* pThief = SpawnThief("chickencoop_coyote");
  ASSERT_TRUE(pThief->SetState(Thief::STATE_IN_COOP));
  EXPECT_FALSE(pThief->IsVisible());
  // The coop has no place for it on the map: a thief inside is put about a million units away
  // along z.
  EXPECT_GT(At(pThief).z, 999999.0f);
  EXPECT_FALSE(pThief->UpdateMovement(0.1f)) << "no movement reported: the world leaves it parked";
  EXPECT_EQ(pThief->GetState(), Thief::STATE_IN_COOP);
  EXPECT_GT(At(pThief).z, 999999.0f);
}

// The player 6 units from a raccoon and facing it: in the world's ray tests
// a wall of the terrain or a post of the world's hash between them hides
// him, and an open line lets the raccoon see him.
TEST_F(ThiefTest, AWallOrAPostBetweenThePlayerAndAThiefHidesHimFromIt)
{
  // Both are declared before the post further down, so the post is destroyed first, while they
  // still exist.
  ACollisionManager oCollisions;
  AObjectHashMain oHash(6500);
  oHash.Setup(-400.0f, -200.0f, 400.0f, 200.0f, 18, 18);
  TTestVisibleUnit* pPlayer = SpawnUnit(TVector4(4.0f, 0.0f, 2.0f, 1.0f));
  pPlayer->GetSteer()->SetDirection(TVector4(1.0f, 0.0f, 0.0f, 1.0f));
  m_oCoop.pPlayerUnit = pPlayer;
  Thief* pThief = SpawnThief("chickencoop_raccoon");
  ASSERT_NEAR(At(pThief).x, 10.0f, 1e-4f);
  // Runs the whole unit manager for a tenth of a second, so the thief looks for the player as it
  // would in play.
  auto Frame = [&]() { m_pUnits->Units().OnUpdate(0.1f); };

  // A wall across x = 7, faces of an ordinary kind.
  collisiontest::MeshDesc oWall;
  const TVector3 a(7, -10, -50), b(7, -10, 50), c(7, 10, 50), d(7, 10, -50);
  // Each half of the wall is added in both windings, so it has a face towards either side and a
  // ray meets one whichever way it is cast.
  oWall.AddTriangle(a, b, c);
  oWall.AddTriangle(a, c, d);
  oWall.AddTriangle(a, c, b);
  oWall.AddTriangle(a, d, c);
  oWall.oGroups.push_back({oWall.NumFaces(), 0});
  AddTerrainMesh(oWall);
  Frame();
  EXPECT_EQ(pThief->GetAlarm(), 0.0f) << "behind the wall";
  // The wall has to go before the next frame, or it would hide the player and the post would prove
  // nothing.
  DestroyTerrain();

  // A post in the hash halfway between them.
  ACollisionObjectSimple oPost;
  // On the straight line between the two: x 7 lies halfway from 4 to 10, and z 2 is the one they
  // share.
  ASSERT_TRUE(oPost.Create(TVector4(7.0f, 5.0f, 2.0f, 1.0f), 0.5f, 10.0f, 0.0f, 0, nullptr));
  Frame();
  EXPECT_EQ(pThief->GetAlarm(), 0.0f) << "behind the post";
  oPost.Disable();

  // In the open it sees him: the alarm jumps to 10 less his distance less 1.
  Frame();
  // The distance is 6, so the alarm is 10 - (6 - 1) = 5. Asking only for more than 4 leaves room
  // for what the frame itself changes.
  EXPECT_GT(pThief->GetAlarm(), 4.0f);
}
