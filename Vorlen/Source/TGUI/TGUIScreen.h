// The top of a widget tree: the widget that covers the display, holds the
// focus (with a modal stack that confines it), the pointer with its hover
// and capture, and turns input events into calls on the widgets. It draws
// the tree once per frame and the cursor over it.
#pragma once

#include "TGUI/TGUIInputManager.h"
#include "TGUI/TGUIScreenNode.h"
#include "TGUI/TGUIWidget.h"
#include "Vorlen/TArray.h"

namespace Vorlen {

class TGUIAudioContext;
class TGUIInputContext;
class TGUITextureSection;
class TGUIWindow;

class TGUIScreen : public TGUIWidget, public TGUIScreenNode
{
  TDECLARE_CLASS(TGUIScreen, TGUIWidget)

public:
  using TGUIWidget::operator new;
  using TGUIWidget::operator delete;

  static constexpr TINT32 MAX_INPUT_MANAGERS = 8;
  // The deepest chain the pointer transitions follow.
  static constexpr TINT32 MAX_CHAIN = 32;
  static constexpr TUINT32 ACTION_ACCEPT = 0x1;
  static constexpr TUINT32 ACTION_BACK = 0x2;
  static constexpr TUINT32 ACTION_UP = 0x200;
  static constexpr TUINT32 ACTION_RIGHT = 0x400;
  static constexpr TUINT32 ACTION_DOWN = 0x800;
  static constexpr TUINT32 ACTION_LEFT = 0x1000;
  static constexpr TUINT32 ACTION_DIRECTIONS = 0x1E00;
  static constexpr TUINT32 ACTION_POINTER_MOVE = 0x2000;
  static constexpr TUINT32 ACTION_POINTER_PRIMARY = 0x4000;
  static constexpr TUINT32 ACTION_POINTER_SECONDARY = 0x8000;
  static constexpr TUINT32 ACTION_POINTER_BUTTON = 0x10000;
  static constexpr TUINT16 NO_SOUND = 0xFFFF;

  // Records thrown by the focus-changed and pointer-changed emitters.
  struct Change
  {
    TGUIWidget* pOld;
    TGUIWidget* pNew;
  };
  typedef TBOOL (TGUIWidget::*t_PointerFunc)();

  TGUIScreen();
  ~TGUIScreen() override;
  TGUIScreen& operator=(const TGUIScreen&) = delete;

  // A screen is not read from or written to definition files.
  TBOOL InstallProperties(const PProperties*) override { return TFALSE; }
  TBOOL Serialise(PProperties*) override { return TFALSE; }
  TGUIWidgetClassInfo* GetWidgetClassInfo() const override { return ms_pScreenClassInfo; }
  t_SpecArray* GetPropertySpecs() const override { return ms_pScreenSpecs; }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_pSortedScreenSpecs; }
  TGUIWidget* Clone() const override { return new TGUIScreen(*this); }
  TGUIWidget* GetFocusTarget(TGUIWidget* a_pRequested) override { return a_pRequested; }
  TGUIWidget* OnWidgetAttached(TGUIWidget* a_pWidget) override;
  TGUIWidget* OnWidgetDetaching(TGUIWidget* a_pWidget) override;
  TGUIWidget* OnWidgetDetached(TGUIWidget* a_pWidget, TGUIWidget* a_pOldParent) override;
  // The widget handler, then the direction actions navigate.
  TBOOL OnButtonDown(const InputEvent* a_pEvent, TUINT32 a_uiActions) override;
  TBOOL OnButtonRepeat(const InputEvent* a_pEvent, TUINT32 a_uiActions) override;
  // A direction release is never offered to the widget handler.
  TBOOL OnButtonUp(const InputEvent* a_pEvent, TUINT32 a_uiActions) override;
  void Layout() override { LayoutChildren(); }
  void UpdateSize(TINT32, TINT32) override { SetSizeValid(TTRUE); }

