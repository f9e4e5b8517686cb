// A 60-second run of a countdown clock (the timer, the portrait's
// stopwatch): what its stages, colours, cues and shake did, frame by frame.
#pragma once

#include <functional>
#include <vector>

#include "GUI/T2GUITransform.h"
#include "support/TSoundCues.h"

namespace guigame {

struct ClockFrame
{
  float fTimeLeft;
  int iCuesPlayed;
  int iLastCue;
  Vorlen::TUINT32 uiColour;
  float fInterval;
  // The shaking picture's turn (its x axis's y over its length).
  float fTurn;
};

struct ClockProbe
{
  std::function<void(float)> fnSetTime;
  std::function<void(float)> fnTick;
  std::function<Vorlen::TUINT32()> fnColour;
  std::function<float()> fnInterval;
  std::function<const Vorlen::T2GUITransform&()> fnShaken;
};

// From 60 s left down to 0, then 1.5 s more at 0, in frames of 0.05 s.
inline std::vector<ClockFrame> RunClock(const ClockProbe& a_rProbe, testsupport::TSoundCues& a_rSound)
{
  std::vector<ClockFrame> aFrames;
  const int iStart = a_rSound.GetNumCuesRequested();
  for (int iFrame = 0; iFrame <= 1230; iFrame++)
  {
    const float fLeft = iFrame <= 1200 ? 60.0f - iFrame * 0.05f : 0.0f;
    a_rProbe.fnSetTime(fLeft);
    a_rProbe.fnTick(0.05f);
    const Vorlen::TVector2& rAxis = a_rProbe.fnShaken().GetXAxis();
    aFrames.push_back({fLeft, a_rSound.GetNumCuesRequested() - iStart, a_rSound.GetLastCue(), a_rProbe.fnColour() & 0x00FFFFFF, a_rProbe.fnInterval(),
                       rAxis.y / std::sqrt(rAxis.x * rAxis.x + rAxis.y * rAxis.y)});
  }
  return aFrames;
}

// Checks the stages of a 60-second run.
inline void ExpectClockStages(const std::vector<ClockFrame>& a_rFrames, float a_fShakeAngle)
{
  auto At = [&](float a_fLeft) -> const ClockFrame& {
    for (const ClockFrame& rFrame : a_rFrames)
      if (rFrame.fTimeLeft <= a_fLeft + 1e-3f) return rFrame;
    return a_rFrames.back();
  };
  EXPECT_EQ(At(12.5f).iCuesPlayed, 0);
  EXPECT_EQ(At(12.5f).uiColour, 0x00FF00u) << "green";
  EXPECT_EQ(At(12.0f).iCuesPlayed, 1);
  EXPECT_EQ(At(12.0f).iLastCue, 173);
  EXPECT_EQ(At(12.0f).uiColour, 0xFFC800u) << "yellow";
  EXPECT_EQ(At(11.0f).fInterval, 0.25f);
  EXPECT_EQ(At(6.0f).iCuesPlayed, 2);
  EXPECT_EQ(At(6.0f).iLastCue, 172);
  EXPECT_EQ(At(6.0f).uiColour, 0xFF0500u) << "red";
  EXPECT_EQ(At(5.0f).fInterval, 0.1f);
  EXPECT_EQ(At(0.0f).iCuesPlayed, 3);
  EXPECT_EQ(At(0.0f).iLastCue, 176);
  EXPECT_EQ(At(0.0f).uiColour, 0xFF0500u) << "the colour stays";
  EXPECT_EQ(At(0.0f).fInterval, 0.01f);
  EXPECT_EQ(a_rFrames.back().iCuesPlayed, 3) << "each cue once";
  // Swings: every 0.25 s in the warning stage, every frame once expired,
  // upright after a second of it.
  int iWarningSwings = 0, iExpiredSwings = 0;
  for (size_t i = 1; i < a_rFrames.size(); i++)
  {
    const bool bSwung = std::fabs(a_rFrames[i].fTurn - a_rFrames[i - 1].fTurn) > 1e-4f;
    if (a_rFrames[i].fTimeLeft < 11.0f && a_rFrames[i].fTimeLeft >= 9.0f) iWarningSwings += bSwung;
    if (a_rFrames[i].fTimeLeft == 0.0f && i < 1215) iExpiredSwings += bSwung;
    if (bSwung && a_rFrames[i].fTurn != 0.0f)
    {
      EXPECT_NEAR(std::fabs(a_rFrames[i].fTurn), std::sin(a_fShakeAngle), 1e-4f) << i;
    }
  }
  EXPECT_NEAR(iWarningSwings, 8, 1);
  EXPECT_GE(iExpiredSwings, 14);
  EXPECT_EQ(a_rFrames.back().fTurn, 0.0f) << "rests upright";
}

}  // namespace guigame
