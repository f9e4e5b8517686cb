// The distance between the first two candidates, as the list's weight;
// dropped at load without both bounds.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class AProximityRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(AProximityRequirement, AInteractionRequirement)

public:
  AProximityRequirement() = default;
  ~AProximityRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

private:
  Vorlen::TFLOAT m_fMinDistance = 10.0f;
  Vorlen::TFLOAT m_fMaxDistance = 10.0f;
};
