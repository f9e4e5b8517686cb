// Writes the seeds of every fuzz target (or of the targets named after the
// folder) into <folder>/<target>/<seed>.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzSeeds/FuzzSeeds.h"

// Takes the output folder from the first argument and target names from the rest, then writes one
// file per seed into a folder per target. It stops at the first target without seeds or the first
// failed write and returns 1, leaving files already written in place.
int main(int a_iArgc, char** a_ppArgv)
{
  if (a_iArgc < 2)
  {
    fprintf(stderr, "usage: %s folder [target...]\n", a_ppArgv[0]);
    return 2;
  }
  // With only a folder given this range is empty, which selects all of Targets().
  std::vector<std::string> oTargets(a_ppArgv + 2, a_ppArgv + a_iArgc);
  if (oTargets.empty()) oTargets = fuzzseeds::Targets();
  for (const std::string& rTarget : oTargets)
  {
    const std::vector<fuzzseeds::Seed> oSeeds = fuzzseeds::MakeSeeds(rTarget);
    if (oSeeds.empty())
    {
      fprintf(stderr, "no seeds for %s\n", rTarget.c_str());
      return 1;
    }
    const std::filesystem::path oFolder = std::filesystem::path(a_ppArgv[1]) / rTarget;
    std::filesystem::create_directories(oFolder);
    for (const fuzzseeds::Seed& rSeed : oSeeds)
    {
      std::ofstream oFile(oFolder / rSeed.oName, std::ios::binary | std::ios::trunc);
      oFile.write(reinterpret_cast<const char*>(rSeed.oBytes.data()), std::streamsize(rSeed.oBytes.size()));
      // A failed open sets the stream's fail state too.
      if (!oFile)
      {
        fprintf(stderr, "cannot write %s\n", (oFolder / rSeed.oName).c_str());
        return 1;
      }
    }
  }
  return 0;
}
