// The clock: hand angles from the day time and the am/pm sign from the day
// phase.
#include "support/TScreenTest.h"

#include "HUD/AGameTimeHudElement.h"
#include "Helpers/AGameTimeManager.h"
#include "Math/TMath.h"

using namespace Vorlen;

// Each case gives a time of day in seconds and the two angles it must yield, in radians from
// straight up. 5400 s is 1:30, so the hour hand stands at 1.5/12 of a turn, pi/4, and the minute
// hand at half a turn, pi.
TEST(AGameTimeHudElementAngles, TurnTheHandsByTheDaysSeconds)
{
  struct Case
  {
    float m_fSeconds, m_fHour, m_fMinute;
  };
  const float kPi = TMath::PI;
  // Noon points up after a full turn; the day's end is not wrapped.
  for (const Case& rCase : {Case{5400.0f, kPi / 4.0f, kPi}, Case{43200.0f, 2.0f * kPi, 0.0f}, Case{86400.0f, 2.0f * kPi, 0.0f},
                            Case{0.0f, 0.0f, 0.0f}, Case{50400.0f, kPi / 3.0f, 0.0f}, Case{88200.0f, kPi / 12.0f, kPi}})
  {
    // No expected angle is negative, so an output left unwritten would fail here.
    float fHour = -1.0f, fMinute = -1.0f;
    // GetHandAngles takes the day time in units of 72 s: 86400 s goes in as 1200.
    AGameTimeHudElement::GetHandAngles(rCase.m_fSeconds / 72.0f, fHour, fMinute);
    EXPECT_NEAR(fHour, rCase.m_fHour, 1e-5f) << rCase.m_fSeconds;
    // The minute hand turns twelve times as fast as the hour hand, so the same rounding error in
    // the day time grows twelvefold in its angle; hence the wider tolerance.
    EXPECT_NEAR(fMinute, rCase.m_fMinute, 1e-4f) << rCase.m_fSeconds;
  }
  float fHour, fMinute;
  // One second past noon the hour hand has wrapped: 2 pi / 43200 is about 0.00015, well under the
  // 0.001 allowed below.
  AGameTimeHudElement::GetHandAngles(43201.0f / 72.0f, fHour, fMinute);
  EXPECT_GT(fHour, 0.0f);
  EXPECT_LT(fHour, 0.001f) << "a tiny angle past up";
}

namespace {

class AGameTimeHudElementTest : public testsupport::TScreenTest
{
protected:
  void SetUp() override { ASSERT_TRUE(m_pHud->AddElement(&m_oClock, false, true, false)); }
  void TearDown() override
  {
    // The clock is a member of this fixture and is not owned by the HUD, so it is unlinked while
    // both still exist.
    m_oClock.RemoveFromHud();
    TScreenTest::TearDown();
  }
  AGameTimeHudElement m_oClock;
};

}  // namespace

TEST_F(AGameTimeHudElementTest, TheSignFollowsTheDayPhaseNotNoon)
{
  TINT32 iWidth = 0, iHeight = 0;
  m_oClock.GetDimensions(iWidth, iHeight);
  EXPECT_EQ(iWidth, TINT32(m_oClock.GetFace().GetWidth()));
  EXPECT_GT(iWidth, 0);
  EXPECT_EQ(m_oClock.GetFace().GetParent(), m_pGUI->GetRootElement());
  // Moving the pivot by half the hand's length makes it turn about its end instead of its middle.
  EXPECT_EQ(m_oClock.GetHourHand().GetPivot().GetTranslation().y, -0.5f * m_oClock.GetHourHand().GetHeight());

  AGameTimeManager oTime;
  for (TINT32 iPhase = 0; iPhase < 5; iPhase++)
  {
    oTime.ChangePhaseOfDay(iPhase, TTRUE, TFALSE);
    m_oClock.Update(0.0f);
    T2GUIRectangle oExpected;
    // A scratch rectangle given the expected section yields the UVs to compare with. Phases 0 to 2
    // use the am section, 3 and 4 the pm section.
    oExpected.SetTextureSection(m_oClock.GetSection(iPhase <= 2 ? AGameTimeHudElement::SECTION_AM : AGameTimeHudElement::SECTION_PM));
    EXPECT_EQ(m_oClock.GetSign().GetUV1().x, oExpected.GetUV1().x) << iPhase;
    float fHour, fMinute;
    AGameTimeHudElement::GetHandAngles(oTime.GetDayTime(), fHour, fMinute);
    // The transform's x axis is the cosine and sine of the angle, so 0 and a full turn compare as
    // equal.
    EXPECT_NEAR(m_oClock.GetHourHand().GetTransform().GetXAxis().x, std::cos(fHour), 1e-5f);
    EXPECT_NEAR(m_oClock.GetHourHand().GetTransform().GetXAxis().y, std::sin(fHour), 1e-5f);
  }
}
