// The cooking scene without its GUI: recipes from a cooking file built here,
// matching by counts, the first recipe of the mode, the failure dish, the
// mix, cooking and its sounds, swallowed Shoots, the cookbook record in
// quick-save buffer 4, and the cook's animation names.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "File/TKVZ.h"
#include "Fixtures/CookingWriter.h"
#include "Fixtures/GopherShopWriter.h"
#include "Game/FSM/FSMTestSupport.h"
#include "MiniGame/Cooking/ACookingBoard.h"
#include "MiniGame/Cooking/ACookingMiniGame.h"
#include "World/ACookingData.h"
#include "support/TLogRecord.h"
#include "support/TRecordingSound.h"

using namespace Vorlen;

namespace {

// Takes a cooking scene through its whole course without a GUI. Load writes a cooking file, reads
// it back and builds the scene; Hold then gives that scene a board with counted ingredients; Mix
// or Press fills the mix, and Cook or OnUpdate carries it to a result. The order matters, because
// Hold, Mix and Press all work on the scene Load made. Sounds go to a recorder, where a cue's end
// is set by hand, and the cocktail mode is static, so the teardown resets it. Two tests read names
// and saved records that are too long or damaged.
class ACookingMiniGameTest : public fsmtest::FSMTest
{
protected:
  void SetUp() override
  {
    FSMTest::SetUp();
    m_pSound = std::make_unique<testsupport::TRecordingSound>();
  }
  void TearDown() override
  {
    // The scene goes before the file its data was read from and before the sound recorder it plays
    // through.
    m_pScene.reset();
    ACookingMiniGame::SetCocktailMode(TFALSE);
    m_pFile.reset();
    m_pSound.reset();
    FSMTest::TearDown();
  }
  // Ingredients a, b, c and the recipes given, read as the scene reads them.
  ACookingMiniGame& Load(std::vector<fixtures::CookingRecipe> a_aRecipes, TBOOL a_bCocktail = TFALSE)
  {
    // Each call replaces the scene, so a reference kept from an earlier Load, or to that scene's
    // board, is no longer valid afterwards.
    fixtures::CookingData oData;
    oData.oIngredients = {{"a"}, {"b"}, {"c"}};
    oData.oRecipes = a_aRecipes;
    fixtures::KVZWriter oWriter;
    fixtures::AddCooking(oWriter, oData);
    oWriter.WriteFile("cooking.kvz");
    m_pFile = std::make_unique<TKVZ>();
    EXPECT_EQ(m_pFile->Load(TString8("cooking.kvz"), 0), TKVZ::LOAD_OK);
    ACookingData oRead;
    // One place below MAX_RECIPES is kept free, because the scene adds the failure dish after the
    // recipes that were read.
    EXPECT_TRUE(oRead.Read(*m_pFile, "cooking", ACookingMiniGame::MAX_RECIPES - 1));
    // The mode is set before the data is loaded, since it decides which failure dish is added.
    ACookingMiniGame::SetCocktailMode(a_bCocktail);
    m_pScene = std::make_unique<ACookingMiniGame>();
    m_pScene->LoadCookingData(oRead);
    return *m_pScene;
  }
  // The scene's board holding the ingredients with these counts.
  ACookingBoard& Hold(std::vector<int> a_aCounts)
  {
    // The fixture never deletes the board; it is handed to the scene.
    ACookingBoard* pBoard = new ACookingBoard();
    m_pScene->AttachBoard(pBoard);
    // Counts go to ingredients a, b, c in order. A shorter list leaves the rest off the board,
    // while a count of 0 still puts its ingredient there.
    for (int i = 0; i < int(a_aCounts.size()); i++) m_pScene->AddHeldIngredient(&m_pScene->GetIngredient(i), a_aCounts[i], u"x");
    // Comes after the ingredients, as it picks the starting selection from them: with three that
    // is b, index 1.
    pBoard->OnLoaded();
    return *pBoard;
  }
  // Mixes the names (ingredient indices) as the scene's Shoot does.
  void Mix(std::vector<int> a_aIngredients)
  {
    // Adds by index without turning the carousel, so a test can mix in any order whatever is
    // selected.
    for (int i : a_aIngredients) m_pScene->AddIngredientToMix(&m_pScene->GetIngredient(i));
  }
  TBOOL Press(AInputCommand a_eCommand)
  {
    // There is no device behind this event, so the scene has to cope with a null one.
    TInputInterface::InputEvent oEvent(nullptr, 0, TInputInterface::EVENT_TYPE_DOWN);
    TBOOL bStop = TFALSE;
    return m_pScene->ProcessCommand(a_eCommand, &oEvent, bStop);
  }
  int CuesPlayed() const { return m_pSound->GetNumCuesPlayed(); }

