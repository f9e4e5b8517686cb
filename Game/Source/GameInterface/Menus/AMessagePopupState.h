// The modal question or message box: a title, a wrapped message and up to
// four buttons in a row, each labelled with the localised name of its input
// command. Picking a button closes the pop-up with the menu animation; then
// its emitter announces a pointer to the picked command every frame until a
// listener pops the pop-up. A pop-up that removes itself without a response
// announces nothing.
#pragma once

#include "GameInterface/Menus/APstlMenuState.h"
#include "Vorlen/TGenericEmitter.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TString16.h"

class AMessagePopupState : public APstlMenuState
{
  TDECLARE_CLASS(AMessagePopupState, APstlMenuState)

public:
  static constexpr Vorlen::TINT32 NUM_BUTTONS = 4;
  static constexpr Vorlen::TINT32 BUTTON_TEXT_LENGTH = 256;
  static constexpr Vorlen::TUINT32 BUTTON_COLOUR = 0xFFB56F22;
  // The keyboard's Escape key.
  static constexpr Vorlen::TINT32 ESCAPE_DOODAD = 0x20005;

  // The HUD mask is applied to the state at once. A command of 0 or -1
  // leaves its slot empty; a null title hides the title panel.
  AMessagePopupState(const Vorlen::TWCHAR* a_wszTitle, const Vorlen::TWCHAR* a_wszMessage, const Vorlen::TPString8& a_rUnused,
                     Vorlen::TBOOL a_bRemoveWithoutResponse, AInputCommand a_eCommand1, AInputCommand a_eCommand2, AInputCommand a_eCommand3,
                     AInputCommand a_eCommand4, Vorlen::TINT32 a_iHUDMask);
  // The same; the two values some callers pass before the mask are not used.
  AMessagePopupState(const Vorlen::TWCHAR* a_wszTitle, const Vorlen::TWCHAR* a_wszMessage, const Vorlen::TPString8& a_rUnused,
                     Vorlen::TBOOL a_bRemoveWithoutResponse, AInputCommand a_eCommand1, AInputCommand a_eCommand2, AInputCommand a_eCommand3,
                     AInputCommand a_eCommand4, Vorlen::TINT32 a_iUnused, Vorlen::TFLOAT a_fUnused, Vorlen::TINT32 a_iHUDMask);
  // With one more (unused) integer; the HUD mask waits for the activation.
  AMessagePopupState(const Vorlen::TWCHAR* a_wszTitle, const Vorlen::TWCHAR* a_wszMessage, const Vorlen::TPString8& a_rUnused,
                     Vorlen::TINT32 a_iUnused, Vorlen::TBOOL a_bRemoveWithoutResponse, AInputCommand a_eCommand1, AInputCommand a_eCommand2,
                     AInputCommand a_eCommand3, AInputCommand a_eCommand4, Vorlen::TINT32 a_iHUDMask);
  ~AMessagePopupState() override;

  // The button row's mouse handling.
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  // Escape answers the first cancelling slot (or is swallowed); the rest
  // goes to the button row while the pop-up is open.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  // Closed: announces the picked command (or removes itself), every frame.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;
  // The opening, then the pop-up's own HUD mask.
  void OnActivate() override;
  void OnMenuOpen() override;
  void OnMenuItemActivated(AGUI2MenuItem* a_pItem) override {}
  void OnMenuClose() override {}

  Vorlen::TGenericEmitter& GetEmitter() { return m_oEmitter; }
  AGUI2TextBox& GetMessageTextBox() { return m_oMessageTextBox; }
  AGUI2Button& GetButton(Vorlen::TINT32 a_iSlot) { return m_aButtons[a_iSlot]; }
  AGUI2Menu& GetButtonMenu() { return m_oButtonMenu; }
  Vorlen::TINT32 GetSelectedButton() const { return m_iSelectedButton; }

private:
  void Build(const Vorlen::TWCHAR* a_wszTitle, const Vorlen::TWCHAR* a_wszMessage, const AInputCommand* a_pCommands);
  void BuildButtons(const AInputCommand* a_pCommands);
  static Vorlen::TBOOL IsCancelling(AInputCommand a_eCommand);
  static void PickCallback(void* a_pUserData, AGUI2MenuItem* a_pItem);
  // The message's and the buttons' alpha, their shadows at 0.6 times it.
  void SetContentAlpha(Vorlen::TFLOAT a_fAlpha);

  Vorlen::TGenericEmitter m_oEmitter;
  AGUI2TextBox m_oMessageTextBox;
  AGUI2Button m_aButtons[NUM_BUTTONS];
  Vorlen::TBOOL m_bRemoveWithoutResponse;
  AInputCommand m_aButtonCommands[NUM_BUTTONS];
  Vorlen::TWCHAR m_aButtonTexts[NUM_BUTTONS][BUTTON_TEXT_LENGTH];
  AGUI2Menu m_oButtonMenu;
  Vorlen::TINT32 m_iHUDMask;
  Vorlen::TINT32 m_iSelectedButton;
  // Copies of the caller's texts, which the text boxes show.
  Vorlen::TString16 m_oTitle;
  Vorlen::TString16 m_oMessage;
  Vorlen::T2GUIFont* m_pMessageFont;
};
