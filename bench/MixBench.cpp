// The sound layer's mixer: 10 s of 64 channels, half of them 3D around the
// listener, mixed in the layer's scripted mode (no device). Prints the share
// of real time the mix takes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FMOD/FMOD.h"
#include "FMOD/FMODLayer.h"
#include "Fixtures/FSBWriter.h"

namespace {

constexpr int kMixChannels = 64;
constexpr int kMixSeconds = 10;

// A container of 8 looping tones (22,050 and 44,100 Hz, mono and stereo).
std::string MixBenchContainer()
{
  using fixtures::FSBWriter;
  std::vector<FSBWriter::Entry> aTones;
  // Bit 0 of i picks the rate and bit 1 the channels, so tone 3 is 44,100 Hz stereo and tone 4 is
  // 22,050 Hz mono.
  for (int i = 0; i < 8; i++)
  {
    FSBWriter::Entry oTone = FSBWriter::Tone("tone" + std::to_string(i), 200.0f + 50.0f * float(i), (i & 1) ? 44100 : 22050, 1.0f);
    if (i & 2)
    {
      std::vector<int16_t> oStereo;
      // Interleaves each sample with its negative, so left and right differ and the data doubles
      // in length.
      for (int16_t iValue : oTone.oData) oStereo.insert(oStereo.end(), {iValue, int16_t(-iValue)});
      oTone.oData = oStereo;
      oTone.uiChannels = 2;
    }
    aTones.push_back(oTone);
  }
  const std::vector<uint8_t> oBytes = FSBWriter::Write(aTones);
  const std::string oPath = (std::filesystem::temp_directory_path() / "vorlen_mixbench.fsb").string();
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(oPath, std::ios::binary).write(reinterpret_cast<const char*>(oBytes.data()), std::streamsize(oBytes.size()));
  return oPath;
}

void BM_Mix64Channels(benchmark::State& a_rState)
{
  FMODLayer::SetScripted(true);
  FSOUND_Init(44100, kMixChannels, 0);
  const std::string oPath = MixBenchContainer();
  FMUSIC_MODULE* pModule = FMUSIC_LoadSongEx(oPath.c_str(), 0, 0, FSOUND_NONBLOCKING, nullptr, 0);
  // The load was started as non-blocking; the samples are fetched only once it is no longer
  // pending.
  while (FMUSIC_GetOpenState(pModule) == FSOUND_OPEN_PENDING)
  {
  }
  const float afListener[3] = {0.0f, 0.0f, 0.0f};
  FSOUND_3D_Listener_SetAttributes(afListener, nullptr, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f);
  for (int i = 0; i < kMixChannels; i++)
  {
    FSOUND_SAMPLE* pSample = FMUSIC_GetSample(pModule, i % 8);
    // Replaces only the loop bits of the mode and keeps the rest. Looping lets the one-second
    // tones last through all the mixed time.
    FSOUND_Sample_SetMode(pSample, (FSOUND_Sample_GetMode(pSample) & ~unsigned(FSOUND_LOOP_BITS)) | FSOUND_LOOP_NORMAL);
    // Starts paused, so volume, pan and position are set before the channel is heard.
    const int iChannel = FSOUND_PlaySoundEx(FSOUND_FREE, pSample, nullptr, true);
    FSOUND_SetVolume(iChannel, 40 + i);
    FSOUND_SetPan(iChannel, (i * 37) % 256);
    if (i % 2)
    {
      // Odd channels are spread over x from -9 to 9 and z from -8 to 8; channel 1 is at (-6, 0,
      // -4).
      const float afPosition[3] = {float(i % 7) * 3.0f - 9.0f, 0.0f, float(i % 5) * 4.0f - 8.0f};
      FSOUND_3D_SetMinMaxDistance(iChannel, 2.0f, 10000.0f);
      FSOUND_3D_SetAttributes(iChannel, afPosition, nullptr);
    }
    FSOUND_SetPaused(iChannel, false);
  }
  std::vector<int16_t> oOut;
  // Room for one block: 4,410 stereo frames are 0.1 s at 44,100 Hz. clear() keeps this capacity
  // between blocks.
  oOut.reserve(2 * 4410);
  double dSeconds = 0.0;
  for (auto _ : a_rState)
  {
    // 10 s in blocks of 0.1 s, as the output's callback takes them.
    for (int i = 0; i < kMixSeconds * 10; i++)
    {
      oOut.clear();
      FMODLayer::Mix(4410, &oOut);
      benchmark::DoNotOptimize(oOut.data());
    }
    dSeconds += kMixSeconds;
  }
  a_rState.counters["channels"] = FMODLayer::GetNumActiveChannels();
  a_rState.counters["mixed_s"] = dSeconds;
  FMUSIC_FreeSong(pModule);
  FMODLayer::SetScripted(false);
  std::filesystem::remove(oPath);
}
BENCHMARK(BM_Mix64Channels)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int a_iArgc, char** a_ppArgv)
{
  benchmark::Initialize(&a_iArgc, a_ppArgv);
  // Prints the share after the usual table. The adjusted time is in milliseconds, the unit the
  // benchmark is registered with: 50 ms for 10 s of sound is 0.50%.
  struct ShareReporter : benchmark::ConsoleReporter
  {
    void ReportRuns(const std::vector<Run>& a_rRuns) override
    {
      ConsoleReporter::ReportRuns(a_rRuns);
      for (const Run& rRun : a_rRuns)
        if (rRun.iterations > 0)
          std::printf("mix of %d channels (half 3D): %.2f%% of real time\n", kMixChannels,
                      100.0 * rRun.GetAdjustedRealTime() / 1000.0 / kMixSeconds);
    }
  } oReporter;
  benchmark::RunSpecifiedBenchmarks(&oReporter);
  benchmark::Shutdown();
  return 0;
}
