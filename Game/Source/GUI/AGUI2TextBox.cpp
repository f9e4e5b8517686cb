/*
 * Holds a text pointer, a font and a box width, and derives the height from them only when
 * somebody asks. The setters mark the height dirty, and GetDimensions measures it and clears the
 * mark; GetWidth, GetHeight and RenderText all go through it. A height fixed by SetSize switches
 * the measuring off until Create, SetTextAndFitWidth or another SetSize releases it.
 */
#include "GUI/AGUI2TextBox.h"

#include "GUI/AGUI2DrawnTexts.h"

using namespace Vorlen;

AGUI2TextBox::AGUI2TextBox()
    : m_bShadowEnabled(TFALSE),
      m_fShadowOffsetX(5.0f),
      m_fShadowOffsetY(5.0f),
      m_uiShadowColour(DEFAULT_SHADOW_COLOUR),
      m_wszText(TNULL),
      m_pFont(TNULL),
      m_fScale(1.0f),
      m_eTextAlign(T2GUIFont::TextAlign_Center),
      m_bHeightDirty(TFALSE),
      m_bFixedHeight(TFALSE)
{
}

void AGUI2TextBox::Create(T2GUIFont* a_pFont, TFLOAT a_fWidth)
{
  m_pFont = a_pFont;
  m_fWidth = a_fWidth;
  m_bHeightDirty = TTRUE;
  m_bFixedHeight = TFALSE;
}

void AGUI2TextBox::SetText(const TWCHAR* a_wszText)
{
  m_wszText = a_wszText;
  m_bHeightDirty = TTRUE;
}

void AGUI2TextBox::SetTextAndFitWidth(const TWCHAR* a_wszText)
{
  m_wszText = a_wszText;
  m_bHeightDirty = TTRUE;
  m_bFixedHeight = TFALSE;
  m_fWidth = (m_pFont && a_wszText) ? m_pFont->GetTextWidth(a_wszText, 1.0f) * m_fScale : 0.0f;
}

void AGUI2TextBox::SetTextCopy(const TWCHAR* a_wszText)
{
  SetText(KeepCopy(a_wszText));
}

void AGUI2TextBox::SetTextCopyAndFitWidth(const TWCHAR* a_wszText)
{
  SetTextAndFitWidth(KeepCopy(a_wszText));
}

// Copied through a new string: the text may lie in the old copy.
const TWCHAR* AGUI2TextBox::KeepCopy(const TWCHAR* a_wszText)
{
  if (!a_wszText) return TNULL;
  // This replaces the string an earlier copy was shown from, so both callers hand the new pointer
  // on to m_wszText at once.
  m_oOwnText = TString16(a_wszText);
  return m_oOwnText.GetString();
}

void AGUI2TextBox::SetScale(TFLOAT a_fScale)
{
  // The width stays, so a larger scale can wrap the text onto more lines.
  m_fScale = a_fScale;
  m_bHeightDirty = TTRUE;
}

void AGUI2TextBox::SetSize(TFLOAT a_fWidth, TFLOAT a_fHeight, TBOOL a_bFixedHeight)
{
  m_fWidth = a_fWidth;
  m_bFixedHeight = a_bFixedHeight;
  if (a_bFixedHeight)
  {
    m_fHeight = a_fHeight;
    m_bHeightDirty = TFALSE;
  }
  else
  {
    m_bHeightDirty = TTRUE;
  }
}

void AGUI2TextBox::SetShadowOffset(TFLOAT a_fX, TFLOAT a_fY)
{
  // The scale is multiplied in now and not kept apart: 5 at scale 2 stores 10, and a later
  // SetScale does not change it.
  m_fShadowOffsetX = a_fX * m_fScale;
  m_fShadowOffsetY = a_fY * m_fScale;
}

void AGUI2TextBox::SetShadowOffsetUnscaled(TFLOAT a_fX, TFLOAT a_fY)
{
  m_fShadowOffsetX = a_fX;
  m_fShadowOffsetY = a_fY;
}

void AGUI2TextBox::SetShadowAlpha(TFLOAT a_fAlpha)
{
  // Clamped as the element's own alpha is: outside [0, 1] the byte would wrap.
  if (!(a_fAlpha > 0.0f)) a_fAlpha = 0.0f;
  if (a_fAlpha > 1.0f) a_fAlpha = 1.0f;
  // The fraction is cut off: 0.5 gives 127.5, stored as 127, so the default colour 0x80000000
  // becomes 0x7F000000.
  const TUINT32 uiAlpha = TUINT32(TINT32(a_fAlpha * 255.0f)) & 0xFF;
  m_uiShadowColour = (m_uiShadowColour & 0x00FFFFFF) | (uiAlpha << 24);
}

TFLOAT AGUI2TextBox::GetLineHeight() const
{
  return m_pFont ? m_pFont->GetLineHeight() : 0.0f;
}

void AGUI2TextBox::GetDimensions(TFLOAT& a_rWidth, TFLOAT& a_rHeight) const
{
  // While the height is fixed a dirty mark left by SetText, SetScale or SetWidth is ignored.
  if (!m_bFixedHeight && m_bHeightDirty)
  {
    m_fHeight = (m_pFont && m_wszText) ? m_pFont->GetTextHeightWrapped(m_wszText, m_fWidth, m_fScale) : 0.0f;
    m_bHeightDirty = TFALSE;
  }
  a_rWidth = m_fWidth;
  a_rHeight = m_fHeight;
}

TFLOAT AGUI2TextBox::GetWidth() const
{
  TFLOAT fWidth, fHeight;
  GetDimensions(fWidth, fHeight);
  return fWidth;
}

TFLOAT AGUI2TextBox::GetHeight() const
{
  TFLOAT fWidth, fHeight;
  GetDimensions(fWidth, fHeight);
  return fHeight;
}

void AGUI2TextBox::SetWidth(TFLOAT a_fWidth)
{
  m_fWidth = a_fWidth;
  m_bHeightDirty = TTRUE;
}

void AGUI2TextBox::SetDimensions(TFLOAT, TFLOAT) {}

void AGUI2TextBox::Render()
{
  if (ShouldRenderBeforeChildren())
  {
    T2GUIElement::Render();
    RenderText(TNULL);
  }
  else
  {
    RenderText(TNULL);
    T2GUIElement::Render();
  }
}

void AGUI2TextBox::RenderText(T2GUIFont::t_CharCallback a_fnCallback)
{
  if (!m_pFont || !m_wszText) return;
  AGUI2DrawnTexts::Note(m_wszText, GetColour());
  TFLOAT fWidth, fHeight;
  GetDimensions(fWidth, fHeight);
  // The origin is the element's centre, so a 200 by 40 box starts at -100, -20.
  const TFLOAT fLeft = -fWidth * 0.5f;
  const TFLOAT fTop = -fHeight * 0.5f;
  // Drawn first so that the text covers it. It uses its own colour and alpha, not the element's.
  if (m_bShadowEnabled)
    m_pFont->DrawTextWrapped(m_wszText, fLeft + m_fShadowOffsetX, fTop + m_fShadowOffsetY, fWidth, fHeight, m_uiShadowColour, m_fScale,
                             m_eTextAlign, a_fnCallback);
  m_pFont->DrawTextWrapped(m_wszText, fLeft, fTop, fWidth, fHeight, GetColour(), m_fScale, m_eTextAlign, a_fnCallback);
}
