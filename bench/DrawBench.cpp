// A frame of 10,000 small draws through the Direct3D 8 layer, with state
// changes between them (world transform, texture, blending, colour
// operation), on the OpenGL back end (off screen) and on the recording back
// end. Each frame ends by reading the back buffer, so the GL work is done.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "D3D8/D3D8.h"
#include "D3D8/D3D8Layer.h"

namespace {

constexpr int kDraws = 10000;

struct Vertex
{
  float x, y, z;
  D3DCOLOR colour;
  float u, v;
};
// The flags have to describe Vertex exactly: position, then diffuse colour, then one texture
// coordinate pair, 24 bytes in all. A change to the struct needs a matching change here.
constexpr DWORD kFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

void RunFrames(benchmark::State& a_rState, bool a_bDraw)
{
  // The layer is reset here and again at the end, so that neither back end's run starts from the
  // settings of the one before.
  D3D8Layer::ResetLayer();
  D3D8Layer::EnableCallLog(false);
  D3D8Layer::CaptureDrawData(false);
  IDirect3D8* pDirect3D = Direct3DCreate8(D3D_SDK_VERSION);
  D3DPRESENT_PARAMETERS oParameters = {};
  oParameters.BackBufferWidth = 640;
  oParameters.BackBufferHeight = 480;
  oParameters.BackBufferFormat = D3DFMT_X8R8G8B8;
  oParameters.BackBufferCount = 1;
  oParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  oParameters.Windowed = TRUE;
  oParameters.EnableAutoDepthStencil = TRUE;
  oParameters.AutoDepthStencilFormat = D3DFMT_D24S8;
  IDirect3DDevice8* pDevice = nullptr;
  if (!pDirect3D || pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &oParameters, &pDevice) != D3D_OK)
  {
    a_rState.SkipWithError("no device");
    return;
  }
  // The device is created the same way for both benchmarks; this call alone turns it into the
  // OpenGL one. If it fails, the benchmark is skipped and the device goes before the interface
  // that made it.
  if (a_bDraw && !D3D8Layer::EnableDrawing(pDevice))
  {
    a_rState.SkipWithError("no OpenGL context");
    pDevice->Release();
    pDirect3D->Release();
    return;
  }

  // Two small textures and one vertex buffer of little quads.
  IDirect3DTexture8* apTextures[2] = {};
  for (int t = 0; t < 2; ++t)
  {
    pDevice->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &apTextures[t]);
    D3DLOCKED_RECT oLocked;
    apTextures[t]->LockRect(0, &oLocked, nullptr, 0);
    // The 8 * 8 = 64 texels are written as one run, which relies on rows of exactly 32 bytes.
    // Texture 0 is half-transparent white and texture 1 an opaque colour, so blending has an
    // effect with texture 0.
    for (int i = 0; i < 64; ++i) static_cast<DWORD*>(oLocked.pBits)[i] = t ? 0xFF80C040u : 0x80FFFFFFu;
    apTextures[t]->UnlockRect(0);
  }
  IDirect3DVertexBuffer8* pVertices = nullptr;
  pDevice->CreateVertexBuffer(4 * sizeof(Vertex), D3DUSAGE_WRITEONLY, kFVF, D3DPOOL_MANAGED, &pVertices);
  BYTE* pData = nullptr;
  pVertices->Lock(0, 0, &pData, 0);
  // The corners are in strip order, two along one edge and then two along the opposite one, so
  // four vertices give the two triangles that DrawPrimitive asks for.
  const Vertex aQuad[4] = {{-0.01f, -0.01f, 0, 0xFFFFFFFFu, 0, 0}, {0.01f, -0.01f, 0, 0xFFFFFFFFu, 1, 0},
                           {-0.01f, 0.01f, 0, 0xFFFFFFFFu, 0, 1}, {0.01f, 0.01f, 0, 0xFFFFFFFFu, 1, 1}};
  memcpy(pData, aQuad, sizeof(aQuad));
  pVertices->Unlock();
  D3DMATRIX oIdentity = {};
  oIdentity._11 = oIdentity._22 = oIdentity._33 = oIdentity._44 = 1.0f;
  // With view and projection both identity, the world translation places a quad directly in the -1
  // to 1 range of the screen.
  pDevice->SetTransform(D3DTS_VIEW, &oIdentity);
  pDevice->SetTransform(D3DTS_PROJECTION, &oIdentity);
  pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
  pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  pDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  pDevice->SetStreamSource(0, pVertices, sizeof(Vertex));
  pDevice->SetVertexShader(kFVF);
  IDirect3DSurface8* pBackBuffer = nullptr;
  pDevice->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer);

  double dMilliseconds = 0.0;
  for (auto _ : a_rState)
  {
    auto oStart = std::chrono::steady_clock::now();
    pDevice->BeginScene();
    pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    for (int i = 0; i < kDraws; ++i)
    {
      D3DMATRIX oWorld = oIdentity;
      // The draws fill a grid of 100 by 100 quads, each 0.02 wide, so they sit side by side. Draw
      // 250 is column 50, row 2, and lands at x = 0.0, y = -0.96.
      oWorld._41 = float(i % 100) * 0.02f - 1.0f;
      oWorld._42 = float(i / 100) * 0.02f - 1.0f;
      pDevice->SetTransform(D3DTS_WORLD, &oWorld);
      // Bits 0, 1 and 2 of the counter choose texture, blending and colour operation, so all eight
      // combinations come round every eight draws. Draw 5 uses texture 1, no blending and
      // modulation.
      pDevice->SetTexture(0, apTextures[i & 1]);
      pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, (i & 2) ? TRUE : FALSE);
      pDevice->SetTextureStageState(0, D3DTSS_COLOROP, (i & 4) ? D3DTOP_MODULATE : D3DTOP_SELECTARG1);
      pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    }
    pDevice->EndScene();
    UINT uiPitch = 0;
    // The read has to stay before the clock is read below, otherwise drawing still pending would
    // be left out of the frame's time.
    benchmark::DoNotOptimize(D3D8Layer::GetSurfaceBits(pBackBuffer, &uiPitch));
    pDevice->Present(nullptr, nullptr, nullptr, nullptr);
    dMilliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - oStart).count();
  }
  // For example, 20 frames in 400 ms give 10,000 * 20 / 400 = 500 draws per millisecond. The test
  // avoids dividing by zero when no time was recorded.
  double dRate = dMilliseconds > 0.0 ? double(kDraws) * double(a_rState.iterations()) / dMilliseconds : 0.0;
  a_rState.counters["draws_per_ms"] = dRate;
  printf("%s: %.1f draws per millisecond\n", a_bDraw ? "OpenGL" : "recording", dRate);
  // The renderer's name is asked of the device, so this must come before the device is released.
  a_rState.SetLabel(a_bDraw ? D3D8Layer::GetDrawingRenderer(pDevice) : "recording");

  // The buffer and texture are unbound first, so the device no longer refers to them when they are
  // released. The device and then the interface follow last.
  pDevice->SetStreamSource(0, nullptr, 0);
  pDevice->SetTexture(0, nullptr);
  pBackBuffer->Release();
  pVertices->Release();
  for (IDirect3DTexture8* pTexture : apTextures) pTexture->Release();
  pDevice->Release();
  pDirect3D->Release();
  D3D8Layer::ResetLayer();
}

void BM_DrawFrameRecording(benchmark::State& a_rState) { RunFrames(a_rState, false); }
void BM_DrawFrameOpenGL(benchmark::State& a_rState) { RunFrames(a_rState, true); }

BENCHMARK(BM_DrawFrameRecording)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawFrameOpenGL)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
