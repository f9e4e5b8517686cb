/*
 * Draws a menu button as a text caption with an optional background and an optional highlight
 * beneath it. The caption is the centre of it all: its size is the button's size, and both
 * pictures are linked just before it among the button's children. Create has to come first, as it
 * sets up the caption and stores the font that the spacing methods read. After that, focus and
 * enabled changes choose the caption's colour, and focus also sets the scale and links or removes
 * the highlight.
 */
#include "GUI/AGUI2Button.h"

#include "GUI/T2GUITextureSection.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

namespace AGUI2ButtonDetail {

// The transform's axes keep their directions (a tilt stays) and take the
// length; a collapsed axis becomes the unturned one.
void SetUniformScale(T2GUITransform& a_rTransform, TFLOAT a_fScale)
{
  TVector2 vX = a_rTransform.GetXAxis();
  TVector2 vY = a_rTransform.GetYAxis();
  const TFLOAT fX = vX.Magnitude();
  const TFLOAT fY = vY.Magnitude();
  // The axis is first brought to length 1, so the scale replaces the old one and repeated focus
  // changes do not add up. An axis of (3, 4) with scale 1.25 becomes (0.75, 1.0), whose length is
  // 1.25.
  if (fX > 0.0f) vX.Set(vX.x / fX * a_fScale, vX.y / fX * a_fScale);
  else vX.Set(a_fScale, 0.0f);
  if (fY > 0.0f) vY.Set(vY.x / fY * a_fScale, vY.y / fY * a_fScale);
  else vY.Set(0.0f, a_fScale);
  a_rTransform.Set(vX, vY, a_rTransform.GetTranslation());
}

}  // namespace AGUI2ButtonDetail

using AGUI2ButtonDetail::SetUniformScale;

// Neither picture is linked here: a background needs SetBackgroundTexture, a highlight needs both
// its section and m_bHighlightEnabled.
AGUI2Button::AGUI2Button()
    : m_bFocused(TFALSE),
      m_bHighlightEnabled(TFALSE),
      m_pHighlightSection(TNULL),
      m_uiFocusedTextColour(DEFAULT_FOCUSED_TEXT_COLOUR),
      m_uiTextColour(DEFAULT_TEXT_COLOUR),
      m_uiDisabledTextColour(DEFAULT_DISABLED_TEXT_COLOUR),
      m_fFocusedScale(1.25f),
      m_fUnfocusedScale(1.0f),
      m_pFont(TNULL),
      m_fExtraSpacing(0.0f),
      m_wszText(TNULL)
{
}

AGUI2Button::~AGUI2Button()
{
  m_oBackground.RemoveSelf();
}

void AGUI2Button::Create(T2GUIFont* a_pFont, TFLOAT a_fWidth, const TWCHAR* a_wszText, TFLOAT a_fExtraSpacing)
{
  TASSERT(TDebug_IsValidAddress( a_pFont ));
  TASSERT(TDebug_IsValidAddress( a_wszText ));
  m_fExtraSpacing = a_fExtraSpacing;
  m_pFont = a_pFont;
  m_oCaption.Create(a_pFont, a_fWidth);
  m_oCaption.SetColour(m_uiTextColour);
  // Starts at the unfocused size, the same one OnFocusLost returns to.
  if (m_bScaleOnFocus) SetUniformScale(GetTransform(), m_fUnfocusedScale);
  m_oCaption.SetText(a_wszText);
  m_wszText = a_wszText;
  AddChildTail(m_oCaption);
  m_oCaption.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  m_oCaption.SetTextAlign(T2GUIFont::TextAlign_Center);
}

void AGUI2Button::SetText(const TWCHAR* a_wszText, TBOOL a_bFitWidth)
{
  if (a_bFitWidth)
    m_oCaption.SetTextAndFitWidth(a_wszText);
  else
    m_oCaption.SetText(a_wszText);
  m_wszText = a_wszText;
}

void AGUI2Button::SetCaptionColour(TUINT32 a_uiColour)
{
  m_oCaption.SetColour(a_uiColour);
  // Elements hung directly under the caption follow its colour; deeper levels are not visited
  // here.
  for (T2GUIElement* pChild = m_oCaption.ChildBegin(); pChild; pChild = m_oCaption.GetNextChild(pChild)) pChild->SetColour(a_uiColour);
}

void AGUI2Button::LinkUnderCaption(T2GUIElement& a_rElement)
{
  // A child of the button, drawn just before the caption.
  AddChildTail(a_rElement);
  // When the caption is not a child of this button there is nothing to go before, and the element
  // stays at the tail.
  if (!m_oCaption.IsLinked() || m_oCaption.GetParent() != this) return;
  // AddChildTail has made it a child; now it is taken out of the list and put back just before the
  // caption. The element linked last therefore lies nearest the caption: a highlight linked on
  // focus covers a background set earlier.
  a_rElement.T2GUIElementNode::Unlink();
  LinkChildBefore(a_rElement, m_oCaption);
}

