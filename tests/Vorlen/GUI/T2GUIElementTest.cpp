/*
 * Checks the GUI element tree: linking and order of children, visibility, ticking, drawing,
 * transforms, flags, colour and attachments. Logging elements append to one shared log as the
 * context ticks and renders, and note both their own screen transform and the renderer's top
 * transform, so order and placement can be compared afterwards. The fixture supplies a context
 * with a recording renderer and clears the log. Elements are mostly locals of a test, so they are
 * gone before TearDown destroys the context.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/TMemory.h"
#include "GUITestSupport.h"
#include "GUI/T2GUIRectangle.h"
#include "support/TFakeRenderer.h"

using namespace Vorlen;
using guitest::Kind;

namespace elementtest {

// Shared by all logging elements, so the entries show the order across the whole tree; SetUp
// clears it for each test of the fixture.
std::vector<std::string> s_oLog;

// An element that logs its ticks and draws, and checks the renderer's top
// against its screen transform as it draws.
class TLoggingElement : public T2GUIRectangle
{
public:
  // Keeps the pointer without copying the text, so the name has to outlive the element; the tests
  // pass literals.
  explicit TLoggingElement(const char* a_szName) : m_szName(a_szName) {}
  void Tick(TFLOAT a_fDeltaTime) override
  {
    // Logged before the base call, which goes on to the children, so a parent's entry comes before
    // theirs.
    s_oLog.push_back(std::string("tick ") + m_szName);
    T2GUIElement::Tick(a_fDeltaTime);
  }
  void Render() override
  {
    s_oLog.push_back(std::string("draw ") + m_szName);
    // The cast needs the current renderer to be a TRecordingGUIRenderer, so these elements cannot
    // be drawn with another kind. Both transforms are taken before the base class draws.
    auto* pRenderer = static_cast<testsupport::TRecordingGUIRenderer*>(T2GUI::GetRenderer());
    GetScreenTransform(m_oScreen);
    m_oTop = pRenderer->Top();
    T2GUIRectangle::Render();
  }
  const char* m_szName;
  T2GUITransform m_oScreen, m_oTop;
};

class T2GUIElementTest : public guitest::GUITest
{
protected:
  void SetUp() override
  {
    // The base comes first, as it creates the context that m_pContext points to.
    guitest::GUITest::SetUp();
    s_oLog.clear();
  }
  void TickAndRender()
  {
    m_pContext->Tick(0.5f);
    m_pContext->Render();
  }
};

int s_iCallbacks = 0;
void CountCallback()
{
  s_iCallbacks++;
}

}  // namespace elementtest

using namespace elementtest;

TEST_F(T2GUIElementTest, ChildrenDrawAndTickInOrderTheLastOnTopAndHeadChildrenUnder)
{
  TLoggingElement oA("a"), oB("b"), oC("c"), oUnder("under");
  Root().AddChildTail(oA);
  Root().AddChildTail(oB);
  Root().AddChildTail(oC);
  Root().AddChildHead(oUnder);
  // The list runs from the top element down: ChildBegin is the one drawn last and ChildRBegin the
  // one drawn first, so GetNextChild steps towards the back.
  EXPECT_EQ(Root().ChildBegin(), &oC);
  EXPECT_EQ(Root().ChildRBegin(), &oUnder);
  EXPECT_EQ(Root().GetNextChild(&oC), &oB);
  EXPECT_EQ(Root().GetPrevChild(&oB), &oC);
  EXPECT_EQ(Root().GetPrevChild(&oC), nullptr);
  EXPECT_EQ(Root().GetNextChild(&oUnder), nullptr);

  TickAndRender();
  EXPECT_EQ(s_oLog, (std::vector<std::string>{"tick under", "tick a", "tick b", "tick c", "draw under", "draw a", "draw b", "draw c"}));
  // One quad each, every push popped.
  EXPECT_EQ(m_oRenderer.CallsOf(Kind::Rectangle).size(), 4u);
  EXPECT_EQ(m_oRenderer.CallsOf(Kind::PushTransform).size(), m_oRenderer.CallsOf(Kind::PopTransform).size());
  EXPECT_EQ(m_oRenderer.UnbalancedPops(), 0);

  // Added again elsewhere, an element moves.
  oC.AddChildTail(oA);
  EXPECT_EQ(oA.GetParent(), &oC);
  // With oA moved out from between them, oB is directly followed by oUnder.
  EXPECT_EQ(Root().GetNextChild(&oB), &oUnder);
  EXPECT_EQ(oC.ChildBegin(), &oA);
}

TEST_F(T2GUIElementTest, HiddenOrMaskedElementsTickButTheirSubtreeIsNotDrawn)
{
  TLoggingElement oHidden("hidden"), oUnderHidden("under hidden"), oMasked("masked"), oShown("shown");
  Root().AddChildTail(oHidden);
  oHidden.AddChildTail(oUnderHidden);
  Root().AddChildTail(oMasked);
  Root().AddChildTail(oShown);
  oHidden.Hide();
  oMasked.SetVisibilityMask(0x4);
  // The mask is static and outlives the test, so it has to be put back. An element shows when it
  // shares a bit with it; 0x4 and 0x3 share none.
  const TUINT32 uiSaved = T2GUIElement::s_uiVisibilityMask;
  T2GUIElement::s_uiVisibilityMask = 0x3;
  // The roots are drawn even when hidden themselves.
  Root().Hide();

  TickAndRender();
  // Outside the global mask the element is not visible; inside it, it is.
  EXPECT_FALSE(oMasked.IsVisible());
  EXPECT_TRUE(oShown.IsVisible());
  T2GUIElement::s_uiVisibilityMask = uiSaved;
  EXPECT_TRUE(oMasked.IsVisible());
  EXPECT_EQ(s_oLog, (std::vector<std::string>{"tick hidden", "tick under hidden", "tick masked", "tick shown", "draw shown"}));
}

TEST_F(T2GUIElementTest, AChildsScreenTransformIsTheRenderersTopAsItDraws)
{
  // An 800 x 600 display under a root of 640 x 512.
  testsupport::TFakeRenderer oRenderInterface;
  // With a display present, the root is scaled to it: 800 / 640 = 1.25 across and 600 / 512 =
  // 1.171875 down. The unequal factors together with the panel's rotation make the order of
  // combining transforms matter.
  ASSERT_TRUE(oRenderInterface.Create());
  TRenderInterface::DISPLAYPARAMS oParams;
  oParams.uiWidth = 800;
  oParams.uiHeight = 600;
  ASSERT_TRUE(oRenderInterface.CreateDisplay(oParams));
  testsupport::TRecordingGUIRenderer oRenderer(800.0f, 600.0f);
  m_pContext->SetRenderer(&oRenderer);

  TLoggingElement oPanel("panel"), oIcon("icon");
  oPanel.SetDimensions(200, 100);
  oPanel.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
  oPanel.SetTransform(30, 40, 0.3f);
  oIcon.SetDimensions(16, 8);
  oIcon.SetAttachment(T2GUIATTACHMENT_BOTTOMRIGHT, T2GUIATTACHMENT_MIDDLERIGHT);
  oIcon.GetTransform().Scale(2, 0.5f);
  oIcon.SetTranslation(-5, 3);
  Root().AddChildTail(oPanel);
  oPanel.AddChildTail(oIcon);
  m_pContext->Render();
  guitest::ExpectSame(oPanel.m_oScreen, oPanel.m_oTop);
  guitest::ExpectSame(oIcon.m_oScreen, oIcon.m_oTop);

  // The panel's top-left corner sits at (30, 40) from the root's, in pixels rotated about it.
  TVector2 vCorner;
  T2GUITransform oScreen;
  oPanel.GetScreenTransform(oScreen);
  // An element's origin is its centre, so the top-left corner of a 200 x 100 panel is (-100, -50).
  // It lands at 30 * 1.25 = 37.5 and 40 * 1.171875 = 46.875.
  oScreen.Transform(vCorner, TVector2(-100, -50));
  EXPECT_NEAR(vCorner.x, 30.0f * 800.0f / 640.0f, 1e-3f);
  EXPECT_NEAR(vCorner.y, 40.0f * 600.0f / 512.0f, 1e-3f);
  // The inverse brings the point back.
  T2GUITransform oInverse;
  oPanel.GetInvScreenTransform(oInverse);
  TVector2 vBack;
  oInverse.Transform(vBack, vCorner);
  EXPECT_NEAR(vBack.x, -100.0f, 1e-3f);
  EXPECT_NEAR(vBack.y, -50.0f, 1e-3f);
  // The local renderer ends with this test while the context lives until TearDown, so the context
  // must be pointed back at the fixture's renderer.
  m_pContext->SetRenderer(&m_oRenderer);
}

TEST_F(T2GUIElementTest, ARootOfZeroSizeMapsAtScaleOne)
{
  T2GUIElement oRoot;
  T2GUITransform oScreen;
  oRoot.GetScreenTransform(oScreen);
  // Dividing by a size of zero would give an infinity or a NaN here.
  EXPECT_TRUE(std::isfinite(oScreen.GetScaleX()) && std::isfinite(oScreen.GetScaleY()));
  guitest::ExpectSame(oScreen, T2GUITransform());
  // One axis of zero size: that axis alone at scale 1 (no display: the root's own size).
  oRoot.SetDimensions(100, 0);
  oRoot.GetScreenTransform(oScreen);
  EXPECT_EQ(oScreen.GetScaleX(), 1.0f);
  EXPECT_EQ(oScreen.GetScaleY(), 1.0f);
  // Half the width of 100, as the root's origin is its centre.
  EXPECT_EQ(oScreen.GetTranslation().x, 50.0f);
}

TEST_F(T2GUIElementTest, ContextDrawsTheOverlayAfterTheRootAndNothingWithoutARoot)
{
  TLoggingElement oInRoot("root child"), oInOverlay("overlay child");
  // Linked before the root's child but expected after it, so the order comes from the context and
  // not from the order of linking.
  m_pContext->GetOverlayElement()->AddChildTail(oInOverlay);
  Root().AddChildTail(oInRoot);
  TickAndRender();
  EXPECT_EQ(s_oLog, (std::vector<std::string>{"tick root child", "tick overlay child", "draw root child", "draw overlay child"}));
  const std::vector<Kind> aKinds = m_oRenderer.Kinds();
  EXPECT_EQ(aKinds.front(), Kind::BeginScene);
  EXPECT_EQ(aKinds.back(), Kind::EndScene);

  // A new context: 640 x 512 roots with the identity transform, no renderer.
  T2GUIContext oContext;
  EXPECT_EQ(oContext.GetRenderer(), nullptr);
  for (T2GUIElement* pRoot : {oContext.GetRootElement(), oContext.GetOverlayElement()})
  {
    EXPECT_EQ(pRoot->GetWidth(), 640.0f);
    EXPECT_EQ(pRoot->GetHeight(), 512.0f);
    guitest::ExpectSame(pRoot->GetTransform(), T2GUITransform());
  }
  oInOverlay.RemoveSelf();
  oInRoot.RemoveSelf();
}

// A plain TEST without the fixture, because the context has to be created while the small memory
// block is in place.
TEST(T2GUIContextTest, WithoutMemoryForItsRootsAContextRendersNothing)
{
  // A memory block with room for the context alone.
  TMemory* pMemory = TMemory::GetMemory();
  const TUINT32 uiSize = TMemory::kBlockOverhead + TMemory::GetAllocationSize(sizeof(T2GUIContext)) + TMemory::kNodeHeaderSize + 16;
  // The whole usable part of the block is smaller than one element's allocation, so neither root
  // can fit, whatever room the context leaves.
  ASSERT_LT(uiSize - TMemory::kBlockOverhead, TMemory::GetAllocationSize(sizeof(T2GUIElement)));
  TMemory::MemBlock* pBlock = pMemory->CreateMemBlock(uiSize, "GUIContextTest", nullptr, 0);
  ASSERT_NE(pBlock, nullptr);
  testsupport::TAssertCounter oCounter;
  // The small block is global just for CreateContext; it is swapped back at once so that later
  // allocations from the global block do not fail as well.
  TMemory::MemBlock* pPrevious = pMemory->SetGlobalBlock(pBlock);
  T2GUIContext* pContext = T2GUI::CreateContext();
  pMemory->SetGlobalBlock(pPrevious);
  ASSERT_NE(pContext, nullptr);
  EXPECT_EQ(pContext->GetRootElement(), nullptr);
  EXPECT_EQ(pContext->GetOverlayElement(), nullptr);

  testsupport::TRecordingGUIRenderer oRenderer;
  pContext->SetRenderer(&oRenderer);
  pContext->Tick(1.0f);
  pContext->Render();
  // With both roots null not even the start of a scene reaches the renderer.
  EXPECT_TRUE(oRenderer.Calls().empty());
  T2GUI::DestroyContext();
  EXPECT_EQ(T2GUI::GetContext(), nullptr);
  EXPECT_EQ(T2GUI::GetRenderer(), nullptr);
  // The context was allocated from this block, so it must be destroyed before the block is.
  pMemory->DestroyMemBlock(pBlock);
}

TEST_F(T2GUIElementTest, DefaultsFlagsAlphaAndPointTests)
{
  T2GUIElement oElement;
  EXPECT_TRUE(oElement.IsVisible());
  EXPECT_TRUE(oElement.IsFocused());
  EXPECT_EQ(oElement.GetColour(), 0xFFFFFFFFu);
  EXPECT_EQ(oElement.ChildBegin(), nullptr);
  EXPECT_EQ(oElement.ChildRBegin(), nullptr);
  EXPECT_EQ(Root().GetNextChild(&oElement), nullptr);
  EXPECT_EQ(Root().GetPrevChild(&oElement), nullptr);
  // An element of zero size contains its centre point and nothing beside it.
  EXPECT_TRUE(oElement.IsPointInside(0, 0));
  EXPECT_FALSE(oElement.IsPointInside(0.001f, 0));

  oElement.SetFocus(TFALSE);
  EXPECT_FALSE(oElement.IsFocused());
  // SetFlags adds to the flags already set: the element is still visible afterwards. HasFlags asks
  // for all the given flags at once, so the cleared focus makes the last check false.
  oElement.SetFlags(T2GUIElement::FLAG_IN_FRONT | T2GUIElement::FLAG_RENDER_BEFORE_CHILDREN);
  EXPECT_TRUE(oElement.IsInFront() && oElement.ShouldRenderBeforeChildren());
  EXPECT_TRUE(oElement.HasFlags(T2GUIElement::FLAG_VISIBLE | T2GUIElement::FLAG_IN_FRONT));
  EXPECT_FALSE(oElement.HasFlags(T2GUIElement::FLAG_FOCUSED | T2GUIElement::FLAG_IN_FRONT));

  // Alpha in the top byte, clamped to [0, 1] first; the colour's RGB stays.
  oElement.SetColour(0x80123456);
  // Alpha is scaled by 255 and cut, not rounded: 0.5 gives 127.5 and is stored as 0x7F.
  const struct
  {
    float fAlpha;
    TUINT32 uiColour;
  } aCases[] = {{1.0f, 0xFF123456}, {0.5f, 0x7F123456}, {0.0f, 0x00123456}, {1.5f, 0xFF123456}, {-0.25f, 0x00123456}, {2.0f, 0xFF123456}};
  for (const auto& rCase : aCases)
  {
    oElement.SetAlpha(rCase.fAlpha);
    EXPECT_EQ(oElement.GetColour(), rCase.uiColour) << rCase.fAlpha;
  }
  EXPECT_FLOAT_EQ(oElement.GetAlpha(), 1.0f);

  // Edges are inside.
  oElement.SetDimensions(10, 4);
  // A size of 10 x 4 spans -5 to 5 and -2 to 2 about the centre, so this is a corner.
  EXPECT_TRUE(oElement.IsPointInside(5, -2));
  EXPECT_FALSE(oElement.IsPointInside(5, 2.01f));

  s_iCallbacks = 0;
  // The setter returns the callback it replaces: null here, CountCallback when it is cleared
  // below.
  EXPECT_EQ(Root().SetPostRenderCallback(&CountCallback), nullptr);
  m_pContext->Render();
  EXPECT_EQ(s_iCallbacks, 1);
  EXPECT_EQ(Root().SetPostRenderCallback(nullptr), &CountCallback);
}

TEST_F(T2GUIElementTest, AnchorsAndPivotsOffsetByTheTable)
{
  // Values 0 to 8 run row by row, with x changing fastest, and give a sign for each axis; 5 is (1,
  // 0), the middle of the right edge. Values outside that range, 9 and -1, count as the centre.
  const struct
  {
    TINT32 iAttachment;
    float fX, fY;
  } aCases[] = {{0, -1, -1}, {1, 0, -1}, {2, 1, -1}, {3, -1, 0}, {4, 0, 0}, {5, 1, 0}, {6, -1, 1}, {7, 0, 1}, {8, 1, 1}, {9, 0, 0}, {-1, 0, 0}};
  for (const auto& rCase : aCases)
  {
    T2GUIElement oElement;
    oElement.SetAttachment(T2GUIATTACHMENT(rCase.iAttachment), T2GUIATTACHMENT(rCase.iAttachment));
    float fX = 1.0f, fY = 2.0f;
    // AnchorPos adds half the size times the sign to the position passed in: attachment 2 turns
    // (1, 2) into (11, -3). PivotPos below goes the opposite way, giving (-10, 5) from zero.
    oElement.AnchorPos(fX, fY, 20.0f, 10.0f);
    EXPECT_EQ(fX, 1.0f + rCase.fX * 10.0f) << rCase.iAttachment;
    EXPECT_EQ(fY, 2.0f + rCase.fY * 5.0f) << rCase.iAttachment;
    fX = fY = 0.0f;
    oElement.PivotPos(fX, fY, 20.0f, 10.0f);
    EXPECT_EQ(fX, -rCase.fX * 10.0f) << rCase.iAttachment;
    EXPECT_EQ(fY, -rCase.fY * 5.0f) << rCase.iAttachment;
  }
}

TEST_F(T2GUIElementTest, LinkingByHandAndDestroyingAParentLeaveNoDanglingLinks)
{
  TLoggingElement oFirst("first"), oLinked("linked");
  Root().AddChildTail(oFirst);
  // Linked before the first child: drawn before it, its parent left null.
  Root().LinkChildBefore(oLinked, oFirst);
  EXPECT_EQ(oLinked.GetParent(), nullptr);
  EXPECT_EQ(Root().ChildRBegin(), &oLinked);
  TickAndRender();
  EXPECT_EQ(s_oLog, (std::vector<std::string>{"tick linked", "tick first", "draw linked", "draw first"}));
  // Without a parent its screen transform is a root's (0 x 0, no display:
  // the identity), not the one it is drawn with under the root.
  guitest::ExpectSame(oLinked.m_oScreen, T2GUITransform());
  // Half the root's width of 640: the renderer's top includes the root although the element has no
  // parent to ask.
  EXPECT_EQ(oLinked.m_oTop.GetTranslation().x, 320.0f);
  oLinked.RemoveSelf();

  // A parent destroyed before its children leaves them detached.
  T2GUIElement oChild1, oChild2;
  {
    T2GUIElement oParent;
    Root().AddChildTail(oParent);
    oParent.AddChildTail(oChild1);
    oParent.AddChildTail(oChild2);
  }
  EXPECT_EQ(oChild1.GetParent(), nullptr);
  EXPECT_EQ(oChild2.GetParent(), nullptr);
  EXPECT_FALSE(oChild1.IsLinked());
  EXPECT_FALSE(oChild2.IsLinked());
  // The destroyed parent has also taken itself out of the root's list, which leaves oFirst in
  // front.
  EXPECT_EQ(Root().ChildBegin(), &oFirst);
  // Removing an element that is already unlinked is accepted and leaves the other links as they
  // were.
  oChild1.RemoveSelf();
  oFirst.RemoveSelf();
  EXPECT_EQ(Root().ChildBegin(), nullptr);
}
