#include "Win32/Win32Registry.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <strings.h>
#include <vector>

#include "Win32/Win32RegularFile.h"

namespace {

// An open key: its full path ("HKEY_CURRENT_USER\Software\...") and rights.
// Handles are numbers that are never reused.
struct OpenKey
{
  uintptr_t m_uiHandle;
  std::string m_oPath;
  REGSAM m_uiAccess;
};

struct Value
{
  std::string m_oName;  // "" for the default value
  DWORD m_uiType;
  std::string m_oData;  // texts without their terminator
};

// A line of a section: a value, or a line kept as it was read.
struct Win32RegistryEntry
{
  bool m_bValue;
  Value m_oValue;
  std::string m_oRaw;
};

struct Section
{
  std::string m_oPath;
  std::vector<Win32RegistryEntry> m_oEntries;
};

struct Document
{
  std::vector<std::string> m_oPreamble;
  std::vector<Section> m_oSections;
};

std::mutex s_oWin32RegistryMutex;
std::string s_oFileOverride;
std::vector<OpenKey> s_oOpenKeys;
uintptr_t s_uiNextHandle = 0x1000;

const char* RootName(HKEY a_hKey)
{
  if (a_hKey == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
  if (a_hKey == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
  if (a_hKey == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
  if (a_hKey == HKEY_USERS) return "HKEY_USERS";
  return nullptr;
}

bool SameName(const std::string& a_rA, const std::string& a_rB)
{
  return strcasecmp(a_rA.c_str(), a_rB.c_str()) == 0;
}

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
bool ReadQuoted(const std::string& a_rLine, size_t& a_rPos, std::string* a_pText)
{
  if (a_rPos >= a_rLine.size() || a_rLine[a_rPos] != '"') return false;
  a_pText->clear();
  for (size_t i = a_rPos + 1; i < a_rLine.size(); i++)
  {
    char c = a_rLine[i];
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
    if (++i >= a_rLine.size()) return false;
    c = a_rLine[i];
    if (c == 'x')
    {
      if (i + 2 >= a_rLine.size()) return false;
      int iHigh = HexDigit(a_rLine[i + 1]);
      int iLow = HexDigit(a_rLine[i + 2]);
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
      return false;
    }
  }
  return false;
}

bool ReadHexBytes(const std::string& a_rText, std::string* a_pData)
{
  a_pData->clear();
  size_t i = 0;
  while (i < a_rText.size())
  {
    if (i + 1 >= a_rText.size()) return false;
    int iHigh = HexDigit(a_rText[i]);
    int iLow = HexDigit(a_rText[i + 1]);
    if (iHigh < 0 || iLow < 0) return false;
    a_pData->push_back(char(iHigh << 4 | iLow));
    i += 2;
    if (i < a_rText.size())
    {
      if (a_rText[i] != ',') return false;
      i++;
      if (i == a_rText.size()) return false;
    }
  }
  return true;
}

bool ParseValue(const std::string& a_rLine, Value* a_pValue)
{
  size_t uiPos = 0;
  if (a_rLine.compare(0, 2, "@=") == 0)
  {
    a_pValue->m_oName.clear();
    uiPos = 1;
  }
  else if (!ReadQuoted(a_rLine, uiPos, &a_pValue->m_oName) || a_pValue->m_oName.empty())
  {
    return false;
  }
  if (uiPos >= a_rLine.size() || a_rLine[uiPos] != '=') return false;
  uiPos++;
  const std::string oRest = a_rLine.substr(uiPos);

  if (!oRest.empty() && oRest[0] == '"')
  {
    size_t uiTextPos = 0;
    if (!ReadQuoted(oRest, uiTextPos, &a_pValue->m_oData) || uiTextPos != oRest.size()) return false;
    if (a_pValue->m_oData.find('\0') != std::string::npos) return false;
    a_pValue->m_uiType = REG_SZ;
    return true;
  }
  if (oRest.compare(0, 6, "dword:") == 0)
  {
    const std::string oDigits = oRest.substr(6);
    if (oDigits.empty() || oDigits.size() > 8) return false;
    DWORD uiNumber = 0;
    for (char c : oDigits)
    {
      int iDigit = HexDigit(c);
      if (iDigit < 0) return false;
      uiNumber = uiNumber << 4 | DWORD(iDigit);
    }
    a_pValue->m_uiType = REG_DWORD;
    a_pValue->m_oData.assign(reinterpret_cast<const char*>(&uiNumber), sizeof(uiNumber));
    return true;
  }
  if (oRest.compare(0, 4, "hex:") == 0)
  {
    a_pValue->m_uiType = REG_BINARY;
    return ReadHexBytes(oRest.substr(4), &a_pValue->m_oData);
  }
  if (oRest.compare(0, 4, "hex(") == 0)
  {
    size_t uiClose = oRest.find("):");
    if (uiClose == std::string::npos || uiClose == 4 || uiClose > 12) return false;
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

// A missing file, or one that is no regular file (a folder, a pipe, a
// device), reads as an empty registry.
Document ReadDocument(const std::string& a_rFile)
{
  Document oDocument;
  FILE* pFile = a_rFile.empty() ? nullptr : Win32Layer::OpenRegularStream(a_rFile.c_str(), "rb");
  if (!pFile) return oDocument;
  std::string oText;
  if (!Win32Layer::ReadWholeStream(pFile, oText))
  {
    fprintf(stderr, "[registry] %s: larger than the memory can hold, read as empty\n", a_rFile.c_str());
    oText.clear();
  }
  fclose(pFile);

  size_t uiStart = 0;
  while (uiStart < oText.size())
  {
    size_t uiEnd = oText.find('\n', uiStart);
    if (uiEnd == std::string::npos) uiEnd = oText.size();
    std::string oLine = oText.substr(uiStart, uiEnd - uiStart);
    uiStart = uiEnd + 1;
    // Every carriage return that ends the line goes, so that a line written
    // back (ending in a line feed alone) reads as it did.
    while (!oLine.empty() && oLine.back() == '\r') oLine.pop_back();

    if (oLine.size() >= 2 && oLine.front() == '[' && oLine.back() == ']')
    {
      oDocument.m_oSections.push_back(Section{oLine.substr(1, oLine.size() - 2), {}});
      continue;
    }
    if (oDocument.m_oSections.empty())
    {
      oDocument.m_oPreamble.push_back(oLine);
      continue;
    }
    Win32RegistryEntry oEntry;
    oEntry.m_bValue = ParseValue(oLine, &oEntry.m_oValue);
    if (!oEntry.m_bValue) oEntry.m_oRaw = oLine;
    oDocument.m_oSections.back().m_oEntries.push_back(oEntry);
  }
  return oDocument;
}

// --- Writing ---------------------------------------------------------------

void AppendQuoted(std::string& a_rOut, const std::string& a_rText)
{
  static const char s_szHex[] = "0123456789abcdef";
  a_rOut.push_back('"');
  for (char c : a_rText)
  {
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

std::string FormatValue(const Value& a_rValue)
{
  std::string oLine;
  if (a_rValue.m_oName.empty())
    oLine = "@";
  else
    AppendQuoted(oLine, a_rValue.m_oName);
  oLine.push_back('=');

  char szNumber[32];
  // A text holding a zero byte cannot be quoted: it is written in hex.
  if (a_rValue.m_uiType == REG_SZ && a_rValue.m_oData.find('\0') == std::string::npos)
  {
    AppendQuoted(oLine, a_rValue.m_oData);
    return oLine;
  }
  if (a_rValue.m_uiType == REG_DWORD && a_rValue.m_oData.size() == sizeof(DWORD))
  {
    DWORD uiNumber;
    memcpy(&uiNumber, a_rValue.m_oData.data(), sizeof(uiNumber));
    snprintf(szNumber, sizeof(szNumber), "dword:%08x", uiNumber);
    return oLine + szNumber;
  }
  if (a_rValue.m_uiType == REG_BINARY)
  {
    oLine += "hex:";
  }
  else
  {
    snprintf(szNumber, sizeof(szNumber), "hex(%x):", a_rValue.m_uiType);
    oLine += szNumber;
  }
  for (size_t i = 0; i < a_rValue.m_oData.size(); i++)
  {
    snprintf(szNumber, sizeof(szNumber), i ? ",%02x" : "%02x", static_cast<unsigned char>(a_rValue.m_oData[i]));
    oLine += szNumber;
  }
  return oLine;
}

bool MakeFolders(const std::string& a_rFile)
{
  for (size_t uiSlash = a_rFile.find('/', 1); uiSlash != std::string::npos; uiSlash = a_rFile.find('/', uiSlash + 1))
  {
    std::string oFolder = a_rFile.substr(0, uiSlash);
    struct stat oStat;
    if (stat(oFolder.c_str(), &oStat) == 0) continue;
    if (mkdir(oFolder.c_str(), 0700) != 0) return false;
  }
  return true;
}

bool WriteDocument(const std::string& a_rFile, const Document& a_rDocument)
{
  if (a_rFile.empty() || !MakeFolders(a_rFile)) return false;
  std::string oText;
  for (const std::string& rLine : a_rDocument.m_oPreamble) oText += rLine + "\n";
  for (const Section& rSection : a_rDocument.m_oSections)
  {
    oText += "[" + rSection.m_oPath + "]\n";
    for (const Win32RegistryEntry& rEntry : rSection.m_oEntries) oText += (rEntry.m_bValue ? FormatValue(rEntry.m_oValue) : rEntry.m_oRaw) + "\n";
  }

  const std::string oTemporary = a_rFile + ".tmp" + std::to_string(getpid());
  FILE* pFile = Win32Layer::OpenRegularStream(oTemporary.c_str(), "wb");
  if (!pFile) return false;
  bool bWritten = fwrite(oText.data(), 1, oText.size(), pFile) == oText.size();
  bWritten = fclose(pFile) == 0 && bWritten;
  if (!bWritten || rename(oTemporary.c_str(), a_rFile.c_str()) != 0)
  {
    remove(oTemporary.c_str());
    return false;
  }
  return true;
}

// --- Keys ------------------------------------------------------------------

// The line of a value; a name given on several lines is its last one, for
// reading and writing alike. Null when there is none.
Win32RegistryEntry* FindValue(Section* a_pSection, const std::string& a_rName)
{
  Win32RegistryEntry* pFound = nullptr;
  if (a_pSection)
    for (Win32RegistryEntry& rEntry : a_pSection->m_oEntries)
      if (rEntry.m_bValue && SameName(rEntry.m_oValue.m_oName, a_rName)) pFound = &rEntry;
  return pFound;
}

Section* FindSection(Document& a_rDocument, const std::string& a_rPath)
{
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
    const std::string& rOther = rSection.m_oPath;
    if (rOther.size() < a_rPath.size()) continue;
    if (strncasecmp(rOther.c_str(), a_rPath.c_str(), a_rPath.size()) != 0) continue;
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
  if (!a_szSubKey || !a_szSubKey[0]) return true;
  std::string oSubKey = a_szSubKey;
  if (oSubKey.back() == '\\') oSubKey.pop_back();
  size_t uiStart = 0;
  while (uiStart <= oSubKey.size())
  {
    size_t uiEnd = oSubKey.find('\\', uiStart);
    if (uiEnd == std::string::npos) uiEnd = oSubKey.size();
    if (uiEnd == uiStart) return false;
    std::string oPart = oSubKey.substr(uiStart, uiEnd - uiStart);
    if (oPart.find_first_of("[]\r\n") != std::string::npos) return false;
    *a_pPath += "\\" + oPart;
    uiStart = uiEnd + 1;
  }
  return true;
}

HKEY OpenHandle(const std::string& a_rPath, REGSAM a_uiAccess)
{
  s_oOpenKeys.push_back(OpenKey{s_uiNextHandle, a_rPath, a_uiAccess});
  return reinterpret_cast<HKEY>(s_uiNextHandle++);
}

}  // namespace

LSTATUS RegOpenKeyExA(HKEY a_hKey, LPCSTR a_szSubKey, DWORD a_uiOptions, REGSAM a_uiDesired, PHKEY a_phResult)
{
  if (!a_phResult) return ERROR_INVALID_PARAMETER;
  *a_phResult = nullptr;
  std::lock_guard<std::mutex> oLock(s_oWin32RegistryMutex);
  std::string oParent;
  REGSAM uiParentAccess;
  if (!ResolveKey(a_hKey, &oParent, &uiParentAccess)) return ERROR_INVALID_HANDLE;
  std::string oPath;
  if (!JoinPath(oParent, a_szSubKey, &oPath)) return ERROR_INVALID_PARAMETER;
  if (!KeyExists(ReadDocument(RegistryFile()), oPath)) return ERROR_FILE_NOT_FOUND;
  *a_phResult = OpenHandle(oPath, a_uiDesired);
  return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyExA(HKEY a_hKey, LPCSTR a_szSubKey, DWORD a_uiReserved, LPSTR a_szClass, DWORD a_uiOptions,
                        REGSAM a_uiDesired, LPSECURITY_ATTRIBUTES a_pAttributes, PHKEY a_phResult, LPDWORD a_pDisposition)
{
  if (!a_phResult) return ERROR_INVALID_PARAMETER;
  *a_phResult = nullptr;
  std::lock_guard<std::mutex> oLock(s_oWin32RegistryMutex);
  std::string oParent;
  REGSAM uiParentAccess;
  if (!ResolveKey(a_hKey, &oParent, &uiParentAccess)) return ERROR_INVALID_HANDLE;
  std::string oPath;
  if (!JoinPath(oParent, a_szSubKey, &oPath)) return ERROR_INVALID_PARAMETER;

  const std::string oFile = RegistryFile();
  Document oDocument = ReadDocument(oFile);
  const bool bExists = KeyExists(oDocument, oPath);
  if (!bExists)
  {
    if (!(uiParentAccess & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
    oDocument.m_oSections.push_back(Section{oPath, {}});
    if (!WriteDocument(oFile, oDocument)) return ERROR_WRITE_FAULT;
  }
  if (a_pDisposition) *a_pDisposition = bExists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  *a_phResult = OpenHandle(oPath, a_uiDesired);
  return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExA(HKEY a_hKey, LPCSTR a_szValueName, LPDWORD a_pReserved, LPDWORD a_pType, LPBYTE a_pData,
                         LPDWORD a_pDataSize)
{
  if (a_pData && !a_pDataSize) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> oLock(s_oWin32RegistryMutex);
  std::string oPath;
  REGSAM uiAccess;
  if (!ResolveKey(a_hKey, &oPath, &uiAccess)) return ERROR_INVALID_HANDLE;
  if (!(uiAccess & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;

  Document oDocument = ReadDocument(RegistryFile());
  const Win32RegistryEntry* pEntry = FindValue(FindSection(oDocument, oPath), a_szValueName ? a_szValueName : "");
  if (!pEntry) return ERROR_FILE_NOT_FOUND;
  const Value* pValue = &pEntry->m_oValue;

  std::string oData = pValue->m_oData;
  if (pValue->m_uiType == REG_SZ || pValue->m_uiType == REG_EXPAND_SZ) oData.push_back('\0');
  if (a_pType) *a_pType = pValue->m_uiType;
  if (!a_pDataSize) return ERROR_SUCCESS;
  const DWORD uiRoom = *a_pDataSize;
  *a_pDataSize = DWORD(oData.size());
  if (!a_pData) return ERROR_SUCCESS;
  if (uiRoom < oData.size()) return ERROR_MORE_DATA;
  memcpy(a_pData, oData.data(), oData.size());
  return ERROR_SUCCESS;
}

LSTATUS RegSetValueExA(HKEY a_hKey, LPCSTR a_szValueName, DWORD a_uiReserved, DWORD a_uiType, LPCBYTE a_pData,
                       DWORD a_uiDataSize)
{
  if (!a_pData && a_uiDataSize != 0) return ERROR_INVALID_PARAMETER;
  if (a_uiType == REG_DWORD && a_uiDataSize != sizeof(DWORD)) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> oLock(s_oWin32RegistryMutex);
  std::string oPath;
  REGSAM uiAccess;
  if (!ResolveKey(a_hKey, &oPath, &uiAccess)) return ERROR_INVALID_HANDLE;
  if (!(uiAccess & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  if (oPath.find('\\') == std::string::npos) return ERROR_ACCESS_DENIED;  // no values on the roots

  Value oValue;
  oValue.m_oName = a_szValueName ? a_szValueName : "";
  oValue.m_uiType = a_uiType;
  oValue.m_oData.assign(reinterpret_cast<const char*>(a_pData), a_uiDataSize);
  if (a_uiType == REG_SZ || a_uiType == REG_EXPAND_SZ) oValue.m_oData = oValue.m_oData.substr(0, oValue.m_oData.find('\0'));

  const std::string oFile = RegistryFile();
  Document oDocument = ReadDocument(oFile);
  Section* pSection = FindSection(oDocument, oPath);
  if (!pSection)
  {
    oDocument.m_oSections.push_back(Section{oPath, {}});
    pSection = &oDocument.m_oSections.back();
  }
  if (Win32RegistryEntry* pEntry = FindValue(pSection, oValue.m_oName))
  {
    // The name keeps the case it was first written in.
    pEntry->m_oValue.m_uiType = oValue.m_uiType;
    pEntry->m_oValue.m_oData = oValue.m_oData;
  }
  else
  {
    pSection->m_oEntries.push_back(Win32RegistryEntry{true, oValue, std::string()});
  }
  return WriteDocument(oFile, oDocument) ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

LSTATUS RegCloseKey(HKEY a_hKey)
{
  std::lock_guard<std::mutex> oLock(s_oWin32RegistryMutex);
  if (RootName(a_hKey)) return ERROR_SUCCESS;
  for (size_t i = 0; i < s_oOpenKeys.size(); i++)
  {
    if (s_oOpenKeys[i].m_uiHandle != reinterpret_cast<uintptr_t>(a_hKey)) continue;
    s_oOpenKeys.erase(s_oOpenKeys.begin() + i);
    return ERROR_SUCCESS;
  }
  return ERROR_INVALID_HANDLE;
}

namespace Win32Layer {

void SetRegistryFile(const char* a_szPath)
{
  std::lock_guard<std::mutex> oLock(s_oWin32RegistryMutex);
  s_oFileOverride = a_szPath ? a_szPath : "";
}

bool GetRegistryFile(char* a_szPath, size_t a_uiSize)
{
  std::lock_guard<std::mutex> oLock(s_oWin32RegistryMutex);
  const std::string oFile = RegistryFile();
  if (oFile.empty() || oFile.size() + 1 > a_uiSize) return false;
  memcpy(a_szPath, oFile.c_str(), oFile.size() + 1);
  return true;
}

}  // namespace Win32Layer
