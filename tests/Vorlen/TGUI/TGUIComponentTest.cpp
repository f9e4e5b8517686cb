// Components: what their blocks read, the layouts of the seven kinds, the
// animation functions, the per-slot caches, copying and writing.
#include <memory>
#include <string>
#include <vector>

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIComponentData.h"
#include "TGUI/TGUIFrameComponent.h"
#include "TGUI/TGUIFunction.h"
#include "TGUI/TGUIHorizontalTripletComponent.h"
#include "TGUI/TGUIStretch1x5Component.h"
#include "TGUI/TGUIStretch5x1Component.h"
#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUIStyleParameterInfo.h"
#include "TGUI/TGUITextComponent.h"
#include "TGUI/TGUIVerticalTripletComponent.h"
#include "TGUITestSupport.h"
#include "support/TRecordingDisplayContext.h"

using namespace Vorlen;
using namespace tguitest;
using testsupport::TRecordingDisplayContext;

namespace guicomponenttest {

// Fixture for loading a component from block text and recording what it draws. The tests work on
// the rectangles and sections recorded, so no real display is needed.
class TGUIComponentTest : public TGUITest
{
protected:
  void SetUp() override
  {
    TGUITest::SetUp();
    // Each section is square and its name gives its size, so "w10" is 10 by 10 and the expected
    // layouts can be worked out from the test text.
    for (int iWidth : {5, 10, 20, 30}) AddSection(("w" + std::to_string(iWidth)).c_str(), iWidth, iWidth);
    AddFont("Small");
  }

  // A component of the class loaded from the block's body, for m_oStyle.
  std::unique_ptr<TGUIComponent> Make(const char* a_szClass, const std::string& a_rBody, bool a_bLoads = true)
  {
    // The lookup is limited to classes derived from TGUIComponent, which is what makes the cast
    // after CreateObject valid.
    TClass* pClass = TClass::Find(a_szClass, &TGetClass(TGUIComponent));
    EXPECT_NE(pClass, nullptr) << a_szClass;
    std::unique_ptr<TGUIComponent> pComponent(pClass ? static_cast<TGUIComponent*>(pClass->CreateObject()) : nullptr);
    std::unique_ptr<PProperties> pBlock(Parse(a_rBody));
    EXPECT_NE(pBlock, nullptr) << a_rBody;
    // A missing class or a block that doesn't parse has already failed a check above; this keeps
    // the test from using a null pointer as well.
    if (pComponent && pBlock)
    {
      // The block is destroyed when Make returns, so the tests use each component after the
      // properties it was read from are gone.
      EXPECT_EQ(pComponent->Load(pBlock.get(), &m_oStyle), a_bLoads) << a_rBody << Errors().Describe();
    }
    return pComponent;
  }

  // Stretching on both axes makes a piece fill the cell its component gives it, so the recorded
  // rectangle is the cell itself.
  static std::string Piece(const char* a_szSlot, const char* a_szSection)
  {
    return std::string("element[") + a_szSlot + "] { fillx = stretch; filly = stretch; texture { name = " + a_szSection + "; } }\n";
  }

  // The rectangles the component draws in R, in order.
  std::vector<TGUIRect> Drawn(const TGUIComponent& a_rComponent, const TGUIRect& a_rRect, float a_fTime = 0.0f)
  {
    TRecordingDisplayContext oContext;
    oContext.SetTime(a_fTime);
    // Fresh data for each call, so metrics cached for one rectangle can't affect the next.
    TGUIComponentData oData;
    oData.SetRect(a_rRect);
    a_rComponent.Draw(oContext, nullptr, a_rRect, oData);
    std::vector<TGUIRect> aRects;
    for (const auto& rCall : oContext.Calls()) aRects.push_back(rCall.oRect);
    return aRects;
  }

  // Shared by all the components a test makes. Parameters declared by one stay here for the next,
  // which decides the numbers later ones get.
  TGUIStyle m_oStyle;
};

}  // namespace guicomponenttest

