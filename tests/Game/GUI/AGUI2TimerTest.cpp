// The countdown timer: its stages with their cues, colours and shake, the
// sector of the face, pausing, and a total time of 0.
#include "GameGUISupport.h"

#include "ClockStagesSupport.h"
#include "GUI/AGUI2Timer.h"

using namespace guigame;

namespace {

// Gives each test a fresh timer created at the origin. The tests set a total, then a time left,
// and read the result from the two sweep halves, the backing's transform and the state flags.
class AGUI2TimerTest : public GameGUITest
{
protected:
  AGUI2TimerTest() { m_oTimer.Create(0.0f, 0.0f); }
  AGUI2Timer m_oTimer;
};

}  // namespace

TEST_F(AGUI2TimerTest, SixtySecondsRunThroughEachStageOnce)
{
  m_oTimer.SetTotalTime(60.0f);
  EXPECT_EQ(m_oTimer.GetWidth(), 64.0f) << "the backing's size";
  // The probe hides the timer behind five callables, so the stage checks need no knowledge of its
  // type. The colour comes from the left half, the one that still shows below half time.
  const ClockProbe oProbe{[&](float t) { m_oTimer.SetTimeLeft(t); }, [&](float dt) { m_oTimer.Tick(dt); },
                          [&] { return m_oTimer.GetSweepLeft().GetColour(); }, [&] { return m_oTimer.GetShakeInterval(); },
                          [&]() -> const T2GUITransform& { return m_oTimer.GetBacking().GetTransform(); }};
  ExpectClockStages(RunClock(oProbe, m_oSound), AGUI2Timer::SHAKE_ANGLE);
  EXPECT_TRUE(m_oTimer.IsExpired());
  EXPECT_TRUE(m_oTimer.HasExpiredLong());
}

TEST_F(AGUI2TimerTest, TheSectorShowsTheFractionLeft)
{
  m_oTimer.SetTotalTime(60.0f);
  m_oTimer.SetTimeLeft(20.0f);
  // 20 / 60 is a third, under a half, so the right half has nothing to cover.
  EXPECT_FALSE(m_oTimer.GetSweepRight().IsVisible()) << "a third: only the left half";
  m_oTimer.SetTimeLeft(30.0f);
  EXPECT_TRUE(m_oTimer.GetSweepRight().IsVisible()) << "half: shown without area";
  // At exactly 30 / 60 the right half's last point lies at the bottom centre, so it is visible but
  // covers nothing.
  EXPECT_EQ(m_oTimer.GetSweepRight().GetUVs()[4], TVector2(0.5f, 1.0f));
  const TVector2* pUVs = m_oTimer.GetSweepLeft().GetUVs();
  EXPECT_EQ(pUVs[0], TVector2(0.5f, 0.0f));
  EXPECT_EQ(pUVs[3], TVector2(0.0f, 1.0f));
  // The moving edge has reached the bottom centre. It is a computed point, hence the tolerance,
  // while the fixed corners compare exactly.
  EXPECT_NEAR(pUVs[4].x, 0.5f, 1e-5f);
  m_oTimer.SetTimeLeft(45.0f);
  ASSERT_TRUE(m_oTimer.GetSweepRight().IsVisible());
  const TVector2* pRight = m_oTimer.GetSweepRight().GetUVs();
  EXPECT_EQ(pRight[1], TVector2(1.0f, 1.0f)) << "three quarters: the lower right quarter too";
  // 45 / 60 puts the moving edge halfway up the right side.
  EXPECT_NEAR(pRight[4].y, 0.5f, 1e-5f);
  // Positions from the UVs: the clock section over the backing, times 1.7.
  EXPECT_NEAR(m_oTimer.GetSweepRight().GetVertices()[1].x, 0.5f * 64.0f * 1.7f, 1e-4f);
  // A resized clock (the HUD's at three quarters) has its sector at the
  // new size before the next time is given.
  m_oTimer.SetDimensions(48.0f, 48.0f);
  // The corner moves from 54.4 to 40.8 with no SetTimeLeft between, so SetDimensions itself has to
  // rebuild the sector.
  EXPECT_NEAR(m_oTimer.GetSweepRight().GetVertices()[1].x, 0.5f * 48.0f * 1.7f, 1e-4f);
}

TEST_F(AGUI2TimerTest, PausingStopsTheShakeUprightAndResumingGoesOn)
{
  m_oTimer.SetTotalTime(60.0f);
  m_oTimer.SetTimeLeft(10.0f);
  m_oTimer.Tick(0.3f);
  // A y part in the x axis means that the backing is rotated.
  EXPECT_NE(m_oTimer.GetBacking().GetTransform().GetXAxis().y, 0.0f);
  m_oTimer.SetPaused(TTRUE);
  // Checked before any Tick: SetPaused itself has to straighten the backing.
  EXPECT_EQ(m_oTimer.GetBacking().GetTransform().GetXAxis().y, 0.0f) << "upright";
  m_oTimer.Tick(1.0f);
  EXPECT_EQ(m_oTimer.GetBacking().GetTransform().GetXAxis().y, 0.0f) << "no shake while paused";
  m_oTimer.SetPaused(TFALSE);
  m_oTimer.Tick(0.3f);
  // No new time is given after resuming, so the shake goes on from the state held through the
  // pause.
  EXPECT_NE(m_oTimer.GetBacking().GetTransform().GetXAxis().y, 0.0f);
  m_oTimer.Reset();
  EXPECT_FALSE(m_oTimer.IsWarning());
  // The alpha 0xB2 is 178, which is 0.7 * 255 = 178.5 cut to a whole number.
  EXPECT_EQ(m_oTimer.GetSweepLeft().GetColour(), 0xB200FF00u) << "green at 0.7";
}

TEST_F(AGUI2TimerTest, WithoutATotalTheClockIsFullUntilTheTimeIsUp)
{
  m_oTimer.SetTotalTime(0.0f);
  m_oTimer.SetTimeLeft(5.0f);
  // 5 / 0 has no usable value, so the fraction is 1 while time is left and 0 once it is up.
  EXPECT_EQ(m_oTimer.GetFraction(), 1.0f);
  EXPECT_FALSE(m_oTimer.IsWarning());
  m_oTimer.SetTimeLeft(0.0f);
  EXPECT_EQ(m_oTimer.GetFraction(), 0.0f);
  EXPECT_TRUE(m_oTimer.IsExpired());
  // A division by the zero total would show up as NaN in the sector's points, so all five are
  // checked.
  for (int i = 0; i < 5; i++)
  {
    EXPECT_FALSE(std::isnan(m_oTimer.GetSweepLeft().GetVertices()[i].x));
    EXPECT_FALSE(std::isnan(m_oTimer.GetSweepLeft().GetVertices()[i].y));
  }
}
