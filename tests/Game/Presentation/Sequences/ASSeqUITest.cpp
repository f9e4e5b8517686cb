// The entry panel on the game GUI: which control each page shows, the keys
// moving through the gender menu, the costume arrows and the letter grid,
// back, and the choices written to the main profile.
#include "Game/GameInterface/PartyScreenSupport.h"

#include "GUI/AGUI2Sections.h"
#include "Presentation/Sequences/ASSeqUI.h"

using namespace Vorlen;

namespace {

class ASSeqUITest : public partyscreens::PartyScreenTest
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(gameinput::ReadControls(*m_oWorld.m_pMaps, {{"DialogInputMap", {{"OK", {"Return"}}}}}));
    m_oWorld.m_pStates->PushState(new AGameState);
    m_oProfiles.SetMainGender(0);
    m_oProfiles.SetMainCostume(0);
  }
  // A press of the command, given to the panel as the state gives it.
  bool Key(ASSeqUI& a_rPanel, AInputCommand a_eCommand)
  {
    const TInputInterface::InputEvent oEvent(Keyboard(), 0, TInputInterface::EVENT_TYPE_DOWN);
    return a_rPanel.ProcessCommand(a_eCommand, &oEvent);
  }
  // The panel's frames with the GUI's.
  void Frames(ASSeqUI& a_rPanel, int a_iCount)
  {
    for (int i = 0; i < a_iCount; i++)
    {
      a_rPanel.Update(kFrame);
      PartyFrame();
    }
  }
  bool InTree(T2GUIElement& a_rElement) const
  {
    for (T2GUIElement* pElement = &a_rElement; pElement; pElement = pElement->GetParent())
      if (pElement == m_pGUI->GetRootElement()) return true;
    return false;
  }
  // Shown, and every parent up to the root too.
  bool Shown(T2GUIElement& a_rElement) const
  {
    for (T2GUIElement* pElement = &a_rElement; pElement; pElement = pElement->GetParent())
      if (!pElement->IsVisible()) return false;
    return InTree(a_rElement);
  }
  static std::u16string Text(const AGUI2TextBox& a_rBox) { return a_rBox.GetText() ? std::u16string(a_rBox.GetText()) : std::u16string(); }
  std::u16string ProfileName() { return std::u16string(m_oProfiles.GetMainProfile()->GetName().GetString()); }
};

}  // namespace

