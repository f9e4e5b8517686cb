/*
 * Measures a wide string only when needed and draws it: the setters just mark the size stale, and
 * Render goes through GetDimensions before it centres the text.
 */
#include "GUI/T2GUIString.h"

#include <cfloat>

#include "GUI/AGUI2DrawnTexts.h"
#include "GUI/T2GUIFont.h"

namespace Vorlen {

void T2GUIString::GetDimensions(TFLOAT& a_rWidth, TFLOAT& a_rHeight) const
{
  if (m_bDimensionsDirty)
  {
    m_fWidth = 0.0f;
    m_fHeight = 0.0f;
    if (m_pFont && m_wszText)
    {
      m_fWidth = m_pFont->GetTextWidth(m_wszText, m_fScale);
      // FLT_MAX as the wrap width leaves line feeds as the only breaks; one scaled lines margin
      // comes off the wrapped height.
      if (m_wszText[0])
        m_fHeight = m_pFont->GetTextHeightWrapped(m_wszText, FLT_MAX, m_fScale) - m_pFont->GetLinesMargin() * m_fScale;
    }
    m_bDimensionsDirty = TFALSE;
  }
  a_rWidth = m_fWidth;
  a_rHeight = m_fHeight;
}

void T2GUIString::SetDimensions(TFLOAT, TFLOAT) {}

void T2GUIString::Render()
{
  if (!m_pFont || !m_wszText) return;
  TFLOAT fWidth, fHeight;
  GetDimensions(fWidth, fHeight);
  if (!m_wszText[0]) return;
  AGUI2DrawnTexts::Note(m_wszText, GetColour());
  const TVector2& rTranslation = GetTransform().GetTranslation();
  m_pFont->DrawTextSingleLine(m_wszText, rTranslation.x - fWidth * 0.5f, rTranslation.y - fHeight * 0.5f, GetColour(), m_fScale);
}

}  // namespace Vorlen
