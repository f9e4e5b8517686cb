// The target counter: its first value, the pulse, counting to a target one
// step at a time, the formats and the icon's fit.
#include "GameGUISupport.h"

#include "GUI/AGUI2TargetCounter.h"

using namespace guigame;

// Takes one counter through a single run of calls, so each stage starts from the value, target and
// icon the stage before left. Tick advances both the pulse and the count, while the setters choose
// where the count starts and where it ends. The order matters: a full second of ticks lets one
// pulse die before the next check asks whether a new one has begun.
TEST_F(GameGUITest, TargetCounterCountsStepByStepWithShortPulses)
{
  AGUI2TargetCounter oCounter;
  ASSERT_TRUE(oCounter.Create("Place_Holder"));
  EXPECT_EQ(std::u16string(oCounter.GetText()), u"0");
  EXPECT_TRUE(oCounter.IsPulsing()) << "pulses once";
  for (int i = 0; i < 60; i++) oCounter.Tick(1.0f / 60.0f);
  EXPECT_FALSE(oCounter.IsPulsing());

  oCounter.SetValueAndTarget(5, TFALSE);
  for (int i = 0; i < 60; i++) oCounter.Tick(1.0f / 60.0f);
  oCounter.SetValueAndTarget(5, TFALSE);
  EXPECT_FALSE(oCounter.IsPulsing()) << "the same value does nothing";
  oCounter.SetValueAndTarget(5, TTRUE);
  EXPECT_TRUE(oCounter.IsPulsing()) << "unless forced";

  oCounter.SetValueAndTarget(10, TFALSE);
  // The target stays 10, so from here the counter has ten steps to climb.
  oCounter.SetValue(0, TFALSE);
  int iFrames = 0;
  float fPeak = 0.0f;
  // The cap of 1000 ticks ends the loop if the count never arrives.
  for (int iLast = 0; oCounter.GetValue() != 10 && iFrames < 1000; iFrames++)
  {
    oCounter.Tick(0.01f);
    EXPECT_LE(oCounter.GetValue() - iLast, 1) << "one step a frame at most";
    iLast = oCounter.GetValue();
    // The first 21 ticks, 0.21 s, are left out, so the peak comes from later steps alone.
    if (iFrames > 20) fPeak = std::max(fPeak, oCounter.GetPulseScale());
  }
  // Ten steps with no wait before the first leave nine waits; the tolerance is two ticks.
  EXPECT_NEAR(iFrames * 0.01f, 9 * AGUI2TargetCounter::STEP_TIME, 0.02f) << "the first step at once";
  EXPECT_NEAR(fPeak, 1.1f, 1e-4f) << "counting pulses peak at 1.1";
  EXPECT_EQ(std::u16string(oCounter.GetText()), u"10");
  oCounter.SetFormat(AGUI2TargetCounter::FORMAT_VALUE_OF_TOTAL);
  oCounter.UpdateText();
  EXPECT_EQ(std::u16string(oCounter.GetText()), u"10 / 100");

  oCounter.SetIcon("Panel_01");
  EXPECT_EQ(oCounter.GetIcon().GetWidth(), 64.0f) << "128 x 32 shows 64 x 16";
  EXPECT_EQ(oCounter.GetIcon().GetHeight(), 16.0f);
  oCounter.SetIcon("Tap_Glass");
  EXPECT_EQ(oCounter.GetIcon().GetWidth(), 64.0f * 16.0f / 24.0f) << "taller: the height is 64";
  EXPECT_EQ(oCounter.GetIcon().GetHeight(), 64.0f);
  oCounter.SetIcon("No_Such_Section");
  EXPECT_EQ(oCounter.GetIcon().GetHeight(), 64.0f) << "a missing section leaves the icon";
  oCounter.SetBacking("Score_Wood_Thin");
  EXPECT_TRUE(oCounter.GetBacking().IsVisible());
  EXPECT_GE(oCounter.GetWidth(), 112.0f);
}
