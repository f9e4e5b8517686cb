// A GUI font, and the fonts the GUI knows by name. No glyphs are loaded yet:
// text has no width.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"

namespace Vorlen {

class T2GUIFont
{
public:
  explicit T2GUIFont(const char* a_szName) : m_szName(a_szName), m_pNext(TNULL) {}

  const char* GetName() const { return m_szName; }
  // The width of the text at the scale.
  TFLOAT GetTextWidth(const TWCHAR* a_wszText, TFLOAT a_fScale) const;

private:
  friend class T2GUIFontManager;

  const char* m_szName;
  T2GUIFont* m_pNext;
};

class T2GUIFontManager
{
public:
  // Null when no font of that name is loaded.
  static T2GUIFont* FindFont(const char* a_szName);

  static void AddFont(T2GUIFont* a_pFont);
  static void RemoveFont(T2GUIFont* a_pFont);

private:
  static T2GUIFont* ms_pFonts;
};

}  // namespace Vorlen
