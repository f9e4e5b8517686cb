// The screen's class, contexts, focus with its modal stack, the widget
// notifications and the frame's drawing.
#include "TGUI/TGUIScreen.h"

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIAudioContext.h"
#include "TGUI/TGUIDisplayContext.h"
#include "TGUI/TGUIInputContext.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUISoundFactory.h"
#include "TGUI/TGUITextureSection.h"
#include "TGUI/TGUIWidgetClassInfo.h"
#include "TGUI/TGUIWindow.h"

namespace Vorlen {

TDEFINE_CLASS_NOCREATE(TGUIScreen)
TDEFINE_CLASS_RECORD(TGUIScreen, TGUIWidget, 0, 1)

TGUIDeserialisable::t_SpecArray* TGUIScreen::ms_pScreenSpecs = TNULL;
// Both arrays are built in InitialiseClass and handed to the class info, but the screen class
// destroys them itself in DeinitialiseClass.
TGUIDeserialisable::t_SpecArray* TGUIScreen::ms_pSortedScreenSpecs = TNULL;
TGUIWidgetClassInfo* TGUIScreen::ms_pScreenClassInfo = TNULL;

// Registers the screen with the GUI manager. The widget class has to be initialised first, because
// its class info supplies the property specs and state variables that the screen's own info builds
// on.
void TGUIScreen::InitialiseClass()
{
  TClass::TryInitialize(&TGetClass(TGUIWidget));
  const TGUIWidgetClassInfo* pBase = TGUIWidget::GetClassInfo();
  CreatePropertySpecArrays(ms_pScreenSpecs, ms_pSortedScreenSpecs, pBase ? pBase->GetPropertySpecs() : TNULL);
  ms_pScreenClassInfo = new (std::nothrow) TGUIWidgetClassInfo;
  // If the class info can't be allocated, the spec arrays exist but the class stays unregistered.
  if (!ms_pScreenClassInfo) return;
  ms_pScreenClassInfo->SetTypeName(TPString8("TGUIScreen"));
  ms_pScreenClassInfo->SetDisplayName(TPString8("Screen"));
  if (pBase) ms_pScreenClassInfo->AddStateVars(pBase->GetStateVars());
  ms_pScreenClassInfo->SetPropertySpecs(ms_pScreenSpecs, ms_pSortedScreenSpecs);
  ms_pScreenClassInfo->SetConcrete(TFALSE);
  TGUIManager::RegisterWidgetClass(ms_pScreenClassInfo);
}

// Undoes InitialiseClass in reverse: the class info was given the spec arrays, so it is cleared
// and deleted before they are destroyed. A null info, left by a failed allocation, is allowed.
void TGUIScreen::DeinitialiseClass()
{
  if (ms_pScreenClassInfo) ms_pScreenClassInfo->Clear();
  delete ms_pScreenClassInfo;
  ms_pScreenClassInfo = TNULL;
  DestroyPropertySpecArrays(ms_pScreenSpecs, ms_pSortedScreenSpecs);
}

// The common start of both constructors; each overwrites some of these values afterwards. The
// emitters created here are destroyed in the destructor.
void TGUIScreen::Init()
{
  m_oFocusEmitter.Create(this);
  m_oPointerEmitter.Create(this);
  m_oFrameEmitter.Create(this);
  m_pDisplayContext = TNULL;
  m_pAudioContext = TNULL;
  m_pInputContext = TNULL;
  m_iInputManager = 0;
  for (TGUIInputManager*& rManager : m_apInputManagers) rManager = TNULL;
  // The screen's own router takes slot 0; the other slots stay empty.
  m_apInputManagers[0] = &m_oRouter;
  m_pFocusWindow = TNULL;
  m_pFocus = TNULL;
  m_pCapture = TNULL;
  // A null entry at index 0 marks the bottom of the modal stack. The removal loops stop at index
  // 1, so it stays, and a null top means that no widget is modal.
  m_aModal.Push(TNULL);
  // With no widget under the pointer, the screen itself stands in for it.
  m_pPointerWidget = this;
  m_uiHoverCurrent = 1;
  m_uiHoverOnMove = 1;
  m_iPointerX = 0;
  m_iPointerY = 0;
  m_fPointerSpeed = 1.0f;
  m_uiNavigateSound = NO_SOUND;
  m_uiNavigateFailSound = NO_SOUND;
  m_pCursor = TNULL;
  m_iHotSpotX = 0;
  m_iHotSpotY = 0;
  m_uiCursorVisible = 0;
  m_pRenderResume = TNULL;
  m_iAccelThreshold = 6;
  m_iAccelMode = 1;
}

TGUIScreen::TGUIScreen() : m_oRouter(this), m_aModal(4, 4)
{
  Init();
  SetFlags(STATE_ENABLED, STATE_ENABLED);
  SetFlags(STATE_VISIBLE, STATE_VISIBLE);
  // Without a sound factory the screen's sounds are none.
  TGUIManager* pManager = TGUIManager::GetSingleton();
  if (TGUISoundFactory* pSounds = pManager ? pManager->GetSoundFactory() : TNULL)
  {
    const TPString8 oClass("TGUIScreen");
    m_uiNavigateSound = pSounds->GetSoundID(PProperties::PPropertyName(oClass, TPString8("navigate")));
    m_uiNavigateFailSound = pSounds->GetSoundID(PProperties::PPropertyName(oClass, TPString8("navigate_fail")));
  }
}

// Copies settings and context pointers but no interaction state: focus and capture are null, the
// modal stack holds only its bottom entry, and the router is a new one for this screen.
TGUIScreen::TGUIScreen(const TGUIScreen& a_rOther) : TGUIWidget(a_rOther), TGUIScreenNode(), m_oRouter(this), m_aModal(4, 4)
{
  Init();
  m_pDisplayContext = a_rOther.m_pDisplayContext;
  m_pAudioContext = a_rOther.m_pAudioContext;
  // Only the pointer is copied. The input context isn't told about the new screen, so it goes on
  // naming the screen it had.
  m_pInputContext = a_rOther.m_pInputContext;
  m_fPointerSpeed = a_rOther.m_fPointerSpeed;
  m_pCursor = a_rOther.m_pCursor;
  m_uiCursorVisible = a_rOther.m_uiCursorVisible;
  m_uiNavigateSound = 0;
  m_uiNavigateFailSound = 0;
  m_uiHoverOnMove = 1;
  m_uiHoverCurrent = 0;
  m_iAccelThreshold = 0;
  m_iAccelMode = 0;
}

TGUIScreen::~TGUIScreen()
{
  ReleaseInputManagers();
  // Children go while the modal stack and the emitters still exist, as the handlers for leaving
  // widgets use both.
  DetachChildren();
  // A copied screen may hold a context that belongs to another screen, so the link is cut only if
  // it leads back here.
  if (m_pInputContext && m_pInputContext->GetScreen() == this) m_pInputContext->SetScreen(TNULL);
  m_aModal.FreeArray();
  m_oFocusEmitter.Destroy();
  m_oPointerEmitter.Destroy();
  m_oFrameEmitter.Destroy();
}

// The old context is released before the new one is linked. Passing the current context again
// therefore ends with it still naming this screen; the reverse order would cut the link.
void TGUIScreen::SetInputContext(TGUIInputContext* a_pContext)
{
  if (m_pInputContext) m_pInputContext->SetScreen(TNULL);
  m_pInputContext = a_pContext;
  if (m_pInputContext) m_pInputContext->SetScreen(this);
}

// The hot spot is the point of the image that lies on the pointer: with the pointer at (100, 80)
// and a hot spot of (4, 2), Render draws the image at (96, 78).
void TGUIScreen::SetCursor(TGUITextureSection* a_pCursor, TINT32 a_iHotSpotX, TINT32 a_iHotSpotY)
{
  m_pCursor = a_pCursor;
  m_iHotSpotX = a_iHotSpotX;
  m_iHotSpotY = a_iHotSpotY;
}

// Focus

TGUIWidget* TGUIScreen::ResolveFocusTarget(TGUIWidget* a_pTarget, TBOOL a_bDirected)
{
  // While a widget is modal, a target outside it is replaced by the modal widget, so focus can't
  // leave it by this step.
  TGUIWidget* pTop = GetModalTop();
  if (pTop && !IsWithin(a_pTarget, pTop)) a_pTarget = pTop;
  if (a_pTarget && a_pTarget != this)
  {
    // The parent may redirect the request to another widget, or to none. A window that can't take
    // the focus counts as none, which leads to the search below.
    if (TGUIWidget* pParent = a_pTarget->GetParent()) a_pTarget = pParent->GetFocusTarget(a_pTarget);
    if (a_pTarget && !a_pTarget->CanFocus() && a_pTarget->GetWindow() == a_pTarget) a_pTarget = TNULL;
  }
  if (!a_pTarget)
  {
    // Looks for a replacement among the screen's direct children, from the last to the first, and
    // skips the window that has the focus now. If none qualifies, the screen takes the focus.
    for (TGUIWidget* pChild = GetChildren().Tail(); pChild != GetChildren().End(); pChild = pChild->Prev())
      if (pChild != m_pFocusWindow && pChild->CanFocus() && pChild->IsEnabledAndVisible())
      {
        a_pTarget = pChild;
        break;
      }
    if (!a_pTarget) a_pTarget = this;
  }
  // A last check on whatever the steps above chose; a hidden, disabled or unfocusable widget gives
  // way to the screen.
  if (a_pTarget != this && (!a_pTarget->IsEnabledAndVisible() || !a_pTarget->CanFocus())) a_pTarget = this;
  // An undirected request for a window goes on to the widget that the window names as its initial
  // focus, while a directed one stays on the window.
  if (!a_bDirected && a_pTarget->IsA(&TGetClass(TGUIWindow))) a_pTarget = static_cast<TGUIWindow*>(a_pTarget)->GetInitialFocus();
  return a_pTarget;
}

// Moves the focus in a fixed order: resolve the target, tell the losing chain from the inside out,
// store the new focus, tell the gaining chain from the outside in, then inform the input context
// and the listeners. A resolved target that is null or already focused changes nothing.
void TGUIScreen::SetFocus(TGUIWidget* a_pTarget, TBOOL a_bDirected)
{
  TGUIWidget* pTarget = ResolveFocusTarget(a_pTarget, a_bDirected);
  if (!pTarget || pTarget == m_pFocus) return;
  TGUIWidget* pOld = m_pFocus;
  TGUIWidget* pCommon = this;
  if (pOld)
  {
    // Widgets above the meeting point of both chains hold the focus before and after, so they get
    // no calls. If it moves from one button to another in the same window, just the two buttons
    // are told, not the window.
    pCommon = FindCommonAncestor(pOld, pTarget);
    for (TGUIWidget* pWidget = pOld; pWidget && pWidget != pCommon; pWidget = pWidget->GetParent())
    {
      pWidget->SetFlags(STATE_FOCUSED, 0);
      pWidget->OnFocusLost(pTarget, pOld);
    }
  }
  // Set before the gain calls, so that OnFocusGained handlers already see the new focus and its
  // window.
  m_pFocus = pTarget;
  m_pFocusWindow = pTarget->GetWindow();
  // The gaining chain, outermost first; deeper trees stop at the list's end.
  TGUIWidget* apGain[MAX_CHAIN + 10];
  TINT32 iCount = 0;
  for (TGUIWidget* pWidget = pTarget; pWidget && iCount < MAX_CHAIN + 10; pWidget = pWidget->GetParent())
  {
    // The common ancestor is left out, since it kept the focus, except where it is the target
    // itself: then it is the one entry and does get the gain call.
    if (pWidget == pCommon && pWidget != pTarget) break;
    apGain[iCount++] = pWidget;
    if (pWidget == pCommon) break;
  }
  // The list was filled from the target upwards, so walking it backwards reaches the outermost
  // widget first.
  for (TINT32 i = iCount - 1; i >= 0; i--)
  {
    apGain[i]->SetFlags(STATE_FOCUSED, STATE_FOCUSED);
    apGain[i]->OnFocusGained(pTarget, pOld);
  }
  if (m_pInputContext) m_pInputContext->OnFocusChanged();
  Change oChange{pOld, pTarget};
  m_oFocusEmitter.Throw(&oChange);
}

// Asks the focus window for a neighbour in the given direction. TFALSE means that the focus had
// nowhere to go and no sound was played.
TBOOL TGUIScreen::Navigate(TINT32 a_iDirection)
{
  if (!m_pFocus || m_pFocus == this) return TFALSE;
  // A focus directly under the screen has no window to ask.
  if (!m_pFocusWindow) return TFALSE;
  TGUIWidget* pTarget = m_pFocusWindow->FindFocusableNeighbour(m_pFocus, a_iDirection);
  if (!pTarget || pTarget == m_pFocus) return TFALSE;
  if (m_pAudioContext) m_pAudioContext->PlaySound(m_uiNavigateSound);
  // A directed request, so that the focus lands on the neighbour found and not on some window's
  // initial focus.
  SetFocus(pTarget, TTRUE);
  return TTRUE;
}

// A widget that can't take the focus now is ignored. The push comes before SetFocus, because
// ResolveFocusTarget would otherwise pull the request back to the previous modal widget.
void TGUIScreen::PushModal(TGUIWidget* a_pWidget)
{
  if (!a_pWidget || !a_pWidget->CanFocus() || !a_pWidget->IsEnabledAndVisible()) return;
  m_aModal.Push(a_pWidget);
  SetFocus(a_pWidget, TFALSE);
}

namespace {

// Closes the gap and keeps the order: removing index 1 from null, A, B, C leaves null, B, C.
void ScreenRemoveModalAt(TArray<TGUIWidget*>& a_rStack, TINT32 a_iIndex)
{
  for (TINT32 i = a_iIndex; i + 1 < a_rStack.Size(); i++) a_rStack[i] = a_rStack[i + 1];
  a_rStack.Pop();
}

}  // namespace

// Removes just the topmost entry of the widget, so one that was pushed twice stays modal once. The
// focus is not moved here.
void TGUIScreen::RemoveModal(TGUIWidget* a_pWidget)
{
  for (TINT32 i = m_aModal.Size() - 1; i >= 1; i--)
    if (m_aModal[i] == a_pWidget)
    {
      ScreenRemoveModalAt(m_aModal, i);
      return;
    }
}

// Runs from the top down: a removal shifts down only entries that were already tested, so none is
// skipped.
void TGUIScreen::RemoveModalWithin(TGUIWidget* a_pWidget)
{
  for (TINT32 i = m_aModal.Size() - 1; i >= 1; i--)
    if (IsWithin(m_aModal[i], a_pWidget)) ScreenRemoveModalAt(m_aModal, i);
}

// Does nothing unless the given widget holds the capture.
void TGUIScreen::ReleaseCapture(TGUIWidget* a_pWidget)
{
  if (!a_pWidget || a_pWidget != m_pCapture) return;
  // The pointer widget may be out of date, so it is refreshed first; the enter calls below must go
  // to the widget that is really under the pointer.
  if (!m_uiHoverCurrent) UpdatePointer();
  TransitionPointer(a_pWidget->GetParent(), m_pPointerWidget, &TGUIWidget::OnPointerLeave, &TGUIWidget::OnPointerEnter);
  m_pCapture = TNULL;
}

// Widget notifications

void TGUIScreen::ThrowPointerChanged(TGUIWidget* a_pOld, TGUIWidget* a_pNew)
{
  Change oChange{a_pOld, a_pNew};
  m_oPointerEmitter.Throw(&oChange);
}

// The leave and enter calls run while m_pPointerWidget still names the old widget; listeners are
// told after it has changed. Reading the old widget first keeps it for that event.
void TGUIScreen::MovePointerWidget(TGUIWidget* a_pNew)
{
  TGUIWidget* pOld = m_pPointerWidget;
  TransitionPointer(pOld, a_pNew, &TGUIWidget::OnPointerLeave, &TGUIWidget::OnPointerEnter);
  m_pPointerWidget = a_pNew;
  ThrowPointerChanged(pOld, a_pNew);
}

TGUIWidget* TGUIScreen::OnWidgetAttached(TGUIWidget* a_pWidget)
{
  if (a_pWidget) a_pWidget->MarkAttached();
  return TGUIWidget::OnWidgetAttached(a_pWidget);
}

TGUIWidget* TGUIScreen::OnWidgetDetaching(TGUIWidget* a_pWidget)
{
  if (a_pWidget)
  {
    // Modal entries go first; otherwise ResolveFocusTarget would send the focus straight back into
    // the subtree that is leaving.
    RemoveModalWithin(a_pWidget);
    if (IsWithin(m_pFocus, a_pWidget)) SetFocus(a_pWidget->GetParent(), TFALSE);
    // The focus may not move out (a modal widget inside): it is dropped.
    if (IsWithin(m_pFocus, a_pWidget))
    {
      m_pFocus = TNULL;
      m_pFocusWindow = TNULL;
    }
    // Capture and pointer are moved out while the widget still has its parent, which the
    // transitions need as their way up the tree.
    if (IsWithin(m_pCapture, a_pWidget)) ReleaseCapture(m_pCapture);
    if (IsWithin(m_pPointerWidget, a_pWidget)) MovePointerWidget(a_pWidget->GetParent());
  }
  return TGUIWidget::OnWidgetDetaching(a_pWidget);
}

TGUIWidget* TGUIScreen::OnWidgetDetached(TGUIWidget* a_pWidget, TGUIWidget* a_pOldParent)
{
  if (a_pWidget && IsWithin(m_pPointerWidget, a_pWidget))
  {
    TINT32 iX = 0, iY = 0;
    // The subtree is already out, so the widget now under the last pointer position takes over;
    // only enabled and visible ones count. A miss gives the screen.
    TGUIWidget* pHit = HitTest(m_iPointerX, m_iPointerY, iX, iY, STATE_ENABLED | STATE_VISIBLE, STATE_ENABLED | STATE_VISIBLE);
    TGUIWidget* pOld = m_pPointerWidget;
    m_pPointerWidget = pHit ? pHit : this;
    ThrowPointerChanged(pOld, m_pPointerWidget);
    // Starts at the old parent, because the detached widget no longer leads up to this screen.
    TransitionPointer(a_pOldParent, m_pPointerWidget, &TGUIWidget::OnPointerLeave, &TGUIWidget::OnPointerEnter);
  }
  return TGUIWidget::OnWidgetDetached(a_pWidget, a_pOldParent);
}

// Moves modal state, focus and pointer out of a widget that stays in the tree. As in detaching,
// the modal entries have to go before the focus moves.
void TGUIScreen::OnWidgetDeactivated(TGUIWidget* a_pWidget)
{
  if (!a_pWidget) return;
  RemoveModalWithin(a_pWidget);
  if (IsWithin(m_pFocus, a_pWidget)) SetFocus(a_pWidget->GetParent(), TFALSE);
  // Without a parent there is nowhere to move the pointer to, so it stays where it is.
  if (IsWithin(m_pPointerWidget, a_pWidget) && a_pWidget->GetParent()) MovePointerWidget(a_pWidget->GetParent());
}

// Drawing

void TGUIScreen::Render(TGUIWidget* a_pResumeFrom)
{
  if (!(GetFlags() & STATE_VISIBLE) || !m_pDisplayContext) return;
  // Only a fresh frame pushes the region and announces its start with 0; a resumed one still has
  // its region from the first pass.
  if (!a_pResumeFrom)
  {
    m_pDisplayContext->PushRegion(0, 0, GetWidth(), GetHeight());
    m_oFrameEmitter.Throw(reinterpret_cast<void*>(uintptr_t(0)));
  }
  m_pRenderResume = RenderTree(m_pDisplayContext, a_pResumeFrom);
  // A widget returned by RenderTree means that drawing stopped there. The end event, the cursor
  // and PopRegion then wait for the pass that finishes, so each completed frame has one push and
  // one pop.
  if (m_pRenderResume) return;
  m_oFrameEmitter.Throw(reinterpret_cast<void*>(uintptr_t(1)));
  // Drawn after the tree, so the cursor lies over all widgets.
  if (m_pCursor && m_uiCursorVisible)
    m_pDisplayContext->DrawTextureSection(m_pCursor, TColor(0xFFFFFFFFu), m_iPointerX - m_iHotSpotX, m_iPointerY - m_iHotSpotY,
                                          m_pCursor->GetWidth(), m_pCursor->GetHeight(), 1, 1);
  m_pDisplayContext->PopRegion();
}

// Takes up an interrupted frame at the stored widget and does nothing once the last pass has
// finished. Call it again for as long as passes keep stopping early.
void TGUIScreen::ContinueRender()
{
  if (m_pRenderResume) Render(m_pRenderResume);
}

}  // namespace Vorlen
