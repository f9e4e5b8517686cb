/*
 * Runs a hierarchical menu over a tree of items, with the current item and the current menu as the
 * state its methods share. Navigation ends in Highlight or ClearHighlight, which change that
 * state, throw the highlight event and call Rebuild. Rebuild turns the path from the current item
 * towards the top into a chain of dialogs, outermost first, taken from a free list or cloned from
 * the item types' prototypes. Choosing or cancelling just throws events; a listener has to call
 * Close, which takes the dialogs off the screen and gives up the input.
 */
#include "Plugins/PGUI/PGUIMenuTree.h"

#include "Plugins/PGUI/PGUICore.h"
#include "Plugins/PGUI/PGUIMenuDialog.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIScreen.h"

using namespace Vorlen;

TDEFINE_CLASS_CREATE(PGUIMenuTree)
TDEFINE_CLASS_RECORD(PGUIMenuTree, TGUIDeserialisable, 0, 1)

PGUIClassRecord PGUIMenuTree::ms_oRecord;
TINT32 PGUIMenuTree::ms_iHighlightDepth = 0;

void PGUIMenuTree::InitialiseClass()
{
  TClass::TryInitialize(&TGetClass(TGUIDeserialisable));
  ms_oRecord.BeginLists(&ms_oClass, TNULL);
}

void PGUIMenuTree::DeinitialiseClass()
{
  ms_oRecord.Destroy();
}

PGUIMenuTree::PGUIMenuTree()
    : m_pTopItem(new PGUIMenuTreeItem(TNULL, 0, TGUIWidget::STATE_VISIBLE)),
      m_aMenus(10, 0),
      m_oActivateEvent(this),
      m_oCloseEvent(this),
      m_oHighlightEvent(this)
{
}

PGUIMenuTree::~PGUIMenuTree()
{
  if (m_bOpen) Close();
  delete m_pTopItem;
  for (TINT32 i = 0; i < m_aMenus.Size(); i++) delete m_aMenus[i];
  m_aMenus.Clear();
  m_oFreeMenus.DeleteAll();
  m_oItemTypes.DeleteAll();
}

PGUIMenuTree* PGUIMenuTree::Clone() const
{
  PGUIMenuTree* pCopy = new PGUIMenuTree;
  pCopy->m_pScreen = m_pScreen;
  delete pCopy->m_pTopItem;
  pCopy->m_pTopItem = static_cast<PGUIMenuTreeItem*>(m_pTopItem->Clone());
  pCopy->SetMargins(m_iMarginLeft, m_iMarginRight, m_iMarginTop, m_iMarginBottom);
  return pCopy;
}

// Items and types

void PGUIMenuTree::Reset()
{
  // The current item, menu and base would point into the deleted items.
  if (m_bOpen) Close();
  // Close leaves these three set, so they are cleared here even when the tree was already closed.
  m_pBase = m_pCurrentMenu = m_pCurrentItem = TNULL;
  delete m_pTopItem;
  m_pTopItem = new PGUIMenuTreeItem(TNULL, 0, TGUIWidget::STATE_VISIBLE);
}

PGUIMenuItemType* PGUIMenuTree::AddItemType(const char* a_szStyle0, const char* a_szStyle1, const char* a_szStyle2)
{
  PGUIMenuItemType* pType = new PGUIMenuItemType;
  TGUIManager* pManager = TGUIManager::GetSingleton();
  const char* const apStyles[PGUIMenuItemType::NUM_KINDS] = {a_szStyle0, a_szStyle1, a_szStyle2};
  for (TINT32 i = 0; i < PGUIMenuItemType::NUM_KINDS; i++)
    pType->m_apItemStyles[i] = pManager && apStyles[i] ? pManager->FindStyle(TPString8(apStyles[i])) : TNULL;
  m_oItemTypes.InsertTail(pType);
  return pType;
}