// A null name clears the section, and OnFocus then links no highlight. The section's own size set
// here lasts until the next focus, when the highlight is fitted to the button.
void AGUI2Button::SetHighlightTexture(const char* a_szSection)
{
  m_pHighlightSection = a_szSection ? T2GUITextureSectionManager::GetTextureSection(a_szSection) : TNULL;
  m_oHighlight.SetDimensions(m_pHighlightSection ? m_pHighlightSection->GetWidth() : 0.0f,
                             m_pHighlightSection ? m_pHighlightSection->GetHeight() : 0.0f);
  m_oHighlight.SetTextureSection(m_pHighlightSection);
  m_oHighlight.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
}

void AGUI2Button::SetBackgroundTexture(const char* a_szTexSec, TFLOAT a_fWidthFactor, TFLOAT a_fHeightFactor)
{
  TASSERT(TDebug_IsValidAddress( a_szTexSec ));
  T2GUITextureSection* pTexSec = a_szTexSec ? T2GUITextureSectionManager::GetTextureSection(a_szTexSec) : TNULL;
  TASSERT(TDebug_IsValidAddress( pTexSec ));
  // Without its picture there is no background (not a blank rectangle).
  if (!pTexSec) return;
  ResizeBackground(a_fWidthFactor, a_fHeightFactor);
  m_oBackground.SetTextureSection(pTexSec);
  m_oBackground.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  LinkUnderCaption(m_oBackground);
}

// The factors multiply the caption's current size: a caption of 200 x 30 with 1.5 and 2 gives 300
// x 60. SetText does not call this, so a background that should follow a new text width needs
// another call.
void AGUI2Button::ResizeBackground(TFLOAT a_fWidthFactor, TFLOAT a_fHeightFactor)
{
  TFLOAT fWidth, fHeight;
  m_oCaption.GetDimensions(fWidth, fHeight);
  m_oBackground.SetDimensions(fWidth * a_fWidthFactor, fHeight * a_fHeightFactor);
}

void AGUI2Button::GetDimensions(TFLOAT& a_rWidth, TFLOAT& a_rHeight) const
{
  m_oCaption.GetDimensions(a_rWidth, a_rHeight);
}

void AGUI2Button::SetAlpha(TFLOAT a_fAlpha)
{
  m_oCaption.SetAlpha(a_fAlpha);
  // The highlight and the background take the alpha even while they are not linked, so a highlight
  // that appears on a later focus matches the rest.
  m_oHighlight.SetAlpha(a_fAlpha);
  m_oBackground.SetAlpha(a_fAlpha);
  for (T2GUIElement* pChild = m_oCaption.ChildBegin(); pChild; pChild = m_oCaption.GetNextChild(pChild)) pChild->SetAlpha(a_fAlpha);
  AGUI2MenuItem::SetAlpha(a_fAlpha);
}

void AGUI2Button::SetShadowAlpha(TFLOAT a_fAlpha)
{
  m_oCaption.SetShadowAlpha(a_fAlpha);
  for (T2GUIElement* pChild = m_oCaption.ChildBegin(); pChild; pChild = m_oCaption.GetNextChild(pChild)) pChild->SetShadowAlpha(a_fAlpha);
}

void AGUI2Button::OnFocus()
{
  m_bFocused = TTRUE;
  if (m_bScaleOnFocus) SetUniformScale(GetTransform(), m_fFocusedScale);
  SetCaptionColour(m_uiFocusedTextColour);
  if (m_bHighlightEnabled && m_pHighlightSection)
  {
    TFLOAT fWidth, fHeight;
    GetDimensions(fWidth, fHeight);
    // Measured at each focus, so the highlight fits a caption whose text has changed since the
    // last one.
    m_oHighlight.SetDimensions(fWidth, fHeight);
    LinkUnderCaption(m_oHighlight);
  }
}

void AGUI2Button::OnFocusLost()
{
  m_bFocused = TFALSE;
  if (m_bScaleOnFocus) SetUniformScale(GetTransform(), m_fUnfocusedScale);
  // Focus can leave a disabled button, so the colour to return to depends on the enabled state.
  SetCaptionColour(IsEnabled() ? m_uiTextColour : m_uiDisabledTextColour);
  if (m_bHighlightEnabled) m_oHighlight.RemoveSelf();
}

void AGUI2Button::SetEnabled(TBOOL a_bEnabled)
{
  // An unchanged state must not touch the colour: enabling a focused button that is already
  // enabled would otherwise replace its focused colour with the normal one.
  if (a_bEnabled == IsEnabled()) return;
  AGUI2MenuItem::SetEnabled(a_bEnabled);
  SetCaptionColour(a_bEnabled ? m_uiTextColour : m_uiDisabledTextColour);
}

// Half of the font's line margin goes before the button and half after it, with the extra spacing
// on each side. A margin of 8 and extra spacing of 3 give 7 here and 7 in GetTrailingSpace.
// Without a font just the extra spacing counts.
TFLOAT AGUI2Button::GetLeadingSpace()
{
  TASSERT(TDebug_IsValidAddress( m_pFont ));
  return (m_pFont ? m_pFont->GetLinesMargin() * 0.5f : 0.0f) + m_fExtraSpacing;
}

TFLOAT AGUI2Button::GetTrailingSpace()
{
  TASSERT(TDebug_IsValidAddress( m_pFont ));
  return (m_pFont ? m_pFont->GetLinesMargin() * 0.5f : 0.0f) + m_fExtraSpacing;
}
