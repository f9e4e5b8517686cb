/*
 * Stores bits in a heap buffer of 32-bit words; the size and fill word kept beside it decide how
 * much is allocated and what Reset writes. Create and assignment both free the old buffer before
 * making their own, and a failed allocation leaves size 0. The single-bit methods and the searches
 * test for a null buffer, so on an array that holds none they do nothing or answer 0 or -1.
 */
#include "Vorlen/TBitArray.h"

#include <cstring>

#include "Core/TMemory.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

TBitArray::TBitArray() : m_pBuffer(TNULL), m_iSize(0), m_uiFillValue(0) {}

TBitArray::TBitArray(TINT32 a_iSize, TINT32 a_iValue) : m_pBuffer(TNULL), m_iSize(0), m_uiFillValue(0)
{
  Create(a_iSize, a_iValue);
}

TBitArray::TBitArray(const TBitArray& a_rOther) : m_pBuffer(TNULL), m_iSize(0), m_uiFillValue(0)
{
  *this = a_rOther;
}

TBitArray::~TBitArray()
{
  Destroy();
}

TBitArray& TBitArray::operator=(const TBitArray& a_rOther)
{
  if (&a_rOther == this) return *this;
  Destroy();
  // The size goes first because GetNumAllocatedBytes, used for both the allocation and the copy,
  // is computed from it.
  m_iSize = a_rOther.m_iSize;
  m_uiFillValue = a_rOther.m_uiFillValue;
  if (a_rOther.m_pBuffer)
  {
    m_pBuffer = static_cast<TUINT32*>(TMalloc(TUINT32(GetNumAllocatedBytes())));
    if (m_pBuffer) memcpy(m_pBuffer, a_rOther.m_pBuffer, size_t(GetNumAllocatedBytes()));
    else m_iSize = 0;
  }
  return *this;
}

void TBitArray::Create(TINT32 a_iSize, TINT32 a_iValue)
{
  // A second Create replaces the buffer.
  Destroy();
  // The cap keeps the +31 rounding inside a signed 32-bit integer: 0x7FFFFFE0 + 31 is exactly
  // 0x7FFFFFFF. Negative sizes become 0.
  m_iSize = a_iSize > 0 ? (a_iSize > 0x7FFFFFE0 ? 0x7FFFFFE0 : a_iSize) : 0;
  m_uiFillValue = a_iValue != 0 ? 0xFFFFFFFFu : 0u;
  m_pBuffer = static_cast<TUINT32*>(TMalloc(TUINT32(GetNumAllocatedBytes() / 4) * 4));
  TASSERT(TDebug_IsValidAddress( m_pBuffer ));
  if (!m_pBuffer) m_iSize = 0;
  Reset();
}

void TBitArray::Destroy()
{
  TFree(m_pBuffer);
  m_pBuffer = TNULL;
}

void TBitArray::Reset()
{
  if (!m_pBuffer) return;
  for (TINT32 i = 0; i < GetNumWords(); i++) m_pBuffer[i] = m_uiFillValue;
}

void TBitArray::SetBit(TINT32 a_iIndex)
{
  if (!TVERIFY(a_iIndex < m_iSize) || a_iIndex < 0 || !m_pBuffer) return;
  // Index 37 gives word 37 >> 5 = 1 and bit 37 & 31 = 5, so the mask is 0x20.
  m_pBuffer[a_iIndex >> 5] |= 1u << (a_iIndex & 31);
}

void TBitArray::SetBit(TINT32 a_iIndex, TINT32 a_iValue)
{
  if (!TVERIFY(a_iIndex < m_iSize) || a_iIndex < 0 || !m_pBuffer) return;
  if (a_iValue != 0) m_pBuffer[a_iIndex >> 5] |= 1u << (a_iIndex & 31);
  else m_pBuffer[a_iIndex >> 5] &= ~(1u << (a_iIndex & 31));
}

void TBitArray::ClearBit(TINT32 a_iIndex)
{
  if (!TVERIFY(a_iIndex < m_iSize) || a_iIndex < 0 || !m_pBuffer) return;
  m_pBuffer[a_iIndex >> 5] &= ~(1u << (a_iIndex & 31));
}

void TBitArray::ToggleBit(TINT32 a_iIndex)
{
  if (!TVERIFY(a_iIndex < m_iSize) || a_iIndex < 0 || !m_pBuffer) return;
  m_pBuffer[a_iIndex >> 5] ^= 1u << (a_iIndex & 31);
}

TUINT32 TBitArray::GetBit(TINT32 a_iIndex) const
{
  if (!TVERIFY(a_iIndex < m_iSize) || a_iIndex < 0 || !m_pBuffer) return 0;
  return m_pBuffer[a_iIndex >> 5] & (1u << (a_iIndex & 31));
}

TINT32 TBitArray::FindFirstSetBit() const
{
  if (!m_pBuffer) return -1;
  for (TINT32 iWord = 0; iWord < GetNumWords(); iWord++)
    for (TINT32 iBit = 0; iBit < 32; iBit++)
      if (m_pBuffer[iWord] & (1u << iBit)) return iWord * 32 + iBit;
  return -1;
}

TINT32 TBitArray::FindFirstClearBit() const
{
  if (!m_pBuffer) return -1;
  // With 40 bits there are two words, so once bits 0 to 39 are set over a zero fill the answer is
  // 40, which is not below GetSize().
  for (TINT32 iWord = 0; iWord < GetNumWords(); iWord++)
    for (TINT32 iBit = 0; iBit < 32; iBit++)
      if (!(m_pBuffer[iWord] & (1u << iBit))) return iWord * 32 + iBit;
  return -1;
}

}  // namespace Vorlen
