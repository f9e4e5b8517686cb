// The debug text's entry buffer and placement, and its Direct3D font.
#include <cstring>
#include <string>
#include <vector>

#include "../DX8TestSupport.h"
#include "GDI/GDILayer.h"
#include "Platform/DX8/TDebugD3DText.h"
#include "Platform/DX8/TDebugD3DTextFont.h"

using namespace Vorlen;
using namespace dx8test;

namespace {

// These tests queue debug text on an 800 x 600 display over the scripted Direct3D and read back
// the recorded draws. AddString and PrintString pack entries into one buffer; Render places them,
// draws them through the font and empties the buffer. Other tests drive the font directly, where
// BuildTexture comes first, then CreateDrawResources, then DrawText inside a scene. Checks on
// vertices and render states use the layer's draw records, which have to be cleared between steps
// that are counted separately.
typedef TDebugD3DTextFont::Vertex Vertex;

class TDebugTextTest : public TRendererTest
{
protected:
  // The display comes after the base setup and before any text, because the font puts its texture
  // and buffers on the display's device.
  void SetUp() override
  {
    TRendererTest::SetUp();
    ASSERT_TRUE(CreateDisplay(Params(800, 600, 32, 0, true)));
  }

  // The text gives up its device objects before the base fixture takes the renderer down. The
  // pointer is null in tests that build a font of their own and never call Make.
  void TearDown() override
  {
    if (m_pText) m_pText->Destroy();
    TRendererTest::TearDown();
  }

  // A size of 0 asks for the default buffer of 5120 bytes. As in any helper, a failed ASSERT here
  // ends Make but not the calling test.
  void Make(TINT32 a_iSize)
  {
    m_pText = TRenderD3DInterface::InitDebugText(m_pRenderer, a_iSize);
    ASSERT_NE(m_pText, nullptr);
    // Forgets earlier draws, so tests that call DrawText directly and read GetDraws count just
    // their own.
    D3D8Layer::ClearDraws(Device());
  }

  // Renders inside a scene and returns the draws.
  const D3D8Layer::DrawList& Render()
  {
    // Without this the draws of a previous Render would still be counted.
    D3D8Layer::ClearDraws(Device());
    m_pRenderer->BeginScene();
    m_pText->Render();
    m_pRenderer->EndScene();
    // This is a reference and not a copy, so a caller has to finish with it before the next Render
    // clears the list.
    return D3D8Layer::GetDraws(Device());
  }

  // Reads the recorded bytes of stream 0 as font vertices, starting at vertex a_uiFirst.
  static const Vertex* Vertices(const D3D8DrawRecord& a_rDraw, UINT a_uiFirst = 0)
  {
    return reinterpret_cast<const Vertex*>(a_rDraw.Vertex(0, a_uiFirst));
  }

  // Set by Make and released through Destroy in TearDown, not with delete.
  TDebugD3DText* m_pText = nullptr;
};

}  // namespace