  std::unique_ptr<testsupport::TRecordingSound> m_pSound;
  std::unique_ptr<TKVZ> m_pFile;
  std::unique_ptr<ACookingMiniGame> m_pScene;
};

ACookingRecipe RecipeOf(ACookingMiniGame& a_rScene, std::vector<int> a_aIngredients)
{
  ACookingRecipe oRecipe;
  // A negative index adds a null ingredient, which stands for one the scene does not know.
  for (int i : a_aIngredients) oRecipe.AddIngredient(i < 0 ? nullptr : &a_rScene.GetIngredient(i));
  return oRecipe;
}

}  // namespace

TEST_F(ACookingMiniGameTest, RecipesMatchByCountsInAnyOrderAndNeverWithAnUnknownIngredient)
{
  ACookingMiniGame& rScene = Load({});
  struct Case
  {
    std::vector<int> aFirst, aSecond;
    bool bSame;
  };
  // The first pair has the same ingredients in different counts, the third differs in length. An
  // unknown ingredient spoils a match even when both sides are unknown throughout.
  for (const Case& rCase : {Case{{0, 0, 1}, {0, 1, 1}, false}, Case{{0, 1, 2}, {2, 0, 1}, true}, Case{{0, 1}, {0, 1, 1}, false},
                            Case{{0, -1, 1}, {0, 1, 1}, false}, Case{{-1, -1, -1}, {-1, -1, -1}, false}})
  {
    EXPECT_EQ(RecipeOf(rScene, rCase.aFirst).HasSameIngredients(RecipeOf(rScene, rCase.aSecond)), rCase.bSame);
    // Compared both ways round, because a one-sided check could pass: every ingredient of {0, 1}
    // is also found in {0, 1, 1}.
    EXPECT_EQ(RecipeOf(rScene, rCase.aSecond).HasSameIngredients(RecipeOf(rScene, rCase.aFirst)), rCase.bSame);
  }
  // A fourth ingredient is refused.
  ACookingRecipe oFull = RecipeOf(rScene, {0, 1, 2});
  EXPECT_FALSE(oFull.AddIngredient(&rScene.GetIngredient(0)));
  EXPECT_EQ(oFull.GetNumIngredients(), 3);
}

TEST_F(ACookingMiniGameTest, TheFirstRecipeOfTheModeWinsAndTheFailureDishIsTheModes)
{
  // The fourth value is the mode mask: 1 for the kitchen, 2 for the cocktail bar, 3 for both. The
  // first three recipes hold a, b and c in different orders, so the mask and the list order alone
  // decide between them.
  const std::vector<fixtures::CookingRecipe> aRecipes = {
      {900, "stew", 5, 1, "", {"a", "b", "c"}}, {901, "soup", 6, 3, "", {"c", "a", "b"}}, {902, "fizz", 7, 2, "", {"b", "c", "a"}}, {903, "odd", 8, 3, "", {"a", "mint", "b"}}};
  for (TBOOL bCocktail : {TFALSE, TTRUE})
  {
    ACookingMiniGame& rScene = Load(aRecipes, bCocktail);
    // Four recipes were read and the failure dish follows them at index 4.
    ASSERT_EQ(rScene.GetNumRecipes(), 5);
    const ACookingRecipe& rFailure = rScene.GetRecipe(4);
    EXPECT_EQ(rFailure.GetNameId(), 852);
    EXPECT_STREQ(rFailure.GetUnitType().GetCString(), bCocktail ? "swill" : "slop");
    EXPECT_EQ(rFailure.GetKindMask(), bCocktail ? 2 : 1);
    EXPECT_EQ(rFailure.GetNumIngredients(), 0);
    Hold({3, 3, 3});
    Mix({1, 2, 0});
    // In the kitchen stew (1) and soup (3) both fit, and stew comes first at index 0. In cocktail
    // mode stew is left out, so soup at index 1 wins over fizz at index 2.
    EXPECT_EQ(rScene.FindMatchingRecipe(), bCocktail ? 1 : 0);
  }
}

