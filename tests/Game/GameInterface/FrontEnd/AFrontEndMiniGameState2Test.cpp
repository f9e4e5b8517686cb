// The mini-game carousel: its layout and scrolling, the party list of the
// games' table in its order and locked by progress, locked party games,
// held arrows, the start of a chosen game in either list, the players it
// adds, the lists too short or empty to fill the carousel, games without
// their picture or name, its fonts, and its return on the card of a game
// that could not start.
#include "Game/GameInterface/PartyScreenSupport.h"

#include "GameInterface/FrontEnd/AFrontEndMiniGameState2.h"
#include "GameInterface/FrontEnd/AFrontEndVariantSelectState.h"
#include "Input/TInputDeviceKeyboard.h"
#include "MiniGame/AMiniGame.h"
#include "support/TAssertCounter.h"
#include "support/TLogRecord.h"

using namespace Vorlen;

namespace {

// Steers the mini-game carousel over a short list of games and checks its indices, picture places
// and texts, then what a chosen game leaves behind. OpenCarousel() puts a plain state under the
// carousel and picks the list: true for the party games, false for the full one. Scroll() makes
// one complete move; tests of a running scroll use Command() and Frame() instead. A started game
// is read from the statics of AGameLoader and AMiniGameManager and from the player list. Games and
// unlock flags are changed before the carousel that uses them is opened.
class AFrontEndMiniGameState2Test : public partyscreens::PartyScreenTest
{
protected:
  AFrontEndMiniGameState2* OpenCarousel(bool a_bParty)
  {
    m_oWorld.m_pStates->PushState(new AGameState);
    return Open(new AFrontEndMiniGameState2(a_bParty));
  }
  // A move of the carousel, run until it rests.
  void Scroll(AFrontEndMiniGameState2* a_pCarousel, AInputCommand a_eCommand)
  {
    // Checked because a refused command would leave the carousel at rest, and the wait below would
    // then pass without any move.
    EXPECT_TRUE(Command(a_eCommand));
    EXPECT_GE(FramesUntil([&] { return a_pCarousel->GetScroll() == AFrontEndMiniGameState2::SCROLL_NONE; }), 0);
  }
  // A box may have no text at all, and a string must not be built from a null pointer.
  static std::u16string Text(AGUI2TextBox& a_rBox) { return a_rBox.GetText() ? std::u16string(a_rBox.GetText()) : std::u16string(); }
  static float X(T2GUIElement& a_rElement) { return a_rElement.GetTransform().GetTranslation().x; }
};

}  // namespace

TEST_F(AFrontEndMiniGameState2Test, FirstShowsTheFirstInTheCentreBetweenTheLastAndTheSecond)
{
  // The party list: darts, gate crash, the unfinished game, cow tipping.
  AFrontEndMiniGameState2* pCarousel = OpenCarousel(true);
  // Stops the test on a wrong count, since pictures up to index 3 are read below.
  ASSERT_EQ(pCarousel->GetNumPictures(), 4);
  EXPECT_EQ(pCarousel->GetCentre(), 0);
  // Before the first of four comes the last, index 3.
  EXPECT_EQ(pCarousel->GetPrevious(), 3);
  EXPECT_EQ(pCarousel->GetNext(), 1);
  // At rest the neighbours lie 100 to either side of the centre, and the arrows 50 beyond them.
  EXPECT_EQ(X(pCarousel->GetPicture(3)), -100.0f);
  EXPECT_EQ(X(pCarousel->GetPicture(1)), 100.0f);
  EXPECT_EQ(X(pCarousel->GetPicture(0)), 0.0f);
  // Neighbours are black even when their game is open; only an available centre is white.
  EXPECT_EQ(pCarousel->GetPicture(3).GetColour(), 0xFF000000u);
  EXPECT_EQ(pCarousel->GetPicture(0).GetColour(), 0xFFFFFFFFu);
  // Three of the four pictures are in view, and the one that is neither centre nor neighbour is
  // hidden.
  EXPECT_FALSE(pCarousel->GetPicture(2).IsVisible());
  EXPECT_EQ(X(pCarousel->GetArrow(0)), -150.0f);
  EXPECT_EQ(X(pCarousel->GetArrow(1)), 150.0f);
  EXPECT_EQ(Text(pCarousel->GetTitleTextBox()), u"Choose a Game");
  // Compares the pointers and not the characters, so the box has to show the very string the
  // locale manager returns.
  EXPECT_EQ(pCarousel->GetNameTextBox().GetText(), ALocaleManager::FindString(700));
}

