/*
 * Compares GlobalMemoryStatus with the figures of the kernel's sysinfo, then checks that a
 * callback set through SetMemoryStatusSource replaces them. The callback stays in force after the
 * call that sets it, so the test that installs one must clear it again.
 */
#include <gtest/gtest.h>

#include <sys/sysinfo.h>

#include "Win32/Win32.h"
#include "Win32/Win32Layer.h"

TEST(Win32Memory, PageFileIsPhysicalMemoryPlusSwap)
{
  struct sysinfo oInfo;
  ASSERT_EQ(sysinfo(&oInfo), 0);
  // The sysinfo totals count blocks of mem_unit bytes, so each must be multiplied to give bytes.
  const SIZE_T uiUnit = oInfo.mem_unit;

  MEMORYSTATUS oStatus;
  GlobalMemoryStatus(&oStatus);
  EXPECT_EQ(oStatus.dwLength, sizeof(MEMORYSTATUS));
  EXPECT_EQ(oStatus.dwTotalPhys, SIZE_T(oInfo.totalram) * uiUnit);
  EXPECT_EQ(oStatus.dwTotalPageFile, SIZE_T(oInfo.totalram + oInfo.totalswap) * uiUnit);
  EXPECT_GT(oStatus.dwAvailPhys, 0u);
  EXPECT_LE(oStatus.dwAvailPhys, oStatus.dwTotalPhys);
  EXPECT_GE(oStatus.dwAvailPageFile, oStatus.dwAvailPhys);
  // The difference is the free swap; the check above ensures that this unsigned subtraction
  // doesn't wrap.
  EXPECT_LE(oStatus.dwAvailPageFile - oStatus.dwAvailPhys, SIZE_T(oInfo.totalswap) * uiUnit);
  EXPECT_LE(oStatus.dwMemoryLoad, 100u);
  EXPECT_GT(oStatus.dwTotalVirtual, oStatus.dwTotalPhys);
  EXPECT_LT(oStatus.dwAvailVirtual, oStatus.dwTotalVirtual);
}

static SIZE_T s_uiTotal = 12345;

TEST(Win32Memory, ASourceReplacesTheSystemUntilCleared)
{
  MEMORYSTATUS oSystem;
  GlobalMemoryStatus(&oSystem);

  Win32Layer::SetMemoryStatusSource(
      [](MEMORYSTATUS* a_pStatus, void* a_pUser) {
        a_pStatus->dwLength = 1;
        a_pStatus->dwTotalPageFile = *static_cast<SIZE_T*>(a_pUser);
      },
      &s_uiTotal);
  MEMORYSTATUS oStatus;
  GlobalMemoryStatus(&oStatus);
  EXPECT_EQ(oStatus.dwTotalPageFile, 12345u);
  EXPECT_EQ(oStatus.dwAvailPageFile, 0u);
  // The callback stored 1 here, but the caller still gets the real structure size.
  EXPECT_EQ(oStatus.dwLength, sizeof(MEMORYSTATUS));

  Win32Layer::SetMemoryStatusSource(nullptr, nullptr);
  GlobalMemoryStatus(&oStatus);
  EXPECT_EQ(oStatus.dwTotalPageFile, oSystem.dwTotalPageFile);
}
