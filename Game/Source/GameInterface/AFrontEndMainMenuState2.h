// The front end's main menu: six tilted buttons (new game, load game,
// options, bonus, the party mode and quit) floating over the front-end farm
// without a panel. The states the buttons lead to are not built yet: an
// activated button is only remembered.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/APstlMenuState.h"

class AFrontEndMainMenuState2 : public APstlMenuState
{
  TDECLARE_CLASS(AFrontEndMainMenuState2, APstlMenuState)

public:
  static constexpr Vorlen::TINT32 NUM_BUTTONS = 6;
  // The captions' locale string ids.
  static const Vorlen::TINT32 FRONTENDBUTTON_TEXTS[NUM_BUTTONS];
  // The buttons' tilts in degrees.
  static const Vorlen::TFLOAT ms_afButtonTilts[NUM_BUTTONS];
  // The menu's cues over the base's.
  static constexpr Vorlen::TINT32 SOUND_FOCUS = 174;
  static constexpr Vorlen::TINT32 SOUND_ACTIVATE = 175;

  AFrontEndMainMenuState2() = default;
  ~AFrontEndMainMenuState2() override = default;
  AFrontEndMainMenuState2(AGameState* a_pParent, Vorlen::TINT32 a_iValue) {}
  // True while the menu is inserted.
  static Vorlen::TBOOL ms_bIsInserted;
  // The menu is the controller's current state.
  static Vorlen::TBOOL IsCurrent();
  // The menu's view of the farm.
  static void SetupCamera() {}

  // The six buttons, the base's panel and menu, moved down by 50 with the
  // panel hidden.
  void OnInsertion() override;
  void OnRemoval() override;
  // Nothing while a fade runs.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  // The focused button grows, the others shrink back.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnMenuItemActivated(AGUI2MenuItem* a_pItem) override;

  AGUI2Button& GetButton(Vorlen::TINT32 a_iIndex) { return m_aButtons[a_iIndex]; }
  // The id of the button activated last; -1 for none.
  Vorlen::TINT32 GetSelectedButton() const { return m_iSelectedButton; }

private:
  AGUI2Button m_aButtons[NUM_BUTTONS];
  Vorlen::TINT32 m_iSelectedButton = -1;
};
