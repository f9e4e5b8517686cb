// 4x4 matrix products per second: TMatrix44::Multiply against a plain scalar
// triple loop built with the same flags, over the same arrays of matrices.
// The ratio counter of the engine run is engine time over reference time on
// the same work (below 1: faster).
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "Math/TMatrix44.h"

using Vorlen::TMatrix44;

namespace {

constexpr int kCount = 1024;

struct Inputs
{
  std::vector<TMatrix44> oLeft, oRight, oOut;
};

Inputs& Data()
{
  static Inputs s_oInputs = [] {
    Inputs oInputs;
    std::mt19937 oRandom(1);
    std::uniform_real_distribution<float> oValue(-2.0f, 2.0f);
    auto fnRandom = [&] {
      TMatrix44 oMatrix;
      for (int i = 0; i < 16; i++) (&oMatrix.m_f11)[i] = oValue(oRandom);
      return oMatrix;
    };
    for (int i = 0; i < kCount; i++)
    {
      oInputs.oLeft.push_back(fnRandom());
      oInputs.oRight.push_back(fnRandom());
    }
    oInputs.oOut.resize(kCount);
    return oInputs;
  }();
  return s_oInputs;
}

// out = right x left as row-major arrays: right applied first, as Multiply.
void ReferenceMultiply(float* a_pfOut, const float* a_pfLeft, const float* a_pfRight)
{
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++)
    {
      float fSum = 0.0f;
      for (int k = 0; k < 4; k++) fSum += a_pfRight[i * 4 + k] * a_pfLeft[k * 4 + j];
      a_pfOut[i * 4 + j] = fSum;
    }
}

double RunEngine()
{
  Inputs& rData = Data();
  auto oStart = std::chrono::steady_clock::now();
  for (int i = 0; i < kCount; i++) rData.oOut[i].Multiply(rData.oLeft[i], rData.oRight[i]);
  benchmark::ClobberMemory();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - oStart).count();
}

double RunReference()
{
  Inputs& rData = Data();
  auto oStart = std::chrono::steady_clock::now();
  for (int i = 0; i < kCount; i++) ReferenceMultiply(&rData.oOut[i].m_f11, &rData.oLeft[i].m_f11, &rData.oRight[i].m_f11);
  benchmark::ClobberMemory();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - oStart).count();
}

void BM_MatrixMultiplyReference(benchmark::State& a_rState)
{
  for (auto _ : a_rState) a_rState.SetIterationTime(RunReference());
  a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * kCount);
}

void BM_TMatrix44Multiply(benchmark::State& a_rState)
{
  double dEngine = 0, dReference = 0;
  for (auto _ : a_rState)
  {
    double dRun = RunEngine();
    a_rState.SetIterationTime(dRun);
    dEngine += dRun;
    dReference += RunReference();
  }
  a_rState.counters["ratio_vs_reference"] = dEngine / dReference;
  a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * kCount);
}

}  // namespace

BENCHMARK(BM_MatrixMultiplyReference)->UseManualTime();
BENCHMARK(BM_TMatrix44Multiply)->UseManualTime();
BENCHMARK_MAIN();
