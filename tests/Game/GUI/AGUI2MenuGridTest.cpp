// Menu grids: the cell layout, navigation along the neighbour links, the
// focus of disabled items, the mouse, and the text, picture and number items.
#include "GameGUISupport.h"

#include "GUI/AGUI2MenuGrid.h"
#include "GUI/AGUI2MenuGridRectItem.h"
#include "GUI/AGUI2MenuGridTextItem.h"
#include "GUI/AGUI2MenuGridTickerItem.h"
#include "GUI/AGUI2Sections.h"
#include "GUI/T2GUIFontManager.h"
#include "Input/TInputDeviceMouse.h"

using namespace guigame;

namespace {

// Checks a menu grid by laying out six items and feeding it commands and mouse events. The fixture
// links the items by hand, and the two callbacks write into this journal through the user data
// pointer, so a test can compare what the grid reported with the focus it holds. A command acts at
// once, while mouse movement is only noted and takes effect in the next Update. Cue numbers tell
// moving, activating and going back apart. The last test needs no grid and looks at the item kinds
// on their own.
struct GridJournal
{
  std::vector<AGUI2MenuGridItem*> aActivated;
  std::vector<AGUI2MenuGridItem*> aFocused;
};

void GridOnActivated(void* a_pUserData, AGUI2MenuGridItem* a_pItem)
{
  static_cast<GridJournal*>(a_pUserData)->aActivated.push_back(a_pItem);
}

void GridOnFocused(void* a_pUserData, AGUI2MenuGridItem*, AGUI2MenuGridItem* a_pNew)
{
  static_cast<GridJournal*>(a_pUserData)->aFocused.push_back(a_pNew);
}

// Two rows of three 100 x 20 items, spacing (10, 5), linked left and right
// along each row (no wrap) and up and down between the rows, under the root.
class AGUI2MenuGridTest : public GameGUITest
{
protected:
  void SetUp() override
  {
    m_oGrid.SetGridSize(2, 3, 10.0f, 5.0f);
    for (AGUI2MenuGridItem& rItem : m_aItems)
    {
      rItem.SetDimensions(100.0f, 20.0f);
      m_oGrid.AddItem(rItem);
    }
    for (int i = 0; i < 6; i++)
    {
      const int iColumn = i % 3;
      // For item 4 the column is 1: left is 3, right is 5, and (4 + 3) % 6 = 1 is both up and
      // down. With two rows the same item lies either way, so the vertical links wrap although the
      // horizontal ones end in null.
      m_aItems[i].SetNeighbours(iColumn > 0 ? &m_aItems[i - 1] : nullptr, iColumn < 2 ? &m_aItems[i + 1] : nullptr, &m_aItems[(i + 3) % 6],
                                &m_aItems[(i + 3) % 6]);
    }
    m_oGrid.SetItemActivatedCallback(&GridOnActivated);
    m_oGrid.SetItemFocusedCallback(&GridOnFocused);
    m_oGrid.SetCallbackUserData(&m_oJournal);
    m_pGUI->GetRootElement()->AddChildTail(m_oGrid);
  }
  void TearDown() override
  {
    // The grid is a member and outlives this call, so it leaves the root before the base class
    // takes its part down.
    m_oGrid.RemoveSelf();
    GameGUITest::TearDown();
  }
  TBOOL Command(AInputCommand a_eCommand)
  {
    // The command is passed separately, so the event needs no real key; what counts is that it is
    // a press.
    const TInputInterface::InputEvent oEvent = Event(nullptr, 0, TInputInterface::EVENT_TYPE_DOWN);
    return m_oGrid.ProcessCommand(a_eCommand, &oEvent);
  }

  GridJournal m_oJournal;
  AGUI2MenuGrid m_oGrid;
  AGUI2MenuGridItem m_aItems[6];
};

}  // namespace

