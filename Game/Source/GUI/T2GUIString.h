// A text element: one wide string (not owned) in one font at one scale,
// sized to the text and drawn centred on the element, on one line.
#pragma once

#include "GUI/T2GUIElement.h"

namespace Vorlen {

class T2GUIFont;

class T2GUIString : public T2GUIElement
{
public:
  T2GUIString() : m_wszText(TNULL), m_pFont(TNULL), m_fScale(1.0f), m_bDimensionsDirty(TTRUE) {}

  // Each marks the size for measuring.
  void SetText(const TWCHAR* a_wszText)
  {
    m_wszText = a_wszText;
    m_bDimensionsDirty = TTRUE;
  }
  void SetFont(T2GUIFont* a_pFont)
  {
    m_pFont = a_pFont;
    m_bDimensionsDirty = TTRUE;
  }
  void SetScale(TFLOAT a_fScale)
  {
    m_fScale = a_fScale;
    m_bDimensionsDirty = TTRUE;
  }
  const TWCHAR* GetText() const { return m_wszText; }
  T2GUIFont* GetFont() const { return m_pFont; }
  TFLOAT GetScale() const { return m_fScale; }

  // The text's width, and its height with line feeds breaking lines (one
  // line is one line height); 0 x 0 without a font or a text.
  void GetDimensions(TFLOAT& a_rWidth, TFLOAT& a_rHeight) const override;
  // Nothing: the size follows from the text.
  void SetDimensions(TFLOAT a_fWidth, TFLOAT a_fHeight) override;
  // The whole text on one line, centred on the element's translation taken
  // once more (it counts twice relative to the parent). Children are not
  // drawn.
  void Render() override;

private:
  const TWCHAR* m_wszText;
  T2GUIFont* m_pFont;
  TFLOAT m_fScale;
  mutable TBOOL m_bDimensionsDirty;
};

}  // namespace Vorlen
