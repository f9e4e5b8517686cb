// A dialog that shows one menu of a menu tree: the menu's entries as item
// widgets in its "_MenuBucket" part (placed by the bucket's layout), the
// menu item itself in "_MenuHeading", the highlighted entry in
// "_ItemSelected", and "_ItemBack" while nothing is highlighted. The tree
// clones it from a prototype, tells it which menu to show in which role
// (its kind: 0 an ancestor of the current menu, 1 the current menu, 2 the
// preview of the highlighted entry's menu) and asks it to place itself.
// Its keys drive the tree: up and down move the highlight, right descends,
// left ascends, accept activates, back goes back; its item buttons
// activate their entries.
#pragma once

#include "Plugins/PGUI/PGUIDialog.h"
#include "Plugins/PGUI/PGUIMenuItemWidgets.h"

class PGUIMenuTree;
class PGUIMenuTreeItem;

class PGUIMenuDialog : public PGUIDialog
{
  TDECLARE_CLASS(PGUIMenuDialog, PGUIDialog)

public:
  enum Kind : Vorlen::TINT32
  {
    KIND_ANCESTOR = 0,
    KIND_CURRENT = 1,
    KIND_PREVIEW = 2,
  };

  PGUIMenuDialog();
  // The tree and the kind; the parts are found again among the copy's own
  // children.
  PGUIMenuDialog(const PGUIMenuDialog& a_rOther);
  ~PGUIMenuDialog() override = default;

  t_SpecArray* GetPropertySpecs() const override { return ms_oRecord.GetSpecs(); }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_oRecord.GetSortedSpecs(); }
  Vorlen::TGUIWidgetClassInfo* GetWidgetClassInfo() const override { return ms_oRecord.GetWidgetInfo(); }
  Vorlen::TGUIWidget* Clone() const override { return new PGUIMenuDialog(*this); }
  Vorlen::TBOOL CanFocus() const override { return TTRUE; }
  Vorlen::TBOOL OnButtonDown(const InputEvent* a_pEvent, Vorlen::TUINT32 a_uiActions) override;
  Vorlen::TBOOL OnButtonRepeat(const InputEvent* a_pEvent, Vorlen::TUINT32 a_uiActions) override;
  // The widget's handling (no press capture).
  Vorlen::TBOOL OnButtonUp(const InputEvent* a_pEvent, Vorlen::TUINT32 a_uiActions) override;
  // At least as large as the background and the border need.
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override;

  // Moves the dialog by its kind within the tree's margins; x and y come in
  // as where to go and leave as where the next dialog goes.
  virtual void Place(Vorlen::TINT32& a_rX, Vorlen::TINT32& a_rY);
  // The entry shown by a direct child of the bucket, or null.
  virtual PGUIMenuTreeItem* GetItemAtWidget(const Vorlen::TGUIWidget* a_pWidget) const;
  // The marker parts follow whether a widget is highlighted.
  virtual void SetHighlightWidget(Vorlen::TGUIWidget* a_pWidget);
  // The highlighted widget takes the highlight style.
  virtual void UpdateHighlight();
  // The parts found, the heading shown, one widget per shown entry.
  virtual void BuildItems();

  void ShowMenu(PGUIMenuTreeItem* a_pMenu);
  void ShowMenuWithHighlight(PGUIMenuTreeItem* a_pEntry);
  // The n-th shown entry from 0, null past the last.
  PGUIMenuTreeItem* GetVisibleItem(Vorlen::TINT32 a_iIndex) const;

  PGUIMenuTree* GetTree() const { return m_pTree; }
  void SetTree(PGUIMenuTree* a_pTree) { m_pTree = a_pTree; }
  Vorlen::TINT32 GetKind() const { return m_iKind; }
  void SetKind(Vorlen::TINT32 a_iKind) { m_iKind = a_iKind; }
  PGUIMenuTreeItem* GetMenu() const { return m_pMenu; }
  PGUIMenuTreeItem* GetHighlightedItem() const { return m_pHighlightedItem; }
  Vorlen::TGUIWidget* GetHighlightedWidget() const { return m_pHighlightedWidget; }
  Vorlen::TGUIWidget* GetBucket() const { return m_pBucket; }
  Vorlen::TGUIWidget* GetHeading() const { return m_pHeading; }
  Vorlen::TGUIWidget* GetItemSelected() const { return m_pItemSelected; }
  Vorlen::TGUIWidget* GetItemBack() const { return m_pItemBack; }
  const PGUIMenuItemWidgets& GetItemWidgets() const { return m_oItemWidgets; }

  static Vorlen::TGUIWidgetClassInfo* GetMenuDialogClassInfo() { return ms_oRecord.GetWidgetInfo(); }

protected:
  // Highlight steps 1 and 2: the dialog's Focused state and the highlight
  // style; returns the widget's height before.
  Vorlen::TINT32 RestyleHighlight();
  // The tree's margins and the screen's size (0 without them).
  void GetPlacementArea(Vorlen::TINT32& a_rLeft, Vorlen::TINT32& a_rRight, Vorlen::TINT32& a_rTop, Vorlen::TINT32& a_rBottom,
                        Vorlen::TINT32& a_rWidth, Vorlen::TINT32& a_rHeight) const;

  PGUIMenuTree* m_pTree = TNULL;
  PGUIMenuTreeItem* m_pMenu = TNULL;
  PGUIMenuTreeItem* m_pHighlightedItem = TNULL;
  Vorlen::TGUIWidget* m_pHighlightedWidget = TNULL;
  Vorlen::TGUIWidget* m_pBucket = TNULL;
  Vorlen::TGUIWidget* m_pHeading = TNULL;
  Vorlen::TGUIWidget* m_pItemSelected = TNULL;
  Vorlen::TGUIWidget* m_pItemBack = TNULL;
  Vorlen::TINT32 m_iKind = KIND_CURRENT;

private:
  static Vorlen::TBOOL OnItemPressed(void* a_pCaller, void* a_pOwner, void* a_pData);
  void FindParts();

  static PGUIClassRecord ms_oRecord;
  static Vorlen::TPString8 ms_oBucketName;
  static Vorlen::TPString8 ms_oHeadingName;
  static Vorlen::TPString8 ms_oItemSelectedName;
  static Vorlen::TPString8 ms_oItemBackName;

  PGUIMenuItemWidgets m_oItemWidgets;
  // The missing bucket is reported once per dialog.
  Vorlen::TBOOL m_bReportedNoBucket = TFALSE;
};
