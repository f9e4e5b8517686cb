// Settings files (the registry's text file, profile files): read whole up to
// a bound, and read again only when they changed, so that their readers
// parse a file once and keep what they parsed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <sys/types.h>

namespace Win32Layer {

// A larger settings file is refused.
constexpr size_t kMaxSettingsFileBytes = 4u << 20;

// What a settings file was when it was last read.
struct SettingsFileVersion
{
  bool bKnown = false;  // a read (or a missing file) is recorded
  int iError = 0;       // why the file could not be looked at (ENOENT: missing); 0 when it could
  dev_t uiDevice = 0;
  ino_t uiInode = 0;
  off_t iSize = 0;
  timespec oModified = {};
  timespec oChanged = {};
  uint64_t uiDigest = 0;  // of the bytes read
  // Read within the file system's clock step of its last change: a rewrite
  // since may have kept its times, so the bytes are compared at the next read.
  bool bRecent = false;
};

enum class SettingsFileRead
{
  Unchanged,  // as when last read: missing, refused or the same bytes
  Missing,
  Read,     // the text holds the file's bytes
  Refused,  // a folder, a pipe or a device, larger than the bound, unreadable, or more than the memory can hold: a line says so
};

// Reads the file when it differs from a_rVersion, which then describes it.
// Lines begin with a_szTag ("[registry]"). A refusal for want of memory is
// not recorded: the next read tries again.
SettingsFileRead ReadSettingsFile(const char* a_szPath, SettingsFileVersion& a_rVersion, std::string& a_rText, const char* a_szTag);

// Records the bytes the program has just written to the file as read.
void NoteSettingsFileWritten(const char* a_szPath, SettingsFileVersion& a_rVersion, const std::string& a_rText);

}  // namespace Win32Layer