TEST_F(AFrontEndMiniGameState2Test, ScrollingWrapsAroundBothEnds)
{
  AFrontEndMiniGameState2* pCarousel = OpenCarousel(true);
  // One step left of 0 wraps to 3, with 2 and 0 beside it. Picture 1, the old right neighbour,
  // drops out of view.
  Scroll(pCarousel, AInputCommand_Left);
  EXPECT_EQ(pCarousel->GetCentre(), 3);
  EXPECT_EQ(pCarousel->GetPrevious(), 2);
  EXPECT_EQ(pCarousel->GetNext(), 0);
  EXPECT_EQ(X(pCarousel->GetPicture(3)), 0.0f);
  EXPECT_EQ(X(pCarousel->GetPicture(2)), -100.0f);
  EXPECT_FALSE(pCarousel->GetPicture(1).IsVisible()) << "the picture that left";
  EXPECT_EQ(pCarousel->GetOutgoing(), -1);
  Scroll(pCarousel, AInputCommand_Right);
  Scroll(pCarousel, AInputCommand_Right);
  Scroll(pCarousel, AInputCommand_Right);
  // From 3 the steps go to 0, 1, 2 and back to 3, which crosses the end of the list once more.
  Scroll(pCarousel, AInputCommand_Right);
  EXPECT_EQ(pCarousel->GetCentre(), 3) << "four steps right: round once";
  EXPECT_EQ(m_oSound.GetLastCue(), APstlMenuState::SOUND_FOCUS);
}

TEST_F(AFrontEndMiniGameState2Test, ASecondPressTheOtherWayReversesTheRunningScroll)
{
  AFrontEndMiniGameState2* pCarousel = OpenCarousel(true);
  EXPECT_TRUE(Command(AInputCommand_Right));
  Frame();
  Frame();
  // The scroll has to be still running here, or the Left below would be an ordinary move and not a
  // reversal.
  ASSERT_EQ(pCarousel->GetScroll(), AFrontEndMiniGameState2::SCROLL_TO_NEXT);
  EXPECT_EQ(pCarousel->GetCentre(), 1);
  // Picture 1 is already the centre by index but is still sliding from +100 towards 0.
  const float fCentreX = X(pCarousel->GetPicture(1));
  EXPECT_GT(fCentreX, 0.0f) << "still on its way";
  EXPECT_TRUE(Command(AInputCommand_Left));
  // No frame runs between the press and these checks, so direction, centre and neighbours must all
  // change inside the command.
  EXPECT_EQ(pCarousel->GetScroll(), AFrontEndMiniGameState2::SCROLL_TO_PREVIOUS) << "reversed at once";
  EXPECT_EQ(pCarousel->GetCentre(), 0);
  EXPECT_EQ(pCarousel->GetNext(), 1);
  EXPECT_EQ(pCarousel->GetPrevious(), 3);
  EXPECT_GE(FramesUntil([&] { return pCarousel->GetScroll() == AFrontEndMiniGameState2::SCROLL_NONE; }), 0);
  EXPECT_EQ(X(pCarousel->GetPicture(0)), 0.0f);
  EXPECT_EQ(X(pCarousel->GetPicture(1)), 100.0f);
  EXPECT_EQ(X(pCarousel->GetPicture(3)), -100.0f);
  // Picture 3 was on its way out to the left and has to be back in view. Picture 2 had come in
  // beside 1 and has to be hidden again.
  EXPECT_TRUE(pCarousel->GetPicture(3).IsVisible());
  EXPECT_FALSE(pCarousel->GetPicture(2).IsVisible());
}

