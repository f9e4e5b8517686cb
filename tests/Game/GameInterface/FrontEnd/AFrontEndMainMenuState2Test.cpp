// The front end's main menu and its attract screen: the idle path to the
// attract movie, Escape, the quit question, the title by language, the
// party item by "frontend.antics" and the blinking prompt.
#include "support/TScreenTest.h"

#include "GUI/AFadeManager.h"
#include "GUI/AGUISystem.h"
#include "GameInterface/FrontEnd/AFrontEndAttractState.h"
#include "GameInterface/FrontEnd/AFrontEndCharacterSelectState.h"
#include "GameInterface/Developer/AFrontEndDebugState.h"
#include "GameInterface/FrontEnd/AFrontEndMainMenuState2.h"
#include "GameInterface/FrontEnd/AFrontEndPlayersState.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Menus/AMessagePopupState.h"
#include "GameInterface/FrontEnd/AMovieState.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Input/TInputDeviceKeyboard.h"
#include "Units/Core/AWindmillHelper.h"
#include "support/TRecordingMoviePlayer.h"

using namespace Vorlen;

namespace {

// Steps time and commands through the main menu and the attract screen, then looks at which state
// has come to the top. Frame() runs the states; FadeFrame() also steps the fade manager, which the
// way to the attract movie needs. What the party item opens depends on the static
// ms_iDevFrontEndAntics, so TearDown() sets it back to 0 for the next test. Movies go to a
// recording player, and each menu or attract screen is given a windmill helper of its own.
class AFrontEndMainMenuState2Test : public testsupport::TScreenTest
{
protected:
  void SetUp() override
  {
    m_oWorld.m_pStates->PushState(new AGameState);
  }
  void TearDown() override
  {
    AGameLoader::ms_iDevFrontEndAntics = 0;
    testsupport::TScreenTest::TearDown();
  }
  void FadeFrame(float a_fDeltaTime = kFrame)
  {
    // The fade moves first and by the same time, so the states see its new progress within this
    // frame.
    m_oFades.OnUpdate(a_fDeltaTime);
    Frame(a_fDeltaTime);
  }
  // A menu with a windmill helper of its own (the test has no barn sign).
  static AFrontEndMainMenuState2* Menu() { return new AFrontEndMainMenuState2(new AWindmillHelper, TFALSE); }

  AFadeManager m_oFades;
  AGUISystem m_oSystem;
  testsupport::TRecordingMoviePlayer m_oPlayer;
};

}  // namespace

TEST_F(AFrontEndMainMenuState2Test, ThirtyIdleSecondsFadeToTheAttractMovie)
{
  AFrontEndMainMenuState2* pMenu = Open(Menu());
  EXPECT_TRUE(AFrontEndMainMenuState2::ms_bIsInserted);
  // 29.5 s pass in steps that add up exactly.
  for (int i = 0; i < 59; i++) Frame(0.5f);
  // 59 steps of 0.5 s make 29.5 s, one step short of the limit.
  EXPECT_FALSE(pMenu->IsAttractPending());
  // The 60th step makes exactly 30.0 s. Since 0.5 has an exact binary form, the sum carries no
  // rounding error and the test can show that the limit itself counts.
  Frame(0.5f);
  EXPECT_TRUE(pMenu->IsAttractPending()) << "at exactly 30.0 s";
  EXPECT_FALSE(Command(AInputCommand_OK)) << "input is ignored during the fade";
  // At most 40 steps of 0.05 s, or 2 s, so a fade that never ends fails the test instead of
  // hanging it.
  for (int i = 0; i < 40 && Current() == pMenu; i++) FadeFrame(0.05f);
  AMovieState* pMovie = dynamic_cast<AMovieState*>(Current());
  ASSERT_NE(pMovie, nullptr);
  EXPECT_EQ(m_oPlayer.Last(), "Attract");
  // The static flag goes down with the menu that set it; the fresh menu held by the movie is not
  // on the stack yet.
  EXPECT_FALSE(AFrontEndMainMenuState2::ms_bIsInserted);
  EXPECT_NE(dynamic_cast<AFrontEndMainMenuState2*>(pMovie->GetNextState()), nullptr) << "a fresh menu after the movie";
}

