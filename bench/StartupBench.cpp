// Start-up of the whole game: the pastrel executable started with no data,
// run for one frame and shut down (PASTREL_CLOSE_AFTER_FRAMES=1, SDL's dummy
// video driver), timed from outside from its start to its exit. Each
// iteration runs it twice in turn: with the Direct3D 8 layer's row clear (the
// time reported) and with its pixel-by-pixel clear (the old clear, selected by
// D3D8_CLEAR_PIXEL_BY_PIXEL=1). Counters, medians over the iterations:
//   ms_row_clear, ms_pixel_clear  whole-process milliseconds
//   ratio_vs_pixel_clear          row-clear run over the pixel-clear run of
//                                 the same pair (below 1: faster)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// An empty folder to run in, so that the game finds no data; removed with
// the logs the runs leave in it at the end.
const std::string& RunFolder()
{
  static const std::string s_oFolder = [] {
    char szTemplate[] = "/tmp/pastrel-startup-XXXXXX";
    const char* szFolder = mkdtemp(szTemplate);
    return std::string(szFolder ? szFolder : "");
  }();
  return s_oFolder;
}

// Seconds from the start of the process to its exit; negative when it could
// not be started or did not exit cleanly.
double RunGame(bool a_bPixelByPixel)
{
  if (RunFolder().empty()) return -1.0;
  std::vector<std::string> oEnvironment;
  for (char** ppVariable = environ; *ppVariable; ++ppVariable)
  {
    const std::string oVariable = *ppVariable;
    if (oVariable.rfind("D3D8_CLEAR_PIXEL_BY_PIXEL=", 0) == 0 || oVariable.rfind("PASTREL_CLOSE_AFTER_FRAMES=", 0) == 0 ||
        oVariable.rfind("SDL_VIDEODRIVER=", 0) == 0)
      continue;
    oEnvironment.push_back(oVariable);
  }
  oEnvironment.push_back("PASTREL_CLOSE_AFTER_FRAMES=1");
  oEnvironment.push_back("SDL_VIDEODRIVER=dummy");
  if (a_bPixelByPixel) oEnvironment.push_back("D3D8_CLEAR_PIXEL_BY_PIXEL=1");
  std::vector<char*> oPointers;
  for (std::string& rVariable : oEnvironment) oPointers.push_back(rVariable.data());
  oPointers.push_back(nullptr);

  posix_spawn_file_actions_t oActions;
  posix_spawn_file_actions_init(&oActions);
  posix_spawn_file_actions_addopen(&oActions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&oActions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&oActions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&oActions, RunFolder().c_str());
  char szProgram[] = PASTREL_EXECUTABLE;
  char* apArguments[] = {szProgram, nullptr};

  const auto oStart = std::chrono::steady_clock::now();
  pid_t iChild = 0;
  const int iError = posix_spawn(&iChild, szProgram, &oActions, nullptr, apArguments, oPointers.data());
  posix_spawn_file_actions_destroy(&oActions);
  if (iError != 0) return -1.0;
  int iStatus = 0;
  if (waitpid(iChild, &iStatus, 0) != iChild) return -1.0;
  const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - oStart).count();
  return WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0 ? dSeconds : -1.0;
}

double Median(std::vector<double> a_oValues)
{
  if (a_oValues.empty()) return 0.0;
  std::sort(a_oValues.begin(), a_oValues.end());
  const size_t uiMiddle = a_oValues.size() / 2;
  return a_oValues.size() % 2 ? a_oValues[uiMiddle] : (a_oValues[uiMiddle - 1] + a_oValues[uiMiddle]) / 2.0;
}

void BM_PastrelStartup(benchmark::State& a_rState)
{
  // One run of each that is not counted: the first start reads the files cold.
  RunGame(false);
  RunGame(true);
  std::vector<double> oRow, oPixel, oRatio;
  for (auto _ : a_rState)
  {
    const double dRow = RunGame(false);
    const double dPixel = RunGame(true);
    if (dRow <= 0.0 || dPixel <= 0.0)
    {
      a_rState.SkipWithError("the game did not run to a clean exit");
      break;
    }
    a_rState.SetIterationTime(dRow);
    oRow.push_back(dRow);
    oPixel.push_back(dPixel);
    oRatio.push_back(dRow / dPixel);
  }
  a_rState.counters["ms_row_clear"] = Median(oRow) * 1e3;
  a_rState.counters["ms_pixel_clear"] = Median(oPixel) * 1e3;
  a_rState.counters["ratio_vs_pixel_clear"] = Median(oRatio);
  std::error_code oError;
  if (!RunFolder().empty()) std::filesystem::remove_all(RunFolder(), oError);
}

}  // namespace

BENCHMARK(BM_PastrelStartup)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
