/*
 * Implements Win32-style file, folder-search and time calls on POSIX descriptors, stat data and
 * directory streams. Names pass through ResolvePath, which tries the exact path first and then
 * matches component by component, using a mutex-guarded, process-wide cache of folder listings.
 * CreateFileA wraps the descriptor it opens in a FileObject and registers that as a handle, which
 * the read, seek, size and time calls borrow through HandleRef. FindFirstFileA collects its
 * matches up front in a FindObject, and FindNextFileA only steps through them. Failing system
 * calls are mostly reported by turning errno into a last-error code.
 */
#include "Win32/Win32File.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Win32/Win32Handle.h"
#include "Win32/Win32RegularFile.h"
#include "Win32/Win32SysMemory.h"

namespace {

// Codes without a case of their own, EACCES and EPERM among them, end as ERROR_ACCESS_DENIED, so
// the result is an error whatever comes in. Callers must pass errno before another library call
// can change it.
DWORD ErrorFromErrno(int a_iErrno)
{
  switch (a_iErrno)
  {
  case ENOENT: return ERROR_FILE_NOT_FOUND;
  case ENOTDIR: return ERROR_PATH_NOT_FOUND;
  case EEXIST: return ERROR_FILE_EXISTS;
  case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
  case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
  case ENOSPC:
  case EDQUOT: return ERROR_DISK_FULL;
  case EFBIG: return ERROR_FILE_TOO_LARGE;
  case EINVAL: return ERROR_INVALID_PARAMETER;
  case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
  case EBADF: return ERROR_INVALID_HANDLE;
  default: return ERROR_ACCESS_DENIED;
  }
}

// Folds ASCII letters only and ignores the locale: 'Q' becomes 'q', while the bytes of an accented
// UTF-8 letter stay as they are and must match exactly.
char FoldCase(char a_c)
{
  return (a_c >= 'A' && a_c <= 'Z') ? char(a_c - 'A' + 'a') : a_c;
}

bool EqualNoCase(const std::string& a_rA, const char* a_szB)
{
  size_t i = 0;
  for (; i < a_rA.size() && a_szB[i]; i++)
    if (FoldCase(a_rA[i]) != FoldCase(a_szB[i])) return false;
  // The loop stops at the end of the shorter text, so both must be used up: "Data" equals "DATA"
  // but not "DATA1".
  return i == a_rA.size() && a_szB[i] == '\0';
}

// Name order of the listings: case folded, then byte order.
bool NameLess(const std::string& a_rA, const std::string& a_rB)
{
  size_t uiCount = std::min(a_rA.size(), a_rB.size());
  for (size_t i = 0; i < uiCount; i++)
  {
    char cA = FoldCase(a_rA[i]);
    char cB = FoldCase(a_rB[i]);
    // Compared as unsigned, so bytes above 127 sort after ASCII even where char is signed.
    if (cA != cB) return (unsigned char)cA < (unsigned char)cB;
  }
  // A name that is a prefix of another comes first: "map" before "Map1".
  if (a_rA.size() != a_rB.size()) return a_rA.size() < a_rB.size();
  // Names that differ only in case still need a fixed order, or the entry Lookup picks among them
  // would depend on readdir: "README" sorts before "readme".
  return a_rA < a_rB;
}

// Follows symbolic links, so a dangling link counts as missing, as does a path that stat cannot
// reach for lack of permission.
bool Win32FileExists(const std::string& a_rPath)
{
  struct stat oStat;
  return stat(a_rPath.c_str(), &oStat) == 0;
}

// Names of a folder, sorted; false when it cannot be read.
bool ReadFolder(const std::string& a_rFolder, std::vector<std::string>& a_rNames)
{
  DIR* pDir = opendir(a_rFolder.c_str());
  if (!pDir) return false;
  // Cleared only once the folder is open; on failure the caller's list is left untouched.
  a_rNames.clear();
  while (dirent* pEntry = readdir(pDir)) a_rNames.emplace_back(pEntry->d_name);
  closedir(pDir);
  // readdir promises no order. The "." and ".." entries stay in the list: Lookup skips them,
  // FindFirstFileA may return them.
  std::sort(a_rNames.begin(), a_rNames.end(), NameLess);
  return true;
}

// The cache's memory comes from the C library (Win32SysMemory.h): the
// program may switch where its allocations go while any thread opens a file.
struct SysStringHash
{
  size_t operator()(const Win32Layer::SysString& a_rText) const { return std::hash<std::string_view>()(std::string_view(a_rText.data(), a_rText.size())); }
};

// Cached listings of the folders where a name had to be found regardless of
// case. A cached answer is checked against the file system before use, and a
// miss reads the folder again, so a stale listing never gives a wrong name.
class FolderCache
{
public:
  // The entry of a_rFolder named a_rName regardless of case.
  bool Find(const std::string& a_rFolder, const std::string& a_rName, std::string& a_rFound)
  {
    // Held across the folder read and the stat checks too, because the iterator and the Names
    // reference below point into the shared map.
    std::lock_guard<std::mutex> oLock(m_oMutex);
    // The key is the folder as ResolvePath has built it so far, with "" for the current folder.
    const Win32Layer::SysString oFolder(a_rFolder.data(), a_rFolder.size());
    auto it = m_oFolders.find(oFolder);
    // A listed name that no longer exists, or one not listed at all, falls through to a fresh
    // read.
    if (it != m_oFolders.end() && Lookup(a_rFolder, it->second, a_rName, a_rFound)) return true;
    std::vector<std::string> oNames;
    // opendir needs a real name, so "" is read as "."; the cache key stays "".
    if (!ReadFolder(a_rFolder.empty() ? std::string(".") : a_rFolder, oNames))
    {
      // A folder that cannot be read must not keep its old listing.
      m_oFolders.erase(oFolder);
      return false;
    }
    Names& rNames = m_oFolders[oFolder];
    rNames.clear();
    // ReadFolder fills ordinary strings; what stays in the cache is copied into strings on the C
    // library's memory.
    for (const std::string& rName : oNames) rNames.emplace_back(rName.data(), rName.size());
    return Lookup(a_rFolder, rNames, a_rName, a_rFound);
  }

