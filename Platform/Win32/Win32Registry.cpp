/*
 * Keeps a Win32 registry in one text file, with a section per key and a line per value. Each
 * public call takes the one mutex, resolves the handle to a full path, and works on a cached
 * document that is parsed again when the file has changed. Changes are made in the cached document
 * first and then written out whole; if the write fails or memory runs out, the cache is dropped,
 * so that file and cache do not drift apart. Lines that do not parse as values are carried along
 * and written back as they were. Handles are numbers in a table of open keys, each with the path
 * and rights it was opened with.
 */
#include "Win32/Win32Registry.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <strings.h>
#include <vector>

#include "Win32/Win32Layer.h"
#include "Win32/Win32RegularFile.h"
#include "Win32/Win32SettingsFile.h"
#include "Win32/Win32SysMemory.h"

namespace {

using Win32Layer::SysString;
using Win32Layer::SysVector;

// What a registry file may hold: its lines (values, keys and every other
// line, kept for the rewrite) and its keys. A larger file is refused whole.
constexpr size_t kMaxRegistryLines = 16384;
// Counts sections, not the parent keys that exist just through a longer path.
constexpr size_t kMaxRegistryKeys = 1024;

// An open key: its full path ("HKEY_CURRENT_USER\Software\...") and rights.
// Handles are numbers that are never reused.
struct OpenKey
{
  // Compared as a number and never followed as a pointer, so a stale handle is simply not found.
  uintptr_t m_uiHandle;
  std::string m_oPath;
  // The rights asked for at opening; each later call checks them for what it does.
  REGSAM m_uiAccess;
};

struct Value
{
  SysString m_oName;  // "" for the default value
  DWORD m_uiType;
  // A REG_DWORD is kept as its four bytes in the machine's order, just as callers pass and receive
  // it.
  SysString m_oData;  // texts without their terminator
};

// A line of a section: a value, or a line kept as it was read.
struct Win32RegistryEntry
{
  // Tells which of the other two counts: the value when true, the raw line when false.
  bool m_bValue;
  Value m_oValue;
  SysString m_oRaw;
};

// The entries keep the file's order, so a rewrite does not shuffle them.
struct Section
{
  SysString m_oPath;
  SysVector<Win32RegistryEntry> m_oEntries;
};

struct Document
{
  // The lines before the first section header, whatever they hold.
  SysVector<SysString> m_oPreamble;
  SysVector<Section> m_oSections;

