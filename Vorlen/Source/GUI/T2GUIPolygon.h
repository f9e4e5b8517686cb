// An element that draws a textured triangle strip of its own vertices (local
// space) and UVs, in its colour, then its children. Its size is the
// vertices' bounding box, measured again after InvalidateDimensions.
#pragma once

#include "GUI/T2GUIElement.h"

namespace Vorlen {

class T2GUIMaterial;

class T2GUIPolygon : public T2GUIElement
{
public:
  T2GUIPolygon() : m_pMaterial(TNULL), m_uiNumVertices(0), m_pVertices(TNULL), m_pUVs(TNULL), m_bDimensionsValid(TFALSE) {}
  // Frees both arrays.
  ~T2GUIPolygon() override;

  // Room for a_uiCount vertices and UVs (contents unset), once per polygon;
  // a second call is reported and refused.
  void Create(TUINT32 a_uiCount);
  TVector2* GetVertices() const { return m_pVertices; }
  TVector2* GetUVs() const { return m_pUVs; }
  TUINT32 GetNumVertices() const { return m_uiNumVertices; }
  void SetMaterial(T2GUIMaterial* a_pMaterial) { m_pMaterial = a_pMaterial; }
  T2GUIMaterial* GetMaterial() const { return m_pMaterial; }
  // The vertices changed: the size is measured again when next asked.
  void InvalidateDimensions() { m_bDimensionsValid = TFALSE; }

  void Render() override;
  void GetDimensions(TFLOAT& a_rWidth, TFLOAT& a_rHeight) const override;
  // Nothing: the size follows from the vertices.
  void SetDimensions(TFLOAT a_fWidth, TFLOAT a_fHeight) override;

private:
  T2GUIMaterial* m_pMaterial;
  TUINT32 m_uiNumVertices;
  TVector2* m_pVertices;
  TVector2* m_pUVs;
  mutable TBOOL m_bDimensionsValid;
};

}  // namespace Vorlen
