// The GUI system's screen drawn with OpenGL: a definition with a list box, a
// table, a menu bar and two menu dialogs (a list and a disc), driven by key
// events through the system's input and compared with reference images.
#include <memory>
#include <vector>

#include "Fixtures/GUIDefinitionWriter.h"
#include "GUI/AGUISystem.h"
#include "Game/Render/ShaderImageSupport.h"
#include "Input/TInputDeviceKeyboard.h"
#include "Plugins/PGUI/PGUIDiscMenuDialog.h"
#include "Plugins/PGUI/PGUIItemData.h"
#include "Plugins/PGUI/PGUIListBox.h"
#include "Plugins/PGUI/PGUIMenuBar.h"
#include "Plugins/PGUI/PGUIMenuDialog.h"
#include "Plugins/PGUI/PGUIMenuTree.h"
#include "Plugins/PGUI/PGUIRowData.h"
#include "Plugins/PGUI/PGUITableBox.h"
#include "TGUI/TGUIScreen.h"
#include "Vorlen/TObject.h"
#include "support/TClassInitialisationScope.h"
#include "support/TStringPoolScope.h"
#include "support/TTempFolder.h"

namespace {

using namespace shadertest;

// Four plain 64 x 32 tiles: panel, cell, highlight, button.
constexpr const char* kWidgetsTexture = "widgets.tga";

std::unique_ptr<TImageTexture> WidgetsTexture()
{
  const DWORD aColours[4] = {0xFF6A5840u, 0xFF3C5AA0u, 0xFFE8C040u, 0xFF48A058u};
  return std::make_unique<TImageTexture>(256, 32, [&](UINT x, UINT) { return aColours[x / 64]; });
}

std::string WidgetsIcon(const char* a_szSection)
{
  return std::string("component { type = TGUIIconComponent; element[icon] { texture { name = ") + a_szSection + "; } } }\n";
}

std::string WidgetsText(const char* a_szParam)
{
  return std::string("component { type = TGUITextComponent; element[text] { param = ") + a_szParam +
         "; alignx = center; colour = 0xFFFFFFFFu; label { font = Rekord18; } } }\n";
}

std::string WidgetsStyle(const char* a_szWidget, const char* a_szName, const std::string& a_rBody)
{
  return std::string("type = TGUIStyle;\nwidget = ") + a_szWidget + ";\nname = " + a_szName + ";\n" + a_rBody;
}

// The fixture definition: styles, the main dialog (a bar over a list box
// beside a two-column table) and the menu prototypes.
std::string WidgetsDefinition()
{
  fixtures::GUIDefinitionWriter oFile;
  // Inside the tiles, away from their neighbours' colours; a section's
  // size is the least size of what shows it (buttons 56 x 20).
  oFile.Sections({{"Panel", kWidgetsTexture, 8, 8, 16, 16},
                  {"Cell", kWidgetsTexture, 72, 8, 16, 16},
                  {"Hi", kWidgetsTexture, 136, 6, 56, 20},
                  {"Button", kWidgetsTexture, 200, 6, 56, 20}});
  const std::string oSelectable =
      "component[background] { state { Selected = true; " + WidgetsIcon("Hi") + " } state { " + WidgetsIcon("Cell") + " } }\n";
  oFile.Block("style", WidgetsStyle("PGUIPanel", "Panel", "component[background] { state { " + WidgetsIcon("Panel") + " } }\n"));
  oFile.Block("style", WidgetsStyle("PGUIListItem", "Row",
                                    "param = { text };\nwidgetprop { sizemode_horiz = preferred; sizemode_vert = preferred; }\n" + oSelectable +
                                        "component[foreground] { state { " + WidgetsText("text") + " } }\n"));
  oFile.Block("style", WidgetsStyle("PGUIListBox", "List", "component[background] { state { " + WidgetsIcon("Panel") + " } }\n"));
  oFile.Block("style", WidgetsStyle("PGUILabel", "TableCell", "param = { text };\n" + oSelectable +
                                                                  "component[foreground] { state { " + WidgetsText("text") + " } }\n"));
  oFile.Block("style", WidgetsStyle("PGUITableBox", "Table", "component[background] { state { " + WidgetsIcon("Panel") + " } }\n"));
  // Menu entries: buttons, yellow while highlighted.
  for (const auto& rItem : {std::pair<const char*, const char*>{"Item", "Button"}, {"ItemHi", "Hi"}})
    oFile.Block("style", WidgetsStyle("PGUIPushButton", rItem.first,
                                      "param = { caption };\ncomponent[background] { state { Focused = true; " + WidgetsIcon("Hi") + " } state { " +
                                          WidgetsIcon(rItem.second) +
                                          " } }\ncomponent[foreground] { marginleft = 10; marginright = 10; margintop = 4; marginbottom = 4; state { " +
                                          WidgetsText("caption") + " } }\n"));
  oFile.Block("style", WidgetsStyle("PGUIMenuDialog", "MenuBack", "component[background] { state { " + WidgetsIcon("Panel") + " } }\n"));

  const char* const kFixed = "sizemode_horiz = fixed;\nsizemode_vert = fixed;\n";
  oFile.Block("dialog", std::string("type = PGUIDialog;\nname = Widgets;\nxpos = 40;\nypos = 200;\nwidth = 420;\nheight = 330;\n") + kFixed +
                            "widget {\ntype = PGUIPanel;\nname = Frame;\nstyle = Panel;\nwidth = 420;\nheight = 330;\n" + kFixed +
                            "layout { type = PGUIStackLayout; flow = vertical; padx = 8; pady = 8; }\n"
                            "widget { type = PGUIMenuBar; name = Bar; height = 30; sizemode_vert = fixed;\n"
                            "  layout { type = PGUIStackLayout; flow = horizontal; padx = 4; } }\n"
                            "widget { type = PGUIPanel; name = Body; layout { type = PGUIStackLayout; flow = horizontal; padx = 8; }\n"
                            "  widget { type = PGUIListBox; name = List; style = List; listitemstyle = Row; width = 150; height = 120; " +
                            kFixed +
                            "}\n"
                            "  widget { type = PGUITableBox; name = Table; style = Table; columns = 2; width = 220; height = 260; " +
                            kFixed +
                            "\n"
                            "    widget { type = PGUILabel; style = TableCell; width = 120; height = 22; " +
                            kFixed +
                            "}\n"
                            "    widget { type = PGUILabel; style = TableCell; width = 80; height = 22; " +
                            kFixed + "} }\n"
                            "}\n}\n");
  oFile.Block("dialog", "type = PGUIMenuDialog;\nname = Menu;\nstyle = MenuBack;\nlayout { type = PGUIStackLayout; flow = vertical; }\n"
                        "widget { type = PGUIPanel; name = _MenuBucket; layout { type = PGUIStackLayout; flow = vertical; pady = 4; } }\n");
  oFile.Block("dialog", std::string("type = PGUIDiscMenuDialog;\nname = Disc;\nwidth = 320;\nheight = 240;\n") + kFixed +
                            "layout { type = PGUIOverlayLayout; }\n"
                            "widget { type = PGUIPanel; name = _MenuBucket; width = 320; height = 240; " +
                            kFixed + "layout { type = PGUIDiscLayout; slotcount = 6; radiusx = 110; radiusy = 80; } }\n");
  return oFile.Text();
}

// The tree's activations and close requests, recorded.
struct WidgetsTreeEvents
{
  explicit WidgetsTreeEvents(PGUIMenuTree& a_rTree)
  {
    oActivate.Connect(a_rTree.GetActivateEmitter(), this, &OnActivate, 0);
    oClose.Connect(a_rTree.GetCloseEmitter(), this, &OnClose, 0);
  }
  static TBOOL OnActivate(void* a_pCaller, void*, void* a_pData)
  {
    static_cast<WidgetsTreeEvents*>(a_pCaller)->apActivated.push_back(static_cast<PGUIMenuTree::ActivateEvent*>(a_pData)->pItem);
    return TTRUE;
  }
  static TBOOL OnClose(void* a_pCaller, void*, void* a_pData)
  {
    static_cast<WidgetsTreeEvents*>(a_pCaller)->aClosed.push_back(static_cast<PGUIMenuTree::CloseEvent*>(a_pData)->bCancelled);
    return TTRUE;
  }