PGUIMenuItemType* PGUIMenuTree::AddItemType(const char* a_szStyle0, const char* a_szStyle1, const char* a_szStyle2, const char* a_szDialog0,
                                            const char* a_szDialog1, const char* a_szDialog2)
{
  PGUIMenuItemType* pType = AddItemType(a_szStyle0, a_szStyle1, a_szStyle2);
  TGUIManager* pManager = TGUIManager::GetSingleton();
  const char* const apDialogs[PGUIMenuItemType::NUM_KINDS] = {a_szDialog0, a_szDialog1, a_szDialog2};
  for (TINT32 i = 0; i < PGUIMenuItemType::NUM_KINDS; i++)
  {
    TGUIWidget* pPrototype = pManager && apDialogs[i] ? pManager->FindDialog(TPString8(apDialogs[i]), 0) : TNULL;
    // Only menu dialogs can show a menu.
    if (pPrototype && !pPrototype->IsA(&TGetClass(PGUIMenuDialog))) pPrototype = TNULL;
    pType->m_apMenuPrototypes[i] = pPrototype;
  }
  return pType;
}

void PGUIMenuTree::Traverse(PGUIMenuTreeItem::t_VisitFunc a_fPre, PGUIMenuTreeItem::t_VisitFunc a_fPost, PGUIMenuTreeItem::t_FilterFunc a_fFilter,
                            void* a_pUser)
{
  // A filter that refuses the top item ends the whole walk, and the post visit is skipped with it.
  if (a_fFilter && !a_fFilter(m_pTopItem, a_pUser)) return;
  if (a_fPre) a_fPre(m_pTopItem, a_pUser);
  m_pTopItem->Traverse(a_fPre, a_fPost, a_fFilter, a_pUser);
  if (a_fPost) a_fPost(m_pTopItem, a_pUser);
}

