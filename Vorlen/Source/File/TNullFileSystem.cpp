/*
 * Mounts itself when there is a file manager and makes a new TNullFile for each open, ignoring
 * name and mode; DestroyFile deletes it.
 */
#include "File/TNullFileSystem.h"

#include "File/TFileManager.h"
#include "File/TNullFile.h"

namespace Vorlen {

TNullFileSystem::TNullFileSystem(const char* a_szName) : TFileSystem(a_szName)
{
  TFileManager* pManager = TFileManager::GetSingletonSafe();
  if (pManager) pManager->MountFileSystem(this);
}

TFile* TNullFileSystem::CreateFile(const TString8& a_rFileName, TUINT16 a_uiMode)
{
  return new TNullFile(this);
}

void TNullFileSystem::DestroyFile(TFile* a_pFile)
{
  delete a_pFile;
}

}  // namespace Vorlen