TEST_F(AFrontEndMiniGameState2Test, HoldingAnArrowRepeatsAfterHalfASecondThenEveryFifth)
{
  AFrontEndMiniGameState2* pCarousel = OpenCarousel(true);
  TInputDeviceKeyboard* pKeyboard = static_cast<TInputDeviceKeyboard*>(Keyboard());
  m_oWorld.Key(0x10, true);  // Q held
  // The press names the keyboard and the key, which tells the carousel what to repeat while it is
  // held.
  const TInputInterface::InputEvent oPress(pKeyboard, TInputDeviceKeyboard::KEY_Q, TInputInterface::EVENT_TYPE_DOWN);
  TBOOL bStop = TTRUE;
  EXPECT_TRUE(pCarousel->ProcessCommand(AInputCommand_Right, &oPress, bStop));
  TInputDevice::t_Emitter oEmitter;
  std::vector<float> afRepeats;
  // 100 ticks of 0.01 s cover one second. Repeats fall at about 0.5, 0.7 and 0.9 s, and the next
  // would come at 1.1 s, so exactly three are expected.
  for (int iTick = 1; iTick <= 100; iTick++)
    if (pKeyboard->ProcessRepeats(oEmitter, 0.01f) > 0) afRepeats.push_back(float(iTick) * 0.01f);
  ASSERT_EQ(afRepeats.size(), 3u);
  // The slack of 0.015 s is one and a half ticks, enough for a repeat that rounding of the summed
  // times moves by one tick.
  EXPECT_NEAR(afRepeats[0], 0.5f, 0.015f);
  EXPECT_NEAR(afRepeats[1] - afRepeats[0], 0.2f, 0.015f);
  EXPECT_NEAR(afRepeats[2] - afRepeats[1], 0.2f, 0.015f);
  m_oWorld.Key(0x10, false);
}

TEST_F(AFrontEndMiniGameState2Test, ALockedPartyGameIsBlackAndRefused)
{
  // Clears bit 0 alone, which locks the first party game and leaves the others open.
  m_oProgress.SetUnlockedFlags(~0x1u);
  AFrontEndMiniGameState2* pCarousel = OpenCarousel(true);
  EXPECT_FALSE(pCarousel->IsCentreAvailable());
  EXPECT_EQ(pCarousel->GetPicture(0).GetColour(), 0xFF000000u);
  EXPECT_EQ(Text(pCarousel->GetNameTextBox()), u"Locked");
  EXPECT_EQ(Text(pCarousel->GetDescriptionTextBox()), u"Play on to open this game");
  EXPECT_TRUE(Command(AInputCommand_OK));
  EXPECT_EQ(m_oSound.GetLastCue(), APstlMenuState::SOUND_REFUSED);
  Frame();
  // A refusal must not start the closing of the carousel.
  EXPECT_TRUE(IsOpen(pCarousel));
  // The next one is open: white once the scroll has settled.
  Scroll(pCarousel, AInputCommand_Right);
  EXPECT_EQ(pCarousel->GetPicture(1).GetColour(), 0xFFFFFFFFu);
  // In these tests a game's name text is 700 plus its index in the registry. Gate crash is second
  // in the party list but has index 2 there, hence 702.
  EXPECT_EQ(pCarousel->GetNameTextBox().GetText(), ALocaleManager::FindString(702));
}

TEST_F(AFrontEndMiniGameState2Test, ThePartyListIsTheTablesOrderLockedByTheUnlockedFlags)
{
  // Swaps the fixture's short list for the game's own table.
  Games().Manager().RemoveAllMiniGames();
  Games().Manager().RegisterMiniGames();
  TINT32 iRows = 0;
  // The number of rows comes back through iRows.
  const AMiniGame* pTable = AMiniGame::GetTable(iRows);
  // A new player's progress: places 0 to 3 and 11 to 13 open.
  m_oProgress.SetUnlockedFlags(0x0040380F);
  AFrontEndMiniGameState2* pCarousel = OpenCarousel(true);
  ASSERT_EQ(pCarousel->GetNumPictures(), iRows);
  for (TINT32 i = 0; i < iRows; i++)
  {
    SCOPED_TRACE(pTable[i].GetName());
    // Every turn ends with one step right, so the centre has to keep pace with i. The step after
    // the last row wraps to 0.
    ASSERT_EQ(pCarousel->GetCentre(), i);
    // Compares addresses: the manager must hand out the table's own rows, in the table's order.
    EXPECT_EQ(Games()->GetAnticsMiniGame(i), &pTable[i]);
    // 0x0040380F has bits 0 to 3 (0x0F) and 11 to 13 (0x3800) set. Places 4 to 10 have clear bits
    // and must show as locked.
    const bool bOpen = i <= 3 || (i >= 11 && i <= 13);
    EXPECT_EQ(pCarousel->IsCentreAvailable(), bOpen);
    EXPECT_EQ(Text(pCarousel->GetNameTextBox()) == u"Locked", !bOpen);
    Scroll(pCarousel, AInputCommand_Right);
  }
  // The cheats' games are the places their bits open.
  const char* const aszCheatGames[] = {"AGateCrashMiniGameState", "APastRelPoolMiniGameState", "ABikeRaceMicroGame",      "AChasingChicksMiniGame",
                                       "AVeggiePatchDefenderGame", "ACowTippingMiniGameState", "ATapperMiniGameState"};
  // These are places 4 to 10, the ones found locked above: i = 0 reads place 4 and i = 6 reads
  // place 10.
  for (TINT32 i = 0; i < 7; i++) EXPECT_STREQ(Games()->GetAnticsMiniGame(4 + i)->GetName(), aszCheatGames[i]);
}

