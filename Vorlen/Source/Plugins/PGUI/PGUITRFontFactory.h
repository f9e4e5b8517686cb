// The plug-in's font factory: a stable index per font name, in the order
// the names were first asked for. It also builds the data-driven GUI's
// fonts from the engine's 2D GUI fonts of the same name.
#pragma once

#include "TGUI/TGUIFontFactory.h"
#include "Vorlen/TArray.h"

namespace Vorlen {
struct T2GUIFontDef;
class TGUIFont;
class TGUIManager;
class TGUITextureFactory;
}

class PGUITRDisplayContext;

class PGUITRFontFactory : public Vorlen::TGUIFontFactory
{
  TDECLARE_CLASS(PGUITRFontFactory, Vorlen::TGUIFontFactory)

public:
  PGUITRFontFactory() : m_aFonts(10, 0), m_pDisplayContext(TNULL) {}
  ~PGUITRFontFactory() override;

  Vorlen::TINT32 GetFontID(const Vorlen::TPString8& a_rName) override;
  Vorlen::TINT32 FindFontID(const Vorlen::TPString8& a_rName) override;
  const Vorlen::TPString8& GetFontName(Vorlen::TINT32 a_iID) override;
  virtual Vorlen::TBOOL IsValidFont(Vorlen::TINT32 a_iID) const { return a_iID >= 0 && a_iID < m_aFonts.Size(); }

  void SetDisplayContext(PGUITRDisplayContext* a_pContext) { m_pDisplayContext = a_pContext; }
  // The name at a valid index.
  const Vorlen::TPString8* GetFontEntry(Vorlen::TINT32 a_iID) const { return IsValidFont(a_iID) ? m_aFonts[a_iID] : TNULL; }
  Vorlen::TINT32 GetCount() const { return m_aFonts.Size(); }

  // The manager's font-creation callback: the engine font of the name as a
  // GUI font (added to the manager); null without a texture factory or an
  // engine font of that name.
  static Vorlen::TGUIFont* CreateFontFromEngineFont(Vorlen::TGUIManager* a_pManager, const Vorlen::TPString8& a_rName);
  // The GUI font of a font definition, its pages named through the texture
  // factory; glyphs on pages past the count, and glyph indices of
  // a_uiNumGlyphs and up, are left out.
  static Vorlen::TGUIFont* CreateFontFromDefinition(const Vorlen::T2GUIFontDef* a_pDef, Vorlen::TUINT32 a_uiNumGlyphs,
                                                    const Vorlen::TPString8& a_rName, Vorlen::TGUITextureFactory* a_pTextures);

private:
  Vorlen::TArray<Vorlen::TPString8*> m_aFonts;
  PGUITRDisplayContext* m_pDisplayContext;
};
