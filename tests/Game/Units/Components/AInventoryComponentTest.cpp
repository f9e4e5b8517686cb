// Single inventories: stack slots and counts, adding by name, unit and
// item, dropping, removing, transfers, the callbacks' vetoes, and the
// saved record with its damaged forms.
#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Game/Units/CarryTestSupport.h"
#include "Math/TMatrix44.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Components/AInventoryComponent.h"
#include "Units/Components/AInventoryComponentData.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/ACarryableUnitHelper.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitType.h"
#include "support/TAssertCounter.h"
#include "support/TGameServices.h"

using namespace carrytest;

namespace {

// Refuses what it is told to; counts what it sees.
class AVetoCallbacks : public AInventoryComponent::Callbacks
{
public:
  TBOOL CanAdd(AInventoryItem* a_pItem, AInventoryComponent* a_pInventory, TINT32 a_iCount) override
  {
    // The flag can only add a refusal. With it clear, the default callbacks still decide, so their
    // own limits stay in force.
    return !m_bRefuseAdd && Callbacks::CanAdd(a_pItem, a_pInventory, a_iCount);
  }
  // Unlike CanAdd this does not ask the base class: the flag alone gives the answer.
  TBOOL CanRemove(AInventoryItem*, AInventoryComponent*, TINT32) override { return !m_bRefuseRemove; }
  TBOOL OnAdded(AInventoryItem*, AInventoryComponent*, TINT32 a_iCount) override
  {
    m_aiAdded.push_back(a_iCount);
    return TTRUE;
  }

  TBOOL m_bRefuseAdd = TFALSE;
  TBOOL m_bRefuseRemove = TFALSE;
  std::vector<TINT32> m_aiAdded;
};

// Makes one initial stack for MakeHolder, which adds it under the key "Item".
PropertyBlock Item(const char* a_szName, int a_iCount)
{
  return PropertyBlock().Add("Name", PropertyValue::String(a_szName)).Add("Count", PropertyValue::Int(a_iCount));
}

// Item types are registered before a test makes a holder, because the holder's initial stacks
// refer to them by name. The helpers observe stowing and live units from outside the inventory,
// through unit flags and the manager's list.
class Inventories : public CarryTest
{
protected:
  void SetUp() override
  {
    CarryTest::SetUp();
    ASSERT_NE(TClass::Find(TGetClass(AInventoryComponentData).GetName(), TNULL), nullptr);
    for (const char* szItem : {"apple", "egg", "pear", "plum"}) ASSERT_NE(MakeItemType(szItem), nullptr);
    testsupport::TGameServices::Set();
  }

  // A unit of a type whose inventory has the slots and initial items.
  AInventoryComponent* MakeHolder(int a_iMaxItems, const std::vector<PropertyBlock>& a_rItems = {}, const char* a_szName = "farmer")
  {
    // Stacks repeat the key "Item" in list order, and the tests rely on that order when they read
    // GetItem(0). A failed type or spawn comes back as null. A test with two holders gives the
    // second its own type name, since the default is "farmer".
    PropertyBlock oData;
    oData.Add("MaxItems", PropertyValue::Int(a_iMaxItems)).Add("CategoryName", PropertyValue::String("Bag"));
    for (const PropertyBlock& rItem : a_rItems) oData.Add("Item", PropertyValue::Block(rItem));
    AUnitType* pType = MakeTypeWith(a_szName, "AMovableUnit", nullptr, "carrier", {{"AInventoryComponentData", oData}});
    AUnit* pHolder = pType ? Spawn(pType) : nullptr;
    return pHolder ? static_cast<AInventoryComponent*>(AInventoryComponentInterface::FindInventoryComponent(pHolder)) : nullptr;
  }

  AUnit* SpawnItem(const char* a_szType) { return m_pUnits->SpawnUnitByNameAt(a_szType, TVector4(0, 0, 0, 1), TVector4(0, 0, 1, 1)); }

