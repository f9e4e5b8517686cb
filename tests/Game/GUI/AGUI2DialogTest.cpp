// Dialog frames on the demo frame pieces (16 x 16 each): the three layouts,
// the centre's clipping and the frame without its sections.
#include "Game/GUI/GameGUISupport.h"

#include "GUI/AGUI2Dialog.h"
#include "GameInterface/Menus/APstlMenuState.h"

using namespace guigame;

namespace {

// Every test here gets a dialog whose nine pieces already have their sections, since piece sizes
// come from the sections' 16 x 16.
class AGUI2DialogTest : public GameGUITest
{
protected:
  void SetUp() override { m_oDialog.SetFrameTextures(APstlMenuState::ms_aszFrameSections); }

  // Width and height of each piece, in piece order.
  std::vector<std::pair<float, float>> Sizes()
  {
    std::vector<std::pair<float, float>> aSizes;
    for (int i = 0; i < AGUI2Dialog::NUM_FRAME_PIECES; i++)
      aSizes.emplace_back(m_oDialog.GetFramePiece(i).GetWidth(), m_oDialog.GetFramePiece(i).GetHeight());
    return aSizes;
  }

  AGUI2Dialog m_oDialog;
};

// Inside a test the plain name Sizes finds the fixture's method first, so the expected lists have
// to write ::Sizes to reach this type.
typedef std::vector<std::pair<float, float>> Sizes;

}  // namespace

TEST_F(AGUI2DialogTest, LayoutsKeepTheCornersAndStretchTheRest)
{
  m_oDialog.LayoutFrame(200.0f, 100.0f);
  // The edges lose both corners: 200 - 32 = 168 and 100 - 32 = 68. The centre loses only one
  // border's worth, 200 - 16 = 184 and 100 - 16 = 84, so it reaches 8 under the border on each
  // side.
  EXPECT_EQ(Sizes(), (::Sizes{{16, 16}, {168, 16}, {16, 16}, {16, 68}, {184, 84}, {16, 68}, {16, 16}, {168, 16}, {16, 16}}));
  EXPECT_EQ(m_oDialog.GetWidth(), 200.0f);
  // Children are drawn from the last to the first, so the centre has to be the last child for the
  // border to cover its overlap.
  EXPECT_EQ(m_oDialog.ChildRBegin(), &m_oDialog.GetFramePiece(AGUI2Dialog::PIECE_CENTRE)) << "the centre is drawn first";
  EXPECT_EQ(m_oDialog.GetFramePiece(8).GetAnchor(), T2GUIATTACHMENT_BOTTOMRIGHT);

  m_oDialog.LayoutFrameWithMinimumBorder(200.0f, 100.0f, 20.0f);
  // The 16 wide border is raised to the minimum of 20, and here the centre does not reach under
  // it: 200 - 40 = 160 and 100 - 40 = 60.
  EXPECT_EQ(Sizes(), (::Sizes{{20, 20}, {160, 20}, {20, 20}, {20, 60}, {160, 60}, {20, 60}, {20, 20}, {160, 20}, {20, 20}}));
  m_oDialog.SetDimensions(300.0f, 100.0f);
  // 300 - 16 = 284 shows that the plain layout is used again; the minimum border of the call
  // before is not remembered.
  EXPECT_EQ(m_oDialog.GetFramePiece(AGUI2Dialog::PIECE_CENTRE).GetWidth(), 284.0f) << "SetDimensions lays the frame out";

  // Around one centred child of 100 x 50.
  T2GUIRectangle oContent;
  oContent.SetDimensions(100.0f, 50.0f);
  m_oDialog.AddToFramePiece(oContent, AGUI2Dialog::PIECE_CENTRE);
  m_oDialog.FitToContent();
  float fWidth, fHeight;
  m_oDialog.GetContentDimensions(fWidth, fHeight);
  EXPECT_EQ(fWidth, 100.0f);
  EXPECT_EQ(fHeight, 50.0f);
  // The content plus a full border on both sides: 100 + 32 wide and 50 + 32 high.
  EXPECT_EQ(m_oDialog.GetWidth(), 132.0f);
  EXPECT_EQ(m_oDialog.GetHeight(), 82.0f);
  EXPECT_EQ(m_oDialog.GetFramePiece(AGUI2Dialog::PIECE_TOP).GetWidth(), 100.0f);

  // Taken apart with everything under it.
  m_pGUI->GetRootElement()->AddChildTail(m_oDialog);
  // Undoes three links at once: the dialog from the root, the content from its piece, and the
  // pieces from the dialog.
  m_oDialog.RemoveWithContent();
  EXPECT_EQ(m_oDialog.GetParent(), nullptr);
  EXPECT_EQ(oContent.GetParent(), nullptr);
  EXPECT_EQ(m_oDialog.ChildBegin(), nullptr);
}

