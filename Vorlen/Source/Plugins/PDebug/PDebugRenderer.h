// The debug tools' drawing interface: the host program implements it and
// hands it to the tools at start-up; the debug text, windows, menu and the
// drawing queue draw only through it.
//
// Screen units run 0 to 1 across the screen, y downwards.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"

struct PDebugVertex
{
  Vorlen::TFLOAT x, y, z;
  Vorlen::TUINT32 uiColour;  // ARGB, alpha in the top byte
};
static_assert(sizeof(PDebugVertex) == 16);

// One glyph of the debug text.
struct PDebugGlyph
{
  Vorlen::TFLOAT fX;
  Vorlen::TFLOAT fY;
  Vorlen::TFLOAT fHalfWidth;
  Vorlen::TFLOAT fHalfHeight;
  Vorlen::TUINT32 uiColour;
  Vorlen::TUINT8 uiCharacter;
};
static_assert(sizeof(PDebugGlyph) == 24);

class PDebugRenderer
{
public:
  virtual ~PDebugRenderer() = default;
  // A screen rectangle: corner and size in screen units.
  virtual void FillRect(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TFLOAT a_fWidth, Vorlen::TFLOAT a_fHeight,
                        Vorlen::TUINT32 a_uiColour) = 0;
  // The frame's debug-text glyphs.
  virtual void DrawGlyphs(const PDebugGlyph* a_pGlyphs, Vorlen::TINT32 a_iCount) = 0;
  // Screen-space lines, vertices in pairs.
  virtual void DrawLines2D(const PDebugVertex* a_pVertices, Vorlen::TINT32 a_iCount) = 0;
  // World-space lines, vertices in pairs.
  virtual void DrawLines(const PDebugVertex* a_pVertices, Vorlen::TINT32 a_iCount, Vorlen::TBOOL a_bDepthTest,
                         Vorlen::TBOOL a_bPullTowardsCamera) = 0;
  // World-space triangles, vertices in triples.
  virtual void DrawTriangles(const PDebugVertex* a_pVertices, Vorlen::TINT32 a_iCount, Vorlen::TBOOL a_bDepthTest) = 0;
  // Pixels.
  virtual Vorlen::TINT32 GetScreenWidth() = 0;
  virtual Vorlen::TINT32 GetScreenHeight() = 0;
  // A world point in screen units; false when it cannot be projected.
  virtual Vorlen::TBOOL ProjectToScreen(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT* a_pOutX, Vorlen::TFLOAT* a_pOutY) = 0;
};

// The renderer the debug tools draw through; null when none is set.
void PDebug_SetRenderer(PDebugRenderer* a_pRenderer);
PDebugRenderer* PDebug_GetRenderer();
