/*
 * Builds the gopher shop's panel and animates it: the swirl carries the plate, the plate carries
 * the current page, and texts, buttons and rectangles are reached by index into member arrays.
 * Create has to run first, as it finds the fonts and sizes the rest depends on. The setters fill
 * in values, while ShowPage only records the next page; Update then takes the panel through
 * fade-out, closing, opening and fade-in until it is ready. Menus get input only in that ready
 * state.
 */
#include "MiniGame/GopherShop/AGopherShopScreen.h"

#include <algorithm>
#include <cmath>

#include "GUI/T2GUIFontManager.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "HUD/AHudManager.h"
#include "MiniGame/GopherShop/AGopherShopInterface.h"
#include "HUD/AMenuNavHudElement.h"
#include "Locale/ALocale.h"
#include "Locale/ALocaleManager.h"
#include "Math/TMath.h"
#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "Render/TCameraObject.h"
#include "Math/TMatrix44.h"
#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"

using namespace Vorlen;

namespace {

// SetUpMenu reads these by position: focus, back, activate, negative.
constexpr TINT32 kShopMenuSounds[4] = {166, 168, 167, 163};
// The "none held" stamp's turn (-45 degrees).
constexpr TFLOAT kShopStampAngle = -0.7853982f;
// The main page's and the shelf page's buttons with their texts.
constexpr TINT32 kShopMainButtons[3][2] = {{0, 908}, {1, 907}, {2, 906}};
// Each pair is an index into m_aoButtons and a text id, so the list order, not the index, is the
// order in which buttons join the menu. Buttons 8 and 9 share a text.
constexpr TINT32 kShopShelfButtons[7][2] = {{8, 977}, {3, 978}, {4, 979}, {5, 980}, {6, 981}, {7, 982}, {9, 977}};

// Scale of a pop at an angle: 0 at angle 0, about 1.134 at pi / 2, then falling back, which gives
// the overshoot. UpdateTransition runs the angle upwards to open and downwards to close.
TFLOAT ShopPopScale(TFLOAT a_fAngle)
{
  return std::sin(a_fAngle) * AGopherShopInterface::ms_fPopScale;
}

TFLOAT ShopClamp01(TFLOAT a_fValue)
{
  return a_fValue < 0.0f ? 0.0f : (a_fValue > 1.0f ? 1.0f : a_fValue);
}

}  // namespace

AGopherShopScreen::AGopherShopScreen() = default;

AGopherShopScreen::~AGopherShopScreen()
{
  // The elements are members of this object but hang in a parent it does not own, so each is
  // unhooked before the members are destroyed.
  m_oRenderer.RemoveAllModels();
  m_oRenderer.RemoveSelf();
  for (T2GUIElement& rPage : m_aoPages) rPage.RemoveSelf();
  for (AGUI2TextBox& rBox : m_aoTextBoxes) rBox.RemoveSelf();
  for (AGUI2Menu& rMenu : m_aoMenus)
  {
    // The items are member buttons too, so the menu lets go of them before it is detached itself.
    rMenu.RemoveAllItems();
    rMenu.RemoveSelf();
  }
  for (T2GUIRectangle& rRectangle : m_aoRectangles) rRectangle.RemoveSelf();
  // Gives back what Create got from FindFont, once the text boxes are detached.
  if (m_pLargeFont) T2GUIFontManager::ReleaseFont(m_pLargeFont);
  if (m_pSmallFont) T2GUIFontManager::ReleaseFont(m_pSmallFont);
}

// Building

void AGopherShopScreen::Create(T2GUIElement* a_pParent)
{
  m_pParent = a_pParent;
  m_pLargeFont = T2GUIFontManager::FindFont("rekord26");
  m_pSmallFont = T2GUIFontManager::FindFont("rekord18");
  if (a_pParent) a_pParent->GetDimensions(m_fScreenWidth, m_fScreenHeight);
  // Factors from an 800 by 600 layout: a 1600 by 1200 parent gives 2 and 2. ScaleToPixels applies
  // them to texture sizes.
  m_fPixelScaleX = m_fScreenWidth / 800.0f;
  m_fPixelScaleY = m_fScreenHeight / 600.0f;
  // The order matters: BuildTexts reads the plank widths set here, and the page builders read the
  // sizes of the plate and the swirl.
  BuildTitlePanel();
  BuildTexts();
  BuildMainPage();
  BuildShelfPage();
  BuildItemPage();
  ApplyShadows();
}

void AGopherShopScreen::AddRectangle(TINT32 a_iIndex, const char* a_szSection, T2GUIElement* a_pParent)
{
  T2GUIRectangle& rRectangle = m_aoRectangles[a_iIndex];
  // A section the data lacks leaves the rectangle blank (a data matter).
  if (T2GUITextureSection* pSection = T2GUITextureSectionManager::GetTextureSection(a_szSection)) rRectangle.SetTextureSectionAndSize(pSection);
  // With a null parent the rectangle stays unattached; the negative mark starts that way, and
  // SetStatus hangs it on the page when needed.
  if (a_pParent) a_pParent->AddChildTail(rRectangle);
}

void AGopherShopScreen::BuildTitlePanel()
{
  const TFLOAT fW = m_fScreenWidth;
  const TFLOAT fH = m_fScreenHeight;
  AddRectangle(RECT_SWIRL, "Swirl_Base", m_pParent);
  // AddRectangle also takes the size from the texture section, so a size of one's own has to be
  // set after it, as here.
  m_aoRectangles[RECT_SWIRL].SetDimensions(0.5f * fW, 0.5f * fH);
  m_aoRectangles[RECT_SWIRL].SetAttachment(T2GUIATTACHMENT(3), T2GUIATTACHMENT(3));
  AddRectangle(RECT_TITLE, "Wood_Tall", m_pParent);
  m_aoRectangles[RECT_TITLE].SetDimensions(0.5f * fW, 0.15f * fH);
  m_aoRectangles[RECT_TITLE].SetColour(0xE0FFFFFF);
  m_aoRectangles[RECT_TITLE].SetAttachment(T2GUIATTACHMENT(0), T2GUIATTACHMENT(0));
  m_aoRectangles[RECT_TITLE].SetTranslation(0.0f, 0.15f * 0.15f * fH);
  AddRectangle(RECT_MONEY, "Wood_Tall", m_pParent);
  m_aoRectangles[RECT_MONEY].SetDimensions(0.4f * fW, 0.15f * fH);
  m_aoRectangles[RECT_MONEY].SetColour(0xE0FFFFFF);
  m_aoRectangles[RECT_MONEY].SetAttachment(T2GUIATTACHMENT(2), T2GUIATTACHMENT(2));
  m_aoRectangles[RECT_MONEY].SetTranslation(-0.05f * fW, 0.06f * fW);
  // As a child of the swirl the plate, with the page on it, follows the swirl's scale;
  // SetPanelScale therefore moves the whole panel, while the two planks stay still.
  AddRectangle(RECT_PLATE, "Gopher_Plate", &m_aoRectangles[RECT_SWIRL]);
  m_aoRectangles[RECT_PLATE].SetDimensions(0.5f * fW, 0.5f * fH);
  m_aoRectangles[RECT_PLATE].SetAttachment(T2GUIATTACHMENT(4), T2GUIATTACHMENT(4));
  for (T2GUIElement& rPage : m_aoPages)
  {
    rPage.SetDimensions(0.5f * fW, 0.5f * fH);
    rPage.SetAttachment(T2GUIATTACHMENT(4), T2GUIATTACHMENT(4));
  }
}

