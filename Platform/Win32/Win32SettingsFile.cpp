/*
 * Reads a small text file whole and tells the caller whether its bytes differ from those of the
 * last read. ReadSettingsFile first settles what a stat can answer (missing, unchanged, not a
 * file, too large) and only then lets SettingsReadRegular open, read, hash and compare. The caller
 * keeps the version record, which carries the state from one call to the next, so each file needs
 * a record of its own. A writer reports its own output through NoteSettingsFileWritten, so that
 * the next read does not take it for a change.
 */
#include "Win32/Win32SettingsFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "Win32/Win32Layer.h"
#include "Win32/Win32RegularFile.h"

namespace {

// File times come from a clock that steps by a tick of up to a few
// milliseconds; two seconds leave room for file systems that keep coarser
// times.
constexpr time_t kSettingsClockStep = 2;

// A 64-bit FNV-1a hash: each byte is mixed in before the multiplication, which wraps modulo 2^64.
// An empty text gives the starting value, not 0.
uint64_t SettingsDigest(const char* a_pBytes, size_t a_uiSize)
{
  uint64_t uiHash = 14695981039346656037ull;
  for (size_t i = 0; i < a_uiSize; i++) uiHash = (uiHash ^ static_cast<unsigned char>(a_pBytes[i])) * 1099511628211ull;
  return uiHash;
}

bool SettingsSameTime(const timespec& a_rA, const timespec& a_rB)
{
  return a_rA.tv_sec == a_rB.tv_sec && a_rA.tv_nsec == a_rB.tv_nsec;
}

// A record that is unknown or holds an error matches no file. The inode tells a file replaced by a
// rename, and the change time one whose modification time was set back.
bool SettingsSameFile(const Win32Layer::SettingsFileVersion& a_rVersion, const struct stat& a_rStat)
{
  return a_rVersion.bKnown && a_rVersion.iError == 0 && a_rVersion.uiDevice == a_rStat.st_dev && a_rVersion.uiInode == a_rStat.st_ino &&
         a_rVersion.iSize == a_rStat.st_size && SettingsSameTime(a_rVersion.oModified, a_rStat.st_mtim) &&
         SettingsSameTime(a_rVersion.oChanged, a_rStat.st_ctim);
}

void SettingsRecord(Win32Layer::SettingsFileVersion& a_rVersion, const struct stat& a_rStat, uint64_t a_uiDigest)
{
  a_rVersion = Win32Layer::SettingsFileVersion();
  a_rVersion.bKnown = true;
  a_rVersion.uiDevice = a_rStat.st_dev;
  a_rVersion.uiInode = a_rStat.st_ino;
  a_rVersion.iSize = a_rStat.st_size;
  a_rVersion.oModified = a_rStat.st_mtim;
  a_rVersion.oChanged = a_rStat.st_ctim;
  a_rVersion.uiDigest = a_uiDigest;
  timespec oNow = {};
  clock_gettime(CLOCK_REALTIME, &oNow);
  const time_t iLatest = a_rStat.st_mtim.tv_sec > a_rStat.st_ctim.tv_sec ? a_rStat.st_mtim.tv_sec : a_rStat.st_ctim.tv_sec;
  // With a last change in second 100, a record made in second 101 is recent (1 < 2) and one made
  // in second 102 is not. A file time ahead of the clock gives a negative difference and counts as
  // recent too.
  a_rVersion.bRecent = oNow.tv_sec - iLatest < kSettingsClockStep;
}

// Up to one byte past the bound, so that a file grown since it was looked at
// is refused too. False when the read fails.
bool SettingsReadBounded(int a_iFile, off_t a_iSize, std::string& a_rText)
{
  a_rText.clear();
  a_rText.reserve(size_t(a_iSize));
  char acBuffer[16384];
  // A text of exactly the bound goes round once more, which either meets the end of the file or
  // picks up the excess that makes the caller refuse it.
  while (a_rText.size() <= Win32Layer::kMaxSettingsFileBytes)
  {
    const ssize_t iRead = read(a_iFile, acBuffer, sizeof(acBuffer));
    if (iRead < 0 && errno == EINTR) continue;
    if (iRead < 0) return false;
    if (iRead == 0) break;
    a_rText.append(acBuffer, size_t(iRead));
  }
  return true;
}

// The bytes of a regular file within the bound.
Win32Layer::SettingsFileRead SettingsReadRegular(const char* a_szPath, Win32Layer::SettingsFileVersion& a_rVersion, std::string& a_rText,
                                         const char* a_szTag)
{
  using Win32Layer::SettingsFileRead;
  const int iFile = Win32Layer::OpenRegularFile(a_szPath, O_RDONLY);
  struct stat oStat;
  if (iFile < 0 || fstat(iFile, &oStat) != 0)
  {
    // Saved first, because close may change errno.
    const int iError = errno;
    if (iFile >= 0) close(iFile);
    a_rVersion = Win32Layer::SettingsFileVersion();
    a_rVersion.bKnown = true;
    a_rVersion.iError = iError;
    Win32Layer::Notice("%s %s: cannot be read (%s); read as empty", a_szTag, a_szPath, strerror(iError));
    return SettingsFileRead::Refused;
  }
  bool bRead = false;
  try
  {
    bRead = SettingsReadBounded(iFile, oStat.st_size, a_rText);
  }
  catch (const std::bad_alloc&)
  {
    close(iFile);
    a_rText.clear();
    // Clearing alone would keep the capacity, and memory is what has just run out.
    a_rText.shrink_to_fit();
    a_rVersion = Win32Layer::SettingsFileVersion();
    Win32Layer::Notice("%s %s: %lld bytes are more than the memory can hold; read as empty", a_szTag, a_szPath, static_cast<long long>(oStat.st_size));
    return SettingsFileRead::Refused;
  }
  close(iFile);
  const int iError = bRead ? 0 : errno;
  if (!bRead || a_rText.size() > Win32Layer::kMaxSettingsFileBytes)
  {
    const size_t uiSize = a_rText.size();
    a_rText.clear();
    SettingsRecord(a_rVersion, oStat, 0);
    if (iError)
      Win32Layer::Notice("%s %s: cannot be read (%s); read as empty", a_szTag, a_szPath, strerror(iError));
    else
      Win32Layer::Notice("%s %s: more than the %zu bytes a settings file may hold (%zu read); read as empty", a_szTag, a_szPath,
                         Win32Layer::kMaxSettingsFileBytes, uiSize);
    return SettingsFileRead::Refused;
  }
  const uint64_t uiDigest = SettingsDigest(a_rText.data(), a_rText.size());
  // Compared before the next line overwrites the record. File times that match get this far only
  // when the record was recent, and then the digest decides.
  const bool bSame = SettingsSameFile(a_rVersion, oStat) && a_rVersion.uiDigest == uiDigest;
  // The file state was taken before the reading, so a write that lands during it shows as a
  // difference at the next call.
  SettingsRecord(a_rVersion, oStat, uiDigest);
  return bSame ? SettingsFileRead::Unchanged : SettingsFileRead::Read;
}

}  // namespace

