#include "Platform/Win32/Win32.h"

#include <dlfcn.h>

#include <cstring>
#include <string>

HMODULE LoadLibraryA(LPCSTR a_szFileName)
{
  if (!a_szFileName || !a_szFileName[0])
  {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string oPath(a_szFileName);
  for (char& rc : oPath)
    if (rc == '\\') rc = '/';
  // dlopen would search the system's library path for a bare name.
  if (oPath.find('/') == std::string::npos) oPath = "./" + oPath;

  void* pModule = dlopen(oPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!pModule)
  {
    SetLastError(ERROR_MOD_NOT_FOUND);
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
  void* pHandle = a_hModule == GetModuleHandleA(nullptr) ? RTLD_DEFAULT : static_cast<void*>(a_hModule);
  void* pAddress = dlsym(pHandle, a_szProcName);
  if (!pAddress)
  {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(pAddress);
}
