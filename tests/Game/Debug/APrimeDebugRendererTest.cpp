// The game's debug renderer on the recording device, inside the game GUI:
// glyph sizes and the font cache, rectangles, and the render states of the
// world drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../GameTestSupport.h"
#include "D3D8/D3D8Layer.h"
#include "Debug/APrimeDebug.h"
#include "Debug/APrimeDebugRenderer.h"
#include "GUI/AGUI2.h"
#include "Platform/DX8/TDebugD3DTextFont.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Render/ALineShader.h"
#include "Render/ARenderer.h"
#include "Game/Render/RendererTestSupport.h"
#include "support/TAssertCounter.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

// The renderer (which starts the developer tools) and the game GUI, inside
// a device scene, on a 640 x 480 display.
struct DebugRendererScene
{
  // The order counts: the renderer task starts the developer tools, so their debug renderer is
  // fetched after it, and the scene begins last.
  DebugRendererScene()
  {
    rendertest::CreateEngine();
    rendertest::CreateTask<ARenderer>();
    rendertest::CreateTask<AGUI2>();
    m_pInterface = TRenderD3DInterface::Interface();
    // The size is written straight into the current parameters; the font heights the tests expect
    // are worked out from these 480 rows.
    m_pInterface->GetCurrentDisplayParams()->uiWidth = 640;
    m_pInterface->GetCurrentDisplayParams()->uiHeight = 480;
    m_pDebug = APrimeDebug::GetDebugRenderer();
    m_pInterface->BeginScene();
  }
  // Undoes the constructor backwards: the scene ends while the tasks that draw in it still exist.
  ~DebugRendererScene()
  {
    m_pInterface->EndScene();
    g_oSystemManager.GetScheduler()->DestroyAllTasks();
  }

  TRenderD3DInterface* m_pInterface;
  APrimeDebugRenderer* m_pDebug;
};

// A glyph in the middle of the screen whose width and height, fractions of the screen, grow with
// the size. The cast keeps the character code unsigned.
PDebugGlyph DebugRendererGlyph(char a_cCharacter, float a_fSize)
{
  return {0.5f, 0.5f, 0.0055f * a_fSize, 0.01375f * a_fSize, 0xFFFFFFFF, TUINT8(a_cCharacter)};
}

class APrimeDebugRendererTest : public ::testing::Test
{
protected:
  testsupport::TTempFolder m_oFolder;
};

TEST_F(APrimeDebugRendererTest, GlyphsPickCachedFontsByPixelHeight)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    DebugRendererScene oScene;
    testsupport::TAssertCounter oCounter;
    APrimeDebugRenderer* pDebug = oScene.m_pDebug;
    CHILD_CHECK(pDebug != nullptr);
    if (!pDebug) return 100;
    CHILD_CHECK(pDebug->GetScreenHeight() == 480);

    // Outside the pass glyphs and rectangles are dropped.
    const PDebugGlyph oGlyph = DebugRendererGlyph('W', 1.0f);
    pDebug->DrawGlyphs(&oGlyph, 1);
    CHILD_CHECK(pDebug->GetNumGlyphs() == 0);
    CHILD_CHECK(pDebug->BeginOverlay());
    // The 'x' comes to 0.01375 x 0.25 x 2 x 480 x 0.8 + 0.5 = 3.14, so 3 pixels. The last glyph
    // would need 21 pixels, so a font made for it would show up as a second entry.
    const PDebugGlyph aGlyphs[] = {oGlyph, DebugRendererGlyph(' ', 1.0f), DebugRendererGlyph('x', 0.25f), DebugRendererGlyph('\x7F', 2.0f)};
    pDebug->DrawGlyphs(aGlyphs, 4);
    // All four are counted while the pass is open, even those that will get no font; EndOverlay
    // leaves none waiting.
    CHILD_CHECK(pDebug->GetNumGlyphs() == 4);
    D3D8Layer::ClearCalls();
    // Called inside the pass, so the empty rectangle is dropped for having no extent and not for
    // coming at the wrong time.
    pDebug->FillRect(0.1f, 0.1f, 0.0f, 0.5f, 0xFFFFFFFF);
    CHILD_CHECK(D3D8Layer::CountCalls("IDirect3DDevice8::DrawPrimitiveUP") + D3D8Layer::CountCalls("IDirect3DDevice8::DrawPrimitive") == 0);
    pDebug->EndOverlay();
    CHILD_CHECK(!pDebug->IsInOverlay() && pDebug->GetNumGlyphs() == 0);
    // 0.01375 x 2 x 480 x 0.8 + 0.5 gives 11 pixels, 8 points at 96 dpi; the
    // blank, the 3-pixel glyph and the character past 126 make no font.
    CHILD_CHECK(pDebug->GetNumFonts() == 1);
    if (pDebug->GetNumFonts() < 1) return 101;
    CHILD_CHECK(pDebug->GetFontEntry(0).iPixelHeight == 11);
    // 11 pixels x 72 / 96 is 8.25 points, cut to 8.
    CHILD_CHECK(pDebug->GetFontEntry(0).pFont->GetHeight() == 8);
    CHILD_CHECK(std::string(pDebug->GetFontEntry(0).pFont->GetName()) == "Lucida Console");
    CHILD_CHECK(pDebug->GetFontEntry(0).fCharWidth > 0.0f);

    float fWidth = 0.0f;
    // Eight new heights after the 11-pixel font would make nine. The count stays at 8 and the
    // first entry is now 20, so the oldest font has given way and the others have moved up.
    for (int iHeight = 20; iHeight < 28; iHeight++) pDebug->GetFont(iHeight, &fWidth);
    CHILD_CHECK(pDebug->GetNumFonts() == 8);
    CHILD_CHECK(pDebug->GetFontEntry(0).iPixelHeight == 20 && pDebug->GetFontEntry(7).iPixelHeight == 27);
    // Entry 3 holds height 23, so asking for 23 again must return the same font object instead of
    // making another.
    TDebugD3DTextFont* pKept = pDebug->GetFontEntry(3).pFont;
    CHILD_CHECK(pDebug->GetFont(23, &fWidth) == pKept);
    CHILD_CHECK(oCounter.Count() == 0);
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