TEST_F(AFrontEndMiniGameState2Test, AGameWithoutAStateClassIsLoggedAndTheStateGoes)
{
  // Created before the carousel, so that it is already listening when the message is written.
  testsupport::TLogRecord oLog;
  AFrontEndMiniGameState2* pCarousel = OpenCarousel(true);
  Scroll(pCarousel, AInputCommand_Right);
  // Two steps right reach place 2, the game without a state class.
  Scroll(pCarousel, AInputCommand_Right);
  EXPECT_TRUE(Command(AInputCommand_OK));
  // The choice is accepted like any other; the missing class comes to light only once the carousel
  // has closed.
  EXPECT_EQ(m_oSound.GetLastCue(), APstlMenuState::SOUND_ACTIVATE);
  RunToClose(pCarousel);
  EXPECT_TRUE(oLog.Saw("Minigame 'AUnfinishedMiniGameState' can't be played yet, its game state class isn't implemented"));
  EXPECT_FALSE(m_oWorld.m_pStates->FindStateOnStack("AFrontEndMiniGameState2"));
  // -1 means that no game is due to start. The players must not have been added either.
  EXPECT_EQ(AGameLoader::GetNextMiniGame(), -1);
  EXPECT_EQ(MiniGamePlayers().GetTotalPlayerCount(), 0);
}

// A game that could not start: the carousel opens on its card with the
// line, which goes with the card and comes back with it; a game the list
// does not hold changes nothing.
TEST_F(AFrontEndMiniGameState2Test, AGameThatCouldNotStartIsInTheCentreWithItsLine)
{
  // Turns place 1 of the party list into the registry's index, which is what ShowCouldNotStart()
  // takes.
  const TINT32 iGateCrash = Games()->GetAnticsMiniGameIndex(1);
  m_oWorld.m_pStates->PushState(new AGameState);
  AFrontEndMiniGameState2* pCarousel = new AFrontEndMiniGameState2(true);
  // Called before the carousel is opened, so that it can open with this card in the centre.
  pCarousel->ShowCouldNotStart(iGateCrash);
  Open(pCarousel);
  EXPECT_EQ(pCarousel->GetCentre(), 1);
  EXPECT_EQ(pCarousel->GetPrevious(), 0);
  EXPECT_EQ(pCarousel->GetNext(), 2);
  EXPECT_EQ(X(pCarousel->GetPicture(1)), 0.0f);
  EXPECT_EQ(pCarousel->GetNameTextBox().GetText(), ALocaleManager::FindString(702));
  EXPECT_EQ(pCarousel->GetUnstartedTextBox().GetText(), ALocaleManager::FindString(AFrontEndMiniGameState2::COULD_NOT_START_TEXT));
  EXPECT_TRUE(pCarousel->GetUnstartedTextBox().IsVisible());
  Scroll(pCarousel, AInputCommand_Right);
  // The line belongs to the card and not to the screen: it is hidden at card 2 and shows again
  // back at card 1.
  EXPECT_FALSE(pCarousel->GetUnstartedTextBox().IsVisible());
  Scroll(pCarousel, AInputCommand_Left);
  EXPECT_TRUE(pCarousel->GetUnstartedTextBox().IsVisible());

  m_oWorld.m_pStates->ResetStack();
  m_oWorld.m_pStates->PushState(new AGameState);
  AFrontEndMiniGameState2* pOther = new AFrontEndMiniGameState2(true);
  // An index past the end of the registry is in no list, so the carousel opens on its first card
  // as usual.
  pOther->ShowCouldNotStart(Games()->GetNumMiniGames() + 3);
  Open(pOther);
  EXPECT_EQ(pOther->GetCentre(), 0);
  EXPECT_EQ(pOther->GetUnstartedGame(), -1);
  // The box is not merely hidden here: it was never attached to the screen.
  EXPECT_FALSE(pOther->GetUnstartedTextBox().GetParent());
}