  // Setup and access.
  void SetDisplayContext(TGUIDisplayContext* a_pContext) { m_pDisplayContext = a_pContext; }
  TGUIDisplayContext* GetDisplayContext() const { return m_pDisplayContext; }
  void SetAudioContext(TGUIAudioContext* a_pContext) { m_pAudioContext = a_pContext; }
  TGUIAudioContext* GetAudioContext() const { return m_pAudioContext; }
  // The old context hears SetScreen(null), the new one SetScreen(this).
  void SetInputContext(TGUIInputContext* a_pContext);
  TGUIInputContext* GetInputContext() const { return m_pInputContext; }
  TGUIWidget* GetFocus() const { return m_pFocus; }
  TGUIWindow* GetFocusWindow() const { return m_pFocusWindow; }
  TGUIWidget* GetCapture() const { return m_pCapture; }
  void GetPointerPosition(TINT32& a_rX, TINT32& a_rY) const
  {
    a_rX = m_iPointerX;
    a_rY = m_iPointerY;
  }
  TINT32 GetPointerX() const { return m_iPointerX; }
  TINT32 GetPointerY() const { return m_iPointerY; }
  TGenericEmitter& GetFrameEmitter() { return m_oFrameEmitter; }
  TGenericEmitter& GetFocusChangedEmitter() { return m_oFocusEmitter; }
  TGenericEmitter& GetPointerChangedEmitter() { return m_oPointerEmitter; }
  TBOOL IsCursorVisible() const { return m_uiCursorVisible != 0; }
  void SetCursor(TGUITextureSection* a_pCursor, TINT32 a_iHotSpotX, TINT32 a_iHotSpotY);
  void SetPointerSpeed(TFLOAT a_fSpeed) { m_fPointerSpeed = a_fSpeed; }
  // Mode 0 none, 1 doubles a move beyond the threshold, 2 doubles it twice.
  void SetAcceleration(TINT32 a_iThreshold, TINT32 a_iMode)
  {
    m_iAccelThreshold = a_iThreshold;
    m_iAccelMode = a_iMode;
  }
  TUINT16 GetNavigateSound() const { return m_uiNavigateSound; }
  TUINT16 GetNavigateFailSound() const { return m_uiNavigateFailSound; }
  TINT32 GetModalDepth() const { return m_aModal.Size() - 1; }

  // Input: the host's entry point, and the screen as input manager.
  TBOOL ProcessInputEvent(const InputEvent* a_pEvent);
  TBOOL RouteButtonDown(const InputEvent* a_pEvent, TUINT32 a_uiActions);
  TBOOL RouteButtonRepeat(const InputEvent* a_pEvent, TUINT32 a_uiActions);
  TBOOL RouteButtonUp(const InputEvent* a_pEvent, TUINT32 a_uiActions);
  TBOOL RouteAxisMoved(const InputEvent* a_pEvent, TUINT32 a_uiActions);
  TBOOL RoutePointerMoved(const InputEvent* a_pEvent, TUINT32) { return MovePointer(a_pEvent); }
  // Hit test at the pointer, then UpdatePointerWidget.
  void UpdatePointer();
  TBOOL MovePointer(const InputEvent* a_pEvent);
  // Clamped to the screen; false when the position did not change.
  TBOOL SetPointerPosition(TINT32 a_iX, TINT32 a_iY);
  TBOOL UpdatePointerWidget(TGUIWidget* a_pHit, TINT32 a_iLocalX, TINT32 a_iLocalY);
  TGUIWidget* GetPointerWidget();
  void SetHoverOnMove(TBOOL a_bHover);
  // Showing the cursor centres the pointer.
  TBOOL SetCursorVisible(TBOOL a_bVisible);
  // The top manager; pushes beyond the store leave the last one stored on top.
  TGUIInputManager* GetInputManager() const
  {
    return m_apInputManagers[m_iInputManager < MAX_INPUT_MANAGERS ? m_iInputManager : MAX_INPUT_MANAGERS - 1];
  }
  // The index rises by one and the manager is stored while the index is
  // below the store's size; entry 0 is the screen's own routing.
  void PushInputManager(TGUIInputManager* a_pManager);
  // Never below entry 0.
  void PopInputManager();
  // Every pushed manager, top first, is told the screen is going and
  // popped (the destructor does it too; owners whose widgets go first call
  // it before).
  void ReleaseInputManagers();
  TINT32 GetInputManagerIndex() const { return m_iInputManager; }
  // The enabled, visible widget under the point (the screen itself where no
  // child is), with the point in its own coordinates; null when none.
  TGUIWidget* GetWidgetAt(TINT32 a_iX, TINT32 a_iY, TINT32& a_rLocalX, TINT32& a_rLocalY);

  // Focus.
  void SetFocus(TGUIWidget* a_pTarget, TBOOL a_bDirected);
  // False without a focus window or a neighbour in the direction.
  TBOOL Navigate(TINT32 a_iDirection);
  void PushModal(TGUIWidget* a_pWidget);
  void RemoveModal(TGUIWidget* a_pWidget);
  void RemoveModalWithin(TGUIWidget* a_pWidget);
  TGUIWidget* GetModalTop() const { return m_aModal.Size() > 0 ? m_aModal[m_aModal.Size() - 1] : TNULL; }
  void SetCapture(TGUIWidget* a_pWidget) { m_pCapture = a_pWidget; }
  void ReleaseCapture(TGUIWidget* a_pWidget);
  void OnWidgetDeactivated(TGUIWidget* a_pWidget);
  void OnWidgetActivated(TGUIWidget*) {}

