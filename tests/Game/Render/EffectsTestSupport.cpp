/*
 * Builds the surroundings in which the effects tests draw and takes them down again. SetUp writes
 * small generated textures and a star model to disk, then makes the Sys shader, the cameras and a
 * render context, places the camera and opens a scene. Flush sends queued packets to the device
 * and returns the recorded draws, whose raw bytes Vertices unpacks. For an image, StartImage comes
 * before the drawing and Capture after it.
 */
#include "Game/Render/EffectsTestSupport.h"

#include <cmath>
#include <cstring>

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Fixtures/AnimationWriter.h"
#include "Fixtures/AssetWriter.h"
#include "Fixtures/KVZWriter.h"
#include "Fixtures/ModelWriter.h"
#include "Math/TQuaternion.h"
#include "Platform/DX8/ASysShaderHAL.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Platform/DX8/TVertexFactoryResource.h"
#include "Render/TOrderTable.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"
#include "support/TDrawingCapture.h"
#include "support/TGameServices.h"
#include "support/TSysDrawing.h"

namespace effectstest {

namespace {

// Paints a round spot whose alpha falls with the square of the distance from the centre. At size
// 16, pixel (8, 8) gets alpha 253, while the corner lies outside the circle and gets 0. The colour
// stays the same everywhere.
uint32_t Disc(uint32_t x, uint32_t y, uint32_t a_uiSize, uint32_t a_uiColour)
{
  const float fHalf = float(a_uiSize) * 0.5f;
  const float fX = (float(x) + 0.5f - fHalf) / fHalf, fY = (float(y) + 0.5f - fHalf) / fHalf;
  const float fDistance = std::sqrt(fX * fX + fY * fY);
  const float fAlpha = fDistance >= 1.0f ? 0.0f : 1.0f - fDistance * fDistance;
  return (uint32_t(fAlpha * 255.0f) << 24) | (a_uiColour & 0x00FFFFFFu);
}

void WriteEffectData()
{
  using fixtures::LibraryTexture;
  std::filesystem::create_directories("Data/Sky");
  std::filesystem::create_directories("Data/MiscTextures");
  std::filesystem::create_directories("data/models");
  std::filesystem::create_directories("data/matlibs");
  // Clouds: soft bands of white over blue-grey; at night darker.
  const auto fnClouds = [](uint32_t a_uiTint) {
    return PatternDDS(16, [a_uiTint](uint32_t x, uint32_t y) {
      // Halving x slants the bands: each is three rows high and moves up one row every two pixels.
      const uint32_t uiAlpha = ((x / 2 + y) % 6 < 3) ? 0xC0u : 0x30u;
      return (uiAlpha << 24) | a_uiTint;
    });
  };
  fixtures::WriteMaterialLibrary("Data/Sky/sky.mlq", {LibraryTexture{"sky_sunny_16.tga", fnClouds(0xFFFFFF)}, LibraryTexture{"sky_night_16.tga", fnClouds(0x303850)}});
  // The corona has vertical stripes of two alphas, and its grey darkens by 8 per row. Row 15 is
  // 0x878787, so no colour channel borrows from the next at this size.
  fixtures::WriteMaterialLibrary(
      "Data/MiscTextures/SunflaretexWin.mlq",
      {LibraryTexture{"sun.tga", PatternDDS(16, [](uint32_t x, uint32_t y) { return Disc(x, y, 16, 0xFFF0A0); })},
       LibraryTexture{"corona.tga", PatternDDS(16, [](uint32_t x, uint32_t y) { return ((x / 4) % 2 ? 0x90000000u : 0x30000000u) | (0xFFFFFF - y * 0x080808); })},
       LibraryTexture{"moon.tga", PatternDDS(16, [](uint32_t x, uint32_t y) { return Disc(x, y, 16, (x + y) % 5 ? 0xE0E0F0 : 0xA0A0B0); })}});
  // Rain is an opaque streak in columns 6 to 9. The splash samples the disc at every second column
  // and repeats after eight, giving two narrow spots side by side.
  fixtures::WriteMaterialLibrary(
      "Data/MiscTextures/Weather.mlq",
      {LibraryTexture{"World\\Rain.tga", PatternDDS(16, [](uint32_t x, uint32_t) { return (x >= 6 && x < 10) ? 0xFFFFFFFFu : 0x00FFFFFFu; })},
       LibraryTexture{"World\\Rain_splash.tga", PatternDDS(16, [](uint32_t x, uint32_t y) { return Disc(x % 8 * 2, y, 16, 0xFFFFFF); })}});
  // The star model (no level of detail) and its libraries.
  fixtures::WriteMaterialLibrary("data/matlibs/stars.mlq", {LibraryTexture{"stars.tga", fixtures::MakeDDS(4, 4, fixtures::DDSFormat::A8R8G8B8)}});
  fixtures::KVZWriter oKeys;
  auto& rKeySection = oKeys.AddSection();
  // A single key with no movement, an identity rotation and a scale of one leaves the model in its
  // rest pose.
  const fixtures::KeyLibrary oKeyLibrary{"stars", {{0.0f, 0.0f, 0.0f}}, {TQuaternion::IDENTITY}, {1.0f}};
  oKeys.AddSymbol("keylib", rKeySection, fixtures::AddKeyLibrary(rKeySection, oKeyLibrary).uiHeader);
  oKeys.WriteFile("data/models/stars.kfb");
  fixtures::KVZWriter oStars;
  fixtures::AddModel(oStars, oStars.AddSection(), fixtures::Model());
  oStars.WriteFile("data/models/stars.kvz");
}

}  // namespace

std::vector<uint8_t> PatternDDS(uint32_t a_uiSize, const std::function<uint32_t(uint32_t, uint32_t)>& a_fnPixel)
{
  std::vector<uint8_t> oFile = fixtures::MakeDDS(a_uiSize, a_uiSize, fixtures::DDSFormat::A8R8G8B8);
  for (uint32_t y = 0; y < a_uiSize; y++)
    for (uint32_t x = 0; x < a_uiSize; x++)
    {
      const uint32_t uiPixel = a_fnPixel(x, y);
      // Pixels start after 128 bytes, the DDS magic and header. In a 16-pixel texture, pixel (1,
      // 2) is at 128 + 33 * 4 = 260.
      memcpy(oFile.data() + 128 + (size_t(y) * a_uiSize + x) * 4, &uiPixel, 4);
    }
  return oFile;
}

std::vector<SysVertex> Vertices(const D3D8DrawRecord& a_rDraw)
{
  const auto& rData = a_rDraw.aStreams[0].oData;
  // The division drops an incomplete vertex at the end: 96 bytes of 24-byte vertices give 4. The
  // copy is skipped for an empty stream.
  std::vector<SysVertex> aVertices(rData.size() / sizeof(SysVertex));
  if (!aVertices.empty()) memcpy(aVertices.data(), rData.data(), aVertices.size() * sizeof(SysVertex));
  return aVertices;
}

void EffectsTest::SetUp()
{
  AssetTest::SetUp();
  testsupport::EnsureSysVertexFactory(Renderer());
  WriteEffectData();
  m_pSysShader = new ASysShaderHAL;
  m_pSysShader->Create();
  m_pCameras = new ACameraManager;

  // Keeps the previous context for TearDown. PlaceCamera needs both this context and the camera
  // manager, so it comes after them.
  m_pD3DContext = testsupport::MakeCurrentDrawingContext(Renderer(), m_pPreviousContext);
  m_pD3DContext->EnableFog(TFALSE);
  PlaceCamera(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, 1.0f, 1.0f));
  m_pD3DContext->Update();
  SetFrameTime(1.0f / 30.0f);
  ASSERT_TRUE(Renderer()->BeginScene());
  ClearDraws();
  testsupport::TGameServices::Set();
}

