// TString8 against std::string doing the same work: appending short chunks
// one at a time, and formatting a line. Both take their memory from the
// engine heap (the global allocation operators are the engine's), so the
// ratio counters (TString8 time over std::string time, below 1: faster)
// compare the string code itself.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "Vorlen/TString8.h"

using Vorlen::TString8;

namespace {

// Times four workloads, each a function that returns its own seconds as measured by Seconds, and
// hands those to Google Benchmark as manual time. The std::string benchmarks report one workload
// alone, while the TString8 ones go through RunPair, which runs both sides in each iteration and
// reports the TString8 time plus the ratio. Every registration therefore needs UseManualTime.
constexpr int kChunks = 256;
constexpr int kRepeats = 64;
constexpr int kLines = 4096;
const char* const kChunk = "chunk-8 ";

template <typename Work>
double Seconds(Work a_fWork)
{
  auto oStart = std::chrono::steady_clock::now();
  a_fWork();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - oStart).count();
}

double AppendTString8()
{
  return Seconds([] {
    for (int r = 0; r < kRepeats; r++)
    {
      // A new string per repeat, so growth from empty is part of the timing: 256 chunks of 8
      // characters make 2,048 characters, 64 times over.
      TString8 oString;
      for (int i = 0; i < kChunks; i++) oString += kChunk;
      benchmark::DoNotOptimize(oString.GetString());
    }
  });
}

double AppendStdString()
{
  return Seconds([] {
    for (int r = 0; r < kRepeats; r++)
    {
      std::string oString;
      for (int i = 0; i < kChunks; i++) oString += kChunk;
      benchmark::DoNotOptimize(oString.data());
    }
  });
}

double FormatTString8()
{
  return Seconds([] {
    TString8 oString;
    for (int i = 0; i < kLines; i++)
    {
      // The product wraps modulo 2^32, so the hex field varies widely between lines: i = 1 gives
      // 9e3779b1, i = 2 gives 3c6ef362.
      oString.Format("%s %d: %08x %.3f", "line", i, unsigned(i * 2654435761u), i * 0.25);
      benchmark::DoNotOptimize(oString.GetString());
    }
  });
}

double FormatStdString()
{
  return Seconds([] {
    std::string oString;
    for (int i = 0; i < kLines; i++)
    {
      // Ample for the longest line, 28 characters at i = 4095, where the last field is 1023.750,
      // so snprintf cuts nothing off.
      char aBuffer[1024];
      snprintf(aBuffer, sizeof(aBuffer), "%s %d: %08x %.3f", "line", i, unsigned(i * 2654435761u), i * 0.25);
      oString.assign(aBuffer);
      benchmark::DoNotOptimize(oString.data());
    }
  });
}

template <double (*Engine)(), double (*Standard)()>
void RunPair(benchmark::State& a_rState, int64_t a_iItems)
{
  double dEngine = 0, dStandard = 0;
  for (auto _ : a_rState)
  {
    // Only the engine's run becomes the iteration time; the standard run after it feeds nothing
    // but the ratio.
    double dRun = Engine();
    a_rState.SetIterationTime(dRun);
    dEngine += dRun;
    dStandard += Standard();
  }
  // A ratio of sums, not a mean of ratios: 2 ms and 4 ms against 4 ms and 4 ms gives 0.75.
  a_rState.counters["ratio_vs_std_string"] = dEngine / dStandard;
  a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * a_iItems);
}

void BM_TString8Append(benchmark::State& a_rState)
{
  RunPair<AppendTString8, AppendStdString>(a_rState, int64_t(kChunks) * kRepeats);
}

void BM_StdStringAppend(benchmark::State& a_rState)
{
  for (auto _ : a_rState) a_rState.SetIterationTime(AppendStdString());
  a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * kChunks * kRepeats);
}

void BM_TString8Format(benchmark::State& a_rState)
{
  RunPair<FormatTString8, FormatStdString>(a_rState, kLines);
}

void BM_StdStringFormat(benchmark::State& a_rState)
{
  for (auto _ : a_rState) a_rState.SetIterationTime(FormatStdString());
  a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * kLines);
}

}  // namespace

BENCHMARK(BM_StdStringAppend)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TString8Append)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StdStringFormat)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TString8Format)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
