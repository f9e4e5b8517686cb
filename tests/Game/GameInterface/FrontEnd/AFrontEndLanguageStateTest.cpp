// The language choice: the row it starts on, the settings flag, Cancel at
// start-up and elsewhere, and the texts of the focused row.
#include "support/TScreenTest.h"

#include "AOptions.h"
#include "GameInterface/FrontEnd/AFrontEndLanguageState.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Menus/AOptionsState.h"

using namespace Vorlen;

namespace {

// Opens the language choice with a given language set in m_oLocale, moves the focus, and checks
// what a choice or Cancel does to the language and to the settings flag. That flag is a static of
// AOptionsState and outlives a test, so it is cleared both before and after each one. When the
// screen is given a next state, that state takes its place; otherwise the state below it shows
// again.
class AFrontEndLanguageStateTest : public testsupport::TScreenTest
{
protected:
  void SetUp() override
  {
    m_oWorld.m_pStates->PushState(new AGameState);
    AOptionsState::ms_bSettingsChanged = TFALSE;
  }
  void TearDown() override
  {
    AOptionsState::ms_bSettingsChanged = TFALSE;
    testsupport::TScreenTest::TearDown();
  }
};

}  // namespace

TEST_F(AFrontEndLanguageStateTest, TheFirstRowFollowsTheLanguage)
{
  struct Case
  {
    TINT32 iLanguage;
    TINT32 iRow;
  };
  // Rows do not follow the language numbers: language 0 starts on row 1, 1 on row 0, 3 on row 3
  // and 7 on row 2. Language 2 and the invalid -1 start on row 0.
  for (const Case& rCase : {Case{0, 1}, Case{1, 0}, Case{2, 0}, Case{3, 3}, Case{7, 2}, Case{-1, 0}})
    EXPECT_EQ(AFrontEndLanguageState::GetInitialRow(rCase.iLanguage), rCase.iRow) << rCase.iLanguage;
  m_oLocale.SetLanguage(0);
  AFrontEndLanguageState* pLanguage = Open(new AFrontEndLanguageState);
  EXPECT_EQ(pLanguage->GetMenu().GetFocusedItem(), &pLanguage->GetButton(1));
  EXPECT_EQ(std::u16string(pLanguage->GetButton(1).GetTextBox().GetText()), u"English (US)");
  // Focusing a row shows its title and prompts before it is chosen.
  Command(AInputCommand_Down);
  // Two steps from row 1 reach row 3, the German one, whose title shows although nothing has been
  // chosen.
  Command(AInputCommand_Down);
  EXPECT_EQ(pLanguage->GetSelectedButton(), 3);
  EXPECT_EQ(std::u16string(pLanguage->GetTitleTextBox().GetText()), u"Sprache");
}

TEST_F(AFrontEndLanguageStateTest, ChoosingTheCurrentLanguageLeavesTheFlag)
{
  m_oLocale.SetLanguage(1);
  AFrontEndLanguageState* pLanguage = Open(new AFrontEndLanguageState);
  // Language 1 starts on row 0, its own row, so OK chooses what is already set and the flag must
  // stay down.
  EXPECT_TRUE(Command(AInputCommand_OK));
  EXPECT_GE(FramesUntil([&] { return Current() != pLanguage; }), 0);
  EXPECT_FALSE(AOptionsState::ms_bSettingsChanged);
  EXPECT_EQ(m_oWorld.m_pOptions->GetLanguage(), 1);

  pLanguage = Open(new AFrontEndLanguageState);
  Command(AInputCommand_Down);
  Command(AInputCommand_Down);
  // Three steps from row 0 reach row 3, which is language 3, so this choice is a real change.
  Command(AInputCommand_Down);
  EXPECT_TRUE(Command(AInputCommand_OK));
  EXPECT_GE(FramesUntil([&] { return Current() != pLanguage; }), 0);
  EXPECT_TRUE(AOptionsState::ms_bSettingsChanged);
  EXPECT_EQ(m_oLocale.GetLanguage(), 3);
}

TEST_F(AFrontEndLanguageStateTest, CancelIsSwallowedAtStartUpOnly)
{
  AGameState* pNext = new AGameState;
  AFrontEndLanguageState* pLanguage = Open(new AFrontEndLanguageState(pNext, TTRUE));
  // The cues are counted because the last cue alone could not show that nothing was played.
  const TINT32 iCues = m_oSound.GetNumCuesRequested();
  EXPECT_TRUE(Command(AInputCommand_Cancel));
  EXPECT_EQ(m_oSound.GetNumCuesRequested(), iCues) << "silently";
  EXPECT_EQ(pLanguage->GetMenuState(), APstlMenuState::MENUSTATE_MENU_VISIBLE);
  EXPECT_TRUE(Command(AInputCommand_OK));
  EXPECT_GE(FramesUntil([&] { return Current() == pNext; }), 0) << "the next state takes its place";

  m_oLocale.SetLanguage(1);
  pLanguage = Open(new AFrontEndLanguageState);
  // Moves the focus off the current language, so that the check at the end proves Cancel drops the
  // focused row.
  Command(AInputCommand_Down);
  EXPECT_TRUE(Command(AInputCommand_Cancel));
  EXPECT_EQ(m_oSound.GetLastCue(), APstlMenuState::SOUND_BACK);
  EXPECT_GE(FramesUntil([&] { return Current() == pNext; }), 0);
  EXPECT_EQ(m_oLocale.GetLanguage(), 1) << "unchanged";
}
