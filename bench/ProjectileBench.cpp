// Live projectiles over the demo farm: the whole game on the demo world's
// data (recording back end), started with "-simstate". Once the play state
// is up, the main game's milk pool is made again with 325 projectiles, and
// in each round all 325 are launched from a grid over both terrain sections
// (x 4 to 156, z 4 to 76, 3 m above the ground), rising at 6 m/s and
// drifting at 3.6 m/s, then flown for 30 frames of 1/30 s by the projectile
// manager's update: each projectile tests its path against the units and
// the terrain every frame (none lands within the round), then all are taken
// back. Counters: us_per_update, the CPU microseconds of one update of all
// the projectiles; live, the projectiles still flying at the rounds' ends
// (325 when none hit a building on the way).
#include <benchmark/benchmark.h>

#include "DemoFarmGame.h"
#include "DemoWorld/DemoLayout.h"
#include "Units/Projectiles/AProjectile.h"
#include "Units/Projectiles/ASimpleProjectileManager.h"

namespace {

constexpr int kProjectileMaxLoadFrames = 600;
constexpr int kProjectileColumns = 25;
constexpr int kProjectileRows = 13;
constexpr int kProjectiles = kProjectileColumns * kProjectileRows;
constexpr int kFramesPerRound = 30;
constexpr int kRounds = 40;
constexpr float kFrameTime = 0.033333335f;

bool ProjectileGamePlaying()
{
  static const bool s_bPlaying =
      !demofarm::GameFolder().empty() && demofarm::StartPlaying(false, "pastrel -noassertdialog -simstate", kProjectileMaxLoadFrames) == 0;
  return s_bPlaying;
}

// Every projectile of the pool launched from its grid place; how many were.
int LaunchAll(ASimpleProjectileManager* a_pManager)
{
  int iLaunched = 0;
  const float fHeight = demoworld::layout::kGroundHeight + 3.0f;
  for (int i = 0; i < kProjectiles; i++)
  {
    AProjectile* pProjectile = a_pManager->AcquireProjectile(ASimpleProjectileManager::TYPE_SIM_MILK);
    if (!pProjectile) break;
    const float fX = 4.0f + 152.0f * float(i % kProjectileColumns) / float(kProjectileColumns - 1);
    const float fZ = 4.0f + 72.0f * float(i / kProjectileColumns) / float(kProjectileRows - 1);
    pProjectile->SetPosition(Vorlen::TVector4(fX, -fHeight, fZ, 1.0f));
    pProjectile->SetVelocity(Vorlen::TVector4(3.0f, -6.0f, 2.0f, 0.0f));
    iLaunched++;
  }
  return iLaunched;
}

void BM_ProjectileUpdate(benchmark::State& a_rState)
{
  ASimpleProjectileManager* pManager = ProjectileGamePlaying() ? ASimpleProjectileManager::GetSingleton() : nullptr;
  if (!pManager || !pManager->CreatePool(kProjectiles, ASimpleProjectileManager::TYPE_SIM_MILK))
  {
    a_rState.SkipWithError("the game did not reach the play state with its projectiles");
    return;
  }
  double dSeconds = 0.0;
  long lUpdates = 0;
  long lLiveAtEnd = 0;
  for (auto _ : a_rState)
  {
    for (int iRound = 0; iRound < kRounds; iRound++)
    {
      if (LaunchAll(pManager) != kProjectiles)
      {
        a_rState.SkipWithError("the pool did not hand out every projectile");
        return;
      }
      const double dStart = demofarm::ThreadSeconds();
      for (int i = 0; i < kFramesPerRound; i++) pManager->OnUpdate(kFrameTime);
      dSeconds += demofarm::ThreadSeconds() - dStart;
      lUpdates += kFramesPerRound;
      lLiveAtEnd += pManager->CountLive(ASimpleProjectileManager::TYPE_SIM_MILK);
      for (int i = 0; i < kProjectiles; i++)
      {
        AProjectile* pProjectile = pManager->GetProjectile(ASimpleProjectileManager::TYPE_SIM_MILK, i);
        if (pProjectile && pProjectile->IsLive()) pManager->ReleaseProjectile(pProjectile);
      }
    }
  }
  a_rState.counters["us_per_update"] = lUpdates > 0 ? dSeconds / double(lUpdates) * 1e6 : 0.0;
  a_rState.counters["live"] = double(lLiveAtEnd) / double(a_rState.iterations() * kRounds);
}

BENCHMARK(BM_ProjectileUpdate)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