TEST_F(ACookingMiniGameTest, ShootWithNoneLeftPlaysTheSelectionCueOnly)
{
  Load({{900, "stew", 5, 1, "", {"a", "a", "a"}}});
  ACookingBoard& rBoard = Hold({0});
  ASSERT_EQ(rBoard.GetSelectedIngredient(), &m_pScene->GetIngredient(0));
  // The check is on the difference, so cues played earlier do not matter.
  const int iBefore = CuesPlayed();
  EXPECT_TRUE(Press(AInputCommand_Shoot));
  EXPECT_EQ(CuesPlayed(), iBefore + 1);
  EXPECT_EQ(m_pSound->GetLastCue(), 168);
  EXPECT_EQ(m_pScene->GetMix().GetNumIngredients(), 0);
  EXPECT_EQ(m_pScene->GetPhase(), ACookingMiniGame::PHASE_CHOOSING);
}

TEST_F(ACookingMiniGameTest, AFailurePlaysItsJingleAndBooksNothingWhileARecipeIsBooked)
{
  Load({{900, "stew", 5, 1, "", {"a", "b", "c"}}});
  ACookingBoard& rBoard = Hold({3, 3, 3});
  // Three of the selected one (b), then a fourth Shoot cooks.
  for (int i = 0; i < 4; i++) Press(AInputCommand_Shoot);
  // All three held b's went into the mix. Three b's do not match the a, b, c of the stew, hence
  // the failure below.
  EXPECT_EQ(m_pScene->GetIngredient(1).GetHeldCount(), 0);
  EXPECT_EQ(rBoard.GetMixCount(), 3);
  ASSERT_EQ(m_pScene->GetPhase(), ACookingMiniGame::PHASE_COOKING);
  EXPECT_TRUE(m_pScene->IsFailure());
  // The jingle waits for the cooking sound.
  m_pScene->OnUpdate(0.1f);
  EXPECT_EQ(m_pScene->GetPhase(), ACookingMiniGame::PHASE_COOKING);
  // The recorder keeps a cue playing until it is told otherwise, so the test ends the cooking
  // sound itself to let the next update move on.
  m_pSound->GetCues().EndCue(m_pScene->GetCookingCue());
  m_pScene->OnUpdate(0.1f);
  EXPECT_EQ(m_pScene->GetPhase(), ACookingMiniGame::PHASE_JINGLE);
  EXPECT_EQ(m_pSound->GetLastCue(), 703);
  EXPECT_EQ(m_pScene->GetEarnings(), 0);
  EXPECT_EQ(m_pScene->GetCookbookSize(), 0);

  Load({{900, "stew", 5, 1, "", {"a", "b", "c"}}});
  Hold({1, 1, 1});
  Mix({0, 1, 2});
  // Called directly, with no fourth Shoot: the earnings, here the stew's price of 5, and the
  // cookbook entry are there at once, before any update.
  m_pScene->Cook();
  EXPECT_FALSE(m_pScene->IsFailure());
  EXPECT_EQ(m_pScene->GetEarnings(), 5);
  ASSERT_EQ(m_pScene->GetCookbookSize(), 1);
  EXPECT_EQ(m_pScene->GetCookbookEntry(0).GetTotalCount(), 1);
}

