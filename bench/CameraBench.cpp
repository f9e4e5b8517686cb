// The chase camera's update on the demo farm: the whole game on the demo
// world's data (recording back end), started with "-simstate"; once the play
// state is up, ten chickens stand on a ring of radius 3 round the player and
// 30 frames have passed, the chase helper following the player is updated
// 2,000 times at 1/30 s, its bearing turning so that every update sweeps,
// checks the default pitch and looks for characters in the view. Then the
// framing helper keeps eight points round the player in view (the camera
// looking down at 45 degrees), updated 2,000 times. Counter: us_per_update,
// the CPU microseconds of one update.
#include <benchmark/benchmark.h>

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Cameras/AMultiCameraHelper.h"
#include "Cameras/AGTAStyleCameraHelper.h"
#include "DemoFarmGame.h"
#include "Math/TMath.h"
#include "Units/Core/AUnitManager.h"
#include "UnitMovement/Steering/ASteer.h"

namespace {

constexpr int kCameraMaxLoadFrames = 600;
constexpr int kCameraUpdates = 2000;
constexpr int kCameraCharacters = 10;

// Chickens on a ring round the unit; how many were spawned.
int CameraSpawnRing(AUnit* a_pCentre)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnitType* pType = pUnits ? pUnits->FindUnitType("chicken") : nullptr;
  if (!pType || !a_pCentre->GetSteer()) return 0;
  Vorlen::TVector4 vCentre;
  a_pCentre->GetSteer()->GetPosition(vCentre);
  int iSpawned = 0;
  for (int i = 0; i < kCameraCharacters; i++)
  {
    const float fAngle = float(i) * 6.2831855f / float(kCameraCharacters);
    const Vorlen::TVector4 vDirection(Vorlen::TMath::Cos(fAngle), 0.0f, Vorlen::TMath::Sin(fAngle), 0.0f);
    const Vorlen::TVector4 vAt(vCentre.x + vDirection.x * 3.0f, vCentre.y, vCentre.z + vDirection.z * 3.0f, 1.0f);
    if (pUnits->SpawnUnitAt(pType, vAt, vDirection)) iSpawned++;
  }
  return iSpawned;
}

// The farm game, started once for both benchmarks.
bool CameraGamePlaying()
{
  static const bool s_bPlaying =
      !demofarm::GameFolder().empty() && demofarm::StartPlaying(false, "pastrel -noassertdialog -simstate", kCameraMaxLoadFrames) == 0;
  return s_bPlaying;
}

void BM_ChaseUpdate(benchmark::State& a_rState)
{
  if (!CameraGamePlaying())
  {
    a_rState.SkipWithError("the game did not reach the play state");
    return;
  }
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  auto* pChase = static_cast<AGTAStyleCameraHelper*>(pCameras->GetSplitscreenCameraHelper(ACameraManager::SPLITSCREENHELPER_GTASTYLE));
  if (!pChase->GetTargetUnit() || pCameras->GetCurrentCameraHelper() != pChase)
  {
    a_rState.SkipWithError("the chase camera does not follow the player");
    return;
  }
  if (CameraSpawnRing(pChase->GetTargetUnit()) != kCameraCharacters)
  {
    a_rState.SkipWithError("the chickens were not spawned");
    return;
  }
  for (int i = 0; i < 30; i++) Vorlen::g_oSystemManager.Update();
  double dSeconds = 0.0;
  for (auto _ : a_rState)
  {
    const double dStart = demofarm::ThreadSeconds();
    for (int i = 0; i < kCameraUpdates; i++)
    {
      pChase->ProcessCommand(AInputCommand_RotateCameraCW, nullptr);
      pChase->Update(0.033333335f);
    }
    dSeconds += demofarm::ThreadSeconds() - dStart;
  }
  a_rState.counters["us_per_update"] = dSeconds / double(a_rState.iterations() * kCameraUpdates) * 1e6;
}

BENCHMARK(BM_ChaseUpdate)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FramingUpdate(benchmark::State& a_rState)
{
  ACameraManager* pCameras = CameraGamePlaying() ? ACameraManager::GetSingleton() : nullptr;
  ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : nullptr;
  auto* pChase = pCameras ? pCameras->GetSplitscreenCameraHelper(ACameraManager::SPLITSCREENHELPER_GTASTYLE) : nullptr;
  AUnit* pPlayer = pChase ? pChase->GetTargetUnit() : nullptr;
  if (!pCamera || !pPlayer || !pPlayer->GetSteer())
  {
    a_rState.SkipWithError("no camera or player");
    return;
  }
  Vorlen::TVector4 vCentre;
  pPlayer->GetSteer()->GetPosition(vCentre);
  Vorlen::TVector4 vDown(0.0f, 1.0f, 1.0f, 0.0f);
  vDown.Normalise();
  pCamera->LookAtDirection(vDown);
  auto* pFraming = static_cast<AMultiCameraHelper*>(pCameras->GetCameraHelper(ACameraManager::CAMERAHELPER_MULTI));
  pCameras->SetCameraHelper(pFraming);
  for (int i = 0; i < 8; i++)
  {
    const float fAngle = float(i) * 0.7853982f;
    pFraming->AddPoint(Vorlen::TVector4(vCentre.x + 6.0f * Vorlen::TMath::Cos(fAngle), vCentre.y, vCentre.z + 6.0f * Vorlen::TMath::Sin(fAngle), 1.0f),
                       i >= 6);
  }
  double dSeconds = 0.0;
  for (auto _ : a_rState)
  {
    const double dStart = demofarm::ThreadSeconds();
    for (int i = 0; i < kCameraUpdates; i++) pFraming->Update(0.033333335f);
    dSeconds += demofarm::ThreadSeconds() - dStart;
  }
  a_rState.counters["us_per_update"] = dSeconds / double(a_rState.iterations() * kCameraUpdates) * 1e6;
}

BENCHMARK(BM_FramingUpdate)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
