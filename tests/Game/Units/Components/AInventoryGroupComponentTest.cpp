// Grouped inventories: category lookups, routing by group name and by the
// item type's traits, removal and transfers across categories, use and
// store moves, the saved record, and the player's pick-up and take-out
// effects.
#include <vector>

#include "Animation/AAnimatableObject.h"
#include "FX/AAniEffectManager.h"
#include "FX/AHudTrackBoneAniEffect.h"
#include "FX/AInventoryAniEffect.h"
#include "FX/ASwirlTrackHudAniEffect.h"
#include "FX/AWaitAniEffect.h"
#include "Game/Units/CarryTestSupport.h"
#include "HUD/AHudManager.h"
#include "HUD/AItemCountHudElement.h"
#include "HUD/ASimPlayerPickUpHudElement.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Units/Components/AInventoryComponentData.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Components/AInventoryGroupComponentData.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/ACarryableUnitHelper.h"
#include "Units/Core/ACoinPickupCoinItem.h"
#include "Units/Core/AUnitManager.h"
#include "support/TGameClock.h"
#include "support/TGameServices.h"

using namespace carrytest;

namespace {

// Builds a player unit with three inventory categories and checks that items land in, move between
// and leave the right ones. GroupedInventories makes the item types, the player and the pointers
// into its inventory; PlayerInventory then registers that unit as player 0, which the static
// pick-up and take-out calls work on. The tests drive the group component and read the result back
// from the categories, the profile, the effect list or the HUD text. Each set-up stage ends with
// TGameServices::Set, after the objects it makes exist.
PropertyBlock Category(const char* a_szName, int a_iMaxItems)
{
  return PropertyBlock().Add("CategoryName", PropertyValue::String(a_szName)).Add("MaxItems", PropertyValue::Int(a_iMaxItems));
}

class GroupedInventories : public CarryTest
{
protected:
  // The order counts: the base fixture comes first, then the item types, then the player type,
  // whose spawned unit supplies the three inventory pointers. A failed ASSERT leaves this function
  // at once, so the pointers below it may still be null.
  void SetUp() override
  {
    CarryTest::SetUp();
    // Referring to the class through TGetClass links it into the program. The player type below
    // gives it only as a string, so the lookup by name has to work first.
    ASSERT_NE(TClass::Find(TGetClass(AInventoryGroupComponentData).GetName(), TNULL), nullptr);
    // Only the egg gets routes: Hand when used, BackPack when stored. The apple is made without
    // traits and buck_5 has traits without routes, so the tests can tell the three cases apart.
    PropertyBlock oRoutes;
    oRoutes.Add("InventoryForUse", PropertyValue::String("Hand")).Add("InventoryForStore", PropertyValue::String("BackPack"));
    ASSERT_NE(MakeItemType("egg", {{"AObjectTraits", Traits(1, oRoutes)}}), nullptr);
    ASSERT_NE(MakeItemType("apple"), nullptr);
    ASSERT_NE(MakeItemType("buck_5", {{"AObjectTraits", Traits(1)}}), nullptr);

    // The key is repeated on purpose of the list: each CategoryType adds one more category, and
    // the order sets the index, so Hand is 0 and Equip is 2. MaxItems does not limit pieces, since
    // Hand has 1 and still takes two eggs in later tests.
    PropertyBlock oGroups;
    oGroups.Add("CategoryType", PropertyValue::Block(Category("Hand", 1)));
    oGroups.Add("CategoryType", PropertyValue::Block(Category("BackPack", 4)));
    oGroups.Add("CategoryType", PropertyValue::Block(Category("Equip", 1)));
    AUnitType* pType = MakeTypeWith("player", "AMovableUnit", nullptr, "carrier", {{"AInventoryGroupComponentData", oGroups}});
    m_pPlayer = SpawnAnimated(pType);
    // The cast is unchecked. It holds because the player type above carries the group component's
    // data; a type with another inventory component would need a different cast.
    m_pInventory = static_cast<AInventoryGroupComponent*>(AInventoryComponentInterface::FindInventoryComponent(m_pPlayer));
    ASSERT_NE(m_pInventory, nullptr);
    m_pHand = m_pInventory->GetGroup(TPString8("Hand"));
    m_pBackPack = m_pInventory->GetGroup(TPString8("BackPack"));
    ASSERT_TRUE(m_pHand && m_pBackPack);
    testsupport::TGameServices::Set();
  }

