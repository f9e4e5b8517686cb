// A GUI element showing a line of wide text in a font at a scale.
// Least version: only what its callers need so far.
#pragma once

#include "GUI/T2GUIElement.h"
#include "GUI/T2GUIFont.h"
#include "Vorlen/TString16.h"

class AGUI2TextBox : public Vorlen::T2GUIElement
{
public:
  AGUI2TextBox() : m_pFont(TNULL), m_fScale(1.0f) {}

  // The font (null: none yet) and the box's width.
  void Create(Vorlen::T2GUIFont* a_pFont, Vorlen::TFLOAT a_fWidth);
  void SetScale(Vorlen::TFLOAT a_fScale) { m_fScale = a_fScale; }
  // Null sets the empty text.
  void SetText(const Vorlen::TWCHAR* a_wszText);
  // Sets the text and makes the box as wide as the text.
  void SetTextAndFitWidth(const Vorlen::TWCHAR* a_wszText);

  Vorlen::T2GUIFont* GetFont() const { return m_pFont; }
  Vorlen::TFLOAT GetScale() const { return m_fScale; }
  const Vorlen::TString16& GetText() const { return m_oText; }

  // A shadow of the colour behind the text, its alpha and its offset.
  void SetShadow(Vorlen::TBOOL a_bShadow, Vorlen::TUINT32 a_uiColour)
  {
    m_bShadow = a_bShadow;
    m_uiShadowColour = a_uiColour;
  }
  void SetShadowAlpha(Vorlen::TFLOAT a_fAlpha) override { m_fShadowAlpha = a_fAlpha; }
  void SetShadowOffset(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY)
  {
    m_fShadowOffsetX = a_fX;
    m_fShadowOffsetY = a_fY;
  }
  Vorlen::TBOOL HasShadow() const { return m_bShadow; }
  Vorlen::TUINT32 GetShadowColour() const { return m_uiShadowColour; }

private:
  Vorlen::T2GUIFont* m_pFont;
  Vorlen::TFLOAT m_fScale;
  Vorlen::TString16 m_oText;
  Vorlen::TBOOL m_bShadow = TFALSE;
  Vorlen::TUINT32 m_uiShadowColour = 0;
  Vorlen::TFLOAT m_fShadowAlpha = 1.0f;
  Vorlen::TFLOAT m_fShadowOffsetX = 0.0f;
  Vorlen::TFLOAT m_fShadowOffsetY = 0.0f;
};
