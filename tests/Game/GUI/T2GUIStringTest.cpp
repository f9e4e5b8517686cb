/*
 * Measures and draws a string element with a font built by hand, so that each expected number
 * follows from the letter sizes set here. SetUp makes the context and its renderer before the
 * font, and TearDown destroys the font before it deletes the arrays the definition points to. The
 * recording renderer supplies the quads that the test compares.
 */
#include <gtest/gtest.h>

#include "GUI/T2GUIFont.h"
#include "GUI/T2GUIString.h"
#include "support/TRecordingGUIRenderer.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using Kind = testsupport::TRecordingGUIRenderer::Kind;

namespace stringtest {

// A font of 'a' to 'z' made in the engine heap: each letter 9 wide and
// advancing 10, line height 20, lines margin 4.
class T2GUIStringTest : public testing::Test
{
protected:
  void SetUp() override
  {
    m_pContext = T2GUI::CreateContext();
    m_pContext->SetRenderer(&m_oRenderer);
    m_oRenderer.AddTexture("letters.tga", 256, 32);
    // The name takes 11 of the 16 characters and the rest are zero.
    m_pNames = new char[16]{"letters.tga"};
    m_piIndices = new TINT32[26];
    m_pGlyphs = new T2GUIFontDefCharacterData[26]{};
    for (int i = 0; i < 26; i++)
    {
      m_piIndices[i] = i;
      // The letters lie side by side: 'z' starts at 225 and ends at 234, inside the 256 wide
      // texture.
      m_pGlyphs[i].uiTextureX = TUINT16(i * 9);
      m_pGlyphs[i].uiWidth = 9;
      m_pGlyphs[i].uiHeight = 19;
    }
    m_pDef = new T2GUIFontDef{};
    m_pDef->szTextureNames = m_pNames;
    // Added to the width of 9 this gives the advance of 10, hence 30 for "abc".
    m_pDef->iCharacterSpacing = 1;
    m_pDef->iLinesMargin = 4;
    m_pDef->uiLineHeight = 20;
    m_pDef->uiNumMaterials = 1;
    m_pDef->uiFirstChar = 'a';
    m_pDef->uiLastChar = 'z';
    m_pDef->piCharIndices = m_piIndices;
    m_pDef->pCharData = m_pGlyphs;
    ASSERT_TRUE(m_oFont.Create(m_pDef));
    testsupport::TGameServices::Set();
  }
  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    m_oFont.Destroy();
    T2GUI::DestroyContext();
    delete m_pDef;
    delete[] m_pGlyphs;
    delete[] m_piIndices;
    delete[] m_pNames;
  }

  testsupport::TRecordingGUIRenderer m_oRenderer;
  T2GUIContext* m_pContext = nullptr;
  T2GUIFont m_oFont;
  char* m_pNames = nullptr;
  TINT32* m_piIndices = nullptr;
  T2GUIFontDefCharacterData* m_pGlyphs = nullptr;
  T2GUIFontDef* m_pDef = nullptr;
};

}  // namespace stringtest

using namespace stringtest;

TEST_F(T2GUIStringTest, ALineFeedAddsToTheHeightButTheTextDrawsOnOneLine)
{
  T2GUIString oString;
  float fWidth, fHeight;
  oString.GetDimensions(fWidth, fHeight);
  EXPECT_EQ(fWidth + fHeight, 0.0f);
  oString.SetFont(&m_oFont);
  oString.SetText(u"");
  oString.GetDimensions(fWidth, fHeight);
  EXPECT_EQ(fWidth + fHeight, 0.0f);

  oString.SetText(u"abc");
  oString.GetDimensions(fWidth, fHeight);
  EXPECT_EQ(fWidth, 30.0f);
  EXPECT_EQ(fHeight, 20.0f);
  oString.SetText(u"abc\ndef");
  // The size set here does not hold: the next call still returns the text's own measure.
  oString.SetDimensions(1.0f, 1.0f);
  oString.GetDimensions(fWidth, fHeight);
  EXPECT_EQ(fWidth, 60.0f);
  // The width counts the six letters only. The height equals 20 + 2 * (20 + 4), from the line
  // height and the margin.
  EXPECT_EQ(fHeight, 68.0f);

  // Drawn on one line, centred on the element; children are not drawn.
  T2GUIString oChild;
  oChild.SetFont(&m_oFont);
  oChild.SetText(u"zz");
  oString.AddChildTail(oChild);
  m_pContext->GetRootElement()->AddChildTail(oString);
  m_pContext->Render();
  const auto aQuads = m_oRenderer.CallsOf(Kind::Rectangle);
  // Six letters give six quads: none for the line feed, none for the child's "zz".
  ASSERT_EQ(aQuads.size(), 6u);
  for (const auto& rQuad : aQuads) EXPECT_EQ(rQuad.vMin.y, aQuads[0].vMin.y);
  EXPECT_EQ(aQuads[0].vMin.x, -30.0f);
  EXPECT_EQ(aQuads[0].vMin.y, -34.0f + 1.0f);
  // The sixth letter starts five advances after the first: -30 + 5 * 10.
  EXPECT_EQ(aQuads[5].vMin.x, 20.0f);

  // The translation counts twice: moved by (5, 0), the text moves 10 in the element's space.
  m_oRenderer.Clear();
  oString.SetTranslation(5.0f, 0.0f);
  m_pContext->Render();
  const auto aMoved = m_oRenderer.CallsOf(Kind::Rectangle);
  ASSERT_EQ(aMoved.size(), 6u);
  EXPECT_EQ(aMoved[0].vMin.x, -25.0f);
  // One 5 shows in the quad's corner, from -30 to -25, the other in its transform.
  EXPECT_EQ(aMoved[0].oTop.GetTranslation().x - aQuads[0].oTop.GetTranslation().x, 5.0f);
  // The string is a local and ends before TearDown destroys the context, so it leaves the root
  // first.
  oString.RemoveSelf();
}
