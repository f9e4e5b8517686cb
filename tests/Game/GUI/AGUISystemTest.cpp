// The GUI system: its screen, definition files, dialogs with their focus
// maps and owner-draw panels, input rules, pictures, and the game's GUI
// hooks.
#include <memory>

#include "GUI/AGUIAudioContext.h"
#include "GUI/AGUIGameHudChange.h"
#include "GUI/AGUIInputContext.h"
#include "GUI/AGUISoundFactory.h"
#include "GUI/AGUISystem.h"
#include "Game/GUI/GameGUISupport.h"
#include "Input/TInputDeviceKeyboard.h"
#include "Input/TInputDeviceMouse.h"
#include "Plugins/PGUI/PGUIMenuDialog.h"
#include "Plugins/PGUI/PGUIMenuTree.h"
#include "Plugins/PGUI/PGUIOwnerDraw.h"
#include "Plugins/PGUI/PGUIPanel.h"
#include "Plugins/PGUI/PGUIPushButton.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIScreen.h"
#include "TGUI/TGUIWindow.h"
#include "support/TLogRecord.h"
#include "support/TTempFolder.h"
#include "support/TTestGUIWidgets.h"

namespace guigame {

namespace {

// The label's style gives it a background, where the pointer hits it.
const char* const kSystemDialogs =
    "[style]\ntype = TGUIStyle;\nwidget = PGUILabel;\nname = Plain;\ncomponent[background] { state { } }\n"
    "[dialog]\ntype = PGUIPanel;\nname = Editor;\nxpos = 100;\nypos = 50;\nwidth = 200;\nheight = 100;\n"
    "sizemode_horiz = fixed;\nsizemode_vert = fixed;\n"
    "widget {\n  type = PGUIOwnerDraw;\n  name = View;\n  width = 40;\n  height = 40;\n}\n"
    "widget {\n  type = PGUILabel;\n  name = Label;\n  style = Plain;\n  width = 200;\n  height = 60;\n  sizemode_horiz = fixed;\n  sizemode_vert = fixed;\n}\n";

// Holds the GUI system with a temporary folder for its definition files and a record of the log.
// The system is declared last and built in the constructor's body, so the folder and the log are
// there before it and outlast it.
class GUISystemTest : public GameGUITest
{
protected:
  GUISystemTest() { m_pSystem = std::make_unique<AGUISystem>(); }
  ~GUISystemTest() override
  {
    // Also reached by tests that never made a screen or have already destroyed it, so
    // DestroyScreen has to accept both.
    m_pSystem->DestroyScreen();
    m_pSystem.reset();
  }
  // Writes the file anew on each call, so a test can load the same definitions twice.
  bool LoadDialogs()
  {
    testsupport::TTempFolder::WriteFile("dialogs.gui", kSystemDialogs);
    return m_pSystem->LoadDefinitionFile("dialogs.gui");
  }

