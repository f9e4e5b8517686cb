// An element that draws one quad of its size, with a material (none:
// untextured) and UV vectors usually taken from a texture section, then its
// children over it. UV vector 1 holds the (u, v) of the top-left and the
// top-right corner, UV vector 2 those of the bottom-right and the
// bottom-left; only the first pair of each reaches the renderer.
#pragma once

#include "GUI/T2GUIElement.h"
#include "Math/TVector4.h"

namespace Vorlen {

class T2GUIMaterial;
class T2GUITextureSection;

class T2GUIRectangle : public T2GUIElement
{
public:
  T2GUIRectangle() : m_pMaterial(TNULL), m_vUV1(0.0f, 0.0f, 1.0f, 0.0f), m_vUV2(1.0f, 1.0f, 0.0f, 1.0f) {}

  void Render() override;

  // The section's material and UVs; null: no material (UVs kept).
  void SetTextureSection(T2GUITextureSection* a_pSection);
  // The section's pixel size, then SetTextureSection.
  void SetTextureSectionAndSize(T2GUITextureSection* a_pSection);
  void SetUVs(const TVector2& a_rA, const TVector2& a_rB, const TVector2& a_rC, const TVector2& a_rD);
  void GetUVs(TVector2& a_rA, TVector2& a_rB, TVector2& a_rC, TVector2& a_rD) const;
  // Left and right texture edges exchanged.
  T2GUIRectangle& MirrorUVs();
  // Top and bottom texture edges exchanged.
  T2GUIRectangle& MirrorUVsVertically();

  T2GUIMaterial* GetMaterial() const { return m_pMaterial; }
  void SetMaterial(T2GUIMaterial* a_pMaterial) { m_pMaterial = a_pMaterial; }
  const TVector4& GetUV1() const { return m_vUV1; }
  const TVector4& GetUV2() const { return m_vUV2; }

private:
  T2GUIMaterial* m_pMaterial;
  TVector4 m_vUV1;
  TVector4 m_vUV2;
};

}  // namespace Vorlen