void AGopherShopScreen::BuildTexts()
{
  // Text ids by box index; -1 marks a box that gets no text from this table, such as the title,
  // money or price, which the setters fill.
  static constexpr TINT32 s_aiTexts[NUM_TEXT_BOXES] = {898, -1, 900, -1, -1, -1, 905, -1, 897, 911, 909, 911, -1, 899};
  for (TINT32 i = 0; i < NUM_TEXT_BOXES; i++)
  {
    AGUI2TextBox& rBox = m_aoTextBoxes[i];
    // On a screen 800 wide, boxes 11 and 13 are 200 wide and the others 400, until a caller refits
    // them.
    rBox.Create(m_pLargeFont, i == 11 || i == 13 ? 0.25f * m_fScreenWidth : 0.5f * m_fScreenWidth);
    rBox.SetColour(i == 0 || i == 2 ? TITLE_COLOUR : (i >= 9 && i <= 11 ? WARNING_COLOUR : VALUE_COLOUR));
    if (s_aiTexts[i] >= 0) rBox.SetText(ALocaleManager::FindStringOrEmpty(s_aiTexts[i]));
  }
  // Each plank: its label in its top line, hung from the plank's top-left
  // corner (centred, the elements' default, it would run into the value
  // below it), its value in its bottom line.
  const TFLOAT fLine = GetLineHeight();
  for (TINT32 iPlank : {RECT_TITLE, RECT_MONEY})
  {
    T2GUIRectangle& rPlank = m_aoRectangles[iPlank];
    AGUI2TextBox& rLabel = m_aoTextBoxes[iPlank == RECT_TITLE ? 0 : 2];
    AGUI2TextBox& rValue = m_aoTextBoxes[iPlank == RECT_TITLE ? 1 : 3];
    rLabel.SetWidth(rPlank.GetWidth());
    rLabel.SetAttachment(T2GUIATTACHMENT(0), T2GUIATTACHMENT(0));
    rLabel.SetTranslation(0.0f, 0.25f * fLine);
    rValue.SetWidth(rPlank.GetWidth());
    rValue.SetAttachment(T2GUIATTACHMENT(7), T2GUIATTACHMENT(7));
    rValue.SetTranslation(0.0f, -0.25f * fLine);
    rPlank.AddChildTail(rLabel);
    rPlank.AddChildTail(rValue);
  }
  m_aoTextBoxes[11].SetTransform(0.0f, 0.0f, kShopStampAngle);
  m_aoTextBoxes[12].SetText(m_awcAmount);
  // The amount waits at this smaller scale until UpdateReady raises it to full size in amount
  // mode.
  m_aoTextBoxes[12].SetScale(0.8f);
  m_aoTextBoxes[12].Hide();
  m_aoRectangles[RECT_PLATE].AddChildTail(m_aoTextBoxes[12]);
  m_aoTextBoxes[12].SetAttachment(T2GUIATTACHMENT(7), T2GUIATTACHMENT(7));
  m_aoTextBoxes[12].SetTranslation(0.0f, -fLine);
}

void AGopherShopScreen::CreateButton(TINT32 a_iText, TINT32 a_iMenu, TINT32 a_iButton, TFLOAT a_fFocusedScale, TFLOAT a_fScale, TBOOL a_bFit)
{
  AGUI2Button& rButton = m_aoButtons[a_iButton];
  const TWCHAR* wszText = ALocaleManager::FindStringOrEmpty(a_iText);
  // A fitted button is as wide as its caption at scale 1, which the confirm menu needs because its
  // buttons stand side by side. The others, and a fitted one without a font, take the plate's
  // width.
  const TFLOAT fWidth = a_bFit && m_pLargeFont ? m_pLargeFont->GetTextWidth(wszText, 1.0f) : m_aoRectangles[RECT_PLATE].GetWidth();
  rButton.Create(m_pLargeFont, fWidth, wszText, 0.0f);
  rButton.SetFocusedTextColour(0xFFFFFFFF);
  rButton.SetTextColour(FLASH_COLOUR);
  rButton.SetFocusedScale(a_fFocusedScale);
  rButton.SetUnfocusedScale(a_fScale);
  // The caption takes its unfocused colour now; the menu's focus then marks one.
  rButton.OnFocusLost();
  m_aoMenus[a_iMenu].AddMenuItem(rButton);
}

void AGopherShopScreen::SetUpMenu(TINT32 a_iMenu, TINT32 a_iBack, TINT32 a_iFocus)
{
  // The back and focus arguments are indices into m_aoButtons, not positions in the menu, and
  // those buttons must already have been added by CreateButton.
  AGUI2Menu& rMenu = m_aoMenus[a_iMenu];
  rMenu.SetFocusSound(kShopMenuSounds[0]);
  rMenu.SetBackSound(kShopMenuSounds[1]);
  rMenu.SetActivateSound(kShopMenuSounds[2]);
  rMenu.SetNegativeSound(kShopMenuSounds[3]);
  rMenu.SetBackItem(&m_aoButtons[a_iBack]);
  rMenu.SetDefaultFocusItem(&m_aoButtons[a_iFocus]);
  rMenu.SetFocusAt(m_aoButtons[a_iFocus]);
}

void AGopherShopScreen::BuildMainPage()
{
  for (const auto& rButton : kShopMainButtons) CreateButton(rButton[1], 0, rButton[0], 1.0f, 1.0f, TFALSE);
  SetUpMenu(0, 2, 0);
  m_aoMenus[0].SetItemSpacing(0.0f);
  m_aoMenus[0].LayoutItems();
  m_aoMenus[0].SetAttachment(T2GUIATTACHMENT(4), T2GUIATTACHMENT(4));
  m_aoPages[PAGE_MAIN].AddChildTail(m_aoMenus[0]);
}

