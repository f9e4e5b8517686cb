// A rectangle of the data-driven GUI: x, y, width and height; the far
// corner is (x + width, y + height).
#pragma once

#include "Core/Types.h"

namespace Vorlen {

struct TGUIRect
{
  TINT32 x = 0;
  TINT32 y = 0;
  TINT32 width = 0;
  TINT32 height = 0;

  constexpr TGUIRect() = default;
  constexpr TGUIRect(TINT32 a_iX, TINT32 a_iY, TINT32 a_iWidth, TINT32 a_iHeight) : x(a_iX), y(a_iY), width(a_iWidth), height(a_iHeight) {}

  constexpr TBOOL operator==(const TGUIRect& a_rOther) const
  {
    return x == a_rOther.x && y == a_rOther.y && width == a_rOther.width && height == a_rOther.height;
  }
};

}  // namespace Vorlen
