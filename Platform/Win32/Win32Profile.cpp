// Private-profile (INI) files, parsed once and read again only when they
// change.
#include "Win32/Win32Window.h"

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

#include "Win32/Win32Layer.h"
#include "Win32/Win32SettingsFile.h"
#include "Win32/Win32SysMemory.h"

namespace {

bool Win32ProfileExists(const std::string& a_rPath)
{
  struct stat oStat;
  return stat(a_rPath.c_str(), &oStat) == 0;
}

// '\\' becomes '/'; when the exact path is missing, each component is looked
// up regardless of case.
std::string ResolvePath(const char* a_szPath)
{
  std::string oPath = a_szPath;
  for (char& c : oPath)
    if (c == '\\') c = '/';
  if (Win32ProfileExists(oPath)) return oPath;

  std::string oResolved = oPath[0] == '/' ? "/" : "";
  size_t uiStart = 0;
  while (uiStart <= oPath.size())
  {
    size_t uiEnd = oPath.find('/', uiStart);
    if (uiEnd == std::string::npos) uiEnd = oPath.size();
    std::string oPart = oPath.substr(uiStart, uiEnd - uiStart);
    uiStart = uiEnd + 1;
    if (oPart.empty()) continue;
    std::string oExact = oResolved + oPart;
    if (oPart == "." || oPart == ".." || Win32ProfileExists(oExact))
    {
      oResolved = oExact + (uiEnd < oPath.size() ? "/" : "");
      continue;
    }
    DIR* pDir = opendir(oResolved.empty() ? "." : oResolved.c_str());
    if (!pDir) return oPath;
    std::string oFound;
    while (dirent* pEntry = readdir(pDir))
    {
      if (strcasecmp(pEntry->d_name, oPart.c_str()) == 0)
      {
        oFound = pEntry->d_name;
        break;
      }
    }
    closedir(pDir);
    if (oFound.empty()) return oPath;
    oResolved += oFound + (uiEnd < oPath.size() ? "/" : "");
  }
  return oResolved;
}

// What a profile file may hold; a larger one is refused whole.
constexpr size_t kMaxProfileSections = 1024;
constexpr size_t kMaxProfileKeys = 16384;

struct Line
{
  bool bSection;
  Win32Layer::SysString oName;  // section or key
  Win32Layer::SysString oValue;
};

// The lines of the file last read, kept (in the C library's memory) until
// the file changes or another is read.
struct Win32ProfileCache
{
  Win32Layer::SysString oPath;
  Win32Layer::SettingsFileVersion oVersion;
  Win32Layer::SysVector<Line> aLines;
};

std::mutex s_oWin32ProfileMutex;

Win32ProfileCache& ProfileCache()
{
  // Never destroyed: a profile may be read while the process exits.
  alignas(Win32ProfileCache) static unsigned char s_aStorage[sizeof(Win32ProfileCache)];
  static Win32ProfileCache* s_pCache = new (s_aStorage) Win32ProfileCache;
  return *s_pCache;
}

void ForgetProfile()
{
  Win32ProfileCache& rCache = ProfileCache();
  rCache.oVersion = Win32Layer::SettingsFileVersion();
  Win32Layer::SysVector<Line>().swap(rCache.aLines);
}

std::string_view Trim(std::string_view a_oText)
{
  const size_t uiBegin = a_oText.find_first_not_of(" \t");
  if (uiBegin == std::string_view::npos) return std::string_view();
  const size_t uiEnd = a_oText.find_last_not_of(" \t");
  return a_oText.substr(uiBegin, uiEnd - uiBegin + 1);
}

// The sections and keys of a file's text; false, with the reason, past a
// bound.
bool ParseProfile(std::string_view a_oText, Win32Layer::SysVector<Line>& a_rLines, const char** a_pszReason)
{
  if (a_oText.substr(0, 3) == "\xEF\xBB\xBF") a_oText.remove_prefix(3);
  size_t uiSections = 0;
  size_t uiKeys = 0;
  size_t uiStart = 0;
  while (uiStart < a_oText.size())
  {
    size_t uiEnd = a_oText.find('\n', uiStart);
    if (uiEnd == std::string_view::npos) uiEnd = a_oText.size();
    std::string_view oLine = a_oText.substr(uiStart, uiEnd - uiStart);
    uiStart = uiEnd + 1;
    if (!oLine.empty() && oLine.back() == '\r') oLine.remove_suffix(1);
    oLine = Trim(oLine);
    if (oLine.empty() || oLine[0] == ';') continue;
    if (oLine[0] == '[')
    {
      if (++uiSections > kMaxProfileSections)
      {
        *a_pszReason = "more sections than a profile file may hold";
        return false;
      }
      const size_t uiClose = oLine.find(']');
      const std::string_view oName = Trim(oLine.substr(1, uiClose == std::string_view::npos ? std::string_view::npos : uiClose - 1));
      a_rLines.push_back({true, Win32Layer::SysString(oName), Win32Layer::SysString()});
      continue;
    }
    const size_t uiEquals = oLine.find('=');
    if (uiEquals == std::string_view::npos) continue;
    if (++uiKeys > kMaxProfileKeys)
    {
      *a_pszReason = "more keys than a profile file may hold";
      return false;
    }
    a_rLines.push_back({false, Win32Layer::SysString(Trim(oLine.substr(0, uiEquals))), Win32Layer::SysString(Trim(oLine.substr(uiEquals + 1)))});
  }
  return true;
}

// The lines of the file, read and parsed only when it changed; none when it
// is missing or refused (a refusal is logged once).
const Win32Layer::SysVector<Line>& ReadProfile(const char* a_szFileName)
{
  Win32ProfileCache& rCache = ProfileCache();
  static const Win32Layer::SysVector<Line> s_aNone;
  if (!a_szFileName || !*a_szFileName) return s_aNone;
  const std::string oPath = ResolvePath(a_szFileName);
  if (rCache.oPath != std::string_view(oPath))
  {
    ForgetProfile();
    rCache.oPath.assign(oPath);
  }
  std::string oText;
  switch (Win32Layer::ReadSettingsFile(oPath.c_str(), rCache.oVersion, oText, "[profile]"))
  {
    case Win32Layer::SettingsFileRead::Unchanged: return rCache.aLines;
    case Win32Layer::SettingsFileRead::Read: break;
    default: Win32Layer::SysVector<Line>().swap(rCache.aLines); return rCache.aLines;
  }
  rCache.aLines.clear();
  const char* szReason = nullptr;
  if (!ParseProfile(oText, rCache.aLines, &szReason))
  {
    Win32Layer::SysVector<Line>().swap(rCache.aLines);
    Win32Layer::Notice("[profile] %s: %s; read as empty", oPath.c_str(), szReason);
  }
  return rCache.aLines;
}

// Copies a text into the buffer, cut to fit; its length.
DWORD CopyText(std::string_view a_oText, LPSTR a_szBuffer, DWORD a_uiSize)
{
  if (!a_szBuffer || a_uiSize == 0) return 0;
  const size_t uiLength = a_oText.size() < a_uiSize - 1 ? a_oText.size() : a_uiSize - 1;
  memcpy(a_szBuffer, a_oText.data(), uiLength);
  a_szBuffer[uiLength] = '\0';
  return DWORD(uiLength);
}

// Names one after another, each with its terminator, and a final one. When
// they do not fit the last is cut (to nothing when the one before filled
// the buffer to its last byte) and the result is the size less two.
DWORD CopyList(const std::vector<std::string_view>& a_rNames, LPSTR a_szBuffer, DWORD a_uiSize)
{
  if (!a_szBuffer || a_uiSize == 0) return 0;
  if (a_uiSize == 1)
  {
    a_szBuffer[0] = '\0';
    return 0;
  }
  size_t uiPos = 0;
  for (std::string_view oName : a_rNames)
  {
    if (uiPos + oName.size() + 2 > a_uiSize)
    {
      const size_t uiRoom = uiPos + 2 <= a_uiSize ? a_uiSize - 2 - uiPos : 0;
      memcpy(a_szBuffer + uiPos, oName.data(), uiRoom);
      a_szBuffer[a_uiSize - 2] = '\0';
      a_szBuffer[a_uiSize - 1] = '\0';
      return a_uiSize - 2;
    }
    memcpy(a_szBuffer + uiPos, oName.data(), oName.size());
    uiPos += oName.size();
    a_szBuffer[uiPos++] = '\0';
  }
  a_szBuffer[uiPos] = '\0';
  if (uiPos == 0) a_szBuffer[1] = '\0';
  return DWORD(uiPos);
}

// The default without its trailing spaces.
DWORD CopyDefault(LPCSTR a_szDefault, LPSTR a_szBuffer, DWORD a_uiSize)
{
  std::string_view oDefault = a_szDefault ? a_szDefault : "";
  while (!oDefault.empty() && oDefault.back() == ' ') oDefault.remove_suffix(1);
  return CopyText(oDefault, a_szBuffer, a_uiSize);
}

DWORD ReadProfileString(LPCSTR a_szSection, LPCSTR a_szKey, LPCSTR a_szDefault, LPSTR a_szBuffer, DWORD a_uiSize, LPCSTR a_szFileName)
{
  const Win32Layer::SysVector<Line>& rLines = ReadProfile(a_szFileName);
  std::vector<std::string_view> aNames;
  if (!a_szSection)
  {
    for (const Line& rLine : rLines)
      if (rLine.bSection) aNames.push_back(rLine.oName);
    return CopyList(aNames, a_szBuffer, a_uiSize);
  }

  bool bInSection = false;
  bool bSectionSeen = false;
  for (const Line& rLine : rLines)
  {
    if (rLine.bSection)
    {
      // The first section of that name is the one.
      if (bSectionSeen) break;
      bInSection = strcasecmp(rLine.oName.c_str(), a_szSection) == 0;
      bSectionSeen = bInSection;
      continue;
    }
    if (!bInSection) continue;
    if (!a_szKey)
    {
      aNames.push_back(rLine.oName);
      continue;
    }
    if (strcasecmp(rLine.oName.c_str(), a_szKey) != 0) continue;
    std::string_view oValue = rLine.oValue;
    if (oValue.size() >= 2 && (oValue[0] == '"' || oValue[0] == '\'') && oValue.back() == oValue[0]) oValue = oValue.substr(1, oValue.size() - 2);
    return CopyText(oValue, a_szBuffer, a_uiSize);
  }
  if (!a_szKey) return CopyList(aNames, a_szBuffer, a_uiSize);
  return CopyDefault(a_szDefault, a_szBuffer, a_uiSize);
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR a_szSection, LPCSTR a_szKey, LPCSTR a_szDefault, LPSTR a_szBuffer, DWORD a_uiSize,
                               LPCSTR a_szFileName)
{
  std::lock_guard<std::mutex> oLock(s_oWin32ProfileMutex);
  try
  {
    return ReadProfileString(a_szSection, a_szKey, a_szDefault, a_szBuffer, a_uiSize, a_szFileName);
  }
  catch (const std::bad_alloc&)
  {
    // Read again at the next call; this one answers as for a missing file.
    ForgetProfile();
    Win32Layer::Notice("[profile] %s: more than the memory can hold; read as empty", a_szFileName);
    if (!a_szSection || !a_szKey) return CopyList({}, a_szBuffer, a_uiSize);
    return CopyDefault(a_szDefault, a_szBuffer, a_uiSize);
  }
}

UINT GetPrivateProfileIntA(LPCSTR a_szSection, LPCSTR a_szKey, INT a_iDefault, LPCSTR a_szFileName)
{
  char acValue[64];
  if (!a_szSection || !a_szKey) return UINT(a_iDefault);
  if (GetPrivateProfileStringA(a_szSection, a_szKey, "", acValue, sizeof(acValue), a_szFileName) == 0)
    return UINT(a_iDefault);
  const char* p = acValue;
  while (*p == ' ' || *p == '\t') p++;
  bool bNegative = *p == '-';
  if (*p == '-' || *p == '+') p++;
  UINT uiValue = 0;
  for (; *p >= '0' && *p <= '9'; p++) uiValue = uiValue * 10u + UINT(*p - '0');
  return bNegative ? 0u - uiValue : uiValue;
}
