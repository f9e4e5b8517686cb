// Runs one fuzz target's seeds and kept inputs through its entry point, in
// the normal test build: seeds are valid files, so none may report an
// assertion; a kept input passes when it neither crashes nor leaks.
//
//   fuzz_<target>_regressions tests/fuzz/regressions/<target> [more files or folders]
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzSeeds/FuzzSeeds.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize);

namespace {

std::vector<uint8_t> ReadBytes(const std::filesystem::path& a_rPath)
{
  std::ifstream oFile(a_rPath, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(oFile), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int a_iArgc, char** a_ppArgv)
{
  int iFailures = 0;
  fuzz::Setup();
  const std::vector<fuzzseeds::Seed> oSeeds = fuzzseeds::MakeSeeds(FUZZ_TARGET_NAME);
  if (oSeeds.empty())
  {
    fprintf(stderr, "%s: no seeds\n", FUZZ_TARGET_NAME);
    iFailures++;
  }
  for (const fuzzseeds::Seed& rSeed : oSeeds)
  {
    const size_t uiReports = fuzz::AssertReports();
    LLVMFuzzerTestOneInput(rSeed.oBytes.data(), rSeed.oBytes.size());
    if (fuzz::AssertReports() != uiReports)
    {
      fprintf(stderr, "%s: seed %s reported %zu assertions\n", FUZZ_TARGET_NAME, rSeed.oName.c_str(), fuzz::AssertReports() - uiReports);
      iFailures++;
    }
  }

  std::vector<std::filesystem::path> oFiles;
  for (int i = 1; i < a_iArgc; i++)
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
    LLVMFuzzerTestOneInput(oBytes.data(), oBytes.size());
  }
  fprintf(stderr, "%s: %zu seeds, %zu kept inputs, %d failures\n", FUZZ_TARGET_NAME, oSeeds.size(), oFiles.size(), iFailures);
  return iFailures ? 1 : 0;
}
