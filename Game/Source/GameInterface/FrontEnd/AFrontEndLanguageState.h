// The choice of the game's language: seven rows, each written in its own
// language, and focusing a row shows the title and the prompts in that
// language. Pushed at the first start it cannot be cancelled and sits on
// black; otherwise it switches the running front end's language.
#pragma once

#include "GameInterface/Menus/APstlMenuState.h"

class AFrontEndLanguageState : public APstlMenuState
{
  TDECLARE_CLASS(AFrontEndLanguageState, APstlMenuState)

public:
  static constexpr Vorlen::TINT32 NUM_LANGUAGES = 7;
  struct Row
  {
    Vorlen::TINT32 m_iLanguage;
    const Vorlen::TWCHAR* m_wszName;
    const Vorlen::TWCHAR* m_wszTitle;
    const Vorlen::TWCHAR* m_wszConfirm;
    const Vorlen::TWCHAR* m_wszCancel;
  };
  static const Row ms_aRows[NUM_LANGUAGES];

  // a_pNextState replaces this state when it closes (null: it is removed).
  explicit AFrontEndLanguageState(AGameState* a_pNextState = TNULL, Vorlen::TBOOL a_bAtStartUp = TFALSE);
  ~AFrontEndLanguageState() override;

  // The row a language starts on.
  static Vorlen::TINT32 GetInitialRow(Vorlen::TINT32 a_iLanguage);

  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnMenuItemActivated(AGUI2MenuItem* a_pItem) override;
  void OnMenuItemFocused(AGUI2MenuItem& a_rOldItem, AGUI2MenuItem& a_rNewItem) override;
  void OnMenuClose() override;

  Vorlen::TINT32 GetSelectedButton() const { return m_iSelectedButton; }
  AGUI2Button& GetButton(Vorlen::TINT32 a_iRow) { return m_aButtons[a_iRow]; }

private:
  void ShowRowTexts(Vorlen::TINT32 a_iRow);

  AGUI2Button m_aButtons[NUM_LANGUAGES];
  Vorlen::TINT32 m_iSelectedButton;
  AGameState* m_pNextState;
  Vorlen::TBOOL m_bAtStartUp;
};
