// The shop panel's item page as laid out on the screen: the planks' two
// lines, the arrows inside the page, the confirmation above the plate's
// foot; when selling, the amount below its question with an arrow on each
// side, and the price centred beside its label, which is as wide as its text.
// The built panel also takes clicks only when ready, lets the offer's flares
// go once a price has none, and keeps its "none held" stamp turned.
#include "support/TScreenTest.h"
#include "support/TScreenBox.h"

#include <cmath>

#include "GUI/T2GUIFont.h"
#include "Input/TInputDeviceMouse.h"
#include "MiniGame/GopherShop/AGopherShopScreen.h"

using namespace Vorlen;

namespace {

class AGopherShopScreenLayoutTest : public testsupport::TScreenTest
{
protected:
  AGopherShopScreenLayoutTest()
  {
    const std::pair<TINT32, std::u16string> aTexts[] = {{897, u"How many?"}, {898, u"Gopher Shop"}, {899, u"Buy this?"}, {900, u"Money"},
                                                        {905, u"Price:"},    {913, u"Held %1"},     {983, u"%1"},        {1218, u"Yes"},
                                                        {1219, u"No"}};
    for (const auto& rText : aTexts) m_oLocale.SetString(rText.first, rText.second);
  }
  // The item page of a built panel, ready, with a carrot at 12.
  void OpenItemPage(TBOOL a_bSelling)
  {
    m_oScreen.Create(m_pGUI->GetRootElement());
    m_oScreen.SetSellMode(a_bSelling);
    m_oScreen.SetTitle(898);
    m_oScreen.SetMoney(100);
    m_oScreen.ShowPage(AGopherShopScreen::PAGE_ITEM);
    m_oScreen.SetItemName(u"Carrot");
    m_oScreen.SetPrice(12, 1);
    for (int i = 0; i < 300 && m_oScreen.IsBusy(); i++) m_oScreen.Update(kFrame);
    ASSERT_FALSE(m_oScreen.IsBusy());
  }
  float Line() { return m_oScreen.GetTextBox(0).GetLineHeight(); }
  testsupport::TScreenBox Box(TINT32 a_iText) { return testsupport::ScreenBoxOf(m_oScreen.GetTextBox(a_iText)); }
  testsupport::TScreenBox Rectangle(TINT32 a_iRectangle) { return testsupport::ScreenBoxOf(m_oScreen.GetRectangle(a_iRectangle)); }
  // The item page lies on the plate, as large.
  testsupport::TScreenBox Page() { return Rectangle(AGopherShopScreen::RECT_PLATE); }

  AGopherShopScreen m_oScreen;
};

}  // namespace

