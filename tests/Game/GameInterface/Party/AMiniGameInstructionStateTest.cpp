// The instruction screen: paused while up, the prompt's blink, the keys
// that dismiss it (presses only, when the mini-game allows), the order of
// removal and start, and the picture it asks for.
#include "Game/GameInterface/PartyScreenSupport.h"

#include "GUI/AGUISystem.h"
#include "GameInterface/Party/AMiniGameInstructionState.h"
#include "Input/TInputDeviceMouse.h"
#include "support/TRecordingMiniGameState.h"

using namespace Vorlen;

namespace {

// Pushes the instruction screen above a recording mini-game state, whose counters and
// m_bCanDismiss flag stand in for a real game. Dismissal runs through ProcessInput with raw key
// and mouse events, not through commands. When it succeeds the screen leaves the stack, the pause
// ends and the mini-game is started once. The picture depends on the loader's transition and on
// the level index, so both are set before the screen is pushed.
class AMiniGameInstructionStateTest : public partyscreens::PartyScreenTest
{
protected:
  void SetUp() override
  {
    // The position in this list is the mini-game's index: 0 for darts, 1 for cow tipping.
    ReplaceGames({{"ADarts", "AMiniGameState", 0, 1, 1, 4}, {"ACowTipping", "ACowTippingMiniGameState", 2, 3, 1, 1}});
    m_pMiniGame = new testsupport::TRecordingMiniGameState;
    m_oWorld.m_pStates->PushState(m_pMiniGame);
  }
  void TearDown() override
  {
    // Drops the transitions requested by a test, as the loader keeps them beyond the fixture.
    AGameLoader::ResetRequests();
    partyscreens::PartyScreenTest::TearDown();
  }
  AMiniGameInstructionState* PushInstructions()
  {
    AMiniGameInstructionState* pInstructions = new AMiniGameInstructionState(m_pMiniGame);
    m_oWorld.m_pStates->PushState(pInstructions);
    return pInstructions;
  }
  TBOOL Input(AGameState* a_pState, TInputDevice* a_pDevice, TINT32 a_iDoodad, TInputInterface::EVENT_TYPE a_eType = TInputInterface::EVENT_TYPE_DOWN)
  {
    const TInputInterface::InputEvent oEvent(a_pDevice, a_iDoodad, a_eType);
    return a_pState->ProcessInput(&oEvent);
  }
  // Looks the screen up by class name, which stays valid after a dismissal, when the pointer to it
  // may not.
  bool OnStack() const { return m_oWorld.m_pStates->FindStateOnStack("AMiniGameInstructionState") != nullptr; }
  TInputDevice* Mouse() const { return m_oWorld.m_pHandler->GetInputInterface()->GetDeviceByIndex<TInputDeviceMouse>(0); }

  testsupport::TRecordingMiniGameState* m_pMiniGame = nullptr;
};

}  // namespace

TEST_F(AMiniGameInstructionStateTest, PausesAndBlinksThePromptFromAVisibleFirstFrame)
{
  AMiniGameInstructionState* pInstructions = PushInstructions();
  EXPECT_TRUE(AGameStateController::ms_bPausedByMenu);
  // The mini-game is told once that its instructions are up.
  EXPECT_EQ(m_pMiniGame->m_iInstructionsShown, 1);
  EXPECT_EQ(pInstructions->GetPromptPanel().GetParent(), m_pGUI->GetRootElement());
  EXPECT_EQ(pInstructions->GetPromptTextBox().GetParent(), &pInstructions->GetPromptPanel());
  EXPECT_EQ(std::u16string(pInstructions->GetPromptTextBox().GetText()), u"Press Start");
  TBOOL bStop = TTRUE;
  // An OK command does not dismiss the screen; that is left to raw input.
  EXPECT_FALSE(pInstructions->ProcessCommand(AInputCommand_OK, nullptr, bStop));
  std::vector<bool> aShown;
  // Sixty frames of 0.05 s cover 3 s, or four spans of 0.75 s with three changes between them.
  for (int i = 0; i < 60; i++)
  {
    Frame(0.05f);
    aShown.push_back(pInstructions->GetPromptPanel().IsVisible());
  }
  EXPECT_TRUE(aShown[0]) << "visible from the first frame";
  // Toggles every 0.75 s: 15 frames of 0.05 s shown, then 15 hidden.
  int iToggles = 0;
  for (size_t i = 1; i < aShown.size(); i++) iToggles += aShown[i] != aShown[i - 1] ? 1 : 0;
  EXPECT_EQ(iToggles, 3);
  // Frames 13 and 16 lie on either side of the first change, clear of the frames where rounding
  // could move it.
  EXPECT_TRUE(aShown[13]);
  EXPECT_FALSE(aShown[16]);
}