TEST_F(ACookingMiniGameTest, TheShootAfterANoIsSwallowed)
{
  Load({});
  Hold({3});
  AInputCommand eNo = AInputCommand_No;
  // The answer No keeps the scene open and makes it swallow one Shoot: the next press is reported
  // as taken but plays no cue and adds nothing, and the one after it works as usual.
  ACookingMiniGame::OnLeavePopupResponse(m_pScene.get(), nullptr, &eNo);
  EXPECT_FALSE(m_pScene->IsLeaving());
  const int iBefore = CuesPlayed();
  EXPECT_TRUE(Press(AInputCommand_Shoot));
  EXPECT_EQ(CuesPlayed(), iBefore);
  EXPECT_EQ(m_pScene->GetMix().GetNumIngredients(), 0);
  EXPECT_TRUE(Press(AInputCommand_Shoot));
  EXPECT_EQ(m_pScene->GetMix().GetNumIngredients(), 1);
  // Cancel with something in the mix takes it back out.
  EXPECT_TRUE(Press(AInputCommand_Cancel));
  EXPECT_EQ(m_pScene->GetPhase(), ACookingMiniGame::PHASE_REMOVING);
  // Taking an ingredient out lasts several frames. The loop allows 0.5 s and stops early once the
  // phase changes.
  for (int i = 0; i < 10 && m_pScene->GetPhase() == ACookingMiniGame::PHASE_REMOVING; i++) m_pScene->OnUpdate(0.05f);
  EXPECT_EQ(m_pScene->GetMix().GetNumIngredients(), 0);
  // The ingredient went back to the board: 3 held, 2 while it was in the mix, then 3 again.
  EXPECT_EQ(m_pScene->GetIngredient(0).GetHeldCount(), 3);
}

TEST_F(ACookingMiniGameTest, TheCookbookRecordHoldsSixBytesAnEntryAndReadsBackWithinItsBounds)
{
  Load({{900, "stew", 5, 1, "", {"a", "b", "c"}}, {901, "fizz", 7, 2, "", {"a", "a", "b"}}});
  Hold({3, 3, 3});
  Mix({0, 1, 2});
  m_pScene->Cook();
  AHackedQuickSave::Buffer oBuffer(512);
  m_pScene->SaveCookbook(oBuffer);
  // One leading byte, a four-byte count, then for each entry a four-byte name ID and two single
  // bytes: 11 bytes for one entry.
  EXPECT_EQ(oBuffer.GetCursor(), 1u + 4u + 6u * 1u);
  EXPECT_TRUE(oBuffer.IsFull());

  ACookingMiniGame& rLoaded = Load({{900, "stew", 5, 1, "", {"a", "b", "c"}}});
  rLoaded.LoadCookbook(oBuffer);
  ASSERT_EQ(rLoaded.GetCookbookSize(), 1);
  EXPECT_EQ(rLoaded.GetCookbookEntry(0).GetNameId(), 900);
  EXPECT_EQ(rLoaded.GetCookbookEntry(0).GetTotalCount(), 1);
  // Reading uses the record up by clearing its full mark.
  EXPECT_FALSE(oBuffer.IsFull());
  // Not valid now: a second read leaves the cookbook as it is.
  rLoaded.LoadCookbook(oBuffer);
  EXPECT_EQ(rLoaded.GetCookbookSize(), 1);

  // A count past the buffer and the list: bounded, unknown ids skipped.
  testsupport::TLogRecord oLog;
  AHackedQuickSave::Buffer oDamaged(512);
  oDamaged.WriteUInt8(0);
  oDamaged.WriteUInt32(0xFFFFFFFFu);
  // Even entries carry ID 5, which no recipe has, and odd ones 900. Of the 40 entries read, 20 are
  // therefore kept, although they all name the same recipe.
  for (int i = 0; i < 100; i++) oDamaged.WriteInt32(i % 2 ? 900 : 5).WriteUInt8(1).WriteUInt8(2);
  // A record written by hand has no full mark, and without it LoadCookbook would leave the
  // cookbook untouched.
  oDamaged.SetFull(TTRUE);
  ACookingMiniGame& rDamaged = Load({{900, "stew", 5, 1, "", {"a", "b", "c"}}});
  rDamaged.LoadCookbook(oDamaged);
  EXPECT_EQ(rDamaged.GetCookbookSize(), 20);
  EXPECT_FALSE(rDamaged.IsQuestPending());
  EXPECT_TRUE(oLog.Saw("only 40 are read"));
}

