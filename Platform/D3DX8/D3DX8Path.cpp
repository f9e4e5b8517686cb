/*
 * Finds files whose names were written for a file system that ignores letter case. The path as
 * given is tried first; only if it is missing is it rebuilt from left to right, with a folder scan
 * for each component that has no exact match.
 */
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include "Platform/D3DX8/D3DX8Layer.h"

namespace {

bool Exists(const std::string& a_rPath)
{
  struct stat oStat;
  return stat(a_rPath.c_str(), &oStat) == 0;
}

// The entry of a folder whose name matches regardless of case; empty when none.
std::string FindEntry(const std::string& a_rFolder, const std::string& a_rName)
{
  // The folder is empty for the first component of a relative path, which is looked up in the
  // current directory.
  DIR* pDir = opendir(a_rFolder.empty() ? "." : a_rFolder.c_str());
  if (!pDir) return std::string();
  std::string oFound;
  while (struct dirent* pEntry = readdir(pDir))
  {
    if (strcasecmp(pEntry->d_name, a_rName.c_str()) == 0)
    {
      oFound = pEntry->d_name;
      break;
    }
  }
  closedir(pDir);
  return oFound;
}

}  // namespace

namespace D3DX8Layer {

std::string ResolvePath(const char* a_szPath)
{
  if (!a_szPath || !*a_szPath) return std::string();
  std::string oPath(a_szPath);
  for (char& rChar : oPath)
    if (rChar == '\\') rChar = '/';
  if (Exists(oPath)) return oPath;

  std::string oResolved = oPath[0] == '/' ? "/" : "";
  size_t uiStart = oPath[0] == '/' ? 1 : 0;
  while (uiStart <= oPath.size())
  {
    size_t uiEnd = oPath.find('/', uiStart);
    if (uiEnd == std::string::npos) uiEnd = oPath.size();
    std::string oPart = oPath.substr(uiStart, uiEnd - uiStart);
    uiStart = uiEnd + 1;
    if (oPart.empty() || oPart == ".")
    {
      if (uiEnd == oPath.size()) break;
      continue;
    }
    std::string oCandidate = oResolved + oPart;
    // An exact match wins over a differently cased one, and the walk never goes back to try
    // another folder.
    if (oPart != ".." && !Exists(oCandidate))
    {
      std::string oEntry = FindEntry(oResolved, oPart);
      if (oEntry.empty()) return std::string();
      oCandidate = oResolved + oEntry;
    }
    oResolved = oCandidate;
    if (uiEnd < oPath.size()) oResolved += '/';
  }
  return Exists(oResolved) ? oResolved : std::string();
}

}  // namespace D3DX8Layer
