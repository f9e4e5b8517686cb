/*
 * Turns a section's pixel edges into a size and into texture coordinates. The size needs only the
 * record, while the UVs need the texture's size and so wait until the texture is known.
 */
#include "GUI/T2GUITextureSection.h"

#include <cstddef>

namespace Vorlen {

namespace T2GUITextureSectionSize {

TFLOAT Extent(TINT32 a_iFrom, TINT32 a_iTo)
{
  // Widened to 64 bits so that extreme edges cannot overflow; edges 40 and 10 give 30.
  const TINT64 iExtent = TINT64(a_iTo) - TINT64(a_iFrom);
  return TFLOAT(iExtent < 0 ? -iExtent : iExtent);
}

}  // namespace T2GUITextureSectionSize

TFLOAT T2GUITextureSection::GetWidth() const
{
  return T2GUITextureSectionSize::Extent(m_iLeft, m_iRight);
}

TFLOAT T2GUITextureSection::GetHeight() const
{
  return T2GUITextureSectionSize::Extent(m_iTop, m_iBottom);
}

void T2GUITextureSection::UpdateUVs(TFLOAT a_fTextureWidth, TFLOAT a_fTextureHeight)
{
  // The record as the file lays it out.
  static_assert(sizeof(T2GUITextureSection) == 60 && alignof(T2GUITextureSection) == 4);
  // These checks stand in a member function because the fields they name are private.
  static_assert(offsetof(T2GUITextureSection, m_szTextureName) == 4 && offsetof(T2GUITextureSection, m_iLeft) == 8 &&
                offsetof(T2GUITextureSection, m_iBottom) == 20 && offsetof(T2GUITextureSection, m_pMaterial) == 24 &&
                offsetof(T2GUITextureSection, m_afUV1) == 28 && offsetof(T2GUITextureSection, m_afUV2) == 44);
  // Both sizes must be non-zero. A left edge of 64 in a texture 256 wide gives 0.25.
  const TFLOAT fLeft = TFLOAT(m_iLeft) / a_fTextureWidth;
  const TFLOAT fRight = TFLOAT(m_iRight) / a_fTextureWidth;
  const TFLOAT fTop = TFLOAT(m_iTop) / a_fTextureHeight;
  const TFLOAT fBottom = TFLOAT(m_iBottom) / a_fTextureHeight;
  m_afUV1[0] = fLeft;
  m_afUV1[1] = fTop;
  m_afUV1[2] = fRight;
  m_afUV1[3] = fTop;
  m_afUV2[0] = fRight;
  m_afUV2[1] = fBottom;
  m_afUV2[2] = fLeft;
  m_afUV2[3] = fBottom;
}

}  // namespace Vorlen
