// A calendar date and time of day from the local clock, packed into two
// 32-bit words for storage (a save slot).
#pragma once

#include "Core/Types.h"

namespace Vorlen {

class TDateStamp
{
public:
  // Reads the local time. False, with the stamp unchanged, when the 32-bit
  // clock cannot be read or broken down (after January 2038).
  TBOOL SetToLocalTime();

  // date: year (bits 31-16), month (15-8), day (7-0);
  // time: hour (31-24), minute (23-16), second (15-8), 0.
  void Pack(TUINT32& a_ruiDate, TUINT32& a_ruiTime) const;
  void Unpack(const TUINT32& a_ruiDate, const TUINT32& a_ruiTime);

  TUINT16 m_uiYear = 0;   // full year, e.g. 2026
  TUINT8 m_uiMonth = 0;   // 0 = January
  TUINT8 m_uiHour = 0;    // 0 to 23
  TUINT8 m_uiMinute = 0;  // 0 to 59
  TUINT8 m_uiSecond = 0;  // 0 to 59 (60 for a leap second)
  TUINT8 m_uiDay = 0;     // 1 to 31
};

}  // namespace Vorlen
