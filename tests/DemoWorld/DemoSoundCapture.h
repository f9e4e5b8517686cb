// The sound layer's copy of a run's mix ("VORLEN_SOUND_CAPTURE"), read back
// for the tests that listen to the demo world.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace demorun {

constexpr int kCaptureRate = 44100;

// The mix as mono samples (left and right averaged); empty when the file is
// not a capture.
std::vector<float> ReadSoundCapture(const std::string& a_rPath);

// The power of one frequency in a window of samples (Goertzel).
double SoundGoertzel(const float* a_pSamples, size_t a_uiCount, double a_dHz);

// A tenth of a second of the mix.
constexpr size_t kSoundWindow = 4410;

// The tenths of a second from a_uiFrom on where a tone is clearly heard and
// stands well above the frequencies beside it (the other sounds lie further
// off).
int SoundHeardWindows(const std::vector<float>& a_rMix, size_t a_uiFrom, double a_dHz);
// The first of those tenths (counted from a_uiFrom); -1 when there is none.
int SoundFirstHeardWindow(const std::vector<float>& a_rMix, size_t a_uiFrom, double a_dHz);

}  // namespace demorun
