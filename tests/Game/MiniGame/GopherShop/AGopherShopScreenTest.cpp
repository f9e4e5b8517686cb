// The shop panel's pops and fades between pages, and the arrows' flashes,
// on a panel that is not built (no fonts or sections needed).
#include <gtest/gtest.h>

#include "MiniGame/GopherShop/AGopherShopScreen.h"
#include "support/TStringPoolScope.h"

using namespace Vorlen;

namespace {

// Frames of 1/60 s until the panel is ready (or 600 frames).
int ShopScreenFramesUntilReady(AGopherShopScreen& a_rScreen)
{
  for (int i = 0; i < 600; i++)
  {
    if (!a_rScreen.IsBusy()) return i;
    a_rScreen.Update(1.0f / 60.0f);
  }
  return -1;
}

}  // namespace

TEST(AGopherShopScreenTest, TheFirstPageOpensAtOnceAndALaterOneAfterTheClose)
{
  testsupport::TStringPoolScope oStrings;
  AGopherShopScreen oScreen;
  EXPECT_EQ(oScreen.GetPanelState(), AGopherShopScreen::PANEL_CLOSED);
  oScreen.ShowPage(AGopherShopScreen::PAGE_MAIN);
  oScreen.Update(1.0f / 60.0f);
  // No page was open: no fade-out and no closing, the page is up at once.
  EXPECT_EQ(oScreen.GetPanelState(), AGopherShopScreen::PANEL_OPENING);
  EXPECT_EQ(oScreen.GetCurrentPage(), AGopherShopScreen::PAGE_MAIN);
  const int iFirst = ShopScreenFramesUntilReady(oScreen);
  ASSERT_GT(iFirst, 0);

  // A page asked for while another is up waits for the close.
  oScreen.ShowPage(AGopherShopScreen::PAGE_SHELVES);
  oScreen.Update(1.0f / 60.0f);
  EXPECT_EQ(oScreen.GetPanelState(), AGopherShopScreen::PANEL_FADE_OUT);
  EXPECT_EQ(oScreen.GetCurrentPage(), AGopherShopScreen::PAGE_MAIN);
  oScreen.ShowPage(AGopherShopScreen::PAGE_ITEM);
  int iFrames = 0;
  while (oScreen.GetCurrentPage() == AGopherShopScreen::PAGE_MAIN && iFrames++ < 600) oScreen.Update(1.0f / 60.0f);
  EXPECT_EQ(oScreen.GetCurrentPage(), AGopherShopScreen::PAGE_ITEM);
  EXPECT_GT(ShopScreenFramesUntilReady(oScreen), 0);
  EXPECT_GT(iFrames, 0);
}

TEST(AGopherShopScreenTest, AFlashLastsTwoTenthsAndEndsOnTheArrowColour)
{
  testsupport::TStringPoolScope oStrings;
  AGopherShopScreen oScreen;
  T2GUIRectangle& rLeft = oScreen.GetRectangle(AGopherShopScreen::RECT_LEFT_ARROW);
  T2GUIRectangle& rRight = oScreen.GetRectangle(AGopherShopScreen::RECT_RIGHT_ARROW);
  oScreen.FlashArrow(true);
  EXPECT_EQ(rLeft.GetColour(), AGopherShopScreen::FLASH_COLOUR);
  oScreen.Update(0.1f);
  oScreen.FlashArrow(false);
  oScreen.Update(0.09f);
  EXPECT_EQ(rLeft.GetColour(), AGopherShopScreen::FLASH_COLOUR);
  oScreen.Update(0.02f);
  EXPECT_EQ(rLeft.GetColour(), AGopherShopScreen::VALUE_COLOUR);
  EXPECT_EQ(rRight.GetColour(), AGopherShopScreen::FLASH_COLOUR);
  oScreen.Update(0.1f);
  EXPECT_EQ(rRight.GetColour(), AGopherShopScreen::VALUE_COLOUR);
}
