// Scenes drawn by the engine's renderers through the Direct3D layer, and the
// layer's draw records against the drawn pixels.
#include <imgui.h>

#include "GLSceneFixture.h"
#include "Platform/DX8/TRenderCaptureD3D.h"
#include "Platform/DX8/imgui_impl_dx8.h"
#include "support/TAssertCounter.h"

namespace {

using namespace glscene;
using testsupport::MatchesReference;
using testsupport::TImage;

// Adds an ImGui context and its Direct3D 8 backend to the scene fixture. The context lives inside
// the device's lifetime: it is set up after the base class and torn down before it.
class GLImGuiScene : public GLScene
{
protected:
  void SetUp() override
  {
    GLScene::SetUp();
    // A failed ASSERT leaves only the function it stands in, so the base SetUp returns here
    // normally. Without this check the backend would be started on a device that may not exist.
    if (HasFatalFailure()) return;
    m_pContext = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(kWidth), float(kHeight));
    // A fixed size and time step make every run draw the same frame, which the reference image
    // depends on. With no ini file, window positions saved by an earlier run cannot get in either.
    io.DeltaTime = 1.0f / 60.0f;
    io.IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ASSERT_TRUE(ImGui_ImplDX8_Init(m_pDevice));
  }

  void TearDown() override
  {
    // Null when the base SetUp failed, and then the backend was not started. The backend goes
    // first because it needs the context, and both go before the device.
    if (m_pContext)
    {
      ImGui_ImplDX8_Shutdown();
      ImGui::DestroyContext(m_pContext);
    }
    GLScene::TearDown();
  }

  // Draws one whole frame and can be called again after a reset. The backend's NewFrame has to
  // precede ImGui's, and Render has to run before GetDrawData has anything to give.
  void DrawFrame()
  {
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF405060u, 1.0f, 0);
    ImGui_ImplDX8_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(4.0f, 4.0f));
    ImGui::SetNextWindowSize(ImVec2(84.0f, 54.0f));
    ImGui::Begin("Farm", nullptr, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoResize);
    ImGui::Text("Day 3");
    ImGui::Button("Sow");
    ImGui::End();
    ImGui::Render();
    ImGui_ImplDX8_RenderDrawData(ImGui::GetDrawData());
  }

  ImGuiContext* m_pContext = nullptr;
};

TEST_F(GLImGuiScene, Window)
{
  testsupport::TAssertCounter oAsserts;
  DrawFrame();
  TImage oImage = Capture();
  EXPECT_EQ(oImage.At(1, 1), 0xFF405060u) << "outside the window";
  EXPECT_TRUE(MatchesReference("gl_imgui_window", oImage));
  EXPECT_EQ(oAsserts.Count(), 0);
}

TEST_F(GLImGuiScene, LostDeviceResetDrawsTheSameImage)
{
  testsupport::TAssertCounter oAsserts;
  DrawFrame();
  TImage oBefore = Capture();

  // The device is lost: default-pool resources go, the device is reset, they
  // are made again and the frame is drawn again.
  ImGui_ImplDX8_InvalidateDeviceObjects();
  ASSERT_EQ(m_pDevice->EndScene(), D3D_OK);
  D3D8Layer::LoseDevice(m_pDevice, 0);
  EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  D3DPRESENT_PARAMETERS oParameters = Parameters(kWidth, kHeight);
  ASSERT_EQ(m_pDevice->Reset(&oParameters), D3D_OK);
  ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
  DrawFrame();
  TImage oAfter = Capture();
  // Comparing with the frame before the loss catches any difference; the reference check then
  // shows that both are right and not merely equal.
  EXPECT_EQ(oBefore.aPixels, oAfter.aPixels);
  EXPECT_TRUE(MatchesReference("gl_imgui_window", oAfter));
  EXPECT_EQ(oAsserts.Count(), 0);
}

TEST_F(GLScene, ScreenCaptureReadsTheDrawnFrame)
{
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  ScreenStates(false);
  DrawQuad(0.0f, 0.0f, 48.0f, 64.0f, 0xFF20C040u);
  DrawQuad(48.0f, 0.0f, 96.0f, 64.0f, 0xFFC02040u);
  Vorlen::TRenderCaptureD3D oCapture;
  // Half the frame's size in each direction, so the capture has to scale: column 40 lies in the
  // red half only if it stands for column 80 of the frame. A plain crop would show green there, as
  // red starts at 48.
  ASSERT_TRUE(oCapture.Create(0, 48, 32));
  ASSERT_TRUE(oCapture.ReadBackBuffer(m_pDevice));
  const Vorlen::TUINT8* pData = oCapture.GetData();
  ASSERT_NE(pData, nullptr);
  // R, G, B of each pixel: the left half green, the right half red.
  EXPECT_EQ(pData[(10 * 48 + 5) * 4 + 0], 0x20);
  EXPECT_EQ(pData[(10 * 48 + 5) * 4 + 1], 0xC0);
  EXPECT_EQ(pData[(10 * 48 + 40) * 4 + 0], 0xC0);
  EXPECT_EQ(pData[(10 * 48 + 40) * 4 + 1], 0x20);
}

