// Units the player insulted recently (at most 180 s ago); weight 1 as soon
// as one unit qualifies.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class APlayerInsultRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(APlayerInsultRequirement, AInteractionRequirement)

public:
  // Primary category.
  APlayerInsultRequirement();
  ~APlayerInsultRequirement() override = default;

  void Evaluate(const AInteractionUnitList& a_rUnits) override;
};
