// The gopher's shop is open: only at night, once the barn-detailing quest
// has begun (its first element done) or lies behind the story. The weight
// alone answers.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class AGopherOpenRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(AGopherOpenRequirement, AInteractionRequirement)

public:
  AGopherOpenRequirement() = default;
  ~AGopherOpenRequirement() override = default;

  void Evaluate(const AInteractionUnitList& a_rUnits) override;

  static Vorlen::TBOOL IsGopherOpen();
};
