// Reads the Win32 stand-in's registry file: each key the file names under
// HKEY_CURRENT_USER is opened and each value its lines name is read; then
// the file is rewritten by setting values, after which every value must read
// as before, a value set must read as it was set, and values of every kind
// must come back as written.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <strings.h>
#include <vector>

#include "Win32/Win32Registry.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr size_t kMaxKeys = 4;
constexpr size_t kMaxNames = 16;

[[noreturn]] void FailRegistry(const char* a_szWhat, const std::string& a_rName)
{
  fprintf(stderr, "fuzz: %s ('%s')\n", a_szWhat, a_rName.c_str());
  abort();
}

struct Key
{
  std::string oPath;  // below HKEY_CURRENT_USER
  std::vector<std::string> oNames;
};

struct Read
{
  LSTATUS iStatus;
  DWORD uiType;
  std::string oData;
};

int HexDigit(char a_c)
{
  if (a_c >= '0' && a_c <= '9') return a_c - '0';
  if (a_c >= 'a' && a_c <= 'f') return a_c - 'a' + 10;
  if (a_c >= 'A' && a_c <= 'F') return a_c - 'A' + 10;
  return -1;
}

// The value name a line starts with ("@" is the default value's), read
// with the file's escapes; false when the line names none.
bool LineName(const std::string& a_rLine, std::string* a_pName)
{
  a_pName->clear();
  if (a_rLine.compare(0, 2, "@=") == 0) return true;
  if (a_rLine.empty() || a_rLine[0] != '"') return false;
  for (size_t i = 1; i < a_rLine.size(); i++)
  {
    const char c = a_rLine[i];
    if (c == '"') return true;
    if (c != '\\')
    {
      a_pName->push_back(c);
      continue;
    }
    if (++i >= a_rLine.size()) return false;
    if (a_rLine[i] == 'x' && i + 2 < a_rLine.size() && HexDigit(a_rLine[i + 1]) >= 0 && HexDigit(a_rLine[i + 2]) >= 0)
    {
      a_pName->push_back(char(HexDigit(a_rLine[i + 1]) << 4 | HexDigit(a_rLine[i + 2])));
      i += 2;
    }
    else
    {
      a_pName->push_back(a_rLine[i]);
    }
  }
  return false;
}

// The keys of HKEY_CURRENT_USER the file has sections for, with the names
// their lines give.
std::vector<Key> FindKeys(const uint8_t* a_pData, size_t a_uiSize)
{
  static const std::string kRoot = "HKEY_CURRENT_USER\\";
  std::vector<Key> oKeys;
  std::istringstream oText(std::string(reinterpret_cast<const char*>(a_pData), a_uiSize));
  Key* pKey = nullptr;
  std::string oLine;
  while (std::getline(oText, oLine))
  {
    while (!oLine.empty() && oLine.back() == '\r') oLine.pop_back();
    if (oLine.size() >= 2 && oLine.front() == '[' && oLine.back() == ']')
    {
      pKey = nullptr;
      const std::string oPath = oLine.substr(1, oLine.size() - 2);
      // A path the C string cuts short, or an empty one, would open the
      // root itself, which holds no values.
      const std::string oSubKey = oPath.compare(0, kRoot.size(), kRoot) == 0 ? oPath.substr(kRoot.size()) : std::string();
      if (!oSubKey.empty() && oSubKey.find('\0') == std::string::npos && oKeys.size() < kMaxKeys)
      {
        oKeys.push_back(Key{oSubKey, {}});
        pKey = &oKeys.back();
      }
      continue;
    }
    // The values this target sets are left out.
    std::string oName;
    if (pKey && pKey->oNames.size() < kMaxNames && LineName(oLine, &oName) && oName.find('\0') == std::string::npos &&
        strncasecmp(oName.c_str(), "fuzz ", 5) != 0)
      pKey->oNames.push_back(oName);
  }
  return oKeys;
}

