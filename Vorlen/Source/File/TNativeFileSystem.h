// Files of the operating system. Names are handed to the system unchanged;
// the prefix only serves MakeInternalPath and GetFileInfo.
#pragma once

#include "File/TFileSystem.h"
#include "Win32/Win32.h"

namespace Vorlen {

class TNativeFileSystem : public TFileSystem
{
public:
  // Mounts itself in the file manager.
  explicit TNativeFileSystem(const char* a_szName);
  ~TNativeFileSystem() override;

  TFile* CreateFile(const TString8& a_rFileName, TUINT16 a_uiMode) override;
  void DestroyFile(TFile* a_pFile) override;
  TBOOL RemoveFile(const TString8& a_rFileName) override;
  // The prefix joined to the path made absolute, with '\\' separators;
  // "//x", "\\\\x" and "C:x" are kept.
  TString8 MakeInternalPath(const TString8& a_rPath) override;
  // One listing at a time: a new GetFirstFile ends the one before.
  TBOOL GetFirstFile(const TString8& a_rPath, TString8& a_rFileName, TUINT16 a_uiFlags) override;
  TBOOL GetNextFile(TString8& a_rFileName, TUINT16 a_uiFlags) override;
  virtual TBOOL MakeDirectory(const TString8& a_rPath);

private:
  HANDLE m_hFind;
};

}  // namespace Vorlen
