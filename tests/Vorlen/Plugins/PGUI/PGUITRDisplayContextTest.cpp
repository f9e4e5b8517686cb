// The display context on a recording GUI renderer: sections tiled and
// stretched, pies, text, colours and the stacks.
#include <cmath>
#include <vector>

#include "PGUITestSupport.h"
#include "TGUI/TGUIFont.h"
#include "TGUI/TGUITextureSection.h"

using namespace Vorlen;

namespace pguitest {

namespace {

class PGUIDrawTest : public PGUITest
{
protected:
  void SetUp() override
  {
    PGUITest::SetUp();
    m_oRenderer.AddTexture("sheet.tga", 64, 64);
    m_uiSheet = Textures().GetTextureID(TPString8("sheet.tga"));
    Textures().RefreshTextures();
    m_pContext->BeginFrame();
    m_oRenderer.Clear();
  }
  void TearDown() override
  {
    m_pContext->EndFrame();
    PGUITest::TearDown();
  }
  TGUITextureSection Section(int a_iWidth, int a_iHeight, bool a_bFlipX = false)
  {
    return TGUITextureSection(m_uiSheet, TPString8("s"), 16, 0, TUINT16(a_iWidth), TUINT16(a_iHeight), 0, TFALSE, a_bFlipX, TFALSE);
  }
  // The rectangles drawn, as (x0, x1) in GUI units (the half-unit shift
  // taken back).
  std::vector<std::pair<float, float>> SpansX() const
  {
    std::vector<std::pair<float, float>> aSpans;
    for (const auto& rCall : m_oRenderer.CallsOf(Kind::Rectangle)) aSpans.emplace_back(rCall.vMin.x + 0.5f, rCall.vMax.x + 0.5f);
    return aSpans;
  }

