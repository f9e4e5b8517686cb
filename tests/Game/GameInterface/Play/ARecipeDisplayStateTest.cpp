// The recipe book: the cover without known recipes, paging over the known
// recipes of a book through the cover, unknown recipes skipped but counted,
// the announcement of a new recipe, a recipe with two ingredients, and the
// fonts given back.
#include "support/TScreenTest.h"

#include "Assets/AAssetLoader.h"
#include "Fixtures/CookingWriter.h"
#include "GameInterface/Play/ARecipeDisplayState.h"
#include "Helpers/AHintManager.h"

using namespace Vorlen;

namespace {

// Drives the recipe book against a small cooking library that SetUp writes to a file and loads. A
// test marks recipes as known with Learn, pushes the book through Open and sends it commands
// through Page, then reads back the page, counter and percentage. Learn comes before Open because
// the book has already picked its first page when Open returns. The known recipes sit in a static
// record of AHintManager, which is why both SetUp and TearDown reset it.
class ARecipeDisplayStateTest : public testsupport::TScreenTest
{
protected:
  void SetUp() override
  {
    // A plain state lies under the book, so that Current() has something else to return once the
    // book has closed.
    m_oWorld.m_pStates->PushState(new AGameState);
    AHintManager::ResetState();
    // Recipes 0, 1, 3 and 4 are the cookbook's, 2 the cocktail book's.
    fixtures::CookingData oData;
    oData.oIngredients = {{"apple"}, {"flour"}, {"ice"}};
    oData.oRecipes.push_back({900, "applepie", 5, 1, "", {"apple", "flour", "apple"}});
    oData.oRecipes.push_back({901, "bread", 5, 1, "", {"flour", "flour"}});
    // The fourth value decides the book: 2 is the cocktail book, while 1 and 3 both count for the
    // cookbook. That gives the cookbook four recipes and the cocktail book one.
    oData.oRecipes.push_back({902, "punch", 5, 2, "", {"ice"}});
    oData.oRecipes.push_back({903, "cake", 5, 1, "", {"apple", "flour", "flour"}});
    oData.oRecipes.push_back({904, "crumble", 5, 3, "", {"apple"}});
    fixtures::KVZWriter oWriter;
    fixtures::AddCooking(oWriter, oData);
    oWriter.WriteFile("Data/cooking_test.kvz");
    ASSERT_TRUE(AAssetLoader::Load("Data/cooking_test.kvz", AAssetType_Library, TFALSE));
    // The number of recipes to learn comes from the cooking data.
    m_oHints.Load();
  }
  void TearDown() override
  {
    testsupport::TScreenTest::TearDown();
    AAssetLoader::Close(AAssetType_Library);
    AHintManager::ResetState();
  }
  // Pushes the state and runs one frame, after which the book must be fully shown. The tests never
  // delete the state; after closing, they use the pointer only to compare addresses.
  ARecipeDisplayState* Open(ARecipeDisplayState* a_pState)
  {
    m_oWorld.m_pStates->PushState(a_pState);
    Frame();
    EXPECT_EQ(a_pState->GetState(), ARecipeDisplayState::RECIPESTATE_SHOWN);
    return a_pState;
  }
  // The command must be accepted even where the page stays the same, as on a book without known
  // recipes. The frame afterwards lets the book act on it before the test looks.
  void Page(AInputCommand a_eCommand)
  {
    EXPECT_TRUE(Command(a_eCommand));
    Frame();
  }
  static std::u16string Counter(ARecipeDisplayState* a_pState) { return a_pState->GetBook().GetCounterText(); }

  // A recipe learned, as the saved record keeps it.
  static void Learn(TINT32 a_iRecipe)
  {
    AHintManager::ms_oState.m_abRecipes[a_iRecipe] = 1;
    // The count is one past the highest learned index, not the number of known recipes: learning
    // 0, 2 and 3 gives 4. Learning a lower recipe later leaves it alone.
    if (AHintManager::ms_oState.m_iNumRecipes <= a_iRecipe) AHintManager::ms_oState.m_iNumRecipes = a_iRecipe + 1;
  }

  AHintManager m_oHints;
};

}  // namespace

