// The gopher shop's rules over price-list records built here: what is
// offered and where, stock, requirements, the discount, the 20-per-item
// maximum, the bike-upgrade swap, selling at the offer, leaving's hand-over
// to the bikes and the shop's record in the quick save.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Fixtures/GopherShopWriter.h"
#include "Game/FSM/FSMTestSupport.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Helpers/ABikeManager.h"
#include "MiniGame/GopherShop/AGopherShopGame.h"
#include "MiniGame/GopherShop/AGopherShopInterface.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "support/TGopherShopRecord.h"
#include "support/TLogRecord.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

// Writable arrays, because ShopRecord takes a char* and a string literal does not convert to one.
// They are static, so the name and requirement pointers in a record stay good for the whole run.
char s_szShopDeco[] = "deco";
char s_szShopLamp[] = "lamp";
char s_szShopBike1[] = "bike_upgrade1";
char s_szShopBike2[] = "bike_upgrade2";
char s_szShopHoney[] = "honey";
char s_szShopNeeds[] = "lamp,nosuch";
// The same two names as above in the other order. The requirement test depends on that order,
// since one list passes and the other fails on it.
char s_szShopNeedsMissing[] = "nosuch,lamp";

// Builds one price-list row in memory, without a file. A stock of -1 means unlimited, and a null
// a_szRequirements means that the item needs nothing else bought first.
AGopherCostRecord ShopRecord(char* a_szName, int a_iKind, int a_iKey, int a_iCost, int a_iShelf, int a_iStock, char* a_szRequirements = nullptr)
{
  // Zeroes the fields that are not set below, so no test depends on leftover memory.
  AGopherCostRecord oRecord = {};
  oRecord.m_pszName = a_szName;
  oRecord.m_iKind = a_iKind;
  oRecord.m_iKey = a_iKey;
  oRecord.m_iCost = a_iCost;
  oRecord.m_iShelf = a_iShelf;
  oRecord.m_fScale = 1.0f;
  oRecord.m_pszRequirements = a_szRequirements;
  oRecord.m_iStockLimit = a_iStock;
  return oRecord;
}

// Holds a shop, the profile that pays for it and the price-list rows. The shop comes from a member
// initialiser, so it already exists when SetUp makes the profiles. It starts without items, and
// each test fills it through Add or a file.
class AGopherShopGameTest : public fsmtest::FSMTest
{
protected:
  void SetUp() override
  {
    FSMTest::SetUp();
    m_pProfiles = std::make_unique<APlayerProfileManager>();
    // Every test starts with 1000, and the expected balances below count from there.
    SetMoney(1000);
  }
  // Takes things down in the reverse order of use: the record, the shop, then the profiles the
  // shop charges, and the base fixture last.
  void TearDown() override
  {
    m_oShop.Clear();
    m_pGame.reset();
    m_pProfiles.reset();
    FSMTest::TearDown();
  }
  // Keeps its own copy of the rows and passes them on by reference, because the shop can write a
  // key back into the row. A test reads the changed row from m_aRecords. Calling it again replaces
  // that copy, but the shop keeps the items it already has.
  void Add(std::vector<AGopherCostRecord> a_aRecords)
  {
    m_aRecords = a_aRecords;
    for (AGopherCostRecord& rRecord : m_aRecords) m_pGame->AddPriceListRecord(rRecord, nullptr);
  }
  // Looks through the shelves only and returns the first item with the key. Held items are not
  // found here but through GetHeldItem. Null means the item is not on offer, which several tests
  // check for.
  AGopherShopItem* Find(int a_iKey)
  {
    for (int iShelf = 0; iShelf < AGopherShopGame::NUM_SHELVES; iShelf++)
      for (int i = 0; i < m_pGame->GetShelf(iShelf).GetCount(); i++)
        if (m_pGame->GetShelf(iShelf).GetItem(i)->GetKey() == a_iKey) return m_pGame->GetShelf(iShelf).GetItem(i);
    return nullptr;
  }
  int Money() { return m_pProfiles->GetMainProfile()->GetDisplayedPickups(); }
  void SetMoney(int a_iMoney) { m_pProfiles->GetMainProfile()->SetPickups(a_iMoney, TFALSE, TFALSE); }
  // Reads the shop's purchase list, not the count on the item. The answer -99 means that the list
  // has no entry for the key, which a test can tell apart from an entry with the number 0.
  int NumBought(int a_iKey)
  {
    AGopherShopPurchase oRecord;
    return m_pGame->FindPurchase(a_iKey, &oRecord) ? oRecord.m_iNumBought : -99;
  }

