// A fixed number of flag bits in one word. Bit numbers out of range are
// reported and the access refused (a test answers false).
#pragma once

#include "Core/Types.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

template <TINT32 NUM_BITS>
class TBitField
{
public:
  static_assert(NUM_BITS > 0 && NUM_BITS <= 32);

  TBitField() : m_uiBits(0) {}

  TBOOL IsBitSet(TINT32 a_iBitNum) const
  {
    if (!IsValid(a_iBitNum)) return TFALSE;
    return (m_uiBits & (1u << a_iBitNum)) != 0;
  }

  void SetBit(TINT32 a_iBitNum, TBOOL a_bValue)
  {
    if (!IsValid(a_iBitNum)) return;
    if (a_bValue)
      m_uiBits |= 1u << a_iBitNum;
    else
      m_uiBits &= ~(1u << a_iBitNum);
  }

  void SetBit(TINT32 a_iBitNum) { SetBit(a_iBitNum, TTRUE); }
  void ClearBit(TINT32 a_iBitNum) { SetBit(a_iBitNum, TFALSE); }
  void ClearAll() { m_uiBits = 0; }

  TUINT32 GetBits() const { return m_uiBits; }

private:
  static TBOOL IsValid(TINT32 a_iBitNum)
  {
    if (!TVERIFY(a_iBitNum >= 0)) return TFALSE;
    if (!TVERIFY(a_iBitNum < NUM_BITS)) return TFALSE;
    return TTRUE;
  }

  TUINT32 m_uiBits;
};

}  // namespace Vorlen
