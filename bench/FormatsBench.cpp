// Resource formats.
//
// BM_RNKZDecompress / BM_ZlibInflate: the same 16 MiB of mixed data (text,
// vertex-like records, tables of small numbers, random bytes), decompressed
// from memory by the engine's decompressor and by zlib's inflate (default
// level). Bytes per second count unpacked bytes; "packed_ratio" is the packed
// size over the unpacked size; "time_vs_inflate" is RNKZ's time over zlib's
// (below 1: faster).
//
// BM_KVZLoad: a 64 MiB resource file of 4 sections with 100,000 relocations,
// loaded with TKVZ::Load (from the page cache) against reading the same file
// with read(2) into freshly allocated memory; "ratio_vs_read" is the load's
// time over the plain read's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Core/TMemory.h"
#include "Fixtures/KVZWriter.h"
#include "Fixtures/MemoryFile.h"
#include "Fixtures/RNKZStream.h"
#include "File/TCompress.h"
#include "File/TFileManager.h"
#include "File/TKVZ.h"

using namespace Vorlen;

namespace {

using Bytes = std::vector<uint8_t>;

// The steady clock never steps backwards, so a change of the system time can't give a negative or
// distorted duration. Everything inside the passed callable counts, including the destructors of
// its locals.
double Seconds(auto a_fWork)
{
  auto oStart = std::chrono::steady_clock::now();
  a_fWork();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - oStart).count();
}

// ---------------------------------------------------------------------------
// Decompression

constexpr size_t kMixedSize = size_t(16) << 20;

// The generator has a fixed seed and is reduced with plain modulo, so runs get the same mix of
// pieces. Pieces are appended until the target is reached, and the excess is cut off at the end.
Bytes MixedData()
{
  std::mt19937 oRandom(2024);
  static const char* const s_aWords[] = {"the", "barn", "turnip", "market", "rain", "autumn", "cow", "seed", "field", "fence",
                                         "mayor", "festival", "carrot", "harvest", "morning", "evening", "well", "orchard"};
  Bytes oData;
  oData.reserve(kMixedSize);
  while (oData.size() < kMixedSize)
  {
    // A piece is 4,096 to 64,095 bytes long. Three of the eight draws give text, two vertices, two
    // tables and one random bytes.
    const size_t uiPiece = 4096 + oRandom() % 60000;
    switch (oRandom() % 8)
    {
    case 0:
    case 1:
    case 2:  // dialogue-like text
      for (size_t uiEnd = oData.size() + uiPiece; oData.size() < uiEnd;)
      {
        // Taking the smaller of two draws favours the front of the list: "the" comes up with a
        // chance of 35 in 324, "orchard" with 1 in 324. The count 18 must match the list's length.
        const char* szWord = s_aWords[std::min<uint32_t>(oRandom() % 18, oRandom() % 18)];
        oData.insert(oData.end(), szWord, szWord + strlen(szWord));
        oData.push_back(oRandom() % 9 ? ' ' : '\n');
      }
      break;
    case 3:
    case 4:  // vertex records: position, normal, uv
      for (size_t i = 0; i < uiPiece / 32; i++)
      {
        // The records walk a grid 64 columns wide, so neighbours share most of their bytes. Record
        // 130 is column 2, row 2: it starts with 0.5, 2, 1 and has u = 2/64. Only the last float
        // is random, one of 0, 0.5, 1 and 1.5.
        const float afVertex[8] = {float(i % 64) * 0.25f, std::floor(float(i) / 64.0f), 1.0f, 0.0f, 1.0f, 0.0f, float(i % 64) / 64.0f,
                                   float(oRandom() % 4) * 0.5f};
        const uint8_t* p = reinterpret_cast<const uint8_t*>(afVertex);
        oData.insert(oData.end(), p, p + sizeof(afVertex));
      }
      break;
    case 5:
    case 6:  // tables of small numbers
      for (size_t i = 0; i < uiPiece / 4; i++)
      {
        // Slowly rising values with a little noise: entry 30 is 10 to 13. A piece has at most
        // 16,023 entries, so values stay below 65,536 and two of each four bytes are zero.
        const uint32_t uiValue = uint32_t(i / 3) + (oRandom() % 4);
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&uiValue);
        oData.insert(oData.end(), p, p + 4);
      }
      break;
    default:  // already compressed data
      // One byte is added per step, so this piece is a quarter as long as the others. Random bytes
      // thus make up about 3% of the data rather than an eighth.
      for (size_t i = 0; i < uiPiece / 4; i++) oData.push_back(uint8_t(oRandom()));
      break;
    }
  }
  oData.resize(kMixedSize);
  return oData;
}

