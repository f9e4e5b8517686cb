// The games' table's rows, each complete and in the party list; the
// mini-game manager over the table: registration in table order,
// look-ups by name in any case, the level's library, the party list, the
// computer players up to the fill count, the current game, a game started
// from the world at its variant, the instructions of each level in the
// demo's locale, the face it answers while it lives and the replay screen's
// offer.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "DemoWorld/DemoLocale.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "MiniGame/AMiniGameManager.h"
#include "MiniGame/AReplayableGame.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "support/TAssertCounter.h"
#include "support/TStringPoolScope.h"

using namespace Vorlen;

namespace {

// Each test runs on its own fixture, so a game added or a level set in one test is gone in the
// next. The variant and the loader's next game are reached through static calls and outlive the
// fixture, so a test that changes them puts them back itself.
class AMiniGameManagerTest : public ::testing::Test
{
protected:
  // The table's rows are registered before a test's body runs, so a game a test adds gets an index
  // after them unless the test empties the manager first.
  AMiniGameManagerTest() { m_oManager.RegisterMiniGames(); }

  // Declared before the manager, so it is built first and destroyed last: asserts raised while the
  // manager registers its games are counted too.
  testsupport::TAssertCounter m_oAsserts;
  AMiniGameManager m_oManager;
};

}  // namespace

TEST_F(AMiniGameManagerTest, TheTableRegistersInOrderAndNamesAreFoundInAnyCase)
{
  TINT32 iRows = 0;
  const AMiniGame* pTable = AMiniGame::GetTable(iRows);
  ASSERT_EQ(m_oManager.GetNumMiniGames(), iRows);
  // Addresses are compared, not contents: the manager hands out the table's own rows, and a game's
  // index is its row number.
  for (TINT32 i = 0; i < iRows; i++) EXPECT_EQ(m_oManager.GetMiniGame(i), &pTable[i]);
  const TINT32 iCowTipping = m_oManager.FindMiniGame("acowtippingminigamestate");
  ASSERT_GE(iCowTipping, 0);
  EXPECT_STREQ(m_oManager.GetMiniGame(iCowTipping)->GetName(), "ACowTippingMiniGameState");
  EXPECT_EQ(m_oManager.FindMiniGame("ACOWTIPPINGMINIGAMESTATE"), iCowTipping);
  // Case is ignored but the whole name must match; a name's beginning finds nothing.
  EXPECT_EQ(m_oManager.FindMiniGame("ACowTipping"), -1);
  EXPECT_EQ(m_oManager.FindMiniGame(nullptr), -1);
  EXPECT_STREQ(m_oManager.GetMiniGameClassName(iCowTipping), "ACowTippingMiniGameState");
  EXPECT_EQ(m_oManager.GetMiniGameStateClass(iCowTipping), TClass::Find("ACowTippingMiniGameState"));
  EXPECT_EQ(m_oManager.FindMiniGameByTitle(m_oManager.GetMiniGame(iCowTipping)->GetTitleId()), m_oManager.GetMiniGame(iCowTipping));
  EXPECT_EQ(m_oManager.FindMiniGameByTitle(-7), nullptr);
  // Counted before the deliberate bad index below: the look-ups that found nothing, null name
  // included, raise no assert.
  EXPECT_EQ(m_oAsserts.Count(), 0);
  // Valid indexes run from 0 to iRows - 1, so iRows is the first one past the end. It asserts and
  // still returns null.
  EXPECT_EQ(m_oManager.GetMiniGame(iRows), nullptr);
  EXPECT_TRUE(m_oAsserts.Saw("a_iIndex < m_vecMiniGames.Size()"));
  m_oAsserts.Clear();
}

TEST_F(AMiniGameManagerTest, TheLibraryIsTheLevelsOwnOrTheGamesName)
{
  // Level 1 has a null entry, and the entries after the third are left null by the initialiser.
  const AMiniGame oGame{.m_szName = "AGame", .m_aszLibraries = {"lib_first", TNULL, "lib_third"}};
  const TINT32 iGame = m_oManager.AddMiniGame(&oGame);
  // Levels 0 and 2 name their own library. Level 1 (null entry), level 12 (none given) and level
  // -1 (before the first) all fall back to the game's name.
  const struct
  {
    TINT32 iLevel;
    const char* szLibrary;
  } aCases[] = {{0, "lib_first"}, {1, "AGame"}, {2, "lib_third"}, {12, "AGame"}, {-1, "AGame"}};
  for (const auto& rCase : aCases)
  {
    m_oManager.SetLevelIndex(rCase.iLevel);
    EXPECT_STREQ(m_oManager.GetMiniGameLibraryName(iGame), rCase.szLibrary) << rCase.iLevel;
  }
  // An index without a game gives an empty string, not null.
  EXPECT_STREQ(m_oManager.GetMiniGameLibraryName(99), "");
}

