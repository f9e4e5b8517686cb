#include "GUI/AGUI2TextBox.h"

using namespace Vorlen;

void AGUI2TextBox::Create(T2GUIFont* a_pFont, TFLOAT a_fWidth)
{
  m_pFont = a_pFont;
  SetDimensions(a_fWidth, GetHeight());
}

void AGUI2TextBox::SetText(const TWCHAR* a_wszText)
{
  static const TWCHAR s_wszEmpty[] = {0};
  m_oText = a_wszText ? a_wszText : s_wszEmpty;
}

void AGUI2TextBox::SetTextAndFitWidth(const TWCHAR* a_wszText)
{
  SetText(a_wszText);
  const TFLOAT fWidth = m_pFont ? m_pFont->GetTextWidth(m_oText.GetString(), m_fScale) : 0.0f;
  SetDimensions(fWidth, GetHeight());
}