  // Counts pieces in the one category given, where the same call on m_pInventory sums over the
  // categories.
  TINT32 CountIn(AInventoryComponent* a_pGroup, const char* a_szType) { return a_pGroup->GetCountOfType(TPString8(a_szType)); }

  // Plain pointers into the spawned player. The hand and backpack are parts of the group
  // component, so none of them may be used once the unit is destroyed.
  AAnimatedUnit* m_pPlayer = nullptr;
  AInventoryGroupComponent* m_pInventory = nullptr;
  AInventoryComponent* m_pHand = nullptr;
  AInventoryComponent* m_pBackPack = nullptr;
};

// An empty name selects the category at index 0, while an unknown name gives null and does not
// fall back to it.
TEST_F(GroupedInventories, CategoriesAreFoundByNameAndTheFirstByNone)
{
  EXPECT_EQ(m_pInventory->GetGroupCount(), 3);
  EXPECT_EQ(m_pInventory->GetGroup(TPString8()), m_pHand);
  EXPECT_EQ(m_pInventory->GetGroup(TPString8("Equip")), m_pInventory->GetGroupAt(2));
  EXPECT_EQ(m_pInventory->GetGroup(TPString8("Attic")), nullptr);
  EXPECT_EQ(m_pHand->GetUnit(), m_pPlayer) << "the categories share the group's unit";
  // The group itself has an empty category name; the names belong to the inventories inside it.
  EXPECT_EQ(m_pInventory->GetCategoryName(), TPString8());
  // The egg has a store route, yet a named category that does not exist makes the add fail instead
  // of sending the egg to the backpack.
  EXPECT_FALSE(m_pInventory->AddItemByName(TPString8("egg"), 1, TPString8("Attic")));
}

TEST_F(GroupedInventories, AnItemWithoutAGroupGoesWhereItsTraitsStoreIt)
{
  // No group is named, so InventoryForStore decides and both eggs go to the backpack although Hand
  // is the first category.
  EXPECT_TRUE(m_pInventory->AddItemByName(TPString8("egg"), 2));
  EXPECT_EQ(CountIn(m_pBackPack, "egg"), 2);
  EXPECT_EQ(CountIn(m_pHand, "egg"), 0);

  // A unit from the world, and the same unit again.
  AUnit* pEgg = m_pUnits->SpawnUnitByNameAt("egg", TVector4(0, 0, 0, 1), TVector4(0, 0, 1, 1));
  // A named group wins over the store route, so this egg goes to the hand.
  EXPECT_TRUE(m_pInventory->AddUnit(pEgg, 1, TPString8("Hand")));
  EXPECT_EQ(CountIn(m_pHand, "egg"), 1);
  // The unit is refused even though this call would route it to a different category, so one unit
  // cannot end up in two places.
  EXPECT_FALSE(m_pInventory->AddUnit(pEgg, 1));
  EXPECT_FALSE(m_pInventory->AddItem(m_pHand->GetItem(0))) << "already held";

  // No traits: the first category.
  EXPECT_TRUE(m_pInventory->AddItemByName(TPString8("apple"), 1, TPString8("BackPack")));
  EXPECT_EQ(m_pInventory->FindGroupWithType(TPString8("apple")), m_pBackPack);
  // Two eggs in the backpack, one in the hand and one apple make 4; the eggs alone make 3.
  EXPECT_EQ(m_pInventory->GetTotalCount(), 4);
  EXPECT_EQ(m_pInventory->GetCountOfType(TPString8("egg")), 3);
  // Eggs lie in two categories, and the search by unit picks the entry that holds this very unit.
  EXPECT_EQ(m_pInventory->FindItemByUnit(pEgg), m_pHand->GetItem(0));
}

TEST_F(GroupedInventories, RemovalTakesCategoriesInOrder)
{
  m_pInventory->AddItemByName(TPString8("egg"), 2, TPString8("Hand"));
  m_pInventory->AddItemByName(TPString8("egg"), 4);
  // The hand's two eggs go first and the other three come from the backpack's four, which leaves 1
  // there.
  EXPECT_EQ(m_pInventory->RemoveItems(TPString8("egg"), 5, TFALSE), 5);
  EXPECT_EQ(CountIn(m_pHand, "egg"), 0);
  EXPECT_EQ(CountIn(m_pBackPack, "egg"), 1);
  // The result is the number really removed, so asking for 5 with one egg left gives 1.
  EXPECT_EQ(m_pInventory->RemoveItems(TPString8("egg"), 5, TFALSE), 1);

  // Transfers by name skip the target and gather from the rest.
  m_pInventory->AddItemByName(TPString8("egg"), 3);
  // The hand is the target. Two of the backpack's three eggs move, so the counts become 2 and 1.
  EXPECT_EQ(m_pInventory->TransferByName(TPString8("egg"), m_pHand, 2), 2);
  EXPECT_EQ(CountIn(m_pHand, "egg"), 2);
  EXPECT_EQ(CountIn(m_pBackPack, "egg"), 1);
  // The backpack holds a single egg by now, so one drop empties it and hands back the unit.
  AUnit* pDropped = m_pInventory->DropItemByNameFromGroup(TPString8("egg"), TPString8("BackPack"));
  ASSERT_NE(pDropped, nullptr);
  EXPECT_EQ(CountIn(m_pBackPack, "egg"), 0);
  // Removing the unit takes its whole entry along: the hand held two eggs and has no item
  // afterwards.
  EXPECT_EQ(m_pInventory->RemoveUnit(m_pHand->GetItem(0)->GetUnit()) != nullptr, true);
  EXPECT_EQ(m_pHand->GetItemCount(), 0);
}

TEST_F(GroupedInventories, ToggleItemUseMovesBetweenStoreAndUse)
{
  m_pInventory->AddItemByName(TPString8("egg"), 3);
  AInventoryItem* pStored = m_pBackPack->GetItem(0);
  // The item lies in its store category, so the toggle sends it to the use category, and the count
  // of 2 is honoured.
  EXPECT_TRUE(m_pInventory->ToggleItemUse(pStored, 2));
  EXPECT_EQ(CountIn(m_pHand, "egg"), 2);
  EXPECT_EQ(CountIn(m_pBackPack, "egg"), 1);
  // In this direction the count is not followed: 2 is asked for, but the hand goes from 2 to 1 and
  // the backpack from 1 to 2.
  EXPECT_TRUE(m_pInventory->ToggleItemUse(m_pHand->GetItem(0), 2)) << "one goes back to the store";
  EXPECT_EQ(CountIn(m_pHand, "egg"), 1);
  EXPECT_EQ(CountIn(m_pBackPack, "egg"), 2);
  EXPECT_FALSE(m_pInventory->MoveItemToUseGroup(m_pHand->GetItem(0), 1)) << "already in use";
  // The same call works from the backpack, so the refusal above came from where the item was and
  // not from its type.
  EXPECT_TRUE(m_pInventory->MoveItemToUseGroup(m_pBackPack->GetItem(0), 1));
  EXPECT_EQ(CountIn(m_pHand, "egg"), 2);

  // Without traits nothing moves.
  m_pInventory->AddItemByName(TPString8("apple"), 1, TPString8("BackPack"));
  EXPECT_FALSE(m_pInventory->ToggleItemUse(m_pInventory->FindItemByTypeName(TPString8("apple")), 1));
}

TEST_F(GroupedInventories, TheSavedRecordHoldsEveryCategory)
{
  // Each category gets different contents, and eggs lie in two of them, so a load that mixed up
  // the categories would show in the counts.
  m_pInventory->AddItemByName(TPString8("egg"), 2, TPString8("Hand"));
  m_pInventory->AddItemByName(TPString8("egg"), 5);
  m_pInventory->AddItemByName(TPString8("apple"), 1, TPString8("Equip"));
  AHackedQuickSave::Buffer oBuffer(1024);
  m_pInventory->SaveState(&oBuffer);

  m_pInventory->RemoveAllItems();
  // Seven apples are put in before loading to show that LoadState replaces the contents: a load
  // that merely added would leave them in the backpack.
  m_pInventory->AddItemByName(TPString8("apple"), 7, TPString8("BackPack"));
  // One buffer serves for writing and reading. Without the rewind the load would start behind the
  // record.
  oBuffer.SetCursor(0);
  m_pInventory->LoadState(&oBuffer);
  EXPECT_EQ(CountIn(m_pHand, "egg"), 2);
  EXPECT_EQ(CountIn(m_pBackPack, "egg"), 5);
  EXPECT_EQ(CountIn(m_pBackPack, "apple"), 0);
  EXPECT_EQ(m_pInventory->GetGroup(TPString8("Equip"))->GetCountOfType(TPString8("apple")), 1);
}

// Makes the fixture's unit the unit of player 0, so that the static calls, which are given no
// inventory owner, act on m_pInventory.
class PlayerInventory : public GroupedInventories
{
protected:
  // The base set-up has to come first because it spawns the unit that is registered here.
  void SetUp() override
  {
    GroupedInventories::SetUp();
    m_pPlayers = std::make_unique<APlayerManager>();
    m_pPlayers->GetPlayerSet(0)->AddHumanPlayer(nullptr, -1);
    m_pPlayers->GetPlayerSet(0)->SetPlayerUnit(m_pPlayer, 0);
    ASSERT_EQ(m_pPlayers->GetPlayerUnit(0), m_pPlayer);
    testsupport::TGameServices::Set();
  }
  // Undoes the set-up in reverse: the services are cleared first, then the player manager goes
  // while the unit it refers to still belongs to the fixture, and the base comes last.
  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    m_pPlayers.reset();
    GroupedInventories::TearDown();
  }

