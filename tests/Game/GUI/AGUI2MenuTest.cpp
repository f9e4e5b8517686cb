// List menus: navigation over a ring of items, activation and back
// requests, the two layouts, the mouse, and the buttons' looks.
#include "Game/GUI/GameGUISupport.h"

#include "GUI/AGUI2Button.h"
#include "GUI/AGUI2Menu.h"
#include "GUI/T2GUIFontManager.h"
#include "Input/TInputDeviceMouse.h"

#include <cmath>

using namespace guigame;

namespace {

// Exercises a list menu whose items form a ring, by commands, by the mouse and by direct calls,
// and then the looks of a button. The fixture adds three items, lays them out and focuses the
// middle one, which leaves a neighbour on either side. The callbacks record activations and focus
// moves here, so tests can separate what the menu did from what it reported. The order in the
// fixture matters: layout chooses a focus itself, so the wanted item is focused after it. Mouse
// movement is noted first and acted on in Update.
struct Journal
{
  std::vector<AGUI2MenuItem*> aActivated;
  std::vector<std::pair<AGUI2MenuItem*, AGUI2MenuItem*>> aFocusMoves;
};

void OnActivated(void* a_pUserData, AGUI2MenuItem* a_pItem)
{
  static_cast<Journal*>(a_pUserData)->aActivated.push_back(a_pItem);
}

void OnFocused(void* a_pUserData, AGUI2MenuItem* a_pOld, AGUI2MenuItem* a_pNew)
{
  static_cast<Journal*>(a_pUserData)->aFocusMoves.emplace_back(a_pOld, a_pNew);
}

// Three 80 x 40 items in a menu under the root, the second focused.
class AGUI2MenuTest : public GameGUITest
{
protected:
  void SetUp() override
  {
    for (AGUI2MenuItem& rItem : m_aItems)
    {
      rItem.SetDimensions(80.0f, 40.0f);
      m_oMenu.AddMenuItem(rItem);
    }
    m_oMenu.SetItemActivatedCallback(&OnActivated);
    m_oMenu.SetItemFocusedCallback(&OnFocused);
    m_oMenu.SetCallbackUserData(&m_oJournal);
    m_oMenu.LayoutItems();
    m_oMenu.SetFocusAt(m_aItems[1]);
    m_pGUI->GetRootElement()->AddChildTail(m_oMenu);
  }
  void TearDown() override
  {
    // The menu and its items are members, still alive when the base class tears down, so they are
    // unlinked from the root first.
    m_oMenu.RemoveSelf();
    GameGUITest::TearDown();
  }

  TBOOL Command(AInputCommand a_eCommand, TInputInterface::EVENT_TYPE a_eType = TInputInterface::EVENT_TYPE_DOWN)
  {
    const TInputInterface::InputEvent oEvent = Event(nullptr, 0, a_eType);
    return m_oMenu.ProcessCommand(a_eCommand, &oEvent);
  }

  Journal m_oJournal;
  AGUI2Menu m_oMenu;
  AGUI2MenuItem m_aItems[3];
};

}  // namespace

TEST_F(AGUI2MenuTest, DirectionsMoveTheFocusAlongTheRingPastDisabledItems)
{
  EXPECT_TRUE(Command(AInputCommand_Down));
  EXPECT_EQ(m_oMenu.GetFocusedItem(), &m_aItems[2]);
  EXPECT_EQ(m_oSound.GetLastCue(), 166);
  // Just the one move by command is there: SetFocusAt ran in SetUp with the callback already
  // installed and was not reported.
  ASSERT_EQ(m_oJournal.aFocusMoves.size(), 1u);
  EXPECT_EQ(m_oJournal.aFocusMoves[0], std::make_pair(static_cast<AGUI2MenuItem*>(&m_aItems[1]), static_cast<AGUI2MenuItem*>(&m_aItems[2])));
  // In a column Backward steps the same way as Down, here from the last item round to the first;
  // Forward steps the way Up does.
  EXPECT_TRUE(Command(AInputCommand_Backward));
  EXPECT_EQ(m_oMenu.GetFocusedItem(), &m_aItems[0]) << "wraps";
  EXPECT_TRUE(Command(AInputCommand_Forward));
  EXPECT_EQ(m_oMenu.GetFocusedItem(), &m_aItems[2]) << "back the other way";

  m_oMenu.SetFocusAt(m_aItems[1]);
  m_aItems[2].SetEnabled(TFALSE);
  EXPECT_TRUE(Command(AInputCommand_Down));
  EXPECT_EQ(m_oMenu.GetFocusedItem(), &m_aItems[0]) << "the disabled one is skipped";

  // Alone among disabled items: nothing moves, nothing plays.
  m_aItems[1].SetEnabled(TFALSE);
  // The last cue is 166 from the moves before, so silence can only be seen in the count.
  const TINT32 iCues = m_oSound.GetNumCuesPlayed();
  EXPECT_TRUE(Command(AInputCommand_Up));
  EXPECT_EQ(m_oMenu.GetFocusedItem(), &m_aItems[0]);
  EXPECT_EQ(m_oSound.GetNumCuesPlayed(), iCues);

  // Left in a column is taken but moves nothing; a release is not taken.
  EXPECT_TRUE(Command(AInputCommand_Left));
  // Only a press activates; otherwise one key stroke would act twice, on the way down and on the
  // way up.
  EXPECT_FALSE(Command(AInputCommand_OK, TInputInterface::EVENT_TYPE_UP));
  EXPECT_FALSE(Command(AInputCommand_Jump));
  EXPECT_TRUE(m_oJournal.aActivated.empty());
}

