/*
 * Hooks live functions in the test process and judges the result by their entry bytes and by what
 * calls return. The targets are a compiled add function and small assembly routines whose first
 * instructions are each hard to move in a different way. Tests on the fixture start with an
 * initialised library and no hooks, and end by uninitialising it; the MinHookState tests manage
 * that state themselves and expect to start uninitialised. A detour that calls the original needs
 * the pointer from MH_CreateHook stored before the hook is enabled.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "MinHook/MinHook.h"

// Functions written out instruction by instruction, without the entry NOP
// that the program's own functions get, so that the hook must move real
// instructions.
extern "C" {
// C linkage keeps the name unmangled, as the assembly refers to it. With 1000 here,
// MinHookTestRipLoad(5) returns 1005.
int g_iMinHookTestValue = 1000;
// The 6-byte load addresses memory relative to itself, so a moved copy needs a new displacement.
// The whole function is 9 bytes, less than the 14-byte jump.
int MinHookTestRipLoad(int);
// The je sits in bytes 2 and 3, so even the 5-byte jump covers it. The 14-byte jump covers exactly
// test, je and both movs (2 + 2 + 5 + 5); the branch target at offset 17 stays outside.
int MinHookTestShortBranch(int);
// The call fills the first 5 bytes, and with the three 3-byte adds makes 14. The helper returns
// 41, so the result is 44 whatever the argument.
int MinHookTestCall(int);
// The jnz goes back to the entry, which the patch would overwrite. It counts the argument down to
// 0, so callers must pass a positive number.
int MinHookTestLoopBack(int);
// Two bytes of xor and one of ret: 3 bytes, less than either jump.
int MinHookTestTooShort(int);
// Starts with a VEX-encoded instruction, which the decoder refuses; otherwise it returns the
// argument plus 2.
int MinHookTestVex(int);
}

asm(R"(
  .text
  .p2align 4
  .globl MinHookTestRipLoad
  .type MinHookTestRipLoad, @function
MinHookTestRipLoad:
  movl g_iMinHookTestValue(%rip), %eax
  addl %edi, %eax
  ret
  .size MinHookTestRipLoad, .-MinHookTestRipLoad

  .p2align 4
  .globl MinHookTestShortBranch
  .type MinHookTestShortBranch, @function
MinHookTestShortBranch:
  testl %edi, %edi
  je 1f
  movl $1, %eax
  movl $3, %ecx
  addl %ecx, %eax
  ret
1:
  movl $2, %eax
  ret
  .size MinHookTestShortBranch, .-MinHookTestShortBranch

  .p2align 4
  .type MinHookTestHelper, @function
MinHookTestHelper:
  movl $41, %eax
  ret
  .size MinHookTestHelper, .-MinHookTestHelper

  .p2align 4
  .globl MinHookTestCall
  .type MinHookTestCall, @function
MinHookTestCall:
  call MinHookTestHelper
  addl $1, %eax
  addl $1, %eax
  addl $1, %eax
  ret
  .size MinHookTestCall, .-MinHookTestCall

  .p2align 4
  .globl MinHookTestLoopBack
  .type MinHookTestLoopBack, @function
MinHookTestLoopBack:
  decl %edi
  jnz MinHookTestLoopBack
  movl %edi, %eax
  ret
  .size MinHookTestLoopBack, .-MinHookTestLoopBack

  .p2align 4
  .globl MinHookTestTooShort
  .type MinHookTestTooShort, @function
MinHookTestTooShort:
  xorl %eax, %eax
  ret
  .size MinHookTestTooShort, .-MinHookTestTooShort

  .p2align 4
  .globl MinHookTestVex
  .type MinHookTestVex, @function
MinHookTestVex:
  vzeroupper
  movl %edi, %eax
  addl $1, %eax
  addl $1, %eax
  ret
  .size MinHookTestVex, .-MinHookTestVex
)");

namespace {

// Functions the hooks patch stay real functions: never inlined, nor
// analysed across calls (clang has no noipa; optnone keeps its calls).
#ifdef __clang__
#define MINHOOK_TEST_OPAQUE __attribute__((noinline, optnone))
#else
#define MINHOOK_TEST_OPAQUE __attribute__((noinline, noipa))
#endif

typedef int (*IntFunction)(int);
typedef int (*AddFunction)(int, int);

// A function of the program itself, with the NOP at its entry.
MINHOOK_TEST_OPAQUE int MinHookTestAdd(int a_iA, int a_iB)
{
  return a_iA + a_iB;
}

// Set from MH_CreateHook by each test that enables AddDetour, which calls it without a null check.
// The tests call through it only while the hook exists.
AddFunction s_pfnOriginalAdd = nullptr;

MINHOOK_TEST_OPAQUE int AddDetour(int a_iA, int a_iB)
{
  // The factor shows that both functions ran: for 2 and 3 the original gives 5 and the detour 50.
  return s_pfnOriginalAdd(a_iA, a_iB) * 10;
}

// Never calls the original, so hooks using it can pass null for the original pointer. No expected
// result in s_aMoveCases is -1, so a redirected call is unmistakable.
MINHOOK_TEST_OPAQUE int IntDetour(int)
{
  return -1;
}

// Calls go through a volatile pointer so that the compiler cannot see the callee.
template <class F>
F Opaque(F a_pfnFunction)
{
  F volatile pfnFunction = a_pfnFunction;
  return pfnFunction;
}

// Takes a copy, so a later patch does not change it. Sixteen bytes cover the longest patch, the
// 14-byte jump, and may run past the end of a short function.
std::vector<uint8_t> Entry(const void* a_pFunction)
{
  const uint8_t* pBytes = static_cast<const uint8_t*>(a_pFunction);
  return std::vector<uint8_t>(pBytes, pBytes + 16);
}

class MinHookTest : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_EQ(MH_Initialize(), MH_OK); }
  // Runs even when an assertion has ended the test body, so far mode does not leak into the next
  // test. A test that uninitialises the library must initialise it again, or the check here fails.
  void TearDown() override
  {
    MinHookLayer::SetForceFarTrampolines(false);
    EXPECT_EQ(MH_Uninitialize(), MH_OK);
  }
};

}  // namespace

TEST_F(MinHookTest, HookOfAProgramFunctionRedirectsAndKeepsTheOriginalCallable)
{
  void* pTarget = reinterpret_cast<void*>(&MinHookTestAdd);
  // Taken before any hook exists; later comparisons use it to show that the entry was fully
  // restored.
  const std::vector<uint8_t> oEntry = Entry(pTarget);
  // One 5-byte NOP, nopl disp8(%rax,%rax,1): GCC's displacement is 0, clang's 8.
  const std::vector<uint8_t> oNop = {0x0F, 0x1F, 0x44, 0x00};
  EXPECT_EQ(std::vector<uint8_t>(oEntry.begin(), oEntry.begin() + 4), oNop) << "the entry's NOP";

  void* pOriginal = nullptr;
  ASSERT_EQ(MH_CreateHook(pTarget, reinterpret_cast<void*>(&AddDetour), &pOriginal), MH_OK);
  ASSERT_NE(pOriginal, nullptr);
  s_pfnOriginalAdd = reinterpret_cast<AddFunction>(pOriginal);
  EXPECT_EQ(Entry(pTarget), oEntry) << "a new hook is disabled";
  EXPECT_EQ(Opaque(&MinHookTestAdd)(2, 3), 5);

  ASSERT_EQ(MH_EnableHook(pTarget), MH_OK);
  EXPECT_EQ(static_cast<const uint8_t*>(pTarget)[0], 0xE9) << "a near jump";
  EXPECT_EQ(Opaque(&MinHookTestAdd)(2, 3), 50);
  // The returned pointer bypasses the patched entry, so it still gives 5 while calls to the
  // function give 50.
  EXPECT_EQ(s_pfnOriginalAdd(2, 3), 5);
  EXPECT_EQ(MH_EnableHook(pTarget), MH_ERROR_ENABLED);

  ASSERT_EQ(MH_DisableHook(pTarget), MH_OK);
  EXPECT_EQ(Entry(pTarget), oEntry);
  EXPECT_EQ(Opaque(&MinHookTestAdd)(2, 3), 5);
  EXPECT_EQ(MH_DisableHook(pTarget), MH_ERROR_DISABLED);

  // Enabled again so that MH_RemoveHook meets a live patch and has to restore the entry itself.
  ASSERT_EQ(MH_EnableHook(pTarget), MH_OK);
  ASSERT_EQ(MH_RemoveHook(pTarget), MH_OK);
  EXPECT_EQ(Entry(pTarget), oEntry);
  EXPECT_EQ(Opaque(&MinHookTestAdd)(2, 3), 5);
  EXPECT_EQ(MH_RemoveHook(pTarget), MH_ERROR_NOT_CREATED);
  EXPECT_EQ(MH_EnableHook(pTarget), MH_ERROR_NOT_CREATED);
  EXPECT_EQ(MH_DisableHook(pTarget), MH_ERROR_NOT_CREATED);
}

namespace {

struct MoveCase
{
  const char* m_szName;
  IntFunction m_pfnTarget;
  // Both statuses are what MH_CreateHook returns: an unsuitable function is refused on creation,
  // not on enabling.
  MH_STATUS m_eNear;  // with the relay within 2 GiB (5-byte jump)
  MH_STATUS m_eFar;   // with a trampoline far away (14-byte jump)
  // Holds for the untouched function and, where the hook can be made, for its trampoline.
  std::vector<std::pair<int, int>> m_oCalls;  // argument, original result
};

const MoveCase s_aMoveCases[] = {
    {"RIP-relative load", &MinHookTestRipLoad, MH_OK, MH_ERROR_UNSUPPORTED_FUNCTION, {{5, 1005}}},
    {"short conditional branch", &MinHookTestShortBranch, MH_OK, MH_OK, {{0, 2}, {7, 4}}},
    {"relative call", &MinHookTestCall, MH_OK, MH_OK, {{0, 44}}},
    {"branch back into the entry", &MinHookTestLoopBack, MH_ERROR_UNSUPPORTED_FUNCTION, MH_ERROR_UNSUPPORTED_FUNCTION, {{3, 0}}},
    {"function shorter than the jump", &MinHookTestTooShort, MH_ERROR_UNSUPPORTED_FUNCTION, MH_ERROR_UNSUPPORTED_FUNCTION, {{3, 0}}},
    {"undecodable instruction", &MinHookTestVex, MH_ERROR_UNSUPPORTED_FUNCTION, MH_ERROR_UNSUPPORTED_FUNCTION, {{3, 5}}},
};

}  // namespace

// The parameter selects far trampolines; setup and cleanup come from MinHookTest.
class MinHookMoveTest : public MinHookTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(MinHookMoveTest, TrampolinesRunTheMovedInstructions)
{
  const bool bFar = GetParam();
  // Must come before MH_CreateHook, whose result already depends on the mode.
  MinHookLayer::SetForceFarTrampolines(bFar);
  for (const MoveCase& rCase : s_aMoveCases)
  {
    SCOPED_TRACE(rCase.m_szName);
    void* pTarget = reinterpret_cast<void*>(rCase.m_pfnTarget);
    const std::vector<uint8_t> oEntry = Entry(pTarget);
    void* pOriginal = nullptr;
    const MH_STATUS eExpected = bFar ? rCase.m_eFar : rCase.m_eNear;
    ASSERT_EQ(MH_CreateHook(pTarget, reinterpret_cast<void*>(&IntDetour), &pOriginal), eExpected);
    if (eExpected != MH_OK)
    {
      // Nothing is left behind.
      EXPECT_EQ(pOriginal, nullptr);
      EXPECT_EQ(MH_EnableHook(pTarget), MH_ERROR_NOT_CREATED);
      EXPECT_EQ(Entry(pTarget), oEntry);
      // A refused function must still work: MinHookTestVex(3) returns 5.
      for (const auto& rCall : rCase.m_oCalls) EXPECT_EQ(Opaque(rCase.m_pfnTarget)(rCall.first), rCall.second);
      continue;
    }

    ASSERT_EQ(MH_EnableHook(pTarget), MH_OK);
    const uint8_t* pEntry = static_cast<const uint8_t*>(pTarget);
    // FF 25 is a 6-byte jump through a RIP-relative pointer; with the 8-byte address it makes the
    // 14 bytes.
    if (bFar)
      EXPECT_TRUE(pEntry[0] == 0xFF && pEntry[1] == 0x25) << "an absolute jump";
    else
      EXPECT_EQ(pEntry[0], 0xE9);
    IntFunction pfnOriginal = reinterpret_cast<IntFunction>(pOriginal);
    // For the short branch, 0 takes the moved je and gives 2, while 7 falls through and gives 1 +
    // 3 = 4, so both ways out of the trampoline run.
    for (const auto& rCall : rCase.m_oCalls)
    {
      EXPECT_EQ(Opaque(rCase.m_pfnTarget)(rCall.first), -1);
      EXPECT_EQ(pfnOriginal(rCall.first), rCall.second);
    }
    // Removed while enabled, which also leaves the function unpatched for the run in the other
    // mode.
    ASSERT_EQ(MH_RemoveHook(pTarget), MH_OK);
    EXPECT_EQ(Entry(pTarget), oEntry);
    for (const auto& rCall : rCase.m_oCalls) EXPECT_EQ(Opaque(rCase.m_pfnTarget)(rCall.first), rCall.second);
  }
}

INSTANTIATE_TEST_SUITE_P(NearAndFar, MinHookMoveTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& a_rInfo) { return a_rInfo.param ? "Far" : "Near"; });

TEST_F(MinHookTest, AllHooksAtOnceAndUninitialiseRestoresEveryEntry)
{
  void* pAdd = reinterpret_cast<void*>(&MinHookTestAdd);
  void* pBranch = reinterpret_cast<void*>(&MinHookTestShortBranch);
  const std::vector<uint8_t> oAdd = Entry(pAdd);
  const std::vector<uint8_t> oBranch = Entry(pBranch);
  void* pOriginal = nullptr;
  ASSERT_EQ(MH_CreateHook(pAdd, reinterpret_cast<void*>(&AddDetour), &pOriginal), MH_OK);
  s_pfnOriginalAdd = reinterpret_cast<AddFunction>(pOriginal);
  ASSERT_EQ(MH_CreateHook(pBranch, reinterpret_cast<void*>(&IntDetour), nullptr), MH_OK);
  // A target takes one hook at a time; even the same detour is refused.
  EXPECT_EQ(MH_CreateHook(pBranch, reinterpret_cast<void*>(&IntDetour), nullptr), MH_ERROR_ALREADY_CREATED);

  ASSERT_EQ(MH_EnableHook(MH_ALL_HOOKS), MH_OK);
  EXPECT_EQ(Opaque(&MinHookTestAdd)(1, 1), 20);
  EXPECT_EQ(Opaque(&MinHookTestShortBranch)(1), -1);
  ASSERT_EQ(MH_DisableHook(MH_ALL_HOOKS), MH_OK);
  EXPECT_EQ(Entry(pAdd), oAdd);
  EXPECT_EQ(Entry(pBranch), oBranch);

  // Leaves live patches for MH_Uninitialize to undo; without that, the add would still return 20
  // instead of 2.
  ASSERT_EQ(MH_EnableHook(MH_ALL_HOOKS), MH_OK);
  ASSERT_EQ(MH_Uninitialize(), MH_OK);
  EXPECT_EQ(Entry(pAdd), oAdd);
  EXPECT_EQ(Entry(pBranch), oBranch);
  EXPECT_EQ(Opaque(&MinHookTestAdd)(1, 1), 2);
  // Needed by TearDown, and by the next check: without it MH_EnableHook would report
  // MH_ERROR_NOT_INITIALIZED and say nothing about the forgotten hook.
  ASSERT_EQ(MH_Initialize(), MH_OK);
  EXPECT_EQ(MH_EnableHook(pAdd), MH_ERROR_NOT_CREATED) << "uninitialising forgets the hooks";
}

TEST_F(MinHookTest, RefusesAddressesOutsideCode)
{
  // Ordinary writable data, refused for where it lies even though its first byte is a valid NOP.
  static uint8_t s_aData[32] = {0x90};
  void* pAdd = reinterpret_cast<void*>(&MinHookTestAdd);
  EXPECT_EQ(MH_CreateHook(s_aData, reinterpret_cast<void*>(&IntDetour), nullptr), MH_ERROR_NOT_EXECUTABLE);
  // The detour is checked as well as the target, and null in either place gives the same status.
  EXPECT_EQ(MH_CreateHook(pAdd, s_aData, nullptr), MH_ERROR_NOT_EXECUTABLE);
  EXPECT_EQ(MH_CreateHook(nullptr, reinterpret_cast<void*>(&IntDetour), nullptr), MH_ERROR_NOT_EXECUTABLE);
  EXPECT_EQ(MH_CreateHook(pAdd, nullptr, nullptr), MH_ERROR_NOT_EXECUTABLE);
  // The refused calls that named pAdd must not have left a hook behind.
  EXPECT_EQ(MH_EnableHook(pAdd), MH_ERROR_NOT_CREATED);
}

// Uses plain TEST because the fixture would initialise the library before the first check.
TEST(MinHookState, CallsNeedInitialisationOnce)
{
  void* pAdd = reinterpret_cast<void*>(&MinHookTestAdd);
  EXPECT_EQ(MH_CreateHook(pAdd, reinterpret_cast<void*>(&AddDetour), nullptr), MH_ERROR_NOT_INITIALIZED);
  EXPECT_EQ(MH_EnableHook(pAdd), MH_ERROR_NOT_INITIALIZED);
  EXPECT_EQ(MH_DisableHook(pAdd), MH_ERROR_NOT_INITIALIZED);
  EXPECT_EQ(MH_RemoveHook(pAdd), MH_ERROR_NOT_INITIALIZED);
  EXPECT_EQ(MH_Uninitialize(), MH_ERROR_NOT_INITIALIZED);
  ASSERT_EQ(MH_Initialize(), MH_OK);
  EXPECT_EQ(MH_Initialize(), MH_ERROR_ALREADY_INITIALIZED);
  EXPECT_EQ(MH_Uninitialize(), MH_OK);
}

TEST(MinHookState, StatusNames)
{
  EXPECT_STREQ(MH_StatusToString(MH_OK), "MH_OK");
  EXPECT_STREQ(MH_StatusToString(MH_ERROR_NOT_EXECUTABLE), "MH_ERROR_NOT_EXECUTABLE");
  EXPECT_STREQ(MH_StatusToString(MH_ERROR_UNSUPPORTED_FUNCTION), "MH_ERROR_UNSUPPORTED_FUNCTION");
  // 99 matches no status, so the fallback text comes back rather than null.
  EXPECT_STREQ(MH_StatusToString(static_cast<MH_STATUS>(99)), "(unknown)");
}