  TGenericListener oActivate, oClose;
  std::vector<PGUIMenuTreeItem*> apActivated;
  std::vector<bool> aClosed;
};

class GUISystemWidgetsImage : public ShaderImages
{
protected:
  // A press and release of the key through the system's input.
  void Tap(TINT32 a_iKey)
  {
    const TInputInterface::InputEvent oDown(TNULL, a_iKey, TInputInterface::EVENT_TYPE_DOWN);
    const TInputInterface::InputEvent oUp(TNULL, a_iKey, TInputInterface::EVENT_TYPE_UP);
    EXPECT_TRUE(m_pSystem->ProcessInput(&oDown)) << a_iKey;
    m_pSystem->ProcessInput(&oUp);
  }
  // The keyboard's virtual stick (its arrow keys held) at (x, y), +y down.
  void Stick(float a_fX, float a_fY)
  {
    const TInputInterface::InputEvent oStick(TNULL, TInputDeviceKeyboard::VIRTSTK, TInputInterface::EVENT_TYPE_POSITION, a_fX, a_fY);
    EXPECT_TRUE(m_pSystem->ProcessInput(&oStick));
  }
  testsupport::TImage Draw()
  {
    m_pSystem->Render();
    return Finish();
  }

  AGUISystem* m_pSystem = nullptr;
};

TEST_F(GUISystemWidgetsImage, AListATableADiscAndABarMenuDrivenByKeys)
{
  ASSERT_TRUE(m_bDrawing);
  // This program's engine has no string pool; the definition reader finds
  // its blocks by pooled name, and the classes made below keep pooled names.
  testsupport::TStringPoolScope oStrings;
  testsupport::TTempFolder oFolder;
  fixtures::WriteDemoGUIFiles(".");
  testsupport::TTempFolder::WriteFile("widgets.gui", WidgetsDefinition());
  {
    testsupport::TClassInitialisationScope oClasses(&TGetClass(TObject));
    DemoTexturesGUI oGUI;
    oGUI.GetMouseCursor().SetVisible(TFALSE);
    oGUI.Renderer().AddTexture(kWidgetsTexture, WidgetsTexture());
    AGUISystem oSystem;
    m_pSystem = &oSystem;
    ASSERT_TRUE(oSystem.OnCreate());
    ASSERT_TRUE(oSystem.CreateScreen());
    ASSERT_TRUE(oSystem.LoadDefinitionFile("widgets.gui"));
    TGUIWidget* pDialog = oSystem.CreateDialog(TPString8("Widgets"));
    ASSERT_NE(pDialog, nullptr);
    auto* pList = static_cast<PGUIListBox*>(pDialog->FindChild("List"));
    auto* pTable = static_cast<PGUITableBox*>(pDialog->FindChild("Table"));
    auto* pBar = static_cast<PGUIMenuBar*>(pDialog->FindChild("Bar"));
    ASSERT_TRUE(pList && pList->IsA(&TGetClass(PGUIListBox)));
    ASSERT_TRUE(pTable && pTable->IsA(&TGetClass(PGUITableBox)));
    ASSERT_TRUE(pBar && pBar->IsA(&TGetClass(PGUIMenuBar)));

    // Twelve list entries, more than its window shows.
    static const TWCHAR* const s_aListNames[12] = {u"Barn", u"Coop", u"Pond", u"Field", u"Orchard", u"Mill", u"Yard", u"Shed", u"Well", u"Gate", u"Silo", u"Loft"};
    std::vector<PGUIItemData*> apItems;
    for (const TWCHAR* wszName : s_aListNames)
    {
      apItems.push_back(new PGUIItemData(1, TGUIWidget::STATE_ENABLED | TGUIWidget::STATE_VISIBLE));
      apItems.back()->GetValues()[0].SetString(wszName);
      pList->AddItem(apItems.back());
    }
    // Five table rows of an animal and its count.
    static const TWCHAR* const s_aAnimals[5][2] = {{u"Cows", u"12"}, {u"Chicks", u"7"}, {u"Pigs", u"3"}, {u"Goats", u"5"}, {u"Sheep", u"9"}};
    pTable->SetupColumns();
    ASSERT_EQ(pTable->GetNumColumns(), 2);
    std::vector<PGUIRowData*> apRows;
    const TUINT32 aCounts[2] = {1, 1};
    for (const auto& rRow : s_aAnimals)
    {
      apRows.push_back(new PGUIRowData(2, aCounts, TGUIWidget::STATE_ENABLED | TGUIWidget::STATE_VISIBLE));
      for (TINT32 c = 0; c < 2; c++) apRows.back()->GetValues(c)[0].SetString(rRow[c]);
      pTable->AddRow(apRows.back());
    }
    pDialog->UpdateSize(0xFFFF, 0xFFFF);
    pDialog->Layout();

    // The bar shows a menu of the tree (in no dialog of its own): "Tools"
    // opens on a disc, "File" as a list.
    PGUIMenuTree::ResetHighlightDepth();
    auto pTree = std::make_unique<PGUIMenuTree>();
    PGUIMenuTree& oTree = *pTree;
    oTree.SetScreen(oSystem.GetScreen());
    // Menus opened from the bar come up at (0, 0): the margins keep them
    // to the right of the dialog.
    oTree.SetMargins(560, 16, 120, 16);
    auto pEvents = std::make_unique<WidgetsTreeEvents>(oTree);
    WidgetsTreeEvents& oEvents = *pEvents;
    PGUIMenuItemType* pDiscType = oTree.AddItemType("Item", "ItemHi", "Item", "Disc", "Disc", "Disc");
    PGUIMenuItemType* pListType = oTree.AddItemType("Item", "ItemHi", "Item", "Menu", "Menu", "Menu");
    PGUIMenuItemType* pBarType = oTree.AddItemType("Item", "ItemHi", "Item");
    PGUIMenuTreeItem* pBarMenu = new PGUIMenuTreeItem(pBarType, u"Bar");
    pBarMenu->SetAllFlags(5);
    oTree.GetTopItem()->AttachChild(pBarMenu);
    PGUIMenuTreeItem* pTools = new PGUIMenuTreeItem(pDiscType, u"Tools");
    pTools->SetAllFlags(5);
    pBarMenu->AttachChild(pTools);
    for (const TWCHAR* wszName : {u"Rake", u"Hoe", u"Pail", u"Shears"}) pTools->AddChild(wszName, 5);
    PGUIMenuTreeItem* pFile = new PGUIMenuTreeItem(pListType, u"File");
    pFile->SetAllFlags(5);
    pBarMenu->AttachChild(pFile);
    for (const TWCHAR* wszName : {u"Save", u"Load", u"Quit"}) pFile->AddChild(wszName, 5);
    pBar->SetTree(&oTree);
    pBar->ShowMenu(pBarMenu);
    ASSERT_EQ(pBar->GetChildCount(), 2);

    // The generated focus map starts on the list, the top-most focusable
    // widget, whose first entry is current: Down moves through the entries
    // and scrolls its window; Right leaves for the table, whose first row is
    // selected: Down selects the next rows.
    TGUIScreen* pScreen = oSystem.GetScreen();
    ASSERT_EQ(pScreen->GetFocus(), pList);
    for (int i = 0; i < 8; i++) Tap(TInputDeviceKeyboard::KEY_DOWN);
    EXPECT_EQ(pList->GetCurrentItem(), apItems[8]);
    EXPECT_NE(pList->GetTopItem(), apItems[0]) << "the window followed the current entry";
    Tap(TInputDeviceKeyboard::KEY_RIGHT);
    ASSERT_EQ(pScreen->GetFocus(), pTable);
    Tap(TInputDeviceKeyboard::KEY_DOWN);
    Tap(TInputDeviceKeyboard::KEY_DOWN);
    EXPECT_EQ(pTable->GetSelectedRow(), apRows[2]);

    // The program puts the focus on the bar's "Tools"; Return presses it,
    // which opens its menu on the disc; the stick steps round the entries.
    pScreen->SetFocus(pBar->GetChild(0), TFALSE);
    Tap(TInputDeviceKeyboard::KEY_RETURN);
    ASSERT_TRUE(oTree.IsOpen());
    PGUIMenuDialog* pDisc = oTree.GetCurrentMenuDialog();
    ASSERT_NE(pDisc, nullptr);
    EXPECT_TRUE(pDisc->IsA(&TGetClass(PGUIDiscMenuDialog)));
    EXPECT_EQ(oTree.GetCurrentItem(), nullptr);
    Stick(1.0f, 0.0f);
    EXPECT_EQ(oTree.GetCurrentItem(), pTools->GetChild(0));
    Stick(0.5f, 0.866f);
    EXPECT_EQ(oTree.GetCurrentItem(), pTools->GetChild(1));
    Stick(-0.5f, 0.866f);
    EXPECT_EQ(oTree.GetCurrentItem(), pTools->GetChild(2));
    // A direction key on the disc is taken and changes nothing.
    Tap(TInputDeviceKeyboard::KEY_UP);
    EXPECT_EQ(oTree.GetCurrentItem(), pTools->GetChild(2));
    EXPECT_TRUE(testsupport::MatchesReference("gui_widgets_disc", Draw()));

    // Escape backs out: the tree asks to close, cancelled.
    Tap(TInputDeviceKeyboard::KEY_ESCAPE);
    EXPECT_EQ(oEvents.aClosed, std::vector<bool>({true}));
    oTree.Close();
    EXPECT_FALSE(oTree.IsOpen());

    // Return on the bar's "File" opens its list menu with nothing
    // highlighted, where keys cannot move; the program highlights the first
    // entry, Down moves to the second and Return activates it.
    PrepareFrame();
    Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF405878u, 1.0f, 0);
    pScreen->SetFocus(pBar->GetChild(1), TFALSE);
    Tap(TInputDeviceKeyboard::KEY_RETURN);
    ASSERT_TRUE(oTree.IsOpen());
    ASSERT_NE(oTree.GetCurrentMenuDialog(), nullptr);
    EXPECT_FALSE(oTree.GetCurrentMenuDialog()->IsA(&TGetClass(PGUIDiscMenuDialog)));
    Tap(TInputDeviceKeyboard::KEY_DOWN);
    EXPECT_EQ(oTree.GetCurrentItem(), nullptr);
    oTree.Highlight(pFile->GetChild(0));
    Tap(TInputDeviceKeyboard::KEY_DOWN);
    EXPECT_EQ(oTree.GetCurrentItem(), pFile->GetChild(1));
    EXPECT_TRUE(testsupport::MatchesReference("gui_widgets_menu", Draw()));
    Tap(TInputDeviceKeyboard::KEY_RETURN);
    EXPECT_EQ(oEvents.apActivated, std::vector<PGUIMenuTreeItem*>({pFile->GetChild(1)}));
    EXPECT_EQ(oEvents.aClosed, std::vector<bool>({true, false}));
    oTree.Close();

    pBar->SetTree(nullptr);
    pEvents.reset();
    pTree.reset();
    oSystem.DestroyScreen();
    m_pSystem = nullptr;
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

}  // namespace
