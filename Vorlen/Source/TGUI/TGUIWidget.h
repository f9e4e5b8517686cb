// The base of everything the data-driven GUI shows: a node of a tree of
// widgets. A widget owns its children (list order = drawing order, the
// last on top), keeps a rectangle in its parent's coordinates, state bits,
// an optional style with one value per style parameter and one component
// record per component slot, an optional layout manager, state slaves
// (widgets whose bits follow its own under a mask) and key bindings.
// Widgets take their memory through the GUI memory.
#pragma once

#include "Input/TInputInterface.h"
#include "TGUI/TGUIDeserialisable.h"
#include "TGUI/TGUIMemory.h"
#include "Vorlen/TFreeList.h"
#include "Vorlen/TGenericEmitter.h"
#include "Vorlen/TNodeList.h"

namespace Vorlen {

class TGUIComponentData;
class TGUIDisplayContext;
class TGUILayoutManager;
class TGUIScreen;
class TGUIStyle;
class TGUIStyleParameterInfo;
class TGUIWidgetClassInfo;
class TGUIWindow;

// A key binding of a widget: it fires on a press of its doodad when it is
// enabled and its action value is not 0.
struct TGUIWidgetAction : public TNodeList<TGUIWidgetAction>::TNode
{
  TDECLARE_FREELIST_ALLOCATOR(TGUIWidgetAction)

public:
  TGUIWidgetAction(TINT32 a_iDoodad, TINT32 a_iActionValue, TINT32 a_iParameter)
      : oEmitter(this), iDoodad(a_iDoodad), iActionValue(a_iActionValue), iParameter(a_iParameter), uiEnabled(1)
  {
  }
  virtual ~TGUIWidgetAction() = default;

  // Thrown with the widget when the binding fires.
  TGenericEmitter oEmitter;
  TINT32 iDoodad;
  TINT32 iActionValue;
  TINT32 iParameter;
  TUINT8 uiEnabled;
};

// What the input handlers throw: the event (or the character) and whether
// a listener took it.
struct TGUIWidgetInputRecord
{
  const TInputInterface::InputEvent* pEvent;
  TINT32 iCharacter;
  TBOOL bHandled;
};

class TGUIWidget : public TGUIDeserialisable, public TNodeList<TGUIWidget>::TNode, public TGUIMemory
{
  TDECLARE_CLASS(TGUIWidget, TGUIDeserialisable)

public:
  using TGUIMemory::operator new;
  using TGUIMemory::operator delete;
  typedef TInputInterface::InputEvent InputEvent;

  static constexpr TUINT32 STATE_ENABLED = 1;
  static constexpr TUINT32 STATE_FOCUSED = 2;
  static constexpr TUINT32 STATE_VISIBLE = 4;
  static constexpr TUINT32 STATE_ROLLOVER = 8;
  static constexpr TUINT32 STATE_SELECTED = 16;

  enum SizeMode : TUINT32
  {
    SIZE_FIXED = 0,
    SIZE_PREFERRED = 1,
    SIZE_FREE = 2,
  };
  enum PlaceMode : TUINT32
  {
    PLACE_FIXED = 0,
    PLACE_MANAGED = 1,
  };

  // Navigation directions: "North" 0 to "Next" 5; 6 is none.
  enum Direction
  {
    DIRECTION_NORTH = 0,
    DIRECTION_EAST = 1,
    DIRECTION_SOUTH = 2,
    DIRECTION_WEST = 3,
    DIRECTION_PREVIOUS = 4,
    DIRECTION_NEXT = 5,
    NUM_DIRECTIONS = 6,
  };

  struct StateSlave : public TNodeList<StateSlave>::TNode
  {
    StateSlave(TGUIWidget* a_pSlave, TUINT32 a_uiMask) : pSlave(a_pSlave), uiMask(a_uiMask) {}
    virtual ~StateSlave() = default;
    TGUIWidget* pSlave;
    TUINT32 uiMask;
  };