void EffectsTest::TearDown()
{
  testsupport::TGameServices::Clear();
  if (m_bDrawing) D3D8Layer::SetDrawBackend(Device(), nullptr);
  // Capture may already have ended the scene, so it is ended here only if still open.
  if (Renderer()->IsInScene()) Renderer()->EndScene();
  // The previous context becomes current before ours is deleted, so the renderer never points to a
  // deleted one.
  Renderer()->SetCurrentRenderContext(m_pPreviousContext);
  delete m_pD3DContext;
  delete m_pCameras;
  m_pSysShader->Invalidate();
  m_pSysShader->OnDestroy();
  m_pSysShader->Delete();
  AssetTest::TearDown();
}

IDirect3DDevice8* EffectsTest::Device() const
{
  return Renderer()->GetDirect3DDevice();
}

void EffectsTest::PlaceCamera(const TVector4& a_rPosition, const TVector4& a_rForward)
{
  TVector4 vForward = a_rForward;
  vForward.Normalise();
  TMatrix44 oCamera = TMatrix44::IDENTITY;
  oCamera.SetTranslation(TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f));
  // The camera's second row is the negated up: +y.
  oCamera.LookAtDirection(vForward, TVector4(0.0f, -1.0f, 0.0f, 1.0f));
  m_pCameras->GetCurrentCamera()->SetMatrix(oCamera);
  TMatrix44 oView;
  // The view matrix is the inverse of the camera's placement. It also serves as the model-view
  // matrix, so geometry given in world coordinates needs no transform of its own.
  oView.Invert(oCamera);
  m_pD3DContext->SetWorldViewMatrix(oView);
  m_pD3DContext->SetModelViewMatrix(oView);
}

void EffectsTest::SetFrameTime(float a_fSeconds)
{
  g_oSystemManager.GetScheduler()->Update(a_fSeconds);
}

const D3D8Layer::DrawList& EffectsTest::Flush()
{
  TRenderD3DInterface::FlushShaders();
  return D3D8Layer::GetDraws(Device());
}

void EffectsTest::ClearDraws()
{
  D3D8Layer::ClearDraws(Device());
}

bool EffectsTest::StartImage(uint32_t a_uiClearColour)
{
  // The flag tells TearDown to detach the drawing backend. If drawing cannot start, the caller
  // gets false and nothing is cleared.
  m_bDrawing = bool(testsupport::StartDrawing(Device()));
  if (!m_bDrawing) return false;
  Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, a_uiClearColour, 1.0f, 0);
  Device()->SetRenderState(D3DRS_ZENABLE, TRUE);
  return true;
}

testsupport::TImage EffectsTest::Capture()
{
  // Queued packets must reach the device while the scene is still open, or they would be missing
  // from the image.
  TRenderD3DInterface::FlushShaders();
  Renderer()->EndScene();
  return testsupport::CaptureBackBuffer(Device());
}

}  // namespace effectstest
