// Loading a level's assets through the asset streamer.
//
// BM_LoadPack: 200 small model files (one skinned mesh of 24 vertices each,
// with a collision mesh) and 2 material libraries of 16 DDS images, queued
// as model-loader and material-library jobs and run to the end; then
// released. "models_per_s" counts models loaded per second; "outside_reads"
// is the share of the time not taken by reading the files (their plain
// read, measured apart, over the whole load).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Assets/AAssetStreamer.h"
#include "Assets/AMatLibLoaderJob.h"
#include "Assets/AMaterialLibraryManager.h"
#include "Assets/AModelLoader.h"
#include "Assets/AModelLoaderJob.h"
#include "Fixtures/AssetWriter.h"
#include "Fixtures/JWFWriter.h"
#include "Fixtures/ModelWriter.h"
#include "File/TKVZ.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Win32/Win32Layer.h"
#include "Platform/DX8/ASkinShaderHAL.h"
#include "Render/TOrderTable.h"
#include "Render/TManagedModel.h"
#include "Render/TModel.h"
#include "Render/TModelManager.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/TPString8Pool.h"
#include "Vorlen/TUtil.h"
#include "support/TD3DRenderer.h"

using namespace Vorlen;

namespace {

constexpr int kModels = 200;
constexpr int kLibraries = 2;
constexpr int kTexturesPerLibrary = 16;

// Writing, plain reading and loading all take their paths from here and from LibraryPath, so they
// agree on the files. The paths are relative and need the working folder that Setup enters.
std::string ModelPath(int a_iIndex)
{
  return "data/models/m" + std::to_string(a_iIndex) + ".kvz";
}

std::string LibraryPath(int a_iIndex)
{
  return "data/matlibs/lib" + std::to_string(a_iIndex) + ".mlq";
}

void WriteFiles()
{
  std::filesystem::create_directories("data/models");
  std::filesystem::create_directories("data/matlibs");
  for (int i = 0; i < kModels; i++)
  {
    fixtures::Model oModel;
    oModel.oLODs = {{1, 0, 0, {0.0f, 0.0f, 0.0f, 1.0f}}};
    // Materials repeat every 10 models and textures every 16, so model 37 uses "mat7" with
    // "tex5.tga". The modulus keeps each texture name among those that the libraries hold.
    oModel.oMaterials = {{"mat" + std::to_string(i % 10), "tex" + std::to_string(i % kTexturesPerLibrary) + ".tga"}};
    fixtures::SkinMesh oMesh;
    // The mesh refers to its material by name, so this has to be the name given to the model's
    // material above.
    oMesh.oMaterial = oModel.oMaterials[0].oName;
    oMesh.uiMaxIndices = 36;
    oMesh.uiMaxVertices = 24;
    fixtures::SkinSubMesh oSubMesh;
    oSubMesh.uiNumVertices = 24;
    oSubMesh.oBones = {0, 1, 2, 3};
    // 36 indices make 12 triangles: k runs through vertices 0 to 23 and then 0 to 11 again, so
    // every vertex is used and no index reaches 24.
    for (uint16_t k = 0; k < 36; k++) oSubMesh.oIndices.push_back(uint16_t(k % 24));
    oMesh.oSubMeshes = {oSubMesh};
    oModel.oSkinMeshes = {{0, {oMesh}}};
    fixtures::CollisionMesh oCollision;
    oCollision.oVertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    oCollision.oIndices = {0, 1, 2};
    oCollision.oGroups = {{"coll_wood", 0, 1, {}}};
    oModel.oCollision = {oCollision};
    fixtures::KVZWriter oWriter;
    fixtures::AddModel(oWriter, oWriter.AddSection(), oModel);
    oWriter.WriteFile(ModelPath(i));
  }
  for (int l = 0; l < kLibraries; l++)
  {
    std::vector<fixtures::LibraryTexture> oTextures;
    // Both libraries get the same 16 texture names.
    for (int t = 0; t < kTexturesPerLibrary; t++)
      oTextures.push_back({"tex" + std::to_string(t) + ".tga", fixtures::MakeDDS(32, 32, fixtures::DDSFormat::DXT1)});
    fixtures::WriteMaterialLibrary(LibraryPath(l), oTextures);
  }
}

// The engine, a render interface with a display and its factories, the
// skin shader, the managers, the loader and the streamer; once.
void Setup()
{
  // BM_LoadPack calls this on each of its runs, and the library may run it several times, but the
  // engine and its singletons are to be created once per process.
  static bool s_bDone = false;
  if (s_bDone) return;
  s_bDone = true;
  std::string oTemplate = std::filesystem::temp_directory_path().string() + "/assetsbench.XXXXXX";
  if (!mkdtemp(oTemplate.data()) || chdir(oTemplate.c_str()) != 0) abort();
  // The exit handler captures nothing, so the path has to be static. It is constructed before
  // atexit is called, and therefore is destroyed only after the handler has used it.
  static std::string s_oFolder = oTemplate;
  atexit([] { std::filesystem::remove_all(s_oFolder); });
  std::filesystem::create_directories("Logs");
  // Selects SDL's dummy video driver, so no real screen is needed; it must be set before the
  // display is created below.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Win32Layer::SetDebuggerPresent(0);
  TUtil::VorlenCreate(TUtil::VORLENParams());
  TUtil::SetTPStringPool(new TPString8Pool(GetGlobalAllocator()));
  WriteFiles();

  // The renderer comes first because the display and both factories are created on it; the
  // managers and the loader follow once it is complete.
  TRenderD3DInterface* pRenderer = testsupport::CreateD3DRenderer();
  testsupport::CreateWindowedDisplay(pRenderer);
  testsupport::MakeVertexFactory(pRenderer, "VFSKIN", TRenderInterface::SYSRESOURCE_VFSKIN, 40);
  testsupport::MakeIndexFactory(pRenderer);
  TModelManager::Initialise();
  TOrderTable::CreateStaticData(600, 400);
  (new ASkinShaderHAL)->Create();
  // The pointers are not kept: BM_LoadPack reaches the library manager and the streamer through
  // GetSingleton, and they stay for the life of the process.
  new AMaterialLibraryManager;
  new AModelLoader;
  new AAssetStreamer;
}

// Each iteration reads all files plainly, loads them through the streamer, then checks and
// releases the results. Only the middle part runs on the benchmark's clock; the two sums kept by
// hand serve the "outside_reads" counter.
void BM_LoadPack(benchmark::State& a_rState)
{
  Setup();
  AAssetStreamer* pStreamer = AAssetStreamer::GetSingleton();
  double dReadSeconds = 0.0;
  double dLoadSeconds = 0.0;
  for (auto _ : a_rState)
  {
    // The files' plain reads, apart.
    a_rState.PauseTiming();
    const auto oReadStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kModels; i++)
    {
      // A new object per file, so each pass opens and reads everything again. The pass comes
      // before the timed load, which therefore finds files that were read moments ago.
      TKVZ oFile;
      oFile.Load(ModelPath(i).c_str(), 0);
    }
    for (int l = 0; l < kLibraries; l++)
    {
      TKVZ oFile;
      oFile.Load(LibraryPath(l).c_str(), 0);
    }
    dReadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - oReadStart).count();
    auto pModels = std::make_unique<TManagedModel[]>(kModels);
    auto pModelJobs = std::make_unique<AModelLoaderJob[]>(kModels);
    AMatLibLoaderJob aLibraryJobs[kLibraries];
    // Starts as null pointers, so an entry that is still null after the load shows that its
    // library did not arrive.
    AMaterialLibrary* apLibraries[kLibraries] = {};
    a_rState.ResumeTiming();

