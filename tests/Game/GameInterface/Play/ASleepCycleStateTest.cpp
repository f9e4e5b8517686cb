// The sleep: the question (or its absence), the fast forward to night or
// dawn, the shorter first step, the refill, Quit, and time's own speed after
// a sleep left early.
#include "support/TScreenTest.h"

#include "FX/AGameTimeFXManager.h"
#include "GameInterface/Menus/AMessagePopupState.h"
#include "GameInterface/Play/ASleepCycleChooseState.h"
#include "GameInterface/Play/ASleepCycleState.h"
#include "GameInterface/Menus/AStartMenuState.h"
#include "Helpers/AGameTimeManager.h"
#include "Player/APlayerProfileManager.h"
#include "Quests/AQuestManager.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

namespace {

class ASleepCycleStateTest : public testsupport::TScreenTest
{
protected:
  void SetUp() override
  {
    m_oWorld.m_pStates->PushState(new AGameState);
    SleepScheduler()->SetDebugDeltaTimeMult(TFALSE, 1.0f);
  }
  void TearDown() override
  {
    // The base teardown goes first, so the reset below also overwrites whatever the multiplier was
    // left at while the fixture was being taken down.
    testsupport::TScreenTest::TearDown();
    SleepScheduler()->SetDebugDeltaTimeMult(TFALSE, 1.0f);
  }
  static TScheduler* SleepScheduler() { return g_oSystemManager.GetScheduler(); }
  // The sleep, started from the question without a quest assigned.
  ASleepCycleState* Sleep()
  {
    m_oWorld.m_pStates->PushState(new ASleepCycleChooseState);
    // One frame is enough for the question to give way to the sleep, because no quest is assigned.
    Frame();
    EXPECT_TRUE(Current()->IsA(&TGetClass(ASleepCycleState))) << "no question without a quest";
    return static_cast<ASleepCycleState*>(Current());
  }
  // Frames of the step until the sleep reaches the phase (or ends).
  int RunTo(ASleepCycleState* a_pSleep, int a_iPhase, float a_fStep = 0.25f)
  {
    // Returns the number of frames run, or -1 if 2000 frames (500 s at the default step) were not
    // enough, so callers assert on >= 0.
    for (int i = 0; i < 2000; i++)
    {
      // The current state is compared first, so the phase is never read through a pointer to a
      // sleep that has already left the stack.
      if (Current() != a_pSleep || a_pSleep->GetPhase() >= a_iPhase) return i;
      Frame(a_fStep);
    }
    return -1;
  }

  AGameTimeManager m_oTime;
  AQuestManager m_oQuests;
  APlayerProfileManager m_oProfiles;
  AGameTimeFXManager m_oEffects;
};

}  // namespace

