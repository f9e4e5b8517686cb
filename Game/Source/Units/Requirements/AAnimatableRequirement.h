// Units whose current animation set has the named animation ("animation").
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class AAnimatableRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(AAnimatableRequirement, AInteractionRequirement)

public:
  AAnimatableRequirement() = default;
  ~AAnimatableRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

private:
  Vorlen::TPString8 m_AnimationName;
};
