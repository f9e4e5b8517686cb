// The save slots in the front end: the display lines of a slot, the load
// menu and the new-game menu with its overwrite question.
#include "support/TScreenTest.h"

#include <cstring>
#include <string>

#include "GameInterface/FrontEnd/AFrontEndLoadState.h"
#include "GameInterface/FrontEnd/AFrontEndNewGameSelectState.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Menus/AMessagePopupState.h"
#include "Presentation/Screens/AHighScoreManager.h"

using namespace Vorlen;

namespace {

class AFrontEndSaveSlotTest : public testsupport::TScreenTest
{
protected:
  AFrontEndSaveSlotTest() : m_oProgress(1, 4, 0, 0) {}
  // This state stays below each menu under test and is part of the 2 states expected once the load
  // menu has gone.
  void SetUp() override { m_oWorld.m_pStates->PushState(new AGameState); }
  // A used slot saved at the date and time, for the player of that name.
  APlayerProgress::SaveSlot* UseSlot(TINT32 a_iSlot, const std::u16string& a_rName, TUINT32 a_uiDate = 0x07D50503,
                                     TUINT32 a_uiTime = 0x0D1E0000)
  {
    APlayerProgress::SaveSlot* pSlot = m_oProgress.GetSlot(a_iSlot);
    pSlot->m_uiInUse = 1;
    // The year is in the upper 16 bits, then the month from 0, then the day: the default
    // 0x07D50503 is 0x07D5 = 2005, month 5 = June, day 3.
    pSlot->SetSaveDate(a_uiDate);
    // The hour is in the top byte and the minute in the next: 0x0D1E0000 is hour 0x0D = 13 and
    // minute 0x1E = 30, so 13:30.
    pSlot->SetSaveTime(a_uiTime);
    // The profile is written as raw bytes inside the slot: the two looks fill bytes 0 to 7 and the
    // name starts at byte 8. A change to that layout has to be repeated here.
    TUINT8* pProfile = reinterpret_cast<TUINT8*>(pSlot) + FRONTEND_SLOT_PROFILE_OFFSET;
    const TINT32 aiLooks[2] = {1, 2};
    std::memcpy(pProfile, aiLooks, sizeof(aiLooks));
    // The + 1 copies the terminating zero as well, so a name of 40 characters takes 82 bytes.
    std::memcpy(pProfile + 8, a_rName.c_str(), (a_rName.size() + 1) * sizeof(char16_t));
    return pSlot;
  }

  APlayerProgress m_oProgress;
};

}  // namespace

TEST_F(AFrontEndSaveSlotTest, TheDateLineFollowsTheLanguage)
{
  struct Case
  {
    TUINT32 uiTime;
    TINT32 iLanguage;
    const char16_t* wszExpected;
  };
  // 3 June 2005 (the month counted from 0).
  const TUINT32 uiDate = (2005u << 16) | (5u << 8) | 3u;
  // Language 0 puts the month first, 2 the year first, and the others here the day first.
  // Languages 3 and 6 use the 24-hour clock, the rest am and pm, where hour 0 becomes 12 am and
  // hour 12 stays 12 pm. A one-digit hour gets a leading space, so the lines keep their width,
  // while day and month are not padded.
  for (const Case& rCase : {Case{0x00050000, 0, u"  (6/3/05 12:05 am)"}, Case{0x0D1E0000, 0, u"  (6/3/05  1:30 pm)"},
                            Case{0x0C000000, 1, u"  (3/6/05 12:00 pm)"}, Case{0x0D1E0000, 2, u"  (05/6/3  1:30 pm)"},
                            Case{0x0D1E0000, 3, u"  (3/6/05 13:30)"}, Case{0x00050000, 6, u"  (3/6/05  0:05)"},
                            Case{0x0D1E0000, 7, u"  (3/6/05  1:30 pm)"}})
  {
    TWCHAR wszDate[FRONTEND_SLOT_LINE_LENGTH];
    AFrontEnd_FormatSaveDate(uiDate, rCase.uiTime, rCase.iLanguage, wszDate);
    EXPECT_EQ(std::u16string(wszDate), std::u16string(rCase.wszExpected)) << rCase.iLanguage << " " << std::hex << rCase.uiTime;
  }
}

