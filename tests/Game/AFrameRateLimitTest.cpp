// The frame-rate cap on a fake performance counter: the period, the grid of
// deadlines, late frames, changes of the cap, and the waitable timer.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "AApplication.h"
#include "Win32/Win32Layer.h"
#include "support/TGameServices.h"

using namespace Vorlen;

namespace {

constexpr LONGLONG kFrequency = 10000000;

// The counter reads m_iNow and then moves on by m_iStep: a spin that reads
// it over and over sees time pass.
struct FakeCounter
{
  LONGLONG m_iNow = 1000000;
  LONGLONG m_iStep = 0;
  int m_iReads = 0;

  static LONGLONG Read(void* a_pUser)
  {
    FakeCounter& rCounter = *static_cast<FakeCounter*>(a_pUser);
    rCounter.m_iReads++;
    const LONGLONG iNow = rCounter.m_iNow;
    rCounter.m_iNow += rCounter.m_iStep;
    return iNow;
  }
};

class AFrameRateLimitTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Win32Layer::SetPerformanceCounterSource(&FakeCounter::Read, kFrequency, &m_oCounter);
    AApplication::ResetFrameRateLimit();
    testsupport::TGameServices::Set();
  }
  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    Win32Layer::SetPerformanceCounterSource(nullptr, 0, nullptr);
    AApplication::ms_fFpsLimit = 0.0f;
    AApplication::ResetFrameRateLimit();
  }

  // One frame's cap, with the counter at a_iNow when the wait starts.
  void Frame(LONGLONG a_iNow)
  {
    AApplication::UpdateFrameRateLimit();
    m_oCounter.m_iNow = a_iNow;
    m_oCounter.m_iReads = 0;
    AApplication::WaitForFrameRateLimit();
  }

  FakeCounter m_oCounter;
};

// The fixture starts without a timer: no cap makes one.
TEST_F(AFrameRateLimitTest, WithoutACapThereIsNoTimerAndNoWait)
{
  for (TFLOAT fLimit : {0.0f, -30.0f, std::numeric_limits<TFLOAT>::quiet_NaN()})
  {
    AApplication::ms_fFpsLimit = fLimit;
    Frame(5000000);
    Frame(5000001);
    EXPECT_EQ(AApplication::GetFramePeriod(), 0);
    EXPECT_EQ(m_oCounter.m_iReads, 1);
    EXPECT_EQ(AApplication::GetFrameTimer(), nullptr);
  }
}

TEST_F(AFrameRateLimitTest, FramesWaitOnAFixedGrid)
{
  AApplication::ms_fFpsLimit = 60.0f;
  m_oCounter.m_iStep = 1000;
  // The frequency is divided in single precision.
  Frame(1000000);
  const LONGLONG iPeriod = 166666;
  EXPECT_EQ(AApplication::GetFramePeriod(), iPeriod);
  EXPECT_NE(AApplication::GetFrameTimer(), nullptr);
  // The first frame sets the first deadline and does not wait.
  EXPECT_EQ(AApplication::GetNextFrameTime(), 1000000 + iPeriod);
  EXPECT_EQ(m_oCounter.m_iReads, 1);

  // A quick frame spins up to its deadline (less than a millisecond away,
  // so no timer); the next deadline is one period on, whenever the spin ended.
  LONGLONG iDeadline = 1000000 + iPeriod;
  Frame(iDeadline - 5500);
  EXPECT_EQ(m_oCounter.m_iReads, 1 + 6);
  EXPECT_GE(m_oCounter.m_iNow - 1000, iDeadline);
  EXPECT_EQ(AApplication::GetNextFrameTime(), iDeadline + iPeriod);

  // A frame that ends after its deadline, but less than a period late, keeps
  // the grid: one spin step.
  iDeadline += iPeriod;
  Frame(iDeadline + iPeriod / 2);
  EXPECT_EQ(m_oCounter.m_iReads, 2);
  EXPECT_EQ(AApplication::GetNextFrameTime(), iDeadline + iPeriod);

  // Exactly one period late still keeps it.
  iDeadline += iPeriod;
  Frame(iDeadline + iPeriod);
  EXPECT_EQ(m_oCounter.m_iReads, 2);
  EXPECT_EQ(AApplication::GetNextFrameTime(), iDeadline + iPeriod);

  // More than one period late restarts the grid from now, without waiting.
  iDeadline += iPeriod;
  Frame(iDeadline + iPeriod + 1);
  EXPECT_EQ(m_oCounter.m_iReads, 1);
  EXPECT_EQ(AApplication::GetNextFrameTime(), iDeadline + 2 * iPeriod + 1);
}

