// The Direct3D 8 GUI renderer against the recording device: the scene's
// states, the material cache, blend modes and their depths, clipping, the
// transform stack, untextured drawing and strips.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../GameTestSupport.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUI2Material.h"
#include "D3D8/D3D8Layer.h"
#include "Platform/DX8/AGUI2RendererDX8.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Render/ARenderer.h"
#include "Game/Render/RendererTestSupport.h"
#include "support/TAssertCounter.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

// The renderer, the game GUI with its GUI renderer, inside a device scene.
struct TGUIScene
{
  TGUIScene()
  {
    // The order matters: the GUI renderer can be fetched only once the AGUI2 task exists, and the
    // device scene is opened last so that the tests can draw at once.
    rendertest::CreateEngine();
    rendertest::CreateTask<ARenderer>();
    rendertest::CreateTask<AGUI2>();
    m_pRenderInterface = TRenderD3DInterface::Interface();
    m_pGUI = static_cast<AGUI2RendererDX8*>(AGUI2::GetRenderer());
    m_pDevice = rendertest::Device();
    m_pTexture = m_pRenderInterface->GetInvalidTexture();
    m_pRenderInterface->BeginScene();
  }
  ~TGUIScene()
  {
    // The device scene is closed while the render interface is still there, before the scheduler
    // destroys the tasks.
    m_pRenderInterface->EndScene();
    g_oSystemManager.GetScheduler()->DestroyAllTasks();
  }

  T2GUIMaterial* Material(TINT32 a_iBlendMode)
  {
    // All materials share one texture, so two of them differ only in their blend mode. The test
    // has to hand each one back to DestroyMaterial.
    T2GUIMaterial* pMaterial = m_pGUI->CreateMaterial(m_pTexture);
    pMaterial->SetBlendMode(a_iBlendMode);
    return pMaterial;
  }

  // The last draw and its vertex.
  const D3D8DrawRecord& LastDraw() const { return D3D8Layer::GetDraws(m_pDevice).back(); }
  // Copies one vertex out of the raw bytes recorded for stream 0. The index counts from the start
  // of that draw and is not checked, so it must be below the draw's vertex count.
  AGUI2RendererDX8::Vertex DrawnVertex(const D3D8DrawRecord& a_rDraw, UINT a_uiIndex) const
  {
    AGUI2RendererDX8::Vertex oVertex;
    memcpy(&oVertex, a_rDraw.aStreams[0].oData.data() + a_uiIndex * sizeof(oVertex), sizeof(oVertex));
    return oVertex;
  }
  // Measures the current depth by really drawing a rectangle and reading z of its first vertex.
  // Each call therefore adds a draw record, and LastDraw then returns this rectangle.
  TFLOAT RectangleDepth()
  {
    m_pGUI->RenderRectangle(TVector2(-1.0f, -1.0f), TVector2(1.0f, 1.0f), TVector2(0.0f, 0.0f), TVector2(1.0f, 1.0f));
    return DrawnVertex(LastDraw(), 0).z;
  }

  TRenderD3DInterface* m_pRenderInterface;
  AGUI2RendererDX8* m_pGUI;
  IDirect3DDevice8* m_pDevice;
  TTexture* m_pTexture;
};

// Adds up the three kinds of call that a material change can cause. The count covers the time
// since the last ClearCalls.
int StateCalls()
{
  return int(D3D8Layer::CountCalls("SetRenderState") + D3D8Layer::CountCalls("SetTextureStageState") + D3D8Layer::CountCalls("SetTexture"));
}

class AGUI2RendererDX8Test : public ::testing::Test
{
protected:
  testsupport::TTempFolder m_oFolder;
};

