/*
 * Fills the bar with widgets for one menu's entries and turns a press on such a widget into a
 * highlight and an activation in the tree. Showing a menu runs from entry to widget: the menu and
 * highlighted entry are stored, the widgets rebuilt, and the entry's widget marked. A press runs
 * back, from button to entry to tree.
 */
#include "Plugins/PGUI/PGUIMenuBar.h"

#include "Plugins/PGUI/PGUIButton.h"
#include "Plugins/PGUI/PGUIMenuTree.h"

using namespace Vorlen;

TDEFINE_CLASS_CREATE(PGUIMenuBar)
TDEFINE_CLASS_RECORD(PGUIMenuBar, PGUIPanel, 0, 1)

PGUIClassRecord PGUIMenuBar::ms_oRecord;

void PGUIMenuBar::InitialiseClass()
{
  TClass::TryInitialize(&TGetClass(PGUIPanel));
  // The panel's descriptor already holds "background".
  ms_oRecord.BeginWidget(&ms_oClass, "Menu Bar", PGUIPanel::GetPanelClassInfo());
  ms_oRecord.RegisterWidget(TTRUE);
}

void PGUIMenuBar::DeinitialiseClass()
{
  ms_oRecord.Destroy();
}

PGUIMenuBar::PGUIMenuBar() : m_oItemWidgets(this, &OnItemPressed) {}

// The item-widget helper is built anew around this bar, so presses in a copy reach the copy and
// not its source.
PGUIMenuBar::PGUIMenuBar(const PGUIMenuBar& a_rOther)
    : PGUIPanel(a_rOther), m_pTree(a_rOther.m_pTree), m_pMenu(a_rOther.m_pMenu), m_oItemWidgets(this, &OnItemPressed)
{
}

TBOOL PGUIMenuBar::OnItemPressed(void* a_pCaller, void* a_pOwner, void*)
{
  PGUIMenuBar* pThis = static_cast<PGUIMenuBar*>(a_pCaller);
  const TGUIWidget* pButton = static_cast<PGUIButton*>(a_pOwner);
  PGUIMenuTreeItem* pEntry = pThis->GetItemAtWidget(pButton);
  if (pEntry && pThis->m_pTree)
  {
    // Activate takes no entry, so the highlight has to be on the pressed one beforehand.
    pThis->m_pTree->Highlight(pEntry);
    pThis->m_pTree->Activate();
  }
  return TTRUE;
}

PGUIMenuTreeItem* PGUIMenuBar::GetItemAtWidget(const TGUIWidget* a_pWidget) const
{
  return PGUIMenuItemWidgets::FindItem(this, m_pMenu, KIND, a_pWidget);
}

void PGUIMenuBar::ShowMenu(PGUIMenuTreeItem* a_pMenu)
{
  m_pMenu = a_pMenu;
  m_pHighlightedItem = TNULL;
  BuildItems();
}

void PGUIMenuBar::ShowMenuWithHighlight(PGUIMenuTreeItem* a_pEntry)
{
  m_pMenu = a_pEntry ? a_pEntry->GetParent() : TNULL;
  m_pHighlightedItem = a_pEntry;
  BuildItems();
  // The lookup has to follow BuildItems, which creates the widgets it searches.
  SetHighlightWidget(PGUIMenuItemWidgets::FindWidget(this, m_pMenu, KIND, a_pEntry));
}

void PGUIMenuBar::BuildItems()
{
  m_oItemWidgets.Fill(this, m_pMenu, KIND);
  UpdateSize(0xFFFF, 0xFFFF);
  Layout();
}

void PGUIMenuBar::SetHighlightWidget(TGUIWidget* a_pWidget)
{
  m_pHighlightedWidget = a_pWidget;
  if (!a_pWidget) return;
  // The highlighted widget keeps its item style.
  a_pWidget->SetFlags(STATE_FOCUSED, GetFlags() & STATE_FOCUSED);
  a_pWidget->UpdateSize(0xFFFF, 0xFFFF);
  a_pWidget->Layout();
}
