// The cooking data: ingredients and recipes read in place, recipes' names
// matched to ingredients, and counts, records and names that the file does
// not hold.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "File/TKVZ.h"
#include "Fixtures/CookingWriter.h"
#include "World/ACookingData.h"
#include "support/TAssertCounter.h"
#include "support/TFileScope.h"
#include "support/TLogRecord.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

// Each test builds a CookingData, extends or damages it if needed, and passes it to Read, which
// writes cooking.kvz into the temporary folder, loads it and fills m_oData from it. The entries
// are read in place, so they hold only while m_pFile stays loaded.
class ACookingDataTest : public ::testing::Test
{
protected:
  fixtures::CookingData Sample() const
  {
    // The second value of an ingredient is its centre value and the third its scale. The centre
    // values 1, 0 and 3 show that 3 does not count as set; apple appears twice in one recipe, and
    // mint has no ingredient entry.
    fixtures::CookingData oData;
    oData.oIngredients = {{"apple", 1, 0.5f, 7}, {"flour", 0, 2.0f, 0}, {"ice", 3, 1.0f, 0}};
    oData.oRecipes.push_back({900, "applepie", 5, 1, "Corwen Apple Pie", {"apple", "flour", "apple"}});
    oData.oRecipes.push_back({901, "punch", 9, 2, "", {"ice", "mint"}});
    return oData;
  }
  bool Read(const fixtures::CookingData& a_rData)
  {
    fixtures::KVZWriter oWriter;
    fixtures::AddCooking(oWriter, a_rData);
    oWriter.WriteFile("cooking.kvz");
    m_pFile = std::make_unique<TKVZ>();
    // Loading has to succeed even for damaged cooking data, as the damage sits inside a
    // well-formed file; only the return value tells whether the cooking data were accepted.
    EXPECT_EQ(m_pFile->Load(TString8("cooking.kvz"), 0), TKVZ::LOAD_OK);
    return m_oData.Read(*m_pFile, "cooking");
  }

  // Destruction runs upwards from m_oData, so the data go before the file they point into, and the
  // folder goes last.
  testsupport::TTempFolder m_oFolder;
  testsupport::TFileScope m_oFiles;
  testsupport::TAssertCounter m_oAsserts;
  std::unique_ptr<TKVZ> m_pFile;
  ACookingData m_oData;
};

}  // namespace

TEST_F(ACookingDataTest, ReadsIngredientsAndRecipesAndMatchesTheirNames)
{
  ASSERT_TRUE(Read(Sample()));
  ASSERT_EQ(m_oData.GetNumIngredients(), 3);
  EXPECT_STREQ(m_oData.GetIngredient(0).m_szName, "apple");
  EXPECT_TRUE(m_oData.GetIngredient(0).m_bCentre);
  EXPECT_FALSE(m_oData.GetIngredient(2).m_bCentre) << "only 1 centres";
  EXPECT_FLOAT_EQ(m_oData.GetIngredient(1).m_fScale, 2.0f);
  ASSERT_EQ(m_oData.GetNumRecipes(), 2);
  const ACookingData::Recipe& rPie = m_oData.GetRecipe(0);
  EXPECT_EQ(rPie.m_iNameId, 900);
  EXPECT_STREQ(rPie.m_szDish, "applepie");
  EXPECT_STREQ(rPie.m_szQuest, "Corwen Apple Pie");
  ASSERT_EQ(rPie.m_iNumIngredients, 3);
  EXPECT_EQ(rPie.m_aiIngredients[0], 0);
  EXPECT_EQ(rPie.m_aiIngredients[1], 1);
  EXPECT_EQ(rPie.m_aiIngredients[2], 0);
  const ACookingData::Recipe& rPunch = m_oData.GetRecipe(1);
  EXPECT_EQ(rPunch.m_iKind, ACookingData::KIND_COCKTAIL);
  ASSERT_EQ(rPunch.m_iNumIngredients, 2) << "a null name ends the list";
  // An unmatched name keeps its place as -1 and still counts, so code that uses these indices has
  // to test for it.
  EXPECT_EQ(rPunch.m_aiIngredients[1], -1) << "no such ingredient";
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(ACookingDataTest, ListsTakeAtMostTheirSizesAndSayTheRestIsLeft)
{
  fixtures::CookingData oData = Sample();
  oData.oIngredients.clear();
  for (int i = 0; i < 34; i++) oData.oIngredients.push_back({"item" + std::to_string(i)});
  // Two recipes stay and 40 copies of the first are added, 42 in all. None of their ingredient
  // names exist any more, which does not make the read fail.
  oData.oRecipes.resize(42, oData.oRecipes[0]);
  testsupport::TLogRecord oLog;
  ASSERT_TRUE(Read(oData));
  EXPECT_EQ(m_oData.GetNumIngredients(), ACookingData::MAX_INGREDIENTS);
  EXPECT_EQ(m_oData.GetNumRecipes(), ACookingData::MAX_RECIPES);
  EXPECT_TRUE(oLog.Saw("34 ingredients"));
  EXPECT_TRUE(oLog.Saw("42 recipes"));
}

TEST_F(ACookingDataTest, DamagedDataLeavesTheListsEmpty)
{
  struct Case
  {
    const char* szWhat;
    void (*fnDamage)(fixtures::CookingData&);
  } aCases[] = {
      {"more records declared than written", [](fixtures::CookingData& r) { r.oDeclaredRecipes = 5; }},
      {"more ingredients declared than written", [](fixtures::CookingData& r) { r.oDeclaredIngredients = 30; }},
      {"a negative count", [](fixtures::CookingData& r) { r.oDeclaredIngredients = -1; }},
      {"a name outside the file", [](fixtures::CookingData& r) { r.oIngredients[1].oBadName = 0x7FFFFFF0u; }},
      {"other symbols", [](fixtures::CookingData& r) { r.oPrefix = "baking"; }},
  };
  for (const Case& rCase : aCases)
  {
    // A fresh sample and a fresh log for each case keep one case's damage or message from deciding
    // the next.
    fixtures::CookingData oData = Sample();
    rCase.fnDamage(oData);
    testsupport::TLogRecord oLog;
    EXPECT_FALSE(Read(oData)) << rCase.szWhat;
    EXPECT_EQ(m_oData.GetNumIngredients(), 0) << rCase.szWhat;
    EXPECT_EQ(m_oData.GetNumRecipes(), 0) << rCase.szWhat;
    EXPECT_TRUE(oLog.Saw("cooking data")) << rCase.szWhat;
  }
  EXPECT_EQ(m_oAsserts.Count(), 0);
}