void AGopherShopScreen::BuildShelfPage()
{
  for (const auto& rButton : kShopShelfButtons) CreateButton(rButton[1], 1, rButton[0], 0.8f, 0.8f, TFALSE);
  // Button 9 is hidden yet serves as the menu's back item, set by SetUpMenu below.
  m_aoButtons[9].Hide();
  // Captions wider than the swirl shrink to fit it.
  TFLOAT fWidest = 0.0f;
  for (const auto& rButton : kShopShelfButtons)
    if (m_pLargeFont) fWidest = std::max(fWidest, m_pLargeFont->GetTextWidth(ALocaleManager::FindStringOrEmpty(rButton[1]), 1.0f));
  // Captions only shrink: with a swirl 400 wide, a widest caption of 500 gives 0.8 for all of
  // them, and one of 300 leaves them at 1.
  const TFLOAT fFit = fWidest > 0.0f ? std::min(1.0f, m_aoRectangles[RECT_SWIRL].GetWidth() / fWidest) : 1.0f;
  for (const auto& rButton : kShopShelfButtons) m_aoButtons[rButton[0]].GetTextBox().SetScale(fFit);
  SetUpMenu(1, 9, 8);
  // A button's size is its caption's.
  TFLOAT fSum = 0.0f;
  // Covers the six visible buttons and leaves out the hidden 9. The captions must have their final
  // scale by now, or the heights summed here would be wrong.
  for (TINT32 i = 3; i <= 8; i++)
  {
    TFLOAT fWidth, fHeight;
    m_aoButtons[i].GetDimensions(fWidth, fHeight);
    fSum += fHeight;
  }
  // A quarter of what the buttons leave of 70% of the plate. With a plate 300 high and six buttons
  // of 30, (210 - 180) / 4 = 7.5; buttons of 40 give -7.5 and the items draw together.
  m_aoMenus[1].SetItemSpacing((0.7f * m_aoRectangles[RECT_PLATE].GetHeight() - fSum) * 0.25f);
  m_aoMenus[1].LayoutItems();
  m_aoMenus[1].SetAttachment(T2GUIATTACHMENT(4), T2GUIATTACHMENT(4));
  m_aoPages[PAGE_SHELVES].AddChildTail(m_aoMenus[1]);
}

void AGopherShopScreen::BuildItemPage()
{
  T2GUIElement& rPage = m_aoPages[PAGE_ITEM];
  m_oRenderer.CreateViewport(0.9f * rPage.GetWidth(), 0.9f * rPage.GetHeight(), TFALSE, TFALSE);
  m_oRenderer.SetAttachment(T2GUIATTACHMENT(4), T2GUIATTACHMENT(4));
  // UpdateTransition shows the viewport when the panel has finished opening and hides it before
  // closing, since the panel is being scaled in between.
  m_oRenderer.Hide();
  m_oRenderer.SetLightDirection(TVector4(-0.5831f, -0.2409f, -0.8418f, 0.0f));
  // A field of view of 60 degrees; the camera then stands 6 units back along Z, looking at items
  // placed near the origin.
  if (TCameraObject* pCamera = m_oRenderer.GetCameraObject()) pCamera->SetFOV(1.0471976f);
  TMatrix44 oCamera = TMatrix44::IDENTITY;
  oCamera.SetTranslation(TVector4(0.0f, 0.0f, -6.0f, 1.0f));
  m_oRenderer.SetCameraMatrix(oCamera);
  rPage.AddChildTail(m_oRenderer);
  const TFLOAT fLine = GetLineHeight();
  rPage.AddChildTail(m_aoTextBoxes[4]);
  m_aoTextBoxes[4].SetAttachment(T2GUIATTACHMENT(0), T2GUIATTACHMENT(0));
  m_aoTextBoxes[4].SetTextAlign(T2GUIFont::TextAlign_Center);
  m_aoTextBoxes[4].SetScale(0.9f);
  m_aoTextBoxes[4].SetTranslation(0.0f, 0.45f * fLine);
  // The owned count hangs on the name, so it moves along when SetItemName shifts that box.
  m_aoTextBoxes[4].AddChildTail(m_aoTextBoxes[5]);
  m_aoTextBoxes[5].SetAttachment(T2GUIATTACHMENT(6), T2GUIATTACHMENT(0));
  // The price panel: label and price when selling, as wide as they are; it
  // hangs on the item page (not on the plate) so that it leaves with it,
  // phone and flares included.
  T2GUIElement& rPricePanel = m_aoPages[4];
  // These replace the page-sized values BuildTitlePanel gave to all of m_aoPages, of which the
  // price panel is element 4.
  rPricePanel.SetDimensions(rPage.GetWidth(), fLine);
  rPricePanel.SetAttachment(T2GUIATTACHMENT(6), T2GUIATTACHMENT(0));
  rPricePanel.Hide();
  rPage.AddChildTail(rPricePanel);
  // The label at the panel's left end, so that label and price fill it
  // (centred, they would stand off its middle).
  m_aoTextBoxes[6].SetTextAndFitWidth(ALocaleManager::FindStringOrEmpty(905));
  m_aoTextBoxes[6].SetAttachment(T2GUIATTACHMENT(0), T2GUIATTACHMENT(0));
  rPricePanel.AddChildTail(m_aoTextBoxes[6]);
  m_aoTextBoxes[7].SetRenderBeforeChildren();
  // Only a first place: ShowPage hangs the price under the name or after the label each time the
  // item page is asked for.
  m_aoTextBoxes[4].AddChildTail(m_aoTextBoxes[7]);
  AddRectangle(RECT_PHONE, "Reward_Phone", &rPricePanel);
  ScaleToPixels(m_aoRectangles[RECT_PHONE], 1.0f);
  m_aoRectangles[RECT_PHONE].SetAttachment(T2GUIATTACHMENT(5), T2GUIATTACHMENT(3));
  m_aoRectangles[RECT_PHONE].Hide();
  AddRectangle(RECT_LEFT_ARROW, "left_arrow", &rPage);
  AddRectangle(RECT_RIGHT_ARROW, "left_arrow2", &rPage);
  PlaceArrowsOnPage();
  for (TINT32 i : {RECT_LEFT_ARROW, RECT_RIGHT_ARROW}) m_aoRectangles[i].SetColour(VALUE_COLOUR);
  AddRectangle(RECT_NEGATIVE, "Negative", TNULL);
  ScaleToPixels(m_aoRectangles[RECT_NEGATIVE], 1.0f);
  m_aoRectangles[RECT_NEGATIVE].Hide();
  for (TINT32 i = RECT_FLARE; i < RECT_FLARE + 3; i++)
  {
    // The flares are children of the price box and so follow it to whichever parent ShowPage gives
    // it.
    AddRectangle(i, "Flare", &m_aoTextBoxes[7]);
    ScaleToPixels(m_aoRectangles[i], 0.75f);
    m_aoRectangles[i].Hide();
  }
  rPage.AddChildTail(m_aoTextBoxes[8]);
  m_aoTextBoxes[8].SetScale(0.8f);
  m_aoTextBoxes[8].SetAttachment(T2GUIATTACHMENT(7), T2GUIATTACHMENT(7));
  m_aoTextBoxes[8].SetTranslation(0.0f, -2.5f * fLine);
  m_aoTextBoxes[8].Hide();
  // The status popups' place unless they pop (SetStatus).
  for (TINT32 i : {9, 10})
  {
    m_aoTextBoxes[i].SetAttachment(T2GUIATTACHMENT(7), T2GUIATTACHMENT(7));
    m_aoTextBoxes[i].SetTranslation(0.0f, -0.5f * fLine);
    m_aoTextBoxes[i].SetAlpha(0.0f);
    m_aoTextBoxes[i].Hide();
  }
  rPage.AddChildTail(m_aoTextBoxes[13]);
  m_aoTextBoxes[13].SetAttachment(T2GUIATTACHMENT(4), T2GUIATTACHMENT(4));
  m_aoTextBoxes[13].Hide();
  CreateButton(1218, 2, 10, 1.0f, 1.0f, TTRUE);
  CreateButton(1219, 2, 11, 1.0f, 1.0f, TTRUE);
  // Button 10 has the focus by default and 11 is what the back command reaches.
  SetUpMenu(2, 11, 10);
  m_aoMenus[2].SetItemSpacing(0.0f);
  m_aoMenus[2].LayoutItemsHorizontally();
  m_aoMenus[2].SetAttachment(T2GUIATTACHMENT(7), T2GUIATTACHMENT(7));
  m_aoMenus[2].SetTranslation(0.0f, -0.5f * fLine);
  m_aoMenus[2].Hide();
  rPage.AddChildTail(m_aoMenus[2]);
}

