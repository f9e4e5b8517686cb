/*
 * Checks the high-precision timer and the global system manager: frame counting, pause
 * announcements, quit requests and the life of the manager's record. The tests work on one shared
 * g_oSystemManager and a static quit flag, so each has to clean up what it changes. The fixture
 * creates the record before a test and destroys it afterwards. The last test manages the record
 * itself because it calls Create twice.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/TAssertCounter.h"
#include "Vorlen/TListener.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"
#include "Win32/Win32.h"

using namespace Vorlen;

namespace {

// Creates the system manager's record for one test and removes it after.
struct SystemManagerFixture : ::testing::Test
{
  // A fatal failure here keeps the test body from running without a record.
  void SetUp() override { ASSERT_TRUE(TSystemManager::Create()); }
  void TearDown() override { TSystemManager::DestroySystemTimer(); }
};

// At namespace scope because the quit callback is a lambda without captures.
int s_iQuitCalls = 0;

struct PauseWatcher
{
  std::vector<TBOOL> oStates;
  // Static, so the object arrives as the first argument and the address is a plain function
  // pointer.
  static TBOOL OnPause(PauseWatcher* a_pSelf, TSystemManager* a_pOwner, TBOOL* a_pState)
  {
    EXPECT_EQ(a_pOwner, &g_oSystemManager);
    // Stores the value, not the pointer, so each announcement keeps the state it was made with.
    a_pSelf->oStates.push_back(*a_pState);
    return TTRUE;
  }
};

}  // namespace

TEST(THPTimer, DeltaMeasuresTheTimeBetweenUpdates)
{
  THPTimer oTimer;
  EXPECT_EQ(oTimer.GetDelta(), 0.0f);
  Sleep(10);
  // Only Update measures, so time that merely passes leaves the delta at 0.
  EXPECT_EQ(oTimer.GetDelta(), 0.0f);
  oTimer.Update();
  // The lower bound allows a sleep of 10 ms to end slightly early; the upper one is wide enough
  // for a busy machine.
  EXPECT_GE(oTimer.GetDelta(), 0.009f);
  EXPECT_LT(oTimer.GetDelta(), 0.5f);
  EXPECT_GT(oTimer.GetCurrentSeconds(), 0.0f);
  oTimer.Reset();
  EXPECT_EQ(oTimer.GetDelta(), 0.0f);
  // The raw counter is read at each call.
  TUINT64 uiFirst = oTimer.GetRaw64();
  Sleep(1);
  EXPECT_GT(oTimer.GetRaw64(), uiFirst);
}

TEST_F(SystemManagerFixture, UpdateCountsFramesAndRunsTheScheduler)
{
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  ASSERT_NE(pScheduler, nullptr);
  g_oSystemManager.Update();
  Sleep(10);
  // The sleep lies between the two updates, so this one yields a delta of about 10 ms, or some 100
  // frames per second.
  g_oSystemManager.Update();
  EXPECT_EQ(g_oSystemManager.GetFrameCount(), 2u);
  EXPECT_EQ(pScheduler->GetFrameCount(), 2u);
  TFLOAT fDelta = g_oSystemManager.GetTimer().GetDelta();
  EXPECT_GE(fDelta, 0.009f);
  EXPECT_FLOAT_EQ(pScheduler->GetCurrentDeltaTime(), fDelta);
  EXPECT_FLOAT_EQ(g_oSystemManager.GetFPS(), 1.0f / fDelta);
}

TEST_F(SystemManagerFixture, EveryPauseIsAnnouncedWithTheNewState)
{
  PauseWatcher oWatcher;
  TListener<PauseWatcher, TSystemManager, TBOOL> oListener;
  // The callback receives oWatcher's address, so the watcher must outlive the connection.
  oListener.Connect(g_oSystemManager.GetPauseEmitter(), &oWatcher, &PauseWatcher::OnPause, 0);
  EXPECT_FALSE(g_oSystemManager.IsPaused());
  EXPECT_FALSE(g_oSystemManager.Pause(TTRUE));
  // Pause returns the state before the call, hence true here. This repeat changes nothing but is
  // announced all the same.
  EXPECT_TRUE(g_oSystemManager.Pause(TTRUE));
  EXPECT_TRUE(g_oSystemManager.IsPaused());
  EXPECT_TRUE(g_oSystemManager.Pause(TFALSE));
  EXPECT_EQ(oWatcher.oStates, (std::vector<TBOOL>{TTRUE, TTRUE, TFALSE}));
}

TEST_F(SystemManagerFixture, DestroyRequestsTheQuitAndRunsTheCallback)
{
  s_iQuitCalls = 0;
  // The flag is static and outlives the record, so it is cleared before the test and again after
  // it.
  TSystemManager::ms_bQuitted = TFALSE;
  // With no callback set, the request only raises the flag.
  TSystemManager::Destroy();
  EXPECT_TRUE(TSystemManager::Quitted());
  EXPECT_EQ(s_iQuitCalls, 0);
  g_oSystemManager.SetQuitCallback([] { s_iQuitCalls++; });
  TSystemManager::Destroy();
  EXPECT_EQ(s_iQuitCalls, 1);
  TSystemManager::ms_bQuitted = TFALSE;
}

TEST(TSystemManager, ASecondCreateIsReportedAndDestroyingFreesEveryTask)
{
  ASSERT_TRUE(TSystemManager::Create());
  {
    testsupport::TAssertCounter oCounter;
    TSystemTimer* pFirst = g_oSystemManager.m_pSystemTimer;
    // The second call is reported but still installs a new record, so the pointer changes.
    TSystemManager::Create();
    EXPECT_TRUE(oCounter.Saw("g_oSystemManager.m_pSystemTimer == TNULL"));
    EXPECT_NE(g_oSystemManager.m_pSystemTimer, pFirst);
  }
  TSystemManager::DestroySystemTimer();
  EXPECT_EQ(g_oSystemManager.m_pSystemTimer, nullptr);
  EXPECT_EQ(g_oSystemManager.GetScheduler(), nullptr);
  // Without the record nothing fails.
  g_oSystemManager.Update();
  EXPECT_EQ(g_oSystemManager.GetFrameCount(), 0u);
  // Destroying again with no record must be harmless.
  TSystemManager::DestroySystemTimer();
}
