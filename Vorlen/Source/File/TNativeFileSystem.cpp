/*
 * Opens, deletes and lists files by calling the system directly, and mounts itself when there is a
 * file manager. CreateFile and DestroyFile form a pair around TNativeFile. A listing keeps its
 * state in m_hFind between GetFirstFile and GetNextFile, so it belongs to the whole file system
 * object and not to a caller.
 */
#include "File/TNativeFileSystem.h"

#include "File/TFileManager.h"
#include "File/TNativeFile.h"
#include "Win32/Win32File.h"

namespace Vorlen {

TNativeFileSystem::TNativeFileSystem(const char* a_szName) : TFileSystem(a_szName), m_hFind(INVALID_HANDLE_VALUE)
{
  TFileManager* pManager = TFileManager::GetSingletonSafe();
  if (pManager) pManager->MountFileSystem(this);
}

TNativeFileSystem::~TNativeFileSystem()
{
  if (m_hFind != INVALID_HANDLE_VALUE) FindClose(m_hFind);
}

TFile* TNativeFileSystem::CreateFile(const TString8& a_rFileName, TUINT16 a_uiMode)
{
  TNativeFile* pFile = new (std::nothrow) TNativeFile(this);
  if (!pFile) return TNULL;
  if (!pFile->Open(a_rFileName, a_uiMode))
  {
    // A failed Open leaves neither handle nor buffers behind, so no Close is needed.
    delete pFile;
    return TNULL;
  }
  return pFile;
}

void TNativeFileSystem::DestroyFile(TFile* a_pFile)
{
  if (!a_pFile) return;
  TNativeFile* pFile = static_cast<TNativeFile*>(a_pFile);
  // Close must come first, as deletion alone would lose waiting bytes and leave the handle open.
  // The file must be one made by CreateFile here, since the cast is unchecked.
  pFile->Close();
  delete pFile;
}

TBOOL TNativeFileSystem::RemoveFile(const TString8& a_rFileName)
{
  return DeleteFileA(a_rFileName.GetString()) != FALSE;
}

TString8 TNativeFileSystem::MakeInternalPath(const TString8& a_rPath)
{
  TString8 strResult;
  if (a_rPath.StartsWith("//") || a_rPath.StartsWith("\\\\") || (a_rPath.Length() >= 2 && a_rPath[1] == ':'))
  {
    strResult = a_rPath;
  }
  else
  {
    strResult = m_strPrefix;
    const TINT32 iLength = strResult.Length();
    if (iLength > 0 && (strResult[iLength - 1] == '/' || strResult[iLength - 1] == '\\')) strResult.Truncate(iLength - 1);
    TFileManager* pManager = TFileManager::GetSingletonSafe();
    strResult += pManager ? pManager->MakeAbsolutePath(a_rPath) : TFile::ConcatPath("/", a_rPath);
  }
  // Kept paths are converted as well: "//x" becomes "\\\\x".
  for (TINT32 i = 0; i < strResult.Length(); i++)
    if (strResult[i] == '/') strResult[i] = '\\';
  return strResult;
}

namespace {

// The system also lists "." and "..", which count as folders and pass with FileKind_Folder.
TBOOL IsWanted(const WIN32_FIND_DATAA& a_rData, TUINT16 a_uiFlags)
{
  const TBOOL bFolder = (a_rData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return bFolder ? (a_uiFlags & TFileSystem::FileKind_Folder) != 0 : (a_uiFlags & TFileSystem::FileKind_File) != 0;
}

}  // namespace

TBOOL TNativeFileSystem::GetFirstFile(const TString8& a_rPath, TString8& a_rFileName, TUINT16 a_uiFlags)
{
  // Both "data" and "data\\" become "data\\*".
  TString8 strPattern(a_rPath);
  const TINT32 iLength = strPattern.Length();
  if (iLength > 0 && (strPattern[iLength - 1] == '\\' || strPattern[iLength - 1] == '/'))
    strPattern += "*";
  else
    strPattern += "\\*";

  // The member is overwritten by the new search, even a failed one, so the old handle is closed
  // just once.
  if (m_hFind != INVALID_HANDLE_VALUE) FindClose(m_hFind);
  WIN32_FIND_DATAA oData;
  m_hFind = FindFirstFileA(strPattern.GetString(), &oData);
  if (m_hFind == INVALID_HANDLE_VALUE) return TFALSE;
  if (!IsWanted(oData, a_uiFlags)) return TFALSE;
  a_rFileName = oData.cFileName;
  return TTRUE;
}

TBOOL TNativeFileSystem::GetNextFile(TString8& a_rFileName, TUINT16 a_uiFlags)
{
  if (m_hFind == INVALID_HANDLE_VALUE) return TFALSE;
  WIN32_FIND_DATAA oData;
  if (!FindNextFileA(m_hFind, &oData))
  {
    // The reset keeps the destructor and the next GetFirstFile from closing the handle again.
    FindClose(m_hFind);
    m_hFind = INVALID_HANDLE_VALUE;
    return TFALSE;
  }
  if (!IsWanted(oData, a_uiFlags)) return TFALSE;
  a_rFileName = oData.cFileName;
  return TTRUE;
}

TBOOL TNativeFileSystem::MakeDirectory(const TString8& a_rPath)
{
  // Creates one level: it fails when the parent folder is missing or the folder already exists.
  return CreateDirectoryA(a_rPath.GetString(), TNULL) != FALSE;
}

}  // namespace Vorlen
