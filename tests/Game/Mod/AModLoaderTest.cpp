// Native mods: the test mods (built beside the tests) loaded from a folder,
// named and versioned, updated each frame in load order, given the mod
// events, hooking a function of the program, and unloaded in reverse order;
// libraries that fail are logged and skipped. Each case runs in a child
// process with the engine created.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <string>
#include <vector>

#include "Game/GameTestSupport.h"
#include "Mod/AModEvents.h"
#include "Mod/AModHooks.h"
#include "Mod/AModLoader.h"
#include "support/TTempFolder.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"
#include "Win32/Win32Layer.h"

using namespace Vorlen;
using gametest::Report;

// The function of the program that the mod "alpha" hooks.
extern "C" __attribute__((noinline, visibility("default"))) int GameShellHookTarget(int a_iValue)
{
  // The empty statement keeps the compiler from reasoning the calls away, so a call really enters
  // the function and meets the hook. The plain C name and default visibility above let a mod look
  // it up with dlsym.
  asm volatile("");
  return a_iValue + 1;
}

namespace {

// Called through a pointer the compiler cannot see through.
int (*volatile s_fnHookTarget)(int) = &GameShellHookTarget;

// The mods of the tests in the folder "mods", and a library of another
// architecture.
void CopyTestMods(const std::vector<std::string>& a_rNames)
{
  // The path is relative to the current directory, where the child looks as well when it is given
  // "-modsdir mods".
  std::filesystem::create_directories("mods");
  for (const std::string& rName : a_rNames)
    std::filesystem::copy_file(std::string(TEST_MODS_DIR) + "/" + rName, "mods/" + rName);
  // A 32-bit ELF library header.
  std::string oElf32("\x7f" "ELF\x01\x01\x01", 7);
  // A 32-bit ELF header is 52 bytes long, so the file ends where its header does. It gets far
  // enough to be recognised but can't be loaded.
  oElf32.resize(52, '\0');
  oElf32[16] = 3;
  oElf32[18] = 3;
  testsupport::TTempFolder::WriteFile("mods/f_wrongarch.so", oElf32);
  // A pipe with no writer: loading it would wait for good.
  mkfifo("mods/g_pipe.so", 0600);
}

// The letters in front fix the order by name, and the expected log follows it. CopyTestMods adds
// its own two files as f and g, behind these.
const std::vector<std::string> kAllMods = {"a_alpha.so", "b_beta.so", "c_refuse.so", "d_null.so", "e_noexport.so"};

class AModLoaderTest : public ::testing::Test
{
protected:
  testsupport::TTempFolder m_oFolder;
};

// Runs in the child. Failed checks are counted and become the exit code, while Report writes lines
// among the echoed log for the parent to compare.
int RunModScenario()
{
  // Set before the loader is created, since Create already loads the mods from this folder.
  Win32Layer::SetCommandLine("pastrel -modsdir mods");
  TUtil::VORLENParams oParams;
  oParams.szName = "modtest";
  TUtil::VorlenCreate(oParams);
  // The echo starts after the engine is up and stops before it goes down, so their own log lines
  // stay out of the comparison.
  gametest::TLogEcho oLog;
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();

  AModLoader* pLoader = static_cast<AModLoader*>(pScheduler->CreateTask(&TGetClass(AModLoader), TNULL));
  CHILD_CHECK(pLoader && pLoader->Create());
  CHILD_CHECK(strcmp(AModLoader::GetModsBinariesDirectory(), "mods\\") == 0);
  CHILD_CHECK(strcmp(AModLoader::GetModsDirectory(), "Mods\\") == 0);

  std::vector<std::string> aNames;
  for (AModLoader::t_Mods::Iterator it = pLoader->GetMods().Begin(); it != pLoader->GetMods().End(); ++it)
  {
    aNames.push_back(it->GetName());
    Report("mod %s version %x", it->GetName(), it->GetVersion());
  }
  // Two of the libraries remain. A mod that exports no name goes by its path, and those that
  // refused or gave no instance are not listed.
  CHILD_CHECK(aNames == (std::vector<std::string>{"Alpha", "mods\\b_beta.so"}));
  // Names are matched whole and with their case, so "alpha" and the shortened "Alph" find nothing.
  CHILD_CHECK(pLoader->FindMod("Alpha") != nullptr);
  CHILD_CHECK(pLoader->FindMod("alpha") == nullptr);
  CHILD_CHECK(pLoader->FindMod("Alph") == nullptr);

  // The hook of "alpha" is in place.
  Report("hook target: %d", s_fnHookTarget(5));

  // Asked for directly, both files fail with an error in the log and the program goes on. For the
  // pipe this also means returning without waiting for a writer.
  pLoader->LoadMod("mods\\missing.so");
  pLoader->LoadMod("mods\\g_pipe.so");

  Report("frames");
  // Four rounds although a mod logs just its first three, so the log stays short and the updates
  // are still seen to alternate between the mods.
  for (int i = 0; i < 4; i++) pScheduler->Update(0.01f);

  Report("events");
  // Each mod subscribed with the event's id as its user data, so its log lines show the ids 0, 9
  // and 7 for these three events.
  ModEvent::TRenderInterface::Created oCreated{nullptr};
  AModEvents::Fire(oCreated);
  ModEvent::ALoadScreen::LoadingChanged oLoading{TTRUE};
  AModEvents::Fire(oLoading);
  ModEvent::AQuestManager::CountersRaised oCounters{1, 2, 3, 4};
  AModEvents::Fire(oCounters);

  Report("unload");
  // Destroying the loader's task unloads the mods, the last loaded first, and clears the
  // singleton.
  pScheduler->DestroyAllTasks();
  CHILD_CHECK(AModLoader::GetSingleton() == nullptr);
  // Each loaded mod removes its listeners in OnUnload. The one that refused to load did not
  // subscribe at all, so nothing may be left for any event.
  for (TINT32 i = 0; i < AModEventId_NUMOF; i++) CHILD_CHECK(!AModEvents::HasListeners(AModEventId(i)));
  // 5 + 1 = 6 again; with the hook in place the same call gave 1006.
  Report("hook target after unload: %d", s_fnHookTarget(5));
  oLog.Stop();
  TUtil::VorlenDestroy();
  return gametest::g_iChildFailures;
}

TEST_F(AModLoaderTest, ModsAreLoadedUpdatedGivenEventsAndUnloadedInReverseOrder)
{
  // The files must be there before the child starts, as it scans the folder while creating its
  // loader.
  CopyTestMods(kAllMods);
  const gametest::ChildResult oResult = gametest::RunInChild(&RunModScenario);
  ASSERT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;

  const std::vector<std::string> aLines = oResult.Lines();
  // Lines expected in this order, some given just by their beginning. The version keeps the major
  // number in the upper 16 bits: 131075 is 2 * 65536 + 3, so 2.3. The first hooked call gives 1 +
  // 1 + 1000 = 1002, and the later one 5 + 1 + 1000 = 1006.
  const std::vector<std::string> aExpected = {
      "LOG: Loading mods from 'mods\\'...",
      "LOG: [testmod] alpha CreateModInstance (-modsdir given: 1)",
      "LOG: [testmod] alpha created",
      "LOG: Initialising 'Alpha' (version 2.3)",
      "LOG: [testmod] alpha OnLoad as 'Alpha' version 131075",
      "LOG: [testmod] alpha hooked: 1002",
      "LOG: AModHooks: Target ",
      "LOG: [testmod] alpha own function hooked: 0",
      "LOG: Successfully initialised",
      "LOG: Initialising 'mods\\b_beta.so' (version 1.0)",
      "LOG: Successfully initialised",
      "LOG: [testmod] refuse OnLoad as 'Refuse' version 65536",
      "LOG: Couldn't initialise",
      "LOG: [testmod] refuse deleted",
      "LOG: mods\\d_null.so: CreateModInstance returned TNULL",
      "LOG: mods\\e_noexport.so: CreateModInstance is not exported",
      "LOG: mods\\f_wrongarch.so: Couldn't load the library (error 193)",
      "LOG: mods\\g_pipe.so: not a regular file, skipped",
      "LOG: Loaded 2 mod(s)",
      "LOG: [testmod] alpha OnAllModsLoaded",
      "LOG: [testmod] beta OnAllModsLoaded",
      "hook target: 1006",
      "LOG: mods\\missing.so: Couldn't load the library (error 126)",
      "LOG: mods\\g_pipe.so: Couldn't load the library (error 5)",
      "frames",
      "LOG: [testmod] alpha OnUpdate 1",
      "LOG: [testmod] beta OnUpdate 1",
      "LOG: [testmod] alpha OnUpdate 2",
      "LOG: [testmod] beta OnUpdate 2",
      "LOG: [testmod] alpha OnUpdate 3",
      "LOG: [testmod] beta OnUpdate 3",
      "events",
      "LOG: [testmod] alpha event 0",
      "LOG: [testmod] beta event 0",
      "LOG: [testmod] alpha event 9",
      "LOG: [testmod] beta event 9",
      "LOG: [testmod] alpha event 7",
      "LOG: [testmod] beta event 7",
      "unload",
      "LOG: [testmod] beta OnUnload",
      "LOG: [testmod] beta deleted",
      "LOG: [testmod] alpha OnUnload",
      "LOG: [testmod] alpha unhooked: 1",
      "LOG: [testmod] alpha deleted",
      "hook target after unload: 6",
  };
  // There is one position for each expected line, negative when it was not found, so a failure
  // names the exact line.
  const std::vector<int> aiOrder = gametest::FindInOrder(aLines, aExpected);
  for (size_t i = 0; i < aiOrder.size(); i++) EXPECT_GE(aiOrder[i], 0) << aExpected[i] << "\n" << oResult.m_oOutput;
  // Updates are logged three times a mod, and nothing else is updated.
  EXPECT_FALSE(oResult.Has("OnUpdate 4"));
  EXPECT_FALSE(oResult.Has("refuse OnUpdate"));
  // Reported in hexadecimal, which shows the two halves: 20003 is 2.3, and 10000 is the 1.0 of a
  // mod that exports no version.
  EXPECT_TRUE(oResult.Has("mod Alpha version 20003")) << oResult.m_oOutput;
  EXPECT_TRUE(oResult.Has("mod mods\\b_beta.so version 10000")) << oResult.m_oOutput;
}

TEST_F(AModLoaderTest, AnEmptyOrMissingFolderLoadsNothing)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    // The folder doesn't exist. Create must succeed all the same, as a game without mods is an
    // ordinary case.
    Win32Layer::SetCommandLine("pastrel -modsdir nowhere/at/all");
    TUtil::VorlenCreate(TUtil::VORLENParams());
    gametest::TLogEcho oLog;
    TScheduler* pScheduler = g_oSystemManager.GetScheduler();
    TTask* pLoader = pScheduler->CreateTask(&TGetClass(AModLoader), TNULL);
    CHILD_CHECK(pLoader && pLoader->Create());
    pScheduler->DestroyAllTasks();
    oLog.Stop();
    TUtil::VorlenDestroy();
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  // The whole log is compared, so one extra line fails the test. The given slashes are kept and
  // only a closing backslash is added.
  EXPECT_EQ(oResult.Lines("LOG: "), (std::vector<std::string>{"Loading mods from 'nowhere/at/all\\'...", "Loaded 0 mod(s)"}));
}

