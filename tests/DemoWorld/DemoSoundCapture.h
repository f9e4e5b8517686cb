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

}  // namespace demorun