  std::unique_ptr<APlayerProfileManager> m_pProfiles;
  std::unique_ptr<AGopherShopGame> m_pGame = std::make_unique<AGopherShopGame>();
  std::vector<AGopherCostRecord> m_aRecords;
  testsupport::TGopherShopRecord m_oShop;
};

}  // namespace

// Each refused row has its own reason: 500 has stock 0, 501 is of kind 5, 313 is a key that is not
// offered, and 502 names shelf 7. Honey is of kind 3, so it goes to the held items in spite of its
// stock of 0.
TEST_F(AGopherShopGameTest, TheShelvesTakeOfferedRecordsOnly)
{
  Add({ShopRecord(s_szShopDeco, 0, -1, 10, 1, -1), ShopRecord(s_szShopLamp, 0, 500, 10, 1, 0), ShopRecord(s_szShopLamp, 5, 501, 10, 2, 3),
       ShopRecord(s_szShopBike2, 4, 313, 10, 0, 1), ShopRecord(s_szShopHoney, 3, 381, 5, 3, 0), ShopRecord(s_szShopLamp, 2, 502, 10, 7, 1)});
  // Key -1 is shown as 101, and written back into the record.
  EXPECT_EQ(m_aRecords[0].m_iKey, 101);
  ASSERT_NE(Find(101), nullptr);
  EXPECT_EQ(m_pGame->GetShelf(1).GetCount(), 1);
  // Never offered, or on a shelf that does not exist.
  for (int iKey : {500, 501, 313, 502}) EXPECT_EQ(Find(iKey), nullptr) << iKey;
  // A held item with stock 0 is kept for selling: the player carries none.
  ASSERT_EQ(m_pGame->GetNumHeldItems(), 1);
  EXPECT_EQ(m_pGame->GetHeldItem(0)->GetBought(), -1);
  EXPECT_EQ(m_pGame->GetNumPurchases(), 0);

  // An unlimited stock never sells out.
  AGopherShopItem* pDeco = Find(101);
  // AddBought changes the item directly and bypasses Buy, so 30 can go past the maximum of 20 that
  // Buy keeps. The remaining number stays at -1, the mark of an unlimited stock, and does not
  // count down.
  for (int i = 0; i < 30; i++) pDeco->AddBought();
  EXPECT_EQ(pDeco->GetRemaining(), -1);
  EXPECT_FALSE(pDeco->IsSoldOut());
}

// Names are checked from left to right, and the first one decides. "lamp,nosuch" passes as soon as
// the lamp is bought, without reaching the unknown name, while "nosuch,lamp" fails at once
// although the lamp is bought.
TEST_F(AGopherShopGameTest, RequirementsPassAtTheFirstBoughtNameAndFailAtAMissingOne)
{
  Add({ShopRecord(s_szShopLamp, 0, 500, 10, 1, 1), ShopRecord(s_szShopDeco, 0, 501, 10, 2, 1, s_szShopNeeds),
       ShopRecord(s_szShopDeco, 0, 502, 10, 2, 1, s_szShopNeedsMissing)});
  AGopherShopItem* pLamp = Find(500);
  AGopherShopItem* pFirst = Find(501);
  AGopherShopItem* pMissingFirst = Find(502);
  ASSERT_EQ(pFirst->GetNumRequirements(), 2);
  EXPECT_FALSE(m_pGame->AreRequirementsMet(pFirst));
  // Raises the count on the item itself, with no Buy and no money spent, so the requirement check
  // must be reading the items' own counts.
  pLamp->AddBought();
  EXPECT_TRUE(m_pGame->AreRequirementsMet(pFirst));
  EXPECT_FALSE(m_pGame->AreRequirementsMet(pMissingFirst));
  // An item without requirements always passes.
  EXPECT_TRUE(m_pGame->AreRequirementsMet(pLamp));
}

