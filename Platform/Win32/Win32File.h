// Win32 stand-in: files, folders and folder searches on POSIX.
//
// Names use '\\' or '/' and any letter case. Every call that takes a name
// goes through one resolver (Win32Layer::ResolvePath): '\\' becomes '/', and
// when the exact name does not exist each component is looked up regardless
// of case in its folder's listing (listings are cached). Components ".." and
// drive letters ("C:") are refused with ERROR_INVALID_NAME, so no call here
// reaches above the folder it starts from. Only regular files are opened;
// a folder, a pipe or a device fails with ERROR_ACCESS_DENIED, unwaited.
//
// File handles are closed with CloseHandle, searches with FindClose. Share
// modes are accepted and not enforced.
#pragma once

#include <string>

#include "Win32/Win32.h"

#define ERROR_PATH_NOT_FOUND 3
#define ERROR_NO_MORE_FILES 18
#define ERROR_HANDLE_EOF 38
#define ERROR_FILE_EXISTS 80
#define ERROR_DISK_FULL 112
#define ERROR_NEGATIVE_SEEK 131
#define ERROR_DIR_NOT_EMPTY 145
#define ERROR_ALREADY_EXISTS 183
#define ERROR_FILE_TOO_LARGE 223

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u

#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

// Creation dispositions
#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u

#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u

#define INVALID_SET_FILE_POINTER ((DWORD)-1)
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)
#define INVALID_FILE_ATTRIBUTES ((DWORD)0xFFFFFFFF)
#define MAX_PATH 260

typedef LONG* PLONG;

// 100-nanosecond intervals since 1 January 1601 (UTC).
struct FILETIME
{
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};
typedef FILETIME* LPFILETIME;

struct WIN32_FIND_DATAA
{
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  char cFileName[MAX_PATH];
  char cAlternateFileName[14];
};
typedef WIN32_FIND_DATAA* LPWIN32_FIND_DATAA;

HANDLE CreateFileA(LPCSTR a_szFileName, DWORD a_uiDesiredAccess, DWORD a_uiShareMode, LPSECURITY_ATTRIBUTES a_pAttributes,
                   DWORD a_uiCreationDisposition, DWORD a_uiFlagsAndAttributes, HANDLE a_hTemplateFile);
// Reading at or past the end succeeds with 0 bytes. WriteFile (Win32.h) on
// a file fails with ERROR_DISK_FULL or ERROR_FILE_TOO_LARGE when the data
// does not fit; the bytes that did fit are reported.
BOOL ReadFile(HANDLE a_hFile, LPVOID a_pBuffer, DWORD a_uiBytesToRead, LPDWORD a_pBytesRead, LPOVERLAPPED a_pOverlapped);
// The new position's low 32 bits, INVALID_SET_FILE_POINTER on failure (check
// GetLastError when the high part is used).
DWORD SetFilePointer(HANDLE a_hFile, LONG a_iDistance, PLONG a_pDistanceHigh, DWORD a_uiMoveMethod);
DWORD GetFileSize(HANDLE a_hFile, LPDWORD a_pFileSizeHigh);
// The creation time reported is the last status change.
BOOL GetFileTime(HANDLE a_hFile, LPFILETIME a_pCreationTime, LPFILETIME a_pLastAccessTime, LPFILETIME a_pLastWriteTime);
// The current process only: its start (the stand-in's load), a zero exit
// time and the kernel and user processor times as 100 ns durations.
BOOL GetProcessTimes(HANDLE a_hProcess, LPFILETIME a_pCreationTime, LPFILETIME a_pExitTime, LPFILETIME a_pKernelTime, LPFILETIME a_pUserTime);
BOOL DeleteFileA(LPCSTR a_szFileName);
// Directory, archive (a plain file) or normal; INVALID_FILE_ATTRIBUTES
// with the last error when the name does not resolve.
DWORD GetFileAttributesA(LPCSTR a_szFileName);
// The wall clock, in the file times' units and epoch.
void GetSystemTimeAsFileTime(LPFILETIME a_pTime);
BOOL CreateDirectoryA(LPCSTR a_szPathName, LPSECURITY_ATTRIBUTES a_pAttributes);
// The length copied without the terminator, or the size needed with it when
// the buffer is too small; 0 on failure. The folder is a POSIX path.
DWORD GetCurrentDirectoryA(DWORD a_uiBufferLength, LPSTR a_szBuffer);

// Folder searches: the pattern's last component may hold the wildcards '*'
// and '?', matched regardless of case. Entries come sorted by name (case
// folded), "." and ".." included where the pattern matches them.
HANDLE FindFirstFileA(LPCSTR a_szFileName, LPWIN32_FIND_DATAA a_pFindData);
BOOL FindNextFileA(HANDLE a_hFindFile, LPWIN32_FIND_DATAA a_pFindData);
BOOL FindClose(HANDLE a_hFindFile);

namespace Win32Layer {

// The native path of a name: '\\' turned into '/', and, when the exact name
// does not exist, each component found regardless of case. With
// a_bForCreate the last component may be missing (it is then kept as given,
// or matched regardless of case when such an entry exists). False with
// ERROR_PATH_NOT_FOUND, ERROR_FILE_NOT_FOUND or ERROR_INVALID_NAME.
bool ResolvePath(const char* a_szName, std::string& a_rPath, bool a_bForCreate);

// Drops every cached folder listing.
void FlushPathCache();

// Windows wildcard match of a whole name ('*' any run, '?' one character),
// regardless of case.
bool MatchWildcard(const char* a_szPattern, const char* a_szName);

}  // namespace Win32Layer
