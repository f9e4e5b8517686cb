// Interning against std::unordered_map<std::string, int> doing the same
// counting: 1,000,000 names drawn from 10,000 distinct ones are taken (a
// pooled string each, or a count raised in the hash map) and then given back
// one by one (the handle released, or the count lowered and the name erased at
// 0). Both take their memory from the engine heap. The ratio counter is the
// pool's time over the hash map's (below 1: faster).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "Vorlen/TPString8.h"
#include "Vorlen/TPString8Pool.h"

using namespace Vorlen;

namespace {

constexpr int kNames = 10000;
constexpr int kStrings = 1000000;

struct Workload
{
  Workload()
  {
    const char* const apPrefixes[] = {"bk_trick_", "coll_", "dart_blue_", "jump_", "milk_run_", "PlayerStart", "cowtipping_", "idle_"};
    for (int i = 0; i < kNames; i++)
    {
      char aName[64];
      snprintf(aName, sizeof(aName), "%s%d", apPrefixes[i % 8], i * 37 % 100003);
      m_oNames.emplace_back(aName);
    }
    std::mt19937 oRandom(2024);
    m_oOrder.resize(kStrings);
    for (int& rIndex : m_oOrder) rIndex = int(oRandom() % kNames);
  }

  const char* Name(int a_iString) const { return m_oNames[size_t(m_oOrder[size_t(a_iString)])].c_str(); }

  std::vector<std::string> m_oNames;
  std::vector<int> m_oOrder;
};

const Workload& GetWorkload()
{
  static const Workload s_oWorkload;
  return s_oWorkload;
}

template <typename Work>
double Seconds(Work a_fWork)
{
  auto oStart = std::chrono::steady_clock::now();
  a_fWork();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - oStart).count();
}

double InternPooled()
{
  const Workload& rWork = GetWorkload();
  TPString8Pool oPool(GetGlobalAllocator());
  std::vector<TPString8> oHandles(kStrings);
  return Seconds([&] {
    for (int i = 0; i < kStrings; i++) oHandles[size_t(i)] = TPString8(&oPool, rWork.Name(i));
    benchmark::DoNotOptimize(oPool.GetNumEntries());
    for (int i = 0; i < kStrings; i++) oHandles[size_t(i)] = TPString8();
    benchmark::DoNotOptimize(oPool.GetNumEntries());
  });
}

double CountUnorderedMap()
{
  const Workload& rWork = GetWorkload();
  std::unordered_map<std::string, int> oCounts;
  return Seconds([&] {
    for (int i = 0; i < kStrings; i++) ++oCounts[rWork.Name(i)];
    benchmark::DoNotOptimize(oCounts.size());
    for (int i = 0; i < kStrings; i++)
    {
      auto it = oCounts.find(rWork.Name(i));
      if (--it->second == 0) oCounts.erase(it);
    }
    benchmark::DoNotOptimize(oCounts.size());
  });
}

void BM_PooledStringIntern(benchmark::State& a_rState)
{
  double dPool = 0, dStandard = 0;
  for (auto _ : a_rState)
  {
    double dRun = InternPooled();
    a_rState.SetIterationTime(dRun);
    dPool += dRun;
    dStandard += CountUnorderedMap();
  }
  a_rState.counters["ratio_vs_unordered_map"] = dPool / dStandard;
  a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * kStrings);
}

void BM_UnorderedMapCount(benchmark::State& a_rState)
{
  for (auto _ : a_rState) a_rState.SetIterationTime(CountUnorderedMap());
  a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * kStrings);
}

}  // namespace

BENCHMARK(BM_UnorderedMapCount)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PooledStringIntern)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
