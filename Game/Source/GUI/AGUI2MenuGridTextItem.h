// A grid item that shows a caption: its own copy of a text in a text box,
// coloured by its state (focused, plain, disabled) and grown when focused,
// with an optional highlight picture behind the focused caption.
#pragma once

#include "GUI/AGUI2MenuGridItem.h"
#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"

class AGUI2MenuGridTextItem : public AGUI2MenuGridItem
{
public:
  AGUI2MenuGridTextItem();
  // Frees the text's copy.
  ~AGUI2MenuGridTextItem() override;

  // The caption in the font at the width, showing a copy of the text; the
  // item takes the caption's size.
  void Create(Vorlen::T2GUIFont* a_pFont, Vorlen::TFLOAT a_fWidth, const Vorlen::TWCHAR* a_wszText, Vorlen::TFLOAT a_fExtraSpacing);
  // A copy of the text, the caption fitted to it, the item to the caption.
  void SetText(const Vorlen::TWCHAR* a_wszText);
  AGUI2TextBox& GetTextBox() { return m_oCaption; }
  void SetFocusedTextColour(Vorlen::TUINT32 a_uiColour) { m_uiFocusedTextColour = a_uiColour; }
  void SetTextColour(Vorlen::TUINT32 a_uiColour) { m_uiTextColour = a_uiColour; }
  void SetDisabledTextColour(Vorlen::TUINT32 a_uiColour) { m_uiDisabledTextColour = a_uiColour; }
  void SetFocusedScale(Vorlen::TFLOAT a_fScale) { m_fFocusedScale = a_fScale; }
  void SetScaleOnFocus(Vorlen::TBOOL a_bScale) { m_bScaleOnFocus = a_bScale; }
  void SetShadow(Vorlen::TBOOL a_bEnabled, Vorlen::TUINT32 a_uiColour) { m_oCaption.SetShadow(a_bEnabled, a_uiColour); }
  void SetShadowOffset(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY) { m_oCaption.SetShadowOffset(a_fX, a_fY); }
  // The highlight shown behind the focused caption, the item's size plus
  // the margins; null: none.
  void SetHighlight(const char* a_szSection, Vorlen::TFLOAT a_fMarginX, Vorlen::TFLOAT a_fMarginY);
  Vorlen::TBOOL IsFocused() const { return m_bFocused; }

  void SetDimensions(Vorlen::TFLOAT a_fWidth, Vorlen::TFLOAT a_fHeight) override;
  // The caption, the highlight and the background.
  void SetAlpha(Vorlen::TFLOAT a_fAlpha) override;
  void SetShadowAlpha(Vorlen::TFLOAT a_fAlpha) override;
  void OnFocus() override;
  void OnFocusLost() override;
  void SetEnabled(Vorlen::TBOOL a_bEnabled) override;
  // The font's line margin plus the extra spacing.
  Vorlen::TFLOAT GetLeadingSpace() override;
  Vorlen::TFLOAT GetTrailingSpace() override;

private:
  void ReplaceText(const Vorlen::TWCHAR* a_wszText);
  // The caption's scale and width at the scale.
  void ScaleCaption(Vorlen::TFLOAT a_fScale);

  Vorlen::TBOOL m_bScaleOnFocus;
  Vorlen::TBOOL m_bFocused;
  Vorlen::TFLOAT m_fHighlightMarginX;
  Vorlen::TFLOAT m_fHighlightMarginY;
  Vorlen::TBOOL m_bHighlightEnabled;
  Vorlen::T2GUITextureSection* m_pHighlightSection;
  Vorlen::T2GUIRectangle m_oHighlight;
  Vorlen::TUINT32 m_uiFocusedTextColour;
  Vorlen::TUINT32 m_uiTextColour;
  Vorlen::TUINT32 m_uiDisabledTextColour;
  Vorlen::TFLOAT m_fFocusedScale;
  Vorlen::TFLOAT m_fUnfocusedScale;
  Vorlen::T2GUIFont* m_pFont;
  AGUI2TextBox m_oCaption;
  Vorlen::TFLOAT m_fExtraSpacing;
  Vorlen::TWCHAR* m_wszText;
  Vorlen::TFLOAT m_fWidth;
  Vorlen::T2GUIRectangle m_oBackground;
};
