// A font found by name for the length of a scope: the font manager's use
// count is raised while it lives and lowered again at its end. Text boxes
// keep the font pointer; the font lives while its file is open.
//
//   AGUI2FontUse oFont("Rekord26");
//   m_oTitle.Create(oFont, oFont ? oFont->GetTextWidth(wszText, 1.0f) : 0.0f);
#pragma once

#include "GUI/T2GUIFontManager.h"

class AGUI2FontUse
{
public:
  explicit AGUI2FontUse(const char* a_szName) : m_pFont(Vorlen::T2GUIFontManager::FindFont(a_szName)) {}
  ~AGUI2FontUse() { Vorlen::T2GUIFontManager::ReleaseFont(m_pFont); }

  AGUI2FontUse(const AGUI2FontUse&) = delete;
  AGUI2FontUse& operator=(const AGUI2FontUse&) = delete;

  // Null when the font is not loaded.
  Vorlen::T2GUIFont* Get() const { return m_pFont; }
  operator Vorlen::T2GUIFont*() const { return m_pFont; }
  Vorlen::T2GUIFont* operator->() const { return m_pFont; }

private:
  Vorlen::T2GUIFont* m_pFont;
};
