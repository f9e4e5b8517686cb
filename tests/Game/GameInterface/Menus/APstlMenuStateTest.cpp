// The menu-state base: the open and close sequences, their hooks, input
// only while open, and the panel's least size.
#include "support/TScreenTest.h"

#include "HUD/AMenuNavHudElement.h"

using namespace Vorlen;

namespace {

// A state that counts its updates, as a child of the menu.
class TCountingState : public AGameState
{
public:
  TBOOL OnUpdate(TFLOAT a_fDeltaTime) override
  {
    m_iUpdates++;
    return AGameState::OnUpdate(a_fDeltaTime);
  }
  int m_iUpdates = 0;
};

// Counts the calls of each hook of the menu base and keeps the result of its last update, so the
// tests can tell a hook that ran once from one that runs each frame.
class TTestMenu : public APstlMenuState
{
public:
  explicit TTestMenu(bool a_bItem) : m_bItem(a_bItem) {}
  // The item joins the menu before the base's OnInsertion, so whatever the base sets up there
  // already sees it. Without the item the base meets an empty menu.
  void OnInsertion() override
  {
    if (m_bItem)
    {
      // The pointer itself is static, not only the text, so it outlives the button whichever way
      // Create holds on to it.
      static const TWCHAR* s_wszText = u"Resume";
      m_oButton.Create(GetMenuFont(), 100.0f, s_wszText, 5.0f);
      m_oMenu.AddMenuItem(m_oButton);
    }
    APstlMenuState::OnInsertion();
  }
  TBOOL OnUpdate(TFLOAT a_fDeltaTime) override
  {
    m_bLastResult = APstlMenuState::OnUpdate(a_fDeltaTime);
    return m_bLastResult;
  }
  void OnMenuOpen() override { m_iOpens++; }
  void OnMenuItemActivated(AGUI2MenuItem* a_pItem) override
  {
    m_iActivations++;
    // The cast holds because the only item this menu ever adds is an AGUI2Button.
    OnButtonActivated(static_cast<AGUI2Button*>(a_pItem));
  }
  void OnMenuClose() override { m_iCloses++; }

  bool m_bItem;
  AGUI2Button m_oButton;
  int m_iOpens = 0;
  int m_iActivations = 0;
  int m_iCloses = 0;
  TBOOL m_bLastResult = TFALSE;
};

class APstlMenuStateTest : public testsupport::TScreenTest
{
protected:
  void SetUp() override { m_oWorld.m_pStates->PushState(new AGameState); }
  bool IsOpen(TTestMenu* a_pMenu) const { return a_pMenu->GetMenuState() == APstlMenuState::MENUSTATE_MENU_VISIBLE; }
};

}  // namespace

