// Memory status from /proc/meminfo (sysinfo when it cannot be read). Runs
// before any static constructor of the program, so it allocates nothing.
#include "Win32/Win32.h"
#include "Win32/Win32Layer.h"
#include "Win32/Win32RegularFile.h"

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <sys/sysinfo.h>
#include <unistd.h>

namespace {

// Constant initialization makes both variables usable before any static constructor has run. Null
// means that the system is asked.
constinit std::atomic<Win32Layer::MemoryStatusSource> s_pfnSource{nullptr};
constinit std::atomic<void*> s_pSourceUser{nullptr};

// The user part of the x86-64 address space (47 bits, less the guard page).
constexpr SIZE_T kUserAddressSpace = (SIZE_T(1) << 47) - 4096;

// The whole of a small /proc file, terminated; 0 bytes when unreadable.
size_t ReadProcFile(const char* a_szPath, char* a_pBuffer, size_t a_uiSize)
{
  int iFile = Win32Layer::OpenRegularFile(a_szPath, O_RDONLY);
  if (iFile < 0) return 0;
  size_t uiRead = 0;
  // A read may return less than was asked for, so it repeats until the end of the file or a full
  // buffer. One byte is kept for the terminator: a 256-byte buffer takes at most 255 bytes, and
  // longer content is cut off.
  while (uiRead + 1 < a_uiSize)
  {
    ssize_t iCount = read(iFile, a_pBuffer + uiRead, a_uiSize - 1 - uiRead);
    if (iCount <= 0) break;
    uiRead += size_t(iCount);
  }
  close(iFile);
  a_pBuffer[uiRead] = '\0';
  return uiRead;
}

// The value of "<key>: <n> kB" in bytes; false when the key is missing.
bool FindMemInfoValue(const char* a_szText, const char* a_szKey, SIZE_T& a_ruiBytes)
{
  const size_t uiKeyLength = strlen(a_szKey);
  for (const char* pLine = a_szText; *pLine;)
  {
    // The key is compared only at the start of a line and must be followed by the colon, so
    // "Cached" does not match the "SwapCached:" line.
    if (strncmp(pLine, a_szKey, uiKeyLength) == 0 && pLine[uiKeyLength] == ':')
    {
      const char* p = pLine + uiKeyLength + 1;
      while (*p == ' ' || *p == '\t') p++;
      SIZE_T uiValue = 0;
      if (*p < '0' || *p > '9') return false;
      while (*p >= '0' && *p <= '9') uiValue = uiValue * 10 + SIZE_T(*p++ - '0');
      while (*p == ' ') p++;
      // "MemTotal: 16384 kB" gives 16384 * 1024 = 16777216. A number without the unit is taken as
      // it stands.
      a_ruiBytes = strncmp(p, "kB", 2) == 0 ? uiValue * 1024 : uiValue;
      return true;
    }
    const char* pEnd = strchr(pLine, '\n');
    if (!pEnd) break;
    pLine = pEnd + 1;
  }
  return false;
}

bool ReadMemInfo(MEMORYSTATUS* a_pStatus)
{
  char aBuffer[8192];
  if (ReadProcFile("/proc/meminfo", aBuffer, sizeof(aBuffer)) == 0) return false;
  SIZE_T uiMemTotal, uiMemAvailable, uiSwapTotal = 0, uiSwapFree = 0;
  if (!FindMemInfoValue(aBuffer, "MemTotal", uiMemTotal)) return false;
  if (!FindMemInfoValue(aBuffer, "MemAvailable", uiMemAvailable))
  {
    // Kernels before 3.14: free memory plus the page cache.
    SIZE_T uiFree = 0, uiCached = 0, uiBuffers = 0;
    if (!FindMemInfoValue(aBuffer, "MemFree", uiFree)) return false;
    // The results are ignored on purpose: a missing line leaves the zero set above and adds
    // nothing to the sum.
    FindMemInfoValue(aBuffer, "Cached", uiCached);
    FindMemInfoValue(aBuffer, "Buffers", uiBuffers);
    uiMemAvailable = uiFree + uiCached + uiBuffers;
  }
  FindMemInfoValue(aBuffer, "SwapTotal", uiSwapTotal);
  FindMemInfoValue(aBuffer, "SwapFree", uiSwapFree);

  a_pStatus->dwTotalPhys = uiMemTotal;
  // Capped at the total, because the load calculation subtracts this from the total in unsigned
  // arithmetic and would wrap around.
  a_pStatus->dwAvailPhys = uiMemAvailable < uiMemTotal ? uiMemAvailable : uiMemTotal;
  // The page file figures count memory plus swap: 8 GiB of memory and 2 GiB of swap give 10 GiB.
  a_pStatus->dwTotalPageFile = uiMemTotal + uiSwapTotal;
  a_pStatus->dwAvailPageFile = a_pStatus->dwAvailPhys + uiSwapFree;
  return true;
}

void ReadSysInfo(MEMORYSTATUS* a_pStatus)
{
  struct sysinfo oInfo;
  // On failure the fields keep the zeros that GlobalMemoryStatus put there.
  if (sysinfo(&oInfo) != 0) return;
  // The sysinfo counts are in multiples of mem_unit; a unit of zero is treated as single bytes.
  const SIZE_T uiUnit = oInfo.mem_unit ? oInfo.mem_unit : 1;
  a_pStatus->dwTotalPhys = SIZE_T(oInfo.totalram) * uiUnit;
  a_pStatus->dwAvailPhys = SIZE_T(oInfo.freeram + oInfo.bufferram) * uiUnit;
  a_pStatus->dwTotalPageFile = SIZE_T(oInfo.totalram + oInfo.totalswap) * uiUnit;
  a_pStatus->dwAvailPageFile = SIZE_T(oInfo.freeram + oInfo.bufferram + oInfo.freeswap) * uiUnit;
}

void ReadSystemStatus(MEMORYSTATUS* a_pStatus)
{
  if (!ReadMemInfo(a_pStatus)) ReadSysInfo(a_pStatus);
  // Skips the division when no total could be read, leaving the load at 0. With a total of 16000
  // and 4000 available, the load is 12000 * 100 / 16000 = 75 percent.
  if (a_pStatus->dwTotalPhys)
    a_pStatus->dwMemoryLoad = DWORD((a_pStatus->dwTotalPhys - a_pStatus->dwAvailPhys) * 100 / a_pStatus->dwTotalPhys);

  // The process's own mapped size (first field of statm, in pages).
  a_pStatus->dwTotalVirtual = kUserAddressSpace;
  a_pStatus->dwAvailVirtual = kUserAddressSpace;
  char aBuffer[256];
  if (ReadProcFile("/proc/self/statm", aBuffer, sizeof(aBuffer)) > 0)
  {
    SIZE_T uiPages = 0;
    for (const char* p = aBuffer; *p >= '0' && *p <= '9'; p++) uiPages = uiPages * 10 + SIZE_T(*p - '0');
    const SIZE_T uiMapped = uiPages * SIZE_T(sysconf(_SC_PAGESIZE));
    // Subtracts only when the result stays positive; otherwise the whole address space is reported
    // as available.
    if (uiMapped < kUserAddressSpace) a_pStatus->dwAvailVirtual = kUserAddressSpace - uiMapped;
  }
}

}  // namespace

void GlobalMemoryStatus(LPMEMORYSTATUS a_pBuffer)
{
  if (!a_pBuffer) return;
  memset(a_pBuffer, 0, sizeof(*a_pBuffer));
  if (Win32Layer::MemoryStatusSource pfnSource = s_pfnSource.load(std::memory_order_acquire))
    pfnSource(a_pBuffer, s_pSourceUser.load(std::memory_order_acquire));
  else
    ReadSystemStatus(a_pBuffer);
  // Set last, so it is right whichever source filled the structure.
  a_pBuffer->dwLength = sizeof(MEMORYSTATUS);
}

namespace Win32Layer {

void SetMemoryStatusSource(MemoryStatusSource a_pfnSource, void* a_pUser)
{
  // The user pointer is stored before the function, so a reader that sees the new function also
  // sees the pointer that goes with it.
  s_pSourceUser.store(a_pUser, std::memory_order_release);
  s_pfnSource.store(a_pfnSource, std::memory_order_release);
}

}  // namespace Win32Layer