TEST_F(AGUI2MenuTest, ActivationAndBackRequests)
{
  EXPECT_TRUE(Command(AInputCommand_OK));
  ASSERT_EQ(m_oJournal.aActivated.size(), 1u);
  EXPECT_EQ(m_oJournal.aActivated[0], &m_aItems[1]);
  EXPECT_EQ(m_oSound.GetLastCue(), 168);

  // "Cancel" without a back item: the refusal cue, no callback.
  EXPECT_TRUE(Command(AInputCommand_Cancel));
  EXPECT_EQ(m_oSound.GetLastCue(), 163);
  EXPECT_EQ(m_oJournal.aActivated.size(), 1u);
  // With one: the back cue and the back item activated.
  m_oMenu.SetBackItem(&m_aItems[0]);
  EXPECT_TRUE(Command(AInputCommand_Cancel));
  EXPECT_EQ(m_oSound.GetLastCue(), 167);
  ASSERT_EQ(m_oJournal.aActivated.size(), 2u);
  EXPECT_EQ(m_oJournal.aActivated[1], &m_aItems[0]);
}

TEST_F(AGUI2MenuTest, LayoutsCountTheSpacing)
{
  AGUI2Menu oMenu;
  AGUI2MenuItem aItems[2];
  for (AGUI2MenuItem& rItem : aItems)
  {
    rItem.SetDimensions(40.0f, 40.0f);
    oMenu.AddMenuItem(rItem);
  }
  oMenu.SetItemSpacing(10.0f);
  oMenu.LayoutItems();
  // 2 * (40 + 10) = 100.
  EXPECT_EQ(oMenu.GetHeight(), 100.0f) << "the spacing after the last item counts";
  EXPECT_EQ(oMenu.GetWidth(), 40.0f);
  // 40 + 10 + half of 40 = 70: the translation gives the item's centre, not its top edge.
  EXPECT_EQ(aItems[1].GetTransform().GetTranslation().y, 70.0f);
  EXPECT_EQ(aItems[1].GetAnchor(), T2GUIATTACHMENT_TOPCENTER);
  // No default was set, so layout focuses the first item.
  EXPECT_EQ(oMenu.GetFocusedItem(), &aItems[0]);

  // The default is read during layout, so it has to be set before the call below.
  oMenu.SetDefaultFocusItem(&aItems[1]);
  oMenu.LayoutItemsHorizontally();
  // 40 + 10 + 40 = 90, unlike the column, which adds the spacing once more.
  EXPECT_EQ(oMenu.GetWidth(), 90.0f) << "none after the last item";
  EXPECT_EQ(oMenu.GetHeight(), 40.0f);
  EXPECT_EQ(aItems[1].GetTransform().GetTranslation().x, 70.0f);
  EXPECT_EQ(oMenu.GetFocusedItem(), &aItems[1]);

  // In a row, right and left move.
  const TInputInterface::InputEvent oPress = Press();
  EXPECT_TRUE(oMenu.ProcessCommand(AInputCommand_Left, &oPress));
  EXPECT_EQ(oMenu.GetFocusedItem(), &aItems[0]);

  // Emptying the menu unlinks the local items before they are destroyed.
  oMenu.RemoveAllItems();
  EXPECT_EQ(oMenu.GetFirstItem(), nullptr);
  EXPECT_EQ(aItems[0].GetParent(), nullptr);
  // An item outside a menu is a ring of one and points to itself, so its next item is not null.
  EXPECT_EQ(aItems[0].GetNextItem(), &aItems[0]);
}