TEST_F(GLScene, TransformedVerticesLandWhereTheRecordsPutThem)
{
  D3D8Layer::KeepDrawRecords(true);
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  m_pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
  m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  // Takes the vertex colour alone, and with lighting off it reaches the pixels unchanged, so they
  // can be compared for exact equality.
  m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  D3DMATRIX oView = LookAt(0.5f, 1.0f, -5.0f, 0.0f, 0.0f, 0.0f);
  D3DMATRIX oProjection = Perspective(0.9f, float(kWidth) / float(kHeight), 1.0f, 30.0f);
  m_pDevice->SetTransform(D3DTS_VIEW, &oView);
  m_pDevice->SetTransform(D3DTS_PROJECTION, &oProjection);
  // The offset origin and reduced size make the check fail if a record's viewport is ignored in
  // the projection.
  D3DVIEWPORT8 oViewport = {4, 2, 88, 60, 0.0f, 1.0f};
  m_pDevice->SetViewport(&oViewport);
  m_pDevice->SetVertexShader(kColourFVF);
  const D3DCOLOR aColours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
  for (int i = 0; i < 4; ++i)
  {
    // Every triangle gets its own turn and place, from x = -2.4 to -2.4 + 1.6 * 3 = 2.4, so a
    // record holding the world matrix of another draw would point at the wrong pixels.
    D3DMATRIX oWorld = Multiply(RotationY(0.3f * float(i)), Translation(-2.4f + 1.6f * float(i), 0.2f * float(i), float(i) * 0.5f));
    m_pDevice->SetTransform(D3DTS_WORLD, &oWorld);
    const ColourVertex aTriangle[3] = {{-0.6f, -0.6f, 0.0f, aColours[i]}, {0.0f, 0.7f, 0.0f, aColours[i]}, {0.6f, -0.5f, 0.0f, aColours[i]}};
    // The vertices exist only within this pass of the loop, while the records are read after it,
    // so the test counts on the vertex bytes being kept with the record.
    ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, aTriangle, sizeof(ColourVertex)), D3D_OK);
  }
  TImage oImage = Capture();
  const D3D8Layer::DrawList& rDraws = D3D8Layer::GetDraws(m_pDevice);
  ASSERT_EQ(rDraws.size(), 4u);
  for (const D3D8DrawRecord& rDraw : rDraws)
  {
    ScreenPoint aPoints[3];
    D3DCOLOR uiColour = 0;
    for (UINT v = 0; v < 3; ++v)
    {
      const BYTE* pVertex = rDraw.Vertex(0, v);
      ASSERT_NE(pVertex, nullptr);
      ColourVertex oVertex;
      memcpy(&oVertex, pVertex, sizeof(oVertex));
      const float aPosition[3] = {oVertex.x, oVertex.y, oVertex.z};
      aPoints[v] = Project(aPosition, rDraw.aWorld[0], rDraw.oView, rDraw.oProjection, rDraw.oViewport);
      uiColour = oVertex.colour;
    }
    float fCentreX = (aPoints[0].x + aPoints[1].x + aPoints[2].x) / 3.0f, fCentreY = (aPoints[0].y + aPoints[1].y + aPoints[2].y) / 3.0f;
    EXPECT_EQ(oImage.At(int(lroundf(fCentreX)), int(lroundf(fCentreY))), uiColour);
    // Near each corner, a little way in.
    for (const ScreenPoint& rPoint : aPoints)
    {
      // A quarter of the way to the centre keeps the sample off the edges, where rounding decides
      // whether a pixel is covered, yet near enough to notice a misplaced corner.
      float fX = rPoint.x + (fCentreX - rPoint.x) * 0.25f, fY = rPoint.y + (fCentreY - rPoint.y) * 0.25f;
      EXPECT_EQ(oImage.At(int(lroundf(fX)), int(lroundf(fY))), uiColour) << "corner at " << rPoint.x << ", " << rPoint.y;
    }
  }
}

}  // namespace