  void Flush()
  {
    std::lock_guard<std::mutex> oLock(m_oMutex);
    m_oFolders.clear();
  }

private:
  typedef std::vector<Win32Layer::SysString, Win32Layer::SysAllocator<Win32Layer::SysString>> Names;

  // Call with m_oMutex held. The first match in NameLess order wins: with "Data" and "data" both
  // present, "DATA" finds "Data".
  static bool Lookup(const std::string& a_rFolder, const Names& a_rNames, const std::string& a_rName, std::string& a_rFound)
  {
    for (const Win32Layer::SysString& rEntry : a_rNames)
    {
      if (rEntry == "." || rEntry == ".." || !EqualNoCase(a_rName, rEntry.c_str())) continue;
      const std::string oEntry(rEntry.data(), rEntry.size());
      // The entry may have gone since the listing was made; another spelling further on may still
      // exist.
      if (!Win32FileExists(Join(a_rFolder, oEntry))) continue;
      a_rFound = oEntry;
      return true;
    }
    return false;
  }

public:
  // An empty folder gives a relative name, and a trailing slash is not doubled: "" and "a" give
  // "a", "/" and "a" give "/a", "x" and "a" give "x/a".
  static std::string Join(const std::string& a_rFolder, const std::string& a_rName)
  {
    if (a_rFolder.empty()) return a_rName;
    if (a_rFolder.back() == '/') return a_rFolder + a_rName;
    return a_rFolder + "/" + a_rName;
  }

private:
  std::mutex m_oMutex;
  // The allocator's value type has to be the map's own pair, const key included.
  typedef Win32Layer::SysAllocator<std::pair<const Win32Layer::SysString, Names>> FolderAllocator;
  std::unordered_map<Win32Layer::SysString, Names, SysStringHash, std::equal_to<Win32Layer::SysString>, FolderAllocator> m_oFolders;
};

// Never destroyed: files may be opened while the process exits.
FolderCache& Cache()
{
  // Raw bytes have no destructor to run at exit, and construction in place needs no heap. The
  // static pointer's initialisation builds the cache once even when several threads make the first
  // call together.
  alignas(FolderCache) static unsigned char s_aStorage[sizeof(FolderCache)];
  static FolderCache* s_pCache = new (s_aStorage) FolderCache;
  return *s_pCache;
}

// Converts Unix time to 100 ns ticks since 1601, dropping the remainder below 100 ns. The start of
// 1970 gives 116444736000000000 ticks, split into high 0x019DB1DE and low 0xD53E8000.
void ToFileTime(const timespec& a_rTime, FILETIME& a_rFileTime)
{
  // Seconds from 1601 to 1970.
  const int64_t kEpochDelta = 11644473600LL;
  int64_t iTicks = (int64_t(a_rTime.tv_sec) + kEpochDelta) * 10000000LL + a_rTime.tv_nsec / 100;
  // A time before 1601 would turn into a far future one in the unsigned split.
  if (iTicks < 0) iTicks = 0;
  a_rFileTime.dwLowDateTime = DWORD(uint64_t(iTicks));
  a_rFileTime.dwHighDateTime = DWORD(uint64_t(iTicks) >> 32);
}

// Owns its descriptor and closes it on destruction, so nothing else may close it. The two access
// flags hold what the caller asked for, which can be less than the descriptor allows, and are
// therefore checked before each transfer.
class FileObject : public Win32Layer::KernelObject
{
public:
  FileObject(int a_iFd, bool a_bRead, bool a_bWrite) : m_iFd(a_iFd), m_bRead(a_bRead), m_bWrite(a_bWrite) {}
  ~FileObject() override { close(m_iFd); }

