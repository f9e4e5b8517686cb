// The fuzz program: picks one target by name, then either runs its seeds and
// kept inputs through its entry point (seeds are valid files, so none may
// report an assertion; a kept input passes when it neither crashes nor
// leaks; every input, a seed too, must end within its time limit), or, in
// the build that links libFuzzer, fuzzes it.
//
//   fuzz_targets <target> regressions tests/fuzz/regressions/<target> [more files or folders]
//   fuzz_targets <target> [libFuzzer's options and corpus folders]
//
// The time limit of one input in the regressions is VORLEN_FUZZ_INPUT_SECONDS
// (5) seconds of processor time: an input that runs past it ends the
// program with "fuzz: <target>: <input> ran past N s of processor time".
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzSeeds/FuzzSeeds.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"

#if defined(VORLEN_FUZZ_DRIVER)
extern "C" int LLVMFuzzerRunDriver(int* a_piArgc, char*** a_pppArgv, int (*a_fnEntry)(const uint8_t*, size_t));
#endif

namespace {

std::vector<uint8_t> ReadBytes(const std::filesystem::path& a_rPath)
{
  std::ifstream oFile(a_rPath, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(oFile), std::istreambuf_iterator<char>());
}

// The input under way, for the time limit's report (written before the
// limit is armed, read only by its handler).
char s_acInputReport[512];
size_t s_uiInputReportLength = 0;

void OnInputTimeLimit(int)
{
  if (write(STDERR_FILENO, s_acInputReport, s_uiInputReportLength) < 0) _exit(1);
  _exit(1);
}

long InputSeconds()
{
  const char* szValue = getenv("VORLEN_FUZZ_INPUT_SECONDS");
  const long lSeconds = szValue ? strtol(szValue, nullptr, 10) : 0;
  return lSeconds > 0 ? lSeconds : 5;
}

// Runs one input within its limit of processor time (the process's user
// time: an endless loop is caught however busy the machine is).
void RunTimed(const fuzz::Target& a_rTarget, const char* a_szInput, const uint8_t* a_pData, size_t a_uiSize)
{
  static const long s_lSeconds = InputSeconds();
  const int iLength = snprintf(s_acInputReport, sizeof(s_acInputReport), "fuzz: %s: %s ran past %ld s of processor time\n", a_rTarget.szName,
                               a_szInput, s_lSeconds);
  s_uiInputReportLength = iLength < 0 ? 0 : std::min(size_t(iLength), sizeof(s_acInputReport) - 1);
  signal(SIGVTALRM, OnInputTimeLimit);
  itimerval oLimit = {};
  oLimit.it_value.tv_sec = s_lSeconds;
  setitimer(ITIMER_VIRTUAL, &oLimit, nullptr);
  a_rTarget.fnEntry(a_pData, a_uiSize);
  const itimerval oOff = {};
  setitimer(ITIMER_VIRTUAL, &oOff, nullptr);
}

const fuzz::Target* FindTarget(const char* a_szName)
{
  for (size_t i = 0; i < fuzz::g_uiTargetCount; i++)
    if (strcmp(fuzz::g_aTargets[i].szName, a_szName) == 0) return &fuzz::g_aTargets[i];
  return nullptr;
}

int RunRegressions(const fuzz::Target& a_rTarget, int a_iArgc, char** a_ppArgv)
{
  const char* szName = a_rTarget.szName;
  int iFailures = 0;
  fuzz::Setup();
  const std::vector<fuzzseeds::Seed> oSeeds = fuzzseeds::MakeSeeds(szName);
  if (oSeeds.empty())
  {
    fprintf(stderr, "%s: no seeds\n", szName);
    iFailures++;
  }
  for (const fuzzseeds::Seed& rSeed : oSeeds)
  {
    const size_t uiReports = fuzz::AssertReports();
    RunTimed(a_rTarget, ("seed " + rSeed.oName).c_str(), rSeed.oBytes.data(), rSeed.oBytes.size());
    if (fuzz::AssertReports() != uiReports)
    {
      fprintf(stderr, "%s: seed %s reported %zu assertions\n", szName, rSeed.oName.c_str(), fuzz::AssertReports() - uiReports);
      iFailures++;
    }
  }

  std::vector<std::filesystem::path> oFiles;
  for (int i = 0; i < a_iArgc; i++)
  {
    const std::filesystem::path oPath(a_ppArgv[i]);
    if (std::filesystem::is_directory(oPath))
    {
      for (const auto& rEntry : std::filesystem::directory_iterator(oPath))
        if (rEntry.is_regular_file()) oFiles.push_back(rEntry.path());
    }
    else if (std::filesystem::exists(oPath))
      oFiles.push_back(oPath);
  }
  std::sort(oFiles.begin(), oFiles.end());
  for (const std::filesystem::path& rFile : oFiles)
  {
    const std::vector<uint8_t> oBytes = ReadBytes(rFile);
    RunTimed(a_rTarget, rFile.filename().c_str(), oBytes.data(), oBytes.size());
  }
  fprintf(stderr, "%s: %zu seeds, %zu kept inputs, %d failures\n", szName, oSeeds.size(), oFiles.size(), iFailures);
  return iFailures ? 1 : 0;
}

}  // namespace

int main(int a_iArgc, char** a_ppArgv)
{
  const fuzz::Target* pTarget = a_iArgc >= 2 ? FindTarget(a_ppArgv[1]) : nullptr;
  if (!pTarget)
  {
    fprintf(stderr, "usage: %s <target> regressions [files or folders]\n", a_ppArgv[0]);
#if defined(VORLEN_FUZZ_DRIVER)
    fprintf(stderr, "       %s <target> [libFuzzer options and corpus folders]\n", a_ppArgv[0]);
#endif
    fprintf(stderr, "targets:");
    for (size_t i = 0; i < fuzz::g_uiTargetCount; i++) fprintf(stderr, " %s", fuzz::g_aTargets[i].szName);
    fprintf(stderr, "\n");
    return 2;
  }
  if (a_iArgc >= 3 && strcmp(a_ppArgv[2], "regressions") == 0) return RunRegressions(*pTarget, a_iArgc - 3, a_ppArgv + 3);
#if defined(VORLEN_FUZZ_DRIVER)
  // libFuzzer sees the program's name and what follows the target's.
  std::vector<char*> oArguments{a_ppArgv[0]};
  oArguments.insert(oArguments.end(), a_ppArgv + 2, a_ppArgv + a_iArgc);
  oArguments.push_back(nullptr);
  int iArgc = int(oArguments.size()) - 1;
  char** ppArgv = oArguments.data();
  return LLVMFuzzerRunDriver(&iArgc, &ppArgv, pTarget->fnEntry);
#else
  fprintf(stderr, "%s: fuzzing needs the sanitizer build with clang (scripts/fuzz.sh)\n", a_ppArgv[0]);
  return 2;
#endif
}