TEST_F(AGUI2RendererDX8Test, TheSceneSetsTheGUIStatesAndTheMaterialCacheSendsNothingTwice)
{
  // The body runs in a child whose exit code is its number of failed checks. The parent expects 0
  // and prints the child's output otherwise.
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    TGUIScene oScene;
    testsupport::TAssertCounter oCounter;
    AGUI2RendererDX8* pGUI = oScene.m_pGUI;
    CHILD_CHECK(pGUI != nullptr);
    // CHILD_CHECK only records a failure and carries on, so a missing renderer has to end the
    // child here, with a code that is not zero.
    if (!pGUI) return 100;

    pGUI->BeginScene();
    pGUI->PushTransform(T2GUITransform(), TVector2(0.0f, 0.0f), TVector2(0.0f, 0.0f));
    pGUI->RenderFilledRectangle(TVector2(-10.0f, -10.0f), TVector2(10.0f, 10.0f));
    // The reference points into the list of recorded draws, so everything about this draw is
    // checked before the next one is made.
    const D3D8DrawRecord& rDraw = oScene.LastDraw();
    CHILD_CHECK(rDraw.uiVertexShader == AGUI2RendererDX8::VERTEX_FORMAT && rDraw.uiPixelShader == 0);
    CHILD_CHECK(rDraw.RenderState(D3DRS_ZFUNC) == D3DCMP_ALWAYS && rDraw.RenderState(D3DRS_ZWRITEENABLE) == FALSE);
    CHILD_CHECK(rDraw.RenderState(D3DRS_CULLMODE) == D3DCULL_NONE && rDraw.RenderState(D3DRS_LIGHTING) == FALSE &&
                rDraw.RenderState(D3DRS_FOGENABLE) == FALSE);
    CHILD_CHECK(rDraw.RenderState(D3DRS_ALPHABLENDENABLE) == TRUE && rDraw.RenderState(D3DRS_SRCBLEND) == D3DBLEND_SRCALPHA &&
                rDraw.RenderState(D3DRS_DESTBLEND) == D3DBLEND_INVSRCALPHA);
    // One GUI unit is one pixel on an 800 by 600 screen: x = 400 times 2 / 800 gives 1, the right
    // edge of clip space.
    CHILD_CHECK(rDraw.oProjection._11 == 2.0f / 800.0f && rDraw.oProjection._22 == 2.0f / 600.0f && rDraw.oProjection._33 == 1.0f &&
                rDraw.oProjection._41 == 0.0f);
    // GUI units are pixels about the centre, y up the screen.
    CHILD_CHECK(rDraw.aWorld[0]._11 == 1.0f && rDraw.aWorld[0]._22 == -1.0f);
    CHILD_CHECK(oScene.DrawnVertex(rDraw, 0).uiColour == 0xFFFFFFFF && oScene.DrawnVertex(rDraw, 0).z == 0.1f);
    CHILD_CHECK(rDraw.ePrimitiveType == D3DPT_TRIANGLESTRIP && rDraw.uiPrimitiveCount == 2);

    // The same material again sends no state; a resume sends it all again.
    T2GUIMaterial* pMaterial = oScene.Material(1);
    D3D8Layer::ClearCalls();
    pGUI->SetMaterial(pMaterial);
    CHILD_CHECK(StateCalls() > 0);
    D3D8Layer::ClearCalls();
    pGUI->SetMaterial(pMaterial);
    CHILD_CHECK(StateCalls() == 0);
    pGUI->SuspendRendering();
    // The log is cleared after the suspend, so the calls counted below come from the resume alone.
    // The transform is marked dirty as well, since it too has to be sent again.
    D3D8Layer::ClearCalls();
    pGUI->ResumeRendering();
    CHILD_CHECK(D3D8Layer::CountCalls("SetTexture") > 0 && pGUI->GetMaterial() == pMaterial && pGUI->IsTransformDirty());

    pGUI->RenderRectangle(TVector2(0.0f, 0.0f), TVector2(4.0f, 2.0f), TVector2(0.0f, 0.0f), TVector2(1.0f, 1.0f));
    const D3D8DrawRecord& rTextured = oScene.LastDraw();
    CHILD_CHECK(rTextured.apTextures[0] != nullptr && rTextured.TextureStageState(0, D3DTSS_COLOROP) == D3DTOP_MODULATE);
    CHILD_CHECK(rTextured.TextureStageState(0, D3DTSS_ADDRESSU) == D3DTADDRESS_CLAMP);
    // Vertex 3 is the last of the strip, the corner where both the position and the texture
    // coordinate reach their maximum.
    CHILD_CHECK(oScene.DrawnVertex(rTextured, 3).x == 4.0f && oScene.DrawnVertex(rTextured, 3).u == 1.0f);

    // Lines and untextured rectangles leave the material selected.
    pGUI->RenderLine(0.0f, 0.0f, 5.0f, 5.0f);
    CHILD_CHECK(oScene.LastDraw().ePrimitiveType == D3DPT_LINELIST && oScene.LastDraw().uiPrimitiveCount == 1);
    // The colour now comes from a single argument where the textured rectangle used MODULATE, so
    // the material's texture has no part in the line. The line also lies at depth 0, in front of
    // the rectangles' 0.1.
    CHILD_CHECK(oScene.LastDraw().TextureStageState(0, D3DTSS_COLOROP) == D3DTOP_SELECTARG1);
    CHILD_CHECK(oScene.DrawnVertex(oScene.LastDraw(), 1).z == 0.0f);
    CHILD_CHECK(pGUI->GetMaterial() == pMaterial);
    pGUI->RenderOutlineRectangle(TVector2(0.0f, 0.0f), TVector2(3.0f, 3.0f));
    // Four segments use five points, the last of which closes the outline at its start.
    CHILD_CHECK(oScene.LastDraw().ePrimitiveType == D3DPT_LINESTRIP && oScene.LastDraw().uiPrimitiveCount == 4);
    CHILD_CHECK(pGUI->GetMaterial() == pMaterial);

    pGUI->PopTransform();
    pGUI->EndScene();
    pGUI->DestroyMaterial(pMaterial);
    // Destroying the selected material must also deselect it, or the renderer would keep a pointer
    // to a freed object and compare later materials with it.
    CHILD_CHECK(pGUI->GetMaterial() == nullptr);
    CHILD_CHECK(oCounter.Count() == 0);
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

TEST_F(AGUI2RendererDX8Test, MasksAndTheLayersAboveThemDrawAtTheirDepths)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    TGUIScene oScene;
    testsupport::TAssertCounter oCounter;
    AGUI2RendererDX8* pGUI = oScene.m_pGUI;
    T2GUIMaterial* apModes[8];
    // The index in the array is the blend mode, so apModes[6] is the material with mode 6.
    for (TINT32 i = 0; i < 8; i++) apModes[i] = oScene.Material(i);

    pGUI->BeginScene();
    // Mode 6 then mode 4: the mask goes over the layer.
    pGUI->SetMaterial(apModes[6]);
    CHILD_CHECK(oScene.RectangleDepth() == 0.04f);
    pGUI->SetMaterial(apModes[4]);
    // A smaller z is nearer. The mask lands at 0.02, in front of the 0.04 of mode 6, but would be
    // at 0.05 without mode 6 before it, as the new scene below shows.
    CHILD_CHECK(oScene.RectangleDepth() == 0.02f);
    const D3D8DrawRecord& rMask = oScene.LastDraw();
    // Zero times the source plus one times the destination leaves the colours as they are, so the
    // mask writes depth only. The alpha test limits it to texels of at least 60: 59 is dropped, 60
    // passes.
    CHILD_CHECK(rMask.RenderState(D3DRS_SRCBLEND) == D3DBLEND_ZERO && rMask.RenderState(D3DRS_DESTBLEND) == D3DBLEND_ONE);
    CHILD_CHECK(rMask.RenderState(D3DRS_ZWRITEENABLE) == TRUE && rMask.RenderState(D3DRS_ZFUNC) == D3DCMP_LESSEQUAL);
    CHILD_CHECK(rMask.RenderState(D3DRS_ALPHATESTENABLE) == TRUE && rMask.RenderState(D3DRS_ALPHAFUNC) == D3DCMP_GREATEREQUAL &&
                rMask.RenderState(D3DRS_ALPHAREF) == 60);
    // Mode 5 after mode 6 draws under it once, then at the default depth.
    pGUI->SetMaterial(apModes[6]);
    pGUI->SetMaterial(apModes[5]);
    CHILD_CHECK(oScene.RectangleDepth() == 0.03f);
    // With mode 1 in between, mode 5 no longer follows mode 6 and falls back from 0.03 to the
    // default 0.1.
    pGUI->SetMaterial(apModes[1]);
    pGUI->SetMaterial(apModes[5]);
    CHILD_CHECK(oScene.RectangleDepth() == 0.1f);
    pGUI->EndScene();

    // A new scene forgets the layer: mode 4 alone.
    pGUI->BeginScene();
    pGUI->SetMaterial(apModes[6]);
    pGUI->EndScene();
    pGUI->BeginScene();
    pGUI->SetMaterial(apModes[4]);
    // If the renderer still remembered mode 6 from the scene before, this would be 0.02.
    CHILD_CHECK(oScene.RectangleDepth() == 0.05f);

    // The front depth lasts until the next material change.
    pGUI->ResetZCoordinate();
    CHILD_CHECK(oScene.RectangleDepth() == 0.01f);
    // Measured twice on purpose: drawing does not use up the front depth, only the next
    // SetMaterial ends it.
    CHILD_CHECK(oScene.RectangleDepth() == 0.01f);
    pGUI->SetMaterial(apModes[2]);
    CHILD_CHECK(oScene.RectangleDepth() == 0.1f);
    const D3D8DrawRecord& rAdditive = oScene.LastDraw();
    // Depth writing must be off again here, which shows that the mask's states do not leak into
    // the modes set after it.
    CHILD_CHECK(rAdditive.RenderState(D3DRS_DESTBLEND) == D3DBLEND_ONE && rAdditive.RenderState(D3DRS_ZWRITEENABLE) == FALSE);
    pGUI->SetMaterial(apModes[3]);
    CHILD_CHECK(oScene.RectangleDepth() == 0.1f && oScene.LastDraw().RenderState(D3DRS_BLENDOP) == D3DBLENDOP_REVSUBTRACT);
    pGUI->SetMaterial(apModes[0]);
    CHILD_CHECK(oScene.RectangleDepth() == 0.1f && oScene.LastDraw().RenderState(D3DRS_ALPHABLENDENABLE) == FALSE);
    pGUI->SetMaterial(apModes[7]);
    CHILD_CHECK(oScene.RectangleDepth() == 0.1f && oScene.LastDraw().RenderState(D3DRS_ALPHABLENDENABLE) == TRUE);
    pGUI->EndScene();
    const D3D8DrawRecord& rAfter = oScene.LastDraw();
    CHILD_CHECK(rAfter.apTextures[1] == nullptr);

    for (T2GUIMaterial* pMaterial : apModes) pGUI->DestroyMaterial(pMaterial);
    CHILD_CHECK(oCounter.Count() == 0);
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

TEST_F(AGUI2RendererDX8Test, AScissorIsAtLeastOnePixelAndInsideTheScreen)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    TGUIScene oScene;
    testsupport::TAssertCounter oCounter;
    AGUI2RendererDX8* pGUI = oScene.m_pGUI;
    pGUI->BeginScene();
    struct Case
    {
      TFLOAT afPoints[4];
      const char* szViewport;
    };
    // The points are two corners in GUI units. On the screen x becomes 400 + x and y becomes 300 +
    // y, cut to 800 by 600. The last case gives column 410 and rows 280 to 300, and its width of 0
    // is raised to 1. In the third, -500 would be column -100 and is cut to 0, which leaves a
    // width of 400.
    const Case aCases[] = {
        {{0.0f, 0.0f, 0.0f, 0.0f}, "400, 300, 1, 1, 0, 1"},
        {{-100.0f, 50.0f, 100.0f, -50.0f}, "300, 250, 200, 100, 0, 1"},
        {{-500.0f, 100.0f, 0.0f, -100.0f}, "0, 200, 400, 200, 0, 1"},
        {{-1000.0f, 1000.0f, 1000.0f, -1000.0f}, "0, 0, 800, 600, 0, 1"},
        {{10.0f, 0.0f, 10.0f, -20.0f}, "410, 280, 1, 20, 0, 1"},
    };
    for (const Case& rCase : aCases)
    {
      // With the log cleared for each case, comparing against a list of one entry also proves that
      // SetScissor sets the viewport exactly once.
      D3D8Layer::ClearCalls();
      pGUI->SetScissor(rCase.afPoints[0], rCase.afPoints[1], rCase.afPoints[2], rCase.afPoints[3]);
      const std::vector<std::string> aViewports = rendertest::CallArguments("SetViewport");
      if (aViewports != std::vector<std::string>{rCase.szViewport})
        gametest::Report("viewport %s for %s", aViewports.empty() ? "none" : aViewports[0].c_str(), rCase.szViewport);
      CHILD_CHECK(aViewports == std::vector<std::string>{rCase.szViewport});
    }

    // Inside the scissor the centred pixels keep their place: the middle of
    // (300, 250, 200, 100) is clip-space (0, 0).
    pGUI->SetScissor(-100.0f, 50.0f, 100.0f, -50.0f);
    pGUI->RenderFilledRectangle(TVector2(0.0f, 0.0f), TVector2(1.0f, 1.0f));
    const D3DMATRIX& rProjection = oScene.LastDraw().oProjection;
    // The projection shrinks with the viewport so that a unit stays one pixel: 100 times 2 / 200
    // is 1, the right edge of the scissor.
    CHILD_CHECK(rProjection._11 == 2.0f / 200.0f && rProjection._22 == 2.0f / 100.0f && rProjection._41 == 0.0f && rProjection._42 == 0.0f);
    pGUI->ClearScissor();
    CHILD_CHECK(rendertest::CallArguments("SetViewport").back() == "0, 0, 800, 600, 0, 1");
    pGUI->EndScene();
    CHILD_CHECK(oCounter.Count() == 0);
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

TEST_F(AGUI2RendererDX8Test, TheTransformStackComposesAndIsKeptWithinItsEntries)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    TGUIScene oScene;
    testsupport::TAssertCounter oCounter;
    AGUI2RendererDX8* pGUI = oScene.m_pGUI;
    pGUI->BeginScene();

    // The new top is the parent moved to the anchor, then the element moved to its pivot.
    T2GUITransform oTransform;
    oTransform.SetTranslation(10.0f, 20.0f);
    pGUI->PushTransform(oTransform, TVector2(1.0f, 2.0f), TVector2(3.0f, 4.0f));
    pGUI->RenderFilledRectangle(TVector2(0.0f, 0.0f), TVector2(1.0f, 1.0f));
    const D3DMATRIX& rWorld = oScene.LastDraw().aWorld[0];
    // The offsets add up: 10 + 1 + 3 = 14 across and 20 + 2 + 4 = 26 down, where y is negated on
    // its way into the world matrix.
    CHILD_CHECK(rWorld._11 == 1.0f && rWorld._22 == -1.0f && rWorld._41 == 14.0f && rWorld._42 == -26.0f);
    pGUI->PopTransform();
    pGUI->RenderFilledRectangle(TVector2(0.0f, 0.0f), TVector2(1.0f, 1.0f));
    CHILD_CHECK(oScene.LastDraw().aWorld[0]._41 == 0.0f && oScene.LastDraw().aWorld[0]._42 == 0.0f);

    // 31 pushes on the base; those beyond are refused and popped first.
    for (int i = 0; i < 40; i++) pGUI->PushTransform(oTransform, TVector2(0.0f, 0.0f), TVector2(0.0f, 0.0f));
    // Nine of the 40 pushes are refused, yet the counter stands at 1 and the count stays at 31.
    CHILD_CHECK(pGUI->GetTransformCount() == 31 && oCounter.Saw("m_iTransformCount < MAX_NUM_TRANSFORMS") && oCounter.Count() == 1);
    // Each accepted push adds 10 to its parent's x, and 31 of them make 310.
    CHILD_CHECK(pGUI->GetTopTransform().GetTranslation().x == 310.0f);
    // The first nine pops cancel the nine refused pushes, so every push still pairs with its own
    // pop and no valid entry is lost early.
    for (int i = 0; i < 9; i++) pGUI->PopTransform();
    CHILD_CHECK(pGUI->GetTransformCount() == 31);
    for (int i = 0; i < 31; i++) pGUI->PopTransform();
    CHILD_CHECK(pGUI->GetTransformCount() == 0 && oCounter.Count() == 1);
    // One pop too many leaves the count at 0 and raises the second assert. This test expects
    // asserts, so unlike the others it does not end by requiring a count of zero.
    pGUI->PopTransform();
    CHILD_CHECK(pGUI->GetTransformCount() == 0 && oCounter.Saw("m_iTransformCount >= 0"));

    TFLOAT fX = 800.0f, fY = 600.0f;
    pGUI->ScaleCoords(fX, fY);
    CHILD_CHECK(fX == 800.0f && fY == 600.0f);
    pGUI->EndScene();
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

TEST_F(AGUI2RendererDX8Test, MaterialsWithoutTexturesAndStripsOfAnyLengthAreDrawnSafely)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    TGUIScene oScene;
    testsupport::TAssertCounter oCounter;
    AGUI2RendererDX8* pGUI = oScene.m_pGUI;
    pGUI->BeginScene();

    // A name no library holds gives a material without a texture: drawn untextured.
    T2GUIMaterial* pMissing = pGUI->CreateMaterial("missing.tga");
    CHILD_CHECK(pMissing && pMissing->GetTexture() == nullptr && pMissing->IsCreated() && pMissing->IsA(&TGetClass(AGUI2Material)));
    CHILD_CHECK(pGUI->GetWidth(pMissing) == 0 && pGUI->GetHeight(pMissing) == 0);
    pGUI->SetMaterial(pMissing);
    oScene.RectangleDepth();
    const D3D8DrawRecord& rDraw = oScene.LastDraw();
    // Selecting the diffuse argument alone means that the rectangle shows its vertex colour and
    // never samples the empty texture stage.
    CHILD_CHECK(rDraw.apTextures[0] == nullptr && rDraw.TextureStageState(0, D3DTSS_COLOROP) == D3DTOP_SELECTARG1 &&
                rDraw.TextureStageState(0, D3DTSS_COLORARG1) == D3DTA_DIFFUSE);
    T2GUIMaterial* pTextured = oScene.Material(1);
    CHILD_CHECK(pGUI->GetWidth(pTextured) == 8 && pGUI->GetHeight(pTextured) == 8);

    // Strips under three vertices draw nothing.
    std::vector<TVector2> aPositions(1000), aUVs(1000);
    for (size_t i = 0; i < aPositions.size(); i++)
    {
      // x equals the vertex's index, so the x of a recorded vertex tells which input vertex it
      // was. y alternates between 0 and 1 to give a zigzag strip.
      aPositions[i].Set(TFLOAT(i), TFLOAT(i % 2));
      aUVs[i].Set(0.0f, 0.0f);
    }
    // Taken before the short strip, and still valid for the long one below because the short strip
    // adds no draw.
    const size_t uiDraws = D3D8Layer::GetDraws(oScene.m_pDevice).size();
    pGUI->RenderTriStrip(aPositions.data(), aUVs.data(), 2);
    CHILD_CHECK(D3D8Layer::GetDraws(oScene.m_pDevice).size() == uiDraws);

    // A long strip is drawn in pieces that overlap by two vertices.
    pGUI->RenderTriStrip(aPositions.data(), aUVs.data(), 600);
    const D3D8Layer::DrawList& rDraws = D3D8Layer::GetDraws(oScene.m_pDevice);
    UINT uiTriangles = 0;
    TFLOAT fExpectedStart = 0.0f;
    bool bContinuous = true;
    for (size_t i = uiDraws; i < rDraws.size(); i++)
    {
      CHILD_CHECK(rDraws[i].uiPrimitiveCount + 2 <= AGUI2RendererDX8::MAX_NUM_VERTICES);
      bContinuous &= oScene.DrawnVertex(rDraws[i], 0).x == fExpectedStart;
      // A piece of n triangles uses n + 2 vertices. The next one repeats the last two, so it
      // starts n further on, and no triangle is lost or drawn twice at a seam.
      fExpectedStart += TFLOAT(rDraws[i].uiPrimitiveCount);
      uiTriangles += rDraws[i].uiPrimitiveCount;
    }
    // 600 vertices make 598 triangles, the same total as an undivided strip, here spread over
    // three draws.
    CHILD_CHECK(rDraws.size() - uiDraws == 3 && uiTriangles == 598 && bContinuous);
    pGUI->RenderTriStrip(aPositions.data(), aUVs.data(), 5);
    // A short strip after the long one is drawn from its own first vertex: five vertices, three
    // triangles, and vertex 4 at x = 4.
    CHILD_CHECK(oScene.LastDraw().uiPrimitiveCount == 3 && oScene.DrawnVertex(oScene.LastDraw(), 4).x == 4.0f);

    pGUI->EndScene();
    pGUI->DestroyMaterial(pMissing);
    pGUI->DestroyMaterial(pTextured);
    // Destroying a null material must be accepted without an assert, which the count below
    // confirms.
    pGUI->DestroyMaterial(nullptr);
    CHILD_CHECK(oCounter.Count() == 0);
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

}  // namespace