  BOOL Write(LPCVOID a_pBuffer, DWORD a_uiBytes, LPDWORD a_pWritten) override
  {
    // Set first so that a refused call also reports 0 bytes.
    if (a_pWritten) *a_pWritten = 0;
    if (!m_bWrite)
    {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    const char* pSource = static_cast<const char*>(a_pBuffer);
    DWORD uiDone = 0;
    while (uiDone < a_uiBytes)
    {
      // write may take only part of the data. If 4096 of 10000 bytes are accepted, the next round
      // offers the remaining 5904 from offset 4096.
      ssize_t iResult = write(m_iFd, pSource + uiDone, a_uiBytes - uiDone);
      if (iResult < 0)
      {
        // A signal arrived before anything was transferred; the same request is repeated.
        if (errno == EINTR) continue;
        if (a_pWritten) *a_pWritten = uiDone;
        SetLastError(ErrorFromErrno(errno));
        return FALSE;
      }
      // Without this exit, a write that makes no progress would loop for ever.
      if (iResult == 0)
      {
        if (a_pWritten) *a_pWritten = uiDone;
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
      }
      uiDone += DWORD(iResult);
    }
    if (a_pWritten) *a_pWritten = uiDone;
    return TRUE;
  }

  // Keeps reading until the request is filled or the file ends, so a short count with TRUE means
  // the end was reached.
  BOOL Read(LPVOID a_pBuffer, DWORD a_uiBytes, LPDWORD a_pRead)
  {
    if (a_pRead) *a_pRead = 0;
    if (!m_bRead)
    {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    char* pTarget = static_cast<char*>(a_pBuffer);
    DWORD uiDone = 0;
    while (uiDone < a_uiBytes)
    {
      ssize_t iResult = read(m_iFd, pTarget + uiDone, a_uiBytes - uiDone);
      if (iResult < 0)
      {
        if (errno == EINTR) continue;
        if (a_pRead) *a_pRead = uiDone;
        SetLastError(ErrorFromErrno(errno));
        return FALSE;
      }
      // End of file is no error: asking for 100 bytes with 30 left returns TRUE and 30.
      if (iResult == 0) break;
      uiDone += DWORD(iResult);
    }
    if (a_pRead) *a_pRead = uiDone;
    return TRUE;
  }

  int Fd() const { return m_iFd; }

private:
  int m_iFd;
  bool m_bRead;
  bool m_bWrite;
};

// One match as it was when the search began; later changes to the file do not show.
struct FoundEntry
{
  std::string oName;
  DWORD uiAttributes;
  FILETIME oCreation;
  FILETIME oAccess;
  FILETIME oWrite;
  uint64_t uiSize;
};

class FindObject : public Win32Layer::KernelObject
{
public:
  std::vector<FoundEntry> m_oEntries;
  // Index of the entry FindNextFileA hands out next; equal to the entry count once the search is
  // exhausted.
  size_t m_uiNext = 0;

  void Fill(LPWIN32_FIND_DATAA a_pData, const FoundEntry& a_rEntry)
  {
    // Also clears the reserved fields and the alternate name, which are not filled in here.
    memset(a_pData, 0, sizeof(*a_pData));
    a_pData->dwFileAttributes = a_rEntry.uiAttributes;
    a_pData->ftCreationTime = a_rEntry.oCreation;
    a_pData->ftLastAccessTime = a_rEntry.oAccess;
    a_pData->ftLastWriteTime = a_rEntry.oWrite;
    // A size of 5368709120 bytes (5 GiB) gives high 1 and low 0x40000000.
    a_pData->nFileSizeHigh = DWORD(a_rEntry.uiSize >> 32);
    a_pData->nFileSizeLow = DWORD(a_rEntry.uiSize);
    // Copies the terminator too. It fits because FindFirstFileA drops names of MAX_PATH characters
    // or more: at most 259 plus 1.
    memcpy(a_pData->cFileName, a_rEntry.oName.c_str(), a_rEntry.oName.size() + 1);
  }
};

// Looks at the first two characters only, so a plain file named "a:b" counts as having a drive
// letter as well.
bool HasDriveLetter(const std::string& a_rPath)
{
  return a_rPath.size() >= 2 && a_rPath[1] == ':' &&
         ((a_rPath[0] >= 'A' && a_rPath[0] <= 'Z') || (a_rPath[0] >= 'a' && a_rPath[0] <= 'z'));
}

}  // namespace

namespace Win32Layer {

bool MatchWildcard(const char* a_szPattern, const char* a_szName)
{
  // Windows lets "*.*" match names without a dot too. Only this exact pattern is special; "*.*x"
  // still needs its dot.
  if (strcmp(a_szPattern, "*.*") == 0) a_szPattern = "*";
  // Greedy match with one back-tracking point: the last '*' seen.
  const char* pStar = nullptr;
  // Where in the name the text after the last '*' is currently being tried.
  const char* pResume = nullptr;
  while (*a_szName)
  {
    if (*a_szPattern == '*')
    {
      // The star first stands for an empty run; the mismatch branch below lengthens it.
      pStar = a_szPattern++;
      pResume = a_szName;
    }
    else if (*a_szPattern == '?' || (*a_szPattern && FoldCase(*a_szPattern) == FoldCase(*a_szName)))
    {
      a_szPattern++;
      a_szName++;
    }
    else if (pStar)
    {
      // Lets the star take one more character and retries what follows it. For "*.txt" on
      // "a.b.txt" the first dot matches, 't' fails against 'b', and the retries move on until
      // ".txt" matches at the second dot.
      a_szPattern = pStar + 1;
      a_szName = ++pResume;
    }
    else
    {
      return false;
    }
  }
  while (*a_szPattern == '*') a_szPattern++;
  // The name is used up, so whatever pattern remains must have been stars: "a*" matches "a", "a?"
  // does not.
  return *a_szPattern == '\0';
}

// Writes a_rPath only on success. An exact spelling is preferred at each level, and the cache is
// asked only where that one is missing.
bool ResolvePath(const char* a_szName, std::string& a_rPath, bool a_bForCreate)
{
  if (!a_szName || !a_szName[0])
  {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  std::string oPath(a_szName);
  std::replace(oPath.begin(), oPath.end(), '\\', '/');
  if (HasDriveLetter(oPath))
  {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }

  std::vector<std::string> oComponents;
  // Splits at slashes, dropping empty parts and ".": "a//./b/" gives "a" and "b". The start moves
  // past each slash, so it ends up beyond the size and the loop stops.
  for (size_t uiStart = 0; uiStart <= oPath.size();)
  {
    size_t uiEnd = oPath.find('/', uiStart);
    if (uiEnd == std::string::npos) uiEnd = oPath.size();
    std::string oComponent = oPath.substr(uiStart, uiEnd - uiStart);
    // Tested before the file system is touched, so ".." is refused even where the path exists.
    // Names that merely begin with dots, such as "..a", pass.
    if (oComponent == "..")
    {
      SetLastError(ERROR_INVALID_NAME);
      return false;
    }
    if (!oComponent.empty() && oComponent != ".") oComponents.push_back(std::move(oComponent));
    uiStart = uiEnd + 1;
  }

  // The common case: the whole path is spelled right and needs no listing.
  if (Win32FileExists(oPath))
  {
    a_rPath = oPath;
    return true;
  }

  std::string oResult = oPath[0] == '/' ? "/" : "";
  for (size_t i = 0; i < oComponents.size(); i++)
  {
    const bool bLast = i + 1 == oComponents.size();
    std::string oExact = FolderCache::Join(oResult, oComponents[i]);
    // With both "Data" and "data" on disk, each is reached by its own spelling.
    if (Win32FileExists(oExact))
    {
      oResult = oExact;
      continue;
    }
    std::string oFound;
    if (Cache().Find(oResult, oComponents[i], oFound))
    {
      oResult = FolderCache::Join(oResult, oFound);
      continue;
    }
    // Only the last component may be new. Creating "SAVE/new.txt" where the folder is "Save"
    // yields "Save/new.txt".
    if (bLast && a_bForCreate)
    {
      oResult = oExact;
      continue;
    }
    SetLastError(bLast ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
    return false;
  }
  // A relative path without components leaves the result empty, which stands for the current
  // folder.
  a_rPath = oResult.empty() ? std::string(".") : oResult;
  return true;
}

void FlushPathCache()
{
  Cache().Flush();
}

}  // namespace Win32Layer

HANDLE CreateFileA(LPCSTR a_szFileName, DWORD a_uiDesiredAccess, DWORD, LPSECURITY_ATTRIBUTES, DWORD a_uiCreationDisposition,
                   DWORD, HANDLE)
{
  int iFlags = 0;
  bool bCreates = false;
  switch (a_uiCreationDisposition)
  {
  // O_EXCL makes an existing file fail with ERROR_FILE_EXISTS. As the name is resolved first, an
  // existing "a.txt" also blocks a new "A.TXT".
  case CREATE_NEW: iFlags = O_CREAT | O_EXCL; bCreates = true; break;
  case CREATE_ALWAYS: iFlags = O_CREAT | O_TRUNC; bCreates = true; break;
  case OPEN_EXISTING: break;
  case OPEN_ALWAYS: iFlags = O_CREAT; bCreates = true; break;
  case TRUNCATE_EXISTING: iFlags = O_TRUNC; break;
  default:
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }

  std::string oPath;
  if (!Win32Layer::ResolvePath(a_szFileName, oPath, bCreates)) return INVALID_HANDLE_VALUE;

  // Only the generic bits count. A handle with neither can still be asked for its size, times and
  // position.
  const bool bRead = (a_uiDesiredAccess & GENERIC_READ) != 0;
  const bool bWrite = (a_uiDesiredAccess & GENERIC_WRITE) != 0;
  // Truncating needs a descriptor that may write, whatever was asked for.
  if (bWrite && bRead) iFlags |= O_RDWR;
  else if (bWrite) iFlags |= O_WRONLY;
  else if (iFlags & O_TRUNC) iFlags |= O_RDWR;
  else iFlags |= O_RDONLY;

  // A folder, a device or a pipe is never opened.
  const int iFd = Win32Layer::OpenRegularFile(oPath.c_str(), iFlags);
  if (iFd < 0)
  {
    SetLastError(errno == EISDIR ? ERROR_ACCESS_DENIED : ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  SetLastError(ERROR_SUCCESS);
  // Keeps the requested access, not the descriptor's: TRUNCATE_EXISTING with GENERIC_READ opens
  // O_RDWR, yet Write on the handle is refused.
  return Win32Layer::RegisterHandle(new FileObject(iFd, bRead, bWrite));
}

BOOL ReadFile(HANDLE a_hFile, LPVOID a_pBuffer, DWORD a_uiBytesToRead, LPDWORD a_pBytesRead, LPOVERLAPPED a_pOverlapped)
{
  // Read clears the count as well, but the two early returns below never get there.
  if (a_pBytesRead) *a_pBytesRead = 0;
  if (a_pOverlapped)
  {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  Win32Layer::HandleRef<FileObject> oFile(a_hFile);
  if (!oFile) return FALSE;
  return oFile->Read(a_pBuffer, a_uiBytesToRead, a_pBytesRead);
}

DWORD SetFilePointer(HANDLE a_hFile, LONG a_iDistance, PLONG a_pDistanceHigh, DWORD a_uiMoveMethod)
{
  Win32Layer::HandleRef<FileObject> oFile(a_hFile);
  if (!oFile) return INVALID_SET_FILE_POINTER;
  // With a high part, both halves form one signed 64-bit distance and the low half is taken as
  // unsigned: high 1 and low -1 give 8589934591, high -1 and low -10 give -10. Without it, the low
  // half alone carries the sign.
  int64_t iDistance = a_pDistanceHigh ? int64_t((uint64_t(uint32_t(*a_pDistanceHigh)) << 32) | uint32_t(a_iDistance)) : int64_t(a_iDistance);

  int64_t iBase;
  if (a_uiMoveMethod == FILE_BEGIN)
  {
    iBase = 0;
  }
  else if (a_uiMoveMethod == FILE_CURRENT)
  {
    // Moving by 0 only asks for the position.
    iBase = lseek(oFile->Fd(), 0, SEEK_CUR);
  }
  else if (a_uiMoveMethod == FILE_END)
  {
    struct stat oStat;
    // The size is taken without seeking, so a request rejected further down leaves the position
    // where it was.
    iBase = fstat(oFile->Fd(), &oStat) == 0 ? int64_t(oStat.st_size) : -1;
  }
  else
  {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (iBase < 0)
  {
    SetLastError(ErrorFromErrno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  // Checked by subtraction, since the sum itself could overflow. A negative distance cannot,
  // because the base is at least 0 here.
  if ((iDistance > 0 && iBase > INT64_MAX - iDistance))
  {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  int64_t iTarget = iBase + iDistance;
  if (iTarget < 0)
  {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  // Without a high part the position must fit the low one.
  if (!a_pDistanceHigh && iTarget >= int64_t(INVALID_SET_FILE_POINTER))
  {
    // The limit also excludes 0xFFFFFFFF itself, which the caller would read as failure;
    // 4294967294 is the highest position allowed.
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  // The one call that moves the file. A target past the end is accepted, and the file grows only
  // when something is written there.
  if (lseek(oFile->Fd(), off_t(iTarget), SEEK_SET) < 0)
  {
    SetLastError(ErrorFromErrno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  if (a_pDistanceHigh) *a_pDistanceHigh = LONG(uint64_t(iTarget) >> 32);
  // With a high part, a valid low half can equal INVALID_SET_FILE_POINTER; the cleared last error
  // tells the two apart.
  SetLastError(ERROR_SUCCESS);
  return DWORD(uint64_t(iTarget));
}

DWORD GetFileSize(HANDLE a_hFile, LPDWORD a_pFileSizeHigh)
{
  Win32Layer::HandleRef<FileObject> oFile(a_hFile);
  if (!oFile) return INVALID_FILE_SIZE;
  struct stat oStat;
  if (fstat(oFile->Fd(), &oStat) != 0)
  {
    SetLastError(ErrorFromErrno(errno));
    return INVALID_FILE_SIZE;
  }
  uint64_t uiSize = uint64_t(oStat.st_size);
  // Files of 4 GiB and more need both halves: 4294967297 bytes give high 1 and a return value of
  // 1.
  if (a_pFileSizeHigh) *a_pFileSizeHigh = DWORD(uiSize >> 32);
  // Cleared because a real size may have 0xFFFFFFFF as its low half, the same value as
  // INVALID_FILE_SIZE.
  SetLastError(ERROR_SUCCESS);
  return DWORD(uiSize);
}

BOOL GetFileTime(HANDLE a_hFile, LPFILETIME a_pCreationTime, LPFILETIME a_pLastAccessTime, LPFILETIME a_pLastWriteTime)
{
  Win32Layer::HandleRef<FileObject> oFile(a_hFile);
  if (!oFile) return FALSE;
  struct stat oStat;
  if (fstat(oFile->Fd(), &oStat) != 0)
  {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  if (a_pCreationTime) ToFileTime(oStat.st_ctim, *a_pCreationTime);
  if (a_pLastAccessTime) ToFileTime(oStat.st_atim, *a_pLastAccessTime);
  if (a_pLastWriteTime) ToFileTime(oStat.st_mtim, *a_pLastWriteTime);
  return TRUE;
}

BOOL DeleteFileA(LPCSTR a_szFileName)
{
  std::string oPath;
  if (!Win32Layer::ResolvePath(a_szFileName, oPath, false)) return FALSE;
  struct stat oStat;
  // lstat looks at the link itself, so a link to a folder is removed like a file and its target
  // stays. Real folders are refused up front, whatever errno unlink would give for them.
  if (lstat(oPath.c_str(), &oStat) == 0 && S_ISDIR(oStat.st_mode))
  {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (unlink(oPath.c_str()) != 0)
  {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

namespace {

// The stand-in's load stands for the process's start.
const timespec s_oProcessStart = []() {
  // Zeroed so that a failing clock gives the start of 1970 instead of random values.
  timespec oNow = {};
  clock_gettime(CLOCK_REALTIME, &oNow);
  return oNow;
}();

// A length of time, so no epoch is added, unlike in ToFileTime: 1.5 seconds become 15000000 ticks.
void ToDuration(const timeval& a_rTime, FILETIME& a_rFileTime)
{
  const uint64_t uiTicks = uint64_t(a_rTime.tv_sec) * 10000000ULL + uint64_t(a_rTime.tv_usec) * 10ULL;
  a_rFileTime.dwLowDateTime = DWORD(uiTicks);
  a_rFileTime.dwHighDateTime = DWORD(uiTicks >> 32);
}

}  // namespace

BOOL GetProcessTimes(HANDLE a_hProcess, LPFILETIME a_pCreationTime, LPFILETIME a_pExitTime, LPFILETIME a_pKernelTime, LPFILETIME a_pUserTime)
{
  rusage oUsage;
  // getrusage runs only after the handle and all four pointers have passed. Whichever test fails,
  // the error is ERROR_INVALID_HANDLE.
  if (a_hProcess != GetCurrentProcess() || !a_pCreationTime || !a_pExitTime || !a_pKernelTime || !a_pUserTime ||
      getrusage(RUSAGE_SELF, &oUsage) != 0)
  {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  ToFileTime(s_oProcessStart, *a_pCreationTime);
  *a_pExitTime = FILETIME{0, 0};
  // RUSAGE_SELF adds up all threads of the process.
  ToDuration(oUsage.ru_stime, *a_pKernelTime);
  ToDuration(oUsage.ru_utime, *a_pUserTime);
  return TRUE;
}

void GetSystemTimeAsFileTime(LPFILETIME a_pTime)
{
  timespec oNow = {};
  clock_gettime(CLOCK_REALTIME, &oNow);
  ToFileTime(oNow, *a_pTime);
}

DWORD GetFileAttributesA(LPCSTR a_szFileName)
{
  std::string oPath;
  if (!Win32Layer::ResolvePath(a_szFileName, oPath, false)) return INVALID_FILE_ATTRIBUTES;
  struct stat oStat;
  // The entry can vanish after ResolvePath found it, so this may still fail. Links are followed: a
  // link to a folder reports as a folder.
  if (stat(oPath.c_str(), &oStat) != 0)
  {
    SetLastError(ErrorFromErrno(errno));
    return INVALID_FILE_ATTRIBUTES;
  }
  // Devices, pipes and sockets end as normal. The read-only and hidden bits are never reported.
  return S_ISDIR(oStat.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : S_ISREG(oStat.st_mode) ? FILE_ATTRIBUTE_ARCHIVE : FILE_ATTRIBUTE_NORMAL;
}

BOOL CreateDirectoryA(LPCSTR a_szPathName, LPSECURITY_ATTRIBUTES)
{
  std::string oPath;
  // Parent folders must already exist. An entry that differs only in case resolves to itself, so
  // "SAVES" beside "Saves" fails with ERROR_ALREADY_EXISTS.
  if (!Win32Layer::ResolvePath(a_szPathName, oPath, true)) return FALSE;
  // The process's umask takes its bits off these permissions.
  if (mkdir(oPath.c_str(), 0777) != 0)
  {
    SetLastError(errno == EEXIST ? ERROR_ALREADY_EXISTS : ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

DWORD GetCurrentDirectoryA(DWORD a_uiBufferLength, LPSTR a_szBuffer)
{
  char szPath[PATH_MAX];
  if (!getcwd(szPath, sizeof(szPath)))
  {
    SetLastError(ErrorFromErrno(errno));
    return 0;
  }
  DWORD uiLength = DWORD(strlen(szPath));
  // For "/home" a buffer of 5 returns 6, the size needed, and a buffer of 6 returns 5, the length
  // copied. A result below the buffer size therefore means success.
  if (!a_szBuffer || a_uiBufferLength < uiLength + 1) return uiLength + 1;
  memcpy(a_szBuffer, szPath, uiLength + 1);
  return uiLength;
}

HANDLE FindFirstFileA(LPCSTR a_szFileName, LPWIN32_FIND_DATAA a_pFindData)
{
  if (!a_szFileName || !a_pFindData)
  {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string oPattern(a_szFileName);
  std::replace(oPattern.begin(), oPattern.end(), '\\', '/');
  size_t uiSlash = oPattern.rfind('/');
  // Keeps the slash, so "/x*" searches the root and not the current folder.
  std::string oFolder = uiSlash == std::string::npos ? std::string() : oPattern.substr(0, uiSlash + 1);
  std::string oName = uiSlash == std::string::npos ? oPattern : oPattern.substr(uiSlash + 1);
  // A name ending in a slash holds no pattern to search for.
  if (oName.empty())
  {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }

  std::string oNative;
  // Wildcards work in the last component only; in the folder part they are ordinary characters.
  // Whatever the resolver reports becomes ERROR_PATH_NOT_FOUND.
  if (!Win32Layer::ResolvePath(oFolder.empty() ? "." : oFolder.c_str(), oNative, false))
  {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::vector<std::string> oNames;
  if (!ReadFolder(oNative, oNames))
  {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }

  FindObject* pFind = new FindObject;
  for (const std::string& rName : oNames)
  {
    if (rName.size() >= MAX_PATH || !Win32Layer::MatchWildcard(oName.c_str(), rName.c_str())) continue;
    struct stat oStat;
    // Dangling links and entries deleted since the listing are left out without an error.
    if (stat(FolderCache::Join(oNative, rName).c_str(), &oStat) != 0) continue;
    FoundEntry oEntry;
    oEntry.oName = rName;
    oEntry.uiAttributes = S_ISDIR(oStat.st_mode) ? FILE_ATTRIBUTE_DIRECTORY
                          : S_ISREG(oStat.st_mode) ? FILE_ATTRIBUTE_ARCHIVE
                                                   : FILE_ATTRIBUTE_NORMAL;
    ToFileTime(oStat.st_ctim, oEntry.oCreation);
    ToFileTime(oStat.st_atim, oEntry.oAccess);
    ToFileTime(oStat.st_mtim, oEntry.oWrite);
    oEntry.uiSize = S_ISREG(oStat.st_mode) ? uint64_t(oStat.st_size) : 0;
    pFind->m_oEntries.push_back(std::move(oEntry));
  }
  if (pFind->m_oEntries.empty())
  {
    // No handle refers to the object yet, so it has to be let go here.
    pFind->Release();
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  pFind->Fill(a_pFindData, pFind->m_oEntries[0]);
  // Entry 0 has just been handed out, so FindNextFileA starts at 1.
  pFind->m_uiNext = 1;
  SetLastError(ERROR_SUCCESS);
  return Win32Layer::RegisterHandle(pFind);
}

BOOL FindNextFileA(HANDLE a_hFindFile, LPWIN32_FIND_DATAA a_pFindData)
{
  Win32Layer::HandleRef<FindObject> oFind(a_hFindFile);
  if (!oFind) return FALSE;
  if (!a_pFindData)
  {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The index stays at the end, so further calls keep failing the same way.
  if (oFind->m_uiNext >= oFind->m_oEntries.size())
  {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  oFind->Fill(a_pFindData, oFind->m_oEntries[oFind->m_uiNext++]);
  return TRUE;
}

BOOL FindClose(HANDLE a_hFindFile)
{
  {
    // Borrowing the handle as a FindObject is the check that it is a search. The inner scope ends
    // the borrow before CloseHandle runs.
    Win32Layer::HandleRef<FindObject> oFind(a_hFindFile);
    if (!oFind) return FALSE;
  }
  return CloseHandle(a_hFindFile);
}
