// The user's data folder moved into a temporary folder while the scope
// lives, so that saves go there; the save folder is chosen again on entry
// and on exit.
#pragma once

#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "GameInterface/Stack/SaveLoadSKU.h"
#include "support/TTempFolder.h"

namespace testsupport {

class TSaveFolderScope
{
public:
  TSaveFolderScope()
  {
    const char* szPrevious = getenv("XDG_DATA_HOME");
    m_bHadPrevious = szPrevious != nullptr;
    if (szPrevious) m_oPrevious = szPrevious;
    setenv("XDG_DATA_HOME", (m_oFolder.Path() + "/data").c_str(), 1);
    SaveLoadSKU::SetFileLayer(nullptr);
    SaveLoadSKU::Dev_SetSavePath(nullptr);
  }
  ~TSaveFolderScope()
  {
    if (m_bHadPrevious)
      setenv("XDG_DATA_HOME", m_oPrevious.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    SaveLoadSKU::ResetSaveDirectory();
  }
  TSaveFolderScope(const TSaveFolderScope&) = delete;
  TSaveFolderScope& operator=(const TSaveFolderScope&) = delete;

  // The folder the saves go to.
  std::string SaveFolder() const { return m_oFolder.Path() + "/data/pastrel/Save"; }
  std::string SavePath() const { return SaveFolder() + "/savedata.pz"; }
  bool HasSave() const
  {
    struct stat oStat;
    return stat(SavePath().c_str(), &oStat) == 0;
  }

private:
  TTempFolder m_oFolder;
  std::string m_oPrevious;
  bool m_bHadPrevious = false;
};

}  // namespace testsupport
