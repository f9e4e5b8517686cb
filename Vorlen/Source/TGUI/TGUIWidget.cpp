/*
 * Implements the base node of the widget tree: linking children, passing state between widgets,
 * and default input handling. Attach and detach notices climb the parent chain, and the topmost
 * widget returns itself if no ancestor answers differently. State changes go through SetFlags,
 * which informs the screen, invalidates component data and hands changed bits to state slaves.
 * Input goes to the input emitter first; a button press not handled there is matched against the
 * widget's actions.
 */
#include "TGUI/TGUIWidget.h"

#include <new>

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIComponentData.h"
#include "TGUI/TGUIInputContext.h"
#include "TGUI/TGUILayoutManager.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIScreen.h"
#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUIWidgetClassInfo.h"
#include "TGUI/TGUIWindow.h"

namespace Vorlen {

TDEFINE_CLASS_NOCREATE(TGUIWidget)
TDEFINE_CLASS_RECORD(TGUIWidget, TGUIDeserialisable, 0, 1)
TDEFINE_FREELIST_ALLOCATOR(TGUIWidgetAction, 8)

TINT32 TGUIWidget::ms_iNumLive = 0;

TGUIWidget::TGUIWidget()
    : m_oInputEmitter(this),
      m_oRenderEmitter(this),
      m_pStyle(TNULL),
      m_uiNumParameters(0),
      m_uiNumComponentData(0),
      m_pParameterValues(TNULL),
      m_pComponentData(TNULL),
      m_pLayout(TNULL),
      m_pParent(TNULL),
      m_iX(0),
      m_iY(0),
      m_iWidth(0),
      m_iHeight(0),
      m_uiSizeModeX(SIZE_FREE),
      m_uiSizeModeY(SIZE_FREE),
      m_uiPlaceMode(PLACE_MANAGED),
      m_fAnimSync(0.0f),
      m_fAlpha(1.0f),
      m_uiLayoutValid(0),
      m_uiSizeValid(0),
      m_uiAttached(0),
      m_uiState(STATE_ENABLED | STATE_VISIBLE)
{
  // The copy constructor delegates to this one, so a copied widget is also counted once and the
  // destructor's decrement balances it.
  ms_iNumLive++;
}

TGUIWidget::TGUIWidget(const TGUIWidget& a_rOther) : TGUIWidget()
{
  m_oName = a_rOther.m_oName;
  m_iX = a_rOther.m_iX;
  m_iY = a_rOther.m_iY;
  m_iWidth = a_rOther.m_iWidth;
  m_iHeight = a_rOther.m_iHeight;
  m_uiSizeModeX = a_rOther.m_uiSizeModeX;
  m_uiSizeModeY = a_rOther.m_uiSizeModeY;
  m_uiPlaceMode = a_rOther.m_uiPlaceMode;
  m_fAnimSync = a_rOther.m_fAnimSync;
  m_fAlpha = a_rOther.m_fAlpha;
  m_uiState = a_rOther.m_uiState;
  // The delegated constructor leaves both counts at 0, so the copy loops below do nothing unless
  // the style has been set first. They stop at the smaller count, which keeps them inside both
  // arrays.
  SetStyle(a_rOther.m_pStyle);
  if (a_rOther.m_pLayout) SetLayout(a_rOther.m_pLayout->Clone());
  for (TINT32 i = 0; i < m_uiNumParameters && i < a_rOther.m_uiNumParameters; i++) m_pParameterValues[i] = a_rOther.m_pParameterValues[i];
  for (TINT32 i = 0; i < m_uiNumComponentData && i < a_rOther.m_uiNumComponentData; i++)
    m_pComponentData[i] = a_rOther.m_pComponentData[i];
  // The entries name the same slaves as the original's, not copies of them. They last until the
  // new widget gets a parent, because OnParentChanged empties the list.
  for (const StateSlave* pEntry = a_rOther.m_oStateSlaves.Begin(); pEntry != a_rOther.m_oStateSlaves.End(); pEntry = pEntry->Next())
    AddStateSlave(pEntry->pSlave, pEntry->uiMask);
  for (const TGUIWidgetAction* pAction = a_rOther.m_oActions.Begin(); pAction != a_rOther.m_oActions.End(); pAction = pAction->Next())
    AddAction(pAction->iDoodad, pAction->iActionValue, 0);
  for (const TGUIWidget* pChild = a_rOther.m_oChildren.Begin(); pChild != a_rOther.m_oChildren.End(); pChild = pChild->Next())
    if (TGUIWidget* pCopy = pChild->Clone()) AppendChild(pCopy);
}

TGUIWidget::~TGUIWidget()
{
  ms_iNumLive--;
  // Leaving the parent comes first, while children, style and layout still exist, because the
  // detach notices hand this widget to its ancestors. This also empties the slave list through
  // OnParentChanged; the loop below serves a widget without a parent.
  if (m_pParent) m_pParent->RemoveChild(this);
  while (!m_oStateSlaves.IsEmpty()) delete m_oStateSlaves.Remove(m_oStateSlaves.Head());
  while (!m_oActions.IsEmpty()) delete m_oActions.Remove(m_oActions.Head());
  DeleteChildren();
  FreeStyleParameters();
  InvalidateComponentData(TFALSE);
  FreeComponentData();
  SetLayout(TNULL);
  m_pStyle = TNULL;
}

// Tree

void TGUIWidget::LinkChild(TGUIWidget* a_pChild, TGUIWidget* a_pBefore)
{
  // A null sibling means the tail, which is how MoveChild and SetChildPosition ask for the last
  // place.
  if (a_pBefore)
    m_oChildren.InsertBefore(a_pBefore, a_pChild);
  else
    m_oChildren.InsertTail(a_pChild);
}

// Clears the whole subtree, children first. Going through SetFlags means that slaves following
// STATE_FOCUSED lose the bit too.
void TGUIWidget::ClearFocusFlags(TGUIWidget* a_pWidget)
{
  for (TGUIWidget* pChild = a_pWidget->m_oChildren.Begin(); pChild != a_pWidget->m_oChildren.End(); pChild = pChild->Next()) ClearFocusFlags(pChild);
  a_pWidget->SetFlags(STATE_FOCUSED, 0);
}

void TGUIWidget::AddChild(TGUIWidget* a_pChild, TBOOL a_bAtHead)
{
  // A widget that is already linked is refused, not moved, so the caller must first remove it from
  // its old parent.
  if (!a_pChild || a_pChild->IsLinked()) return;
  if (a_bAtHead)
    m_oChildren.InsertHead(a_pChild);
  else
    m_oChildren.InsertTail(a_pChild);
  // Linking and setting the parent come before the notice, so an ancestor that handles it finds
  // the child in place.
  a_pChild->m_pParent = this;
  a_pChild->OnParentChanged(this);
  ClearFocusFlags(a_pChild);
}

// Differs from AddChild at the tail in leaving STATE_FOCUSED as it is throughout the added
// subtree.
void TGUIWidget::AppendChild(TGUIWidget* a_pChild)
{
  if (!a_pChild || a_pChild->IsLinked()) return;
  m_oChildren.InsertTail(a_pChild);
  a_pChild->m_pParent = this;
  a_pChild->OnParentChanged(this);
}

void TGUIWidget::InsertChildBefore(TGUIWidget* a_pChild, TGUIWidget* a_pSibling)
{
  if (!a_pChild || a_pChild->IsLinked() || !a_pSibling || a_pSibling->m_pParent != this) return;
  LinkChild(a_pChild, a_pSibling);
  a_pChild->m_pParent = this;
  a_pChild->OnParentChanged(this);
  ClearFocusFlags(a_pChild);
}

// Ancestors hear OnWidgetDetaching while the child is still linked, and OnWidgetDetached once it
// is free. The second notice carries the old parent because the child no longer knows it. The
// child is not deleted, so the caller becomes responsible for it.
void TGUIWidget::RemoveChild(TGUIWidget* a_pChild)
{
  if (!a_pChild || a_pChild->m_pParent != this) return;
  OnWidgetDetaching(a_pChild);
  m_oChildren.Remove(a_pChild);
  a_pChild->m_pParent = TNULL;
  a_pChild->OnParentChanged(TNULL);
  OnWidgetDetached(a_pChild, this);
}

void TGUIWidget::DetachChildren()
{
  while (!m_oChildren.IsEmpty()) RemoveChild(m_oChildren.Head());
}

void TGUIWidget::DeleteChildren()
{
  while (!m_oChildren.IsEmpty())
  {
    // The head is fetched afresh each round, since the notices may change the list. Unlinking
    // before Delete means that a destructor run there finds no parent and sends no second pair of
    // notices.
    TGUIWidget* pChild = m_oChildren.Head();
    RemoveChild(pChild);
    pChild->Delete();
  }
}

TGUIWidget* TGUIWidget::GetChild(TINT32 a_iIndex) const
{
  if (a_iIndex < 0) return TNULL;
  for (TGUIWidget* pChild = m_oChildren.Begin(); pChild != m_oChildren.End(); pChild = pChild->Next())
    if (a_iIndex-- == 0) return pChild;
  return TNULL;
}

TINT32 TGUIWidget::GetChildCount() const
{
  TINT32 iCount = 0;
  for (const TGUIWidget* pChild = m_oChildren.Begin(); pChild != m_oChildren.End(); pChild = pChild->Next()) iCount++;
  return iCount;
}

// Searches depth first in list order: a match deep inside the first child wins over a direct child
// further along. The widget's own name is not tested.
TGUIWidget* TGUIWidget::FindChild(const TPString8& a_rName) const
{
  for (TGUIWidget* pChild = m_oChildren.Begin(); pChild != m_oChildren.End(); pChild = pChild->Next())
  {
    if (pChild->m_oName == a_rName) return pChild;
    if (TGUIWidget* pFound = pChild->FindChild(a_rName)) return pFound;
  }
  return TNULL;
}

TGUIWidget* TGUIWidget::FindChild(const char* a_szName) const
{
  return FindChild(TPString8(a_szName ? a_szName : ""));
}

// The filter acts differently by level. If it rejects the starting widget, nothing is visited and
// no callback runs. In VisitChildren it only decides whether to go deeper, so a rejected
// descendant still gets both callbacks, the first of them before the filter is asked.
void TGUIWidget::ForEachWidget(t_VisitFunc a_fPre, t_VisitFunc a_fPost, t_FilterFunc a_fFilter, void* a_pUserData)
{
  if (a_fFilter && !a_fFilter(this, a_pUserData)) return;
  if (a_fPre) a_fPre(this, a_pUserData);
  VisitChildren(a_fPre, a_fPost, a_fFilter, a_pUserData);
  if (a_fPost) a_fPost(this, a_pUserData);
}

void TGUIWidget::VisitChildren(t_VisitFunc a_fPre, t_VisitFunc a_fPost, t_FilterFunc a_fFilter, void* a_pUserData)
{
  TGUIWidget* pChild = m_oChildren.Begin();
  while (pChild != m_oChildren.End())
  {
    // Read before the callbacks so that one may unlink this child; the walk still relies on the
    // next sibling staying linked.
    TGUIWidget* pNext = pChild->Next();
    if (a_fPre) a_fPre(pChild, a_pUserData);
    if (!a_fFilter || a_fFilter(pChild, a_pUserData)) pChild->VisitChildren(a_fPre, a_fPost, a_fFilter, a_pUserData);
    if (a_fPost) a_fPost(pChild, a_pUserData);
    pChild = pNext;
  }
}

TBOOL TGUIWidget::HasAncestor(const TGUIWidget* a_pWidget) const
{
  if (!a_pWidget) return TFALSE;
  for (const TGUIWidget* pWidget = m_pParent; pWidget; pWidget = pWidget->m_pParent)
    if (pWidget == a_pWidget) return TTRUE;
  return TFALSE;
}

// The search starts at the widget itself, so a screen finds itself. A tree not under a screen
// gives TNULL, which callers must test for.
TGUIScreen* TGUIWidget::GetScreen() const
{
  for (const TGUIWidget* pWidget = this; pWidget; pWidget = pWidget->m_pParent)
    if (pWidget->IsA(&TGetClass(TGUIScreen))) return static_cast<TGUIScreen*>(const_cast<TGUIWidget*>(pWidget));
  return TNULL;
}

TGUIWindow* TGUIWidget::GetWindow() const
{
  for (const TGUIWidget* pWidget = this; pWidget; pWidget = pWidget->m_pParent)
    if (pWidget->IsA(&TGetClass(TGUIWindow))) return static_cast<TGUIWindow*>(const_cast<TGUIWidget*>(pWidget));
  return TNULL;
}

// Falls back to the starting widget when nothing up the chain is a focus group, so the result is
// never null.
TGUIWidget* TGUIWidget::FindFocusGroup()
{
  for (TGUIWidget* pWidget = this; pWidget; pWidget = pWidget->m_pParent)
    if (pWidget->IsFocusGroup()) return pWidget;
  return this;
}

void TGUIWidget::MoveChild(TGUIWidget* a_pChild, TINT32 a_iDelta)
{
  if (!a_pChild || a_pChild->m_pParent != this || a_iDelta == 0) return;
  // pBefore becomes the sibling to stand in front of. In A B C, moving A by 1 starts at B and
  // steps to C, giving B A C; moving C by -1 steps to B, giving A C B. Steps stop at either end,
  // so a large delta means last or first.
  TGUIWidget* pBefore = a_pChild->Next();
  if (a_iDelta > 0)
  {
    for (; a_iDelta > 0 && pBefore != m_oChildren.End(); a_iDelta--) pBefore = pBefore->Next();
  }
  else
  {
    pBefore = a_pChild;
    for (; a_iDelta < 0 && pBefore != m_oChildren.Begin(); a_iDelta++) pBefore = pBefore->Prev();
  }
  if (pBefore == a_pChild || pBefore == a_pChild->Next()) return;
  m_oChildren.Remove(a_pChild);
  LinkChild(a_pChild, pBefore == m_oChildren.End() ? TNULL : pBefore);
}

void TGUIWidget::SetChildPosition(TGUIWidget* a_pChild, TINT32 a_iPosition)
{
  if (!a_pChild || a_pChild->m_pParent != this) return;
  // The child is taken out first, so positions count the remaining siblings: in A B C, moving A to
  // 1 gives B A C. A position past the end finds no sibling and means last. So do -1 and -2, while
  // -3 lands in front of the last remaining sibling. The parent stays the same, so no notices are
  // sent.
  m_oChildren.Remove(a_pChild);
  if (a_iPosition == 0)
  {
    m_oChildren.InsertHead(a_pChild);
    return;
  }
  TGUIWidget* pBefore = TNULL;
  if (a_iPosition > 0)
    pBefore = GetChild(a_iPosition);
  else
  {
    // Steps back from the end one child per unit below -2.
    pBefore = TNULL;
    for (TINT32 i = -2; i > a_iPosition; i--)
    {
      TGUIWidget* pPrev = pBefore ? pBefore->Prev() : (m_oChildren.IsEmpty() ? TNULL : m_oChildren.Tail());
      if (!pPrev || pPrev == m_oChildren.End()) break;
      pBefore = pPrev;
    }
  }
  LinkChild(a_pChild, pBefore);
}

void TGUIWidget::SetPositionInParent(TINT32 a_iPosition)
{
  if (m_pParent) m_pParent->SetChildPosition(this, a_iPosition);
}

void TGUIWidget::MoveUp()
{
  // Up is towards the end of the child list, hence the positive step.
  if (m_pParent) m_pParent->MoveChild(this, 1);
}

void TGUIWidget::MoveDown()
{
  if (m_pParent) m_pParent->MoveChild(this, -1);
}

// Notifications up the parent chain

TGUIWidget* TGUIWidget::GetFocusTarget(TGUIWidget* a_pRequested)
{
  // The base version only passes the question on, so TNULL comes back when nobody up the chain
  // answers.
  return m_pParent ? m_pParent->GetFocusTarget(a_pRequested) : TNULL;
}

TGUIWidget* TGUIWidget::OnWidgetAttached(TGUIWidget* a_pWidget)
{
  return m_pParent ? m_pParent->OnWidgetAttached(a_pWidget) : this;
}

TGUIWidget* TGUIWidget::OnWidgetDetaching(TGUIWidget* a_pWidget)
{
  return m_pParent ? m_pParent->OnWidgetDetaching(a_pWidget) : this;
}

TGUIWidget* TGUIWidget::OnWidgetDetached(TGUIWidget* a_pWidget, TGUIWidget* a_pOldParent)
{
  return m_pParent ? m_pParent->OnWidgetDetached(a_pWidget, a_pOldParent) : this;
}

// Any change of parent, including removal, drops the slave entries, so they have to be added after
// the widget is attached.
void TGUIWidget::OnParentChanged(TGUIWidget* a_pNewParent)
{
  while (!m_oStateSlaves.IsEmpty()) delete m_oStateSlaves.Remove(m_oStateSlaves.Head());
  if (a_pNewParent) a_pNewParent->OnWidgetAttached(this);
}

void TGUIWidget::MarkAttached()
{
  m_uiAttached = 1;
  for (TGUIWidget* pChild = m_oChildren.Begin(); pChild != m_oChildren.End(); pChild = pChild->Next()) pChild->MarkAttached();
}

void TGUIWidget::OnFocusLost(TGUIWidget*, TGUIWidget*)
{
  if (TGUIScreen* pScreen = GetScreen()) pScreen->RemoveModal(this);
}

// State

void TGUIWidget::SetFlags(TUINT32 a_uiMask, TUINT32 a_uiValue)
{
  constexpr TUINT32 uiActive = STATE_ENABLED | STATE_VISIBLE;
  const TUINT32 uiOld = m_uiState;
  // Bits outside the mask keep their value: old 0101, mask 0011 and value 0010 give 0110, with
  // 0011 changed.
  const TUINT32 uiNew = (uiOld & ~a_uiMask) | (a_uiMask & a_uiValue);
  const TUINT32 uiChanged = uiOld ^ uiNew;
  // Stored before any notice goes out, so the screen and the slaves see the new state if they look
  // back at this widget.
  m_uiState = uiNew;
  // The two directions are not symmetric. Losing either of the widget's own bits is reported
  // whatever its ancestors' state, but activation is reported only if the whole parent chain is
  // enabled and visible as well.
  if ((uiOld & uiActive) == uiActive && (uiNew & uiActive) != uiActive)
  {
    if (TGUIScreen* pScreen = GetScreen()) pScreen->OnWidgetDeactivated(this);
  }
  else if ((uiOld & uiActive) != uiActive && (uiNew & uiActive) == uiActive && IsEnabledAndVisible())
  {
    if (TGUIScreen* pScreen = GetScreen()) pScreen->OnWidgetActivated(this);
  }
  if (uiChanged == 0) return;
  InvalidateComponentData(TFALSE);
  for (StateSlave* pEntry = m_oStateSlaves.Begin(); pEntry != m_oStateSlaves.End();)
  {
    // Read in advance, because the calls below may lead to this entry being removed.
    StateSlave* pNext = pEntry->Next();
    TGUIWidget* pSlave = pEntry->pSlave;
    // Passes on only bits that the entry follows, that have just changed and in which the slave
    // differs. The last test ends cycles: if two widgets are slaves of each other, the second
    // finds the first already in the new state and sends nothing back.
    const TUINT32 uiBits = pEntry->uiMask & uiChanged & (pSlave->m_uiState ^ uiNew);
    if (uiBits != 0)
    {
      pSlave->SetFlags(uiBits, uiNew & uiBits);
      pSlave->OnMasterStateChanged(this, uiBits);
    }
    pEntry = pNext;
  }
}

TBOOL TGUIWidget::IsEnabledAndVisible() const
{
  for (const TGUIWidget* pWidget = this; pWidget; pWidget = pWidget->m_pParent)
    if ((pWidget->m_uiState & (STATE_ENABLED | STATE_VISIBLE)) != (STATE_ENABLED | STATE_VISIBLE)) return TFALSE;
  return TTRUE;
}

void TGUIWidget::Focus()
{
  if (TGUIScreen* pScreen = GetScreen()) pScreen->SetFocus(this, TFALSE);
}

// Keeps one entry per slave and merges masks, so 1 and then 4 gives 5. The slave's current state
// is not adjusted here; it follows from the next change on.
void TGUIWidget::AddStateSlave(TGUIWidget* a_pSlave, TUINT32 a_uiMask)
{
  if (!a_pSlave) return;
  for (StateSlave* pEntry = m_oStateSlaves.Begin(); pEntry != m_oStateSlaves.End(); pEntry = pEntry->Next())
    if (pEntry->pSlave == a_pSlave)
    {
      pEntry->uiMask |= a_uiMask;
      return;
    }
  m_oStateSlaves.InsertTail(new StateSlave(a_pSlave, a_uiMask));
}

void TGUIWidget::RemoveStateSlave(TGUIWidget* a_pSlave, TUINT32 a_uiMask)
{
  for (StateSlave* pEntry = m_oStateSlaves.Begin(); pEntry != m_oStateSlaves.End(); pEntry = pEntry->Next())
    if (pEntry->pSlave == a_pSlave)
    {
      pEntry->uiMask &= ~a_uiMask;
      // Returning straight after the deletion matters, since the loop would otherwise step on from
      // a freed entry.
      if (pEntry->uiMask == 0) delete m_oStateSlaves.Remove(pEntry);
      return;
    }
}

TUINT32 TGUIWidget::GetStateSlaveMask(const TGUIWidget* a_pSlave) const
{
  for (const StateSlave* pEntry = m_oStateSlaves.Begin(); pEntry != m_oStateSlaves.End(); pEntry = pEntry->Next())
    if (pEntry->pSlave == a_pSlave) return pEntry->uiMask;
  return 0;
}

// SetFlags dereferences the slave of each entry it walks, so no entry may outlive its slave. This
// drops the entries for a whole subtree at once.
void TGUIWidget::DropStateSlavesWithin(const TGUIWidget* a_pWidget)
{
  for (StateSlave* pEntry = m_oStateSlaves.Begin(); pEntry != m_oStateSlaves.End();)
  {
    StateSlave* pNext = pEntry->Next();
    if (pEntry->pSlave == a_pWidget || a_pWidget->Contains(pEntry->pSlave)) delete m_oStateSlaves.Remove(pEntry);
    pEntry = pNext;
  }
}

// Keeps one action per doodad. A repeated call changes the value of the existing action and
// returns it, so listeners on its emitter stay connected; a_iParameter counts only for a new
// action.
TGUIWidgetAction* TGUIWidget::AddAction(TINT32 a_iDoodad, TINT32 a_iActionValue, TINT32 a_iParameter)
{
  for (TGUIWidgetAction* pAction = m_oActions.Begin(); pAction != m_oActions.End(); pAction = pAction->Next())
    if (pAction->iDoodad == a_iDoodad)
    {
      pAction->iActionValue = a_iActionValue;
      return pAction;
    }
  TGUIWidgetAction* pAction = new TGUIWidgetAction(a_iDoodad, a_iActionValue, a_iParameter);
  if (pAction) m_oActions.InsertTail(pAction);
  return pAction;
}

// Input defaults

TBOOL TGUIWidget::InputHandled(const InputEvent* a_pEvent, TINT32 a_iCharacter)
{
  // The record lives on the stack, so listeners may use it only during the Throw. One of them
  // claims the input by setting bHandled.
  TGUIWidgetInputRecord oRecord{a_pEvent, a_iCharacter, TFALSE};
  m_oInputEmitter.Throw(&oRecord);
  return oRecord.bHandled;
}

TBOOL TGUIWidget::OnButtonDown(const InputEvent* a_pEvent, TUINT32)
{
  // Listeners come before actions and can keep them from running. They are also called for a null
  // event, which is turned away only afterwards.
  if (InputHandled(a_pEvent, 0)) return TTRUE;
  if (!a_pEvent) return TFALSE;
  for (TGUIWidgetAction* pAction = m_oActions.Begin(); pAction != m_oActions.End(); pAction = pAction->Next())
  {
    if (pAction->iDoodad != a_pEvent->GetDoodad()) continue;
    if (pAction->uiEnabled && pAction->iActionValue != 0)
    {
      TGUIScreen* pScreen = GetScreen();
      if (TGUIInputContext* pContext = pScreen ? pScreen->GetInputContext() : TNULL) pContext->OnWidgetAction(this, pAction);
      pAction->oEmitter.Throw(this);
    }
    // A matching action consumes the press even when it is disabled or its value is 0. AddAction
    // keeps doodads unique, so no later match is missed.
    return TTRUE;
  }
  return TFALSE;
}

// Repeats reach the listeners alone; actions run on the initial press, not while the button is
// held.
TBOOL TGUIWidget::OnButtonRepeat(const InputEvent* a_pEvent, TUINT32)
{
  return InputHandled(a_pEvent, 0);
}

TBOOL TGUIWidget::OnButtonUp(const InputEvent* a_pEvent, TUINT32)
{
  return InputHandled(a_pEvent, 0);
}

TBOOL TGUIWidget::OnCharacter(TINT32 a_iCharacter)
{
  // A null event tells listeners that the character is what counts; button and axis input pass 0
  // for it instead.
  return InputHandled(TNULL, a_iCharacter);
}

TBOOL TGUIWidget::OnAxisMoved(const InputEvent* a_pEvent, TUINT32)
{
  return InputHandled(a_pEvent, 0);
}

TBOOL TGUIWidget::OnPointerEnter()
{
  // Using SetFlags lets slaves that follow STATE_ROLLOVER light up too. The TFALSE result leaves
  // the pointer event unclaimed.
  SetFlags(STATE_ROLLOVER, STATE_ROLLOVER);
  return TFALSE;
}

TBOOL TGUIWidget::OnPointerLeave()
{
  SetFlags(STATE_ROLLOVER, 0);
  return TFALSE;
}

}  // namespace Vorlen
