// The game's list menu: a ring of items laid out in a column (or a row), one
// of them focused. The owner forwards its input commands, mouse events and
// frame updates; the menu moves the focus (skipping disabled and hidden
// items, wrapping at the ends), activates items, follows the mouse cursor,
// plays a sound cue for every step and reports activation and focus moves
// through two callbacks. It owns neither its items nor the user data.
#pragma once

#include "GUI/AGUI2MenuItem.h"
#include "Input/AInputCommand.h"
#include "Input/TInputInterface.h"

class AGUI2Menu : public Vorlen::T2GUIElement
{
public:
  typedef void (*t_ItemActivatedCallback)(void* a_pUserData, AGUI2MenuItem* a_pItem);
  typedef void (*t_ItemFocusedCallback)(void* a_pUserData, AGUI2MenuItem* a_pOldItem, AGUI2MenuItem* a_pNewItem);

  static constexpr Vorlen::TINT32 SOUND_FOCUS = 166;
  static constexpr Vorlen::TINT32 SOUND_ACTIVATE = 168;
  static constexpr Vorlen::TINT32 SOUND_BACK = 167;
  static constexpr Vorlen::TINT32 SOUND_NEGATIVE = 163;
  // Auto-repeat of the direction commands.
  static constexpr Vorlen::TFLOAT REPEAT_FIRST_DELAY = 0.5f;
  static constexpr Vorlen::TFLOAT REPEAT_DELAY = 0.1f;

  AGUI2Menu();
  ~AGUI2Menu() override = default;

  // The menu flags of a press or a repeat of a command (the directions
  // start the event's auto-repeat); false for other events and commands.
  static Vorlen::TBOOL ReadCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TUINT32& a_ruiFlags);
  // The point of the GUI root's space lies in the element's box.
  static Vorlen::TBOOL ContainsPoint(const Vorlen::T2GUIElement& a_rElement, const Vorlen::TVector2& a_rPoint);

  // Appended to the ring (insertion order) and as the last child.
  void AddMenuItem(AGUI2MenuItem& a_rItem);
  // The visible items in a column centred under the top edge; the first
  // item (or the default focus item) is focused.
  void LayoutItems();
  // The visible items in a row from the left edge, centred on the middle.
  void LayoutItemsHorizontally();
  // An item that is not shown is refused.
  void SetFocusAt(AGUI2MenuItem& a_rItem);
  // A press or a repeat of a menu command: focus moves, activation, back.
  // True when the menu took it.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent);
  // Mouse moves mark the hover test; a left click activates the hovered
  // item. True when an item was activated.
  Vorlen::TBOOL ProcessMouseInput(const Vorlen::TInputInterface::InputEvent* a_pEvent);
  // The hover test (the item under the cursor takes the focus, silently
  // for the focus callback), then every visible item's update.
  void Update(Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TBOOL ActivateItem(AGUI2MenuItem& a_rItem);
  void ActivateFocusedItem();
  // Every visible item, then the menu; a shadow alpha below 0 is the alpha.
  void SetMenuAlpha(Vorlen::TFLOAT a_fAlpha, Vorlen::TFLOAT a_fShadowAlpha = -1.0f);
  // Detaches and unlinks every item (the count stays).
  void RemoveAllItems();

  AGUI2MenuItem* GetHoveredItem() const { return m_pHoveredItem; }
  void SetMouseMoved() { m_bHoverPending = TTRUE; }
  void SetItemActivatedCallback(t_ItemActivatedCallback a_fnCallback) { m_fnItemActivated = a_fnCallback; }
  void SetItemFocusedCallback(t_ItemFocusedCallback a_fnCallback) { m_fnItemFocused = a_fnCallback; }
  void SetCallbackUserData(void* a_pUserData) { m_pUserData = a_pUserData; }
  void SetFocusSound(Vorlen::TINT32 a_iCue) { m_iFocusSound = a_iCue; }
  void SetActivateSound(Vorlen::TINT32 a_iCue) { m_iActivateSound = a_iCue; }
  void SetBackSound(Vorlen::TINT32 a_iCue) { m_iBackSound = a_iCue; }
  void SetNegativeSound(Vorlen::TINT32 a_iCue) { m_iNegativeSound = a_iCue; }
  void SetBackItem(AGUI2MenuItem* a_pItem) { m_pBackItem = a_pItem; }
  void SetDefaultFocusItem(AGUI2MenuItem* a_pItem) { m_pDefaultFocusItem = a_pItem; }
  void SetItemSpacing(Vorlen::TFLOAT a_fSpacing) { m_fItemSpacing = a_fSpacing; }

  AGUI2MenuItem* GetFirstItem() const { return m_pFirstItem; }
  AGUI2MenuItem* GetFocusedItem() const { return m_pFocusedItem; }
  AGUI2MenuItem* GetBackItem() const { return m_pBackItem; }
  Vorlen::TINT32 GetNumItems() const { return m_iNumItems; }
  Vorlen::TBOOL IsHorizontal() const { return m_bHorizontal; }
  Vorlen::TFLOAT GetElapsedTime() const { return m_fElapsedTime; }

private:
  static void PlaySound(Vorlen::TINT32 a_iCue);
  // The next focusable item from the focused one in the flags' direction;
  // null when none or when the walk comes back to the focused item.
  AGUI2MenuItem* FindNavigationTarget(Vorlen::TUINT32 a_uiFlags) const;
  // The focus moves to the item as a layout gives it.
  void FocusForLayout(AGUI2MenuItem& a_rItem);

  Vorlen::TFLOAT m_fItemSpacing;
  AGUI2MenuItem* m_pDefaultFocusItem;
  AGUI2MenuItem* m_pBackItem;
  Vorlen::TINT32 m_iFocusSound;
  Vorlen::TINT32 m_iActivateSound;
  Vorlen::TINT32 m_iBackSound;
  Vorlen::TINT32 m_iNegativeSound;
  AGUI2MenuItem* m_pFirstItem;
  AGUI2MenuItem* m_pFocusedItem;
  Vorlen::TUINT32 m_uiMenuFlags;
  t_ItemActivatedCallback m_fnItemActivated;
  t_ItemFocusedCallback m_fnItemFocused;
  void* m_pUserData;
  Vorlen::TFLOAT m_fElapsedTime;
  Vorlen::TBOOL m_bHorizontal;
  Vorlen::TINT32 m_iNumItems;
  Vorlen::TBOOL m_bHoverPending;
  AGUI2MenuItem* m_pHoveredItem;
};