TEST_F(ARecipeDisplayStateTest, ABookWithoutKnownRecipesOpensOnItsCover)
{
  ARecipeDisplayState* pBook = Open(new ARecipeDisplayState(0));
  EXPECT_EQ(pBook->GetPage(), -1);
  EXPECT_EQ(std::u16string(pBook->GetBook().GetPercentText()), u"0%");
  EXPECT_EQ(Counter(pBook), u"0/4");
  EXPECT_FALSE(pBook->GetBook().GetLeftArrow().IsVisible());
  Page(AInputCommand_Right);
  EXPECT_EQ(pBook->GetPage(), -1);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(ARecipeDisplayStateTest, PagingSkipsUnknownRecipesButCountsThemAndPassesTheCover)
{
  for (TINT32 i : {0, 2, 3}) Learn(i);
  ARecipeDisplayState* pBook = Open(new ARecipeDisplayState(0));
  EXPECT_EQ(pBook->GetPage(), 0);
  // The counter gives the place among all recipes of the book, known or not. Recipe 3 is therefore
  // "3/4", third in the row 0, 1, 3, 4, although only two are known.
  EXPECT_EQ(Counter(pBook), u"1/4");
  EXPECT_TRUE(pBook->GetBook().GetLeftArrow().IsVisible());
  // Pages form a ring of the cover (-1), 0 and 3; recipe 1 is unknown and 2 belongs to the other
  // book. The steps go round it to the right, then back to the left.
  const struct
  {
    AInputCommand eCommand;
    TINT32 iPage;
    const char16_t* wszCounter;
  } aSteps[] = {{AInputCommand_Right, 3, u"3/4"}, {AInputCommand_Right, -1, u"0/4"}, {AInputCommand_Right, 0, u"1/4"},
                {AInputCommand_Left, -1, u"0/4"}, {AInputCommand_Left, 3, u"3/4"}};
  for (const auto& rStep : aSteps)
  {
    Page(rStep.eCommand);
    EXPECT_EQ(pBook->GetPage(), rStep.iPage);
    EXPECT_EQ(Counter(pBook), rStep.wszCounter);
  }
  // The table ends on page 3, so two steps left go by way of page 0 to the cover, where the
  // percentage is read.
  Page(AInputCommand_Left);
  Page(AInputCommand_Left);
  ASSERT_EQ(pBook->GetPage(), -1);
  EXPECT_EQ(std::u16string(pBook->GetBook().GetPercentText()), u"50%") << "two of the cookbook's four";
  Page(AInputCommand_OK);
  EXPECT_NE(Current(), pBook);
}

TEST_F(ARecipeDisplayStateTest, TheCocktailBookShowsOnlyCocktailsAndATwoIngredientRecipeShowsDashes)
{
  Learn(1);
  Learn(2);
  ARecipeDisplayState* pBook = Open(new ARecipeDisplayState(1));
  // The page is the recipe's index in the whole cooking data, not within its book, so the only
  // cocktail is page 2 with the counter at "1/1".
  EXPECT_EQ(pBook->GetPage(), 2);
  EXPECT_EQ(Counter(pBook), u"1/1");
  EXPECT_EQ(std::u16string(pBook->GetIngredientName(1).GetText()), u"- - -");
  Page(AInputCommand_Cancel);
  pBook = Open(new ARecipeDisplayState(0));
  ASSERT_EQ(pBook->GetPage(), 1);
  // Bread has two ingredients, so only the third slot shows dashes; the punch above has one and
  // shows them from the second.
  EXPECT_EQ(std::u16string(pBook->GetIngredientName(2).GetText()), u"- - -");
  EXPECT_NE(std::u16string(pBook->GetIngredientName(1).GetText()), u"- - -");
}

TEST_F(ARecipeDisplayStateTest, AnAnnouncementShowsTheLearnedRecipeWithoutPaging)
{
  Learn(0);
  Learn(1);
  // Without a book argument the state learns a recipe itself. With 0 and 1 known it takes 2, marks
  // it in the record and picks that recipe's book.
  ARecipeDisplayState* pBook = Open(new ARecipeDisplayState);
  EXPECT_TRUE(m_oHints.GetRecipes()[2]);
  EXPECT_EQ(pBook->GetPage(), 2);
  EXPECT_EQ(pBook->GetMode(), 1) << "a cocktail";
  EXPECT_FALSE(pBook->GetBook().GetLeftArrow().IsVisible());
  EXPECT_FALSE(pBook->GetBook().GetTitle().IsVisible());
  Page(AInputCommand_Left);
  EXPECT_EQ(pBook->GetPage(), 2);
  Page(AInputCommand_OK);
  EXPECT_NE(Current(), pBook);

  // Every recipe of the cooking data learned: nothing more to learn, the
  // cover shows.
  for (TINT32 i = 0; i < 5; i++) Learn(i);
  pBook = Open(new ARecipeDisplayState);
  EXPECT_EQ(pBook->GetPage(), -1);
  EXPECT_FALSE(pBook->IsNewRecipe());
  EXPECT_TRUE(pBook->GetBook().GetSummary().IsVisible());
  Page(AInputCommand_Left);
  EXPECT_EQ(pBook->GetPage(), 4) << "the last known recipe before it";
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(ARecipeDisplayStateTest, PagesGiveTheirFontsBack)
{
  for (TINT32 i : {0, 3}) Learn(i);
  // Counted before the book opens, so everything the book takes has to be returned by the time it
  // has closed.
  const int iUses = FontUses();
  ARecipeDisplayState* pBook = Open(new ARecipeDisplayState(0));
  // From page 0, six steps go twice round the ring of 3, cover and 0, so a font kept by any page
  // change would show in the count.
  for (int i = 0; i < 6; i++) Page(AInputCommand_Right);
  Page(AInputCommand_Cancel);
  EXPECT_NE(Current(), pBook);
  EXPECT_EQ(FontUses(), iUses);
}
