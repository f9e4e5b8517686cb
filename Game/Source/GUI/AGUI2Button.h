// The menu item used almost everywhere: a text caption that grows and
// changes colour while focused, with an optional highlight picture behind it
// while focused and an optional background picture under it. A button
// without a font or a text draws nothing and measures 0 x 0.
#pragma once

#include "GUI/AGUI2MenuItem.h"
#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"

class AGUI2Button : public AGUI2MenuItem
{
public:
  static constexpr Vorlen::TUINT32 DEFAULT_FOCUSED_TEXT_COLOUR = 0xFFFFFF80;
  static constexpr Vorlen::TUINT32 DEFAULT_TEXT_COLOUR = 0xFFFFFFFF;
  static constexpr Vorlen::TUINT32 DEFAULT_DISABLED_TEXT_COLOUR = 0xFFC0C0C0;

  AGUI2Button();
  ~AGUI2Button() override;

  // The caption: font, width, text (not copied) and the extra room added
  // to both layout spaces; centred on the button.
  void Create(Vorlen::T2GUIFont* a_pFont, Vorlen::TFLOAT a_fWidth, const Vorlen::TWCHAR* a_wszText, Vorlen::TFLOAT a_fExtraSpacing);
  void SetText(const Vorlen::TWCHAR* a_wszText, Vorlen::TBOOL a_bFitWidth);
  const Vorlen::TWCHAR* GetText() const { return m_wszText; }
  AGUI2TextBox& GetTextBox() { return m_oCaption; }
  // Applied at the next focus change.
  void SetTextColour(Vorlen::TUINT32 a_uiColour) { m_uiTextColour = a_uiColour; }
  void SetFocusedTextColour(Vorlen::TUINT32 a_uiColour) { m_uiFocusedTextColour = a_uiColour; }
  void SetDisabledTextColour(Vorlen::TUINT32 a_uiColour) { m_uiDisabledTextColour = a_uiColour; }
  void SetFocusedScale(Vorlen::TFLOAT a_fScale) { m_fFocusedScale = a_fScale; }
  void SetUnfocusedScale(Vorlen::TFLOAT a_fScale) { m_fUnfocusedScale = a_fScale; }
  // Off: focus changes leave the button's scale to its owner.
  void SetScaleOnFocus(Vorlen::TBOOL a_bScale) { m_bScaleOnFocus = a_bScale; }
  // The caption and its children.
  void SetCaptionColour(Vorlen::TUINT32 a_uiColour);
  // The highlight takes the section's size; not found, it stays empty.
  void SetHighlightTexture(const char* a_szSection);
  void SetHighlightEnabled(Vorlen::TBOOL a_bEnabled) { m_bHighlightEnabled = a_bEnabled; }
  // The background, sized by factors of the caption's size, under the
  // caption.
  void SetBackgroundTexture(const char* a_szSection, Vorlen::TFLOAT a_fWidthFactor, Vorlen::TFLOAT a_fHeightFactor);
  void ResizeBackground(Vorlen::TFLOAT a_fWidthFactor, Vorlen::TFLOAT a_fHeightFactor);

  Vorlen::TBOOL IsFocused() const { return m_bFocused; }
  Vorlen::T2GUIFont* GetFont() const { return m_pFont; }
  Vorlen::T2GUIRectangle& GetBackground() { return m_oBackground; }
  Vorlen::T2GUIRectangle& GetHighlight() { return m_oHighlight; }

  // The caption's size.
  void GetDimensions(Vorlen::TFLOAT& a_rWidth, Vorlen::TFLOAT& a_rHeight) const override;
  // Caption, highlight, background and the caption's children, then the
  // item's children and the button.
  void SetAlpha(Vorlen::TFLOAT a_fAlpha) override;
  // The caption and its children.
  void SetShadowAlpha(Vorlen::TFLOAT a_fAlpha) override;
  void OnFocus() override;
  void OnFocusLost() override;
  void SetEnabled(Vorlen::TBOOL a_bEnabled) override;
  // Half the font's line margin and the extra room.
  Vorlen::TFLOAT GetLeadingSpace() override;
  Vorlen::TFLOAT GetTrailingSpace() override;

private:
  // A child of the button drawn just before the caption.
  void LinkUnderCaption(Vorlen::T2GUIElement& a_rElement);

  Vorlen::TBOOL m_bFocused;
  Vorlen::TBOOL m_bScaleOnFocus = TTRUE;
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
  const Vorlen::TWCHAR* m_wszText;
  Vorlen::T2GUIRectangle m_oBackground;
};