TEST_F(TDebugTextTest, TheDebugTextComesWithItsFont)
{
  Make(0);
  EXPECT_EQ(m_pText->GetBufferSize(), 5120u);
  EXPECT_EQ(m_pText->GetRenderer(), m_pRenderer);
  EXPECT_TRUE(m_pText->IsEnabled());
  EXPECT_EQ(m_pText->GetUsedSize(), 0u);

  TDebugD3DTextFont* pFont = m_pText->GetFont();
  ASSERT_NE(pFont, nullptr);
  EXPECT_STREQ(pFont->GetName(), "Arial");
  EXPECT_EQ(pFont->GetHeight(), 10);
  EXPECT_EQ(pFont->GetFlags(), TUINT32(TDebugD3DTextFont::FLAGS_BOLD));
  EXPECT_EQ(pFont->GetDevice(), Device());
  EXPECT_EQ(pFont->GetTextureWidth(), 256u);
  EXPECT_EQ(pFont->GetTextureHeight(), 256u);
  EXPECT_EQ(pFont->GetTextScale(), 1.0f);
  ASSERT_NE(pFont->GetTexture(), nullptr);
  D3DSURFACE_DESC oDesc;
  pFont->GetTexture()->GetLevelDesc(0, &oDesc);
  EXPECT_EQ(oDesc.Format, D3DFMT_A4R4G4B4);
  EXPECT_EQ(oDesc.Pool, D3DPOOL_MANAGED);
  EXPECT_EQ(pFont->GetTexture()->GetLevelCount(), 1u);

  ASSERT_NE(pFont->GetVertexBuffer(), nullptr);
  D3DVERTEXBUFFER_DESC oBuffer;
  pFont->GetVertexBuffer()->GetDesc(&oBuffer);
  // Room for 50 glyphs: 50 * 6 vertices * 28 bytes = 8400. Longer texts are split into batches of
  // that size.
  EXPECT_EQ(oBuffer.Size, 8400u);
  // A buffer in the default pool has to be released before a device reset and made again
  // afterwards; the managed texture above does not.
  EXPECT_EQ(oBuffer.Pool, D3DPOOL_DEFAULT);
  EXPECT_EQ(oBuffer.Usage, DWORD(D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC));
  // Zero stands for no state block, which is what a font without device objects reports.
  EXPECT_NE(pFont->GetSavedStateBlock(), 0u);
  EXPECT_NE(pFont->GetDrawStateBlock(), 0u);

  // The factory of the interface keeps it as its debug text.
  TDebugText* pText = m_pRenderer->CreateDebugText();
  ASSERT_NE(pText, nullptr);
  // The text made by CreateDebugText goes back through the interface, while m_pText is left to
  // TearDown.
  m_pRenderer->DestroyDebugText();
}

TEST_F(TDebugTextTest, TheBufferRefusesAnEntryThatWouldReachItsEnd)
{
  Make(0);
  // 12 + 5106 + 1 = 5119 < 5120: granted; nothing fits after it.
  const std::string oLong(5106, 'x');
  ASSERT_NE(m_pText->AddString(oLong.c_str(), 0xFFFFFFFF), nullptr);
  EXPECT_EQ(m_pText->GetUsedSize(), 5119u);
  // Even an empty text needs 12 bytes of header and 1 for the terminator, which is more than the
  // single byte left.
  EXPECT_EQ(m_pText->AddString("", 0xFFFFFFFF), nullptr);
  m_pText->Reset();

  // Exactly to the end: refused.
  EXPECT_EQ(m_pText->AddString(std::string(5107, 'x').c_str(), 0xFFFFFFFF), nullptr);
  // 12 + 5107 + 1 = 5120 is not below 5120. A refused entry must leave the used size as it was.
  EXPECT_EQ(m_pText->GetUsedSize(), 0u);

  TDebugText::Entry* pEntry = m_pText->PrintString(-5, 300, "Hello", 0xFF00FF00, TDebugText::FLAGS_CENTRE);
  ASSERT_NE(pEntry, nullptr);
  EXPECT_EQ(pEntry->m_iX, -5);
  EXPECT_EQ(pEntry->m_iY, 300);
  EXPECT_EQ(pEntry->m_uiLength, 5);
  EXPECT_EQ(pEntry->m_uiFlags, TDebugText::FLAGS_CENTRE);
  EXPECT_EQ(pEntry->m_uiColour, 0xFF00FF00u);
  EXPECT_STREQ(pEntry->GetText(), "Hello");
  EXPECT_EQ(reinterpret_cast<TUINT8*>(pEntry), m_pText->GetStorage());
  // 12 bytes of header, 5 characters and the terminator.
  EXPECT_EQ(m_pText->GetUsedSize(), 18u);
  pEntry = m_pText->AddString("B", 1);
  // Entries are packed without padding, so the next one starts right at byte 18.
  EXPECT_EQ(reinterpret_cast<TUINT8*>(pEntry), m_pText->GetStorage() + 18);
  // AddString takes no position: it stores 0 and marks the entry as a list line, whose height on
  // screen is settled when it is rendered.
  EXPECT_EQ(pEntry->m_iX, 0);
  EXPECT_EQ(pEntry->m_uiFlags, TDebugText::FLAGS_LIST);
}