void AGopherShopScreen::ApplyShadows()
{
  // Runs after the builders, when all boxes and captions exist. The shadow alpha of 0.6 is the
  // full value that the page fades scale down from.
  for (AGUI2TextBox& rBox : m_aoTextBoxes)
  {
    rBox.SetShadow(TTRUE, 0xA0000000);
    rBox.SetShadowAlpha(0.6f);
    rBox.SetShadowOffset(5.0f, 5.0f);
  }
  for (AGUI2Button& rButton : m_aoButtons)
  {
    AGUI2TextBox& rCaption = rButton.GetTextBox();
    rCaption.SetShadow(TTRUE, 0xA0000000);
    rCaption.SetShadowAlpha(0.6f);
    rCaption.SetShadowOffset(5.0f, 5.0f);
  }
}

// Values

void AGopherShopScreen::FormatNumber(TWCHAR* a_wszOut, TINT32 a_iTextId, TINT32 a_iNumber)
{
  // The text is a template with a place for the number. The output must have room for TEXT_SIZE
  // characters, as that is the limit passed on.
  ALocale::FormatTags(a_wszOut, TEXT_SIZE, ALocaleManager::FindStringOrEmpty(a_iTextId), PPropertyValue(a_iNumber));
}

TFLOAT AGopherShopScreen::GetSpaceWidth() const
{
  return m_pLargeFont ? m_pLargeFont->GetTextWidth(u" ", 1.0f) : 0.0f;
}

TFLOAT AGopherShopScreen::GetLineHeight() const
{
  return m_pLargeFont ? m_pLargeFont->GetLineHeight() : 0.0f;
}

void AGopherShopScreen::ScaleToPixels(T2GUIRectangle& a_rRectangle, TFLOAT a_fScale)
{
  // Multiplies the present size, so it belongs once after AddRectangle has set the texture's size;
  // a second call would scale again.
  a_rRectangle.SetDimensions(a_rRectangle.GetWidth() * m_fPixelScaleX * a_fScale, a_rRectangle.GetHeight() * m_fPixelScaleY * a_fScale);
}

// Inside the item page's sides, an arrow's width in from each.
void AGopherShopScreen::PlaceArrowsOnPage()
{
  T2GUIRectangle& rLeft = m_aoRectangles[RECT_LEFT_ARROW];
  T2GUIRectangle& rRight = m_aoRectangles[RECT_RIGHT_ARROW];
  rLeft.SetAttachment(T2GUIATTACHMENT(3), T2GUIATTACHMENT(3));
  rLeft.SetTranslation(rLeft.GetWidth(), 0.0f);
  rRight.SetAttachment(T2GUIATTACHMENT(5), T2GUIATTACHMENT(5));
  rRight.SetTranslation(-rRight.GetWidth(), 0.0f);
}

void AGopherShopScreen::SetMoney(TINT32 a_iMoney)
{
  FormatNumber(m_awcMoney, 983, a_iMoney);
  m_aoTextBoxes[3].SetText(m_awcMoney);
}

void AGopherShopScreen::SetTitle(TINT32 a_iTextId)
{
  AGUI2TextBox& rBox = m_aoTextBoxes[1];
  if (a_iTextId == -1) return rBox.Hide();
  ALocale::FormatTags(m_awcTitle, TEXT_SIZE, a_iTextId);
  rBox.SetText(m_awcTitle);
  const TFLOAT fWidth = m_pLargeFont ? m_pLargeFont->GetTextWidth(m_awcTitle, 1.0f) : 0.0f;
  // A title 500 wide on a plank of 400 gives 0.8 and is scaled to 0.72, which leaves a tenth of
  // the plank free. One that fits stays at 1, and an empty one skips the division.
  const TFLOAT fRatio = fWidth > 0.0f ? m_aoRectangles[RECT_TITLE].GetWidth() / fWidth : 1.0f;
  rBox.SetScale(fRatio < 1.0f ? 0.9f * fRatio : 1.0f);
  // Starts transparent; SetPageAlpha raises it while the item page fades in.
  rBox.SetAlpha(0.0f);
  rBox.Show();
}

