// The engine heap under contention: N threads (1, 2, 4, 8) each run the same
// random mix of 16 B - 4 KiB allocations and frees (MemoryBench's mix, 1,024
// slots per thread) at once, through TMalloc/TFree and through the C
// library's malloc/free. The time of a run is from the common start to the
// last thread's end; the time per operation is that over N times the steps.
// Counters:
//   ratio_vs_one_thread  the engine's time per operation over its time per
//                        operation with one thread (1: no loss to contention)
//   ratio_vs_malloc      the engine's run over the C library's run with the
//                        same number of threads
// Each iteration runs the three (engine with N threads, C library with N,
// engine with one) back to back, so the ratios are taken under the same load.
// The one-thread runs also run on a thread of their own: the process then has
// more than one thread, as the game has (its loader thread).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "Core/TMemory.h"

namespace {

constexpr unsigned kSlots = 1024;

struct Step
{
  unsigned uiSize;  // 0: free the slot
  unsigned uiSlot;
};

const std::vector<Step>& Steps()
{
  static const std::vector<Step> s_oSteps = [] {
    std::vector<Step> oSteps;
    std::mt19937 oRandom(42);
    std::uniform_int_distribution<unsigned> oSize(16, 4096);
    std::vector<bool> oUsed(kSlots, false);
    for (int i = 0; i < 200000; i++)
    {
      unsigned uiSlot = oRandom() % kSlots;
      oSteps.push_back({oUsed[uiSlot] ? 0u : oSize(oRandom), uiSlot});
      oUsed[uiSlot] = !oUsed[uiSlot];
    }
    for (unsigned uiSlot = 0; uiSlot < kSlots; uiSlot++)
      if (oUsed[uiSlot]) oSteps.push_back({0u, uiSlot});
    return oSteps;
  }();
  return s_oSteps;
}

template <typename Alloc, typename Free>
void RunMix(void** a_ppSlots, Alloc a_fAlloc, Free a_fFree)
{
  for (const Step& rStep : Steps())
  {
    if (rStep.uiSize)
    {
      a_ppSlots[rStep.uiSlot] = a_fAlloc(rStep.uiSize);
      static_cast<char*>(a_ppSlots[rStep.uiSlot])[0] = 1;
    }
    else
    {
      a_fFree(a_ppSlots[rStep.uiSlot]);
    }
  }
}

// Seconds from the moment all threads are released together until the last
// one has finished its mix.
template <typename Alloc, typename Free>
double RunThreads(int a_iThreads, Alloc a_fAlloc, Free a_fFree)
{
  std::vector<std::vector<void*>> oSlots(size_t(a_iThreads), std::vector<void*>(kSlots, nullptr));
  std::atomic<int> iReady{0};
  std::atomic<bool> bGo{false};
  std::vector<std::thread> oThreads;
  oThreads.reserve(size_t(a_iThreads));
  for (int t = 0; t < a_iThreads; t++)
    oThreads.emplace_back([&, t] {
      iReady.fetch_add(1);
      while (!bGo.load(std::memory_order_acquire)) std::this_thread::yield();
      RunMix(oSlots[size_t(t)].data(), a_fAlloc, a_fFree);
    });
  while (iReady.load() != a_iThreads) std::this_thread::yield();
  const auto oStart = std::chrono::steady_clock::now();
  bGo.store(true, std::memory_order_release);
  for (std::thread& rThread : oThreads) rThread.join();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - oStart).count();
}

double RunEngine(int a_iThreads)
{
  return RunThreads(a_iThreads, [](unsigned a_uiSize) { return TMalloc(a_uiSize); }, [](void* a_pMem) { TFree(a_pMem); });
}

double RunLibc(int a_iThreads)
{
  return RunThreads(a_iThreads, [](unsigned a_uiSize) { return malloc(a_uiSize); }, [](void* a_pMem) { free(a_pMem); });
}

void BM_HeapContention(benchmark::State& a_rState)
{
  const int iThreads = int(a_rState.range(0));
  const double dOperations = double(Steps().size()) * iThreads;
  double dEngine = 0, dLibc = 0, dOneThread = 0;
  for (auto _ : a_rState)
  {
    const double dRun = RunEngine(iThreads);
    a_rState.SetIterationTime(dRun);
    dEngine += dRun;
    dLibc += RunLibc(iThreads);
    dOneThread += iThreads == 1 ? dRun : RunEngine(1);
  }
  const double dIterations = double(a_rState.iterations());
  a_rState.counters["ns_per_op"] = dEngine / dIterations / dOperations * 1e9;
  a_rState.counters["malloc_ns_per_op"] = dLibc / dIterations / dOperations * 1e9;
  a_rState.counters["ratio_vs_one_thread"] = (dEngine / dOperations) / (dOneThread / double(Steps().size()));
  a_rState.counters["ratio_vs_malloc"] = dEngine / dLibc;
  a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * int64_t(dOperations));
}

}  // namespace

BENCHMARK(BM_HeapContention)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
