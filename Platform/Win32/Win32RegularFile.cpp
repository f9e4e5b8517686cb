/*
 * Opens files by native path and reads them whole, keeping to regular files. OpenRegularStream
 * turns a stdio mode into open flags and goes through OpenRegularFile, which tests the name with
 * stat and the opened descriptor with fstat. Failures come back as -1, null or false, and the
 * opening and testing functions leave the reason in errno.
 */
#include "Win32/Win32RegularFile.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int RegularFileRefusal(const struct stat& a_rStat)
{
  return S_ISDIR(a_rStat.st_mode) ? EISDIR : EACCES;
}

}  // namespace

namespace Win32Layer {

bool ReadWholeStream(FILE* a_pFile, std::string& a_rText)
{
  // Text already in a_rText stays; both failure paths cut back to this length.
  const size_t uiStart = a_rText.size();
  try
  {
    char acBuffer[4096];
    size_t uiRead;
    while ((uiRead = fread(acBuffer, 1, sizeof(acBuffer), a_pFile)) > 0) a_rText.append(acBuffer, uiRead);
  }
  catch (const std::bad_alloc&)
  {
    a_rText.resize(uiStart);
    // Asks for the grown buffer to be given back, since memory has just run out.
    a_rText.shrink_to_fit();
    return false;
  }
  if (!ferror(a_pFile)) return true;
  a_rText.resize(uiStart);
  return false;
}

bool IsRegularFile(const char* a_szPath)
{
  struct stat oStat;
  if (!a_szPath || stat(a_szPath, &oStat) != 0)
  {
    if (!a_szPath) errno = EINVAL;
    return false;
  }
  if (S_ISREG(oStat.st_mode)) return true;
  errno = RegularFileRefusal(oStat);
  return false;
}

int OpenRegularFile(const char* a_szPath, int a_iFlags, mode_t a_uiMode)
{
  if (!a_szPath)
  {
    errno = EINVAL;
    return -1;
  }
  // A name that is there already is looked at first, so that no device is
  // ever opened (opening one may act on it).
  struct stat oStat;
  if (stat(a_szPath, &oStat) == 0 && !S_ISREG(oStat.st_mode))
  {
    errno = RegularFileRefusal(oStat);
    return -1;
  }
  // Without waiting: a pipe put there since opens at once or fails.
  int iFile;
  do
  {
    iFile = open(a_szPath, a_iFlags | O_CLOEXEC | O_NONBLOCK, a_uiMode);
  } while (iFile < 0 && errno == EINTR);
  if (iFile < 0) return -1;
  // The name may have changed between stat and open, so the descriptor itself decides.
  const bool bKnown = fstat(iFile, &oStat) == 0;
  if (!bKnown || !S_ISREG(oStat.st_mode))
  {
    // Worked out before close, which may overwrite errno.
    const int iError = bKnown ? RegularFileRefusal(oStat) : EACCES;
    close(iFile);
    errno = iError;
    return -1;
  }
  // O_NONBLOCK served only the open; it stays on only if the caller asked for it.
  if (!(a_iFlags & O_NONBLOCK)) fcntl(iFile, F_SETFL, fcntl(iFile, F_GETFL) & ~O_NONBLOCK);
  return iFile;
}

FILE* OpenRegularStream(const char* a_szPath, const char* a_szMode)
{
  if (!a_szMode || (a_szMode[0] != 'r' && a_szMode[0] != 'w' && a_szMode[0] != 'a'))
  {
    errno = EINVAL;
    return nullptr;
  }
  const bool bBoth = strchr(a_szMode + 1, '+') != nullptr;
  int iFlags = bBoth ? O_RDWR : a_szMode[0] == 'r' ? O_RDONLY : O_WRONLY;
  if (a_szMode[0] == 'w') iFlags |= O_CREAT | O_TRUNC;
  if (a_szMode[0] == 'a') iFlags |= O_CREAT | O_APPEND;
  if (a_szMode[0] != 'r' && strchr(a_szMode + 1, 'x')) iFlags |= O_EXCL;
  const int iFile = OpenRegularFile(a_szPath, iFlags);
  if (iFile < 0) return nullptr;
  // Creation, truncation and 'x' were already handled by open, so fdopen gets just the letter and
  // '+': "wb+x" becomes "w+".
  const char szMode[3] = {a_szMode[0], bBoth ? '+' : '\0', '\0'};
  FILE* pFile = fdopen(iFile, szMode);
  if (!pFile)
  {
    const int iError = errno;
    close(iFile);
    errno = iError;
  }
  return pFile;
}

}  // namespace Win32Layer
