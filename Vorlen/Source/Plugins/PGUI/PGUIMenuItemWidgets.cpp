/*
 * Keeps the widgets of a container in step with the entries of a menu and reuses them between
 * fills. Fill sends the container's children to the free list, then walks the entries and draws a
 * widget for each shown one through Acquire. No map from entry to widget is kept: FindItem and
 * FindWidget walk both sequences again with the same IsShown test. Their answers therefore hold
 * only while the order, flags and styles of the entries are as they were at the last Fill.
 */
#include "Plugins/PGUI/PGUIMenuItemWidgets.h"

#include "Plugins/PGUI/PGUIButton.h"
#include "Plugins/PGUI/PGUIMenuTreeItem.h"
#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUIWidget.h"

using namespace Vorlen;

PGUIMenuItemWidgets::~PGUIMenuItemWidgets()
{
  // The emitters belong to the buttons, so the listeners are disconnected while the free widgets
  // still exist. Widgets left in a container are not deleted here, but lose their listeners too.
  while (!m_oListeners.IsEmpty())
  {
    Listener* pListener = m_oListeners.Remove(m_oListeners.Head());
    pListener->oListener.Disconnect();
    delete pListener;
  }
  m_oFree.DeleteAll();
}

void PGUIMenuItemWidgets::Recycle(TGUIWidget* a_pContainer)
{
  while (a_pContainer->GetChildCount() > 0)
  {
    // A widget is linked into one list at a time, so it leaves the container before it joins the
    // free list.
    TGUIWidget* pChild = a_pContainer->GetChildren().Begin();
    a_pContainer->RemoveChild(pChild);
    m_oFree.InsertTail(pChild);
  }
}

TGUIWidget* PGUIMenuItemWidgets::Acquire(TGUIStyle* a_pStyle)
{
  constexpr TUINT32 uiState = TGUIWidget::STATE_ENABLED | TGUIWidget::STATE_VISIBLE;
  for (TGUIWidget* pWidget = m_oFree.Begin(); pWidget != m_oFree.End(); pWidget = pWidget->Next())
  {
    if (pWidget->GetWidgetClassInfo() != a_pStyle->GetWidgetClass()) continue;
    m_oFree.Remove(pWidget);
    if (pWidget->GetStyle() != a_pStyle)
    {
      pWidget->SetStyle(TNULL);
      pWidget->SetStyle(a_pStyle);
    }
    // The full mask overwrites every flag, so focus, for one, does not survive from the last use.
    pWidget->SetFlags(~0u, uiState);
    return pWidget;
  }
  TGUIWidget* pWidget = a_pStyle->CreateWidget();
  if (!pWidget) return TNULL;
  pWidget->SetPlaceMode(TGUIWidget::PLACE_MANAGED);
  pWidget->SetFlags(~0u, uiState);
  if (pWidget->IsA(&TGetClass(PGUIButton)))
  {
    // Done once, at creation: a reused button returns above with its listener in place, and a
    // second one would report each press twice.
    Listener* pListener = new Listener;
    m_oListeners.InsertTail(pListener);
    pListener->oListener.Connect(static_cast<PGUIButton*>(pWidget)->GetActivateEmitter(), m_pOwner, m_fPressed, 0);
  }
  return pWidget;
}

void PGUIMenuItemWidgets::Fill(TGUIWidget* a_pContainer, const PGUIMenuTreeItem* a_pMenu, TINT32 a_iKind)
{
  Recycle(a_pContainer);
  if (!a_pMenu) return;
  const TBOOL bMenuEnabled = (a_pMenu->GetFlags() & TGUIWidget::STATE_ENABLED) != 0;
  for (PGUIMenuTreeItem* pEntry = a_pMenu->GetFirstChild(); pEntry; pEntry = pEntry->GetNextSibling())
  {
    if (!IsShown(pEntry, a_iKind)) continue;
    TGUIWidget* pWidget = Acquire(pEntry->GetType()->GetItemStyle(a_iKind));
    if (!pWidget) continue;
    a_pContainer->AppendChild(pWidget);
    pWidget->SetSizeModes(TGUIWidget::SIZE_FREE, TGUIWidget::SIZE_FREE);
    pEntry->ApplyTo(pWidget);
    const TBOOL bEnabled = bMenuEnabled && (pEntry->GetFlags() & TGUIWidget::STATE_ENABLED);
    // Set after ApplyTo so that these flags have the final say: an enabled entry in a disabled
    // menu ends up visible but not enabled.
    pWidget->SetFlags(TGUIWidget::STATE_ENABLED | TGUIWidget::STATE_VISIBLE | TGUIWidget::STATE_FOCUSED,
                      (bEnabled ? TGUIWidget::STATE_ENABLED : 0) | TGUIWidget::STATE_VISIBLE);
  }
}

TBOOL PGUIMenuItemWidgets::IsShown(const PGUIMenuTreeItem* a_pEntry, TINT32 a_iKind)
{
  return (a_pEntry->GetFlags() & TGUIWidget::STATE_VISIBLE) && a_pEntry->GetType() && a_pEntry->GetType()->GetItemStyle(a_iKind);
}

PGUIMenuTreeItem* PGUIMenuItemWidgets::GetShownItem(const PGUIMenuTreeItem* a_pMenu, TINT32 a_iKind, TINT32 a_iIndex)
{
  if (!a_pMenu || a_iIndex < 0) return TNULL;
  // The index counts down on shown entries alone. With shown, hidden, shown and index 1, the first
  // lowers it to 0, the hidden one leaves it, and the third is returned.
  for (PGUIMenuTreeItem* pEntry = a_pMenu->GetFirstChild(); pEntry; pEntry = pEntry->GetNextSibling())
    if (IsShown(pEntry, a_iKind) && a_iIndex-- == 0) return pEntry;
  return TNULL;
}

PGUIMenuTreeItem* PGUIMenuItemWidgets::FindItem(const TGUIWidget* a_pContainer, const PGUIMenuTreeItem* a_pMenu, TINT32 a_iKind,
                                                const TGUIWidget* a_pWidget)
{
  if (!a_pContainer || !a_pMenu || !a_pWidget || a_pWidget->GetParent() != a_pContainer) return TNULL;
  TGUIWidget* pChild = a_pContainer->GetChildren().Begin();
  for (PGUIMenuTreeItem* pEntry = a_pMenu->GetFirstChild(); pEntry && pChild != a_pContainer->GetChildren().End();
       pEntry = pEntry->GetNextSibling())
  {
    if (!IsShown(pEntry, a_iKind)) continue;
    if (pChild == a_pWidget) return pEntry;
    pChild = pChild->Next();
  }
  return TNULL;
}

TGUIWidget* PGUIMenuItemWidgets::FindWidget(const TGUIWidget* a_pContainer, const PGUIMenuTreeItem* a_pMenu, TINT32 a_iKind,
                                            const PGUIMenuTreeItem* a_pEntry)
{
  if (!a_pContainer || !a_pMenu || !a_pEntry) return TNULL;
  TGUIWidget* pChild = a_pContainer->GetChildren().Begin();
  for (PGUIMenuTreeItem* pEntry = a_pMenu->GetFirstChild(); pEntry && pChild != a_pContainer->GetChildren().End();
       pEntry = pEntry->GetNextSibling())
  {
    // A hidden entry has no widget, so the child pointer stays where it is; asking for a hidden
    // entry gives null.
    if (!IsShown(pEntry, a_iKind)) continue;
    if (pEntry == a_pEntry) return pChild;
    pChild = pChild->Next();
  }
  return TNULL;
}
