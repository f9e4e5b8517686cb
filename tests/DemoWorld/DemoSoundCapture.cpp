/*
 * Turns a recorded mix into mono samples and listens for a tone in it, window by window. The
 * samples keep their 16-bit scale, which the loudness floor relies on. Both searches share one
 * test, which weighs the tone's power against its neighbours' and that floor.
 */
#include "DemoWorld/DemoSoundCapture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace demorun {

std::vector<float> ReadSoundCapture(const std::string& a_rPath)
{
  std::ifstream oFile(a_rPath, std::ios::binary);
  const std::vector<char> aBytes((std::istreambuf_iterator<char>(oFile)), std::istreambuf_iterator<char>());
  std::vector<float> aMono;
  // Only the size and the first tag are checked; the samples are taken as 16-bit stereo from byte
  // 44.
  if (aBytes.size() < 44 || std::string(aBytes.data(), 4) != "RIFF") return aMono;
  for (size_t i = 44; i + 4 <= aBytes.size(); i += 4)
  {
    // Going through uint8_t stops a low byte of 0x80 or more from sign-extending over the high
    // one: 80 01 gives 384, not -128.
    const int16_t iLeft = int16_t(uint16_t(uint8_t(aBytes[i])) | uint16_t(uint8_t(aBytes[i + 1])) << 8);
    const int16_t iRight = int16_t(uint16_t(uint8_t(aBytes[i + 2])) | uint16_t(uint8_t(aBytes[i + 3])) << 8);
    aMono.push_back((float(iLeft) + float(iRight)) * 0.5f);
  }
  return aMono;
}

double SoundGoertzel(const float* a_pSamples, size_t a_uiCount, double a_dHz)
{
  const double dCoefficient = 2.0 * std::cos(2.0 * M_PI * a_dHz / kCaptureRate);
  double dPrevious = 0.0, dBefore = 0.0;
  for (size_t i = 0; i < a_uiCount; i++)
  {
    const double dNow = a_pSamples[i] + dCoefficient * dPrevious - dBefore;
    dBefore = dPrevious;
    dPrevious = dNow;
  }
  // The last two states suffice, whatever the tone's phase.
  return dPrevious * dPrevious + dBefore * dBefore - dCoefficient * dPrevious * dBefore;
}

namespace {

// Whether the tone is clearly heard in the window of the mix at a_uiAt.
bool SoundHeardAt(const std::vector<float>& a_rMix, size_t a_uiAt, double a_dHz)
{
  const float* pWindow = a_rMix.data() + a_uiAt;
  const double dTone = SoundGoertzel(pWindow, kSoundWindow, a_dHz);
  double dOthers = 0.0;
  for (double dHz : {a_dHz - 60.0, a_dHz + 60.0}) dOthers = std::max(dOthers, SoundGoertzel(pWindow, kSoundWindow, dHz));
  // A tone of amplitude A over the window gives about (N * A / 2)^2; the
  // birds fade in over seconds, and the game may run ahead of the mix.
  const double dHeard = std::pow(kSoundWindow * 100.0 / 2.0, 2.0);
  // The floor, amplitude 100, is 220500 squared; it rejects faint sounds that merely beat quiet
  // neighbours.
  return dTone > 10.0 * dOthers && dTone > dHeard;
}

}  // namespace

int SoundHeardWindows(const std::vector<float>& a_rMix, size_t a_uiFrom, double a_dHz)
{
  int iWindows = 0;
  for (size_t uiAt = a_uiFrom; uiAt + kSoundWindow <= a_rMix.size(); uiAt += kSoundWindow)
    if (SoundHeardAt(a_rMix, uiAt, a_dHz)) iWindows++;
  return iWindows;
}

int SoundFirstHeardWindow(const std::vector<float>& a_rMix, size_t a_uiFrom, double a_dHz)
{
  // Only whole windows count: from 1000, a hit at 9820 returns 2.
  for (size_t uiAt = a_uiFrom; uiAt + kSoundWindow <= a_rMix.size(); uiAt += kSoundWindow)
    if (SoundHeardAt(a_rMix, uiAt, a_dHz)) return int((uiAt - a_uiFrom) / kSoundWindow);
  return -1;
}

}  // namespace demorun