TEST_F(AFrontEndMainMenuState2Test, EscapeChoosesQuitAndNoReturnsToTheMenu)
{
  AFrontEndMainMenuState2* pMenu = Open(Menu());
  // The key is passed along because the menu treats Cancel from Escape as the choice of Quit,
  // unlike Cancel from another key.
  EXPECT_TRUE(Command(AInputCommand_Cancel, TInputDeviceKeyboard::KEY_ESCAPE));
  EXPECT_EQ(pMenu->GetSelectedButton(), AFrontEndMainMenuState2::QUIT_BUTTON);
  EXPECT_EQ(pMenu->GetMenuState(), APstlMenuState::MENUSTATE_MENU_DISAPPEAR) << "no press animation";
  EXPECT_FALSE(pMenu->IsInputLocked());
  EXPECT_GE(FramesUntil([&] { return Current() != pMenu; }), 0);
  AMessagePopupState* pPopup = dynamic_cast<AMessagePopupState*>(Current());
  ASSERT_NE(pPopup, nullptr);
  EXPECT_EQ(std::u16string(pPopup->GetMessageTextBox().GetText()), u"Quit the game?");
  AInputCommand eNo = AInputCommand_No;
  // The answer is thrown from the popup's emitter, as if the player had picked No, so no button
  // has to be focused.
  pPopup->GetEmitter().Throw(&eNo);
  EXPECT_GE(FramesUntil([&] { return Current() == pMenu && pMenu->GetMenuState() == APstlMenuState::MENUSTATE_MENU_VISIBLE; }), 0);
  // The Quit choice must be forgotten here, because the Cancel that follows has to close the menu
  // with nothing chosen.
  EXPECT_EQ(pMenu->GetSelectedButton(), -1);

  // Cancel from a key other than Escape closes with nothing chosen; the
  // menu opens again at once.
  EXPECT_TRUE(Command(AInputCommand_Cancel));
  // The lower bound is 1, not 0: the menu is visible before the press, so a result of 0 would mean
  // that it never closed.
  EXPECT_GE(FramesUntil([&] { return pMenu->GetMenuState() == APstlMenuState::MENUSTATE_MENU_VISIBLE; }), 1);
  EXPECT_EQ(Current(), pMenu);
}

TEST_F(AFrontEndMainMenuState2Test, TheLogoShowsOutsideEnglishLargerInGermanAndFrench)
{
  struct Case
  {
    TINT32 iLanguage;
    bool bShown;
    float fFactor;
  };
  // Languages 0 and 1 are the English ones and show no logo. Languages 3 and 6 enlarge it to 128 *
  // 1.1 = 140.8, while 4 keeps the plain width of 128.
  for (const Case& rCase : {Case{0, false, 0.0f}, Case{1, false, 0.0f}, Case{3, true, 1.1f}, Case{6, true, 1.1f}, Case{4, true, 1.0f}})
  {
    m_oLocale.SetLanguage(rCase.iLanguage);
    AFrontEndMainMenuState2* pMenu = Open(Menu());
    EXPECT_EQ(bool(pMenu->GetTitleLogo().IsVisible()), rCase.bShown) << rCase.iLanguage;
    EXPECT_EQ(bool(pMenu->GetTitleLogoShadow().IsVisible()), rCase.bShown) << rCase.iLanguage;
    if (rCase.bShown)
    {
      // "PZ_TITLE" and the language's first letter: the demo sections are
      // 128 x 32.
      EXPECT_FLOAT_EQ(pMenu->GetTitleLogo().GetWidth(), 128.0f * rCase.fFactor) << rCase.iLanguage;
    }
    // Each language gets a new menu, opened after the language is set, so the old one is removed
    // and deleted first.
    m_oWorld.m_pStates->PopState(pMenu);
    AGameState::DeleteDyingStates();
  }
}