  typedef void (*t_VisitFunc)(TGUIWidget* a_pWidget, void* a_pUserData);
  typedef TBOOL (*t_FilterFunc)(TGUIWidget* a_pWidget, void* a_pUserData);

  TGUIWidget();
  // Leaves the parent (with its notifications), then deletes the children.
  ~TGUIWidget() override;
  TGUIWidget& operator=(const TGUIWidget&) = delete;

  // Reading and writing definition blocks.
  TBOOL InstallProperties(const PProperties* a_pProperties) override;
  TBOOL Serialise(PProperties* a_pProperties) override;
  // The class's descriptors, then one per style parameter.
  TINT32 GetNumPropertySpecs() const override;
  TGUIPropertySpec* FindPropertySpec(const TPString8& a_rName) const override;
  TGUIPropertySpec* GetPropertySpec(TINT32 a_iIndex) const override;
  TBOOL IsPropertySpecApplicable(const TGUIPropertySpec* a_pSpec) const override;
  t_SpecArray* GetPropertySpecs() const override { return ms_pPropertySpecs; }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_pSortedPropertySpecs; }
  virtual TGUIWidgetClassInfo* GetWidgetClassInfo() const { return ms_pClassInfo; }
  // Empties the parameter values of this widget and its direct children.
  virtual void ClearStyleParameters();
  virtual TGUIWidget* Clone() const = 0;
  virtual void MarkAttached();
  virtual TBOOL IsFocusGroup() const { return TFALSE; }
  virtual TBOOL IsContainer() const { return TFALSE; }
  virtual TBOOL CanFocus() const { return TFALSE; }
  // Notifications and questions passed up the parent chain.
  virtual TGUIWidget* GetFocusTarget(TGUIWidget* a_pRequested);
  virtual TGUIWidget* OnWidgetAttached(TGUIWidget* a_pWidget);
  virtual TGUIWidget* OnWidgetDetaching(TGUIWidget* a_pWidget);
  virtual TGUIWidget* OnWidgetDetached(TGUIWidget* a_pWidget, TGUIWidget* a_pOldParent);
  // Leaves the screen's modal stack.
  virtual void OnFocusLost(TGUIWidget* a_pNewFocus, TGUIWidget* a_pOldFocus);
  virtual void OnFocusGained(TGUIWidget* a_pNewFocus, TGUIWidget* a_pOldFocus) {}
  virtual void OnMasterStateChanged(TGUIWidget* a_pMaster, TUINT32 a_uiBits) {}
  // The input emitter; a press then the key bindings.
  virtual TBOOL OnButtonDown(const InputEvent* a_pEvent, TUINT32 a_uiActions);
  virtual TBOOL OnButtonRepeat(const InputEvent* a_pEvent, TUINT32 a_uiActions);
  virtual TBOOL OnButtonUp(const InputEvent* a_pEvent, TUINT32 a_uiActions);
  virtual TBOOL OnCharacter(TINT32 a_iCharacter);
  virtual TBOOL OnAxisMoved(const InputEvent* a_pEvent, TUINT32 a_uiActions);
  virtual TBOOL OnPointerMoved(TINT32 a_iX, TINT32 a_iY) { return TFALSE; }
  virtual TBOOL OnPointerEnter();
  virtual TBOOL OnPointerLeave();
  // The style's slots, then the render emitter; true suspends the frame.
  virtual TBOOL Render(TGUIDisplayContext* a_pContext);
  virtual void Layout() {}
  virtual void UpdateSize(TINT32 a_iMaxWidth, TINT32 a_iMaxHeight) = 0;
  virtual TBOOL InstallStateVariables(const PProperties* a_pProperties);
  virtual TBOOL InstallStyleParameters(const PProperties* a_pProperties);
  virtual TBOOL InstallChildren(const PProperties* a_pProperties);
  virtual TBOOL SerialiseStateVariables(PProperties* a_pProperties);
  virtual TBOOL SerialiseStyleParameters(PProperties* a_pProperties);
  virtual TBOOL SerialiseChildren(PProperties* a_pProperties);
  // Empties the state slaves; a new parent hears OnWidgetAttached.
  virtual void OnParentChanged(TGUIWidget* a_pNewParent);

