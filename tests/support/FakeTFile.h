// A stand-in for the engine's files: TFile::Create makes an in-memory file
// whose text is kept, by name, after it is destroyed.
#pragma once

#include <map>
#include <string>

namespace testsupport {

class FakeFiles
{
public:
  struct Record
  {
    std::string oText;
    unsigned uiMode = 0;
    bool bOpen = false;
  };

  static void Reset();
  // While set, TFile::Create fails.
  static void SetFailCreate(bool a_bFail);
  static bool Exists(const std::string& a_rName);
  static const Record& Get(const std::string& a_rName);
  static std::map<std::string, Record>& All();
};

}  // namespace testsupport
