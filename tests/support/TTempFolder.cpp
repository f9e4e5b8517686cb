/*
 * Creates a uniquely named folder, makes it current, and goes back before deleting it. The current
 * folder belongs to the whole process, so nested scopes must end in reverse order. The file
 * helpers use names as given, relative to whatever folder is current.
 */
#include "support/TTempFolder.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Win32/Win32File.h"

namespace testsupport {

TTempFolder::TTempFolder()
{
  char szPrevious[PATH_MAX];
  if (!getcwd(szPrevious, sizeof(szPrevious))) throw std::runtime_error("getcwd");
  m_oPrevious = szPrevious;
  std::string oTemplate = (std::filesystem::temp_directory_path() / "vorlen-test-XXXXXX").string();
  // mkdtemp fills in the X characters in place, so oTemplate then holds the real name.
  if (!mkdtemp(oTemplate.data())) throw std::runtime_error("mkdtemp");
  m_oPath = oTemplate;
  if (chdir(m_oPath.c_str()) != 0) throw std::runtime_error("chdir");
  Win32Layer::FlushPathCache();
}

TTempFolder::~TTempFolder()
{
  if (chdir(m_oPrevious.c_str()) != 0) return;
  // With an error code, a failed removal is not thrown out of the destructor.
  std::error_code oError;
  std::filesystem::remove_all(m_oPath, oError);
  Win32Layer::FlushPathCache();
}

void TTempFolder::WriteFile(const std::string& a_rName, const std::string& a_rData)
{
  std::ofstream oFile(a_rName, std::ios::binary | std::ios::trunc);
  oFile.write(a_rData.data(), std::streamsize(a_rData.size()));
}

std::string TTempFolder::ReadFile(const std::string& a_rName)
{
  std::ifstream oFile(a_rName, std::ios::binary);
  std::ostringstream oData;
  // A file that is empty or cannot be opened gives an empty string.
  oData << oFile.rdbuf();
  return oData.str();
}

bool TTempFolder::Exists(const std::string& a_rName)
{
  return std::filesystem::exists(a_rName);
}

void TTempFolder::MakeFolder(const std::string& a_rName)
{
  std::filesystem::create_directories(a_rName);
}

}  // namespace testsupport
