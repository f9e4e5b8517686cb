// The demo world heard: the game runs with SDL's dummy audio driver and the
// sound layer's copy of its mix, which a Goertzel filter searches for the
// tones of the birds by the barn, of the player's footsteps and of the
// voice-over line its walk begins with; with "-mute"
// no device opens and every cue but the endless ambient loops ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DemoWorld/DemoRunSupport.h"
#include "DemoWorld/DemoSoundCapture.h"
#include "DemoWorld/DemoSound.h"
#include "DemoWorld/DemoVoiceMovies.h"

namespace demorun_sound {

using namespace demorun;

constexpr int kSoundRate = kCaptureRate;
// The sound layer mixes in blocks of this many samples.
constexpr size_t kSoundMixBlock = 1024;

// The walk east from the start past the barn, 2 s to 8 s, and two quiet
// seconds after.
const std::vector<std::string> kSoundWalk = {"-simstate", "-devkeys", "W:2-8"};
constexpr int kSoundFrames = 300;
// The silent output advances by the real clock, which the fixed frame time
// outruns: the muted run stays quiet long enough for the last footsteps to
// end.
constexpr int kMutedFrames = 900;

bool LogHas(const RunResult& a_rRun, const std::string& a_rText)
{
  return a_rRun.oLog.find(a_rText) != std::string::npos;
}

TEST(DemoWorldPlay, TheRunIsSilentUntilItsFirstCueAndHoldsTheBirdsAndTheFootsteps)
{
  DemoFolder oFolder;
  const std::string oCapture = oFolder.Path() + "/mix.wav";
  // The device mixes in real time while the recording back end outruns it:
  // the frames are capped at the fixed frame time's rate, so that the
  // capture holds the walk.
  std::vector<std::string> aArguments = kSoundWalk;
  aArguments.insert(aArguments.end(), {"+set", "game.fps_limit", "30"});
  const RunResult oRun =
      oFolder.Run(aArguments, kSoundFrames, Backend::Record, kRunTimeOutSeconds, {"SDL_AUDIODRIVER=dummy", "VORLEN_SOUND_CAPTURE=" + oCapture});
  ASSERT_TRUE(oRun.oProcess.m_bExited && oRun.oProcess.m_iExitCode == 0) << oRun.oProcess.m_oOutput;
  for (const std::string& rProblem : oRun.Problems()) ADD_FAILURE() << rProblem;
  EXPECT_TRUE(LogHas(oRun, "[sound] output 2 (device)")) << oRun.oLog;

  const std::vector<float> aMix = ReadSoundCapture(oCapture);
  ASSERT_GT(aMix.size(), kSoundRate / 2) << "the capture holds half a second at least";
  size_t uiFirstSound = 0;
  while (uiFirstSound < aMix.size() && aMix[uiFirstSound] == 0.0f) uiFirstSound++;
  ASSERT_LT(uiFirstSound, aMix.size()) << "nothing was heard";
  // Start-up and loading play nothing: whole mixing blocks of silence come
  // first (how many depends on how fast the machine loads the farm).
  EXPECT_GE(uiFirstSound, kSoundMixBlock);

  EXPECT_GE(SoundHeardWindows(aMix, uiFirstSound, demoworld::sounds::kBirdsHz), 2) << "the birds by the barn";
  // The player's steps once it walks (and runs) east.
  EXPECT_GE(SoundHeardWindows(aMix, uiFirstSound, demoworld::sounds::kFootstepHz), 2) << "the player's footsteps";
  // The voice-over line the walk's breakpoint plays as it begins.
  EXPECT_GE(SoundHeardWindows(aMix, uiFirstSound, demoworld::voicemovies::kWalkLineHz), 2) << "the walk's voice-over line";
}

TEST(DemoWorldPlay, MutedNoDeviceOpensAndEveryCueEnds)
{
  DemoFolder oFolder;
  std::vector<std::string> aArguments = kSoundWalk;
  aArguments.push_back("-mute");
  const RunResult oRun = oFolder.Run(aArguments, kMutedFrames, Backend::Record, kRunTimeOutSeconds, {"SDL_AUDIODRIVER=dummy"});
  ASSERT_TRUE(oRun.oProcess.m_bExited && oRun.oProcess.m_iExitCode == 0) << oRun.oProcess.m_oOutput;
  for (const std::string& rProblem : oRun.Problems()) ADD_FAILURE() << rProblem;
  EXPECT_TRUE(LogHas(oRun, "[sound] output 0 (silent)")) << oRun.oLog;
  EXPECT_FALSE(LogHas(oRun, "(device)"));
  // The birds' loop by the barn plays on; nothing else.
  EXPECT_TRUE(LogHas(oRun, "[sound] 1 cues in use at the end, 1 of them endless")) << oRun.oLog;
}

}  // namespace demorun_sound
