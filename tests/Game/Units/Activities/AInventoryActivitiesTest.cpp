// The inventory activity and requirement and the GUI-trigger activity on
// the interaction fixture's units.
#include <memory>
#include <string>
#include <vector>

#include "FX/AAniEffectManager.h"
#include "FX/AParticleEffectManager.h"
#include "Game/Units/InteractionKindsSupport.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSet.h"
#include "Player/APlayerSimProfile.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Activities/AInventoryActivity.h"
#include "Units/Components/AInventoryComponentInterface.h"
#include "MiniGame/GopherShop/AGopherShopInterface.h"
#include "support/TGopherShopRecord.h"
#include "Units/Components/AInventoryItem.h"
#include "Units/Activities/ATriggerGuiActivity.h"
#include "Units/Core/AUnitType.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using namespace interactiontest;

namespace {

// Play and Load take the blocks to parse, and the tests address the results by index in the order
// the blocks were given: GetActivityByIndex for activities, Passes for requirements. Activities
// are updated by hand, so one call is one step. Player units come from MakePlayer and other units
// from Spawn, a difference on which several requirements turn.
class AInventoryActivitiesTest : public KindsTest
{
protected:
  void SetUp() override
  {
    KindsTest::SetUp();
    m_pProfiles = std::make_unique<APlayerProfileManager>();
    m_pPlayers = std::make_unique<APlayerManager>();
  }
  void TearDown() override
  {
    // Members go in the reverse order of their creation. Only the money test fills m_pEffects;
    // elsewhere this reset finds it null and does nothing.
    m_pEffects.reset();
    m_pPlayers.reset();
    m_pProfiles.reset();
    KindsTest::TearDown();
  }
  Entries ExtraUnitTypes() const override
  {
    const PropertyNode oBlock = PropertyNode::Block({});
    // Player and basket have the same components, so where their results differ, the cause is what
    // they hold or that one of them is registered as a player's unit.
    Entries aTypes = {{"player", unitstest::TypeNode("player", "ATestUnit", "ATestHashSteer",
                                                     {{"AInteractionComponentData", oBlock}, {"AInventoryComponentData", oBlock}})},
                      {"basket", unitstest::TypeNode("basket", "ATestUnit", "ATestHashSteer",
                                                     {{"AInteractionComponentData", oBlock}, {"AInventoryComponentData", oBlock}})}};
    for (const char* szName : {"buck_1", "buck_5", "buck_20", "egg", "special_gate_key"}) aTypes.push_back({szName, unitstest::TypeNode(szName)});
    // Gate keys showing the names of the barn's and the woods' keys, and
    // the golf key showing the name of the key for any padlock.
    const std::pair<const char*, int> aKeys[] = {{"barn_gate_key", 3335}, {"woods_gate_key", 3326}, {"golf_gate_key", 3307}};
    // The keys are written out as full Unit blocks because they need a ScreenName besides their
    // Name; the number in each pair is the locale string it refers to.
    for (const auto& rKey : aKeys)
      aTypes.push_back({rKey.first, PropertyNode::Block({{"Unit", PropertyNode::Block({{"Name", PropertyNode::String(rKey.first)},
                                                                                    {"TClass", PropertyNode::String("ATestUnit")},
                                                                                    {"ScreenName", PropertyNode::LocaleString(rKey.second)}})}})});
    return aTypes;
  }
  // Spawning alone does not make a unit a player's: it has to be set in the player set, after a
  // human player has been added there to own it.
  AUnit* MakePlayer()
  {
    AUnit* pPlayer = Spawn("player");
    APlayerSet* pSet = m_pPlayers->GetPlayerSet(0);
    pSet->AddHumanPlayer(nullptr, 0);
    pSet->SetPlayerUnit(pPlayer, 0);
    return pPlayer;
  }
  // The money units by type, in the order buck_1, buck_5, buck_20.
  std::vector<int> Bucks()
  {
    std::vector<int> aCounts(3, 0);
    const char* const aszTypes[] = {"buck_1", "buck_5", "buck_20"};
    // Each comparison adds 0 or 1, so units of other types, the player among them, leave the
    // counts unchanged.
    for (AUnit* pUnit : Units())
      for (int i = 0; i < 3; i++) aCounts[i] += pUnit->GetUnitType() == Type(aszTypes[i]);
    return aCounts;
  }
  static PropertyNode Inventory(Entries a_aKeys) { return PropertyNode::Block(a_aKeys); }

