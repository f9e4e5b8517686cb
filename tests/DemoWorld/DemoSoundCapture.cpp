#include "DemoWorld/DemoSoundCapture.h"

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
  if (aBytes.size() < 44 || std::string(aBytes.data(), 4) != "RIFF") return aMono;
  for (size_t i = 44; i + 4 <= aBytes.size(); i += 4)
  {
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
  return dPrevious * dPrevious + dBefore * dBefore - dCoefficient * dPrevious * dBefore;
}

}  // namespace demorun
