// The pause menu: its entries in the main game and in mini-games, the
// assigned quest's requirement, Start as Cancel, the options it opens, and
// the quit question's answers.
#include "support/TScreenTest.h"

#include <filesystem>

#include "Fixtures/StoryWriter.h"
#include "GameInterface/Menus/AMessagePopupState.h"
#include "GameInterface/Menus/AOptionsState.h"
#include "GameInterface/Menus/AStartMenuState.h"
#include "MiniGame/AMiniGameManager.h"
#include "Quests/AQuestManager.h"
#include "support/TTempFolder.h"
#include "Services/AGameMode.h"

using namespace Vorlen;

namespace {

// Opens the pause menu over a plain state and follows each entry to what it leads to: the options,
// the quit question or the requirement text. The game mode is static and is read through
// AGameMode, so SetUp puts it in the main game and TearDown takes it back, along with the stack's
// flags. Choose activates an entry and runs frames until the menu has acted, and OpenQuitQuestion
// builds on it to reach the popup. Tests that open several menus empty the stack, delete the dying
// states and push a new plain state between rounds.
class AStartMenuStateTest : public testsupport::TScreenTest
{
protected:
  void SetUp() override
  {
    m_oWorld.m_pStates->PushState(new AGameState);
    AGameMode::SetInMiniGame(TFALSE);
    AGameMode::SetMainGameLoaded(TTRUE);
  }
  void TearDown() override
  {
    AGameMode::SetInMiniGame(TFALSE);
    AGameMode::SetMainGameLoaded(TFALSE);
    m_oWorld.m_pStates->SetFlags(0);
    testsupport::TScreenTest::TearDown();
  }
  // The entry activated and the menu run until it has acted.
  void Choose(AStartMenuState* a_pMenu, TINT32 a_iEntry)
  {
    // The entry is the button's index, not its row: the main game shows buttons 0, 2 and 4, so
    // counting Down presses would depend on the mode. Setting the focus directly does not.
    a_pMenu->GetMenu().SetFocusAt(a_pMenu->GetButton(a_iEntry));
    EXPECT_TRUE(Command(AInputCommand_OK));
    // There are two ways to be done: another state has taken the top, or the menu has finished
    // closing and rests in MENUSTATE_NOTHING.
    EXPECT_GE(FramesUntil([&] { return Current() != a_pMenu || a_pMenu->GetMenuState() == APstlMenuState::MENUSTATE_NOTHING; }), 0);
  }
  // Returns the popup once it takes input, so callers can answer at once. The checks are EXPECT
  // and not ASSERT because GoogleTest's ASSERT macros only work in functions that return void.
  AMessagePopupState* OpenQuitQuestion(AStartMenuState* a_pMenu)
  {
    Choose(a_pMenu, AStartMenuState::BUTTON_QUIT);
    EXPECT_TRUE(Current()->IsA(&TGetClass(AMessagePopupState)));
    AMessagePopupState* pPopup = static_cast<AMessagePopupState*>(Current());
    EXPECT_GE(FramesUntil([&] { return pPopup->GetMenuState() == APstlMenuState::MENUSTATE_MENU_VISIBLE; }), 0);
    return pPopup;
  }
};

}  // namespace

TEST_F(AStartMenuStateTest, ShowsThreeEntriesInTheMainGameAndFiveInAMiniGame)
{
  AStartMenuState* pMenu = Open(new AStartMenuState);
  EXPECT_EQ(pMenu->GetMenu().GetNumItems(), 3);
  // Buttons 0, 2 and 4 are the three entries counted above; being a child of the menu is what
  // makes a button an entry.
  for (int i : {0, 2, 4}) EXPECT_EQ(pMenu->GetButton(i).GetParent(), &pMenu->GetMenu()) << i;
  EXPECT_TRUE(AGameStateController::ms_bPausedByMenu);
  EXPECT_FALSE(pMenu->GetDialog().IsVisible()) << "the buttons float over the dimmed game";
  EXPECT_FALSE(pMenu->GetTitlePanel().IsVisible());
  EXPECT_EQ(std::u16string(pMenu->GetHeaderTextBox().GetText()), u"Paused");
  // The X axis of an upright button has no y part, so anything but 0 means it is turned.
  EXPECT_NE(pMenu->GetButton(2).GetTransform().GetXAxis().y, 0.0f) << "tilted";
  m_oWorld.m_pStates->ResetStack();
  AGameState::DeleteDyingStates();
  // The menu was not closed by a command here: taking it off the stack is enough to end the pause.
  EXPECT_FALSE(AGameStateController::ms_bPausedByMenu);

  // ResetStack took the plain state too, so the next menu needs a new one beneath it.
  m_oWorld.m_pStates->PushState(new AGameState);
  // Set before the menu is opened, which then picks its entries for the mini-game.
  AGameMode::SetInMiniGame(TTRUE);
  pMenu = Open(new AStartMenuState);
  EXPECT_EQ(pMenu->GetMenu().GetNumItems(), 5);
}

