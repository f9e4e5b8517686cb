/*
 * Checks that a date stamp packs into two 32-bit words and unpacks to the same fields, and that it
 * can be filled from the local clock.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "Vorlen/TDateStamp.h"

using namespace Vorlen;

TEST(TDateStamp, PacksAndUnpacksTheDocumentedLayout)
{
  TDateStamp oStamp;
  oStamp.m_uiYear = 2026;
  oStamp.m_uiMonth = 11;  // December
  oStamp.m_uiDay = 12;
  oStamp.m_uiHour = 13;
  oStamp.m_uiMinute = 5;
  oStamp.m_uiSecond = 9;

  TUINT32 uiDate = 0;
  TUINT32 uiTime = 0;
  oStamp.Pack(uiDate, uiTime);
  // The year takes the upper 16 bits, 2026 = 0x07EA, followed by a byte each for month 11 = 0x0B
  // and day 12 = 0x0C.
  EXPECT_EQ(uiDate, 0x07EA0B0Cu);
  // Hour 13 = 0x0D, minute 5 and second 9 fill the upper three bytes, and the lowest is zero.
  EXPECT_EQ(uiTime, 0x0D050900u);

  TDateStamp oBack;
  oBack.Unpack(uiDate, uiTime);
  EXPECT_EQ(oBack.m_uiYear, 2026);
  EXPECT_EQ(oBack.m_uiMonth, 11);
  EXPECT_EQ(oBack.m_uiDay, 12);
  EXPECT_EQ(oBack.m_uiHour, 13);
  EXPECT_EQ(oBack.m_uiMinute, 5);
  EXPECT_EQ(oBack.m_uiSecond, 9);

  // January is month 0.
  oStamp.m_uiMonth = 0;
  oStamp.Pack(uiDate, uiTime);
  EXPECT_EQ((uiDate >> 8) & 0xFF, 0u);
}

TEST(TDateStamp, SetToLocalTimeReadsTheLocalClock)
{
  TDateStamp oStamp;
  time_t iBefore = time(nullptr);
  ASSERT_TRUE(oStamp.SetToLocalTime());
  time_t iAfter = time(nullptr);

  // Compare with the C library's own breakdown, allowing a tick between calls.
  bool bMatched = false;
  for (time_t iTime = iBefore; iTime <= iAfter && !bMatched; ++iTime)
  {
    tm oLocal;
    localtime_r(&iTime, &oLocal);
    // The C library counts years from 1900, while its months start at zero just as the stamp's do.
    bMatched = oStamp.m_uiYear == oLocal.tm_year + 1900 && oStamp.m_uiMonth == oLocal.tm_mon && oStamp.m_uiDay == oLocal.tm_mday &&
               oStamp.m_uiHour == oLocal.tm_hour && oStamp.m_uiMinute == oLocal.tm_min && oStamp.m_uiSecond == oLocal.tm_sec;
  }
  EXPECT_TRUE(bMatched);
}