// Draws the same tree twice, without and with clipping, and compares the renderer calls recorded
// for each.
TEST_F(AGUI2DialogTest, TheCentresContentIsClippedOnlyWhenAsked)
{
  m_oDialog.LayoutFrame(200.0f, 100.0f);
  T2GUIRectangle oWide;
  oWide.SetDimensions(400.0f, 10.0f);
  m_oDialog.AddToFramePiece(oWide, AGUI2Dialog::PIECE_CENTRE);
  m_pGUI->GetRootElement()->AddChildTail(m_oDialog);

  Draw();
  EXPECT_TRUE(m_pGUI->Renderer().CallsOf(Kind::SetScissor).empty());
  // Nine frame pieces and the wide child.
  EXPECT_EQ(m_pGUI->Renderer().CallsOf(Kind::Rectangle).size(), 10u);

  m_oDialog.SetClipMiddle(TTRUE);
  const auto& rCalls = Draw();
  std::vector<Kind> aAround;
  // Keeps only the clip and rectangle calls, so that other renderer calls between them don't
  // disturb the order checked below.
  for (const auto& rCall : rCalls)
    if (rCall.eKind == Kind::SetScissor || rCall.eKind == Kind::ClearScissor || rCall.eKind == Kind::Rectangle) aAround.push_back(rCall.eKind);
  // The centre and its content between the clip's two calls, the border after.
  ASSERT_GE(aAround.size(), 4u);
  EXPECT_EQ(aAround[0], Kind::SetScissor);
  EXPECT_EQ(aAround[1], Kind::Rectangle);
  EXPECT_EQ(aAround[2], Kind::Rectangle);
  EXPECT_EQ(aAround[3], Kind::ClearScissor);
  const auto aScissor = m_pGUI->Renderer().CallsOf(Kind::SetScissor);
  // The clip is the centre piece, 184 x 84 around the origin, so the child of width 400 is cut to
  // 184. The y axis points up: vMin holds the top left corner, and its y is the larger one.
  EXPECT_EQ(aScissor[0].vMin.x, -92.0f);
  EXPECT_EQ(aScissor[0].vMin.y, 42.0f);
  EXPECT_EQ(aScissor[0].vMax.x, 92.0f);
  EXPECT_EQ(aScissor[0].vMax.y, -42.0f);
  // oWide is a local and is destroyed before the fixture's dialog, so it is taken out of the tree
  // first.
  m_oDialog.RemoveWithContent();
}

TEST_F(AGUI2DialogTest, PiecesWithoutSectionsMeasureNothing)
{
  const char* const aszMissing[AGUI2Dialog::NUM_FRAME_PIECES] = {"Gone", "Gone", "Gone", "Gone", "Gone", "Gone", "Gone", "Gone", "Gone"};
  AGUI2Dialog oDialog;
  oDialog.SetFrameTextures(aszMissing);
  oDialog.LayoutFrame(200.0f, 100.0f);
  EXPECT_EQ(oDialog.GetFramePiece(0).GetWidth(), 0.0f);
  // With a border of 0 nothing is taken off, and the centre gets the whole 200.
  EXPECT_EQ(oDialog.GetFramePiece(AGUI2Dialog::PIECE_CENTRE).GetWidth(), 200.0f);
  oDialog.FitToContent();
  EXPECT_EQ(oDialog.GetWidth(), 0.0f) << "no content, no section: nothing";
}
