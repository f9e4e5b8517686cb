// Leaving the gopher shop hands its inventory purchases to a real
// inventory: each as its own type, and one whose type the data lacks is
// refused with a log line, never swapped for another item.
#include "Game/Units/CarryTestSupport.h"
#include "MiniGame/GopherShop/AGopherShopGame.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Units/Components/AInventoryComponent.h"
#include "Units/Core/AUnitType.h"
#include "support/TGopherShopRecord.h"

using namespace carrytest;

namespace {

// Writable, since the record's name field is filled from a char*. Of these three names, only
// gs_seeds is also made as a unit type in the test.
char s_szSeeds[] = "gs_seeds";
char s_szHoney[] = "gs_honey";
char s_szNoType[] = "gs_nosuchgoods";

// An inventory row with unlimited stock on shelf 1, so that the test can buy the same item twice.
AGopherCostRecord InventoryRecord(char* a_szName, int a_iKey, int a_iCost)
{
  AGopherCostRecord oRecord = {};
  oRecord.m_pszName = a_szName;
  oRecord.m_iKind = AGopherCostRecord::KIND_INVENTORY;
  oRecord.m_iKey = a_iKey;
  oRecord.m_iCost = a_iCost;
  oRecord.m_iShelf = 1;
  oRecord.m_fScale = 1.0f;
  oRecord.m_iStockLimit = -1;
  return oRecord;
}

using AGopherShopHandOverTest = CarryTest;

}  // namespace

TEST_F(AGopherShopHandOverTest, InventoryPurchasesArriveAsTheirOwnItemsAndAMissingTypeIsRefused)
{
  testsupport::TGopherShopRecord oShop;
  APlayerProfileManager oProfiles;
  // Enough for everything bought below: two seeds at 5, one honey at 8 and one at 2 make 20.
  oProfiles.GetMainProfile()->SetPickups(100, TFALSE, TFALSE);
  // The apple is never bought. It is there as a type that a wrong substitution could pick, and its
  // count must stay 0. There is no type for gs_nosuchgoods, which is the case under test.
  for (const char* szItem : {"apple", "gs_seeds", "honeycomb"}) ASSERT_NE(MakeItemType(szItem), nullptr);
  PropertyBlock oData;
  // Room for four, and three items are due, so a full bag cannot be the reason for the refusal.
  oData.Add("MaxItems", PropertyValue::Int(4)).Add("CategoryName", PropertyValue::String("Bag"));
  AUnitType* pType = MakeTypeWith("farmer", "AMovableUnit", nullptr, "carrier", {{"AInventoryComponentData", oData}});
  AUnit* pPlayer = pType ? Spawn(pType) : nullptr;
  ASSERT_NE(pPlayer, nullptr);
  AInventoryComponentInterface* pBag = AInventoryComponentInterface::FindInventoryComponent(pPlayer);
  ASSERT_NE(pBag, nullptr);

  AGopherShopGame oGame;
  AGopherCostRecord aRecords[] = {InventoryRecord(s_szSeeds, 380, 5), InventoryRecord(s_szHoney, 381, 8), InventoryRecord(s_szNoType, 390, 2)};
  for (AGopherCostRecord& rRecord : aRecords) oGame.AddPriceListRecord(rRecord, nullptr);
  // Buys each item once and the seeds a second time, finding them by key so that their place on
  // the shelf does not matter.
  for (int iShelf = 0; iShelf < AGopherShopGame::NUM_SHELVES; iShelf++)
    for (int i = 0; i < oGame.GetShelf(iShelf).GetCount(); i++)
    {
      AGopherShopItem* pItem = oGame.GetShelf(iShelf).GetItem(i);
      oGame.Buy(pItem);
      if (pItem->GetKey() == 380) oGame.Buy(pItem);
    }
  // The second bag of seeds raises the number of its entry and adds no new one.
  ASSERT_EQ(oGame.GetNumPurchases(), 3);

  oGame.HandOverPurchases(pBag);
  EXPECT_EQ(pBag->GetCountOfType(TPString8("gs_seeds")), 2);
  // Bought as gs_honey, it arrives as honeycomb because of its key, 381.
  EXPECT_EQ(pBag->GetCountOfType(TPString8("honeycomb")), 1);
  EXPECT_EQ(pBag->GetCountOfType(TPString8("apple")), 0);
  EXPECT_EQ(pBag->GetCountOfType(TPString8("gs_nosuchgoods")), 0);
  // Exactly one line of each kind: the type is looked up once, and the refusal names the item and
  // how many were lost.
  EXPECT_EQ(m_pLog->Count("missing unit type 'gs_nosuchgoods'"), 1);
  EXPECT_EQ(m_pLog->Count("[inventory] refused 1 of 'gs_nosuchgoods': no unit type"), 1);
}
