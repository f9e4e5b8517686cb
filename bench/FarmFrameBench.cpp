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
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "AApplication.h"
#include "DemoWorld/DemoWorld.h"
#include "GameInterface/AGameState.h"
#include "GameInterface/AGameStateController.h"
#include "Render/ARenderer.h"
#include "Vorlen/TSystemManager.h"
#include "Win32/Win32Layer.h"

namespace {

constexpr int kWarmUpFrames = 30;
constexpr int kMeasuredFrames = 300;
constexpr int kMaxLoadFrames = 600;

// The demo world, written once.
const std::string& GameFolder()
{
  static const std::string s_oFolder = [] {
    char szTemplate[] = "/tmp/pastrel-farm-XXXXXX";
    const char* szFolder = mkdtemp(szTemplate);
    std::string oError;
    if (!szFolder || !demoworld::WriteFolder(demoworld::Build(), szFolder, oError)) return std::string();
    return std::string(szFolder);
  }();
  return s_oFolder;
}

double ThreadSeconds()
{
  timespec oTime;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &oTime);
  return double(oTime.tv_sec) + double(oTime.tv_nsec) * 1e-9;
}

bool IsPlaying()
{
  AGameStateController* pController = AGameStateController::GetSingleton();
  AGameState* pState = pController ? pController->GetCurrentState() : nullptr;
  return pState && strcmp(pState->GetClass()->GetName(), "ASimState") == 0;
}

// In the child: the game in the folder, its frames measured; "update render"
// in seconds per frame on the pipe.
int MeasureFrames(bool a_bOpenGL, int a_iPipe)
{
  if (chdir(GameFolder().c_str()) != 0) return 1;
  mkdir("runtime", 0700);
  const std::string oHere = GameFolder();
  setenv("XDG_RUNTIME_DIR", (oHere + "/runtime").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (oHere + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (oHere + "/data-home").c_str(), 1);
  setenv("PASTREL_FIXED_FRAME_TIME", "0.033333335", 1);
  setenv("PASTREL_RANDOM_SEED", "1", 1);
  setenv("SDL_VIDEODRIVER", a_bOpenGL ? "offscreen" : "dummy", 1);
  setenv("VORLEN_D3D8_BACKEND", a_bOpenGL ? "opengl" : "record", 1);
  unsetenv("PASTREL_CLOSE_AFTER_FRAMES");

  Win32Layer::SetCommandLine("pastrel -noassertdialog -simstate -devkeys W:1-40");
  AApplication::InitialiseEngine(GetCommandLineA());
  static char s_szProgram[] = "pastrel";
  static char* s_apArgv[] = {s_szProgram, nullptr};
  if (!g_oTheApp.Create("bench", 1, s_apArgv)) return 2;
  int iFrame = 0;
  for (; iFrame < kMaxLoadFrames && !IsPlaying(); iFrame++) Vorlen::g_oSystemManager.Update();
  if (!IsPlaying()) return 3;
  for (int i = 0; i < kWarmUpFrames; i++) Vorlen::g_oSystemManager.Update();

  // The renderer leaves the task tree and is updated on its own.
  ARenderer* pRenderer = ARenderer::GetSingleton();
  if (!pRenderer) return 4;
  pRenderer->Activate(TFALSE);
  double dUpdate = 0.0, dRender = 0.0;
  for (int i = 0; i < kMeasuredFrames; i++)
  {
    const double dStart = ThreadSeconds();
    Vorlen::g_oSystemManager.Update();
    const double dUpdated = ThreadSeconds();
    pRenderer->OnUpdate(0.033333335f);
    dUpdate += dUpdated - dStart;
    dRender += ThreadSeconds() - dUpdated;
  }
  pRenderer->Activate(TTRUE);
  char szResult[64];
  const int iLength = snprintf(szResult, sizeof(szResult), "%.9f %.9f", dUpdate / kMeasuredFrames, dRender / kMeasuredFrames);
  if (write(a_iPipe, szResult, size_t(iLength)) != iLength) return 5;
  AApplication::Shutdown();
  return 0;
}

void BM_FarmFrame(benchmark::State& a_rState, bool a_bOpenGL)
{
  if (GameFolder().empty())
  {
    a_rState.SkipWithError("the demo world could not be written");
    return;
  }
  double dUpdate = 0.0, dRender = 0.0;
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
    char szResult[64] = {};
    const ssize_t iRead = read(aiPipe[0], szResult, sizeof(szResult) - 1);
    close(aiPipe[0]);
    int iStatus = 0;
    waitpid(iChild, &iStatus, 0);
    double dFrameUpdate = 0.0, dFrameRender = 0.0;
    if (iRead <= 0 || sscanf(szResult, "%lf %lf", &dFrameUpdate, &dFrameRender) != 2)
    {
      a_rState.SkipWithError(("the game did not run its frames (exit " + std::to_string(WEXITSTATUS(iStatus)) + ")").c_str());
      return;
    }
    dUpdate += dFrameUpdate;
    dRender += dFrameRender;
    iRuns++;
  }
  if (iRuns == 0) return;
  a_rState.counters["update_ms"] = dUpdate / iRuns * 1000.0;
  a_rState.counters["renderer_ms"] = dRender / iRuns * 1000.0;
}

BENCHMARK_CAPTURE(BM_FarmFrame, recording, false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FarmFrame, opengl, true)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
