// One character of a font: a texture section with the character code, a
// vertical offset and the space kept before and after it. Its advance is
// kernleft + width + kernright.
#pragma once

#include "TGUI/TGUITextureSection.h"

namespace Vorlen {

class TGUIFontGlyph : public TGUITextureSection
{
public:
  explicit TGUIFontGlyph(TUINT16 a_uiCode) : m_uiCode(a_uiCode), m_iVerticalOffset(0), m_iKernLeft(0), m_iKernRight(0) {}
  TGUIFontGlyph(const TGUIFontGlyph& a_rOther) = default;

  TGUITextureSection* Clone() const override { return new TGUIFontGlyph(*this); }

  TUINT16 GetCode() const { return m_uiCode; }
  TINT16 GetVerticalOffset() const { return m_iVerticalOffset; }
  TINT16 GetKernLeft() const { return m_iKernLeft; }
  TINT16 GetKernRight() const { return m_iKernRight; }
  TINT32 GetAdvance() const { return TINT32(m_iKernLeft) + TINT32(GetWidth()) + TINT32(m_iKernRight); }

  void SetTextureID(TUINT16 a_uiTextureID) { TGUITextureSection::SetTextureID(a_uiTextureID); }
  void SetName(const TPString8& a_rName) { TGUITextureSection::SetName(a_rName); }
  void SetRect(TUINT16 a_uiX, TUINT16 a_uiY, TUINT16 a_uiWidth, TUINT16 a_uiHeight) { TGUITextureSection::SetRect(a_uiX, a_uiY, a_uiWidth, a_uiHeight); }
  void SetMetrics(TINT16 a_iVerticalOffset, TINT16 a_iKernLeft, TINT16 a_iKernRight)
  {
    m_iVerticalOffset = a_iVerticalOffset;
    m_iKernLeft = a_iKernLeft;
    m_iKernRight = a_iKernRight;
  }

private:
  TUINT16 m_uiCode;
  TINT16 m_iVerticalOffset;
  TINT16 m_iKernLeft;
  TINT16 m_iKernRight;
};

}  // namespace Vorlen
