// The drawing surface of the data-driven GUI. It keeps the region stack (32
// regions, the base one included; every position is relative to the
// current region's origin), the time of the widget being drawn, and draws
// laid-out text lines; every primitive is the implementation's.
#pragma once

#include "TGUI/TGUIRect.h"
#include "Vorlen/TColor.h"
#include "Vorlen/TObject.h"

namespace Vorlen {

class TGUIFont;
class TGUIFontGlyph;
class TGUITextLineList;
class TGUITextureSection;

class TGUIDisplayContext : public TObject
{
  TDECLARE_CLASS(TGUIDisplayContext, TObject)

public:
  static constexpr TINT32 MAX_REGIONS = 32;

  TGUIDisplayContext();

  // A region at (x, y) of the current one. Pushes past the last entry are
  // refused but counted, so that the matching pops stay balanced.
  virtual void PushRegion(TINT32 a_iX, TINT32 a_iY, TINT32 a_iWidth, TINT32 a_iHeight);
  // Never below the base region.
  virtual void PopRegion();
  virtual void PushRotation(TFLOAT a_fAngle, TINT32 a_iPivotX, TINT32 a_iPivotY) = 0;
  // About the centre of the current region.
  virtual void PushRotation(TFLOAT a_fAngle);
  virtual void PushScale(TFLOAT a_fScaleX, TFLOAT a_fScaleY) = 0;
  virtual void PopTransform() = 0;
  virtual void PushColour(const TColor& a_rColour) = 0;
  virtual void PopColour() = 0;
  virtual void PushSecondaryColour(const TColor& a_rColour) = 0;
  virtual void PopSecondaryColour() = 0;
  virtual void BeginFrame() = 0;
  virtual void EndFrame() = 0;
  virtual void Reserved15() = 0;
  virtual void Reserved16() = 0;
  virtual void Reserved17() = 0;
  virtual void DrawLine(TINT32 a_iX0, TINT32 a_iY0, TINT32 a_iX1, TINT32 a_iY1, const TColor& a_rColour) = 0;
  virtual void DrawSector(TGUITextureSection* a_pSection, const TColor& a_rColour, TINT32 a_iX, TINT32 a_iY, TFLOAT a_fStartAngle,
                          TFLOAT a_fEndAngle) = 0;
  // Every glyph's rectangle moved by (adjust.x, adjust.y) and grown by its
  // width and height; the pen advances as without it.
  virtual void DrawText(const TGUIRect& a_rPosition, TGUIFont* a_pFont, const TColor& a_rColour, const TWCHAR* a_pText,
                        const TGUIRect& a_rGlyphAdjust) = 0;
  virtual void DrawText(const TGUIRect& a_rPosition, TGUIFont* a_pFont, const TColor& a_rColour, const TWCHAR* a_pText) = 0;
  // Each line through DrawText, aligned in the width, one line height below
  // the previous one; the height is not used.
  virtual void DrawTextLines(TGUITextLineList& a_rLines, TINT32 a_iX, TINT32 a_iY, TINT32 a_iWidth, TINT32 a_iHeight);
  virtual void Reserved23() = 0;
  // A null section draws nothing; see TGUITileSpans for the modes.
  virtual void DrawTextureSection(TGUITextureSection* a_pSection, const TColor& a_rColour, TINT32 a_iX, TINT32 a_iY, TINT32 a_iWidth,
                                  TINT32 a_iHeight, TINT32 a_iModeX, TINT32 a_iModeY) = 0;
  virtual void FillRect(TINT32 a_iX0, TINT32 a_iY0, TINT32 a_iX1, TINT32 a_iY1, const TColor& a_rColour) = 0;
  virtual void DrawRect(TINT32 a_iX0, TINT32 a_iY0, TINT32 a_iX1, TINT32 a_iY1, const TColor& a_rColour) = 0;

  void DrawTextureSection(TGUITextureSection* a_pSection, const TColor& a_rColour, const TGUIRect& a_rRect, TINT32 a_iModeX, TINT32 a_iModeY)
  {
    DrawTextureSection(a_pSection, a_rColour, a_rRect.x, a_rRect.y, a_rRect.width, a_rRect.height, a_iModeX, a_iModeY);
  }
  void FillRect(const TGUIRect& a_rRect, const TColor& a_rColour)
  {
    FillRect(a_rRect.x, a_rRect.y, a_rRect.x + a_rRect.width, a_rRect.y + a_rRect.height, a_rColour);
  }
  void DrawRect(const TGUIRect& a_rRect, const TColor& a_rColour)
  {
    DrawRect(a_rRect.x, a_rRect.y, a_rRect.x + a_rRect.width, a_rRect.y + a_rRect.height, a_rColour);
  }

  void SetTime(TFLOAT a_fTime) { m_fCurrentTime = m_fBaseTime + a_fTime; }
  TFLOAT GetTime() const { return m_fCurrentTime; }
  TFLOAT GetBaseTime() const { return m_fBaseTime; }

  // The number of pushes not yet popped (it may exceed the stored regions).
  TINT32 GetRegionIndex() const { return m_iRegionIndex; }
  // The current region in screen coordinates: the last stored one while
  // pushes past the stack are counted.
  const TGUIRect& GetRegion() const { return m_aRegions[m_iRegionIndex < MAX_REGIONS ? m_iRegionIndex : MAX_REGIONS - 1]; }

  // For the implementations of DrawText: the rectangle of every glyph drawn
  // for the text, in order. A character without a glyph takes the fallback
  // glyph (not for carriage return and line feed); with neither, nothing is
  // drawn and the pen does not move. Glyphs stand on the line pos.y + the
  // font's height. a_pAdjust may be null.
  typedef void (*t_GlyphFunc)(void* a_pUser, const TGUIFontGlyph* a_pGlyph, const TGUIRect& a_rRect);
  static void PlaceGlyphs(const TGUIRect& a_rPosition, const TGUIFont* a_pFont, const TWCHAR* a_pText, const TGUIRect* a_pAdjust,
                          t_GlyphFunc a_fGlyph, void* a_pUser);

private:
  TINT32 m_iRegionIndex;
  TGUIRect m_aRegions[MAX_REGIONS];
  TFLOAT m_fBaseTime;
  TFLOAT m_fCurrentTime;
};

}  // namespace Vorlen
