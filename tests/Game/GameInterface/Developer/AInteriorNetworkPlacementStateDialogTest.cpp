// The network editor's dialogs in the data-driven GUI: made from
// "Data/GUI/main.gui" with their buttons connected, the panels switched,
// "HideUI" swapping the two dialogs and the buttons dispatched by name.
#include <filesystem>
#include <memory>

#include "GUI/AGUISystem.h"
#include "Game/GUI/GameGUISupport.h"
#include "GameInterface/Developer/AInteriorNetworkPlacementState.h"
#include "TGUI/TGUIScreen.h"
#include "TGUI/TGUIWidget.h"
#include "support/TLogRecord.h"
#include "support/TTempFolder.h"

namespace guigame {

namespace {

// Writes one nested widget block at a fixed 40x20, so that the tests depend on types and names and
// not on layout.
std::string NetworkEditControl(const char* a_szType, const char* a_szName)
{
  return std::string("widget { type = ") + a_szType + "; name = " + a_szName + "; width = 40; height = 20; }\n";
}

// Builds the text of main.gui with both dialogs. "HideUI" appears in each of them, which is why a
// search by name has to say which dialog it means. "Mystery" is a button the editor has no action
// for, used to reach the fallback message.
std::string NetworkEditDialogs()
{
  const char* const kFixed = "sizemode_horiz = fixed;\nsizemode_vert = fixed;\n";
  std::string oMain = std::string("[dialog]\ntype = PGUIPanel;\nname = AInteriorNetworkPlacementDialog;\nwidth = 200;\nheight = 300;\n") + kFixed;
  for (const char* szButton : {"Quit", "HideUI", "Point", "Area", "Mystery"}) oMain += NetworkEditControl("PGUIPushButton", szButton);
  oMain += NetworkEditControl("PGUIToggleButton", "GridSnap") + NetworkEditControl("PGUISliderBar", "GridSlider");
  for (const char* szPanel : {"OptionsPan", "OtherPan", "AreaPan", "PointPan"}) oMain += NetworkEditControl("PGUIPanel", szPanel);
  oMain += NetworkEditControl("PGUILabel", "HelpText");
  const std::string oSecond = std::string("[dialog]\ntype = PGUIPanel;\nname = AInteriorNetworkPlacementDialog2;\nwidth = 60;\nheight = 30;\n") + kFixed +
                              NetworkEditControl("PGUIPushButton", "HideUI");
  return oMain + oSecond;
}

// Gives each test a GUI system, a main.gui on disk and an editor without a dialog. The tests call
// CreateDialog themselves, so one of them can take the file away first.
class NetworkEditDialogTest : public GameGUITest
{
protected:
  // The folder and the log record are members, so both already exist when this body writes the
  // file and makes the editor.
  NetworkEditDialogTest()
  {
    m_pSystem = std::make_unique<AGUISystem>();
    std::filesystem::create_directories("Data/GUI");
    testsupport::TTempFolder::WriteFile("Data/GUI/main.gui", NetworkEditDialogs());
    m_pEditor = std::make_unique<AInteriorNetworkPlacementState>();
  }
  // Takes things down from the inside out: the dialogs while their screen still exists, then the
  // editor, then the screen and last the system. The log record and the folder are destroyed after
  // this body.
  ~NetworkEditDialogTest() override
  {
    m_pEditor->DestroyDialogs();
    m_pEditor.reset();
    m_pSystem->DestroyScreen();
    m_pSystem.reset();
  }
  // The widget must exist, because the result of the search is used without a check.
  bool IsVisible(const char* a_szName) const { return m_pEditor->FindWidget(a_szName)->HasFlags(TGUIWidget::STATE_VISIBLE); }