void AGopherShopScreen::SetItemName(const TWCHAR* a_wszName)
{
  AGUI2TextBox& rBox = m_aoTextBoxes[4];
  rBox.SetText(a_wszName ? a_wszName : u"");
  // Measured at scale 0.9, so full size needs about 1.11 times this width; that is why a fit of
  // 1.1 is asked for below before the scale becomes 1.
  const TFLOAT fWidth = m_pLargeFont && a_wszName ? m_pLargeFont->GetTextWidth(a_wszName, 0.9f) : 0.0f;
  const TFLOAT fFit = fWidth > 0.0f ? 0.9f * m_aoRectangles[RECT_SWIRL].GetWidth() / fWidth : 2.0f;
  // With a swirl 400 wide the room is 360. A measured width of 300 gives a fit of 1.2 and scale 1;
  // 480 gives 0.75 and 0.675; 600 gives 0.6, which is no longer fitted but set to a fixed 0.8 at
  // the top of the page. No name counts as fitting.
  const TFLOAT fScale = fFit >= 1.1f ? 1.0f : (fFit >= 0.735f ? 0.9f * fFit : 0.8f);
  rBox.SetScale(fScale);
  const TFLOAT fLine = rBox.GetLineHeight();
  rBox.SetTranslation(0.0f, fScale == 1.0f ? 0.5f * fLine : (fFit >= 0.735f ? 0.8f * fLine * fScale : 0.0f));
  // The price keeps its place across: after the label's space when selling.
  AGUI2TextBox& rPrice = m_aoTextBoxes[7];
  rPrice.SetTranslation(rPrice.GetTransform().GetTranslation().x, fScale == 1.0f ? 0.0f : 0.1f * fLine * fScale);
}

void AGopherShopScreen::SetOwnedCount(TINT32 a_iCount)
{
  // -1 stands for no count to show; 0 is shown like any other number.
  if (a_iCount == -1) return m_aoTextBoxes[5].Hide();
  FormatNumber(m_awcOwned, 913, a_iCount);
  m_aoTextBoxes[5].SetText(m_awcOwned);
  m_aoTextBoxes[5].Show();
}

void AGopherShopScreen::SetPrice(TINT32 a_iPrice, TINT32 a_iMultiplier)
{
  FormatNumber(m_awcPrice, 983, a_iPrice);
  // Fitted before the panel's width is summed below, because that sum reads this box's width.
  m_aoTextBoxes[7].SetTextAndFitWidth(m_awcPrice);
  // A price without the offer lets the offer's flares go also when buying:
  // they hang on the price, which then stands under the item's name (the
  // last offered item sold, the shop goes back to the main page with its
  // flares still up).
  if (a_iMultiplier == 1 && m_aoRectangles[RECT_FLARE].IsVisible() && !m_bFlaresOut)
  {
    m_bFlaresOut = TTRUE;
    m_bFlaresIn = TFALSE;
  }
  // The rest concerns the price panel, which ShowPage shows only when selling.
  if (!m_iSelling) return;
  T2GUIElement& rPricePanel = m_aoPages[4];
  rPricePanel.SetWidth(GetSpaceWidth() + m_aoTextBoxes[6].GetWidth() + m_aoTextBoxes[7].GetWidth());
  // Centres the panel by hand from its left edge: on a page 400 wide, a panel of 300 starts at 50.
  rPricePanel.SetTranslation(0.5f * (m_aoPages[PAGE_ITEM].GetWidth() - rPricePanel.GetWidth()), 0.0f);
  m_aoRectangles[RECT_PHONE].SetVisible(a_iMultiplier >= 2);
  // Repeated calls with an offer do not restart flares that are growing or at full size, while
  // flares on their way out turn round and grow from their present scale.
  if (a_iMultiplier >= 2 && !m_bFlaresIn && m_fFlareScale < 1.0f)
  {
    m_bFlaresIn = TTRUE;
    m_bFlaresOut = TFALSE;
    for (TINT32 i = RECT_FLARE; i < RECT_FLARE + 3; i++) m_aoRectangles[i].Show();
  }
}

void AGopherShopScreen::SetAmount(TINT32 a_iAmount)
{
  m_iAmount = a_iAmount;
  ALocale::FormatTags(m_awcAmount, TEXT_SIZE, u"%1", PPropertyValue(a_iAmount));
  // As wide as the number, so that the arrows stand beside it.
  m_aoTextBoxes[12].SetTextAndFitWidth(m_awcAmount);
}

void AGopherShopScreen::SetStatus(TINT32 a_iStatus, TBOOL a_bPop)
{
  m_iStatus = a_iStatus;
  // Detaches the previous popup and puts its scale back to 1, as a pop may be cut short halfway;
  // the cleared pointer keeps Update from animating it.
  if (m_pPopup)
  {
    m_pPopup->RemoveSelf();
    m_pPopup->GetTransform().SetScale(1.0f, 1.0f);
    m_bPopupPopping = TFALSE;
    m_pPopup = TNULL;
  }
  // Taken off whatever the new status is; it is hung up again at the end if this status wants it.
  m_aoRectangles[RECT_NEGATIVE].RemoveSelf();
  const TBOOL bAvailable = a_iStatus == 1;
  m_aoTextBoxes[4].SetColour(bAvailable ? TITLE_COLOUR : GREY);
  m_aoTextBoxes[7].SetColour(bAvailable ? VALUE_COLOUR : GREY);
  T2GUIElement& rPage = m_aoPages[PAGE_ITEM];
  TBOOL bNegative = TFALSE;
  // Status 0 either pops up in the middle without the negative mark or stands at the bottom with
  // it, depending on a_bPop. Status 2 has the mark in both cases, 3 is the turned stamp, and any
  // other value shows no popup.
  if (a_iStatus == 0) m_pPopup = &m_aoTextBoxes[9], bNegative = !a_bPop;
  if (a_iStatus == 2) m_pPopup = &m_aoTextBoxes[10], bNegative = TTRUE;
  if (a_iStatus == 3) m_pPopup = &m_aoTextBoxes[11];
  if (!m_pPopup) return;
  // The stamp turned again: a replaced popup's scale of 1 straightened it.
  if (a_iStatus == 3) m_pPopup->SetTransform(0.0f, 0.0f, kShopStampAngle);
  rPage.AddChildTail(*m_pPopup);
  m_pPopup->Show();
  m_pPopup->SetAlpha(1.0f);
  if (a_iStatus == 0 && a_bPop)
  {
    m_pPopup->SetAttachment(T2GUIATTACHMENT(4), T2GUIATTACHMENT(4));
    m_pPopup->SetTransform(0.0f, 0.0f, 0.0f);
    m_pPopup->GetTransform().SetScale(0.1f, 0.1f);
    m_fPopupAngle = 0.0f;
    // From here Update drives the scale; the 0.1 above only covers the time until its first step.
    m_bPopupPopping = TTRUE;
  }
  else if (a_iStatus != 3)
  {
    // Restores the place at the bottom, since an earlier pop may have left the same box attached
    // to the middle.
    m_pPopup->SetAttachment(T2GUIATTACHMENT(7), T2GUIATTACHMENT(7));
    m_pPopup->SetTransform(0.0f, -0.5f * GetLineHeight(), 0.0f);
  }
  if (bNegative)
  {
    rPage.AddChildHead(m_aoRectangles[RECT_NEGATIVE]);
    m_aoRectangles[RECT_NEGATIVE].Show();
  }
}