TEST_F(AGopherShopGameTest, RequirementTextsSplitAtCommasWithinTheirLimits)
{
  struct Case
  {
    std::string oText;
    std::vector<std::string> aNames;
  };
  // Longer than one name may be: of the 140 characters, 127 are kept.
  const std::string oLong(140, 'x');
  std::string oTwelve;
  // Makes "a,b,c" and so on up to "l", each with a comma after it. The pop_back below drops the
  // last comma, so that the text holds twelve plain names.
  for (int i = 0; i < 12; i++) oTwelve += std::string(1, char('a' + i)) + ",";
  oTwelve.pop_back();
  // The edge cases: an empty text gives no names, a comma at the very end stays part of the last
  // name ("b,"), an overlong name is cut, and of twelve names the twelfth is dropped.
  for (const Case& rCase : {Case{"", {}}, Case{"a", {"a"}}, Case{"a,b", {"a", "b"}}, Case{"a,b,", {"a", "b,"}}, Case{oLong, {oLong.substr(0, 127)}},
                            Case{oTwelve, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}}})
  {
    AGopherShopItem oItem;
    oItem.SetRequirements(rCase.oText.c_str());
    // An ASSERT, because the loop below indexes aNames by the item's count and would run past its
    // end if the two differed.
    ASSERT_EQ(oItem.GetNumRequirements(), int(rCase.aNames.size())) << rCase.oText;
    for (int i = 0; i < oItem.GetNumRequirements(); i++) EXPECT_STREQ(oItem.GetRequirement(i).GetCString(), rCase.aNames[i].c_str());
  }
}

// Buying key 896 turns the discount on. A cost of 15 then becomes 13, but 896 itself stays at 15,
// and a cost of 1 stays 1 instead of dropping to 0.
TEST_F(AGopherShopGameTest, TheDiscountTruncatesAndSparesItsExemptions)
{
  Add({ShopRecord(s_szShopDeco, 0, 500, 15, 1, -1), ShopRecord(s_szShopLamp, 0, 896, 15, 1, 1), ShopRecord(s_szShopBike1, 4, 313, 15, 0, 1),
       ShopRecord(s_szShopLamp, 0, 502, 1, 1, -1)});
  EXPECT_EQ(m_pGame->GetPrice(Find(500)), 15);
  m_pGame->Buy(Find(896));
  ASSERT_TRUE(m_pGame->HasDiscount());
  EXPECT_EQ(m_pGame->GetPrice(Find(500)), 13);
  EXPECT_EQ(m_pGame->GetPrice(Find(896)), 15);
  EXPECT_EQ(m_pGame->GetPrice(Find(502)), 1);
  // Key 313 is not put on a shelf, so Find cannot return it. The exemption is therefore asked
  // about an item built by hand.
  AGopherShopItem oUpgrade;
  oUpgrade.SetKey(TPString8("bike"), 313);
  oUpgrade.SetCost(15);
  EXPECT_TRUE(AGopherShopGame::IsDiscountExempt(&oUpgrade, 15));
  // Taken after 896 was paid for, so the difference shows the second purchase alone: 13, the
  // discounted price, and not the cost of 15.
  const int iBefore = Money();
  m_pGame->Buy(Find(500));
  EXPECT_EQ(Money(), iBefore - 13);
}

// Checks the three limits one at a time, each set up so that the other two cannot be what stops
// the purchase.
TEST_F(AGopherShopGameTest, BuyingCountsChargesAndStopsAtStockMoneyAndTwenty)
{
  Add({ShopRecord(s_szShopDeco, 0, 500, 10, 1, 2), ShopRecord(s_szShopLamp, 0, 501, 10, 1, -1)});
  AGopherShopItem* pDeco = Find(500);
  m_pGame->Buy(pDeco);
  m_pGame->Buy(pDeco);
  // The third call meets a stock of 2 and changes nothing: 1000 - 2 * 10 leaves 980.
  m_pGame->Buy(pDeco);
  EXPECT_EQ(pDeco->GetBought(), 2);
  EXPECT_EQ(NumBought(500), 2);
  EXPECT_EQ(Money(), 980);
  EXPECT_TRUE(m_pGame->HasBoughtSomething());
  // Twenty in the record block an unlimited item.
  AGopherShopItem* pLamp = Find(501);
  // With 980 in hand, 25 lamps at 10 each could be paid for and the stock is unlimited, so only
  // the maximum of 20 can end this.
  for (int i = 0; i < 25; i++) m_pGame->Buy(pLamp);
  EXPECT_EQ(NumBought(501), 20);
  EXPECT_TRUE(m_pGame->IsAtMaximum(pLamp));
  SetMoney(5);
  AGopherShopItem* pNone = Find(500);
  // Puts the item back in stock, so that the 5 in hand against a price of 10 is the only thing
  // left to refuse the purchase.
  pNone->SetBought(0);
  m_pGame->Buy(pNone);
  EXPECT_EQ(pNone->GetBought(), 0);
  EXPECT_EQ(Money(), 5);
}

