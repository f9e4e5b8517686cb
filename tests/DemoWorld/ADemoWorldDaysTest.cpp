// Four game days on the demo farm in a run sped up by the scheduler's debug
// multiplier ("PASTREL_TIME_MULTIPLIER"): the clock passes its phases, the
// weather turns, and the mix holds the day stream's tone by day, the night
// stream's at night and the rain layer's noise once it rains.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "DemoWorld/DemoRunSupport.h"
#include "DemoWorld/DemoSound.h"
#include "DemoWorld/DemoSoundCapture.h"

namespace demorun_days {

using namespace demorun;

// 100 times faster: a frame of 1/30 s passes 3.33 units of game time, four
// days of 1200 units some 1,450 frames; at 60 frames a second a night is
// heard for 2 s.
constexpr int kDaysFrames = 1650;
constexpr const char* kDaysMultiplier = "PASTREL_TIME_MULTIPLIER=100";
// A twentieth of a second of the mix.
constexpr size_t kDaysWindow = 2205;

// "[devclock] phase P weather W total T" lines in order.
struct ClockLine
{
  int iPhase = -1;
  int iWeather = -1;
};

std::vector<ClockLine> DaysClockLines(const RunResult& a_rRun)
{
  std::vector<ClockLine> aLines;
  for (const std::string& rLine : a_rRun.aLogLines)
  {
    const size_t uiAt = rLine.find("[devclock] ");
    ClockLine oLine;
    if (uiAt != std::string::npos && sscanf(rLine.c_str() + uiAt, "[devclock] phase %d weather %d", &oLine.iPhase, &oLine.iWeather) == 2)
      aLines.push_back(oLine);
  }
  return aLines;
}

// What a window of the mix holds: 'D' the day tone, 'N' the night tone
// (each well above the frequencies beside it), '.' neither or both; and
// whether the rain's noise is in it.
struct DaysWindow
{
  char cMusic = '.';
  bool bRain = false;
};

// Windows are weighted with a Hann window, so that a loud tone leaks
// neither into the other stream's frequency nor into the noise band: a tone
// of amplitude A gives about (A N / 4)^2, a noise of standard deviation s
// about 0.375 N s^2.
bool DaysToneHeard(const float* a_pWindow, double a_dHz)
{
  const double dTone = SoundGoertzel(a_pWindow, kDaysWindow, a_dHz);
  const double dOthers = std::max(SoundGoertzel(a_pWindow, kDaysWindow, a_dHz - 50.0), SoundGoertzel(a_pWindow, kDaysWindow, a_dHz + 50.0));
  return dTone > 10.0 * dOthers && dTone > std::pow(kDaysWindow * 100.0 / 4.0, 2.0);
}

std::vector<DaysWindow> DaysWindows(const std::vector<float>& a_rMix)
{
  std::vector<DaysWindow> aWindows;
  std::vector<float> aWeighted(kDaysWindow);
  for (size_t uiAt = 0; uiAt + kDaysWindow <= a_rMix.size(); uiAt += kDaysWindow)
  {
    for (size_t i = 0; i < kDaysWindow; i++)
      aWeighted[i] = a_rMix[uiAt + i] * float(0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(kDaysWindow - 1)));
    const float* pWindow = aWeighted.data();
    DaysWindow oWindow;
    const bool bDay = DaysToneHeard(pWindow, demoworld::sounds::kDayStreamHz);
    const bool bNight = DaysToneHeard(pWindow, demoworld::sounds::kNightStreamHz);
    oWindow.cMusic = bDay == bNight ? '.' : (bDay ? 'D' : 'N');
    // Noise: power far above every tone of the demo world.
    double dNoise = 0.0;
    for (double dHz : {3000.0, 4000.0, 5000.0, 6000.0}) dNoise += SoundGoertzel(pWindow, kDaysWindow, dHz) / 4.0;
    oWindow.bRain = dNoise > 0.375 * double(kDaysWindow) * 200.0 * 200.0;
    aWindows.push_back(oWindow);
  }
  return aWindows;
}