TEST_F(AMiniGameManagerTest, ThePartyListHoldsTheGamesWithAPartyVariantInOrder)
{
  // Drops the table's rows so that the counts and indexes below come from these three games alone.
  m_oManager.RemoveAllMiniGames();
  // Variant 0 is a real party variant, so "A" counts. "B" leaves the field at its default, which
  // keeps it out of the party list.
  const AMiniGame aGames[] = {{.m_szName = "A", .m_iPartyVariant = 0}, {.m_szName = "B"}, {.m_szName = "C", .m_iPartyVariant = 2}};
  for (const AMiniGame& rGame : aGames) m_oManager.AddMiniGame(&rGame);
  EXPECT_EQ(m_oManager.GetNumAnticsMiniGames(), 2);
  // A position in the party list is turned into the manager's index: the list holds A and C, so
  // position 1 is game 2.
  EXPECT_EQ(m_oManager.GetAnticsMiniGameIndex(1), 2);
  EXPECT_EQ(m_oManager.GetAnticsMiniGame(0), &aGames[0]);
  EXPECT_EQ(m_oManager.GetAnticsMiniGame(2), nullptr);
}

TEST(AMiniGameTableTest, EveryRowIsCompleteAndPlaysInTheParty)
{
  TINT32 iRows = 0;
  const AMiniGame* pTable = AMiniGame::GetTable(iRows);
  // With an empty table the loop would check nothing and the test would pass.
  ASSERT_GT(iRows, 0);
  for (TINT32 i = 0; i < iRows; i++)
  {
    const AMiniGame& rGame = pTable[i];
    SCOPED_TRACE(rGame.GetName());
    EXPECT_TRUE(rGame.HasStateClass());
    EXPECT_GE(rGame.GetTitleId(), 0);
    EXPECT_GE(rGame.GetDescriptionTextId(), 0);
    EXPECT_NE(rGame.GetIconName()[0], '\0');
    EXPECT_NE(rGame.m_szInstructionPicture[0], '\0');
    EXPECT_GE(rGame.GetPartyVariant(), 0);
    EXPECT_LT(rGame.GetPartyVariant(), rGame.GetNumVariants());
    // The level and variant counts are asserted, not just expected, because the loops below use
    // them to index the row's arrays; a count over the maximum would read past their end.
    ASSERT_GE(rGame.m_iNumLevels, 1);
    ASSERT_LE(rGame.m_iNumLevels, AMiniGame::MAX_LEVELS);
    ASSERT_LE(rGame.GetNumVariants(), AMiniGame::MAX_VARIANTS);
    for (TINT32 v = 0; v < rGame.GetNumVariants(); v++) EXPECT_GE(rGame.GetVariantNameId(v), 0) << "variant " << v;
    for (TINT32 l = 0; l < rGame.m_iNumLevels; l++)
    {
      EXPECT_GE(rGame.m_aiLevelNameIds[l], 0) << "level " << l;
      EXPECT_GE(rGame.GetLevelInstructionId(l), 0) << "level " << l;
      // A level without a loading picture of its own uses the game's, so the game's may be empty
      // only if every level has one.
      const char* szLoading = rGame.m_aszLevelLoadingPictures[l] ? rGame.m_aszLevelLoadingPictures[l] : rGame.m_szLoadingPicture;
      EXPECT_NE(szLoading[0], '\0') << "level " << l;
    }
  }
}

TEST_F(AMiniGameManagerTest, ComputerPlayersFillTheSetUpToTheFillCount)
{
  // The mini-game manager is never handed this object; it finds the live player manager itself, so
  // one must exist before computer players are added.
  APlayerManager oPlayers;
  APlayerSet* pSet = oPlayers.GetMiniGamePlayerSet();
  const AMiniGame oGame{.m_szName = "AFour", .m_iMinPlayers = 2, .m_iMaxPlayers = 4, .m_iFillCount = 4};
  const TINT32 iGame = m_oManager.AddMiniGame(&oGame);
  pSet->AddHumanPlayer(nullptr, -1);
  // One human and a fill count of 4: three computer players join.
  m_oManager.AddRequiredAIPlayers(iGame);
  EXPECT_EQ(pSet->GetHumanPlayerCount(), 1);
  EXPECT_EQ(pSet->GetTotalPlayerCount(), 4);
  m_oManager.AddRequiredAIPlayers(iGame);
  EXPECT_EQ(pSet->GetTotalPlayerCount(), 4) << "a full set stays";
}