// Only one bike upgrade is kept at a time. Buying 311 sets the count of 310 back to 0, so it is no
// longer sold out, and removes its purchase entry altogether, hence -99 and a single purchase
// left.
TEST_F(AGopherShopGameTest, ASecondBikeUpgradeGivesTheFirstBack)
{
  Add({ShopRecord(s_szShopBike1, 4, 310, 50, 0, 1), ShopRecord(s_szShopBike2, 4, 311, 50, 0, 1)});
  m_pGame->Buy(Find(310));
  ASSERT_TRUE(Find(310)->IsSoldOut());
  m_pGame->Buy(Find(311));
  EXPECT_EQ(Find(310)->GetBought(), 0);
  EXPECT_EQ(Find(311)->GetBought(), 1);
  EXPECT_EQ(NumBought(310), -99);
  EXPECT_EQ(NumBought(311), 1);
  EXPECT_EQ(m_pGame->GetNumPurchases(), 1);
}

// Each unit sold pays cost times multiplier. Three honeys at 7 with the offer's 2 bring 42, so
// 1000 becomes 1042.
TEST_F(AGopherShopGameTest, SellingAtTheOfferPaysTwiceTheCostForEach)
{
  Add({ShopRecord(s_szShopHoney, 3, 381, 7, 0, -1), ShopRecord(s_szShopLamp, 3, 400, 7, 0, -1)});
  // Held items keep the order in which their rows were added, so honey is 0 and the lamp is 1.
  AGopherShopItem* pHoney = m_pGame->GetHeldItem(0);
  pHoney->SetBought(5);
  m_pGame->SetOfferIndex(9);
  EXPECT_EQ(AGopherShopInterface::GetOffer(9).m_iKey, 381);
  EXPECT_EQ(m_pGame->GetOfferMultiplier(pHoney), 2);
  m_pGame->Sell(pHoney, 3);
  EXPECT_EQ(Money(), 1000 + 3 * 2 * 7);
  EXPECT_EQ(pHoney->GetBought(), 2);
  // Not today's offer: the cost once; never more than are held.
  AGopherShopItem* pOther = m_pGame->GetHeldItem(1);
  pOther->SetBought(1);
  // Asks for four with one held: a single lamp is paid for at 7, and the count ends at 0, not
  // below.
  m_pGame->Sell(pOther, 4);
  EXPECT_EQ(Money(), 1042 + 7);
  EXPECT_EQ(pOther->GetBought(), 0);
}

// Key 311 adds flag 1 to the bikes' variant flags and leaves the flags already set as they were.
// The bike manager is not passed in, but it must exist before the hand-over.
TEST_F(AGopherShopGameTest, LeavingSetsTheUpgradesBitAndHandsOverOnce)
{
  ABikeManager oBikes;
  const TUINT32 uiBefore = oBikes.GetVariantFlags();
  Add({ShopRecord(s_szShopBike2, 4, 311, 50, 0, 1), ShopRecord(s_szShopDeco, 1, 600, 5, 2, -1)});
  m_pGame->Buy(Find(311));
  // No inventory is given, which is enough here because the only purchase is a bike upgrade.
  m_pGame->HandOverPurchases(nullptr);
  EXPECT_EQ(oBikes.GetVariantFlags(), uiBefore | ABikeManager::GetVariantFlag(1));
  // Key 381 goes into the inventory under another name than the shop's, while other keys keep the
  // name they have in the list.
  EXPECT_EQ(AGopherShopGame::GetInventoryName(TPString8("honey"), 381), std::string("honeycomb"));
  EXPECT_STREQ(AGopherShopGame::GetInventoryName(TPString8("lamp"), 5), "lamp");
  m_pGame->Leave();
  ASSERT_TRUE(m_pGame->HasLeft());
  // The record is written and marked valid; a second leave does nothing.
  EXPECT_EQ(AGopherShopInterface::GetNumBought(311), 1);
  // Empties the saved record first, so that a second write by Leave would show up as a 1 again.
  AGopherShopInterface::RemoveAllBoughtItems();
  m_pGame->Leave();
  EXPECT_EQ(AGopherShopInterface::GetNumBought(311), 0);
}