  // Tree.
  // Links the child first (atHead) or last and clears its focus bits.
  void AddChild(TGUIWidget* a_pChild, TBOOL a_bAtHead = TFALSE);
  // Links the child last, without touching its bits.
  void AppendChild(TGUIWidget* a_pChild);
  void InsertChildBefore(TGUIWidget* a_pChild, TGUIWidget* a_pSibling);
  // Unlinks the child (not deleted), with the detach notifications.
  void RemoveChild(TGUIWidget* a_pChild);
  void DetachChildren();
  void DeleteChildren();
  TGUIWidget* GetChild(TINT32 a_iIndex) const;
  TINT32 GetChildCount() const;
  // Depth-first in list order, this widget excluded; null when none.
  TGUIWidget* FindChild(const TPString8& a_rName) const;
  TGUIWidget* FindChild(const char* a_szName) const;
  // pre and post for this widget and each descendant; a widget the filter
  // declines keeps its subtree unvisited (the starting widget: nothing).
  void ForEachWidget(t_VisitFunc a_fPre, t_VisitFunc a_fPost, t_FilterFunc a_fFilter, void* a_pUserData);
  TGUIWidget* GetParent() const { return m_pParent; }
  const TNodeList<TGUIWidget>& GetChildren() const { return m_oChildren; }
  // a_pWidget is a strict ancestor.
  TBOOL HasAncestor(const TGUIWidget* a_pWidget) const;
  // a_pWidget is a strict descendant.
  TBOOL Contains(const TGUIWidget* a_pWidget) const { return a_pWidget && a_pWidget->HasAncestor(this); }
  TGUIScreen* GetScreen() const;
  TGUIWindow* GetWindow() const;
  TGUIWidget* FindFocusGroup();
  // Towards the tail (positive) or the head, stopping at the ends.
  void MoveChild(TGUIWidget* a_pChild, TINT32 a_iDelta);
  // 0 first, -1 or past the end last, n after the n-th child.
  void SetChildPosition(TGUIWidget* a_pChild, TINT32 a_iPosition);
  void SetPositionInParent(TINT32 a_iPosition);
  void SendToBack() { SetPositionInParent(0); }
  void BringToFront() { SetPositionInParent(-1); }
  void MoveUp();
  void MoveDown();

  // State.
  // new = (old & ~mask) | (mask & value); the screen hears when the widget
  // stops or starts being active, the slaves follow the changed bits.
  void SetFlags(TUINT32 a_uiMask, TUINT32 a_uiValue);
  TUINT32 GetFlags() const { return m_uiState; }
  void SetFlag(TUINT32 a_uiMask, TBOOL a_bOn) { SetFlags(a_uiMask, a_bOn ? a_uiMask : 0); }
  TBOOL HasFlags(TUINT32 a_uiMask) const { return (m_uiState & a_uiMask) == a_uiMask; }
  void SetEnabled(TBOOL a_bEnabled) { SetFlags(STATE_ENABLED, a_bEnabled ? STATE_ENABLED : 0); }
  void SetVisible(TBOOL a_bVisible) { SetFlags(STATE_VISIBLE, a_bVisible ? STATE_VISIBLE : 0); }
  // It and every ancestor are enabled and visible.
  TBOOL IsEnabledAndVisible() const;
  TBOOL IsSizeValid() const { return m_uiSizeValid != 0; }
  TBOOL IsLayoutValid() const { return m_uiLayoutValid != 0; }
  TBOOL IsAttached() const { return m_uiAttached != 0; }
  // Asks the screen for the focus.
  void Focus();
  void AddStateSlave(TGUIWidget* a_pSlave, TUINT32 a_uiMask);
  void RemoveStateSlave(TGUIWidget* a_pSlave, TUINT32 a_uiMask);
  TUINT32 GetStateSlaveMask(const TGUIWidget* a_pSlave) const;
  const TNodeList<StateSlave>& GetStateSlaves() const { return m_oStateSlaves; }
  // Drops every entry whose slave is the widget or lies inside it.
  void DropStateSlavesWithin(const TGUIWidget* a_pWidget);

