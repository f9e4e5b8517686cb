// The message box state: its buttons, its size, and how its buttons and
// "Cancel" close it and report.
#include "Game/GUI/GameGUISupport.h"

#include "GUI/AGUI2MessageBoxState.h"
#include "GameInterface/Menus/APstlMenuState.h"

using namespace guigame;

namespace {

// Takes a message box through its life on the state stack: created and filled, pushed, closed by a
// button or by Cancel, and freed. SetUp pushes a plain state and prepares a box without pushing
// it, so a test can still add buttons and settings. Pushing the box puts its dialog on the GUI and
// settles its size. After that, commands go straight to the box, and the tests look at the stack,
// the cue played and the result slot.
class AGUI2MessageBoxStateTest : public GameGUITest
{
protected:
  void SetUp() override
  {
    m_oWorld.m_pStates->PushState(new AGameState);
    m_pBox = new AGUI2MessageBoxState;
    m_pBox->Create(300.0f, 200.0f, "rekord26", "rekord26", APstlMenuState::ms_aszFrameSections, TTRUE);
    m_pBox->SetText(u"Save the game?");
  }

  // The command as a press from the keyboard, through the box.
  TBOOL Command(AInputCommand a_eCommand)
  {
    const TInputInterface::InputEvent oEvent = Press();
    // ProcessCommand needs somewhere to write this flag; the tests judge by its return value and
    // do not read it.
    TBOOL bStop = TTRUE;
    return m_pBox->ProcessCommand(a_eCommand, &oEvent, bStop);
  }
  bool IsOnTop() const { return m_oWorld.m_pStates->GetCurrentState() == m_pBox; }

  AGUI2MessageBoxState* m_pBox = nullptr;
};

}  // namespace

TEST_F(AGUI2MessageBoxStateTest, FiveButtonsAtMostAndTheFrameOnTheGUI)
{
  EXPECT_EQ(m_pBox->GetBlackout().GetParent(), m_pGUI->GetRootElement());
  EXPECT_EQ(m_pBox->GetBlackout().GetColour(), 0xFF000000u);
  // 300 + 128 = 428; the width asked for in Create holds once the box is pushed.
  EXPECT_EQ(m_pBox->GetDialog().GetWidth(), 428.0f) << "laid out 128 wider at first";
  for (int i = 0; i < 5; i++) EXPECT_TRUE(m_pBox->AddButton(u"Yes"));
  EXPECT_FALSE(m_pBox->AddButton(u"No"));
  EXPECT_EQ(m_pBox->GetNumButtons(), 5);
  EXPECT_EQ(m_pBox->GetMenu().GetNumItems(), 5);

  m_pBox->SetMargins(20.0f, 10.0f);
  m_oWorld.m_pStates->PushState(m_pBox);
  EXPECT_EQ(m_pBox->GetDialog().GetParent(), m_pGUI->GetRootElement());
  EXPECT_EQ(m_pBox->GetDialog().GetWidth(), 300.0f) << "the size of Create, with the margin as border";
  EXPECT_EQ(m_pBox->GetDialog().GetFramePiece(0).GetWidth(), 20.0f);
  EXPECT_EQ(m_pBox->GetFocusedButtonIndex(), 0);
  // Drawn: the blackout, then the frame, the text and the buttons' captions.
  Draw();
  EXPECT_GT(m_pGUI->Renderer().CallsOf(Kind::Rectangle).size(), 20u);

  // Removed (and freed), nothing of it is left to draw.
  m_pBox->Remove();
  // Remove takes the box off the stack and this call frees it, so m_pBox must not be used from
  // here on.
  AGameState::DeleteDyingStates();
  Draw();
  EXPECT_TRUE(m_pGUI->Renderer().CallsOf(Kind::Rectangle).empty());
}

TEST_F(AGUI2MessageBoxStateTest, TheAutomaticSizeFollowsTheMenuAndTheText)
{
  m_pBox->AddButton(u"OK");
  // With this set, the 300 x 200 of Create no longer decides the size.
  m_pBox->SetAutoSize(TTRUE);
  m_pBox->SetMargins(60.0f, 10.0f);
  // A 300 x 40 menu (36 high with the font's 2 above and below) and a text 250 wide.
  m_pBox->GetButton(0).GetTextBox().SetSize(300.0f, 36.0f, TTRUE);
  m_pBox->GetTextBox().SetSize(250.0f, 30.0f, TTRUE);
  m_oWorld.m_pStates->PushState(m_pBox);
  EXPECT_EQ(m_pBox->GetMenu().GetWidth(), 300.0f);
  EXPECT_EQ(m_pBox->GetMenu().GetHeight(), 40.0f);
  // The menu is wider than the text, 300 against 250, so it sets the width: 300 + 60 = 360. The
  // height is 40 + 10 = 50.
  EXPECT_EQ(m_pBox->GetDialog().GetWidth(), 360.0f);
  EXPECT_EQ(m_pBox->GetDialog().GetHeight(), 50.0f);
  EXPECT_EQ(m_pBox->GetTextBox().GetTransform().GetTranslation().y, 15.0f);
}

TEST_F(AGUI2MessageBoxStateTest, OKClosesItAndCancelNeedsACancelButton)
{
  m_pBox->AddButton(u"OK");
  // Counted before the push, so an equal number at the end means that the box has left the stack
  // and the state below it remains.
  const TINT32 iStates = m_oWorld.m_pStates->GetNumStates();
  m_oWorld.m_pStates->PushState(m_pBox);
  // Without a cancel button the command is still taken, but it only plays the refusal cue and the
  // box stays open.
  EXPECT_TRUE(Command(AInputCommand_Cancel));
  EXPECT_EQ(m_oSound.GetLastCue(), 163);
  EXPECT_TRUE(IsOnTop());
  EXPECT_TRUE(Command(AInputCommand_OK));
  EXPECT_EQ(m_oSound.GetLastCue(), 168);
  EXPECT_EQ(m_oWorld.m_pStates->GetNumStates(), iStates);
}

TEST_F(AGUI2MessageBoxStateTest, TheResultSlotTakesTheButtonButNotTheCancelOne)
{
  // -7 is no button's index, so it shows whether the slot was written at all.
  TINT32 iResult = -7;
  m_pBox->AddButton(u"Yes");
  m_pBox->AddButton(u"No");
  m_pBox->SetResultSlot(&iResult);
  m_pBox->SetCancelButtonIndex(1);
  m_oWorld.m_pStates->PushState(m_pBox);
  // The first button has the focus, so its index 0 is stored before the box closes.
  EXPECT_TRUE(Command(AInputCommand_OK));
  EXPECT_EQ(iResult, 0);
  EXPECT_FALSE(IsOnTop());

  iResult = -7;
  // The first box has been closed, so a new one is built; the helpers follow because they go
  // through m_pBox.
  m_pBox = new AGUI2MessageBoxState;
  m_pBox->Create(300.0f, 200.0f, "rekord26", "rekord26", APstlMenuState::ms_aszFrameSections, TFALSE);
  m_pBox->AddButton(u"Yes");
  m_pBox->AddButton(u"No");
  m_pBox->SetResultSlot(&iResult);
  m_pBox->SetCancelButtonIndex(1);
  m_oWorld.m_pStates->PushState(m_pBox);
  EXPECT_TRUE(Command(AInputCommand_Cancel));
  EXPECT_EQ(m_oSound.GetLastCue(), 167);
  EXPECT_FALSE(IsOnTop());
  // Cancel closes the box through button 1 without storing that index. A caller must set the slot
  // beforehand to recognise this case.
  EXPECT_EQ(iResult, -7);
}
