// The barn is open: in the barn-explore game except during the coin
// pickup; otherwise by day, and at night at the night-barn tiers of the
// story. The weight alone answers.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class ABarnOpenRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(ABarnOpenRequirement, AInteractionRequirement)

public:
  ABarnOpenRequirement() = default;
  ~ABarnOpenRequirement() override = default;

  void Evaluate(const AInteractionUnitList& a_rUnits) override;

  // At the absolute quest tier (-1: the current one).
  static Vorlen::TBOOL IsBarnOpen(Vorlen::TINT32 a_iAbsTier);
  static Vorlen::TBOOL IsNightBarnTier(Vorlen::TINT32 a_iAbsTier);
};
