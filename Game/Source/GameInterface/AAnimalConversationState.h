// The conversation of the player with a character: a state pushed on the
// game-state stack for the sequence that plays it.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AGameState.h"

class AInteractionSequence;
class AUnit;

class AAnimalConversationState : public AGameState
{
  TDECLARE_CLASS(AAnimalConversationState, AGameState)

public:
  AAnimalConversationState(AUnit* a_pTarget, AInteractionSequence* a_pSequence) : m_pTarget(a_pTarget), m_pSequence(a_pSequence) {}
  ~AAnimalConversationState() override = default;

  // Whether the player may talk to the unit: it has an interaction
  // component that allows conversation.
  static Vorlen::TBOOL CanTalkTo(AUnit* a_pUnit);
  // Stops the unit's current interaction and assigns "player" to the unit
  // and the player's unit (player 0's when not given) with options 7; the
  // sequence, or null.
  static AInteractionSequence* StartConversation(AUnit* a_pUnit, AUnit* a_pPlayer = TNULL);

  AUnit* GetTarget() const { return m_pTarget; }
  AInteractionSequence* GetSequence() const { return m_pSequence; }

private:
  AUnit* m_pTarget;
  AInteractionSequence* m_pSequence;
};
