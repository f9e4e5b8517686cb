// The inventory shelf: the carousel's sides for one, three and four items,
// the wrap, a pick-up from another group, the reversed slide, the knapsack
// that keeps the shelf active, the pop-up that closes itself, a 31st item,
// and an owner without an inventory.
#include "Game/Units/CarryTestSupport.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Play/AInventoryState2.h"
#include "Player/APlayerManager.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Core/AUnitManager.h"
#include "support/TGameServices.h"

using namespace carrytest;

namespace {

// Builds the block for one inventory group. SetUp nests five of these in the component data of the
// player's type.
PropertyBlock ShelfCategory(const char* a_szName, int a_iMaxItems)
{
  return PropertyBlock().Add("CategoryName", PropertyValue::String(a_szName)).Add("MaxItems", PropertyValue::Int(a_iMaxItems));
}

// Sets up a player unit that carries a grouped inventory, registers it with player set 0 and
// stacks a host state for the shelf to hang on. The tests update the shelf directly, not through
// the state controller, so they decide how much time passes.
class InventoryShelf : public CarryTest
{
protected:
  void SetUp() override
  {
    CarryTest::SetUp();
    // The item types must exist before anything is given, because items are added and looked up by
    // type name.
    for (const char* szItem : {"apple", "egg", "corn", "pear", "mobile"})
      ASSERT_NE(MakeItemType(szItem, {{"AObjectTraits", Traits(1, PropertyBlock().Add("InventoryForStore", PropertyValue::String("BackPack")))}}), nullptr);
    for (const char* szItem : {"daisy", "knapsack"})
    {
      // Only the daisy belongs to FlowerPack. The knapsack is itself an item of the BackPack
      // group, which the group switching test depends on.
      const char* szGroup = szItem[0] == 'd' ? "FlowerPack" : "BackPack";
      ASSERT_NE(MakeItemType(szItem, {{"AObjectTraits", Traits(1, PropertyBlock().Add("InventoryForStore", PropertyValue::String(szGroup)))}}), nullptr);
    }
    PropertyBlock oGroups;
    // The same key is added once per group, so the block has to keep repeated keys side by side.
    // The tests use several of these groups at once.
    for (const char* szGroup : {"Hand", "BackPack", "Knapsack", "FlowerPack", "Equip"}) oGroups.Add("CategoryType", PropertyValue::Block(ShelfCategory(szGroup, 20)));
    AUnitType* pType = MakeTypeWith("player", "AMovableUnit", nullptr, "carrier", {{"AInventoryGroupComponentData", oGroups}});
    m_pPlayer = SpawnAnimated(pType);
    // The cast is unchecked; it holds because the type above was given
    // AInventoryGroupComponentData.
    m_pInventory = static_cast<AInventoryGroupComponent*>(AInventoryComponentInterface::FindInventoryComponent(m_pPlayer));
    ASSERT_NE(m_pInventory, nullptr);
    m_pPlayers = std::make_unique<APlayerManager>();
    m_pPlayers->GetPlayerSet(0)->AddHumanPlayer(nullptr, -1);
    // The shelf takes its owner from player set 0, so the unit must be in place before a shelf is
    // created.
    m_pPlayers->GetPlayerSet(0)->SetPlayerUnit(m_pPlayer, 0);
    m_pStates = new AGameStateController;
    m_pStates->Create();
    m_pStates->PushState(new AGameState);
    m_pHost = new AGameState;
    m_pStates->PushState(m_pHost);
    testsupport::TGameServices::Set();
  }
  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    // The stack is emptied and the dying states are deleted while the controller still exists. The
    // controller goes next, then the players, and the base fixture comes last.
    m_pStates->ResetStack();
    AGameState::DeleteDyingStates();
    m_pStates->OnDestroy();
    delete m_pStates;
    m_pPlayers.reset();
    CarryTest::TearDown();
  }
  void Give(std::initializer_list<const char*> a_oItems, const char* a_szGroup = "BackPack")
  {
    // A failed ASSERT leaves this helper only; the calling test carries on.
    for (const char* szItem : a_oItems) ASSERT_TRUE(m_pInventory->AddItemByName(TPString8(szItem), 1, TPString8(a_szGroup)));
  }
  // The shelf, a child of the host state, with the player as its owner.
  AInventoryState2* Shelf()
  {
    AInventoryState2* pShelf = new AInventoryState2;
    m_pHost->AddChildState(pShelf);
    return pShelf;
  }
  void Run(AInventoryState2* a_pShelf, float a_fSeconds)
  {
    // Fixed steps of 0.05 s: a run of 1.0 s makes about 20 updates, and rounding in the float sum
    // can shift that by one.
    for (float f = 0.0f; f < a_fSeconds; f += 0.05f) a_pShelf->OnUpdate(0.05f);
  }
  // Opened and run until it takes input.
  AInventoryState2* OpenShelf()
  {
    AInventoryState2* pShelf = Shelf();
    pShelf->Activate();
    Run(pShelf, 1.5f);
    EXPECT_EQ(pShelf->GetDisplayState(), AInventoryState2::STATE_SHOWN);
    return pShelf;
  }
  bool Command(AInventoryState2* a_pShelf, AInputCommand a_eCommand)
  {
    const TInputInterface::InputEvent oEvent(nullptr, 0, TInputInterface::EVENT_TYPE_DOWN);
    TBOOL bStop = TTRUE;
    return a_pShelf->ProcessCommand(a_eCommand, &oEvent, bStop);
  }
  // The numbers are indices into the shelf's items, and -1 means the slot is empty.
  void Slots(AInventoryState2* a_pShelf, int a_iLeft, int a_iCentre, int a_iRight)
  {
    EXPECT_EQ(a_pShelf->GetSlot(AInventoryState2::SLOT_LEFT), a_iLeft);
    EXPECT_EQ(a_pShelf->GetSlot(AInventoryState2::SLOT_CENTRE), a_iCentre);
    EXPECT_EQ(a_pShelf->GetSlot(AInventoryState2::SLOT_RIGHT), a_iRight);
  }
  // Types are shared objects found by name, so comparing pointers is enough to tell items apart.
  AUnitType* Type(const char* a_szName) { return AUnitManager::GetSingleton()->FindUnitType(a_szName); }

