// One frame of the game renderer with 1,000 render packets in the order
// tables, against the recording Direct3D 8 device.
//
// BM_RendererFrame: the game is started headless (SDL's dummy video driver,
// no data) and runs until its game system exists; each iteration queues
// 1,000 packets of one material in one order table and draws one forced
// frame at 1/30 s: the main scene's world and overlay passes (the packets
// are drawn at the first shader flush, one small draw each), the GUI pass
// and the present. "time_per_frame" is one frame; the argument is the
// number of packets (0 shows the passes alone).
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "AApplication.h"
#include "D3D8/D3D8Layer.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Win32/Win32Layer.h"
#include "Render/ARenderer.h"
#include "Render/TMaterial.h"
#include "Render/TMesh.h"
#include "Render/TOrderTable.h"
#include "Render/TShader.h"
#include "Tasks/ARootTask.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

namespace {

// Draws each packet as one triangle from user memory.
class TBenchShader : public TShader
{
public:
  void StartFlush() override {}
  void EndFlush() override {}
  void Render(TRenderPacket*) override
  {
    struct Vertex
    {
      float x, y, z;
      DWORD uiColour;
    };
    static const Vertex s_aTriangle[3] = {{0.0f, 0.0f, 1.0f, 0xFFFFFFFF}, {1.0f, 0.0f, 1.0f, 0xFFFFFFFF}, {0.0f, 1.0f, 1.0f, 0xFFFFFFFF}};
    IDirect3DDevice8* pDevice = TRenderD3DInterface::Interface()->GetDirect3DDevice();
    pDevice->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, s_aTriangle, sizeof(Vertex));
  }
};

bool StartGame()
{
  std::string oTemplate = "/tmp/rendererbench.XXXXXX";
  if (!mkdtemp(oTemplate.data()) || chdir(oTemplate.c_str()) != 0) return false;
  mkdir("runtime", 0700);
  mkdir("config", 0700);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("XDG_RUNTIME_DIR", (oTemplate + "/runtime").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (oTemplate + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (oTemplate + "/data-home").c_str(), 1);

  Win32Layer::SetCommandLine("pastrel -windowed -noassertdialog");
  AApplication::InitialiseEngine(GetCommandLineA());
  static char s_szProgram[] = "pastrel";
  static char* s_apArgv[] = {s_szProgram, nullptr};
  if (!g_oTheApp.Create("bench", 1, s_apArgv)) return false;
  ARootTask* pRoot = ARootTask::GetSingleton();
  for (int i = 0; pRoot && !pRoot->IsGameSystemCreated() && i < 50; i++) g_oSystemManager.Update();
  if (!pRoot || !pRoot->IsGameSystemCreated()) return false;
  pRoot->SetRenderWorld(TTRUE);
  return true;
}

void BM_RendererFrame(benchmark::State& a_rState)
{
  static const bool s_bStarted = StartGame();
  ARenderer* pRenderer = ARenderer::GetSingleton();
  if (!s_bStarted || !pRenderer)
  {
    a_rState.SkipWithError("the game did not start");
    return;
  }
  D3D8Layer::EnableCallLog(false);
  D3D8Layer::CaptureDrawData(false);

  // Kept until the process ends: the render interface lists the table.
  static TBenchShader* s_pShader = new TBenchShader;
  static TOrderTable* s_pTable = [] {
    TOrderTable* pTable = new TOrderTable;
    pTable->Create(s_pShader, 100);
    return pTable;
  }();
  static TMaterial* s_pMaterial = [] {
    TMaterial* pMaterial = new TMaterial;
    pMaterial->Create();
    s_pTable->RegisterMaterial(pMaterial);
    return pMaterial;
  }();
  static TMesh* s_pMesh = [] {
    TMesh* pMesh = new TMesh;
    pMesh->SetMaterial(s_pMaterial);
    pMesh->SetOwnerShader(s_pShader);
    return pMesh;
  }();

  for (auto _ : a_rState)
  {
    for (int64_t i = 0; i < a_rState.range(0); i++) s_pMaterial->AddRenderPacket(s_pMesh);
    pRenderer->ForceUpdate30FPS();
  }
  a_rState.counters["time_per_frame"] = benchmark::Counter(double(a_rState.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_RendererFrame)->Arg(1000)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