// Purchases of kind 1, here key 501, are left out of the record, so three purchases go in and two
// come back. Key 777 belongs to no item but survives with its number.
TEST_F(AGopherShopGameTest, TheRecordRoundTripsAndKeepsKeysNoItemHas)
{
  Add({ShopRecord(s_szShopDeco, 0, 500, 10, 1, 5), ShopRecord(s_szShopLamp, 1, 501, 10, 1, 5), ShopRecord(s_szShopHoney, 3, 381, 7, 0, -1)});
  m_pGame->Buy(Find(500));
  m_pGame->Buy(Find(500));
  m_pGame->Buy(Find(501));
  AGopherShopPurchase oUnknown;
  oUnknown.m_iKey = 777;
  oUnknown.m_iNumBought = 4;
  m_pGame->AddPurchase(oUnknown);
  m_pGame->SetOfferIndex(3);
  AHackedQuickSave::Buffer oBuffer(1024);
  m_pGame->SaveState(oBuffer);
  // Kinds 0, 4 and 5 only (an unknown key keeps kind 0): 10 + 2 pairs.
  EXPECT_EQ(oBuffer.GetCursor(), 10u + 2u * 8u);

  AGopherShopGame oLoaded;
  // The cursor stands behind the last byte written, so it must go back to the start before
  // loading.
  oBuffer.SetCursor(0);
  oLoaded.LoadState(oBuffer);
  EXPECT_EQ(oLoaded.GetOfferIndex(), 3);
  ASSERT_EQ(oLoaded.GetNumPurchases(), 2);
  EXPECT_EQ(oLoaded.GetPurchase(0).m_iKey, 500);
  EXPECT_EQ(oLoaded.GetPurchase(0).m_iNumBought, 2);
  EXPECT_EQ(oLoaded.GetPurchase(1).m_iKey, 777);
  EXPECT_EQ(oLoaded.GetPurchase(1).m_iNumBought, 4);
  // The loaded numbers reach the items of the price list.
  std::vector<AGopherCostRecord> aRecords = {ShopRecord(s_szShopDeco, 0, 500, 10, 1, 5)};
  // The row is added after the load, so the new item takes its count of 2 from the purchases
  // already read.
  oLoaded.AddPriceListRecord(aRecords[0], nullptr);
  EXPECT_EQ(oLoaded.GetShelf(1).GetItem(0)->GetBought(), 2);
}

// The number of pairs read is the smallest of the claimed count, 100, and what fits behind the 10
// bytes of header. A size of 60 leaves 50 bytes, which is six whole pairs of 8, and a size of 20
// leaves one. An offer of 200 is past the table and loads as 255, while 14, its last row, is kept.
TEST_F(AGopherShopGameTest, ADamagedRecordLoadsWhatTheBufferHoldsWithALogLine)
{
  testsupport::TLogRecord oLog;
  struct Case
  {
    unsigned uiOffer;
    unsigned uiCount;
    unsigned uiSize;
    int iPurchases;
    int iOffer;
  };
  for (const Case& rCase : {Case{200, 3, 1024, 3, 255}, Case{14, 0xFFFFFFFFu, 1024, 100, 14}, Case{1, 40, 60, 6, 1}, Case{1, 3, 20, 1, 1}})
  {
    AHackedQuickSave::Buffer oBuffer(rCase.uiSize);
    // The header in the order LoadState reads it: offer (1 byte), count (4), discount flag (1) and
    // one more number (4), 10 bytes in all.
    oBuffer.WriteUInt8(TUINT8(rCase.uiOffer));
    oBuffer.WriteUInt32(rCase.uiCount);
    oBuffer.WriteBool(true);
    oBuffer.WriteUInt32(0);
    // 200 pairs are more than the largest buffer holds, so the limits in the load decide the
    // result, not the amount written here.
    for (unsigned i = 0; i < 200; i++) oBuffer.WriteUInt32(1 + i).WriteInt32(1);
    oBuffer.SetCursor(0);
    AGopherShopGame oGame;
    oGame.LoadState(oBuffer);
    EXPECT_EQ(oGame.GetNumPurchases(), rCase.iPurchases) << rCase.uiCount << " in " << rCase.uiSize;
    EXPECT_EQ(oGame.GetOfferIndex(), rCase.iOffer);
  }
  EXPECT_TRUE(oLog.Saw("only 100 are read"));
}

