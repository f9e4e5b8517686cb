// Component elements: what their blocks read and refuse, where sections and
// text are placed, and what writing gives back.
#include <memory>
#include <string>

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIElement.h"
#include "TGUI/TGUIFont.h"
#include "TGUI/TGUITextureSection.h"
#include "TGUITestSupport.h"
#include "support/TRecordingDisplayContext.h"

using namespace Vorlen;
using namespace tguitest;
using testsupport::TRecordingDisplayContext;

namespace guielementtest {

class TGUIElementTest : public TGUITest
{
protected:
  // The base set-up comes first, and the sections and the font must exist before a block is read,
  // because blocks refer to them by name.
  void SetUp() override
  {
    TGUITest::SetUp();
    AddSection("box", 32, 16);
    // Same size as "box" but with a quarter turn, so any difference in placement comes from the
    // turn alone.
    AddSection("turned", 32, 16, 1);
    AddFont("Small");
  }

  // The element read from the body of an element block.
  bool Read(TGUIElement& a_rElement, const std::string& a_rBody)
  {
    // The block is gone when Read returns, so an element that is drawn later must hold everything
    // it needs itself.
    std::unique_ptr<PProperties> pBlock(Parse(a_rBody));
    EXPECT_NE(pBlock, nullptr) << a_rBody;
    return pBlock && a_rElement.Deserialise(pBlock.get());
  }

  // Draws into a context of its own and returns the single call by value, as the context ends with
  // the function.
  TRecordingDisplayContext::Call DrawOne(const TGUIElement& a_rElement, const TGUIRect& a_rRect, const PPropertyValue* a_pParameters = nullptr)
  {
    TRecordingDisplayContext oContext;
    a_rElement.Draw(oContext, a_pParameters, a_rRect);
    EXPECT_EQ(oContext.Calls().size(), 1u);
    // The expectation above doesn't stop the test, so an empty list must not be indexed here.
    return oContext.Calls().empty() ? TRecordingDisplayContext::Call() : oContext.Calls()[0];
  }
};

}  // namespace guielementtest

using namespace guielementtest;

TEST_F(TGUIElementTest, BlocksAreReadAndBadPropertiesReportedWithTheirDefaultsKept)
{
  const struct
  {
    const char* szBody;
    // Result and report are independent: a bad common property or a missing font is reported and
    // the read still succeeds, while a bad texture name fails it.
    bool bResult;
    const char* szMessage;  // null: no report
    int iKind;
  } aCases[] = {
      {"colour = 0xFFFFFFFFu;", false, "TGUIElement: Invalid element type!", TGUIElement::KIND_UNDEFINED},
      {"solid {}", true, nullptr, TGUIElement::KIND_SOLID},
      {"alignx = middle; solid {}", true, "TGUIElement: Property 'alignx' has illegal value", TGUIElement::KIND_SOLID},
      {"filly = 3; solid {}", true, "TGUIElement: Property 'filly' has incorrect type", TGUIElement::KIND_SOLID},
      {"colour = 5; solid {}", true, "TGUIElement: Property 'colour' has incorrect type", TGUIElement::KIND_SOLID},
      {"texture {}", true, nullptr, TGUIElement::KIND_TEXTURE},
      {"texture { other = 1; }", false, "TGUIElement(Texture): Property 'name' not specified", TGUIElement::KIND_TEXTURE},
      {"texture { name = 4; }", false, "TGUIElement(Texture): Property 'name' has incorrect type", TGUIElement::KIND_TEXTURE},
      {"texture { name = nowhere; }", false, "TGUIElement(Texture): Couldn't find texture section 'nowhere'", TGUIElement::KIND_TEXTURE},
      {"label { font = Missing; }", true, "TGUIElement(Label): Couldn't find font 'Missing'", TGUIElement::KIND_LABEL},
      {"label { label = 7; }", true, "TGUIElement(Label): Property 'font' not specified", TGUIElement::KIND_LABEL},
      {"label { font = Small; label = 7; }", true, "TGUIElement(Label): Property 'label' has incorrect type", TGUIElement::KIND_LABEL},
      // The first kind block present wins.
      {"solid {} texture { name = box; }", true, nullptr, TGUIElement::KIND_TEXTURE},
  };
  for (const auto& rCase : aCases)
  {
    Errors().Clear();
    TGUIElement oElement;
    EXPECT_EQ(Read(oElement, rCase.szBody), rCase.bResult) << rCase.szBody;
    // The kind is set before the block's contents are judged: a texture block that is refused
    // still leaves KIND_TEXTURE behind.
    EXPECT_EQ(oElement.GetKind(), rCase.iKind) << rCase.szBody;
    if (rCase.szMessage)
      EXPECT_TRUE(Errors().Saw(rCase.szMessage)) << rCase.szBody << Errors().Describe();
    else
      EXPECT_TRUE(Errors().Messages().empty()) << rCase.szBody << Errors().Describe();
    // Defaults stay for what was refused.
    EXPECT_EQ(oElement.GetAlignX(), TGUIElement::ALIGN_CENTER);
    EXPECT_EQ(oElement.GetFillY(), TGUIElement::FILL_REPEAT);
    // Holds for "colour = 5" too: a plain integer is not taken as a colour, which needs the
    // unsigned form with the u suffix.
    EXPECT_EQ(oElement.GetColour(), TColor(0xFFFFFFFFu)) << rCase.szBody;
  }

  // A solid element measures nothing and draws nothing.
  TGUIElement oSolid;
  ASSERT_TRUE(Read(oSolid, "solid {}"));
  // Starting at -1 shows that GetSize really writes the zeros.
  TINT32 iWidth = -1, iHeight = -1;
  oSolid.GetSize(nullptr, iWidth, iHeight);
  EXPECT_EQ(iWidth, 0);
  EXPECT_EQ(iHeight, 0);
  TRecordingDisplayContext oContext;
  oSolid.Draw(oContext, nullptr, TGUIRect(0, 0, 10, 10));
  EXPECT_TRUE(oContext.Calls().empty());
}

