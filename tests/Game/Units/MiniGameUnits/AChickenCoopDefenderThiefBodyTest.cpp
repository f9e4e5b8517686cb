// The coop thief in its body: its loops play at its speed over the reference
// speeds of its kind's data (walking, running, scared, and walking while it
// carries), it walks in its "carrysmall" set while it carries loot and in
// "default" otherwise, and a hen it carries hangs still in its idle loop.
#include <map>
#include <string>
#include <vector>

#include "Animation/AAnimatableObject.h"
#include "Animation/ANamedAnimationSet.h"
#include "Game/Units/CarryTestSupport.h"
#include "Render/TSkeletonInstance.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderGameBlock.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderHen.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderThief.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderThiefData.h"
#include "Vorlen/TSystemManager.h"

using namespace carrytest;
using BodyThief = AChickenCoopDefenderThief;
using BodyHen = AChickenCoopDefenderHen;
using BodyCoop = AChickenCoopDefenderGameBlock;

namespace {

// Where carried loot hangs: a static text, as the data's texts are 32-bit
// addresses.
const char s_szThiefHand[] = "Hand";

// The yard's free and carried hens.
class HenLists : public BodyCoop
{
public:
  // Really moves the unit, as the thief finds its loot through these lists. A unit that is not in
  // the first list leaves both unchanged and gives TFALSE. The loop must end right after the
  // erase, which makes its iterator invalid.
  TBOOL MoveUnit(AUnit* a_pUnit, TINT32 a_iFrom, TINT32 a_iTo) override
  {
    std::vector<AUnit*>& rFrom = aLists[a_iFrom];
    for (auto it = rFrom.begin(); it != rFrom.end(); ++it)
      if (*it == a_pUnit)
      {
        rFrom.erase(it);
        aLists[a_iTo].push_back(a_pUnit);
        return TTRUE;
      }
    return TFALSE;
  }
  // Ignores the place and gives the first entry, or null for an empty list. That is enough for
  // tests with a single free hen.
  AUnit* FindNearestIn(TINT32 a_iList, const TVector4&) override { return aLists[a_iList].empty() ? nullptr : aLists[a_iList].front(); }
  std::map<int, std::vector<AUnit*>> aLists;
};

// An animation that repeats, so it is still playing when a test looks after a few frames.
PropertyBlock Loop(const char* a_szName, const char* a_szSequence)
{
  return animtest::Anim(a_szName, a_szSequence, PropertyBlock().Add("Loop", PropertyValue::Bool(true)));
}

// Both thief sets are built here and hold the same animation names, so a test can tell them apart
// only by the set's name. The pick-up and "yuk" animations are not loops and play once.
PropertyBlock ThiefSet(const char* a_szName)
{
  PropertyBlock oSet;
  oSet.Add("Name", PropertyValue::String(a_szName));
  for (const PropertyBlock& rAnimation : {Loop("idle_lp", "Idle"), Loop("walk_lp", "Walk"), Loop("run_lp", "Run"), Loop("scared", "Wave"),
                                          animtest::Anim("pickup", "Jump"), animtest::Anim("yuk", "Jump")})
    oSet.Add("NamedAnimation", PropertyValue::Block(rAnimation));
  return oSet;
}

// Puts thieves and hens into real animated bodies, so the tests read which loop plays, its rate
// and the current set from the body, not from the thief. SetUp makes the types and the data, Thief
// and FreeHen spawn from them, and Frames lets time pass for thief and body together.
class AChickenCoopDefenderThiefBodyTest : public CarryTest
{
protected:
  void SetUp() override
  {
    CarryTest::SetUp();
    PropertyBlock oThief;
    oThief.Add("Model", PropertyValue::String("cow"));
    oThief.Add("NamedAnimationSet", PropertyValue::Block(ThiefSet("default")));
    oThief.Add("NamedAnimationSet", PropertyValue::Block(ThiefSet("carrysmall")));
    ASSERT_NE(MakeType("thiefbody", oThief), nullptr);
    PropertyBlock oHenSet;
    oHenSet.Add("Name", PropertyValue::String("default"));
    // The hen has a held loop besides its idle one, so the test can show that the thief's hen
    // hangs in the idle loop by choice.
    for (const PropertyBlock& rAnimation : {Loop("idle_lp", "Idle"), Loop("held_lp", "Wave"), Loop("run_lp", "Run")})
      oHenSet.Add("NamedAnimation", PropertyValue::Block(rAnimation));
    ASSERT_NE(MakeType("henbody", PropertyBlock().Add("Model", PropertyValue::String("cow")).Add("NamedAnimationSet", PropertyValue::Block(oHenSet))),
              nullptr);
    // The two kinds share one body and differ only by type name, so a different loop comes from
    // the kind alone.
    for (const char* szKind : {"chickencoop_raccoon", "chickencoop_coyote"})
      ASSERT_NE(MakeTypeWith(szKind, "AChickenCoopDefenderThief", "ATestWalkerSteer", "thiefbody"), nullptr);
    ASSERT_NE(MakeTypeWith("chickencoop_hen", "AChickenCoopDefenderHen", "ATestWalkerSteer", "henbody"), nullptr);
    // The three records get equal values, so it makes no difference which of them a kind uses.
    for (AChickenCoopDefenderThiefData& rData : m_aData)
    {
      rData = AChickenCoopDefenderThiefData{};
      // The five reference speeds differ from one another, so a rate taken from the wrong one
      // shows: at speed 3 the plain walk plays at 1.5 and the carrying walk at 2.
      rData.fWalkAnimSpeed = 2.0f;
      rData.fRunAnimSpeed = 4.0f;
      rData.fCarryWalkAnimSpeed = 1.5f;
      rData.fCarryRunAnimSpeed = 3.0f;
      rData.fScaredAnimSpeed = 2.5f;
      rData.fWalkSpeed = rData.fRunSpeed = rData.fCarryWalkSpeed = rData.fCarryRunSpeed = 3.0f;
      rData.fFleeSpeed = 5.0f;
      rData.pCarryName1 = s_szThiefHand;
      rData.iHits = 2;
    }
    // The record only points at the fixture's array, which must stay alive as long as the thieves
    // use it.
    m_oCoop.pThiefData = m_aData;
  }

