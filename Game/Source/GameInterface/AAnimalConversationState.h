// The conversation of the player with a character: a state pushed on the
// game-state stack for the sequence that plays it. The sequence is held:
// once it has ended, the state finishes it and removes itself.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AGameState.h"
#include "Units/AInteractionSequence.h"

class AUnit;

class AAnimalConversationState : public AGameState
{
  TDECLARE_CLASS(AAnimalConversationState, AGameState)

public:
  AAnimalConversationState(AUnit* a_pTarget, AInteractionSequence* a_pSequence) : m_pTarget(a_pTarget), m_oSequence(a_pSequence) {}
  ~AAnimalConversationState() override = default;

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

  AUnit* GetTarget() const { return m_pTarget; }
  // Null once the sequence has been finished.
  AInteractionSequence* GetSequence() const { return m_oSequence.Get(); }

private:
  AUnit* m_pTarget;
  AInteractionSequenceHandle m_oSequence;
};
