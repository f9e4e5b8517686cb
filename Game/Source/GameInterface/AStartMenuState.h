// The in-game pause menu: a header and tilted buttons over the dimmed game,
// which is paused while the menu is on the stack. In the main game it shows
// resume, options and quit; in a mini-game also restart and the
// instructions. "Cancel" or "Start" closes it and play resumes; so does
// resume. The states the other entries lead to are not built yet.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/APstlMenuState.h"

class AStartMenuState : public APstlMenuState
{
  TDECLARE_CLASS(AStartMenuState, APstlMenuState)

public:
  static constexpr Vorlen::TINT32 NUM_BUTTONS = 5;
  static constexpr Vorlen::TINT32 BUTTON_RESUME = 0;
  static constexpr Vorlen::TINT32 HEADER_TEXT = 288;
  static constexpr Vorlen::TFLOAT HEADER_SCALE = 1.3f;
  // The entries' locale string ids: resume, restart, options,
  // requirement or instructions, quit.
  static Vorlen::TINT32 ms_aButtonTexts[NUM_BUTTONS];
  static const Vorlen::TFLOAT ms_afButtonTilts[NUM_BUTTONS];

  AStartMenuState();
  ~AStartMenuState() override = default;

  // The header, the entries shown here, the game paused.
  void OnInsertion() override;
  // The game goes on.
  void OnRemoval() override;
  void OnActivate() override;
  // "Start" acts as "Cancel".
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  // Resume closes the menu.
  void OnMenuItemActivated(AGUI2MenuItem* a_pItem) override;
  // Closed without a choice or by resume: the state removes itself.
  void OnMenuClose() override;

  AGUI2Button& GetButton(Vorlen::TINT32 a_iIndex) { return m_aButtons[a_iIndex]; }
  AGUI2TextBox& GetHeaderTextBox() { return m_oHeaderTextBox; }
  // Whether entry i shows now.
  static Vorlen::TBOOL IsEntryShown(Vorlen::TINT32 a_iIndex);

private:
  AGUI2TextBox m_oHeaderTextBox;
  AGUI2Button m_aButtons[NUM_BUTTONS];
  Vorlen::TINT32 m_iSelectedButton;
};
