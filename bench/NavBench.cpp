// Path searches on a generated interior network of 500 areas (a 25 x 20
// grid of square rooms, every room linked to its neighbours): 10,000
// searches between random pairs of rooms per iteration. "searches_per_s"
// counts searches per second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Fixtures/NetworkWriter.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/TPString8Pool.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

// The grid has 25 x 20 = 500 areas; the load check and the random range both derive from these two
// constants.
constexpr int kColumns = 25;
constexpr int kRows = 20;
constexpr int kSearches = 10000;

// The engine and the network, once.
AInteriorNetwork* Setup()
{
  // Google Benchmark may call the benchmark function several times while settling the iteration
  // count, so the engine start and the folder change must happen only once.
  static AInteriorNetwork* s_pNetwork = nullptr;
  if (s_pNetwork) return s_pNetwork;
  std::string oTemplate = std::filesystem::temp_directory_path().string() + "/navbench.XXXXXX";
  if (!mkdtemp(oTemplate.data()) || chdir(oTemplate.c_str()) != 0) abort();
  // The exit handler captures nothing and so needs a static name; built before atexit is called,
  // the string outlives the handler.
  static std::string s_oFolder = oTemplate;
  atexit([] { std::filesystem::remove_all(s_oFolder); });
  std::filesystem::create_directories("Logs");
  std::filesystem::create_directories("Data/Networks");
  TUtil::VorlenCreate(TUtil::VORLENParams());
  TUtil::SetTPStringPool(new TPString8Pool(GetGlobalAllocator()));
  fixtures::WriteNetworkFile("Data/Networks/bench.kvz", fixtures::GridNetwork(kColumns, kRows, 2.0f, 1.0f));
  s_pNetwork = new AInteriorNetwork;
  // A matching area count keeps each index drawn later, 0 to 499, within the network.
  if (!s_pNetwork->Load(TPString8("bench"), "Data/Networks/bench.kvz") || s_pNetwork->GetNumAreas() != kColumns * kRows) abort();
  return s_pNetwork;
}

void BM_PathSearch(benchmark::State& a_rState)
{
  AInteriorNetwork* pNetwork = Setup();
  // The fixed seed gives every call the same pairs, drawn outside the timed loop; a pair may name
  // one area twice.
  std::mt19937 oRandom(17);
  std::uniform_int_distribution<TINT32> oArea(0, kColumns * kRows - 1);
  std::vector<std::pair<TINT32, TINT32>> aPairs(kSearches);
  for (auto& rPair : aPairs) rPair = {oArea(oRandom), oArea(oRandom)};
  AInteriorNetworkPath oPath;
  int64_t iFound = 0, iSearches = 0;
  for (auto _ : a_rState)
  {
    for (const auto& rPair : aPairs) iFound += pNetwork->FindPath(rPair.first, rPair.second, oPath);
    iSearches += kSearches;
    benchmark::DoNotOptimize(oPath.m_iNumPathAreas);
  }
  // Each search must add exactly 1: three iterations need 30,000 found.
  if (iFound != iSearches) a_rState.SkipWithError("a search failed");
  // The rate divides the total over all iterations by the elapsed time.
  a_rState.counters["searches_per_s"] = benchmark::Counter(double(iSearches), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_PathSearch)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