  // Held by pointer so that it can be made after the base set-up and released before the base
  // tear-down. The profile manager is a plain member and outlives both.
  std::unique_ptr<APlayerManager> m_pPlayers;
  APlayerProfileManager m_oProfiles;
};

TEST_F(PlayerInventory, MoneyFliesToThePickupCounterAfterAShortWait)
{
  AHudManager oHud;
  testsupport::TGameServices oServices;
  ASimPlayerPickUpHudElement oCounter;
  oCounter.GetPanel().SetTranslation(600.0f, 40.0f);
  // The counter's own answer is kept as the expected end point of the flight, so moving the panel
  // needs no change to the check.
  TVector2 vCoin;
  oCounter.GetCoinScreenPosition(vCoin);
  oHud.AddElement(&oCounter, false, true, true);
  m_oProfiles.GetMainProfile()->SetPickups(37, TFALSE, TTRUE);

  AUnit* pBuck = m_pUnits->SpawnUnitByNameAt("buck_5", TVector4(0, 0, 0, 1), TVector4(0, 0, 1, 1));
  // The effects made from here on sit at this index and above, whatever the fixture had started
  // before.
  const TINT32 iEffects = m_pEffects->GetNumEffects();
  EXPECT_TRUE(AInventoryGroupComponent::PresentPickup(pBuck, nullptr));
  // The unit is not destroyed at pick-up. It stays, hidden and unhashed, because the carrier
  // effect still refers to it.
  EXPECT_TRUE(pBuck->GetFlags() & AUnit::STATE_HIDDEN);
  EXPECT_FALSE(pBuck->GetFlags() & AUnit::STATE_HASHED);
  EXPECT_EQ(oCounter.GetCount(), m_oProfiles.GetMainProfile()->GetDisplayedPickups());
  // Stops the test before the lookups and unchecked casts below, which rely on three new effects
  // in a fixed order.
  ASSERT_EQ(m_pEffects->GetNumEffects(), iEffects + 3);
  AInventoryAniEffect* pCarrier = static_cast<AInventoryAniEffect*>(m_pEffects->GetEffect(iEffects));
  ASwirlTrackHudAniEffect* pSwirl = static_cast<ASwirlTrackHudAniEffect*>(m_pEffects->GetEffect(iEffects + 1));
  AWaitAniEffect* pWait = static_cast<AWaitAniEffect*>(m_pEffects->GetEffect(iEffects + 2));
  EXPECT_EQ(pWait->GetDuration(), 0.1f);
  // The effects run in the reverse of their order in the list: the wait leads to the swirl, and
  // the swirl to the carrier that delivers the unit.
  EXPECT_EQ(pWait->GetNext(), pSwirl);
  EXPECT_EQ(pSwirl->GetNext(), pCarrier);
  EXPECT_EQ(pSwirl->GetSpinRate(), 5.0f);
  EXPECT_EQ(pSwirl->GetTarget().x, vCoin.x);
  EXPECT_EQ(pSwirl->GetParam(0), 5.0f);
  EXPECT_EQ(pSwirl->GetParam(1), 12.0f);
  EXPECT_EQ(pCarrier->GetReceiver(), m_pPlayer);
  EXPECT_EQ(pCarrier->GetUnit(), pBuck);
  // The HUD was given the address of a local, which is destroyed before the HUD manager declared
  // above it, so it has to be taken out first.
  oCounter.RemoveFromHud();
}