TEST_F(AFrameRateLimitTest, AChangedCapRestartsTheGridAtTheNextFrame)
{
  AApplication::ms_fFpsLimit = 60.0f;
  m_oCounter.m_iStep = 1000;
  Frame(1000000);
  Frame(1000000 + 166666 - 500);
  EXPECT_EQ(AApplication::GetNextFrameTime(), 1000000 + 2 * 166666);

  AApplication::ms_fFpsLimit = 30.0f;
  Frame(2000000);
  EXPECT_EQ(AApplication::GetFramePeriod(), 333333);
  EXPECT_EQ(m_oCounter.m_iReads, 1);
  EXPECT_EQ(AApplication::GetNextFrameTime(), 2000000 + 333333);

  // Back to no cap: nothing waits.
  AApplication::ms_fFpsLimit = 0.0f;
  Frame(2000000 + 10);
  EXPECT_EQ(AApplication::GetFramePeriod(), 0);
  EXPECT_EQ(m_oCounter.m_iReads, 1);
}

TEST_F(AFrameRateLimitTest, TheTimerSleepsUntilAMillisecondBeforeTheDeadline)
{
  AApplication::ms_fFpsLimit = 60.0f;
  Frame(1000000);
  // 6 ms before the deadline on the fake counter: the timer sleeps about
  // 5 ms of real time, then the spin ends at once (the counter jumps there).
  const LONGLONG iDeadline = AApplication::GetNextFrameTime();
  AApplication::UpdateFrameRateLimit();
  m_oCounter.m_iNow = iDeadline - 60000;
  m_oCounter.m_iStep = 60000;
  const auto oStart = std::chrono::steady_clock::now();
  AApplication::WaitForFrameRateLimit();
  const auto oSlept = std::chrono::steady_clock::now() - oStart;
  EXPECT_GE(oSlept, std::chrono::microseconds(4900));
  EXPECT_LT(oSlept, std::chrono::milliseconds(500));
  EXPECT_EQ(AApplication::GetNextFrameTime(), iDeadline + 166666);
}

TEST(AApplicationCommandLine, SplitsAtBlanksOutsideQuotes)
{
  char szLine[] = "\"C:\\Program Files\\Pastrel\\pastrel.exe\" -windowed";
  char* apArgv[AApplication::MAX_ARGUMENTS];
  ASSERT_EQ(AApplication::SplitCommandLine(szLine, apArgv, AApplication::MAX_ARGUMENTS), 2);
  EXPECT_STREQ(apArgv[0], "\"C:\\Program Files\\Pastrel\\pastrel.exe\"");
  EXPECT_STREQ(apArgv[1], "-windowed");

  char szTwoBlanks[] = "pastrel a  b";
  ASSERT_EQ(AApplication::SplitCommandLine(szTwoBlanks, apArgv, AApplication::MAX_ARGUMENTS), 4);
  EXPECT_STREQ(apArgv[1], "a");
  EXPECT_STREQ(apArgv[2], "");
  EXPECT_STREQ(apArgv[3], "b");

  // Past the vector's size the last argument keeps the rest.
  char szMany[] = "p 1 2 3 4";
  ASSERT_EQ(AApplication::SplitCommandLine(szMany, apArgv, 3), 3);
  EXPECT_STREQ(apArgv[2], "2 3 4");
}

TEST(AApplicationOSName, NamesWindowsVersions)
{
  struct Case
  {
    DWORD m_uiMajor;
    DWORD m_uiMinor;
    BYTE m_uiProductType;
    const char* m_szName;
  };
  const Case aCases[] = {
      {10, 0, 1, "Windows 10"},       {10, 7, 3, "Windows Server 2016"}, {6, 0, 1, "Windows Vista"},
      {6, 0, 2, "Windows Server 2008"}, {6, 1, 1, "Windows 7"},        {6, 1, 3, "Windows Server 2008 R2"},
      {6, 2, 1, "Windows 8"},         {6, 2, 2, "Windows Server 2012"},  {6, 3, 1, "Windows 8.1"},
      {6, 3, 3, "Windows Server 2012 R2"}, {6, 4, 1, "unknown"},        {5, 1, 1, "unknown"},
  };
  for (const Case& rCase : aCases)
  {
    OSVERSIONINFOEXW oVersion = {};
    oVersion.dwMajorVersion = rCase.m_uiMajor;
    oVersion.dwMinorVersion = rCase.m_uiMinor;
    oVersion.wProductType = rCase.m_uiProductType;
    EXPECT_STREQ(AApplication::GetOSName(oVersion), rCase.m_szName) << rCase.m_uiMajor << "." << rCase.m_uiMinor;
  }
}

}  // namespace
