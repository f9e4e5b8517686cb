// How many people play the party mode: two, three or four, one controller
// each. Too few controllers show a warning and refuse the count; a chosen
// count fills the mini-game player set and opens the party list of the
// mini-game selection.
#pragma once

#include "GameInterface/Menus/APstlMenuState.h"

class AFrontEndPlayersState : public APstlMenuState
{
  TDECLARE_CLASS(AFrontEndPlayersState, APstlMenuState)

public:
  static constexpr Vorlen::TINT32 NUM_BUTTONS = 3;
  static constexpr Vorlen::TINT32 FIRST_BUTTON_TEXT = 250;

  AFrontEndPlayersState();
  ~AFrontEndPlayersState() override = default;

  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnMenuItemActivated(AGUI2MenuItem* a_pItem) override;
  void OnMenuItemFocused(AGUI2MenuItem& a_rOldItem, AGUI2MenuItem& a_rNewItem) override;
  void OnMenuClose() override;

  // Button n needs n + 2 controllers.
  static Vorlen::TBOOL HasControllersFor(Vorlen::TINT32 a_iChoice);

  AGUI2Button& GetButton(Vorlen::TINT32 a_iIndex) { return m_aButtons[a_iIndex]; }
  AGUI2TextBox& GetWarningTextBox() { return m_oWarningTextBox; }
  Vorlen::TINT32 GetChoice() const { return m_iChoice; }

private:
  void BuildButton(Vorlen::TINT32 a_iIndex, Vorlen::T2GUIFont* a_pFont);

  AGUI2Button m_aButtons[NUM_BUTTONS];
  Vorlen::TINT32 m_iChoice;
  AGUI2TextBox m_oWarningTextBox;
};