  // Geometry (16-bit values).
  void SetPosition(TINT32 a_iX, TINT32 a_iY);
  void CenterInParent();
  void SetSize(TINT32 a_iWidth, TINT32 a_iHeight);
  void SetWidth(TINT32 a_iWidth);
  void SetHeight(TINT32 a_iHeight);
  void SetSizeIfAuto(TINT32 a_iWidth, TINT32 a_iHeight);
  void SetWidthIfAuto(TINT32 a_iWidth);
  void SetHeightIfAuto(TINT32 a_iHeight);
  TINT32 GetX() const { return m_iX; }
  TINT32 GetY() const { return m_iY; }
  TINT32 GetWidth() const { return m_iWidth; }
  TINT32 GetHeight() const { return m_iHeight; }
  TINT32 GetClientWidth() const;
  TINT32 GetClientHeight() const;
  void GetClientSize(TINT32& a_rWidth, TINT32& a_rHeight) const;
  void GetStyleMargins(TINT32& a_rLeft, TINT32& a_rRight, TINT32& a_rTop, TINT32& a_rBottom) const;
  TUINT32 GetHorizontalSizeMode() const { return m_uiSizeModeX; }
  TUINT32 GetVerticalSizeMode() const { return m_uiSizeModeY; }
  TUINT32 GetPlaceMode() const { return m_uiPlaceMode; }
  void SetSizeModes(TUINT32 a_uiHorizontal, TUINT32 a_uiVertical)
  {
    m_uiSizeModeX = a_uiHorizontal;
    m_uiSizeModeY = a_uiVertical;
  }
  void SetPlaceMode(TUINT32 a_uiMode) { m_uiPlaceMode = a_uiMode; }
  TBOOL CanSetWidth() const;
  TBOOL CanSetHeight() const;
  TBOOL CanSetPosition() const;
  void LocalToScreen(TINT32 a_iX, TINT32 a_iY, TINT32& a_rX, TINT32& a_rY) const;
  void ScreenToLocal(TINT32 a_iX, TINT32 a_iY, TINT32& a_rX, TINT32& a_rY) const;
  // (x, y) in the parent's coordinates.
  TBOOL ContainsPoint(TINT32 a_iX, TINT32 a_iY, TINT32& a_rLocalX, TINT32& a_rLocalY) const;
  // (x, y) in this widget's coordinates; the mask and value test children.
  TGUIWidget* HitTest(TINT32 a_iX, TINT32 a_iY, TINT32& a_rLocalX, TINT32& a_rLocalY, TUINT32 a_uiMask, TUINT32 a_uiValue);
  TGUIWidget* GetChildAt(TINT32 a_iX, TINT32 a_iY, TUINT32 a_uiMask, TUINT32 a_uiValue) const;
  TGUIWidget* GetChildAt(TINT32 a_iX, TINT32 a_iY, TINT32& a_rLocalX, TINT32& a_rLocalY, TUINT32 a_uiMask, TUINT32 a_uiValue) const;
  TGUIWidget* GetDeepestChildAt(TINT32 a_iX, TINT32 a_iY, TUINT32 a_uiMask, TUINT32 a_uiValue);
  TFLOAT GetAlpha() const { return m_fAlpha; }
  void SetAlpha(TFLOAT a_fAlpha) { m_fAlpha = a_fAlpha; }
  TFLOAT GetAnimationTimeOffset() const { return m_fAnimSync; }
  void SetAnimationTimeOffset(TFLOAT a_fOffset) { m_fAnimSync = a_fOffset; }