TEST_F(AMiniGameManagerTest, TheCurrentGameKeepsItsNameUntilCleared)
{
  const TINT32 iCowTipping = m_oManager.FindMiniGame("ACowTippingMiniGameState");
  m_oManager.SetCurrentMiniGameID(iCowTipping);
  EXPECT_EQ(m_oManager.GetCurrentMiniGameInfo(), m_oManager.GetMiniGame(iCowTipping));
  EXPECT_EQ(m_oManager.GetCurrentMiniGameName(), TPString8("ACowTippingMiniGameState"));
  EXPECT_TRUE(m_oManager.IsCurrentMiniGameActive());
  m_oManager.ClearCurrentMiniGame();
  EXPECT_EQ(m_oManager.GetCurrentMiniGameID(), -1);
  EXPECT_TRUE(m_oManager.GetCurrentMiniGameName().IsEmpty());
  EXPECT_FALSE(m_oManager.IsCurrentMiniGameActive());
  EXPECT_EQ(m_oManager.GetCurrentMiniGame(), nullptr);
}

// What the pause menu shows in a game: every level of every game of the
// table shows instructions the demo's locale holds; none without a current
// game.
TEST_F(AMiniGameManagerTest, EveryLevelOfEveryGameHasTheInstructionsThePauseMenuShows)
{
  const std::map<int, std::u16string> oTexts = demoworld::MergeLocaleLists(demoworld::DemoLocaleLists());
  // No game is current yet, so there is no text to show.
  EXPECT_EQ(m_oManager.GetCurrentInstructionTextId(), -1);
  for (TINT32 i = 0; i < m_oManager.GetNumMiniGames(); i++)
  {
    const AMiniGame* pGame = m_oManager.GetMiniGame(i);
    m_oManager.SetCurrentMiniGameID(i);
    for (TINT32 iLevel = 0; iLevel < pGame->m_iNumLevels; iLevel++)
    {
      m_oManager.SetLevelIndex(iLevel);
      const TINT32 iText = m_oManager.GetCurrentInstructionTextId();
      const auto itText = oTexts.find(iText);
      // The end check comes first, since the iterator may not be read when the id is missing. An
      // empty text counts as missing too.
      EXPECT_TRUE(itText != oTexts.end() && !itText->second.empty())
          << pGame->GetName() << " level " << iLevel << ": instructions " << iText << " not in the demo's locale";
    }
  }
  m_oManager.ClearCurrentMiniGame();
  EXPECT_EQ(m_oManager.GetCurrentInstructionTextId(), -1);
}

TEST_F(AMiniGameManagerTest, TheVariantIsTheLevelAndAGameStartedFromTheWorldTakesIt)
{
  // Declared first, so it outlives the strings made in this test.
  testsupport::TStringPoolScope oStrings;
  const TINT32 iPool = m_oManager.FindMiniGame("APastRelPoolMiniGameState");
  ASSERT_GE(iPool, 0);
  // A variant chosen in the front end is the level the games read.
  m_oManager.SetMiniGameVariant(3);
  EXPECT_EQ(m_oManager.GetLevelIndex(), 3);
  // Level and variant go back to 0, so the 5 read below can only come from the start itself.
  m_oManager.SetLevelIndex(0);
  AMiniGameManager::SetVariant(0);
  EXPECT_TRUE(m_oManager.StartMiniGame(TPString8("apastrelpoolminigamestate"), 5));
  EXPECT_EQ(m_oManager.GetLevelIndex(), 5);
  EXPECT_EQ(m_oManager.GetMiniGameVariant(), 5);
  EXPECT_EQ(AGameLoader::GetNextMiniGame(), iPool) << "the loader goes to the game after its fade";

  // An unknown name is refused before anything changes: the level stays 5 rather than 2, and the
  // loader keeps its game.
  EXPECT_FALSE(m_oManager.StartMiniGame(TPString8("APool"), 2));
  EXPECT_EQ(m_oManager.GetLevelIndex(), 5);
  EXPECT_EQ(AGameLoader::GetNextMiniGame(), iPool);
  // Takes back the pending game, which would otherwise still be set for the tests that follow.
  AGameLoader::SetTransitionToMiniGame(-1, TFALSE);
  AMiniGameManager::SetVariant(0);
}

