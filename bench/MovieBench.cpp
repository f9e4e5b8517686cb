// The movie layer: decoding a 640 x 480 frame (inflating its 32-bit pixels)
// and copying it into an X8R8G8B8 and an R5G6B5 surface, as the movie player
// does each frame. One iteration is one frame: the time column is the
// milliseconds per frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Bink/Bink.h"
#include "Fixtures/MovieWriter.h"

namespace {

constexpr uint32_t kMovieWidth = 640;
constexpr uint32_t kMovieHeight = 480;
constexpr uint32_t kMovieFrames = 30;

// Moving bands with some noise, so that frames compress as film would
// rather than as flat colour.
uint32_t MovieBenchPixel(uint32_t a_uiX, uint32_t a_uiY, uint32_t a_uiFrame)
{
  uint32_t uiHash = a_uiX * 2654435761u ^ a_uiY * 40503u ^ a_uiFrame * 97u;
  uiHash ^= uiHash >> 13;
  const uint32_t uiShade = ((a_uiX + a_uiFrame * 4) & 0xFF) ^ (uiHash & 0x0F);
  return 0xFF000000u | uiShade << 16 | ((a_uiY + a_uiFrame) & 0xFF) << 8 | ((uiShade + a_uiY) & 0xFF);
}

std::string MovieBenchFile()
{
  fixtures::MovieWriter::Movie oMovie = fixtures::MovieWriter::Pattern(kMovieWidth, kMovieHeight, kMovieFrames, MovieBenchPixel);
  const std::vector<uint8_t> oBytes = fixtures::MovieWriter::Write(oMovie);
  const std::string oPath = (std::filesystem::temp_directory_path() / "vorlen_moviebench.bik").string();
  std::ofstream(oPath, std::ios::binary).write(reinterpret_cast<const char*>(oBytes.data()), std::streamsize(oBytes.size()));
  return oPath;
}

void MovieBenchDecodeAndCopy(benchmark::State& a_rState, uint32_t a_uiSurfaceType, uint32_t a_uiBytesPerPixel)
{
  const std::string oPath = MovieBenchFile();
  HBINK hBink = BinkOpen(oPath.c_str(), 0);
  if (!hBink)
  {
    a_rState.SkipWithError("the movie did not open");
    return;
  }
  const int iPitch = int(kMovieWidth * a_uiBytesPerPixel);
  std::vector<uint8_t> aSurface(size_t(iPitch) * kMovieHeight);
  for (auto _ : a_rState)
  {
    BinkDoFrame(hBink);
    BinkCopyToBuffer(hBink, aSurface.data(), iPitch, kMovieHeight, 0, 0, a_uiSurfaceType);
    BinkNextFrame(hBink);
    benchmark::DoNotOptimize(aSurface.data());
  }
  BinkClose(hBink);
  std::filesystem::remove(oPath);
}

void BM_MovieFrameX8R8G8B8(benchmark::State& a_rState)
{
  MovieBenchDecodeAndCopy(a_rState, BINKSURFACE32, 4);
}
void BM_MovieFrameR5G6B5(benchmark::State& a_rState)
{
  MovieBenchDecodeAndCopy(a_rState, BINKSURFACE565, 2);
}

}  // namespace

BENCHMARK(BM_MovieFrameX8R8G8B8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovieFrameR5G6B5)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
