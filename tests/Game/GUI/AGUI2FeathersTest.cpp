// The feather row: lighting with a glow, burning out through the hot
// frames, and counts taken into 0..5.
#include "GameGUISupport.h"

#include "GUI/AGUI2Feathers.h"

using namespace guigame;

// Drives a feather row with hand-made ticks and reads back its glow and frame numbers. SetLit
// starts a glow on a feather that lights and a burn on one that goes out, and Tick carries both
// forward, so the checks depend on the time summed so far.
TEST_F(GameGUITest, FeathersLightWithAGlowAndBurnOutThroughTheHotFrames)
{
  AGUI2Feathers oFeathers;
  ASSERT_TRUE(oFeathers.Create(5));
  m_pGUI->GetRootElement()->AddChildTail(oFeathers);
  EXPECT_EQ(oFeathers.GetWidth(), 6 * 0.5f * 32.0f);
  oFeathers.SetLit(5);
  EXPECT_TRUE(oFeathers.GetGlow(4).IsVisible());
  EXPECT_EQ(oFeathers.GetGlow(4).GetTransform().GetScaleX(), 0.1f);
  // 101 steps make 1.01 s, just past the one second the glow lasts.
  for (int i = 0; i < 101; i++) oFeathers.Tick(0.01f);
  EXPECT_FALSE(oFeathers.GetGlow(4).IsVisible()) << "a second of glow";

  oFeathers.SetLit(3);
  EXPECT_EQ(oFeathers.GetFrame(3), 1);
  EXPECT_EQ(oFeathers.GetFrame(4), 1);
  EXPECT_EQ(oFeathers.GetFrame(2), 0);
  for (int i = 0; i < 35; i++) oFeathers.Tick(0.01f);
  EXPECT_EQ(oFeathers.GetFrame(4), 4) << "hot";
  // With the 35 steps before, 0.45 s have passed, beyond the 0.4 s burn.
  for (int i = 0; i < 10; i++) oFeathers.Tick(0.01f);
  EXPECT_EQ(oFeathers.GetFrame(4), 5) << "burnt after 0.4 s";
  oFeathers.SetLit(3);
  EXPECT_EQ(oFeathers.GetFrame(4), 5) << "the same count changes nothing";
  oFeathers.SetLit(2);
  EXPECT_EQ(oFeathers.GetFrame(2), 1);
  EXPECT_EQ(oFeathers.GetFrame(3), 5) << "already out: stays burnt";
  oFeathers.RemoveSelf();

  AGUI2Feathers oMany;
  oMany.Create(9);
  oMany.SetLit(9);
  EXPECT_EQ(oMany.GetNumLit(), 5);
  oMany.Destroy();
}