TEST_F(APrimeDebugRendererTest, WorldDrawingSetsAndRestoresTheTenStates)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    DebugRendererScene oScene;
    testsupport::TAssertCounter oCounter;
    APrimeDebugRenderer* pDebug = oScene.m_pDebug;
    IDirect3DDevice8* pDevice = rendertest::Device();
    CHILD_CHECK(pDebug && pDevice && ALineShader::GetSingleton());
    if (!pDebug || !pDevice || !ALineShader::GetSingleton()) return 100;
    // The caller's states, to be found again after the drawing. Two of the cases draw with depth
    // writing off, so finding it on afterwards proves that it was put back.
    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    const PDebugVertex aVertices[3] = {{0, 0, 1, 0xFFFF0000}, {1, 0, 1, 0xFF00FF00}, {0, 1, 1, 0xFF0000FF}};
    const struct
    {
      // Depth is written only by triangles that are depth tested; triangles without the test and
      // lines leave it alone.
      bool lines, depthTest;
      DWORD zwrite;
    } aCases[] = {{false, true, TRUE}, {false, false, FALSE}, {true, true, FALSE}};
    const std::vector<std::string> aOrder = {"137", "28", "7", "14", "27", "15", "19", "20", "22", "23"};
    for (const auto& rCase : aCases)
    {
      // Calls and draws are both cleared for each case, so the single draw and the last ten state
      // calls looked at below are this case's own.
      D3D8Layer::ClearCalls();
      D3D8Layer::ClearDraws(pDevice);
      if (rCase.lines)
        pDebug->DrawLines(aVertices, 2, rCase.depthTest, true);
      else
        pDebug->DrawTriangles(aVertices, 3, rCase.depthTest);
      const auto& rDraws = D3D8Layer::GetDraws(pDevice);
      CHILD_CHECK(rDraws.size() == 1);
      if (rDraws.size() != 1) continue;
      CHILD_CHECK(rDraws[0].RenderState(D3DRS_ZWRITEENABLE) == rCase.zwrite);
      CHILD_CHECK(rDraws[0].RenderState(D3DRS_ZENABLE) == DWORD(rCase.depthTest ? TRUE : FALSE));
      CHILD_CHECK(rDraws[0].RenderState(D3DRS_ZFUNC) == D3DCMP_LESSEQUAL && rDraws[0].RenderState(D3DRS_LIGHTING) == FALSE);
      // The states come back last, in the order they were read.
      const std::vector<std::string> aSets = rendertest::CallArguments("IDirect3DDevice8::SetRenderState");
      CHILD_CHECK(aSets.size() >= 10);
      if (aSets.size() < 10) continue;
      for (size_t i = 0; i < 10; i++)
      {
        // With 20 calls recorded, this reads numbers 10 to 19. The part before the comma is the
        // state; its value is checked on the device below.
        const std::string& rSet = aSets[aSets.size() - 10 + i];
        CHILD_CHECK(rSet.substr(0, rSet.find(',')) == aOrder[i]);
      }
      DWORD uiCull = 0, uiZWrite = 0;
      pDevice->GetRenderState(D3DRS_CULLMODE, &uiCull);
      pDevice->GetRenderState(D3DRS_ZWRITEENABLE, &uiZWrite);
      // Asks the device itself, since the order of the calls alone does not show that the old
      // values came back.
      CHILD_CHECK(uiCull == D3DCULL_CW && uiZWrite == TRUE);
    }
    // Nothing to draw: no draw and no state.
    D3D8Layer::ClearCalls();
    // Two vertices make no triangle, so the call must return without drawing.
    pDebug->DrawTriangles(aVertices, 2, true);
    CHILD_CHECK(D3D8Layer::CountCalls("IDirect3DDevice8::DrawPrimitive") == 0);
    CHILD_CHECK(oCounter.Count() == 0);
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

}  // namespace
