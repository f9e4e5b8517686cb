// The game's debug renderer for the engine's debug tools: rectangles,
// screen lines and glyphs through the game GUI's renderer and Direct3D
// fonts (the glyphs after the GUI pass, above it), world lines and
// triangles through the line shader.
#pragma once

#include "Core/Types.h"
#include "Plugins/PDebug/PDebugRenderer.h"

namespace Vorlen {
class TDebugD3DTextFont;
}

class APrimeDebugRenderer : public PDebugRenderer
{
public:
  static constexpr Vorlen::TINT32 MAX_FONTS = 8;

  struct FontEntry
  {
    Vorlen::TINT32 iPixelHeight;
    Vorlen::TFLOAT fCharWidth;
    Vorlen::TDebugD3DTextFont* pFont;
  };

  APrimeDebugRenderer() = default;
  ~APrimeDebugRenderer() override;
  APrimeDebugRenderer(const APrimeDebugRenderer&) = delete;
  APrimeDebugRenderer& operator=(const APrimeDebugRenderer&) = delete;

  // Opens the overlay pass: false without the game GUI's top element and
  // renderer.
  Vorlen::TBOOL BeginOverlay();
  // Ends the GUI pass, then draws the collected glyphs.
  void EndOverlay();
  // The cached font of that pixel height (8 kept, the oldest evicted).
  Vorlen::TDebugD3DTextFont* GetFont(Vorlen::TINT32 a_iPixelHeight, Vorlen::TFLOAT* a_pOutCharWidth);
  void DrawPrimitives(const PDebugVertex* a_pVertices, Vorlen::TINT32 a_iCount, Vorlen::TBOOL a_bDepthTest, Vorlen::TBOOL a_bAsLines,
                      Vorlen::TBOOL a_bPullTowardsCamera);

  void FillRect(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TFLOAT a_fWidth, Vorlen::TFLOAT a_fHeight, Vorlen::TUINT32 a_uiColour) override;
  void DrawGlyphs(const PDebugGlyph* a_pGlyphs, Vorlen::TINT32 a_iCount) override;
  void DrawLines2D(const PDebugVertex* a_pVertices, Vorlen::TINT32 a_iCount) override;
  void DrawLines(const PDebugVertex* a_pVertices, Vorlen::TINT32 a_iCount, Vorlen::TBOOL a_bDepthTest, Vorlen::TBOOL a_bPullTowardsCamera) override;
  void DrawTriangles(const PDebugVertex* a_pVertices, Vorlen::TINT32 a_iCount, Vorlen::TBOOL a_bDepthTest) override;
  Vorlen::TINT32 GetScreenWidth() override;
  Vorlen::TINT32 GetScreenHeight() override;
  Vorlen::TBOOL ProjectToScreen(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT* a_pOutX, Vorlen::TFLOAT* a_pOutY) override;

  Vorlen::TINT32 GetNumFonts() const { return m_iNumFonts; }
  const FontEntry& GetFontEntry(Vorlen::TINT32 a_iIndex) const { return m_aFonts[a_iIndex]; }
  Vorlen::TBOOL IsInOverlay() const { return m_bInOverlay; }
  Vorlen::TINT32 GetNumGlyphs() const { return m_iNumGlyphs; }

private:
  void ToGUI(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TFLOAT& a_rOutX, Vorlen::TFLOAT& a_rOutY) const;
  static void ReleaseFont(Vorlen::TDebugD3DTextFont* a_pFont);

  FontEntry m_aFonts[MAX_FONTS] = {};
  Vorlen::TINT32 m_iNumFonts = 0;
  PDebugGlyph* m_pGlyphs = TNULL;
  Vorlen::TINT32 m_iNumGlyphs = 0;
  Vorlen::TINT32 m_iGlyphCapacity = 0;
  Vorlen::TBOOL m_bInOverlay = TFALSE;
  Vorlen::TFLOAT m_fGUIWidth = 0.0f;
  Vorlen::TFLOAT m_fGUIHeight = 0.0f;
};
