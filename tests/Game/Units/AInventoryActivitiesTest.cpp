// The inventory activity and requirement and the GUI-trigger activity on
// the interaction fixture's units.
#include <memory>
#include <string>
#include <vector>

#include "FX/AAniEffectManager.h"
#include "Game/Units/InteractionKindsSupport.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSet.h"
#include "Player/APlayerSimProfile.h"
#include "Units/AInteractionSequence.h"
#include "Units/AInventoryActivity.h"
#include "Units/AInventoryComponentInterface.h"
#include "Units/ATriggerGuiActivity.h"

using namespace Vorlen;
using namespace interactiontest;

namespace {

// Adds player profiles and player sets to the interaction fixture, since money lives in a player's
// profile and not in the inventory component. Tests load activities or requirements from property
// blocks and run them on spawned units by index, in the order the blocks were given.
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
    // Taken down in the reverse order of creation, and before the base class removes the units.
    m_pEffects.reset();
    m_pPlayers.reset();
    m_pProfiles.reset();
    KindsTest::TearDown();
  }
  // The player and the basket share the same components, so what tells them apart in a test is
  // whether MakePlayer has made the unit a player's. The money and egg types are plain units.
  Entries ExtraUnitTypes() const override
  {
    const PropertyNode oBlock = PropertyNode::Block({});
    Entries aTypes = {{"player", unitstest::TypeNode("player", "ATestUnit", "ATestHashSteer",
                                                     {{"AInteractionComponentData", oBlock}, {"AInventoryComponentData", oBlock}})},
                      {"basket", unitstest::TypeNode("basket", "ATestUnit", "ATestHashSteer",
                                                     {{"AInteractionComponentData", oBlock}, {"AInventoryComponentData", oBlock}})}};
    for (const char* szName : {"buck_1", "buck_5", "buck_20", "egg"}) aTypes.push_back({szName, unitstest::TypeNode(szName)});
    return aTypes;
  }
  // The human player is added to the set before the unit is assigned to the same index 0.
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
    // The comparison adds 0 or 1, so units of other types, the player among them, count nowhere.
    for (AUnit* pUnit : Units())
      for (int i = 0; i < 3; i++) aCounts[i] += pUnit->GetUnitType() == Type(aszTypes[i]);
    return aCounts;
  }
  static PropertyNode Inventory(Entries a_aKeys) { return PropertyNode::Block(a_aKeys); }

  std::unique_ptr<APlayerProfileManager> m_pProfiles;
  std::unique_ptr<APlayerManager> m_pPlayers;
  std::unique_ptr<AAniEffectManager> m_pEffects;
};

