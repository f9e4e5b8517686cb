// Reads a private-profile (INI) file through the Win32 stand-in's calls:
// the list of sections and each section's list of keys into buffers of
// several sizes, then each key's value as text and as a number. Every
// answer must stay inside its buffer and end as the call defines it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Win32/Win32Window.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr DWORD kLargest = 4096;
constexpr char kCanary = '\x5A';

[[noreturn]] void Fail(const char* a_szWhat, DWORD a_uiSize)
{
  fprintf(stderr, "fuzz: %s (buffer of %u bytes)\n", a_szWhat, a_uiSize);
  abort();
}

// One call into a buffer of a_uiSize bytes followed by guard bytes; the
// answer's text (the length the call gives). A list (a_bList) ends with two
// zero bytes, a value with one.
std::string Call(const char* a_szSection, const char* a_szKey, DWORD a_uiSize, bool a_bList, const std::string& a_rFile)
{
  static char s_acBuffer[kLargest + 16];
  memset(s_acBuffer, kCanary, sizeof(s_acBuffer));
  const DWORD uiLength = GetPrivateProfileStringA(a_szSection, a_szKey, "dflt", s_acBuffer, a_uiSize, a_rFile.c_str());
  for (size_t i = a_uiSize; i < sizeof(s_acBuffer); i++)
    if (s_acBuffer[i] != kCanary) Fail("a byte past the buffer was written", a_uiSize);
  if (a_uiSize == 0)
  {
    if (uiLength != 0) Fail("a length without a buffer", a_uiSize);
    return std::string();
  }
  if (uiLength >= a_uiSize) Fail("a length past the buffer", a_uiSize);
  if (s_acBuffer[uiLength] != '\0') Fail("no terminator at the length", a_uiSize);
  // A whole list ends with its last name's terminator and one more; a cut
  // one with two more.
  const bool bDouble = (uiLength > 0 && s_acBuffer[uiLength - 1] == '\0') || (uiLength + 1 < a_uiSize && s_acBuffer[uiLength + 1] == '\0');
  if (a_bList && a_uiSize >= 2 && !bDouble) Fail("a list without its two terminators", a_uiSize);
  return std::string(s_acBuffer, uiLength);
}

// The names of a list's answer.
std::vector<std::string> Names(const std::string& a_rList)
{
  std::vector<std::string> oNames;
  size_t uiStart = 0;
  while (uiStart < a_rList.size())
  {
    size_t uiEnd = a_rList.find('\0', uiStart);
    if (uiEnd == std::string::npos) uiEnd = a_rList.size();
    oNames.push_back(a_rList.substr(uiStart, uiEnd - uiStart));
    uiStart = uiEnd + 1;
  }
  return oNames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    const std::string oFile = fuzz::WriteFile("fuzz.ini", a_pData, a_uiSize);
    const DWORD auiSizes[] = {0, 1, 2, 3, 4, 5, 7, 16, kLargest};
    for (DWORD uiSize : auiSizes) Call(nullptr, nullptr, uiSize, true, oFile);

    const std::vector<std::string> oSections = Names(Call(nullptr, nullptr, kLargest, true, oFile));
    size_t uiCalls = 0;
    for (const std::string& rSection : oSections)
    {
      for (DWORD uiSize : auiSizes) Call(rSection.c_str(), nullptr, uiSize, true, oFile);
      for (const std::string& rKey : Names(Call(rSection.c_str(), nullptr, kLargest, true, oFile)))
      {
        if (++uiCalls > 64) return;
        for (DWORD uiSize : {DWORD(0), DWORD(1), DWORD(3), kLargest}) Call(rSection.c_str(), rKey.c_str(), uiSize, false, oFile);
        fuzz::Keep(double(GetPrivateProfileIntA(rSection.c_str(), rKey.c_str(), -1, oFile.c_str())));
      }
      Call(rSection.c_str(), "no such key", kLargest, false, oFile);
    }
  });
}
