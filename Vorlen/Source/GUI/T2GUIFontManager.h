// The fonts the GUI knows by name: every symbol of the open font file is a
// font definition named by the font. One file open at a time (opened again,
// it is counted), at most 16 fonts in all. All static.
#pragma once

#include "Core/Types.h"

namespace Vorlen {

class T2GUIFont;
class TKVZ;

// An open font file; free while its open count is 0.
struct T2GUIFontResource
{
  char* szFileName;
  TKVZ* pFile;
  TINT32 iOpenCount;
};

// A font of the open file; free while it has no resource.
struct T2GUIFontRef
{
  char* szName;
  T2GUIFont* pFont;
  T2GUIFontResource* pResource;
  TINT32 iUseCount;
};

class T2GUIFontManager
{
public:
  static constexpr TINT32 MAX_NUM_LOADED_FONTS = 1;
  static constexpr TINT32 MAX_NUM_FONT_REFS = 16;

  // A file already open (letter case ignored) is counted once more;
  // otherwise it is loaded and a font made of every symbol. False when no
  // entry is free or the file does not load.
  static TBOOL Open(const char* a_szFileName);
  // At the last close the file's fonts are deleted and the file closed.
  static void Close(const char* a_szFileName);
  // Letter case ignored; the use count is raised. Null when there is none.
  static T2GUIFont* FindFont(const char* a_szName);
  // Lowers the use count; null is ignored, a font of no entry is reported.
  static void ReleaseFont(T2GUIFont* a_pFont);
  static T2GUIFontRef* FindFontRef(const char* a_szName);
  static T2GUIFontResource* FindFontResource(const char* a_szFileName);
  static T2GUIFontRef* FindUnusedFontRef();
  static T2GUIFontResource* FindUnusedFontResource();
  // A font per symbol whose name no font has yet. A definition that does
  // not lie in the file, or has no page, is skipped with a log line; glyphs
  // past the file are left out of the font.
  static void CreateFontFromResource(T2GUIFontResource* a_pResource);
  static void DestroyFontRefs(T2GUIFontResource* a_pResource);

private:
  static T2GUIFontResource s_fontresources[MAX_NUM_LOADED_FONTS];
  static T2GUIFontRef s_fontrefs[MAX_NUM_FONT_REFS];
};

}  // namespace Vorlen
