/*
 * Serves the engine's file calls from a byte vector, with one position shared by reading, writing
 * and seeking. The position may lie past the end: reading there gives nothing, while writing first
 * grows the vector.
 */
#include "Fixtures/MemoryFile.h"

#include <cstring>

namespace fixtures {

using namespace Vorlen;

TUINT32 MemoryFile::Read(void* a_pDst, TUINT32 a_uiSize)
{
  // Must come before the subtraction, which would wrap with the position past the end.
  if (m_uiPosition >= m_oData.size()) return 0;
  TUINT32 uiCount = TUINT32(m_oData.size()) - m_uiPosition;
  if (uiCount > a_uiSize) uiCount = a_uiSize;
  memcpy(a_pDst, m_oData.data() + m_uiPosition, uiCount);
  m_uiPosition += uiCount;
  m_uiBytesRead += uiCount;
  return uiCount;
}

TUINT32 MemoryFile::Write(const void* a_pSrc, TUINT32 a_uiSize)
{
  // With 4 bytes of data and the position at 10, writing 2 bytes grows the vector to 12 and leaves
  // zeros at 4 to 9.
  if (size_t(m_uiPosition) + a_uiSize > m_oData.size()) m_oData.resize(size_t(m_uiPosition) + a_uiSize, 0);
  if (a_uiSize) memcpy(m_oData.data() + m_uiPosition, a_pSrc, a_uiSize);
  m_uiPosition += a_uiSize;
  return a_uiSize;
}

TBOOL MemoryFile::Seek(TINT32 a_iOffset, TSEEK a_eOrigin)
{
  int64_t iBase = 0;
  if (a_eOrigin == TSEEK_CUR)
    iBase = m_uiPosition;
  else if (a_eOrigin == TSEEK_END)
    iBase = int64_t(m_oData.size());
  const int64_t iTarget = iBase + a_iOffset;
  if (iTarget < 0 || iTarget > 0xFFFFFFFFll) return TFALSE;
  m_uiPosition = TUINT32(iTarget);
  return TTRUE;
}

TINT32 MemoryFile::GetCChar()
{
  if (m_uiPosition >= m_oData.size()) return -1;
  m_uiBytesRead++;
  return m_oData[m_uiPosition++];
}

TWCHAR MemoryFile::GetWChar()
{
  // A single byte left over is not consumed.
  if (size_t(m_uiPosition) + 2 > m_oData.size()) return 0xFFFF;
  TWCHAR wc;
  memcpy(&wc, m_oData.data() + m_uiPosition, 2);
  m_uiPosition += 2;
  m_uiBytesRead += 2;
  return wc;
}

}  // namespace fixtures
