/*
 * Stores a texture ID, a name, a rectangle and a packed flag word, and copies, compares and
 * overwrites them. The full constructor and Set pack the flags through one helper, so equal
 * arguments give equal words. The rectangle is also reached through virtual methods that take a
 * frame or a time, which the versions here ignore. List links take no part in copying, assignment
 * or comparison.
 */
#include "TGUI/TGUITextureSection.h"

namespace Vorlen {

TDEFINE_CLASS(TGUITextureSection, TObject, 0, 1)

namespace texturesection {

// Rotation keeps its two low bits, so 5 quarter turns count as 1. Rotation 5 with both flips set
// and reserved clear gives 0x1 | 0x8 | 0x10 = 0x19. An argument of 2 leaves its flag clear.
TUINT32 SectionFlags(TUINT32 a_uiRotation, TUINT32 a_uiReserved, TUINT32 a_uiFlipX, TUINT32 a_uiFlipY)
{
  // Each flag is its argument's low bit.
  return (a_uiRotation & TGUITextureSection::FLAG_ROTATION) | ((a_uiReserved & 1u) ? TGUITextureSection::FLAG_RESERVED : 0) |
         ((a_uiFlipX & 1u) ? TGUITextureSection::FLAG_FLIP_X : 0) | ((a_uiFlipY & 1u) ? TGUITextureSection::FLAG_FLIP_Y : 0);
}

}  // namespace texturesection

TGUITextureSection::TGUITextureSection() : m_uiTextureID(0xFFFF), m_uiX(0), m_uiY(0), m_uiWidth(0), m_uiHeight(0), m_uiFlags(0) {}

TGUITextureSection::TGUITextureSection(TUINT16 a_uiTextureID, const TPString8& a_rName, TUINT16 a_uiX, TUINT16 a_uiY, TUINT16 a_uiWidth,
                                       TUINT16 a_uiHeight, TUINT32 a_uiRotation, TUINT32 a_uiReserved, TUINT32 a_uiFlipX, TUINT32 a_uiFlipY)
    : m_uiTextureID(a_uiTextureID),
      m_oName(a_rName),
      m_uiX(a_uiX),
      m_uiY(a_uiY),
      m_uiWidth(a_uiWidth),
      m_uiHeight(a_uiHeight),
      m_uiFlags(texturesection::SectionFlags(a_uiRotation, a_uiReserved, a_uiFlipX, a_uiFlipY))
{
}

// The node base is default-constructed instead of copied, because copied links would point into a
// list that does not know the new section.
TGUITextureSection::TGUITextureSection(const TGUITextureSection& a_rOther)
    : TObject(a_rOther),
      TNodeList<TGUITextureSection>::TNode(),
      m_uiTextureID(a_rOther.m_uiTextureID),
      m_oName(a_rOther.m_oName),
      m_uiX(a_rOther.m_uiX),
      m_uiY(a_rOther.m_uiY),
      m_uiWidth(a_rOther.m_uiWidth),
      m_uiHeight(a_rOther.m_uiHeight),
      m_uiFlags(a_rOther.m_uiFlags)
{
}

TGUITextureSection& TGUITextureSection::operator=(const TGUITextureSection& a_rOther)
{
  // The node base is left alone, so a linked section keeps its place in its list while its
  // contents change.
  m_uiTextureID = a_rOther.m_uiTextureID;
  m_oName = a_rOther.m_oName;
  m_uiX = a_rOther.m_uiX;
  m_uiY = a_rOther.m_uiY;
  m_uiWidth = a_rOther.m_uiWidth;
  m_uiHeight = a_rOther.m_uiHeight;
  m_uiFlags = a_rOther.m_uiFlags;
  return *this;
}

TGUITextureSection* TGUITextureSection::Clone() const
{
  return new TGUITextureSection(*this);
}

void TGUITextureSection::GetFrameRect(TUINT16& a_rX, TUINT16& a_rY, TUINT16& a_rWidth, TUINT16& a_rHeight, TINT32) const
{
  a_rX = m_uiX;
  a_rY = m_uiY;
  a_rWidth = m_uiWidth;
  a_rHeight = m_uiHeight;
}

void TGUITextureSection::GetRect(TUINT16& a_rX, TUINT16& a_rY, TUINT16& a_rWidth, TUINT16& a_rHeight, TFLOAT) const
{
  // The qualified call bypasses virtual dispatch: overriding GetFrameRect alone does not change
  // what GetRect returns.
  TGUITextureSection::GetFrameRect(a_rX, a_rY, a_rWidth, a_rHeight, 0);
}

void TGUITextureSection::SetFrameRect(TUINT16 a_uiX, TUINT16 a_uiY, TUINT16 a_uiWidth, TUINT16 a_uiHeight, TINT32)
{
  SetRect(a_uiX, a_uiY, a_uiWidth, a_uiHeight);
}

void TGUITextureSection::SetRect(TUINT16 a_uiX, TUINT16 a_uiY, TUINT16 a_uiWidth, TUINT16 a_uiHeight)
{
  m_uiX = a_uiX;
  m_uiY = a_uiY;
  m_uiWidth = a_uiWidth;
  m_uiHeight = a_uiHeight;
}

void TGUITextureSection::Set(TUINT16 a_uiTextureID, const TPString8& a_rName, TUINT16 a_uiX, TUINT16 a_uiY, TUINT16 a_uiWidth,
                             TUINT16 a_uiHeight, TUINT32 a_uiRotation, TUINT32 a_uiReserved, TUINT32 a_uiFlipX, TUINT32 a_uiFlipY)
{
  m_uiTextureID = a_uiTextureID;
  m_oName = a_rName;
  SetRect(a_uiX, a_uiY, a_uiWidth, a_uiHeight);
  m_uiFlags = texturesection::SectionFlags(a_uiRotation, a_uiReserved, a_uiFlipX, a_uiFlipY);
}

TBOOL TGUITextureSection::operator==(const TGUITextureSection& a_rOther) const
{
  return m_uiTextureID == a_rOther.m_uiTextureID && m_oName == a_rOther.m_oName && m_uiX == a_rOther.m_uiX && m_uiY == a_rOther.m_uiY &&
         m_uiWidth == a_rOther.m_uiWidth && m_uiHeight == a_rOther.m_uiHeight && m_uiFlags == a_rOther.m_uiFlags;
}

}  // namespace Vorlen
