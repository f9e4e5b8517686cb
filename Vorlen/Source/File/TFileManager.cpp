/*
 * Finds the file system that serves a given name and passes file requests on to it. Mounted
 * systems sit in one of two lists: those searched for plain names, in the order of the system
 * path, and the rest, which are reached by a "name:" prefix. Mounting a system or setting the path
 * does not sort the lists at once; ValidateSystemPath does so at the next file request. Create has
 * to run before other use, and Destroy ends it.
 */
#include "File/TFileManager.h"

#include "File/TMemFileSystem.h"
#include "File/TNativeFileSystem.h"
#include "File/TNullFileSystem.h"
#include "Vorlen/T2String8.h"
#include "Win32/Win32File.h"

namespace Vorlen {

TMutex TFileManager::ms_oMutex;

TFileManager::TFileManager() : m_bIsValidated(TFALSE), m_strWorkingDirectory("/"), m_iNumFileSystems(0) {}

TFileManager::~TFileManager()
{
  // Systems still mounted stay alive; they only leave the lists.
  m_Validated.RemoveAll();
  m_Invalidated.RemoveAll();
}

void TFileManager::CreateCommon()
{
  // The pointer is not kept here; later code gets the object through GetSingleton.
  new TFileManager;
  ms_oMutex.Create();
}

void TFileManager::DestroyCommon()
{
  ms_oMutex.Destroy();
  TSingleton<TFileManager>::DestroySingleton();
}

TBOOL TFileManager::Create()
{
  CreateCommon();

  char szDirectory[512];
  DWORD uiLength = GetCurrentDirectoryA(sizeof(szDirectory), szDirectory);
  // GetCurrentDirectoryA returns 0 on failure and the size it needs when the buffer is too small.
  // A folder of 600 characters returns 601, which is not below 512 and so counts as unreadable.
  TINT32 dirLength = (uiLength > 0 && uiLength < sizeof(szDirectory)) ? TINT32(uiLength) : 0;
  TASSERT_MSG(dirLength > 0, "The directory's length is 0");
  // Without a readable folder, "local" stays relative to the current one.
  if (dirLength == 0) T2String8::Copy(szDirectory, ".");

  TNativeFileSystem* pLocal = new TNativeFileSystem("local");
  pLocal->SetPrefix(szDirectory);
  new TNativeFileSystem("abs");
  new TNullFileSystem("null");
  new TMemFileSystem("mem");

  // Only "local" is searched for plain names; the other three need their prefix, as in "mem:".
  GetSingleton()->SetSystemPath("local");
  return TTRUE;
}

void TFileManager::Destroy()
{
  TFileManager* pManager = GetSingleton();
  if (!pManager) return;
  // The reverse of the order of creation. Each system is looked up by name, so one that is already
  // gone is skipped.
  static const char* const s_aszSystems[] = {"mem", "null", "abs", "local"};
  for (const char* szName : s_aszSystems)
  {
    TFileSystem* pFileSystem = pManager->FindFileSystem(szName);
    if (pFileSystem) delete pFileSystem;
  }
  pManager->SetSystemPath("");
  DestroyCommon();
}

TFile* TFileManager::CreateFile(const TString8& a_rName, TUINT16 a_uiMode)
{
  TASSERT_TEXT(a_rName.Length() > 0, "a_sName.Length() > 0", "Name can't be empty");
  ValidateSystemPath();

  const TINT32 iColon = a_rName.Find(':');
  if (iColon >= 0)
  {
    TFileSystem* pFileSystem = FindFileSystem(a_rName.Left(iColon));
    // For "mem:a" the colon is at 3 and "mem" alone is asked; its answer is final, even null. A
    // prefix that names no system, such as a drive letter, falls through to the search with the
    // whole name.
    if (pFileSystem) return pFileSystem->CreateFile(a_rName.Right(iColon + 1), a_uiMode);
  }

  for (TFileSystem* pFileSystem = m_Validated.Begin(); pFileSystem != m_Validated.End();
       pFileSystem = TDList<TFileSystem>::Next(pFileSystem))
  {
    // The first system to return a file wins, so the order of the system path decides between
    // equal names.
    TFile* pFile = pFileSystem->CreateFile(a_rName, a_uiMode);
    if (pFile) return pFile;
  }
  return TNULL;
}

TBOOL TFileManager::GetFileInfo(const TString8& a_rPath, TNativeFileInfo& a_rInfo)
{
  TASSERT_TEXT(a_rPath.Length() > 0, "a_strPath.Length() > 0", "Path can't be empty");
  ValidateSystemPath();

  const TINT32 iColon = a_rPath.Find(':');
  if (iColon >= 0)
  {
    TFileSystem* pFileSystem = FindFileSystem(a_rPath.Left(iColon));
    if (pFileSystem) return pFileSystem->GetFileInfo(a_rPath.Right(iColon + 1), a_rInfo);
  }

  // With a single searched system there is nothing to choose, and the file need not be opened.
  if (m_iNumFileSystems == 1 && !m_Validated.IsEmpty()) return m_Validated.Head()->GetFileInfo(a_rPath, a_rInfo);

  TFile* pFile = CreateFile(a_rPath, TFILEMODE_READ | TFILEMODE_NOBUFFER);
  if (!pFile) return TFALSE;
  // The file is opened only to learn which system has it. That system is fetched first, as the
  // file is gone after DestroyFile.
  TFileSystem* pFileSystem = pFile->GetFileSystem();
  pFileSystem->DestroyFile(pFile);
  return pFileSystem->GetFileInfo(a_rPath, a_rInfo);
}

TFileSystem* TFileManager::FindFileSystem(const TString8& a_rName)
{
  TFileSystem* pFileSystem = FindFileSystem(m_Validated, a_rName);
  return pFileSystem ? pFileSystem : FindFileSystem(m_Invalidated, a_rName);
}

TFileSystem* TFileManager::FindFileSystem(TDList<TFileSystem>& a_rList, const TString8& a_rName)
{
  for (TFileSystem* pFileSystem = a_rList.Begin(); pFileSystem != a_rList.End(); pFileSystem = TDList<TFileSystem>::Next(pFileSystem))
    if (pFileSystem->GetName() == a_rName) return pFileSystem;
  return TNULL;
}

// A new system starts in the unsearched list and moves to the searched one only if the system path
// names it. Names have to be unique, because a lookup returns the first match.
void TFileManager::MountFileSystem(TFileSystem* a_pFileSystem)
{
  TASSERT_TEXT(FindFileSystem(a_pFileSystem->GetName()) == TNULL,
               "TFileManager::FindFileSystem( a_pFileSystem->GetName() ) == TNULL", "TASSERT");
  TASSERT_TEXT(!a_pFileSystem->IsLinked(), "!a_pFileSystem->IsLinked()", "TASSERT");
  // Linking a linked node would break both lists: that part is refused.
  if (!a_pFileSystem->IsLinked()) m_Invalidated.InsertTail(a_pFileSystem);
  InvalidateSystemPath();
}

void TFileManager::SetSystemPath(const TString8& a_rSystemPath)
{
  m_strSysPath = a_rSystemPath;
  InvalidateSystemPath();
}

TString8 TFileManager::MakeAbsolutePath(const TString8& a_rPath) const
{
  // The base is the manager's own working directory, initially "/", and not the folder that Create
  // reads from the process.
  return TFile::ConcatPath(m_strWorkingDirectory, a_rPath);
}

void TFileManager::FileSystemWait()
{
  // The methods of this class do not take the lock themselves. A caller pairs this with
  // FileSystemRelease, after CreateCommon has created the mutex.
  ms_oMutex.Lock();
}

void TFileManager::FileSystemRelease()
{
  ms_oMutex.Unlock();
}

void TFileManager::ValidateSystemPath()
{
  if (m_bIsValidated) return;

  // The searched systems go back to the head of the others, in their order.
  while (!m_Validated.IsEmpty())
  {
    TFileSystem* pFileSystem = m_Validated.Tail();
    pFileSystem->Remove();
    m_Invalidated.InsertHead(pFileSystem);
  }
  m_iNumFileSystems = 0;

  if (m_strSysPath.Length() > 0)
  {
    TINT32 iStart = 0;
    for (;;)
    {
      TINT32 iEnd = m_strSysPath.Find(';', iStart);
      TINT32 iCount = (iEnd < 0 ? m_strSysPath.Length() : iEnd) - iStart;
      // For "local;mem" the first part starts at 0 with length 5 and the second at 6 with length
      // 3. Only the unsearched list is looked through, so a repeated name is taken once, and
      // unknown names are passed over.
      TFileSystem* pFileSystem = FindFileSystem(m_Invalidated, m_strSysPath.Mid(iStart, iCount));
      if (pFileSystem)
      {
        pFileSystem->Remove();
        m_Validated.InsertTail(pFileSystem);
        m_iNumFileSystems++;
      }
      if (iEnd < 0) break;
      iStart = iEnd + 1;
    }
  }
  m_bIsValidated = TTRUE;
}

}  // namespace Vorlen