  BodyThief* Thief(const char* a_szKind)
  {
    auto* pThief = static_cast<BodyThief*>(SpawnAnimated(m_pUnits->GetUnitFactory()->FindUnitType(a_szKind)));
    if (pThief) pThief->Init(&m_oCoop);
    return pThief;
  }
  BodyHen* FreeHen()
  {
    auto* pHen = static_cast<BodyHen*>(SpawnAnimated(m_pUnits->GetUnitFactory()->FindUnitType("chickencoop_hen"), TVector4(1.0f, 0.0f, 0.0f, 1.0f)));
    pHen->SetGameData(&m_oCoop);
    // The hen has to be in the free list, since a thief looking for loot finds it only there.
    m_oCoop.aLists[BodyCoop::LIST_FREE_HENS].push_back(pHen);
    return pHen;
  }
  // The thief's update at the speed, then the bodies' clocks.
  void Frames(BodyThief* a_pThief, float a_fSpeed, int a_iCount = 3)
  {
    for (int i = 0; i < a_iCount; i++)
    {
      // The order within a frame matters: the steer gets its speed first, the thief then picks
      // loop and rate from it, and only after that do the bodies' clocks advance. Three frames
      // make 0.15 seconds.
      static_cast<ATestWalkerSteer*>(a_pThief->GetSteer())->Move(1, a_fSpeed);
      a_pThief->Update(0.05f);
      g_oSystemManager.m_pSystemTimer->m_uiFrameCount++;
      // Read after the thief's update, so a hen taken or dropped in this frame is treated rightly.
      // Without a hen the entry is null and is skipped.
      for (AUnit* pUnit : {static_cast<AUnit*>(a_pThief), a_pThief->GetCarried()})
        if (AAnimatableObject* pBody = pUnit ? static_cast<AAnimatedUnit*>(pUnit)->GetAnimatableObject() : nullptr)
        {
          pBody->GetModelInstance()->GetSkeletonInstance()->UpdateTime(0.05f);
          pBody->Update(0.05f);
        }
    }
  }
  static AAnimatableObject* Body(AUnit* a_pUnit) { return static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject(); }
  static bool Plays(AUnit* a_pUnit, const char* a_szName) { return Body(a_pUnit)->IsAnimationPlaying(TPString8(a_szName), 0.0f); }
  static float Rate(AUnit* a_pUnit, const char* a_szName) { return Body(a_pUnit)->GetAnimationSpeed(TPString8(a_szName)); }
  static std::string SetOf(AUnit* a_pUnit)
  {
    const ANamedAnimationSet* pSet = Body(a_pUnit)->GetAnimationInterface().GetCurrentAnimationSet();
    // An empty name for a body without a set, so a comparison fails with a message and doesn't
    // crash.
    return pSet ? pSet->GetName().GetString() : "";
  }

  AChickenCoopDefenderThiefData m_aData[3];
  HenLists m_oCoop;
};

}  // namespace

