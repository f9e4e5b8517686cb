// The free-roam HUD set: its four elements, the clock or the time-left
// display, and hiding them together.
#include "support/TScreenTest.h"

#include "HUD/AGameTimeHudElement.h"
#include "HUD/ASimHudSet.h"
#include "HUD/ASimPlayerMainHudElement.h"
#include "HUD/ASimPlayerPickUpHudElement.h"
#include "HUD/ATimeLeftHudElement.h"
#include "support/TBikeRideState.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"

using namespace Vorlen;

namespace {

// Exercises the HUD set through its own calls and checks what the elements show after a frame.
// SetUp pushes a game state, gives it HUD flags and only then creates the set. The first test then
// switches time-left mode and visibility, calling Frame() before it looks at what is drawn, and
// the second calls Update() directly to see which stamina reaches the panel. Both tests share
// m_oSet.
class ASimHudSetTest : public testsupport::TScreenTest
{
protected:
  void SetUp() override
  {
    m_oWorld.m_pStates->PushState(new AGameState);
    Current()->GetHUDParams().SetFlags(0xE8080D90);
    m_oSet.Create();
  }
  void TearDown() override
  {
    // The first test has already destroyed the set by this point, so this relies on a second
    // Destroy() being harmless.
    m_oSet.Destroy();
    TScreenTest::TearDown();
  }

  ASimHudSet m_oSet;
};

}  // namespace

TEST_F(ASimHudSetTest, AddsItsElementsWithTheTimeLeftDisplayHeldHidden)
{
  const AHudElement* apExpected[] = {m_oSet.GetPlayerPanel(), m_oSet.GetClock(), m_oSet.GetPickUpCounter(), m_oSet.GetTimeLeftElement()};
  int i = 0;
  for (auto it = m_pHud->GetElements().Begin(); it != m_pHud->GetElements().End(); it++)
  {
    // Skips whatever the HUD holds ahead of the player panel. From there on the four must follow
    // one another in this order, and a fifth element would fail the bound on i.
    if (&*it != apExpected[0] && i == 0) continue;
    ASSERT_LT(i, 4);
    EXPECT_EQ(&*it, apExpected[i]) << i;
    EXPECT_FALSE((*it).IsOwned());
    i++;
  }
  EXPECT_EQ(i, 4);
  EXPECT_TRUE(m_oSet.GetTimeLeftElement()->IsHidden());
  EXPECT_FALSE(m_oSet.GetClock()->IsHidden());
  // Scaled to the clock's size.
  TINT32 iClockWidth, iClockHeight, iWidth, iHeight;
  m_oSet.GetClock()->GetDimensions(iClockWidth, iClockHeight);
  m_oSet.GetTimeLeftElement()->GetDimensions(iWidth, iHeight);
  EXPECT_FLOAT_EQ(m_oSet.GetTimeLeftElement()->GetTimer().GetTransform().GetScaleX(), float(iClockWidth) / float(iWidth));

  Frame();
  EXPECT_TRUE(m_oSet.GetClock()->IsShown());
  EXPECT_TRUE(m_oSet.GetPlayerPanel()->GetPanel().IsVisible());
  EXPECT_FALSE(m_oSet.GetTimeLeftElement()->GetTimer().IsVisible());

  m_oSet.SetTimeLeftMode(TTRUE);
  Frame();
  EXPECT_TRUE(m_oSet.GetTimeLeftElement()->GetTimer().IsVisible());
  EXPECT_FALSE(m_oSet.GetClock()->GetFace().IsVisible());

  // Hidden together and back: the clock stays away in time-left mode.
  m_oSet.SetVisible(TFALSE);
  Frame();
  EXPECT_FALSE(m_oSet.GetTimeLeftElement()->GetTimer().IsVisible());
  EXPECT_FALSE(m_oSet.GetPlayerPanel()->GetPanel().IsVisible());
  EXPECT_FALSE(m_oSet.GetPickUpCounter()->GetPanel().IsVisible());
  m_oSet.SetVisible(TTRUE);
  Frame();
  // SetVisible(TTRUE) must not bring the clock back while time-left mode is on; only leaving that
  // mode below unhides it.
  EXPECT_TRUE(m_oSet.GetClock()->IsHidden());
  EXPECT_TRUE(m_oSet.GetTimeLeftElement()->GetTimer().IsVisible());
  m_oSet.SetTimeLeftMode(TFALSE);
  EXPECT_FALSE(m_oSet.GetClock()->IsHidden());

  m_oSet.Destroy();
  EXPECT_EQ(m_oSet.GetClock(), nullptr);
  EXPECT_EQ(m_pHud->FindElement(&TGetClass(ASimPlayerMainHudElement)), nullptr);
}

TEST_F(ASimHudSetTest, FeedsTheStaminaUnlessABikeRides)
{
  APlayerProfileManager oProfiles;
  oProfiles.GetMainProfile()->SetStamina(2.5f);
  m_oSet.Update();
  EXPECT_FLOAT_EQ(m_oSet.GetPlayerPanel()->GetStamina(), 0.5f);

  testsupport::TBikeRideState oBikes;
  oBikes.SetActive(TTRUE);
  oProfiles.GetMainProfile()->SetStamina(5.0f);
  // 2.5 in the profile arrived as 0.5 on the panel. With a bike active the profile's 5.0 is not
  // passed on, so the earlier 0.5 stays.
  m_oSet.Update();
  EXPECT_FLOAT_EQ(m_oSet.GetPlayerPanel()->GetStamina(), 0.5f);
}