  // Drawing.
  void Render() { Render(static_cast<TGUIWidget*>(TNULL)); }
  void ContinueRender();
  void Render(TGUIWidget* a_pResumeFrom);
  using TGUIWidget::Render;

  // Pointer transitions. Both chains stop at 32 widgets.
  static TGUIWidget* FindCommonAncestor(TGUIWidget* a_pA, TGUIWidget* a_pB);
  static void TransitionPointer(TGUIWidget* a_pFrom, TGUIWidget* a_pTo, t_PointerFunc a_fLeave, t_PointerFunc a_fEnter);

  static TGUIWidgetClassInfo* GetScreenClassInfo() { return ms_pScreenClassInfo; }

protected:
  // Contexts, speed and cursor; focus, pointer and modal state start afresh.
  TGUIScreen(const TGUIScreen& a_rOther);

private:
  // Input manager 0: forwards to the screen's routing.
  class Router : public TGUIInputManager
  {
  public:
    explicit Router(TGUIScreen* a_pScreen) : m_pScreen(a_pScreen) {}
    TBOOL OnButtonDown(const InputEvent* a_pEvent, TUINT32 a_uiActions) override { return m_pScreen->RouteButtonDown(a_pEvent, a_uiActions); }
    TBOOL OnButtonRepeat(const InputEvent* a_pEvent, TUINT32 a_uiActions) override { return m_pScreen->RouteButtonRepeat(a_pEvent, a_uiActions); }
    TBOOL OnButtonUp(const InputEvent* a_pEvent, TUINT32 a_uiActions) override { return m_pScreen->RouteButtonUp(a_pEvent, a_uiActions); }
    TBOOL OnAxisMoved(const InputEvent* a_pEvent, TUINT32 a_uiActions) override { return m_pScreen->RouteAxisMoved(a_pEvent, a_uiActions); }
    TBOOL OnPointerMoved(const InputEvent* a_pEvent, TUINT32 a_uiActions) override { return m_pScreen->RoutePointerMoved(a_pEvent, a_uiActions); }
    void UpdatePointer() override { m_pScreen->UpdatePointer(); }

  private:
    TGUIScreen* m_pScreen;
  };

  typedef TBOOL (TGUIWidget::*t_HandlerFunc)(const InputEvent*, TUINT32);
  void Init();
  // The focus and its ancestors up to the screen, until one takes it.
  TBOOL RouteUpFocusChain(t_HandlerFunc a_fHandler, const InputEvent* a_pEvent, TUINT32 a_uiActions);
  // The widget handler, then navigation for a direction press.
  TBOOL NavigateOnPress(const InputEvent* a_pEvent, TUINT32 a_uiActions, TBOOL a_bStartRepeat);
  TGUIWidget* ResolveFocusTarget(TGUIWidget* a_pTarget, TBOOL a_bDirected);
  void MovePointerWidget(TGUIWidget* a_pNew);
  TBOOL IsWithin(const TGUIWidget* a_pWidget, const TGUIWidget* a_pTop) const { return a_pWidget && (a_pWidget == a_pTop || a_pTop->Contains(a_pWidget)); }
  void ThrowPointerChanged(TGUIWidget* a_pOld, TGUIWidget* a_pNew);
  TINT32 Accelerate(TINT32 a_iDelta) const;

  static t_SpecArray* ms_pScreenSpecs;
  static t_SpecArray* ms_pSortedScreenSpecs;
  static TGUIWidgetClassInfo* ms_pScreenClassInfo;

  TGenericEmitter m_oFocusEmitter;
  TGenericEmitter m_oPointerEmitter;
  TGenericEmitter m_oFrameEmitter;
  Router m_oRouter;
  TGUIDisplayContext* m_pDisplayContext;
  TGUIAudioContext* m_pAudioContext;
  TGUIInputContext* m_pInputContext;
  TINT32 m_iInputManager;
  TGUIInputManager* m_apInputManagers[MAX_INPUT_MANAGERS];
  TGUIWindow* m_pFocusWindow;
  TGUIWidget* m_pFocus;
  TGUIWidget* m_pCapture;
  TArray<TGUIWidget*> m_aModal;
  TGUIWidget* m_pPointerWidget;
  TUINT8 m_uiHoverCurrent;
  TUINT8 m_uiHoverOnMove;
  TINT32 m_iPointerX;
  TINT32 m_iPointerY;
  TFLOAT m_fPointerSpeed;
  TUINT16 m_uiNavigateSound;
  TUINT16 m_uiNavigateFailSound;
  TGUITextureSection* m_pCursor;
  TINT32 m_iHotSpotX;
  TINT32 m_iHotSpotY;
  TUINT8 m_uiCursorVisible;
  TGUIWidget* m_pRenderResume;
  TINT32 m_iAccelThreshold;
  TINT32 m_iAccelMode;
};

}  // namespace Vorlen