  AAnimatedUnit* m_pPlayer = nullptr;
  AInventoryGroupComponent* m_pInventory = nullptr;
  std::unique_ptr<APlayerManager> m_pPlayers;
  AGameStateController* m_pStates = nullptr;
  AGameState* m_pHost = nullptr;
};

}  // namespace

TEST_F(InventoryShelf, OneItemHasNoSidesAndThreeItemsDoNotWrap)
{
  Give({"apple"});
  AInventoryState2* pShelf = OpenShelf();
  Slots(pShelf, -1, 0, -1);
  EXPECT_FALSE(pShelf->GetLeftArrow().IsVisible());
  EXPECT_FALSE(pShelf->GetRightArrow().IsVisible());
  // The command is taken even though there is nothing to scroll to, and the slots stay as they
  // were.
  EXPECT_TRUE(Command(pShelf, AInputCommand_Left));
  Run(pShelf, 1.0f);
  Slots(pShelf, -1, 0, -1);
  pShelf->Remove();

  Give({"egg", "corn"});
  pShelf = OpenShelf();
  // The apple is already in the inventory, so this adds no second one but brings it to the centre.
  // With apple, egg and corn as 0, 1 and 2, the right slot holds 1 and the left stays empty, as
  // three items do not wrap.
  pShelf->AddItem(Type("apple"), TFALSE);
  Slots(pShelf, -1, 0, 1);
  EXPECT_FALSE(pShelf->CanGoLeft());
  // The arrows are read after an update, which gives them time to follow the new selection.
  Run(pShelf, 0.1f);
  EXPECT_FALSE(pShelf->GetLeftArrow().IsVisible());
  EXPECT_TRUE(pShelf->GetRightArrow().IsVisible());
  EXPECT_EQ(Asserts().Count(), 0);
}

TEST_F(InventoryShelf, FourItemsWrapAndLeftDuringARightwardSlideReversesIt)
{
  Give({"apple", "egg", "corn", "pear"});
  AInventoryState2* pShelf = OpenShelf();
  pShelf->AddItem(Type("apple"), TFALSE);
  // Four items are enough to wrap: left of item 0 comes item 3.
  Slots(pShelf, 3, 0, 1);
  EXPECT_TRUE(Command(pShelf, AInputCommand_Left));
  Run(pShelf, 2.0f);
  // One step left moves the centre from 0 to 3, with 2 on its left and 0 on its right.
  Slots(pShelf, 2, 3, 0);
  EXPECT_EQ(pShelf->GetScroll(), AInventoryState2::SCROLL_NONE);

  EXPECT_TRUE(Command(pShelf, AInputCommand_Right));
  pShelf->OnUpdate(0.05f);  // the slide starts
  pShelf->OnUpdate(0.05f);
  ASSERT_EQ(pShelf->GetScroll(), AInventoryState2::SCROLL_NEXT);
  // The slots already hold the target arrangement while the pictures are still moving, so item 0
  // counts as the centre from the start of the slide.
  Slots(pShelf, 3, 0, 1);
  const float fCentreX = pShelf->GetSlotPosition(AInventoryState2::SLOT_CENTRE).x;
  EXPECT_TRUE(Command(pShelf, AInputCommand_Left));
  EXPECT_EQ(pShelf->GetScroll(), AInventoryState2::SCROLL_PREVIOUS);
  Slots(pShelf, 2, 3, 0);
  // On reversal item 0 changes from the centre slot to the right slot. Its x must carry over
  // unchanged, or the picture would jump in mid-slide.
  EXPECT_FLOAT_EQ(pShelf->GetSlotPosition(AInventoryState2::SLOT_RIGHT).x, fCentreX) << "no jump";
  Run(pShelf, 2.0f);
  Slots(pShelf, 2, 3, 0);
  // Once the slide has ended, the centre slot is back at its rest position.
  EXPECT_FLOAT_EQ(pShelf->GetSlotPosition(AInventoryState2::SLOT_CENTRE).x, 0.0f);
}