TEST_F(AGUI2MenuGridTest, ItemsFillTheCellsRowByRowAndFactorsWidenColumns)
{
  m_oGrid.Layout();
  // 3 * 100 + 2 * 10 = 320, and 2 * 20 + 5 = 45: spacing lies between cells, not after the last.
  EXPECT_EQ(m_oGrid.GetWidth(), 320.0f);
  EXPECT_EQ(m_oGrid.GetHeight(), 45.0f);
  EXPECT_EQ(m_aItems[3].GetTransform().GetTranslation().x, 0.0f);
  EXPECT_EQ(m_aItems[3].GetTransform().GetTranslation().y, 25.0f);
  // Two columns and two gaps to the left: 2 * (100 + 10) = 220.
  EXPECT_EQ(m_aItems[5].GetTransform().GetTranslation().x, 220.0f);

  m_oGrid.SetColumnScale(0, 2.0f);
  m_oGrid.SetIndent(7.0f);
  m_oGrid.Layout();
  EXPECT_EQ(m_aItems[3].GetWidth(), 200.0f);
  // 7 of indent + 200 for the doubled column + 10 of spacing = 217.
  EXPECT_EQ(m_aItems[4].GetTransform().GetTranslation().x, 217.0f) << "moved right by 100, after the indent";
  // 200 + 100 + 100 + 2 * 10 = 420; the indent moves the items but is not counted in the width.
  EXPECT_EQ(m_oGrid.GetWidth(), 420.0f);

  // A seventh item has no cell: it is left where it is.
  AGUI2MenuGridItem oExtra;
  oExtra.SetDimensions(100.0f, 20.0f);
  oExtra.SetTranslation(-1.0f, -1.0f);
  m_oGrid.AddItem(oExtra);
  m_oGrid.Layout();
  EXPECT_EQ(oExtra.GetTransform().GetTranslation().x, -1.0f);
  EXPECT_EQ(m_oGrid.GetHeight(), 45.0f);
  // The extra item is a local and dies before the grid does, so it has to be unlinked here.
  oExtra.RemoveSelf();
}

TEST_F(AGUI2MenuGridTest, DirectionsFollowTheLinksPastDisabledItems)
{
  m_oGrid.Layout();
  m_oGrid.SetFocusedItem(&m_aItems[0]);
  m_aItems[1].SetEnabled(TFALSE);
  EXPECT_TRUE(Command(AInputCommand_Right));
  EXPECT_EQ(m_oGrid.GetFocusedItem(), &m_aItems[2]) << "past the disabled item";
  EXPECT_EQ(m_oSound.GetLastCue(), 166);
  // The last cue is already 166, so only the count can show that a blocked move plays nothing.
  const int iCues = m_oSound.GetNumCuesRequested();
  EXPECT_TRUE(Command(AInputCommand_Right)) << "handled";
  EXPECT_EQ(m_oGrid.GetFocusedItem(), &m_aItems[2]) << "no right link";
  EXPECT_EQ(m_oSound.GetNumCuesRequested(), iCues) << "nothing played";
  EXPECT_TRUE(Command(AInputCommand_Down));
  EXPECT_EQ(m_oGrid.GetFocusedItem(), &m_aItems[5]);
  EXPECT_FALSE(Command(AInputCommand_Retry)) << "not a grid command";
  // The moves 0 to 2 and 2 to 5. Setting the focus directly at the start of the test added no
  // entry, though the callback was installed.
  ASSERT_EQ(m_oJournal.aFocused.size(), 2u);

  EXPECT_TRUE(Command(AInputCommand_OK));
  ASSERT_EQ(m_oJournal.aActivated.size(), 1u);
  EXPECT_EQ(m_oJournal.aActivated[0], &m_aItems[5]);
  EXPECT_EQ(m_oSound.GetLastCue(), 168);
  Command(AInputCommand_Cancel);
  EXPECT_EQ(m_oJournal.aActivated.size(), 1u) << "no back item";
  m_oGrid.SetBackItem(&m_aItems[0]);
  Command(AInputCommand_Cancel);
  ASSERT_EQ(m_oJournal.aActivated.size(), 2u);
  EXPECT_EQ(m_oJournal.aActivated[1], &m_aItems[0]);
  EXPECT_EQ(m_oSound.GetLastCue(), 167);
}

TEST_F(AGUI2MenuGridTest, DisablingTheFocusedItemMovesTheFocusRightOrKeepsIt)
{
  m_oGrid.Layout();
  m_oGrid.SetFocusedItem(&m_aItems[1]);
  // Going through the grid matters: it can hand the focus to the right neighbour, whereas
  // SetEnabled on the item just changes the item.
  m_oGrid.SetItemEnabled(m_aItems[1], TFALSE);
  EXPECT_EQ(m_oGrid.GetFocusedItem(), &m_aItems[2]);
  EXPECT_FALSE(m_aItems[1].IsEnabled());
  m_oGrid.SetItemEnabled(m_aItems[2], TFALSE);
  // Item 2 ends its row with a null right link, so the grid keeps a focused item that is disabled.
  EXPECT_EQ(m_oGrid.GetFocusedItem(), &m_aItems[2]) << "no right neighbour: the focus stays";
  EXPECT_FALSE(m_aItems[2].IsEnabled());
}

TEST_F(AGUI2MenuGridTest, WithoutAFocusedItemACommandIsUnhandled)
{
  m_oGrid.Layout();
  EXPECT_FALSE(Command(AInputCommand_Right));
  EXPECT_TRUE(m_oAsserts.Saw("m_pFocusedMenuItem != TNULL"));
  m_oAsserts.Clear();
}

