// The gift activities and the gift requirement: items moved between the
// participants' inventories or made in the receiver's, the gift event, the
// barn reward screen, and gifts held by gift components.
#include <string>
#include <vector>

#include "Game/Units/InteractionKindsSupport.h"
#include "Game/Units/InteractionServicesSupport.h"
#include "Units/Activities/AGiftActivity.h"
#include "Units/Activities/AGift_DeprecatedActivity.h"
#include "Units/Components/AGiftComponent.h"
#include "Units/Components/AInventoryComponentInterface.h"
#include "Units/Interaction/AGift.h"
#include "Units/Interaction/AInteractionGiftEvent.h"
#include "Units/Interaction/AInteractionSequence.h"

using namespace Vorlen;
using namespace interactiontest;

namespace {

// Follows items and gifts from one participant to another and checks what is left behind:
// inventory counts, held gifts, gift events and the reward screen. Two separate stores are
// involved. The gift activity moves or makes items in inventories, while the deprecated activity
// and the held-time requirement work on the one gift a gift component holds. Tests fill these
// stores first, then play an interaction or ask a requirement, and read the event manager for the
// gift events that resulted.
class AGiftActivitiesTest : public KindsTest
{
protected:
  // Pail, churn and barrow carry both an inventory and a gift component, so they can take any role
  // here. Milk and goldrush_token need no components, as they serve just as item types.
  Entries ExtraUnitTypes() const override
  {
    const PropertyNode oBlock = PropertyNode::Block({});
    Entries aTypes;
    for (const char* szName : {"pail", "churn", "barrow"})
      aTypes.push_back({szName, unitstest::TypeNode(szName, "ATestUnit", "ATestHashSteer",
                                                    {{"AInteractionComponentData", oBlock}, {"AInventoryComponentData", oBlock}, {"AGiftComponentData", oBlock}})});
    aTypes.push_back({"milk", unitstest::TypeNode("milk")});
    aTypes.push_back({"goldrush_token", unitstest::TypeNode("goldrush_token")});
    return aTypes;
  }
  static AInventoryComponentInterface* Inventory(AUnit* a_pUnit) { return AInventoryComponentInterface::FindInventoryComponent(a_pUnit); }
  // The lookup result is used unchecked, so the unit must be of a type with an inventory.
  static int Count(AUnit* a_pUnit, const char* a_szType) { return Inventory(a_pUnit)->GetCountOfType(TPString8(a_szType)); }
  // Walks the events from the start at every call, so the result reflects the moment of the call.
  // The pointers are borrowed from the event manager and must not be deleted.
  std::vector<AInteractionGiftEvent*> GiftEvents()
  {
    std::vector<AInteractionGiftEvent*> aEvents;
    AInteractionEventManager::Cursor oCursor;
    for (AInteractionEvent* pEvent = Events()->FirstEvent(&TGetClass(AInteractionGiftEvent), oCursor); pEvent;
         pEvent = Events()->NextEvent(&TGetClass(AInteractionGiftEvent), oCursor))
      aEvents.push_back(static_cast<AInteractionGiftEvent*>(pEvent));
    return aEvents;
  }
};

TEST_F(AGiftActivitiesTest, GiversHandOverInTurnUpToTheCountAndTheFirstNamesTheEvent)
{
  AUnit* pPail = Spawn("pail");
  AUnit* pChurn = Spawn("churn");
  AUnit* pBarrow = Spawn("barrow");
  Inventory(pPail)->AddItemByName(TPString8("milk"), 2);
  Inventory(pChurn)->AddItemByName(TPString8("milk"), 3);
  // Without a category both other participants give. The pail hands over its 2, the churn the 2
  // still needed out of its 3, and the barrow ends with 4. One event covers the whole transfer,
  // with the total as its count.
  ASSERT_NE(Play({{"gift", PropertyNode::Block({{"itemtype", PropertyNode::String("milk")},
                                                {"count", PropertyNode::Int(4)},
                                                {"receiver", PropertyNode::String("auxiliary")}})}},
                 {pPail, pChurn, pBarrow}),
            nullptr);
  Frame();
  EXPECT_EQ(Count(pPail, "milk"), 0);
  EXPECT_EQ(Count(pChurn, "milk"), 1);
  EXPECT_EQ(Count(pBarrow, "milk"), 4);
  const std::vector<AInteractionGiftEvent*> aEvents = GiftEvents();
  ASSERT_EQ(aEvents.size(), 1u);
  EXPECT_EQ(aEvents[0]->GetGiver(), TPString8("pail"));
  EXPECT_EQ(aEvents[0]->GetReceiver(), TPString8("barrow"));
  EXPECT_EQ(aEvents[0]->GetCount(), 4);
}

TEST_F(AGiftActivitiesTest, TooFewItemsGiveNothingAndAMissingReceiverIsSkipped)
{
  AUnit* pPail = Spawn("pail");
  AUnit* pBarrow = Spawn("barrow");
  Inventory(pPail)->AddItemByName(TPString8("milk"), 2);
  // The pail has 2 where 3 are asked for, and a part is not handed over. The second gift could
  // make its item but names no receiver, so it does nothing and raises no assert.
  ASSERT_NE(Play({{"gift", PropertyNode::Block({{"itemtype", PropertyNode::String("milk")}, {"count", PropertyNode::Int(3)}, {"category", PropertyNode::String("primary")}, {"receiver", PropertyNode::String("secondary")}})},
                  {"gift", PropertyNode::Block({{"itemtype", PropertyNode::String("milk")}, {"genitem", PropertyNode::Bool(true)}})}},
                 {pPail, pBarrow}),
            nullptr);
  Frame();
  EXPECT_EQ(Count(pPail, "milk"), 2);
  EXPECT_EQ(Count(pBarrow, "milk"), 0);
  EXPECT_TRUE(GiftEvents().empty());
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AGiftActivitiesTest, AMadeRewardItemShowsItsScreenUntilItGoes)
{
  RewardStates oStates;
  AUnit* pBarrow = Spawn("barrow");
  AUnit* pPail = Spawn("pail");
  ActivityEvents oEvents;
  // With genitem the item is made in the barrow's inventory, so the pail needs none, although its
  // category still makes it the giver.
  ASSERT_NE(Play({{"gift", PropertyNode::Block({{"itemtype", PropertyNode::String("goldrush_token")},
                                                {"genitem", PropertyNode::Bool(true)},
                                                {"showreward", PropertyNode::Bool(true)},
                                                {"receiver", PropertyNode::String("primary")},
                                                {"category", PropertyNode::String("secondary")}})}},
                 {pBarrow, pPail}),
            nullptr);
  Frame();
  EXPECT_EQ(Count(pBarrow, "goldrush_token"), 1);
  ASSERT_EQ(oStates.m_aRewards.size(), 1u);
  EXPECT_EQ(oStates.m_aRewards[0].iReward, 6);
  EXPECT_EQ(oStates.m_aRewards[0].oItem, "goldrush_token");
  EXPECT_EQ(oStates.m_aRewards[0].iFlag, 1);
  // The event names the other participant as giver.
  ASSERT_EQ(GiftEvents().size(), 1u);
  EXPECT_EQ(GiftEvents()[0]->GetGiver(), TPString8("pail"));
  // The activity stays open as long as the reward screen is up: another frame brings no finish
  // event, and the first frame after closing does.
  Frame();
  EXPECT_EQ(oEvents.m_aKinds, std::vector<int>{1});
  oStates.CloseReward();
  Frame();
  EXPECT_EQ(oEvents.m_aKinds, (std::vector<int>{1, 2}));
}

TEST_F(AGiftActivitiesTest, TheRewardTableFallsBackToItsFirstRow)
{
  const struct
  {
    const char* szItem;
    // Goldrush_token and bikekey have rows of their own. Milk and cookbook get -1 and 0, the
    // values of the first row. Since a row is always returned, callers need no null check.
    int iReward, iFlag;
  } aCases[] = {{"goldrush_token", 6, 1}, {"bikekey", 5, 0}, {"cookbook", -1, 0}, {"milk", -1, 0}};
  for (const auto& rCase : aCases)
  {
    const AGiftActivity::Reward& rReward = AGiftActivity::FindReward(TPString8(rCase.szItem));
    EXPECT_EQ(rReward.m_iReward, rCase.iReward) << rCase.szItem;
    EXPECT_EQ(rReward.m_iFlag, rCase.iFlag) << rCase.szItem;
  }
}

TEST_F(AGiftActivitiesTest, TheEventModeAcceptsThePairEitherWay)
{
  Load({{"gift", PropertyNode::Block({{"taker", PropertyNode::String("primary")}, {"giver", PropertyNode::String("secondary")}})}});
  AUnit* pPail = Spawn("pail");
  AUnit* pBarrow = Spawn("barrow");
  // No gift event exists yet, so neither unit passes. The later checks differ by that event and by
  // the role asked about, which is the last argument.
  EXPECT_EQ(Passes(0, {pPail, pBarrow}), (Verdicts{false, false}));
  auto* pEvent = Events()->CreateEvent<AInteractionGiftEvent>();
  pEvent->SetGiver(pPail);
  pEvent->SetReceiver(pBarrow);
  // The pail gave, so in swapped roles: the barrow takes role 0, the pail role 1.
  EXPECT_EQ(Passes(0, {pPail, pBarrow}, nullptr, 0), (Verdicts{false, true}));
  EXPECT_EQ(Passes(0, {pPail, pBarrow}, nullptr, 1), (Verdicts{true, false}));
}

TEST_F(AGiftActivitiesTest, TheHeldModeBoundsTheTimeExclusively)
{
  // A bound of -1 leaves that side open, as a held time is never negative.
  auto fnHeld = [](const char* a_szName, const char* a_szMatch, float a_fMin, float a_fMax) {
    return PropertyNode::Block({{"name", PropertyNode::String(a_szName)},
                                {"match", PropertyNode::String(a_szMatch)},
                                {"mintimeheld", PropertyNode::Float(a_fMin)},
                                {"maxtimeheld", PropertyNode::Float(a_fMax)}});
  };
  Load({{"gift", fnHeld("atleast", "apple", 0.0f, -1.0f)}, {"gift", fnHeld("nobound", "any", -1.0f, 0.0f)}, {"gift", fnHeld("below", "apple", -1.0f, 0.0f)}});
  AUnit* pPail = Spawn("pail");
  AUnit* pChurn = Spawn("churn");
  ASSERT_TRUE(pPail->GetComponent<AGiftComponent>()->ReceiveGift(new AGift(TPString8("apple"))));
  ASSERT_TRUE(pChurn->GetComponent<AGiftComponent>()->ReceiveGift(new AGift(TPString8("pear"))));
  // The timer stands still: both gifts are held for exactly 0 s.
  EXPECT_EQ(Passes(0, {pPail, pChurn}), (Verdicts{false, false}));
  EXPECT_EQ(Passes(1, {pPail, pChurn}), (Verdicts{true, true}));
  EXPECT_EQ(Passes(2, {pPail, pChurn}), (Verdicts{true, false}));
}

TEST_F(AGiftActivitiesTest, AGiftHeldExactlyTheMinimumTimeIsRejected)
{
  Load({{"gift", PropertyNode::Block({{"match", PropertyNode::String("apple")}, {"mintimeheld", PropertyNode::Float(5.0f)}})}});
  AUnit* pPail = Spawn("pail");
  ASSERT_TRUE(pPail->GetComponent<AGiftComponent>()->ReceiveGift(new AGift(TPString8("apple"))));
  AGift* pGift = pPail->GetComponent<AGiftComponent>()->GetGift();
  const struct
  {
    float fAge;
    bool bPasses;
  } aCases[] = {{4.5f, false}, {5.0f, false}, {5.5f, true}};
  for (const auto& rCase : aCases)
  {
    // The timer does not advance, so the gift is aged by moving its time stamp back. 4.5, 5 and
    // 5.5 are exact in binary floating point, which lets the age be compared with plain equality.
    pGift->SetTimeStamp(AGift::Now() - rCase.fAge);
    ASSERT_EQ(pGift->GetAge(), rCase.fAge);
    EXPECT_EQ(Passes(0, {pPail}), (Verdicts{rCase.bPasses})) << rCase.fAge;
  }
}

TEST_F(AGiftActivitiesTest, TheOldSwapMovesTheHeldGiftOrRunsTheFalseBranch)
{
  AUnit* pPail = Spawn("pail");
  AUnit* pChurn = Spawn("churn");
  ASSERT_TRUE(pPail->GetComponent<AGiftComponent>()->ReceiveGift(new AGift(TPString8("apple"))));
  // The swap key moves the gift the primary holds to the other participant. The object names the
  // gift to make when the primary has nothing to move.
  AInteractionSequence* pSequence = Play({{"gift_deprecated", PropertyNode::Block({{"swap", PropertyNode::Bool(true)}, {"object", PropertyNode::String("pear")}, {"category", PropertyNode::String("primary")}})}},
                                         {pPail, pChurn});
  ASSERT_NE(pSequence, nullptr);
  AInteractionActivity* pSwap = m_pManager->GetActivityByIndex(0);
  ASSERT_TRUE(pSwap && pSwap->IsA(&TGetClass(AGift_DeprecatedActivity)));
  // Updating the activity directly keeps the two runs apart. This first one moves the apple from
  // pail to churn and leaves one event; the second finds the pail empty.
  pSwap->Update(pSequence);
  EXPECT_EQ(pPail->GetComponent<AGiftComponent>()->GetGift(), nullptr);
  ASSERT_NE(pChurn->GetComponent<AGiftComponent>()->GetGift(), nullptr);
  EXPECT_EQ(pChurn->GetComponent<AGiftComponent>()->GetGift()->GetInteraction(), TPString8("apple"));
  ASSERT_EQ(GiftEvents().size(), 1u);
  // The churn holds one already: the new pear is refused and deleted.
  pSwap->Update(pSequence);
  EXPECT_EQ(pChurn->GetComponent<AGiftComponent>()->GetGift()->GetInteraction(), TPString8("apple"));
  // A refused gift leaves no event, so the count stays at the one from the first run.
  EXPECT_EQ(GiftEvents().size(), 1u);
}

}  // namespace
