// The main player's character before a front-end mini-game: the character
// panel asks the gender, the costume and (unless skipped) the name; closed
// with a choice it opens the mini-game selection, or on the developer paths
// the sequence test screen or the main game. Closed from its first page it
// cancels, and this state goes.
#pragma once

#include "GameInterface/Stack/AGameState.h"
#include "Presentation/Sequences/ASSeqUI.h"

class AFrontEndCharacterSelectState : public AGameState
{
  TDECLARE_CLASS(AFrontEndCharacterSelectState, AGameState)

public:
  static constexpr Vorlen::TUINT32 HUD_MASK = 0x40;

  // a_bAntics: the party list follows and the name is not asked.
  AFrontEndCharacterSelectState(Vorlen::TBOOL a_bAntics, Vorlen::TBOOL a_bToMainGame, Vorlen::TBOOL a_bToSequence);
  ~AFrontEndCharacterSelectState() override = default;

  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnActivate() override;

  ASSeqUI& Dev_GetUI() { return m_oUI; }
  Vorlen::TBOOL IsAntics() const { return m_bAntics; }
  Vorlen::TBOOL IsToMainGame() const { return m_bToMainGame; }
  Vorlen::TBOOL IsToSequence() const { return m_bToSequence; }

private:
  ASSeqUI m_oUI;
  Vorlen::TBOOL m_bToMainGame;
  Vorlen::TBOOL m_bAntics;
  Vorlen::TBOOL m_bToSequence;
};
