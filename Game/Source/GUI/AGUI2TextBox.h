// The game's text widget: one wide string in a bitmap font, wrapped to the
// box's width, aligned in it, scaled, tinted with the element's colour and
// optionally drawn over a drop shadow. SetText keeps the caller's pointer
// and never copies the text: the caller keeps it alive while it is shown (a
// locale text, a buffer of its own). A text formatted on the caller's stack
// goes through SetTextCopy, which shows a copy the box owns.
//
// The width is set by Create, SetWidth, SetSize and SetTextAndFitWidth; the
// height is the wrapped height of the text, measured when it is asked after
// a change, unless SetSize fixed it.
#pragma once

#include "GUI/T2GUIElement.h"
#include "GUI/T2GUIFont.h"
#include "Vorlen/TString16.h"

class AGUI2TextBox : public Vorlen::T2GUIElement
{
public:
  static constexpr Vorlen::TUINT32 DEFAULT_SHADOW_COLOUR = 0x80000000;

  AGUI2TextBox();
  ~AGUI2TextBox() override = default;

  // Font and width; the height is measured again.
  void Create(Vorlen::T2GUIFont* a_pFont, Vorlen::TFLOAT a_fWidth);
  void SetText(const Vorlen::TWCHAR* a_wszText);
  void SetTextNoResize(const Vorlen::TWCHAR* a_wszText) { SetText(a_wszText); }
  // The box becomes as wide as the text on one line at its scale.
  void SetTextAndFitWidth(const Vorlen::TWCHAR* a_wszText);
  // The box's own copy of the text, shown as SetText or SetTextAndFitWidth
  // shows it; a later SetText borrows again. Null clears the text.
  void SetTextCopy(const Vorlen::TWCHAR* a_wszText);
  void SetTextCopyAndFitWidth(const Vorlen::TWCHAR* a_wszText);
  const Vorlen::TWCHAR* GetText() const { return m_wszText; }
  // The font only: the height is not measured again.
  void SetFont(Vorlen::T2GUIFont* a_pFont) { m_pFont = a_pFont; }
  Vorlen::T2GUIFont* GetFont() const { return m_pFont; }
  void SetScale(Vorlen::TFLOAT a_fScale);
  Vorlen::TFLOAT GetScale() const { return m_fScale; }
  // With a_bFixedHeight the height is the one given and stays so.
  void SetSize(Vorlen::TFLOAT a_fWidth, Vorlen::TFLOAT a_fHeight, Vorlen::TBOOL a_bFixedHeight);
  void SetDimensionsDirty() { m_bHeightDirty = TTRUE; }
  void SetTextAlign(Vorlen::T2GUIFont::TextAlign a_eAlign) { m_eTextAlign = a_eAlign; }
  Vorlen::T2GUIFont::TextAlign GetTextAlign() const { return m_eTextAlign; }

  // Shadow.
  void SetShadow(Vorlen::TBOOL a_bEnabled, Vorlen::TUINT32 a_uiColour)
  {
    m_bShadowEnabled = a_bEnabled;
    m_uiShadowColour = a_uiColour;
  }
  void SetShadowEnabled(Vorlen::TBOOL a_bEnabled) { m_bShadowEnabled = a_bEnabled; }
  Vorlen::TBOOL IsShadowEnabled() const { return m_bShadowEnabled; }
  void SetShadowColour(Vorlen::TUINT32 a_uiColour) { m_uiShadowColour = a_uiColour; }
  Vorlen::TUINT32 GetShadowColour() const { return m_uiShadowColour; }
  // Both offsets times the scale in force at the call.
  void SetShadowOffset(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY);
  void SetShadowOffsetUnscaled(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY);
  Vorlen::TFLOAT GetShadowOffsetX() const { return m_fShadowOffsetX; }
  Vorlen::TFLOAT GetShadowOffsetY() const { return m_fShadowOffsetY; }
  // The shadow colour's alpha byte; its colour bytes stay.
  void SetShadowAlpha(Vorlen::TFLOAT a_fAlpha) override;

  // The font's line height, unscaled; 0 without a font.
  Vorlen::TFLOAT GetLineHeight() const;

  // The height is measured first when it changed: 0 without a font or text.
  void GetDimensions(Vorlen::TFLOAT& a_rWidth, Vorlen::TFLOAT& a_rHeight) const override;
  Vorlen::TFLOAT GetWidth() const override;
  Vorlen::TFLOAT GetHeight() const override;
  // The height is measured again.
  void SetWidth(Vorlen::TFLOAT a_fWidth) override;
  // Ignored: a box is sized only by its own setters.
  void SetDimensions(Vorlen::TFLOAT a_fWidth, Vorlen::TFLOAT a_fHeight) override;

  // The text, then the children over it; after them when the element was
  // set to render before its children.
  void Render() override;
  // The shadow pass and the text pass, centred on the element; nothing
  // without a font or a text. The callback goes to the font.
  void RenderText(Vorlen::T2GUIFont::t_CharCallback a_fnCallback);

private:
  // The text in m_oOwnText; null for null.
  const Vorlen::TWCHAR* KeepCopy(const Vorlen::TWCHAR* a_wszText);

  Vorlen::TBOOL m_bShadowEnabled;
  Vorlen::TFLOAT m_fShadowOffsetX;
  Vorlen::TFLOAT m_fShadowOffsetY;
  Vorlen::TUINT32 m_uiShadowColour;
  const Vorlen::TWCHAR* m_wszText;
  // The copy SetTextCopy keeps.
  Vorlen::TString16 m_oOwnText;
  Vorlen::T2GUIFont* m_pFont;
  Vorlen::TFLOAT m_fScale;
  Vorlen::T2GUIFont::TextAlign m_eTextAlign;
  mutable Vorlen::TBOOL m_bHeightDirty;
  Vorlen::TBOOL m_bFixedHeight;
};