TEST_F(TGUIElementTest, SectionsArePlacedByTheirFillsAndAlignments)
{
  const struct
  {
    const char* szBody;
    // Worked out for an area of 100 by 50: right is 100 - 32 = 68, centred (50 - 16) / 2 = 17,
    // bottom 50 - 16 = 34. Turned, the sides are 16 and 32, so 100 - 16 = 84 and (50 - 32) / 2 =
    // 9.
    TGUIRect oRect;
  } aCases[] = {
      {"fillx = none; alignx = right; filly = none; texture { name = box; }", {68, 17, 32, 16}},
      // A quarter turn exchanges the section's sides.
      {"fillx = none; alignx = right; filly = none; texture { name = turned; }", {84, 9, 16, 32}},
      {"fillx = none; alignx = left; filly = none; aligny = bottom; texture { name = box; }", {0, 34, 32, 16}},
      {"fillx = repeat; alignx = left; texture { name = box; }", {0, 0, 100, 50}},
      {"fillx = stretch; filly = repeat; aligny = bottom; texture { name = box; }", {0, 0, 100, 50}},
  };
  for (const auto& rCase : aCases)
  {
    TGUIElement oElement;
    ASSERT_TRUE(Read(oElement, rCase.szBody)) << Errors().Describe();
    const TRecordingDisplayContext::Call oCall = DrawOne(oElement, TGUIRect(0, 0, 100, 50));
    EXPECT_EQ(oCall.oRect, rCase.oRect) << rCase.szBody;
    TINT32 iWidth = 0, iHeight = 0;
    oElement.GetSize(nullptr, iWidth, iHeight);
    // The measured size is that of the section as stored: the turned one also gives 32 by 16,
    // although it is drawn 16 by 32.
    EXPECT_EQ(iWidth, 32);
    EXPECT_EQ(iHeight, 16);
  }
  TGUIElement oStretch;
  ASSERT_TRUE(Read(oStretch, "fillx = stretch; texture { name = box; }"));
  const TRecordingDisplayContext::Call oCall = DrawOne(oStretch, TGUIRect(0, 0, 100, 50));
  // Stretched: one span of the whole section over the whole width.
  ASSERT_EQ(oCall.aSpansX.size(), 1u);
  EXPECT_EQ(oCall.aSpansX[0].iLength, 100);
  EXPECT_EQ(oCall.aSpansX[0].iTexels, 32);
  // Repeated from the left: tiles of the section's width.
  TGUIElement oRepeat;
  ASSERT_TRUE(Read(oRepeat, "alignx = left; texture { name = box; }"));
  const TRecordingDisplayContext::Call oTiles = DrawOne(oRepeat, TGUIRect(0, 0, 100, 50));
  // The fill isn't named in the block because repeating is the default; a width of 100 takes at
  // least three tiles of 32.
  ASSERT_GE(oTiles.aSpansX.size(), 3u);
  EXPECT_EQ(oTiles.aSpansX[0].iOffset, 0);
  EXPECT_EQ(oTiles.aSpansX[0].iLength, 32);
}