TEST_F(AFrontEndSaveSlotTest, ASlotGivesItsLooksAndANameCutTo31)
{
  // AFrontEnd_ReadSaveSlot takes no language, so the date line follows the one set here; 3 gives
  // the day first and the 24-hour clock.
  m_oLocale.SetLanguage(3);
  const std::u16string oLong(40, u'x');
  // All 40 characters go into the slot; the cut to 31 happens when the slot is read.
  APlayerProgress::SaveSlot* pSlot = UseSlot(0, oLong);
  TWCHAR wszName[FRONTEND_SLOT_LINE_LENGTH], wszDate[FRONTEND_SLOT_LINE_LENGTH];
  TINT32 iA = 0, iB = 0;
  AFrontEnd_ReadSaveSlot(pSlot, wszName, wszDate, iA, iB);
  EXPECT_EQ(std::u16string(wszName), std::u16string(31, u'x'));
  EXPECT_EQ(iA, 1);
  EXPECT_EQ(iB, 2);
  EXPECT_EQ(std::u16string(wszDate), u"  (3/6/05 13:30)");
}

TEST_F(AFrontEndSaveSlotTest, TheLoadMenuWithoutSavesOnlyLeavesWithCancel)
{
  AFrontEndLoadState* pLoad = Open(new AFrontEndLoadState);
  EXPECT_EQ(pLoad->GetNumUsedSlots(), 0);
  EXPECT_EQ(pLoad->GetMenu().GetFocusedItem(), &pLoad->GetNoSavesButton());
  // Only the first 14 characters are compared, exactly the length of "No saved games"; whatever
  // text follows is left open.
  EXPECT_EQ(std::u16string(pLoad->GetNoSavesButton().GetTextBox().GetText()).substr(0, 14), u"No saved games");
  // OK is reported as taken here too, so the menu state after a frame is what shows that nothing
  // happened.
  EXPECT_TRUE(Command(AInputCommand_OK));
  Frame();
  EXPECT_EQ(pLoad->GetMenuState(), APstlMenuState::MENUSTATE_MENU_VISIBLE) << "activating the note does nothing";
  EXPECT_TRUE(Command(AInputCommand_Cancel));
  EXPECT_EQ(m_oSound.GetLastCue(), APstlMenuState::SOUND_BACK);
  EXPECT_GE(FramesUntil([&] { return Current() != pLoad; }), 0);
  EXPECT_EQ(m_oWorld.m_pStates->GetNumStates(), 2);
}

TEST_F(AFrontEndSaveSlotTest, TheLoadMenuListsUsedSlotsAndMakesTheChosenOneCurrent)
{
  // Slots 0 and 2 stay free on purpose: the focus has to begin on slot 1, and a single Down has to
  // pass over slot 2 and reach slot 3.
  UseSlot(1, u"Ada");
  UseSlot(3, u"Bea");
  AFrontEndLoadState* pLoad = Open(new AFrontEndLoadState);
  EXPECT_EQ(pLoad->GetNumUsedSlots(), 2);
  EXPECT_EQ(pLoad->GetMenu().GetFocusedItem(), &pLoad->GetSlotButton(1));
  EXPECT_EQ(std::u16string(pLoad->GetSlotName(3)), u"Bea");
  Command(AInputCommand_Down);
  EXPECT_TRUE(Command(AInputCommand_OK));
  // The selection is read while the menu is still there; the current slot of the progress is
  // checked once the menu has gone.
  EXPECT_EQ(pLoad->GetSelectedSlot(), 3);
  EXPECT_GE(FramesUntil([&] { return Current() != pLoad; }), 0);
  EXPECT_EQ(m_oProgress.GetCurrentSlotIndex(), 3);
}

