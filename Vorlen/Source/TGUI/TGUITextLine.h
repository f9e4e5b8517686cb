// One laid-out line of text with its own copy of the characters, and the
// list of a text's lines, which owns them.
#pragma once

#include "Vorlen/TColor.h"
#include "Vorlen/TNodeList.h"
#include "Vorlen/TString16.h"

namespace Vorlen {

class TGUIFont;

class TGUITextLine : public TNodeList<TGUITextLine>::TNode
{
public:
  // Alignments.
  static constexpr TINT32 ALIGN_CENTRE = 0;
  static constexpr TINT32 ALIGN_LEFT = 1;
  static constexpr TINT32 ALIGN_RIGHT = 2;

  // Copies a_iCount characters of a_pText from a_iStart.
  TGUITextLine(TUINT16 a_uiWidth, TUINT16 a_uiHeight, const TColor& a_rColour, TGUIFont* a_pFont, const TWCHAR* a_pText, TINT32 a_iStart,
               TINT32 a_iCount, TINT32 a_iAlignment)
      : m_uiWidth(a_uiWidth), m_uiHeight(a_uiHeight), m_oColour(a_rColour), m_pFont(a_pFont), m_iAlignment(a_iAlignment)
  {
    if (a_pText && a_iCount > 0) m_oText.Copy(a_pText + a_iStart, a_iCount);
  }
  virtual ~TGUITextLine() = default;

  TUINT16 GetWidth() const { return m_uiWidth; }
  TUINT16 GetHeight() const { return m_uiHeight; }
  const TColor& GetColour() const { return m_oColour; }
  TGUIFont* GetFont() const { return m_pFont; }
  const TString16& GetText() const { return m_oText; }
  TINT32 GetAlignment() const { return m_iAlignment; }

private:
  TUINT16 m_uiWidth;
  TUINT16 m_uiHeight;
  TColor m_oColour;
  TGUIFont* m_pFont;
  TString16 m_oText;
  TINT32 m_iAlignment;
};

// Top to bottom; deletes its lines when it goes.
class TGUITextLineList : public TNodeList<TGUITextLine>
{
};

}  // namespace Vorlen