TEST_F(TGUIElementTest, TextIsPlacedByTheAlignmentsAndParametersStandInForTheLabel)
{
  TGUIElement oLabel;
  oLabel.SetFont(Manager().FindFont(TPString8("Small")));
  oLabel.SetLabel(u"abcd");
  EXPECT_EQ(oLabel.GetFont(), nullptr);  // SetLabel turned the kind and dropped the object
  // Reading the block makes the element a label with a font. As the kind no longer changes, the
  // SetLabel that follows keeps the font.
  ASSERT_TRUE(Read(oLabel, "label { font = Small; }"));
  oLabel.SetLabel(u"abcd");
  TINT32 iWidth = 0, iHeight = 0;
  oLabel.GetSize(nullptr, iWidth, iHeight);
  ASSERT_EQ(iWidth, 40);
  ASSERT_EQ(iHeight, 20);
  TRecordingDisplayContext::Call oCall = DrawOne(oLabel, TGUIRect(10, 10, 100, 40));
  // Centred both ways by default: 10 + (100 - 40) / 2 = 40 and 10 + (40 - 20) / 2 = 20.
  EXPECT_EQ(oCall.oRect, TGUIRect(40, 20, 40, 20));
  EXPECT_EQ(oCall.oText, u"abcd");

  oLabel.SetAlignment(TGUIElement::ALIGN_FAR, TGUIElement::ALIGN_NEAR);
  // The parameter is an index into the array passed to Draw, so the array needs at least two
  // entries.
  oLabel.SetParameter(1);
  PPropertyValue aParameters[2];
  // A parameter of the null type falls back to the label.
  EXPECT_EQ(DrawOne(oLabel, TGUIRect(10, 10, 100, 40), aParameters).oText, u"abcd");
  aParameters[1].SetString(u"xy");
  oCall = DrawOne(oLabel, TGUIRect(10, 10, 100, 40), aParameters);
  EXPECT_EQ(oCall.oText, u"xy");
  // The size follows the parameter's text and not the label's: two characters are 20 wide, and the
  // far edge gives 10 + 100 - 20 = 90.
  EXPECT_EQ(oCall.oRect, TGUIRect(90, 10, 20, 20));

  // A label without font measures 0 and draws nothing.
  TGUIElement oNoFont;
  oNoFont.SetLabel(u"abc");
  oNoFont.GetSize(nullptr, iWidth, iHeight);
  EXPECT_EQ(iWidth + iHeight, 0);
  TRecordingDisplayContext oContext;
  oNoFont.Draw(oContext, nullptr, TGUIRect(0, 0, 50, 50));
  EXPECT_TRUE(oContext.Calls().empty());
}