TEST_F(AGUI2MenuGridTest, TheMouseFocusesTheHoveredItemAndAClickActivatesIt)
{
  m_oGrid.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
  m_oGrid.Layout();
  m_oGrid.SetFocusedItem(&m_aItems[0]);
  // The cursor over the fifth item's centre (screen pixels of a display of
  // the root's size; the cursor's position counts from the middle).
  T2GUITransform oScreen;
  m_aItems[4].GetScreenTransform(oScreen);
  TVector2 vCentre;
  oScreen.Transform(vCentre, TVector2(0.0f, 0.0f));
  // Half of 800 x 600 is taken off to turn screen pixels into an offset from the middle.
  m_pGUI->GetMouseCursor().SetPosition(TVector2(vCentre.x - 400.0f, vCentre.y - 300.0f));
  m_pGUI->OnUpdate(0.0f);
  const TInputInterface::InputEvent oMove = Event(nullptr, 0, TInputInterface::EVENT_TYPE_MOTION);
  // Movement is reported as unhandled; the hover and the focus follow in the Update below.
  EXPECT_FALSE(m_oGrid.ProcessMouseInput(&oMove));
  m_oGrid.Update(0.1f);
  EXPECT_EQ(m_oGrid.GetHoveredItem(), &m_aItems[4]);
  EXPECT_EQ(m_oGrid.GetFocusedItem(), &m_aItems[4]);

  const TInputInterface::InputEvent oClick = Event(nullptr, TInputDeviceMouse::BUTTON_1, TInputInterface::EVENT_TYPE_DOWN);
  m_oGrid.SetActivationDisabled(TTRUE);
  // While activation is off the click is still taken, so it would not pass on to something else.
  EXPECT_TRUE(m_oGrid.ProcessMouseInput(&oClick)) << "handled";
  EXPECT_TRUE(m_oJournal.aActivated.empty()) << "calls nothing";
  m_oGrid.SetActivationDisabled(TFALSE);
  EXPECT_TRUE(m_oGrid.ProcessMouseInput(&oClick));
  ASSERT_EQ(m_oJournal.aActivated.size(), 1u);
  EXPECT_EQ(m_oJournal.aActivated[0], &m_aItems[4]);
}

TEST_F(AGUI2MenuGridTest, TextPictureAndNumberItems)
{
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord26");
  AGUI2MenuGridTextItem oText;
  {
    std::u16string oTemporary = u"Volume";
    oText.Create(pFont, 120.0f, oTemporary.c_str(), 0.0f);
    // The source string is overwritten and then destroyed at the end of the block; an item that
    // kept the pointer would fail the next check.
    oTemporary = u"XXXXXX";
  }
  EXPECT_EQ(std::u16string(oText.GetTextBox().GetText()), u"Volume") << "its own copy";
  EXPECT_EQ(oText.GetWidth(), 120.0f);
  oText.OnFocus();
  EXPECT_EQ(oText.GetTextBox().GetColour(), 0xFFFFFF80u);
  EXPECT_EQ(oText.GetTextBox().GetScale(), 1.25f);
  // The box grows with the focused scale: 120 * 1.25 = 150.
  EXPECT_EQ(oText.GetTextBox().GetWidth(), 150.0f);
  oText.OnFocusLost();
  oText.SetEnabled(TFALSE);
  EXPECT_EQ(oText.GetTextBox().GetColour(), 0xFFC0C0C0u);
  oText.SetText(u"Hi");
  // A new text drops the width of 120 given to Create and takes its own width at scale 1.
  EXPECT_EQ(oText.GetWidth(), pFont->GetTextWidth(u"Hi", 1.0f));

  AGUI2MenuGridRectItem oPicture;
  oPicture.SetImage(AGUI2Sections::Find("Score_Wood"), 50.0f, 50.0f);
  // 50 * 48 / 128 = 18.75, while the height stays as asked.
  EXPECT_NEAR(oPicture.GetWidth(), 50.0f * 48.0f / 128.0f, 1e-4f) << "width over the aspect";
  EXPECT_EQ(oPicture.GetHeight(), 50.0f);
  oPicture.SetImage(nullptr, 50.0f, 50.0f);
  EXPECT_EQ(oPicture.GetWidth(), 0.0f) << "a missing section shows nothing";

  AGUI2MenuGridTickerItem oNumber;
  oNumber.SetValue(1234);
  EXPECT_EQ(oNumber.GetTicker().GetNumDigits(), 4);
  EXPECT_EQ(oNumber.GetTicker().GetValue(), 1234);
  EXPECT_TRUE(oNumber.GetTicker().IsEnabled());
  // The item's width is the ticker's own width scaled by 0.5625, so it follows the number of
  // digits.
  EXPECT_NEAR(oNumber.GetWidth(), oNumber.GetTicker().GetWidth() * 0.5625f, 1e-4f);
}