TEST_F(AFrontEndMiniGameState2Test, CancelLeavesWithoutTouchingThePlayers)
{
  // A player who is there already shows that Cancel neither clears the list nor adds to it.
  MiniGamePlayers().AddAIPlayer();
  AFrontEndMiniGameState2* pCarousel = OpenCarousel(true);
  EXPECT_TRUE(Command(AInputCommand_Cancel));
  EXPECT_EQ(m_oSound.GetLastCue(), APstlMenuState::SOUND_BACK);
  RunToClose(pCarousel);
  EXPECT_FALSE(m_oWorld.m_pStates->FindStateOnStack("AFrontEndMiniGameState2"));
  EXPECT_EQ(MiniGamePlayers().GetTotalPlayerCount(), 1);
  EXPECT_EQ(AGameLoader::GetNextMiniGame(), -1);
}

TEST_F(AFrontEndMiniGameState2Test, APartyGameStartsInItsPartyVariantWithAIsUpToItsLeast)
{
  // Darts takes two players at least: the main controller's human and one
  // computer player.
  AFrontEndMiniGameState2* pCarousel = OpenCarousel(true);
  EXPECT_TRUE(Command(AInputCommand_OK));
  RunToClose(pCarousel);
  // Darts is first in the party list and also has index 0 in the registry, unlike gate crash
  // below.
  EXPECT_EQ(AGameLoader::GetNextMiniGame(), 0);
  EXPECT_EQ(AMiniGameManager::GetVariant(), 0);
  EXPECT_EQ(MiniGamePlayers().GetHumanPlayerCount(), 1);
  EXPECT_EQ(MiniGamePlayers().GetNumAIPlayers(), 1);
  // Starting a game also asks the state stack to fade the sound.
  EXPECT_TRUE(m_oWorld.m_pStates->GetFlags() & AGameStateController::FLAGS_FADE_SOUND);
  EXPECT_FALSE(pCarousel->GetTitlePanel().IsVisible());
}

TEST_F(AFrontEndMiniGameState2Test, GateCrashFillsUpToItsMostPlayers)
{
  // Its row says so (as the games' table's does).
  Games().Get(2).m_bFillBeforeTeams = TTRUE;
  AFrontEndMiniGameState2* pCarousel = OpenCarousel(true);
  Scroll(pCarousel, AInputCommand_Right);
  EXPECT_TRUE(Command(AInputCommand_OK));
  RunToClose(pCarousel);
  // The second party card holds the game with index 2 in the registry; its place in the list, 1,
  // must not be passed on.
  EXPECT_EQ(AGameLoader::GetNextMiniGame(), 2) << "the registry's index";
  EXPECT_EQ(AMiniGameManager::GetVariant(), 1) << "its party variant";
  EXPECT_EQ(MiniGamePlayers().GetHumanPlayerCount(), 1);
  // One human and three computer players make four, where darts stops at its least number, two.
  EXPECT_EQ(MiniGamePlayers().GetNumAIPlayers(), 3);
}

