/*
 * Redirects x86-64 functions on Linux by overwriting their first bytes with a jump to a detour,
 * while a relocated copy of those bytes keeps the original callable. MH_CreateHook prepares
 * everything without touching the target: it takes a slot in an executable page, builds the relay
 * and trampoline there and records both versions of the target's first bytes. Enabling and
 * disabling then just write one version or the other through WriteCode. Hooks and pages live in
 * lists under one mutex, and MH_Initialize must come before hooks are created, switched or
 * removed.
 */
#include "MinHook/MinHook.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "MinHook/MinHookDecoder.h"

using MinHookLayer::X64Instruction;

namespace {

constexpr size_t kNearJumpSize = 5;   // jmp rel32
constexpr size_t kFarJumpSize = 14;   // jmp [rip+0]; dq address
constexpr size_t kSlotSize = 128;     // one hook: relay, then trampoline
// The relay's jump takes 14 of these bytes; rounding up to 16 leaves 112 of the slot's 128 for the
// trampoline.
constexpr size_t kRelaySize = 16;
constexpr size_t kTrampolineCapacity = kSlotSize - kRelaySize;
constexpr size_t kPageSize = 4096;
constexpr size_t kSlotsPerPage = kPageSize / kSlotSize;
static_assert(kSlotsPerPage <= 32, "slot use is a 32-bit mask");
// Distances a rel32 field reaches with room to spare for the instruction's own length.
constexpr intptr_t kRel32Reach = 0x7FFF0000;
constexpr uintptr_t kNearSearchStep = 1 << 20;
constexpr uintptr_t kLowestMappable = 0x10000;
constexpr uintptr_t kHighestUserAddress = 0x00007FFFFFFFF000ull;

// One mapped page of 32 slots. Bit i of m_uiUsed stands for the slot at m_pBase + i * 128; the
// page is unmapped when the last bit clears.
struct Page
{
  uint8_t* m_pBase;
  uint32_t m_uiUsed;  // a bit per slot
};

// m_uiPatchSize is 5 or 14 and says how much of both byte arrays counts. They are filled at
// creation, so switching a hook later needs no decoding.
struct Hook
{
  uint8_t* m_pTarget;
  uint8_t* m_pSlot;
  size_t m_uiPatchSize;
  uint8_t m_aOriginal[kFarJumpSize];
  uint8_t m_aPatch[kFarJumpSize];
  bool m_bEnabled;
};

std::mutex s_oMutex;
bool s_bInitialised = false;
bool s_bForceFar = false;
std::vector<Page> s_oPages;
// Adding or erasing may move the elements, so a Hook pointer from FindHook holds only until the
// list changes.
std::vector<Hook> s_oHooks;

bool FitsRel32(intptr_t a_iDistance)
{
  return a_iDistance >= INT32_MIN && a_iDistance <= INT32_MAX;
}

// Stricter than FitsRel32: the limit stays 64 KiB below 2 GiB, so a page that passes is still
// reachable when the slot's offset and the instruction's length are added.
bool IsNear(uintptr_t a_uiA, uintptr_t a_uiB)
{
  intptr_t iDistance = intptr_t(a_uiA - a_uiB);
  return iDistance > -kRel32Reach && iDistance < kRel32Reach;
}

// The mapping of /proc/self/maps that holds a_uiAddress: its end and protection.
bool FindMapping(uintptr_t a_uiAddress, uintptr_t* a_pEnd, int* a_pProtection)
{
  FILE* pMaps = fopen("/proc/self/maps", "re");
  if (!pMaps) return false;
  bool bFound = false;
  // getline allocates and grows this buffer, so one free after the loop covers every way out of
  // it.
  char* szLine = nullptr;
  size_t uiCapacity = 0;
  while (getline(&szLine, &uiCapacity, pMaps) > 0)
  {
    unsigned long uiStart = 0, uiEnd = 0;
    // Four permission characters, as in r-xp, and the terminator.
    char szPermissions[5] = {};
    if (sscanf(szLine, "%lx-%lx %4s", &uiStart, &uiEnd, szPermissions) != 3) continue;
    if (a_uiAddress < uiStart || a_uiAddress >= uiEnd) continue;
    *a_pEnd = uiEnd;
    *a_pProtection = (szPermissions[0] == 'r' ? PROT_READ : 0) | (szPermissions[1] == 'w' ? PROT_WRITE : 0) |
                     (szPermissions[2] == 'x' ? PROT_EXEC : 0);
    bFound = true;
    break;
  }
  free(szLine);
  fclose(pMaps);
  return bFound;
}

// Executable bytes from a_uiAddress on (0 when it is not executable).
size_t ExecutableBytesAt(uintptr_t a_uiAddress)
{
  uintptr_t uiEnd = 0;
  int iProtection = 0;
  if (!FindMapping(a_uiAddress, &uiEnd, &iProtection)) return 0;
  // Read access is required as well, because the decoder reads the target's bytes.
  if (!(iProtection & PROT_EXEC) || !(iProtection & PROT_READ)) return 0;
  // Counts to the end of this one mapping, even if another executable one follows directly.
  return uiEnd - a_uiAddress;
}

// Writes code: each page is made writable (and kept executable) for the
// copy, then given its protection back.
bool WriteCode(void* a_pTarget, const void* a_pSource, size_t a_uiSize)
{
  const uintptr_t uiFirst = reinterpret_cast<uintptr_t>(a_pTarget) & ~(kPageSize - 1);
  // The page of the last byte written. 14 bytes at 0x1FF8 end at 0x2005 and so touch the pages
  // 0x1000 and 0x2000.
  const uintptr_t uiLast = (reinterpret_cast<uintptr_t>(a_pTarget) + a_uiSize - 1) & ~(kPageSize - 1);
  // Two entries are enough: a patch has at most 14 bytes, and a slot of 128 lies within one page.
  int aProtection[2] = {PROT_READ | PROT_EXEC, PROT_READ | PROT_EXEC};
  for (uintptr_t uiPage = uiFirst, i = 0; uiPage <= uiLast; uiPage += kPageSize, i++)
  {
    uintptr_t uiEnd = 0;
    // All protections are looked up before any is changed, so a failure here leaves nothing to
    // undo.
    if (!FindMapping(uiPage, &uiEnd, &aProtection[i])) return false;
  }
  for (uintptr_t uiPage = uiFirst; uiPage <= uiLast; uiPage += kPageSize)
  {
    if (mprotect(reinterpret_cast<void*>(uiPage), kPageSize, PROT_READ | PROT_WRITE | PROT_EXEC) != 0)
    {
      // Gives the pages already opened their protection back; no byte has been written yet.
      for (uintptr_t uiDone = uiFirst, i = 0; uiDone < uiPage; uiDone += kPageSize, i++)
        mprotect(reinterpret_cast<void*>(uiDone), kPageSize, aProtection[i]);
      return false;
    }
  }
  volatile uint8_t* pTarget = static_cast<volatile uint8_t*>(a_pTarget);
  const uint8_t* pSource = static_cast<const uint8_t*>(a_pSource);
  for (size_t i = 0; i < a_uiSize; i++) pTarget[i] = pSource[i];
  for (uintptr_t uiPage = uiFirst, i = 0; uiPage <= uiLast; uiPage += kPageSize, i++)
    mprotect(reinterpret_cast<void*>(uiPage), kPageSize, aProtection[i]);
  // Makes sure that instruction fetches see the new bytes.
  __builtin___clear_cache(static_cast<char*>(a_pTarget), static_cast<char*>(a_pTarget) + a_uiSize);
  return true;
}

uint8_t* MapPage(uintptr_t a_uiAddress)
{
  // Address 0 leaves the place to the kernel. For any other, MAP_FIXED_NOREPLACE makes the call
  // fail instead of replacing a mapping that is already there. The page isn't writable; WriteCode
  // opens it for each write.
  int iFlags = MAP_PRIVATE | MAP_ANONYMOUS;
  if (a_uiAddress) iFlags |= MAP_FIXED_NOREPLACE;
  void* pPage = mmap(reinterpret_cast<void*>(a_uiAddress), kPageSize, PROT_READ | PROT_EXEC, iFlags, -1, 0);
  if (pPage == MAP_FAILED) return nullptr;
  // Kernels without MAP_FIXED_NOREPLACE take the address as a hint only.
  if (a_uiAddress && reinterpret_cast<uintptr_t>(pPage) != a_uiAddress)
  {
    munmap(pPage, kPageSize);
    return nullptr;
  }
  return static_cast<uint8_t*>(pPage);
}

// A new page within reach of a_uiNear, searched outwards from it.
uint8_t* MapPageNear(uintptr_t a_uiNear)
{
  const uintptr_t uiOrigin = a_uiNear & ~(kNearSearchStep - 1);
  // Tries one step below, one above, then two below, and so on: for 0x555555671234 the origin is
  // 0x555555600000 and the first tries are 0x555555500000 and 0x555555700000. The search ends a
  // step early because rounding the origin down can add almost a step to the distance.
  for (uintptr_t uiOffset = kNearSearchStep; uiOffset < uintptr_t(kRel32Reach) - kNearSearchStep; uiOffset += kNearSearchStep)
  {
    // Written as a sum so that the subtraction on the next line cannot wrap below zero.
    if (uiOrigin >= uiOffset + kLowestMappable)
      if (uint8_t* pPage = MapPage(uiOrigin - uiOffset)) return pPage;
    if (uiOrigin + uiOffset < kHighestUserAddress)
      if (uint8_t* pPage = MapPage(uiOrigin + uiOffset)) return pPage;
  }
  return nullptr;
}

// Takes the lowest free slot and marks it used; null means that the page is full.
Page* TakeSlot(Page& a_rPage, uint8_t** a_ppSlot)
{
  for (size_t i = 0; i < kSlotsPerPage; i++)
  {
    if (a_rPage.m_uiUsed & (1u << i)) continue;
    a_rPage.m_uiUsed |= 1u << i;
    *a_ppSlot = a_rPage.m_pBase + i * kSlotSize;
    return &a_rPage;
  }
  return nullptr;
}

// A free slot, within reach of a_uiNear when a_bNear.
uint8_t* AllocateSlot(uintptr_t a_uiNear, bool a_bNear)
{
  uint8_t* pSlot = nullptr;
  // Pages already mapped are filled first, so hooks on neighbouring functions can share one.
  for (Page& rPage : s_oPages)
  {
    if (a_bNear && !IsNear(reinterpret_cast<uintptr_t>(rPage.m_pBase), a_uiNear)) continue;
    if (TakeSlot(rPage, &pSlot)) return pSlot;
  }
  uint8_t* pBase = a_bNear ? MapPageNear(a_uiNear) : MapPage(0);
  if (!pBase) return nullptr;
  s_oPages.push_back(Page{pBase, 0});
  TakeSlot(s_oPages.back(), &pSlot);
  return pSlot;
}

void FreeSlot(uint8_t* a_pSlot)
{
  for (size_t i = 0; i < s_oPages.size(); i++)
  {
    Page& rPage = s_oPages[i];
    if (a_pSlot < rPage.m_pBase || a_pSlot >= rPage.m_pBase + kPageSize) continue;
    // The offset within the page gives the bit: 0x180 / 128 is slot 3.
    rPage.m_uiUsed &= ~(1u << ((a_pSlot - rPage.m_pBase) / kSlotSize));
    if (rPage.m_uiUsed == 0)
    {
      munmap(rPage.m_pBase, kPageSize);
      // Erasing shifts the list under the loop, which is harmless because the function returns
      // right after.
      s_oPages.erase(s_oPages.begin() + i);
    }
    return;
  }
}

// Takes 14 bytes: the jump reads its destination from the 8 bytes directly behind it, so it
// reaches any address and changes no register.
void WriteAbsoluteJump(uint8_t* a_pOut, uintptr_t a_uiTarget)
{
  static const uint8_t s_aJump[6] = {0xFF, 0x25, 0x00, 0x00, 0x00, 0x00};  // jmp [rip+0]
  memcpy(a_pOut, s_aJump, sizeof(s_aJump));
  memcpy(a_pOut + 6, &a_uiTarget, 8);
}

// The value is cut to 32 bits, so callers check its range first. memcpy is used because the field
// may lie at an unaligned address.
void WriteRel32(uint8_t* a_pOut, intptr_t a_iValue)
{
  int32_t iValue = int32_t(a_iValue);
  memcpy(a_pOut, &iValue, 4);
}

// Builds the code the trampoline holds: the whole instructions that the
// first a_uiPatchSize bytes of the target cover, each adjusted for its new
// place, then a jump back behind them. a_uiCodeAddress is where the code
// will lie. False when an instruction cannot be moved.
bool BuildTrampoline(const uint8_t* a_pTarget, size_t a_uiPatchSize, uintptr_t a_uiCodeAddress, uint8_t* a_pOut, size_t* a_pSize)
{
  const uintptr_t uiTarget = reinterpret_cast<uintptr_t>(a_pTarget);
  const size_t uiAvailable = ExecutableBytesAt(uiTarget);
  size_t uiCopied = 0;
  size_t uiSize = 0;
  bool bEndsFlow = false;
  uint8_t aCode[32];

  // Copies whole instructions until the patch is covered. With lengths 1, 3 and 4 and a 5-byte
  // patch, 8 bytes are copied and the jump back goes to target + 8.
  while (uiCopied < a_uiPatchSize)
  {
    if (bEndsFlow) return false;  // the function ends inside the bytes the jump needs
    X64Instruction oInstruction;
    if (!MinHookLayer::DecodeInstruction(a_pTarget + uiCopied, uiAvailable - uiCopied, &oInstruction)) return false;
    const uint8_t* pSource = a_pTarget + uiCopied;
    const uintptr_t uiSource = uiTarget + uiCopied;
    const size_t uiLength = oInstruction.m_uiLength;
    const uintptr_t uiDestination = a_uiCodeAddress + uiSize;
    size_t uiOut = 0;

    if (oInstruction.m_eKind == X64Instruction::KIND_PLAIN)
    {
      memcpy(aCode, pSource, uiLength);
      uiOut = uiLength;
    }
    else if (oInstruction.m_eKind == X64Instruction::KIND_RIP_RELATIVE)
    {
      // The displacement counts from the instruction's end, so it is recomputed to name the same
      // address. A 7-byte instruction at 0x1000 that refers to 0x1107 and moves to 0x3000 gets
      // 0x1107 - 0x3007 = -0x1F00.
      intptr_t iDisp = intptr_t(oInstruction.GetTarget(uiSource) - (uiDestination + uiLength));
      // Unlike the branches below, a memory operand has no longer form to fall back on, so the
      // hook is refused.
      if (!FitsRel32(iDisp)) return false;
      memcpy(aCode, pSource, uiLength);
      WriteRel32(aCode + oInstruction.m_uiDispOffset, iDisp);
      uiOut = uiLength;
    }
    else
    {
      const uintptr_t uiBranch = oInstruction.GetTarget(uiSource);
      // A branch into the bytes the jump overwrites has nowhere to go.
      if (uiBranch >= uiTarget && uiBranch < uiTarget + a_uiPatchSize) return false;
      if (oInstruction.m_eKind == X64Instruction::KIND_JMP)
      {
        intptr_t iRel = intptr_t(uiBranch - (uiDestination + 5));
        // Short jumps are widened too, since their 8-bit distance would seldom survive the move.
        if (FitsRel32(iRel))
        {
          aCode[0] = 0xE9;
          WriteRel32(aCode + 1, iRel);
          uiOut = 5;
        }
        else
        {
          WriteAbsoluteJump(aCode, uiBranch);
          uiOut = kFarJumpSize;
        }
      }
      else if (oInstruction.m_eKind == X64Instruction::KIND_JCC)
      {
        intptr_t iRel = intptr_t(uiBranch - (uiDestination + 6));
        if (FitsRel32(iRel))
        {
          aCode[0] = 0x0F;
          // The low four bits hold the condition; 0x0F 0x8x is its form with a 32-bit distance.
          aCode[1] = uint8_t(0x80 | oInstruction.m_uiCondition);
          WriteRel32(aCode + 2, iRel);
          uiOut = 6;
        }
        else
        {
          // The opposite condition skips an absolute jump.
          aCode[0] = uint8_t(0x70 | (oInstruction.m_uiCondition ^ 1));
          // Distance of the short jump: 14 bytes, just past the absolute one. For je (condition 4)
          // the opcode above is 0x75, jne, so the absolute jump runs exactly when je would have
          // been taken.
          aCode[1] = uint8_t(kFarJumpSize);
          WriteAbsoluteJump(aCode + 2, uiBranch);
          uiOut = 2 + kFarJumpSize;
        }
      }
      else
      {
        intptr_t iRel = intptr_t(uiBranch - (uiDestination + 5));
        if (FitsRel32(iRel))
        {
          aCode[0] = 0xE8;
          WriteRel32(aCode + 1, iRel);
          uiOut = 5;
        }
        else
        {
          // call [rip+2]; jmp +8; dq address
          static const uint8_t s_aCall[8] = {0xFF, 0x15, 0x02, 0x00, 0x00, 0x00, 0xEB, 0x08};
          // The call reads its destination from offset 8. The callee returns to the short jump at
          // offset 6, which steps over those 8 bytes of data to the next copied instruction.
          memcpy(aCode, s_aCall, sizeof(s_aCall));
          memcpy(aCode + 8, &uiBranch, 8);
          uiOut = 16;
        }
      }
    }

    // Tested before the copy, so the output never runs past the slot.
    if (uiSize + uiOut > kTrampolineCapacity) return false;
    memcpy(a_pOut + uiSize, aCode, uiOut);
    uiSize += uiOut;
    uiCopied += uiLength;
    bEndsFlow = oInstruction.m_bEndsFlow;
  }

  // No way back is needed if the last copied instruction already leaves the function.
  if (!bEndsFlow)
  {
    const uintptr_t uiBack = uiTarget + uiCopied;
    const uintptr_t uiDestination = a_uiCodeAddress + uiSize;
    intptr_t iRel = intptr_t(uiBack - (uiDestination + 5));
    const size_t uiOut = FitsRel32(iRel) ? 5 : kFarJumpSize;
    if (uiSize + uiOut > kTrampolineCapacity) return false;
    if (uiOut == 5)
    {
      a_pOut[uiSize] = 0xE9;
      WriteRel32(a_pOut + uiSize + 1, iRel);
    }
    else
    {
      WriteAbsoluteJump(a_pOut + uiSize, uiBack);
    }
    uiSize += uiOut;
  }
  *a_pSize = uiSize;
  return true;
}

Hook* FindHook(const void* a_pTarget)
{
  for (Hook& rHook : s_oHooks)
    if (rHook.m_pTarget == a_pTarget) return &rHook;
  return nullptr;
}

// Expects the mutex to be held. m_bEnabled changes only after the bytes were written, so a failed
// write leaves the hook's recorded state as it was.
MH_STATUS SetEnabled(Hook& a_rHook, bool a_bEnable)
{
  if (a_rHook.m_bEnabled == a_bEnable) return a_bEnable ? MH_ERROR_ENABLED : MH_ERROR_DISABLED;
  const uint8_t* pBytes = a_bEnable ? a_rHook.m_aPatch : a_rHook.m_aOriginal;
  if (!WriteCode(a_rHook.m_pTarget, pBytes, a_rHook.m_uiPatchSize)) return MH_ERROR_MEMORY_PROTECT;
  a_rHook.m_bEnabled = a_bEnable;
  return MH_OK;
}

MH_STATUS SetEnabledFor(void* a_pTarget, bool a_bEnable)
{
  std::lock_guard<std::mutex> oLock(s_oMutex);
  if (!s_bInitialised) return MH_ERROR_NOT_INITIALIZED;
  if (a_pTarget == MH_ALL_HOOKS)
  {
    for (Hook& rHook : s_oHooks)
    {
      // Hooks already in the wanted state are passed over, because SetEnabled would report them as
      // errors. The first real failure ends the loop and leaves earlier hooks switched.
      if (rHook.m_bEnabled == a_bEnable) continue;
      MH_STATUS eStatus = SetEnabled(rHook, a_bEnable);
      if (eStatus != MH_OK) return eStatus;
    }
    return MH_OK;
  }
  Hook* pHook = FindHook(a_pTarget);
  if (!pHook) return MH_ERROR_NOT_CREATED;
  return SetEnabled(*pHook, a_bEnable);
}

}  // namespace