TEST_F(AModLoaderTest, TheListenerBeyondTheLimitIsRefusedWithALogLine)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    TUtil::VorlenCreate(TUtil::VORLENParams());
    gametest::TLogEcho oLog;
    auto fnCallback = [](void*, void*) {};
    // The same callback with the same user data fills the list, so equal subscriptions each count
    // towards the limit.
    for (int i = 0; i < AModEvents::MAX_NUM_LISTENERS; i++) CHILD_CHECK(AModEvents::Subscribe(AModEventId_AGUI2_PostRender, fnCallback, nullptr));
    CHILD_CHECK(!AModEvents::Subscribe(AModEventId_AGUI2_PostRender, fnCallback, nullptr));
    oLog.Stop();
    TUtil::VorlenDestroy();
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  // The 5 is the number of AModEventId_AGUI2_PostRender; an id put in front of it in the enum
  // changes this text.
  EXPECT_EQ(oResult.Lines("LOG: "), (std::vector<std::string>{"AModEvents: Event 5 has too many listeners"}));
}

TEST_F(AModLoaderTest, HooksOfTheProgramsFunctionsAreMadeAndRemoved)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    TUtil::VorlenCreate(TUtil::VORLENParams());
    gametest::TLogEcho oLog;
    // The program hooking itself counts as a mod hooking its own code.
    CHILD_CHECK(AModHooks::Install(reinterpret_cast<void*>(&GameShellHookTarget), reinterpret_cast<void*>(&GameShellHookTarget)) == nullptr);
    // Nothing was installed, so there is nothing to remove, and the function still gives 1 + 1 =
    // 2.
    CHILD_CHECK(!AModHooks::Remove(reinterpret_cast<void*>(&GameShellHookTarget)));
    CHILD_CHECK(s_fnHookTarget(1) == 2);
    oLog.Stop();
    TUtil::VorlenDestroy();
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  // The message is checked in two pieces, leaving open what is logged after "Target".
  EXPECT_TRUE(oResult.Has("LOG: AModHooks: Target ")) << oResult.m_oOutput;
  EXPECT_TRUE(oResult.Has("is inside the mod itself, virtual functions can't be hooked")) << oResult.m_oOutput;
}

}  // namespace
