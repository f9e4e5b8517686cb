// The night barn's item table over a price list: the fixed furniture, the
// dance floor and stage, the booths, what is owned and shown, replaced
// areas, the vase and booth-decoration rules, the models each item loads,
// renumbered names, and a table or price list past its bounds.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/GopherShopWriter.h"
#include "MiniGame/BarnExplore/ABarnItems.h"
#include "support/TAssertCounter.h"
#include "support/TFileScope.h"
#include "support/TLogRecord.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

std::map<int, int> g_oBarnBought;

TINT32 BarnItemsNumBought(TINT32 a_iKey)
{
  auto it = g_oBarnBought.find(a_iKey);
  return it == g_oBarnBought.end() ? 0 : it->second;
}

fixtures::PriceListRecord Decoration(const char* a_szArea, int a_iKey, const char* a_szAdd, const char* a_szSub = "", int a_iMax = 1,
                                     const char* a_szReplaced = "")
{
  fixtures::PriceListRecord oRecord{a_szArea, 0, a_iKey, 10, 0, a_iMax};
  oRecord.oAddModel = a_szAdd;
  oRecord.oSubModel = a_szSub;
  oRecord.oReplacedArea = a_szReplaced;
  return oRecord;
}

class ABarnItemsTest : public ::testing::Test
{
protected:
  ABarnItemsTest()
  {
    g_oBarnBought.clear();
    m_pTable->SetNumBought(&BarnItemsNumBought);
  }
  ~ABarnItemsTest() override { g_oBarnBought.clear(); }
  static std::vector<fixtures::PriceListRecord> PriceList()
  {
    return {Decoration("in_jukebox", 947, "bn_jukebox_add", "bn_jukebox_sub"),
            Decoration("in_vase", 958, "bn_vase"),
            Decoration("in_booths", 966, ""),
            Decoration("in_neon", 970, "bn_neon_add", "", 1, "in_mirror"),
            Decoration("in_stools", 971, "bn_stool_1_add", "bn_stool_1_sub", 3),
            Decoration("in_held", 300, "bn_held"),
            Decoration("in_saloon_again", 928, "bn_other_bar")};
  }
  bool Build(const std::vector<fixtures::PriceListRecord>& a_rRecords, std::optional<int32_t> a_oDeclared = std::nullopt)
  {
    std::vector<fixtures::PriceListRecord> aRecords = a_rRecords;
    for (fixtures::PriceListRecord& rRecord : aRecords)
      if (rRecord.oName == "in_held") rRecord.iKind = 3;
    fixtures::KVZWriter oWriter;
    fixtures::AddPriceList(oWriter, aRecords, a_oDeclared);
    oWriter.WriteFile("prices.kvz");
    return m_pTable->BuildFromPriceList("prices.kvz");
  }
  std::vector<std::string> Models(TINT32 a_iKey)
  {
    std::vector<std::string> aNames;
    const BarnItem* pItem = m_pTable->FindItem(a_iKey);
    if (!pItem) return {"<no item>"};
    TPString8 aModels[BarnItem::MAX_MODELS];
    const TINT32 iCount = pItem->GetModelNames(aModels, BarnItem::MAX_MODELS);
    for (TINT32 i = 0; i < iCount; i++) aNames.push_back(aModels[i].GetCString());
    return aNames;
  }

  testsupport::TTempFolder m_oFolder;
  testsupport::TFileScope m_oFiles;
  testsupport::TAssertCounter m_oAsserts;
  std::unique_ptr<ABarnItemTable> m_pTable = std::make_unique<ABarnItemTable>();
};

}  // namespace