  testsupport::TTempFolder m_oFolder;
  testsupport::TLogRecord m_oLog;
  std::unique_ptr<AGUISystem> m_pSystem;
  std::unique_ptr<AInteriorNetworkPlacementState> m_pEditor;
};

}  // namespace

TEST_F(NetworkEditDialogTest, TheDialogOpensWithItsButtonsConnectedAndThePointPanel)
{
  m_pEditor->CreateDialog();
  ASSERT_NE(m_pEditor->GetDialog(), nullptr);
  // Quit, HideUI, Point, Area, Mystery and GridSnap make six. The slider, the panels and the label
  // are not counted.
  EXPECT_EQ(m_pEditor->GetNumListeners(), 6) << "five push buttons and the toggle";
  EXPECT_EQ(m_pEditor->GetDialog()->GetX(), 10);
  // The pointer is put at half the screen width: 800 / 2 = 400.
  EXPECT_EQ(m_pSystem->GetScreen()->GetPointerX(), 400);
  EXPECT_TRUE(m_oLog.Saw("[networkedit] dialog 200x300, 6 buttons, screen 800x600"));
  EXPECT_TRUE(IsVisible("PointPan"));
  EXPECT_FALSE(IsVisible("OptionsPan"));

  // The clicks are handed straight to the handler with the widget found by name, so the dispatch
  // is tested without pointer input.
  m_pEditor->OnButtonClicked(m_pEditor->FindWidget("Area"));
  EXPECT_TRUE(IsVisible("AreaPan"));
  EXPECT_FALSE(IsVisible("PointPan"));
  m_pEditor->OnButtonClicked(m_pEditor->FindWidget("Mystery"));
  EXPECT_TRUE(m_oLog.Saw("[networkedit] Mystery isn't implemented"));
  // The handler reads the toggle's state and does not flip it. Nothing has checked the widget
  // here, so the snap stays off while the grid size is still taken from the slider.
  m_pEditor->OnButtonClicked(m_pEditor->FindWidget("GridSnap"));
  EXPECT_FALSE(m_pEditor->IsGridSnap()) << "the toggle was not checked";
  EXPECT_FLOAT_EQ(m_pEditor->GetGridSize(), 5.0f) << "the slider's value";
  EXPECT_FALSE(m_oLog.Saw("[networkedit] GridSnap isn't implemented"));
  m_pEditor->OnButtonClicked(m_pEditor->FindWidget("Quit"));
  EXPECT_TRUE(m_pEditor->IsQuitting());
}

TEST_F(NetworkEditDialogTest, HideUITwiceRestoresTheMainDialogAndTheListenerCount)
{
  m_pEditor->CreateDialog();
  ASSERT_NE(m_pEditor->GetDialog(), nullptr);
  const int iListeners = m_pEditor->GetNumListeners();
  // The first click makes the second dialog and hides the main one, whose listeners stay
  // connected: the total goes from 6 to 7 while the main dialog's share stays 6.
  m_pEditor->OnButtonClicked(m_pEditor->FindWidget("HideUI"));
  ASSERT_NE(m_pEditor->GetSecondDialog(), nullptr);
  EXPECT_FALSE(m_pEditor->GetDialog()->HasFlags(TGUIWidget::STATE_VISIBLE));
  EXPECT_EQ(m_pEditor->GetNumListeners(), iListeners + 1);
  EXPECT_EQ(m_pEditor->GetNumMainListeners(), iListeners);
  // The main dialog's "HideUI" is found first; the second one's does the same.
  m_pEditor->OnButtonClicked(m_pEditor->GetSecondDialog()->FindChild("HideUI"));
  // Closing the second dialog takes its one listener along, from 7 back to 6. A count that grew
  // with each swap would show a listener left behind.
  EXPECT_EQ(m_pEditor->GetSecondDialog(), nullptr);
  EXPECT_TRUE(m_pEditor->GetDialog()->HasFlags(TGUIWidget::STATE_VISIBLE));
  EXPECT_EQ(m_pEditor->GetNumListeners(), iListeners);
}

TEST_F(NetworkEditDialogTest, WithoutTheDefinitionTheEditorRunsWithoutADialog)
{
  // The file goes before CreateDialog runs, so the definition cannot be found. The editor has to
  // log that and carry on with a null dialog.
  std::filesystem::remove("Data/GUI/main.gui");
  m_pEditor->CreateDialog();
  EXPECT_EQ(m_pEditor->GetDialog(), nullptr);
  EXPECT_TRUE(m_oLog.Saw("[networkedit] no dialog AInteriorNetworkPlacementDialog in Data/GUI/main.gui"));
  EXPECT_FALSE(m_pEditor->IsChecked("GridSnap"));
  // There is nothing to compare afterwards: the call passes by returning although no panel exists.
  m_pEditor->RefreshPanel();
}

}  // namespace guigame
