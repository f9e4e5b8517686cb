// A named pixel rectangle of a named texture, as a 60-byte record read in
// place from the section table's resource file. The name pointers are
// relocated by the loader; the material pointer (an engine-heap material)
// and the two UV vectors are filled at run time.
#pragma once

#include "Core/TPtr32.h"
#include "Math/TVector4.h"

namespace Vorlen {

class T2GUIMaterial;

class T2GUITextureSection
{
public:
  const char* GetName() const { return m_szName; }
  const char* GetTextureName() const { return m_szTextureName; }
  T2GUIMaterial* GetMaterial() const { return m_pMaterial; }
  void SetMaterial(T2GUIMaterial* a_pMaterial) { m_pMaterial = a_pMaterial; }
  // UV vector 1: (u, v) of the top-left and the top-right corner; UV vector
  // 2: the bottom-right and the bottom-left corner.
  TVector4 GetUV1() const { return TVector4(m_afUV1); }
  TVector4 GetUV2() const { return TVector4(m_afUV2); }
  TINT32 GetLeft() const { return m_iLeft; }
  TINT32 GetTop() const { return m_iTop; }
  TINT32 GetRight() const { return m_iRight; }
  TINT32 GetBottom() const { return m_iBottom; }
  // |right - left| and |bottom - top|.
  TFLOAT GetWidth() const;
  TFLOAT GetHeight() const;
  // The UVs of the rectangle in a texture of that size, upright.
  void UpdateUVs(TFLOAT a_fTextureWidth, TFLOAT a_fTextureHeight);

private:
  friend class T2GUITextureSectionManager;

  TPtr32<const char> m_szName;
  TPtr32<const char> m_szTextureName;
  TINT32 m_iLeft;
  TINT32 m_iTop;
  TINT32 m_iRight;
  TINT32 m_iBottom;
  TPtr32<T2GUIMaterial> m_pMaterial;
  TFLOAT m_afUV1[4];
  TFLOAT m_afUV2[4];
};

}  // namespace Vorlen