TEST_F(AGUI2MenuTest, TheMouseFocusesWithoutTheCallbackAndClicks)
{
  // The third item's centre, in screen pixels (the root fills a display of its size).
  T2GUITransform oScreen;
  m_aItems[2].GetScreenTransform(oScreen);
  TVector2 vCentre;
  oScreen.Transform(vCentre, TVector2(0.0f, 0.0f));
  AGUI2MouseCursor& rCursor = m_pGUI->GetMouseCursor();
  // The cursor counts from the middle of the 800 x 600 root, hence the subtraction of 400 and 300.
  rCursor.SetPosition(TVector2(vCentre.x - 400.0f, vCentre.y - 300.0f));
  m_pGUI->OnUpdate(0.0f);

  m_oMenu.Update(0.1f);
  // The cursor already stands over the third item, but without a motion event Update leaves the
  // focus alone. A resting mouse therefore does not take the focus from the keyboard.
  EXPECT_EQ(m_oMenu.GetFocusedItem(), &m_aItems[1]) << "no move reported yet";
  const TInputInterface::InputEvent oMove = Event(nullptr, TInputDeviceMouse::AXIS_CURSOR, TInputInterface::EVENT_TYPE_MOTION);
  EXPECT_FALSE(m_oMenu.ProcessMouseInput(&oMove));
  m_oMenu.Update(0.1f);
  EXPECT_EQ(m_oMenu.GetFocusedItem(), &m_aItems[2]);
  EXPECT_EQ(m_oMenu.GetHoveredItem(), &m_aItems[2]);
  EXPECT_EQ(m_oSound.GetLastCue(), 166);
  // A move by mouse plays the same cue as one by command but does not call the focus callback.
  EXPECT_TRUE(m_oJournal.aFocusMoves.empty());
  EXPECT_NEAR(m_oMenu.GetElapsedTime(), 0.2f, 1e-6f);

  const TInputInterface::InputEvent oClick = Event(nullptr, TInputDeviceMouse::BUTTON_1, TInputInterface::EVENT_TYPE_DOWN);
  EXPECT_TRUE(m_oMenu.ProcessMouseInput(&oClick));
  ASSERT_EQ(m_oJournal.aActivated.size(), 1u);
  EXPECT_EQ(m_oJournal.aActivated[0], &m_aItems[2]);
}

TEST_F(AGUI2MenuTest, AButtonGrowsAndChangesColourWithTheFocus)
{
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord26");
  AGUI2Button oButton;
  oButton.Create(pFont, 100.0f, u"Go", 3.0f);
  oButton.SetHighlightTexture("Panel_01");
  oButton.SetHighlightEnabled(TTRUE);
  oButton.SetBackgroundTexture("Panel_01", 1.25f, 1.5f);
  float fWidth, fHeight;
  oButton.GetDimensions(fWidth, fHeight);
  // The background is larger than the caption, yet the button reports the caption's size alone.
  EXPECT_EQ(fWidth, 100.0f) << "the caption's size";
  // 100 * 1.25 = 125: the two numbers given with the texture are factors on the button's size, not
  // pixels.
  EXPECT_EQ(oButton.GetBackground().GetWidth(), 125.0f);
  EXPECT_EQ(oButton.GetBackground().GetHeight(), fHeight * 1.5f);
  EXPECT_EQ(oButton.GetLeadingSpace(), pFont->GetLinesMargin() * 0.5f + 3.0f);
  EXPECT_EQ(oButton.GetTextBox().GetColour(), AGUI2Button::DEFAULT_TEXT_COLOUR);

  oButton.OnFocus();
  EXPECT_EQ(oButton.GetTransform().GetScaleX(), 1.25f);
  EXPECT_EQ(oButton.GetTextBox().GetColour(), AGUI2Button::DEFAULT_FOCUSED_TEXT_COLOUR);
  EXPECT_EQ(oButton.GetHighlight().GetParent(), &oButton);
  EXPECT_EQ(oButton.GetNextChild(&oButton.GetTextBox()), &oButton.GetHighlight()) << "drawn just before the caption";
  // Disabled while still focused, so that losing the focus has to choose the disabled colour over
  // the normal one.
  oButton.SetEnabled(TFALSE);
  oButton.OnFocusLost();
  EXPECT_EQ(oButton.GetTransform().GetScaleX(), 1.0f);
  EXPECT_EQ(oButton.GetTextBox().GetColour(), AGUI2Button::DEFAULT_DISABLED_TEXT_COLOUR);
  // The highlight is a child only while the button has the focus; enabling it does not attach it
  // for good.
  EXPECT_EQ(oButton.GetHighlight().GetParent(), nullptr);

  // A tilted button keeps its tilt when its scale changes.
  oButton.GetTransform().Rotate(0.5f);
  oButton.OnFocus();
  // The length of the axis is the scale whatever the angle. Its y part, 1.25 * sin(0.5) or about
  // 0.6, would be 0 if the new scale wiped out the rotation.
  EXPECT_NEAR(oButton.GetTransform().GetXAxis().Magnitude(), 1.25f, 1e-5f);
  EXPECT_NEAR(oButton.GetTransform().GetXAxis().y, 1.25f * std::sin(0.5f), 1e-5f);

  // Without a font or text: an empty button, drawn as nothing.
  AGUI2Button oEmpty;
  // Emptied first, so that the assert found below can only come from this Create.
  m_oAsserts.Clear();
  oEmpty.Create(nullptr, 50.0f, nullptr, 0.0f);
  EXPECT_TRUE(m_oAsserts.Saw("TDebug_IsValidAddress( a_pFont )"));
  m_oAsserts.Clear();
  m_pGUI->GetRootElement()->AddChildTail(oEmpty);
  Draw();
  // The fixture's menu is under the root as well, so its plain items must draw no rectangles
  // either.
  EXPECT_TRUE(m_pGUI->Renderer().CallsOf(Kind::Rectangle).empty());
  // A local element must leave the root before it goes out of scope, or the root would keep a link
  // to it.
  oEmpty.RemoveSelf();
  T2GUIFontManager::ReleaseFont(pFont);
}