TEST_F(InventoryShelf, APickUpFromAnotherGroupSwitchesGroupAndTheKnapsackKeepsTheShelfActive)
{
  Give({"apple", "knapsack"});
  AInventoryState2* pShelf = OpenShelf();
  EXPECT_STREQ(pShelf->GetGroupName().GetCString(), "BackPack");
  Give({"daisy"}, "FlowerPack");
  // The daisy is in FlowerPack while the shelf shows BackPack, so the shelf changes group and
  // centres the new item.
  pShelf->AddItem(Type("daisy"), TTRUE);
  EXPECT_STREQ(pShelf->GetGroupName().GetCString(), "FlowerPack");
  EXPECT_EQ(pShelf->GetItemType(pShelf->GetSlot(AInventoryState2::SLOT_CENTRE)), Type("daisy"));

  pShelf->AddItem(Type("knapsack"), TFALSE);
  ASSERT_STREQ(pShelf->GetGroupName().GetCString(), "BackPack");
  Run(pShelf, 1.0f);
  // Interacting with the centred knapsack opens the group of the same name instead of closing the
  // shelf. Nothing was put in that group, so it shows no items.
  EXPECT_TRUE(Command(pShelf, AInputCommand_Interact));
  EXPECT_STREQ(pShelf->GetGroupName().GetCString(), "Knapsack");
  EXPECT_TRUE(pShelf->IsShelfActive());
  EXPECT_EQ(pShelf->GetDisplayState(), AInventoryState2::STATE_TEXT_FADE_IN);
  EXPECT_EQ(pShelf->GetNumItems(), 0);
}

TEST_F(InventoryShelf, ThePopUpClosesTwoSecondsAfterTheLatestItem)
{
  Give({"apple", "egg"});
  AInventoryState2* pShelf = Shelf();
  // The shelf was never activated by hand. Adding an item with TTRUE is what brings it up, as a
  // pop-up.
  pShelf->AddItem(Type("egg"), TTRUE);
  Run(pShelf, 1.5f);
  ASSERT_EQ(pShelf->GetDisplayState(), AInventoryState2::STATE_SHOWN);
  EXPECT_FALSE(Command(pShelf, AInputCommand_Left)) << "the pop-up takes no input";
  pShelf->AddItem(Type("apple"), TTRUE);
  // By now 3.4 s have passed since the egg but only 1.9 s since the apple, so the shelf stays up
  // only if the second item restarted the wait.
  Run(pShelf, 1.9f);
  EXPECT_EQ(pShelf->GetDisplayState(), AInventoryState2::STATE_SHOWN) << "the wait restarted";
  // This makes about 2.2 s since the apple, just past the two-second wait.
  Run(pShelf, 0.3f);
  EXPECT_NE(pShelf->GetDisplayState(), AInventoryState2::STATE_SHOWN);
  Run(pShelf, 1.0f);
  AGameState::DeleteDyingStates();
  // The pop-up has removed itself from its host, so pShelf must not be used from here on.
  EXPECT_EQ(m_pHost->FindChildState(&TGetClass(AInventoryState2)), nullptr);
}

TEST_F(InventoryShelf, AThirtyFirstItemIsRefusedAndAnOwnerWithoutInventoryShowsAnEmptyShelf)
{
  AInventoryState2* pShelf = Shelf();
  EXPECT_EQ(pShelf->GetNumItems(), 0);
  // These types are handed straight to the shelf and not to the inventory, which fills it to its
  // limit.
  for (int i = 0; i < AInventoryState2::MAX_ITEMS; i++) pShelf->AddItem(MakeItemType(("thing" + std::to_string(i)).c_str()), TTRUE);
  EXPECT_EQ(pShelf->GetNumItems(), AInventoryState2::MAX_ITEMS);
  pShelf->AddItem(MakeItemType("onetoomany"), TTRUE);
  EXPECT_EQ(pShelf->GetNumItems(), AInventoryState2::MAX_ITEMS);
  // The refused item must not take the centre either.
  EXPECT_NE(pShelf->GetItemType(pShelf->GetSlot(AInventoryState2::SLOT_CENTRE)), Type("onetoomany"));
  pShelf->Remove();

  // The scarecrow's type has no inventory component. Give still fills the first unit's inventory,
  // so the apple must not appear on the new owner's shelf.
  m_pPlayers->GetPlayerSet(0)->SetPlayerUnit(SpawnAnimated(MakeItemType("scarecrow")), 0);
  Give({"apple"});
  pShelf = Shelf();
  EXPECT_EQ(pShelf->GetNumItems(), 0);
  EXPECT_EQ(pShelf->GetSlot(AInventoryState2::SLOT_CENTRE), -1);
  Run(pShelf, 1.0f);
  EXPECT_EQ(Asserts().Count(), 0);
}
