// The variants of one mini-game of the full list as buttons; the chosen one
// starts the mini-game in that variant, "Cancel" goes back to the mini-game
// selection below.
#pragma once

#include "GameInterface/Menus/APstlMenuState.h"

class AFrontEndVariantSelectState : public APstlMenuState
{
  TDECLARE_CLASS(AFrontEndVariantSelectState, APstlMenuState)

public:
  static constexpr Vorlen::TINT32 TITLE_TEXT = 350;

  // The registry index of the mini-game.
  explicit AFrontEndVariantSelectState(Vorlen::TINT32 a_iMiniGame);
  ~AFrontEndVariantSelectState() override;

  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  void OnMenuItemActivated(AGUI2MenuItem* a_pItem) override;
  void OnMenuClose() override;

  Vorlen::TINT32 GetNumButtons() const { return m_iNumButtons; }
  AGUI2Button& GetButton(Vorlen::TINT32 a_iIndex) { return m_pButtons[a_iIndex]; }
  Vorlen::TINT32 GetVariant() const { return m_iVariant; }

private:
  AGUI2Button* m_pButtons;
  Vorlen::TINT32 m_iNumButtons;
  Vorlen::TINT32 m_iVariant;
  Vorlen::TINT32 m_iMiniGame;
};
