// The renderer's screen capture, written from the recording device's real
// back buffer as a TGA file, and its conversions between world positions,
// screen pixels and GUI coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../GameTestSupport.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Core/TMemory.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUISystem.h"
#include "D3D8/D3D8Layer.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Render/ARenderer.h"
#include "Render/TCameraObject.h"
#include "Render/TRenderContext.h"
#include "Render/TViewport.h"
#include "Game/Render/RendererTestSupport.h"
#include "Tasks/ARootTask.h"
#include "Vorlen/TGenericListener.h"
#include "support/TAssertCounter.h"
#include "support/THeapInfo.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

constexpr UINT kWidth = 800;
constexpr UINT kHeight = 600;

// Paints the back buffer at the end of every scene: red x, green y, blue x + y.
TBOOL PaintBackBuffer(void*, void*, void*)
{
  IDirect3DDevice8* pDevice = rendertest::Device();
  IDirect3DSurface8* pBackBuffer = nullptr;
  if (!pDevice || FAILED(pDevice->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer))) return TTRUE;
  UINT uiPitch = 0;
  BYTE* pBits = D3D8Layer::GetSurfaceBits(pBackBuffer, &uiPitch);
  for (UINT y = 0; pBits && y < kHeight; y++)
  {
    for (UINT x = 0; x < kWidth; x++)
    {
      // X8R8G8B8 in memory: blue, green, red, unused.
      BYTE* pPixel = pBits + size_t(y) * uiPitch + x * 4;
      pPixel[0] = BYTE(x + y);
      pPixel[1] = BYTE(y);
      pPixel[2] = BYTE(x);
      pPixel[3] = 0x11;
    }
  }
  pBackBuffer->Release();
  return TTRUE;
}

std::vector<unsigned char> ReadFile(const std::string& a_rPath)
{
  std::ifstream oFile(a_rPath, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(oFile), std::istreambuf_iterator<char>());
}

TUINT32 HeapUsed()
{
  return testsupport::HeapInfo().m_uiTotalUsed;
}

class ARendererCaptureTest : public ::testing::Test
{
protected:
  testsupport::TTempFolder m_oFolder;
};

TEST_F(ARendererCaptureTest, ANamedCaptureIsWrittenUnderTheFirstFreeNumberFromTheRealBackBuffer)
{
  std::filesystem::create_directories("Data/Screenshots");
  std::ofstream("Data/Screenshots/shot0.tga") << "0";
  std::ofstream("Data/Screenshots/shot1.tga") << "1";

  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    CHILD_CHECK(rendertest::StartGame());
    ARenderer* pRenderer = ARenderer::GetSingleton();
    if (!pRenderer || !ARootTask::GetSingleton()->IsGameSystemCreated()) return 100;
    testsupport::TAssertCounter oCounter;
    TGenericListener oPainter;
    oPainter.Connect(TRenderD3DInterface::Interface()->GetEndSceneEmitter(), nullptr, &PaintBackBuffer, 0);

    const TUINT32 uiHeapBefore = HeapUsed();
    CHILD_CHECK(pRenderer->RequestScreenCapture("shot.png"));
    // A second request waits for the first.
    CHILD_CHECK(!pRenderer->RequestScreenCapture(nullptr));
    pRenderer->ForceUpdate30FPS();
    CHILD_CHECK(pRenderer->GetCaptureState() == ARenderer::CAPTURESTATE_CAPTURING);
    pRenderer->ForceUpdate30FPS();
    // Saved, released and done with.
    CHILD_CHECK(pRenderer->GetCaptureState() == ARenderer::CAPTURESTATE_IDLE);
    CHILD_CHECK(pRenderer->GetCapturePixels() == nullptr);
    CHILD_CHECK(pRenderer->GetScreenshotNumber() == 2);
    CHILD_CHECK(HeapUsed() < uiHeapBefore + 64 * 1024);
    // Outside the captured state nothing is saved.
    CHILD_CHECK(!pRenderer->SaveScreenCapture("shot.png"));

    oPainter.Disconnect();
    CHILD_CHECK(oCounter.Count() == 0);
    rendertest::StopGame();
    return gametest::g_iChildFailures;
  });
  ASSERT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;

  EXPECT_FALSE(std::filesystem::exists("Data/Screenshots/shot3.tga"));
  const std::vector<unsigned char> aFile = ReadFile("Data/Screenshots/shot2.tga");
  ASSERT_EQ(aFile.size(), 18u + kWidth * kHeight * 4);
  const unsigned char aHeader[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, kWidth & 0xFF, kWidth >> 8, kHeight & 0xFF, kHeight >> 8, 32, 0};
  EXPECT_TRUE(std::equal(aHeader, aHeader + 18, aFile.begin()));
  // The file's first row is the frame's last: blue, green, red, 255.
  for (UINT uiFileRow : {0u, 1u, kHeight - 1})
  {
    const UINT y = kHeight - 1 - uiFileRow;
    for (UINT x : {0u, 1u, 255u, 256u, kWidth - 1})
    {
      const size_t uiOffset = 18 + (size_t(uiFileRow) * kWidth + x) * 4;
      EXPECT_EQ(aFile[uiOffset], (unsigned char)(x + y)) << x << ", " << y;
      EXPECT_EQ(aFile[uiOffset + 1], (unsigned char)y) << x << ", " << y;
      EXPECT_EQ(aFile[uiOffset + 2], (unsigned char)x) << x << ", " << y;
      EXPECT_EQ(aFile[uiOffset + 3], 255) << x << ", " << y;
    }
  }
}

