// The high-score chart of the finished party mini-game, between the score
// card and the trophy screen (children of the game-over screen). Without a
// record to show it goes at once.
#pragma once

#include "GUI/AGUI2TextBox.h"
#include "GameInterface/Stack/AGameState.h"
#include "MiniGame/AMiniGameResult.h"

class AAnticHighScoreState : public AGameState
{
  TDECLARE_CLASS(AAnticHighScoreState, AGameState)

public:
  // The results are read, not owned.
  explicit AAnticHighScoreState(AMiniGameResult* a_pResults);
  ~AAnticHighScoreState() override = default;

  // "OK" continues once the prompt shows.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  // Continuing hands over to the trophy screen.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;

  AGUI2TextBox& GetPromptTextBox() { return m_oPromptTextBox; }
  Vorlen::TBOOL IsContinuing() const { return m_bContinue; }

private:
  Vorlen::TBOOL m_bContinue;
  AMiniGameResult* m_pResults;
  Vorlen::TWCHAR m_wszPrompt[128];
  AGUI2TextBox m_oPromptTextBox;
};
