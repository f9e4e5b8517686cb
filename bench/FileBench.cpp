// Buffered reads of a 64 MiB file through the engine's native file against
// a plain read(2) loop with the same chunk size. The file is read once
// before timing, so both read from the page cache; the ratio counter is the
// engine's time over read(2)'s (below 1: faster).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "File/TFileManager.h"

using namespace Vorlen;

namespace {

constexpr size_t kFileSize = size_t(64) << 20;
const char* const kFileName = "bench.bin";

class TBenchFolder
{
public:
  // Any failure here aborts, since no measurement makes sense without the complete file. The chdir
  // lets both readers open it by its bare name.
  TBenchFolder()
  {
    std::string oTemplate = (std::filesystem::temp_directory_path() / "vorlen-bench-XXXXXX").string();
    if (!mkdtemp(oTemplate.data()) || chdir(oTemplate.c_str()) != 0) abort();
    m_oPath = oTemplate;
    std::vector<char> oData(1 << 20);
    // The product is taken before the shift, and the cast keeps bits 24 to 31 of it: i = 1 gives
    // 158, i = 2 gives 60.
    for (size_t i = 0; i < oData.size(); i++) oData[i] = char(i * 2654435761u >> 24);
    int iFd = open(kFileName, O_CREAT | O_TRUNC | O_WRONLY, 0644);
    // The same 1 MiB block is written 64 times; a short write counts as a failure.
    for (size_t uiDone = 0; uiDone < kFileSize; uiDone += oData.size())
      if (write(iFd, oData.data(), oData.size()) != ssize_t(oData.size())) abort();
    close(iFd);
    TFileManager::Create();
  }

  ~TBenchFolder()
  {
    TFileManager::Destroy();
    std::filesystem::remove_all(m_oPath);
  }

private:
  std::string m_oPath;
};

TBenchFolder& Folder()
{
  // Made on the first call and destroyed at normal exit, which removes the folder.
  static TBenchFolder s_oFolder;
  return s_oFolder;
}

double Seconds(auto a_fWork)
{
  auto oStart = std::chrono::steady_clock::now();
  a_fWork();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - oStart).count();
}

double ReadEngine(size_t a_uiChunk)
{
  std::vector<char> oBuffer(a_uiChunk);
  // The buffer is allocated outside the timed work; opening and closing are inside it, here and in
  // ReadPlain. The total is checked so that a read ending early cannot pass for a fast one.
  return Seconds([&] {
    TFile* pFile = TFile::Create(kFileName, TFILEMODE_READ);
    size_t uiTotal = 0;
    while (TUINT32 uiRead = pFile->Read(oBuffer.data(), TUINT32(a_uiChunk))) uiTotal += uiRead;
    pFile->Destroy();
    if (uiTotal != kFileSize) abort();
    benchmark::DoNotOptimize(oBuffer.data());
  });
}

double ReadPlain(size_t a_uiChunk)
{
  std::vector<char> oBuffer(a_uiChunk);
  return Seconds([&] {
    int iFd = open(kFileName, O_RDONLY);
    size_t uiTotal = 0;
    // An error returns -1, which is not zero and so enters the loop; the end of the file returns 0
    // and leaves it.
    while (ssize_t iRead = read(iFd, oBuffer.data(), a_uiChunk))
    {
      if (iRead < 0) abort();
      uiTotal += size_t(iRead);
    }
    close(iFd);
    if (uiTotal != kFileSize) abort();
    benchmark::DoNotOptimize(oBuffer.data());
  });
}

void BM_NativeFileRead(benchmark::State& a_rState)
{
  Folder();
  const size_t uiChunk = size_t(a_rState.range(0));
  ReadPlain(1 << 20);
  double dEngine = 0, dPlain = 0;
  for (auto _ : a_rState)
  {
    double dRun = ReadEngine(uiChunk);
    // Only the engine's time is reported, which needs UseManualTime at the registration. The plain
    // read in the same iteration shows up in the ratio alone.
    a_rState.SetIterationTime(dRun);
    dEngine += dRun;
    dPlain += ReadPlain(uiChunk);
  }
  a_rState.counters["ratio_vs_read"] = dEngine / dPlain;
  a_rState.SetBytesProcessed(int64_t(a_rState.iterations()) * int64_t(kFileSize));
}

}  // namespace

// The chunks run from 64 bytes, over a million reads per pass, to 1 MiB, which needs just 64.
BENCHMARK(BM_NativeFileRead)->Arg(64)->Arg(2048)->Arg(4096)->Arg(65536)->Arg(1 << 20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