TEST_F(ACookingMiniGameTest, AtMostTenAnimationNamesAreTaken)
{
  testsupport::TLogRecord oLog;
  Load({});
  std::vector<std::string> aNames;
  for (int i = 0; i < 12; i++) aNames.push_back("anim" + std::to_string(i));
  std::vector<const char*> aszNames;
  // The pointers are taken once all names are stored, because a growing vector may move its
  // strings and leave earlier pointers dangling.
  for (const std::string& rName : aNames) aszNames.push_back(rName.c_str());
  m_pScene->TakeAnimationNames(aszNames.data(), 12);
  // Index 9 is the last of the ten places; "anim10" and "anim11" are dropped.
  EXPECT_STREQ(m_pScene->GetAnimationName(9).GetCString(), "anim9");
  EXPECT_TRUE(oLog.Saw("only the first 10 are read"));
}

TEST_F(ACookingMiniGameTest, TheCooksNamesAreReadWithinTheirFile)
{
  testsupport::TLogRecord oLog;
  std::vector<std::string> aTwelve;
  for (int i = 0; i < 12; i++) aTwelve.push_back("pig_" + std::to_string(i));
  struct Case
  {
    std::vector<std::string> aNames;
    std::optional<int32_t> oDeclared;
    int iRead;
  };
  // Without a declared count the table tells its true length. Twelve names are cut to 10, while a
  // count of 40 over two names would reach past the file, so the whole table is refused with -1.
  for (const Case& rCase : {Case{{"idle", "cook"}, std::nullopt, 2}, Case{aTwelve, std::nullopt, 10}, Case{{"idle", "cook"}, 40, -1}})
  {
    fixtures::KVZWriter oWriter;
    fixtures::AddCookingStrings(oWriter, rCase.aNames, rCase.oDeclared);
    oWriter.WriteFile("strings.kvz");
    TKVZ oFile;
    ASSERT_EQ(oFile.Load(TString8("strings.kvz"), 0), TKVZ::LOAD_OK);
    const char* aszNames[ACookingMiniGame::NUM_ANIMATIONS] = {};
    ASSERT_EQ(ACookingMiniGame::ReadCookingStrings(oFile, aszNames), rCase.iRead);
    // Compared while oFile is still alive, since the reader hands back bare pointers. For -1 the
    // loop does not run.
    for (int i = 0; i < rCase.iRead; i++) EXPECT_STREQ(aszNames[i], rCase.aNames[i].c_str());
  }
  EXPECT_TRUE(oLog.Saw("only the first 10 are read"));
  EXPECT_TRUE(oLog.Saw("lies outside its file"));
  // A file without the table.
  fixtures::KVZWriter oEmpty;
  // The section makes this a file that loads, so the -1 below comes from the absent table and not
  // from a failed load.
  oEmpty.AddSection().Put<int32_t>(0);
  oEmpty.WriteFile("empty.kvz");
  TKVZ oFile;
  ASSERT_EQ(oFile.Load(TString8("empty.kvz"), 0), TKVZ::LOAD_OK);
  const char* aszNames[ACookingMiniGame::NUM_ANIMATIONS] = {};
  EXPECT_EQ(ACookingMiniGame::ReadCookingStrings(oFile, aszNames), -1);
  EXPECT_TRUE(oLog.Saw("is missing"));
}
