// The order of start-up before main, the page-file check, and the heap at exit.
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include "AApplication.h"
#include "Core/TMemory.h"
#include "Win32/Win32Layer.h"
#include "Win32/Win32WindowLayer.h"

using namespace Vorlen;

namespace {

struct StartupRecord
{
  int m_iChecks = 0;
  bool m_bHeapAtCheck = false;
  bool m_bHeapAtFirstStatic = false;
  int m_iChecksAtFirstStatic = 0;
};
constinit StartupRecord s_oStartup;

// The check's view of the machine during start-up: enough page file, and a
// note of what existed when it looked.
void StartupMemoryStatus(MEMORYSTATUS* a_pStatus, void*)
{
  s_oStartup.m_iChecks++;
  s_oStartup.m_bHeapAtCheck = g_pMemory != nullptr;
  a_pStatus->dwTotalPhys = a_pStatus->dwTotalPageFile = SIZE_T(1) << 31;
  a_pStatus->dwAvailPhys = a_pStatus->dwAvailPageFile = SIZE_T(1) << 30;
}

// Ahead of the check itself, which takes the last priority of the toolchain.
// GCC reserves priorities up to 100 to the toolchain and warns; clang
// has no such warning.
#ifndef __clang__
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wprio-ctor-dtor"
#endif
__attribute__((constructor(99))) void WatchStartup()
{
  Win32Layer::SetMemoryStatusSource(&StartupMemoryStatus, nullptr);
}
#ifndef __clang__
#pragma GCC diagnostic pop
#endif

// An ordinary static object of the program.
struct FirstStatic
{
  FirstStatic()
  {
    s_oStartup.m_bHeapAtFirstStatic = g_pMemory != nullptr;
    s_oStartup.m_iChecksAtFirstStatic = s_oStartup.m_iChecks;
  }
} s_oFirstStatic;

// Built before every ordinary static and so destroyed after all of them: the
// heap must still serve then. A failure at exit fails the program.
struct HeapAtExit
{
  ~HeapAtExit()
  {
    // A torn-down heap clears the manager; an allocation would make a new one.
    void* pMem = g_pMemory ? TMalloc(64) : nullptr;
    if (!pMem)
    {
      fprintf(stderr, "The engine heap is gone before the last static destructor\n");
      _exit(1);
    }
    TFree(pMem);
  }
};
HeapAtExit s_oHeapAtExit __attribute__((init_priority(101)));

struct PageFile
{
  SIZE_T m_uiTotal;
  SIZE_T m_uiAvailable;
};

void StubMemoryStatus(MEMORYSTATUS* a_pStatus, void* a_pPageFile)
{
  const PageFile& rPageFile = *static_cast<const PageFile*>(a_pPageFile);
  a_pStatus->dwTotalPhys = rPageFile.m_uiTotal;
  a_pStatus->dwAvailPhys = rPageFile.m_uiAvailable;
  a_pStatus->dwTotalPageFile = rPageFile.m_uiTotal;
  a_pStatus->dwAvailPageFile = rPageFile.m_uiAvailable;
}

// Prints each box for the death tests' parent; a second box fails the run.
int PrintBox(const Win32Layer::MessageBoxRecord& a_rBox, void*)
{
  static int s_iBoxes = 0;
  if (++s_iBoxes > 1) _exit(7);
  fprintf(stderr, "<box type=%u caption=%s>%s</box>\n", a_rBox.uiType, a_rBox.oCaption.c_str(), a_rBox.oText.c_str());
  return IDOK;
}

class PageFileTest : public ::testing::Test
{
protected:
  void TearDown() override
  {
    Win32Layer::SetMemoryStatusSource(nullptr, nullptr);
    Win32Layer::SetMessageBoxResponder(nullptr, nullptr);
  }

  void Stub(SIZE_T a_uiTotal, SIZE_T a_uiAvailable)
  {
    m_oPageFile = {a_uiTotal, a_uiAvailable};
    Win32Layer::SetMemoryStatusSource(&StubMemoryStatus, &m_oPageFile);
  }

  static void CheckAndPrint()
  {
    Win32Layer::SetMessageBoxResponder(&PrintBox, nullptr);
    AApplication::CheckPageFile();
    fprintf(stderr, "returned\n");
    _exit(5);
  }

  PageFile m_oPageFile = {};
};

}  // namespace

TEST(Startup, PageFileCheckThenHeapThenStatics)
{
  Win32Layer::SetMemoryStatusSource(nullptr, nullptr);
  EXPECT_EQ(s_oStartup.m_iChecks, 1);
  EXPECT_FALSE(s_oStartup.m_bHeapAtCheck) << "the heap existed before the page-file check";
  EXPECT_EQ(s_oStartup.m_iChecksAtFirstStatic, 1);
  EXPECT_TRUE(s_oStartup.m_bHeapAtFirstStatic);
}

TEST_F(PageFileTest, PassesWithExactly256MiBAvailable)
{
  const size_t uiBoxes = Win32Layer::GetMessageBoxes().size();
  Stub(SIZE_T(1) << 30, AApplication::kRequiredPageFile);
  EXPECT_EQ(AApplication::CheckPageFile(), 0);
  Stub(1, SIZE_T(1) << 40);
  EXPECT_EQ(AApplication::CheckPageFile(), 0);
  EXPECT_EQ(Win32Layer::GetMessageBoxes().size(), uiBoxes);
}

TEST_F(PageFileTest, OneByteLessShowsTheSizeWarningAndExitsWithZero)
{
  Stub(SIZE_T(1) << 30, AApplication::kRequiredPageFile - 1);
  EXPECT_EXIT(CheckAndPrint(), ::testing::ExitedWithCode(0),
              "<box type=48 caption=Error>Pastrel requires 256MB of virtual memory\\.\n"
              "Increase the amount of virtual memory and restart the program\\.</box>");
}

TEST_F(PageFileTest, NoPageFileShowsTheEnableWarningOnly)
{
  Stub(0, 0);
  EXPECT_EXIT(CheckAndPrint(), ::testing::ExitedWithCode(0),
              "<box type=48 caption=Error>Pastrel requires virtual memory to be enabled\\.\n"
              "Enable virtual memory and restart the program\\.</box>");
}

TEST_F(PageFileTest, WithoutAWindowTheWarningGoesToStandardError)
{
  Stub(SIZE_T(1) << 30, 0);
  EXPECT_EXIT(AApplication::CheckPageFile(), ::testing::ExitedWithCode(0), "Error: Pastrel requires 256MB of virtual memory\\.");
}