    const auto oLoadStart = std::chrono::steady_clock::now();
    for (int l = 0; l < kLibraries; l++)
    {
      // The job gets the address of the library's slot, and the TKVZ made here is deleted through
      // GetKVZ after the load.
      aLibraryJobs[l].Init(LibraryPath(l).c_str(), new TKVZ, &apLibraries[l], TMemory::GetMemory()->GetGlobalBlock());
      pStreamer->AddMainThreadJob(&aLibraryJobs[l]);
    }
    for (int i = 0; i < kModels; i++)
    {
      pModelJobs[i].Init(&pModels[i], new TKVZ, ModelPath(i).c_str(), TFALSE);
      pStreamer->AddMainThreadJob(&pModelJobs[i]);
    }
    // Update drives the jobs from this thread and the yield gives other threads a turn. The jobs,
    // models and library slots were handed over by address, so they must stay alive until no job
    // is active.
    while (pStreamer->HasActiveJobs())
    {
      pStreamer->Update();
      std::this_thread::yield();
    }
    dLoadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - oLoadStart).count();

    a_rState.PauseTiming();
    // One level of detail is what WriteFiles put into each model. The check runs with the timer
    // paused.
    for (int i = 0; i < kModels; i++)
      if (!pModels[i].GetModel() || pModels[i].GetModel()->GetNumLODs() != 1) a_rState.SkipWithError("a model did not load");
    // Release goes from user to used: first the models, then the textures, then the libraries.
    pModels.reset();
    for (int l = 0; l < kLibraries; l++)
    {
      delete aLibraryJobs[l].GetKVZ();
      if (!apLibraries[l]) a_rState.SkipWithError("a library did not load");
      // DestroyTextures needs the library to find them, so it must come before DestroyLibrary.
      AMaterialLibraryManager::GetSingleton()->DestroyTextures(apLibraries[l]);
      AMaterialLibraryManager::List::GetSingleton()->DestroyLibrary(apLibraries[l]);
    }
    // Flushed while the timer is paused, so that this iteration's dying resources are not charged
    // to the next load.
    TRenderInterface::GetSingleton()->FlushDyingResources();
    a_rState.ResumeTiming();
  }
  // The library multiplies by the iterations and divides by the measured time: 200 models in 0.1 s
  // per iteration report 2,000.
  a_rState.counters["models_per_s"] = benchmark::Counter(double(kModels), benchmark::Counter::kIsIterationInvariantRate);
  // With 0.02 s of plain reads and 0.10 s of loading this gives 0.8. The test avoids a division by
  // zero when no load was timed.
  a_rState.counters["outside_reads"] = dLoadSeconds > 0.0 ? 1.0 - dReadSeconds / dLoadSeconds : 0.0;
}

}  // namespace

BENCHMARK(BM_LoadPack)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
