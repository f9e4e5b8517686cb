// The menu states over the game GUI: the main menu's six buttons, the pause
// menu the play state opens on "Cancel" and "Quit", and how they close.
#include "support/TScreenTest.h"

#include "GUI/T2GUITextureSection.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "GameInterface/FrontEnd/AFrontEndMainMenuState2.h"
#include "GameInterface/Play/ASimState.h"
#include "GameInterface/Menus/AStartMenuState.h"

using namespace guigame;

namespace {

class AMenuStatesTest : public testsupport::TScreenTest
{
protected:
  void SetUp() override { m_oWorld.m_pStates->PushState(new AGameState); }

  TBOOL Command(AInputCommand a_eCommand, TInputDevice* a_pDevice)
  {
    const TInputInterface::InputEvent oEvent = Event(a_pDevice, 0, TInputInterface::EVENT_TYPE_DOWN);
    TBOOL bStop = TTRUE;
    return m_oWorld.m_pStates->GetCurrentState()->ProcessCommand(a_eCommand, &oEvent, bStop);
  }
  bool OpenNow(APstlMenuState* a_pMenu)
  {
    return FramesUntil([a_pMenu] { return a_pMenu->GetMenuState() == APstlMenuState::MENUSTATE_MENU_VISIBLE; }) >= 0;
  }
};

}  // namespace

TEST_F(AMenuStatesTest, TheMainMenuShowsItsSixButtonsWithoutAPanel)
{
  AFrontEndMainMenuState2* pMenu = new AFrontEndMainMenuState2(nullptr, 0);
  m_oWorld.m_pStates->PushState(pMenu);
  EXPECT_TRUE(AFrontEndMainMenuState2::ms_bIsInserted);
  ASSERT_TRUE(OpenNow(pMenu));
  EXPECT_TRUE(m_pGUI->IsCursorVisible());
  EXPECT_EQ(pMenu->GetContainer().GetParent(), m_pGUI->GetRootElement());
  EXPECT_FALSE(pMenu->GetDialog().IsVisible()) << "the buttons carry their own panels";
  EXPECT_EQ(pMenu->GetMenu().GetTransform().GetTranslation().y, 50.0f);
  EXPECT_EQ(pMenu->GetMenu().GetNumItems(), 6);

  const T2GUITextureSection* pPanel = T2GUITextureSectionManager::GetTextureSection("Panel_01");
  const std::u16string aCaptions[] = {u"New Game", u"Load Game", u"Options", u"Bonus", u"Party Games", u"Quit"};
  for (int i = 0; i < AFrontEndMainMenuState2::NUM_BUTTONS; i++)
  {
    AGUI2Button& rButton = pMenu->GetButton(i);
    EXPECT_EQ(std::u16string(rButton.GetText()), aCaptions[i]);
    EXPECT_EQ(rButton.GetId(), i);
    EXPECT_EQ(rButton.GetBackground().GetMaterial(), pPanel->GetMaterial());
    EXPECT_EQ(rButton.GetBackground().GetWidth(), rButton.GetTextBox().GetWidth() * 1.25f);
    EXPECT_NE(rButton.GetTransform().GetXAxis().y, 0.0f) << "tilted";
    EXPECT_EQ(rButton.GetTextBox().GetColour(), i == 0 ? 0xFFFFFFFFu : 0xFFFFC800u);
  }
  EXPECT_EQ(pMenu->GetMenu().GetFocusedItem(), &pMenu->GetButton(0));

  // Down moves with the main menu's cue; a Cancel from a key other than
  // Escape closes the menu with nothing chosen, and it opens again.
  EXPECT_TRUE(Command(AInputCommand_Down, Keyboard()));
  EXPECT_EQ(pMenu->GetMenu().GetFocusedItem(), &pMenu->GetButton(1));
  EXPECT_EQ(m_oSound.GetLastCue(), AFrontEndMainMenuState2::SOUND_FOCUS);
  EXPECT_TRUE(Command(AInputCommand_Cancel, Keyboard()));
  Frame();
  EXPECT_GE(FramesUntil([pMenu] { return pMenu->GetMenuState() == APstlMenuState::MENUSTATE_MENU_VISIBLE; }), 0);
  EXPECT_TRUE(pMenu->GetContainer().IsVisible());

  // Removed (and freed), nothing of it is left to draw.
  pMenu->Remove();
  AGameState::DeleteDyingStates();
  EXPECT_FALSE(AFrontEndMainMenuState2::ms_bIsInserted);
  pMenu = nullptr;
  Frame();
  Draw();
  EXPECT_TRUE(m_pGUI->Renderer().CallsOf(Kind::Rectangle).empty());
}

TEST_F(AMenuStatesTest, CancelInPlayOpensThePauseMenuAndCancelClosesIt)
{
  m_oWorld.m_pStates->PushState(new ASimState);
  // The play state stays black until its level has loaded and faded in.
  m_oWorld.m_pStates->ShowOverlay(TFALSE, TFALSE, 0.0f, TFALSE);
  const TINT32 iStates = m_oWorld.m_pStates->GetNumStates();
  EXPECT_FALSE(Command(AInputCommand_Cancel, nullptr)) << "not from the active device";
  EXPECT_EQ(m_oWorld.m_pStates->GetNumStates(), iStates);

  for (AInputCommand eCommand : {AInputCommand_Cancel, AInputCommand_Quit})
  {
    // The play state's own HUD is drawn before and after the menu.
    Frame();
    Draw();
    const size_t uiPlayRectangles = m_pGUI->Renderer().CallsOf(Kind::Rectangle).size();
    EXPECT_TRUE(Command(eCommand, Keyboard()));
    ASSERT_TRUE(m_oWorld.m_pStates->IsCurrentState(&TGetClass(AStartMenuState)));
    AStartMenuState* pPause = static_cast<AStartMenuState*>(m_oWorld.m_pStates->GetCurrentState());
    ASSERT_TRUE(OpenNow(pPause));
    EXPECT_TRUE(AGameStateController::ms_bPausedByMenu);
    // Resume, options and quit in the main game, under the header.
    EXPECT_EQ(pPause->GetMenu().GetNumItems(), 3);
    EXPECT_EQ(std::u16string(pPause->GetHeaderTextBox().GetText()), u"Paused");
    EXPECT_EQ(pPause->GetHeaderTextBox().GetParent(), m_pGUI->GetRootElement());
    EXPECT_EQ(std::u16string(pPause->GetButton(AStartMenuState::BUTTON_RESUME).GetText()), u"Resume");
    EXPECT_EQ(pPause->GetButton(1).GetParent(), nullptr) << "restart is for mini-games";

    Draw();
    EXPECT_FALSE(m_pGUI->Renderer().CallsOf(Kind::Rectangle).empty()) << "drawn while open";

    // "Cancel" on the first round, "Resume" on the second.
    if (eCommand == AInputCommand_Cancel)
      EXPECT_TRUE(Command(AInputCommand_Cancel, Keyboard()));
    else
      EXPECT_TRUE(Command(AInputCommand_OK, Keyboard()));
    EXPECT_GE(FramesUntil([this] { return m_oWorld.m_pStates->IsCurrentState(&TGetClass(ASimState)); }), 0);
    EXPECT_TRUE(m_oWorld.m_pStates->IsCurrentState(&TGetClass(ASimState)));
    EXPECT_FALSE(AGameStateController::ms_bPausedByMenu);
    Frame();
    Draw();
    EXPECT_EQ(m_pGUI->Renderer().CallsOf(Kind::Rectangle).size(), uiPlayRectangles) << "nothing of the menu is left";
  }
}
