// Streaming the small terrain while the camera walks across it.
//
// BM_StreamWalk: the fixture terrain (four sections in a row, collision
// loaded whole) loaded through the asset streamer, then a camera path of
// 1,000 frames from the first section to the last and back, the section
// found under the camera each frame; sections stream in and out behind it.
// A frame's streaming cost is the terrain's update and the streamer's
// update (the loader thread reads between frames, 1 ms apart).
// "worst_frame_ms" and "median_frame_ms" are the worst and median of those
// frames; "ground_queries_per_s" counts ground heights and ground
// placements answered per second on the loaded terrain.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Assets/AAssetStreamer.h"
#include "Assets/AMaterialLibraryManager.h"
#include "Assets/AModelLoader.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Fixtures/JWFWriter.h"
#include "Fixtures/TerrainWriter.h"
#include "Platform/DX8/AWorldShaderHAL.h"
#include "Platform/DX8/TIndexFactoryResource.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Platform/DX8/TTextureFactoryHAL.h"
#include "Platform/DX8/TVertexFactoryResource.h"
#include "Render/TModelManager.h"
#include "Render/TOrderTable.h"
#include "Terrain/ATerrainInterface.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/TPString8Pool.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32Layer.h"

using namespace Vorlen;

namespace {

constexpr int kFrames = 1000;
constexpr int kQueries = 20000;

template <class T>
T* MakeResource(TRenderInterface* a_pRenderer, const char* a_szName, TUINT8 a_uiSlot)
{
  T* pResource = static_cast<T*>(a_pRenderer->CreateResource(&TGetClass(T), a_szName, TNULL));
  a_pRenderer->SetResourceExplicit(pResource, a_uiSlot);
  return pResource;
}

// The engine, a render interface with a display and its factories, the
// world shader, the managers, the loader, the streamer, the cameras and the
// terrain's files; once.
void Setup()
{
  static bool s_bDone = false;
  if (s_bDone) return;
  s_bDone = true;
  std::string oTemplate = std::filesystem::temp_directory_path().string() + "/terrainbench.XXXXXX";
  if (!mkdtemp(oTemplate.data()) || chdir(oTemplate.c_str()) != 0) abort();
  static std::string s_oFolder = oTemplate;
  atexit([] { std::filesystem::remove_all(s_oFolder); });
  std::filesystem::create_directories("Logs");
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Win32Layer::SetDebuggerPresent(0);
  TUtil::VorlenCreate(TUtil::VORLENParams());
  TUtil::SetTPStringPool(new TPString8Pool(GetGlobalAllocator()));

  fixtures::SmallTerrainOptions oOptions;
  oOptions.bPreloadCollision = true;
  for (const auto& rFile : fixtures::SmallTerrain(oOptions).oFiles)
  {
    std::filesystem::create_directories(std::filesystem::path(rFile.first).parent_path());
    fixtures::WriteBytes(rFile.first, rFile.second);
  }

  TRenderD3DInterface* pRenderer = new TRenderD3DInterface;
  pRenderer->SetAutoCreateSystemResources(TFALSE);
  pRenderer->Create("Pastrel");
  MakeResource<TTextureFactoryHAL>(pRenderer, "TextureFactory", TRenderInterface::SYSRESOURCE_TEXTUREFACTORY)->Create();
  TRenderInterface::DISPLAYPARAMS oDisplay;
  oDisplay.uiWidth = 640;
  oDisplay.uiHeight = 480;
  oDisplay.uiColourDepth = 32;
  oDisplay.eDepthStencilFormat = 3;
  oDisplay.bWindowed = TTRUE;
  pRenderer->CreateDisplay(oDisplay);
  TVertexFactoryFormat oFormat;
  oFormat.m_uiNumStreams = 1;
  oFormat.m_aStreams[0].m_uiVertexSize = 44;
  MakeResource<TVertexFactoryResource>(pRenderer, "VFWORLD", TRenderInterface::SYSRESOURCE_VFWORLD)->Create(&oFormat, 60000, 0);
  TIndexFactoryFormat oIndexFormat;
  oIndexFormat.m_uiIndexSize = 2;
  MakeResource<TIndexFactoryResource>(pRenderer, "IFSYS", TRenderInterface::SYSRESOURCE_IFSYS)->Create(&oIndexFormat, 60000, 0);
  TModelManager::Initialise();
  TOrderTable::CreateStaticData(600, 400);
  (new AWorldShaderHAL)->Create();
  new AMaterialLibraryManager;
  new AModelLoader;
  new AAssetStreamer;
  new ACameraManager;
}

void PlaceCamera(TFLOAT a_fX)
{
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.SetTranslation(TVector4(a_fX, 0.0f, 50.0f, 1.0f));
  ACameraManager::GetSingleton()->GetCurrentCamera()->SetMatrix(oMatrix);
}

void BM_StreamWalk(benchmark::State& a_rState)
{
  Setup();
  AAssetStreamer* pStreamer = AAssetStreamer::GetSingleton();
  std::vector<double> oFrames;
  double dQuerySeconds = 0.0;
  int iSectionChanges = 0;
  for (auto _ : a_rState)
  {
    PlaceCamera(20.0f);
    ATerrainInterface* pTerrain = new ATerrainInterface(4, 5242880, 7340032, 0);
    pTerrain->LoadFromFile(fixtures::kSmallTerrainPath, TFALSE, TTRUE);

    oFrames.clear();
    TINT32 iSection = pTerrain->GetSectionID();
    for (int f = 0; f < kFrames; f++)
    {
      // Across the four sections and back.
      const TFLOAT fT = TFLOAT(f) / TFLOAT(kFrames - 1);
      PlaceCamera(5.0f + 385.0f * (fT < 0.5f ? 2.0f * fT : 2.0f - 2.0f * fT));
      const auto oStart = std::chrono::steady_clock::now();
      pTerrain->Update();
      pStreamer->Update();
      oFrames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - oStart).count());
      iSectionChanges += pTerrain->GetSectionID() != iSection;
      iSection = pTerrain->GetSectionID();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Ground queries on what is loaded.
    TFLOAT fSum = 0.0f;
    const auto oQueryStart = std::chrono::steady_clock::now();
    for (int q = 0; q < kQueries; q++)
    {
      const TFLOAT fX = TFLOAT(q % 400), fZ = TFLOAT((q * 7) % 100);
      if (q % 2)
      {
        fSum += pTerrain->GetGroundHeightTop(fX, fZ, 0);
      }
      else
      {
        TVector4 vOut, vNormal;
        TVector3 vAngles;
        TINT32 iAlpha;
        if (pTerrain->FindGroundPlacement(TVector4(fX, 0.0f, fZ, 1.0f), 0.0f, vOut, iAlpha, vAngles, vNormal, 0.5f, 10.0f)) fSum += vOut.y;
      }
    }
    dQuerySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - oQueryStart).count();
    benchmark::DoNotOptimize(fSum);
    delete pTerrain;
    TRenderInterface::GetSingleton()->FlushDyingResources();
  }
  std::sort(oFrames.begin(), oFrames.end());
  a_rState.counters["worst_frame_ms"] = oFrames.empty() ? 0.0 : oFrames.back();
  a_rState.counters["median_frame_ms"] = oFrames.empty() ? 0.0 : oFrames[oFrames.size() / 2];
  a_rState.counters["section_changes"] = double(iSectionChanges) / double(a_rState.iterations());
  a_rState.counters["ground_queries_per_s"] = dQuerySeconds > 0.0 ? double(kQueries) * double(a_rState.iterations()) / dQuerySeconds : 0.0;
}

}  // namespace

BENCHMARK(BM_StreamWalk)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
