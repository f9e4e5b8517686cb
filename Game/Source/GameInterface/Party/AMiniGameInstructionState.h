// A mini-game's instruction picture before it starts: the load screen shows
// it full-screen under a blinking prompt on a wooden panel, and the game is
// paused. A continue key, when the mini-game allows it, ends the screen and
// starts the mini-game.
#pragma once

#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"
#include "GameInterface/Stack/AGameState.h"

class AMiniGameInstructionState : public AGameState
{
  TDECLARE_CLASS(AMiniGameInstructionState, AGameState)

public:
  AGameMode::Mode GetGameMode() const override { return AGameMode::MODE_INSTRUCTIONS; }
  static constexpr Vorlen::TFLOAT BLINK_TIME = 0.75f;
  static constexpr Vorlen::TINT32 PROMPT_TEXT = 524;
  // The continue keys.
  static constexpr Vorlen::TINT32 PAD_START = 65542;
  static constexpr Vorlen::TINT32 KEY_ESCAPE = 0x20005;
  static constexpr Vorlen::TINT32 KEY_RETURN = 0x20020;
  static constexpr Vorlen::TINT32 KEY_SPACE = 131133;
  static constexpr Vorlen::TINT32 MOUSE_BUTTON1 = 0x30001;

  AMiniGameInstructionState();
  // The mini-game's state, which the instructions belong to (not owned).
  explicit AMiniGameInstructionState(AGameState* a_pMiniGameState);
  ~AMiniGameInstructionState() override = default;

  // Presses of the continue keys try to dismiss; a mouse press is taken
  // whatever the answer.
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  // Commands are not used.
  Vorlen::TBOOL ProcessCommand(AInputCommand, const Vorlen::TInputInterface::InputEvent*, Vorlen::TBOOL&) override { return TFALSE; }
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;

  // The load screen reset, this state removed, then the mini-game started.
  virtual void DismissInstructions();

  AGameState* GetMiniGameState() const { return m_pMiniGameState; }
  void SetGameState(AGameState* a_pMiniGameState) { m_pMiniGameState = a_pMiniGameState; }
  Vorlen::T2GUIRectangle& GetPromptPanel() { return m_oPromptPanel; }
  AGUI2TextBox& GetPromptTextBox() { return m_oPromptTextBox; }
  Vorlen::TFLOAT GetTotalTime() const { return m_fTotalTime; }
  // The picture asked of the load screen and whether it was localised.
  const Vorlen::TPString8& GetPictureName() const { return m_strPicture; }

private:
  // Dismisses when the mini-game allows it; the answer.
  Vorlen::TBOOL TryDismiss();
  void ShowPicture();
  void BuildPrompt();

  AGameState* m_pMiniGameState;
  Vorlen::TFLOAT m_fBlinkTimer;
  Vorlen::TFLOAT m_fTotalTime;
  Vorlen::T2GUIRectangle m_oPromptPanel;
  AGUI2TextBox m_oPromptTextBox;
  Vorlen::TPString8 m_strPicture;
};