TEST_F(ARendererCaptureTest, CapturesKeepTheirPixelsStayInTheScreenshotFolderAndNeedPixelsToBeSaved)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    CHILD_CHECK(rendertest::StartGame());
    ARenderer* pRenderer = ARenderer::GetSingleton();
    if (!pRenderer || !ARootTask::GetSingleton()->IsGameSystemCreated()) return 100;
    testsupport::TAssertCounter oCounter;
    TGenericListener oPainter;
    oPainter.Connect(TRenderD3DInterface::Interface()->GetEndSceneEmitter(), nullptr, &PaintBackBuffer, 0);

    // Without a name the pixels stay with the renderer, top row first: the
    // whole frame scaled to the size asked for (the nearest pixel), red,
    // green and blue as painted.
    const UINT aauiSizes[][2] = {{640, 480}, {1000, 700}, {kWidth, kHeight}, {400, 300}};
    for (const auto& rSize : aauiSizes)
    {
      const UINT w = rSize[0], h = rSize[1];
      CHILD_CHECK(pRenderer->RequestScreenCapture(nullptr, w, h));
      pRenderer->ForceUpdate30FPS();
      pRenderer->ForceUpdate30FPS();
      CHILD_CHECK(pRenderer->GetCaptureState() == ARenderer::CAPTURESTATE_CAPTURED);
      const TUINT8* pPixels = pRenderer->GetCapturePixels();
      CHILD_CHECK(pPixels && pRenderer->GetCaptureWidth() == w && pRenderer->GetCaptureHeight() == h);
      const UINT aauiAt[][2] = {{0, 0}, {3, 1}, {w / 2, h / 3}, {w - 1, h - 1}};
      for (const auto& rAt : aauiAt)
      {
        const UINT x = rAt[0] * kWidth / w, y = rAt[1] * kHeight / h;
        const TUINT8* pPixel = pPixels ? pPixels + (size_t(rAt[1]) * w + rAt[0]) * 4 : nullptr;
        if (!(pPixel && pPixel[0] == TUINT8(x) && pPixel[1] == TUINT8(y) && pPixel[2] == TUINT8(x + y)))
          gametest::Report("%ux%u at %u, %u: not the frame's %u, %u", w, h, rAt[0], rAt[1], x, y);
        CHILD_CHECK(pPixel && pPixel[0] == TUINT8(x) && pPixel[1] == TUINT8(y) && pPixel[2] == TUINT8(x + y));
      }
    }

    // A name's directories and extension are dropped.
    CHILD_CHECK(pRenderer->SaveScreenCapture("../outside\\dir/name.more.png"));
    CHILD_CHECK(std::filesystem::exists("Data/Screenshots/name0.tga"));
    CHILD_CHECK(std::filesystem::file_size("Data/Screenshots/name0.tga") == 18u + 400 * 300 * 4);
    CHILD_CHECK(!std::filesystem::exists("../outside") && !std::filesystem::exists("outside"));
    CHILD_CHECK(pRenderer->GetCaptureState() == ARenderer::CAPTURESTATE_CAPTURED);

    // A named capture of another size is saved scaled: the file's first row
    // is the frame's last, its last pixel the frame's corner.
    CHILD_CHECK(pRenderer->RequestScreenCapture("small", 640, 480));
    pRenderer->ForceUpdate30FPS();
    pRenderer->ForceUpdate30FPS();
    CHILD_CHECK(pRenderer->GetCaptureState() == ARenderer::CAPTURESTATE_IDLE);
    const std::vector<unsigned char> aSmall = ReadFile("Data/Screenshots/small0.tga");
    CHILD_CHECK(aSmall.size() == 18u + 640 * 480 * 4);
    if (aSmall.size() == 18u + 640 * 480 * 4)
    {
      const unsigned char* pCorner = &aSmall[18 + 639 * 4];
      CHILD_CHECK(pCorner[0] == TUINT8(798 + 598) && pCorner[1] == TUINT8(598) && pCorner[2] == TUINT8(798) && pCorner[3] == 255);
    }

    // A capture too large for the engine heap leaves no pixels to save (the
    // heap reports the allocation it refuses).
    CHILD_CHECK(oCounter.Count() == 0);
    CHILD_CHECK(pRenderer->RequestScreenCapture(nullptr, 9000, 8000));
    pRenderer->ForceUpdate30FPS();
    pRenderer->ForceUpdate30FPS();
    CHILD_CHECK(pRenderer->GetCaptureState() == ARenderer::CAPTURESTATE_CAPTURED && pRenderer->GetCapturePixels() == nullptr);
    CHILD_CHECK(!pRenderer->SaveScreenCapture("empty"));
    CHILD_CHECK(!std::filesystem::exists("Data/Screenshots/empty0.tga"));

    oPainter.Disconnect();
    CHILD_CHECK(oCounter.Count() == 1);
    rendertest::StopGame();
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  EXPECT_TRUE(oResult.Has("Could not take screen capture because we're out of memory.")) << oResult.m_oOutput;
}

