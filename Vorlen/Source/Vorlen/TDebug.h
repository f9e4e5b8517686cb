// Assertions and debug output.
//
// Every assertion site owns a latch: it reports at most once per run and its
// condition is not evaluated again afterwards. A test hook, when installed,
// sees every failure (the condition is then evaluated each time).
#pragma once

#include <cstdarg>

#include "Core/Types.h"

int TDebug_AssertHandler(const char* a_szExpression, const char* a_szFile, unsigned a_uiLine, const char* a_szMessage);
bool TDebug_IsValidAddress(const void* a_pAddress);
void TDebug_AcquireMutex();
void TDebug_ReleaseMutex();
void TDebug_FinalPrintf(const char* a_szFormat, ...) __attribute__((format(printf, 1, 2)));
void TDebug_FinalVPrintf(const char* a_szFormat, va_list a_vArgs);
void TDebug_FinalSPrintf(const char* a_szFormat, ...) __attribute__((format(printf, 1, 2)));
void TDebug_FinalVSPrintf(const char* a_szFormat, va_list a_vArgs);
void TDebug_OutputDebugString(const char* a_szText);
void TDebug_BroadcastDebugString(const char* a_szText);

// The text formatted last by the TDebug_Final* functions.
const char* TDebug_GetDebugBuffer();

// Test hook: called for every failed assertion, latched or not.
typedef void (*TDebug_AssertHook)(const char* a_szExpression, const char* a_szFile, unsigned a_uiLine, const char* a_szMessage, void* a_pUser);
void TDebug_SetAssertHook(TDebug_AssertHook a_pfnHook, void* a_pUser);

extern TDebug_AssertHook g_pfnTDebugAssertHook;

// Reports a failure at a site: the hook first, then, the first time only,
// the handler (and a debugger break when it answers 1).
void TDebug_AssertFailed(bool& a_rbLatch, const char* a_szExpression, const char* a_szFile, unsigned a_uiLine, const char* a_szMessage);

// The expression text is taken where the macro is written, before names
// such as TFALSE are expanded.
#define TASSERT_TEXT(EXPR, TEXT, MSG)                                                    \
  do                                                                                     \
  {                                                                                      \
    static bool s_bTAssertLatch = false;                                                 \
    if ((!s_bTAssertLatch || g_pfnTDebugAssertHook != nullptr) && !(EXPR))               \
      TDebug_AssertFailed(s_bTAssertLatch, TEXT, __FILE__, __LINE__, MSG);               \
  } while (0)

#define TASSERT_MSG(EXPR, MSG) TASSERT_TEXT(EXPR, #EXPR, MSG)
#define TASSERT(EXPR) TASSERT_TEXT(EXPR, #EXPR, "TASSERT")

// Checks a condition that guards an operation: it is always evaluated, a
// failure is reported like an assertion, and the result is handed back so that
// the caller can refuse the operation: if (!TVERIFY(x)) return;
#define TVERIFY_TEXT(EXPR, TEXT, MSG)                                               \
  ([&]() -> bool {                                                                  \
    static bool s_bTAssertLatch = false;                                            \
    if (EXPR) return true;                                                          \
    if (!s_bTAssertLatch || g_pfnTDebugAssertHook != nullptr)                       \
      TDebug_AssertFailed(s_bTAssertLatch, TEXT, __FILE__, __LINE__, MSG);          \
    return false;                                                                   \
  }())

#define TVERIFY_MSG(EXPR, MSG) TVERIFY_TEXT(EXPR, #EXPR, MSG)
#define TVERIFY(EXPR) TVERIFY_TEXT(EXPR, #EXPR, "TASSERT")