MH_STATUS MH_Initialize()
{
  std::lock_guard<std::mutex> oLock(s_oMutex);
  if (s_bInitialised) return MH_ERROR_ALREADY_INITIALIZED;
  s_bInitialised = true;
  return MH_OK;
}

MH_STATUS MH_Uninitialize()
{
  std::lock_guard<std::mutex> oLock(s_oMutex);
  if (!s_bInitialised) return MH_ERROR_NOT_INITIALIZED;
  // Targets must get their own bytes back before the pages are unmapped, since a near patch jumps
  // into them. On a failure all hooks and pages are kept, and the call can be repeated.
  for (Hook& rHook : s_oHooks)
  {
    if (rHook.m_bEnabled)
    {
      MH_STATUS eStatus = SetEnabled(rHook, false);
      if (eStatus != MH_OK) return eStatus;
    }
  }
  s_oHooks.clear();
  for (Page& rPage : s_oPages) munmap(rPage.m_pBase, kPageSize);
  s_oPages.clear();
  s_bInitialised = false;
  return MH_OK;
}

MH_STATUS MH_CreateHook(void* a_pTarget, void* a_pDetour, void** a_ppOriginal)
{
  std::lock_guard<std::mutex> oLock(s_oMutex);
  if (!s_bInitialised) return MH_ERROR_NOT_INITIALIZED;
  if (FindHook(a_pTarget)) return MH_ERROR_ALREADY_CREATED;
  const uintptr_t uiTarget = reinterpret_cast<uintptr_t>(a_pTarget);
  if (!a_pTarget || ExecutableBytesAt(uiTarget) == 0) return MH_ERROR_NOT_EXECUTABLE;
  if (!a_pDetour || ExecutableBytesAt(reinterpret_cast<uintptr_t>(a_pDetour)) == 0) return MH_ERROR_NOT_EXECUTABLE;

  // A slot near the target allows the 5-byte patch, which displaces fewer instructions; failing
  // that, any slot will do.
  uint8_t* pSlot = s_bForceFar ? nullptr : AllocateSlot(uiTarget, true);
  if (!pSlot) pSlot = AllocateSlot(uiTarget, false);
  if (!pSlot) return MH_ERROR_MEMORY_ALLOC;

  Hook oHook = {};
  oHook.m_pTarget = static_cast<uint8_t*>(a_pTarget);
  oHook.m_pSlot = pSlot;
  const intptr_t iToRelay = intptr_t(reinterpret_cast<uintptr_t>(pSlot) - (uiTarget + kNearJumpSize));
  // Decided by the real distance, so a slot found without the search nearby still gets the short
  // patch if it happens to be in reach.
  const bool bNear = !s_bForceFar && FitsRel32(iToRelay);
  // The short patch jumps to the relay, which goes on to the detour. The long one holds the
  // detour's address itself and bypasses the relay.
  oHook.m_uiPatchSize = bNear ? kNearJumpSize : kFarJumpSize;
  if (bNear)
  {
    oHook.m_aPatch[0] = 0xE9;
    WriteRel32(oHook.m_aPatch + 1, iToRelay);
  }
  else
  {
    WriteAbsoluteJump(oHook.m_aPatch, reinterpret_cast<uintptr_t>(a_pDetour));
  }

  uint8_t aSlot[kSlotSize];
  // Unused bytes become int3, so execution that strays into them traps.
  memset(aSlot, 0xCC, sizeof(aSlot));
  WriteAbsoluteJump(aSlot, reinterpret_cast<uintptr_t>(a_pDetour));
  size_t uiCodeSize = 0;
  // Built in a local buffer but computed for its final address in the slot, because relative
  // distances depend on where the code will run.
  if (!BuildTrampoline(oHook.m_pTarget, oHook.m_uiPatchSize, reinterpret_cast<uintptr_t>(pSlot + kRelaySize), aSlot + kRelaySize,
                       &uiCodeSize))
  {
    FreeSlot(pSlot);
    return MH_ERROR_UNSUPPORTED_FUNCTION;
  }
  if (!WriteCode(pSlot, aSlot, kSlotSize))
  {
    FreeSlot(pSlot);
    return MH_ERROR_MEMORY_PROTECT;
  }
  // Taken while the target is still unpatched; these are the bytes that disabling restores.
  memcpy(oHook.m_aOriginal, oHook.m_pTarget, oHook.m_uiPatchSize);
  s_oHooks.push_back(oHook);
  // The caller can call the original through this address until the hook is removed or
  // MH_Uninitialize unmaps the page.
  if (a_ppOriginal) *a_ppOriginal = pSlot + kRelaySize;
  return MH_OK;
}