TUINT32 PGUIMenuTree::AggregateChildFlags(TUINT32 a_uiMask, PGUIMenuTreeItem* a_pItem)
{
  if (!a_pItem) return 0;
  if (!a_pItem->HasChildren()) return a_pItem->GetFlags();
  TUINT32 uiChildren = 0;
  for (PGUIMenuTreeItem* pChild = a_pItem->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    uiChildren |= AggregateChildFlags(a_uiMask, pChild);
  // Children are done first, and the mask limits what is written. With a mask of STATE_ENABLED,
  // one enabled child among three enables the parent, none disables it, and the parent's visible
  // flag stays as it was.
  a_pItem->SetFlags(a_uiMask, uiChildren);
  return a_pItem->GetFlags();
}

void PGUIMenuTree::SetFlagsUpTo(TUINT32 a_uiMask, TUINT32 a_uiValue, PGUIMenuTreeItem* a_pFrom, PGUIMenuTreeItem* a_pTo)
{
  for (PGUIMenuTreeItem* pItem = a_pFrom; pItem && pItem != a_pTo; pItem = pItem->GetParent()) pItem->SetFlags(a_uiMask, a_uiValue);
  Rebuild();
}

// Screen and placement

void PGUIMenuTree::SetScreen(TGUIScreen* a_pScreen)
{
  if (a_pScreen == m_pScreen) return;
  if (!m_bOpen)
  {
    m_pScreen = a_pScreen;
    return;
  }
  // The dialogs stay in m_aMenus while detached, so an open tree given a null screen can show them
  // again when a screen is set later.
  for (TINT32 i = 0; i < m_aMenus.Size(); i++)
    if (m_aMenus[i] && m_aMenus[i]->GetParent()) m_aMenus[i]->GetParent()->RemoveChild(m_aMenus[i]);
  m_pScreen = a_pScreen;
  if (!m_pScreen) return;
  for (TINT32 i = 0; i < m_aMenus.Size(); i++)
    if (m_aMenus[i] && !m_aMenus[i]->GetParent()) m_pScreen->AddChild(m_aMenus[i]);
}

void PGUIMenuTree::SetMargins(TINT32 a_iLeft, TINT32 a_iRight, TINT32 a_iTop, TINT32 a_iBottom)
{
  m_iMarginLeft = a_iLeft;
  m_iMarginRight = a_iRight;
  m_iMarginTop = a_iTop;
  m_iMarginBottom = a_iBottom;
}

// Opening and closing

TBOOL PGUIMenuTree::Open(PGUIMenuTreeItem* a_pMenu, TINT32 a_iX, TINT32 a_iY)
{
  PGUIMenuTreeItem* pFirst = a_pMenu ? a_pMenu->GetFirstSelectableChild() : TNULL;
  if (!pFirst) return TFALSE;
  // Highlight throws its event and rebuilds only when the tree is open, and Rebuild places the
  // dialogs from the stored position, so all of these are set first.
  m_bOpen = TTRUE;
  m_iOpenX = a_iX;
  m_iOpenY = a_iY;
  m_pBase = pFirst->GetParent();
  Highlight(pFirst);
  // The call above was needed to set the current menu. Clearing keeps that menu but drops the
  // marked entry, even one picked up from under the pointer. Highlight listeners get the item
  // first and then null.
  ClearHighlight();
  // The tree stands once on the screen's input-manager stack.
  if (m_pScreen && !m_pInputScreen)
  {
    m_pInputScreen = m_pScreen;
    m_pInputScreen->PushInputManager(this);
  }
  return TTRUE;
}

TBOOL PGUIMenuTree::OpenAt(TINT32 a_iIndex, TINT32 a_iX, TINT32 a_iY)
{
  PGUIMenuTreeItem* pMenu = m_pTopItem->GetChild(a_iIndex);
  return pMenu ? Open(pMenu, a_iX, a_iY) : TFALSE;
}

void PGUIMenuTree::Close()
{
  if (m_pInputScreen)
  {
    // The screen that took the push is remembered apart from m_pScreen, since SetScreen can change
    // that one while the tree is open.
    m_pInputScreen->PopInputManager();
    m_pInputScreen = TNULL;
  }
  for (TINT32 i = 0; i < m_aMenus.Size(); i++)
    if (m_aMenus[i] && m_aMenus[i]->GetParent()) m_aMenus[i]->GetParent()->RemoveChild(m_aMenus[i]);
  m_bOpen = TFALSE;
}

void PGUIMenuTree::ReleaseScreen(TGUIScreen* a_pScreen)
{
  // Close goes first to leave the input stack; SetScreen then finds the tree closed and just drops
  // the pointer.
  if (m_pInputScreen == a_pScreen) Close();
  if (m_pScreen == a_pScreen) SetScreen(TNULL);
}

void PGUIMenuTree::PutMenusAway()
{
  for (TINT32 i = m_aMenus.Size() - 1; i >= 0; i--)
  {
    PGUIMenuDialog* pDialog = m_aMenus[i];
    if (!pDialog) continue;
    if (pDialog->GetParent()) pDialog->GetParent()->RemoveChild(pDialog);
    m_oFreeMenus.InsertTail(pDialog);
  }
  m_aMenus.Clear();
}

void PGUIMenuTree::DestroyMenus()
{
  PutMenusAway();
  m_aMenus.FreeArray();
  m_oFreeMenus.DeleteAll();
}

PGUIMenuDialog* PGUIMenuTree::GetCurrentMenuDialog() const
{
  // The preview slot is pushed last, as null when there is no preview, which puts the current menu
  // next to last. With item Recent highlighted in menu File the slots are File, Recent, and index
  // 0 is returned.
  return m_aMenus.Size() >= 2 ? m_aMenus[m_aMenus.Size() - 2] : TNULL;
}

PGUIMenuDialog* PGUIMenuTree::FindOpenDialog(const TGUIWidget* a_pWidget, TBOOL a_bStrictlyInside) const
{
  if (!a_pWidget) return TNULL;
  for (TINT32 i = 0; i < m_aMenus.Size(); i++)
  {
    PGUIMenuDialog* pDialog = m_aMenus[i];
    if (pDialog && ((!a_bStrictlyInside && pDialog == a_pWidget) || pDialog->Contains(a_pWidget))) return pDialog;
  }
  return TNULL;
}

// Navigation

void PGUIMenuTree::PlaySound(const char* a_szSound) const
{
  PGUIPlayWidgetSound(m_pScreen, "PGUIMenuTree", a_szSound);
}

void PGUIMenuTree::ThrowClose(TBOOL a_bCancelled)
{
  CloseEvent oEvent{a_bCancelled};
  m_oCloseEvent.Throw(&oEvent);
}

void PGUIMenuTree::Highlight(PGUIMenuTreeItem* a_pItem)
{
  if (!a_pItem) return;
  // Listeners and UpdatePointer can call Highlight again from inside it. Three levels run, the
  // fourth is refused, and each return path lowers the count again.
  if (++ms_iHighlightDepth > MAX_HIGHLIGHT_DEPTH)
  {
    m_bBusy = TFALSE;
    ms_iHighlightDepth--;
    return;
  }
  m_bBusy = TTRUE;
  m_pCurrentItem = a_pItem;
  m_pCurrentMenu = a_pItem->GetParent();
  if (m_bOpen)
  {
    m_oHighlightEvent.Throw(a_pItem);
    // Set again because a listener may have highlighted something else; the item of the outer call
    // wins.
    m_pCurrentItem = a_pItem;
    m_pCurrentMenu = a_pItem->GetParent();
    Rebuild();
  }
  // Cleared before UpdatePointer, which returns at once while busy. A selectable entry under a
  // resting pointer can then take over the highlight.
  m_bBusy = TFALSE;
  UpdatePointer();
  ms_iHighlightDepth--;
}

void PGUIMenuTree::ClearHighlight()
{
  if (!m_pCurrentMenu) return;
  m_pCurrentItem = TNULL;
  m_oHighlightEvent.Throw(TNULL);
  Rebuild();
}

void PGUIMenuTree::Navigate(TINT32 a_iDirection)
{
  if (!m_pCurrentItem) return;
  PlaySound("navigate");
  // Nothing selectable left among the siblings: the highlight stays.
  if (PGUIMenuTreeItem* pNext = m_pCurrentItem->Step(a_iDirection)) Highlight(pNext);
}

void PGUIMenuTree::Descend()
{
  PGUIMenuTreeItem* pCandidate = TNULL;
  if (m_pCurrentItem && m_pCurrentItem->IsSelectable() && m_pCurrentItem->HasChildren())
  {
    // HasChildren ensures a first child. When that one cannot be selected, Step looks for another,
    // and null leads to the fail sound.
    pCandidate = m_pCurrentItem->GetFirstChild();
    if (!pCandidate->IsSelectable()) pCandidate = pCandidate->Step(1);
  }
  if (!pCandidate)
  {
    PlaySound("descend_fail");
    return;
  }
  PlaySound("descend");
  Highlight(pCandidate);
}

void PGUIMenuTree::Ascend()
{
  if (!m_pCurrentMenu) return;
  if (m_pCurrentMenu == m_pBase || !m_pCurrentMenu->GetParent())
  {
    PlaySound("ascend_fail");
    return;
  }
  PlaySound("ascend");
  // The current menu is itself an item of its parent, so highlighting it moves up one level: from
  // an entry of Recent to Recent inside File.
  Highlight(m_pCurrentMenu);
}

void PGUIMenuTree::Back()
{
  if (!m_pCurrentMenu) return;
  if (m_pCurrentMenu != m_pBase)
  {
    Ascend();
    return;
  }
  PlaySound("exit");
  ThrowClose(TTRUE);
}

void PGUIMenuTree::Activate()
{
  PGUIMenuTreeItem* pItem = m_pCurrentItem;
  if (!pItem) return;
  if (pItem->HasChildren())
  {
    if (!m_bOpen) Open(pItem, 0, 0);
    Descend();
    return;
  }
  if (!pItem->IsSelectable()) return;
  // Accepted unless a listener clears the flag. A refusal throws no close event, while acceptance
  // throws one that is not marked as cancelled.
  ActivateEvent oEvent{pItem, TTRUE};
  m_oActivateEvent.Throw(&oEvent);
  if (!oEvent.bAccept)
  {
    PlaySound("select_fail");
    return;
  }
  PlaySound("select");
  ThrowClose(TFALSE);
}

// The chain of dialogs

TINT32 PGUIMenuTree::BuildPath(PGUIMenuTreeItem** a_ppPath) const
{
  // Slot 0 is the preview candidate and slot 1 the current menu. With Recent highlighted in File
  // the path is Recent, File; with nothing highlighted it is null, File, so the slots keep their
  // roles. Without a current item there must be a current menu, as its parent is read below. The
  // top item is not added as a parent, and past 64 entries the outermost menus are dropped.
  TINT32 iCount = 0;
  if (m_pCurrentItem)
    a_ppPath[iCount++] = m_pCurrentItem;
  else
  {
    a_ppPath[iCount++] = TNULL;
    a_ppPath[iCount++] = m_pCurrentMenu;
  }
  for (PGUIMenuTreeItem* pParent = a_ppPath[iCount - 1]->GetParent(); pParent && pParent != m_pTopItem && iCount < MAX_PATH_ENTRIES;
       pParent = pParent->GetParent())
    a_ppPath[iCount++] = pParent;
  return iCount;
}

PGUIMenuDialog* PGUIMenuTree::AcquireDialog(TGUIWidget* a_pPrototype)
{
  for (TGUIWidget* pWidget = m_oFreeMenus.Begin(); pWidget != m_oFreeMenus.End(); pWidget = pWidget->Next())
  {
    // Dialogs of one name are interchangeable, because ShowPathEntry sets the tree, kind and menu
    // anew.
    if (pWidget->GetName() != a_pPrototype->GetName()) continue;
    m_oFreeMenus.Remove(pWidget);
    return static_cast<PGUIMenuDialog*>(pWidget);
  }
  return static_cast<PGUIMenuDialog*>(a_pPrototype->Clone());
}

void PGUIMenuTree::ShowPathEntry(PGUIMenuTreeItem** a_ppPath, TINT32 a_iEntry)
{
  PGUIMenuTreeItem* pEntry = a_ppPath[a_iEntry];
  PGUIMenuDialog* pDialog = TNULL;
  const TINT32 iKind = a_iEntry == 0 ? PGUIMenuDialog::KIND_PREVIEW : (a_iEntry == 1 ? PGUIMenuDialog::KIND_CURRENT : PGUIMenuDialog::KIND_ANCESTOR);
  TGUIWidget* pPrototype = pEntry && pEntry->GetType() ? pEntry->GetType()->GetMenuPrototype(iKind) : TNULL;
  if (pPrototype && pEntry->HasChildren())
  {
    pDialog = AcquireDialog(pPrototype);
    pDialog->SetTree(this);
    pDialog->SetKind(iKind);
    // The next deeper entry is the one to mark in this menu. It is null when nothing is
    // highlighted, and the menu is then shown without a mark.
    PGUIMenuTreeItem* pDeeper = a_iEntry > 0 ? a_ppPath[a_iEntry - 1] : TNULL;
    if (iKind == PGUIMenuDialog::KIND_PREVIEW || !pDeeper)
      pDialog->ShowMenu(pEntry);
    else
      pDialog->ShowMenuWithHighlight(pDeeper);
    if (!pDialog->GetParent()) m_pScreen->AddChild(pDialog);
    if (iKind == PGUIMenuDialog::KIND_CURRENT) pDialog->Focus();
  }
  // Pushed even when null, so that positions in m_aMenus keep matching the path.
  m_aMenus.Push(pDialog);
}

void PGUIMenuTree::Rebuild()
{
  if (!m_pScreen || !m_pCurrentMenu) return;
  // Hover is off while dialogs come and go. The early return stands before this line, so each run
  // that turns it off also turns it on again.
  m_pScreen->SetHoverOnMove(TFALSE);
  PGUIMenuTreeItem* apPath[MAX_PATH_ENTRIES];
  const TINT32 iCount = BuildPath(apPath);
  // The focus may sit in a dialog about to be detached, so the screen takes it first;
  // ShowPathEntry then gives it to the current menu's dialog.
  m_pScreen->Focus();
  PutMenusAway();
  for (TINT32 i = iCount - 1; i >= 0; i--) ShowPathEntry(apPath, i);
  TINT32 iX = m_iOpenX, iY = m_iOpenY;
  for (TINT32 i = 0; i < m_aMenus.Size(); i++)
    if (m_aMenus[i]) m_aMenus[i]->Place(iX, iY);
  m_pScreen->SetHoverOnMove(TTRUE);
}

// Input while open

TBOOL PGUIMenuTree::OnButtonDown(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  if (!m_pScreen) return TFALSE;
  if (a_uiActions & TGUIScreen::ACTION_POINTER_PRIMARY)
  {
    // A press on the contents of a dialog goes on to the screen; one elsewhere asks to close and
    // is reported as handled.
    if (FindOpenDialog(m_pScreen->GetPointerWidget(), TTRUE)) return m_pScreen->RouteButtonDown(a_pEvent, a_uiActions);
    ThrowClose(TTRUE);
    return TTRUE;
  }
  if (a_uiActions & TGUIScreen::ACTION_POINTER_SECONDARY)
  {
    ThrowClose(TTRUE);
    return TTRUE;
  }
  if (a_uiActions & TGUIScreen::ACTION_BACK)
  {
    Back();
    return TTRUE;
  }
  // Other actions reach the screen only while the focus is on or in a dialog; otherwise the press
  // is swallowed with a true result.
  if (FindOpenDialog(m_pScreen->GetFocus(), TFALSE)) return m_pScreen->RouteButtonDown(a_pEvent, a_uiActions);
  return TTRUE;
}

TBOOL PGUIMenuTree::OnButtonRepeat(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  // Unlike presses, repeats, releases and axis moves are passed on wherever the pointer and the
  // focus are.
  return m_pScreen ? m_pScreen->RouteButtonRepeat(a_pEvent, a_uiActions) : TFALSE;
}

TBOOL PGUIMenuTree::OnButtonUp(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  return m_pScreen ? m_pScreen->RouteButtonUp(a_pEvent, a_uiActions) : TFALSE;
}

TBOOL PGUIMenuTree::OnAxisMoved(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  return m_pScreen ? m_pScreen->RouteAxisMoved(a_pEvent, a_uiActions) : TFALSE;
}

TBOOL PGUIMenuTree::OnPointerMoved(const InputEvent* a_pEvent, TUINT32)
{
  return m_pScreen ? m_pScreen->MovePointer(a_pEvent) : TFALSE;
}

void PGUIMenuTree::UpdatePointer()
{
  if (m_bBusy || !m_pScreen) return;
  TINT32 iX = 0, iY = 0;
  TGUIWidget* pWidget = m_pScreen->GetWidgetAt(m_pScreen->GetPointerX(), m_pScreen->GetPointerY(), iX, iY);
  if (!pWidget) return;
  PGUIMenuDialog* pDialog = FindOpenDialog(pWidget, TTRUE);
  if (!pDialog)
  {
    // Outside the dialogs the screen itself becomes the pointer widget, in place of the widget
    // found there.
    m_pScreen->UpdatePointerWidget(m_pScreen, m_pScreen->GetPointerX(), m_pScreen->GetPointerY());
    return;
  }
  m_pScreen->UpdatePointerWidget(pWidget, iX, iY);
  PGUIMenuTreeItem* pItem = pDialog->GetItemAtWidget(pWidget);
  // Skipping the current item ends the mutual calls between Highlight and UpdatePointer once the
  // entry under the pointer is highlighted.
  if (pItem && pItem != m_pCurrentItem && pItem->IsSelectable()) Highlight(pItem);
}