// Money that lands is paid into the profile, every piece of it when they
// land together, and is gone; it never fills the inventory.
TEST_F(PlayerInventory, LandedMoneyIsPaidIntoThePickupsAndGoes)
{
  ASSERT_NE(MakeTypeWith("precisioncoin", "ACoinPickupCoinItem", nullptr, "egg"), nullptr);
  ASSERT_NE(MakeItemType("buck_20"), nullptr);
  m_oProfiles.GetMainProfile()->SetPickups(37, TFALSE, TTRUE);
  const TINT32 iEffects = m_pEffects->GetNumEffects();
  AUnit* pCoin = m_pUnits->SpawnUnitByNameAt("precisioncoin", TVector4(1, 0, 0, 1), TVector4(0, 0, 1, 1));
  // The class is checked before the cast below, since SetValue on another kind of unit would write
  // to the wrong object.
  ASSERT_TRUE(pCoin && pCoin->IsA(&TGetClass(ACoinPickupCoinItem)));
  static_cast<ACoinPickupCoinItem*>(pCoin)->SetValue(3);
  std::vector<AUnit*> apMoney = {pCoin};
  for (const char* szType : {"buck_5", "buck_5", "buck_20"})
    apMoney.push_back(m_pUnits->SpawnUnitByNameAt(szType, TVector4(0, 0, 0, 1), TVector4(0, 0, 1, 1)));
  // All four are presented before the first update, so their flights overlap and one landing
  // cannot hide a piece lost from another.
  for (AUnit* pUnit : apMoney) ASSERT_TRUE(AInventoryGroupComponent::PresentPickup(pUnit, nullptr));
  // Allows at most 400 steps of 0.05, or 20 seconds, and ends early once the count is back at its
  // starting value. The limit keeps a flight that never lands from hanging the test.
  for (int i = 0; i < 400 && m_pEffects->GetNumEffects() > iEffects; i++) m_pEffects->Update(0.05f);
  EXPECT_EQ(m_pEffects->GetNumEffects(), iEffects) << "every flight has landed";
  // The coin pays the 3 set above and the bucks pay 5, 5 and 20, so 37 becomes 70.
  EXPECT_EQ(m_oProfiles.GetMainProfile()->GetPickups(), 37 + 3 + 5 + 5 + 20);
  EXPECT_EQ(m_pInventory->GetCountOfType(TPString8("buck_5")), 0);
  EXPECT_EQ(m_pInventory->GetTotalCount(), 0);
  // A piece may be gone from the list or still be in it and marked for deletion; both pass. The
  // saved pointers are only compared, since their units may already be freed.
  AUnitManager::UnitList& rList = m_pUnits->GetUnitList();
  for (AUnit* pUnit = rList.Begin(); pUnit != rList.End(); pUnit = pUnit->Next())
    for (AUnit* pMoney : apMoney) EXPECT_TRUE(pUnit != pMoney || pUnit->IsMarkedForDeletion()) << "landed money leaves the world";
}