void AGopherShopScreen::FlashArrow(TBOOL a_bLeft)
{
  const TINT32 iSide = a_bLeft ? 0 : 1;
  m_aoRectangles[a_bLeft ? RECT_LEFT_ARROW : RECT_RIGHT_ARROW].SetColour(FLASH_COLOUR);
  // Flashing an arrow that is still lit starts its time afresh; UpdateFlashes puts the colour
  // back.
  m_afFlashTime[iSide] = FLASH_TIME;
  m_abFlashing[iSide] = TTRUE;
}

void AGopherShopScreen::SetArrowsVisible(TBOOL a_bLeft, TBOOL a_bRight)
{
  m_aoRectangles[RECT_LEFT_ARROW].SetVisible(a_bLeft);
  m_aoRectangles[RECT_RIGHT_ARROW].SetVisible(a_bRight);
}

void AGopherShopScreen::SetConfirmVisible(TBOOL a_bVisible)
{
  // This flag is what makes GetActiveMenu offer the confirm menu on the item page, so it must
  // change together with the menu's visibility.
  m_bConfirmVisible = a_bVisible;
  m_aoMenus[2].SetVisible(a_bVisible);
  m_aoTextBoxes[13].SetVisible(a_bVisible);
  SetPrompts(a_bVisible ? 916 : 918, 917);
  if (a_bVisible) m_aoMenus[2].SetFocusAt(m_aoButtons[10]);
  // Closing the question shows both arrows, even one hidden before; a caller who wants one hidden
  // must call SetArrowsVisible afterwards.
  SetArrowsVisible(!a_bVisible, !a_bVisible);
}

void AGopherShopScreen::SetAmountMode(TBOOL a_bOn)
{
  m_bAmountMode = a_bOn;
  m_aoTextBoxes[8].SetVisible(a_bOn);
  m_aoTextBoxes[12].SetVisible(a_bOn);
  T2GUIRectangle& rLeft = m_aoRectangles[RECT_LEFT_ARROW];
  T2GUIRectangle& rRight = m_aoRectangles[RECT_RIGHT_ARROW];
  // The arrows are shared between the page and the amount, so they leave their present parent
  // before joining the other.
  rLeft.RemoveSelf();
  rRight.RemoveSelf();
  if (a_bOn)
  {
    // Right against the number on either side.
    m_aoTextBoxes[12].AddChildTail(rLeft);
    m_aoTextBoxes[12].AddChildTail(rRight);
    // The left arrow's right edge meets the number's left edge, and the other arrow mirrors it.
    // SetAmount refits the box to its number, so both follow as digits are added.
    rLeft.SetAttachment(T2GUIATTACHMENT(3), T2GUIATTACHMENT(5));
    rLeft.SetTranslation(0.0f, 0.0f);
    rRight.SetAttachment(T2GUIATTACHMENT(5), T2GUIATTACHMENT(3));
    rRight.SetTranslation(0.0f, 0.0f);
    SetArrowsVisible(TTRUE, TTRUE);
    // The amount starts over at 1 each time the mode is switched on.
    SetAmount(1);
    return;
  }
  m_aoPages[PAGE_ITEM].AddChildTail(rLeft);
  m_aoPages[PAGE_ITEM].AddChildTail(rRight);
  PlaceArrowsOnPage();
}

void AGopherShopScreen::SetPrompts(TINT32 a_iFirst, TINT32 a_iSecond)
{
  AHudManager* pHud = AHudManager::GetSingleton();
  if (AMenuNavHudElement* pPrompts = pHud ? pHud->FindMenuNavElement() : TNULL) pPrompts->SetPrompts(a_iFirst, a_iSecond, -1);
}

// Pages and transitions

AGUI2Menu* AGopherShopScreen::GetActiveMenu()
{
  if (m_iCurrentPage == PAGE_SHELVES) return &m_aoMenus[1];
  if (m_iCurrentPage == PAGE_MAIN) return &m_aoMenus[0];
  // The item page has a menu only while the question is up. Otherwise the result is null, and
  // ProcessInput and ProcessCommand report the input as unhandled.
  if (m_iCurrentPage == PAGE_ITEM && m_bConfirmVisible) return &m_aoMenus[2];
  return TNULL;
}

// Clicks count only on a ready panel: a menu's hovered item outlives the
// page's fade and would be activated again.
TBOOL AGopherShopScreen::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  AGUI2Menu* pMenu = m_iPanelState == PANEL_READY ? GetActiveMenu() : TNULL;
  return pMenu && pMenu->ProcessMouseInput(a_pEvent);
}

TBOOL AGopherShopScreen::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent)
{
  // The same condition as for the mouse: commands during a transition are not passed to a menu.
  AGUI2Menu* pMenu = m_iPanelState == PANEL_READY ? GetActiveMenu() : TNULL;
  return pMenu && pMenu->ProcessCommand(a_eCommand, a_pEvent);
}

void AGopherShopScreen::ShowPage(TINT32 a_iPage)
{
  // Nothing is swapped yet: the old page fades and closes first, and UpdateTransition makes the
  // change. PAGE_NONE as the next page closes the panel for good.
  m_iNextPage = a_iPage;
  m_iPanelState = PANEL_FADE_OUT;
  if (a_iPage != PAGE_ITEM) return;
  AGUI2TextBox& rPrice = m_aoTextBoxes[7];
  rPrice.RemoveSelf();
  // The selling mode is read here and again in SwitchPage, so it has to be set before the page is
  // requested.
  if (m_iSelling)
  {
    m_aoTextBoxes[6].AddChildTail(rPrice);
    rPrice.SetAttachment(T2GUIATTACHMENT(5), T2GUIATTACHMENT(3));
    rPrice.SetTranslation(GetSpaceWidth(), 0.0f);
    m_aoPages[4].Show();
  }
  else
  {
    m_aoTextBoxes[4].AddChildTail(rPrice);
    rPrice.SetAttachment(T2GUIATTACHMENT(7), T2GUIATTACHMENT(1));
    rPrice.SetTranslation(0.0f, 0.0f);
    m_aoPages[4].Hide();
  }
}