  // Stowed means that components, movement and hashing are all off, and that the unit is hidden
  // both by its flag and in its model. One of the three flags left on makes the masked value
  // nonzero and the answer false, as does a null unit.
  static bool IsStowed(AUnit* a_pUnit)
  {
    return a_pUnit && (a_pUnit->GetFlags() & (AUnit::STATE_UPDATE_COMPONENTS | AUnit::STATE_MOVEMENT | AUnit::STATE_HASHED)) == 0 &&
           (a_pUnit->GetFlags() & AUnit::STATE_HIDDEN) && !static_cast<AAnimatedUnit*>(a_pUnit)->IsVisible();
  }

  // Units marked for deletion are passed over although they are still in the list, so a count can
  // drop before the unit is really gone.
  int LiveUnitsOfType(const char* a_szType)
  {
    int iCount = 0;
    AUnitManager::UnitList& rList = m_pUnits->GetUnitList();
    for (AUnit* pUnit = rList.Begin(); pUnit != rList.End(); pUnit = pUnit->Next())
      if (!pUnit->IsMarkedForDeletion() && pUnit->GetUnitType()->GetName() == TPString8(a_szType)) iCount++;
    return iCount;
  }
};

TEST_F(Inventories, MaxItemsTwoHoldsThreeTypesAndRefusesAFourthEveryWay)
{
  // A bag has one slot more than MaxItems: with 2, the eggs, the pear and the plum fit and no
  // spare is left.
  AInventoryComponent* pBag = MakeHolder(2, {Item("egg", 2)});
  ASSERT_NE(pBag, nullptr);
  EXPECT_EQ(pBag->GetCategoryName(), TPString8("Bag"));
  ASSERT_EQ(pBag->GetItemCount(), 1) << "the data's initial stack";
  EXPECT_EQ(pBag->GetItem(0)->GetCount(), 2);
  EXPECT_TRUE(IsStowed(pBag->GetItem(0)->GetUnit()));
  EXPECT_EQ(pBag->GetItem(0)->GetUnit()->GetCarryableHelper()->GetCarrier(), pBag->GetUnit());

  EXPECT_TRUE(pBag->AddItemByName(TPString8("pear"), 1));
  EXPECT_TRUE(pBag->AddUnit(SpawnItem("plum"), 1));
  EXPECT_EQ(pBag->GetItemCount(), 3);
  EXPECT_EQ(pBag->GetNumSpareItems(), 0);

  // A fourth type: by name, by unit, by an item of another inventory.
  const TINT32 iApples = LiveUnitsOfType("apple");
  EXPECT_FALSE(pBag->AddItemByName(TPString8("apple"), 1));
  EXPECT_EQ(LiveUnitsOfType("apple"), iApples) << "nothing spawned";
  // This apple exists before it is offered, so the refusal is tested apart from any spawning.
  AUnit* pLoose = SpawnItem("apple");
  EXPECT_FALSE(pBag->AddUnit(pLoose, 1));
  AInventoryComponent* pOther = MakeHolder(2, {Item("apple", 1)}, "neighbour");
  EXPECT_FALSE(pBag->AddItem(pOther->GetItem(0)));
  EXPECT_EQ(pBag->GetItemCount(), 3);
  // Two eggs, one pear and one plum make 4; the refused apples added nothing.
  EXPECT_EQ(pBag->GetTotalCount(), 4);
  EXPECT_EQ(pOther->GetItemCount(), 1);

  // More of a held type still goes in.
  EXPECT_TRUE(pBag->AddItemByName(TPString8("pear"), 2));
  EXPECT_EQ(pBag->GetCountOfType(TPString8("pear")), 3);
}

// MaxItems outside [-1, 255] is kept at the nearer end, with a warning: the
// spare items follow it.
TEST_F(Inventories, MaxItemsPastItsRangeIsKeptAtItsEnd)
{
  AInventoryComponent* pHuge = MakeHolder(0x7FFFFFFF, {}, "hoarder");
  ASSERT_NE(pHuge, nullptr);
  // The limit of 255 also follows the plus-one rule, giving 256 spare items.
  EXPECT_EQ(pHuge->GetNumSpareItems(), AInventoryComponentData::MAX_MAX_ITEMS + 1);
  EXPECT_EQ(m_pLog->Count("MaxItems 2147483647 is out of range; 255 is used"), 1);
  ASSERT_NE(MakeHolder(-5, {}, "negative"), nullptr);
  EXPECT_EQ(m_pLog->Count("MaxItems -5 is out of range; -1 is used"), 1);
}

TEST_F(Inventories, CountsStopAtTwentyAndAStackBelowOneGoesBack)
{
  AInventoryComponent* pBag = MakeHolder(4, {Item("egg", 10)});
  // 10 + 15 would be 25. The stack stops at 20 and the call still reports success, so a true
  // result does not mean that the full count went in.
  EXPECT_TRUE(pBag->AddItemByName(TPString8("egg"), 15));
  EXPECT_EQ(pBag->GetCountOfType(TPString8("egg")), 20);
  pBag->GetItem(0)->SetCount(25);
  EXPECT_EQ(pBag->GetItem(0)->GetCount(), 20);

  // A negative count lowers the stack and takes it away below 1.
  EXPECT_TRUE(pBag->AddItemByName(TPString8("egg"), -19));
  // 20 - 19 leaves 1, the smallest count a stack can have. The next call brings it to 0, which
  // empties the slot and makes all 4 + 1 items spare again.
  EXPECT_EQ(pBag->GetCountOfType(TPString8("egg")), 1);
  EXPECT_TRUE(pBag->AddItemByName(TPString8("egg"), -1));
  EXPECT_EQ(pBag->GetItemCount(), 0);
  EXPECT_EQ(pBag->GetNumSpareItems(), 5);

  // A type the factory does not know is refused and logged, not swapped.
  EXPECT_FALSE(pBag->AddItemByName(TPString8("nosuchthing"), 2));
  EXPECT_EQ(pBag->GetItemCount(), 0);
  // Apple is a registered type, so a fallback from the unknown name to a known one could show up
  // here.
  EXPECT_EQ(pBag->GetCountOfType(TPString8("apple")), 0);
  EXPECT_EQ(pBag->GetNumSpareItems(), 5);
  EXPECT_EQ(m_pLog->Count("[inventory] refused 2 of 'nosuchthing': no unit type"), 1);
}

TEST_F(Inventories, AddingASecondUnitOfAHeldTypeKeepsTheNewOne)
{
  AInventoryComponent* pBag = MakeHolder(3);
  AUnit* pFirst = SpawnItem("egg");
  AUnit* pSecond = SpawnItem("egg");
  EXPECT_TRUE(pBag->AddUnit(pFirst, 2));
  EXPECT_TRUE(IsStowed(pFirst));
  EXPECT_TRUE(pBag->AddUnit(pSecond, 3));
  ASSERT_EQ(pBag->GetItemCount(), 1);
  // The counts merge to 2 + 3 = 5, but the stack is now represented by the unit added last.
  // Pointers to the earlier unit must not be used after the next update.
  EXPECT_EQ(pBag->GetItem(0)->GetUnit(), pSecond);
  EXPECT_EQ(pBag->GetItem(0)->GetCount(), 5);
  EXPECT_FALSE(pFirst->IsMarkedForDeletion()) << "deleted at the next update";
  // The replaced unit is not marked yet, so the live count can fall to 1 only once the update has
  // run.
  UpdateUnits();
  EXPECT_TRUE(pBag->FindItemByUnit(pSecond) != nullptr);
  EXPECT_EQ(LiveUnitsOfType("egg"), 1);
}

TEST_F(Inventories, DroppingFromAStackSpawnsAUnitWhereTheStowedOneStands)
{
  AInventoryComponent* pBag = MakeHolder(3);
  AAnimatedUnit* pEgg = static_cast<AAnimatedUnit*>(SpawnItem("egg"));
  // The place is both turned and shifted, so a drop that copied the position alone, or spawned at
  // the origin, would not match below.
  TMatrix44 oPlace = TMatrix44::IDENTITY;
  oPlace.RotateY(0.5f);
  oPlace.SetTranslation(TVector4(3.0f, -1.0f, 2.0f, 1.0f));
  pEgg->GetModelInstance()->SetTransform(oPlace);
  ASSERT_TRUE(pBag->AddUnit(pEgg, 3));

  // Two eggs remain after this drop and the stowed unit goes on standing for them, which is why a
  // fresh unit has to be handed out.
  AUnit* pDropped = pBag->DropItem(pBag->GetItem(0));
  ASSERT_NE(pDropped, nullptr);
  EXPECT_NE(pDropped, pEgg);
  EXPECT_EQ(pDropped->GetUnitType(), pEgg->GetUnitType());
  EXPECT_EQ(pBag->GetItem(0)->GetCount(), 2);
  // Leaving the bag does not clear the carrier: the dropped unit still names the holder.
  EXPECT_EQ(pDropped->GetCarryableHelper()->GetCarrier(), pBag->GetUnit());
  TMatrix44 oDropped;
  static_cast<AAnimatedUnit*>(pDropped)->GetModelInstance()->GetLocalMatrix(oDropped);
  TMatrix44 oStowed;
  pEgg->GetModelInstance()->GetLocalMatrix(oStowed);
  // Rows 0 to 2 hold the rotation and row 3 the translation. The y parts are left out of the
  // comparison.
  for (int i = 0; i < 4; i++)
  {
    EXPECT_EQ(oDropped.AsBasisVector4(i).x, oStowed.AsBasisVector4(i).x);
    EXPECT_EQ(oDropped.AsBasisVector4(i).z, oStowed.AsBasisVector4(i).z);
  }
  // The steer keeps a position separate from the model's matrix, and both must agree after the
  // drop.
  EXPECT_EQ(pDropped->GetSteer()->GetPositionRef().x, 3.0f);

  // The last one leaves as the stowed unit itself; the stack is spare.
  pBag->GetItem(0)->SetCount(1);
  EXPECT_EQ(pBag->DropItemByName(TPString8("egg")), pEgg);
  EXPECT_EQ(pBag->GetItemCount(), 0);
  EXPECT_EQ(pBag->DropItemByName(TPString8("egg")), nullptr);
}

TEST_F(Inventories, RemoveItemsTakesWhatIsThereAndMayDestroyTheUnit)
{
  AInventoryComponent* pBag = MakeHolder(3, {Item("egg", 3), Item("pear", 3)});
  AUnit* pEgg = pBag->FindItemByTypeName(TPString8("egg"))->GetUnit();
  // Taking 2 of 3 leaves the stack alive, so its unit is needed even though destroying was asked
  // for.
  EXPECT_EQ(pBag->RemoveItems(TPString8("pear"), 2, TTRUE), 2);
  EXPECT_EQ(pBag->GetCountOfType(TPString8("pear")), 1);
  // The result is the number actually taken: 5 are asked for, 3 are there. The emptied stack's
  // unit is marked at once, without an update.
  EXPECT_EQ(pBag->RemoveItems(TPString8("egg"), 5, TTRUE), 3);
  EXPECT_EQ(pBag->GetItemCount(), 1);
  EXPECT_TRUE(pEgg->IsMarkedForDeletion());
  EXPECT_EQ(pBag->RemoveItems(TPString8("egg"), 1, TTRUE), 0);

  // Without destroying, the unit stays; a veto keeps the stack.
  AVetoCallbacks oVeto;
  // The inventory keeps the pointer, which is why flags changed later take effect. The object is
  // local to the test, so the default callbacks must be back before it goes out of scope.
  pBag->SetCallbacks(&oVeto);
  oVeto.m_bRefuseRemove = TTRUE;
  EXPECT_EQ(pBag->RemoveItems(TPString8("pear"), 1, TFALSE), 0);
  oVeto.m_bRefuseRemove = TFALSE;
  // The unit is fetched first, because the stack that leads to it is gone after the removal.
  AUnit* pPear = pBag->GetItem(0)->GetUnit();
  EXPECT_EQ(pBag->RemoveItems(TPString8("pear"), 1, TFALSE), 1);
  EXPECT_FALSE(pPear->IsMarkedForDeletion());
  pBag->SetCallbacks(AInventoryComponent::Callbacks::GetDefault());
}

TEST_F(Inventories, TransfersMoveWholeOrPartStacksAndARefusalLeavesTheSource)
{
  AInventoryComponent* pBag = MakeHolder(3, {Item("egg", 4)});
  AInventoryComponent* pBox = MakeHolder(3, {}, "box");
  // One egg of 4 moves, so the source keeps its stack and the target starts a new one.
  EXPECT_EQ(pBag->TransferByName(TPString8("egg"), pBox, 1), 1);
  EXPECT_EQ(pBag->GetCountOfType(TPString8("egg")), 3);
  EXPECT_EQ(pBox->GetCountOfType(TPString8("egg")), 1);
  EXPECT_EQ(pBag->TransferByName(TPString8("egg"), pBag, 1), 0) << "not into itself";

  AVetoCallbacks oVeto;
  pBox->SetCallbacks(&oVeto);
  // The refusal sits on the receiving side, while the count to be restored is the source's.
  oVeto.m_bRefuseAdd = TTRUE;
  AInventoryItem* pStack = pBag->GetItem(0);
  EXPECT_EQ(pBag->TransferItem(pStack, pBox, 3), 0);
  EXPECT_EQ(pBag->GetCountOfType(TPString8("egg")), 3) << "the whole stack is back";
  EXPECT_EQ(pBox->GetCountOfType(TPString8("egg")), 1);
  oVeto.m_bRefuseAdd = TFALSE;
  // The stack is looked up again instead of reusing the earlier pointer, so nothing depends on the
  // same item object surviving the refused transfer. The box then holds 1 + 3 = 4.
  EXPECT_EQ(pBag->TransferItem(pBag->GetItem(0), pBox, 3), 3);
  EXPECT_EQ(pBag->GetItemCount(), 0);
  EXPECT_EQ(pBox->GetCountOfType(TPString8("egg")), 4);
  EXPECT_FALSE(oVeto.m_aiAdded.empty());
  pBox->SetCallbacks(AInventoryComponent::Callbacks::GetDefault());
}

TEST_F(Inventories, ARefusedAdditionByNameLeavesNoUnitBehind)
{
  AInventoryComponent* pBag = MakeHolder(3);
  AVetoCallbacks oVeto;
  // Slots are free here, so the addition gets as far as spawning the plum before the callbacks
  // refuse it. A full bag, by contrast, refuses before anything is spawned.
  oVeto.m_bRefuseAdd = TTRUE;
  pBag->SetCallbacks(&oVeto);
  EXPECT_FALSE(pBag->AddItemByName(TPString8("plum"), 2));
  EXPECT_EQ(pBag->GetItemCount(), 0);
  EXPECT_EQ(pBag->GetNumSpareItems(), 4);
  UpdateUnits();
  EXPECT_EQ(LiveUnitsOfType("plum"), 0) << "the spawned unit is deleted";
  pBag->SetCallbacks(AInventoryComponent::Callbacks::GetDefault());
}

TEST_F(Inventories, ASavedInventoryComesBackWithNewUnits)
{
  AInventoryComponent* pBag = MakeHolder(3, {Item("egg", 4), Item("pear", 1)});
  AHackedQuickSave::Buffer oBuffer(512);
  pBag->SaveState(&oBuffer);
  // A marker behind the record: a load that read too little or too much would not find this value
  // next.
  oBuffer.WriteInt32(0x5EED);
  AUnit* pOldEgg = pBag->GetItem(0)->GetUnit();

  // The loader starts with other stacks and with 9 eggs of its own. Ending with 4 eggs, and
  // neither plum nor apple, shows that loading replaces the contents instead of merging them.
  AInventoryComponent* pLoaded = MakeHolder(3, {Item("plum", 2), Item("apple", 1), Item("egg", 9)}, "loader");
  oBuffer.SetCursor(0);
  pLoaded->LoadState(&oBuffer);
  EXPECT_EQ(oBuffer.ReadInt32(), 0x5EED) << "the record is read to its end";
  ASSERT_EQ(pLoaded->GetItemCount(), 2);
  EXPECT_EQ(pLoaded->GetItem(0)->GetTypeName(), TPString8("egg"));
  EXPECT_EQ(pLoaded->GetItem(0)->GetCount(), 4);
  EXPECT_EQ(pLoaded->GetItem(1)->GetTypeName(), TPString8("pear"));
  EXPECT_EQ(pLoaded->GetItem(1)->GetCount(), 1);
  EXPECT_NE(pLoaded->GetItem(0)->GetUnit(), pOldEgg);
  EXPECT_TRUE(IsStowed(pLoaded->GetItem(0)->GetUnit()));
  // The carrier is found again by type name, not by identity. The saved name is the first holder's
  // type, so the loaded egg points to that holder and not to the loader.
  EXPECT_EQ(pLoaded->GetItem(0)->GetUnit()->GetCarryableHelper()->GetCarrier(), pBag->GetUnit())
      << "the first live unit of the carrier's type";
  EXPECT_EQ(pLoaded->GetNumSpareItems(), 2);

  // Emptied and refilled outside a load, the record still counts what it
  // holds.
  pLoaded->RemoveAllItems();
  pLoaded->AddItemByName(TPString8("plum"), 1);
  AHackedQuickSave::Buffer oAgain(512);
  pLoaded->SaveState(&oAgain);
  oAgain.SetCursor(0);
  // The record opens with the number of stacks, so one plum stack reads back as 1.
  EXPECT_EQ(oAgain.ReadInt32(), 1);
}

TEST_F(Inventories, ADamagedRecordLoadsWhatFitsAndLogs)
{
  // MaxItems 1 gives two slots, fewer than the record below asks for.
  AInventoryComponent* pBag = MakeHolder(1);
  const size_t iWarnings = m_pLog->Lines(TUtil::LogType_Warning).size();

  // Five stacks for two slots, the second of a type that cannot be made.
  AHackedQuickSave::Buffer oBuffer(512);
  // The layout must match what LoadState reads: the number of stacks, then for each one its count,
  // the carrier's type name and the item's type name.
  oBuffer.WriteInt32(5);
  const char* apszTypes[] = {"egg", "nosuchstack", "pear", "plum", "apple"};
  for (const char* szType : apszTypes)
  {
    // 30 is above the stack limit, so the egg stack must come back as 20.
    oBuffer.WriteInt32(30);
    oBuffer.WriteString("farmer");
    oBuffer.WriteString(szType);
  }
  oBuffer.WriteInt32(0x5EED);
  oBuffer.SetCursor(0);
  pBag->LoadState(&oBuffer);
  EXPECT_EQ(oBuffer.ReadInt32(), 0x5EED) << "the skipped stacks are read past";
  // The egg takes the first slot, the unknown type takes none, and the pear gets the second. Plum
  // and apple find the bag full but are still read, which keeps the cursor right for whatever
  // follows.
  ASSERT_EQ(pBag->GetItemCount(), 2);
  EXPECT_EQ(pBag->GetItem(0)->GetTypeName(), TPString8("egg"));
  EXPECT_EQ(pBag->GetItem(0)->GetCount(), 20);
  EXPECT_EQ(pBag->GetItem(1)->GetTypeName(), TPString8("pear"));
  // The record's two faults, and the type the data lacks.
  EXPECT_EQ(m_pLog->Lines(TUtil::LogType_Warning).size(), iWarnings + 3);
  EXPECT_EQ(m_pLog->Count("missing unit type 'nosuchstack'"), 1);

  // A negative count, or one cut short, loads nothing and stops.
  for (TINT32 iCount : {-3, 1000000})
  {
    // The buffer holds nothing but the count, so a million stacks are promised and none follow.
    AHackedQuickSave::Buffer oBad(16);
    oBad.WriteInt32(iCount);
    oBad.SetCursor(0);
    pBag->LoadState(&oBad);
    // The bag held two stacks before this loop, so the bound also shows that a bad record does not
    // leave the old contents in place.
    EXPECT_LE(pBag->GetItemCount(), 1);
  }
}

}  // namespace
