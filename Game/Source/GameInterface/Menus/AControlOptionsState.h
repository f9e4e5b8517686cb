// The control options: inverted look (a toggle) and camera sensitivity (a
// slider). The screen edits copies of both and writes them to the options
// only when it is accepted; "Cancel" discards them.
#pragma once

#include "GUI/AGUI2MenuGrid.h"
#include "GUI/AGUI2MenuGridTextItem.h"
#include "GameInterface/Widgets/ACameraSlider.h"
#include "GameInterface/Menus/APstlMenuState.h"
#include "GameInterface/Widgets/AToggleSlider.h"

// The widgets are direct members, and the grid and dialog link to them; OnRemoval detaches them
// while they are still alive.
class AControlOptionsState : public APstlMenuState
{
  TDECLARE_CLASS(AControlOptionsState, APstlMenuState)

public:
  static constexpr Vorlen::TINT32 NUM_TOGGLES = 1;
  // The row numbers are also the ids of the value widgets and the tags reported by their mouse
  // callbacks. FocusRowCallback treats 0 and below as this row.
  static constexpr Vorlen::TINT32 ROW_INVERT = 0;
  static constexpr Vorlen::TINT32 ROW_SENSITIVITY = 1;
  static constexpr Vorlen::TINT32 TEXT_INVERT = 305;
  static constexpr Vorlen::TINT32 TEXT_SENSITIVITY = 286;
  static constexpr Vorlen::TINT32 TEXT_NOT_INVERTED = 1096;
  static constexpr Vorlen::TINT32 TEXT_INVERTED = 1097;
  static constexpr Vorlen::TINT32 TITLE_TEXT = 285;
  // Half way, 0.5, is four steps above the lowest value that can be reached by stepping down and
  // five below the highest.
  static constexpr Vorlen::TFLOAT SENSITIVITY_STEP = 0.1f;
  // Shared by all instances and overwritten whenever rows are built.
  static Vorlen::TFLOAT ms_fLabelScale;
  static Vorlen::TFLOAT ms_fFocusedLabelScale;
  static const Vorlen::TFLOAT ms_fMaxLabelWidth;

  AControlOptionsState();
  ~AControlOptionsState() override = default;

  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  void OnMenuItemActivated(AGUI2MenuItem* a_pItem) override;
  void OnMenuItemFocused(AGUI2MenuItem& a_rOldItem, AGUI2MenuItem& a_rNewItem) override;
  // Accepted: both values stored and applied, the settings marked changed.
  // The state removes itself.
  void OnMenuClose() override;
  // GridFocusCallback forwards to this, since the grid calls a plain function with a user pointer.
  // Being virtual, it can be overridden without registering another callback.
  virtual void OnMenuGridItemFocused(AGUI2MenuGridItem* a_pOldItem, AGUI2MenuGridItem* a_pNewItem);

  // Called on each update for both captions, so a size change can be spread over time.
  void UpdateLabelScale(AGUI2MenuGridTextItem& a_rLabel, Vorlen::TFLOAT a_fDeltaTime);

  Vorlen::TBOOL IsInvertMouse() const { return m_bInvertMouse; }
  Vorlen::TFLOAT GetSensitivity() const { return m_fSensitivity; }
  Vorlen::TINT32 GetFocusedRow() const { return m_iFocusedRow; }
  AGUI2MenuGrid& GetGrid() { return m_oMenuGrid; }
  AToggleSlider& GetToggle() { return m_aToggles[0]; }
  ACameraSlider& GetCameraSlider() { return m_oCameraSlider; }

private:
  static void AcceptCallback(void* a_pUserData, AGUI2MenuGridItem* a_pItem);
  static void GridFocusCallback(void* a_pUserData, AGUI2MenuGridItem* a_pOldItem, AGUI2MenuGridItem* a_pNewItem);
  static void FocusRowCallback(void* a_pUserData, Vorlen::TINT32 a_iRow);
  void BuildRows(Vorlen::T2GUIFont* a_pFont);
  const Vorlen::TWCHAR* GetToggleText() const;
  // Returns false at a limit, with no sound, no key repeat and no change. The event may be null,
  // in which case only the repeat is left out.
  Vorlen::TBOOL ChangeSensitivity(Vorlen::TFLOAT a_fStep, const Vorlen::TInputInterface::InputEvent* a_pEvent);

  AGUI2MenuGrid m_oMenuGrid;
  AGUI2MenuGridTextItem m_aToggleLabels[NUM_TOGGLES];
  AToggleSlider m_aToggles[NUM_TOGGLES];
  // ROW_INVERT or ROW_SENSITIVITY while editing; -1 after a cancel. Code that writes it between a
  // cancel and OnMenuClose would turn the cancel into an accept.
  Vorlen::TINT32 m_iFocusedRow;
  // A working copy like m_fSensitivity; AOptions is not touched before OnMenuClose.
  Vorlen::TBOOL m_bInvertMouse;
  AGUI2MenuGridTextItem m_oSensitivityLabel;
  ACameraSlider m_oCameraSlider;
  Vorlen::TFLOAT m_fSensitivity;
};
