/*
 * Lays out a page overlay as a tree of member elements and refreshes its counter and percentage.
 * Build comes first: it hangs the backdrop and the panel under the GUI root, with the page inside
 * the panel and the bar and summary inside the page. Sizes flow downwards from the screen to the
 * panel, the page, the bar and the summary, so the build steps depend on their order. SetCounter
 * and ShowSummary then format into member buffers, and Unlink takes the whole tree apart.
 */
#include "GameInterface/Widgets/APageBook.h"

#include "GUI/AGUI2.h"
#include "GUI/AGUI2FontUse.h"
#include "GUI/AGUI2Sections.h"
#include "Locale/ALocale.h"
#include "Locale/ALocaleManager.h"
#include "Vorlen/T2String16.h"

using namespace Vorlen;

namespace {

void PageBookArrow(T2GUIRectangle& a_rArrow, TBOOL a_bMirrored)
{
  // Both arrows come from the one left-pointing section; the right arrow is the same picture with
  // its UVs mirrored, done after the section is set.
  T2GUITextureSection* pSection = AGUI2Sections::Find("left_arrow");
  if (pSection) a_rArrow.SetTextureSectionAndSize(pSection);
  if (a_bMirrored) a_rArrow.MirrorUVs();
}

}  // namespace

void APageBook::Build(TINT32 a_iTitleText, TINT32 a_iLabelText)
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  // Without a GUI the sizes stay 0 and nothing is attached to a root, but the elements are still
  // created.
  TFLOAT fWidth = 0.0f, fHeight = 0.0f;
  if (pGUI) pGUI->GetDimensions(fWidth, fHeight);
  m_oBackdrop.SetDimensions(fWidth, fHeight);
  m_oBackdrop.SetColour(BACKDROP_COLOUR);
  if (pRoot) pRoot->AddChildTail(m_oBackdrop);

  AGUI2FontUse oLarge("Rekord26");
  AGUI2FontUse oSmall("Rekord18");
  T2GUIFont* pLarge = oLarge;
  T2GUIFont* pSmall = oSmall;
  const TFLOAT fPanelWidth = 0.85f * fWidth;
  const TFLOAT fPanelHeight = 0.85f * fHeight;
  // Kept because BuildSummary takes its width from it.
  m_fPanelWidth = fPanelWidth;
  m_oPanel.SetDimensions(fPanelWidth, fPanelHeight);
  m_oPanel.SetColour(0x00000000);
  m_oPanel.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);

  m_oTitle.Create(pLarge, 0.95f * fPanelWidth);
  m_oTitle.SetTextAlign(T2GUIFont::TextAlign_Center);
  m_oTitle.SetText(ALocaleManager::FindStringOrEmpty(a_iTitleText));
  m_oTitle.SetScale(1.5f);
  m_oTitle.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);

  ALocale::FormatInputTags(m_awcHelp, 256, HELP_TEXT);
  m_oHelp.Create(pSmall, 0.95f * fPanelWidth);
  m_oHelp.SetTextAlign(T2GUIFont::TextAlign_Center);
  m_oHelp.SetText(m_awcHelp);
  m_oHelp.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);

  if (T2GUITextureSection* pSection = AGUI2Sections::Find("Recipie_Page")) m_oPage.SetTextureSection(pSection);
  // On a 1280 by 720 screen the panel is 1088 by 612 and the page 816 by 459.
  m_oPage.SetDimensions(0.75f * fPanelWidth, 0.75f * fPanelHeight);
  m_oPage.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);

  m_oPanel.AddChildTail(m_oPage);
  m_oPanel.AddChildTail(m_oTitle);
  m_oPanel.AddChildTail(m_oHelp);
  // The bar has to be built before the summary, whose height is what the bar leaves of the page.
  BuildBar(a_iLabelText);
  BuildSummary();
  if (pRoot) pRoot->AddChildTail(m_oPanel);
  // Hiding covers the panel only; the backdrop is a separate child of the root and is not hidden
  // here.
  m_oPanel.Hide();
}

void APageBook::BuildBar(TINT32 a_iLabelText)
{
  AGUI2FontUse oLarge("Rekord26");
  T2GUIFont* pLarge = oLarge;
  PageBookArrow(m_oLeftArrow, TFALSE);
  PageBookArrow(m_oRightArrow, TTRUE);
  m_oLeftArrow.SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
  m_oRightArrow.SetAttachment(T2GUIATTACHMENT_MIDDLERIGHT, T2GUIATTACHMENT_MIDDLERIGHT);

  m_oLabel.Create(pLarge, 0.0f);
  m_oLabel.SetTextAndFitWidth(ALocaleManager::FindStringOrEmpty(a_iLabelText));
  m_oLabel.SetColour(0xFFFFFFDD);
  m_oLabel.SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
  TWCHAR awcWidest[16];
  // The counter's width is fixed once from "99/999", because SetCounter changes the text without
  // fitting the width again. The bar therefore keeps its size while pages turn.
  T2String16::Format(awcWidest, 16, u"%i/%i", 99, 999);
  m_oCounter.Create(pLarge, pLarge ? pLarge->GetTextWidth(awcWidest, 1.0f) : 0.0f);
  m_oCounter.SetColour(0xFFFFC800);
  m_oCounter.SetText(m_awcCounter);
  m_oCounter.SetAttachment(T2GUIATTACHMENT_MIDDLERIGHT, T2GUIATTACHMENT_MIDDLERIGHT);

  const TFLOAT fLineHeight = pLarge ? pLarge->GetLineHeight() : 0.0f;
  const TFLOAT fArrowHeight = m_oLeftArrow.GetHeight();
  // The taller of the arrow and the font's line sets the height of both the group and the bar.
  const TFLOAT fHeight = fArrowHeight > fLineHeight ? fArrowHeight : fLineHeight;
  m_oLabelGroup.SetDimensions(m_oLabel.GetWidth() + m_oCounter.GetWidth(), fHeight);
  m_oLabelGroup.SetColour(0x00000000);
  m_oLabelGroup.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  m_oLabelGroup.SetTranslation(0.0f, 9.0f);
  m_oLabelGroup.AddChildTail(m_oLabel);
  m_oLabelGroup.AddChildTail(m_oCounter);

  // Two of the four arrow widths hold the arrows and the other two are the gaps beside the label
  // group. With arrows 32 wide and a group of 200 the bar is 328, leaving 32 free on each side.
  m_oBar.SetDimensions(m_oLabelGroup.GetWidth() + 4.0f * m_oLeftArrow.GetWidth(), fHeight);
  m_oBar.SetColour(0x00000000);
  m_oBar.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oBar.SetTranslation(0.0f, 24.0f);
  m_oBar.AddChildTail(m_oLeftArrow);
  m_oBar.AddChildTail(m_oLabelGroup);
  m_oBar.AddChildTail(m_oRightArrow);
  m_oPage.AddChildTail(m_oBar);
}