TEST_F(AFrontEndSaveSlotTest, AFreeSlotStartsTheNewGameAtOnce)
{
  AHighScoreManager oScores;
  // 7 is a marker that differs from the 1 expected after a reset, so the last check can tell
  // whether the charts were reset.
  oScores.GetRecord(0)->m_iScoreOrder = 7;
  AFrontEndNewGameSelectState* pNew = Open(new AFrontEndNewGameSelectState);
  EXPECT_EQ(std::u16string(pNew->GetSlotName(2)), u"Empty Slot");
  EXPECT_TRUE(Command(AInputCommand_OK));
  // The wait is for the menu to reach its idle state, not for it to leave the stack.
  EXPECT_GE(FramesUntil([&] { return pNew->GetMenuState() == APstlMenuState::MENUSTATE_NOTHING; }), 0);
  EXPECT_EQ(m_oProgress.GetCurrentSlotIndex(), 0);
  // The mask makes sure that the bits 0x2000, 0x20 and 0x2 are all set and ignores any other flag.
  EXPECT_EQ(m_oWorld.m_pStates->GetFlags() & 0x2022, 0x2022) << "the fade out to the new game";
  EXPECT_EQ(oScores.GetRecord(0)->m_iScoreOrder, 1) << "the charts reset";
}

TEST_F(AFrontEndSaveSlotTest, AUsedSlotAsksAndNoChangesNothing)
{
  AHighScoreManager oScores;
  oScores.GetRecord(0)->m_iScoreOrder = 7;
  UseSlot(0, u"Ada");
  // With -1 as the current slot, any slot made current by mistake would show, slot 0 included.
  m_oProgress.SetCurrentSlotIndex(-1);
  // Called directly with TFALSE, the used slot makes the start fail and the current index stays at
  // -1.
  EXPECT_FALSE(AFrontEndNewGameSelectState::StartNewGameInSlot(0, TFALSE));
  EXPECT_EQ(m_oProgress.GetCurrentSlotIndex(), -1);

  AFrontEndNewGameSelectState* pNew = Open(new AFrontEndNewGameSelectState);
  EXPECT_TRUE(Command(AInputCommand_OK));
  EXPECT_GE(FramesUntil([&] { return Current() != pNew; }), 0);
  AMessagePopupState* pPopup = dynamic_cast<AMessagePopupState*>(Current());
  // The cast gives null if some other state came up, and the test must stop before it uses the
  // popup.
  ASSERT_NE(pPopup, nullptr);
  EXPECT_EQ(std::u16string(pPopup->GetMessageTextBox().GetText()), u"Overwrite this game?");
  // The answer goes straight to the popup's emitter as a pointer to a local command, without
  // passing through the input.
  AInputCommand eNo = AInputCommand_No;
  pPopup->GetEmitter().Throw(&eNo);
  EXPECT_GE(FramesUntil([&] { return Current() == pNew && pNew->GetMenuState() == APstlMenuState::MENUSTATE_MENU_VISIBLE; }), 0);
  EXPECT_EQ(m_oProgress.GetCurrentSlotIndex(), -1) << "nothing changed";
  EXPECT_EQ(oScores.GetRecord(0)->m_iScoreOrder, 7);
  EXPECT_EQ(m_oProgress.GetSlot(0)->m_uiInUse, 1);

  // Yes clears the slot before the new game starts.
  EXPECT_TRUE(Command(AInputCommand_OK));
  EXPECT_GE(FramesUntil([&] { return Current() != pNew; }), 0);
  AInputCommand eYes = AInputCommand_Yes;
  static_cast<AMessagePopupState*>(Current())->GetEmitter().Throw(&eYes);
  // No frame runs between the answer and these checks, so the slot is cleared and made current,
  // and the charts are reset, within Throw itself.
  EXPECT_EQ(m_oProgress.GetCurrentSlotIndex(), 0);
  EXPECT_EQ(m_oProgress.GetSlot(0)->m_uiInUse, 0);
  EXPECT_EQ(oScores.GetRecord(0)->m_iScoreOrder, 1) << "the charts reset";
  EXPECT_EQ(m_oWorld.m_pStates->GetFlags() & 0x2002, 0x2002);
}
