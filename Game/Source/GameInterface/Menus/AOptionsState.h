// The options hub: audio and controls on the standard menu panel. It owns
// the class-wide flag of changed settings: leaving the hub with "Cancel"
// saves the settings (through the save state) when it is set, and clears
// it.
#pragma once

#include "GameInterface/Menus/APstlMenuState.h"

class AOptionsState : public APstlMenuState
{
  TDECLARE_CLASS(AOptionsState, APstlMenuState)

public:
  static constexpr Vorlen::TINT32 NUM_BUTTONS = 2;
  static constexpr Vorlen::TINT32 BUTTON_AUDIO = 0;
  static constexpr Vorlen::TINT32 BUTTON_CONTROLS = 1;
  static const Vorlen::TINT32 OPTIONSBUTTON_TEXTS[NUM_BUTTONS];
  static constexpr Vorlen::TINT32 TITLE_TEXT = 284;
  static constexpr Vorlen::TUINT32 BUTTON_COLOUR = 0xFFB56F22;
  // Set by any screen that changes a saved setting.
  static Vorlen::TBOOL ms_bSettingsChanged;

  AOptionsState() : m_iSelectedButton(-1) {}
  ~AOptionsState() override = default;

  // "Cancel" plays its cue while the menu is open.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override { return APstlMenuState::OnUpdate(a_fDeltaTime); }
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  void OnMenuItemActivated(AGUI2MenuItem* a_pItem) override;
  // Cancelled: the hub leaves (saving changed settings); else the chosen
  // screen is pushed over it.
  void OnMenuClose() override;

  // Every text again in the current language, the screen laid out again.
  void UpdateTexts();
  AGUI2Button& GetButton(Vorlen::TINT32 a_iIndex) { return m_aButtons[a_iIndex]; }

private:
  static const Vorlen::TWCHAR* GetButtonText(Vorlen::TINT32 a_iIndex);

  AGUI2Button m_aButtons[NUM_BUTTONS];
  Vorlen::TINT32 m_iSelectedButton;
};
