// Message pop-ups: their buttons, the default one, Escape, and the answer
// announced after the close until the pop-up is popped.
#include "support/TScreenTest.h"

#include <vector>

#include "GUI/T2GUIFontManager.h"
#include "GameInterface/Menus/AMessagePopupState.h"
#include "Vorlen/TGenericListener.h"

using namespace Vorlen;

namespace {

// Drives message pop-ups and records what they announce. Push hooks the listener to a pop-up's
// emitter and opens it, the tests send commands and run frames, and OnAnswer collects each
// announced command in m_aAnswers, so a test can check both which answer came and when.
class AMessagePopupStateTest : public testsupport::TScreenTest
{
protected:
  void SetUp() override { m_oWorld.m_pStates->PushState(new AGameState); }

  // The listener is connected before the pop-up opens, so an answer announced at any point from
  // then on is recorded.
  AMessagePopupState* Push(AMessagePopupState* a_pPopup)
  {
    m_oListener.Connect(a_pPopup->GetEmitter(), this, &AMessagePopupStateTest::OnAnswer, 0);
    return Open(a_pPopup);
  }
  // The fixture arrives as the caller pointer given to Connect, because a static callback has no
  // this. The command is copied out of a_pData, so the record outlives the pop-up.
  static TBOOL OnAnswer(void* a_pCaller, void*, void* a_pData)
  {
    static_cast<AMessagePopupStateTest*>(a_pCaller)->m_aAnswers.push_back(*static_cast<AInputCommand*>(a_pData));
    return TTRUE;
  }
  // Waits for the first answer only: m_aAnswers is not cleared here, so an earlier answer already
  // meets the condition. Callers take a result of 0 or more as success.
  int CloseFrames() { return FramesUntil([this] { return !m_aAnswers.empty(); }); }

  TGenericListener m_oListener;
  std::vector<int> m_aAnswers;
};

}  // namespace

TEST_F(AMessagePopupStateTest, YesNoOpensOnNoAndEscapeAnswersNoAfterTheClose)
{
  // Yes and No become buttons 0 and 1; the two zero commands add none, hence the count of 2 below.
  AMessagePopupState* pPopup = Push(new AMessagePopupState(u"Quit", u"Leave this game?", TPString8(), TFALSE, AInputCommand_Yes, AInputCommand_No,
                                                           AInputCommand(0), AInputCommand(0), 0x40));
  EXPECT_EQ(pPopup->GetButtonMenu().GetNumItems(), 2);
  EXPECT_EQ(std::u16string(pPopup->GetButton(0).GetText()), u"Yes");
  EXPECT_EQ(pPopup->GetButtonMenu().GetFocusedItem(), &pPopup->GetButton(1));
  EXPECT_EQ(pPopup->GetHUDParams().GetFlags(), 0x40u);
  EXPECT_EQ(pPopup->GetMessageTextBox().GetFont(), T2GUIFontManager::FindFontRef("Rekord18")->pFont);
  EXPECT_EQ(pPopup->GetDialog().GetWidth(), 512.0f);
  EXPECT_EQ(pPopup->GetDialog().GetHeight(), pPopup->GetMenu().GetHeight() + 128.0f) << "fitted to the message and the buttons";

  // Escape is a Cancel with its own doodad. It selects button 1 at once, but the answer is
  // announced only after the close.
  EXPECT_TRUE(Command(AInputCommand_Cancel, AMessagePopupState::ESCAPE_DOODAD));
  EXPECT_EQ(pPopup->GetSelectedButton(), 1);
  EXPECT_TRUE(m_aAnswers.empty()) << "not before the close";
  EXPECT_GE(CloseFrames(), 0);
  ASSERT_EQ(m_aAnswers.size(), 1u);
  EXPECT_EQ(m_aAnswers[0], AInputCommand_No);
  // Not popped by its listener: announced again every frame.
  Frame();
  // One more frame takes the count from 1 to 2; once the pop-up is popped and deleted, a further
  // frame leaves it at 2.
  EXPECT_EQ(m_aAnswers.size(), 2u);
  m_oWorld.m_pStates->PopCurrentGameState();
  AGameState::DeleteDyingStates();
  Frame();
  EXPECT_EQ(m_aAnswers.size(), 2u);
}

TEST_F(AMessagePopupStateTest, ASingleOKIgnoresEscapeAndRefusesCancel)
{
  AMessagePopupState* pPopup = Push(new AMessagePopupState(nullptr, u"A message", TPString8(), 3, TFALSE, AInputCommand_OK, AInputCommand(-1),
                                                           AInputCommand(0), AInputCommand(0), 0));
  EXPECT_FALSE(pPopup->GetTitlePanel().IsVisible()) << "no title";
  EXPECT_TRUE(Command(AInputCommand_Cancel, AMessagePopupState::ESCAPE_DOODAD)) << "swallowed";
  EXPECT_EQ(pPopup->GetMenuState(), APstlMenuState::MENUSTATE_MENU_VISIBLE);
  // The same command without Escape's doodad is not swallowed: it plays the refusal cue, and the
  // menu stays open.
  Command(AInputCommand_Cancel);
  EXPECT_EQ(m_oSound.GetLastCue(), APstlMenuState::SOUND_REFUSED);
  EXPECT_EQ(pPopup->GetMenuState(), APstlMenuState::MENUSTATE_MENU_VISIBLE);
  EXPECT_TRUE(Command(AInputCommand_OK));
  EXPECT_GE(CloseFrames(), 0);
  EXPECT_EQ(m_aAnswers[0], AInputCommand_OK);
}

TEST_F(AMessagePopupStateTest, RemovedWithoutResponseItAnnouncesNothing)
{
  Push(new AMessagePopupState(u"Note", u"Saved.", TPString8(), TTRUE, AInputCommand_OK, AInputCommand(0), AInputCommand(0), AInputCommand(0), 0,
                              60.0f, 0));
  // Counted with the pop-up on the stack, so a lower number later means it left by itself; this
  // test never pops it.
  const TINT32 iStates = m_oWorld.m_pStates->GetNumStates();
  EXPECT_TRUE(Command(AInputCommand_OK));
  EXPECT_GE(FramesUntil([&] { return m_oWorld.m_pStates->GetNumStates() < iStates; }), 0);
  EXPECT_TRUE(m_aAnswers.empty());
}

TEST_F(AMessagePopupStateTest, TheStackPushesALocalisedOKPopupForTheWorld)
{
  // The strings are registered first because the pop-up is asked for by their ids, not by text.
  const TINT32 iTitle = m_oLocale.AddString(u"Beanstalk"), iText = m_oLocale.AddString(u"It reaches the sky");
  TGenericEmitter* pEmitter = m_oWorld.m_pStates->PushMessagePopup(iTitle, iText);
  AMessagePopupState* pPopup = static_cast<AMessagePopupState*>(Current());
  ASSERT_TRUE(pPopup->IsA(&TGetClass(AMessagePopupState)));
  // The returned emitter is the pop-up's own, so a caller can listen for the answer without
  // looking up the state.
  EXPECT_EQ(pEmitter, &pPopup->GetEmitter());
  EXPECT_EQ(std::u16string(pPopup->GetMessageTextBox().GetText()), u"It reaches the sky");
  EXPECT_EQ(pPopup->GetButtonMenu().GetNumItems(), 1);
  EXPECT_EQ(std::u16string(pPopup->GetButton(0).GetText()), u"OK");
}
