#include "GUI/T2GUIFont.h"

#include <cstring>

namespace Vorlen {

constinit T2GUIFont* T2GUIFontManager::ms_pFonts = TNULL;

TFLOAT T2GUIFont::GetTextWidth(const TWCHAR*, TFLOAT) const
{
  return 0.0f;
}

T2GUIFont* T2GUIFontManager::FindFont(const char* a_szName)
{
  if (!a_szName) return TNULL;
  for (T2GUIFont* pFont = ms_pFonts; pFont; pFont = pFont->m_pNext)
    if (pFont->m_szName && strcmp(pFont->m_szName, a_szName) == 0) return pFont;
  return TNULL;
}

void T2GUIFontManager::AddFont(T2GUIFont* a_pFont)
{
  if (!a_pFont) return;
  for (T2GUIFont* pFont = ms_pFonts; pFont; pFont = pFont->m_pNext)
    if (pFont == a_pFont) return;
  a_pFont->m_pNext = ms_pFonts;
  ms_pFonts = a_pFont;
}

void T2GUIFontManager::RemoveFont(T2GUIFont* a_pFont)
{
  for (T2GUIFont** ppFont = &ms_pFonts; *ppFont; ppFont = &(*ppFont)->m_pNext)
  {
    if (*ppFont == a_pFont)
    {
      *ppFont = a_pFont->m_pNext;
      a_pFont->m_pNext = TNULL;
      return;
    }
  }
}

}  // namespace Vorlen