TEST_F(TDebugTextTest, AnOverLongTextIsRefusedWhateverTheBuffer)
{
  // Large enough for each text below, so a refusal can only come from the length itself.
  Make(300000);
  // Lengths that do not fit the entry's 16-bit fields.
  for (size_t uiLength : {size_t(65535), size_t(70000)})
  {
    // 65535 characters and the terminator make 65536, one more than 16 bits can hold; cut to 16
    // bits it would read as 0, and 70001 as 4465.
    const std::string oText(uiLength, 'y');
    EXPECT_EQ(m_pText->AddString(oText.c_str(), 0), nullptr) << uiLength;
    EXPECT_EQ(m_pText->GetUsedSize(), 0u);
  }
  EXPECT_NE(m_pText->AddString(std::string(65534, 'y').c_str(), 0), nullptr);
  // The longest text that is accepted: 65534 characters and the terminator fill the 16-bit limit
  // of 65535, with the 12-byte header on top.
  EXPECT_EQ(m_pText->GetUsedSize(), 12u + 65535u);
  EXPECT_EQ(m_pText->AddString(nullptr, 0), nullptr);
  // A negative buffer size yields no text object at all, unlike 0, which selects the default.
  EXPECT_EQ(TRenderD3DInterface::InitDebugText(m_pRenderer, -1), nullptr);
}

TEST_F(TDebugTextTest, ListLinesGoDownTheLeftEdgeInOrder)
{
  Make(0);
  m_pText->AddString("A", 0xFF112233);
  // A placed entry between list lines must not use up a line: A, C and D still land at 0, 11 and
  // 22.
  m_pText->PrintString(200, 100, "B", 0xFF445566, TDebugText::FLAGS_NONE);
  m_pText->AddString("C", 0xFF778899);
  m_pText->AddString("D", 0xFFAABBCC);

  const D3D8Layer::DrawList& rDraws = Render();
  ASSERT_EQ(rDraws.size(), 4u);
  // Each glyph is two triangles; the second vertex is the top-left corner.
  const float afExpected[4][2] = {{0, 0}, {200, 100}, {0, 11}, {0, 22}};
  const D3DCOLOR auiColours[4] = {0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC};
  for (int i = 0; i < 4; i++)
  {
    EXPECT_EQ(rDraws[i].uiPrimitiveCount, 2u);
    const Vertex* pVertices = Vertices(rDraws[i]);
    ASSERT_NE(pVertices, nullptr);
    // The half pixel lines texels up with pixel centres in Direct3D 8, so text at x = 200 has its
    // corner at 199.5.
    EXPECT_EQ(pVertices[1].fX, afExpected[i][0] - 0.5f) << i;
    EXPECT_EQ(pVertices[1].fY, afExpected[i][1] - 0.5f) << i;
    EXPECT_EQ(pVertices[1].uiColour, auiColours[i]);
    EXPECT_EQ(pVertices[1].fZ, 0.9f);
    EXPECT_EQ(pVertices[1].fRHW, 1.0f);
  }
  // Rendering empties the buffer.
  EXPECT_EQ(m_pText->GetUsedSize(), 0u);
  // A second Render without new entries draws nothing.
  EXPECT_TRUE(Render().empty());
}

