// The gopher shop's record in quick-save buffer 3 as the rest of the game
// reads it: numbers bought, the completion share, emptying it, the offer
// table, a damaged record, and the two script functions.
#include <gtest/gtest.h>

#include "FSM/AFunctionRef.h"
#include "Game/FSM/FSMTestSupport.h"
#include "MiniGame/GopherShop/AGopherShopInterface.h"
#include "Plugins/PPropertyParser/PPropertyValueArray.h"
#include "support/TClassInitialisationScope.h"
#include "support/TGopherShopRecord.h"
#include "support/TLogRecord.h"

using namespace Vorlen;

namespace {

// Reads the record through the static functions the rest of the game uses. No shop object exists
// here; m_oShop writes the record's bytes.
class AGopherShopInterfaceTest : public fsmtest::FSMTest
{
protected:
  void SetUp() override
  {
    FSMTest::SetUp();
    TGetClass(AGopherShopInterface).Initialize();
  }

  // (key, 1) pairs for keys from a_iFirst on.
  static std::vector<std::pair<int, int>> Keys(int a_iFirst, int a_iCount)
  {
    std::vector<std::pair<int, int>> aPairs;
    for (int i = 0; i < a_iCount; i++) aPairs.emplace_back(a_iFirst + i, 1);
    return aPairs;
  }
  // Calls a function by name, as a script would. The name may be bare or carry the class name in
  // front, and the tests use both. A failed lookup or call is reported, and an empty result is
  // returned so that the test goes on.
  PPropertyValue CallScript(const char* a_szName, std::vector<PPropertyValue> a_aArgs)
  {
    AFunctionRef oRef;
    EXPECT_TRUE(oRef.Find(TPString8("agophershopinterface"), TPString8(a_szName))) << a_szName;
    PProperties::PPropertyValueArray oArgs(a_aArgs.data(), TINT32(a_aArgs.size()));
    PPropertyValue oResult;
    ATaggedObjectRef oContext;
    EXPECT_TRUE(oRef.Invoke(&oContext, &oResult, oArgs)) << a_szName;
    return oResult;
  }

  testsupport::TClassInitialisationScope m_oClasses{&TGetClass(AGopherShopInterface)};
  testsupport::TGopherShopRecord m_oShop;
};

}  // namespace

// Key 400 appears twice, and the first number, 3, wins over the 7. Key 947 is in the record with
// the number 0, which does not count as bought.
TEST_F(AGopherShopInterfaceTest, NumbersComeFromTheFirstPairOfTheKeyAndOnlyFromAValidRecord)
{
  EXPECT_EQ(AGopherShopInterface::GetNumBought(400), 0);
  m_oShop.Write({{400, 3}, {947, 0}, {400, 7}});
  EXPECT_EQ(AGopherShopInterface::GetNumBought(400), 3);
  EXPECT_TRUE(AGopherShopInterface::HasBought(400));
  EXPECT_FALSE(AGopherShopInterface::HasBought(947));
  EXPECT_EQ(AGopherShopInterface::GetNumBought(401), 0);
  // Marked not valid (the player is in the shop): nothing bought.
  AGopherShopInterface::GetSaveBuffer()->SetFull(false);
  EXPECT_EQ(AGopherShopInterface::GetNumBought(400), 0);
  EXPECT_EQ(AGopherShopInterface::GetCompletionPercent(), 0);
}

// A number beyond what the barn and the inventory add to is refused by its
// key and reads 0, in every reader of the record.
TEST_F(AGopherShopInterfaceTest, ANumberBeyondWhatItsReadersAddToReadsZero)
{
  testsupport::TLogRecord oLog;
  m_oShop.Write({{400, 2147483632}, {401, -3}, {402, 999}});
  EXPECT_EQ(AGopherShopInterface::GetNumBought(400), 0);
  EXPECT_EQ(AGopherShopInterface::GetNumBought(401), 0);
  EXPECT_EQ(AGopherShopInterface::GetNumBought(402), 999);
  EXPECT_TRUE(oLog.Saw("the shop's record holds 2147483632 of key 400, not 0 to 999: refused"));
  TINT32 aiKeys[3] = {}, aiNumbers[3] = {};
  // A refused number does not remove its pair: all three pairs are returned, and key 400 keeps its
  // place with a 0.
  ASSERT_EQ(AGopherShopInterface::GetPairs(aiKeys, aiNumbers, 3), 3);
  EXPECT_EQ(aiKeys[0], 400);
  EXPECT_EQ(aiNumbers[0], 0);
  EXPECT_EQ(aiNumbers[2], 999);
}

