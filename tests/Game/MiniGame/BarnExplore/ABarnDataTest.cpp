// The barn's locator maps: entries looked up by model and locator without
// case (a null model matching any), and counts, records and texts that the
// file does not hold.
#include <gtest/gtest.h>

#include <memory>

#include "File/TKVZ.h"
#include "Fixtures/BarnDataWriter.h"
#include "MiniGame/BarnExplore/ABarnData.h"
#include "support/TAssertCounter.h"
#include "support/TFileScope.h"
#include "support/TLogRecord.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

// Fixture that takes barn data from a description to a loaded file and on into ABarnData. Read can
// be called repeatedly in a test: it writes the file anew and fills the same ABarnData object
// again.
class ABarnDataTest : public ::testing::Test
{
protected:
  static fixtures::BarnData Sample()
  {
    fixtures::BarnData oData;
    // The first two entries both fit pig_loc on the booth; the lookup must give the booth's own.
    oData.oFsm = {{"bn_booth_1_add", "pig_loc", "seated", 0x104, 2, 9}, {"", "PIG_LOC", "cards", 0x200}, {"bn_stage_add", "nb_halvard_loc", "band", 0x030}};
    oData.oAreas = {{"bn_table_1_add", "pig_loc", "table_area"}, {"bn_stage_add", "nb_halvard_loc", ""}};
    return oData;
  }
  bool Read(const fixtures::BarnData& a_rData)
  {
    fixtures::KVZWriter oWriter;
    fixtures::AddBarnData(oWriter, a_rData);
    oWriter.WriteFile("barndata.kvz");
    // Kept in a member, so the file stays loaded while a test reads the entries' texts.
    m_pFile = std::make_unique<TKVZ>();
    EXPECT_EQ(m_pFile->Load(TString8("barndata.kvz"), 0), TKVZ::LOAD_OK);
    return m_pData->Read(*m_pFile, "barndata");
  }

  // Declared first and so destroyed last, after the file and the data.
  testsupport::TTempFolder m_oFolder;
  testsupport::TFileScope m_oFiles;
  testsupport::TAssertCounter m_oAsserts;
  std::unique_ptr<TKVZ> m_pFile;
  std::unique_ptr<ABarnData> m_pData = std::make_unique<ABarnData>();
};

}  // namespace

TEST_F(ABarnDataTest, LooksUpEntriesByModelAndLocatorWithoutCase)
{
  ASSERT_TRUE(Read(Sample()));
  ASSERT_EQ(m_pData->GetNumFsmEntries(), 3);
  const ABarnData::FsmEntry* pBooth = m_pData->FindFsmMapEntry("BN_BOOTH_1_ADD", "pig_loc");
  ASSERT_NE(pBooth, nullptr);
  EXPECT_STREQ(pBooth->m_szGroup, "seated");
  EXPECT_EQ(pBooth->m_uiFlags, 0x104u);
  EXPECT_EQ(pBooth->m_iFirstTier, 2);
  EXPECT_EQ(pBooth->m_iLastTier, 9);
  // The second entry has no model: it serves every other model.
  const ABarnData::FsmEntry* pAny = m_pData->FindFsmMapEntry("bn_table_1_add", "pig_loc");
  ASSERT_NE(pAny, nullptr);
  EXPECT_STREQ(pAny->m_szGroup, "cards");
  // An entry without a model still has to match the locator.
  EXPECT_EQ(m_pData->FindFsmMapEntry("bn_table_1_add", "cow_loc"), nullptr);

  EXPECT_STREQ(m_pData->FindAreaMapEntry("Bn_Table_1_Add", "PIG_loc"), "table_area");
  // An entry without an area and a model that has none both say "stand".
  EXPECT_EQ(m_pData->FindAreaMapEntry("bn_stage_add", "nb_halvard_loc"), nullptr);
  // The booth has an FSMMap entry for this locator, but that does not count for areas.
  EXPECT_EQ(m_pData->FindAreaMapEntry("bn_booth_1_add", "pig_loc"), nullptr);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(ABarnDataTest, DropsWhatTheFileDoesNotHoldAndLogsIt)
{
  struct Case
  {
    // Changes a fresh sample before it is written; the counts below are what must be left after
    // reading.
    const char* szWhat;
    void (*fnDamage)(fixtures::BarnData&);
    int iFsm, iAreas;
    const char* szLog;
  };
  // The sample holds 3 FSMMap and 2 AreaMap entries. Declaring 50 areas still yields the 2 that
  // exist, and 2000000 is first cut to 256 with the same result. A bad locator costs only its own
  // entry, 3 - 1 = 2, while a negative count empties only its own map.
  const Case aCases[] = {
      {"a count past the records", [](fixtures::BarnData& a_rData) { a_rData.oDeclaredAreas = 50; }, 3, 2, "AreaMap entr"},
      {"a count past the list", [](fixtures::BarnData& a_rData) { a_rData.oDeclaredAreas = 2000000; }, 3, 2, "only the first 256"},
      {"a locator outside the file", [](fixtures::BarnData& a_rData) { a_rData.oFsm[1].oBadLocator = 0x7FFFFFF0u; }, 2, 2, "FSMMap entry 1"},
      {"a negative count", [](fixtures::BarnData& a_rData) { a_rData.oDeclaredAreas = -4; }, 3, 0, "negative count"},
      {"a missing map", [](fixtures::BarnData& a_rData) { a_rData.oPrefix = "other"; }, 0, 0, "has no FSMMap"},
  };
  for (const Case& rCase : aCases)
  {
    testsupport::TLogRecord oLog;
    fixtures::BarnData oData = Sample();
    rCase.fnDamage(oData);
    // The result is not checked, as the counts and the log decide. Entries from the previous case
    // must not survive, or the counts would grow.
    Read(oData);
    EXPECT_EQ(m_pData->GetNumFsmEntries(), rCase.iFsm) << rCase.szWhat;
    EXPECT_EQ(m_pData->GetNumAreaEntries(), rCase.iAreas) << rCase.szWhat;
    EXPECT_TRUE(oLog.Saw(rCase.szLog)) << rCase.szWhat;
  }
  // Damage in the file is logged and raises no assert.
  EXPECT_EQ(m_oAsserts.Count(), 0);
}