bool Near(TFLOAT a_fValue, TFLOAT a_fExpected, TFLOAT a_fTolerance = 0.001f)
{
  return std::fabs(a_fValue - a_fExpected) < a_fTolerance;
}

TEST_F(ARendererCaptureTest, ProjectionHelpersConvertBetweenWorldScreenAndGUI)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    rendertest::ProjectionScene oScene;
    ARenderer* pRenderer = oScene.m_pRenderer;
    testsupport::TAssertCounter oCounter;

    TVector2 vSize;
    pRenderer->GetMainViewportSize(vSize);
    CHILD_CHECK(vSize.x == 800.0f && vSize.y == 600.0f);
    pRenderer->GetGUIViewportSize(vSize);
    CHILD_CHECK(vSize.x == 800.0f && vSize.y == 600.0f);

    // Straight ahead is the middle of the screen; behind the camera is off it.
    TVector4 vAhead(0.0f, 0.0f, 10.0f, 1.0f);
    pRenderer->WorldToScreen(vAhead);
    CHILD_CHECK(Near(vAhead.x, 400.0f) && Near(vAhead.y, 300.0f) && vAhead.z == 10.0f);
    TVector4 vBehind(0.0f, 0.0f, -10.0f, 1.0f);
    pRenderer->WorldToScreen(vBehind);
    CHILD_CHECK(vBehind.x == -100.0f && vBehind.y == -100.0f);
    TVector4 vGUI(0.0f, 0.0f, 10.0f, 1.0f);
    pRenderer->WorldToGUI(vGUI);
    CHILD_CHECK(Near(vGUI.x, 400.0f) && Near(vGUI.y, 300.0f));

    TVector2 vOut;
    CHILD_CHECK(pRenderer->ProjectToScreen(oScene.m_pCamera, TVector4(0.0f, 0.0f, 10.0f, 1.0f), vOut));
    CHILD_CHECK(Near(vOut.x, 400.0f) && Near(vOut.y, 300.0f));
    CHILD_CHECK(!pRenderer->ProjectToScreen(oScene.m_pCamera, TVector4(0.0f, 0.0f, -10.0f, 1.0f), vOut));
    CHILD_CHECK(!pRenderer->ProjectToScreen(oScene.m_pCamera, TVector4(0.0f, 0.0f, 1000.0f, 1.0f), vOut));

    // The ray through the middle of the screen is the view direction.
    TVector4 vOrigin, vDirection;
    pRenderer->GetScreenRay(oScene.m_pCamera, TVector2(400.0f, 300.0f), vOrigin, vDirection);
    CHILD_CHECK(Near(vOrigin.x, 0.0f) && Near(vOrigin.y, 0.0f) && Near(vOrigin.z, 0.0f));
    CHILD_CHECK(Near(vDirection.x, 0.0f) && Near(vDirection.y, 0.0f) && Near(vDirection.z, 1.0f));

    // Angular positions: ahead, right beyond the limit, left, above.
    CHILD_CHECK(pRenderer->GetScreenPosition(TVector4(0.0f, 0.0f, 10.0f, 1.0f), vOut));
    CHILD_CHECK(Near(vOut.x, 400.0f) && Near(vOut.y, 300.0f));
    CHILD_CHECK(!pRenderer->GetScreenPosition(TVector4(100.0f, 0.0f, 10.0f, 1.0f), vOut, 10.0f, 20.0f, 30.0f, 40.0f));
    CHILD_CHECK(vOut.x == 780.0f && Near(vOut.y, 300.0f));
    CHILD_CHECK(!pRenderer->GetScreenPosition(TVector4(-100.0f, 0.0f, 10.0f, 1.0f), vOut, 10.0f, 20.0f, 30.0f, 40.0f));
    CHILD_CHECK(vOut.x == 10.0f);
    // Straight above (up is -y): the top margin.
    CHILD_CHECK(!pRenderer->GetScreenPosition(TVector4(0.0f, -10.0f, 0.0f, 1.0f), vOut, 10.0f, 20.0f, 30.0f, 40.0f));
    CHILD_CHECK(vOut.x == 400.0f && vOut.y == 30.0f);
    // A little to the right, inside the view.
    CHILD_CHECK(pRenderer->GetScreenPosition(TVector4(1.0f, 0.0f, 10.0f, 1.0f), vOut));
    CHILD_CHECK(vOut.x > 400.0f && vOut.x < 800.0f);

    // Outside the screen is clamped to the GUI viewport's border, and back.
    pRenderer->ScreenToGUIViewport(TVector2(-50.0f, 900.0f), vOut);
    CHILD_CHECK(vOut.x == 0.0f && vOut.y == 600.0f);
    pRenderer->GUIViewportToScreen(TVector2(200.0f, 150.0f), vOut);
    CHILD_CHECK(vOut.x == 200.0f && vOut.y == 150.0f);
    pRenderer->GUIViewportToScreen(TVector2(1000.0f, -1.0f), vOut);
    CHILD_CHECK(vOut.x == 800.0f && vOut.y == 0.0f);

    CHILD_CHECK(oCounter.Count() == 0);
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