TEST_F(TDebugTextTest, CentredEntriesAreMeasuredAndSkippedOffTheRightEdge)
{
  Make(0);
  SIZE oSize = {0, 0};
  ASSERT_EQ(m_pText->GetFont()->MeasureText("Centre", &oSize), S_OK);
  // With a size above 1 the integer half is at least 1, so a missing centring offset would show
  // up.
  ASSERT_GT(oSize.cx, 1);
  ASSERT_GT(oSize.cy, 1);

  m_pText->PrintString(400, 300, "Centre", 0xFFFFFFFF, TDebugText::FLAGS_CENTRE);
  // Left minus half the width is at the screen width: skipped.
  const TINT32 iSkipX = 800 + oSize.cx / 2 + oSize.cx / 2;
  m_pText->PrintString(iSkipX, 300, "Centre", 0xFFFFFFFF, TDebugText::FLAGS_CENTRE);
  m_pText->PrintString(iSkipX - 1, 300, "Centre", 0xFFFFFFFF, TDebugText::FLAGS_CENTRE);
  // Far to the left is still drawn.
  m_pText->PrintString(-2000, 300, "Centre", 0xFFFFFFFF, TDebugText::FLAGS_CENTRE);
  // Below the screen: skipped.
  m_pText->PrintString(400, 600 + oSize.cy, "Centre", 0xFFFFFFFF, TDebugText::FLAGS_CENTRE);

  const D3D8Layer::DrawList& rDraws = Render();
  // An entry is one draw here, and skipped entries leave no record, so index 1 is the entry at
  // iSkipX - 1 and index 2 the one far to the left.
  ASSERT_EQ(rDraws.size(), 3u);
  // The half is an integer division done before the subtraction: a width of 35 gives 400 - 17 =
  // 383, and the corner lies at 382.5.
  EXPECT_EQ(Vertices(rDraws[0])[1].fX, TFLOAT(400 - oSize.cx / 2) - 0.5f);
  EXPECT_EQ(Vertices(rDraws[0])[1].fY, TFLOAT(300 - oSize.cy / 2) - 0.5f);
  EXPECT_EQ(Vertices(rDraws[1])[1].fX, TFLOAT(iSkipX - 1 - oSize.cx / 2) - 0.5f);
  EXPECT_EQ(Vertices(rDraws[2])[1].fX, TFLOAT(-2000 - oSize.cx / 2) - 0.5f);
}

TEST_F(TDebugTextTest, ALostDeviceOrADisabledTextDropsTheEntries)
{
  Make(0);
  m_pText->AddString("lost", 0xFFFFFFFF);
  // The entry is already in the buffer when the text is switched off, so it is Render that has to
  // drop it.
  m_pText->SetEnabled(TFALSE);
  EXPECT_TRUE(Render().empty());
  EXPECT_EQ(m_pText->GetUsedSize(), 0u);

  m_pText->SetEnabled(TTRUE);
  m_pText->AddString("back", 0xFFFFFFFF);
  // A single draw shows that the entry from the disabled time was not kept for later.
  EXPECT_EQ(Render().size(), 1u);
}

TEST_F(TDebugTextTest, SixtyGlyphsAreDrawnInTwoBatches)
{
  Make(0);
  TDebugD3DTextFont* pFont = m_pText->GetFont();
  const std::string oText(60, 'W');
  m_pRenderer->BeginScene();
  ASSERT_EQ(pFont->DrawText(10.0f, 20.0f, 0xFFFFFFFF, oText.c_str(), 0), S_OK);
  m_pRenderer->EndScene();
  const D3D8Layer::DrawList& rDraws = D3D8Layer::GetDraws(Device());
  ASSERT_EQ(rDraws.size(), 2u);
  EXPECT_EQ(rDraws[0].eKind, D3D8DrawRecord::DRAW_PRIMITIVE);
  EXPECT_EQ(rDraws[0].ePrimitiveType, D3DPT_TRIANGLELIST);
  // 50 glyphs of two triangles fill the vertex buffer; the remaining 10 give the 20 triangles of
  // the second draw.
  EXPECT_EQ(rDraws[0].uiPrimitiveCount, 100u);
  EXPECT_EQ(rDraws[1].uiPrimitiveCount, 20u);
  EXPECT_EQ(rDraws[0].uiVertexShader, TDebugD3DTextFont::VERTEX_FVF);
  // Four floats of position, a 4-byte colour and two texture coordinates: 16 + 4 + 8 = 28.
  EXPECT_EQ(rDraws[0].aStreams[0].uiStride, 28u);
}

