// Who the player may talk to, and the start of a talk: the interaction the
// conversation state plays. The world's half of the conversation; the state
// itself is pushed above it.
#pragma once

#include "Core/Types.h"

class AInteractionSequence;
class AUnit;

class AConversationRules
{
public:
  // The unit has an interaction component that allows conversation.
  static Vorlen::TBOOL CanConverseWith(AUnit* a_pUnit);
  // The player (which must be able to interact and allow conversation)
  // leaves its current interaction, and the "player" interaction is assigned
  // to the animal and the player with options 7; the sequence, or null.
  static AInteractionSequence* StartConversation(AUnit* a_pAnimal, AUnit* a_pPlayer);
};