TEST_F(AChickenCoopDefenderThiefBodyTest, ItsLoopsPlayAtItsSpeedOverTheReferenceSpeedOfItsGait)
{
  struct Case
  {
    const char* szWhy;
    const char* szKind;
    int iState;
    float fSpeed;
    const char* szLoop;
    float fRate;
  };
  // The speed is the one handed to the steer, not the one in the data: a raccoon at 5 plays at
  // 1.25 and a coyote at 5 plays at 2. The last case carries nothing, so its rate follows from the
  // state and not from a hen in hand.
  const Case kCases[] = {
      {"walking to the coop", "chickencoop_raccoon", BodyThief::STATE_GO_TO_COOP, 3.0f, "walk_lp", 3.0f / 2.0f},
      {"a raccoon running home", "chickencoop_raccoon", BodyThief::STATE_RUN_HOME, 5.0f, "run_lp", 5.0f / 4.0f},
      {"a coyote running home scared", "chickencoop_coyote", BodyThief::STATE_RUN_HOME, 5.0f, "scared", 5.0f / 2.5f},
      {"fleeing", "chickencoop_raccoon", BodyThief::STATE_FLEE, 4.0f, "scared", 4.0f / 2.5f},
      {"carrying home: the carrying walk", "chickencoop_raccoon", BodyThief::STATE_CARRY_HOME, 3.0f, "walk_lp", 3.0f / 1.5f},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.szWhy);
    BodyThief* pThief = Thief(c.szKind);
    ASSERT_NE(pThief, nullptr);
    ASSERT_TRUE(pThief->SetState(c.iState));
    Frames(pThief, c.fSpeed);
    EXPECT_TRUE(Plays(pThief, c.szLoop));
    EXPECT_FLOAT_EQ(Rate(pThief, c.szLoop), c.fRate);
    // Slower than half a unit a second it stands.
    Frames(pThief, 0.3f);
    EXPECT_TRUE(Plays(pThief, "idle_lp"));
    // Each thief goes before the next is spawned, so the cases stay apart.
    m_pUnits->DestroyUnit(pThief);
  }
}

TEST_F(AChickenCoopDefenderThiefBodyTest, ItCarriesInItsCarrySetWithTheHenStillAndDropsBackToDefault)
{
  BodyThief* pThief = Thief("chickencoop_coyote");
  BodyHen* pHen = FreeHen();
  ASSERT_TRUE(pThief && pHen);
  // Entering this state already picks the target, so the hen must be in the free list by now.
  ASSERT_TRUE(pThief->SetState(BodyThief::STATE_SEEK_LOOT));
  ASSERT_EQ(pThief->GetTarget(), pHen);
  ASSERT_TRUE(pThief->SetState(BodyThief::STATE_PICK_UP));
  // Reaching for the hen doesn't change the set yet; that comes only with the grab in OnAction.
  EXPECT_EQ(SetOf(pThief), "default");
  pThief->OnAction(0);  // the grab
  ASSERT_EQ(pThief->GetCarried(), pHen);
  EXPECT_EQ(SetOf(pThief), "carrysmall");
  // Standing still for three frames is enough to go from the pick-up to carrying home.
  Frames(pThief, 0.0f);
  ASSERT_EQ(pThief->GetState(), BodyThief::STATE_CARRY_HOME);
  EXPECT_EQ(SetOf(pThief), "carrysmall");

  // Walking with the hen: the carrying walk's rate, the hen idle and still.
  Frames(pThief, 3.0f);
  EXPECT_TRUE(Plays(pThief, "walk_lp"));
  // 3.0 / 1.5 = 2, where the plain walk would give 1.5.
  EXPECT_FLOAT_EQ(Rate(pThief, "walk_lp"), 3.0f / 1.5f);
  EXPECT_TRUE(Plays(pHen, "idle_lp"));
  EXPECT_FALSE(Plays(pHen, "held_lp"));
  // A rate of 0 is what keeps the hen still: its loop counts as playing but doesn't advance.
  EXPECT_EQ(Rate(pHen, "idle_lp"), 0.0f);
  // Stopping with it: the thief idles, the hen again hangs still.
  Frames(pThief, 0.0f);
  EXPECT_TRUE(Plays(pThief, "idle_lp"));
  EXPECT_EQ(Rate(pHen, "idle_lp"), 0.0f);

  // Hit, it drops the hen and is back in its own set.
  pThief->OnMilkHit();
  EXPECT_EQ(pThief->GetState(), BodyThief::STATE_HIT_WHILE_CARRYING);
  EXPECT_EQ(pThief->GetCarried(), nullptr);
  EXPECT_EQ(SetOf(pThief), "default");

  // A thief that comes in again does so in its own set.
  BodyThief* pNext = Thief("chickencoop_raccoon");
  // Leaves the thief in the carrying set by hand, as if it had gone out with loot, so that
  // STATE_SPAWN has something to put back.
  Body(pNext)->SwitchToNamedAnimationSet(TPString8("carrysmall"));
  ASSERT_EQ(SetOf(pNext), "carrysmall");
  pNext->SetState(BodyThief::STATE_SPAWN);
  EXPECT_EQ(SetOf(pNext), "default");
}
