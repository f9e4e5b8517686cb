/*
 * Finds the mod libraries in one folder, makes an instance from each and drives it until shutdown.
 * The constructor settles the folder, OnCreate loads the mods, OnUpdate calls them in load order
 * and OnDestroy unloads them. An instance enters the list only after its OnLoad succeeds, and that
 * list is what updating, lookup and unloading work on.
 */
#include "Mod/AModLoader.h"

#include "Mod/AImGui.h"
#include "Mod/AModEvents.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32.h"
#include "Win32/Win32File.h"

using namespace Vorlen;

TDEFINE_CLASS(AModLoader, TTask, 0, 1)

TString8 AModLoader::ms_oModsBinariesDirectory = "Mods\\Native\\";

namespace {

// The libraries of this platform.
const char* const kModPattern = "*.so";
// Stands for 1.0: the high 16 bits are 1, the low 16 bits 0.
constexpr TUINT32 kDefaultVersion = 0x10000;

// An export of the library as the function it is.
template <class T>
T FindExport(HMODULE a_hModule, const char* a_szName)
{
  return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(a_hModule, a_szName)));
}

}  // namespace

AModLoader::AModLoader()
{
  m_oCommandLine.Create(GetCommandLineA());
  if (m_oCommandLine.HasParameter("-modsdir"))
  {
    TString8 oFolder = m_oCommandLine.GetParameterValue("-modsdir");
    // File names are appended directly to the folder, so "D:\Test" must become "D:\Test\". The
    // empty test comes first because an empty string has no last character.
    if (!oFolder.IsEmpty() && oFolder[oFolder.Length() - 1] != '\\') oFolder += "\\";
    ms_oModsBinariesDirectory = oFolder;
  }
}

AModLoader::~AModLoader()
{
  TASSERT(m_oMods.IsEmpty());
  // A loader that was never destroyed as a task still unloads its mods.
  UnloadMods();
}

TBOOL AModLoader::OnCreate()
{
  // Comes before loading, so the window's handlers precede those of the mods on events they share.
  AImGui::Subscribe();
  LoadMods();
  return TTask::OnCreate();
}

TBOOL AModLoader::OnUpdate(TFLOAT a_fDeltaTime)
{
  for (t_Mods::Iterator it = m_oMods.Begin(); it != m_oMods.End(); ++it)
  {
    // The result is only asserted; false doesn't keep the later mods from their update.
    const TBOOL bResult = it->OnUpdate(a_fDeltaTime);
    TASSERT(bResult != TFALSE);
  }
  return TTRUE;
}

void AModLoader::OnDestroy()
{
  // Mods go first, so OnUnload can still unsubscribe; Reset then drops what is left, which could
  // point to deleted instances.
  UnloadMods();
  AModEvents::Reset();
  TTask::OnDestroy();
}

AModInstance* AModLoader::FindMod(const char* a_szName) const
{
  if (!a_szName) return TNULL;
  for (t_Mods::Iterator it = m_oMods.Begin(); it != m_oMods.End(); ++it)
    if (T2String8::Compare(it->GetName(), a_szName) == 0) return &*it;
  return TNULL;
}

// Not affected by "-modsdir", which moves only the libraries.
const char* AModLoader::GetModsDirectory()
{
  return "Mods\\";
}

const char* AModLoader::GetModsBinariesDirectory()
{
  return ms_oModsBinariesDirectory.GetString();
}

void AModLoader::LoadMods()
{
  const char* szFolder = GetModsBinariesDirectory();
  TUtil::Log(TUtil::LogType_Info, "Loading mods from '%s'...\n", szFolder);

  TString8 oPattern;
  oPattern.Format("%s%s", szFolder, kModPattern);
  WIN32_FIND_DATAA oFound;
  HANDLE hFind = FindFirstFileA(oPattern.GetString(), &oFound);
  if (hFind != INVALID_HANDLE_VALUE)
  {
    do
    {
      // In a do-while, continue jumps to the condition, so the search still advances.
      if (oFound.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      TString8 oPath;
      oPath.Format("%s%s", szFolder, oFound.cFileName);
      // Only a regular file is a library (the file layer marks it "archive"):
      // a pipe, a socket or a device is passed over.
      if (!(oFound.dwFileAttributes & FILE_ATTRIBUTE_ARCHIVE))
      {
        TUtil::Log(TUtil::LogType_Info, "%s: not a regular file, skipped\n", oPath.GetString());
        continue;
      }
      LoadMod(oPath.GetString());
    } while (FindNextFileA(hFind, &oFound));
    FindClose(hFind);
  }

  TUtil::Log(TUtil::LogType_Info, "Loaded %d mod(s)\n", m_oMods.Size());
  // Runs after the whole search, so a mod can find the others here whatever the load order; in
  // OnLoad it finds only those loaded earlier.
  for (t_Mods::Iterator it = m_oMods.Begin(); it != m_oMods.End(); ++it) it->OnAllModsLoaded();
}

void AModLoader::LoadMod(const char* a_szPath)
{
  HMODULE hModule = LoadLibraryA(a_szPath);
  if (!hModule)
  {
    TUtil::Log(TUtil::LogType_Error, "%s: Couldn't load the library (error %u)\n", a_szPath, unsigned(GetLastError()));
    return;
  }

  t_CreateModInstance fnCreate = FindExport<t_CreateModInstance>(hModule, "CreateModInstance");
  t_GetModName fnGetName = FindExport<t_GetModName>(hModule, "GetModName");
  t_GetModVersion fnGetVersion = FindExport<t_GetModVersion>(hModule, "GetModVersion");
  if (!fnCreate)
  {
    TUtil::Log(TUtil::LogType_Error, "%s: CreateModInstance is not exported\n", a_szPath);
    return;
  }

  AModInstance* pMod = fnCreate(m_oCommandLine);
  if (!pMod)
  {
    TUtil::Log(TUtil::LogType_Error, "%s: CreateModInstance returned TNULL\n", a_szPath);
    return;
  }

  const char* szName = fnGetName ? fnGetName() : TNULL;
  // Name and version are set before OnLoad, so the mod can already read them there. Without a
  // name, the full path serves.
  pMod->m_oName = szName ? szName : a_szPath;
  pMod->m_uiVersion = fnGetVersion ? fnGetVersion() : kDefaultVersion;

  TUtil::Log(TUtil::LogType_Info, "Initialising '%s' (version %u.%u)\n", pMod->GetName(), pMod->m_uiVersion >> 16,
             pMod->m_uiVersion & 0xFFFF);
  TUtil::LogUp();
  if (pMod->OnLoad())
  {
    TUtil::Log(TUtil::LogType_Info, "Successfully initialised\n");
    m_oMods.PushBack(pMod);
  }
  else
  {
    TUtil::Log(TUtil::LogType_Error, "Couldn't initialise\n");
    // OnUnload isn't called for this instance, so a failing OnLoad must leave cleanup to itself or
    // the destructor.
    delete pMod;
  }
  TUtil::LogDown();
}

void AModLoader::UnloadMods()
{
  while (!m_oMods.IsEmpty())
  {
    // Taken off the list first, so a mod being unloaded is no longer found while those loaded
    // before it still are. A second call finds the list empty and does nothing.
    AModInstance* pMod = m_oMods.PopBack();
    pMod->OnUnload();
    delete pMod;
  }
}