// The effects are not updated in this test, so the egg taken out stays in flight and the hand is
// still empty when the put-away checks begin.
TEST_F(PlayerInventory, TakingOutFliesTheItemToTheHandBone)
{
  m_pInventory->AddItemByName(TPString8("egg"), 3);
  AInventoryItem* pStack = m_pBackPack->GetItem(0);
  const TINT32 iEffects = m_pEffects->GetNumEffects();
  // A known time makes the deadline checkable: 2.0 at take-out gives 5.0, three seconds later.
  testsupport::TGameClock::SetTotalTime(*m_pTime, 2.0f);
  EXPECT_TRUE(AInventoryGroupComponent::TakeOutItem(pStack));
  EXPECT_EQ(pStack->GetCount(), 2) << "one egg leaves the stack";
  EXPECT_EQ(m_pInventory->GetPendingItem(), nullptr);
  // Four effects are new. The carrier is at offset 0, the bone tracker at 2 and the wait at 3; the
  // one at offset 1 is not examined.
  ASSERT_EQ(m_pEffects->GetNumEffects(), iEffects + 4);
  AInventoryAniEffect* pCarrier = static_cast<AInventoryAniEffect*>(m_pEffects->GetEffect(iEffects));
  AHudTrackBoneAniEffect* pTrack = static_cast<AHudTrackBoneAniEffect*>(m_pEffects->GetEffect(iEffects + 2));
  AWaitAniEffect* pWait = static_cast<AWaitAniEffect*>(m_pEffects->GetEffect(iEffects + 3));
  AUnit* pEgg = pCarrier->GetUnit();
  ASSERT_NE(pEgg, nullptr);
  EXPECT_EQ(pCarrier->GetMode(), 1);
  EXPECT_EQ(pTrack->GetBone(), TPString8("cb_rlocator"));
  EXPECT_EQ(pTrack->GetTarget(), m_pPlayer);
  EXPECT_EQ(pWait->GetDuration(), 0.05f) << "a light item";
  EXPECT_EQ(pEgg->GetCarryableHelper()->GetPickupDeadline(), 5.0f);
  EXPECT_FALSE(AInventoryGroupComponent::TakeOutItem(nullptr));

  // Putting away: nothing in the hand, nothing to do.
  EXPECT_FALSE(AInventoryGroupComponent::PutAwayHandItem());
  // With an egg in the hand the call starts the putaway animation, and a second call is refused
  // while the first is pending.
  m_pInventory->AddItemByName(TPString8("egg"), 1, TPString8("Hand"));
  EXPECT_TRUE(AInventoryGroupComponent::PutAwayHandItem());
  EXPECT_TRUE(m_pPlayer->GetAnimatableObject()->IsAnimationPlaying(TPString8("putaway"), 0.0f));
  EXPECT_FALSE(AInventoryGroupComponent::PutAwayHandItem()) << "already queued";
}

}  // namespace

