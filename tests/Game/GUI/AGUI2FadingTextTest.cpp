// The fading text's hold and fade, its own copy of the text, and the
// element and image pop-ups' opening, closing and colour cycle.
#include <string>

#include "GUI/AGUI2ElementPopup.h"
#include "GUI/AGUI2FadingText.h"
#include "GUI/AGUI2ImagePopup.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "GameGUISupport.h"

using namespace guigame;

TEST_F(GameGUITest, FadingTextHoldsThenFadesInAFifthOfASecond)
{
  AGUI2FadingText oText;
  EXPECT_EQ(oText.GetParent(), m_pGUI->GetRootElement());
  oText.m_fHoldTime = 2.0f;
  oText.ShowText(u"Day 2", 0x5500FF00);
  EXPECT_EQ(oText.GetColour(), 0xFFFFFFFFu) << "always opaque white";
  int iFrame = 0;
  for (; iFrame < 119; iFrame++) oText.Update(1.0f / 60.0f);
  EXPECT_EQ(oText.GetAlpha(), 1.0f);
  for (; iFrame < 120 + 13; iFrame++) oText.Update(1.0f / 60.0f);
  EXPECT_EQ(oText.GetAlpha(), 0.0f);
  EXPECT_TRUE(oText.IsVisible()) << "shown at alpha 0";

  // The same text again restarts the hold without laying the box out again.
  oText.SetWidth(5.0f);
  oText.ShowText(u"Day 2", 0);
  EXPECT_EQ(oText.GetAlpha(), 1.0f);
  EXPECT_EQ(oText.GetTimer(), 0.0f);
  EXPECT_EQ(oText.GetWidth(), 5.0f);
  oText.ShowText(u"Day 3", 0);
  EXPECT_NE(oText.GetWidth(), 5.0f);

  // The widget owns its text, cut to 99 characters.
  std::u16string oLong(150, u'x');
  oText.ShowText(oLong.c_str(), 0);
  oLong[0] = u'y';
  EXPECT_EQ(std::u16string(oText.GetHeldText()), std::u16string(99, u'x'));
  EXPECT_EQ(oText.GetText(), oText.GetHeldText());
}

TEST_F(GameGUITest, ImagePopupOpensOnItsCurveAndCyclesItsTint)
{
  AGUI2ImagePopup oPopup;
  oPopup.SetImage(T2GUITextureSectionManager::GetTextureSection("Flare"), 1.0f);
  EXPECT_FALSE(oPopup.IsVisible());
  EXPECT_EQ(oPopup.GetWidth(), 16.0f);
  oPopup.SetOpen(TTRUE);
  for (int i = 0; i < 20; i++) oPopup.Tick(1.0f / 60.0f);
  EXPECT_TRUE(oPopup.IsVisible());
  EXPECT_NEAR(oPopup.GetImage().GetTransform().GetScaleX(), 1.41421f, 0.001f) << "the overshoot at a third of a second";
  for (int i = 0; i < 10; i++) oPopup.Tick(1.0f / 60.0f);
  EXPECT_EQ(oPopup.GetImage().GetTransform().GetScaleX(), 1.0f) << "settled at half a second";
  // Closing runs the curve back and hides it.
  oPopup.SetOpen(TFALSE);
  for (int i = 0; i < 31; i++) oPopup.Tick(1.0f / 60.0f);
  EXPECT_FALSE(oPopup.IsVisible());

  // The tint: white at the start of a cycle, the colour half way.
  oPopup.SetOption(2, TTRUE);
  oPopup.m_uiCycleColour = 0xFF00FF00;
  oPopup.SetShown(TTRUE);
  oPopup.SetOpen(TTRUE);
  oPopup.Tick(0.0f);
  EXPECT_EQ(oPopup.GetImage().GetColour(), 0xFFFFFFFFu);
  oPopup.Tick(1.0f / 3.0f);
  EXPECT_EQ(oPopup.GetImage().GetColour(), 0xFF00FF00u);
  oPopup.SetColour(0xFF123456);
  EXPECT_EQ(oPopup.GetImage().GetColour(), 0xFF00FF00u) << "only the cycle tints";
}

TEST_F(GameGUITest, ElementPopupSnapsOpenWhenShownAndKeepsItsChildTinyWhenClosed)
{
  AGUI2ElementPopup oPopup;
  T2GUIRectangle oContent;
  oContent.SetDimensions(40.0f, 20.0f);
  oPopup.SetElement(&oContent);
  EXPECT_EQ(oContent.GetParent(), &oPopup);
  EXPECT_EQ(oPopup.GetWidth(), 40.0f);
  EXPECT_FALSE(oPopup.IsVisible());

  // A plain show opens it fully at the next tick.
  oPopup.Show();
  oPopup.Tick(1.0f / 60.0f);
  EXPECT_EQ(oPopup.GetOpen(), 1.0f);

  // Pulsing while open: within 10 % of the size.
  for (int i = 0; i < 60; i++)
  {
    oPopup.Tick(1.0f / 60.0f);
    EXPECT_NEAR(oContent.GetTransform().GetScaleX(), 1.0f, 0.1001f);
  }

  oPopup.SetOpen(TFALSE);
  for (int i = 0; i < 40; i++) oPopup.Tick(1.0f / 60.0f);
  EXPECT_FALSE(oPopup.IsVisible());
  EXPECT_EQ(oContent.GetTransform().GetScaleX(), AGUI2ElementPopup::CLOSED_SCALE);
  EXPECT_EQ(oPopup.GetOpen(), 0.0f);
}
