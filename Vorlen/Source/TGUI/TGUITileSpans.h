// How a texture section is laid into an extent along one axis, for the
// display contexts that draw sections: mode 3 stretches one copy; modes 0,
// 1 and 2 repeat the section at its own size, with a partial tile at the
// start edge of o texels (showing the section's last texels), whole tiles,
// and a partial tile for the rest (showing its first texels). o is 0 for
// mode 1 (tiles from the start edge), e mod t for mode 2 (tiles end flush
// with the far edge), and for mode 0 (e mod t) / 2, or t / 2 + (e mod t) / 2
// when e div t is even and above 0 (a tile centred in the middle). When the
// extent is a whole multiple of the section on both axes, whole tiles are
// laid from the start edge whatever the modes.
//
//   TGUITileSpans oX, oY;
//   TGUITileSpans::ForSection(16, 16, 40, 32, 0, 1, oX, oY);
//   for (TINT32 i = 0; i < oX.GetCount(); i++) { TGUITileSpans::Span s = oX.GetSpan(i); ... }
#pragma once

#include "Core/Types.h"

namespace Vorlen {

class TGUITileSpans
{
public:
  static constexpr TINT32 MODE_CENTRE = 0;
  static constexpr TINT32 MODE_START = 1;
  static constexpr TINT32 MODE_END = 2;
  static constexpr TINT32 MODE_STRETCH = 3;

  // A piece of the extent and the texels of the section it shows.
  struct Span
  {
    TINT32 iOffset = 0;
    TINT32 iLength = 0;
    TINT32 iTexel = 0;
    TINT32 iTexels = 0;
  };

  TGUITileSpans() = default;
  // a_bFromStart lays whole tiles from the start edge whatever the mode.
  TGUITileSpans(TINT32 a_iExtent, TINT32 a_iTile, TINT32 a_iMode, TBOOL a_bFromStart);

  // Both axes of a section of a_iTileWidth x a_iTileHeight in an extent.
  static void ForSection(TINT32 a_iTileWidth, TINT32 a_iTileHeight, TINT32 a_iWidth, TINT32 a_iHeight, TINT32 a_iModeX, TINT32 a_iModeY,
                         TGUITileSpans& a_rX, TGUITileSpans& a_rY);

  TINT32 GetCount() const;
  Span GetSpan(TINT32 a_iIndex) const;

private:
  TINT32 m_iExtent = 0;
  TINT32 m_iTile = 0;
  TBOOL m_bStretch = TFALSE;
  TINT32 m_iStart = 0;
  TINT32 m_iWhole = 0;
  TINT32 m_iRest = 0;
};

}  // namespace Vorlen