namespace Win32Layer {

SettingsFileRead ReadSettingsFile(const char* a_szPath, SettingsFileVersion& a_rVersion, std::string& a_rText, const char* a_szTag)
{
  a_rText.clear();
  struct stat oStat;
  int iError = stat(a_szPath, &oStat) == 0 ? 0 : errno;
  // A path that runs through something other than a folder cannot name a file, so it counts as
  // missing.
  if (iError == ENOTDIR) iError = ENOENT;
  if (iError)
  {
    // The same failure is reported once: a missing file answers Missing the first time and
    // Unchanged until it appears.
    if (a_rVersion.bKnown && a_rVersion.iError == iError) return SettingsFileRead::Unchanged;
    a_rVersion = SettingsFileVersion();
    a_rVersion.bKnown = true;
    a_rVersion.iError = iError;
    if (iError == ENOENT) return SettingsFileRead::Missing;
    Notice("%s %s: cannot be read (%s); read as empty", a_szTag, a_szPath, strerror(iError));
    return SettingsFileRead::Refused;
  }
  // Refusals are told once for each version of the file.
  if (SettingsSameFile(a_rVersion, oStat) && (!a_rVersion.bRecent || !S_ISREG(oStat.st_mode))) return SettingsFileRead::Unchanged;
  if (!S_ISREG(oStat.st_mode))
  {
    SettingsRecord(a_rVersion, oStat, 0);
    Notice("%s %s: %s, not a file; read as empty", a_szTag, a_szPath, S_ISDIR(oStat.st_mode) ? "a folder" : "a pipe, a socket or a device");
    return SettingsFileRead::Refused;
  }
  if (size_t(oStat.st_size) > kMaxSettingsFileBytes)
  {
    // A file that still matches comes here only while its record is recent. Its size alone refuses
    // it, so there are no bytes to compare.
    if (SettingsSameFile(a_rVersion, oStat)) return SettingsFileRead::Unchanged;
    SettingsRecord(a_rVersion, oStat, 0);
    Notice("%s %s: %lld bytes, more than the %zu a settings file may hold; read as empty", a_szTag, a_szPath, static_cast<long long>(oStat.st_size),
           kMaxSettingsFileBytes);
    return SettingsFileRead::Refused;
  }
  return SettingsReadRegular(a_szPath, a_rVersion, a_rText, a_szTag);
}

// The text must be the whole content of the file, since its digest stands for the file at the next
// read. When the file cannot be looked at, the record becomes unknown and the next call reads
// afresh.
void NoteSettingsFileWritten(const char* a_szPath, SettingsFileVersion& a_rVersion, const std::string& a_rText)
{
  struct stat oStat;
  if (stat(a_szPath, &oStat) != 0)
  {
    a_rVersion = SettingsFileVersion();
    return;
  }
  SettingsRecord(a_rVersion, oStat, SettingsDigest(a_rText.data(), a_rText.size()));
}

}  // namespace Win32Layer