MH_STATUS MH_RemoveHook(void* a_pTarget)
{
  std::lock_guard<std::mutex> oLock(s_oMutex);
  if (!s_bInitialised) return MH_ERROR_NOT_INITIALIZED;
  Hook* pHook = FindHook(a_pTarget);
  if (!pHook) return MH_ERROR_NOT_CREATED;
  if (pHook->m_bEnabled)
  {
    MH_STATUS eStatus = SetEnabled(*pHook, false);
    if (eStatus != MH_OK) return eStatus;
  }
  // Comes after disabling, as an enabled target could still jump into the slot, and before the
  // erase, which invalidates pHook.
  FreeSlot(pHook->m_pSlot);
  s_oHooks.erase(s_oHooks.begin() + (pHook - s_oHooks.data()));
  return MH_OK;
}

MH_STATUS MH_EnableHook(void* a_pTarget)
{
  return SetEnabledFor(a_pTarget, true);
}

MH_STATUS MH_DisableHook(void* a_pTarget)
{
  return SetEnabledFor(a_pTarget, false);
}

const char* MH_StatusToString(MH_STATUS a_eStatus)
{
  switch (a_eStatus)
  {
    case MH_UNKNOWN: return "MH_UNKNOWN";
    case MH_OK: return "MH_OK";
    case MH_ERROR_ALREADY_INITIALIZED: return "MH_ERROR_ALREADY_INITIALIZED";
    case MH_ERROR_NOT_INITIALIZED: return "MH_ERROR_NOT_INITIALIZED";
    case MH_ERROR_ALREADY_CREATED: return "MH_ERROR_ALREADY_CREATED";
    case MH_ERROR_NOT_CREATED: return "MH_ERROR_NOT_CREATED";
    case MH_ERROR_ENABLED: return "MH_ERROR_ENABLED";
    case MH_ERROR_DISABLED: return "MH_ERROR_DISABLED";
    case MH_ERROR_NOT_EXECUTABLE: return "MH_ERROR_NOT_EXECUTABLE";
    case MH_ERROR_UNSUPPORTED_FUNCTION: return "MH_ERROR_UNSUPPORTED_FUNCTION";
    case MH_ERROR_MEMORY_ALLOC: return "MH_ERROR_MEMORY_ALLOC";
    case MH_ERROR_MEMORY_PROTECT: return "MH_ERROR_MEMORY_PROTECT";
  }
  return "(unknown)";
}

namespace MinHookLayer {

void SetForceFarTrampolines(bool a_bForce)
{
  // Affects hooks created from now on; existing ones keep the patch they were built with.
  std::lock_guard<std::mutex> oLock(s_oMutex);
  s_bForceFar = a_bForce;
}

}  // namespace MinHookLayer
