// The screen's input routing: events by type to the current input manager,
// the focus chain, direction navigation, the pointer with its acceleration,
// hover and capture, and the pointer transitions.
#include "TGUI/TGUIActionMap.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIScreen.h"

namespace Vorlen {

// Looks up the action bits of the event's doodad and hands the event to the input manager on top
// of the stack. With entry 0 on top, that leads to the Route methods below, which climb the focus
// chain or move the pointer. A null event yields false. Without a GUI manager the action bits are
// 0, so no event counts as a pointer move and each is sorted by its type alone.
TBOOL TGUIScreen::ProcessInputEvent(const InputEvent* a_pEvent)
{
  if (!a_pEvent) return TFALSE;
  TGUIManager* pManager = TGUIManager::GetSingleton();
  const TUINT32 uiActions = pManager ? pManager->GetActionMap().GetActions(a_pEvent->GetDoodad()) : 0;
  TGUIInputManager* pInput = GetInputManager();
  // Tested before the event type, because a pointer move can arrive as a motion or a position, and
  // both would otherwise go to OnAxisMoved.
  if (uiActions & ACTION_POINTER_MOVE)
  {
    const TBOOL bResult = pInput->OnPointerMoved(a_pEvent, uiActions);
    // Runs after the move so that the hit test sees the new position; the result returned is still
    // that of the move.
    if (m_uiHoverOnMove) pInput->UpdatePointer();
    return bResult;
  }
  switch (a_pEvent->GetEventType())
  {
    case TInputInterface::EVENT_TYPE_DOWN: return pInput->OnButtonDown(a_pEvent, uiActions);
    case TInputInterface::EVENT_TYPE_UP: return pInput->OnButtonUp(a_pEvent, uiActions);
    case TInputInterface::EVENT_TYPE_REPEAT: return pInput->OnButtonRepeat(a_pEvent, uiActions);
    case TInputInterface::EVENT_TYPE_POSITION:
    case TInputInterface::EVENT_TYPE_MOTION: return pInput->OnAxisMoved(a_pEvent, uiActions);
    default: return TFALSE;
  }
}

// Calls the handler through a member pointer, so each widget's own override runs. The climb ends
// at the first handler that returns true, or after the screen has had its turn. Without a focus
// nothing is called and the result is false.
TBOOL TGUIScreen::RouteUpFocusChain(t_HandlerFunc a_fHandler, const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  for (TGUIWidget* pWidget = m_pFocus; pWidget; pWidget = pWidget->GetParent())
  {
    if ((pWidget->*a_fHandler)(a_pEvent, a_uiActions)) return TTRUE;
    if (pWidget == this) break;
  }
  return TFALSE;
}

TBOOL TGUIScreen::RouteButtonDown(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  if (a_uiActions & ACTION_POINTER_BUTTON)
  {
    // The press must focus the widget now under the pointer, so a stale hover is refreshed first.
    if (!m_uiHoverCurrent) UpdatePointer();
    SetFocus(m_pPointerWidget, TTRUE);
    // The press hit a widget, yet the focus ended on the screen. The press is consumed here, so
    // the screen's own button handler does not see it.
    if (m_pPointerWidget != this && m_pFocus == this) return TTRUE;
  }
  return RouteUpFocusChain(&TGUIWidget::OnButtonDown, a_pEvent, a_uiActions);
}

TBOOL TGUIScreen::RouteButtonRepeat(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  return RouteUpFocusChain(&TGUIWidget::OnButtonRepeat, a_pEvent, a_uiActions);
}

TBOOL TGUIScreen::RouteButtonUp(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  return RouteUpFocusChain(&TGUIWidget::OnButtonUp, a_pEvent, a_uiActions);
}

TBOOL TGUIScreen::RouteAxisMoved(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  return RouteUpFocusChain(&TGUIWidget::OnAxisMoved, a_pEvent, a_uiActions);
}

// The screen's own handlers: the end of every focus chain.

TBOOL TGUIScreen::NavigateOnPress(const InputEvent* a_pEvent, TUINT32 a_uiActions, TBOOL a_bStartRepeat)
{
  // With the screen itself focused there is no widget to navigate from, so the press stays
  // unhandled.
  if (!(a_uiActions & ACTION_DIRECTIONS) || !m_pFocus || m_pFocus == this) return TFALSE;
  // Requested on the first press only; OnButtonRepeat passes false, so a repeat does not start
  // another one.
  if (a_bStartRepeat && a_pEvent) a_pEvent->StartRepeat(0.5f, 0.25f);
  if (a_uiActions & ACTION_UP) return Navigate(DIRECTION_NORTH);
  if (a_uiActions & ACTION_RIGHT) return Navigate(DIRECTION_EAST);
  if (a_uiActions & ACTION_DOWN) return Navigate(DIRECTION_SOUTH);
  // Only ACTION_LEFT remains of the ACTION_DIRECTIONS mask. When several bits are set the order of
  // the tests decides: up with right goes north.
  return Navigate(DIRECTION_WEST);
}

TBOOL TGUIScreen::OnButtonDown(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  if (TGUIWidget::OnButtonDown(a_pEvent, a_uiActions)) return TTRUE;
  return NavigateOnPress(a_pEvent, a_uiActions, TTRUE);
}

TBOOL TGUIScreen::OnButtonRepeat(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  if (TGUIWidget::OnButtonRepeat(a_pEvent, a_uiActions)) return TTRUE;
  return NavigateOnPress(a_pEvent, a_uiActions, TFALSE);
}

TBOOL TGUIScreen::OnButtonUp(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  if (a_uiActions & ACTION_DIRECTIONS) return TFALSE;
  return TGUIWidget::OnButtonUp(a_pEvent, a_uiActions);
}

// Pointer

TINT32 TGUIScreen::Accelerate(TINT32 a_iDelta) const
{
  // Compares the size of the move without its sign; a move equal to the threshold is not beyond
  // it.
  const auto Beyond = [this](TINT32 a_iValue) { return (a_iValue < 0 ? -a_iValue : a_iValue) > m_iAccelThreshold; };
  if (Beyond(a_iDelta) && m_iAccelMode != 0) a_iDelta *= 2;
  // Tests the value already doubled. With threshold 4 and mode 2, a move of 5 becomes 10 and then
  // 20; mode 1 stops at 10, and a move of 4 stays 4 in either mode.
  if (Beyond(a_iDelta) && m_iAccelMode == 2) a_iDelta *= 2;
  return a_iDelta;
}

TBOOL TGUIScreen::MovePointer(const InputEvent* a_pEvent)
{
  if (!a_pEvent) return TFALSE;
  if (a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_MOTION)
  {
    const TINT32 iDX = Accelerate(a_pEvent->IsMagnitudeFloat() ? TINT32(a_pEvent->GetMagnitudeFloat(0)) : a_pEvent->GetMagnitudeInt(0));
    const TINT32 iDY = Accelerate(a_pEvent->IsMagnitudeFloat() ? TINT32(a_pEvent->GetMagnitudeFloat(1)) : a_pEvent->GetMagnitudeInt(1));
    // The cast drops the fraction after scaling and no remainder is kept: at speed 0.5 a move of 3
    // shifts the pointer by 1, and a move of 1 by 0.
    return SetPointerPosition(m_iPointerX + TINT32(TFLOAT(iDX) * m_fPointerSpeed), m_iPointerY + TINT32(TFLOAT(iDY) * m_fPointerSpeed));
  }
  if (a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_POSITION)
  {
    // Float magnitudes are added to the current position, while integer ones below replace it.
    // Neither goes through Accelerate.
    if (a_pEvent->IsMagnitudeFloat())
      return SetPointerPosition(m_iPointerX + TINT32(a_pEvent->GetMagnitudeFloat(0) * m_fPointerSpeed),
                                m_iPointerY + TINT32(a_pEvent->GetMagnitudeFloat(1) * m_fPointerSpeed));
    return SetPointerPosition(TINT32(TFLOAT(a_pEvent->GetMagnitudeInt(0)) * m_fPointerSpeed), TINT32(TFLOAT(a_pEvent->GetMagnitudeInt(1)) * m_fPointerSpeed));
  }
  return TFALSE;
}

TBOOL TGUIScreen::SetPointerPosition(TINT32 a_iX, TINT32 a_iY)
{
  // The last valid column is the width less one, so a width of 640 allows 0 to 639. A screen
  // without size pins the pointer to 0.
  const TINT32 iMaxX = GetWidth() > 0 ? GetWidth() - 1 : 0;
  const TINT32 iMaxY = GetHeight() > 0 ? GetHeight() - 1 : 0;
  const TINT32 iX = a_iX < 0 ? 0 : (a_iX > iMaxX ? iMaxX : a_iX);
  const TINT32 iY = a_iY < 0 ? 0 : (a_iY > iMaxY ? iMaxY : a_iY);
  // Compares the clamped values, so pushing on against an edge reports no change.
  if (iX == m_iPointerX && iY == m_iPointerY) return TFALSE;
  m_iPointerX = iX;
  m_iPointerY = iY;
  return TTRUE;
}

void TGUIScreen::UpdatePointer()
{
  TINT32 iX = 0, iY = 0;
  TGUIWidget* pHit = HitTest(m_iPointerX, m_iPointerY, iX, iY, STATE_ENABLED | STATE_VISIBLE, STATE_ENABLED | STATE_VISIBLE);
  UpdatePointerWidget(pHit ? pHit : this, iX, iY);
}

TBOOL TGUIScreen::UpdatePointerWidget(TGUIWidget* a_pHit, TINT32 a_iLocalX, TINT32 a_iLocalY)
{
  if (m_pCapture)
  {
    // While a capture is held, only the capturing widget hears enter and leave, and only when the
    // pointer crosses onto or off it. The hovered widget is still recorded and the change thrown
    // for the others.
    if (a_pHit != m_pPointerWidget)
    {
      TGUIWidget* pOld = m_pPointerWidget;
      if (a_pHit == m_pCapture)
        m_pCapture->OnPointerEnter();
      else if (pOld == m_pCapture)
        m_pCapture->OnPointerLeave();
      m_pPointerWidget = a_pHit;
      ThrowPointerChanged(pOld, a_pHit);
    }
    TINT32 iX = 0, iY = 0;
    // The capturing widget gets every move, even with the pointer outside it, so the point is
    // converted to its own coordinates instead of those of the hit.
    m_pCapture->ScreenToLocal(m_iPointerX, m_iPointerY, iX, iY);
    return m_pCapture->OnPointerMoved(iX, iY);
  }
  TGUIWidget* pTop = GetModalTop();
  // A hit outside the top modal widget counts as a hit on the screen, which keeps the widgets
  // behind it from being hovered.
  if (pTop && !(a_pHit && pTop->Contains(a_pHit))) a_pHit = this;
  if (a_pHit != m_pPointerWidget) MovePointerWidget(a_pHit);
  TINT32 iX = a_iLocalX, iY = a_iLocalY;
  for (TGUIWidget* pWidget = m_pPointerWidget; pWidget; pWidget = pWidget->GetParent())
  {
    if (pWidget->OnPointerMoved(iX, iY)) return TTRUE;
    // Adding the widget's position turns the point into its parent's coordinates: (3, 4) in a
    // widget at (10, 20) is (13, 24) in the parent.
    iX += pWidget->GetX();
    iY += pWidget->GetY();
  }
  return TFALSE;
}

void TGUIScreen::PushInputManager(TGUIInputManager* a_pManager)
{
  // Counted even when the store is full, so that pushes and pops stay paired. A push at index 7
  // gives 8 and stores nothing; the next pop returns to 7 and its manager.
  m_iInputManager++;
  if (TVERIFY(m_iInputManager < MAX_INPUT_MANAGERS)) m_apInputManagers[m_iInputManager] = a_pManager;
}

void TGUIScreen::PopInputManager()
{
  if (m_iInputManager > 0) m_iInputManager--;
}

void TGUIScreen::ReleaseInputManagers()
{
  while (m_iInputManager > 0)
  {
    const TINT32 iBefore = m_iInputManager;
    if (TGUIInputManager* pManager = GetInputManager()) pManager->ReleaseScreen(this);
    // A manager may pop itself inside ReleaseScreen. Popping only when the index is unchanged
    // avoids removing two entries, and still lets the loop end when the manager did not pop.
    if (m_iInputManager == iBefore) PopInputManager();
  }
}

TGUIWidget* TGUIScreen::GetWidgetAt(TINT32 a_iX, TINT32 a_iY, TINT32& a_rLocalX, TINT32& a_rLocalY)
{
  a_rLocalX = a_iX;
  a_rLocalY = a_iY;
  return HitTest(a_iX, a_iY, a_rLocalX, a_rLocalY, STATE_ENABLED | STATE_VISIBLE, STATE_ENABLED | STATE_VISIBLE);
}

TGUIWidget* TGUIScreen::GetPointerWidget()
{
  if (!m_uiHoverCurrent) UpdatePointer();
  return m_pPointerWidget;
}

void TGUIScreen::SetHoverOnMove(TBOOL a_bHover)
{
  m_uiHoverOnMove = a_bHover ? 1 : 0;
  // Brings the hover up to date at once, without waiting for the next move.
  if (a_bHover) UpdatePointer();
}

TBOOL TGUIScreen::SetCursorVisible(TBOOL a_bVisible)
{
  const TUINT8 uiVisible = a_bVisible ? 1 : 0;
  if (uiVisible == m_uiCursorVisible) return TTRUE;
  m_uiCursorVisible = uiVisible;
  if (!a_bVisible) return TTRUE;
  // Showing the cursor returns whether the pointer moved, so the result is false when it already
  // stood at the centre.
  return SetPointerPosition(GetWidth() / 2, GetHeight() / 2);
}

// Pointer transitions

namespace {

// Work area for one pair of ancestor chains, each stored from the widget upwards. It is a single
// static instance shared by all screens, and the next FindCommonAncestor overwrites it.
struct ScreenChains
{
  TGUIWidget* aA[TGUIScreen::MAX_CHAIN];
  TGUIWidget* aB[TGUIScreen::MAX_CHAIN];
  TINT32 iA = 0;
  TINT32 iB = 0;
};

ScreenChains& ScreenChainState()
{
  static ScreenChains s_oChains;
  return s_oChains;
}

// A chain deeper than the store keeps its first 32 widgets.
TINT32 ScreenFillChain(TGUIWidget** a_ppChain, TGUIWidget* a_pWidget)
{
  TINT32 iCount = 0;
  for (; a_pWidget && iCount < TGUIScreen::MAX_CHAIN; a_pWidget = a_pWidget->GetParent()) a_ppChain[iCount++] = a_pWidget;
  return iCount;
}

}  // namespace

// Fills both chains and strips their shared part from the root end. For a, p, root and b, p, root
// it returns p and leaves both counts at 1, covering just a and b. TransitionPointer relies on
// these leftover counts. Equal widgets leave both at 0, and widgets of separate trees give null.
TGUIWidget* TGUIScreen::FindCommonAncestor(TGUIWidget* a_pA, TGUIWidget* a_pB)
{
  ScreenChains& rChains = ScreenChainState();
  rChains.iA = rChains.iB = 0;
  if (a_pA == a_pB) return a_pA;
  rChains.iA = ScreenFillChain(rChains.aA, a_pA);
  rChains.iB = ScreenFillChain(rChains.aB, a_pB);
  TGUIWidget* pCommon = TNULL;
  while (rChains.iA > 0 && rChains.iB > 0 && rChains.aA[rChains.iA - 1] == rChains.aB[rChains.iB - 1])
  {
    pCommon = rChains.aA[--rChains.iA];
    rChains.iB--;
  }
  return pCommon;
}

void TGUIScreen::TransitionPointer(TGUIWidget* a_pFrom, TGUIWidget* a_pTo, t_PointerFunc a_fLeave, t_PointerFunc a_fEnter)
{
  if (a_pFrom == a_pTo) return;
  FindCommonAncestor(a_pFrom, a_pTo);
  ScreenChains& rChains = ScreenChainState();
  // Copies: a handler may start another transition.
  TGUIWidget* apLeave[MAX_CHAIN];
  TGUIWidget* apEnter[MAX_CHAIN];
  const TINT32 iLeave = rChains.iA;
  const TINT32 iEnter = rChains.iB;
  for (TINT32 i = 0; i < iLeave; i++) apLeave[i] = rChains.aA[i];
  for (TINT32 i = 0; i < iEnter; i++) apEnter[i] = rChains.aB[i];
  rChains.iA = 0;
  // Leaves run from the old widget outwards and enters from the outermost new ancestor inwards, so
  // a parent is entered before its child. The common ancestor hears neither. With a null start
  // there is nothing to leave, and the whole stored chain of the target is entered.
  for (TINT32 i = 0; i < iLeave; i++) (apLeave[i]->*a_fLeave)();
  for (TINT32 i = iEnter - 1; i >= 0; i--) (apEnter[i]->*a_fEnter)();
}

}  // namespace Vorlen
