// The conversation of the player with a character: a state pushed on the
// game-state stack for the sequence that plays it. The sequence is held:
// once it has ended, the state finishes it and removes itself. "OK" and
// "Interact" skip the line being spoken; every other command is swallowed,
// so the player neither walks away nor opens menus.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AGameState.h"
#include "Units/AInteractionSequence.h"

class AUnit;

class AAnimalConversationState : public AGameState
{
  TDECLARE_CLASS(AAnimalConversationState, AGameState)

public:
  // Its input map is "DialogInputMap".
  AAnimalConversationState(AUnit* a_pTarget, AInteractionSequence* a_pSequence);
  ~AAnimalConversationState() override = default;

  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;

  // The base update; then, with the sequence ended (or gone), the sequence
  // is finished and the state removes itself.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;

  // Whether the player may talk to the unit: it has an interaction
  // component that allows conversation.
  static Vorlen::TBOOL CanTalkTo(AUnit* a_pUnit);
  // Stops the unit's current interaction and assigns "player" to the unit
  // and the player's unit (player 0's when not given) with options 7; the
  // sequence, or null.
  static AInteractionSequence* StartConversation(AUnit* a_pUnit, AUnit* a_pPlayer = TNULL);
  // The line player 0's interaction is speaking is skipped (the first skip
  // completes its typing).
  static void SkipPlayerSpeech();

  AUnit* GetTarget() const { return m_pTarget; }
  // Null once the sequence has been finished.
  AInteractionSequence* GetSequence() const { return m_oSequence.Get(); }

private:
  AUnit* m_pTarget;
  AInteractionSequenceHandle m_oSequence;
};