  testsupport::TTempFolder m_oFolder;
  testsupport::TLogRecord m_oLog;
  std::unique_ptr<AGUISystem> m_pSystem;
};

// Records what Invoke is given. The layout and size calls have nothing to do, as the definition
// sets the view's width and height.
class GUISystemOwnerHandler : public PGUIOwnerDrawHandler
{
public:
  void Layout(PGUIOwnerDraw*) override {}
  void CalculateSize(PGUIOwnerDraw*) override {}
  void Invoke(PGUIOwnerDraw*, uintptr_t a_uiValue) override { m_uiValue = a_uiValue; }
  uintptr_t m_uiValue = 0;
};

}  // namespace

TEST_F(GUISystemTest, TheScreenIsCreatedOnceAndDefinitionFilesMustExist)
{
  // Without a screen neither a definition file nor a dialog can be had. Both calls fail quietly
  // and leave the system fit for CreateScreen.
  EXPECT_FALSE(m_pSystem->LoadDefinitionFile("dialogs.gui"));
  EXPECT_EQ(m_pSystem->CreateDialog(TPString8("Editor")), nullptr);
  ASSERT_TRUE(m_pSystem->CreateScreen());
  // The second call succeeds without making another screen, which the single log line below
  // confirms.
  ASSERT_TRUE(m_pSystem->CreateScreen());
  EXPECT_EQ(m_oLog.Count("[TGUI] created the screen (800x600)"), 1);
  EXPECT_EQ(m_pSystem->GetScreen()->GetWidth(), 800);
  EXPECT_FALSE(m_pSystem->LoadDefinitionFile("missing.gui"));
  EXPECT_TRUE(m_oLog.Saw("[TGUI] no definition file 'missing.gui'"));
  // The failed load must not count as a loaded library.
  EXPECT_FALSE(m_pSystem->IsDialogLibraryLoaded());
  ASSERT_TRUE(LoadDialogs());
  EXPECT_TRUE(m_pSystem->IsDialogLibraryLoaded());
  ASSERT_TRUE(LoadDialogs());
  // The definitions name no texture, so 0 of 0 are found and the load still succeeds.
  EXPECT_TRUE(m_oLog.Saw("[TGUI] loaded 'dialogs.gui': 1, 0/0 textures found"));
  m_pSystem->DestroyScreen();
  EXPECT_EQ(m_pSystem->GetScreen(), nullptr);
  EXPECT_FALSE(m_pSystem->IsDialogLibraryLoaded());
  // Destroying the screen takes the loaded definitions and the GUI manager with it, so a later
  // screen has to load its files again.
  EXPECT_EQ(TGUIManager::GetSingleton(), nullptr);
}

TEST_F(GUISystemTest, DialogsOpenOnTheScreenAndForwardOwnerDrawing)
{
  ASSERT_TRUE(m_pSystem->CreateScreen());
  ASSERT_TRUE(LoadDialogs());
  // A name that the definitions do not hold gives null, not an empty dialog.
  EXPECT_EQ(m_pSystem->CreateDialog(TPString8("Nothing")), nullptr);
  TGUIWidget* pDialog = m_pSystem->CreateDialog(TPString8("Editor"));
  ASSERT_NE(pDialog, nullptr);
  EXPECT_EQ(pDialog->GetParent(), m_pSystem->GetScreen());
  EXPECT_TRUE(pDialog->IsA(&TGetClass(PGUIPanel)));
  // The dialog holds one owner-draw widget, "View", and CreateDialog has connected one listener
  // for it.
  EXPECT_EQ(m_pSystem->GetNumOwnerDrawListeners(), 1);
  PGUIOwnerDraw* pView = static_cast<PGUIOwnerDraw*>(pDialog->FindChild("View"));
  GUISystemOwnerHandler oHandler;
  pView->SetHandler(&oHandler);
  int iContext = 0;
  // Stands in for the drawing. The system's listener passes the thrown pointer on to the widget's
  // handler, and the address of a local variable is enough to recognise it.
  pView->GetRenderEmitter().Throw(&iContext);
  EXPECT_EQ(oHandler.m_uiValue, reinterpret_cast<uintptr_t>(&iContext));
  TGUIWidget* pSecond = m_pSystem->CreateDialog(TPString8("Editor"));
  EXPECT_EQ(m_pSystem->GetNumOwnerDrawListeners(), 2);
  m_pSystem->DestroyDialog(pDialog);
  // Only the destroyed dialog's listener goes. The second dialog keeps its own and is now the
  // screen's first child.
  EXPECT_EQ(m_pSystem->GetNumOwnerDrawListeners(), 1);
  EXPECT_EQ(m_pSystem->GetScreen()->GetChildren().Begin(), pSecond);
}

TEST_F(GUISystemTest, AButtonOfADialogIsPressedByKeysWithCue168)
{
  ASSERT_TRUE(m_pSystem->CreateScreen());
  const char* const kFixed = "sizemode_horiz = fixed;\nsizemode_vert = fixed;\n";
  // The two buttons have no fixed size mode, so the row layout may widen them. The dialog and the
  // panel are fixed at 200 wide, which makes the second button's position predictable.
  testsupport::TTempFolder::WriteFile("buttons.gui", std::string("[dialog]\ntype = PGUIDialog;\nname = Tools;\nwidth = 200;\nheight = 60;\n") + kFixed +
                                                         "widget {\ntype = PGUIPanel;\nwidth = 200;\nheight = 60;\n" + kFixed +
                                                         "layout { type = PGUIStackLayout; padx = 10; }\n"
                                                         "widget { type = PGUIPushButton; name = Quit; width = 50; height = 20; }\n"
                                                         "widget { type = PGUIPushButton; name = Save; width = 50; height = 20; }\n}\n");
  ASSERT_TRUE(m_pSystem->LoadDefinitionFile("buttons.gui"));
  TGUIWidget* pDialog = m_pSystem->CreateDialog(TPString8("Tools"));
  ASSERT_NE(pDialog, nullptr);
  PGUIButton* pSave = static_cast<PGUIButton*>(pDialog->FindChild("Save"));
  ASSERT_NE(pSave, nullptr);
  // The free buttons share the spare width: 50 + (190 - 100) / 2 + 10.
  EXPECT_EQ(pSave->GetX(), 105);
  // Creating the dialog already gives its first button the focus, so keys work without a click.
  EXPECT_EQ(m_pSystem->GetScreen()->GetFocus(), pDialog->FindChild("Quit"));

  int iActivations = 0;
  TGenericListener oListener;
  // The listener counts activations through the pointer given to Connect, so iActivations has to
  // outlive the connection.
  oListener.Connect(pSave->GetActivateEmitter(), &iActivations, [](void* a_pCount, void*, void*) -> TBOOL { return ++*static_cast<int*>(a_pCount) > 0; }, 0);
  // The key events carry no device. The system handles them by key and event type alone.
  const TInputInterface::InputEvent oRight(TNULL, TInputDeviceKeyboard::KEY_RIGHT, TInputInterface::EVENT_TYPE_DOWN);
  const TInputInterface::InputEvent oPress(TNULL, TInputDeviceKeyboard::KEY_RETURN, TInputInterface::EVENT_TYPE_DOWN);
  const TInputInterface::InputEvent oRelease(TNULL, TInputDeviceKeyboard::KEY_RETURN, TInputInterface::EVENT_TYPE_UP);
  EXPECT_TRUE(m_pSystem->ProcessInput(&oRight));
  // Right follows the focus map made for the dialog, as its definition names no neighbours.
  EXPECT_EQ(m_pSystem->GetScreen()->GetFocus(), pSave);
  EXPECT_TRUE(m_pSystem->ProcessInput(&oPress));
  // The cue is requested on the press, before the key is released.
  EXPECT_EQ(m_oSound.GetLastCueRequested(), 168);
  EXPECT_TRUE(pSave->IsPressed());
  EXPECT_TRUE(m_pSystem->ProcessInput(&oRelease));
  EXPECT_FALSE(pSave->IsPressed());
  // A press and its release together make one activation, not one each.
  EXPECT_EQ(iActivations, 1);
  EXPECT_TRUE(m_oLog.Saw("[TGUI] sound cue 168"));
}

TEST(GUISystemFocusMap, NeighboursScoreDistanceAlongPlusThreeTimesAcross)
{
  testsupport::TTestGUIWindow oWindow("window");
  testsupport::TTestGUIButton* pCentre = new testsupport::TTestGUIButton("centre");
  testsupport::TTestGUIButton* pAbove = new testsupport::TTestGUIButton("above");
  testsupport::TTestGUIButton* pAside = new testsupport::TTestGUIButton("aside");
  testsupport::TTestGUIButton* pHidden = new testsupport::TTestGUIButton("hidden");
  // Centres (100, 100), (100, 60) and (110, 80).
  for (auto [pButton, iX, iY] : {std::tuple{pCentre, 90, 90}, {pAbove, 90, 50}, {pAside, 100, 70}, {pHidden, 90, 10}})
  {
    pButton->SetSize(20, 20);
    pButton->SetPosition(iX, iY);
    oWindow.AppendChild(pButton);
  }
  // Its centre at (100, 20) would make it the top-most button, so the default focus below also
  // shows that hidden buttons are left out.
  pHidden->SetVisible(TFALSE);
  AGUISystem::BuildFocusMap(&oWindow);
  // Going north, "above" scores 40 + 3 * 0 = 40 and "aside" 20 + 3 * 10 = 50. The lower score
  // wins, although "aside" is nearer in a straight line.
  EXPECT_EQ(oWindow.GetNeighbour(pCentre, TGUIWidget::DIRECTION_NORTH), pAbove);
  // "above" has the same x as the centre and so does not lie east of it. "aside" is the only
  // candidate, even with a score of 10 + 3 * 20 = 70.
  EXPECT_EQ(oWindow.GetNeighbour(pCentre, TGUIWidget::DIRECTION_EAST), pAside);
  EXPECT_EQ(oWindow.GetNeighbour(pCentre, TGUIWidget::DIRECTION_SOUTH), nullptr);
  EXPECT_EQ(oWindow.GetNeighbour(pCentre, TGUIWidget::DIRECTION_WEST), nullptr);
  // Back south from "above", the centre scores 40 and "aside" 20 + 3 * 10 = 50, so the way up can
  // be retraced.
  EXPECT_EQ(oWindow.GetNeighbour(pAbove, TGUIWidget::DIRECTION_SOUTH), pCentre);
  // The top-most visible button becomes the default, and the remembered focus starts out the same.
  EXPECT_EQ(oWindow.GetDefaultFocus(), pAbove);
  EXPECT_EQ(oWindow.GetRememberedFocus(), pAbove);
  // A window with a map keeps it.
  const TINT32 iLinks = oWindow.GetNumNeighbours();
  // A link that the builder would not make, since it leads to a hidden button. If the second call
  // built the map again, the count would not stay at one more than before.
  oWindow.SetNeighbour(pAside, TGUIWidget::DIRECTION_EAST, pHidden);
  AGUISystem::BuildFocusMap(&oWindow);
  EXPECT_EQ(oWindow.GetNumNeighbours(), iLinks + 1);
}

TEST_F(GUISystemTest, PointerInputConsumesClicksOverWidgetsButNeverMoves)
{
  TInputInterface::InputEvent oKey = Event(Keyboard(), 0x1001C, TInputInterface::EVENT_TYPE_DOWN);
  // With no screen the key is left to others. The same holds further down with a screen that has
  // no dialog on it.
  EXPECT_FALSE(m_pSystem->ProcessInput(&oKey));
  ASSERT_TRUE(m_pSystem->CreateScreen());
  ASSERT_TRUE(LoadDialogs());
  EXPECT_FALSE(m_pSystem->ProcessInput(&oKey));
  ASSERT_NE(m_pSystem->CreateDialog(TPString8("Editor")), nullptr);
  m_pSystem->SetPointerInput(TTRUE);
  TInputDeviceMouse* pMouse = m_oWorld.m_pHandler->GetMouseDevice();
  ASSERT_NE(pMouse, nullptr);
  TGUIScreen* pScreen = m_pSystem->GetScreen();
  TInputInterface::InputEvent oMove(pMouse, TInputDeviceMouse::AXIS_CURSOR, TInputInterface::EVENT_TYPE_MOTION, TINT32(0), TINT32(0));
  TInputInterface::InputEvent oClick = Event(pMouse, TInputDeviceMouse::BUTTON_1, TInputInterface::EVENT_TYPE_DOWN);
  // (150, 80) lies inside the dialog, which spans 100 to 300 across and 50 to 150 down. The
  // position is set directly, so UpdatePointer has to find the widget under it before the click is
  // sent.
  pScreen->SetPointerPosition(150, 80);
  pScreen->UpdatePointer();
  // A move is reported as not handled even over a widget, so others can still follow the pointer.
  // Only the click is taken.
  EXPECT_FALSE(m_pSystem->ProcessInput(&oMove));
  EXPECT_TRUE(m_pSystem->ProcessInput(&oClick));
  pScreen->SetPointerPosition(700, 500);
  pScreen->UpdatePointer();
  // (700, 500) is outside the dialog, so the same click now passes through.
  EXPECT_FALSE(m_pSystem->ProcessInput(&oClick));
  // Keys go to the GUI only while a text box has the focus.
  EXPECT_FALSE(m_pSystem->ProcessInput(&oKey));
}

TEST_F(GUISystemTest, DestroyingTheScreenClosesAnOpenMenuTreeWhichKeepsItsDialogs)
{
  ASSERT_TRUE(m_pSystem->CreateScreen());
  // The menu tree makes its entries and dialogs from these definitions: "Item" is the style of an
  // entry, "Menu" the dialog, and the entries go into the panel named _MenuBucket.
  testsupport::TTempFolder::WriteFile(
      "menus.gui", "[style]\ntype = TGUIStyle;\nwidget = PGUIPushButton;\nname = Item;\n"
                   "component[foreground] { state { component { type = TGUITextComponent; element[text] { param = caption; label { font = none; } } } } }\n"
                   "[dialog]\ntype = PGUIMenuDialog;\nname = Menu;\nlayout { type = PGUIStackLayout; flow = vertical; }\n"
                   "widget { type = PGUIPanel; name = _MenuBucket; layout { type = PGUIStackLayout; flow = vertical; } }\n");
  ASSERT_TRUE(m_pSystem->LoadDefinitionFile("menus.gui"));
  // Held by pointer so that the tree can be destroyed after the screen but before the asserts are
  // counted.
  std::unique_ptr<PGUIMenuTree> pTree(new PGUIMenuTree);
  pTree->SetScreen(m_pSystem->GetScreen());
  // The first three names are styles for the entry's button and the last three are dialogs for its
  // menu. One of each serves for all of them here.
  PGUIMenuItemType* pType = pTree->AddItemType("Item", "Item", "Item", "Menu", "Menu", "Menu");
  PGUIMenuTreeItem* pMenu = new PGUIMenuTreeItem(pType, u"File");
  pMenu->SetAllFlags(5);
  pTree->GetTopItem()->AttachChild(pMenu);
  pMenu->AddChild(u"Open", 5);
  pMenu->AddChild(u"Quit", 5);
  ASSERT_TRUE(pTree->OpenAt(0, 10, 10));
  PGUIMenuDialog* pDialog = pTree->GetCurrentMenuDialog();
  ASSERT_NE(pDialog, nullptr);
  // While it is open, the tree's dialog is a child of the screen. That makes the order of
  // destruction matter below.
  ASSERT_EQ(pDialog->GetParent(), m_pSystem->GetScreen());

  // The tree is still open here. Closing it has to detach its dialog before the screen's children
  // are destroyed, or the tree would be left with a dead pointer.
  m_pSystem->DestroyScreen();
  EXPECT_FALSE(pTree->IsOpen());
  EXPECT_EQ(pTree->GetScreen(), nullptr);
  EXPECT_EQ(pTree->GetCurrentMenuDialog(), pDialog) << "the tree's own dialog, not the screen's";
  // Reading the dialog after the screen has gone relies on the tree still owning it.
  EXPECT_EQ(pDialog->GetParent(), nullptr);
  // The tree goes last and frees its dialog. A second release of the same dialog is what this
  // order would bring to light.
  pTree.reset();
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(GUISystemTest, HooksMapSoundsToCuesAndLogWidgetActions)
{
  AGUISoundFactory oSounds;
  using Name = PProperties::PPropertyName;
  // A pair with no sound gives 0xFFFF, and PlaySound below takes that value as a request for
  // nothing.
  EXPECT_EQ(oSounds.GetSoundID(Name(TPString8("PGUIButton"), TPString8("up"))), 0xFFFF);
  EXPECT_EQ(oSounds.GetSoundID(Name(TPString8("PGUIMenuTree"), TPString8("navigate"))), 166);
  EXPECT_EQ(oSounds.GetSoundID(Name(TPString8("TGUIScreen"), TPString8("down"))), 168);
  AGUIAudioContext oAudio;
  const TINT32 iBefore = m_oSound.GetLastCueRequested();
  oAudio.PlaySound(0xFFFF);
  // The last cue is unchanged, so 0xFFFF did not reach the sound system as a cue number.
  EXPECT_EQ(m_oSound.GetLastCueRequested(), iBefore);
  oAudio.PlaySound(166);
  EXPECT_EQ(m_oSound.GetLastCueRequested(), 166);

  AGUIInputContext oInput;
  testsupport::TTestGUIWidget oWidget("ok_button");
  oInput.OnWidgetAction(&oWidget, nullptr);
  EXPECT_TRUE(m_oLog.Saw("[TGUI] widget action of 'ok_button'"));

  int iHeard = 0;
  auto fListener = [](void* a_pUser, AThrowableEvent*) { ++*static_cast<int*>(a_pUser); };
  // The same function and counter join two lists, the one for this event type and the one for all
  // events. A single Throw reaches both, hence the count of 2.
  AGUIGameHudChange::GetListeners().Add(fListener, &iHeard);
  AThrowableEvent::GetAllEventListeners().Add(fListener, &iHeard);
  AGUIGameHudChange oChange;
  EXPECT_EQ(oChange.GetChange(), 0);
  oChange.Throw();
  EXPECT_EQ(iHeard, 2);
  // The lists outlive this test, while iHeard is a local variable. Both entries have to go, with
  // the same function and pointer as they were added with, or a later event would write to a dead
  // counter.
  AGUIGameHudChange::GetListeners().Remove(fListener, &iHeard);
  AThrowableEvent::GetAllEventListeners().Remove(fListener, &iHeard);
}

}  // namespace guigame
