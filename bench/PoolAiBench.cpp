// The pool computer's shot search: APoolPlayerAi::ComputeShot on the break
// (fifteen racked balls, the cue ball behind the white spot) and on a
// frame half played (seven balls spread over the table), six pockets of
// 0.15, no cushions in the way. Counter: ms_per_shot.
#include <benchmark/benchmark.h>

#include <chrono>

#include "MiniGame/Pool/APoolGame.h"
#include "MiniGame/Pool/APoolPlayerAi.h"

namespace {

using Vorlen::TVector4;

struct PoolBenchTable
{
  PoolBenchTable()
  {
    const float afPockets[6][2] = {{-0.6f, -1.2f}, {0.6f, -1.2f}, {-0.62f, 0.0f}, {0.62f, 0.0f}, {-0.6f, 1.2f}, {0.6f, 1.2f}};
    for (int i = 0; i < 6; i++) m_avPockets[i] = TVector4(afPockets[i][0], 0.0f, afPockets[i][1], 1.0f);
    TVector4 avRack[APoolGame::NUM_BALLS];
    APoolRules::RackPositions(TVector4(0.0f, 0.0f, 0.6f, 1.0f), TVector4(0.0f, 0.0f, -0.6f, 1.0f), TVector4(0.0f, 0.0f, 1.0f, 0.0f), avRack);
    for (int i = 0; i < APoolGame::NUM_BALLS; i++)
    {
      m_aBalls[i].m_vPosition = m_aBalls[i].m_vStartPosition = avRack[i];
      m_aBalls[i].m_iKind = i == 0 ? 0 : i == 8 ? 1 : i < 8 ? 2 : 3;
    }
    m_oAi.SetBalls(APoolGame::NUM_BALLS, m_aBalls, 0.045f);
    m_oAi.SetPockets(6, m_avPockets, 0.15f);
    m_oAi.SetMaxPower(15.0f);
    m_oAi.SetCueBalls(0, 8);
    m_oAi.SetTableAxis(TVector4(0.0f, 0.0f, 1.0f, 0.0f));
    m_oAi.SetDifficulty(4);
  }
  // Half the balls potted, the rest spread.
  void Spread()
  {
    for (int i = 1; i < APoolGame::NUM_BALLS; i++)
    {
      if (i % 2 == 0 && i != 8)
      {
        m_aBalls[i].m_iSteerState = 3;
        continue;
      }
      m_aBalls[i].m_vPosition = TVector4(-0.45f + 0.06f * float(i), 0.0f, -0.9f + 0.12f * float(i), 1.0f);
    }
    m_aBalls[0].m_vPosition = TVector4(0.1f, 0.0f, -0.2f, 1.0f);
  }

  APoolAiBall m_aBalls[APoolGame::NUM_BALLS];
  TVector4 m_avPockets[6];
  APoolPlayerAi m_oAi;
};

void PoolShot(benchmark::State& a_rState, bool a_bSpread)
{
  PoolBenchTable* pTable = new PoolBenchTable;
  if (a_bSpread) pTable->Spread();
  pTable->m_oAi.SetTargetKind(4);
  const auto oStart = std::chrono::steady_clock::now();
  for (auto _ : a_rState) benchmark::DoNotOptimize(pTable->m_oAi.ComputeShot(true));
  const double dMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - oStart).count();
  a_rState.counters["ms_per_shot"] = a_rState.iterations() ? dMs / double(a_rState.iterations()) : 0.0;
  delete pTable;
}

void PoolShotBreak(benchmark::State& a_rState)
{
  PoolShot(a_rState, false);
}

void PoolShotMidFrame(benchmark::State& a_rState)
{
  PoolShot(a_rState, true);
}

}  // namespace

BENCHMARK(PoolShotBreak)->Unit(benchmark::kMillisecond);
BENCHMARK(PoolShotMidFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
