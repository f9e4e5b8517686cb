// A debug renderer that keeps every call: the calls' names in order, the
// rectangles, glyphs and vertices handed over. The screen size and the
// projection (a function of the point) are set by the test.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Plugins/PDebug/PDebugRenderer.h"

namespace testsupport {

// Stands in for a real debug renderer in tests: each draw call appends its name to one shared list
// and copies its geometry into the list for its kind. The name list alone keeps the order across
// kinds, so the second "DrawLines" in it belongs to the second batch in m_aLines. A test sets the
// size and projection, runs the code that draws and then reads the public lists.
class TRecordingDebugRenderer : public PDebugRenderer
{
public:
  struct Rect
  {
    float x, y, width, height;
    Vorlen::TUINT32 colour;
  };
  // One line or triangle call with its own copy of the vertices, so the record stays good after
  // the caller reuses its array. The pull flag is false for 2D lines and triangles, whose calls do
  // not carry one.
  struct Batch
  {
    std::vector<PDebugVertex> vertices;
    bool depthTest;
    bool pull;
  };

  void FillRect(float a_fX, float a_fY, float a_fWidth, float a_fHeight, Vorlen::TUINT32 a_uiColour) override
  {
    m_aCalls.push_back("FillRect");
    m_aRects.push_back({a_fX, a_fY, a_fWidth, a_fHeight, a_uiColour});
  }
  void DrawGlyphs(const PDebugGlyph* a_pGlyphs, Vorlen::TINT32 a_iCount) override
  {
    m_aCalls.push_back("DrawGlyphs");
    // Glyphs of separate calls run together here; only m_aCalls tells how many calls there were.
    m_aGlyphs.insert(m_aGlyphs.end(), a_pGlyphs, a_pGlyphs + a_iCount);
  }
  void DrawLines2D(const PDebugVertex* a_pVertices, Vorlen::TINT32 a_iCount) override
  {
    m_aCalls.push_back("DrawLines2D");
    m_aLines2D.push_back({std::vector<PDebugVertex>(a_pVertices, a_pVertices + a_iCount), false, false});
  }
  void DrawLines(const PDebugVertex* a_pVertices, Vorlen::TINT32 a_iCount, Vorlen::TBOOL a_bDepthTest, Vorlen::TBOOL a_bPull) override
  {
    m_aCalls.push_back("DrawLines");
    m_aLines.push_back({std::vector<PDebugVertex>(a_pVertices, a_pVertices + a_iCount), a_bDepthTest, a_bPull});
  }
  void DrawTriangles(const PDebugVertex* a_pVertices, Vorlen::TINT32 a_iCount, Vorlen::TBOOL a_bDepthTest) override
  {
    m_aCalls.push_back("DrawTriangles");
    m_aTriangles.push_back({std::vector<PDebugVertex>(a_pVertices, a_pVertices + a_iCount), a_bDepthTest, false});
  }
  Vorlen::TINT32 GetScreenWidth() override { return m_iWidth; }
  Vorlen::TINT32 GetScreenHeight() override { return m_iHeight; }
  Vorlen::TBOOL ProjectToScreen(const Vorlen::TVector4& a_rPoint, float* a_pOutX, float* a_pOutY) override
  {
    m_aCalls.push_back("ProjectToScreen");
    // Until the test sets a projection, points count as not projectable and the outputs stay
    // unwritten, though the call is already recorded.
    if (!m_fnProject) return false;
    return m_fnProject(a_rPoint, a_pOutX, a_pOutY);
  }

  // The glyphs' characters as a text.
  std::string GlyphText() const
  {
    std::string oText;
    for (const PDebugGlyph& rGlyph : m_aGlyphs) oText += char(rGlyph.uiCharacter);
    return oText;
  }
  // Empties the records only; the screen size and the projection stay as the test set them.
  void Clear()
  {
    m_aCalls.clear();
    m_aRects.clear();
    m_aGlyphs.clear();
    m_aLines2D.clear();
    m_aLines.clear();
    m_aTriangles.clear();
  }

  Vorlen::TINT32 m_iWidth = 640;
  Vorlen::TINT32 m_iHeight = 480;
  std::function<bool(const Vorlen::TVector4&, float*, float*)> m_fnProject;
  std::vector<std::string> m_aCalls;
  std::vector<Rect> m_aRects;
  std::vector<PDebugGlyph> m_aGlyphs;
  std::vector<Batch> m_aLines2D;
  std::vector<Batch> m_aLines;
  std::vector<Batch> m_aTriangles;
};

}  // namespace testsupport