TEST_F(AInventoryActivitiesTest, SpilledMoneyIsSplitIntoOnesFivesAndTwenties)
{
  const struct
  {
    // What is spilled and what is left add up to the pickups. For 25, 26 and 1000 the random spill
    // takes 5, 13 and 300. The plain spill takes count, or all there is when that is less: 19 of
    // 100. 19 falls as ones, 99 as 19 fives and 4 ones, and 100 as 5 twenties.
    const char* szAction;
    int iPickups, iCount;
    std::vector<int> aBucks;
    int iLeft;
  } aCases[] = {{"spillmoneyrand", 25, 0, {5, 0, 0}, 20},   {"spillmoneyrand", 26, 0, {13, 0, 0}, 13}, {"spillmoneyrand", 1000, 0, {0, 0, 15}, 700},
                {"spillmoney", 19, 100, {19, 0, 0}, 0},      {"spillmoney", 200, 99, {4, 19, 0}, 101},   {"spillmoney", 200, 100, {0, 0, 5}, 100}};
  AUnit* pPlayer = MakePlayer();
  for (const auto& rCase : aCases)
  {
    // The manager goes first, so the activities and sequence of the last case are gone before
    // their units are destroyed.
    m_pManager.reset();
    // Each pickup takes four animated effects.
    m_pEffects.reset();
    // The old manager was released on the line above because a plain assignment would build the
    // new one while the old one still exists.
    m_pEffects = std::make_unique<AAniEffectManager>();
    for (AUnit* pUnit : Units())
      if (pUnit != pPlayer) m_pUnits->DestroyUnit(pUnit);
    // An update of zero length follows the destroy calls, so that money of the last case is not
    // counted again by Bucks.
    m_pUnits->OnUpdate(0.0f);
    APlayerSimProfile* pProfile = m_pProfiles->GetMainProfile();
    pProfile->SetPickups(rCase.iPickups, TFALSE, TFALSE);
    // Confirms the starting amount, so a wrong remainder below can be blamed on the spill.
    ASSERT_EQ(pProfile->GetDisplayedPickups(), rCase.iPickups);
    AInteractionSequence* pSequence =
        Play({{"inventory", Inventory({{"action", PropertyNode::String(rCase.szAction)}, {"count", PropertyNode::Int(rCase.iCount)}})}}, {pPlayer});
    ASSERT_NE(pSequence, nullptr);
    // The whole spill happens in a single update.
    EXPECT_EQ(m_pManager->GetActivityByIndex(0)->Update(pSequence), AInteractionActivity::RESULT_FINISHED);
    EXPECT_EQ(Bucks(), rCase.aBucks) << rCase.szAction << " " << rCase.iPickups;
    EXPECT_EQ(pProfile->GetDisplayedPickups(), rCase.iLeft) << rCase.szAction << " " << rCase.iPickups;
  }
}

TEST_F(AInventoryActivitiesTest, PickupWithNothingInRangeFailsPickupDirectFinishes)
{
  AUnit* pBasket = Spawn("basket");
  // At 10 along x the egg lies outside the radius of 3 that both activities use.
  Spawn("egg", unitstest::Point(10.0f, 0.0f, 0.0f));
  auto fnPick = [](const char* a_szAction) {
    return Inventory({{"itemtype", PropertyNode::String("egg")}, {"action", PropertyNode::String(a_szAction)}, {"maxradius", PropertyNode::Float(3.0f)},
                      {"category", PropertyNode::String("primary")}});
  };
  AInteractionSequence* pSequence = Play({{"inventory", fnPick("pickup")}, {"inventory", fnPick("pickupdirect")}}, {pBasket});
  ASSERT_NE(pSequence, nullptr);
  AInventoryComponentInterface* pInventory = AInventoryComponentInterface::FindInventoryComponent(pBasket);
  // Both actions find nothing, but they answer differently: pickup fails, while pickupdirect
  // finishes. The count of 0 shows that finishing does not mean an egg was taken.
  EXPECT_EQ(m_pManager->GetActivityByIndex(0)->Update(pSequence), AInteractionActivity::RESULT_FAILED);
  EXPECT_EQ(m_pManager->GetActivityByIndex(1)->Update(pSequence), AInteractionActivity::RESULT_FINISHED);
  EXPECT_EQ(pInventory->GetTotalCount(), 0);
  // Within reach the egg is taken in.
  Spawn("egg", unitstest::Point(2.0f, 0.0f, 0.0f));
  // The activity that failed before is updated again without a new start, and now finds the egg at
  // distance 2.
  EXPECT_EQ(m_pManager->GetActivityByIndex(0)->Update(pSequence), AInteractionActivity::RESULT_FINISHED);
  EXPECT_EQ(pInventory->GetCountOfType(TPString8("egg")), 1);
}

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
  // The first activity removes: the egg leaves the inventory, but its unit is not marked for
  // deletion.
  m_pManager->GetActivityByIndex(0)->Update(pSequence);
  EXPECT_EQ(pInventory->GetTotalCount(), 0);
  EXPECT_FALSE(pFirst->IsMarkedForDeletion());
  // A second egg is used so that the deletion mark checked below can come from the delete action
  // alone.
  ASSERT_TRUE(pInventory->AddUnit(pSecond, 1));
  m_pManager->GetActivityByIndex(1)->Update(pSequence);
  EXPECT_EQ(pInventory->GetTotalCount(), 0);
  EXPECT_TRUE(pSecond->IsMarkedForDeletion());
}

