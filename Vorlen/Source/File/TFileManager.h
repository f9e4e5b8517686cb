// The file manager: the mounted file systems and the system path, the list
// of file systems searched for names that carry no "name:" prefix.
#pragma once

#include "File/TFileSystem.h"
#include "Thread/TMutex.h"
#include "Vorlen/TSingleton.h"

namespace Vorlen {

class TFileManager : public TSingleton<TFileManager>
{
public:
  // Builds the manager with the file systems "local" (prefix: the current
  // folder), "abs", "null" and "mem", and the system path "local".
  static TBOOL Create();
  static void Destroy();

  // "name:rest" opens rest through the file system of that name, if one is
  // mounted; any other name is offered to the searched systems in order.
  TFile* CreateFile(const TString8& a_rName, TUINT16 a_uiMode);
  TBOOL GetFileInfo(const TString8& a_rPath, TNativeFileInfo& a_rInfo);

  // The searched list first, then the others.
  TFileSystem* FindFileSystem(const TString8& a_rName);
  static TFileSystem* FindFileSystem(TDList<TFileSystem>& a_rList, const TString8& a_rName);
  void MountFileSystem(TFileSystem* a_pFileSystem);

  // Names of the searched systems, separated by ';'.
  void SetSystemPath(const TString8& a_rSystemPath);
  const TString8& GetSystemPath() const { return m_strSysPath; }
  // How many systems the last validation of the system path found.
  TINT32 GetNumFileSystems() const { return m_iNumFileSystems; }

  // a_rPath joined to the work folder ('/').
  TString8 MakeAbsolutePath(const TString8& a_rPath) const;
  const TString8& GetWorkingDirectory() const { return m_strWorkingDirectory; }

  // A lock offered to library code; the manager never takes it itself.
  static void FileSystemWait();
  static void FileSystemRelease();

private:
  friend class TSingleton<TFileManager>;

  TFileManager();
  ~TFileManager();

  void ValidateSystemPath();
  void InvalidateSystemPath() { m_bIsValidated = TFALSE; }

  static void CreateCommon();
  static void DestroyCommon();

  TBOOL m_bIsValidated;
  TString8 m_strSysPath;
  TString8 m_strWorkingDirectory;
  TINT32 m_iNumFileSystems;
  TDList<TFileSystem> m_Validated;
  TDList<TFileSystem> m_Invalidated;

  static TMutex ms_oMutex;
};

}  // namespace Vorlen