TEST_F(TDebugTextTest, GlyphQuadsFollowTheTextureAndNewlines)
{
  Make(0);
  TDebugD3DTextFont* pFont = m_pText->GetFont();
  // The four values are left, top, right and bottom as fractions of the texture, so a difference
  // times 256 is a size in texels, and in pixels at text scale 1.
  const TFLOAT* pA = pFont->GetTexCoords('A');
  const TFLOAT* pSpace = pFont->GetTexCoords(' ');
  ASSERT_NE(pA, nullptr);
  // Characters 32 to 127 have coordinates. 31 and 128 lie just outside on either side.
  EXPECT_EQ(pFont->GetTexCoords(31), nullptr);
  EXPECT_EQ(pFont->GetTexCoords(128), nullptr);
  const TFLOAT fW = (pA[2] - pA[0]) * 256.0f;
  const TFLOAT fH = (pA[3] - pA[1]) * 256.0f;
  const TFLOAT fSpace = (pSpace[2] - pSpace[0]) * 256.0f;
  const TFLOAT fRow = (pSpace[3] - pSpace[1]) * 256.0f;

  // "A A\nA": a space advances without a quad; a newline goes back.
  m_pRenderer->BeginScene();
  // The tab takes no room and draws no quad: the last A still starts at the left edge of the
  // second row.
  ASSERT_EQ(pFont->DrawText(5.0f, 7.0f, 0xFF0000FF, "A A\n\tA", 0), S_OK);
  m_pRenderer->EndScene();
  const D3D8Layer::DrawList& rDraws = D3D8Layer::GetDraws(Device());
  ASSERT_EQ(rDraws.size(), 1u);
  // Three visible glyphs of two triangles. Six vertices per glyph put the top-left corners at
  // indices 1, 7 and 13.
  ASSERT_EQ(rDraws[0].uiPrimitiveCount, 6u);
  const Vertex* pVertices = Vertices(rDraws[0]);
  // The first glyph's six corners.
  const Vertex aExpected[6] = {
      {4.5f, 7.0f + fH - 0.5f, 0.9f, 1.0f, 0xFF0000FF, pA[0], pA[3]},      {4.5f, 6.5f, 0.9f, 1.0f, 0xFF0000FF, pA[0], pA[1]},
      {5.0f + fW - 0.5f, 7.0f + fH - 0.5f, 0.9f, 1.0f, 0xFF0000FF, pA[2], pA[3]}, {5.0f + fW - 0.5f, 6.5f, 0.9f, 1.0f, 0xFF0000FF, pA[2], pA[1]},
      {5.0f + fW - 0.5f, 7.0f + fH - 0.5f, 0.9f, 1.0f, 0xFF0000FF, pA[2], pA[3]}, {4.5f, 6.5f, 0.9f, 1.0f, 0xFF0000FF, pA[0], pA[1]},
  };
  // A byte comparison demands bit-equal floats, so the expected values are computed with the same
  // steps as the corners. It works because the 28-byte vertex has no padding.
  EXPECT_EQ(memcmp(pVertices, aExpected, sizeof(aExpected)), 0);
  EXPECT_EQ(pVertices[7].fX, 5.0f + fW + fSpace - 0.5f);
  EXPECT_EQ(pVertices[13].fX, 4.5f);
  EXPECT_EQ(pVertices[13].fY, 7.0f + fRow - 0.5f);

  // Measured in texels: the widest row, one row height per line.
  SIZE oSize;
  ASSERT_EQ(pFont->MeasureText("A A\nA", &oSize), S_OK);
  // The first row is the wider one, with two letters and a space against one letter. The cast to
  // LONG drops any fraction.
  EXPECT_EQ(oSize.cx, LONG(fW + fSpace + fW));
  EXPECT_EQ(oSize.cy, LONG(fRow + fRow));
  EXPECT_EQ(pFont->MeasureText(nullptr, &oSize), E_FAIL);
  EXPECT_EQ(pFont->MeasureText("A", nullptr), E_FAIL);
}