TEST_F(AFrontEndMiniGameState2Test, TheFullListStartsOneVariantAtOnceAndAsksForMore)
{
  AFrontEndMiniGameState2* pCarousel = OpenCarousel(false);
  ASSERT_EQ(pCarousel->GetNumPictures(), 5);
  // Leaves a stale variant behind, so the 0 below can only come from the start of the game.
  AMiniGameManager::SetVariant(3);
  EXPECT_TRUE(Command(AInputCommand_OK));
  RunToClose(pCarousel);
  EXPECT_EQ(AGameLoader::GetNextMiniGame(), 0);
  EXPECT_EQ(AMiniGameManager::GetVariant(), 0);

  // Pool has three variants: the variant selection opens over the carousel.
  AGameLoader::SetTransitionToMiniGame(-1, TFALSE);
  // The first start left its fade flag set; it is cleared with the pending game, so the second
  // part begins fresh.
  m_oWorld.m_pStates->SetFlags(0);
  m_oWorld.m_pStates->ResetStack();
  AGameState::DeleteDyingStates();
  pCarousel = OpenCarousel(false);
  Scroll(pCarousel, AInputCommand_Right);
  EXPECT_TRUE(Command(AInputCommand_OK));
  RunToClose(pCarousel);
  // Has to hold before the cast two lines below, which does no check of its own.
  ASSERT_TRUE(Current()->IsA(&TGetClass(AFrontEndVariantSelectState)));
  // The pending game was set back to -1 above, so this shows that no game starts until a variant
  // is chosen.
  EXPECT_EQ(AGameLoader::GetNextMiniGame(), -1);
  EXPECT_EQ(static_cast<AFrontEndVariantSelectState*>(Current())->GetNumButtons(), 3);
}

TEST_F(AFrontEndMiniGameState2Test, ShortListsKeepEveryPictureInViewAndAnEmptyOneRefuses)
{
  // Two games: the neighbour on both sides is the same picture, and it
  // stays shown through a scroll.
  ReplaceGames({{"A", "AState", 0, 1, 1, 1}, {"B", "BState", 0, 1, 1, 1}});
  AFrontEndMiniGameState2* pCarousel = OpenCarousel(true);
  // With two games, one step back from 0 and one step forward both arrive at 1.
  EXPECT_EQ(pCarousel->GetPrevious(), 1);
  EXPECT_EQ(pCarousel->GetNext(), 1);
  Scroll(pCarousel, AInputCommand_Right);
  EXPECT_EQ(pCarousel->GetCentre(), 1);
  // In a list of two the picture that goes out on one side is also the new neighbour on the other,
  // so hiding it at the end of the scroll would lose it.
  EXPECT_TRUE(pCarousel->GetPicture(0).IsVisible());
  EXPECT_TRUE(pCarousel->GetPicture(1).IsVisible());
  EXPECT_EQ(X(pCarousel->GetPicture(1)), 0.0f);
  Scroll(pCarousel, AInputCommand_Left);
  EXPECT_TRUE(pCarousel->GetPicture(0).IsVisible());
  EXPECT_TRUE(pCarousel->GetPicture(1).IsVisible());

  // One game: it is its own neighbour and shows in the centre.
  m_oWorld.m_pStates->ResetStack();
  AGameState::DeleteDyingStates();
  ReplaceGames({{"A", "AState", 0, 1, 1, 1}});
  pCarousel = OpenCarousel(true);
  // The game is centre, previous and next at once, and the centre's place must win over the -100
  // and +100 of a neighbour.
  EXPECT_EQ(X(pCarousel->GetPicture(0)), 0.0f);
  // The scroll still runs and ends, but it leads from the game back to itself.
  Scroll(pCarousel, AInputCommand_Right);
  EXPECT_TRUE(pCarousel->GetPicture(0).IsVisible());
  EXPECT_EQ(X(pCarousel->GetPicture(0)), 0.0f);

  // None: nothing shows, arrows move nothing, activation is refused.
  m_oWorld.m_pStates->ResetStack();
  AGameState::DeleteDyingStates();
  ReplaceGames({});
  pCarousel = OpenCarousel(true);
  EXPECT_EQ(pCarousel->GetNumPictures(), 0);
  // There is no valid index in an empty list, so -1 stands for no centre.
  EXPECT_EQ(pCarousel->GetCentre(), -1);
  // The arrow is still consumed; the frame after it must cope with having no picture to move.
  EXPECT_TRUE(Command(AInputCommand_Right));
  Frame();
  EXPECT_TRUE(Command(AInputCommand_OK));
  EXPECT_EQ(m_oSound.GetLastCue(), APstlMenuState::SOUND_REFUSED);
  EXPECT_TRUE(Command(AInputCommand_Cancel));
  RunToClose(pCarousel);
  EXPECT_FALSE(m_oWorld.m_pStates->FindStateOnStack("AFrontEndMiniGameState2"));
}

