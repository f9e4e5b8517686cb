// The inventory activity's carrying actions on animated units with grouped
// inventories: "putawaycarry" waits for the put-away animation and while
// the player may still use a full hand, "pickupfollow" sends the target to
// the acting unit's bone and then into its inventory.
#include <memory>

#include "Animation/AAnimatableObject.h"
#include "FX/AInventoryAniEffect.h"
#include "FX/ATrackBoneAniEffect.h"
#include "Game/Units/CarryTestSupport.h"
#include "Game/Units/UnitTestSupport.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "Units/Activities/AInventoryActivity.h"
#include "Units/Components/AInventoryComponent.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Interaction/AInteractionSequence.h"

using namespace carrytest;
using unittest::BlockBuilder;

namespace {

// Each call describes one inventory group. SetUp adds the result twice under the same key, and
// every such entry becomes a group that can be looked up by its name.
PropertyBlock InventoryCarryCategory(const char* a_szName, int a_iMaxItems)
{
  return PropertyBlock().Add("CategoryName", PropertyValue::String(a_szName)).Add("MaxItems", PropertyValue::Int(a_iMaxItems));
}

// The player joins m_oSequence first and is therefore the unit that "primary" selects; a unit a
// test adds after it becomes "secondary". No interaction manager drives the activities: each test
// parses one with Read, calls Update itself and judges the returned result, so a wait shows up as
// RESULT_RUNNING.
class AInventoryActivitiesCarryTest : public CarryTest
{
protected:
  void SetUp() override
  {
    CarryTest::SetUp();
    // A plum pile carries three; an egg is used from the hand; a stone is not.
    PropertyBlock oUsable;
    // The block stays empty. Plum and egg get it and the stone does not, which is the difference
    // the put-away tests build on.
    oUsable.Add("WhenUse", PropertyValue::Block(PropertyBlock()));
    ASSERT_NE(MakeItemType("plum", {{"AObjectTraits", Traits(3, oUsable)}}), nullptr);
    // The egg gets interaction data as the player and the basket do, because the follow test adds
    // it to the sequence as a participant.
    ASSERT_NE(MakeItemType("egg", {{"AObjectTraits", Traits(1, oUsable)}, {"AInteractionComponentData", PropertyBlock()}}), nullptr);
    ASSERT_NE(MakeItemType("stone", {{"AObjectTraits", Traits(1)}}), nullptr);
    PropertyBlock oGroups;
    oGroups.Add("CategoryType", PropertyValue::Block(InventoryCarryCategory("Hand", 5)));
    oGroups.Add("CategoryType", PropertyValue::Block(InventoryCarryCategory("BackPack", 5)));
    AUnitType* pPlayerType = MakeTypeWith("player", "AMovableUnit", nullptr, "carrier", {{"AInventoryGroupComponentData", oGroups}, {"AInteractionComponentData", PropertyBlock()}});
    m_pPlayer = SpawnAnimated(pPlayerType);
    // The cast relies on the player type being declared with AInventoryGroupComponentData above; a
    // plain inventory component here would make it invalid, and the null check below would not
    // notice.
    m_pInventory = static_cast<AInventoryGroupComponent*>(AInventoryComponentInterface::FindInventoryComponent(m_pPlayer));
    ASSERT_NE(m_pInventory, nullptr);
    m_pHand = m_pInventory->GetGroup(TPString8("Hand"));
    m_pPlayers = std::make_unique<APlayerManager>();
    m_pPlayers->GetPlayerSet(0)->AddHumanPlayer(nullptr, -1);
    // CanPlayerUseHandItem takes no argument, so it can only reach the hand through a registered
    // player. Without this step the usable items given to the unit would not count.
    m_pPlayers->GetPlayerSet(0)->SetPlayerUnit(m_pPlayer, 0);
    ASSERT_TRUE(m_oSequence.AddParticipant(m_pPlayer));
  }
  void TearDown() override
  {
    // The sequence is a member and outlives this function, so it has to let go of its units before
    // the base fixture is torn down.
    m_oSequence.ReleaseParticipants(TFALSE);
    m_pPlayers.reset();
    CarryTest::TearDown();
  }
  // The parsed tree is freed on return, so the activity may only rely on what Parse took from it.
  // A failed parse is recorded but does not stop the calling test.
  std::unique_ptr<AInventoryActivity> Read(const BlockBuilder& a_rBlock)
  {
    unittest::TreePtr pTree(a_rBlock.Build());
    std::unique_ptr<AInventoryActivity> pActivity(new AInventoryActivity);
    EXPECT_TRUE(pActivity->Parse(pTree.get()));
    return pActivity;
  }
  // A failed assertion leaves only this helper; the calling test is marked as failed but carries
  // on.
  void Hold(const char* a_szType, int a_iCount) { ASSERT_TRUE(m_pInventory->AddItemByName(TPString8(a_szType), a_iCount, TPString8("Hand"))); }

