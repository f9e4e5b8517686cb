// A fresh temporary folder that becomes the current folder while it exists;
// it is removed with everything in it afterwards.
#pragma once

#include <string>

namespace testsupport {

class TTempFolder
{
public:
  TTempFolder();
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::string& Path() const { return m_oPath; }

  // Files relative to the folder.
  static void WriteFile(const std::string& a_rName, const std::string& a_rData);
  static std::string ReadFile(const std::string& a_rName);
  static bool Exists(const std::string& a_rName);
  static void MakeFolder(const std::string& a_rName);

private:
  std::string m_oPath;
  std::string m_oPrevious;
};

}  // namespace testsupport
