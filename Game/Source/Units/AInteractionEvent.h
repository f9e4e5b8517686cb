// An event of the interaction system: something that happened to a unit
// (a gift, a quest, a fear...) that interactions and quests look at.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"

class AInteractionEvent : public Vorlen::TObject
{
  TDECLARE_CLASS(AInteractionEvent, Vorlen::TObject)

public:
  AInteractionEvent() = default;
  ~AInteractionEvent() override = default;
};