TEST_F(AFrontEndMiniGameState2Test, GamesWithoutTheirPictureShowAPanelOfTheOthersSizeAndTheirName)
{
  // The full list: the first game's picture exists, the second names a
  // section the data lacks, the third names none and has no name text.
  testsupport::TAssertCounter oAsserts;
  // Both recorders exist before the carousel is opened, because the pictures are looked up on the
  // way in.
  testsupport::TLogRecord oLog;
  Games().Get(1).m_szIconName = "Icon_NotInTheData";
  // An empty section name means that the game has no picture, while the name set above is one that
  // cannot be found. The two cases must look the same on screen.
  Games().Get(2).m_szIconName = "";
  Games().Get(2).m_iTitleId = -1;
  AFrontEndMiniGameState2* pCarousel = OpenCarousel(false);
  // Missing art may be logged but must not trip an assertion.
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
  EXPECT_TRUE(oLog.Saw("Icon_NotInTheData")) << "the missing section is reported";
  // The first game has a real picture, and the panels for the other two take their size from it.
  const float fWidth = pCarousel->GetPicture(0).GetWidth();
  const float fHeight = pCarousel->GetPicture(0).GetHeight();
  ASSERT_GT(fWidth, 0.0f);
  for (int i : {1, 2})
  {
    EXPECT_EQ(pCarousel->GetPicture(i).GetWidth(), fWidth) << i;
    EXPECT_EQ(pCarousel->GetPicture(i).GetHeight(), fHeight) << i;
  }
  Scroll(pCarousel, AInputCommand_Right);
  Scroll(pCarousel, AInputCommand_Right);
  EXPECT_TRUE(pCarousel->GetPicture(2).IsVisible());
  EXPECT_EQ(pCarousel->GetPicture(2).GetColour(), 0xFFFFFFFFu);
  // Without a title text the game's registered name stands in for it, and the description still
  // comes from its own text.
  EXPECT_EQ(Text(pCarousel->GetNameTextBox()), u"AGateCrashMiniGameState");
  EXPECT_EQ(pCarousel->GetDescriptionTextBox().GetText(), ALocaleManager::FindString(802));

  // No game with a picture: panels of the standing size.
  m_oWorld.m_pStates->ResetStack();
  AGameState::DeleteDyingStates();
  ReplaceGames({{"A", "AState", 0, 1, 1, 1}, {"B", "BState", 0, 1, 1, 1}});
  Games().Get(0).m_szIconName = Games().Get(1).m_szIconName = "";
  pCarousel = OpenCarousel(false);
  // With no real picture in the list there is no size to copy, so the constant is used.
  EXPECT_EQ(pCarousel->GetPicture(0).GetWidth(), AFrontEndMiniGameState2::PLACEHOLDER_SIZE);
  EXPECT_EQ(pCarousel->GetPicture(1).GetHeight(), AFrontEndMiniGameState2::PLACEHOLDER_SIZE);
  // The item around the pictures must keep a width even when it holds nothing but panels.
  EXPECT_GT(pCarousel->GetCarouselItem().GetWidth(), 0.0f);
  EXPECT_TRUE(Command(AInputCommand_OK)) << "still playable";
  RunToClose(pCarousel);
  EXPECT_EQ(AGameLoader::GetNextMiniGame(), 0);
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}

TEST_F(AFrontEndMiniGameState2Test, TheCarouselGivesItsFontsBack)
{
  m_oWorld.m_pStates->PushState(new AGameState);
  // Counted after the plain state is pushed, so that any difference at the end comes from the
  // carousel.
  const int iUses = FontUses();
  AFrontEndMiniGameState2* pCarousel = Open(new AFrontEndMiniGameState2(true));
  // Scrolls once so that the texts set during a move are covered too, and not just those set on
  // opening.
  Scroll(pCarousel, AInputCommand_Left);
  m_oWorld.m_pStates->PopState(pCarousel);
  // The carousel has to be deleted, not just popped, before the uses are compared.
  AGameState::DeleteDyingStates();
  EXPECT_EQ(FontUses(), iUses);
}
