/*
 * Hands out ids for font names and builds TGUIFont objects from the engine's 2D GUI fonts. An id
 * is the name's index in m_aFonts, which only grows until the destructor empties it, so ids stay
 * valid for the factory's lifetime. Building a font needs a texture factory, which turns page
 * names into the texture ids stored in the glyphs.
 */
#include "Plugins/PGUI/PGUITRFontFactory.h"

#include <cstring>

#include "GUI/T2GUIFont.h"
#include "GUI/T2GUIFontManager.h"
#include "TGUI/TGUIFont.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUITextureFactory.h"

using namespace Vorlen;

TDEFINE_CLASS(PGUITRFontFactory, TGUIFontFactory, 0, 1)

PGUITRFontFactory::~PGUITRFontFactory()
{
  for (TINT32 i = 0; i < m_aFonts.Size(); i++) delete m_aFonts[i];
  m_aFonts.Clear();
}

TINT32 PGUITRFontFactory::GetFontID(const TPString8& a_rName)
{
  const TINT32 iFound = FindFontID(a_rName);
  if (iFound >= 0) return iFound;
  // Reached only when the search failed, so each name is held once.
  m_aFonts.Push(new TPString8(a_rName));
  return m_aFonts.Size() - 1;
}

TINT32 PGUITRFontFactory::FindFontID(const TPString8& a_rName)
{
  for (TINT32 i = 0; i < m_aFonts.Size(); i++)
    if (*m_aFonts[i] == a_rName) return i;
  return -1;
}

const TPString8& PGUITRFontFactory::GetFontName(TINT32 a_iID)
{
  // Static because a reference is returned, which must outlive the call.
  static const TPString8 s_oNone;
  return IsValidFont(a_iID) ? *m_aFonts[a_iID] : s_oNone;
}

TGUIFont* PGUITRFontFactory::CreateFontFromDefinition(const T2GUIFontDef* a_pDef, TUINT32 a_uiNumGlyphs, const TPString8& a_rName,
                                                     TGUITextureFactory* a_pTextures)
{
  if (!a_pDef || !a_pTextures) return TNULL;
  TGUIFont* pFont = new (std::nothrow) TGUIFont;
  if (!pFont) return TNULL;
  pFont->Initialise(a_rName, a_pDef->uiLineHeight, a_pDef->iCharacterSpacing);
  const TINT32 iNumPages = a_pDef->uiNumMaterials;
  TUINT16 auiPages[256];
  const char* szPage = a_pDef->szTextureNames;
  for (TINT32 p = 0; p < iNumPages; p++)
  {
    // Page names lie one after another, each ended by a zero byte, so stepping over a name and its
    // terminator reaches the next.
    auiPages[p] = szPage ? a_pTextures->GetTextureID(TPString8(szPage)) : TGUITextureFactory::NO_TEXTURE;
    if (szPage) szPage += strlen(szPage) + 1;
  }
  const TINT32* piIndices = a_pDef->piCharIndices;
  const T2GUIFontDefCharacterData* pGlyphs = a_pDef->pCharData;
  if (!piIndices || !pGlyphs) return pFont;
  for (TUINT32 c = a_pDef->uiFirstChar; c <= a_pDef->uiLastChar; c++)
  {
    const TINT32 iGlyph = piIndices[c - a_pDef->uiFirstChar];
    // With several pages the high byte of the character picks the page: 0x0141 is on page 1.
    const TINT32 iPage = iNumPages < 2 ? 0 : TINT32(c >> 8);
    if (iGlyph < 0 || TUINT32(iGlyph) >= a_uiNumGlyphs || iPage >= iNumPages) continue;
    const T2GUIFontDefCharacterData& rData = pGlyphs[iGlyph];
    TGUIFontGlyph* pGlyph = new TGUIFontGlyph(TUINT16(c));
    pGlyph->SetTextureID(auiPages[iPage]);
    pGlyph->SetRect(rData.uiTextureX, rData.uiTextureY, rData.uiWidth, rData.uiHeight);
    pGlyph->SetMetrics(rData.iVerticalOffset, rData.iLeftBearing, rData.iRightBearing);
    // An accepted glyph is left to the font; a refused one is still ours to delete.
    if (!pFont->AddGlyph(pGlyph)) delete pGlyph;
  }
  return pFont;
}

TGUIFont* PGUITRFontFactory::CreateFontFromEngineFont(TGUIManager* a_pManager, const TPString8& a_rName)
{
  TGUITextureFactory* pTextures = a_pManager ? a_pManager->GetTextureFactory() : TNULL;
  if (!pTextures) return TNULL;
  T2GUIFont* pEngineFont = T2GUIFontManager::FindFont(a_rName.GetString());
  if (!pEngineFont) return TNULL;
  TGUIFont* pFont = CreateFontFromDefinition(pEngineFont->GetFontDef(), pEngineFont->GetNumGlyphs(), a_rName, pTextures);
  // Released only after the definition has been read, and also when no font could be built.
  T2GUIFontManager::ReleaseFont(pEngineFont);
  if (pFont) a_pManager->AddFont(pFont);
  return pFont;
}