void APageBook::BuildSummary()
{
  AGUI2FontUse oLarge("Rekord26");
  T2GUIFont* pLarge = oLarge;
  const TFLOAT fWidth = 0.6f * m_fPanelWidth;
  // With a page 459 high and a bar of 59, the summary takes 0.75 of the remaining 400, which is
  // 300.
  m_oSummary.SetDimensions(fWidth, 0.75f * (m_oPage.GetHeight() - m_oBar.GetHeight()));
  m_oSummary.SetColour(0x00000000);
  m_oSummary.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  m_oSummary.SetTranslation(0.0f, -24.0f);
  m_oCaption.Create(pLarge, fWidth);
  m_oCaption.SetTextAlign(T2GUIFont::TextAlign_Center);
  m_oCaption.SetText(ALocaleManager::FindStringOrEmpty(SUMMARY_CAPTION_TEXT));
  m_oCaption.SetColour(0xFFFFD800);
  m_oCaption.SetShadow(TTRUE, 0xA0000000);
  m_oCaption.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oCaption.SetTranslation(0.0f, 10.0f);
  m_oPercentage.Create(pLarge, fWidth);
  m_oPercentage.SetTextAlign(T2GUIFont::TextAlign_Center);
  m_oPercentage.SetColour(0xFFFFFFFF);
  m_oSummary.AddChildTail(m_oCaption);
  m_oSummary.AddChildTail(m_oPercentage);
  m_oPage.AddChildTail(m_oSummary);
}

void APageBook::SetCounter(TINT32 a_iPage, TINT32 a_iCount)
{
  T2String16::Format(m_awcCounter, 16, u"%i/%i", a_iPage, a_iCount);
  m_oCounter.SetText(m_awcCounter);
}

void APageBook::SetArrowsVisible(TBOOL a_bVisible)
{
  m_oLeftArrow.SetVisible(a_bVisible);
  m_oRightArrow.SetVisible(a_bVisible);
}

void APageBook::ShowSummary(TINT32 a_iPercent)
{
  // The buffer of eight has room for six digits, the percent sign and the terminator.
  T2String16::Format(m_awcPercent, 8, u"%i%%", a_iPercent);
  // The scale of an earlier call is undone first, so each fit starts from scale 1.
  m_oPercentage.SetScale(1.0f);
  m_oPercentage.SetTextAndFitWidth(m_awcPercent);
  const TFLOAT fArea = m_oSummary.GetHeight() - m_oCaption.GetHeight() - 15.0f;
  // The text's longer side is fitted to the shorter side of the space, so it fits both ways
  // whatever its shape. In a summary 650 by 300 with a caption 35 high, the space is 250; a text
  // 200 wide gets scale 1.25, and one 100 wide would get 2.5 but stops at 1.5.
  const TFLOAT fAvailable = m_oSummary.GetWidth() < fArea ? m_oSummary.GetWidth() : fArea;
  const TFLOAT fLargest = m_oPercentage.GetWidth() > m_oPercentage.GetHeight() ? m_oPercentage.GetWidth() : m_oPercentage.GetHeight();
  // A text without size would divide by zero, so it stays at scale 1.
  if (fLargest > 0.0f)
  {
    TFLOAT fScale = fAvailable / fLargest;
    // The lower limit also catches a space of zero or less, which would otherwise give a zero or
    // negative scale.
    fScale = fScale < 0.01f ? 0.01f : fScale > 1.5f ? 1.5f : fScale;
    m_oPercentage.SetScale(fScale);
  }
  m_oPercentage.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_MIDDLECENTER);
  // Half the space up from the bottom edge centres the number below the caption.
  m_oPercentage.SetTranslation(0.0f, -0.5f * fArea);
  m_oSummary.Show();
}

void APageBook::Unlink()
{
  // Each child stands before its container, down to the panel and the backdrop. An element added
  // to the tree needs an entry here too.
  T2GUIElement* apElements[] = {&m_oPercentage, &m_oCaption, &m_oSummary, &m_oCounter, &m_oLabel, &m_oLabelGroup, &m_oLeftArrow,
                                &m_oRightArrow,  &m_oBar,     &m_oTitle,   &m_oHelp,    &m_oPage,  &m_oPanel,      &m_oBackdrop};
  for (T2GUIElement* pElement : apElements) pElement->RemoveSelf();
}
