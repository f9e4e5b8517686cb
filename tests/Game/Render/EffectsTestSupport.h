// Shared by the tests of the world's effects (sky, flares, rain, shadows,
// skid marks, particles): the engine of the asset tests (with its effects
// family) and the Sys family on the recording device, a Direct3D render
// context with a perspective view of 640 x 480, the camera manager, the
// effects' texture libraries written to the test's folder, and frames timed
// through the scheduler.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "D3D8/D3D8Layer.h"
#include "Game/Assets/AssetTestSupport.h"
#include "Math/TMatrix44.h"
#include "Platform/DX8/TRenderContextD3D.h"
#include "support/TReferenceImage.h"

class ACameraManager;
class ASysShaderHAL;

namespace effectstest {

using namespace Vorlen;

// A square texture of the pixels (0xAARRGGBB) as an A8R8G8B8 DDS file.
std::vector<uint8_t> PatternDDS(uint32_t a_uiSize, const std::function<uint32_t(uint32_t, uint32_t)>& a_fnPixel);

// The vertices of a recorded Sys draw.
struct SysVertex
{
  float x, y, z;
  uint32_t uiColour;
  float u, v;
};
std::vector<SysVertex> Vertices(const D3D8DrawRecord& a_rDraw);

class EffectsTest : public assettest::AssetTest
{
protected:
  void SetUp() override;
  void TearDown() override;

  IDirect3DDevice8* Device() const;
  TRenderContextD3D* Context() const { return m_pD3DContext; }
  // The camera at a place looking along a direction (the world's up is -y);
  // the context's world-view and model-view matrices follow it.
  void PlaceCamera(const TVector4& a_rPosition, const TVector4& a_rForward);
  // The scheduler's frame time of the next frames.
  void SetFrameTime(float a_fSeconds);
  // Flushes every order table and shader; the draws recorded since the
  // last call.
  const D3D8Layer::DrawList& Flush();
  // The draws recorded so far are forgotten.
  void ClearDraws();

  // Drawing with OpenGL for a reference image: the back buffer is cleared
  // to the colour; Capture ends the scene and reads it.
  bool StartImage(uint32_t a_uiClearColour);
  testsupport::TImage Capture();

  ASysShaderHAL* m_pSysShader = nullptr;
  ACameraManager* m_pCameras = nullptr;

private:
  TRenderContextD3D* m_pD3DContext = nullptr;
  TRenderContext* m_pPreviousContext = nullptr;
  bool m_bDrawing = false;
};

}  // namespace effectstest
