// Opens a movie of the Bink stand-in, decodes each of its first frames and
// copies it into surfaces of every type, one smaller than the movie with
// guard bytes after it: a copy never writes past its surface.
#include <cstdlib>
#include <vector>

#include "Bink/Bink.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    const std::string oPath = fuzz::WriteFile("fuzz.bik", a_pData, a_uiSize);
    HBINK hBink = BinkOpen(oPath.c_str(), 0);
    if (!hBink) return;
    constexpr int kPitch = 48 * 4;
    constexpr uint32_t kRows = 24;
    constexpr size_t kGuard = 64;
    std::vector<uint8_t> aSurface(size_t(kPitch) * kRows + kGuard, 0xA5);
    double dKept = 0.0;
    for (uint32_t i = 0; i < hBink->Frames && i < 4; i++)
    {
      if (BinkWait(hBink) == 0 && BinkDoFrame(hBink) == 0)
        for (uint32_t uiType : {1u, 3u, 5u, 7u, 8u, 9u, 10u, 2u})
        {
          BinkCopyToBuffer(hBink, aSurface.data(), kPitch, kRows, i, i, uiType);
          dKept += aSurface[size_t(i) * kPitch];
        }
      BinkNextFrame(hBink);
    }
    for (size_t i = 0; i < kGuard; i++)
      if (aSurface[size_t(kPitch) * kRows + i] != 0xA5) abort();
    BinkPause(hBink, 1);
    BinkSetSoundOnOff(hBink, 0);
    BinkClose(hBink);
    fuzz::Keep(dKept);
  });
}
