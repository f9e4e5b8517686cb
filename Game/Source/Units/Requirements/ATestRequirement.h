// A requirement that records nothing: every unit passes.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class ATestRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(ATestRequirement, AInteractionRequirement)

public:
  ATestRequirement() = default;
  ~ATestRequirement() override = default;

  void Evaluate(const AInteractionUnitList&) override {}
};
