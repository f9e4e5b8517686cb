// The open levels of a mini-game replayed from the farm, by name; the chosen
// one is asked of the mini-game manager, "Cancel" goes back to play.
#pragma once

#include "GameInterface/Menus/APstlMenuState.h"
#include "Services/AMiniGameService.h"

class AReplayableGame;

class AReplayVariantSelectState : public APstlMenuState
{
  TDECLARE_CLASS(AReplayVariantSelectState, APstlMenuState)

public:
  static constexpr Vorlen::TINT32 TITLE_TEXT = 350;
  // One entry per level flag, so every open level is listed.
  static constexpr Vorlen::TINT32 MAX_VARIANTS = AMiniGameService::ReplayOffer::MAX_LEVELS;

  // The game is not owned.
  explicit AReplayVariantSelectState(AReplayableGame* a_pReplayableGame);
  ~AReplayVariantSelectState() override;

  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  void OnMenuItemActivated(AGUI2MenuItem* a_pItem) override;
  void OnMenuClose() override;

  Vorlen::TINT32 GetNumButtons() const { return m_iNumButtons; }
  AGUI2Button& GetButton(Vorlen::TINT32 a_iIndex) { return m_pButtons[a_iIndex]; }
  Vorlen::TINT32 GetVariantIndex(Vorlen::TINT32 a_iButton) const { return m_aVariantIndices[a_iButton]; }

private:
  Vorlen::TINT32 m_aVariantIndices[MAX_VARIANTS];
  AGUI2Button* m_pButtons;
  Vorlen::TINT32 m_iNumButtons;
  Vorlen::TINT32 m_iSelectedButton;
  AReplayableGame* m_pReplayableGame;
};