TEST_F(TDebugTextTest, DrawingUsesTheFontStatesAndGivesTheCallersBack)
{
  Make(0);
  TDebugD3DTextFont* pFont = m_pText->GetFont();
  // The caller's states are set to differ from what the font wants, so both the switch and the
  // restoring can be seen.
  Device()->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  Device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  Device()->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  Device()->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);

  m_pRenderer->BeginScene();
  pFont->DrawText(0.0f, 0.0f, 0xFFFFFFFF, "x", 0);
  // The same text again with filtering, to show that the flag changes the minify and magnify
  // filters to linear.
  pFont->DrawText(0.0f, 0.0f, 0xFFFFFFFF, "x", TDebugD3DTextFont::DRAWFLAGS_FILTERED);
  m_pRenderer->EndScene();

  const D3D8Layer::DrawList& rDraws = D3D8Layer::GetDraws(Device());
  ASSERT_EQ(rDraws.size(), 2u);
  const D3D8DrawRecord& rDraw = rDraws[0];
  EXPECT_EQ(rDraw.RenderState(D3DRS_ALPHABLENDENABLE), DWORD(TRUE));
  EXPECT_EQ(rDraw.RenderState(D3DRS_SRCBLEND), DWORD(D3DBLEND_SRCALPHA));
  EXPECT_EQ(rDraw.RenderState(D3DRS_DESTBLEND), DWORD(D3DBLEND_INVSRCALPHA));
  // Texel alpha has 4 bits, so in an opaque colour the lowest non-zero step is 17 of 255: it
  // passes the limit of 8, and empty texels with 0 are rejected.
  EXPECT_EQ(rDraw.RenderState(D3DRS_ALPHAREF), 8u);
  EXPECT_EQ(rDraw.RenderState(D3DRS_ALPHAFUNC), DWORD(D3DCMP_GREATEREQUAL));
  // Both triangles of a glyph quad run clockwise on screen, so they survive this culling mode.
  EXPECT_EQ(rDraw.RenderState(D3DRS_CULLMODE), DWORD(D3DCULL_CCW));
  // The default font is made with the bold flag alone; without FLAGS_ZENABLE it turns depth
  // testing off.
  EXPECT_EQ(rDraw.RenderState(D3DRS_ZENABLE), DWORD(FALSE));
  EXPECT_EQ(rDraw.TextureStageState(0, D3DTSS_COLOROP), DWORD(D3DTOP_MODULATE));
  EXPECT_EQ(rDraw.TextureStageState(0, D3DTSS_MINFILTER), DWORD(D3DTEXF_POINT));
  EXPECT_EQ(rDraw.TextureStageState(1, D3DTSS_COLOROP), DWORD(D3DTOP_DISABLE));
  EXPECT_EQ(rDraw.apTextures[0], pFont->GetTexture());
  EXPECT_EQ(rDraw.uiPixelShader, 0u);
  EXPECT_EQ(rDraws[1].TextureStageState(0, D3DTSS_MINFILTER), DWORD(D3DTEXF_LINEAR));
  EXPECT_EQ(rDraws[1].TextureStageState(0, D3DTSS_MAGFILTER), DWORD(D3DTEXF_LINEAR));

  // The caller's values are back.
  DWORD uiValue = 0;
  Device()->GetRenderState(D3DRS_ALPHABLENDENABLE, &uiValue);
  EXPECT_EQ(uiValue, DWORD(FALSE));
  Device()->GetRenderState(D3DRS_CULLMODE, &uiValue);
  EXPECT_EQ(uiValue, DWORD(D3DCULL_NONE));
  Device()->GetRenderState(D3DRS_ZENABLE, &uiValue);
  EXPECT_EQ(uiValue, DWORD(D3DZB_TRUE));
  Device()->GetTextureStageState(0, D3DTSS_MINFILTER, &uiValue);
  EXPECT_EQ(uiValue, DWORD(D3DTEXF_LINEAR));
}