TEST_F(ABarnItemsTest, DanceFloorAndStageOnlyWhenTheJukeboxOrTheBandIsBought)
{
  const std::map<int, int> aCases[] = {{}, {{947, 1}}, {{929, 2}}, {{930, 1}}};
  for (const std::map<int, int>& rBought : aCases)
  {
    g_oBarnBought = rBought;
    ASSERT_TRUE(Build(PriceList()));
    const bool bExpected = rBought.count(947) || rBought.count(929);
    EXPECT_EQ(m_pTable->HasDanceFloor(), bExpected);
    EXPECT_EQ(m_pTable->FindItem(ABarnItemTable::KEY_DANCE_FLOOR) != nullptr, bExpected);
    EXPECT_EQ(Models(ABarnItemTable::KEY_STAGE), std::vector<std::string>{bExpected ? "bn_stage_add" : "bn_stage_sub"});
  }
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(ABarnItemsTest, BandPlaysOnWeekdaysFourAndFiveWithTheDanceFloorAndAllItsItems)
{
  struct Case
  {
    const char* szWhat;
    std::map<int, int> oBought;
    int iMissing;  // a band item left out of the price list, or 0
    int iWeekDay;
    bool bBand;
  };
  const Case aCases[] = {
      {"jukebox bought, day 4", {{947, 1}}, 0, 4, true},
      {"band bought, day 5", {{929, 1}}, 0, 5, true},
      {"jukebox bought, day 3", {{947, 1}}, 0, 3, false},
      {"no dance floor, day 4", {}, 0, 4, false},
      {"no dance floor, day 5", {{961, 1}, {963, 1}, {964, 1}}, 0, 5, false},
      {"no fiddle item, day 5", {{947, 1}}, 963, 5, false},
      {"no band item, day 4", {{947, 1}}, 929, 4, false},
  };
  for (const Case& rCase : aCases)
  {
    std::vector<fixtures::PriceListRecord> aRecords = PriceList();
    for (int iKey : {961, 963, 964, 929})
      if (iKey != rCase.iMissing) aRecords.push_back(Decoration("in_band", iKey, "bn_band_add"));
    g_oBarnBought = rCase.oBought;
    ASSERT_TRUE(Build(aRecords));
    EXPECT_EQ(bool(m_pTable->IsBandNight(rCase.iWeekDay)), rCase.bBand) << rCase.szWhat;
  }
}

TEST_F(ABarnItemsTest, ShowsOwnedCopiesTheirSubModelsOrNothing)
{
  g_oBarnBought = {{971, 2}, {966, 1}};
  ASSERT_TRUE(Build(PriceList()));
  // Three tables owned from the start: three "_add" models and no sub.
  EXPECT_EQ(Models(-1), (std::vector<std::string>{"bn_table_1_add", "bn_table_2_add", "bn_table_3_add"}));
  // Two of three stools bought: two renumbered add models, then the third
  // place's sub.
  EXPECT_EQ(Models(971), (std::vector<std::string>{"bn_stool_1_add", "bn_stool_2_add", "bn_stool_3_sub"}));
  // Not bought: the sub model, or nothing without one.
  EXPECT_EQ(Models(947), std::vector<std::string>{"bn_jukebox_sub"});
  EXPECT_TRUE(m_pTable->FindItem(947)->m_bShown);
  EXPECT_TRUE(Models(970).empty());
  EXPECT_FALSE(m_pTable->FindItem(970)->m_bShown);
  // Booth group 966: four booths from their base names, all owned.
  int iBooths = 0;
  for (TINT32 i = 0; i < m_pTable->GetNumItems(); i++)
    if (m_pTable->GetItem(i).m_iKey == 966)
    {
      iBooths++;
      EXPECT_EQ(m_pTable->GetItem(i).m_iOwned, 1);
    }
  EXPECT_EQ(iBooths, 4);
  EXPECT_EQ(Models(966), std::vector<std::string>{"bn_booth_1_add"});
  // A key already in the table adds nothing; a held item is no decoration.
  EXPECT_EQ(Models(928), std::vector<std::string>{"bn_saloon_bar_add"});
  EXPECT_EQ(m_pTable->FindItem(300), nullptr);
}

TEST_F(ABarnItemsTest, ReplacedAreasVaseAndBoothDecorations)
{
  std::vector<fixtures::PriceListRecord> aRecords = PriceList();
  aRecords.push_back(Decoration("in_booth_deco", 967, "bn_booth_1_deco", "", 1));
  struct Case
  {
    int iVases;
    bool bVase;
  };
  for (const Case& rCase : {Case{0, false}, Case{1, true}, Case{2, false}})
  {
    g_oBarnBought = {{958, rCase.iVases}, {970, 1}, {967, 1}};
    ASSERT_TRUE(Build(aRecords));
    EXPECT_EQ(m_pTable->IsVaseOwned(), rCase.bVase) << rCase.iVases;
    EXPECT_FALSE(m_pTable->FindItem(958)->m_bShown) << "the vase item never loads models itself";
  }
  // The neon sign owned hides the mirror it replaces.
  EXPECT_FALSE(m_pTable->FindItemByArea(TPString8("in_mirror"))->m_bShown);
  // Booth decorations owned once load all eight, renumbered by booth.
  const std::vector<std::string> aDecorations = Models(967);
  ASSERT_EQ(aDecorations.size(), 8u);
  EXPECT_EQ(aDecorations[0], "bn_booth_1_deco");
  EXPECT_EQ(aDecorations[7], "bn_booth_8_deco");
}

TEST_F(ABarnItemsTest, MakeIndexedNameRenumbersTheFirstDigitOrTheFirstCharacter)
{
  struct Case
  {
    const char* szName;
    int iIndex;
    const char* szExpected;
  };
  const Case aCases[] = {{"bn_table_1_add", 0, "bn_table_1_add"}, {"bn_table_1_add", 2, "bn_table_3_add"},
                         {"bn_42_x", 1, "bn_22_x"},               {"lamp", 0, "1amp"},
                         {"lamp", 3, "4amp"},                     {"", 1, ""}};
  for (const Case& rCase : aCases)
    EXPECT_STREQ(ABarnItemTable::MakeIndexedName(TPString8(rCase.szName), rCase.iIndex).GetCString(), rCase.szExpected) << rCase.szName;
}

TEST_F(ABarnItemsTest, TableStopsAtItsSizeAndBadRecordsAreSkipped)
{
  std::vector<fixtures::PriceListRecord> aRecords;
  for (int i = 0; i < 120; i++) aRecords.push_back(Decoration("in_many", 2000 + i, "bn_many"));
  aRecords[3].oBadName = 0x7FFFFFF0u;
  testsupport::TLogRecord oLog;
  ASSERT_TRUE(Build(aRecords));
  EXPECT_EQ(m_pTable->GetNumItems(), ABarnItemTable::MAX_ITEMS);
  EXPECT_TRUE(oLog.Saw("holds 100 items"));
  EXPECT_TRUE(oLog.Saw("record 3 names text outside the file"));
  EXPECT_EQ(m_pTable->FindItem(2003), nullptr);
  EXPECT_NE(m_pTable->FindItem(2004), nullptr);
  // More places than an item holds models: the first 15, the rest logged,
  // however many the counts say.
  aRecords = {Decoration("in_stools", 980, "bn_stool_1_add", "bn_stool_1_sub", 20), Decoration("in_vast", 981, "bn_a_add", "bn_a_sub", 0x7FFFFFFF)};
  g_oBarnBought = {{980, 3}};
  ASSERT_TRUE(Build(aRecords));
  const std::vector<std::string> aStools = Models(980);
  ASSERT_EQ(aStools.size(), size_t(BarnItem::MAX_MODELS));
  EXPECT_EQ(aStools[2], "bn_stool_3_add");
  EXPECT_EQ(aStools[3], "bn_stool_4_sub");
  EXPECT_TRUE(oLog.Saw("item 980 shows 15 models at most"));
  EXPECT_EQ(Models(981).size(), size_t(BarnItem::MAX_MODELS));
  g_oBarnBought.clear();
  // A count past the records: nothing from the price list, the fixed items
  // all the same.
  EXPECT_FALSE(Build(PriceList(), 5000));
  EXPECT_NE(m_pTable->FindItem(ABarnItemTable::KEY_SALOON_BAR), nullptr);
  EXPECT_EQ(m_pTable->FindItem(947), nullptr);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}
