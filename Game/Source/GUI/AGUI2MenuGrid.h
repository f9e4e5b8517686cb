// The two-dimensional menu: items placed row by row in equal cells (each
// column and row may be widened by a factor), navigation along the items'
// neighbour links, the mouse focusing the item under the pointer. The owner
// forwards input commands, mouse events and frame updates; the grid plays a
// sound cue for every step and reports activation and focus moves through
// two callbacks. It owns neither its items nor the user data.
#pragma once

#include "GUI/AGUI2MenuGridItem.h"
#include "Input/AInputCommand.h"
#include "Input/TInputInterface.h"
#include "Math/TVector2.h"

class AGUI2MenuGrid : public Vorlen::T2GUIElement
{
public:
  typedef void (*t_ItemActivatedCallback)(void* a_pUserData, AGUI2MenuGridItem* a_pItem);
  typedef void (*t_ItemFocusedCallback)(void* a_pUserData, AGUI2MenuGridItem* a_pOldItem, AGUI2MenuGridItem* a_pNewItem);

  // The command came from the mouse.
  static constexpr Vorlen::TUINT32 GRIDFLAGS_MOUSE = 0x40;

  AGUI2MenuGrid();
  // Frees the factor arrays.
  ~AGUI2MenuGrid() override;

  // Every column and row factor 1.
  void SetGridSize(Vorlen::TINT32 a_iRows, Vorlen::TINT32 a_iColumns, Vorlen::TFLOAT a_fSpacingX, Vorlen::TFLOAT a_fSpacingY);
  // Appended to the ring and as the last child; the cell grows to hold it.
  void AddItem(AGUI2MenuGridItem& a_rItem);
  void IncludeInCellSize(const Vorlen::T2GUIElement& a_rElement);
  // Places the first rows x columns items in their cells and sizes the
  // grid; items beyond them are left where they are.
  void Layout();
  void SetColumnScale(Vorlen::TINT32 a_iColumn, Vorlen::TFLOAT a_fScale);
  void SetRowScale(Vorlen::TINT32 a_iRow, Vorlen::TFLOAT a_fScale);
  // 0 or less: the widest item's width.
  void SetColumnWidth(Vorlen::TFLOAT a_fWidth) { m_fColumnWidth = a_fWidth; }
  void SetIndent(Vorlen::TFLOAT a_fIndent) { m_fIndent = a_fIndent; }
  Vorlen::TFLOAT GetColumnWidth() const { return m_fColumnWidth; }
  const Vorlen::TVector2& GetMaxItemSize() const { return m_vMaxItemSize; }
  // No visibility test, no sound, no callback.
  void SetFocusedItem(AGUI2MenuGridItem* a_pItem);
  // Disabling the focused item moves the focus to its right neighbour; an
  // item without one keeps the focus.
  void SetItemEnabled(AGUI2MenuGridItem& a_rItem, Vorlen::TBOOL a_bEnabled);
  // A press or a repeat of a menu command; false without a focused item.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent);
  // Mouse moves mark the hover test; a left click activates the hovered item.
  Vorlen::TBOOL ProcessMouseInput(const Vorlen::TInputInterface::InputEvent* a_pEvent);
  void Update(Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TBOOL ActivateItem(AGUI2MenuGridItem& a_rItem);

  AGUI2MenuGridItem* GetHoveredItem() const { return m_pHoveredItem; }
  AGUI2MenuGridItem* GetFocusedItem() const { return m_pFocusedItem; }
  AGUI2MenuGridItem* GetFirstItem() const { return m_pFirstItem; }
  void SetMouseMoved() { m_bHoverPending = TTRUE; }
  void SetFocusSound(Vorlen::TINT32 a_iCue) { m_iFocusSound = a_iCue; }
  void SetActivateSound(Vorlen::TINT32 a_iCue) { m_iActivateSound = a_iCue; }
  void SetBackSound(Vorlen::TINT32 a_iCue) { m_iBackSound = a_iCue; }
  void SetBackItem(AGUI2MenuGridItem* a_pItem) { m_pBackItem = a_pItem; }
  void SetItemActivatedCallback(t_ItemActivatedCallback a_fnCallback) { m_fnItemActivated = a_fnCallback; }
  void SetItemFocusedCallback(t_ItemFocusedCallback a_fnCallback) { m_fnItemFocused = a_fnCallback; }
  void SetCallbackUserData(void* a_pUserData) { m_pUserData = a_pUserData; }
  void SetActivationDisabled(Vorlen::TBOOL a_bDisabled) { m_bActivationDisabled = a_bDisabled; }
  Vorlen::TFLOAT GetElapsedTime() const { return m_fElapsedTime; }

private:
  // Sound, callback and focus of a move to another item.
  void MoveFocus(AGUI2MenuGridItem* a_pItem);
  // The first item along the links of the flags' direction that is enabled
  // and not the focused one; null when none.
  AGUI2MenuGridItem* FindNavigationTarget(Vorlen::TUINT32 a_uiFlags) const;
  // The first item along the ring (visible only, or all) whose box holds
  // the point of the GUI root's space.
  AGUI2MenuGridItem* FindItemAt(const Vorlen::TVector2& a_rPoint, Vorlen::TBOOL a_bVisibleOnly) const;

  AGUI2MenuGridItem* m_pBackItem;
  Vorlen::TINT32 m_iFocusSound;
  Vorlen::TINT32 m_iActivateSound;
  Vorlen::TINT32 m_iBackSound;
  AGUI2MenuGridItem* m_pFirstItem;
  AGUI2MenuGridItem* m_pFocusedItem;
  Vorlen::TUINT32 m_uiGridFlags;
  Vorlen::TVector2 m_vMousePosition;
  t_ItemActivatedCallback m_fnItemActivated;
  t_ItemFocusedCallback m_fnItemFocused;
  void* m_pUserData;
  Vorlen::TFLOAT m_fElapsedTime;
  Vorlen::TINT32 m_iRows;
  Vorlen::TINT32 m_iColumns;
  Vorlen::TVector2 m_vMaxItemSize;
  Vorlen::TFLOAT m_fSpacingX;
  Vorlen::TFLOAT m_fSpacingY;
  Vorlen::TFLOAT* m_pfColumnFactors;
  Vorlen::TFLOAT* m_pfRowFactors;
  Vorlen::TFLOAT m_fIndent;
  Vorlen::TFLOAT m_fColumnWidth;
  Vorlen::TBOOL m_bActivationDisabled;
  Vorlen::TBOOL m_bHoverPending;
  AGUI2MenuGridItem* m_pHoveredItem;
};