// The HUD's item counter counts from the player's inventory.
TEST_F(PlayerInventory, TheItemCounterCountsFruitVegetablesAndBunches)
{
  for (const char* szType : {"strawberry", "carrot", "carrot_bunch"}) ASSERT_NE(MakeItemType(szType), nullptr) << szType;
  AItemCountHudElement oCount;
  ASSERT_TRUE(oCount.Initialise());
  // Update leaves the text alone while the element is disabled, as the end of this test shows.
  oCount.SetEnabled(TTRUE);
  // The five apples count as three, and with the two strawberries that gives 5.
  m_pInventory->AddItemByName(TPString8("apple"), 5);
  m_pInventory->AddItemByName(TPString8("strawberry"), 2);
  oCount.SetKind(AItemCountHudElement::KIND_FRUIT);
  oCount.Update(0.0f);
  EXPECT_EQ(std::u16string(oCount.GetText()), u"5/9") << "at most three of each fruit";

  m_pInventory->RemoveAllItems();
  ASSERT_TRUE(m_pInventory->AddItemByName(TPString8("carrot"), 4));
  oCount.SetKind(AItemCountHudElement::KIND_VEGETABLES);
  oCount.Update(0.0f);
  // Four loose carrots count as 1 among the vegetables, whereas the item kind below counts the
  // pieces and shows 4.
  EXPECT_EQ(std::u16string(oCount.GetText()), u"1/3");

  oCount.SetKind(AItemCountHudElement::KIND_ITEM);
  oCount.SetItemName(TPString8("carrot"));
  oCount.SetMaximum(10);
  oCount.Update(0.0f);
  EXPECT_EQ(std::u16string(oCount.GetText()), u"4/10");
  // The four loose carrots stay in the inventory, yet the text reads 10 and not 14: the bunch
  // fills the count up to the maximum.
  ASSERT_TRUE(m_pInventory->AddItemByName(TPString8("carrot_bunch"), 1));
  oCount.Update(0.0f);
  EXPECT_EQ(std::u16string(oCount.GetText()), u"10/10") << "a bunch counts as all of them";

  // Hidden, it counts nothing.
  oCount.SetEnabled(TFALSE);
  oCount.SetKind(AItemCountHudElement::KIND_FRUIT);
  oCount.Update(0.0f);
  // The text is still the one from the last enabled update, although the kind was changed and
  // Update was called.
  EXPECT_EQ(std::u16string(oCount.GetText()), u"10/10");
}