  AAnimatedUnit* m_pPlayer = nullptr;
  AInventoryGroupComponent* m_pInventory = nullptr;
  AInventoryComponent* m_pHand = nullptr;
  std::unique_ptr<APlayerManager> m_pPlayers;
  AInteractionSequence m_oSequence;
};

// One activity object is updated through all four states, so the test also shows that an earlier
// RUNNING or FINISHED does not decide a later answer.
TEST_F(AInventoryActivitiesCarryTest, PutAwayWaitsForTheAnimationThenWhileAUsableHandIsFull)
{
  auto pPutAway = Read(BlockBuilder().String("action", "putawaycarry").String("category", "primary"));
  // Nothing in the hand: done.
  EXPECT_EQ(pPutAway->Update(&m_oSequence), AInteractionActivity::RESULT_FINISHED);
  // The egg's carry count is 1, so a single one already fills the hand.
  Hold("egg", 1);
  EXPECT_TRUE(AInventoryGroupComponent::CanPlayerUseHandItem());
  ASSERT_TRUE(m_pPlayer->GetAnimatableObject()->QueueAnimation(TPString8("putaway")));
  EXPECT_EQ(pPutAway->Update(&m_oSequence), AInteractionActivity::RESULT_RUNNING) << "the animation plays";
  // With the animation gone, the next RUNNING can only come from the egg.
  m_pPlayer->GetAnimatableObject()->KillAllAnimations();
  EXPECT_EQ(pPutAway->Update(&m_oSequence), AInteractionActivity::RESULT_RUNNING) << "the egg can still be used";
  // The egg has to leave first; otherwise the hand would still hold something usable when the
  // stone arrives.
  ASSERT_EQ(m_pInventory->RemoveItems(TPString8("egg"), 1, TTRUE), 1);
  Hold("stone", 1);
  EXPECT_FALSE(AInventoryGroupComponent::CanPlayerUseHandItem());
  // One stone fills its carry count of 1 just as the egg did, so the wait ends because the item
  // cannot be used, not because the hand has room.
  EXPECT_EQ(pPutAway->Update(&m_oSequence), AInteractionActivity::RESULT_FINISHED);
}

TEST_F(AInventoryActivitiesCarryTest, APileOfTheTargetsTypeNeedsItsWholeCarryCount)
{
  // This unit is the target the activity finds by its itemtype within maxradius; the plums in the
  // hand are added separately by Hold.
  m_pUnits->SpawnUnitByNameAt("plum", TVector4(1.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, 1.0f, 1.0f));
  auto pPutAway = Read(BlockBuilder().String("action", "putawaycarry").String("itemtype", "plum").Float("maxradius", 5.0f).String("category", "primary"));
  Hold("plum", 2);
  EXPECT_EQ(pPutAway->Update(&m_oSequence), AInteractionActivity::RESULT_FINISHED) << "two of three";
  // This brings the pile from two to its carry count of three, and the same activity changes from
  // FINISHED to RUNNING.
  Hold("plum", 1);
  EXPECT_EQ(pPutAway->Update(&m_oSequence), AInteractionActivity::RESULT_RUNNING);
  // Without a target of the type one plum is enough.
  auto pAny = Read(BlockBuilder().String("action", "putawaycarry").String("category", "primary"));
  // Taking two of the three leaves one plum, an amount below the two that the targeted activity
  // let pass.
  ASSERT_EQ(m_pInventory->RemoveItems(TPString8("plum"), 2, TTRUE), 2);
  EXPECT_EQ(pAny->Update(&m_oSequence), AInteractionActivity::RESULT_RUNNING);
}

TEST_F(AInventoryActivitiesCarryTest, PutAwayOfAPlainInventoryDoesNothing)
{
  AUnitType* pBasketType = MakeTypeWith("basket", "AMovableUnit", nullptr, "carrier", {{"AInventoryComponentData", PropertyBlock()}, {"AInteractionComponentData", PropertyBlock()}});
  AAnimatedUnit* pBasket = SpawnAnimated(pBasketType);
  AInteractionSequence oSequence;
  ASSERT_TRUE(oSequence.AddParticipant(pBasket));
  ASSERT_TRUE(AInventoryComponentInterface::FindInventoryComponent(pBasket)->AddItemByName(TPString8("egg"), 1));
  // The player holds a usable egg on purpose: the hand would justify waiting, so FINISHED must
  // come from the basket having no groups.
  Hold("egg", 1);
  auto pPutAway = Read(BlockBuilder().String("action", "putawaycarry").String("category", "primary"));
  EXPECT_EQ(pPutAway->Update(&oSequence), AInteractionActivity::RESULT_FINISHED);
  // The local sequence is emptied by hand while the basket still exists, as TearDown only releases
  // the fixture's own sequence.
  oSequence.ReleaseParticipants(TFALSE);
}

TEST_F(AInventoryActivitiesCarryTest, PickUpFollowSendsTheOtherToTheBoneThenIntoTheInventory)
{
  AUnit* pEgg = m_pUnits->SpawnUnitByNameAt("egg", TVector4(2.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, 1.0f, 1.0f));
  ASSERT_NE(pEgg, nullptr);
  ASSERT_TRUE(m_oSequence.AddParticipant(pEgg));
  auto pFollow = Read(BlockBuilder().String("action", "pickupfollow").String("itemtype", "other").String("bone", "cb_rlocator").String("category", "primary"));
  // New effects are expected at the end of the list, so the old count is also the index of the
  // first new one.
  const TINT32 iEffects = m_pEffects->GetNumEffects();
  // The activity finishes in its first update: it starts the effects and does not wait for the egg
  // to arrive.
  EXPECT_EQ(pFollow->Update(&m_oSequence), AInteractionActivity::RESULT_FINISHED);
  ASSERT_EQ(m_pEffects->GetNumEffects(), iEffects + 2);
  ATrackBoneAniEffect* pTrack = static_cast<ATrackBoneAniEffect*>(m_pEffects->GetEffect(iEffects));
  AInventoryAniEffect* pCarrier = static_cast<AInventoryAniEffect*>(m_pEffects->GetEffect(iEffects + 1));
  // A static_cast verifies nothing, so both types are confirmed before any getter of the derived
  // classes is used.
  ASSERT_TRUE(pTrack->IsA(&TGetClass(ATrackBoneAniEffect)) && pCarrier->IsA(&TGetClass(AInventoryAniEffect)));
  EXPECT_EQ(pTrack->GetUnit(), pEgg);
  EXPECT_EQ(pTrack->GetTarget(), m_pPlayer);
  EXPECT_EQ(pTrack->GetBone(), TPString8("cb_rlocator"));
  // The block names neither a speed nor a value, so 2.5 and 1 are what the activity supplies
  // itself.
  EXPECT_EQ(pTrack->GetSpeed(), 2.5f);
  EXPECT_EQ(pTrack->GetValue(), 1.0f);
  // This link gives the order: the flight to the bone comes first and the effect that hands the
  // egg to the receiver follows it.
  EXPECT_EQ(pTrack->GetNext(), pCarrier);
  EXPECT_EQ(pCarrier->GetUnit(), pEgg);
  EXPECT_EQ(pCarrier->GetReceiver(), m_pPlayer);
  // The egg is out of the hash and hidden as soon as Update returns, before either effect has run.
  EXPECT_FALSE(pEgg->GetFlags() & AUnit::STATE_HASHED);
  EXPECT_TRUE(pEgg->GetFlags() & AUnit::STATE_HIDDEN);

  // The egg as the acting unit has no inventory: nothing flies.
  auto pFromEgg = Read(BlockBuilder().String("action", "pickupfollow").String("itemtype", "other").String("category", "secondary"));
  // The roles are swapped here: "secondary" makes the egg act and "other" then means the player.
  // The unchanged effect count shows that the activity finishes without starting anything.
  EXPECT_EQ(pFromEgg->Update(&m_oSequence), AInteractionActivity::RESULT_FINISHED);
  EXPECT_EQ(m_pEffects->GetNumEffects(), iEffects + 2);
}

}  // namespace
