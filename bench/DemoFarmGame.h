// The whole game on the demo world's data (written by the generator into a
// temporary folder once), for the benchmarks that measure the playing game.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "AApplication.h"
#include "DemoWorld/DemoWorld.h"
#include "GameInterface/Stack/AGameState.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "Vorlen/TSystemManager.h"
#include "Win32/Win32Layer.h"

namespace demofarm {

// The demo world's folder; empty when it could not be written.
inline const std::string& GameFolder()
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

inline double ThreadSeconds()
{
  timespec oTime;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &oTime);
  return double(oTime.tv_sec) + double(oTime.tv_nsec) * 1e-9;
}

inline bool IsPlaying()
{
  AGameStateController* pController = AGameStateController::GetSingleton();
  AGameState* pState = pController ? pController->GetCurrentState() : nullptr;
  return pState && strcmp(pState->GetClass()->GetName(), "ASimState") == 0;
}

// The game started in the folder at a fixed frame time with the command
// line, run until the play state is up; 0, or the step that failed.
inline int StartPlaying(bool a_bOpenGL, const char* a_szCommandLine, int a_iMaxLoadFrames)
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

  Win32Layer::SetCommandLine(a_szCommandLine);
  AApplication::InitialiseEngine(GetCommandLineA());
  static char s_szProgram[] = "pastrel";
  static char* s_apArgv[] = {s_szProgram, nullptr};
  if (!g_oTheApp.Create("bench", 1, s_apArgv)) return 2;
  for (int iFrame = 0; iFrame < a_iMaxLoadFrames && !IsPlaying(); iFrame++) Vorlen::g_oSystemManager.Update();
  return IsPlaying() ? 0 : 3;
}

}  // namespace demofarm