// Off the centre, with a GUI viewport of 640 x 400 and a GUI root of
// 1000 x 500 over the 800 x 600 display: the screen takes the GUI
// viewport's width ratio for both coordinates, the GUI divides each by its
// own ratio of display to root, and the viewport conversions scale each
// coordinate by its own ratio.
TEST_F(ARendererCaptureTest, OffCentrePointsAndAGUIOfAnotherSize)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    rendertest::ProjectionScene oScene;
    ARenderer* pRenderer = oScene.m_pRenderer;
    testsupport::TAssertCounter oCounter;
    TViewport* pGUIViewport = AGUISystem::GetSingleton()->GetRenderObject(0)->GetViewport();
    pGUIViewport->SetWidth(640.0f);
    pGUIViewport->SetHeight(400.0f);
    AGUI2::GetSingleton()->GetRootElement()->SetDimensions(1000.0f, 500.0f);
    const TRenderContext::PROJECTIONPARAMS& rProjection = pRenderer->GetMainViewport()->GetRenderContext()->GetProjectionParams();
    const TFLOAT sx = rProjection.m_Proj.x, sy = rProjection.m_Proj.y, cx = rProjection.m_Centre.x, cy = rProjection.m_Centre.y;
    CHILD_CHECK(Near(cx, 400.0f) && Near(cy, 300.0f));

    TVector2 vSize;
    pRenderer->GetGUIViewportSize(vSize);
    CHILD_CHECK(vSize.x == 640.0f && vSize.y == 400.0f);

    const TVector4 aPoints[] = {{3.0f, -2.0f, 10.0f, 1.0f}, {-4.0f, 1.5f, 20.0f, 1.0f}, {0.5f, 2.5f, 5.0f, 1.0f}};
    for (const TVector4& rPoint : aPoints)
    {
      // Display pixels of the point.
      const TFLOAT fX = rPoint.x / rPoint.z * sx + cx, fY = rPoint.y / rPoint.z * sy + cy;
      TVector4 vScreen = rPoint;
      pRenderer->WorldToScreen(vScreen);
      CHILD_CHECK(Near(vScreen.x, fX * 0.8f) && Near(vScreen.y, fY * 0.8f) && vScreen.z == rPoint.z);
      TVector4 vGUI = rPoint;
      pRenderer->WorldToGUI(vGUI);
      CHILD_CHECK(Near(vGUI.x, fX * 0.8f / 0.8f) && Near(vGUI.y, fY * 0.8f / 1.2f));

      TVector2 vOut;
      CHILD_CHECK(pRenderer->ProjectToScreen(oScene.m_pCamera, rPoint, vOut));
      CHILD_CHECK(Near(vOut.x, fX) && Near(vOut.y, fY));
      CHILD_CHECK(pRenderer->ProjectToGUI(oScene.m_pCamera, rPoint, vOut));
      CHILD_CHECK(Near(vOut.x, fX / 0.8f) && Near(vOut.y, fY / 1.2f));

      // The ray through the point's pixels passes through the point.
      TVector4 vOrigin, vDirection;
      pRenderer->GetScreenRay(oScene.m_pCamera, TVector2(fX, fY), vOrigin, vDirection);
      const TFLOAT fLength = rPoint.Magnitude();
      CHILD_CHECK(Near(vDirection.x * fLength, rPoint.x) && Near(vDirection.y * fLength, rPoint.y) && Near(vDirection.z * fLength, rPoint.z));
    }

    // Angular positions off the centre: right by atan(0.1), down by the
    // angle between (1, 0, 10) and (1, 2, 10); the vertical half field of
    // view is the horizontal one times 600 / 800.
    TVector2 vOut;
    const TFLOAT fHalfFOV = TFLOAT(M_PI) / 6.0f;
    CHILD_CHECK(pRenderer->GetScreenPosition(TVector4(1.0f, 2.0f, 10.0f, 1.0f), vOut));
    const TFLOAT fAcross = std::atan(0.1f), fDown = std::atan(2.0f / std::sqrt(101.0f));
    CHILD_CHECK(Near(vOut.x, (fAcross / fHalfFOV + 1.0f) * 400.0f, 0.05f) && Near(vOut.y, (fDown / (fHalfFOV * 0.75f) + 1.0f) * 300.0f, 0.05f));
    CHILD_CHECK(pRenderer->GetScreenPosition(TVector4(-1.0f, -2.0f, 10.0f, 1.0f), vOut));
    CHILD_CHECK(Near(vOut.x, (1.0f - fAcross / fHalfFOV) * 400.0f, 0.05f) && Near(vOut.y, (1.0f - fDown / (fHalfFOV * 0.75f)) * 300.0f, 0.05f));

    // Screen to GUI viewport and back, each coordinate by its own ratio.
    pRenderer->ScreenToGUIViewport(TVector2(200.0f, 450.0f), vOut);
    CHILD_CHECK(Near(vOut.x, 160.0f) && Near(vOut.y, 300.0f));
    pRenderer->GUIViewportToScreen(TVector2(160.0f, 300.0f), vOut);
    CHILD_CHECK(Near(vOut.x, 200.0f) && Near(vOut.y, 450.0f));
    pRenderer->ScreenToGUIViewport(TVector2(900.0f, -5.0f), vOut);
    CHILD_CHECK(vOut.x == 640.0f && vOut.y == 0.0f);

    CHILD_CHECK(oCounter.Count() == 0);
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

