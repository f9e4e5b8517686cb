// Private-profile (INI) files, read on each call.
#include "Win32/Win32Window.h"

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

#include "Win32/Win32RegularFile.h"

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

struct Line
{
  bool bSection;
  std::string oName;  // section or key
  std::string oValue;
};

std::string Trim(const std::string& a_rText)
{
  size_t uiBegin = a_rText.find_first_not_of(" \t");
  if (uiBegin == std::string::npos) return std::string();
  size_t uiEnd = a_rText.find_last_not_of(" \t");
  return a_rText.substr(uiBegin, uiEnd - uiBegin + 1);
}

bool ReadProfile(const char* a_szFileName, std::vector<Line>* a_pLines)
{
  if (!a_szFileName || !*a_szFileName) return false;
  const std::string oPath = ResolvePath(a_szFileName);
  FILE* pFile = Win32Layer::OpenRegularStream(oPath.c_str(), "rb");
  if (!pFile) return false;
  std::string oText;
  const bool bRead = Win32Layer::ReadWholeStream(pFile, oText);
  fclose(pFile);
  if (!bRead)
  {
    fprintf(stderr, "[profile] %s: larger than the memory can hold, not read\n", oPath.c_str());
    return false;
  }
  if (oText.compare(0, 3, "\xEF\xBB\xBF") == 0) oText.erase(0, 3);

  size_t uiStart = 0;
  while (uiStart < oText.size())
  {
    size_t uiEnd = oText.find('\n', uiStart);
    if (uiEnd == std::string::npos) uiEnd = oText.size();
    std::string oLine = oText.substr(uiStart, uiEnd - uiStart);
    uiStart = uiEnd + 1;
    if (!oLine.empty() && oLine.back() == '\r') oLine.pop_back();
    oLine = Trim(oLine);
    if (oLine.empty() || oLine[0] == ';') continue;
    if (oLine[0] == '[')
    {
      size_t uiClose = oLine.find(']');
      a_pLines->push_back({true, Trim(oLine.substr(1, uiClose == std::string::npos ? std::string::npos : uiClose - 1)), ""});
      continue;
    }
    size_t uiEquals = oLine.find('=');
    if (uiEquals == std::string::npos) continue;
    a_pLines->push_back({false, Trim(oLine.substr(0, uiEquals)), Trim(oLine.substr(uiEquals + 1))});
  }
  return true;
}

DWORD CopyString(const std::string& a_rText, LPSTR a_szBuffer, DWORD a_uiSize)
{
  if (!a_szBuffer || a_uiSize == 0) return 0;
  size_t uiLength = a_rText.size() < a_uiSize - 1 ? a_rText.size() : a_uiSize - 1;
  memcpy(a_szBuffer, a_rText.data(), uiLength);
  a_szBuffer[uiLength] = '\0';
  return DWORD(uiLength);
}

// Names one after another, each with its terminator, and a final one. When
// they do not fit the last is cut (to nothing when the one before filled
// the buffer to its last byte) and the result is the size less two.
DWORD CopyList(const std::vector<std::string>& a_rNames, LPSTR a_szBuffer, DWORD a_uiSize)
{
  if (!a_szBuffer || a_uiSize == 0) return 0;
  if (a_uiSize == 1)
  {
    a_szBuffer[0] = '\0';
    return 0;
  }
  size_t uiPos = 0;
  for (const std::string& rName : a_rNames)
  {
    if (uiPos + rName.size() + 2 > a_uiSize)
    {
      const size_t uiRoom = uiPos + 2 <= a_uiSize ? a_uiSize - 2 - uiPos : 0;
      memcpy(a_szBuffer + uiPos, rName.data(), uiRoom);
      a_szBuffer[a_uiSize - 2] = '\0';
      a_szBuffer[a_uiSize - 1] = '\0';
      return a_uiSize - 2;
    }
    memcpy(a_szBuffer + uiPos, rName.data(), rName.size());
    uiPos += rName.size();
    a_szBuffer[uiPos++] = '\0';
  }
  a_szBuffer[uiPos] = '\0';
  if (uiPos == 0) a_szBuffer[1] = '\0';
  return DWORD(uiPos);
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR a_szSection, LPCSTR a_szKey, LPCSTR a_szDefault, LPSTR a_szBuffer, DWORD a_uiSize,
                               LPCSTR a_szFileName)
{
  std::vector<Line> aLines;
  bool bRead = ReadProfile(a_szFileName, &aLines);

  if (!a_szSection)
  {
    std::vector<std::string> aSections;
    for (const Line& rLine : aLines)
      if (rLine.bSection) aSections.push_back(rLine.oName);
    return CopyList(aSections, a_szBuffer, a_uiSize);
  }

  bool bInSection = false;
  bool bSectionSeen = false;
  std::vector<std::string> aKeys;
  for (const Line& rLine : aLines)
  {
    if (!bRead) break;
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
      aKeys.push_back(rLine.oName);
      continue;
    }
    if (strcasecmp(rLine.oName.c_str(), a_szKey) != 0) continue;
    std::string oValue = rLine.oValue;
    if (oValue.size() >= 2 && (oValue[0] == '"' || oValue[0] == '\'') && oValue.back() == oValue[0])
      oValue = oValue.substr(1, oValue.size() - 2);
    return CopyString(oValue, a_szBuffer, a_uiSize);
  }
  if (!a_szKey) return CopyList(aKeys, a_szBuffer, a_uiSize);

  std::string oDefault = a_szDefault ? a_szDefault : "";
  while (!oDefault.empty() && oDefault.back() == ' ') oDefault.pop_back();
  return CopyString(oDefault, a_szBuffer, a_uiSize);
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