  TUINT16 m_uiSheet = 0;
};

}  // namespace

TEST_F(PGUIDrawTest, ACentredSectionIsTiledContinuously)
{
  TGUITextureSection oSection = Section(16, 16);
  m_pContext->DrawTextureSection(&oSection, TColor(0xFFFFFFFFu), 0, 0, 64, 32, 0, 0);
  EXPECT_EQ(m_oRenderer.CallsOf(Kind::Rectangle).size(), 8u);
  m_oRenderer.Clear();

  m_pContext->DrawTextureSection(&oSection, TColor(0xFFFFFFFFu), 0, 0, 40, 16, 0, 1);
  const auto aSpans = SpansX();
  ASSERT_EQ(aSpans.size(), 3u);
  EXPECT_EQ(aSpans[0], std::make_pair(0.0f, 12.0f));
  EXPECT_EQ(aSpans[1], std::make_pair(12.0f, 28.0f));
  EXPECT_EQ(aSpans[2], std::make_pair(28.0f, 40.0f));
  const auto aCalls = m_oRenderer.CallsOf(Kind::Rectangle);
  // The left strip shows the section's right-most 12 texels, the right one its left-most 12.
  EXPECT_FLOAT_EQ(aCalls[0].vUV0.x * 64.0f, 16.0f + 4.0f);
  EXPECT_FLOAT_EQ(aCalls[0].vUV1.x * 64.0f, 32.0f);
  EXPECT_FLOAT_EQ(aCalls[2].vUV0.x * 64.0f, 16.0f);
  EXPECT_FLOAT_EQ(aCalls[2].vUV1.x * 64.0f, 28.0f);
  EXPECT_EQ(aCalls[1].pMaterial, Textures().GetEntry(m_uiSheet)->GetMaterial());
}

TEST_F(PGUIDrawTest, StretchingMirroringAndEmptySections)
{
  TGUITextureSection oSection = Section(16, 16, true);
  m_pContext->DrawTextureSection(&oSection, TColor(0xFFFFFFFFu), 4, 0, 50, 16, 3, 1);
  auto aCalls = m_oRenderer.CallsOf(Kind::Rectangle);
  ASSERT_EQ(aCalls.size(), 1u);
  EXPECT_FLOAT_EQ(aCalls[0].vMax.x - aCalls[0].vMin.x, 50.0f);
  EXPECT_FLOAT_EQ(aCalls[0].vUV0.x * 64.0f, 32.0f);
  EXPECT_FLOAT_EQ(aCalls[0].vUV1.x * 64.0f, 16.0f);
  m_oRenderer.Clear();
  TGUITextureSection oEmpty = Section(0, 16);
  m_pContext->DrawTextureSection(&oEmpty, TColor(0xFFFFFFFFu), 0, 0, 50, 16, 0, 0);
  m_pContext->DrawTextureSection(TNULL, TColor(0xFFFFFFFFu), 0, 0, 50, 16, 0, 0);
  EXPECT_TRUE(m_oRenderer.CallsOf(Kind::Rectangle).empty());
}

TEST_F(PGUIDrawTest, AFlippedPartialTileShowsItsOwnTexelsMirrored)
{
  // A flipped 16-wide section at x 16 of the sheet into 40: each tile's
  // texels as unflipped, its two coordinates exchanged.
  TGUITextureSection oSection = Section(16, 16, true);
  const struct
  {
    int iMode;
    std::vector<std::pair<float, float>> aTexels;  // left, right of each tile
  } aCases[] = {{1, {{32, 16}, {32, 16}, {24, 16}}}, {2, {{32, 24}, {32, 16}, {32, 16}}}, {0, {{32, 20}, {32, 16}, {28, 16}}}};
  for (const auto& rCase : aCases)
  {
    m_oRenderer.Clear();
    m_pContext->DrawTextureSection(&oSection, TColor(0xFFFFFFFFu), 0, 0, 40, 16, rCase.iMode, 1);
    const auto aCalls = m_oRenderer.CallsOf(Kind::Rectangle);
    ASSERT_EQ(aCalls.size(), rCase.aTexels.size()) << rCase.iMode;
    for (size_t i = 0; i < aCalls.size(); i++)
    {
      EXPECT_FLOAT_EQ(aCalls[i].vUV0.x * 64.0f, rCase.aTexels[i].first) << rCase.iMode << " tile " << i;
      EXPECT_FLOAT_EQ(aCalls[i].vUV1.x * 64.0f, rCase.aTexels[i].second) << rCase.iMode << " tile " << i;
    }
  }
}

TEST_F(PGUIDrawTest, StretchingIntoNoWidthDrawsACopyOfNoWidth)
{
  TGUITextureSection oSection = Section(16, 16);
  m_pContext->DrawTextureSection(&oSection, TColor(0xFFFFFFFFu), 4, 0, 0, 16, 3, 1);
  const auto aCalls = m_oRenderer.CallsOf(Kind::Rectangle);
  ASSERT_EQ(aCalls.size(), 1u);
  EXPECT_FLOAT_EQ(aCalls[0].vMax.x - aCalls[0].vMin.x, 0.0f);
  EXPECT_FLOAT_EQ(aCalls[0].vUV1.x * 64.0f, 32.0f) << "the whole section";
  // Repeating into no width draws nothing.
  m_oRenderer.Clear();
  m_pContext->DrawTextureSection(&oSection, TColor(0xFFFFFFFFu), 4, 0, 0, 16, 1, 1);
  EXPECT_TRUE(m_oRenderer.CallsOf(Kind::Rectangle).empty());
}

TEST_F(PGUIDrawTest, PiesAreCutIntoTrianglesByQuadrant)
{
  TGUITextureSection oSection = Section(16, 16);
  const float fPi = 3.14159265f;
  const struct
  {
    float fStart, fEnd;
    size_t uiTriangles;
  } aCases[] = {{0.0f, fPi / 2, 2}, {3 * fPi / 2, fPi / 2, 3}, {0.1f, 0.5f, 1}, {-fPi / 2, 0.0f, 2}, {fPi / 2, 3 * fPi / 2 + 0.3f, 3}};
  for (const auto& rCase : aCases)
  {
    m_oRenderer.Clear();
    m_pContext->DrawSector(&oSection, TColor(0xFFFFFFFFu), 50, 50, rCase.fStart, rCase.fEnd);
    const auto aStrips = m_oRenderer.CallsOf(Kind::TriStrip);
    EXPECT_EQ(aStrips.size(), rCase.uiTriangles) << rCase.fStart << " " << rCase.fEnd;
    for (const auto& rStrip : aStrips)
    {
      ASSERT_EQ(rStrip.oVertices.size(), 3u);
      EXPECT_FLOAT_EQ(rStrip.oVertices[0].x, 49.5f);
      for (const TVector2& rPoint : rStrip.oVertices) EXPECT_LE(std::fabs(rPoint.x - 49.5f), 8.001f);
    }
  }
  // 0 to pi/2: the two triangles meet at the corner at pi/4 (+x, +y).
  m_oRenderer.Clear();
  m_pContext->DrawSector(&oSection, TColor(0xFFFFFFFFu), 50, 50, 0.0f, fPi / 2);
  const auto aStrips = m_oRenderer.CallsOf(Kind::TriStrip);
  ASSERT_EQ(aStrips.size(), 2u);
  EXPECT_NEAR(aStrips[0].oVertices[1].x, 57.5f, 1e-3f);
  EXPECT_NEAR(aStrips[0].oVertices[1].y, 57.5f, 1e-3f);
  EXPECT_NEAR(aStrips[0].oVertices[2].y, 49.5f, 1e-3f);
  EXPECT_NEAR(aStrips[1].oVertices[1].x, 49.5f, 1e-3f);
  EXPECT_NEAR(aStrips[1].oVertices[1].y, 57.5f, 1e-3f);
}

TEST_F(PGUIDrawTest, MissingGlyphsDrawTheFallbackAndLineFeedsNothing)
{
  TGUIFont* pFont = new TGUIFont;
  pFont->Initialise(TPString8("Small"), 10, 1);
  for (TUINT16 uiCode : {TUINT16('a'), TGUIFont::FALLBACK_CODE})
  {
    TGUIFontGlyph* pGlyph = new TGUIFontGlyph(uiCode);
    pGlyph->SetTextureID(m_uiSheet);
    pGlyph->SetRect(uiCode == 'a' ? 0 : 8, 0, 5, 7);
    pFont->AddGlyph(pGlyph);
  }
  m_pManager->AddFont(pFont);
  m_pContext->DrawText(TGUIRect(10, 20, 100, 10), pFont, TColor(0xFFFFFFFFu), u"a\nz");
  const auto aCalls = m_oRenderer.CallsOf(Kind::Rectangle);
  ASSERT_EQ(aCalls.size(), 2u);
  EXPECT_FLOAT_EQ(aCalls[0].vMin.x, 9.5f);
  EXPECT_FLOAT_EQ(aCalls[0].vMin.y, 22.5f);
  EXPECT_FLOAT_EQ(aCalls[0].vMax.x - aCalls[0].vMin.x, 6.0f);
  EXPECT_FLOAT_EQ(aCalls[0].vUV1.x * 64.0f, 6.0f);
  // The pen moved by the glyph and the spacing only.
  EXPECT_FLOAT_EQ(aCalls[1].vMin.x, 15.5f);
  EXPECT_FLOAT_EQ(aCalls[1].vUV0.x * 64.0f, 8.0f);
}

TEST_F(PGUIDrawTest, ColoursModulateAndNestedColoursReplaceOneAnother)
{
  m_pContext->PushColour(TColor(0x80FF8000u));
  m_pContext->PushColour(TColor(0xFF808080u));
  m_pContext->FillRect(0, 0, 10, 10, TColor(0xFFFFFFFFu));
  m_pContext->PopColour();
  m_pContext->FillRect(0, 0, 10, 10, TColor(0xFF80FF40u));
  m_pContext->PopColour();
  m_pContext->PopColour();
  m_pContext->DrawLine(0, 0, 10, 10, TColor(0x40102030u));
  const auto aColours = m_oRenderer.CallsOf(Kind::SetColour);
  ASSERT_EQ(aColours.size(), 3u);
  EXPECT_EQ(aColours[0].uiColour, 0xFF808080u);
  EXPECT_EQ(aColours[1].uiColour, 0x80808000u);
  EXPECT_EQ(aColours[2].uiColour, 0x40102030u);
}

TEST_F(PGUIDrawTest, TransformsComposeScaleAndBaseAndDeepPushesStoreNothing)
{
  TVector2 vOffset;
  m_oRenderer.Top().Transform(vOffset, TVector2(0.0f, 0.0f));
  m_pContext->SetScaleX(2.0f);
  m_pContext->SetScaleY(0.5f);
  T2GUITransform oBase;
  oBase.SetTranslation(-100.0f, -50.0f);
  m_pContext->SetBaseTransform(oBase);
  m_pContext->PushScale(3.0f, 3.0f);
  TVector2 vPoint;
  m_oRenderer.Top().Transform(vPoint, TVector2(1.0f, 2.0f));
  // Through the stack, then the scale, then the base.
  EXPECT_FLOAT_EQ(vPoint.x - vOffset.x, -94.0f);
  EXPECT_FLOAT_EQ(vPoint.y - vOffset.y, -47.0f);
  for (int i = 0; i < 40; i++) m_pContext->PushRotation(0.1f, 0, 0);
  for (int i = 0; i < 40; i++) m_pContext->PopTransform();
  m_oRenderer.Top().Transform(vPoint, TVector2(1.0f, 2.0f));
  EXPECT_FLOAT_EQ(vPoint.x - vOffset.x, -94.0f);
  m_pContext->PopTransform();
  m_pContext->PopTransform();
  m_oRenderer.Top().Transform(vPoint, TVector2(1.0f, 2.0f));
  EXPECT_FLOAT_EQ(vPoint.x - vOffset.x, -98.0f);
  EXPECT_FLOAT_EQ(vPoint.y - vOffset.y, -49.0f);
  for (int i = 0; i < 20; i++) m_pContext->PushColour(TColor(TUINT32(i)));
  for (int i = 0; i < 20; i++) m_pContext->PopColour();
  EXPECT_EQ(m_pContext->GetColour(), TColor(255, 255, 255, 255));
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

}  // namespace pguitest