Read QueryValue(HKEY a_hKey, const std::string& a_rName)
{
  Read oRead{0, REG_NONE, std::string()};
  DWORD uiSize = 0;
  oRead.iStatus = RegQueryValueExA(a_hKey, a_rName.c_str(), nullptr, &oRead.uiType, nullptr, &uiSize);
  if (oRead.iStatus != ERROR_SUCCESS) return oRead;
  oRead.oData.resize(uiSize);
  oRead.iStatus = RegQueryValueExA(a_hKey, a_rName.c_str(), nullptr, &oRead.uiType, reinterpret_cast<LPBYTE>(oRead.oData.data()), &uiSize);
  if (oRead.iStatus == ERROR_SUCCESS && uiSize != oRead.oData.size()) FailRegistry("the size changed between two reads", a_rName);
  return oRead;
}

bool Set(HKEY a_hKey, const std::string& a_rName, DWORD a_uiType, const std::string& a_rData)
{
  return RegSetValueExA(a_hKey, a_rName.c_str(), 0, a_uiType, reinterpret_cast<LPCBYTE>(a_rData.data()), DWORD(a_rData.size())) ==
         ERROR_SUCCESS;
}

void CheckKey(const Key& a_rKey)
{
  HKEY hKey = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, a_rKey.oPath.c_str(), 0, KEY_ALL_ACCESS, &hKey) != ERROR_SUCCESS) return;
  std::vector<Read> oBefore;
  for (const std::string& rName : a_rKey.oNames) oBefore.push_back(QueryValue(hKey, rName));

  // A rewrite keeps every value.
  const std::string oNumber("\x01\x02\x03\x04", 4);
  if (!Set(hKey, "fuzz probe", REG_DWORD, oNumber)) FailRegistry("a value could not be set", "fuzz probe");
  for (size_t i = 0; i < a_rKey.oNames.size(); i++)
  {
    const Read oAfter = QueryValue(hKey, a_rKey.oNames[i]);
    if (oAfter.iStatus != oBefore[i].iStatus || oAfter.uiType != oBefore[i].uiType || oAfter.oData != oBefore[i].oData)
      FailRegistry("a value changed when the file was rewritten", a_rKey.oNames[i]);
  }

  // A value set is the value read, also one the file names twice.
  for (const std::string& rName : a_rKey.oNames)
  {
    const std::string oData("\x00\xFE", 2);
    if (!Set(hKey, rName, REG_BINARY, oData)) FailRegistry("a value could not be set", rName);
    const Read oRead = QueryValue(hKey, rName);
    if (oRead.iStatus != ERROR_SUCCESS || oRead.uiType != REG_BINARY || oRead.oData != oData) FailRegistry("a value set reads otherwise", rName);
  }

  // Every kind comes back as written.
  struct Kind
  {
    DWORD uiType;
    std::string oData;
    std::string oRead;
  };
  const Kind aKinds[] = {{REG_SZ, std::string("a\0b", 3), std::string("a\0", 2)},
                         {REG_EXPAND_SZ, "%x%", std::string("%x%\0", 4)},
                         {REG_BINARY, std::string(), std::string()},
                         {REG_DWORD, oNumber, oNumber},
                         {7, std::string("a\0\0", 3), std::string("a\0\0", 3)},
                         {0xFFFFFFFF, "\x80", "\x80"}};
  for (const Kind& rKind : aKinds)
    if (!Set(hKey, "fuzz kind", rKind.uiType, rKind.oData) || QueryValue(hKey, "fuzz kind").oData != rKind.oRead)
      FailRegistry("a value of a kind reads otherwise", std::to_string(rKind.uiType));
  RegCloseKey(hKey);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    const std::string oFile = fuzz::WriteFile("registry.txt", a_pData, a_uiSize);
    Win32Layer::SetRegistryFile(oFile.c_str());
    for (const Key& rKey : FindKeys(a_pData, a_uiSize)) CheckKey(rKey);
    Win32Layer::SetRegistryFile(nullptr);
  });
}
