// Controls of the FMOD stand-in that FMOD has no equivalent for.
//
// Output: FSOUND_Init opens SDL2 audio at 44,100 Hz stereo (output type 2);
// after FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND), or when no audio device
// opens, the output is silent (type 0) and the mixer is advanced by the
// monotonic clock at every FSOUND_Update, so sounds still end. After
// SetSilentOutputStep it is advanced by that fixed time at every update
// instead, so that a program that updates once a frame of a fixed time
// hears the same at every run.
//
// Scripted mode (tests): nothing of SDL is touched; the mixer advances only
// through Mix, every call is recorded, and files can be given scripted open
// states.
//
// The environment variable VORLEN_SOUND_CAPTURE names a WAV file that
// receives a copy of everything mixed from FSOUND_Init to FSOUND_Close.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace FMODLayer {

constexpr int OUTPUT_RATE = 44100;

// Switching resets the layer (closes it, forgets scripts and the record).
void SetScripted(bool a_bScripted);
bool IsScripted();

// Mixes a_iFrames stereo frames (the clock of scripted mode) and appends
// them, interleaved left and right, to a_pOut when given.
void Mix(int a_iFrames, std::vector<int16_t>* a_pOut = nullptr);

// Every call made since the last ClearCalls, as "FSOUND_Init(44100,32,0)";
// recorded in scripted mode only.
const std::vector<std::string>& GetCalls();
void ClearCalls();
// The recorded calls whose text begins with a_rPrefix.
std::vector<std::string> FindCalls(const std::string& a_rPrefix);

// Opens of a native path ending with a_rSuffix (case folded) report
// FSOUND_OPEN_PENDING at a_iPendingPolls polls, then a_iFinalState (a
// failed state makes the module or stream hold nothing). Without a script a
// file reports pending once, then ready or failed by its content.
void ScriptOpenState(const std::string& a_rSuffix, int a_iPendingPolls, int a_iFinalState);

// The silent output's clock. With a_dSeconds above 0 every FSOUND_Update
// mixes that much time exactly, so that a program that updates once a frame
// at a fixed frame time hears the same however fast it runs; 0 (the
// default) follows the monotonic clock.
void SetSilentOutputStep(double a_dSeconds);

// Whether an audio device is open (output type 2).
bool IsDeviceOpen();
// Channels that hold a sound (playing or paused).
int GetNumActiveChannels();

}  // namespace FMODLayer