TEST_F(AMiniGameInstructionStateTest, OnlyPressesOfTheContinueKeysDismissAndOnlyWhenAllowed)
{
  AMiniGameInstructionState* pInstructions = PushInstructions();
  // This key would dismiss the screen if pressed, so only the event type keeps the screen up.
  Input(pInstructions, Keyboard(), AMiniGameInstructionState::KEY_RETURN, TInputInterface::EVENT_TYPE_UP);
  EXPECT_TRUE(OnStack()) << "a release";
  Input(pInstructions, Keyboard(), 0x20014);
  EXPECT_TRUE(OnStack()) << "another key";
  // While the mini-game refuses, a continue key is passed on as unhandled but a click is
  // swallowed. Neither removes the screen or starts the game.
  m_pMiniGame->m_bCanDismiss = TFALSE;
  EXPECT_FALSE(Input(pInstructions, Keyboard(), AMiniGameInstructionState::KEY_SPACE));
  EXPECT_TRUE(Input(pInstructions, Mouse(), AMiniGameInstructionState::MOUSE_BUTTON1)) << "a click is taken all the same";
  EXPECT_TRUE(OnStack());
  EXPECT_EQ(m_pMiniGame->m_iStarts, 0);

  m_pMiniGame->m_bCanDismiss = TTRUE;
  EXPECT_TRUE(Input(pInstructions, Keyboard(), AMiniGameInstructionState::KEY_ESCAPE));
  EXPECT_FALSE(OnStack());
  // One start in all, so the refused key and click before it left nothing waiting to happen later.
  EXPECT_EQ(m_pMiniGame->m_iStarts, 1);
  EXPECT_FALSE(AGameStateController::ms_bPausedByMenu);
  EXPECT_EQ(Current(), m_pMiniGame) << "started after the screen left the stack";
}

TEST_F(AMiniGameInstructionStateTest, ShowsTheTitlePictureOrTheShowdownOfCowTippingsThirdLevel)
{
  AGameLoader::SetTransitionToMiniGame(0, TTRUE);
  AMiniGameInstructionState* pInstructions = PushInstructions();
  // Darts names no picture of its own for the level, so the placeholder is used.
  EXPECT_EQ(pInstructions->GetPictureName(), TPString8("Place_Holder"));
  pInstructions->DismissInstructions();

  // Cow tipping's row names its third level's picture (as the games' table's
  // does).
  Games().Get(1).m_aszLevelInstructionPictures[2] = "bkg_Showdown";
  AGameLoader::SetTransitionToMiniGame(1, TTRUE);
  Games()->SetLevelIndex(2);
  pInstructions = PushInstructions();
  // The name asked for is the table's with an "E" added at its end.
  EXPECT_EQ(pInstructions->GetPictureName(), TPString8("bkg_ShowdownE"));
  pInstructions->DismissInstructions();

  // The same mini-game at its second level has no picture in its row and falls back to the
  // placeholder, so the choice goes by level and not by game alone.
  Games()->SetLevelIndex(1);
  pInstructions = PushInstructions();
  EXPECT_EQ(pInstructions->GetPictureName(), TPString8("Place_Holder"));
}
