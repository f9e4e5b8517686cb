/*
 * Serves bytes from memory through one position, which stays between 0 and the size, so the
 * subtraction in Read cannot wrap.
 */
#include "support/TTextFile.h"

#include <cstring>

namespace testsupport {

Vorlen::TUINT32 TTextFile::Read(void* a_pDst, Vorlen::TUINT32 a_uiSize)
{
  size_t uiCount = m_oData.size() - m_uiPosition;
  // With 10 bytes, position 8 and a request for 5, 2 are copied.
  if (a_uiSize < uiCount) uiCount = a_uiSize;
  memcpy(a_pDst, m_oData.data() + m_uiPosition, uiCount);
  m_uiPosition += uiCount;
  return Vorlen::TUINT32(uiCount);
}

Vorlen::TBOOL TTextFile::Seek(Vorlen::TINT32 a_iOffset, Vorlen::TSEEK a_eOrigin)
{
  long long iBase = a_eOrigin == Vorlen::TSEEK_CUR ? (long long)m_uiPosition : a_eOrigin == Vorlen::TSEEK_END ? (long long)m_oData.size() : 0;
  long long iPosition = iBase + a_iOffset;
  // The end itself is a valid position; a refused seek moves nothing.
  if (iPosition < 0 || iPosition > (long long)m_oData.size()) return false;
  m_uiPosition = size_t(iPosition);
  return true;
}

Vorlen::TINT32 TTextFile::GetCChar()
{
  if (m_uiPosition >= m_oData.size())
  {
    m_iReadsPastEnd++;
    return -1;
  }
  // Going through unsigned char makes byte 0xFF return 255, distinct from -1 at the end.
  return Vorlen::TINT32(static_cast<unsigned char>(m_oData[m_uiPosition++]));
}

}  // namespace testsupport
