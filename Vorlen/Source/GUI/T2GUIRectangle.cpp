/*
 * Draws a quad centred on the element's origin and keeps the material and corner UVs it is drawn
 * with. Those come from a texture section or from the setters, and Render passes them on
 * unchanged. The mirror methods only reorder the stored UVs and return the rectangle, so calls can
 * be chained.
 */
#include "GUI/T2GUIRectangle.h"

#include "GUI/T2GUI.h"
#include "GUI/T2GUIRenderer.h"
#include "GUI/T2GUITextureSection.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

void T2GUIRectangle::Render()
{
  if (T2GUIRenderer* pRenderer = T2GUI::GetRenderer())
  {
    pRenderer->SetMaterial(m_pMaterial);
    pRenderer->SetColour(GetColour());
    if (IsInFront()) pRenderer->ResetZCoordinate();
    // The origin is the middle of the quad: a size of 100 by 40 runs from (-50, -20) to (50, 20).
    const TVector2 vMin(-m_fWidth * 0.5f, -m_fHeight * 0.5f);
    const TVector2 vMax(vMin.x + m_fWidth, vMin.y + m_fHeight);
    pRenderer->RenderRectangle(vMin, vMax, TVector2(m_vUV1.x, m_vUV1.y), TVector2(m_vUV2.x, m_vUV2.y));
  }
  T2GUIElement::Render();
}

void T2GUIRectangle::SetTextureSection(T2GUITextureSection* a_pSection)
{
  if (!a_pSection)
  {
    m_pMaterial = TNULL;
    return;
  }
  m_pMaterial = a_pSection->GetMaterial();
  m_vUV1 = a_pSection->GetUV1();
  m_vUV2 = a_pSection->GetUV2();
}

void T2GUIRectangle::SetTextureSectionAndSize(T2GUITextureSection* a_pSection)
{
  if (!TVERIFY(a_pSection != TNULL)) return;
  SetDimensions(a_pSection->GetWidth(), a_pSection->GetHeight());
  SetTextureSection(a_pSection);
}

void T2GUIRectangle::SetUVs(const TVector2& a_rA, const TVector2& a_rB, const TVector2& a_rC, const TVector2& a_rD)
{
  m_vUV1 = TVector4(a_rA.x, a_rA.y, a_rB.x, a_rB.y);
  m_vUV2 = TVector4(a_rC.x, a_rC.y, a_rD.x, a_rD.y);
}

void T2GUIRectangle::GetUVs(TVector2& a_rA, TVector2& a_rB, TVector2& a_rC, TVector2& a_rD) const
{
  a_rA.Set(m_vUV1.x, m_vUV1.y);
  a_rB.Set(m_vUV1.z, m_vUV1.w);
  a_rC.Set(m_vUV2.x, m_vUV2.y);
  a_rD.Set(m_vUV2.z, m_vUV2.w);
}

T2GUIRectangle& T2GUIRectangle::MirrorUVs()
{
  m_vUV1 = TVector4(m_vUV1.z, m_vUV1.w, m_vUV1.x, m_vUV1.y);
  m_vUV2 = TVector4(m_vUV2.z, m_vUV2.w, m_vUV2.x, m_vUV2.y);
  return *this;
}

T2GUIRectangle& T2GUIRectangle::MirrorUVsVertically()
{
  const TVector4 vUV1 = m_vUV1;
  // Corners change rows and also places within the vector: top-left takes the old bottom-left,
  // bottom-right the old top-right. The copy is needed because m_vUV1 is overwritten first.
  m_vUV1 = TVector4(m_vUV2.z, m_vUV2.w, m_vUV2.x, m_vUV2.y);
  m_vUV2 = TVector4(vUV1.z, vUV1.w, vUV1.x, vUV1.y);
  return *this;
}

}  // namespace Vorlen