using namespace guicomponenttest;

TEST_F(TGUIComponentTest, RowsAndColumnsShrinkTheirEndsAndShareTheSpareSpace)
{
  // Ends 30 and 10 in 20: 15 and 5, no middle.
  auto pRow = Make("TGUIHorizontalTripletComponent", Piece("left", "w30") + Piece("middle", "w5") + Piece("right", "w10"));
  // The ends shrink in proportion to their sizes: 20 * 30 / 40 = 15 and 20 * 10 / 40 = 5. The
  // middle gets no width and is not drawn.
  EXPECT_EQ(Drawn(*pRow, TGUIRect(0, 0, 20, 8)), (std::vector<TGUIRect>{{0, 0, 15, 8}, {15, 0, 5, 8}}));
  // With room to spare the ends keep their 30 and 10, and the middle stretches over the remaining
  // 20.
  EXPECT_EQ(Drawn(*pRow, TGUIRect(0, 0, 60, 8)), (std::vector<TGUIRect>{{0, 0, 30, 8}, {30, 0, 20, 8}, {50, 0, 10, 8}}));
  TINT32 iWidth = 0, iHeight = 0;
  EXPECT_TRUE(pRow->GetSize(nullptr, iWidth, iHeight, -1, -1));
  // Widths add up along the row, 30 + 5 + 10, while the height is that of the tallest piece.
  EXPECT_EQ(iWidth, 45);
  EXPECT_EQ(iHeight, 30);

  // 10, 20, 10 in 65: leftish 12, rightish 13.
  auto pFive = Make("TGUIStretch1x5Component",
                    Piece("left", "w10") + Piece("leftish", "w5") + Piece("middle", "w20") + Piece("rightish", "w5") + Piece("right", "w10"));
  // The fixed pieces take 40 of 65. The 25 left is halved to 12, and the odd pixel goes to the
  // right side, so the pieces start at 0, 10, 22, 42 and 55 and leave no gap.
  EXPECT_EQ(Drawn(*pFive, TGUIRect(0, 0, 65, 4)),
            (std::vector<TGUIRect>{{0, 0, 10, 4}, {10, 0, 12, 4}, {22, 0, 20, 4}, {42, 0, 13, 4}, {55, 0, 10, 4}}));

  // The column with margins, and one whose ends are empty drawn too short.
  auto pColumn = Make("TGUIVerticalTripletComponent", "margintop = 2; marginleft = 1;" + Piece("top", "w10") + Piece("bottom", "w5"));
  // The margins reduce the space before the layout: x starts at 1 and the width is 19, y starts at
  // 2, and the bottom piece sits at 40 - 5 = 35. There is no middle element, so two rectangles are
  // drawn.
  EXPECT_EQ(Drawn(*pColumn, TGUIRect(0, 0, 20, 40)), (std::vector<TGUIRect>{{1, 2, 19, 10}, {1, 35, 19, 5}}));
  auto pHollow = Make("TGUIStretch5x1Component", Piece("middle", "w5"));
  // Too short: the empty ends are 0 high and the middle keeps its height.
  EXPECT_EQ(Drawn(*pHollow, TGUIRect(0, 0, 20, -4)), std::vector<TGUIRect>{TGUIRect(0, -4, 20, 5)});
  // A width of -3 is less than even the empty ends' total of 0, so the row is too narrow with no
  // end to shrink. Nothing must be drawn.
  auto pHollowRow = Make("TGUIHorizontalTripletComponent", Piece("middle", "w5") + "function[size] { type = TGUIConstantFunction; }");
  // Ends of 0 are drawn 0 wide, never from a division by 0.
  EXPECT_EQ(Drawn(*pHollowRow, TGUIRect(0, 0, -3, 4)), std::vector<TGUIRect>{});
}

