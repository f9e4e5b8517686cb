// The world shader family's flush against the recording Direct3D 8 device.
//
// BM_WorldFlush: 200 world materials (opaque) with one square mesh each;
// each iteration queues 10,000 packets (50 per mesh, each with its own
// model-view matrix) and flushes the shaders inside a scene: per material
// its state and scroll, per packet the transform constants, the cached
// alpha states, the buffers and one indexed strip. The device records the
// draws without copying their vertices. "packets" is the rate of queued and
// drawn packets per second (800k/s is 800 packets per millisecond).
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "D3D8/D3D8Layer.h"
#include "Platform/DX8/AWorldMaterialHAL.h"
#include "Platform/DX8/AWorldMeshHAL.h"
#include "Platform/DX8/AWorldShaderHAL.h"
#include "Platform/DX8/TRenderContextD3D.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Render/TOrderTable.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32Layer.h"
#include "support/TD3DRenderer.h"

using namespace Vorlen;

namespace {

// Packets go to meshes by i % kMaterials, so kPackets must stay a multiple of kMaterials for each
// mesh to get an equal share.
constexpr int kMaterials = 200;
constexpr int kPackets = 10000;

struct Scene
{
  TRenderD3DInterface* pRenderer = nullptr;
  TRenderContextD3D* pContext = nullptr;
  AWorldShaderHAL* pShader = nullptr;
  // Mesh i carries the material made in the same pass. Rendering indexes up to kMaterials - 1, so
  // the list may be used only when CreateScene returned true.
  std::vector<AWorldMeshHAL*> apMeshes;
};

bool CreateScene(Scene& a_rScene)
{
  // mkdtemp writes the final name over the X's, hence the writable buffer. The later relative
  // paths, such as Logs, depend on the chdir.
  std::string oTemplate = "/tmp/shaderbench.XXXXXX";
  if (!mkdtemp(oTemplate.data()) || chdir(oTemplate.c_str()) != 0) return false;
  mkdir("Logs", 0700);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Win32Layer::SetDebuggerPresent(0);
  TUtil::VORLENParams oParams;
  oParams.szName = "shaderbench";
  TUtil::VorlenCreate(oParams);
  D3D8Layer::ResetLayer();
  D3D8Layer::EnableCallLog(false);
  D3D8Layer::CaptureDrawData(false);

  TRenderD3DInterface* pRenderer = testsupport::CreateD3DRenderer();
  a_rScene.pRenderer = pRenderer;
  if (!pRenderer || !testsupport::CreateWindowedDisplay(pRenderer)) return false;
  // 44 bytes is one row of aSquare, 11 floats of 4 bytes, so the memcpy into stream 0 fills
  // exactly four vertices.
  testsupport::MakeVertexFactory(pRenderer, "VFWORLD", TRenderInterface::SYSRESOURCE_VFWORLD, 44);
  TIndexFactoryResource* pIndexFactory = testsupport::MakeIndexFactory(pRenderer);

  a_rScene.pContext = new TRenderContextD3D(pRenderer);
  TRenderContext::VIEWPORTPARAMS oViewport = {0.0f, 0.0f, 640.0f, 480.0f, 0.0f, 1.0f};
  a_rScene.pContext->SetViewportParameters(oViewport);
  TRenderContext::PROJECTIONPARAMS oProjection;
  oProjection.SetFromFOV(640.0f, 480.0f, 0.6f, 1.0f, 200.0f);
  a_rScene.pContext->SetProjectionParams(oProjection);
  a_rScene.pContext->Update();
  pRenderer->SetCurrentRenderContext(a_rScene.pContext);

  // The second size must cover the packets queued before one flush: 10,000 here, with 100 to
  // spare.
  TOrderTable::CreateStaticData(2000, kPackets + 100);
  a_rScene.pShader = new AWorldShaderHAL;
  a_rScene.pShader->Create();
  // The corners run in a zigzag (left low, left high, right low, right high), so the plain indices
  // 0 to 3 form a strip of two triangles, 0-1-2 and 1-2-3.
  const float aSquare[4][11] = {{-0.5f, -0.5f, 0, 0, 0, -1, 1, 1, 1, 0, 1},
                                {-0.5f, 0.5f, 0, 0, 0, -1, 1, 1, 1, 0, 0},
                                {0.5f, -0.5f, 0, 0, 0, -1, 1, 1, 1, 1, 1},
                                {0.5f, 0.5f, 0, 0, 0, -1, 1, 1, 1, 1, 0}};
  const TUINT16 aStrip[4] = {0, 1, 2, 3};
  for (int i = 0; i < kMaterials; i++)
  {
    auto* pMaterial = static_cast<AWorldMaterialHAL*>(a_rScene.pShader->CreateMaterial(nullptr));
    pMaterial->Create(0);
    pMaterial->SetUVAnimationSpeed(0.1f, 0.0f);
    auto* pMesh = static_cast<AWorldMeshHAL*>(a_rScene.pShader->CreateMesh(nullptr));
    pMesh->Create(0, 4);
    TVertexPoolResourceInterface::LockBuffer oLock;
    if (!pMesh->Lock(oLock)) return false;
    memcpy(oLock.apStreams[0], aSquare, sizeof(aSquare));
    pMesh->Unlock(4);
    TIndexPoolResourceInterface* pIndices = pIndexFactory->CreatePoolResource(4, 1);
    TIndexPoolResourceInterface::LockBuffer oIndexLock;
    if (pIndices->Lock(&oIndexLock)) memcpy(oIndexLock.pBuffer, aStrip, sizeof(aStrip));
    pIndices->Unlock(4);
    // Both the strip and the material are attached before Validate; a mesh rendered without them
    // would have nothing to draw with.
    pMesh->GetSubMesh(0)->pIndexPool = pIndices;
    pMesh->SetMaterial(pMaterial);
    pMesh->Validate();
    a_rScene.apMeshes.push_back(pMesh);
  }
  return true;
}

void BM_WorldFlush(benchmark::State& a_rState)
{
  static Scene s_oScene;
  // The library may call this function several times while it settles the iteration count. The
  // statics build the scene once, outside the timed loop, and s_oScene must come first because
  // this initialiser fills it.
  static const bool s_bCreated = CreateScene(s_oScene);
  if (!s_bCreated)
  {
    a_rState.SkipWithError("no scene");
    return;
  }
  TMatrix44 oModelView = TMatrix44::IDENTITY;
  for (auto _ : a_rState)
  {
    s_oScene.pRenderer->BeginScene();
    for (int i = 0; i < kPackets; i++)
    {
      // Packet 123 lands at x = 23 * 0.1 = 2.3 and y = 2 * 0.01 = 0.02. Only the translation
      // changes, so the rest of the matrix stays identity.
      oModelView.SetTranslation(TVector4(float(i % 50) * 0.1f, float(i / 50) * 0.01f, 10.0f, 1.0f));
      s_oScene.pContext->SetModelViewMatrix(oModelView);
      // Neighbouring packets use different materials, while 0, 200, 400 and so on share mesh 0, so
      // the queue is not filled in material order. The matrix has to be set before this call to
      // belong to this packet.
      s_oScene.apMeshes[size_t(i % kMaterials)]->Render();
    }
    TRenderD3DInterface::FlushShaders();
    s_oScene.pRenderer->EndScene();
    // Drops the recorded draws, which would otherwise pile up from one iteration to the next. This
    // is inside the timed loop, so its cost counts.
    D3D8Layer::ClearDraws(s_oScene.pRenderer->GetDirect3DDevice());
  }
  // kIsRate divides the total by the measured time: 100 iterations are 1,000,000 packets, which
  // over 1.25 s gives 800,000 per second.
  a_rState.counters["packets"] = benchmark::Counter(double(a_rState.iterations()) * kPackets, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WorldFlush)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
