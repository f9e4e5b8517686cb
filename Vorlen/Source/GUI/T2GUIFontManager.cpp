/*
 * Loads font files and hands out their fonts by name from two fixed tables, one slot per open file
 * and one per font. Open loads a file once and counts further opens; CreateFontFromResource then
 * makes a font from each symbol that passes the checks and links it to its file's slot. The fonts
 * use definitions inside the loaded file, so the last Close destroys them before it frees the
 * file. FindFont and ReleaseFont only keep a use count, which Close does not consult: a font must
 * not be used after its file's last Close.
 */
#include "GUI/T2GUIFontManager.h"

#include "File/TKVZ.h"
#include "File/TKVZRange.h"
#include "GUI/T2GUIFont.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TUtil.h"

namespace Vorlen {

// Constant initialisation has both tables ready before any constructor of a global object runs.
constinit T2GUIFontResource T2GUIFontManager::s_fontresources[MAX_NUM_LOADED_FONTS] = {};
constinit T2GUIFontRef T2GUIFontManager::s_fontrefs[MAX_NUM_FONT_REFS] = {};

namespace T2GUIFontCheck {

// The definition's problem in the file, or null; a_ruiNumGlyphs receives how
// many glyph records lie in the file.
const char* Check(const TKVZ& a_rFile, const T2GUIFontDef* a_pDef, TUINT32& a_ruiNumGlyphs)
{
  const TKVZRange oRange(a_rFile);
  if (!oRange.ContainsRecords(a_pDef, 1)) return "the definition lies outside the file";
  if (a_pDef->uiNumMaterials == 0) return "it has no texture page";
  const char* szName = a_pDef->szTextureNames;
  for (TUINT32 i = 0; i < a_pDef->uiNumMaterials; i++)
  {
    // Checked before the length is taken, so the walk to the next name never reads past the file.
    if (!oRange.ContainsString(szName)) return "a texture name lies outside the file";
    szName += T2String8::Length(szName) + 1;
  }
  // Must precede the count below, which would wrap if the first code were larger. Codes 32 to 126
  // give 95 entries.
  if (a_pDef->uiFirstChar > a_pDef->uiLastChar) return "its first code is above its last";
  const TUINT32 uiNumCodes = TUINT32(a_pDef->uiLastChar) - a_pDef->uiFirstChar + 1;
  if (!oRange.ContainsRecords(a_pDef->piCharIndices.Get(), uiNumCodes)) return "the character index lies outside the file";

  // Stays -1 if every entry is negative; the font is then accepted with no glyphs.
  TINT32 iLargest = -1;
  for (TUINT32 i = 0; i < uiNumCodes; i++)
    if (a_pDef->piCharIndices.Get()[i] > iLargest) iLargest = a_pDef->piCharIndices.Get()[i];
  // The most records that lie in the file, up to the largest index used.
  TUINT32 uiLow = 0;
  TUINT32 uiHigh = iLargest < 0 ? 0 : TUINT32(iLargest) + 1;
  if (uiHigh > 0 && !oRange.ContainsRecords(a_pDef->pCharData.Get(), 1)) uiHigh = 0;
  while (uiLow < uiHigh)
  {
    // Rounded up, so that uiMiddle is above uiLow and each step narrows the range; rounded down, a
    // range of two neighbours would never end. With largest index 7 and 5 records in the file it
    // tries 4, 6 and 5 and ends at 5.
    const TUINT32 uiMiddle = uiLow + (uiHigh - uiLow + 1) / 2;
    if (oRange.ContainsRecords(a_pDef->pCharData.Get(), uiMiddle))
      uiLow = uiMiddle;
    else
      uiHigh = uiMiddle - 1;
  }
  // Too few records do not refuse the font: FindCharData treats indices from this count up as
  // having no glyph.
  a_ruiNumGlyphs = uiLow;
  return TNULL;
}

}  // namespace T2GUIFontCheck

TBOOL T2GUIFontManager::Open(const char* a_szFileName)
{
  if (!TVERIFY(a_szFileName != TNULL)) return TFALSE;
  if (T2GUIFontResource* pOpen = FindFontResource(a_szFileName))
  {
    // Each successful Open needs its own Close. File names are compared without regard to case.
    pOpen->iOpenCount++;
    return TTRUE;
  }
  T2GUIFontResource* pResource = FindUnusedFontResource();
  if (!TVERIFY_TEXT(pResource != TNULL, "pResource != TNULL", "TASSERT")) return TFALSE;

  TKVZ* pFile = new (std::nothrow) TKVZ;
  if (!pFile) return TFALSE;
  if (pFile->Load(TString8(a_szFileName), 0) != TKVZ::LOAD_OK)
  {
    TUtil::Log(TUtil::LogType_Error, "T2GUIFontManager: %s cannot be loaded\n", a_szFileName);
    delete pFile;
    return TFALSE;
  }
  pResource->szFileName = T2String8::CreateCopy(a_szFileName);
  if (!pResource->szFileName)
  {
    TUtil::Log(TUtil::LogType_Error, "T2GUIFontManager: %s cannot be loaded: out of memory\n", a_szFileName);
    delete pFile;
    return TFALSE;
  }
  // The slot counts as free until iOpenCount is set, so the failures above can return without
  // giving it back. File and name must be in place before the fonts are made, which read both.
  pResource->pFile = pFile;
  pResource->iOpenCount = 1;
  CreateFontFromResource(pResource);
  return TTRUE;
}

void T2GUIFontManager::Close(const char* a_szFileName)
{
  T2GUIFontResource* pResource = a_szFileName ? FindFontResource(a_szFileName) : TNULL;
  if (!pResource) return;
  // After two opens the first Close stops here and the fonts stay.
  if (--pResource->iOpenCount > 0) return;
  // Has to come before the file is deleted: a font's destructor reads the page count from its
  // definition in that file.
  DestroyFontRefs(pResource);
  delete pResource->pFile;
  delete[] pResource->szFileName;
  *pResource = T2GUIFontResource{};
}

void T2GUIFontManager::CreateFontFromResource(T2GUIFontResource* a_pResource)
{
  if (!TVERIFY(a_pResource != TNULL && a_pResource->pFile != TNULL)) return;
  const TKVZ& rFile = *a_pResource->pFile;
  for (TUINT32 i = 0; i < rFile.GetNumSymbols(); i++)
  {
    const TKVZ::TKVZSymbol* pSymbol = rFile.GetSymbol(TINT32(i));
    const char* szName = rFile.GetSymbolName(pSymbol);
    // The first font with a name keeps it; a later one, from this file or another, is skipped,
    // which also keeps FindFontRef unambiguous.
    if (!szName || FindFontRef(szName)) continue;

    T2GUIFontDef* pDef = static_cast<T2GUIFontDef*>(rFile.GetSymbolAddress(*pSymbol));
    TUINT32 uiNumGlyphs = 0;
    // Nothing in the definition is used before this check, and a bad one costs only its own font.
    if (const char* szProblem = T2GUIFontCheck::Check(rFile, pDef, uiNumGlyphs))
    {
      TUtil::Log(TUtil::LogType_Error, "T2GUIFontManager: the font %s of %s is not made: %s\n", szName, a_pResource->szFileName, szProblem);
      continue;
    }

    T2GUIFontRef* pFontRef = FindUnusedFontRef();
    // With the table full the remaining symbols are given up, though the file stays open with the
    // fonts made so far.
    if (!TVERIFY_TEXT(pFontRef != TNULL, "pFontRef != TNULL", "TASSERT")) return;
    T2GUIFont* pFont = new (std::nothrow) T2GUIFont;
    char* szNameCopy = pFont && pFont->Create(pDef, uiNumGlyphs) ? T2String8::CreateCopy(szName) : TNULL;
    if (!szNameCopy)
    {
      // Covers each of the three failures; pFont may be null, or already hold materials, which its
      // destructor releases. The slot has not been filled yet, so the next symbol can take it.
      delete pFont;
      TUtil::Log(TUtil::LogType_Error, "T2GUIFontManager: the font %s of %s is not made: out of memory\n", szName, a_pResource->szFileName);
      continue;
    }
    pFontRef->szName = szNameCopy;
    pFontRef->pFont = pFont;
    pFontRef->pResource = a_pResource;
  }
}

void T2GUIFontManager::DestroyFontRefs(T2GUIFontResource* a_pResource)
{
  for (T2GUIFontRef& rRef : s_fontrefs)
  {
    if (!a_pResource || rRef.pResource != a_pResource) continue;
    delete rRef.pFont;
    delete[] rRef.szName;
    // Clearing pResource is what frees the slot for FindUnusedFontRef.
    rRef = T2GUIFontRef{};
  }
}

T2GUIFont* T2GUIFontManager::FindFont(const char* a_szName)
{
  T2GUIFontRef* pRef = FindFontRef(a_szName);
  if (!pRef) return TNULL;
  // Callers share the one font object and pair this with ReleaseFont.
  pRef->iUseCount++;
  return pRef->pFont;
}

void T2GUIFontManager::ReleaseFont(T2GUIFont* a_pFont)
{
  if (!a_pFont) return;
  for (T2GUIFontRef& rRef : s_fontrefs)
  {
    if (rRef.pResource && rRef.pFont == a_pFont)
    {
      // Reaching 0 destroys nothing; the font lives until its file is closed.
      rRef.iUseCount--;
      return;
    }
  }
  // A clone ends up here as well, since the table holds only the fonts made from files.
  TASSERT_TEXT(TFALSE, "TFALSE && \"T2GUIFontManager::ReleaseFont: unknown font\"", "TASSERT");
}

T2GUIFontRef* T2GUIFontManager::FindFontRef(const char* a_szName)
{
  if (!a_szName) return TNULL;
  for (T2GUIFontRef& rRef : s_fontrefs)
    if (rRef.pResource && T2String8::CompareNoCase(rRef.szName, a_szName) == 0) return &rRef;
  return TNULL;
}

T2GUIFontResource* T2GUIFontManager::FindFontResource(const char* a_szFileName)
{
  if (!a_szFileName) return TNULL;
  for (T2GUIFontResource& rResource : s_fontresources)
    if (rResource.iOpenCount > 0 && T2String8::CompareNoCase(rResource.szFileName, a_szFileName) == 0) return &rResource;
  return TNULL;
}

T2GUIFontRef* T2GUIFontManager::FindUnusedFontRef()
{
  for (T2GUIFontRef& rRef : s_fontrefs)
    if (!rRef.pResource) return &rRef;
  return TNULL;
}

T2GUIFontResource* T2GUIFontManager::FindUnusedFontResource()
{
  for (T2GUIFontResource& rResource : s_fontresources)
    if (rResource.iOpenCount == 0) return &rResource;
  return TNULL;
}

}  // namespace Vorlen
