// A colour of four bytes in the order alpha, red, green, blue; as a 32-bit
// number 0xAARRGGBB.
#pragma once

#include "Core/Types.h"

namespace Vorlen {

struct TColor
{
  TUINT8 a = 0;
  TUINT8 r = 0;
  TUINT8 g = 0;
  TUINT8 b = 0;

  constexpr TColor() = default;
  constexpr TColor(TUINT8 a_uiRed, TUINT8 a_uiGreen, TUINT8 a_uiBlue, TUINT8 a_uiAlpha)
      : a(a_uiAlpha), r(a_uiRed), g(a_uiGreen), b(a_uiBlue)
  {
  }
  explicit constexpr TColor(TUINT32 a_uiARGB)
      : a(TUINT8(a_uiARGB >> 24)), r(TUINT8(a_uiARGB >> 16)), g(TUINT8(a_uiARGB >> 8)), b(TUINT8(a_uiARGB))
  {
  }

  constexpr TUINT32 ToARGB() const { return (TUINT32(a) << 24) | (TUINT32(r) << 16) | (TUINT32(g) << 8) | TUINT32(b); }
  constexpr TBOOL operator==(const TColor& a_rOther) const { return ToARGB() == a_rOther.ToARGB(); }
  constexpr TBOOL operator!=(const TColor& a_rOther) const { return !(*this == a_rOther); }
};

static_assert(sizeof(TColor) == 4);

}  // namespace Vorlen
