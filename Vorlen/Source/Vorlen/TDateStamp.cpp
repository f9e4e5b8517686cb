/*
 * Fills a date stamp from the 32-bit C runtime clock and converts it to and from two words by
 * shifting, with Unpack as the inverse of Pack.
 */
#include "Vorlen/TDateStamp.h"

#include "Win32/Win32Crt.h"

namespace Vorlen {

TBOOL TDateStamp::SetToLocalTime()
{
  __time32_t iNow = _time32(TNULL);
  if (iNow == -1) return TFALSE;
  tm* pTime = _localtime32(&iNow);
  if (!pTime) return TFALSE;

  m_uiYear = TUINT16(pTime->tm_year + 1900);
  m_uiMonth = TUINT8(pTime->tm_mon);
  m_uiHour = TUINT8(pTime->tm_hour);
  m_uiMinute = TUINT8(pTime->tm_min);
  m_uiSecond = TUINT8(pTime->tm_sec);
  m_uiDay = TUINT8(pTime->tm_mday);
  return TTRUE;
}

void TDateStamp::Pack(TUINT32& a_ruiDate, TUINT32& a_ruiTime) const
{
  // 15 January 2026, 13:45:30 packs to 0x07EA000F and 0x0D2D1E00, since January is month 0.
  a_ruiDate = TUINT32(m_uiYear) << 16 | TUINT32(m_uiMonth) << 8 | TUINT32(m_uiDay);
  a_ruiTime = TUINT32(m_uiHour) << 24 | TUINT32(m_uiMinute) << 16 | TUINT32(m_uiSecond) << 8;
}

void TDateStamp::Unpack(const TUINT32& a_ruiDate, const TUINT32& a_ruiTime)
{
  m_uiYear = TUINT16(a_ruiDate >> 16);
  // The cast keeps the low eight bits, which drops the year above the month.
  m_uiMonth = TUINT8(a_ruiDate >> 8);
  m_uiDay = TUINT8(a_ruiDate);
  m_uiHour = TUINT8(a_ruiTime >> 24);
  m_uiMinute = TUINT8(a_ruiTime >> 16);
  m_uiSecond = TUINT8(a_ruiTime >> 8);
}

}  // namespace Vorlen