// The runs of one kind of music, in order ("DNDN..."), shorter runs than
// a_iMinimum windows left out.
std::string DaysMusicRuns(const std::vector<DaysWindow>& a_rWindows, int a_iMinimum)
{
  std::string oRuns;
  for (size_t i = 0; i < a_rWindows.size();)
  {
    size_t j = i;
    while (j < a_rWindows.size() && a_rWindows[j].cMusic == a_rWindows[i].cMusic) j++;
    if (a_rWindows[i].cMusic != '.' && int(j - i) >= a_iMinimum && (oRuns.empty() || oRuns.back() != a_rWindows[i].cMusic))
      oRuns += a_rWindows[i].cMusic;
    i = j;
  }
  return oRuns;
}

TEST(DemoWorldPlay, FourDaysPassWithTheirMusicAndTheRain)
{
  DemoFolder oFolder;
  const std::string oCapture = oFolder.Path() + "/days.wav";
  const RunResult oRun =
      oFolder.Run({"-simstate", "+set", "game.fps_limit", "60"}, kDaysFrames, Backend::Record, kRunTimeOutSeconds, {"SDL_AUDIODRIVER=dummy", "VORLEN_SOUND_CAPTURE=" + oCapture, kDaysMultiplier});
  ASSERT_TRUE(oRun.oProcess.m_bExited && oRun.oProcess.m_iExitCode == 0) << oRun.oProcess.m_oOutput;
  for (const std::string& rProblem : oRun.Problems()) ADD_FAILURE() << rProblem;
  EXPECT_NE(oRun.oLog.find("[devstate] frame time multiplied by 100.00"), std::string::npos);

  // Four nights begin, and light rain comes on one of the days.
  const std::vector<ClockLine> aClock = DaysClockLines(oRun);
  int iNights = 0;
  bool bLightRain = false;
  for (size_t i = 0; i < aClock.size(); i++)
  {
    if (aClock[i].iPhase == 4 && (i == 0 || aClock[i - 1].iPhase != 4)) iNights++;
    bLightRain |= aClock[i].iWeather == 2;
  }
  EXPECT_GE(iNights, 4) << oRun.oLog;
  EXPECT_TRUE(bLightRain) << "no light rain in four days";

  const std::vector<float> aMix = ReadSoundCapture(oCapture);
  const std::vector<DaysWindow> aWindows = DaysWindows(aMix);
  std::string oTimeline;
  for (const DaysWindow& rWindow : aWindows) oTimeline += rWindow.bRain ? char(rWindow.cMusic == '.' ? 'r' : rWindow.cMusic + 32) : rWindow.cMusic;
  // The music follows the days: day, night, day, ... once for each night
  // (the run ends a little into the fifth day).
  const std::string oRuns = DaysMusicRuns(aWindows, 3);
  EXPECT_GE(oRuns.size(), size_t(2 * iNights)) << oRuns << "\n" << oTimeline;
  EXPECT_EQ(oRuns.substr(0, 2), "DN") << oTimeline;
  // The rain layer is heard once light rain comes (the first three rain
  // windows running, after the first stretch of day music: a stream that
  // starts clicks for one), with the music over it.
  const size_t uiFirstDay = oTimeline.find_first_of("Dd");
  size_t uiFirstRain = std::string::npos;
  for (size_t i = 0; i + 2 < aWindows.size() && uiFirstRain == std::string::npos; i++)
    if (aWindows[i].bRain && aWindows[i + 1].bRain && aWindows[i + 2].bRain) uiFirstRain = i;
  ASSERT_NE(uiFirstRain, std::string::npos) << oTimeline;
  EXPECT_GT(uiFirstRain, uiFirstDay) << oTimeline;
  EXPECT_GE(std::count_if(aWindows.begin(), aWindows.end(), [](const DaysWindow& w) { return w.bRain && w.cMusic != '.'; }), 5) << oTimeline;
}

}  // namespace demorun_days