TEST_F(AStartMenuStateTest, StartActsAsCancelOnlyWhileOpen)
{
  // Pushed by hand and not through Open, since the first check needs the menu while it is still
  // opening.
  AStartMenuState* pMenu = new AStartMenuState;
  m_oWorld.m_pStates->PushState(pMenu);
  EXPECT_FALSE(Command(AInputCommand_Start)) << "opening";
  ASSERT_GE(FramesUntil([&] { return pMenu->GetMenuState() == APstlMenuState::MENUSTATE_MENU_VISIBLE; }), 0);
  EXPECT_TRUE(Command(AInputCommand_Start));
  EXPECT_GE(FramesUntil([&] { return Current() != pMenu; }), 0);
  EXPECT_FALSE(AGameStateController::ms_bPausedByMenu);
}

TEST_F(AStartMenuStateTest, OptionsOpenOverTheMenuWhichReopensAfterThem)
{
  AStartMenuState* pMenu = Open(new AStartMenuState);
  Choose(pMenu, AStartMenuState::BUTTON_OPTIONS);
  ASSERT_TRUE(Current()->IsA(&TGetClass(AOptionsState)));
  // The options menu has its own opening time and would decline the Cancel until then.
  EXPECT_GE(FramesUntil([&] { return static_cast<APstlMenuState*>(Current())->GetMenuState() == APstlMenuState::MENUSTATE_MENU_VISIBLE; }), 0);
  EXPECT_TRUE(Command(AInputCommand_Cancel));
  // The pause menu was never popped, so the pointer still holds and the same object opens again.
  EXPECT_GE(FramesUntil([&] { return pMenu->GetMenuState() == APstlMenuState::MENUSTATE_MENU_VISIBLE; }), 0);
  EXPECT_EQ(Current(), pMenu);
}

TEST_F(AStartMenuStateTest, QuitAnsweredNoPopsOnlyThePopup)
{
  AStartMenuState* pMenu = Open(new AStartMenuState);
  AMessagePopupState* pPopup = OpenQuitQuestion(pMenu);
  EXPECT_EQ(std::u16string(pPopup->GetMessageTextBox().GetText()), u"Back to the main menu?");
  // No has the focus from the start, so a hasty OK does not quit; the focus is left alone here.
  EXPECT_TRUE(Command(AInputCommand_OK)) << "No is focused";
  EXPECT_GE(FramesUntil([&] { return Current() == pMenu; }), 0);
  EXPECT_GE(FramesUntil([&] { return pMenu->GetMenuState() == APstlMenuState::MENUSTATE_MENU_VISIBLE; }), 0);
  // No bit of the way out may be set after a No.
  EXPECT_EQ(m_oWorld.m_pStates->GetFlags() & AStartMenuState::QUIT_FLAGS, 0);
}

TEST_F(AStartMenuStateTest, QuitAnsweredYesStartsTheWayOut)
{
  // Out of a mini-game: 0x500 and the mini-game's quit request; else 0x510.
  for (bool bMiniGame : {false, true})
  {
    SCOPED_TRACE(bMiniGame);
    // Each round has its own manager, so a quit request can only come from that round.
    AMiniGameManager oMiniGames;
    AGameMode::SetInMiniGame(bMiniGame);
    AStartMenuState* pMenu = Open(new AStartMenuState);
    AMessagePopupState* pPopup = OpenQuitQuestion(pMenu);
    // Button 0 is Yes and has to be given the focus first, as OK alone would answer No.
    pPopup->GetButtonMenu().SetFocusAt(pPopup->GetButton(0));
    EXPECT_TRUE(Command(AInputCommand_OK));
    // Looked up by class name, because pMenu may already be deleted when the state has left the
    // stack.
    EXPECT_GE(FramesUntil([&] { return !m_oWorld.m_pStates->FindStateOnStack("AStartMenuState"); }), 0);
    // The mask keeps only the three bits of 0x510. Both ways out set 0x400 and 0x100; 0x10 is
    // added only outside a mini-game, where 0x500 + 0x10 = 0x510.
    EXPECT_EQ(m_oWorld.m_pStates->GetFlags() & 0x510, bMiniGame ? 0x500 : 0x510);
    EXPECT_EQ(oMiniGames.IsQuitRequested(), bMiniGame);
    EXPECT_TRUE(AStartMenuState::ms_bQuitConfirmed);
    EXPECT_FALSE(AGameStateController::ms_bPausedByMenu);
    // A fresh stack for the next round.
    m_oWorld.m_pStates->ResetStack();
    // A 0x10 left from the first round would turn the second round's 0x500 into 0x510 and fail the
    // check.
    m_oWorld.m_pStates->SetFlags(0);
    m_oWorld.m_pStates->ShowOverlay(TFALSE, TFALSE, 0.0f, TFALSE);
    AGameState::DeleteDyingStates();
    m_oWorld.m_pStates->PushState(new AGameState);
  }
}