TEST_F(APstlMenuStateTest, OpensInAboutHalfASecondAndTakesInputOnlyThen)
{
  TTestMenu* pMenu = new TTestMenu(true);
  // Pushed by hand, so that the first moments of the opening can be checked before any frame has
  // run.
  m_oWorld.m_pStates->PushState(pMenu);
  EXPECT_EQ(pMenu->GetMenuState(), APstlMenuState::MENUSTATE_DIALOG_APPEAR);
  EXPECT_EQ(pMenu->GetHUDParams().GetFlags(), 0x40u) << "only the menu prompts";
  EXPECT_TRUE(m_pGUI->IsCursorVisible());
  EXPECT_EQ(pMenu->GetDialog().GetTransform().GetScaleX(), 0.0f) << "collapsed";
  EXPECT_FALSE(Command(AInputCommand_Cancel)) << "declined while opening";

  const int iFrames = FramesUntil([&] { return IsOpen(pMenu); });
  // Frames times the frame length gives seconds: 0.35 + 0.2 = 0.55, so anything from 0.48 to 0.62
  // passes.
  EXPECT_NEAR(iFrames * kFrame, 0.35f + 0.2f, 0.07f);
  EXPECT_EQ(pMenu->m_iOpens, 1);
  EXPECT_EQ(pMenu->GetDialog().GetTransform().GetScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(pMenu->GetMenuOpacity(), 1.0f);
  EXPECT_TRUE(m_pHud->FindMenuNavElement()->IsShown());
  Frame();
  // A further open frame must not call the hook again.
  EXPECT_EQ(pMenu->m_iOpens, 1);

  // Cancel closes without an activation; the closing frame skips the
  // state's own update.
  TCountingState* pChild = new TCountingState;
  pMenu->AddChildState(pChild);
  EXPECT_TRUE(Command(AInputCommand_Cancel));
  EXPECT_EQ(pMenu->GetMenuState(), APstlMenuState::MENUSTATE_MENU_DISAPPEAR);
  EXPECT_FALSE(Command(AInputCommand_OK)) << "declined while closing";
  // Read before each frame, so after the loop it holds the child's count from just before the
  // closing frame. Had the child been updated on that frame, its own count would be one higher.
  int iChildUpdates = pChild->m_iUpdates;
  int iCloseFrames = 0;
  // The limit of 100 frames ends the loop if the close never comes, and the checks below then fail
  // instead of hanging.
  while (pMenu->m_iCloses == 0 && iCloseFrames < 100)
  {
    iChildUpdates = pChild->m_iUpdates;
    Frame();
    iCloseFrames++;
  }
  EXPECT_NEAR(iCloseFrames * kFrame, 0.2f + 0.35f, 0.1f);
  EXPECT_EQ(pMenu->m_iCloses, 1);
  // The closing frame's update still returns true, although it leaves out the children.
  EXPECT_TRUE(pMenu->m_bLastResult);
  EXPECT_EQ(pChild->m_iUpdates, iChildUpdates) << "not updated on the closing frame";
  EXPECT_EQ(pMenu->m_iActivations, 0);
  EXPECT_EQ(pMenu->GetMenuState(), APstlMenuState::MENUSTATE_NOTHING);
  EXPECT_FALSE(pMenu->GetContainer().IsVisible());
  Frame();
  EXPECT_EQ(pMenu->m_iCloses, 1) << "once per close";

  // Activated again, it opens again, unlocked.
  pMenu->Activate();
  EXPECT_GE(FramesUntil([&] { return IsOpen(pMenu); }), 0);
  EXPECT_EQ(pMenu->m_iOpens, 2);
  EXPECT_TRUE(Command(AInputCommand_OK));
  EXPECT_EQ(pMenu->m_iActivations, 1);
  // An activation locks the input. The first close was a Cancel, so this is the first time the
  // lock is seen.
  EXPECT_TRUE(pMenu->IsInputLocked());
  EXPECT_EQ(pMenu->GetMenuState(), APstlMenuState::MENUSTATE_MENU_DISAPPEAR);
  // The counters run on across both openings, so the second close makes 2.
  EXPECT_GE(FramesUntil([&] { return pMenu->m_iCloses == 2; }), 0);
}

TEST_F(APstlMenuStateTest, AMenuWithoutItemsGetsTheLeastPanel)
{
  TTestMenu* pMenu = new TTestMenu(false);
  m_oWorld.m_pStates->PushState(pMenu);
  // There is no item to size the panel by, so the least size, 512 by 256, shows through.
  EXPECT_EQ(pMenu->GetDialog().GetWidth(), 512.0f);
  EXPECT_EQ(pMenu->GetDialog().GetHeight(), 256.0f);
  EXPECT_EQ(pMenu->GetContainer().GetParent(), m_pGUI->GetRootElement());
  EXPECT_EQ(pMenu->GetTitleTextBox().GetParent(), &pMenu->GetTitlePanel());
  // A hidden dialog skips the shrink: the close ends with the fade.
  ASSERT_GE(FramesUntil([&] { return IsOpen(pMenu); }), 0);
  // Hidden only once the menu is open, so the opening runs as usual and just the close is
  // shortened.
  pMenu->GetDialog().Hide();
  EXPECT_TRUE(Command(AInputCommand_Cancel));
  const int iFrames = FramesUntil([&] { return pMenu->m_iCloses == 1; });
  // Only the 0.2 second fade is left of the usual 0.55, and the margin of 0.05 is too narrow for
  // the 0.35 second shrink to hide in.
  EXPECT_NEAR(iFrames * kFrame, 0.2f, 0.05f);
}