TEST_F(TGUIComponentTest, AFrameDrawsAllNinePiecesAndCachesItsMetricsPerSize)
{
  std::string oBody = "marginleft = 1;";
  const char* aSlots[][2] {{"topleft", "w10"}, {"topright", "w5"}, {"bottomleft", "w10"}, {"bottomright", "w5"}, {"top", "w5"},
                             {"bottom", "w5"},   {"left", "w5"},     {"right", "w5"},       {"middle", "w5"}};
  // Each border is as thick as its largest piece. The top left corner of 10 outweighs the top
  // piece of 5, so the top is 10 high.
  for (const auto& rSlot : aSlots) oBody += Piece(rSlot[0], rSlot[1]);
  auto pFrame = Make("TGUIFrameComponent", oBody);
  // Left 10, right 5, top 10, bottom 10; the middle is clamped at 0.
  const std::vector<TGUIRect> aSmall = Drawn(*pFrame, TGUIRect(0, 0, 12, 12));
  ASSERT_EQ(aSmall.size(), 9u);
  EXPECT_EQ(aSmall[0], TGUIRect(1, 0, 10, 10));
  EXPECT_EQ(aSmall[4], TGUIRect(11, 10, 0, 0));
  // The bottom right corner is placed from the far edges, x = 12 - 5 = 7 and y = 12 - 10 = 2. In a
  // frame this small it overlaps the other corners and keeps its size.
  EXPECT_EQ(aSmall[8], TGUIRect(7, 2, 5, 10));

  TRecordingDisplayContext oContext;
  TGUIComponentData oData;
  oData.SetRect(TGUIRect(0, 0, 50, 40));
  pFrame->Draw(oContext, nullptr, oData.GetRect(), oData);
  // The first draw stores one entry and the second must reuse it: a count of 2 would mean the
  // metrics are worked out again on each draw.
  EXPECT_EQ(oData.GetNumCachedData(), 1);
  pFrame->Draw(oContext, nullptr, oData.GetRect(), oData);
  EXPECT_EQ(oData.GetNumCachedData(), 1);
  // Index 4 is the middle, as pieces are drawn row by row. Its width is 50 - 1 - 10 - 5 = 34 and
  // its height 40 - 10 - 10 = 20.
  EXPECT_EQ(oContext.Calls()[4].oRect, TGUIRect(11, 10, 34, 20));
  // Moving keeps the cache, resizing drops it.
  oData.SetRect(TGUIRect(5, 5, 50, 40));
  EXPECT_EQ(oData.GetNumCachedData(), 1);
  oData.SetRect(TGUIRect(5, 5, 60, 40));
  EXPECT_EQ(oData.GetNumCachedData(), 0);

  TINT32 iWidth = 0, iHeight = 0;
  pFrame->GetSize(nullptr, iWidth, iHeight, -1, -1);
  // The margin of 1 plus the left and right borders of 10 and 5. The middle piece adds nothing to
  // the size.
  EXPECT_EQ(iWidth, 16);
  EXPECT_EQ(iHeight, 20);
  // Optimised: corners plus one repeat of the top and left pieces.
  pFrame->SetOptimiseSize(TTRUE);
  iWidth = iHeight = 0;
  pFrame->GetSize(nullptr, iWidth, iHeight, -1, -1);
  EXPECT_EQ(iWidth, 10 + 5 + 5 + 1);
  EXPECT_EQ(iHeight, 10 + 10 + 5);
}

