// The front end's bonus menu: the art gallery's pictures, its TV clips and
// the credits. Built in mode 1 it is the trailer menu, whose two items play
// the trailer movies.
#pragma once

#include "GameInterface/Menus/APstlMenuState.h"

class AFrontEndBonusState : public APstlMenuState
{
  TDECLARE_CLASS(AFrontEndBonusState, APstlMenuState)

public:
  static constexpr Vorlen::TINT32 MAX_NUM_BUTTONS = 3;
  static const Vorlen::TINT32 ms_aBonusTexts[MAX_NUM_BUTTONS];
  static const Vorlen::TINT32 ms_aTrailerTexts[2];
  static const char* const ms_aTrailerMovies[2];

  // 0: the bonus menu; 1: the trailer menu.
  explicit AFrontEndBonusState(Vorlen::TINT32 a_iMode);
  ~AFrontEndBonusState() override = default;

  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  void OnMenuItemActivated(AGUI2MenuItem* a_pItem) override;
  void OnMenuClose() override;

  Vorlen::TINT32 GetMode() const { return m_iMode; }
  Vorlen::TINT32 GetSelectedButton() const { return m_iSelectedButton; }
  AGUI2Button& GetButton(Vorlen::TINT32 a_iIndex) { return m_aButtons[a_iIndex]; }
  Vorlen::TINT32 GetNumButtons() const { return m_iMode == 0 ? 3 : 2; }

private:
  AGUI2Button m_aButtons[MAX_NUM_BUTTONS];
  Vorlen::TINT32 m_iSelectedButton;
  Vorlen::TINT32 m_iMode;
};
