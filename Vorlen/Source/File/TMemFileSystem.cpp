/*
 * Mounts itself when there is a file manager, hands out a TMemFile for each open that succeeds,
 * and leaves path translation to the file system found as "local", or answers an empty string
 * without one.
 */
#include "File/TMemFileSystem.h"

#include <new>

#include "File/TFileManager.h"
#include "File/TMemFile.h"

namespace Vorlen {

TMemFileSystem::TMemFileSystem(const char* a_szName) : TFileSystem(a_szName), m_pLocal(TNULL)
{
  TFileManager* pManager = TFileManager::GetSingletonSafe();
  if (!pManager) return;
  m_pLocal = pManager->FindFileSystem("local");
  pManager->MountFileSystem(this);
}

TFile* TMemFileSystem::CreateFile(const TString8& a_rFileName, TUINT16 a_uiMode)
{
  TMemFile* pFile = new (std::nothrow) TMemFile(this);
  if (!pFile) return TNULL;
  if (!pFile->Open(a_rFileName, a_uiMode))
  {
    delete pFile;
    return TNULL;
  }
  return pFile;
}

void TMemFileSystem::DestroyFile(TFile* a_pFile)
{
  if (!a_pFile) return;
  TMemFile* pFile = static_cast<TMemFile*>(a_pFile);
  // The cast is unchecked, so a_pFile must come from CreateFile of this class.
  pFile->FreeData();
  delete pFile;
}

TString8 TMemFileSystem::MakeInternalPath(const TString8& a_rPath)
{
  return m_pLocal ? m_pLocal->MakeInternalPath(a_rPath) : TString8();
}

}  // namespace Vorlen