TEST_F(AGopherShopGameTest, ThePriceListFileFillsTheShelvesAndADamagedOneLeavesThemEmpty)
{
  const std::vector<fixtures::PriceListRecord> aRecords = {{"deco_lamp", 0, -1, 20, 1}, {"seed_bag", 1, 400, 5, 2, 10, "deco_lamp"},
                                                           {"honey", 3, 381, 7, 3, 0}, {"never", 5, 500, 1, 1, 1}};
  // WritePriceList runs twice, and the first result lives until the end of this statement, long
  // enough for the string to copy its bytes. Both calls get the same rows, so the size fits the
  // data.
  testsupport::TTempFolder::WriteFile("pricelist.kvz", std::string(reinterpret_cast<const char*>(fixtures::WritePriceList(aRecords).data()),
                                                                   fixtures::WritePriceList(aRecords).size()));
  ASSERT_TRUE(m_pGame->LoadPriceList("pricelist.kvz"));
  ASSERT_NE(Find(101), nullptr);
  EXPECT_EQ(Find(400)->GetRequirement(0), TPString8("deco_lamp"));
  EXPECT_EQ(m_pGame->GetNumHeldItems(), 1);
  EXPECT_EQ(Find(500), nullptr);
  // Only the lamp counts as available: the seed bag still waits for it to be bought.
  EXPECT_EQ(m_pGame->CountAvailable(), 1);

  testsupport::TLogRecord oLog;
  std::vector<fixtures::PriceListRecord> aBad = aRecords;
  // Spoils the name of the seed bag alone. The file still counts as read, and only that row is
  // lost, which leaves the lamp as the one shelf item.
  aBad[1].oBadName = 0x7FFFFFF0u;
  const std::vector<uint8_t> aBadBytes = fixtures::WritePriceList(aBad);
  // Claims 50 rows but holds four. The load fails, and even the four good rows are not kept.
  const std::vector<uint8_t> aLong = fixtures::WritePriceList(aRecords, 50);
  const std::vector<uint8_t> aFull = fixtures::WritePriceList(aRecords);
  struct Case
  {
    std::vector<uint8_t> aBytes;
    bool bRead;
    int iItems;
  };
  for (const Case& rCase : {Case{aBadBytes, true, 1}, Case{aLong, false, 0}, Case{std::vector<uint8_t>(aFull.begin(), aFull.begin() + aFull.size() / 2), false, 0},
                            Case{{}, false, 0}})
  {
    testsupport::TTempFolder::WriteFile("damaged.kvz", std::string(rCase.aBytes.begin(), rCase.aBytes.end()));
    // A new shop for each case, so that no items carry over from the one before.
    AGopherShopGame oShop;
    EXPECT_EQ(oShop.LoadPriceList("damaged.kvz"), rCase.bRead);
    int iItems = 0;
    for (int iShelf = 0; iShelf < AGopherShopGame::SELL_SHELF; iShelf++) iItems += oShop.GetShelf(iShelf).GetCount();
    EXPECT_EQ(iItems, rCase.iItems);
  }
  EXPECT_TRUE(oLog.Saw("AGopherShopGame"));

  // A count past what the shelves and the held items take: that many
  // records are read, the rest of the file all the same.
  const int iMost = AShopItemCarousel::MAX_ITEMS * (AGopherShopGame::NUM_SHELVES - 1) + AGopherShopGame::MAX_HELD_ITEMS;
  // Holds exactly iMost rows while claiming 2147483647. All of them are honey, which goes to the
  // held items only, so these fill to their maximum and the surplus is dropped.
  const std::vector<uint8_t> aHuge = fixtures::WritePriceList(std::vector<fixtures::PriceListRecord>(size_t(iMost), aRecords[2]), 0x7FFFFFFF);
  testsupport::TTempFolder::WriteFile("huge.kvz", std::string(aHuge.begin(), aHuge.end()));
  AGopherShopGame oHuge;
  EXPECT_TRUE(oHuge.LoadPriceList("huge.kvz"));
  EXPECT_TRUE(oLog.Saw("2147483647 price list records, " + std::to_string(iMost) + " kept"));
  EXPECT_EQ(oHuge.GetNumHeldItems(), AGopherShopGame::MAX_HELD_ITEMS);
}
