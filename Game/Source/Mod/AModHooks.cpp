/*
 * Redirects functions through MinHook, which the first install initialises. Install notes the
 * address it was called from, and InstallFrom uses it to refuse a target in the caller's own
 * module. Remove takes the same target address that was given to Install.
 */
#include "Mod/AModHooks.h"

#include "MinHook/MinHook.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32.h"

using namespace Vorlen;

constinit TBOOL AModHooks::ms_bInitialised = TFALSE;

namespace {

HMODULE ModuleOf(const void* a_pAddress)
{
  HMODULE hModule = TNULL;
  // The flags make the call take any address inside a module and leave its reference count alone,
  // so nothing has to be released.
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCSTR>(a_pAddress), &hModule))
    return TNULL;
  return hModule;
}

}  // namespace

// Inlined, this would read the return address of the enclosing function and could name the wrong
// module.
__attribute__((noinline)) void* AModHooks::Install(void* a_pTarget, void* a_pReplacement)
{
  return InstallFrom(a_pTarget, a_pReplacement, __builtin_extract_return_addr(__builtin_return_address(0)));
}

void* AModHooks::InstallFrom(void* a_pTarget, void* a_pReplacement, const void* a_pCaller)
{
  if (!ms_bInitialised)
  {
    if (MH_Initialize() != MH_OK)
    {
      TUtil::Log(TUtil::LogType_Error, "AModHooks: Couldn't initialise MinHook\n");
      return TNULL;
    }
    ms_bInitialised = TTRUE;
  }

  const HMODULE hTarget = ModuleOf(a_pTarget);
  // A target outside any module gives null and passes this test.
  if (hTarget && hTarget == ModuleOf(a_pCaller))
  {
    TUtil::Log(TUtil::LogType_Error, "AModHooks: Target %p is inside the mod itself, virtual functions can't be hooked\n", a_pTarget);
    return TNULL;
  }

  void* pTrampoline = TNULL;
  MH_STATUS eStatus = MH_CreateHook(a_pTarget, a_pReplacement, &pTrampoline);
  if (eStatus == MH_OK)
  {
    eStatus = MH_EnableHook(a_pTarget);
    if (eStatus == MH_OK) return pTrampoline;
  }

  TUtil::Log(TUtil::LogType_Error, "AModHooks: Couldn't hook %p (%s)\n", a_pTarget, MH_StatusToString(eStatus));
  MH_RemoveHook(a_pTarget);
  return TNULL;
}

TBOOL AModHooks::Remove(void* a_pTarget)
{
  if (!ms_bInitialised) return TFALSE;
  if (MH_DisableHook(a_pTarget) != MH_OK) return TFALSE;
  return MH_RemoveHook(a_pTarget) == MH_OK;
}
