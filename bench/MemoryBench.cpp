// TMalloc/TFree against the C library's malloc/free on the same random mix of
// 16 B - 4 KiB blocks, one thread. The ratio counter of the engine runs is
// engine time over the C library's time on that mix (below 1: faster).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <vector>

#include "Core/TMemory.h"

namespace {

struct Step
{
  unsigned uiSize;  // 0: free the slot
  unsigned uiSlot;
};

// Built on the first call and then shared; the fixed seed gives both allocators the same steps.
const std::vector<Step>& Steps()
{
  static const std::vector<Step> s_oSteps = [] {
    std::vector<Step> oSteps;
    std::mt19937 oRandom(42);
    std::uniform_int_distribution<unsigned> oSize(16, 4096);
    std::vector<bool> oUsed(1024, false);
    for (int i = 0; i < 200000; i++)
    {
      unsigned uiSlot = oRandom() % 1024;
      // A drawn slot switches between used and empty: drawn three times, it is allocated, freed
      // and allocated again. Sizes start at 16, so 0 can stand for a free.
      oSteps.push_back({oUsed[uiSlot] ? 0u : oSize(oRandom), uiSlot});
      oUsed[uiSlot] = !oUsed[uiSlot];
    }
    // Frees what is left, so a mix ends with no block held and the next can start from empty
    // slots.
    for (unsigned uiSlot = 0; uiSlot < 1024; uiSlot++)
      if (oUsed[uiSlot]) oSteps.push_back({0u, uiSlot});
    return oSteps;
  }();
  return s_oSteps;
}

template <typename Alloc, typename Free>
double RunMix(Alloc a_fAlloc, Free a_fFree)
{
  // Shared by the engine and C library runs, which works because they run one after the other and
  // each mix frees all it allocated.
  static void* s_apSlots[1024];
  auto oStart = std::chrono::steady_clock::now();
  for (const Step& rStep : Steps())
  {
    if (rStep.uiSize)
    {
      s_apSlots[rStep.uiSlot] = a_fAlloc(rStep.uiSize);
      // Touches the block, so that its memory is really used.
      static_cast<char*>(s_apSlots[rStep.uiSlot])[0] = 1;
    }
    else
    {
      a_fFree(s_apSlots[rStep.uiSlot]);
    }
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - oStart).count();
}

double RunEngine()
{
  return RunMix([](unsigned a_uiSize) { return TMalloc(a_uiSize); }, [](void* a_pMem) { TFree(a_pMem); });
}

double RunLibc()
{
  return RunMix([](unsigned a_uiSize) { return malloc(a_uiSize); }, [](void* a_pMem) { free(a_pMem); });
}

void BM_TMalloc(benchmark::State& a_rState)
{
  double dEngine = 0, dLibc = 0;
  for (auto _ : a_rState)
  {
    double dRun = RunEngine();
    a_rState.SetIterationTime(dRun);
    dEngine += dRun;
    dLibc += RunLibc();
  }
  // Both sums cover the same iterations: 6 ms against 8 ms gives 0.75.
  a_rState.counters["ratio_vs_malloc"] = dEngine / dLibc;
  a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * int64_t(Steps().size()));
}

void BM_Malloc(benchmark::State& a_rState)
{
  for (auto _ : a_rState) a_rState.SetIterationTime(RunLibc());
  a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * int64_t(Steps().size()));
}

}  // namespace

BENCHMARK(BM_Malloc)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TMalloc)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