struct TStreams
{
  Bytes oData;
  Bytes oRNKZ;
  Bytes oZlib;
};

// Built on the first call and kept until exit, so both benchmarks unpack the same data and the
// slow packing stays outside the timed calls.
const TStreams& Streams()
{
  static TStreams s_oStreams = [] {
    TStreams oStreams;
    oStreams.oData = MixedData();
    oStreams.oRNKZ = fixtures::CompressRNKZ(oStreams.oData);
    // compressBound gives the worst-case size for the buffer. compress2 then replaces uiBound with
    // the size it really wrote, and the second resize trims to that; without it packed_ratio would
    // count the unused tail.
    uLongf uiBound = compressBound(uLong(oStreams.oData.size()));
    oStreams.oZlib.resize(uiBound);
    if (compress2(oStreams.oZlib.data(), &uiBound, oStreams.oData.data(), uLong(oStreams.oData.size()), Z_DEFAULT_COMPRESSION) != Z_OK) abort();
    oStreams.oZlib.resize(uiBound);
    return oStreams;
  }();
  return s_oStreams;
}

// a_rOut must hold kMixedSize bytes. Reading the header is part of the measured time.
double DecompressRNKZ(fixtures::MemoryFile& a_rFile, Bytes& a_rOut)
{
  return Seconds([&] {
    // The same file object serves every iteration, so it has to be rewound before the header is
    // read again.
    a_rFile.Seek(0, TSEEK_SET);
    TCompress::Header oHeader;
    if (TCompress::GetHeader(&a_rFile, oHeader) != 0) abort();
    if (TCompress::Decompress(&a_rFile, &oHeader, a_rOut.data(), TUINT32(a_rOut.size())) != kMixedSize) abort();
    benchmark::DoNotOptimize(a_rOut.data());
  });
}

double InflateZlib(const Bytes& a_rPacked, Bytes& a_rOut)
{
  return Seconds([&] {
    // uiSize goes in as the room in the buffer and comes back as the unpacked size, which is why
    // it is set afresh for each call.
    uLongf uiSize = uLongf(a_rOut.size());
    if (uncompress(a_rOut.data(), &uiSize, a_rPacked.data(), uLong(a_rPacked.size())) != Z_OK || uiSize != kMixedSize) abort();
    benchmark::DoNotOptimize(a_rOut.data());
  });
}

void BM_RNKZDecompress(benchmark::State& a_rState)
{
  const TStreams& rStreams = Streams();
  fixtures::MemoryFile oFile(rStreams.oRNKZ);
  Bytes oOut(kMixedSize);
  double dRNKZ = 0, dZlib = 0;
  // The two decompressors take turns within an iteration, so a slow spell of the machine tends to
  // hit both sums. Just the RNKZ time is reported as the iteration's time; zlib's goes into the
  // ratio.
  for (auto _ : a_rState)
  {
    const double dRun = DecompressRNKZ(oFile, oOut);
    a_rState.SetIterationTime(dRun);
    dRNKZ += dRun;
    dZlib += InflateZlib(rStreams.oZlib, oOut);
  }
  if (memcmp(oOut.data(), rStreams.oData.data(), kMixedSize) != 0) abort();
  a_rState.counters["packed_ratio"] = double(rStreams.oRNKZ.size()) / double(kMixedSize);
  a_rState.counters["time_vs_inflate"] = dRNKZ / dZlib;
  a_rState.SetBytesProcessed(int64_t(a_rState.iterations()) * int64_t(kMixedSize));
}

void BM_ZlibInflate(benchmark::State& a_rState)
{
  const TStreams& rStreams = Streams();
  Bytes oOut(kMixedSize);
  for (auto _ : a_rState) a_rState.SetIterationTime(InflateZlib(rStreams.oZlib, oOut));
  a_rState.counters["packed_ratio"] = double(rStreams.oZlib.size()) / double(kMixedSize);
  a_rState.SetBytesProcessed(int64_t(a_rState.iterations()) * int64_t(kMixedSize));
}

// ---------------------------------------------------------------------------
// Resource loading

constexpr uint32_t kSectionSize = uint32_t(16) << 20;
constexpr int kNumSections = 4;
constexpr int kNumRelocations = 100000;
const char* const kKVZName = "bench.kvz";