TEST_F(AInventoryActivitiesTest, RequirementsCountItemsExactlyOrByTheOperatorAndMoneyOnlyForPlayers)
{
  // Three requirements, tested by index below: exactly 2 eggs, at least 2 eggs, and more than 10
  // money. The first has no operator, which means equality.
  Load({{"inventory", Inventory({{"name", PropertyNode::String("two")}, {"itemtype", PropertyNode::String("egg")}, {"count", PropertyNode::Int(2)}})},
        {"inventory", Inventory({{"name", PropertyNode::String("twoplus")}, {"itemtype", PropertyNode::String("egg")}, {"count", PropertyNode::Int(2)}, {"compare", PropertyNode::String("greaterthanequal")}})},
        {"inventory", Inventory({{"name", PropertyNode::String("rich")}, {"itemtype", PropertyNode::String("money")}, {"count", PropertyNode::Int(10)}, {"compare", PropertyNode::String("greaterthan")}})}});
  AUnit* pBasket = Spawn("basket");
  AUnit* pPlayer = MakePlayer();
  AInventoryComponentInterface::FindInventoryComponent(pBasket)->AddItemByName(TPString8("egg"), 3);
  AInventoryComponentInterface::FindInventoryComponent(pPlayer)->AddItemByName(TPString8("egg"), 2);
  // The basket holds 3 eggs and the player 2. Three is too many for the exact count, while both
  // satisfy the second requirement.
  EXPECT_EQ(Passes(0, {pBasket, pPlayer}), (Verdicts{false, true}));
  EXPECT_EQ(Passes(1, {pBasket, pPlayer}), (Verdicts{true, true}));
  m_pProfiles->GetMainProfile()->SetPickups(5, TFALSE, TFALSE);
  // The player has 5, which is not more than 10. The basket belongs to no player, so the money
  // requirement lets it pass.
  EXPECT_EQ(Passes(2, {pBasket, pPlayer}), (Verdicts{true, false}));
}

TEST_F(AInventoryActivitiesTest, AGuiTriggerGoesToEveryListenerWithItsUnit)
{
  // Declared before the listener, which keeps its address, so it is destroyed after it.
  std::vector<std::pair<int, AUnit*>> aHeard;
  auto fnHear = [](void* a_pHeard, const ATriggerGuiNotification* a_pNotification) {
    static_cast<std::vector<std::pair<int, AUnit*>>*>(a_pHeard)->push_back({a_pNotification->m_eBehaviour, a_pNotification->m_pUnit});
  };
  ATriggerGuiListener oListener(fnHear, &aHeard);
  // The listener must be linked before the activities run, as notifications go out during Update.
  oListener.Link();
  AUnit* pCow = Spawn("cow");
  AInteractionSequence* pSequence =
      Play({{"triggergui", PropertyNode::Block({{"behaviour", PropertyNode::String("DeActivate")}, {"forceanswertime", PropertyNode::Int(3)}})},
            {"triggergui", PropertyNode::Block({{"category", PropertyNode::String("secondary")}})}},
           {pCow});
  ASSERT_NE(pSequence, nullptr);
  m_pManager->GetActivityByIndex(0)->Update(pSequence);
  m_pManager->GetActivityByIndex(1)->Update(pSequence);
  // One entry after two updates: the second activity sent nothing.
  ASSERT_EQ(aHeard.size(), 1u);
  // DeActivate arrives as behaviour 1, together with the unit it was triggered for.
  EXPECT_EQ(aHeard[0].first, 1);
  EXPECT_EQ(aHeard[0].second, pCow);
}

}  // namespace
