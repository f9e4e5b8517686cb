// The menu tests: a screen with item button styles, a list-shaped menu
// dialog, a disc menu dialog, a tree of one type and listeners that record
// the tree's events.
#pragma once

#include <string>
#include <vector>

#include "Plugins/PGUI/PGUIMenuDialog.h"
#include "Plugins/PGUI/PGUIMenuTree.h"
#include "PGUITestSupport.h"

namespace pguitest {

// Item and ItemHi differ only in name, so tests tell them apart by the style and not by size. Menu
// has both named parts, a bucket for the entries and a back part; Bare has neither. Flat is a disc
// dialog whose bucket has a stack layout in place of a disc layout.
inline const char* MenuDefinitionText()
{
  return "[texturesections]\n\t\"Tile\" \"sheet.tga\" 0 0 16 16 0 false false false;\n"
         "[style]\ntype = TGUIStyle;\nwidget = PGUIPushButton;\nname = Item;\n"
         "component[background] { state { component { type = TGUIIconComponent; element[icon] { texture { name = Tile; } } } } }\n"
         "component[foreground] { state { component { type = TGUITextComponent; element[text] { param = caption; label { font = none; } } } } }\n"
         "[style]\ntype = TGUIStyle;\nwidget = PGUIPushButton;\nname = ItemHi;\n"
         "component[background] { state { component { type = TGUIIconComponent; element[icon] { texture { name = Tile; } } } } }\n"
         "component[foreground] { state { component { type = TGUITextComponent; element[text] { param = caption; label { font = none; } } } } }\n"
         "[dialog]\ntype = PGUIMenuDialog;\nname = Menu;\nlayout { type = PGUIStackLayout; flow = vertical; }\n"
         "widget { type = PGUIPanel; name = _MenuBucket; layout { type = PGUIStackLayout; flow = vertical; } }\n"
         "widget { type = PGUIPanel; name = _ItemBack; placemode = fixed; }\n"
         "[dialog]\ntype = PGUIMenuDialog;\nname = Bare;\n"
         "[dialog]\ntype = PGUIDiscMenuDialog;\nname = Disc;\nlayout { type = PGUIOverlayLayout; }\n"
         "widget { type = PGUIPanel; name = _MenuBucket; layout { type = PGUIDiscLayout; slotcount = 8; } }\n"
         "[dialog]\ntype = PGUIDiscMenuDialog;\nname = Flat;\n"
         "widget { type = PGUIPanel; name = _MenuBucket; layout { type = PGUIStackLayout; } }\n";
}

// What the tree threw.
struct MenuEvents
{
  // The listeners get the address of this object, so it must stay where it is while they are
  // connected.
  explicit MenuEvents(PGUIMenuTree& a_rTree)
  {
    oActivate.Connect(a_rTree.GetActivateEmitter(), this, &OnActivate, 0);
    oClose.Connect(a_rTree.GetCloseEmitter(), this, &OnClose, 0);
    oHighlight.Connect(a_rTree.GetHighlightEmitter(), this, &OnHighlight, 0);
  }
  // The handlers are static and get their object back through the caller pointer.
  static Vorlen::TBOOL OnActivate(void* a_pCaller, void*, void* a_pData)
  {
    MenuEvents* pThis = static_cast<MenuEvents*>(a_pCaller);
    auto* pEvent = static_cast<PGUIMenuTree::ActivateEvent*>(a_pData);
    pThis->apActivated.push_back(pEvent->pItem);
    // The answer travels back to the tree in the event itself. With false the tree plays
    // select_fail and sends no close event.
    pEvent->bAccept = pThis->bAccept;
    return TTRUE;
  }
  static Vorlen::TBOOL OnClose(void* a_pCaller, void*, void* a_pData)
  {
    static_cast<MenuEvents*>(a_pCaller)->aClosed.push_back(static_cast<PGUIMenuTree::CloseEvent*>(a_pData)->bCancelled);
    return TTRUE;
  }
  static Vorlen::TBOOL OnHighlight(void* a_pCaller, void*, void* a_pData)
  {
    // Here the data is the item itself, not an event struct as in the other two handlers.
    static_cast<MenuEvents*>(a_pCaller)->apHighlighted.push_back(static_cast<PGUIMenuTreeItem*>(a_pData));
    return TTRUE;
  }

  Vorlen::TGenericListener oActivate, oClose, oHighlight;
  bool bAccept = true;
  std::vector<PGUIMenuTreeItem*> apActivated;
  std::vector<bool> aClosed;
  std::vector<PGUIMenuTreeItem*> apHighlighted;
};

class PGUIMenuTest : public PGUIScreenTest
{
protected:
  void SetUp() override
  {
    PGUIScreenTest::SetUp();
    // The depth is shared by all trees, so a count left by an earlier test would use up this one's
    // nesting limit.
    PGUIMenuTree::ResetHighlightDepth();
    // If this fails, the test body is skipped but TearDown still runs; m_pTree is then null and
    // deleting it does nothing.
    ASSERT_TRUE(Load(MenuDefinitionText()));
    m_pTree = new PGUIMenuTree;
    m_pTree->SetScreen(m_pScreen.get());
    m_pType = m_pTree->AddItemType("Item", "ItemHi", "Item", "Menu", "Menu", "Menu");
  }
  void TearDown() override
  {
    // The tree goes before the screen, because a tree that is still open takes its dialogs and
    // itself off the screen when deleted.
    delete m_pTree;
    PGUIScreenTest::TearDown();
  }
  // A top-level menu of the type with entries "0", "1", ... all selectable.
  PGUIMenuTreeItem* AddMenu(const Vorlen::TWCHAR* a_wszName, int a_iEntries, PGUIMenuItemType* a_pType = nullptr)
  {
    PGUIMenuTreeItem* pMenu = new PGUIMenuTreeItem(a_pType ? a_pType : m_pType, a_wszName);
    pMenu->SetAllFlags(5);
    m_pTree->GetTopItem()->AttachChild(pMenu);
    // At most 8 entries, the length of kNames. The names must differ, since AddChild returns the
    // existing child for a name it already has.
    for (int i = 0; i < a_iEntries; i++) pMenu->AddChild(kNames[i], 5);
    return pMenu;
  }
  int Sounds(const char* a_szName) const { return Requests((std::string("PGUIMenuTree/") + a_szName).c_str()); }

  static constexpr const Vorlen::TWCHAR* kNames[8] = {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7"};
  PGUIMenuTree* m_pTree = nullptr;
  PGUIMenuItemType* m_pType = nullptr;
};

}  // namespace pguitest