// Owns the temporary folder, the resource file in it and the file manager's lifetime. The
// constructor makes the folder the working directory, which is why the benchmarks can open the
// file by its bare name.
class TBenchFolder
{
public:
  TBenchFolder()
  {
    std::string oTemplate = (std::filesystem::temp_directory_path() / "vorlen-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the writable buffer, and afterwards the
    // string is the real path to enter and later delete.
    if (!mkdtemp(oTemplate.data()) || chdir(oTemplate.c_str()) != 0) abort();
    m_oPath = oTemplate;
    {
      fixtures::KVZWriter oWriter;
      std::mt19937 oRandom(5);
      for (int i = 0; i < kNumSections; i++)
      {
        auto& rSection = oWriter.AddSection();
        rSection.PutZeros(kSectionSize);
        // Puts a random word at the start of each 4 KiB step, 4,096 words per section, and leaves
        // the rest zero.
        for (uint32_t uiAt = 0; uiAt < kSectionSize; uiAt += 4096) rSection.Set<uint32_t>(uiAt, oRandom());
      }
      for (int i = 0; i < kNumRelocations; i++)
      {
        auto& rHolder = oWriter.GetSection(size_t(i % kNumSections));
        // Relocations go round the sections, 64 bytes apart: number 5 lands in section 1 at 64 + 8
        // = 72. The last offset is 24,999 * 64 + 8 = 1,599,944, so the modulo doesn't wrap at
        // these sizes and no slot is used twice. The 8 keeps slots off the random words at
        // multiples of 4,096.
        const uint32_t uiAt = (uint32_t(i / kNumSections) * 64 + 8) % kSectionSize;
        rHolder.SetPointer(uiAt, oWriter.GetSection(oRandom() % kNumSections), oRandom() % kSectionSize);
      }
      // LoadKVZ() looks this symbol up by name, so the two spellings must agree.
      oWriter.AddSymbol("Main", oWriter.GetSection(0), 0);
      oWriter.WriteFile(kKVZName);
    }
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

// The first call writes the 64 MiB file, so it has to happen before any timing. The folder is
// deleted when the static is destroyed at exit.
TBenchFolder& Folder()
{
  static TBenchFolder s_oFolder;
  return s_oFolder;
}

double LoadKVZ()
{
  // The TKVZ object lives inside the timed callable, so its destruction counts towards the load,
  // just as TFree counts in ReadPlain().
  return Seconds([] {
    TKVZ oKVZ;
    if (oKVZ.Load(kKVZName, 0) != TKVZ::LOAD_OK) abort();
    benchmark::DoNotOptimize(oKVZ.GetSymbolAddress("Main"));
  });
}

double ReadPlain()
{
  return Seconds([] {
    const int iFd = open(kKVZName, O_RDONLY);
    const off_t iSize = lseek(iFd, 0, SEEK_END);
    lseek(iFd, 0, SEEK_SET);
    uint8_t* pBuffer = static_cast<uint8_t*>(TMemalign(TUINT32(iSize), 128));
    size_t uiTotal = 0;
    // read may deliver less than asked, so the loop goes on from where it stopped. Once the buffer
    // is full it asks for 0 bytes, gets 0 and ends; a file that ends early also gives 0 and is
    // caught by the size check below.
    while (ssize_t iRead = read(iFd, pBuffer + uiTotal, size_t(iSize) - uiTotal))
    {
      if (iRead < 0) abort();
      uiTotal += size_t(iRead);
    }
    close(iFd);
    if (uiTotal != size_t(iSize)) abort();
    benchmark::DoNotOptimize(pBuffer);
    TFree(pBuffer);
  });
}

void BM_KVZLoad(benchmark::State& a_rState)
{
  Folder();
  // One unmeasured run of each, so that neither side pays alone for first-time costs such as a
  // cold page cache.
  LoadKVZ();
  ReadPlain();
  double dLoad = 0, dPlain = 0;
  for (auto _ : a_rState)
  {
    const double dRun = LoadKVZ();
    a_rState.SetIterationTime(dRun);
    dLoad += dRun;
    dPlain += ReadPlain();
  }
  a_rState.counters["ratio_vs_read"] = dLoad / dPlain;
  // Counts the section contents, 4 * 16 MiB, and not the file's other data.
  a_rState.SetBytesProcessed(int64_t(a_rState.iterations()) * int64_t(kSectionSize) * kNumSections);
}

}  // namespace

// Manual time makes the library use the values given to SetIterationTime. With its own clock the
// zlib run inside each iteration would be counted as well.
BENCHMARK(BM_RNKZDecompress)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflate)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KVZLoad)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
