#include "Win32/Win32.h"
#include "Win32/Win32File.h"
#include "Win32/Win32RegularFile.h"
#include "Win32/Win32Layer.h"

#include <dlfcn.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

namespace {

// Libraries inside the program; a handle is the address of its slot.
constexpr int kMaxBuiltinLibraries = 16;

struct BuiltinSlot
{
  bool bUsed;
  char szFileName[64];
  Win32Layer::BuiltinLibrary oLibrary;
};

BuiltinSlot s_aBuiltins[kMaxBuiltinLibraries];

std::mutex& BuiltinMutex()
{
  static std::mutex s_oMutex;
  return s_oMutex;
}

BuiltinSlot* FindBuiltinByName(const char* a_szPath)
{
  const char* szName = a_szPath;
  for (const char* p = a_szPath; *p; p++)
    if (*p == '/' || *p == '\\') szName = p + 1;
  for (BuiltinSlot& rSlot : s_aBuiltins)
    if (rSlot.bUsed && strcasecmp(rSlot.szFileName, szName) == 0) return &rSlot;
  return nullptr;
}

BuiltinSlot* FindBuiltinByHandle(HMODULE a_hModule)
{
  for (BuiltinSlot& rSlot : s_aBuiltins)
    if (rSlot.bUsed && reinterpret_cast<HMODULE>(&rSlot) == a_hModule) return &rSlot;
  return nullptr;
}

}  // namespace

namespace Win32Layer {

bool RegisterBuiltinLibrary(const BuiltinLibrary& a_rLibrary)
{
  if (!a_rLibrary.szFileName || !a_rLibrary.pfnGetProc || strlen(a_rLibrary.szFileName) >= sizeof(BuiltinSlot::szFileName))
    return false;
  std::lock_guard<std::mutex> oLock(BuiltinMutex());
  if (FindBuiltinByName(a_rLibrary.szFileName)) return false;
  for (BuiltinSlot& rSlot : s_aBuiltins)
  {
    if (rSlot.bUsed) continue;
    strcpy(rSlot.szFileName, a_rLibrary.szFileName);
    rSlot.oLibrary = a_rLibrary;
    rSlot.bUsed = true;
    return true;
  }
  return false;
}

void UnregisterBuiltinLibrary(const char* a_szFileName)
{
  if (!a_szFileName) return;
  std::lock_guard<std::mutex> oLock(BuiltinMutex());
  if (BuiltinSlot* pSlot = FindBuiltinByName(a_szFileName)) pSlot->bUsed = false;
}

}  // namespace Win32Layer

HMODULE LoadLibraryA(LPCSTR a_szFileName)
{
  if (!a_szFileName || !a_szFileName[0])
  {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  {
    std::lock_guard<std::mutex> oLock(BuiltinMutex());
    if (BuiltinSlot* pSlot = FindBuiltinByName(a_szFileName))
    {
      if (!pSlot->oLibrary.pfnIsPresent || pSlot->oLibrary.pfnIsPresent(pSlot->oLibrary.pUser))
        return reinterpret_cast<HMODULE>(pSlot);
      SetLastError(ERROR_MOD_NOT_FOUND);
      return nullptr;
    }
  }
  std::string oPath(a_szFileName);
  for (char& rc : oPath)
    if (rc == '\\') rc = '/';
  // Folders and the name in any letter case.
  std::string oResolved;
  if (Win32Layer::ResolvePath(oPath.c_str(), oResolved, false)) oPath = oResolved;
  // dlopen would search the system's library path for a bare name.
  if (oPath.find('/') == std::string::npos) oPath = "./" + oPath;

  // Only a regular file is handed to the loader: a pipe would block it, a
  // folder or a device is no library.
  if (!Win32Layer::IsRegularFile(oPath.c_str()))
  {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_MOD_NOT_FOUND : ERROR_ACCESS_DENIED);
    return nullptr;
  }
  void* pModule = dlopen(oPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!pModule)
  {
    // A file that is there but does not load is no library of ours (another
    // architecture, not a library at all, or missing what it links to).
    SetLastError(access(oPath.c_str(), F_OK) == 0 ? ERROR_BAD_EXE_FORMAT : ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return static_cast<HMODULE>(pModule);
}

BOOL FreeLibrary(HMODULE a_hModule)
{
  if (!a_hModule)
  {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (a_hModule == GetModuleHandleA(nullptr)) return TRUE;
  {
    std::lock_guard<std::mutex> oLock(BuiltinMutex());
    if (FindBuiltinByHandle(a_hModule)) return TRUE;
  }
  return dlclose(a_hModule) == 0;
}

FARPROC GetProcAddress(HMODULE a_hModule, LPCSTR a_szProcName)
{
  // Ordinals (values below 0x10000) are not supported.
  if (!a_hModule || reinterpret_cast<UINT_PTR>(a_szProcName) < 0x10000)
  {
    SetLastError(a_hModule ? ERROR_PROC_NOT_FOUND : ERROR_INVALID_HANDLE);
    return nullptr;
  }
  {
    std::unique_lock<std::mutex> oLock(BuiltinMutex());
    if (BuiltinSlot* pSlot = FindBuiltinByHandle(a_hModule))
    {
      const Win32Layer::BuiltinLibrary oLibrary = pSlot->oLibrary;
      oLock.unlock();
      FARPROC pfnProc = oLibrary.pfnGetProc(a_szProcName, oLibrary.pUser);
      if (!pfnProc) SetLastError(ERROR_PROC_NOT_FOUND);
      return pfnProc;
    }
  }
  void* pHandle = a_hModule == GetModuleHandleA(nullptr) ? RTLD_DEFAULT : static_cast<void*>(a_hModule);
  void* pAddress = dlsym(pHandle, a_szProcName);
  if (!pAddress)
  {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(pAddress);
}

HMODULE GetModuleHandleW(LPCWSTR a_szModuleName)
{
  if (a_szModuleName)
  {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return GetModuleHandleA(nullptr);
}

BOOL GetModuleHandleExA(DWORD a_uiFlags, LPCSTR a_szModuleName, HMODULE* a_phModule)
{
  if (!a_phModule || !(a_uiFlags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS))
  {
    if (a_phModule) *a_phModule = nullptr;
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *a_phModule = nullptr;

  Dl_info oInfo;
  if (!dladdr(a_szModuleName, &oInfo) || !oInfo.dli_fbase)
  {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  // This layer is linked into the executable.
  Dl_info oExecutable;
  if (dladdr(reinterpret_cast<void*>(&GetModuleHandleExA), &oExecutable) && oExecutable.dli_fbase == oInfo.dli_fbase)
  {
    *a_phModule = GetModuleHandleA(nullptr);
    return TRUE;
  }
  // The handle LoadLibraryA gave for that library; the reference taken here is given back.
  void* pModule = oInfo.dli_fname ? dlopen(oInfo.dli_fname, RTLD_NOW | RTLD_NOLOAD) : nullptr;
  if (!pModule)
  {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  if (a_uiFlags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT) dlclose(pModule);
  *a_phModule = static_cast<HMODULE>(pModule);
  return TRUE;
}