void AGopherShopScreen::SwitchPage(TINT32 a_iPage)
{
  // One page hangs on the plate at a time. The index goes straight into m_aoPages, so callers deal
  // with PAGE_NONE before coming here.
  if (m_pAttachedPage) m_pAttachedPage->RemoveSelf();
  if (a_iPage == PAGE_ITEM)
    SetPrompts(m_iSelling ? 919 : 918, 917);
  else
    SetPrompts(916, 917);
  m_pAttachedPage = &m_aoPages[a_iPage];
  m_aoRectangles[RECT_PLATE].AddChildTail(*m_pAttachedPage);
  m_iCurrentPage = a_iPage;
}

void AGopherShopScreen::SetPanelScale(TFLOAT a_fScale)
{
  const TFLOAT fW = 0.5f * m_fScreenWidth;
  T2GUITransform oTransform;
  oTransform.SetScale(a_fScale, a_fScale);
  // Keeps the panel centred across while it scales: on a screen 800 wide it is 400 wide, so scale
  // 0.5 shifts it by 100 and an overshoot to 1.134 by about -27.
  oTransform.SetTranslation((fW - a_fScale * fW) * 0.5f, 0.0f);
  m_aoRectangles[RECT_SWIRL].SetTransform(oTransform);
}

void AGopherShopScreen::AddPanelAlpha(TFLOAT a_fStep)
{
  // Adds to the present alpha and stops at 0 and 1, so a fade can turn round midway without a
  // jump.
  for (TINT32 i : {RECT_SWIRL, RECT_PLATE}) m_aoRectangles[i].SetAlpha(ShopClamp01(m_aoRectangles[i].GetAlpha() + a_fStep));
}

void AGopherShopScreen::SetPageAlpha(TINT32 a_iPage, TFLOAT a_fAlpha, TFLOAT a_fShadowAlpha, TFLOAT a_fStep)
{
  if (a_iPage == PAGE_SHELVES) return m_aoMenus[1].SetMenuAlpha(a_fAlpha, a_fShadowAlpha);
  if (a_iPage == PAGE_MAIN) return m_aoMenus[0].SetMenuAlpha(a_fAlpha, a_fShadowAlpha);
  if (a_iPage != PAGE_ITEM) return;
  // Box 1, the title, is faded here although it hangs on a plank and not on the item page.
  for (TINT32 i : {1, 4, 5, 6, 7, 9, 10})
  {
    m_aoTextBoxes[i].SetAlpha(a_fAlpha);
    m_aoTextBoxes[i].SetShadowAlpha(a_fShadowAlpha);
  }
  for (TINT32 i : {RECT_LEFT_ARROW, RECT_RIGHT_ARROW, RECT_NEGATIVE}) m_aoRectangles[i].SetAlpha(a_fAlpha);
  for (TINT32 i = 0; i < m_oRenderer.GetNumModels(); i++)
  {
    // A negative step sets the opacity outright. Any other step moves each model from its own
    // opacity towards the target, so models at different opacities blend smoothly.
    if (a_fStep < 0.0f)
    {
      m_oRenderer.SetModelOpacity(i, a_fAlpha);
      continue;
    }
    AAnimatableObject* pModel = m_oRenderer.GetModel(i);
    AModelInstance* pInstance = pModel ? pModel->GetModelInstance().Get() : TNULL;
    const TFLOAT fOpacity = pInstance ? pInstance->GetOpacity() : 1.0f;
    const TFLOAT fTarget = m_iPanelState == PANEL_FADE_IN ? 1.0f : 0.0f;
    // With a step of 0.1, an opacity of 1 fades to 0.9, then 0.81: it nears the target without
    // reaching it. UpdateTransition therefore ends each fade with a step of -1.
    m_oRenderer.SetModelOpacity(i, ShopClamp01(TMath::Lerp(fOpacity, fTarget, a_fStep)));
  }
}

void AGopherShopScreen::UpdateTransition(TFLOAT a_fDeltaTime)
{
  // Fades take a fifth of a second: at 0.02 seconds a frame the step is 0.1, which makes ten
  // frames.
  const TFLOAT fStep = 5.0f * a_fDeltaTime;
  // Nothing open yet: no fade-out and no closing, the page opens at once.
  if ((m_iPanelState == PANEL_FADE_OUT || m_iPanelState == PANEL_CLOSING) && m_iCurrentPage == PAGE_NONE && m_iNextPage != PAGE_NONE)
  {
    m_fOpenAngle = 0.0f;
    m_fContentAlpha = 1.0f;
    SwitchPage(m_iNextPage);
    SetPageAlpha(m_iCurrentPage, 0.0f, 0.0f, -1.0f);
    m_iPanelState = PANEL_OPENING;
  }
  switch (m_iPanelState)
  {
    case PANEL_FADE_OUT:
      m_fContentAlpha = ShopClamp01(m_fContentAlpha - fStep);
      SetPageAlpha(m_iCurrentPage, m_fContentAlpha, 0.6f * m_fContentAlpha, fStep);
      if (m_fContentAlpha > 0.0f && m_iCurrentPage != PAGE_NONE) break;
      // The closing plays the opening's pop backwards and so starts from its end angle.
      m_fOpenAngle = OPEN_ANGLE;
      SetPageAlpha(m_iCurrentPage, 0.0f, 0.0f, -1.0f);
      if (m_iCurrentPage == PAGE_ITEM) m_oRenderer.Hide();
      m_iPanelState = PANEL_CLOSING;
      break;
    case PANEL_CLOSING:
      m_fOpenAngle -= 6.0f * a_fDeltaTime;
      SetPanelScale(ShopPopScale(m_fOpenAngle));
      // The panel stays opaque while it shrinks and begins to fade only below 0.8 of its size.
      if (ShopPopScale(m_fOpenAngle) < 0.8f) AddPanelAlpha(-fStep);
      if (m_fOpenAngle >= 0.0f && m_iCurrentPage != PAGE_NONE) break;
      m_fOpenAngle = 0.0f;
      m_fContentAlpha = 1.0f;
      // Without a next page the panel rests here; the old page remains attached and current,
      // because SwitchPage is not called.
      if (m_iNextPage == PAGE_NONE)
      {
        m_iPanelState = PANEL_CLOSED;
        break;
      }
      SwitchPage(m_iNextPage);
      // The new page is made transparent before the panel opens, so its contents appear only in
      // the fade-in.
      SetPageAlpha(m_iCurrentPage, 0.0f, 0.0f, -1.0f);
      m_iPanelState = PANEL_OPENING;
      break;
    case PANEL_OPENING:
      m_fOpenAngle += 6.0f * a_fDeltaTime;
      SetPanelScale(ShopPopScale(m_fOpenAngle));
      AddPanelAlpha(fStep);
      if (m_fOpenAngle <= OPEN_ANGLE) break;
      m_fOpenAngle = OPEN_ANGLE;
      m_fContentAlpha = 0.0f;
      // Drops the last pop scale and its shift, leaving the panel at exactly its own size and
      // place.
      m_aoRectangles[RECT_SWIRL].SetTransform(T2GUITransform());
      if (m_iCurrentPage == PAGE_ITEM) m_oRenderer.Show();
      m_iPanelState = PANEL_FADE_IN;
      break;
    case PANEL_FADE_IN:
      m_fContentAlpha = ShopClamp01(m_fContentAlpha + fStep);
      SetPageAlpha(m_iCurrentPage, m_fContentAlpha, 0.6f * m_fContentAlpha, fStep);
      if (m_fContentAlpha < 1.0f) break;
      if (m_iCurrentPage == PAGE_ITEM) m_oRenderer.UpdateViewport();
      // Finishes the models at full opacity, which the gradual steps only approach.
      SetPageAlpha(m_iCurrentPage, 1.0f, 0.6f, -1.0f);
      m_iPanelState = PANEL_READY;
      break;
    default:
      break;
  }
}

