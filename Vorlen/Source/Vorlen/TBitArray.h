// A bit set of a size fixed at creation. Bit i is bit i % 32, counted from
// the least significant bit, of word i / 32. The spare bits of the last word
// take part in Reset and in the searches.
#pragma once

#include "Core/Types.h"

namespace Vorlen {

class TBitArray
{
public:
  TBitArray();
  TBitArray(TINT32 a_iSize, TINT32 a_iValue);
  // Copies the bits into storage of the copy's own.
  TBitArray(const TBitArray& a_rOther);
  ~TBitArray();

  TBitArray& operator=(const TBitArray& a_rOther);

  // Every bit set for a non-zero a_iValue, else clear.
  void Create(TINT32 a_iSize, TINT32 a_iValue);
  void Destroy();
  // Writes the fill word into every word.
  void Reset();

  TINT32 GetNumAllocatedBytes() const { return ((m_iSize + 31) / 32) * 4; }
  TINT32 GetSize() const { return m_iSize; }

  // Out-of-range indices are reported and ignored.
  void SetBit(TINT32 a_iIndex);
  void SetBit(TINT32 a_iIndex, TINT32 a_iValue);
  void ClearBit(TINT32 a_iIndex);
  void ToggleBit(TINT32 a_iIndex);
  // The masked word: 1 << (a_iIndex % 32) when set, 0 when clear.
  TUINT32 GetBit(TINT32 a_iIndex) const;

  // -1 when there is none.
  TINT32 FindFirstSetBit() const;
  TINT32 FindFirstClearBit() const;

private:
  TINT32 GetNumWords() const { return (m_iSize + 31) / 32; }

  TUINT32* m_pBuffer;
  TINT32 m_iSize;
  TUINT32 m_uiFillValue;
};

}  // namespace Vorlen