TEST_F(TDebugTextTest, GlyphTexelsAreWhiteWithCoverageAsAlpha)
{
  // A baseline count, so GDI objects that exist before the build do not upset the comparison after
  // it.
  const int iLiveGDI = GDILayer::GetLiveObjectCount();
  TDebugD3DTextFont oFont("Lucida Console", 12, TDebugD3DTextFont::FLAGS_ZENABLE);
  ASSERT_EQ(oFont.BuildTexture(Device()), S_OK);
  // Every GDI object went back.
  EXPECT_EQ(GDILayer::GetLiveObjectCount(), iLiveGDI);

  D3DLOCKED_RECT oLocked;
  ASSERT_EQ(oFont.GetTexture()->LockRect(0, &oLocked, nullptr, D3DLOCK_READONLY), S_OK);
  const TFLOAT* pW = oFont.GetTexCoords('W');
  int iCovered = 0;
  int iOther = 0;
  for (UINT y = 0; y < 256; y++)
  {
    // Rows are stepped by Pitch in bytes, because the driver may make a row longer than 256 texels
    // of 2 bytes.
    const WORD* pRow = reinterpret_cast<const WORD*>(static_cast<const BYTE*>(oLocked.pBits) + y * oLocked.Pitch);
    for (UINT x = 0; x < 256; x++)
    {
      const WORD uiTexel = pRow[x];
      // A texel without coverage is zero throughout, colour included, so the white check applies
      // to covered texels alone. Half coverage would read as 0x8FFF.
      if (uiTexel == 0) continue;
      // White, alpha in the top four bits.
      EXPECT_EQ(uiTexel & 0x0FFF, 0x0FFF);
      // The cell is half open, so a texel on the right or bottom edge belongs to the neighbour.
      // Counting inside and outside shows that W sits where its coordinates say and that other
      // glyphs are there too.
      const bool bInW = x >= pW[0] * 256 && x < pW[2] * 256 && y >= pW[1] * 256 && y < pW[3] * 256;
      if (bInW)
        iCovered++;
      else
        iOther++;
    }
  }
  oFont.GetTexture()->UnlockRect(0);
  EXPECT_GT(iCovered, 0);
  EXPECT_GT(iOther, 0);
  // The space has no coverage but a size.
  EXPECT_GT(oFont.GetTexCoords(' ')[2], oFont.GetTexCoords(' ')[0]);

  // Depth testing comes with the font's own flag.
  ASSERT_EQ(oFont.CreateDrawResources(), S_OK);
  m_pRenderer->BeginScene();
  oFont.DrawText(0.0f, 0.0f, 0xFFFFFFFF, "z", 0);
  m_pRenderer->EndScene();
  ASSERT_EQ(D3D8Layer::GetDraws(Device()).size(), 1u);
  EXPECT_EQ(D3D8Layer::GetDraws(Device())[0].RenderState(D3DRS_ZENABLE), DWORD(TRUE));
}

TEST_F(TDebugTextTest, LargeFontsShrinkToTheDevicesTextureLimit)
{
  TDebugD3DTextFont oLarge("Arial", 41, 0);
  ASSERT_EQ(oLarge.BuildTexture(Device()), S_OK);
  EXPECT_EQ(oLarge.GetTextureWidth(), 1024u);
  EXPECT_EQ(oLarge.GetTextScale(), 1.0f);
  TDebugD3DTextFont oMiddle("Arial", 21, 0);
  ASSERT_EQ(oMiddle.BuildTexture(Device()), S_OK);
  // The texture size steps up with the font height: 20 still fits 256, 21 needs 512 and 41 needs
  // 1024. This device allows all three, so the scale stays at 1.
  EXPECT_EQ(oMiddle.GetTextureWidth(), 512u);
  TDebugD3DTextFont oSmall("Arial", 20, 0);
  ASSERT_EQ(oSmall.BuildTexture(Device()), S_OK);
  EXPECT_EQ(oSmall.GetTextureWidth(), 256u);
}