void AGopherShopScreen::UpdateFlares(TFLOAT a_fDeltaTime)
{
  // The three flares are shown and hidden together, so the first one answers for all.
  if (!m_aoRectangles[RECT_FLARE].IsVisible()) return;
  if (m_bFlaresIn)
  {
    // Growing from nothing takes a quarter of a second, as does shrinking.
    m_fFlareScale += 4.0f * a_fDeltaTime;
    if (m_fFlareScale >= 1.0f) m_fFlareScale = 1.0f, m_bFlaresIn = TFALSE;
  }
  if (m_bFlaresOut)
  {
    m_fFlareScale -= 4.0f * a_fDeltaTime;
    if (m_fFlareScale < 0.01f)
    {
      m_bFlaresOut = TFALSE;
      for (TINT32 i = RECT_FLARE; i < RECT_FLARE + 3; i++) m_aoRectangles[i].Hide();
    }
  }
  static constexpr TFLOAT s_afTurns[3] = {0.5f, -0.75f, -0.25f};
  for (TINT32 i = 0; i < 3; i++)
  {
    T2GUIRectangle& rFlare = m_aoRectangles[RECT_FLARE + i];
    T2GUITransform oTransform;
    // The angle comes from the total time, not from the last angle: after 4 seconds the flares
    // stand at 2, -3 and -1 radians. The transform is built anew each frame, which is why the
    // translation is carried over below.
    oTransform.Rotate(m_fTotalTime * s_afTurns[i]);
    oTransform.Scale(m_fFlareScale, m_fFlareScale);
    oTransform.SetTranslation(rFlare.GetTransform().GetTranslation());
    rFlare.SetTransform(oTransform);
  }
}

void AGopherShopScreen::UpdateFlashes(TFLOAT a_fDeltaTime)
{
  for (TINT32 i = 0; i < 2; i++)
  {
    if (!m_abFlashing[i]) continue;
    m_afFlashTime[i] -= a_fDeltaTime;
    // The colour returns only when the time has dropped below zero; the flag then keeps the arrow
    // from being handled again until the next FlashArrow.
    if (m_afFlashTime[i] >= 0.0f) continue;
    m_abFlashing[i] = TFALSE;
    m_aoRectangles[i == 0 ? RECT_LEFT_ARROW : RECT_RIGHT_ARROW].SetColour(VALUE_COLOUR);
  }
}

void AGopherShopScreen::UpdateReady(TFLOAT a_fDeltaTime)
{
  AGUI2Menu* pMenu = GetActiveMenu();
  AGUI2MenuItem* pFocused = pMenu ? pMenu->GetFocusedItem() : TNULL;
  if (pFocused)
  {
    // One beat a second, 0.05 either way: 0.95 to 1.05, or 0.75 to 0.85 on the shelf page, whose
    // buttons have a base scale of 0.8.
    const TFLOAT fPulse = std::sin(6.2831855f * m_fTotalTime) * 0.05f + (m_iCurrentPage == PAGE_SHELVES ? 0.8f : 1.0f);
    pFocused->GetTransform().SetScale(fPulse, fPulse);
  }
  // The amount at full size (no menu takes input then), still as wide as
  // its number.
  AGUI2TextBox& rAmount = m_aoTextBoxes[12];
  // The scale test lets this run once, since the scale is 1 afterwards; SetAmount does the
  // refitting from then on.
  if (m_bAmountMode && rAmount.GetScale() != 1.0f)
  {
    rAmount.SetScale(1.0f);
    rAmount.SetTextAndFitWidth(m_awcAmount);
  }
  if (pMenu) pMenu->Update(a_fDeltaTime);
}

void AGopherShopScreen::Update(TFLOAT a_fDeltaTime)
{
  m_fTotalTime += a_fDeltaTime;
  if (m_bPopupPopping && m_pPopup)
  {
    m_fPopupAngle += 6.0f * a_fDeltaTime;
    // Stops exactly at the end angle, however long the frame was, so the popup comes to rest at
    // the same size each time.
    if (m_fPopupAngle > OPEN_ANGLE) m_fPopupAngle = OPEN_ANGLE, m_bPopupPopping = TFALSE;
    const TFLOAT fScale = ShopPopScale(m_fPopupAngle);
    m_pPopup->GetTransform().SetScale(fScale, fScale);
  }
  UpdateFlares(a_fDeltaTime);
  // One or the other runs in a frame: when a fade-in ends, the menu is first updated in the
  // following frame.
  if (m_iPanelState != PANEL_READY)
    UpdateTransition(a_fDeltaTime);
  else
    UpdateReady(a_fDeltaTime);
  // The flashes run down during transitions too: a page never opens on an
  // arrow still lit from before.
  UpdateFlashes(a_fDeltaTime);
}