TEST_F(AGopherShopScreenLayoutTest, ThePlanksTheArrowsAndTheConfirmationKeepTheirLines)
{
  OpenItemPage(TFALSE);
  ASSERT_GT(Line(), 0.0f);
  // Each plank: its label a quarter line below its top, its value a quarter
  // line above its foot, the two apart, as wide as the plank.
  const testsupport::TScreenBox oTitle = Rectangle(AGopherShopScreen::RECT_TITLE), oMoney = Rectangle(AGopherShopScreen::RECT_MONEY);
  EXPECT_FLOAT_EQ(Box(0).fTop, oTitle.fTop + 0.25f * Line());
  EXPECT_FLOAT_EQ(Box(1).fBottom, oTitle.fBottom - 0.25f * Line());
  EXPECT_LE(Box(0).fBottom, Box(1).fTop);
  EXPECT_FLOAT_EQ(Box(2).fTop, oMoney.fTop + 0.25f * Line());
  EXPECT_FLOAT_EQ(Box(3).fBottom, oMoney.fBottom - 0.25f * Line());
  EXPECT_LE(Box(2).fBottom, Box(3).fTop);
  EXPECT_FLOAT_EQ(Box(3).Width(), oMoney.Width());
  // The arrows an arrow's width inside the page's sides.
  const testsupport::TScreenBox oPage = Page(), oLeft = Rectangle(AGopherShopScreen::RECT_LEFT_ARROW), oRight = Rectangle(AGopherShopScreen::RECT_RIGHT_ARROW);
  ASSERT_GT(oLeft.Width(), 0.0f);
  EXPECT_FLOAT_EQ(oLeft.fLeft, oPage.fLeft + oLeft.Width());
  EXPECT_FLOAT_EQ(oRight.fRight, oPage.fRight - oRight.Width());
  // A short item name, at scale 1, half a line under the page's top.
  EXPECT_FLOAT_EQ(Box(4).fTop, oPage.fTop + 0.5f * Line());
  // Yes and No half a line above the plate's foot, the question in the middle.
  m_oScreen.SetConfirmVisible(TTRUE);
  EXPECT_FLOAT_EQ(testsupport::ScreenBoxOf(m_oScreen.GetMenu(2)).fBottom, oPage.fBottom - 0.5f * Line());
  EXPECT_FLOAT_EQ(Box(13).CentreY(), oPage.CentreY());
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(AGopherShopScreenLayoutTest, SellingCentresThePriceAndSetsTheAmountBelowItsQuestionBetweenTwoArrows)
{
  OpenItemPage(TTRUE);
  const testsupport::TScreenBox oPage = Page();
  // The label as wide as its text, the price a space after it, the pair
  // centred on the page.
  ASSERT_NE(m_oScreen.GetTextBox(6).GetParent(), nullptr);
  const testsupport::TScreenBox oLabel = Box(6), oPrice = Box(7), oPanel = testsupport::ScreenBoxOf(*m_oScreen.GetTextBox(6).GetParent());
  T2GUIFont* pFont = m_oScreen.GetTextBox(6).GetFont();
  ASSERT_NE(pFont, nullptr);
  EXPECT_FLOAT_EQ(oLabel.Width(), pFont->GetTextWidth(u"Price:", 1.0f));
  EXPECT_FLOAT_EQ(oPrice.fLeft, oLabel.fRight + pFont->GetTextWidth(u" ", 1.0f));
  EXPECT_FLOAT_EQ(oPanel.fLeft, oLabel.fLeft);
  EXPECT_NEAR(oPanel.fRight, oPrice.fRight, 0.01f);
  EXPECT_NEAR(oPanel.CentreX(), oPage.CentreX(), 0.01f);

  // "How many?" two and a half lines above the page's foot, the amount a
  // line above it and below the question, an arrow right against it on
  // each side, both on the screen.
  m_oScreen.SetAmountMode(TTRUE);
  m_oScreen.Update(kFrame);
  const testsupport::TScreenBox oQuestion = Box(8), oAmount = Box(12);
  EXPECT_FLOAT_EQ(oQuestion.fBottom, oPage.fBottom - 2.5f * Line());
  EXPECT_FLOAT_EQ(oAmount.fBottom, oPage.fBottom - Line());
  EXPECT_GE(oAmount.fTop, oQuestion.fBottom) << "the amount is not drawn over the question";
  EXPECT_FLOAT_EQ(oAmount.Width(), pFont->GetTextWidth(u"1", 1.0f)) << "as wide as its number at full size";
  const testsupport::TScreenBox oLeft = Rectangle(AGopherShopScreen::RECT_LEFT_ARROW), oRight = Rectangle(AGopherShopScreen::RECT_RIGHT_ARROW);
  EXPECT_FLOAT_EQ(oLeft.fRight, oAmount.fLeft);
  EXPECT_FLOAT_EQ(oRight.fLeft, oAmount.fRight);
  EXPECT_GE(oLeft.fLeft, oPage.fLeft);
  EXPECT_LE(oRight.fRight, oPage.fRight);
  EXPECT_TRUE(m_oScreen.GetRectangle(AGopherShopScreen::RECT_LEFT_ARROW).IsVisible());
  EXPECT_TRUE(m_oScreen.GetRectangle(AGopherShopScreen::RECT_RIGHT_ARROW).IsVisible());
  // Out of amount mode the arrows are back inside the page's sides.
  m_oScreen.SetAmountMode(TFALSE);
  EXPECT_FLOAT_EQ(Rectangle(AGopherShopScreen::RECT_LEFT_ARROW).fLeft, oPage.fLeft + oLeft.Width());
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(AGopherShopScreenLayoutTest, AClickWhileThePanelChangesPagesActivatesNothing)
{
  m_oScreen.Create(m_pGUI->GetRootElement());
  m_oScreen.ShowPage(AGopherShopScreen::PAGE_MAIN);
  for (int i = 0; i < 300 && m_oScreen.IsBusy(); i++) m_oScreen.Update(kFrame);
  ASSERT_FALSE(m_oScreen.IsBusy());
  int iActivated = 0;
  AGUI2Menu& rMenu = m_oScreen.GetMenu(0);
  rMenu.SetCallbackUserData(&iActivated);
  rMenu.SetItemActivatedCallback([](void* a_pCount, AGUI2MenuItem*) { ++*static_cast<int*>(a_pCount); });
  // The pointer over "Sell" (the cursor's position counts from the middle
  // of an 800 by 600 display).
  T2GUITransform oScreen;
  m_oScreen.GetButton(1).GetScreenTransform(oScreen);
  TVector2 vCentre;
  oScreen.Transform(vCentre, TVector2(0.0f, 0.0f));
  m_pGUI->GetMouseCursor().SetPosition(TVector2(vCentre.x - 400.0f, vCentre.y - 300.0f));
  m_pGUI->OnUpdate(0.0f);
  const TInputInterface::InputEvent oMove = guigame::Event(nullptr, 0, TInputInterface::EVENT_TYPE_MOTION);
  const TInputInterface::InputEvent oClick = guigame::Event(nullptr, TInputDeviceMouse::BUTTON_1, TInputInterface::EVENT_TYPE_DOWN);
  m_oScreen.ProcessInput(&oMove);
  m_oScreen.Update(kFrame);
  ASSERT_EQ(rMenu.GetHoveredItem(), &m_oScreen.GetButton(1));
  EXPECT_TRUE(m_oScreen.ProcessInput(&oClick));
  EXPECT_EQ(iActivated, 1);
  // The shelves asked for: the main page fades with "Sell" still hovered.
  m_oScreen.ShowPage(AGopherShopScreen::PAGE_SHELVES);
  m_oScreen.Update(kFrame);
  ASSERT_EQ(m_oScreen.GetCurrentPage(), AGopherShopScreen::PAGE_MAIN);
  EXPECT_FALSE(m_oScreen.ProcessInput(&oClick));
  EXPECT_EQ(iActivated, 1) << "a second click while the page closes";
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(AGopherShopScreenLayoutTest, TheOfferFlaresGoOnceAPriceHasNoOfferAlsoWhenBuying)
{
  OpenItemPage(TTRUE);
  const T2GUIRectangle& rFlare = m_oScreen.GetRectangle(AGopherShopScreen::RECT_FLARE);
  ASSERT_FALSE(rFlare.IsVisible());
  m_oScreen.SetPrice(4, 2);
  ASSERT_TRUE(rFlare.IsVisible());
  for (int i = 0; i < 10; i++) m_oScreen.Update(0.05f);
  ASSERT_FLOAT_EQ(m_oScreen.GetFlareScale(), 1.0f);
  // Without the offer they shrink by 4 a second and go below 0.01.
  m_oScreen.SetPrice(2, 1);
  m_oScreen.Update(0.1f);
  EXPECT_NEAR(m_oScreen.GetFlareScale(), 0.6f, 1e-5f);
  EXPECT_TRUE(rFlare.IsVisible());
  m_oScreen.Update(0.1f);
  EXPECT_TRUE(rFlare.IsVisible()) << m_oScreen.GetFlareScale();
  m_oScreen.Update(0.05f);
  EXPECT_FALSE(rFlare.IsVisible()) << m_oScreen.GetFlareScale();

  // Up again, then the shop turns to buying: the price under the item's
  // name, with no offer, lets them go as well.
  m_oScreen.SetPrice(4, 2);
  for (int i = 0; i < 10; i++) m_oScreen.Update(0.05f);
  ASSERT_TRUE(rFlare.IsVisible());
  m_oScreen.SetSellMode(0);
  m_oScreen.SetPrice(5, 1);
  m_oScreen.ShowPage(AGopherShopScreen::PAGE_ITEM);
  for (int i = 0; i < 300 && m_oScreen.IsBusy(); i++) m_oScreen.Update(kFrame);
  EXPECT_FALSE(rFlare.IsVisible());
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(AGopherShopScreenLayoutTest, TheNoneHeldStampStaysTurnedWhenItComesBack)
{
  OpenItemPage(TTRUE);
  const AGUI2TextBox& rStamp = m_oScreen.GetTextBox(11);
  for (int i = 0; i < 2; i++)
  {
    m_oScreen.SetStatus(3, TFALSE);
    ASSERT_NE(rStamp.GetParent(), nullptr) << i;
    const TVector2& rAxis = rStamp.GetTransform().GetXAxis();
    EXPECT_NEAR(std::atan2(rAxis.y, rAxis.x), -0.7853982f, 1e-5f) << i;
    EXPECT_NEAR(rAxis.Magnitude(), 1.0f, 1e-5f) << i;
    m_oScreen.SetStatus(1, TFALSE);
    EXPECT_EQ(rStamp.GetParent(), nullptr) << i;
  }
}