  size_t NumLines() const
  {
    // Counts what FormatDocument writes: 2 preamble lines and one section of 3 entries make 2 + 1
    // + 3 = 6. ParseDocument counts lines the same way, so a document within the bound here is
    // within it when read back.
    size_t uiLines = m_oPreamble.size() + m_oSections.size();
    for (const Section& rSection : m_oSections) uiLines += rSection.m_oEntries.size();
    return uiLines;
  }
};

// The document of the file last read, kept (in the C library's memory)
// until the file changes.
struct Win32RegistryCache
{
  SysString m_oFile;
  Win32Layer::SettingsFileVersion m_oVersion;
  Document m_oDocument;
  bool m_bRefused = false;  // the file is read as empty
};

// Guards the cache, the file override and the open keys. The functions named Locked, and the
// helpers they call, expect it to be held.
std::mutex s_oWin32RegistryMutex;
std::string s_oFileOverride;
std::vector<OpenKey> s_oOpenKeys;
uintptr_t s_uiNextHandle = 0x1000;

Win32RegistryCache& RegistryCache()
{
  // Never destroyed: the registry may be read while the process exits.
  alignas(Win32RegistryCache) static unsigned char s_aStorage[sizeof(Win32RegistryCache)];
  static Win32RegistryCache* s_pCache = new (s_aStorage) Win32RegistryCache;
  return *s_pCache;
}

// The file is read again at the next call.
void ForgetRegistry()
{
  Win32RegistryCache& rCache = RegistryCache();
  // The file name stays, so RegistryOutOfMemory can still log it afterwards.
  rCache.m_oVersion = Win32Layer::SettingsFileVersion();
  rCache.m_oDocument = Document();
  rCache.m_bRefused = false;
}

// A call that ran out of memory fails and leaves the file as it is.
LSTATUS RegistryOutOfMemory()
{
  // The cached document may hold half a change; left there, it would go into the file with the
  // next write.
  ForgetRegistry();
  Win32Layer::Notice("[registry] %s: more than the memory can hold; the call fails", RegistryCache().m_oFile.c_str());
  return ERROR_NOT_ENOUGH_MEMORY;
}

// Null for everything but the four roots; callers use that to tell roots from opened keys.
const char* RootName(HKEY a_hKey)
{
  if (a_hKey == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
  if (a_hKey == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
  if (a_hKey == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
  if (a_hKey == HKEY_USERS) return "HKEY_USERS";
  return nullptr;
}

bool SameName(std::string_view a_oA, std::string_view a_oB)
{
  // The sizes are compared first, since the views need not end in a zero byte and a mere prefix
  // must not match.
  return a_oA.size() == a_oB.size() && strncasecmp(a_oA.data(), a_oB.data(), a_oA.size()) == 0;
}

// Worked out anew at each call: the override, then XDG_CONFIG_HOME, then HOME, then the user's
// password entry. Relative folders are passed over, and the result is empty when nothing fits.
std::string RegistryFile()
{
  if (!s_oFileOverride.empty()) return s_oFileOverride;
  const char* szConfig = getenv("XDG_CONFIG_HOME");
  if (szConfig && szConfig[0] == '/') return std::string(szConfig) + "/pastrel/registry.txt";
  const char* szHome = getenv("HOME");
  if (!szHome || szHome[0] != '/')
  {
    const passwd* pUser = getpwuid(getuid());
    szHome = pUser ? pUser->pw_dir : nullptr;
  }
  if (!szHome || szHome[0] != '/') return std::string();
  return std::string(szHome) + "/.config/pastrel/registry.txt";
}

// --- Reading ---------------------------------------------------------------

int HexDigit(char a_c)
{
  if (a_c >= '0' && a_c <= '9') return a_c - '0';
  if (a_c >= 'a' && a_c <= 'f') return a_c - 'a' + 10;
  if (a_c >= 'A' && a_c <= 'F') return a_c - 'A' + 10;
  return -1;
}

// A quoted text at a_rPos (on the opening quote); a_rPos ends behind the closing one.
bool ReadQuoted(std::string_view a_oLine, size_t& a_rPos, SysString* a_pText)
{
  if (a_rPos >= a_oLine.size() || a_oLine[a_rPos] != '"') return false;
  a_pText->clear();
  for (size_t i = a_rPos + 1; i < a_oLine.size(); i++)
  {
    char c = a_oLine[i];
    if (c == '"')
    {
      a_rPos = i + 1;
      return true;
    }
    if (c != '\\')
    {
      a_pText->push_back(c);
      continue;
    }
    if (++i >= a_oLine.size()) return false;
    c = a_oLine[i];
    if (c == 'x')
    {
      // Both digits must lie within the line.
      if (i + 2 >= a_oLine.size()) return false;
      int iHigh = HexDigit(a_oLine[i + 1]);
      int iLow = HexDigit(a_oLine[i + 2]);
      if (iHigh < 0 || iLow < 0) return false;
      a_pText->push_back(char(iHigh << 4 | iLow));
      i += 2;
    }
    else if (c == '\\' || c == '"')
    {
      a_pText->push_back(c);
    }
    else
    {
      // An unknown escape fails the whole line, which ParseDocument then keeps as raw text and
      // does not lose.
      return false;
    }
  }
  return false;
}

// Reads pairs of digits parted by single commas: 01,ff gives two bytes. An empty text is valid and
// gives no bytes, which is how AppendValue writes empty data; a comma at the end is not.
bool ReadHexBytes(std::string_view a_oText, SysString* a_pData)
{
  a_pData->clear();
  size_t i = 0;
  while (i < a_oText.size())
  {
    if (i + 1 >= a_oText.size()) return false;
    int iHigh = HexDigit(a_oText[i]);
    int iLow = HexDigit(a_oText[i + 1]);
    if (iHigh < 0 || iLow < 0) return false;
    a_pData->push_back(char(iHigh << 4 | iLow));
    i += 2;
    if (i < a_oText.size())
    {
      if (a_oText[i] != ',') return false;
      i++;
      if (i == a_oText.size()) return false;
    }
  }
  return true;
}

// Accepts a name, or @ for the default value, then = and one of four forms: quoted text, dword:,
// hex: or hex(type):. After a failure the value may be half filled and must not be used.
bool ParseValue(std::string_view a_oLine, Value* a_pValue)
{
  size_t uiPos = 0;
  if (a_oLine.substr(0, 2) == "@=")
  {
    a_pValue->m_oName.clear();
    // On the equals sign, where ReadQuoted also leaves the position for a named value.
    uiPos = 1;
  }
  else if (!ReadQuoted(a_oLine, uiPos, &a_pValue->m_oName) || a_pValue->m_oName.empty())
  {
    return false;
  }
  if (uiPos >= a_oLine.size() || a_oLine[uiPos] != '=') return false;
  uiPos++;
  const std::string_view oRest = a_oLine.substr(uiPos);

  if (!oRest.empty() && oRest[0] == '"')
  {
    size_t uiTextPos = 0;
    // Nothing may follow the closing quote; such a line is kept raw, so the extra text survives a
    // rewrite.
    if (!ReadQuoted(oRest, uiTextPos, &a_pValue->m_oData) || uiTextPos != oRest.size()) return false;
    // A text with a zero byte has a hex form of its own, see AppendValue.
    if (a_pValue->m_oData.find('\0') != SysString::npos) return false;
    a_pValue->m_uiType = REG_SZ;
    return true;
  }
  if (oRest.substr(0, 6) == "dword:")
  {
    const std::string_view oDigits = oRest.substr(6);
    // Eight digits fill the 32 bits; a ninth would push the first one out.
    if (oDigits.empty() || oDigits.size() > 8) return false;
    DWORD uiNumber = 0;
    for (char c : oDigits)
    {
      int iDigit = HexDigit(c);
      if (iDigit < 0) return false;
      // For 1f: 0 << 4 | 1 is 1, then 1 << 4 | 15 is 31.
      uiNumber = uiNumber << 4 | DWORD(iDigit);
    }
    a_pValue->m_uiType = REG_DWORD;
    a_pValue->m_oData.assign(reinterpret_cast<const char*>(&uiNumber), sizeof(uiNumber));
    return true;
  }
  if (oRest.substr(0, 4) == "hex:")
  {
    a_pValue->m_uiType = REG_BINARY;
    return ReadHexBytes(oRest.substr(4), &a_pValue->m_oData);
  }
  if (oRest.substr(0, 4) == "hex(")
  {
    size_t uiClose = oRest.find("):");
    // The type starts at index 4, so a close at 4 means no digits and one past 12 more than eight.
    // In hex(2): the close is at 5.
    if (uiClose == std::string_view::npos || uiClose == 4 || uiClose > 12) return false;
    DWORD uiType = 0;
    for (size_t i = 4; i < uiClose; i++)
    {
      int iDigit = HexDigit(oRest[i]);
      if (iDigit < 0) return false;
      uiType = uiType << 4 | DWORD(iDigit);
    }
    a_pValue->m_uiType = uiType;
    return ReadHexBytes(oRest.substr(uiClose + 2), &a_pValue->m_oData);
  }
  return false;
}

// The document of a file's text; false, with the reason, past a bound.
bool ParseDocument(std::string_view a_oText, Document& a_rDocument, const char** a_pszReason)
{
  // Works line by line: headers open a section, and what follows belongs to it until the next
  // header. When it fails, the document is partly filled and the caller must throw it away.
  size_t uiLines = 0;
  size_t uiStart = 0;
  while (uiStart < a_oText.size())
  {
    size_t uiEnd = a_oText.find('\n', uiStart);
    // The last line may lack its line feed. A text that ends in one does not give an extra empty
    // line, because the loop stops at the end.
    if (uiEnd == std::string_view::npos) uiEnd = a_oText.size();
    std::string_view oLine = a_oText.substr(uiStart, uiEnd - uiStart);
    uiStart = uiEnd + 1;
    if (++uiLines > kMaxRegistryLines)
    {
      *a_pszReason = "more lines than a registry file may hold";
      return false;
    }
    // Every carriage return that ends the line goes, so that a line written
    // back (ending in a line feed alone) reads as it did.
    while (!oLine.empty() && oLine.back() == '\r') oLine.remove_suffix(1);

    // Tested before the values, so a line in brackets is a header wherever it stands.
    if (oLine.size() >= 2 && oLine.front() == '[' && oLine.back() == ']')
    {
      if (a_rDocument.m_oSections.size() >= kMaxRegistryKeys)
      {
        *a_pszReason = "more keys than a registry file may hold";
        return false;
      }
      a_rDocument.m_oSections.push_back(Section{SysString(oLine.substr(1, oLine.size() - 2)), {}});
      continue;
    }
    // Even a line that looks like a value is preamble here, since it has no key to belong to.
    if (a_rDocument.m_oSections.empty())
    {
      a_rDocument.m_oPreamble.emplace_back(oLine);
      continue;
    }
    Win32RegistryEntry oEntry;
    oEntry.m_bValue = ParseValue(oLine, &oEntry.m_oValue);
    // Blank lines, comments and damaged values all end up here and are written back unchanged.
    if (!oEntry.m_bValue) oEntry.m_oRaw.assign(oLine);
    a_rDocument.m_oSections.back().m_oEntries.push_back(std::move(oEntry));
  }
  return true;
}

// The registry as its file holds it, read and parsed only when the file has
// changed. A missing file, or one that is refused (no regular file, past a
// bound), reads as an empty registry; a refusal is logged once.
Document& CurrentDocument(const std::string& a_rFile)
{
  // The reference stays good as long as the mutex is held, but pointers to its sections and
  // entries do not outlive ForgetRegistry or a failed WriteDocument.
  Win32RegistryCache& rCache = RegistryCache();
  // Another file means that the kept version says nothing about it, so everything is forgotten
  // first.
  if (rCache.m_oFile != std::string_view(a_rFile))
  {
    ForgetRegistry();
    rCache.m_oFile.assign(a_rFile);
  }
  // Without a file name the registry is empty, and WriteDocument will refuse to save it.
  if (a_rFile.empty()) return rCache.m_oDocument;
  std::string oText;
  switch (Win32Layer::ReadSettingsFile(a_rFile.c_str(), rCache.m_oVersion, oText, "[registry]"))
  {
    case Win32Layer::SettingsFileRead::Unchanged: return rCache.m_oDocument;
    case Win32Layer::SettingsFileRead::Missing: rCache.m_bRefused = false; break;
    case Win32Layer::SettingsFileRead::Refused: rCache.m_bRefused = true; break;
    case Win32Layer::SettingsFileRead::Read: rCache.m_bRefused = false; break;
  }
  rCache.m_oDocument = Document();
  const char* szReason = nullptr;
  if (!oText.empty() && !ParseDocument(oText, rCache.m_oDocument, &szReason))
  {
    rCache.m_oDocument = Document();
    // Remembered so that WriteDocument can log when a change replaces the file that was refused.
    rCache.m_bRefused = true;
    Win32Layer::Notice("[registry] %s: %s; read as empty", a_rFile.c_str(), szReason);
  }
  return rCache.m_oDocument;
}

// --- Writing ---------------------------------------------------------------

void AppendQuoted(std::string& a_rOut, std::string_view a_oText)
{
  // Control characters, quotes and bytes outside plain ASCII are escaped, so a line feed within a
  // text cannot split the line in the file. The bytes C3 A9 become \xc3\xa9.
  static const char s_szHex[] = "0123456789abcdef";
  a_rOut.push_back('"');
  for (char c : a_oText)
  {
    // As a signed char, a byte above 0x7F would be negative and index outside the digits.
    unsigned char uc = static_cast<unsigned char>(c);
    if (c == '\\' || c == '"')
    {
      a_rOut.push_back('\\');
      a_rOut.push_back(c);
    }
    else if (uc < 0x20 || uc > 0x7E)
    {
      a_rOut += "\\x";
      a_rOut.push_back(s_szHex[uc >> 4]);
      a_rOut.push_back(s_szHex[uc & 15]);
    }
    else
    {
      a_rOut.push_back(c);
    }
  }
  a_rOut.push_back('"');
}

// Writes the form that ParseValue reads back to the same name, type and bytes. An empty name
// becomes @, since a quoted empty name is refused there.
void AppendValue(std::string& a_rOut, const Value& a_rValue)
{
  if (a_rValue.m_oName.empty())
    a_rOut += "@";
  else
    AppendQuoted(a_rOut, a_rValue.m_oName);
  a_rOut.push_back('=');

  char szNumber[32];
  // A text holding a zero byte cannot be quoted: it is written in hex.
  if (a_rValue.m_uiType == REG_SZ && a_rValue.m_oData.find('\0') == SysString::npos)
  {
    AppendQuoted(a_rOut, a_rValue.m_oData);
    return;
  }
  // Data of another size cannot be shown as one number and falls through to the hex(4): form,
  // which keeps its bytes.
  if (a_rValue.m_uiType == REG_DWORD && a_rValue.m_oData.size() == sizeof(DWORD))
  {
    DWORD uiNumber;
    memcpy(&uiNumber, a_rValue.m_oData.data(), sizeof(uiNumber));
    // Always eight digits: 31 is written as dword:0000001f.
    snprintf(szNumber, sizeof(szNumber), "dword:%08x", uiNumber);
    a_rOut += szNumber;
    return;
  }
  if (a_rValue.m_uiType == REG_BINARY)
  {
    a_rOut += "hex:";
  }
  else
  {
    snprintf(szNumber, sizeof(szNumber), "hex(%x):", a_rValue.m_uiType);
    a_rOut += szNumber;
  }
  for (size_t i = 0; i < a_rValue.m_oData.size(); i++)
  {
    // The comma goes before every byte but the first, so none is left at the end: the bytes 1 and
    // 255 give 01,ff.
    snprintf(szNumber, sizeof(szNumber), i ? ",%02x" : "%02x", static_cast<unsigned char>(a_rValue.m_oData[i]));
    a_rOut += szNumber;
  }
}

bool MakeFolders(const std::string& a_rFile)
{
  // Starts behind the leading slash and stops at the last one: for /a/b/c.txt it makes /a and /a/b
  // but not the file.
  for (size_t uiSlash = a_rFile.find('/', 1); uiSlash != std::string::npos; uiSlash = a_rFile.find('/', uiSlash + 1))
  {
    std::string oFolder = a_rFile.substr(0, uiSlash);
    struct stat oStat;
    if (stat(oFolder.c_str(), &oStat) == 0) continue;
    // New folders are open to the user alone; existing ones keep their rights.
    if (mkdir(oFolder.c_str(), 0700) != 0) return false;
  }
  return true;
}

// The reverse of ParseDocument. Raw lines come out as they were, but values take the standard
// form, so dword:1f in the file turns into dword:0000001f at the first rewrite.
std::string FormatDocument(const Document& a_rDocument)
{
  std::string oText;
  for (const SysString& rLine : a_rDocument.m_oPreamble)
  {
    oText.append(rLine.data(), rLine.size());
    oText.push_back('\n');
  }
  for (const Section& rSection : a_rDocument.m_oSections)
  {
    oText.push_back('[');
    oText.append(rSection.m_oPath.data(), rSection.m_oPath.size());
    oText += "]\n";
    for (const Win32RegistryEntry& rEntry : rSection.m_oEntries)
    {
      if (rEntry.m_bValue)
        AppendValue(oText, rEntry.m_oValue);
      else
        oText.append(rEntry.m_oRaw.data(), rEntry.m_oRaw.size());
      oText.push_back('\n');
    }
  }
  return oText;
}

// Writes the cached document, which a change has just altered: a temporary
// file renamed over the old one. A document past the bounds a read keeps is
// not written. When it is not written the cache is dropped, so that the file
// as it is reads again.
LSTATUS WriteDocument(const std::string& a_rFile)
{
  Win32RegistryCache& rCache = RegistryCache();
  const Document& rDocument = rCache.m_oDocument;
  const std::string oText = FormatDocument(rDocument);
  // Past these bounds the next read would refuse the file whole, and every value in it would seem
  // lost.
  if (rDocument.NumLines() > kMaxRegistryLines || rDocument.m_oSections.size() > kMaxRegistryKeys || oText.size() > Win32Layer::kMaxSettingsFileBytes)
  {
    ForgetRegistry();
    Win32Layer::Notice("[registry] %s: the change would pass what a registry file may hold; not written", a_rFile.c_str());
    return ERROR_WRITE_FAULT;
  }
  bool bWritten = !a_rFile.empty() && MakeFolders(a_rFile);
  // Beside the target, because a rename works within one file system; the process id keeps two
  // processes from writing the same temporary file.
  const std::string oTemporary = a_rFile + ".tmp" + std::to_string(getpid());
  FILE* pFile = bWritten ? Win32Layer::OpenRegularStream(oTemporary.c_str(), "wb") : nullptr;
  if (pFile)
  {
    bWritten = fwrite(oText.data(), 1, oText.size(), pFile) == oText.size();
    // The close comes first in the test, so it runs even after a short write. Its result counts,
    // as buffered data may reach the disk only then.
    bWritten = fclose(pFile) == 0 && bWritten;
    // Readers see the old file or the complete new one, not a part of either.
    if (!bWritten || rename(oTemporary.c_str(), a_rFile.c_str()) != 0)
    {
      remove(oTemporary.c_str());
      bWritten = false;
    }
  }
  // Covers a failed open too, where bWritten may still be true.
  if (!pFile || !bWritten)
  {
    ForgetRegistry();
    return ERROR_WRITE_FAULT;
  }
  if (rCache.m_bRefused) Win32Layer::Notice("[registry] %s: the file read as empty is replaced", a_rFile.c_str());
  rCache.m_bRefused = false;
  // Passes on the text just written together with the cached version, so that the cache stands for
  // the new file.
  Win32Layer::NoteSettingsFileWritten(a_rFile.c_str(), rCache.m_oVersion, oText);
  return ERROR_SUCCESS;
}

// --- Keys ------------------------------------------------------------------

// The line of a value; a name given on several lines is its last one, for
// reading and writing alike. Null when there is none.
Win32RegistryEntry* FindValue(Section* a_pSection, std::string_view a_oName)
{
  // The section may be null, which lets callers pass the result of FindSection straight in. The
  // pointer is good until entries are added or the document is dropped.
  Win32RegistryEntry* pFound = nullptr;
  if (a_pSection)
    for (Win32RegistryEntry& rEntry : a_pSection->m_oEntries)
      if (rEntry.m_bValue && SameName(rEntry.m_oValue.m_oName, a_oName)) pFound = &rEntry;
  return pFound;
}

Section* FindSection(Document& a_rDocument, const std::string& a_rPath)
{
  // When a path has several sections, the first one serves for reading and writing.
  for (Section& rSection : a_rDocument.m_oSections)
    if (SameName(rSection.m_oPath, a_rPath)) return &rSection;
  return nullptr;
}

// A key exists when it has a section, or a key below it does.
bool KeyExists(const Document& a_rDocument, const std::string& a_rPath)
{
  if (a_rPath.find('\\') == std::string::npos) return true;  // a root
  for (const Section& rSection : a_rDocument.m_oSections)
  {
    const SysString& rOther = rSection.m_oPath;
    if (rOther.size() < a_rPath.size()) continue;
    if (strncasecmp(rOther.c_str(), a_rPath.c_str(), a_rPath.size()) != 0) continue;
    // The next character must be a separator: a section for HKEY_CURRENT_USER\Software proves
    // HKEY_CURRENT_USER, but not HKEY_CURRENT_USER\Soft.
    if (rOther.size() == a_rPath.size() || rOther[a_rPath.size()] == '\\') return true;
  }
  return false;
}

// The open key of a handle (null for a stale handle); roots are opened in full.
bool ResolveKey(HKEY a_hKey, std::string* a_pPath, REGSAM* a_pAccess)
{
  if (const char* szRoot = RootName(a_hKey))
  {
    *a_pPath = szRoot;
    *a_pAccess = KEY_ALL_ACCESS;
    return true;
  }
  for (const OpenKey& rKey : s_oOpenKeys)
  {
    if (rKey.m_uiHandle != reinterpret_cast<uintptr_t>(a_hKey)) continue;
    *a_pPath = rKey.m_oPath;
    *a_pAccess = rKey.m_uiAccess;
    return true;
  }
  return false;
}

// The path of a sub key; false for an empty component or a bracket, which
// the file could not hold.
bool JoinPath(const std::string& a_rParent, LPCSTR a_szSubKey, std::string* a_pPath)
{
  *a_pPath = a_rParent;
  // No sub key means the parent itself, so a key can be opened a second time with other rights.
  if (!a_szSubKey || !a_szSubKey[0]) return true;
  std::string oSubKey = a_szSubKey;
  if (oSubKey.back() == '\\') oSubKey.pop_back();
  size_t uiStart = 0;
  // The test includes the end itself, so that an empty last component is seen and refused.
  while (uiStart <= oSubKey.size())
  {
    size_t uiEnd = oSubKey.find('\\', uiStart);
    if (uiEnd == std::string::npos) uiEnd = oSubKey.size();
    if (uiEnd == uiStart) return false;
    std::string oPart = oSubKey.substr(uiStart, uiEnd - uiStart);
    // Line breaks would cut the section header in two when the file is written.
    if (oPart.find_first_of("[]\r\n") != std::string::npos) return false;
    *a_pPath += "\\" + oPart;
    uiStart = uiEnd + 1;
  }
  return true;
}

HKEY OpenHandle(const std::string& a_rPath, REGSAM a_uiAccess)
{
  s_oOpenKeys.push_back(OpenKey{s_uiNextHandle, a_rPath, a_uiAccess});
  // The number moves on after each use and is not given back, so a closed handle cannot come to
  // mean another key.
  return reinterpret_cast<HKEY>(s_uiNextHandle++);
}

// The path is checked against the file as it is now; the handle keeps just the path, so later
// calls look the key up again.
LSTATUS OpenKeyLocked(HKEY a_hKey, LPCSTR a_szSubKey, REGSAM a_uiDesired, PHKEY a_phResult)
{
  std::string oParent;
  REGSAM uiParentAccess;
  if (!ResolveKey(a_hKey, &oParent, &uiParentAccess)) return ERROR_INVALID_HANDLE;
  std::string oPath;
  if (!JoinPath(oParent, a_szSubKey, &oPath)) return ERROR_INVALID_PARAMETER;
  if (!KeyExists(CurrentDocument(RegistryFile()), oPath)) return ERROR_FILE_NOT_FOUND;
  *a_phResult = OpenHandle(oPath, a_uiDesired);
  return ERROR_SUCCESS;
}

LSTATUS CreateKeyLocked(HKEY a_hKey, LPCSTR a_szSubKey, REGSAM a_uiDesired, PHKEY a_phResult, LPDWORD a_pDisposition)
{
  std::string oParent;
  REGSAM uiParentAccess;
  if (!ResolveKey(a_hKey, &oParent, &uiParentAccess)) return ERROR_INVALID_HANDLE;
  std::string oPath;
  if (!JoinPath(oParent, a_szSubKey, &oPath)) return ERROR_INVALID_PARAMETER;

  const std::string oFile = RegistryFile();
  Document& rDocument = CurrentDocument(oFile);
  const bool bExists = KeyExists(rDocument, oPath);
  if (!bExists)
  {
    // The parent's right matters only when something has to be made; an existing key opens without
    // it.
    if (!(uiParentAccess & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
    // One section for the full path is enough: KeyExists finds the parent keys through it.
    rDocument.m_oSections.push_back(Section{SysString(oPath), {}});
    const LSTATUS iWritten = WriteDocument(oFile);
    // WriteDocument has dropped the cache along with the new section, and no handle is given out.
    if (iWritten != ERROR_SUCCESS) return iWritten;
  }
  if (a_pDisposition) *a_pDisposition = bExists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  *a_phResult = OpenHandle(oPath, a_uiDesired);
  return ERROR_SUCCESS;
}

// Serves three uses: the type alone, the size alone, or the data. A caller can ask for the size
// first and then come back with a buffer.
LSTATUS QueryValueLocked(HKEY a_hKey, LPCSTR a_szValueName, LPDWORD a_pType, LPBYTE a_pData, LPDWORD a_pDataSize)
{
  std::string oPath;
  REGSAM uiAccess;
  if (!ResolveKey(a_hKey, &oPath, &uiAccess)) return ERROR_INVALID_HANDLE;
  if (!(uiAccess & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;

  Document& rDocument = CurrentDocument(RegistryFile());
  const Win32RegistryEntry* pEntry = FindValue(FindSection(rDocument, oPath), a_szValueName ? a_szValueName : "");
  // A key that exists just through a key below it has no section, so its values are reported as
  // not found.
  if (!pEntry) return ERROR_FILE_NOT_FOUND;
  const Value& rValue = pEntry->m_oValue;

  // Texts come with their terminator.
  const bool bText = rValue.m_uiType == REG_SZ || rValue.m_uiType == REG_EXPAND_SZ;
  // The text abc is stored as 3 bytes and reported as 4.
  const size_t uiSize = rValue.m_oData.size() + (bText ? 1 : 0);
  if (a_pType) *a_pType = rValue.m_uiType;
  if (!a_pDataSize) return ERROR_SUCCESS;
  // Read before the needed size overwrites it. A buffer that is too small therefore still learns
  // the size, and stays untouched.
  const DWORD uiRoom = *a_pDataSize;
  *a_pDataSize = DWORD(uiSize);
  if (!a_pData) return ERROR_SUCCESS;
  if (uiRoom < uiSize) return ERROR_MORE_DATA;
  memcpy(a_pData, rValue.m_oData.data(), rValue.m_oData.size());
  if (bText) a_pData[rValue.m_oData.size()] = 0;
  return ERROR_SUCCESS;
}

LSTATUS SetValueLocked(HKEY a_hKey, LPCSTR a_szValueName, DWORD a_uiType, LPCBYTE a_pData, DWORD a_uiDataSize)
{
  std::string oPath;
  REGSAM uiAccess;
  if (!ResolveKey(a_hKey, &oPath, &uiAccess)) return ERROR_INVALID_HANDLE;
  if (!(uiAccess & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  // A root's path is the one without a backslash.
  if (oPath.find('\\') == std::string::npos) return ERROR_ACCESS_DENIED;  // no values on the roots
  const std::string oFile = RegistryFile();
  // Each byte takes up to three characters in the file.
  if (a_uiDataSize > Win32Layer::kMaxSettingsFileBytes / 3)
  {
    Win32Layer::Notice("[registry] %s: a value of %u bytes is more than the file may hold; not written", oFile.c_str(), a_uiDataSize);
    return ERROR_WRITE_FAULT;
  }

  Value oValue;
  // A null name means the default value, stored with an empty name.
  oValue.m_oName = a_szValueName ? a_szValueName : "";
  oValue.m_uiType = a_uiType;
  oValue.m_oData.assign(reinterpret_cast<const char*>(a_pData), a_uiDataSize);
  // Cuts a text at its first zero byte: the 4 bytes a, b, 0, c leave 2. With no zero, find gives
  // the largest size_t and the full length wins.
  if (a_uiType == REG_SZ || a_uiType == REG_EXPAND_SZ) oValue.m_oData.resize(std::min(oValue.m_oData.size(), oValue.m_oData.find('\0')));

  Document& rDocument = CurrentDocument(oFile);
  Section* pSection = FindSection(rDocument, oPath);
  // The key may exist through a sub key alone, or its section may have gone from the file since
  // the handle was opened; either way it is made here.
  if (!pSection)
  {
    rDocument.m_oSections.push_back(Section{SysString(oPath), {}});
    pSection = &rDocument.m_oSections.back();
  }
  if (Win32RegistryEntry* pEntry = FindValue(pSection, oValue.m_oName))
  {
    // The name keeps the case it was first written in.
    pEntry->m_oValue.m_uiType = oValue.m_uiType;
    pEntry->m_oValue.m_oData = oValue.m_oData;
  }
  else
  {
    // New values go to the end of the section, behind its raw lines.
    pSection->m_oEntries.push_back(Win32RegistryEntry{true, oValue, SysString()});
  }
  return WriteDocument(oFile);
}

}  // namespace

// The result is null unless the call succeeds.
LSTATUS RegOpenKeyExA(HKEY a_hKey, LPCSTR a_szSubKey, DWORD, REGSAM a_uiDesired, PHKEY a_phResult)
{
  if (!a_phResult) return ERROR_INVALID_PARAMETER;
  *a_phResult = nullptr;
  std::lock_guard<std::mutex> oLock(s_oWin32RegistryMutex);
  try
  {
    return OpenKeyLocked(a_hKey, a_szSubKey, a_uiDesired, a_phResult);
  }
  catch (const std::bad_alloc&)
  {
    // The lock is declared outside the try block, so it is still held while the cache is dropped
    // here.
    return RegistryOutOfMemory();
  }
}

// Opens the key or makes it; the disposition, if asked for, tells which. The reserved, class,
// options and security arguments have no effect.
LSTATUS RegCreateKeyExA(HKEY a_hKey, LPCSTR a_szSubKey, DWORD, LPSTR, DWORD, REGSAM a_uiDesired, LPSECURITY_ATTRIBUTES, PHKEY a_phResult,
                        LPDWORD a_pDisposition)
{
  if (!a_phResult) return ERROR_INVALID_PARAMETER;
  *a_phResult = nullptr;
  std::lock_guard<std::mutex> oLock(s_oWin32RegistryMutex);
  try
  {
    return CreateKeyLocked(a_hKey, a_szSubKey, a_uiDesired, a_phResult, a_pDisposition);
  }
  catch (const std::bad_alloc&)
  {
    return RegistryOutOfMemory();
  }
}

LSTATUS RegQueryValueExA(HKEY a_hKey, LPCSTR a_szValueName, LPDWORD, LPDWORD a_pType, LPBYTE a_pData, LPDWORD a_pDataSize)
{
  // Without a size there is no telling how much the buffer holds.
  if (a_pData && !a_pDataSize) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> oLock(s_oWin32RegistryMutex);
  try
  {
    return QueryValueLocked(a_hKey, a_szValueName, a_pType, a_pData, a_pDataSize);
  }
  catch (const std::bad_alloc&)
  {
    return RegistryOutOfMemory();
  }
}

LSTATUS RegSetValueExA(HKEY a_hKey, LPCSTR a_szValueName, DWORD, DWORD a_uiType, LPCBYTE a_pData, DWORD a_uiDataSize)
{
  if (!a_pData && a_uiDataSize != 0) return ERROR_INVALID_PARAMETER;
  // Keeps every REG_DWORD set here at four bytes, so that it can be written in the dword: form.
  if (a_uiType == REG_DWORD && a_uiDataSize != sizeof(DWORD)) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> oLock(s_oWin32RegistryMutex);
  try
  {
    return SetValueLocked(a_hKey, a_szValueName, a_uiType, a_pData, a_uiDataSize);
  }
  catch (const std::bad_alloc&)
  {
    return RegistryOutOfMemory();
  }
}

LSTATUS RegCloseKey(HKEY a_hKey)
{
  std::lock_guard<std::mutex> oLock(s_oWin32RegistryMutex);
  // Roots are not in the table; closing one succeeds and changes nothing.
  if (RootName(a_hKey)) return ERROR_SUCCESS;
  for (size_t i = 0; i < s_oOpenKeys.size(); i++)
  {
    if (s_oOpenKeys[i].m_uiHandle != reinterpret_cast<uintptr_t>(a_hKey)) continue;
    // Closing the same handle again finds nothing and gives ERROR_INVALID_HANDLE.
    s_oOpenKeys.erase(s_oOpenKeys.begin() + i);
    return ERROR_SUCCESS;
  }
  return ERROR_INVALID_HANDLE;
}

namespace Win32Layer {

// Null removes the override. The cache needs no reset here, since CurrentDocument compares file
// names at the next call; open handles stay valid and then refer to the new file.
void SetRegistryFile(const char* a_szPath)
{
  std::lock_guard<std::mutex> oLock(s_oWin32RegistryMutex);
  s_oFileOverride = a_szPath ? a_szPath : "";
}

bool GetRegistryFile(char* a_szPath, size_t a_uiSize)
{
  std::lock_guard<std::mutex> oLock(s_oWin32RegistryMutex);
  const std::string oFile = RegistryFile();
  // The terminator needs room too. On failure the buffer is not touched.
  if (oFile.empty() || oFile.size() + 1 > a_uiSize) return false;
  memcpy(a_szPath, oFile.c_str(), oFile.size() + 1);
  return true;
}

}  // namespace Win32Layer