  // Layout and drawing.
  void LayoutChildren();
  void ComputeSize(TINT32 a_iMaxWidth, TINT32 a_iMaxHeight);
  // Draws the descendants in pre-order; the widget to resume from when a
  // Render suspended the walk, null at the end.
  TGUIWidget* RenderTree(TGUIDisplayContext* a_pContext, TGUIWidget* a_pResumeFrom);
  TGenericEmitter& GetRenderEmitter() { return m_oRenderEmitter; }
  TGenericEmitter& GetInputEmitter() { return m_oInputEmitter; }

  // Style and component slots.
  // A style of another shape than the current one starts from no style.
  void SetStyle(TGUIStyle* a_pStyle);
  void SetStyleAndName(TGUIStyle* a_pStyle, const TPString8& a_rName);
  TGUIStyle* GetStyle() const { return m_pStyle; }
  TGUILayoutManager* GetLayout() const { return m_pLayout; }
  // Deletes the current layout manager and owns the new one.
  void SetLayout(TGUILayoutManager* a_pLayout);
  void InvalidateComponentData(TBOOL a_bRecursive);
  TINT32 GetNumComponentData() const { return m_uiNumComponentData; }
  const TGUIComponentData* GetComponentData() const { return m_pComponentData; }
  void SetComponentRect(TINT32 a_iSlot, TINT32 a_iX, TINT32 a_iY, TINT32 a_iWidth, TINT32 a_iHeight);
  void GetComponentRect(TINT32 a_iSlot, TINT32& a_rX, TINT32& a_rY, TINT32& a_rWidth, TINT32& a_rHeight) const;
  void GetComponentInnerRect(TINT32 a_iSlot, TINT32& a_rX, TINT32& a_rY, TINT32& a_rWidth, TINT32& a_rHeight) const;

  // Style parameters.
  TINT32 GetNumStyleParameters() const { return m_uiNumParameters; }
  // One value per style parameter; null without a style.
  const PPropertyValue* GetStyleParameterValues() const { return m_pParameterValues; }
  void GetStyleParameter(PPropertyValue& a_rOut, TINT32 a_iIndex) const;
  void SetStyleParameter(TINT32 a_iIndex, const PPropertyValue& a_rValue);
  // A 16-bit text the value does not own.
  void SetStyleParameterText(TINT32 a_iIndex, const TWCHAR* a_wszText);
  void SetStyleParameterObject(TINT32 a_iIndex, TObject* a_pObject);
  // Texture sections and 16-bit texts in [from, to) take their empty value.
  void ResetStyleParameters(TINT32 a_iFrom, TINT32 a_iTo);
  // Whether some parameter value is the texture section.
  TBOOL UsesStyleObject(const TObject* a_pObject) const;
  // After the style's parameter list changed: values that still fit their
  // parameter's type stay, the others and new ones are empty.
  void RefreshStyleParameters();

  // Naming and key bindings.
  const TPString8& GetName() const { return m_oName; }
  void SetName(const TPString8& a_rName) { m_oName = a_rName; }
  // The binding of the doodad takes the action value, or a new one is made.
  TGUIWidgetAction* AddAction(TINT32 a_iDoodad, TINT32 a_iActionValue, TINT32 a_iParameter);
  const TNodeList<TGUIWidgetAction>& GetActions() const { return m_oActions; }

  // The callbacks of the state-variable descriptors: the bit written directly,
  // and read as a bool.
  static TBOOL SetStateVariable(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue, TUINT32 a_uiBit);
  static PPropertyValue& GetStateVariable(TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut, TUINT32 a_uiBit);
  // The callbacks of the style-parameter descriptors: a 16-bit text, a
  // texture section or an empty value is stored, others ignored.
  static TBOOL SetStyleParameterFromSpec(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue, const TGUIStyleParameterInfo* a_pInfo);
  static PPropertyValue& GetStyleParameterFromSpec(TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut,
                                                   const TGUIStyleParameterInfo* a_pInfo);

