// The front end's developer menu (the party item with "frontend.antics" 1):
// single-player mini-game tests, the scripted-sequence list and the terrain
// list.
#pragma once

#include "GameInterface/Menus/APstlMenuState.h"

class AFrontEndDebugState : public APstlMenuState
{
  TDECLARE_CLASS(AFrontEndDebugState, APstlMenuState)

public:
  static constexpr Vorlen::TINT32 NUM_BUTTONS = 3;
  static const Vorlen::TWCHAR* const ms_aButtonTexts[NUM_BUTTONS];

  AFrontEndDebugState();
  ~AFrontEndDebugState() override = default;

  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  void OnMenuItemActivated(AGUI2MenuItem* a_pItem) override;
  void OnMenuClose() override;

  AGUI2Button& GetButton(Vorlen::TINT32 a_iIndex) { return m_aButtons[a_iIndex]; }

private:
  AGUI2Button m_aButtons[NUM_BUTTONS];
  Vorlen::TINT32 m_iSelectedButton;
};