// The last quest assigned with a requirement text adds the fourth entry in
// the main game, which shows that text; a quest without one adds nothing.
TEST_F(AStartMenuStateTest, TheAssignedQuestsRequirementIsAnEntryOfItsOwn)
{
  using fixtures::PropertyNode;
  testsupport::TTempFolder oFolder;
  std::filesystem::create_directories("Data/Quests");
  // Copies the bytes by iterator range, so zero bytes inside the file do not cut it short as they
  // would in a C string.
  const auto Write = [](const char* a_szPath, const std::vector<uint8_t>& a_rBytes) {
    testsupport::TTempFolder::WriteFile(a_szPath, std::string(a_rBytes.begin(), a_rBytes.end()));
  };
  // The list names "story", and the quests themselves are in the file of that name.
  Write("Data/QuestLst.kvz", fixtures::QuestListFile({"story"}));
  // The two quests differ in what counts here: only q1 has an xtext, string 619, which is the text
  // the popup shows at the end.
  Write("Data/Quests/story.kvz",
        fixtures::QuestFile({{"q0", PropertyNode::Block({{"name", PropertyNode::String("Errand")}, {"qgiver", PropertyNode::String("hen")}})},
                             {"q1", PropertyNode::Block({{"name", PropertyNode::String("Darts")},
                                                         {"qgiver", PropertyNode::String("hen")},
                                                         {"xtext", PropertyNode::LocaleString(619)}})}}));
  Write("Data/Quests/tier_data.kvz", fixtures::TierDataFile({{0, 0, "Errand"}, {0, 0, "Darts"}}));
  AQuestManager oQuests;
  ASSERT_TRUE(oQuests.Create());

  // The quest without a text comes first, so that the three entries below show it is the text, and
  // not just an assigned quest, that adds the entry.
  AQuestInstance* pErrand = oQuests.AssignQuest(nullptr, TPString8("Errand"));
  ASSERT_NE(pErrand, nullptr);
  AStartMenuState* pMenu = Open(new AStartMenuState);
  EXPECT_EQ(pMenu->GetMenu().GetNumItems(), 3) << "no requirement text";
  m_oWorld.m_pStates->ResetStack();
  AGameState::DeleteDyingStates();

  m_oWorld.m_pStates->PushState(new AGameState);
  // Errand is taken away first, so Darts is the only quest assigned when the second menu opens.
  oQuests.RemoveQuest(pErrand, TFALSE, TFALSE);
  ASSERT_NE(oQuests.AssignQuest(nullptr, TPString8("Darts")), nullptr);
  pMenu = Open(new AStartMenuState);
  EXPECT_EQ(pMenu->GetMenu().GetNumItems(), 4);
  // The count alone would not say which button came in: the fourth entry has to be BUTTON_INFO.
  EXPECT_EQ(pMenu->GetButton(AStartMenuState::BUTTON_INFO).GetParent(), &pMenu->GetMenu());
  Choose(pMenu, AStartMenuState::BUTTON_INFO);
  ASSERT_TRUE(Current()->IsA(&TGetClass(AMessagePopupState)));
  EXPECT_EQ(std::u16string(static_cast<AMessagePopupState*>(Current())->GetMessageTextBox().GetText()), u"Darts");
  // The menu and popup go while oQuests is still alive, as it is destroyed at the end of the test.
  m_oWorld.m_pStates->ResetStack();
  AGameState::DeleteDyingStates();
}

// In a mini-game the entry shows the instructions of the level played: the
// current game's and level's instruction text.
TEST_F(AStartMenuStateTest, InAMiniGameTheRequirementShowsTheInstructionsOfTheLevelPlayed)
{
  AMiniGameManager oMiniGames;
  // The locale hands back an id for each text, and the game stores the ids, not the texts.
  const TINT32 aiTexts[2] = {m_oLocale.AddString(u"Squirt the marked cow."), m_oLocale.AddString(u"Squirt them all at night.")};
  const AMiniGame oGame{.m_szName = "ACowTippingMiniGameState", .m_iNumLevels = 2, .m_aiLevelInstructionIds = {aiTexts[0], aiTexts[1]}};
  // AddMiniGame returns the new game's id, which makes it the current one.
  oMiniGames.SetCurrentMiniGameID(oMiniGames.AddMiniGame(&oGame));
  AGameMode::SetInMiniGame(TTRUE);
  const std::u16string aExpected[2] = {u"Squirt the marked cow.", u"Squirt them all at night."};
  // Level 1 goes first, so a menu that always took the first text fails at once. Going back to 0
  // then shows that the level is looked up again for each new menu.
  for (TINT32 iLevel : {1, 0})
  {
    SCOPED_TRACE(iLevel);
    oMiniGames.SetLevelIndex(iLevel);
    AStartMenuState* pMenu = Open(new AStartMenuState);
    Choose(pMenu, AStartMenuState::BUTTON_INFO);
    ASSERT_TRUE(Current()->IsA(&TGetClass(AMessagePopupState)));
    EXPECT_EQ(std::u16string(static_cast<AMessagePopupState*>(Current())->GetMessageTextBox().GetText()), aExpected[iLevel]);
    m_oWorld.m_pStates->ResetStack();
    AGameState::DeleteDyingStates();
    // Both texts need a menu of their own, so each round ends by laying a new bottom state.
    m_oWorld.m_pStates->PushState(new AGameState);
  }
}