TEST_F(TGUIElementTest, EffectsMultiplyTheColourAndGrowTheSection)
{
  TGUIElement oElement;
  ASSERT_TRUE(Read(oElement, "fillx = stretch; filly = stretch; texture { name = box; }"));
  TRecordingDisplayContext oContext;
  // The second rectangle is added part by part to the first: 10 - 2 = 8 for the origin and 20 + 5
  // = 25 for the size.
  oElement.DrawWithEffect(oContext, nullptr, TGUIRect(10, 10, 20, 20), TGUIRect(-2, -2, 5, 5), TColor(0xFFFFFFFFu));
  ASSERT_EQ(oContext.Calls().size(), 1u);
  // Multiplying two full channels gives 254 and not 255, as 255 * 255 / 256 is rounded down. A
  // white effect therefore darkens slightly.
  EXPECT_EQ(oContext.Calls()[0].oColour, TColor(254, 254, 254, 254));
  EXPECT_EQ(oContext.Calls()[0].oRect, TGUIRect(8, 8, 25, 25));

  TGUIElement oLabel;
  ASSERT_TRUE(Read(oLabel, "colour = 0x80FF0000u; label { font = Small; }"));
  oLabel.SetLabel(u"ab");
  // The context is used again, so the section's call must go before the label's can be the first.
  oContext.Clear();
  oLabel.DrawWithEffect(oContext, nullptr, TGUIRect(0, 0, 20, 20), TGUIRect(1, 0, 0, 0), TColor(255, 255, 255, 128));
  ASSERT_EQ(oContext.Calls().size(), 1u);
  // The top byte of the block's colour is alpha: 128 * 128 / 256 = 64, and red again becomes 254.
  EXPECT_EQ(oContext.Calls()[0].oColour, TColor(254, 0, 0, 64));
  // For text the effect leaves the recorded rectangle alone and moves the glyphs instead: the
  // first one stands at 0 + 1.
  EXPECT_EQ(oContext.Calls()[0].oRect.x, 0);
  ASSERT_EQ(oContext.Calls()[0].aGlyphs.size(), 2u);
  EXPECT_EQ(oContext.Calls()[0].aGlyphs[0].oRect.x, 1);
}

TEST_F(TGUIElementTest, WritingKeepsOnlyWhatDiffersFromTheDefaults)
{
  TGUIElement oPlain;
  ASSERT_TRUE(Read(oPlain, "texture { name = box; }"));
  PProperties oOut;
  ASSERT_TRUE(oPlain.Serialise(&oOut));
  // The one entry is the texture block: alignments, fills and colour are at their defaults and
  // left out.
  ASSERT_EQ(oOut.GetProperties().Count(), 1);
  const PProperties* pTexture = oOut.GetOptionalProperties(TPString8("texture"));
  ASSERT_NE(pTexture, nullptr);
  const PPropertyValue* pName = pTexture->FindProperty(TPString8("name"));
  ASSERT_NE(pName, nullptr);
  EXPECT_EQ(pName->GetTPString8(), TPString8("box"));

  // With a parameter the name is the parameter's business.
  oPlain.SetParameter(0);
  PProperties oBound;
  ASSERT_TRUE(oPlain.Serialise(&oBound));
  // The texture block itself is still written, since it is what gives the element its kind; only
  // the name inside it is missing.
  EXPECT_EQ(oBound.GetOptionalProperties(TPString8("texture"))->FindProperty(TPString8("name")), nullptr);

  // Everything set survives a write and a read.
  TGUIElement oFull;
  // Each of these values differs from its default, so none can be dropped in writing without
  // showing up in the element read back.
  ASSERT_TRUE(Read(oFull, "colour = 0x10203040u; alignx = left; aligny = bottom; fillx = none; filly = stretch; texture { name = turned; }"));
  PProperties oFullOut;
  ASSERT_TRUE(oFull.Serialise(&oFullOut));
  TGUIElement oBack;
  ASSERT_TRUE(oBack.Deserialise(&oFullOut)) << Errors().Describe();
  EXPECT_EQ(oBack.GetColour(), TColor(0x10203040u));
  EXPECT_EQ(oBack.GetAlignX(), TGUIElement::ALIGN_NEAR);
  EXPECT_EQ(oBack.GetAlignY(), TGUIElement::ALIGN_FAR);
  EXPECT_EQ(oBack.GetFillX(), TGUIElement::FILL_NONE);
  EXPECT_EQ(oBack.GetFillY(), TGUIElement::FILL_STRETCH);
  // The name is looked up again on reading and leads to the very same section object, not to an
  // equal one.
  EXPECT_EQ(oBack.GetSection(), Section("turned"));

  // A copy takes the kind, the object and the label.
  TGUIElement oLabel;
  ASSERT_TRUE(Read(oLabel, "label { font = Small; }"));
  oLabel.SetLabel(u"text");
  const TGUIElement oCopy(oLabel);
  // The copy points at the manager's font and doesn't duplicate it.
  EXPECT_EQ(oCopy.GetFont(), Manager().FindFont(TPString8("Small")));
  // Turned into a string so that the characters are compared.
  EXPECT_EQ(std::u16string(oCopy.GetLabel()), u"text");
}
