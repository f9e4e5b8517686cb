// The initialisers that run before every static object: the page-file check,
// then the memory manager. They see only zero-filled and constant data, and
// the check allocates nothing unless it refuses.
#include "AApplication.h"

#include "Core/TMemory.h"
#include "Win32/Win32.h"
#include "Win32/Win32Window.h"

namespace {

// The locale manager's default language (1, English); nothing else of the
// locale exists yet.
constexpr int kApplicationStartupDefaultLanguage = 1;

// Five texts per language; index 1: no page file, 2: too small, 3: caption.
const char* const s_aaStartupTexts[][5] = {
    // 1: English
    {
        "",
        "Pastrel requires virtual memory to be enabled.\nEnable virtual memory and restart the program.",
        "Pastrel requires 256MB of virtual memory.\nIncrease the amount of virtual memory and restart the program.",
        "Error",
        "",
    },
};

constexpr int kNumStartupLanguages = int(sizeof(s_aaStartupTexts) / sizeof(s_aaStartupTexts[0]));

const char* GetStartupText(int a_iIndex)
{
  int iRow = kApplicationStartupDefaultLanguage - 1;
  if (iRow < 0 || iRow >= kNumStartupLanguages) iRow = 0;
  return s_aaStartupTexts[iRow][a_iIndex];
}

constinit bool s_bWarningShown = false;

[[noreturn]] void RefuseToStart(int a_iMessage)
{
  AApplication::ShowStartupWarning(a_iMessage, 3);
  ExitProcess(0);
}

}  // namespace

void AApplication::ShowStartupWarning(Vorlen::TINT32 a_iText, Vorlen::TINT32 a_iCaption)
{
  if (s_bWarningShown || a_iText < 0 || a_iText >= 5 || a_iCaption < 0 || a_iCaption >= 5) return;
  s_bWarningShown = true;
  MessageBoxA(TNULL, GetStartupText(a_iText), GetStartupText(a_iCaption), MB_OK | MB_ICONWARNING);
}

int AApplication::CheckPageFile()
{
  MEMORYSTATUS oStatus;
  GlobalMemoryStatus(&oStatus);
  if (oStatus.dwTotalPageFile == 0) RefuseToStart(1);
  if (oStatus.dwAvailPageFile < kRequiredPageFile) RefuseToStart(2);
  return 0;
}

int AApplication::InitialiseMemory()
{
  Vorlen::TMemory::Initialise(kHeapSize, 0, 0);
  return 0;
}

void AApplication::DeinitialiseMemory()
{
  Vorlen::TMemory::Deinitialise();
}

// Before any static constructor: the check first (priorities up to 100 are
// the toolchain's own, so it takes the last of them), then the heap, beside
// the memory manager's own initialiser of the same priority.
// GCC reserves priorities up to 100 to the toolchain and warns; clang
// has no such warning.
#ifndef __clang__
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wprio-ctor-dtor"
#endif
__attribute__((constructor(100))) static void CheckPageFileAtStart()
{
  AApplication::CheckPageFile();
}
#ifndef __clang__
#pragma GCC diagnostic pop
#endif

__attribute__((constructor(101))) static void InitialiseMemoryAtStart()
{
  AApplication::InitialiseMemory();
}
