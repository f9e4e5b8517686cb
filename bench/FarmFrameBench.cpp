// Frames of the demo farm: the whole game on the demo world's data (written
// by the generator into a temporary folder), started with "-simstate" and
// the player walking east, every unit of the farm active (the player, the
// cow, the chickens, the farmhand). Once the play state is up and 30 frames
// have passed, 300 frames of 1/30 s are measured: the CPU time of the
// frame's task tree without the renderer (the game's update) and of the
// renderer task (the late unit update, the scene traversal and the drawing
// through the Direct3D 8 layer), each in its own child process (the engine
// belongs to the process), once with the recording back end and once with
// OpenGL (SDL's off-screen driver, Mesa's software renderer). Counters, in
// milliseconds per frame:
//   update_ms    the game's update
//   renderer_ms  the renderer task
//   play_state_ms the play state's own update with the HUD's (measured
//                 after the frames, 300 more calls of both)
//   play_state_share  its share of the game's update
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "DemoFarmGame.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Play/ASimState.h"
#include "HUD/AHudManager.h"
#include "Render/ARenderer.h"

namespace {

constexpr int kWarmUpFrames = 30;
constexpr int kMeasuredFrames = 300;
constexpr int kMaxLoadFrames = 600;

// In the child: the game in the folder, its frames measured; "update render"
// in seconds per frame on the pipe.
int MeasureFrames(bool a_bOpenGL, int a_iPipe)
{
  if (const int iFailed = demofarm::StartPlaying(a_bOpenGL, "pastrel -noassertdialog -simstate -devkeys W:1-40", kMaxLoadFrames)) return iFailed;
  for (int i = 0; i < kWarmUpFrames; i++) Vorlen::g_oSystemManager.Update();

  // The renderer leaves the task tree and is updated on its own.
  ARenderer* pRenderer = ARenderer::GetSingleton();
  if (!pRenderer) return 4;
  pRenderer->Activate(TFALSE);
  double dUpdate = 0.0, dRender = 0.0;
  for (int i = 0; i < kMeasuredFrames; i++)
  {
    const double dStart = demofarm::ThreadSeconds();
    Vorlen::g_oSystemManager.Update();
    const double dUpdated = demofarm::ThreadSeconds();
    pRenderer->OnUpdate(0.033333335f);
    dUpdate += dUpdated - dStart;
    dRender += demofarm::ThreadSeconds() - dUpdated;
  }
  pRenderer->Activate(TTRUE);
  // The play state's update and the HUD's, on their own.
  AGameStateController* pStates = AGameStateController::GetSingleton();
  AGameState* pSim = pStates ? pStates->FindGameStateOnStack(Vorlen::TPString8("ASimState")) : TNULL;
  AHudManager* pHud = AHudManager::GetSingleton();
  double dPlayState = 0.0;
  for (int i = 0; pSim && i < kMeasuredFrames; i++)
  {
    const double dStart = demofarm::ThreadSeconds();
    pSim->OnUpdate(0.033333335f);
    if (pHud) pHud->OnUpdate(0.033333335f);
    dPlayState += demofarm::ThreadSeconds() - dStart;
  }
  char szResult[96];
  const int iLength = snprintf(szResult, sizeof(szResult), "%.9f %.9f %.9f", dUpdate / kMeasuredFrames, dRender / kMeasuredFrames,
                               dPlayState / kMeasuredFrames);
  if (write(a_iPipe, szResult, size_t(iLength)) != iLength) return 5;
  AApplication::Shutdown();
  return 0;
}

void BM_FarmFrame(benchmark::State& a_rState, bool a_bOpenGL)
{
  if (demofarm::GameFolder().empty())
  {
    a_rState.SkipWithError("the demo world could not be written");
    return;
  }
  double dUpdate = 0.0, dRender = 0.0, dPlayState = 0.0;
  int iRuns = 0;
  for (auto _ : a_rState)
  {
    int aiPipe[2];
    if (pipe(aiPipe) != 0) break;
    fflush(stdout);
    const pid_t iChild = fork();
    if (iChild == 0)
    {
      close(aiPipe[0]);
      // The game's own output goes nowhere.
      freopen("/dev/null", "w", stdout);
      _exit(MeasureFrames(a_bOpenGL, aiPipe[1]));
    }
    close(aiPipe[1]);
    char szResult[96] = {};
    const ssize_t iRead = read(aiPipe[0], szResult, sizeof(szResult) - 1);
    close(aiPipe[0]);
    int iStatus = 0;
    waitpid(iChild, &iStatus, 0);
    double dFrameUpdate = 0.0, dFrameRender = 0.0, dFramePlayState = 0.0;
    if (iRead <= 0 || sscanf(szResult, "%lf %lf %lf", &dFrameUpdate, &dFrameRender, &dFramePlayState) != 3)
    {
      a_rState.SkipWithError(("the game did not run its frames (exit " + std::to_string(WEXITSTATUS(iStatus)) + ")").c_str());
      return;
    }
    dUpdate += dFrameUpdate;
    dRender += dFrameRender;
    dPlayState += dFramePlayState;
    iRuns++;
  }
  if (iRuns == 0) return;
  a_rState.counters["update_ms"] = dUpdate / iRuns * 1000.0;
  a_rState.counters["renderer_ms"] = dRender / iRuns * 1000.0;
  a_rState.counters["play_state_ms"] = dPlayState / iRuns * 1000.0;
  a_rState.counters["play_state_share"] = dUpdate > 0.0 ? dPlayState / dUpdate : 0.0;
}

BENCHMARK_CAPTURE(BM_FarmFrame, recording, false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FarmFrame, opengl, true)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