// 47 counted keys make 100 percent, and the result is not capped: 48 * 100 / 47 gives 102. Keys
// 310 to 313 and 896 are left out.
TEST_F(AGopherShopInterfaceTest, CompletionCountsPairsOfItemsWhateverTheirNumber)
{
  struct Case
  {
    std::vector<std::pair<int, int>> aPairs;
    int iPercent;
  };
  std::vector<std::pair<int, int>> aWithOthers = Keys(1, 47);
  for (int iKey : {310, 311, 312, 313, 896}) aWithOthers.emplace_back(iKey, 1);
  // The share counts pairs, not amounts, so 47 keys with the number 0 still give 100.
  std::vector<std::pair<int, int>> aZeros = Keys(1, 47);
  for (auto& rPair : aZeros) rPair.second = 0;
  for (const Case& rCase : {Case{Keys(1, 47), 100}, Case{Keys(1, 48), 102}, Case{aWithOthers, 100}, Case{aZeros, 100}, Case{Keys(310, 4), 0}})
  {
    m_oShop.Write(rCase.aPairs);
    EXPECT_EQ(AGopherShopInterface::GetCompletionPercent(), rCase.iPercent) << rCase.aPairs.size();
  }
}

TEST_F(AGopherShopInterfaceTest, RemovingEverythingLeavesNothingBoughtAlsoThroughTheScript)
{
  m_oShop.Write({{400, 2}, {1, 1}});
  EXPECT_EQ(CallScript("agophershopinterface::getnumbought", {PPropertyValue(400)}).GetInteger(), 2);
  EXPECT_TRUE(CallScript("removeallboughtitems", {}).GetBoolean());
  EXPECT_FALSE(AGopherShopInterface::HasBought(400));
  EXPECT_EQ(AGopherShopInterface::GetCompletionPercent(), 0);
  const AHackedQuickSave::Buffer* pBuffer = AGopherShopInterface::GetSaveBuffer();
  EXPECT_FALSE(pBuffer->IsFull());
  // Removing clears every byte as well as the mark, so no old pair can return if the buffer is
  // marked full again.
  for (TUINT32 i = 0; i < pBuffer->GetSize(); i++) ASSERT_EQ(pBuffer->GetData()[i], 0) << i;
}

// Pairs take 8 bytes each behind a 10-byte header: a buffer of 410 holds (410 - 10) / 8 = 50. One
// of 4 bytes is smaller than the header and gives 0, not a huge unsigned number.
TEST_F(AGopherShopInterfaceTest, AnOverlongPairCountIsBoundedByTheBufferAndTheRecords)
{
  EXPECT_EQ(AGopherShopInterface::ClampPairCount(40, 1024), 40u);
  EXPECT_EQ(AGopherShopInterface::ClampPairCount(0xFFFFFFFFu, 1024), 100u);
  EXPECT_EQ(AGopherShopInterface::ClampPairCount(100, 410), 50u);
  EXPECT_EQ(AGopherShopInterface::ClampPairCount(3, 4), 0u);
  // A record claiming every pair: the 100 read hold 100 counted keys.
  testsupport::TLogRecord oLog;
  m_oShop.Write(Keys(1, 100));
  AHackedQuickSave::Buffer* pBuffer = AGopherShopInterface::GetSaveBuffer();
  // Skips the offer byte, so that the next write replaces the pair count and nothing else.
  pBuffer->SetCursor(1);
  pBuffer->WriteUInt32(0xFFFFFFFFu);
  // 100 keys against 47 give 10000 / 47, cut to 212.
  EXPECT_EQ(AGopherShopInterface::GetCompletionPercent(), 212);
  // No pair has this key, so the search goes through all the pairs it may read and must still stay
  // inside the buffer.
  EXPECT_EQ(AGopherShopInterface::GetNumBought(-1), 0);
  EXPECT_FALSE(pBuffer->HasOverrun());
  EXPECT_TRUE(oLog.Saw("only 100 are read"));
}

// Text ids 1742 to 1756 span the 15 rows. From 15 up to 255, the largest index a byte can hold,
// the key is -1, which matches no item on offer.
TEST_F(AGopherShopInterfaceTest, TheOfferTableHasFifteenRowsAndNothingBeyond)
{
  EXPECT_EQ(AGopherShopInterface::GetOffer(0).m_iTextId, 1742);
  EXPECT_EQ(AGopherShopInterface::GetOffer(0).m_iKey, 383);
  EXPECT_EQ(AGopherShopInterface::GetOffer(14).m_iTextId, 1756);
  EXPECT_EQ(AGopherShopInterface::GetOffer(14).m_iKey, 400);
  for (int iIndex : {15, 100, 254, 255}) EXPECT_EQ(AGopherShopInterface::GetOffer(TUINT8(iIndex)).m_iKey, -1) << iIndex;
}
