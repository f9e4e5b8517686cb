// Function hooks for x86-64 Linux with the calls mods use: a hook writes a
// jump over the entry of a function of the process (the target) to a
// replacement (the detour), and gives back a trampoline through which the
// target's own code still runs.
//
// The jump at the entry is a 5-byte relative jump to a small relay next to
// the trampoline, which must then lie within 2 GiB of the target; when no
// memory can be found there, it is a 14-byte absolute jump. The trampoline
// holds copies of the overwritten whole instructions (RIP-relative operands
// and relative branches adjusted), followed by a jump back into the target.
// The program is built with -pg -mfentry -mnop-mcount (GCC) or
// -fpatchable-function-entry=5 (clang), so its functions begin with a
// 5-byte NOP and a near hook overwrites only that; other
// functions are hooked when their first instructions can be moved.
//
// Hooks are made and changed on one thread at a time; a thread that runs
// the target while its entry is being written is not protected.
#pragma once

// Any int is an MH_STATUS (MH_StatusToString names one out of range).
enum MH_STATUS : int
{
  MH_UNKNOWN = -1,
  MH_OK = 0,
  MH_ERROR_ALREADY_INITIALIZED,
  MH_ERROR_NOT_INITIALIZED,
  MH_ERROR_ALREADY_CREATED,
  MH_ERROR_NOT_CREATED,
  MH_ERROR_ENABLED,
  MH_ERROR_DISABLED,
  MH_ERROR_NOT_EXECUTABLE,
  MH_ERROR_UNSUPPORTED_FUNCTION,
  MH_ERROR_MEMORY_ALLOC,
  MH_ERROR_MEMORY_PROTECT,
};

// Every hook at once, for MH_EnableHook and MH_DisableHook.
#define MH_ALL_HOOKS nullptr

MH_STATUS MH_Initialize();
// Removes every hook (restoring the targets) and frees the trampolines.
MH_STATUS MH_Uninitialize();

// Makes a disabled hook of a_pTarget to a_pDetour. a_ppOriginal, when not
// null, receives the trampoline. MH_ERROR_NOT_EXECUTABLE when either address
// is not in executable memory; MH_ERROR_UNSUPPORTED_FUNCTION when the
// target's first instructions cannot be moved.
MH_STATUS MH_CreateHook(void* a_pTarget, void* a_pDetour, void** a_ppOriginal);
// Disables the hook if needed and forgets it.
MH_STATUS MH_RemoveHook(void* a_pTarget);
MH_STATUS MH_EnableHook(void* a_pTarget);
MH_STATUS MH_DisableHook(void* a_pTarget);

// The status's name, such as "MH_ERROR_NOT_EXECUTABLE"; "(unknown)" for
// values that are none.
const char* MH_StatusToString(MH_STATUS a_eStatus);

namespace MinHookLayer {

// Tests: true makes every trampoline lie outside 2 GiB of its target, as
// when no near memory is left (absolute jumps everywhere). Existing hooks
// keep theirs.
void SetForceFarTrampolines(bool a_bForce);

}  // namespace MinHookLayer