TEST(AMiniGameServiceTest, TheManagerAnswersTheFaceWhileItLivesThenTheSilentOneDoes)
{
  // Stands outside the block, so it also counts asserts from the manager's destruction and from
  // the silent face.
  testsupport::TAssertCounter oAsserts;
  TINT32 iCowTipping = -1;
  {
    AMiniGameManager oManager;
    oManager.RegisterMiniGames();
    // Constructing the manager is enough to make it the live one; no call sets it.
    ASSERT_EQ(AMiniGameService::GetLive(), &oManager);
    AMiniGameService& rFace = AMiniGameService::Get();
    iCowTipping = rFace.FindMiniGame("ACowTippingMiniGameState");
    ASSERT_GE(iCowTipping, 0);
    EXPECT_STREQ(rFace.GetMiniGameName(iCowTipping), "ACowTippingMiniGameState");
    EXPECT_EQ(rFace.GetAnticsScoreboard(), &oManager.GetAnticsResults());
  }
  // The manager is gone: nothing points at it.
  EXPECT_EQ(AMiniGameService::GetLive(), nullptr);
  // The face is fetched anew because the reference taken in the block referred to the destroyed
  // manager.
  AMiniGameService& rSilent = AMiniGameService::Get();
  EXPECT_EQ(rSilent.GetNumMiniGames(), 0);
  EXPECT_EQ(rSilent.FindMiniGame("ACowTippingMiniGameState"), -1);
  // The index was valid a moment ago, yet the name is now null while the class name below is an
  // empty string, so callers of this one must check for null.
  EXPECT_EQ(rSilent.GetMiniGameName(iCowTipping), nullptr);
  EXPECT_STREQ(rSilent.GetMiniGameClassName(iCowTipping), "");
  EXPECT_EQ(rSilent.GetAnticsScoreboard(), nullptr);
  EXPECT_EQ(rSilent.GetCurrentMiniGameIndex(), -1);
  EXPECT_TRUE(rSilent.GetRequestedMiniGame().IsEmpty());
  EXPECT_EQ(oAsserts.Count(), 0);
}

TEST_F(AMiniGameManagerTest, AReplayOffersItsOpenLevelsInOrderAndFindsItsGameAgainByName)
{
  testsupport::TStringPoolScope oStrings;
  // Made with -1 and a name; the look-up by name below gives it the manager's index.
  AReplayableGame oReplay(-1, TPString8("APastRelPoolMiniGameState"));
  for (TINT32 iLevel : {0, 3, 11}) oReplay.SetLevelFlag(iLevel, 1);
  oReplay.SetLevelFlag(5, 2);  // seen, not open
  m_oManager.FindReplayMiniGame(&oReplay);
  EXPECT_EQ(oReplay.GetMiniGameIndex(), m_oManager.FindMiniGame("APastRelPoolMiniGameState"));

  const AMiniGameService::ReplayOffer oOffer = AMiniGameService::GetReplayOffer(&oReplay);
  EXPECT_EQ(oOffer.m_iMiniGame, oReplay.GetMiniGameIndex());
  ASSERT_NE(oOffer.m_pName, nullptr);
  EXPECT_EQ(*oOffer.m_pName, TPString8("APastRelPoolMiniGameState"));
  // The open levels are packed to the front: 0, 3 and 11 land at positions 0, 1 and 2, and level 5
  // leaves no gap.
  ASSERT_EQ(oOffer.m_iNumLevels, 3);
  EXPECT_EQ(oOffer.m_aiLevels[0], 0);
  EXPECT_EQ(oOffer.m_aiLevels[1], 3);
  EXPECT_EQ(oOffer.m_aiLevels[2], 11);

  // No replay gives an offer of nothing, with index -1, so callers need not check for null first.
  const AMiniGameService::ReplayOffer oNone = AMiniGameService::GetReplayOffer(nullptr);
  EXPECT_EQ(oNone.m_iMiniGame, -1);
  EXPECT_EQ(oNone.m_pName, nullptr);
  EXPECT_EQ(oNone.m_iNumLevels, 0);
}