// The aimed launcher's cursor is in the GUI root's units, 800 x 600 for a
// 4:3 window whatever its size: a 640 x 480 window and an 800 x 600 one
// give the camera the same ray through the same cursor.
TEST_F(ARendererCaptureTest, AGUIPointGivesTheSameRayInAWindowOfEitherSize)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    rendertest::ProjectionScene oScene;
    ARenderer* pRenderer = oScene.m_pRenderer;
    testsupport::TAssertCounter oCounter;
    AGUI2::GetSingleton()->GetRootElement()->SetDimensions(800.0f, 600.0f);
    const TVector2 aCursors[] = {{400.0f, 300.0f}, {600.0f, 150.0f}};
    TVector4 aRays[2][2];
    const TFLOAT afSizes[2][2] = {{640.0f, 480.0f}, {800.0f, 600.0f}};
    for (int iSize = 0; iSize < 2; iSize++)
    {
      for (TViewport* pViewport : {pRenderer->GetMainViewport(), AGUISystem::GetSingleton()->GetRenderObject(0)->GetViewport()})
      {
        pViewport->SetWidth(afSizes[iSize][0]);
        pViewport->SetHeight(afSizes[iSize][1]);
      }
      TRenderD3DInterface* pRenderInterface = TRenderD3DInterface::Interface();
      TRenderContext* pPrevious = pRenderInterface->SetCurrentRenderContext(pRenderer->GetMainViewport()->GetRenderContext());
      pRenderer->UpdateMainCamera(oScene.m_pCamera->GetMatrix(), oScene.m_pCamera);
      pRenderer->GetCameraObject()->Render();
      pRenderInterface->SetCurrentRenderContext(pPrevious);
      const TRenderContext::PROJECTIONPARAMS& rProjection = pRenderer->GetMainViewport()->GetRenderContext()->GetProjectionParams();
      CHILD_CHECK(Near(rProjection.m_Centre.x, afSizes[iSize][0] * 0.5f) && Near(rProjection.m_Centre.y, afSizes[iSize][1] * 0.5f));
      for (int i = 0; i < 2; i++)
      {
        TVector4 vOrigin;
        CHILD_CHECK(oScene.m_pCameras->GetGUIScreenRay(aCursors[i], vOrigin, aRays[iSize][i]));
      }
    }
    // The middle of the GUI is straight ahead; the other point is off it.
    for (int iSize = 0; iSize < 2; iSize++)
      CHILD_CHECK(Near(aRays[iSize][0].x, 0.0f) && Near(aRays[iSize][0].y, 0.0f) && Near(aRays[iSize][0].z, 1.0f));
    CHILD_CHECK(aRays[0][1].x > 0.1f && aRays[0][1].y < -0.1f);
    CHILD_CHECK(Near(aRays[0][1].x, aRays[1][1].x) && Near(aRays[0][1].y, aRays[1][1].y) && Near(aRays[0][1].z, aRays[1][1].z));
    CHILD_CHECK(oCounter.Count() == 0);
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

}  // namespace