TEST_F(TDX8Test, OnASmallTextureDeviceGlyphsAreDrawnLarger)
{
  D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
  // The limit has to be scripted before Create, so this test runs on the plain fixture and makes
  // its own renderer.
  oScript.aAdapters[0].oHALCaps.MaxTextureWidth = 512;
  oScript.aAdapters[0].oHALCaps.MaxTextureHeight = 512;
  D3D8Layer::SetScript(oScript);
  TRenderD3DInterface oRenderer;
  ASSERT_TRUE(oRenderer.Create("Pastrel"));
  ASSERT_TRUE(oRenderer.CreateDisplay(Params(800, 600, 32, 0, true)));
  IDirect3DDevice8* pDevice = oRenderer.GetDirect3DDevice();

  // Declared after the renderer, so it is destroyed first and lets go of its objects while the
  // device still exists.
  TDebugD3DTextFont oFont("Arial", 48, 0);
  ASSERT_EQ(oFont.BuildTexture(pDevice), S_OK);
  ASSERT_EQ(oFont.CreateDrawResources(), S_OK);
  EXPECT_EQ(oFont.GetTextureWidth(), 512u);
  EXPECT_EQ(oFont.GetTextureHeight(), 512u);
  // A height of 48 calls for a 1024 texture. The limit halves it to 512, and the glyphs are built
  // at half size.
  EXPECT_EQ(oFont.GetTextScale(), 0.5f);

  oRenderer.BeginScene();
  // Drawn at the origin, so adding back the half pixel turns a corner coordinate straight into the
  // glyph's size.
  oFont.DrawText(0.0f, 0.0f, 0xFFFFFFFF, "M", 0);
  oRenderer.EndScene();
  const TFLOAT* pM = oFont.GetTexCoords('M');
  const Vertex* pVertices = reinterpret_cast<const Vertex*>(D3D8Layer::GetDraws(pDevice)[0].Vertex(0, 0));
  // Twice the texel size on screen.
  EXPECT_FLOAT_EQ(pVertices[2].fX + 0.5f, (pM[2] - pM[0]) * 512.0f * 2.0f);
  // Drawing divides by the text scale of 0.5: a glyph 30 texels high covers 60 pixels.
  EXPECT_FLOAT_EQ(pVertices[0].fY + 0.5f, (pM[3] - pM[1]) * 512.0f * 2.0f);
  DrainMessages();
}

TEST(TDebugD3DTextFontTest, ANewFontHoldsItsNameAndNoDeviceObjects)
{
  // Clears the call log, so the check at the end sees the calls of this test alone.
  D3D8Layer::ResetLayer();
  {
    // The inner scope destroys the font before the log is checked, so the destructor too must make
    // no Direct3D call when there is nothing to release.
    TDebugD3DTextFont oFont("Lucida Console", 9, 3);
    EXPECT_STREQ(oFont.GetName(), "Lucida Console");
    EXPECT_EQ(oFont.GetHeight(), 9);
    EXPECT_EQ(oFont.GetFlags(), 3u);
    EXPECT_EQ(oFont.GetDevice(), nullptr);
    EXPECT_EQ(oFont.GetTexture(), nullptr);
    EXPECT_EQ(oFont.GetVertexBuffer(), nullptr);
    EXPECT_EQ(oFont.GetSavedStateBlock(), 0u);
    EXPECT_EQ(oFont.GetDrawStateBlock(), 0u);
    // Nothing to draw with, nothing to build on.
    EXPECT_EQ(oFont.DrawText(0.0f, 0.0f, 0, "x", 0), E_FAIL);
    EXPECT_EQ(oFont.BuildTexture(nullptr), E_FAIL);
    // Draw resources need the device that BuildTexture stores, so without a successful build this
    // fails as well.
    EXPECT_EQ(oFont.CreateDrawResources(), E_FAIL);
  }
  EXPECT_TRUE(D3D8Layer::GetCalls().empty());

  // A name too long for the font is cut to 79 characters.
  const std::string oLong(120, 'n');
  TD3DDebugFont oLongFont(oLong.c_str(), 10, 0);
  EXPECT_EQ(std::string(oLongFont.GetName()), std::string(79, 'n'));
}