  std::unique_ptr<APlayerProfileManager> m_pProfiles;
  std::unique_ptr<APlayerManager> m_pPlayers;
  std::unique_ptr<AAniEffectManager> m_pEffects;
};

// The expected bucks always add up to what the profile loses. With "spillmoney", 200 pickups and a
// count of 99, 4 ones and 19 fives make 99 and leave 101; a count of 100 gives 5 twenties and
// leaves 100. With 19 pickups and a count of 100 only the 19 are spilled. With "spillmoneyrand",
// 25 loses 5, 26 loses 13 and 1000 loses 300.
TEST_F(AInventoryActivitiesTest, SpilledMoneyIsSplitIntoOnesFivesAndTwenties)
{
  const struct
  {
    const char* szAction;
    int iPickups, iCount;
    std::vector<int> aBucks;
    int iLeft;
  } aCases[] = {{"spillmoneyrand", 25, 0, {5, 0, 0}, 20},   {"spillmoneyrand", 26, 0, {13, 0, 0}, 13}, {"spillmoneyrand", 1000, 0, {0, 0, 15}, 700},
                {"spillmoney", 19, 100, {19, 0, 0}, 0},      {"spillmoney", 200, 99, {4, 19, 0}, 101},   {"spillmoney", 200, 100, {0, 0, 5}, 100}};
  AUnit* pPlayer = MakePlayer();
  // The pickups reach the animated effects through the effects service.
  AParticleEffectManager oParticles;
  for (const auto& rCase : aCases)
  {
    // Dropping the manager makes Play build one from this case's block alone, so index 0 is the
    // current activity and not the first case's.
    m_pManager.reset();
    // Each pickup takes four animated effects.
    m_pEffects.reset();
    // The separate reset above matters: assigning straight from make_unique would build the new
    // manager while the old one was still alive.
    m_pEffects = std::make_unique<AAniEffectManager>();
    // Scoped to the loop body, the services are built after this case's effect manager and are
    // gone before the next case replaces it.
    testsupport::TGameServices oServices;
    // Money units left by the case before would be counted again by Bucks, so everything but the
    // player is removed. The update that follows passes zero time and lets the unit manager
    // complete the removal.
    for (AUnit* pUnit : Units())
      if (pUnit != pPlayer) m_pUnits->DestroyUnit(pUnit);
    m_pUnits->OnUpdate(0.0f);
    APlayerSimProfile* pProfile = m_pProfiles->GetMainProfile();
    pProfile->SetPickups(rCase.iPickups, TFALSE, TFALSE);
    // The displayed amount is what the last check compares, so it has to match the new amount
    // before anything is spilled.
    ASSERT_EQ(pProfile->GetDisplayedPickups(), rCase.iPickups);
    AInteractionSequence* pSequence =
        Play({{"inventory", Inventory({{"action", PropertyNode::String(rCase.szAction)}, {"count", PropertyNode::Int(rCase.iCount)}})}}, {pPlayer});
    ASSERT_NE(pSequence, nullptr);
    EXPECT_EQ(m_pManager->GetActivityByIndex(0)->Update(pSequence), AInteractionActivity::RESULT_FINISHED);
    EXPECT_EQ(Bucks(), rCase.aBucks) << rCase.szAction << " " << rCase.iPickups;
    EXPECT_EQ(pProfile->GetDisplayedPickups(), rCase.iLeft) << rCase.szAction << " " << rCase.iPickups;
  }
}

// Eggs at 10 and at 2 lie on either side of the search radius of 3. Both actions leave the
// inventory empty when only the far egg exists; they differ only in the result they report.
TEST_F(AInventoryActivitiesTest, PickupWithNothingInRangeFailsPickupDirectFinishes)
{
  AUnit* pBasket = Spawn("basket");
  Spawn("egg", unitstest::Point(10.0f, 0.0f, 0.0f));
  auto fnPick = [](const char* a_szAction) {
    return Inventory({{"itemtype", PropertyNode::String("egg")}, {"action", PropertyNode::String(a_szAction)}, {"maxradius", PropertyNode::Float(3.0f)},
                      {"category", PropertyNode::String("primary")}});
  };
  // The order fixes the indices used below: 0 is "pickup", 1 is "pickupdirect".
  AInteractionSequence* pSequence = Play({{"inventory", fnPick("pickup")}, {"inventory", fnPick("pickupdirect")}}, {pBasket});
  ASSERT_NE(pSequence, nullptr);
  AInventoryComponentInterface* pInventory = AInventoryComponentInterface::FindInventoryComponent(pBasket);
  EXPECT_EQ(m_pManager->GetActivityByIndex(0)->Update(pSequence), AInteractionActivity::RESULT_FAILED);
  EXPECT_EQ(m_pManager->GetActivityByIndex(1)->Update(pSequence), AInteractionActivity::RESULT_FINISHED);
  EXPECT_EQ(pInventory->GetTotalCount(), 0);
  // Within reach the egg is taken in.
  Spawn("egg", unitstest::Point(2.0f, 0.0f, 0.0f));
  // This is the same activity that failed before, so a failed update does not keep it from
  // succeeding once an egg is near.
  EXPECT_EQ(m_pManager->GetActivityByIndex(0)->Update(pSequence), AInteractionActivity::RESULT_FINISHED);
  EXPECT_EQ(pInventory->GetCountOfType(TPString8("egg")), 1);
}

// Each action gets an egg unit of its own. The second goes in only after the first has been
// removed, so "delete" can affect no unit but pSecond.
TEST_F(AInventoryActivitiesTest, DeleteDestroysTheItemsUnitsRemoveKeepsThem)
{
  AUnit* pBasket = Spawn("basket");
  AInventoryComponentInterface* pInventory = AInventoryComponentInterface::FindInventoryComponent(pBasket);
  AUnit* pFirst = Spawn("egg");
  AUnit* pSecond = Spawn("egg");
  ASSERT_TRUE(pInventory->AddUnit(pFirst, 1));
  AInteractionSequence* pSequence = Play({{"inventory", Inventory({{"itemtype", PropertyNode::String("egg")}, {"action", PropertyNode::String("remove")}})},
                                          {"inventory", Inventory({{"itemtype", PropertyNode::String("egg")}, {"action", PropertyNode::String("delete")}})}},
                                         {pBasket});
  ASSERT_NE(pSequence, nullptr);
  m_pManager->GetActivityByIndex(0)->Update(pSequence);
  EXPECT_EQ(pInventory->GetTotalCount(), 0);
  EXPECT_FALSE(pFirst->IsMarkedForDeletion());
  ASSERT_TRUE(pInventory->AddUnit(pSecond, 1));
  m_pManager->GetActivityByIndex(1)->Update(pSequence);
  EXPECT_EQ(pInventory->GetTotalCount(), 0);
  // The unit is only marked at this point, which is why its pointer can still be asked.
  EXPECT_TRUE(pSecond->IsMarkedForDeletion());
}

// Passes gives one verdict per unit, in the order the units are listed. Without "compare" the
// count must match exactly: three eggs fail a count of 2 and two eggs pass, while
// "greaterthanequal" accepts both.
TEST_F(AInventoryActivitiesTest, RequirementsCountItemsExactlyOrByTheOperatorAndMoneyOnlyForPlayers)
{
  Load({{"inventory", Inventory({{"name", PropertyNode::String("two")}, {"itemtype", PropertyNode::String("egg")}, {"count", PropertyNode::Int(2)}})},
        {"inventory", Inventory({{"name", PropertyNode::String("twoplus")}, {"itemtype", PropertyNode::String("egg")}, {"count", PropertyNode::Int(2)}, {"compare", PropertyNode::String("greaterthanequal")}})},
        {"inventory", Inventory({{"name", PropertyNode::String("rich")}, {"itemtype", PropertyNode::String("money")}, {"count", PropertyNode::Int(10)}, {"compare", PropertyNode::String("greaterthan")}})}});
  AUnit* pBasket = Spawn("basket");
  AUnit* pPlayer = MakePlayer();
  AInventoryComponentInterface::FindInventoryComponent(pBasket)->AddItemByName(TPString8("egg"), 3);
  AInventoryComponentInterface::FindInventoryComponent(pPlayer)->AddItemByName(TPString8("egg"), 2);
  EXPECT_EQ(Passes(0, {pBasket, pPlayer}), (Verdicts{false, true}));
  EXPECT_EQ(Passes(1, {pBasket, pPlayer}), (Verdicts{true, true}));
  m_pProfiles->GetMainProfile()->SetPickups(5, TFALSE, TFALSE);
  // The basket has no money and still passes, since the money requirement does not bind a unit
  // that is no player's. The player is measured by the profile: 5 is not greater than 10.
  EXPECT_EQ(Passes(2, {pBasket, pPlayer}), (Verdicts{true, false}));
}

TEST_F(AInventoryActivitiesTest, GateKeysAreMatchedToThePadlockKindInKeyOrder)
{
  AUnit* pBasket = Spawn("basket");
  AInventoryComponentInterface* pInventory = AInventoryComponentInterface::FindInventoryComponent(pBasket);
  // The golf key goes in first, yet kind 2 with any key allowed still yields the woods key. The
  // padlock's own key is therefore preferred to one for any padlock, whatever the order of adding.
  for (const char* szKey : {"golf_gate_key", "woods_gate_key", "barn_gate_key"}) ASSERT_TRUE(pInventory->AddItemByName(TPString8(szKey), 1));
  const struct
  {
    // Kind 5 has no key of its own in the basket, so it finds the golf key only when any key is
    // allowed. Kinds -1 and 9 find nothing even then: an unknown kind is refused before the
    // any-key rule can help.
    int iKind;
    bool bAnyKey;
    const char* szFound;
  } aCases[] = {{0, false, "barn_gate_key"}, {2, false, "woods_gate_key"}, {5, false, nullptr}, {5, true, "golf_gate_key"},
                {2, true, "woods_gate_key"}, {-1, true, nullptr},           {9, true, nullptr}};
  for (const auto& rCase : aCases)
  {
    AInventoryItem* pKey = AInventoryActivity::FindGateKey(pInventory, rCase.iKind, rCase.bAnyKey);
    // A missing key becomes an empty string on both sides, because a std::string must not be built
    // from a null pointer.
    EXPECT_EQ(std::string(pKey ? pKey->GetUnitType()->GetName().GetCString() : ""), std::string(rCase.szFound ? rCase.szFound : ""))
        << rCase.iKind << " " << rCase.bAnyKey;
  }

  // No padlock anywhere: removing "special_gate_key" takes only those.
  ASSERT_TRUE(pInventory->AddItemByName(TPString8("special_gate_key"), 2));
  AInteractionSequence* pSequence = Play(
      {{"inventory", Inventory({{"itemtype", PropertyNode::String("special_gate_key")}, {"action", PropertyNode::String("remove")}})}}, {pBasket});
  ASSERT_NE(pSequence, nullptr);
  EXPECT_EQ(m_pManager->GetActivityByIndex(0)->Update(pSequence), AInteractionActivity::RESULT_FINISHED);
  // The block gives no count, and one of the two keys is taken. The total of 4 is that remaining
  // key plus the three gate keys, which stay untouched.
  EXPECT_EQ(pInventory->GetCountOfType(TPString8("special_gate_key")), 1);
  EXPECT_EQ(pInventory->GetTotalCount(), 4);
}

TEST_F(AInventoryActivitiesTest, TheShopAnswersItsCompletionItsPurchasesAndNeverMusicForPlayersOnly)
{
  // The record stays in scope for the whole test, so changing it later alters the answers of
  // requirements that are already loaded.
  testsupport::TGopherShopRecord oShop;
  Load({{"inventory", Inventory({{"name", PropertyNode::String("all")}, {"search", PropertyNode::String("shop")}, {"itemtype", PropertyNode::String("all")}, {"count", PropertyNode::Int(0)}})},
        {"inventory", Inventory({{"name", PropertyNode::String("seven")}, {"search", PropertyNode::String("shop")}, {"itemid", PropertyNode::Int(7)}, {"count", PropertyNode::Int(2)}})},
        {"inventory", Inventory({{"name", PropertyNode::String("music")}, {"search", PropertyNode::String("shop")}, {"itemtype", PropertyNode::String("music")}, {"count", PropertyNode::Int(0)}})}});
  AUnit* pBasket = Spawn("basket");
  AUnit* pPlayer = MakePlayer();
  // Nothing is bought yet, so a completion of 0 matches the count of 0. The basket passes all
  // three requirements because the shop is only asked about players.
  EXPECT_EQ(Passes(0, {pBasket, pPlayer}), (Verdicts{true, true}));
  EXPECT_EQ(Passes(1, {pBasket, pPlayer}), (Verdicts{true, false}));
  // The count asked for is 0 and the player has bought nothing, yet the requirement fails: "music"
  // is refused whatever the count.
  EXPECT_EQ(Passes(2, {pBasket, pPlayer}), (Verdicts{true, false}));
  // Two of item 7 bought: the purchases hold, the completion is no longer 0.
  oShop.Set(7, 2);
  EXPECT_EQ(Passes(0, {pBasket, pPlayer}), (Verdicts{true, false}));
  EXPECT_EQ(Passes(1, {pBasket, pPlayer}), (Verdicts{true, true}));
}

TEST_F(AInventoryActivitiesTest, AGuiTriggerGoesToEveryListenerWithItsUnit)
{
  std::vector<std::pair<int, AUnit*>> aHeard;
  // The lambda captures nothing so that it can serve as a plain function pointer; the vector
  // travels as the untyped first argument and is cast back here.
  auto fnHear = [](void* a_pHeard, const ATriggerGuiNotification* a_pNotification) {
    static_cast<std::vector<std::pair<int, AUnit*>>*>(a_pHeard)->push_back({a_pNotification->m_eBehaviour, a_pNotification->m_pUnit});
  };
  ATriggerGuiListener oListener(fnHear, &aHeard);
  // Linking has to come before the updates, as a listener hears only what is triggered while it is
  // linked.
  oListener.Link();
  AUnit* pCow = Spawn("cow");
  // The second trigger asks for the "secondary" unit, but the cow is alone in the sequence, so it
  // has no unit to send and stays silent.
  AInteractionSequence* pSequence =
      Play({{"triggergui", PropertyNode::Block({{"behaviour", PropertyNode::String("DeActivate")}, {"forceanswertime", PropertyNode::Int(3)}})},
            {"triggergui", PropertyNode::Block({{"category", PropertyNode::String("secondary")}})}},
           {pCow});
  ASSERT_NE(pSequence, nullptr);
  m_pManager->GetActivityByIndex(0)->Update(pSequence);
  m_pManager->GetActivityByIndex(1)->Update(pSequence);
  // An assertion rather than an expectation, because the lines below index the first entry.
  ASSERT_EQ(aHeard.size(), 1u);
  // "DeActivate" from the block reaches the listener as behaviour 1.
  EXPECT_EQ(aHeard[0].first, 1);
  EXPECT_EQ(aHeard[0].second, pCow);
}

}  // namespace