TEST_F(ASleepCycleStateTest, FastForwardsToNightFromTheDayAndToDawnAtNight)
{
  // With steps of 24 s, the span is the number of phases to cross times 24: from 1 to night is
  // three steps, 72 s, and from 3 it is one, 24 s. A sleep begun in phase 4 takes one step to
  // dawn.
  struct Case
  {
    TINT32 iFrom;
    TINT32 iTo;
    float fSpan;
  } aCases[] = {{1, AGameTimeManager::DAY_PHASE_NIGHT, 72.0f}, {3, AGameTimeManager::DAY_PHASE_NIGHT, 24.0f}, {4, AGameTimeManager::DAY_PHASE_DAWN, 24.0f}};
  for (const Case& rCase : aCases)
  {
    m_oTime.ChangePhaseOfDay(rCase.iFrom, TTRUE, TFALSE);
    ASleepCycleState* pSleep = Sleep();
    EXPECT_EQ(pSleep->GetHUDParams().GetFlags(), ASleepCycleState::HUD_MASK);
    EXPECT_FLOAT_EQ(pSleep->GetSkyTimeSpan(), rCase.fSpan) << rCase.iFrom;
    ASSERT_GE(RunTo(pSleep, 4), 0);
    // RunTo stops as soon as the phase reads 4, so one more frame lets that phase update before
    // the speed is checked.
    Frame(0.25f);
    EXPECT_TRUE(SleepScheduler()->IsDebugDeltaTimeMultUsed()) << "time runs eight times faster";
    EXPECT_FLOAT_EQ(SleepScheduler()->GetDebugDeltaTimeMult(), 8.0f);
    EXPECT_FALSE(m_oTime.IsUpdatePhaseOfDay());
    // On reaching phase 5 the sleep is still current, yet normal speed and the clock's own phase
    // changes must already be back.
    ASSERT_GE(RunTo(pSleep, 5), 0);
    EXPECT_EQ(m_oTime.GetCurrentDayPhase(), rCase.iTo) << rCase.iFrom;
    EXPECT_FALSE(SleepScheduler()->IsDebugDeltaTimeMultUsed());
    EXPECT_TRUE(m_oTime.IsUpdatePhaseOfDay());
    // The sleep has to leave by itself before the next case pushes another question; afterwards
    // its pointer is only compared.
    EXPECT_GE(FramesUntil([&] { return Current() != pSleep; }, 400), 0) << "wakes and goes";
  }
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(ASleepCycleStateTest, APhaseNearItsEndMakesAShorterFirstStep)
{
  // 13:36 is ten game seconds before the afternoon.
  m_oTime.SetTime(13, 36, 0, TFALSE, TFALSE);
  ASSERT_EQ(m_oTime.GetCurrentDayPhase(), 1);
  const float fLeft = m_oTime.GetCurrentPhaseTimeLeft();
  // Without this the first step could not be told from a full one of 24 s.
  ASSERT_LT(fLeft, 24.0f);
  ASleepCycleState* pSleep = Sleep();
  ASSERT_GE(RunTo(pSleep, 4), 0);
  EXPECT_FLOAT_EQ(pSleep->GetStepLength(), fLeft);
  // The first step ends after the short time; the next ones take 24 s.
  Frame(fLeft + 0.5f);
  // The extra half second carries the frame past the phase boundary, so phase 1 has become 2 and
  // the step length has gone back to full.
  EXPECT_EQ(m_oTime.GetCurrentDayPhase(), 2);
  EXPECT_FLOAT_EQ(pSleep->GetStepLength(), 24.0f);
}

TEST_F(ASleepCycleStateTest, RefillsStaminaRaisingALowMaximumToFive)
{
  APlayerSimProfile* pProfile = m_oProfiles.GetMainProfile();
  // A maximum of 3 must be raised to 5, while 5 is already there and must stay. Stamina starts at
  // 1 both times, so the refill shows.
  for (float fMax : {3.0f, 5.0f})
  {
    pProfile->SetMaxStamina(fMax);
    pProfile->SetStamina(1.0f);
    ASleepCycleState* pSleep = Sleep();
    ASSERT_GE(RunTo(pSleep, 3), 0);
    EXPECT_FLOAT_EQ(pProfile->GetMaxStamina(), 5.0f) << fMax;
    EXPECT_FLOAT_EQ(pProfile->GetStamina(), pProfile->GetMaxStamina());
    // The sleep is cut off at phase 3, so it is popped and freed by hand to leave the stack ready
    // for the second round.
    m_oWorld.m_pStates->PopState(pSleep);
    AGameState::DeleteDyingStates();
  }
}

TEST_F(ASleepCycleStateTest, QuitOpensThePauseMenuDuringTheSleepOnlyAndAnEarlyEndRestoresTime)
{
  ASleepCycleChooseState* pChoose = new ASleepCycleChooseState;
  m_oWorld.m_pStates->PushState(pChoose);
  // No frame has run yet, so the question is still current: the command counts as handled but
  // opens no menu.
  EXPECT_TRUE(Command(AInputCommand_Quit));
  EXPECT_EQ(Current(), pChoose) << "swallowed during the question";
  Frame();
  ASleepCycleState* pSleep = static_cast<ASleepCycleState*>(Current());
  ASSERT_GE(RunTo(pSleep, 4), 0);
  Frame();
  ASSERT_TRUE(SleepScheduler()->IsDebugDeltaTimeMultUsed());
  EXPECT_TRUE(Command(AInputCommand_Quit));
  EXPECT_TRUE(Current()->IsA(&TGetClass(AStartMenuState)));
  // The game is quit from the menu: the sleep goes with the stack.
  m_oWorld.m_pStates->ResetStack();
  // Resetting the stack only removes the states; this call frees them. The checks below thus cover
  // a sleep that never reached phase 5, where time is otherwise restored.
  AGameState::DeleteDyingStates();
  EXPECT_FALSE(SleepScheduler()->IsDebugDeltaTimeMultUsed());
  EXPECT_FLOAT_EQ(SleepScheduler()->GetDebugDeltaTimeMult(), 1.0f);
  EXPECT_TRUE(m_oTime.IsUpdatePhaseOfDay());
}

TEST_F(ASleepCycleStateTest, TheSaveNoticeOnlyShowsAMessage)
{
  ASleepCycleChooseState* pChoose = new ASleepCycleChooseState;
  pChoose->SetNoticeMode(TTRUE);
  m_oWorld.m_pStates->PushState(pChoose);
  Frame();
  ASSERT_TRUE(Current()->IsA(&TGetClass(AMessagePopupState)));
  AMessagePopupState* pPopup = static_cast<AMessagePopupState*>(Current());
  // The popup must be fully visible before OK is sent.
  ASSERT_GE(FramesUntil([&] { return pPopup->GetMenuState() == APstlMenuState::MENUSTATE_MENU_VISIBLE; }), 0);
  EXPECT_TRUE(Command(AInputCommand_OK));
  // Both the popup and the question beneath it must be gone, otherwise the check for a sleep would
  // come too early.
  ASSERT_GE(FramesUntil([&] { return !Current()->IsA(&TGetClass(AMessagePopupState)) && Current() != pChoose; }), 0);
  EXPECT_FALSE(Current()->IsA(&TGetClass(ASleepCycleState)));
  EXPECT_EQ(m_oAsserts.Count(), 0);
}
