/*
 * Holds a strip's vertex and UV arrays, draws them and measures their box. Create must come before
 * the arrays are filled through GetVertices and GetUVs. GetDimensions caches its result, so code
 * that moves vertices must call InvalidateDimensions.
 */
#include "GUI/T2GUIPolygon.h"

#include "GUI/T2GUI.h"
#include "GUI/T2GUIRenderer.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

T2GUIPolygon::~T2GUIPolygon()
{
  delete[] m_pVertices;
  delete[] m_pUVs;
}

void T2GUIPolygon::Create(TUINT32 a_uiCount)
{
  if (!TVERIFY_TEXT(m_pVertices == TNULL, "m_pVertices == TNULL", "TASSERT")) return;
  if (!TVERIFY_TEXT(m_pUVs == TNULL, "m_pUVs == TNULL", "TASSERT")) return;
  m_pVertices = new TVector2[a_uiCount];
  m_pUVs = new TVector2[a_uiCount];
  m_uiNumVertices = a_uiCount;
  m_bDimensionsValid = TFALSE;
}

void T2GUIPolygon::Render()
{
  if (T2GUIRenderer* pRenderer = T2GUI::GetRenderer())
  {
    pRenderer->SetMaterial(m_pMaterial);
    pRenderer->SetColour(GetColour());
    pRenderer->RenderTriStrip(m_pVertices, m_pUVs, m_uiNumVertices);
  }
  // Outside the renderer test, so the base Render runs even when there is nothing to draw with.
  T2GUIElement::Render();
}

void T2GUIPolygon::GetDimensions(TFLOAT& a_rWidth, TFLOAT& a_rHeight) const
{
  if (!m_bDimensionsValid)
  {
    TFLOAT fMinX = 0.0f, fMinY = 0.0f, fMaxX = 0.0f, fMaxY = 0.0f;
    for (TUINT32 i = 0; i < m_uiNumVertices; i++)
    {
      const TVector2& rVertex = m_pVertices[i];
      // The first vertex seeds all four bounds, so the zeros above count only for an empty
      // polygon. X values 3, -1 and 5 give a width of 6.
      if (i == 0 || rVertex.x < fMinX) fMinX = rVertex.x;
      if (i == 0 || rVertex.x > fMaxX) fMaxX = rVertex.x;
      if (i == 0 || rVertex.y < fMinY) fMinY = rVertex.y;
      if (i == 0 || rVertex.y > fMaxY) fMaxY = rVertex.y;
    }
    m_fWidth = fMaxX - fMinX;
    m_fHeight = fMaxY - fMinY;
    m_bDimensionsValid = TTRUE;
  }
  a_rWidth = m_fWidth;
  a_rHeight = m_fHeight;
}

void T2GUIPolygon::SetDimensions(TFLOAT, TFLOAT) {}

}  // namespace Vorlen
