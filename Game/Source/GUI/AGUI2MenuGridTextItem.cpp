/*
 * Shows a grid item's text and changes its look as the grid moves the focus or disables it. Create
 * must come first, as it sets up the caption and the base width that focus scaling starts from.
 * The focus and enabled calls each set the caption's colour, so the last call decides it.
 */
#include "GUI/AGUI2MenuGridTextItem.h"

#include "GUI/AGUI2Sections.h"
#include "Vorlen/T2String16.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

AGUI2MenuGridTextItem::AGUI2MenuGridTextItem()
    : m_bScaleOnFocus(TTRUE),
      m_bFocused(TFALSE),
      m_fHighlightMarginX(0.0f),
      m_fHighlightMarginY(0.0f),
      m_bHighlightEnabled(TFALSE),
      m_pHighlightSection(TNULL),
      m_uiFocusedTextColour(0xFFFFFF80),
      m_uiTextColour(0xFFFFFFFF),
      m_uiDisabledTextColour(0xFFC0C0C0),
      m_fFocusedScale(1.25f),
      m_fUnfocusedScale(1.0f),
      m_pFont(TNULL),
      m_fExtraSpacing(0.0f),
      m_wszText(TNULL),
      m_fWidth(0.0f)
{
}

AGUI2MenuGridTextItem::~AGUI2MenuGridTextItem()
{
  delete[] m_wszText;
}

void AGUI2MenuGridTextItem::ReplaceText(const TWCHAR* a_wszText)
{
  // The copy is made before the old text is freed, so the item's own text may be passed in.
  TWCHAR* wszCopy = a_wszText ? T2String16::CreateCopy(a_wszText) : TNULL;
  delete[] m_wszText;
  m_wszText = wszCopy;
}

void AGUI2MenuGridTextItem::Create(T2GUIFont* a_pFont, TFLOAT a_fWidth, const TWCHAR* a_wszText, TFLOAT a_fExtraSpacing)
{
  m_fWidth = a_fWidth;
  m_fExtraSpacing = a_fExtraSpacing;
  m_pFont = a_pFont;
  m_oCaption.Create(a_pFont, a_fWidth);
  m_oCaption.SetColour(m_uiTextColour);
  ReplaceText(a_wszText);
  m_oCaption.SetText(m_wszText);
  AddChildTail(m_oCaption);
  m_oCaption.SetTextAlign(T2GUIFont::TextAlign_Center);
  // The base call sizes only the item; this class's override would also set the caption's width
  // again.
  T2GUIElement::SetDimensions(m_oCaption.GetWidth(), m_oCaption.GetHeight());
}

void AGUI2MenuGridTextItem::SetText(const TWCHAR* a_wszText)
{
  ReplaceText(a_wszText);
  m_oCaption.SetTextAndFitWidth(m_wszText);
  T2GUIElement::SetDimensions(m_oCaption.GetWidth(), m_oCaption.GetHeight());
}

void AGUI2MenuGridTextItem::SetHighlight(const char* a_szSection, TFLOAT a_fMarginX, TFLOAT a_fMarginY)
{
  m_pHighlightSection = AGUI2Sections::Find(a_szSection);
  m_oHighlight.SetTextureSection(m_pHighlightSection);
  // A section that is not found turns the highlight off and takes down one already shown. A new
  // highlight appears at the next OnFocus.
  m_bHighlightEnabled = m_pHighlightSection != TNULL;
  m_fHighlightMarginX = a_fMarginX;
  m_fHighlightMarginY = a_fMarginY;
  if (!m_bHighlightEnabled) m_oHighlight.RemoveSelf();
}

void AGUI2MenuGridTextItem::ScaleCaption(TFLOAT a_fScale)
{
  m_oCaption.SetScale(a_fScale);
  // Works from the width given to Create, so repeated focus changes do not compound: 200 becomes
  // 250 at scale 1.25 and 200 again at 1.
  m_oCaption.SetWidth(m_fWidth * a_fScale);
}

void AGUI2MenuGridTextItem::OnFocus()
{
  m_bFocused = TTRUE;
  if (m_bScaleOnFocus) ScaleCaption(m_fFocusedScale);
  m_oCaption.SetColour(m_uiFocusedTextColour);
  if (m_bHighlightEnabled)
  {
    TFLOAT fWidth, fHeight;
    // The item's own size, which scaling the caption leaves alone: 200 by 40 with margins 20 and
    // 10 gives a highlight of 220 by 50.
    GetDimensions(fWidth, fHeight);
    m_oHighlight.SetDimensions(fWidth + m_fHighlightMarginX, fHeight + m_fHighlightMarginY);
    // Under the caption.
    AddChildHead(m_oHighlight);
  }
}

void AGUI2MenuGridTextItem::OnFocusLost()
{
  m_bFocused = TFALSE;
  if (m_bScaleOnFocus) ScaleCaption(m_fUnfocusedScale);
  m_oCaption.SetColour(m_uiTextColour);
  if (m_bHighlightEnabled) m_oHighlight.RemoveSelf();
}

void AGUI2MenuGridTextItem::SetEnabled(TBOOL a_bEnabled)
{
  AGUI2MenuGridItem::SetEnabled(a_bEnabled);
  m_oCaption.SetColour(a_bEnabled ? m_uiTextColour : m_uiDisabledTextColour);
}

void AGUI2MenuGridTextItem::SetDimensions(TFLOAT a_fWidth, TFLOAT a_fHeight)
{
  // The grid's Layout calls this with the cell's size, so the caption follows the cell's width.
  m_oCaption.SetWidth(a_fWidth);
  T2GUIElement::SetDimensions(a_fWidth, a_fHeight);
}

void AGUI2MenuGridTextItem::SetAlpha(TFLOAT a_fAlpha)
{
  m_oCaption.SetAlpha(a_fAlpha);
  // Set even while the highlight is not shown, so that it has the right alpha when focus brings it
  // up.
  m_oHighlight.SetAlpha(a_fAlpha);
  m_oBackground.SetAlpha(a_fAlpha);
}

void AGUI2MenuGridTextItem::SetShadowAlpha(TFLOAT a_fAlpha)
{
  m_oCaption.SetShadowAlpha(a_fAlpha);
}

TFLOAT AGUI2MenuGridTextItem::GetLeadingSpace()
{
  TASSERT(TDebug_IsValidAddress( m_pFont ));
  // Without a font only the extra spacing counts.
  return (m_pFont ? m_pFont->GetLinesMargin() : 0.0f) + m_fExtraSpacing;
}

TFLOAT AGUI2MenuGridTextItem::GetTrailingSpace()
{
  TASSERT(TDebug_IsValidAddress( m_pFont ));
  return (m_pFont ? m_pFont->GetLinesMargin() : 0.0f) + m_fExtraSpacing;
}