TEST_F(ASSeqUITest, EachPageShowsItsControlInTheDialog)
{
  ASSeqUI oPanel(TFALSE, TFALSE);
  EXPECT_FALSE(InTree(oPanel.GetDialog()));
  oPanel.Open("start");
  ASSERT_TRUE(oPanel.IsOpen());
  EXPECT_EQ(Current()->GetHUDParams().GetFlags(), ASSeqUI::HUD_FLAGS);
  EXPECT_TRUE(m_pGUI->IsCursorVisible());
  EXPECT_EQ(oPanel.GetDialog().GetAnchor(), T2GUIATTACHMENT_MIDDLELEFT) << "game mode: on the left";

  struct PageCase
  {
    int iPage;
    std::u16string oTitle;
    bool bGender, bPicture, bGrid;
  };
  const PageCase aCases[] = {{0, u"Boy or girl?", true, false, false}, {1, u"Your hide", false, true, false}, {2, u"Your name", false, false, true}};
  for (const PageCase& rCase : aCases)
  {
    oPanel.SetPage(rCase.iPage);
    SCOPED_TRACE(rCase.iPage);
    EXPECT_EQ(Text(oPanel.GetHeading()), rCase.oTitle);
    EXPECT_EQ(Shown(oPanel.GetGenderMenu()), rCase.bGender);
    EXPECT_EQ(Shown(oPanel.GetCostumePicture()), rCase.bPicture);
    EXPECT_EQ(Shown(oPanel.GetLetterGrid()), rCase.bGrid);
    EXPECT_EQ(Shown(oPanel.GetNameFrame()), rCase.bGrid);
    EXPECT_FALSE(Shown(oPanel.GetCostumeMenu())) << "built, never shown";
    // The dialog frames the page's control.
    EXPECT_GT(oPanel.GetDialog().GetFramePiece(AGUI2Dialog::PIECE_CENTRE).GetWidth(), 0.0f);
  }
  // The gender buttons and the letters carry their texts; the grid starts on done.
  EXPECT_EQ(oPanel.GetGenderMenu().GetNumItems(), 2);
  EXPECT_EQ(Text(oPanel.GetLetterItem(0).GetTextBox()), u"A");
  EXPECT_EQ(Text(oPanel.GetLetterItem(ASSeqUI::ITEM_DONE).GetTextBox()), u"End");
  EXPECT_EQ(oPanel.GetLetterGrid().GetFocusedItem(), &oPanel.GetLetterItem(ASSeqUI::ITEM_DONE));
  EXPECT_FLOAT_EQ(oPanel.GetLetterItem(3).GetTextBox().GetScale(), 2.5f);

  oPanel.Close();
  EXPECT_FALSE(InTree(oPanel.GetDialog()));
  EXPECT_FALSE(m_pGUI->IsCursorVisible());
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(ASSeqUITest, TheLetterGridWrapsAtItsEdges)
{
  ASSeqUI oPanel(TFALSE, TFALSE);
  // Item (row, column): left, right, up and down neighbours.
  struct Links
  {
    int iItem, iLeft, iRight, iUp, iDown;
  };
  for (const Links& rCase : {Links{0, 6, 1, 21, 7}, Links{27, 26, 21, 20, 6}, Links{10, 9, 11, 3, 17}})
  {
    AGUI2MenuGridTextItem& rItem = oPanel.GetLetterItem(rCase.iItem);
    EXPECT_EQ(rItem.GetLeft(), &oPanel.GetLetterItem(rCase.iLeft)) << rCase.iItem;
    EXPECT_EQ(rItem.GetRight(), &oPanel.GetLetterItem(rCase.iRight)) << rCase.iItem;
    EXPECT_EQ(rItem.GetUp(), &oPanel.GetLetterItem(rCase.iUp)) << rCase.iItem;
    EXPECT_EQ(rItem.GetDown(), &oPanel.GetLetterItem(rCase.iDown)) << rCase.iItem;
  }
}

TEST_F(ASSeqUITest, KeysPickGenderCostumeAndNameIntoTheProfile)
{
  ASSeqUI oPanel(TFALSE, TFALSE);
  oPanel.Open("start");
  Frames(oPanel, 2);

  // Page 0: down to the girl (the focus sets the gender), OK chooses her.
  EXPECT_TRUE(Key(oPanel, AInputCommand_Down));
  EXPECT_EQ(oPanel.GetFocusedGender(), 1);
  EXPECT_EQ(m_oProfiles.GetMainGender(), 1);
  EXPECT_TRUE(Key(oPanel, AInputCommand_OK));
  Frames(oPanel, 1);
  ASSERT_EQ(oPanel.GetPage(), 1);
  EXPECT_EQ(std::u16string(oPanel.GetName().GetString()), u"Bess") << "the girl's default name";

  // Page 1: the arrows step the costumes (3 and 4 skipped), label and picture follow.
  EXPECT_TRUE(Key(oPanel, AInputCommand_Right));
  EXPECT_EQ(m_oSound.GetLastCueRequested(), 166);
  EXPECT_TRUE(Key(oPanel, AInputCommand_Right));
  EXPECT_TRUE(Key(oPanel, AInputCommand_Right));
  EXPECT_EQ(oPanel.GetCostume(), 5);
  EXPECT_EQ(Text(oPanel.GetCostumeLabel()), u"Grey");
  EXPECT_EQ(oPanel.GetCostumePicture().GetMaterial(), AGUI2Sections::Find("Hide_Girl_Brahman")->GetMaterial());
  EXPECT_FLOAT_EQ(oPanel.GetArrow(1).GetTransform().GetScaleX(), ASSeqUI::ARROW_HOVER_SCALE);
  Frames(oPanel, 10);
  EXPECT_FLOAT_EQ(oPanel.GetArrow(1).GetTransform().GetScaleX(), 1.0f) << "eased back without the pointer over it";
  EXPECT_FALSE(Key(oPanel, AInputCommand_Up)) << "not a command of this page";
  EXPECT_TRUE(Key(oPanel, AInputCommand_OK));
  ASSERT_EQ(oPanel.GetPage(), 2);
  EXPECT_EQ(m_oProfiles.GetMainCostume(), 5);
  EXPECT_EQ(Text(oPanel.GetNameText()), u"Bess");

  // Page 2: left to delete (the untouched default empties), up to "T",
  // right twice to "O" (wrapping), then done with Start.
  Frames(oPanel, 1);
  EXPECT_TRUE(Key(oPanel, AInputCommand_Left));
  EXPECT_EQ(oPanel.GetLetterGrid().GetFocusedItem(), &oPanel.GetLetterItem(ASSeqUI::ITEM_DELETE));
  EXPECT_TRUE(Key(oPanel, AInputCommand_OK));
  EXPECT_EQ(Text(oPanel.GetNameText()), u"");
  Frames(oPanel, 1);
  EXPECT_FALSE(oPanel.GetLetterItem(ASSeqUI::ITEM_DONE).IsEnabled()) << "no done while the name is empty";
  EXPECT_TRUE(Key(oPanel, AInputCommand_Up));
  EXPECT_TRUE(Key(oPanel, AInputCommand_OK));
  EXPECT_TRUE(Key(oPanel, AInputCommand_Right));
  EXPECT_TRUE(Key(oPanel, AInputCommand_Right));
  EXPECT_TRUE(Key(oPanel, AInputCommand_OK));
  EXPECT_EQ(Text(oPanel.GetNameText()), u"TO");
  Frames(oPanel, 1);
  EXPECT_TRUE(oPanel.GetLetterItem(ASSeqUI::ITEM_DONE).IsEnabled());
  EXPECT_TRUE(Key(oPanel, AInputCommand_Start));
  EXPECT_FALSE(oPanel.IsOpen());
  EXPECT_FALSE(InTree(oPanel.GetDialog()));
  EXPECT_EQ(ProfileName(), u"To");
  EXPECT_EQ(m_oProfiles.GetMainGender(), 1);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(ASSeqUITest, BackStepsTowardsTheFirstPage)
{
  ASSeqUI oGame(TFALSE, TFALSE);
  oGame.Open("");
  EXPECT_TRUE(Key(oGame, AInputCommand_OK));
  EXPECT_TRUE(Key(oGame, AInputCommand_OK));
  ASSERT_EQ(oGame.GetPage(), 2);
  for (int iPage : {1, 0, 0})
  {
    EXPECT_TRUE(Key(oGame, AInputCommand_Cancel));
    EXPECT_EQ(oGame.GetPage(), iPage);
  }
  EXPECT_TRUE(oGame.IsOpen()) << "back on the first page does nothing in the game";
  EXPECT_EQ(m_oSound.GetLastCueRequested(), 163);
  oGame.Close();

  ASSeqUI oFrontEnd(TFALSE, TTRUE);
  oFrontEnd.Open("");
  EXPECT_EQ(oFrontEnd.GetDialog().GetAnchor(), T2GUIATTACHMENT_MIDDLECENTER);
  EXPECT_TRUE(Key(oFrontEnd, AInputCommand_Cancel));
  EXPECT_FALSE(oFrontEnd.IsOpen());
  EXPECT_FALSE(InTree(oFrontEnd.GetDialog()));
  EXPECT_EQ(m_oSound.GetLastCueRequested(), 167);

  // The costume-only panel stores the name and closes on reaching the name page.
  ASSeqUI oCostumeOnly(TTRUE, TTRUE);
  oCostumeOnly.Open("");
  EXPECT_TRUE(Key(oCostumeOnly, AInputCommand_OK));
  EXPECT_TRUE(Key(oCostumeOnly, AInputCommand_OK));
  EXPECT_FALSE(oCostumeOnly.IsOpen());
  EXPECT_FALSE(InTree(oCostumeOnly.GetDialog()));
  EXPECT_EQ(ProfileName(), u"Bram");
  EXPECT_EQ(m_oAsserts.Count(), 0);
}