  // The empty name outside 0 to 5.
  static const TPString8& GetDirectionName(TINT32 a_iDirection);
  // NUM_DIRECTIONS when no direction has the name.
  static TINT32 FindDirection(const TPString8& a_rName);
  static TGUIWidgetClassInfo* GetClassInfo() { return ms_pClassInfo; }
  static TINT32 GetNumLiveWidgets() { return ms_iNumLive; }

protected:
  // Name, geometry, modes, alpha and state bits, the style with its values
  // and component rectangles, the layout, slaves, bindings and clones of the
  // children; no parent.
  TGUIWidget(const TGUIWidget& a_rOther);
  // For UpdateSize implementations.
  void SetSizeValid(TBOOL a_bValid) { m_uiSizeValid = a_bValid ? 1 : 0; }
  // For Layout implementations.
  void SetLayoutValid(TBOOL a_bValid) { m_uiLayoutValid = a_bValid ? 1 : 0; }

private:
  TBOOL InputHandled(const InputEvent* a_pEvent, TINT32 a_iCharacter);
  void AllocateStyleArrays(TGUIStyle* a_pStyle);
  void FreeStyleParameters();
  void FreeComponentData();
  void StoreWidth(TINT32 a_iWidth);
  void StoreHeight(TINT32 a_iHeight);
  void LinkChild(TGUIWidget* a_pChild, TGUIWidget* a_pBefore);
  void VisitChildren(t_VisitFunc a_fPre, t_VisitFunc a_fPost, t_FilterFunc a_fFilter, void* a_pUserData);
  TBOOL ReadStyleParameter(TINT32 a_iIndex, const PPropertyValue& a_rValue);
  static void ClearFocusFlags(TGUIWidget* a_pWidget);

  // Property descriptor callbacks.
  static TBOOL SetNameOf(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue);
  static PPropertyValue& GetNameOf(TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut);
  template <class TField, TField TGUIWidget::*FIELD>
  static TBOOL SetFieldOf(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue);
  template <class TField, TField TGUIWidget::*FIELD>
  static PPropertyValue& GetFieldOf(TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut);
  static TBOOL SetWidthOf(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue);
  static TBOOL SetHeightOf(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue);
  static void AddClassSpecs();

  static t_SpecArray* ms_pPropertySpecs;
  static t_SpecArray* ms_pSortedPropertySpecs;
  static TGUIWidgetClassInfo* ms_pClassInfo;
  static TINT32 ms_iNumLive;

  TGenericEmitter m_oInputEmitter;
  TGenericEmitter m_oRenderEmitter;
  TGUIStyle* m_pStyle;
  TUINT8 m_uiNumParameters;
  TUINT8 m_uiNumComponentData;
  PPropertyValue* m_pParameterValues;
  TGUIComponentData* m_pComponentData;
  TGUILayoutManager* m_pLayout;
  TGUIWidget* m_pParent;
  TNodeList<TGUIWidget> m_oChildren;
  TNodeList<StateSlave> m_oStateSlaves;
  TNodeList<TGUIWidgetAction> m_oActions;
  TPString8 m_oName;
  TINT16 m_iX;
  TINT16 m_iY;
  TINT16 m_iWidth;
  TINT16 m_iHeight;
  TUINT32 m_uiSizeModeX;
  TUINT32 m_uiSizeModeY;
  TUINT32 m_uiPlaceMode;
  TFLOAT m_fAnimSync;
  TFLOAT m_fAlpha;
  TUINT8 m_uiLayoutValid;
  TUINT8 m_uiSizeValid;
  TUINT8 m_uiAttached;
  TUINT32 m_uiState;
};

}  // namespace Vorlen
