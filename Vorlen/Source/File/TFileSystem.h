// A named file system of the file manager ("local", "abs", "null", "mem").
// Each kind mounts itself from its constructor; destroying a file system
// unlinks it from the manager's lists.
#pragma once

#include "File/TFile.h"
#include "Vorlen/TGenericDList.h"

namespace Vorlen {

// Where a file's data lies natively, for code that opens files itself.
struct TNativeFileInfo
{
  TString8 m_strPath;
  // Start of the data inside that file (0: the whole file).
  TUINT32 m_uiOffset = 0;
  // Length of the data (0: the whole file).
  TUINT32 m_uiLength = 0;
};

class TFileSystem : public TGenericDList::TNode
{
public:
  // Kinds of folder entries wanted by GetFirstFile and GetNextFile.
  enum FileKind : TUINT16
  {
    FileKind_File = 1,
    FileKind_Folder = 2,
  };

  explicit TFileSystem(const char* a_szName);
  // Copies name and prefix; the copy is in no list and not mounted.
  TFileSystem(const TFileSystem& a_rOther);
  TFileSystem& operator=(const TFileSystem& a_rOther);

  virtual ~TFileSystem() = default;
  virtual TFile* CreateFile(const TString8& a_rFileName, TUINT16 a_uiMode) = 0;
  virtual void DestroyFile(TFile* a_pFile) = 0;
  virtual TBOOL RemoveFile(const TString8& a_rFileName) { return TTRUE; }
  virtual TString8 MakeInternalPath(const TString8& a_rPath) = 0;
  virtual TBOOL GetFirstFile(const TString8& a_rPath, TString8& a_rFileName, TUINT16 a_uiFlags) { return TFALSE; }
  virtual TBOOL GetNextFile(TString8& a_rFileName, TUINT16 a_uiFlags) { return TFALSE; }
  // Stores the prefix with every '/' turned into '\\'.
  virtual void SetPrefix(const TString8& a_rPrefix);
  // The internal path, offset 0 and length 0; the file is not looked for.
  virtual TBOOL GetFileInfo(const TString8& a_rPath, TNativeFileInfo& a_rInfo);

  const TString8& GetName() const { return m_strName; }
  const TString8& GetPrefix() const { return m_strPrefix; }

protected:
  TString8 m_strName;
  TString8 m_strPrefix;
};

}  // namespace Vorlen