TEST_F(TGUIComponentTest, FunctionsPulseTheAlphaAndGrowTheSize)
{
  auto pIcon = Make("TGUIIconComponent", Piece("icon", "w10") + "function[alpha] { type = TGUISineFunction; offset = 0.5; scale = 0.5; }"
                                                                  "function[size] { type = TGUIConstantFunction; offset = 5.7; }");
  // The value is offset + scale * sine. At time 0 that is 0.5, and 127.5 is cut to 127. The peak
  // at 0.5 and the trough at 1.5 give a period of 2.
  EXPECT_EQ(pIcon->GetAlpha(0.0f), 127);
  EXPECT_EQ(pIcon->GetAlpha(0.5f), 255);
  EXPECT_EQ(pIcon->GetAlpha(1.5f), 0);
  TGUIRect oAdjust;
  EXPECT_EQ(pIcon->GetSizeAdjustment(0.0f, oAdjust), 5);
  // The 5.7 is cut to 5. The origin moves by half of that, cut to 2, and the size grows by the
  // full 5, so the icon grows about its centre to within a pixel.
  EXPECT_EQ(oAdjust, TGUIRect(-2, -2, 5, 5));

  TRecordingDisplayContext oContext;
  oContext.SetTime(0.0f);
  TGUIComponentData oData;
  pIcon->Draw(oContext, nullptr, TGUIRect(10, 10, 20, 20), oData);
  ASSERT_EQ(oContext.Calls().size(), 1u);
  EXPECT_EQ(oContext.Calls()[0].oRect, TGUIRect(8, 8, 25, 25));
  // The figures fit a multiply followed by a shift of 8 bits: 255 * 255 / 256 gives 254 and 127 *
  // 255 / 256 gives 126, so even a full channel loses one.
  EXPECT_EQ(oContext.Calls()[0].oColour, TColor(254, 254, 254, 126));

  // The cases are a function without a type, a type that doesn't exist, and TGUIFunction itself,
  // which is refused with the same message as an unknown name.
  const struct
  {
    const char* szBody;
    const char* szMessage;
  } aBad[] = {
      {"function[alpha] { offset = 1.0; }", "TGUIComponent: Unspecified type for function 'alpha'"},
      {"function[size] { type = TGUIWobble; }", "TGUIComponent: Unknown function type 'TGUIWobble'"},
      {"function[size] { type = TGUIFunction; }", "TGUIComponent: Unknown function type 'TGUIFunction'"},
  };
  for (const auto& rCase : aBad)
  {
    Errors().Clear();
    auto pBad = Make("TGUIIconComponent", rCase.szBody, false);
    EXPECT_TRUE(Errors().Saw(rCase.szMessage)) << Errors().Describe();
    // A refused function must leave its slot empty, so drawing is never left with a half-read one.
    EXPECT_EQ(pBad->GetFunction(TGUIComponent::FUNCTION_SIZE), nullptr);
  }
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(TGUIComponentTest, ElementsDeclareTheStyleParametersTheyAreBoundTo)
{
  auto pIcon = Make("TGUIIconComponent", "element[icon] { param = picture; texture {} }");
  // Loading the element is enough to declare its parameter in the style, and the type is taken
  // from the element's "texture" block.
  ASSERT_EQ(m_oStyle.GetNumParameters(), 1);
  EXPECT_EQ(m_oStyle.GetParameter(0)->GetType(), &TGetClass(TGUITextureSection));
  // An element's parameter number counts from 1, while the array of values passed to Draw counts
  // from 0: parameter 1 reads aValues[0].
  EXPECT_EQ(pIcon->GetElement(0)->GetParameter(), 1);

  // The parameter's value is drawn.
  PPropertyValue aValues[1];
  aValues[0].SetObject(Section("w20"));
  TRecordingDisplayContext oContext;
  TGUIComponentData oData;
  pIcon->Draw(oContext, aValues, TGUIRect(0, 0, 40, 40), oData);
  ASSERT_EQ(oContext.Calls().size(), 1u);
  EXPECT_EQ(oContext.Calls()[0].oSection, "w20");

  // A text element bound to the same name is refused.
  auto pText = Make("TGUITextComponent", "element[text] { param = picture; label { font = Small; } }", false);
  EXPECT_TRUE(Errors().Saw("TGUIComponent: Element parameter 'picture' for element already declared in style with different type"));

  // Without a width limit a text has no size.
  auto pCaption = Make("TGUITextComponent", "marginleft = 3; element[text] { param = caption; label { font = Small; } }");
  // Starting from 9 shows that the call sets both sizes to 0 and doesn't just leave them alone.
  TINT32 iWidth = 9, iHeight = 9;
  EXPECT_FALSE(pCaption->GetSize(nullptr, iWidth, iHeight, -1, -1));
  EXPECT_EQ(iWidth + iHeight, 0);
  // Two values are needed because the style already holds "picture" from the icon above, so
  // "caption" is the second parameter and reads aText[1].
  PPropertyValue aText[2];
  aText[1].SetString(u"ab cd");
  // The four letters that have glyphs take 10 each, and the left margin of 3 is added to the
  // width.
  EXPECT_TRUE(pCaption->GetSize(aText, iWidth, iHeight, 100, 100));
  // The font has no glyph for the space.
  EXPECT_EQ(iWidth, 40 + 3);
  EXPECT_EQ(iHeight, 20);
}

// The block is written from the clone, not from the first component, so a property lost by either
// Clone or Serialise is missing from the reloaded one.
TEST_F(TGUIComponentTest, ClonesAndWrittenBlocksGiveEqualComponents)
{
  const std::string oBody = "marginleft = 2; marginbottom = -3; optimise_size = true;" + Piece("left", "w10") +
                            "element[right] { param = tail; alignx = right; texture {} }"
                            "function[alpha] { type = TGUISawtoothFunction; frequency = 2.0; }";
  auto pRow = Make("TGUIHorizontalTripletComponent", oBody);
  std::unique_ptr<TGUIComponent> pCopy(pRow->Clone());
  ASSERT_TRUE(pCopy->IsExactly(&TGetClass(TGUIHorizontalTripletComponent)));

  PProperties oOut;
  ASSERT_TRUE(pCopy->Serialise(&oOut, &m_oStyle));
  std::unique_ptr<TGUIComponent> pBack(static_cast<TGUIComponent*>(TGetClass(TGUIHorizontalTripletComponent).CreateObject()));
  // Loaded against the same style, where "tail" is already declared with the same type. It is
  // accepted and keeps its number instead of being refused as a duplicate.
  ASSERT_TRUE(pBack->Load(&oOut, &m_oStyle)) << Errors().Describe();
  for (const TGUIComponent* pComponent : {pCopy.get(), pBack.get()})
  {
    EXPECT_EQ(pComponent->GetMarginLeft(), 2);
    EXPECT_EQ(pComponent->GetMarginBottom(), -3);
    EXPECT_TRUE(pComponent->IsOptimiseSize());
    EXPECT_EQ(pComponent->GetElement(0)->GetSection(), Section("w10"));
    // No middle element was given, so it must stay undefined and not come back from the written
    // block as an empty texture.
    EXPECT_EQ(pComponent->GetElement(1)->GetKind(), TGUIElement::KIND_UNDEFINED);
    EXPECT_EQ(pComponent->GetElement(2)->GetParameter(), 1);
    // The word "right" in the file and the far alignment are the same value, so it has to survive
    // being written out and read again.
    EXPECT_EQ(pComponent->GetElement(2)->GetAlignX(), TGUIElement::ALIGN_FAR);
    ASSERT_NE(pComponent->GetFunction(TGUIComponent::FUNCTION_ALPHA), nullptr);
    EXPECT_FLOAT_EQ(pComponent->GetFunction(TGUIComponent::FUNCTION_ALPHA)->GetFrequency(), 2.0f);
    EXPECT_TRUE(pComponent->UsesTextureSection(Section("w10")));
    EXPECT_FALSE(pComponent->UsesTextureSection(Section("w5")));
  }
  // Three components have been bound to "tail" by now, yet the style still lists it once.
  EXPECT_EQ(m_oStyle.GetNumParameters(), 1);
  // The class name is written into the block, so a reader can tell which component to create
  // before loading it.
  EXPECT_EQ(oOut.FindProperty(TPString8("type"))->GetTPString8(), TPString8("TGUIHorizontalTripletComponent"));
}
