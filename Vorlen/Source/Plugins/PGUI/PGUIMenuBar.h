// A panel that shows the entries of one menu of a menu tree as item widgets
// among its own children, placed by its layout manager. Program code points
// it at a tree and tells it which menu to show; pressing one of its item
// buttons highlights that entry in the tree and activates it. It does not
// follow the tree's highlight by itself.
#pragma once

#include "Plugins/PGUI/PGUIMenuItemWidgets.h"
#include "Plugins/PGUI/PGUIPanel.h"

class PGUIMenuTree;
class PGUIMenuTreeItem;

class PGUIMenuBar : public PGUIPanel
{
  TDECLARE_CLASS(PGUIMenuBar, PGUIPanel)

public:
  // Its entries are shown with the item style of the current menu.
  static constexpr Vorlen::TINT32 KIND = 1;

  PGUIMenuBar();
  // The tree and the menu; no highlight and no item widgets of its own.
  PGUIMenuBar(const PGUIMenuBar& a_rOther);
  ~PGUIMenuBar() override = default;

  t_SpecArray* GetPropertySpecs() const override { return ms_oRecord.GetSpecs(); }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_oRecord.GetSortedSpecs(); }
  Vorlen::TGUIWidgetClassInfo* GetWidgetClassInfo() const override { return ms_oRecord.GetWidgetInfo(); }
  Vorlen::TGUIWidget* Clone() const override { return new PGUIMenuBar(*this); }
  // The entry shown by one of the bar's children, or null.
  virtual PGUIMenuTreeItem* GetItemAtWidget(const Vorlen::TGUIWidget* a_pWidget) const;

  void ShowMenu(PGUIMenuTreeItem* a_pMenu);
  void ShowMenuWithHighlight(PGUIMenuTreeItem* a_pEntry);

  PGUIMenuTree* GetTree() const { return m_pTree; }
  void SetTree(PGUIMenuTree* a_pTree) { m_pTree = a_pTree; }
  PGUIMenuTreeItem* GetMenu() const { return m_pMenu; }
  PGUIMenuTreeItem* GetHighlightedItem() const { return m_pHighlightedItem; }
  Vorlen::TGUIWidget* GetHighlightedWidget() const { return m_pHighlightedWidget; }
  const PGUIMenuItemWidgets& GetItemWidgets() const { return m_oItemWidgets; }

private:
  static Vorlen::TBOOL OnItemPressed(void* a_pCaller, void* a_pOwner, void* a_pData);
  void BuildItems();
  void SetHighlightWidget(Vorlen::TGUIWidget* a_pWidget);

  static PGUIClassRecord ms_oRecord;

  PGUIMenuTree* m_pTree = TNULL;
  PGUIMenuTreeItem* m_pMenu = TNULL;
  PGUIMenuTreeItem* m_pHighlightedItem = TNULL;
  Vorlen::TGUIWidget* m_pHighlightedWidget = TNULL;
  PGUIMenuItemWidgets m_oItemWidgets;
};