TEST_F(AFrontEndMainMenuState2Test, ThePartyItemFollowsTheAntics)
{
  enum Opens
  {
    kCharacters,
    kDebugMenu,
    kPlayers
  };
  struct Case
  {
    TINT32 iAntics;
    Opens eOpens;
  };
  // The character panel's map.
  ASSERT_TRUE(gameinput::ReadControls(*m_oWorld.m_pMaps, {{"DialogInputMap", {{"OK", {"Return"}}}}}));
  // Only 1 and 2 lead elsewhere; 0 and values outside the known ones, such as 7 and -1, open the
  // character selection.
  for (const Case& rCase : {Case{0, kCharacters}, Case{1, kDebugMenu}, Case{2, kPlayers}, Case{7, kCharacters}, Case{-1, kCharacters}})
  {
    AGameLoader::ms_iDevFrontEndAntics = rCase.iAntics;
    AFrontEndMainMenuState2* pMenu = Open(Menu());
    // The focus starts on button 0, so the button's index is also the number of steps down to it.
    for (int i = 0; i < AFrontEndMainMenuState2::PARTY_BUTTON; i++) Command(AInputCommand_Down);
    EXPECT_EQ(m_oSound.GetLastCue(), AFrontEndMainMenuState2::SOUND_FOCUS) << rCase.iAntics;
    EXPECT_TRUE(Command(AInputCommand_OK));
    EXPECT_EQ(m_oSound.GetLastCue(), AFrontEndMainMenuState2::SOUND_ACTIVATE) << rCase.iAntics;
    EXPECT_GE(FramesUntil([&] { return Current() != pMenu; }), 0) << rCase.iAntics;
    AGameState* pOpened = Current();
    switch (rCase.eOpens)
    {
      case kCharacters:
      {
        const AFrontEndCharacterSelectState* pCharacters = dynamic_cast<AFrontEndCharacterSelectState*>(pOpened);
        ASSERT_NE(pCharacters, nullptr) << rCase.iAntics;
        // These three flags mark the party path: antics on, and neither the main game nor the
        // sequence screen as its goal.
        EXPECT_TRUE(pCharacters->IsAntics());
        EXPECT_FALSE(pCharacters->IsToMainGame());
        EXPECT_FALSE(pCharacters->IsToSequence());
        break;
      }
      case kDebugMenu: EXPECT_NE(dynamic_cast<AFrontEndDebugState*>(pOpened), nullptr) << rCase.iAntics; break;
      case kPlayers: EXPECT_NE(dynamic_cast<AFrontEndPlayersState*>(pOpened), nullptr) << rCase.iAntics; break;
    }
    m_oWorld.m_pStates->ResetStack();
    AGameState::DeleteDyingStates();
    // The reset took the state from SetUp() away as well, so the next menu needs a new one beneath
    // it.
    m_oWorld.m_pStates->PushState(new AGameState);
  }
}

TEST_F(AFrontEndMainMenuState2Test, TheAttractPlankBlinksAndStartOpensTheMenu)
{
  AFrontEndAttractState* pAttract = new AFrontEndAttractState(new AWindmillHelper);
  m_oWorld.m_pStates->PushState(pAttract);
  EXPECT_TRUE(pAttract->GetPromptPlank().IsVisible());
  // The first frame hides the plank however short it is; the 0.75 s are counted from there.
  Frame(0.01f);
  EXPECT_FALSE(pAttract->GetPromptPlank().IsVisible()) << "hidden on the first frame";
  // 0.74 s is just short of the interval, and the next 0.01 s completes it.
  Frame(0.74f);
  EXPECT_FALSE(pAttract->GetPromptPlank().IsVisible());
  Frame(0.01f);
  EXPECT_TRUE(pAttract->GetPromptPlank().IsVisible()) << "0.75 s later";
  // The shown phase is as long as the hidden one: 0.5 s leaves the plank up, and another 0.25 s
  // hides it.
  Frame(0.5f);
  EXPECT_TRUE(pAttract->GetPromptPlank().IsVisible());
  Frame(0.25f);
  EXPECT_FALSE(pAttract->GetPromptPlank().IsVisible());
  // Taken before the press, because afterwards the attract screen is no longer the current state
  // and the helper belongs with the menu.
  AWindmillHelper* pHelper = pAttract->GetWindmillHelper();
  ASSERT_NE(pHelper, nullptr);
  EXPECT_TRUE(Command(AInputCommand_Start));
  Frame();
  AFrontEndMainMenuState2* pMenu = dynamic_cast<AFrontEndMainMenuState2*>(Current());
  ASSERT_NE(pMenu, nullptr);
  EXPECT_EQ(pMenu->GetWindmillHelper(), pHelper) << "handed over";
  EXPECT_TRUE(pMenu->GetFlag());
}
